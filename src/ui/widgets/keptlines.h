#pragma once

// Lines of text that a window draws again and again on a plain ground (a loop map's model names
// and addresses, in every cell and loop after loop): each line is drawn once into a picture of
// the pixels its ink changes and that picture is put in place from then on. Blending the glyphs
// is the costly part of drawing a short line; copying its few pixels is not.
//
// A picture holds the line as drawn on its ground, so it is put only where everything it covers
// is that ground, on a painter that puts pictures as drawn and blends text into its pixels as the
// picture's own painter did; elsewhere the caller draws the line itself. The pictures belong to
// their owner (one window) and are forgotten with it.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPaintDevice;
class QPainter;
class QStaticText;

class KeptTextLines {
 public:
  // Lines are put only while a painting is under way: from its start to its end the painter's
  // device and what the painter knows of it stay the same.
  class Painting {
   public:
    Painting(KeptTextLines& lines, const QPainter& painter);
    ~Painting();
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

   private:
    KeptTextLines& lines_;
  };

  // Puts `line`, laid out as `laidOut`, where painter.drawStaticText(at, laidOut) would draw it
  // with the painter's font and pen, over a ground of the colour `ground`. `plain`: the part of
  // the painter's device, in its coordinates, that holds nothing but that ground. Returns false
  // where the line was not put (the caller draws it); true with `inked` set to where its ink
  // went (empty: it has none).
  bool Put(QPainter& painter, QPointF at, const QStaticText& laidOut, const QString& line,
           const QColor& ground, const QRect& plain, QRect& inked);

  // How many lines were drawn into pictures (for the tests: a line seen again is not drawn again).
  int picturesDrawn() const { return drawn_; }

 private:
  // Everything a picture is drawn from beside the font.
  struct Look {
    QString line;
    int font;
    QRgb pen, ground;
    int hints, dpiX, dpiY;
    // Where the pen stands within its pixel.
    double fractionX, fractionY;
    bool operator==(const Look&) const = default;
  };
  friend size_t qHash(const Look& look, size_t seed);
  struct Picture {
    bool usable = false;  // false: the line cannot be put from a picture
    QImage ink;           // null where the line has no ink
    QPoint at;            // its corner from the pixel the pen stands in
  };
  int fontIndex(const QFont& font);
  Picture draw(const QPainter& painter, const QStaticText& laidOut, const QColor& ground,
               QPointF fraction);

  // The painter of the painting under way (null: none); its device (null until its first line)
  // and whether lines may be put on it.
  const QPainter* painting_ = nullptr;
  const QPaintDevice* device_ = nullptr;
  bool putsLines_ = false;
  int dpiX_ = 0, dpiY_ = 0;
  std::vector<QFont> fonts_;
  QHash<Look, Picture> pictures_;
  QImage scratch_;
  int drawn_ = 0;
};
