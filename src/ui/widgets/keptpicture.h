#pragma once

// Widgets that draw the same part again and again on every paint (a caption section, a scroll
// bar) may draw it once into a picture and put that picture in its place from then on. These
// are the rules that keep every pixel as the part itself would draw it.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The settings of a painter that a part draws with beside its own state; a picture is drawn
// with them and kept under them.
struct PainterLook {
  QFont font;
  QPen pen;
  QBrush brush;
  QBrush background;
  int backgroundMode = Qt::TransparentMode;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QPainter::RenderHints hints;

  static PainterLook of(const QPainter& painter);
  void applyTo(QPainter& painter) const;
  bool operator==(const PainterLook&) const = default;
};

// A picture drawn at whole pixels lands on this painter pixel for pixel: it neither scales,
// nor fades, nor mixes otherwise what it puts where it was drawn.
bool PutsPicturesAsDrawn(const QPainter& painter);

// What `draw` paints on a picture of that size, with the painter's settings of `look`; null
// unless every pixel of it came out opaque, so that it covers what lies under it as drawing
// the part itself would.
QImage DrawnOpaque(QSize size, const PainterLook& look, const std::function<void(QPainter&)>& draw);

// Whether the widget's paint lands on a ground of its own: Qt fills the widget with one opaque
// colour before the widget draws (autoFillBackground, a plain brush of its background role, no
// styled background over it) and nothing but the application's style draws it (no style sheet,
// whose rules may tell one widget from another). What the paint puts in place then depends on
// nothing that lies under it.
bool PaintsOnOwnGround(const QWidget& widget);

// The pixels the painter draws into, where a picture in those pixels may stand for what it
// draws: 32-bit RGB, with or without premultiplied alpha; Format_Invalid for any other device.
QImage::Format DevicePixels(const QPainter& painter);

// What `draw` paints, with the painter's settings of `look`, over the widget's own ground as Qt
// fills it (PaintsOnOwnGround): the widget's whole paint, for a picture of the widget's size.
// It is drawn in the pixels of the device it stands for (DevicePixels), so that every blend
// rounds as it does there, and as if the widget's corner stood on the pixel `at` of a larger
// picture: the painter finds the pixels of a stretched picture or a gradient from their place on
// the device, so a widget that draws those is drawn at its place there (the picture then takes
// as many pixels as lie above and beside that place while it is drawn). Null where it would not
// put every pixel as drawn: a pixel of it came out see-through.
QImage DrawnOnOwnGround(const QWidget& widget, QImage::Format pixels, QPoint at,
                        const PainterLook& look, const std::function<void(QPainter&)>& draw);

// As DrawnOnOwnGround, over the ground `ground` instead of the widget's own.
QImage DrawnOnGround(const QWidget& widget, QImage::Format pixels, QPoint at, const QBrush& ground,
                     const PainterLook& look, const std::function<void(QPainter&)>& draw);

// The colour every pixel holds, as painted so far, that the widget covers on the painter's
// device: the ground the widget's paint lands on, where the painter puts pictures as drawn
// (PutsPicturesAsDrawn) in pixels that may be read (DevicePixels). None where those pixels are
// not all one opaque colour (a gradient, a pattern, a see-through ground, a picture) or lie
// partly off the device: what the widget paints there depends on more than its own look.
std::optional<QRgb> PlainGroundUnder(const QWidget& widget, const QPainter& painter);

// A few pictures kept under what each was drawn from (Look, compared with ==). When full, a new
// picture either forgets them all (Forget::All: a part whose looks change wholesale) or the
// oldest (Forget::Oldest).
template <class Look>
class KeptPictures {
 public:
  enum class Forget { All, Oldest };
  KeptPictures(std::size_t most, Forget forget) : most_(most), forget_(forget) {}

  // The picture kept under the look; drawn by `draw` and kept first where there is none (a null
  // picture is kept too: the part is drawn each time in that look). Valid until the next call.
  template <class Draw>
  const QImage& FindOrDraw(Look look, Draw&& draw) {
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [&look](const Kept& each) { return each.look == look; });
    if (found != kept_.end()) return found->picture;
    if (kept_.size() >= most_) {
      if (forget_ == Forget::All)
        kept_.clear();
      else
        kept_.erase(kept_.begin());
    }
    QImage picture = draw();
    kept_.push_back({std::move(look), std::move(picture)});
    return kept_.back().picture;
  }
  void Clear() { kept_.clear(); }

 private:
  struct Kept {
    Look look;
    QImage picture;
  };
  std::vector<Kept> kept_;
  std::size_t most_;
  Forget forget_;
};

