/*
 * Offers the serial ports present as a three-column drop-down list while letting any device path
 * be typed. The list is rebuilt by Refresh at construction and at each opening, and the text in
 * the edit survives the rebuild. Device and SetDevice work on that text, so a port that is not
 * listed can still be held.
 */
#include "ui/shell/serialportchooser.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

#include "foundation/translation/resstrings.h"
#include "wire/port/comportpaths.h"
#include "wire/port/serialports.h"

TSerialPortChooser::TSerialPortChooser(QWidget* parent)
    : QComboBox(parent), ports_(new QStandardItemModel(0, ColumnCount, this)) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // A typed path is taken as typed, never completed to a listed one.
  setCompleter(nullptr);
  ports_->setHorizontalHeaderLabels({TranslateString(QStringLiteral("Device")),
                                     TranslateString(QStringLiteral("Description")),
                                     TranslateString(QStringLiteral("Serial Number"))});
  auto* view = new QTreeView(this);
  view->setRootIsDecorated(false);
  view->setItemsExpandable(false);
  view->setAllColumnsShowFocus(true);
  view->header()->setStretchLastSection(true);
  view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setModel(ports_);
  setView(view);
  // The edit text and the search in SetDevice both use this column.
  setModelColumn(DeviceColumn);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(24);
  Refresh();
  // Nothing is chosen at first, which leaves the edit empty for the placeholder of SetComPort.
  setCurrentIndex(-1);
}

void TSerialPortChooser::Refresh() {
  // Read before the rows go: emptying and refilling the list changes the current row and with it
  // the edit text.
  const QString shown = Device();
  ports_->removeRows(0, ports_->rowCount());
  for (const SerialPortEntry& port : AvailableSerialPorts()) {
    QList<QStandardItem*> row;
    for (const QString& text : {port.device, port.description, port.serialNumber}) {
      auto* item = new QStandardItem(text);
      item->setEditable(false);
      row.append(item);
    }
    row[DeviceColumn]->setToolTip(
        QStringList({port.description, port.serialNumber}).join(QLatin1Char(' ')).trimmed());
    ports_->appendRow(row);
  }
  SetDevice(shown);
}

QString TSerialPortChooser::Device() const { return currentText().trimmed(); }

void TSerialPortChooser::SetDevice(const QString& device) {
  const int row = findText(device.trimmed(), Qt::MatchExactly);
  // An unlisted device gives row -1, which clears the edit, so the text has to be set afterwards.
  setCurrentIndex(row);
  setEditText(device.trimmed());
}

void TSerialPortChooser::SetComPort(int portNumber) {
  // A placeholder shows only while the edit is empty and is not part of its text, so Device still
  // returns an empty string.
  lineEdit()->setPlaceholderText(
      QStringLiteral("COM %1 (%2)").arg(portNumber).arg(ComPortDevicePath(portNumber)));
}

void TSerialPortChooser::showPopup() {
  Refresh();
  QComboBox::showPopup();
}
