#include "ui/widgets/keptlines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QStaticText>
#include <cmath>
#include <functional>

namespace {

// A line laid out as the grid lays out its cells' lines.
QStaticText laidOut(const QString& line, const QFont& font) {
  QStaticText text(line);
  text.setTextFormat(Qt::PlainText);
  text.prepare(QTransform(), font);
  return text;
}

struct Drawing {
  QImage::Format format;
  QColor ground, pen;
  QFont font;
  QRect place;      // the line's rectangle, the line centred in it
  QPoint moved;     // how far the painter is moved
  QString line;
  // The same look as the drawing before, in another format: its picture serves.
  bool sameLook = false;
};

QImage blank(const Drawing& d) {
  QImage image(90, 50, d.format);
  image.fill(d.ground);
  return image;
}

void setUp(QPainter& painter, const Drawing& d) {
  painter.translate(d.moved);
  painter.setFont(d.font);
  painter.setPen(d.pen);
}

// Where drawStaticText draws the line centred in its place.
QPointF atCentre(const QRect& place, const QStaticText& text) {
  return {place.x() + (place.width() - text.size().width()) / 2, qreal(place.y())};
}

// The line as drawStaticText draws it.
QImage drawn(const Drawing& d) {
  QImage image = blank(d);
  QPainter painter(&image);
  setUp(painter, d);
  const QStaticText text = laidOut(d.line, painter.font());
  painter.drawStaticText(atCentre(d.place, text), text);
  return image;
}

// What was inked (in the painter's coordinates, the painter moved by `moved`) holds all that the
// line changed on the blank picture.
void expectInkedHoldsAllThatChanged(const QImage& drawn, const QRect& inked, QPoint moved,
                                    const QColor& ground, const QImage& blank) {
  QImage outside = drawn;
  if (inked.isValid()) {
    QPainter clear(&outside);
    clear.fillRect(inked.translated(moved), ground);
  }
  EXPECT_EQ(outside, blank);
}

// The line put as the grid puts it: from its kept picture, or kept first.
bool put(KeptTextLines& lines, QPainter& painter, const Drawing& d, const QColor& ground,
         const QRect& plain, QRect& inked) {
  const QStaticText text = laidOut(d.line, painter.font());
  return lines.Put(painter, d.place, Qt::AlignHCenter, d.line, ground, plain, inked) ||
         (lines.Keep(painter, d.place, Qt::AlignHCenter, d.line, ground,
                     atCentre(d.place, text), text) &&
          lines.Put(painter, d.place, Qt::AlignHCenter, d.line, ground, plain, inked));
}

// The line put on a blank picture, within a painting of its own (`inked`: where its ink went).
QImage putOnBlank(KeptTextLines& lines, const Drawing& d, QRect& inked) {
  QImage image = blank(d);
  QPainter painter(&image);
  setUp(painter, d);
  {
    const KeptTextLines::Painting painting(lines, painter);
    EXPECT_TRUE(put(lines, painter, d, d.ground, QRect(-10, -10, 200, 100), inked));
  }
  painter.end();
  return image;
}

}  // namespace

