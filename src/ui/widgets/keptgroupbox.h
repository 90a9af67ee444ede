#pragma once

// A group box that draws its frame and title once into a picture for each look it takes and
// puts that picture in its place on later paints; the pictures are shared by all such boxes, so
// that a window painted again (the loop map, grabbed loop after loop) or opened again finds its
// boxes drawn. The style draws a box's frame by stretching a picture of its own, loaded anew on
// every paint, over the whole box: far more work than putting the box's pixels.
//
// Only a box that fills its own ground (PaintsOnOwnGround: its owner knows that the window's
// plain fill lies under it and has it fill that itself) is put from a picture, which then holds
// every pixel of its paint; any other box, and one painted where pictures do not land as drawn,
// draws itself as always. What lies inside the box (its buttons, labels) draws itself.

#include <QColor>
#include <QGroupBox>
#include <QPalette>
#include <QStyleOptionGroupBox>

#include "ui/widgets/keptground.h"
#include "ui/widgets/keptpicture.h"

class KeptGroupBox : public QGroupBox {
 public:
  explicit KeptGroupBox(const QString& title, QWidget* parent = nullptr);
  ~KeptGroupBox() override;

  // How many times a box drew itself into a new picture (for the tests: a look seen again is
  // not drawn again).
  static int picturesDrawn();

  // As QGroupBox answers it. A box measures its title to answer, the same title in the same
  // look in every window that shows it: the answers are kept for all such boxes under
  // everything they are measured from, the least size of what the box holds among them.
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Everything of the box's own that its picture is drawn from.
  struct Look {
    QSize size;
    int state, direction, features, subControls, activeSubControls, textAlignment;
    int lineWidth, midLineWidth;
    QPalette palette;
    QFont font;
    QString text;
    QColor textColor;
    bool operator==(const Look&) const = default;
  };
  using Kept = StyledLook<Look>;
  // Everything of the box's own that QGroupBox's least size is measured from.
  struct SizeLook;
  // Puts the box's picture, drawn first where none is kept; false where the box draws itself
  // instead.
  bool putPicture();
  // Whether Qt fills the ground before a paint, or leaves it to the picture put over it.
  KeptGround fGround;
};
