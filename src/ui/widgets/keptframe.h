#pragma once

// A frame around a large widget (a grid's sunken frame) drawn once into a picture and put from
// then on as the few rectangles of one colour it is made of. Drawing the frame strokes its
// outline all around the widget on every paint, which costs far more than filling its few lines;
// a window painted again and again (the loop map, shown loop after loop) pays it each time.
//
// The rectangles are put only where they put every pixel as the frame itself would: each pixel
// the frame draws comes out opaque (a pixel it blends with what lies under it is left to the
// frame's own drawing), the painter puts pictures as drawn, and nothing but the application's
// style draws the frame. The pictures are kept for every widget alike under everything they were
// drawn from.

#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QStyle>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "ui/widgets/keptpicture.h"

class QPainter;
class QStyleOptionFrame;

class KeptFrame {
 public:
  // Puts the frame that `draw` paints, with the option `option` as the widget hands it to its
  // style, on the widget's painter; `corner`: where a scroll area's corner between its bars is
  // painted along with it (null: none). False where the widget is to draw the frame itself.
  static bool Put(const QWidget& widget, QPainter& painter, const QStyleOptionFrame& option,
                  const QRect& corner, const std::function<void(QPainter&)>& draw);

  // More rectangles than a frame of lines takes: a frame of gradients is drawn as it stands.
  static constexpr std::size_t kMostPieces = 64;
  // A frame's picture as rectangles of one opaque colour each, in the coordinates of `place`
  // (which lies within the picture); not usable where a pixel of it is partly see-through or it
  // takes more than kMostPieces rectangles. Untouched pixels (all naught) are no part of it.
  struct Pieces {
    bool usable = false;
    std::vector<std::pair<QRect, QRgb>> pieces;
  };
  static Pieces PiecesOf(const QImage& picture, const QRect& place);

  // How many frames were drawn into pictures (for the tests: a look seen again is not drawn
  // again).
  static int picturesDrawn();
};
