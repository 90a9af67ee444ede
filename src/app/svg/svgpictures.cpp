// The drawings of the diagnostics windows, a module of its own that the program loads on the
// first picture (ui/diagnostics/pictures/svgpictures.h): a start loads no SVG library.
#include <QPainter>
#include <QSvgRenderer>

#include "ui/diagnostics/pictures/svgpictures.h"

namespace {

QPixmap render(const QString& fileName, int width, int height, const QColor& ground) {
  QSvgRenderer renderer(fileName);
  if (!renderer.isValid()) return {};
  QPixmap picture(width, height);
  picture.fill(ground);
  {
    QPainter painter(&picture);
    renderer.render(&painter);
  }
  return picture;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const TSvgPictures* quenby_svg_pictures() {
  static const TSvgPictures table{kSvgPicturesVersion, render};
  return &table;
}
