#pragma once

// The rows of the comparison window: one per visible property of the installed device, its
// description, the installed value and the expected value. The description cell carries the
// row's colour: red where the identity differs (address, serial number, model, device type),
// yellow where any other setting differs, the selection colour on the current row (a yellow
// current row with red text).

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>

#include "model/properties/vexo/propdevice.h"

class TActualExpectedModel : public QAbstractTableModel {
 public:
  enum Column { DescriptionColumn = 0, ActualColumn = 1, ExpectedColumn = 2 };
  // The row's editor kind and check mark use the object inspector's roles, so that its
  // delegate draws the value cells.
  enum Role { PropNameRole = Qt::UserRole + 10 };

  using QAbstractTableModel::QAbstractTableModel;

  // The two devices (either may be nullptr); the rows follow the installed device.
  void setDevices(TPropDevice* Actual, TPropDevice* Expected);
  TPropDevice* Actual() const { return fActual; }
  TPropDevice* Expected() const { return fExpected; }
  // The visible properties changed: the rows are counted again.
  void refreshRows();
  // The values changed: every cell is drawn anew.
  void refreshValues();
  void setCurrentRow(int row);
  int currentRow() const { return fCurrentRow; }

  // The device a value column shows (nullptr for the description column).
  TPropDevice* deviceOf(int column) const;
  QString propName(int row) const;

  // The colours of the description cell of a row.
  QColor rowColor(int row) const;
  QColor rowTextColor(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QPointer<TPropDevice> fActual;
  QPointer<TPropDevice> fExpected;
  int fRows = 0;
  int fCurrentRow = 0;
};

// The text of a value cell: as the object inspector shows it, adjusted as the comparison
// reads it, so that a setting the device type makes meaningless shows "No" on both sides
// (also where the catalogue shows it as "N/A"); empty for a check-box row and a property the
// device lacks.
QString ComparisonCellText(TPropDevice& Device, const QString& PropName);