// The pictures kept for all parts of one kind (one Look) in the program: made on the first call,
// with that call's bounds, and never destroyed, as the pictures and fonts may not outlive the
// application.
template <class Look>
KeptPictures<Look>& ProgramPictures(std::size_t most, typename KeptPictures<Look>::Forget forget) {
  static auto* all = new KeptPictures<Look>(most, forget);
  return *all;
}

// A control's look as its picture is drawn from it: the control's own look (Look, compared with
// ==), the style that draws it, the painter's settings, the device's pixels the picture is drawn
// in and where on the device it is drawn.
template <class Look>
struct StyledLook {
  QPointer<QStyle> style;  // null once the style is gone: then the picture matches no control
  PainterLook painter;
  int pixels = 0;
  QPoint at;
  Look look;
  bool operator==(const StyledLook& other) const {
    return style && style == other.style && pixels == other.pixels && at == other.at &&
           look == other.look && painter == other.painter;
  }
};

namespace kept_detail {

// Puts the picture kept under the widget's look, drawn first by `drawPicture(pixels, at,
// painter's look)` where none is kept; false where the widget is to paint itself.
template <class Look, class DrawPicture>
bool PutPicture(QWidget& widget, QPainter& painter, KeptPictures<StyledLook<Look>>& kept,
                int& drawn, Look look, bool atItsPlace, DrawPicture&& drawPicture) {
  const QImage::Format pixels = DevicePixels(painter);
  if (!PutsPicturesAsDrawn(painter) || pixels == QImage::Format_Invalid) return false;
  // Where the widget stands on the device: a whole pixel (PutsPicturesAsDrawn).
  const QPoint at =
      atItsPlace ? QPoint(int(painter.deviceTransform().dx()), int(painter.deviceTransform().dy()))
                 : QPoint(0, 0);
  StyledLook<Look> styled{widget.style(), PainterLook::of(painter), int(pixels), at,
                          std::move(look)};
  const QImage& picture = kept.FindOrDraw(std::move(styled), [&] {
    ++drawn;
    return drawPicture(pixels, at, PainterLook::of(painter));
  });
  if (picture.isNull()) return false;
  painter.drawImage(QPoint(0, 0), picture);
  return true;
}

}  // namespace kept_detail

// Puts in place the picture of the widget's whole paint on its own ground (PaintsOnOwnGround,
// which the caller asked first): `draw` paints the widget on the painter it is handed, as the
// widget paints itself on `painter`. The picture is kept in `kept` under the widget's `look`
// and drawn first where none is kept (counted in `drawn`); drawn at the widget's place on the
// device where `atItsPlace` (DrawnOnOwnGround), else at the picture's corner. False where the
// widget is to paint itself: the painter does not put pictures as drawn, or the picture would
// not hold every pixel of its paint.
template <class Look, class Draw>
bool PutOnOwnGround(QWidget& widget, QPainter& painter, KeptPictures<StyledLook<Look>>& kept,
                    int& drawn, Look look, bool atItsPlace, Draw&& draw) {
  return kept_detail::PutPicture(
      widget, painter, kept, drawn, std::move(look), atItsPlace,
      [&](QImage::Format pixels, QPoint at, const PainterLook& painterLook) {
        return DrawnOnOwnGround(widget, pixels, at, painterLook, draw);
      });
}

// Puts in place the picture of the widget's whole paint over the ground of one opaque colour
// that the caller found under it (PlainGroundUnder), as PutOnOwnGround does over the widget's own
// ground. The colour must be part of `look`, so that a picture drawn on one ground is never put
// on another; the picture is drawn at the widget's place, where that ground was found.
template <class Look, class Draw>
bool PutOnGround(QWidget& widget, QPainter& painter, KeptPictures<StyledLook<Look>>& kept,
                 int& drawn, Look look, QRgb ground, Draw&& draw) {
  return kept_detail::PutPicture(
      widget, painter, kept, drawn, std::move(look), true,
      [&](QImage::Format pixels, QPoint at, const PainterLook& painterLook) {
        return DrawnOnGround(widget, pixels, at, QBrush(QColor::fromRgba(ground)), painterLook,
                             draw);
      });
}
