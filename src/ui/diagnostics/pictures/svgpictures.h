#pragma once

// The drawings of the diagnostics windows (DrawnPicture) are rendered by a module of their own
// beside the program (src/app/svg), loaded on the first picture: a start loads no SVG library.

#include <QColor>
#include <QPixmap>
#include <QString>

// The module's entry, "quenby_svg_pictures", returns this table.
constexpr int kSvgPicturesVersion = 1;
struct TSvgPictures {
  int version;
  // The drawing in the file `fileName` rendered to fill `width` by `height` pixels on a ground
  // of `ground`; a null pixmap when the file holds no drawing.
  QPixmap (*render)(const QString& fileName, int width, int height, const QColor& ground);
};
inline constexpr char kSvgPicturesModule[] = "libquenby_svg.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kSvgPicturesEntry[] = "quenby_svg_pictures";
