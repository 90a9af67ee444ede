#include "ui/widgets/keptlines.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <cmath>

#include "ui/widgets/keptpicture.h"

namespace {

// Kept while a window draws a few hundred distinct lines; past that, all are forgotten.
constexpr qsizetype kMostKept = 1024;
// A few fonts; past that, all pictures are forgotten.
constexpr size_t kMostFonts = 8;
// The largest picture drawn (a line's box with its margins).
constexpr int kMostWidth = 1024;
constexpr int kMostHeight = 256;

// Whether text drawn on the painter blends into its pixels as it does into a picture of 32-bit
// pixels: the painter draws into 32-bit RGB pixels (with or without premultiplied alpha).
bool blendsAsPictures(const QPainter& painter) {
  const QPaintDevice* device = painter.paintEngine()->paintDevice();
  if (!device) return false;
  switch (device->devType()) {
    case QInternal::Image: {
      const QImage::Format format = static_cast<const QImage*>(device)->format();
      return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    }
    case QInternal::Pixmap:
      // A raster pixmap of 32 bits holds one of those two.
      return static_cast<const QPixmap*>(device)->depth() == 32;
    default:
      return false;
  }
}

}  // namespace

size_t qHash(const KeptTextLines::Look& look, size_t seed) {
  return qHashMulti(seed, look.line, look.font, look.pen, look.ground, look.hints,
                    look.alignment, look.width, look.height);
}

int KeptTextLines::fontIndex(const QFont& font) {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == font) return int(i);
  if (fonts_.size() >= kMostFonts) {
    fonts_.clear();
    pictures_.clear();
  }
  fonts_.push_back(font);
  return int(fonts_.size() - 1);
}

KeptTextLines::Painting::Painting(KeptTextLines& lines, const QPainter& painter) : lines_(lines) {
  lines_.painting_ = &painter;
  lines_.device_ = nullptr;
}

KeptTextLines::Painting::~Painting() {
  lines_.scratchPainter_.reset();
  lines_.painting_ = nullptr;
  lines_.device_ = nullptr;
}

bool KeptTextLines::takesLines(const QPainter& painter) {
  if (&painter != painting_) return false;
  // What stays the same during the painting, asked at its first line.
  if (!device_) {
    device_ = painter.device();
    putsLines_ = PutsPicturesAsDrawn(painter) && blendsAsPictures(painter);
    dpiX_ = putsLines_ ? device_->logicalDpiX() : 0;
    dpiY_ = putsLines_ ? device_->logicalDpiY() : 0;
  }
  if (!putsLines_) return false;
  // What may change on the painter during a painting.
  const QTransform& toDevice = painter.deviceTransform();
  if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
      toDevice.dy() != std::floor(toDevice.dy()) || painter.opacity() != 1.0 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.backgroundMode() != Qt::TransparentMode)
    return false;
  const QPen& pen = painter.pen();
  return pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern;
}

KeptTextLines::Look KeptTextLines::lookOf(const QPainter& painter, const QRect& place,
                                          int alignment, const QString& line,
                                          const QColor& ground) {
  return {line,
          fontIndex(painter.font()),
          painter.pen().color().rgba(),
          ground.rgba(),
          int(painter.renderHints()),
          dpiX_,
          dpiY_,
          alignment,
          place.width(),
          place.height()};
}

bool KeptTextLines::Put(QPainter& painter, const QRect& place, int alignment,
                        const QString& line, const QColor& ground, const QRect& plain,
                        QRect& inked) {
  if (!plain.isValid() || !ground.isValid() || ground.alpha() != 255 || !takesLines(painter))
    return false;
  const auto found = pictures_.constFind(lookOf(painter, place, alignment, line, ground));
  if (found == pictures_.cend() || !found->usable) return false;
  if (found->ink.isNull()) {
    inked = QRect();
    return true;
  }
  // The painter moves by whole pixels: the place's corner stands on a pixel's corner.
  const QRect there(place.topLeft() + found->at, found->ink.size());
  if (!plain.contains(there)) return false;
  inked = there;
  painter.drawImage(inked.topLeft(), found->ink);
  return true;
}

