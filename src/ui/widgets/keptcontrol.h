#pragma once

// A control of the kind `Control` that puts a kept picture of its paint in its place where one
// holds every pixel of that paint, and paints itself as always elsewhere (keptpicture.h).

#include <QFont>
#include <QPaintEvent>
#include <QPalette>
#include <QRgb>
#include <QSize>
#include <QString>

// What a control's picture is drawn from, of what its style option holds, and the ground under
// it where the control is drawn over what lies under it.
struct ControlLook {
  QSize size;
  int state = 0, direction = 0;
  QPalette palette;
  QFont font;
  QString text;
  qint64 icon = 0;
  QSize iconSize;
  QRgb ground = 0;
  bool operator==(const ControlLook&) const = default;
};

template <class Control>
class KeptControl : public Control {
 public:
  using Control::Control;

  // How many times a control of the kind drew itself into a new picture (for the tests: a look
  // seen again is not drawn again).
  static int picturesDrawn() { return drawn_; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!putPicture(drawn_)) Control::paintEvent(e);
  }
  // Puts the control's picture, drawn first where none is kept (counted in `drawn`); false where
  // the control draws itself instead.
  virtual bool putPicture(int& drawn) = 0;

 private:
  static inline int drawn_ = 0;
};
