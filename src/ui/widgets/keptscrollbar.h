#pragma once

// A scroll bar that draws itself once into a picture for each look it takes and puts that
// picture in its place on later paints; the pictures are shared by all such bars, so that a
// window opened again finds its bars drawn. A tall bar is costly to draw: its gradients are filled
// line by line, and the painter hands long fills out in pieces to helper threads, waking one
// for each piece; a window painted again and again (the loop map, shown loop after loop) spends
// more time switching threads than drawing. While the pointer is over the bar or a button is
// held on it, under a style sheet (whose rules may tell one bar from another), in a style that
// fades bars in and out, and wherever a picture would not put every pixel as the bar itself
// would, it is drawn as always.

#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <optional>
#include <utility>

#include "ui/widgets/keptpicture.h"

class KeptScrollBar : public QScrollBar {
 public:
  explicit KeptScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
  ~KeptScrollBar() override;

  // How many times a bar drew itself into a new picture (for the tests: a look seen again is
  // not drawn again).
  static int picturesDrawn();

  // As QScrollBar answers it. A bar measures itself through the style on every call, and the
  // scroll area asks both its bars each time it lays them out (every change of a range or of its
  // size): the answer is kept while the style, the orientation, the direction, the enabled
  // state, the font and the resolution the font is measured in stay (in a style that fades bars
  // in and out, or under a style sheet, it is measured each time).
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  // Everything the bar's picture is drawn from.
  struct Look {
    QSize size;
    int state, direction, orientation, subControls, activeSubControls;
    QPalette palette;
    int minimum, maximum, sliderPosition, sliderValue, singleStep, pageStep, tickPosition,
        tickInterval, notchTarget;
    bool upsideDown, dialWrapping;
    int keyboardModifiers;
    PainterLook painter;
    bool operator==(const Look&) const = default;
  };
  // A look with the style that draws it.
  struct Kept {
    QPointer<QStyle> style;  // null once the style is gone: then the picture matches no bar
    Look look;
    bool operator==(const Kept& other) const {
      return style && style == other.style && look == other.look;
    }
  };
  static Look lookOf(const QStyleOptionSlider& option, const QPainter& painter);

  // What the bar's size hint is measured from.
  struct SizeLook {
    QPointer<QStyle> style;  // null once the style is gone: then the answer matches no look
    int orientation, direction, dpi;
    bool enabled;
    QFont font;
    bool operator==(const SizeLook& other) const {
      return style && style == other.style && orientation == other.orientation &&
             direction == other.direction && dpi == other.dpi && enabled == other.enabled &&
             font == other.font;
    }
  };

  bool fHeld = false;  // a mouse button was pressed on the bar and not yet released
  mutable std::optional<std::pair<SizeLook, QSize>> fHint;  // the answer last measured
};
