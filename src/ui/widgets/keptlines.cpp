#include "ui/widgets/keptlines.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QStaticText>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <optional>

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

// Room around a glyph's or a line's box for ink reaching out of it; ink at the edge of the room
// may have been cut off: such a glyph or line is drawn where it stands.
constexpr int kMargin = 4;
// The most glyphs of a line put from their pictures.
constexpr int kMostGlyphs = 32;

// Where the scratch picture's ink lies: the pixels that differ from the ground, within `room`
// (null where there is none); `cut` is set where ink reaches the room's edge.
QRect inkIn(const QImage& scratch, const QRect& room, QRgb ground, bool& cut) {
  int left = room.right() + 1, right = -1, top = room.bottom() + 1, bottom = -1;
  for (int y = room.top(); y <= room.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    int first = room.left();
    while (first <= room.right() && row[first] == ground) ++first;
    if (first > room.right()) continue;
    int last = room.right();
    while (row[last] == ground) --last;
    left = qMin(left, first);
    right = qMax(right, last);
    top = qMin(top, y);
    bottom = y;
  }
  if (right < 0) {
    cut = false;
    return {};
  }
  cut =
      left == room.left() || top == room.top() || right == room.right() || bottom == room.bottom();
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A glyph of a line as drawStaticText places it: the glyph of the font, the pixel it stands in
// from the line box's corner and where within that pixel (64ths).
struct LineGlyph {
  quint32 index;
  int x, y, fractionX, fractionY;
};

// A line laid out for its glyphs to be put one by one; not usable where its glyphs are not all
// the font's own, or the font draws lines of its own, or it takes more than one line.
struct LineGlyphs {
  bool usable = false;
  QSizeF size;
  std::vector<LineGlyph> glyphs;
};

// The line laid out as QStaticText lays out plain text (one line as wide as it takes, its
// leading included, its box's corner at the origin), for its glyphs to be put one by one.
LineGlyphs layOutGlyphs(const QFont& font, const QString& line) {
  LineGlyphs laid;
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid() || font.underline() || font.overline() || font.strikeOut()) return laid;
  QTextLayout layout(line, font);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  int lines = 0;
  for (QTextLine each = layout.createLine(); each.isValid(); each = layout.createLine()) {
    each.setLeadingIncluded(true);
    each.setLineWidth(1e7);
    each.setPosition(QPointF(0, 0));
    ++lines;
  }
  layout.endLayout();
  if (lines != 1) return laid;
  const QList<QGlyphRun> runs = layout.lineAt(0).glyphRuns();
  laid.usable = runs.size() <= 1;
  if (!runs.isEmpty()) {
    const QGlyphRun& run = runs.first();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> places = run.positions();
    laid.usable = laid.usable && run.rawFont() == raw && !run.overline() && !run.underline() &&
                  !run.strikeOut() && !run.isRightToLeft() && indexes.size() == places.size() &&
                  indexes.size() <= kMostGlyphs;
    for (qsizetype i = 0; laid.usable && i < indexes.size(); ++i) {
      // Places are kept in 64ths of a pixel: exact.
      const auto x = qint64(std::llround(places[i].x() * 64));
      const auto y = qint64(std::llround(places[i].y() * 64));
      laid.glyphs.push_back({indexes[i], int(x >> 6), int(y >> 6), int(x & 63), int(y & 63)});
    }
  }
  laid.size = layout.boundingRect().size();
  return laid;
}

const LineGlyphs& glyphsOf(const QFont& font, const QString& line) {
  static auto* kept = new LaidOutLines<LineGlyphs>;
  return kept->Find(font, line, layOutGlyphs);
}

}  // namespace

size_t qHash(const KeptTextLines::Look& look, size_t seed) {
  return qHashMulti(seed, look.line, look.font, look.pen, look.ground, look.hints,
                    look.alignment, look.width, look.height);
}

void KeptTextLines::setPicturesShared(bool shared) {
  // Never destroyed: the fonts may not outlive the application.
  static auto* const all = new LinePictures;
  lines_ = shared ? all : &own_;
}