// A line put from its picture lands pixel for pixel where drawStaticText draws it, in either
// 32-bit format, on any ground, in any pen, with the pen anywhere within its pixel (centred in
// places of odd and even widths) and the painter moved; drawn once into its picture for each
// look and put from it again.
TEST(KeptTextLines, ALineIsPutAsDrawStaticTextDrawsIt) {
  QFont larger = QApplication::font();
  larger.setPointSize(larger.pointSize() + 4);
  larger.setItalic(true);
  const QColor cyan(0x00, 0xC0, 0xE0), grey(0x80, 0x80, 0x80), faint(0x20, 0x20, 0xA0, 0x90);
  const Drawing drawings[] = {
      {QImage::Format_ARGB32_Premultiplied, Qt::white, Qt::black, QApplication::font(),
       {4, 5, 60, 20}, {}, QStringLiteral("1042")},
      {QImage::Format_RGB32, Qt::white, Qt::black, QApplication::font(), {4, 5, 60, 20}, {},
       QStringLiteral("1042"), true},
      {QImage::Format_RGB32, cyan, Qt::black, QApplication::font(), {4, 5, 61, 20}, {},
       QStringLiteral("PS")},
      {QImage::Format_RGB32, Qt::white, Qt::black, QApplication::font(), {4, 5, 61, 20}, {},
       QStringLiteral("PS")},
      {QImage::Format_RGB32, Qt::white, Qt::black, QApplication::font(), {4, 5, 60, 20}, {},
       QStringLiteral("PS")},
      {QImage::Format_RGB32, Qt::red, Qt::white, QApplication::font(), {3, 5, 63, 20}, {3, 4},
       QStringLiteral("MM1")},
      {QImage::Format_ARGB32_Premultiplied, grey, faint, QApplication::font(), {0, 3, 57, 20},
       {1, 1}, QStringLiteral("Wyj")},
      {QImage::Format_RGB32, Qt::yellow, Qt::black, larger, {0, 2, 75, 30}, {2, 0},
       QStringLiteral("fjord")},
      {QImage::Format_RGB32, Qt::white, Qt::black, QApplication::font(), {4, 5, 60, 20}, {},
       QStringLiteral("   ")},
  };
  KeptTextLines lines;
  int looks = 0;
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(QStringLiteral("%1 on %2 in %3 wide")
                     .arg(d.line, d.ground.name())
                     .arg(d.place.width())
                     .toStdString());
    const QImage expected = drawn(d);
    if (!d.sameLook) ++looks;
    for (int time = 0; time < 2; ++time) {
      QRect inked;
      EXPECT_EQ(putOnBlank(lines, d, inked), expected);
      EXPECT_EQ(lines.picturesDrawn(), looks);
      expectInkedHoldsAllThatChanged(expected, inked, d.moved, d.ground, blank(d));
    }
  }
}

// Where the line cannot be put as drawStaticText would draw it, nothing is put and the caller is
// told to draw it: ink over something else than the plain ground, a ground that lets through what
// lies under it, a painter moved by part of a pixel, or one that mixes what it draws or draws a
// background of its own.
TEST(KeptTextLines, ALineIsNotPutWhereItsPictureWouldShowOtherwise) {
  const Drawing d{QImage::Format_RGB32, Qt::white, Qt::black, QApplication::font(),
                  {4, 5, 60, 20}, {}, QStringLiteral("1042")};
  const QRect everywhere(0, 0, 90, 50);
  const struct {
    const char* what;
    QRect plain;
    QColor ground;
    std::function<void(QPainter&)> setUp;
  } cases[] = {
      {"the ink below the plain part", QRect(0, 0, 90, 9), Qt::white, [](QPainter&) {}},
      {"the ink beside the plain part", QRect(30, 0, 60, 50), Qt::white, [](QPainter&) {}},
      {"a see-through ground", everywhere, QColor(255, 255, 255, 128), [](QPainter&) {}},
      {"moved by half a pixel", everywhere, Qt::white,
       [](QPainter& painter) { painter.translate(0.5, 0); }},
      {"scaled", everywhere, Qt::white, [](QPainter& painter) { painter.scale(2, 2); }},
      {"half opaque", everywhere, Qt::white,
       [](QPainter& painter) { painter.setOpacity(0.5); }},
      {"another composition", everywhere, Qt::white,
       [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Multiply); }},
      {"an opaque background", everywhere, Qt::white,
       [](QPainter& painter) {
         painter.setBackgroundMode(Qt::OpaqueMode);
         painter.setBackground(Qt::green);
       }},
  };
  KeptTextLines lines;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QImage image = blank(d);
    QPainter painter(&image);
    setUp(painter, d);
    c.setUp(painter);
    QRect inked;
    const KeptTextLines::Painting painting(lines, painter);
    EXPECT_FALSE(put(lines, painter, d, c.ground, c.plain, inked));
    painter.end();
    EXPECT_EQ(image, blank(d));
  }
  // Outside a painting nothing is put either.
  QImage image = blank(d);
  QPainter painter(&image);
  QRect inked;
  EXPECT_FALSE(put(lines, painter, d, d.ground, everywhere, inked));
}

