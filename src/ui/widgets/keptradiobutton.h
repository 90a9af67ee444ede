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

#include <QRadioButton>

#include "ui/widgets/keptcontrol.h"
#include "ui/widgets/keptpicture.h"

class KeptRadioButton : public KeptControl<QRadioButton> {
 public:
  explicit KeptRadioButton(const QString& text, QWidget* parent = nullptr);
  ~KeptRadioButton() override;

 private:
  // Everything of the button's own that its picture is drawn from, and the ground under it.
  using Look = ControlLook;
  using Kept = StyledLook<Look>;
  bool putPicture(int& drawn) override;
};