int KeptTextLines::fontIndex(const QFont& font) {
  std::vector<QFont>& fonts = lines_->fonts;
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == font) return int(i);
  if (fonts.size() >= kMostFonts) {
    fonts.clear();
    lines_->pictures.clear();
  }
  fonts.push_back(font);
  return int(fonts.size() - 1);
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
  const QHash<Look, Picture>& pictures = lines_->pictures;
  const auto found = pictures.constFind(lookOf(painter, place, alignment, line, ground));
  if (found == pictures.cend() || !found->usable) return false;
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
  QHash<Look, Picture>& pictures = lines_->pictures;
  if (pictures.contains(look)) return false;
  const QPoint pixel(int(std::floor(device.x())), int(std::floor(device.y())));
  Picture picture = draw(painter, laidOut, ground, device - QPointF(pixel));
  picture.at += pixel - toDevice.map(place.topLeft());
  if (pictures.size() >= kMostKept) pictures.clear();
  if (pictures.isEmpty()) pictures.reserve(256);
  pictures.insert(std::move(look), picture);
  return picture.usable;
}

QPainter* KeptTextLines::scratch(int width, int height) {
  if (width > kMostWidth || height > kMostHeight) return nullptr;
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
    if (scratch_.logicalDpiX() != dpiX_ || scratch_.logicalDpiY() != dpiY_) return nullptr;
  }
  // One painter on the scratch picture for the whole painting; each picture sets all it draws
  // with.
  if (!scratchPainter_) scratchPainter_ = std::make_unique<QPainter>(&scratch_);
  return scratchPainter_.get();
}

KeptTextLines::Picture KeptTextLines::draw(const QPainter& painter, const QStaticText& laidOut,
                                           const QColor& ground, QPointF fraction) {
  Picture picture;
  ++drawn_;
  const QFont& font = painter.font();
  const QSizeF box = laidOut.size();
  const int width = int(std::ceil(box.width())) + 2 * kMargin + 1;
  const int height = int(std::ceil(box.height())) + 2 * kMargin + 1;
  QPainter* alone = scratch(width, height);
  if (!alone) return picture;
  const QRect room(0, 0, width, height);
  alone->fillRect(room, ground);
  QFont whole = font;
  whole.setResolveMask(QFont::AllPropertiesResolved);
  alone->setFont(whole);
  if (!(alone->font() == font)) return picture;
  alone->setPen(painter.pen());
  alone->setRenderHints(alone->renderHints(), false);
  alone->setRenderHints(painter.renderHints());
  alone->drawStaticText(QPointF(kMargin, kMargin) + fraction, laidOut);
  bool cut = false;
  const QRect ink = inkIn(scratch_, room, ground.rgba(), cut);
  if (cut) return picture;
  picture.usable = true;
  if (ink.isNull()) return picture;  // no ink: nothing to put
  picture.ink = scratch_.copy(ink);
  picture.at = ink.topLeft() - QPoint(kMargin, kMargin);
  return picture;
}

KeptTextLines::Picture KeptTextLines::drawGlyph(const QPainter& painter, const QRawFont& font,
                                                quint32 glyph, QPointF fraction,
                                                const QColor& ground) {
  Picture picture;
  ++glyphsDrawn_;
  // The glyph's box about its origin, with room around it.
  const QRectF box = font.boundingRect(glyph);
  const QPoint origin(kMargin - int(std::floor(box.left())), kMargin - int(std::floor(box.top())));
  const int width = int(std::ceil(box.right())) + origin.x() + kMargin + 1;
  const int height = int(std::ceil(box.bottom())) + origin.y() + kMargin + 1;
  if (origin.x() < 0 || origin.y() < 0) return picture;
  QPainter* alone = scratch(width, height);
  if (!alone) return picture;
  const QRect room(0, 0, width, height);
  alone->fillRect(room, ground);
  alone->setPen(painter.pen());
  alone->setRenderHints(alone->renderHints(), false);
  alone->setRenderHints(painter.renderHints());
  QGlyphRun one;
  one.setRawFont(font);
  one.setGlyphIndexes({glyph});
  one.setPositions({fraction});
  alone->drawGlyphRun(origin, one);
  bool cut = false;
  const QRect ink = inkIn(scratch_, room, ground.rgba(), cut);
  if (cut) return picture;
  picture.usable = true;
  if (ink.isNull()) return picture;
  picture.ink = scratch_.copy(ink);
  picture.at = ink.topLeft() - origin;
  return picture;
}

KeptTextLines::GlyphPictures& KeptTextLines::glyphPictures(const QFont& font, QRgb pen, QRgb ground,
                                                           int hints) {
  // Never destroyed: the fonts may not outlive the application.
  static auto* all = new std::vector<GlyphPictures>;
  for (GlyphPictures& each : *all)
    if (each.pen == pen && each.ground == ground && each.hints == hints && each.dpiX == dpiX_ &&
        each.dpiY == dpiY_ && each.font == font)
      return each;
  if (all->size() >= kMostFonts) all->erase(all->begin());
  all->push_back({font, pen, ground, hints, dpiX_, dpiY_, {}});
  return all->back();
}

