/*
 * Draws parts of a user interface into opaque pictures and tells whether putting such a picture
 * gives the same pixels as drawing in place. A PainterLook carries one painter's settings to the
 * picture's own painter, on which the caller's draw function then runs. A null picture or an empty
 * optional means that the shortcut does not apply. The format DevicePixels reports can be handed
 * to DrawnOnGround, which turns Format_Invalid into a null picture. Nothing is kept here between
 * calls.
 */
#include "ui/widgets/keptpicture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The picture in RGB32, to be put in place pixel for pixel without blending; null where a pixel
// of it is not opaque.
QImage OpaqueOrNull(const QImage& picture) {
  const int width = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    if (std::any_of(line, line + width, [](QRgb pixel) { return qAlpha(pixel) != 255; })) return {};
  }
  // Every alpha is 255 by now, so premultiplied and plain colours are equal and the conversion
  // changes no colour.
  return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

PainterLook PainterLook::of(const QPainter& painter) {
  return {painter.font(),
          painter.pen(),
          painter.brush(),
          painter.background(),
          int(painter.backgroundMode()),
          painter.layoutDirection(),
          painter.renderHints()};
}

void PainterLook::applyTo(QPainter& painter) const {
  // All of the font, not only what was set on it: the rest would come from the picture's own
  // default font.
  QFont whole = font;
  whole.setResolveMask(QFont::AllPropertiesResolved);
  painter.setFont(whole);
  painter.setPen(pen);
  painter.setBrush(brush);
  painter.setBackground(background);
  painter.setBackgroundMode(Qt::BGMode(backgroundMode));
  painter.setLayoutDirection(direction);
  painter.setRenderHints(hints);
}

// The engine is tested before it is asked for its type, so a painter that is not active gives
// false. Only whole-pixel moves pass: a dx of 12.0 equals its floor, while 12.5 does not and would
// put the picture between pixels.
bool PutsPicturesAsDrawn(const QPainter& painter) {
  const QTransform& at = painter.deviceTransform();
  return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
         at.type() <= QTransform::TxTranslate && at.dx() == std::floor(at.dx()) &&
         at.dy() == std::floor(at.dy()) && painter.device()->devicePixelRatio() == 1.0 &&
         painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

QImage DrawnOpaque(QSize size, const PainterLook& look,
                   const std::function<void(QPainter&)>& draw) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  // Pixels that the draw function leaves uncovered stay transparent, so OpaqueOrNull returns null
  // unless the drawing fills the whole picture.
  picture.fill(Qt::transparent);
  {
    // The inner block ends the painter before the picture's pixels are read.
    QPainter painter(&picture);
    look.applyTo(painter);
    draw(painter);
  }
  return OpaqueOrNull(picture);
}

bool PaintsOnOwnGround(const QWidget& widget) {
  if (!widget.autoFillBackground() || widget.testAttribute(Qt::WA_StyledBackground) ||
      widget.style()->inherits("QStyleSheetStyle"))
    return false;
  const QBrush& ground = widget.palette().brush(widget.backgroundRole());
  return ground.style() == Qt::SolidPattern && ground.color().alpha() == 255;
}

QImage::Format DevicePixels(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device) return QImage::Format_Invalid;
  switch (device->devType()) {
    case QInternal::Image: {
      const QImage::Format format = static_cast<const QImage*>(device)->format();
      return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
                 ? format
                 : QImage::Format_Invalid;
    }
    case QInternal::Pixmap: {
      // A raster pixmap of 32 bits holds one of those two.
      const auto* pixmap = static_cast<const QPixmap*>(device);
      if (pixmap->depth() != 32) return QImage::Format_Invalid;
      // The two formats differ in whether the top byte counts as alpha, which decides how callers
      // judge opacity.
      return pixmap->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    }
    default:
      return QImage::Format_Invalid;
  }
}

QImage DrawnOnOwnGround(const QWidget& widget, QImage::Format pixels, QPoint at,
                        const PainterLook& look, const std::function<void(QPainter&)>& draw) {
  return DrawnOnGround(widget, pixels, at, widget.palette().brush(widget.backgroundRole()), look,
                       draw);
}

