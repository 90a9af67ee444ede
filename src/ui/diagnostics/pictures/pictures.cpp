#include "ui/diagnostics/pictures/pictures.h"

#include <QPixmapCache>

#include "foundation/modules/programmodule.h"
#include "ui/diagnostics/pictures/svgpictures.h"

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
  const auto& pictures =
      ProgramModuleTableOnce<TSvgPictures>(kSvgPicturesModule, kSvgPicturesEntry,
                                           kSvgPicturesVersion);
  if (!pictures.table) {
    // Without the module no drawing can be shown; the windows show their places empty.
    qWarning("The pictures cannot be drawn: %s", qPrintable(pictures.failure));
    return {};
  }
  picture = pictures.table->render(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"),
                                   width, height, ground);
  if (!picture.isNull()) QPixmapCache::insert(key, picture);
  return picture;
}
