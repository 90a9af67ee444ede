#pragma once

// A radio button that draws itself once into a picture for each look it takes and puts that
// picture in its place on later paints; the pictures are shared by all such buttons, so that a
// window painted again (the loop map, grabbed loop after loop) or opened again finds its buttons
// drawn. A button's round mark and caption cost far more to draw than to put: the caption is laid
// out anew on every paint.
//
// A radio button fills no ground of its own: it is drawn over what its box painted under it,
// which in most styles is no plain window colour (a group box tints its inside). So the button
// reads the pixels it is about to cover, and only where they are all one opaque colour
// (PlainGroundUnder) is its picture drawn over that very colour and put; over anything else (a
// gradient, a pattern, a see-through ground), under a style sheet, and where pictures do not land
// as drawn, it draws itself as always.

#include <QFont>
#include <QPalette>
#include <QRadioButton>

#include "ui/widgets/keptpicture.h"

class KeptRadioButton : public QRadioButton {
 public:
  explicit KeptRadioButton(const QString& text, QWidget* parent = nullptr);
  ~KeptRadioButton() override;

  // How many times a button drew itself into a new picture (for the tests: a look seen again is
  // not drawn again).
  static int picturesDrawn();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // Everything of the button's own that its picture is drawn from, and the ground under it.
  struct Look {
    QSize size;
    int state, direction;
    QPalette palette;
    QFont font;
    QString text;
    qint64 icon;
    QSize iconSize;
    QRgb ground;
    bool operator==(const Look&) const = default;
  };
  using Kept = StyledLook<Look>;
  // Puts the button's picture, drawn first where none is kept; false where the button draws
  // itself instead.
  bool putPicture();
};