// Owners that share their pictures put a line another of them drew, pixel for pixel as drawn,
// without drawing it again, also after that owner is gone; an owner of its own draws it itself.
TEST(KeptTextLines, SharedPicturesServeEveryOwnerThatSharesThem) {
  // A look no other test draws: its own pen.
  const Drawing d{QImage::Format_RGB32, Qt::white, QColor(0x12, 0x34, 0x56), QApplication::font(),
                  {4, 5, 60, 20},       {2, 1},    QStringLiteral("Loop 3")};
  const QImage expected = drawn(d);
  const auto putBy = [&](KeptTextLines& lines) {
    QRect inked;
    return putOnBlank(lines, d, inked);
  };
  {
    KeptTextLines first;
    first.setPicturesShared(true);
    EXPECT_EQ(putBy(first), expected);
    EXPECT_EQ(first.picturesDrawn(), 1);
  }
  KeptTextLines later, own;
  later.setPicturesShared(true);
  EXPECT_EQ(putBy(later), expected);
  EXPECT_EQ(later.picturesDrawn(), 0);
  EXPECT_EQ(putBy(own), expected);
  EXPECT_EQ(own.picturesDrawn(), 1);
}

namespace {

// The line put glyph by glyph, standing as the grid stands its last lines: at the left of its
// place, on whole pixels.
struct GlyphDrawing {
  QImage::Format format;
  QColor ground, pen;
  QFont font;
  QPoint corner;  // the line's place's corner; the place is 80 wide
  QPoint moved;   // how far the painter is moved
  QString line;
};

QImage blankFor(const GlyphDrawing& d) {
  QImage image(120, 50, d.format);
  image.fill(d.ground);
  return image;
}

QRect placeOf(const GlyphDrawing& d) { return {d.corner, QSize(80, 20)}; }

QImage drawnStatic(const GlyphDrawing& d) {
  QImage image = blankFor(d);
  QPainter painter(&image);
  painter.translate(d.moved);
  painter.setFont(d.font);
  painter.setPen(d.pen);
  painter.drawStaticText(d.corner, laidOut(d.line, painter.font()));
  return image;
}

QFont withPointSize(QFont font, int size, bool underline = false) {
  font.setPointSize(size);
  font.setUnderline(underline);
  return font;
}

}  // namespace

// A line put from its glyphs' pictures lands pixel for pixel where drawStaticText draws it: in
// either 32-bit format, on any ground, in any pen and size, the painter moved; each glyph is
// drawn into a picture once for each look and place within its pixel, and a line of glyphs
// already drawn draws none, whichever owner drew them (a window opened again).
TEST(KeptTextLines, ALineIsPutGlyphByGlyphAsDrawStaticTextDrawsIt) {
  const QFont font = QApplication::font();
  const QColor cyan(0x00, 0xC0, 0xE0), faint(0x20, 0x20, 0xA0, 0x90);
  const GlyphDrawing drawings[] = {
      {QImage::Format_RGB32, Qt::white, Qt::black, font, {4, 5}, {}, QStringLiteral("1042")},
      {QImage::Format_ARGB32_Premultiplied,
       Qt::white,
       Qt::black,
       font,
       {4, 5},
       {},
       QStringLiteral("4100001042")},
      {QImage::Format_RGB32, cyan, Qt::black, font, {3, 7}, {3, 4}, QStringLiteral(" 0123")},
      {QImage::Format_RGB32,
       Qt::red,
       Qt::white,
       withPointSize(font, 13),
       {0, 2},
       {1, 0},
       QStringLiteral("PS 2046")},
      {QImage::Format_ARGB32_Premultiplied,
       Qt::gray,
       faint,
       withPointSize(font, 7),
       {5, 5},
       {},
       QStringLiteral("9876")},
      {QImage::Format_RGB32, Qt::white, Qt::black, font, {4, 5}, {}, QStringLiteral("   ")},
  };
  KeptTextLines first, later;
  for (const GlyphDrawing& d : drawings) {
    SCOPED_TRACE(QStringLiteral("%1 on %2 in %3 pt")
                     .arg(d.line, d.ground.name())
                     .arg(d.font.pointSize())
                     .toStdString());
    const QImage expected = drawnStatic(d);
    for (int time = 0; time < 3; ++time) {
      KeptTextLines& lines = time < 2 ? first : later;
      QImage image = blankFor(d);
      QPainter painter(&image);
      painter.translate(d.moved);
      painter.setFont(d.font);
      painter.setPen(d.pen);
      const int drawnBefore = lines.glyphsDrawn();
      QRect inked;
      {
        const KeptTextLines::Painting painting(lines, painter);
        EXPECT_TRUE(lines.PutGlyphs(painter, placeOf(d), Qt::AlignLeft, d.line, d.ground,
                                    QRect(-10, -10, 200, 100), inked));
      }
      painter.end();
      EXPECT_EQ(image, expected);
      if (time > 0) {
        EXPECT_EQ(lines.glyphsDrawn(), drawnBefore);
      }
      expectInkedHoldsAllThatChanged(expected, inked, d.moved, d.ground, blankFor(d));
    }
  }
}