QImage DrawnOnGround(const QWidget& widget, QImage::Format pixels, QPoint at, const QBrush& ground,
                     const PainterLook& look, const std::function<void(QPainter&)>& draw) {
  if (pixels != QImage::Format_RGB32 && pixels != QImage::Format_ARGB32_Premultiplied) return {};
  if (at.x() < 0 || at.y() < 0 || widget.width() <= 0 || widget.height() <= 0) return {};
  // Drawn at its place: the picture's pixels beside and above that place are never touched.
  const QRect place(at, widget.size());
  // QRect's right() and bottom() are the last pixels inside, hence the + 1: a 30 by 5 widget at
  // (10, 20) has right 39 and bottom 24, giving a 40 by 25 picture.
  QImage drawn(place.right() + 1, place.bottom() + 1, pixels);
  // Fonts at the widget's resolution, as on the widget's own painter.
  drawn.setDotsPerMeterX(int(std::lround(widget.logicalDpiX() / 0.0254)));
  drawn.setDotsPerMeterY(int(std::lround(widget.logicalDpiY() / 0.0254)));
  // Dots per metre are whole numbers, so the resolution must survive the rounding: 96 dpi becomes
  // 3780, which reads back as 96. Otherwise text could come out at another size.
  if (drawn.logicalDpiX() != widget.logicalDpiX() || drawn.logicalDpiY() != widget.logicalDpiY())
    return {};
  {
    QPainter painter(&drawn);
    // The clip is given in picture coordinates, so it must be set before the translation; after
    // it, the clip would be moved by `at` a second time.
    painter.setClipRect(place);
    painter.translate(at);
    look.applyTo(painter);
    painter.fillRect(QRect(QPoint(0, 0), widget.size()), ground);
    draw(painter);
  }
  QImage picture = drawn.copy(place);
  // RGB32 has no alpha to check. With alpha, a translucent ground or drawing can leave pixels that
  // are not opaque, and the result is then null.
  if (pixels == QImage::Format_RGB32) return picture;
  return OpaqueOrNull(picture);
}

std::optional<QRgb> PlainGroundUnder(const QWidget& widget, const QPainter& painter) {
  const QImage::Format pixels = DevicePixels(painter);
  if (!PutsPicturesAsDrawn(painter) || pixels == QImage::Format_Invalid) return std::nullopt;
  const QPaintDevice* device = painter.paintEngine()->paintDevice();
  // The offsets are whole numbers, as PutsPicturesAsDrawn has checked, so the casts to int lose
  // nothing.
  const QRect place(
      QPoint(int(painter.deviceTransform().dx()), int(painter.deviceTransform().dy())),
      widget.size());
  // The scan lines below are read through raw pointers without bounds checks, so the whole place
  // must lie on the device.
  if (place.isEmpty() || !QRect(0, 0, device->width(), device->height()).contains(place))
    return std::nullopt;
  // The pixels as they stand. A pixmap being painted copies its whole picture when asked for it;
  // a copy of the place alone costs no more than the place.
  QImage copied;
  const QImage* image = nullptr;
  QRect read = place;
  if (device->devType() == QInternal::Image) {
    image = static_cast<const QImage*>(device);
  } else {
    copied = static_cast<const QPixmap*>(device)->copy(place).toImage();
    if (copied.size() != place.size() || (copied.format() != QImage::Format_RGB32 &&
                                          copied.format() != QImage::Format_ARGB32_Premultiplied))
      return std::nullopt;
    image = &copied;
    // The copy starts at its own corner, so the rows and columns to read now count from zero.
    read = copied.rect();
  }
  // RGB32 holds opaque pixels whatever its top byte says.
  const QRgb opaque = image->format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
  const QRgb ground =
      reinterpret_cast<const QRgb*>(image->constScanLine(read.top()))[read.left()] | opaque;
  // Since the first pixel is opaque, the equality test below also proves all the others opaque.
  if (qAlpha(ground) != 255) return std::nullopt;
  for (int y = read.top(); y <= read.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image->constScanLine(y)) + read.left();
    if (std::any_of(line, line + read.width(),
                    [&](QRgb pixel) { return (pixel | opaque) != ground; }))
      return std::nullopt;
  }
  return ground;
}