bool KeptTextLines::Keep(const QPainter& painter, const QRect& place, int alignment,
                         const QString& line, const QColor& ground, QPointF at,
                         const QStaticText& laidOut) {
  if (!ground.isValid() || ground.alpha() != 255 || !takesLines(painter)) return false;
  // The painter takes the pen's place on the device in 64ths of a pixel, cut towards zero; a
  // picture drawn with the pen as far into its pixel lands pixel for pixel as the line drawn
  // there.
  const QTransform& toDevice = painter.deviceTransform();
  const QPointF device = toDevice.map(at);
  if (device.x() < 0 || device.y() < 0) return false;
  Look look = lookOf(painter, place, alignment, line, ground);
  if (pictures_.contains(look)) return false;
  const QPoint pixel(int(std::floor(device.x())), int(std::floor(device.y())));
  Picture picture = draw(painter, laidOut, ground, device - QPointF(pixel));
  picture.at += pixel - toDevice.map(place.topLeft());
  if (pictures_.size() >= kMostKept) pictures_.clear();
  if (pictures_.isEmpty()) pictures_.reserve(256);
  pictures_.insert(std::move(look), picture);
  return picture.usable;
}

KeptTextLines::Picture KeptTextLines::draw(const QPainter& painter, const QStaticText& laidOut,
                                           const QColor& ground, QPointF fraction) {
  Picture picture;
  ++drawn_;
  const QFont& font = painter.font();
  // Room around the line's box for ink reaching out of it; ink at the edge of the room may have
  // been cut off: such a line is drawn where it stands.
  constexpr int margin = 4;
  const QSizeF box = laidOut.size();
  const int width = int(std::ceil(box.width())) + 2 * margin + 1;
  const int height = int(std::ceil(box.height())) + 2 * margin + 1;
  if (width > kMostWidth || height > kMostHeight) return picture;
  if (scratch_.width() < width || scratch_.height() < height) {
    scratchPainter_.reset();
    scratch_ = QImage(qMax(width, scratch_.width()), qMax(height, scratch_.height()),
                      QImage::Format_RGB32);
  }
  // The font at the painter's resolution.
  if (scratch_.logicalDpiX() != dpiX_ || scratch_.logicalDpiY() != dpiY_) {
    scratchPainter_.reset();
    scratch_.setDotsPerMeterX(int(std::lround(dpiX_ / 0.0254)));
    scratch_.setDotsPerMeterY(int(std::lround(dpiY_ / 0.0254)));
    if (scratch_.logicalDpiX() != dpiX_ || scratch_.logicalDpiY() != dpiY_) return picture;
  }
  // One painter on the scratch picture for the whole painting; each line sets all it draws with.
  if (!scratchPainter_) scratchPainter_ = std::make_unique<QPainter>(&scratch_);
  QPainter& alone = *scratchPainter_;
  const QRect room(0, 0, width, height);
  alone.fillRect(room, ground);
  QFont whole = font;
  whole.setResolveMask(QFont::AllPropertiesResolved);
  alone.setFont(whole);
  if (!(alone.font() == font)) return picture;
  alone.setPen(painter.pen());
  alone.setRenderHints(alone.renderHints(), false);
  alone.setRenderHints(painter.renderHints());
  alone.drawStaticText(QPointF(margin, margin) + fraction, laidOut);
  // The ink: the pixels that differ from the ground; in each line, from the first to the last.
  const QRgb plainPixel = ground.rgba();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
    int first = 0;
    while (first < width && row[first] == plainPixel) ++first;
    if (first == width) continue;
    int last = width - 1;
    while (row[last] == plainPixel) --last;
    left = qMin(left, first);
    right = qMax(right, last);
    top = qMin(top, y);
    bottom = y;
  }
  if (right < 0) {
    // No ink: nothing to put.
    picture.usable = true;
    return picture;
  }
  if (left == 0 || top == 0 || right == width - 1 || bottom == height - 1) return picture;
  const QRect ink(QPoint(left, top), QPoint(right, bottom));
  picture.ink = scratch_.copy(ink);
  picture.at = ink.topLeft() - QPoint(margin, margin);
  picture.usable = true;
  return picture;
}
