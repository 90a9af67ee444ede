#pragma once

// The rows of the object inspector's sheet: the visible properties of the first object on the
// sheet, a caption column and a value column. The row count is set by the sheet, which knows
// when the object's rows change; without an object there are none.

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>

#include "model/properties/propmeta.h"

class TPropBase;

// The value cell's text of a row: by the row's editor kind, from the first object. A password
// shows as a fixed row of stars (nothing when it is empty) unless `reveal`.
QString PropCellText(TPropBase& first, const QString& propName, bool reveal = false);
// What a password's cell shows instead of its value.
inline constexpr char16_t kSecretMask[] = u"********";
// The editor of a property of plain kind (btNormal), by its type: none for a read-only one.
enum class TPlainEditor { None, Integer, Enumeration, Text };
TPlainEditor PlainPropertyEditor(TPropBase& first, const QString& propName);
// Whether a check-box row's value reads "YES" in any letter case.
bool PropCellChecked(TPropBase& first, const QString& propName);

class TPropSheetModel : public QAbstractTableModel {
 public:
  enum Column { NameColumn = 0, ValueColumn = 1 };
  enum Role { KindRole = Qt::UserRole + 1, CheckedRole, DisabledRole };

  using QAbstractTableModel::QAbstractTableModel;

  // Shows `first` with `rows` rows (nullptr and 0: nothing).
  void setSheet(TPropBase* first, int rows);
  // The row count follows the first object's visible properties.
  void setRows(int rows);
  // Every cell is drawn again with the values read anew.
  void refreshValues();
  // The password row shown in clear (empty: every password masked).
  void setRevealed(const QString& propName);
  const QString& revealed() const { return fRevealed; }
  // Every row drawn as read-only (the sheet opens no editor).
  void setReadOnly(bool readOnly);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QPointer<TPropBase> fFirst;
  int fRows = 0;
  QString fRevealed;
  bool fReadOnly = false;
};