bool KeptTextLines::PutGlyphs(QPainter& painter, const QRect& place, int alignment,
                              const QString& line, const QColor& ground, const QRect& plain,
                              QRect& inked) {
  if (!plain.isValid() || !ground.isValid() || ground.alpha() != 255 || !takesLines(painter))
    return false;
  const QFont& font = painter.font();
  const LineGlyphs& laid = glyphsOf(font, line);
  if (!laid.usable) return false;
  // Where drawStaticText would put the line's box: on whole pixels only (the painter is moved by
  // whole pixels), so that each glyph stands within its pixel as it does in the line's layout.
  qreal x = place.x();
  if (alignment == Qt::AlignRight) x += place.width() - laid.size.width();
  if (alignment == Qt::AlignHCenter) x += (place.width() - laid.size.width()) / 2;
  if (x != std::floor(x)) return false;
  const QPoint corner(int(x), place.y());
  // A line reaching out of its place is clipped to it (as drawText): its ink must lie within.
  const bool clipped = !QRectF(place).contains(QRectF(QPointF(corner), laid.size));
  const QRect within = clipped ? plain & place : plain;
  const QRgb groundPixel = ground.rgba();
  GlyphPictures& kept =
      glyphPictures(font, painter.pen().color().rgba(), groundPixel, int(painter.renderHints()));
  // Room for the line's glyphs, so that none is forgotten while the line is put.
  if (kept.glyphs.size() + laid.glyphs.size() > size_t(kMostKept)) kept.glyphs.clear();
  std::optional<QRawFont> raw;
  QVarLengthArray<std::pair<QPoint, const QImage*>, 16> put;
  QRect covered;
  for (const LineGlyph& glyph : laid.glyphs) {
    const quint64 key =
        quint64(glyph.index) << 12 | quint64(glyph.fractionX) << 6 | quint64(glyph.fractionY);
    auto found = kept.glyphs.find(key);
    if (found == kept.glyphs.end()) {
      if (!raw) raw = QRawFont::fromFont(font);
      found = kept.glyphs
                  .emplace(key, drawGlyph(painter, *raw, glyph.index,
                                          QPointF(glyph.fractionX / 64.0, glyph.fractionY / 64.0),
                                          ground))
                  .first;
    }
    const Picture& picture = found->second;
    if (!picture.usable) return false;
    if (picture.ink.isNull()) continue;
    const QRect there(corner + QPoint(glyph.x, glyph.y) + picture.at, picture.ink.size());
    // Each picture puts its whole rectangle: only on the plain ground, and never over another.
    if (!within.contains(there)) return false;
    for (const auto& [at, image] : put)
      if (QRect(at, image->size()).intersects(there)) return false;
    put.append({there.topLeft(), &picture.ink});
    covered |= there;
  }
  inked = covered;
  if (put.isEmpty()) return true;
  if (put.size() == 1) {
    painter.drawImage(put.front().first, *put.front().second);
    return true;
  }
  // The pictures joined on the ground between them (what lies there: `within` holds it all) and
  // put at once.
  if (joined_.width() < covered.width() || joined_.height() < covered.height())
    joined_ = QImage(qMax(covered.width(), joined_.width()),
                     qMax(covered.height(), joined_.height()), QImage::Format_RGB32);
  const int width = covered.width();
  const int height = covered.height();
  const qsizetype stride = joined_.bytesPerLine() / qsizetype(sizeof(QRgb));
  QRgb* const joined = reinterpret_cast<QRgb*>(joined_.bits());
  for (int y = 0; y < height; ++y) std::fill_n(joined + y * stride, width, groundPixel);
  for (const auto& [at, image] : put) {
    const QPoint from = at - covered.topLeft();
    const int inkWidth = image->width();
    const int inkHeight = image->height();
    const qsizetype inkStride = image->bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb* ink = reinterpret_cast<const QRgb*>(image->constBits());
    QRgb* to = joined + from.y() * stride + from.x();
    for (int y = 0; y < inkHeight; ++y, ink += inkStride, to += stride)
      std::copy_n(ink, inkWidth, to);
  }
  painter.drawImage(QPointF(covered.topLeft()), joined_, QRectF(QPoint(0, 0), covered.size()));
  return true;
}
