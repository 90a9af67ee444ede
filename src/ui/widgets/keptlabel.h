#pragma once

// A label of plain text that draws itself once into a picture for each look it takes and puts
// that picture in its place on later paints: a label lays its text out anew on every paint,
// which costs far more than putting its pixels, and a window painted again and again (the loop
// map, grabbed loop after loop) paints the same labels each time. The pictures belong to the
// label (its text may be a window's own, as the map's counts are) and are forgotten with it.
//
// Only a label that fills its own ground (PaintsOnOwnGround) and shows plain text, without a
// buddy or text the user may select, is put from a picture, which then holds every
// pixel of its paint; any other label, and one painted where pictures do not land as drawn,
// draws itself as always.

#include <QLabel>
#include <QPalette>
#include <optional>

#include "ui/widgets/keptground.h"
#include "ui/widgets/keptpicture.h"

class KeptLabel : public QLabel {
 public:
  explicit KeptLabel(const QString& text = QString(), QWidget* parent = nullptr);
  ~KeptLabel() override;

  // How many times this label drew itself into a new picture (for the tests: a look seen again
  // is not drawn again).
  int picturesDrawn() const { return fDrawn; }

  // As QLabel answers them. A label of plain text measures its text to answer, the same text in
  // the same look in every window that shows it (a map's legend, opened again and again): the
  // answers are kept for all such labels under everything they are measured from.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // For a label whose text is the window's own, the same in every window (a caption, a legend),
  // never data: its pictures are kept for all such labels of the program, so that a window
  // opened again puts them without drawing them, as the kept buttons do.
  void setPicturesShared(bool shared) { fStore = shared ? Store::Captions : Store::Own; }

  // For a label that shows data in texts that come back from window to window (a map's counts
  // of devices, the same each time the map of a loop is opened): its pictures are kept for all
  // such labels of the program, apart from the captions' (data in many texts must not make a
  // window's captions be drawn again), the oldest dropped first.
  void setDataPicturesShared(bool shared) { fStore = shared ? Store::Data : Store::Own; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Everything of the label's own that its picture is drawn from.
  struct Look {
    QSize size;
    QString text;
    int alignment, state, direction, foreground, frameShape, frameShadow, lineWidth, midLineWidth,
        indent, margin;
    bool wordWrap, enabled;
    QMargins contents;
    QRect frame;
    QPalette palette;
    QFont font;
    bool operator==(const Look&) const = default;
  };
  // Whether the label draws nothing but a frame and plain text laid out as QLabel lays it out.
  bool plainText() const;
  // Everything of the label's own that QLabel's size hints are measured from, for a label of
  // plain text in the application's style alone.
  struct SizeLook;
  struct SizeHints {
    QSize size, least;
  };
  // The size hints where they are kept for all labels; none for QLabel's own answers.
  std::optional<SizeHints> keptHints() const;
  // Draws the frame and the text as QLabel does.
  void draw(QPainter& painter);
  // Puts the label's picture, drawn first where none is kept; false where the label draws
  // itself instead.
  bool putPicture();

  using Pictures = KeptPictures<StyledLook<Look>>;
  // Where the label's pictures are kept: its own, or one of the program's two stores.
  enum class Store { Own, Captions, Data };
  // The store of the label's pictures.
  Pictures& pictures();

  Pictures fKept{4, Pictures::Forget::Oldest};
  int fDrawn = 0;
  Store fStore = Store::Own;
  // Whether Qt fills the ground before a paint, or leaves it to the picture put over it.
  KeptGround fGround;
};
