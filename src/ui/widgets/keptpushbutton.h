#pragma once

// A push button that draws itself once into a picture for each look it takes and puts that
// picture in its place on later paints; the pictures are shared by all such buttons, so that a
// window painted again (the loop map, grabbed loop after loop) or opened again finds its buttons
// drawn. A button's bevel and caption cost far more to draw than to put: the caption is laid out
// anew on every paint.
//
// Only a button that fills its own ground (PaintsOnOwnGround: its owner knows that the window's
// plain fill lies under it and has it fill that itself) is put from a picture, which then holds
// every pixel of its paint; any other button, and one painted where pictures do not land as
// drawn, draws itself as always.

#include <QIcon>
#include <QPalette>
#include <QPushButton>
#include <QStyleOptionButton>

#include "ui/widgets/keptground.h"
#include "ui/widgets/keptpicture.h"

class KeptPushButton : public QPushButton {
 public:
  explicit KeptPushButton(const QString& text, QWidget* parent = nullptr);
  ~KeptPushButton() override;

  // How many times a button drew itself into a new picture (for the tests: a look seen again is
  // not drawn again).
  static int picturesDrawn();

  // As QPushButton answers it. A button measures its caption to answer, the same caption in the
  // same look in every window that shows it (the map's buttons, opened again and again): the
  // answers are kept for all such buttons under everything they are measured from.
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Everything of the button's own that its picture is drawn from.
  struct Look {
    QSize size;
    int state, direction, features;
    QPalette palette;
    QFont font;
    QString text;
    qint64 icon;
    QSize iconSize;
    bool operator==(const Look&) const = default;
  };
  using Kept = StyledLook<Look>;
  // Everything of the button's own that QPushButton's size hint is measured from.
  struct SizeLook;
  // Puts the button's picture, drawn first where none is kept; false where the button draws
  // itself instead.
  bool putPicture();
  // Whether Qt fills the ground before a paint, or leaves it to the picture put over it.
  KeptGround fGround;
};
