#include "ui/diagnostics/pictures/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap DrawnPicture(const QString& name, int width, int height, const QColor& ground) {
  QSvgRenderer renderer(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"));
  if (!renderer.isValid()) return {};
  QPixmap picture(width, height);
  picture.fill(ground);
  QPainter painter(&picture);
  renderer.render(&painter);
  return picture;
}
