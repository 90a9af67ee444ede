#include "ui/diagnostics/pages/statusimages.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItem>
#include <array>

namespace {

QIcon disc(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(160));
  painter.setBrush(colour);
  painter.drawEllipse(2, 2, 11, 11);
  return QIcon(pixmap);
}

}  // namespace

QIcon DiagnosticsStatusImage(int aIndex) {
  // Active red, Trouble yellow, Fault orange, Normal green.
  static const std::array<QColor, 4> colours{QColor(220, 30, 30), QColor(240, 210, 0),
                                             QColor(255, 128, 0), QColor(0, 170, 0)};
  if (aIndex < 2 || aIndex > 5) return {};
  return disc(colours[aIndex - 2]);
}

void SetRowImage(QTreeWidgetItem* aRow, int aIndex) {
  aRow->setData(0, kImageIndexRole, aIndex);
  aRow->setIcon(0, DiagnosticsStatusImage(aIndex));
}

int RowImage(const QTreeWidgetItem* aRow) {
  const QVariant index = aRow->data(0, kImageIndexRole);
  return index.isValid() ? index.toInt() : -1;
}
