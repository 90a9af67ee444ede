#pragma once

// Widgets that draw the same part again and again on every paint (a caption section, a scroll
// bar) may draw it once into a picture and put that picture in its place from then on. These
// are the rules that keep every pixel as the part itself would draw it.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstddef>
#include <functional>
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
