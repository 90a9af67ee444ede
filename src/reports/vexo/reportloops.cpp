/*
 * Prepares loaded panel rows for printing: it filters the loops by the panel's loop count, then
 * sorts each loop's detectors and modules by a calculated numeric field.
 */
#include "reports/vexo/reportloops.h"

#include "documents/transforms/dataset.h"

namespace {

// The field each device list is ordered by: the number its Address reads as.
const QString kAddressOrder = QStringLiteral("AddressOrder");

int readNumber(const QString& text, bool* ok) { return text.trimmed().toInt(ok); }

void orderByAddress(Dataset& devices) {
  if (devices.recordCount() < 2) return;
  // Checks the whole list before changing anything: one address such as "12A" leaves it untouched.
  for (int i = 0; i < devices.recordCount(); ++i) {
    bool number = false;
    readNumber(devices.record(i).text(QStringLiteral("Address")), &number);
    if (!number) return;
  }
  // The field is already there when the same rows are arranged a second time.
  if (devices.fieldDefs().indexOf(kAddressOrder) < 0)
    devices.addCalculatedField(kAddressOrder, FieldType::I4);
  for (devices.first(); !devices.eof(); devices.next())
    devices.setText(kAddressOrder,
                    QString::number(readNumber(devices.text(QStringLiteral("Address")), nullptr)));
  // Sorting by the address text itself would put "10" before "9".
  devices.sortBy({kAddressOrder});
  devices.first();
}

}  // namespace

void ArrangeLoopRows(Dataset& panelRows) {
  if (panelRows.isEmpty()) return;
  panelRows.first();
  bool counted = false;
  const int count = readNumber(panelRows.text(QStringLiteral("NumberOfLoop")), &counted);
  Dataset& loops = panelRows.nested(QStringLiteral("Loop"));
  if (!counted || count < 1 || count > 4) {
    loops.setFilter({});
  } else {
    // With a count of 2, a Num of "1" or "02" passes, while "0", "3" and blank text do not.
    loops.setFilter([count](const Record& loop) {
      bool number = false;
      const int num = readNumber(loop.text(QStringLiteral("Num")), &number);
      return number && num >= 1 && num <= count;
    });
  }
  for (int i = 0; i < loops.recordCount(); ++i) {
    const Record loop = loops.record(i);
    orderByAddress(loop.nested(QStringLiteral("Detector")));
    orderByAddress(loop.nested(QStringLiteral("Module")));
  }
  loops.first();
}
