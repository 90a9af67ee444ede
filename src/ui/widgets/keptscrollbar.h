#pragma once

// A scroll bar that draws itself once into a picture for each look it takes and puts that
// picture in its place on later paints. A tall bar is costly to draw: its gradients are filled
// line by line, and the painter hands long fills out in pieces to helper threads, waking one
// for each piece; a window painted again and again (the loop map, shown loop after loop) spends
// more time switching threads than drawing. While the pointer is over the bar or a button is
// held on it, and wherever a picture would not put every pixel as the bar itself would, it is
// drawn as always.

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <vector>

#include "ui/widgets/keptpicture.h"

class KeptScrollBar : public QScrollBar {
 public:
  explicit KeptScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
  ~KeptScrollBar() override;

  // How many pictures are kept (for the tests: a look seen again is not drawn again).
  int keptPictures() const { return int(fKept.size()); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  // Everything the bar's picture is drawn from.
  struct Look {
    QSize size;
    int state, direction, orientation, subControls, activeSubControls;
    qint64 palette;
    int minimum, maximum, sliderPosition, sliderValue, singleStep, pageStep, tickPosition,
        tickInterval, notchTarget;
    bool upsideDown, dialWrapping;
    int keyboardModifiers;
    PainterLook painter;
    bool operator==(const Look&) const = default;
  };
  struct Kept {
    Look look;
    QImage picture;  // null: the bar is drawn each time in this look
  };
  static Look lookOf(const QStyleOptionSlider& option, const QPainter& painter);

  std::vector<Kept> fKept;
  bool fHeld = false;  // a mouse button was pressed on the bar and not yet released
};
