#pragma once

// Lines of text that a window draws again and again on a plain ground (a loop map's model names
// and addresses, in every cell and loop after loop): each line is drawn once into a picture of
// the pixels its ink changes and that picture is put in place from then on. Blending the glyphs
// is the costly part of drawing a short line; copying its few pixels is not.
//
// A picture holds the line as drawn on its ground, so it is put only where everything it covers
// is that ground, on a painter that puts pictures as drawn and blends text into its pixels as the
// picture's own painter did; elsewhere the caller draws the line itself. The lines' pictures
// belong to their owner (one window) and are forgotten with it, unless the owner shares them
// with the others that do; a line seldom seen twice may be put from pictures of its glyphs
// instead, which are a font's and kept for every owner.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

class QPaintDevice;
class QRawFont;
class QStaticText;

// Lines laid out once and kept for every window, under their font and text: a map lays out the
// same addresses, model names and serial numbers on every paint and each time it is opened. A
// few fonts, the one used longest ago dropped first; each font's lines all forgotten past 4096.
// Made as a static that is never destroyed: the fonts may not outlive the application.
template <class Laid>
class LaidOutLines {
 public:
  // The line laid out in the font; `layOut(font, line)` lays out a line not kept yet.
  template <class LayOut>
  const Laid& Find(const QFont& font, const QString& line, LayOut&& layOut) {
    auto in = std::find_if(fonts_.begin(), fonts_.end(),
                           [&font](const InFont& each) { return each.font == font; });
    if (in == fonts_.end()) {
      if (fonts_.size() >= 4) fonts_.erase(fonts_.begin());
      fonts_.push_back({font, {}});
      in = std::prev(fonts_.end());
    } else if (in != std::prev(fonts_.end())) {
      std::rotate(in, std::next(in), fonts_.end());
      in = std::prev(fonts_.end());
    }
    if (in->lines.size() > 4096) in->lines.clear();
    auto found = in->lines.find(line);
    if (found == in->lines.end()) found = in->lines.insert(line, layOut(font, line));
    return *found;
  }

 private:
  struct InFont {
    QFont font;
    QHash<QString, Laid> lines;
  };
  std::vector<InFont> fonts_;
};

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

  // Puts the picture kept for `line` where it stood in its rectangle `place` (painter's
  // coordinates; `alignment`: how it stands there), drawn with the painter's font and pen over a
  // ground of the colour `ground`. `plain`: the part of the painter's device, in its
  // coordinates, that holds nothing but that ground. Returns false where the line was not put
  // (no picture kept, or one that would not land as the line drawn there); true with `inked` set
  // to where its ink went (empty: it has none).
  bool Put(QPainter& painter, const QRect& place, int alignment, const QString& line,
           const QColor& ground, const QRect& plain, QRect& inked);
  // Draws `line`, laid out as `laidOut`, into a picture of the pixels that
  // painter.drawStaticText(at, laidOut) changes on that ground, and keeps it for the line at
  // that place. False where none was kept (one was kept before, or the line cannot be kept).
  bool Keep(const QPainter& painter, const QRect& place, int alignment, const QString& line,
            const QColor& ground, QPointF at, const QStaticText& laidOut);

  // Puts `line`, standing in its rectangle `place` as `alignment` places it, glyph by glyph
  // from pictures of its glyphs, where painter.drawStaticText would draw it laid out in the
  // painter's font: for a line seldom drawn twice (a serial number) whose glyphs recur. A glyph
  // blended onto a plain ground changes the same pixels wherever it lands at the same place
  // within a pixel, so each glyph is drawn once into a picture for each such place (and pen,
  // ground, font...) and that picture is put from then on. Put only where the line stands on
  // whole pixels, its glyphs all come from the font itself (no fallback font, no lines drawn by
  // the font), no two glyphs' pictures meet, and all of them lie in `plain`, which holds nothing
  // but the ground. Returns false where nothing was put (the caller draws the line); true with
  // `inked` set to what the glyphs' pictures covered (empty: no ink).
  bool PutGlyphs(QPainter& painter, const QRect& place, int alignment, const QString& line,
                 const QColor& ground, const QRect& plain, QRect& inked);

  // The lines' pictures are kept for every owner that shares them, until the program ends,
  // rather than forgotten with this owner: a window opened again and again (the loop map) finds
  // the lines it drew the last time. Set before the first line is put.
  void setPicturesShared(bool shared);

  // How many lines this owner drew into pictures (for the tests: a line seen again is not drawn
  // again).
  int picturesDrawn() const { return drawn_; }
  // How many glyphs were drawn into pictures.
  int glyphsDrawn() const { return glyphsDrawn_; }

 private:
  // Everything a picture is drawn from beside the font; where the line stands in its place
  // follows from the line, the font, how it stands there and the place's size.
  struct Look {
    QString line;
    int font;
    QRgb pen, ground;
    int hints, dpiX, dpiY;
    int alignment, width, height;
    bool operator==(const Look&) const = default;
  };
  friend size_t qHash(const Look& look, size_t seed);
  struct Picture {
    bool usable = false;  // false: the line (or glyph) cannot be put from a picture
    QImage ink;           // null where it has no ink
    QPoint at;            // its corner from the place's corner (a glyph's: from its pixel)
  };
  // The lines' pictures under their looks, with the fonts the looks count.
  struct LinePictures {
    std::vector<QFont> fonts;
    QHash<Look, Picture> pictures;
  };
  // The glyphs' pictures drawn in one look: the font, the pen, the ground and the painter's
  // hints and resolution; each under its glyph's index in the font and where it stands within
  // its pixel (64ths across and down). A font's glyphs in a few colours, whatever lines they
  // make: kept for all owners until the program ends.
  struct GlyphPictures {
    QFont font;
    QRgb pen, ground;
    int hints, dpiX, dpiY;
    std::unordered_map<quint64, Picture> glyphs;
  };
  GlyphPictures& glyphPictures(const QFont& font, QRgb pen, QRgb ground, int hints);
  // Whether lines may be put with the painter as it stands; the look of the line at the place.
  bool takesLines(const QPainter& painter);
  Look lookOf(const QPainter& painter, const QRect& place, int alignment, const QString& line,
              const QColor& ground);
  int fontIndex(const QFont& font);
  Picture drawGlyph(const QPainter& painter, const QRawFont& font, quint32 glyph, QPointF fraction,
                    const QColor& ground);
  Picture draw(const QPainter& painter, const QStaticText& laidOut, const QColor& ground,
               QPointF fraction);
  // The scratch picture's painter, the picture at least that large (null where it cannot be).
  QPainter* scratch(int width, int height);

  // The painter of the painting under way (null: none); its device (null until its first line)
  // and whether lines may be put on it.
  const QPainter* painting_ = nullptr;
  const QPaintDevice* device_ = nullptr;
  bool putsLines_ = false;
  int dpiX_ = 0, dpiY_ = 0;
  // This owner's pictures, or those shared by every owner that shares them.
  LinePictures own_;
  LinePictures* lines_ = &own_;
  // A line's glyphs' pictures joined, put at once.
  QImage joined_;
  QImage scratch_;
  // Open on scratch_ from the painting's first picture to its end.
  std::unique_ptr<QPainter> scratchPainter_;
  int drawn_ = 0;
  int glyphsDrawn_ = 0;
};
