/*
 * Turns a status number into a 16 by 16 icon and stores the number in the row next to it.
 */
#include "ui/diagnostics/pages/statusimages.h"

#include <QTreeWidgetItem>

#include "ui/diagnostics/pictures/pictures.h"

QIcon DiagnosticsStatusImage(int aIndex) {
  // The order follows the constants: kImageFault is 4, and 4 - 2 picks entry 2, "status-fault".
  static const char* const kPictures[] = {"status-active", "status-trouble", "status-fault",
                                          "status-normal", "status-disabled", "status-unknown"};
  // A null icon clears the row's picture, which is how -1 works.
  if (aIndex < kImageActive || aIndex > kImageUnknown) return {};
  return QIcon(DrawnPicture(QLatin1String(kPictures[aIndex - kImageActive]), 16, 16));
}

void SetRowImage(QTreeWidgetItem* aRow, int aIndex) {
  aRow->setData(0, kImageIndexRole, aIndex);
  aRow->setIcon(0, DiagnosticsStatusImage(aIndex));
}

int RowImage(const QTreeWidgetItem* aRow) {
  const QVariant index = aRow->data(0, kImageIndexRole);
  return index.isValid() ? index.toInt() : -1;
}
