#pragma once

// A combo box that draws itself once into a picture for each look it takes (each item it shows)
// and puts that picture in its place on later paints; the pictures are shared by all such boxes,
// so that a window painted again (the loop map, grabbed loop after loop) or opened again finds
// its box drawn. The box's caption is laid out anew on every paint, which costs far more than
// putting the box's pixels.
//
// A combo box fills no ground of its own: it is drawn over what its parent painted under it. So
// the box reads the pixels it is about to cover, and only where they are all one opaque colour
// (PlainGroundUnder) is its picture drawn over that very colour and put; over anything else,
// under a style sheet, where pictures do not land as drawn, and where the box is editable (its
// text field is drawn as it stands), it draws itself as always.

#include <QComboBox>

#include "ui/widgets/keptcontrol.h"
#include "ui/widgets/keptpicture.h"

class KeptComboBox : public KeptControl<QComboBox> {
 public:
  explicit KeptComboBox(QWidget* parent = nullptr);
  ~KeptComboBox() override;

 private:
  // Everything of the box's own that its picture is drawn from, and the ground under it.
  struct Look {
    ControlLook control;
    int subControls, activeSubControls, textAlignment;
    bool frame;
    QRect popupRect;
    QString placeholder;
    bool operator==(const Look&) const = default;
  };
  using Kept = StyledLook<Look>;
  bool putPicture(int& drawn) override;
};