// Where the glyphs' pictures would not land as drawStaticText draws the line, nothing is put and
// the caller is told to draw it: a glyph's ink over something else than the plain ground,
// glyphs whose pictures meet, a line standing on part of a pixel, a font that draws a line of
// its own, a painter that scales, mixes or is moved by part of a pixel, a see-through ground.
TEST(KeptTextLines, ALineIsNotPutGlyphByGlyphWhereItsGlyphsWouldShowOtherwise) {
  const QFont font = QApplication::font();
  const QRect everywhere(-10, -10, 200, 100);
  const struct {
    const char* what;
    QFont font;
    QString line;
    int alignment;
    QRect plain;
    QColor ground;
    std::function<void(QPainter&)> setUp;
  } cases[] = {
      {"the ink below the plain part", font, QStringLiteral("1042"), Qt::AlignLeft,
       QRect(0, 0, 120, 9), Qt::white, [](QPainter&) {}},
      {"the ink beside the plain part", font, QStringLiteral("1042"), Qt::AlignLeft,
       QRect(12, 0, 100, 50), Qt::white, [](QPainter&) {}},
      // A and V lean into each other's boxes.
      {"glyphs whose pictures meet", font, QStringLiteral("AVA"), Qt::AlignLeft, everywhere,
       Qt::white, [](QPainter&) {}},
      {"an underlined font", withPointSize(font, font.pointSize(), true), QStringLiteral("1042"),
       Qt::AlignLeft, everywhere, Qt::white, [](QPainter&) {}},
      {"a see-through ground", font, QStringLiteral("1042"), Qt::AlignLeft, everywhere,
       QColor(255, 255, 255, 128), [](QPainter&) {}},
      {"moved by half a pixel", font, QStringLiteral("1042"), Qt::AlignLeft, everywhere, Qt::white,
       [](QPainter& painter) { painter.translate(0.5, 0); }},
      {"scaled", font, QStringLiteral("1042"), Qt::AlignLeft, everywhere, Qt::white,
       [](QPainter& painter) { painter.scale(2, 2); }},
      {"half opaque", font, QStringLiteral("1042"), Qt::AlignLeft, everywhere, Qt::white,
       [](QPainter& painter) { painter.setOpacity(0.5); }},
  };
  KeptTextLines lines;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QImage image(120, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    QPainter painter(&image);
    painter.setFont(c.font);
    painter.setPen(Qt::black);
    c.setUp(painter);
    QRect inked;
    const KeptTextLines::Painting painting(lines, painter);
    EXPECT_FALSE(lines.PutGlyphs(painter, QRect(4, 5, 80, 20), c.alignment, c.line, c.ground,
                                 c.plain, inked));
    painter.end();
    EXPECT_EQ(image, blank);
  }
  // A line centred on part of a pixel: its glyphs stand elsewhere within their pixels than
  // where they were drawn.
  QImage image(120, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QString line = QStringLiteral("1042");
  const qreal width = laidOut(line, font).size().width();
  int place = int(std::ceil(width)) + 1;
  if ((place - width) / 2 == std::floor((place - width) / 2)) ++place;
  QRect inked;
  const KeptTextLines::Painting painting(lines, painter);
  EXPECT_FALSE(lines.PutGlyphs(painter, QRect(4, 5, place, 20), Qt::AlignHCenter, line, Qt::white,
                               everywhere, inked));
  painter.end();
  QImage blank(120, 50, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_EQ(image, blank);
}
