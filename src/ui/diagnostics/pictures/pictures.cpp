#include "ui/diagnostics/pictures/pictures.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

QPixmap DrawnPicture(const QString& name, int width, int height, const QColor& ground) {
  // Drawn once for each name, size and ground while the application's picture cache keeps it:
  // a window showing them is built again on every opening.
  const QString key = QStringLiteral("quenby-picture:%1:%2x%3:%4")
                          .arg(name)
                          .arg(width)
                          .arg(height)
                          .arg(ground.rgba(), 8, 16, QChar(u'0'));
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return picture;
  QSvgRenderer renderer(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"));
  if (!renderer.isValid()) return {};
  picture = QPixmap(width, height);
  picture.fill(ground);
  {
    QPainter painter(&picture);
    renderer.render(&painter);
  }
  QPixmapCache::insert(key, picture);
  return picture;
}
