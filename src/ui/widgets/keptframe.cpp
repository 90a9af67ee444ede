#include "ui/widgets/keptframe.h"

#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A frame's look: everything its picture is drawn from.
struct FrameLook {
  QPointer<QStyle> style;  // null once the style is gone: then the look matches no frame
  PainterLook painter;
  QPoint at;  // where the widget stands on the device
  QRect rect, corner;
  int state, direction, shape, features, lineWidth, midLineWidth;
  QPalette palette;
  bool operator==(const FrameLook& other) const {
    return style && style == other.style && at == other.at && rect == other.rect &&
           corner == other.corner && state == other.state && direction == other.direction &&
           shape == other.shape && features == other.features && lineWidth == other.lineWidth &&
           midLineWidth == other.midLineWidth && palette == other.palette &&
           painter == other.painter;
  }
};

// A few widgets in a few looks each; the oldest look is dropped first.
constexpr size_t kMostKept = 8;
// The painter hands a fill of many lines that the clip cuts into pieces to helper threads,
// waking one for each few dozen lines; a frame's tall, narrow sides are put in bands short
// enough to stay on this thread.
constexpr int kBandHeight = 64;

int drawn = 0;

// How many untouched pixels the picture's reading passes over at once.
constexpr int kSkipped = 16;

}  // namespace

KeptFrame::Pieces KeptFrame::PiecesOf(const QImage& picture, const QRect& place) {
  // The runs of one colour on each line, joined down where a run of the line below has the
  // same ends and colour.
  Pieces frame;
  if (picture.format() != QImage::Format_ARGB32_Premultiplied || place.isEmpty() ||
      !picture.rect().contains(place))
    return frame;
  // Rectangles still open at the line above, each as the index of its piece.
  std::vector<size_t> open, stillOpen;
  for (int y = place.top(); y <= place.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    stillOpen.clear();
    for (int x = place.left(); x <= place.right();) {
      const QRgb pixel = line[x];
      // Untouched (premultiplied: all naught), as nearly all of the picture: passed over a few
      // pixels at a time.
      if (pixel == 0) {
        if (x + kSkipped <= place.right() + 1) {
          QRgb any = 0;
          for (int i = 0; i < kSkipped; ++i) any |= line[x + i];
          if (any == 0) {
            x += kSkipped;
            continue;
          }
        }
        ++x;
        continue;
      }
      if (qAlpha(pixel) != 255) return {};
      int end = x + 1;
      while (end <= place.right() && line[end] == pixel) ++end;
      const QRect run(x - place.left(), y - place.top(), end - x, 1);
      const auto above = std::find_if(open.begin(), open.end(), [&](size_t piece) {
        const auto& [rect, color] = frame.pieces[piece];
        return color == pixel && rect.left() == run.left() && rect.width() == run.width();
      });
      if (above != open.end()) {
        frame.pieces[*above].first.setBottom(run.top());
        stillOpen.push_back(*above);
      } else {
        if (frame.pieces.size() >= kMostPieces) return {};
        frame.pieces.emplace_back(run, pixel);
        stillOpen.push_back(frame.pieces.size() - 1);
      }
      x = end;
    }
    std::swap(open, stillOpen);
  }
  frame.usable = true;
  return frame;
}

int KeptFrame::picturesDrawn() { return drawn; }

bool KeptFrame::Put(const QWidget& widget, QPainter& painter, const QStyleOptionFrame& option,
                    const QRect& corner, const std::function<void(QPainter&)>& draw) {
  if (widget.style()->inherits("QStyleSheetStyle") || !PutsPicturesAsDrawn(painter) ||
      DevicePixels(painter) == QImage::Format_Invalid)
    return false;
  const QTransform& toDevice = painter.deviceTransform();
  const QPoint at(int(toDevice.dx()), int(toDevice.dy()));
  const QRect place(at, widget.size());
  if (at.x() < 0 || at.y() < 0 || place.isEmpty()) return false;
  FrameLook look{widget.style(),
                 PainterLook::of(painter),
                 at,
                 option.rect,
                 corner,
                 int(option.state),
                 int(option.direction),
                 int(option.frameShape),
                 int(option.features),
                 option.lineWidth,
                 option.midLineWidth,
                 option.palette};
  // Never destroyed: the pictures' palettes and fonts may not outlive the application.
  static auto* kept = new std::vector<std::pair<FrameLook, Pieces>>;
  auto found = std::find_if(kept->begin(), kept->end(),
                            [&look](const auto& each) { return each.first == look; });
  if (found == kept->end()) {
    ++drawn;
    // Drawn at its place on a picture as large as the device up to there: the painter finds
    // the pixels of a pattern or a gradient from their place on the device.
    QImage picture(place.right() + 1, place.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
      QPainter alone(&picture);
      alone.setClipRect(place);
      alone.translate(at);
      look.painter.applyTo(alone);
      draw(alone);
    }
    if (kept->size() >= kMostKept) kept->erase(kept->begin());
    kept->emplace_back(std::move(look), PiecesOf(picture, place));
    found = std::prev(kept->end());
  }
  const Pieces& frame = found->second;
  if (!frame.usable) return false;
  for (const auto& [rect, color] : frame.pieces) {
    const QColor fill = QColor::fromRgb(color);
    for (int top = rect.top(); top <= rect.bottom(); top += kBandHeight)
      painter.fillRect(
          QRect(rect.left(), top, rect.width(), std::min(kBandHeight, rect.bottom() - top + 1)),
          fill);
  }
  return true;
}
