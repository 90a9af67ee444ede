#include "ui/widgets/mavrocolorstringgrid.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QDataStream>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <functional>
#include <memory>

#include "ui/widgets/keptframe.h"

namespace {

// A shown grid of 5 columns and 7 rows (row 0 the captions), 60 by 20 pixel cells.
struct ShownGrid {
  ShownGrid() {
    grid.setColCount(5);
    grid.setRowCount(7);
    for (int c = 0; c < 5; ++c) grid.setColumnWidth(c, 60);
    grid.resize(420, 220);
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  QImage shot() { return grid.viewport()->grab().toImage(); }
  QPoint centreOf(int col, int row) { return grid.CellRect(col, row).center(); }
  void click(int col, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(col, row));
  }

  TMavroColorStringGrid grid;
};

// The style sheet that gives a plain caption row the grid's caption look.
QString captionSheet(const TMavroColorStringGrid& grid) {
  return QStringLiteral("QHeaderView::section { background-color: %1; border: 1px solid %2; }")
      .arg(grid.FixedColor().name(), grid.palette().color(QPalette::Mid).name());
}

// A plain table of one row in `window`, its caption row in the grid's caption look: the grid's
// colours, title font and caption sheet.
QTableWidget* plainInCaptionLook(QWidget& window, const TMavroColorStringGrid& grid, int columns) {
  auto* plain = new QTableWidget(1, columns, &window);
  plain->verticalHeader()->hide();
  QHeaderView* header = plain->horizontalHeader();
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  plain->setPalette(grid.palette());
  header->setFont(grid.TitleFont());
  header->setStyleSheet(captionSheet(grid));
  return plain;
}

// The region of the grid painted by the grid itself and as the table paints it, cell by cell
// through the grid's delegate (the table paints itself where it alternates its rows' colours;
// the grid gives them none).
std::array<QImage, 2> ownAndTable(TMavroColorStringGrid& grid, const QRegion& region) {
  std::array<QImage, 2> images;
  for (int table = 0; table < 2; ++table) {
    grid.setAlternatingRowColors(table == 1);
    images[size_t(table)] = QImage(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    images[size_t(table)].fill(Qt::magenta);
    grid.viewport()->render(&images[size_t(table)], QPoint(), region);
  }
  grid.setAlternatingRowColors(false);
  return images;
}

}  // namespace

TEST(ColorStringGrid, CheckBoxColumnTextNamesColumnsUpTo255) {
  const struct {
    const char* text;
    QSet<int> columns;
  } cases[] = {
      {"1,3;300", {1, 3}},
      {"", {}},
      {"a12b 0", {12, 0}},
      {"255 256 99999999999999999999", {255}},
      {"7", {7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCheckBoxColumns(QString::fromLatin1(c.text)), c.columns) << c.text;
  }
  TMavroColorStringGrid grid;
  grid.setCheckBoxColumns(QStringLiteral("1,3;300"));
  EXPECT_EQ(grid.CheckBoxColumns(), QStringLiteral("1,3;300"));
  EXPECT_TRUE(grid.IsCheckColumn(1));
  EXPECT_TRUE(grid.IsCheckColumn(3));
  EXPECT_FALSE(grid.IsCheckColumn(2));
}

TEST(ColorStringGrid, ClickTogglesCheckCellUnlessOwnerRefuses) {
  ShownGrid g;
  g.grid.setCheckBoxColumns(QStringLiteral("2"));
  g.grid.setCells(2, 3, QStringLiteral("x"));
  int clicks = 0;
  g.grid.OnClick = [&](TMavroColorStringGrid*) { ++clicks; };

  g.click(2, 3);
  EXPECT_EQ(g.grid.Cells(2, 3), QStringLiteral("X"));
  g.click(2, 3);
  EXPECT_EQ(g.grid.Cells(2, 3), QString());
  EXPECT_EQ(clicks, 0);

  // An ordinary column fires the click instead.
  g.click(1, 3);
  EXPECT_EQ(clicks, 1);

  // A cell the owner calls not checkable stays as it is, and the click fires.
  g.grid.setCells(2, 4, QStringLiteral("X"));
  g.grid.OnIsCheckable = [](TMavroColorStringGrid*, int row, int, bool& checkable) {
    checkable = row != 4;
  };
  g.click(2, 4);
  EXPECT_EQ(g.grid.Cells(2, 4), QStringLiteral("X"));
  EXPECT_EQ(clicks, 2);
}

TEST(ColorStringGrid, EvenRowsTakeTheAlternatingColour) {
  ShownGrid g;
  const QColor alternate(0x20, 0xC0, 0x40);
  g.grid.setAlternatingRowColor(alternate);
  const QImage shot = g.shot();
  for (int row = 1; row <= 6; ++row) {
    const QRect cell = g.grid.CellRect(3, row);
    EXPECT_EQ(shot.pixelColor(cell.right() - 3, cell.bottom() - 3),
              row % 2 == 0 ? alternate : g.grid.Color())
        << "row " << row;
  }
}

TEST(ColorStringGrid, CheckCellDrawsCentredBoxCrossedForXInAnyCase) {
  ShownGrid g;
  g.grid.setCheckBoxColumns(QStringLiteral("1"));
  g.grid.setCells(1, 1, QStringLiteral("x"));
  g.grid.setCells(1, 2, QString());
  g.grid.setCurrentCellAt(4, 6);  // keep both probed cells unselected
  for (const bool flat : {true, false}) {
    g.grid.Ctl3D = !flat;
    g.grid.viewport()->update();
    const QImage shot = g.shot();
    for (const int row : {1, 2}) {
      const QRect cell = g.grid.CellRect(1, row);
      const int left = (cell.left() + cell.left() + cell.width() - 10) / 2;
      const int top = (cell.top() + cell.top() + cell.height() - 10) / 2;
      const QColor centre = shot.pixelColor(left + 5, top + 5);
      if (row == 1) {
        EXPECT_EQ(centre, QColor(Qt::black)) << "flat " << flat;
      } else {
        EXPECT_EQ(centre, g.grid.palette().color(QPalette::Window)) << "flat " << flat;
      }
      // The box stands clear of the cell's own brush left of it.
      EXPECT_EQ(shot.pixelColor(left - 3, top + 5), g.grid.Color());
    }
  }
}

TEST(ColorStringGrid, EndOfLineMarkIsAZigzagOfNinePoints) {
  ShownGrid g;
  g.grid.setColumnWidth(2, 80);
  const QColor mark(0xC0, 0x00, 0x00);
  g.grid.OnGetBindStyle = [&](TMavroColorStringGrid*, int row, int col, TPlimBindStyle& style,
                              QColor& color) {
    if (row == 2 && col == 2) {
      style = bsEOL;
      color = mark;
    }
  };
  g.grid.viewport()->update();
  const QImage shot = g.shot();
  const QRect cell = g.grid.CellRect(2, 2);
  const int L = cell.left();
  const int B = cell.top() + cell.height();
  for (int i = 0; i < 9; ++i) {
    const int y = i % 2 == 0 ? B - 11 : B - 1;
    EXPECT_EQ(shot.pixelColor(L + 5 + 5 * i, y), mark) << "point " << i;
  }
  EXPECT_NE(shot.pixelColor(L + 50, B - 11), mark);
  EXPECT_NE(shot.pixelColor(L + 2, B - 11), mark);
}

TEST(ColorStringGrid, WireShapesDrawTheirLines) {
  ShownGrid g;
  const QColor wire(0x00, 0x00, 0xE0);
  TPlimWireStyle style = TPlimWireStyle::wsNONE;
  g.grid.OnGetWireStyle = [&](TMavroColorStringGrid*, int row, int col, TPlimWireStyle& s,
                              QColor& color) {
    if (row == 1 && col == 1) {
      s = style;
      color = wire;
    }
  };
  g.grid.OnGetTextInfo = [](TMavroColorStringGrid*, int, int, TTextAlign& align, int&, QColor&) {
    align = TTextAlign::tCenter;
  };
  const QRect cell = g.grid.CellRect(1, 1);
  const int cx = cell.left() + cell.width() / 2;
  const int cy = cell.top() + cell.height() / 2;
  const QPoint left(cell.left() + 3, cy), right(cell.right() - 3, cy);
  const QPoint up(cx, cell.top() + 3), down(cx, cell.bottom() - 2);
  const struct {
    TPlimWireStyle style;
    bool left, right, up, down;
  } cases[] = {
      {TPlimWireStyle::wsT, true, true, false, true},
      {TPlimWireStyle::wsVERT_BAR, false, false, true, true},
      {TPlimWireStyle::wsSIDEWAYS_T, false, true, true, true},
      {TPlimWireStyle::wsSIDEWAYS_L, true, false, false, true},
      {TPlimWireStyle::wsHORI_BAR, true, true, false, false},
      {TPlimWireStyle::wsT_NO_BOTTOM, true, true, false, false},
      {TPlimWireStyle::wsSIDEWAYS_T_NO_RIGHT, false, false, true, true},
  };
  for (const auto& c : cases) {
    style = c.style;
    g.grid.viewport()->update();
    const QImage shot = g.shot();
    const int shape = static_cast<int>(c.style);
    EXPECT_EQ(shot.pixelColor(left) == wire, c.left) << "shape " << shape;
    EXPECT_EQ(shot.pixelColor(right) == wire, c.right) << "shape " << shape;
    EXPECT_EQ(shot.pixelColor(up) == wire, c.up) << "shape " << shape;
    EXPECT_EQ(shot.pixelColor(down) == wire, c.down) << "shape " << shape;
  }
}

TEST(ColorStringGrid, PictureIsCombinedWithItsBackgroundAndTextGoesBelowIt) {
  ShownGrid g;
  g.grid.setColumnWidth(1, 100);
  g.grid.verticalHeader()->setDefaultSectionSize(60);
  g.grid.setCells(1, 1, QStringLiteral("ONE\r\nTWO"));
  g.grid.OnGetBitmap = [](TMavroColorStringGrid*, int row, int col, TGridDrawState,
                          QPixmap& bitmap, TMavroAlign& align, bool& drawBackGround,
                          QColor& backGround) {
    if (row != 1 || col != 1) return;
    // A picture the handler makes itself replaces the one it was handed.
    QPixmap own(20, 10);
    own.fill(QColor(0xFF, 0xFF, 0x00));
    bitmap = own;
    align = TMavroAlign::bTopCenter;
    drawBackGround = true;
    backGround = QColor(0x00, 0xFF, 0xFF);
  };
  g.grid.setCurrentCellAt(4, 6);
  g.grid.viewport()->update();
  const QImage shot = g.shot();
  const QRect cell = g.grid.CellRect(1, 1);
  // Yellow AND cyan is green, centred at the top.
  EXPECT_EQ(shot.pixelColor(cell.left() + 50, cell.top() + 5), QColor(0x00, 0xFF, 0x00));
  EXPECT_EQ(shot.pixelColor(cell.left() + 35, cell.top() + 5), g.grid.Color());
  // Both lines of text are drawn below the picture, none of it beside it.
  auto inkIn = [&](int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (shot.pixelColor(x, y) == g.grid.palette().color(QPalette::Text)) ++ink;
    return ink;
  };
  const int lineHeight = QFontMetrics(g.grid.font()).height();
  EXPECT_EQ(inkIn(cell.top(), cell.top() + 10), 0);
  EXPECT_GT(inkIn(cell.top() + 10, cell.top() + 10 + lineHeight), 0);
  EXPECT_GT(inkIn(cell.top() + 10 + lineHeight, cell.top() + 10 + 2 * lineHeight), 0);
}

TEST(ColorStringGrid, CaptionRowIsRowZeroAndSelectionIsAskedFirst) {
  ShownGrid g;
  g.grid.setCells(0, 0, QStringLiteral("Addr"));
  g.grid.setCells(0, 1, QStringLiteral("1"));
  EXPECT_EQ(g.grid.RowCount(), 7);
  EXPECT_EQ(g.grid.Cells(0, 0), QStringLiteral("Addr"));
  EXPECT_EQ(g.grid.Cells(0, 1), QStringLiteral("1"));
  QList<QPoint> asked;
  bool allow = false;
  g.grid.OnSelectCell = [&](TMavroColorStringGrid*, int col, int row, bool& can) {
    asked << QPoint(col, row);
    can = allow;
  };
  g.click(3, 5);
  EXPECT_EQ(asked, QList<QPoint>{QPoint(3, 5)});
  EXPECT_NE(g.grid.Row(), 5);
  allow = true;
  g.click(3, 5);
  EXPECT_EQ(g.grid.Row(), 5);
  EXPECT_EQ(g.grid.Col(), 3);
  EXPECT_EQ(asked.size(), 2);  // the move the press made is not asked twice
  g.grid.setRow(2);
  EXPECT_EQ(asked.last(), QPoint(3, 2));
}

// The caption row is as high as its tallest shown caption in the title font, and it follows
// every change of them: a caption of two lines and back, a hidden column, more columns, a
// larger title font. Each is checked after the grid has been laid out at least once, so that
// an answer kept from before the change would show.
TEST(ColorStringGrid, TheCaptionRowFollowsItsCaptionsTheirCountAndTheTitleFont) {
  ShownGrid g;
  QHeaderView* header = g.grid.horizontalHeader();
  for (int c = 0; c < 5; ++c) g.grid.setCells(c, 0, QString::number(c));
  g.grid.LayOut();
  const int oneLine = header->height();
  ASSERT_GT(oneLine, 0);
  EXPECT_EQ(header->sizeHint().height(), oneLine);

  const auto heightAfter = [&](const std::function<void()>& change) {
    change();
    g.grid.LayOut();
    EXPECT_EQ(header->height(), header->sizeHint().height());
    return header->height();
  };
  EXPECT_GT(heightAfter([&] { g.grid.setCells(2, 0, QStringLiteral("two\nlines")); }), oneLine);
  EXPECT_EQ(heightAfter([&] { g.grid.setCells(2, 0, QStringLiteral("2")); }), oneLine);
  g.grid.setCells(4, 0, QStringLiteral("two\nlines"));
  EXPECT_EQ(heightAfter([&] { g.grid.setColumnHidden(4, true); }), oneLine);
  EXPECT_GT(heightAfter([&] { g.grid.setColumnHidden(4, false); }), oneLine);
  EXPECT_EQ(heightAfter([&] { g.grid.setColCount(4); }), oneLine);
  EXPECT_GT(heightAfter([&] {
              g.grid.setColCount(7);
              g.grid.setCells(6, 0, QStringLiteral("two\nlines"));
            }),
            oneLine);
  EXPECT_EQ(heightAfter([&] { g.grid.setCells(6, 0, QString()); }), oneLine);
  // Captions set during an update: the caption row follows them once the update ends.
  EXPECT_GT(heightAfter([&] {
              const TMavroColorStringGrid::Updating updating(g.grid);
              g.grid.setCells(1, 0, QStringLiteral("two\nlines"));
            }),
            oneLine);
  EXPECT_EQ(heightAfter([&] {
              const TMavroColorStringGrid::Updating updating(g.grid);
              g.grid.setCells(1, 0, QStringLiteral("1"));
            }),
            oneLine);
  QFont larger = g.grid.TitleFont();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  EXPECT_GT(heightAfter([&] { g.grid.setTitleFont(larger); }), oneLine);
}

// The caption row is as high as a plain caption row with the same captions, font and sheet: both
// take the tallest of the first hundred shown sections and of the last hundred, and no other.
TEST(ColorStringGrid, TheCaptionRowMeasuresTheSectionsAPlainCaptionRowMeasures) {
  const struct {
    int columns, tall, hidden;
  } cases[] = {
      {260, 150, -1},  // in neither hundred
      {260, 230, -1},  // among the last hundred
      {260, 100, 10},  // among the first hundred shown, one of them hidden
      {260, 100, -1},  // just past the first hundred
      {150, 75, -1},   // every section among both
  };
  for (const auto& [columns, tall, hidden] : cases) {
    SCOPED_TRACE(testing::Message() << columns << " " << tall << " " << hidden);
    TMavroColorStringGrid grid;
    QTableWidget plain(1, columns);
    grid.setColCount(columns);
    plain.horizontalHeader()->setFont(grid.horizontalHeader()->font());
    plain.horizontalHeader()->setStyleSheet(captionSheet(grid));
    for (int c = 0; c < columns; ++c) {
      const QString text = c == tall ? QStringLiteral("two\nlines") : QString::number(c);
      grid.setCells(c, 0, text);
      plain.setHorizontalHeaderItem(c, new QTableWidgetItem(text));
    }
    if (hidden >= 0) {
      grid.setColumnHidden(hidden, true);
      plain.setColumnHidden(hidden, true);
    }
    EXPECT_EQ(grid.horizontalHeader()->sizeHint(), plain.horizontalHeader()->sizeHint());
  }
}

// Caption rows in the same look measure each caption once for all grids; a caption row that
// something else styles as well (a window's or the application's style sheet), or in another
// font, measures its own.
TEST(ColorStringGrid, CaptionSizesAreSharedOnlyInTheSameLook) {
  const auto height = [](TMavroColorStringGrid& grid) {
    grid.setColCount(3);
    for (int c = 0; c < 3; ++c) grid.setCells(c, 0, QStringLiteral("     %1").arg(c));
    grid.LayOut();
    return grid.horizontalHeader()->sizeHint().height();
  };
  TMavroColorStringGrid first;
  const int plain = height(first);
  ASSERT_GT(plain, 0);
  const QString padded = QStringLiteral("QHeaderView::section { padding: 12px; }");
  const struct {
    const char* look;
    std::function<int()> measure;
  } cases[] = {
      {"window's sheet",
       [&] {
         QWidget window;
         window.setStyleSheet(padded);
         TMavroColorStringGrid grid(&window);
         return height(grid);
       }},
      {"application's sheet",
       [&] {
         qApp->setStyleSheet(padded);
         TMavroColorStringGrid grid;
         const int measured = height(grid);
         qApp->setStyleSheet(QString());
         return measured;
       }},
      {"larger title font",
       [&] {
         TMavroColorStringGrid grid;
         QFont larger = grid.TitleFont();
         larger.setPointSizeF(larger.pointSizeF() * 2);
         grid.setTitleFont(larger);
         return height(grid);
       }},
  };
  for (const auto& c : cases) EXPECT_GT(c.measure(), plain) << c.look;
  TMavroColorStringGrid again;
  EXPECT_EQ(height(again), plain);
}

// Caption rows in the same look share the pictures of their captions; a grid in other colours,
// another title font or fixed colour, or in a window whose sheet styles it as well, draws its
// own: each caption row looks as a plain table's caption row in its look, after a grid in the
// first look drew the same captions.
TEST(ColorStringGrid, CaptionPicturesAreSharedOnlyInTheSameLook) {
  struct Look {
    const char* name;
    std::function<void(TMavroColorStringGrid&)> ofGrid;
    QString windowSheet;
  };
  QPalette red = QApplication::palette();
  for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
    red.setColor(role, Qt::red);
  const Look looks[] = {
      {"first", [](TMavroColorStringGrid&) {}, {}},
      {"other colours", [&](TMavroColorStringGrid& grid) { grid.setPalette(red); }, {}},
      {"bold title font",
       [](TMavroColorStringGrid& grid) {
         QFont bold = grid.TitleFont();
         bold.setBold(true);
         grid.setTitleFont(bold);
       },
       {}},
      {"other fixed colour",
       [](TMavroColorStringGrid& grid) { grid.setFixedColor(QColor(0x40, 0x90, 0xC0)); }, {}},
      {"window's sheet", [](TMavroColorStringGrid&) {},
       QStringLiteral("QHeaderView::section { color: blue; }")},
      {"first again", [](TMavroColorStringGrid&) {}, {}},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    QWidget window;
    window.setStyleSheet(look.windowSheet);
    window.resize(520, 140);
    auto* grid = new TMavroColorStringGrid(&window);
    look.ofGrid(*grid);
    grid->setColCount(3);
    grid->setRowCount(2);
    QTableWidget* plain = plainInCaptionLook(window, *grid, 3);
    QHeaderView* plainHeader = plain->horizontalHeader();
    for (int c = 0; c < 3; ++c) {
      grid->setColumnWidth(c, 70);
      plain->setColumnWidth(c, 70);
      grid->setCells(c, 0, QStringLiteral("     %1").arg(c));
      plain->setHorizontalHeaderItem(c, new QTableWidgetItem(grid->Cells(c, 0)));
    }
    grid->setGeometry(0, 0, 250, 120);
    plain->setGeometry(260, 0, 250, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(grid->horizontalHeader()->grab().toImage(), plainHeader->grab().toImage());
  }
}

// The lines beside a picture are drawn pixel for pixel as QPainter::drawText draws them, in
// every alignment, for a line wider than its cell, for capitals whose accents reach above the
// line, for right-to-left text and control characters, and after the cell's text or the grid's
// font changed since the last paint.
TEST(ColorStringGrid, TextBesideAPictureIsDrawnAsDrawTextDrawsIt) {
  TMavroColorStringGrid grid;
  grid.setColCount(2);
  grid.setRowCount(2);
  QPixmap picture(20, 10);
  picture.fill(QColor(0xFF, 0xFF, 0x00));
  TTextAlign align = TTextAlign::tLeft;
  const int indent = 2;
  grid.OnGetBitmap = [&](TMavroColorStringGrid*, int, int, TGridDrawState, QPixmap& bitmap,
                         TMavroAlign& bitmapAlign, bool&, QColor&) {
    bitmap = picture;
    bitmapAlign = TMavroAlign::bTopCenter;
  };
  grid.OnGetTextInfo = [&](TMavroColorStringGrid*, int, int, TTextAlign& textAlign, int& indentOut,
                           QColor&) {
    textAlign = align;
    indentOut = indent;
  };
  const QRect cell(0, 0, 70, 80);
  // As a window's backing store or a grab holds its pixels, with and without alpha.
  QImage::Format format = QImage::Format_ARGB32_Premultiplied;
  auto drawn = [&] {
    QImage image(cell.size(), format);
    image.fill(Qt::black);
    QPainter painter(&image);
    grid.DrawCell(painter, 1, 1, cell, {});
    return image;
  };
  auto expected = [&](const QString& text) {
    QImage image(cell.size(), format);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.fillRect(cell, grid.Color());
    painter.drawPixmap((cell.width() - picture.width()) / 2, 0, picture);
    painter.setFont(grid.font());
    painter.setPen(grid.palette().color(QPalette::Text));
    const int height = QFontMetrics(grid.font()).height();
    const QString blanks(indent + 1, u' ');
    int y = picture.height();
    for (const QString& line : text.split("\r\n")) {
      const QRect lineRect(0, y, cell.width(), height);
      if (align == TTextAlign::tLeft)
        painter.drawText(lineRect, Qt::AlignLeft | Qt::AlignTop, blanks + line);
      else if (align == TTextAlign::tRight)
        painter.drawText(lineRect, Qt::AlignRight | Qt::AlignTop, line + blanks);
      else
        painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop, line);
      y += height;
    }
    return image;
  };
  const QStringList texts = {
      QStringLiteral("7\r\nPHD\r\n0123"),
      QStringLiteral("250\r\nA model name too wide for the cell\r\n"),
      QString::fromUtf8("12\r\n\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\r\nSérie"),
      QString::fromUtf8("ÀÉÎ\r\nA&B  \r\n\tΩμέγα"),
      // Marks stacked on a letter.
      QString::fromUtf8("7\r\nA\u030A\u0301\u0308\u0301\r\n0123"),
  };
  QFont larger = grid.font();
  larger.setPointSize(larger.pointSize() + 3);
  larger.setBold(true);
  for (const QImage::Format f : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    format = f;
    for (const QFont& font : {grid.font(), larger}) {
      grid.setFont(font);
      for (TTextAlign a : {TTextAlign::tLeft, TTextAlign::tRight, TTextAlign::tCenter}) {
        align = a;
        for (const QString& text : texts) {
          SCOPED_TRACE(QStringLiteral("%1 / %2 / %3 / %4")
                           .arg(int(f))
                           .arg(font.toString())
                           .arg(static_cast<int>(a))
                           .arg(text)
                           .toStdString());
          grid.setCells(1, 1, text);
          // Twice: as laid out first and as drawn again from what the grid kept.
          EXPECT_EQ(drawn(), expected(text));
          EXPECT_EQ(drawn(), expected(text));
        }
      }
    }
  }
}

// A cell's text without a picture is drawn pixel for pixel as QPainter::drawText draws it into
// the cell, a little in from its corner: one line or several, wider than the cell, right to left,
// with accents above capitals, on an opaque ground or a see-through one, and again as drawn
// from what the grid kept.
TEST(ColorStringGrid, TextWithoutAPictureIsDrawnAsDrawTextDrawsIt) {
  TMavroColorStringGrid grid;
  grid.setColCount(2);
  grid.setRowCount(2);
  QColor ground = grid.Color();
  grid.OnGetCellColor = [&](TMavroColorStringGrid*, int, int, TGridDrawState, QColor& brush, QFont&,
                            QColor&) { brush = ground; };
  const QRect cell(3, 2, 60, 24);
  QImage::Format format = QImage::Format_ARGB32_Premultiplied;
  const auto blank = [&] {
    QImage image(80, 40, format);
    image.fill(QColor(0x40, 0x20, 0x80));
    return image;
  };
  const auto drawn = [&] {
    QImage image = blank();
    QPainter painter(&image);
    grid.DrawCell(painter, 1, 1, cell, {});
    return image;
  };
  const auto expected = [&](const QString& text) {
    QImage image = blank();
    QPainter painter(&image);
    painter.fillRect(cell, ground);
    painter.setFont(grid.font());
    painter.setPen(grid.palette().color(QPalette::Text));
    painter.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
  };
  const QStringList texts = {
      QStringLiteral("7"),
      QStringLiteral("12"),
      QStringLiteral("A text much too wide for its cell"),
      QStringLiteral("3\r\n42"),
      QStringLiteral("5\n6"),
      QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
      QString::fromUtf8("\xC3\x80\xC3\x89\xC3\x8E"),
  };
  for (const QImage::Format f : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    format = f;
    for (const QColor& g :
         {grid.Color(), QColor(0xC0, 0xC0, 0xC0), QColor(0xFF, 0xFF, 0x00, 0x80)}) {
      ground = g;
      for (const QString& text : texts) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3")
                         .arg(int(f))
                         .arg(g.name(QColor::HexArgb), text)
                         .toStdString());
        grid.setCells(1, 1, text);
        EXPECT_EQ(drawn(), expected(text));
        EXPECT_EQ(drawn(), expected(text));
      }
    }
  }
}

// Without grid lines the grid paints the cells in view itself; it paints them as the table
// does (which it still does with alternate rows, their ground covered by every cell): each
// cell once, in the same order, so that marks reaching into the cell above fall the same way,
// with the selected cell, the fixed column, a scrolled view and a part of it exposed alike.
// Rows 5 and 6 hold cells that draw nothing but their ground, side by side in two colours,
// between and beside cells that draw more (a map's narrow rows and columns).
TEST(ColorStringGrid, CellsArePaintedAsTheTablePaintsThem) {
  ShownGrid g;
  TMavroColorStringGrid& grid = g.grid;
  grid.setShowGrid(false);
  grid.setFixedCols(1);
  grid.DrawFocusSelected = true;
  grid.verticalHeader()->setDefaultSectionSize(40);
  QPixmap picture(16, 12);
  picture.fill(QColor(0x20, 0x80, 0xE0));
  // Drawing more than their ground in rows 5 and 6: the fixed column's cells and cell (2, 6).
  const auto groundOnly = [](int col, int row) {
    return row >= 5 && col > 0 && !(col == 2 && row == 6);
  };
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 5; ++col)
      if (row < 5 || col == 0)
        grid.setCells(col, row, QStringLiteral("%1\r\n%2").arg(col).arg(row * 11));
  grid.OnGetCellColor = [](TMavroColorStringGrid*, int row, int col, TGridDrawState, QColor& brush,
                           QFont&, QColor&) {
    if (row >= 5 && col >= 3) brush = QColor(0xD0, 0xF0, 0xD0);
  };
  grid.OnGetBitmap = [&](TMavroColorStringGrid*, int row, int col, TGridDrawState,
                         QPixmap& bitmap, TMavroAlign& align, bool& drawBackGround,
                         QColor& backGround) {
    if ((row + col) % 2 == 0 || groundOnly(col, row)) return;
    bitmap = picture;
    align = TMavroAlign::bTopCenter;
    drawBackGround = col == 3;
    backGround = QColor(0xFF, 0xC0, 0x40);
  };
  grid.OnGetWireStyle = [](TMavroColorStringGrid*, int row, int col, TPlimWireStyle& style,
                           QColor& color) {
    if ((row + col) % 2 == 0 && col > 0 && row < 5) style = TPlimWireStyle::wsT;
    color = QColor(0x00, 0x90, 0x00);
  };
  grid.OnGetBindStyle = [](TMavroColorStringGrid*, int row, int col, TPlimBindStyle& style,
                           QColor& color) {
    if (col == 2 && row != 5) style = row % 2 ? bsBOX_TOP : bsBOX_BOTTOM;
    color = Qt::red;
  };
  grid.setCurrentCellAt(3, 4);

  const auto paintings = [&grid](const QRegion& region) { return ownAndTable(grid, region); };
  const QRect all = grid.viewport()->rect();
  const QRegion part = QRegion(70, 30, 90, 50) + QRegion(130, 60, 150, 70);
  for (const int top : {1, 3}) {
    grid.setTopRow(top);
    for (const QRegion& region : {QRegion(all), part}) {
      const auto [own, table] = paintings(region);
      EXPECT_EQ(own, table) << "top row " << top << ", region " << region.rectCount();
    }
  }
  // The comparison sees what differs: the selected cell drawn otherwise.
  grid.setTopRow(1);
  const QImage before = paintings(all)[0];
  grid.setCurrentCellAt(1, 1);
  EXPECT_NE(paintings(all)[0], before);
}

// Cells of one colour side by side are filled at once before each draws what it shows; what a
// cell draws out into the next one (an end-of-line mark wider than its cell, the marks of a box)
// is still covered by the next cell's fill, as the table covers it drawing its cells one by one,
// and what stays within its cell leaves the next as it was.
TEST(ColorStringGrid, WhatACellDrawsIntoTheNextIsCoveredAsTheTableCoversIt) {
  ShownGrid g;
  TMavroColorStringGrid& grid = g.grid;
  grid.setShowGrid(false);
  grid.verticalHeader()->setDefaultSectionSize(50);
  grid.setColumnWidth(1, 25);
  QPixmap picture(16, 12);
  picture.fill(QColor(0x20, 0x80, 0xE0));
  // The narrow column shows its marks alone.
  for (int row = 1; row < 5; ++row)
    for (int col = 0; col < 5; ++col)
      if (col != 1)
        grid.setCells(col, row, QStringLiteral("%1\r\nPS\r\n%2").arg(col).arg(4100 + row * 7));
  grid.OnGetBitmap = [&](TMavroColorStringGrid*, int row, int col, TGridDrawState, QPixmap& bitmap,
                         TMavroAlign& align, bool& drawBackGround, QColor& backGround) {
    if (col % 2 == 1 && row != 4) return;
    bitmap = picture;
    align = TMavroAlign::bTopCenter;
    drawBackGround = true;
    backGround = QColor(0xFF, 0xC0, 0x40);
  };
  const struct {
    int col, row;
    TPlimBindMark mark;
  } marks[] = {
      {1, 1, bsEOL}, {1, 2, bsBOX_MIDDLE}, {3, 2, bsEOL}, {2, 3, bsBOX_TOP}, {1, 4, bsEOL}};
  grid.OnGetBindStyle = [&](TMavroColorStringGrid*, int row, int col, TPlimBindStyle& style,
                            QColor& color) {
    for (const auto& m : marks)
      if (m.col == col && m.row == row) style = m.mark;
    color = Qt::red;
  };
  grid.setCurrentCellAt(4, 4);
  const QRegion part = QRegion(20, 10, 100, 120) + QRegion(60, 90, 200, 60);
  for (const QRegion& region : {QRegion(grid.viewport()->rect()), part}) {
    const auto [own, table] = ownAndTable(grid, region);
    EXPECT_EQ(own, table) << "region of " << region.rectCount() << " rectangles";
  }
}

// Cells set during an update are told to the view once, as one change of every cell, when the
// last of nested updates ends; an update that changed no cell tells nothing. Captions set during
// an update are told once too, as one change of the columns from the first set to the last of
// those still there. The cells of a sorted grid (which moves the cells it is told of) are told
// at once.
TEST(ColorStringGrid, CellsSetDuringAnUpdateAreToldOnceAtItsEnd) {
  TMavroColorStringGrid grid;
  grid.setColCount(3);
  grid.setRowCount(4);
  QAbstractItemModel* cells = grid.model();
  QList<std::pair<QModelIndex, QModelIndex>> told;
  QList<std::pair<int, int>> captionsTold;
  QObject::connect(
      cells, &QAbstractItemModel::dataChanged,
      [&](const QModelIndex& from, const QModelIndex& to) { told.append({from, to}); });
  QObject::connect(cells, &QAbstractItemModel::headerDataChanged,
                   [&](Qt::Orientation along, int first, int last) {
                     EXPECT_EQ(along, Qt::Horizontal);
                     captionsTold.append({first, last});
                   });
  {
    const TMavroColorStringGrid::Updating outer(grid);
    {
      const TMavroColorStringGrid::Updating inner(grid);
      grid.setCells(0, 1, QStringLiteral("a"));
      grid.setCells(1, 2, QStringLiteral("b"));
      grid.setCells(2, 0, QStringLiteral("new caption"));
    }
    grid.setCells(0, 1, QStringLiteral("c"));
    grid.setCells(1, 0, QStringLiteral("caption"));
    grid.setCells(1, 0, QStringLiteral("caption again"));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(captionsTold.isEmpty());
    EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("c"));
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("b"));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("caption again"));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("new caption"));
  }
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0].first, cells->index(0, 0));
  EXPECT_EQ(told[0].second, cells->index(2, 2));
  EXPECT_EQ(captionsTold, (QList<std::pair<int, int>>{{1, 2}}));

  // Columns gone during the update are left out; with none left, nothing is told.
  captionsTold.clear();
  grid.setColCount(6);
  {
    const TMavroColorStringGrid::Updating narrowed(grid);
    grid.setCells(1, 0, QStringLiteral("one"));
    grid.setCells(5, 0, QStringLiteral("five"));
    grid.setColCount(3);
  }
  {
    const TMavroColorStringGrid::Updating gone(grid);
    grid.setCells(2, 0, QStringLiteral("two"));
    grid.setColCount(2);
  }
  EXPECT_EQ(captionsTold, (QList<std::pair<int, int>>{{1, 2}}));
  grid.setColCount(3);
  // Outside an update a caption is told at once; the same caption again is not told.
  captionsTold.clear();
  grid.setCells(0, 0, QStringLiteral("zero"));
  grid.setCells(0, 0, QStringLiteral("zero"));
  EXPECT_EQ(captionsTold, (QList<std::pair<int, int>>{{0, 0}}));

  told.clear();
  {
    const TMavroColorStringGrid::Updating unchanged(grid);
    grid.setCells(0, 1, QStringLiteral("c"));
    grid.setCells(2, 3, QString());
  }
  EXPECT_TRUE(told.isEmpty());

  grid.setSortingEnabled(true);
  told.clear();
  {
    const TMavroColorStringGrid::Updating sorted(grid);
    grid.setCells(2, 1, QStringLiteral("z"));
    EXPECT_EQ(told.size(), 1);
  }
  EXPECT_EQ(told.size(), 1);
}

// A cell the grid set answers as a plain item with the same text, through every way the text
// and the other roles can be read, changed, copied, written and read back, and the table is told
// of exactly the changes it is told of for the plain item.
TEST(ColorStringGrid, ACellSetByTheGridAnswersAsAPlainItemWithItsText) {
  using Step = std::function<void(QTableWidgetItem&)>;
  const QString tip = QStringLiteral("tip");
  const struct {
    const char* name;
    Step step;
  } steps[] = {
      {"nothing", [](QTableWidgetItem&) {}},
      {"same text again", [](QTableWidgetItem& i) { i.setText(QStringLiteral("12\r\nPHS")); }},
      {"new text", [](QTableWidgetItem& i) { i.setText(QStringLiteral("other")); }},
      {"text as edit role", [](QTableWidgetItem& i) { i.setData(Qt::EditRole, 7); }},
      {"empty text", [](QTableWidgetItem& i) { i.setText(QString()); }},
      {"tool tip", [&](QTableWidgetItem& i) { i.setToolTip(tip); }},
      {"tool tip, then text",
       [&](QTableWidgetItem& i) {
         i.setToolTip(tip);
         i.setText(QStringLiteral("x"));
       }},
      {"read back from its written form",
       [](QTableWidgetItem& i) {
         QByteArray bytes;
         QDataStream out(&bytes, QIODevice::WriteOnly);
         i.write(out);
         QTableWidgetItem other(QStringLiteral("overwritten"));
         QDataStream in(bytes);
         other.read(in);
         QByteArray again;
         QDataStream outAgain(&again, QIODevice::WriteOnly);
         other.write(outAgain);
         QDataStream back(again);
         i.read(back);
       }},
      {"copied by its clone",
       [](QTableWidgetItem& i) {
         const std::unique_ptr<QTableWidgetItem> copy(i.clone());
         i.setText(copy->text() + QStringLiteral("+"));
       }},
  };
  const QString text = QStringLiteral("12\r\nPHS");
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    QTableWidget plain(2, 2);
    auto* plainItem = new QTableWidgetItem(text);
    plainItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    plain.setItem(1, 1, plainItem);
    TMavroColorStringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(3);
    grid.setCells(1, 2, text);
    QTableWidgetItem* gridItem = grid.item(1, 1);
    ASSERT_NE(gridItem, nullptr);
    int plainTold = 0, gridTold = 0;
    QObject::connect(plain.model(), &QAbstractItemModel::dataChanged, [&] { ++plainTold; });
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, [&] { ++gridTold; });
    step(*plainItem);
    step(*gridItem);
    EXPECT_EQ(gridTold, plainTold);
    const QModelIndex plainCell = plain.model()->index(1, 1);
    const QModelIndex gridCell = grid.model()->index(1, 1);
    for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
      EXPECT_EQ(grid.model()->data(gridCell, role), plain.model()->data(plainCell, role)) << role;
    EXPECT_EQ(grid.Cells(1, 2), plainItem->text());
    EXPECT_EQ(gridItem->flags(), plainItem->flags());
    const std::unique_ptr<QTableWidgetItem> copy(gridItem->clone());
    EXPECT_EQ(copy->data(Qt::DisplayRole), plainItem->data(Qt::DisplayRole));
    EXPECT_EQ(copy->toolTip(), plainItem->toolTip());
  }
}

// The grid's cells sort by their texts as plain items do.
TEST(ColorStringGrid, CellsSetByTheGridSortByTheirTexts) {
  TMavroColorStringGrid grid;
  grid.setColCount(1);
  grid.setRowCount(4);
  for (const auto& [row, text] : {std::pair{1, "b"}, std::pair{2, "c"}, std::pair{3, "a"}})
    grid.setCells(0, row, QLatin1String(text));
  grid.sortItems(0);
  EXPECT_EQ(grid.Cells(0, 1) + grid.Cells(0, 2) + grid.Cells(0, 3), QStringLiteral("abc"));
}

// The caption row draws each section once and puts that picture in place on later paints; it
// must look as a plain table's caption row with the same captions, widths, title font and
// colours, on the first paint and after each of them changed since the last paint.
TEST(ColorStringGrid, CaptionRowLooksAsAPlainTableCaptionRowAfterEachChange) {
  ShownGrid g;
  TMavroColorStringGrid& grid = g.grid;
  for (int c = 0; c < 5; ++c) grid.setCells(c, 0, c % 2 ? QStringLiteral("%1").arg(c, 6) : "");
  QTableWidget plain(1, 5);
  plain.verticalHeader()->hide();
  QHeaderView* plainHeader = plain.horizontalHeader();
  plainHeader->setSectionsClickable(false);
  plainHeader->setHighlightSections(false);
  plain.resize(grid.size());
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  const auto follow = [&] {
    for (int c = 0; c < grid.ColCount(); ++c) {
      plain.setHorizontalHeaderItem(c, new QTableWidgetItem(grid.Cells(c, 0)));
      plain.setColumnWidth(c, grid.columnWidth(c));
    }
    plainHeader->setFont(grid.TitleFont());
    plainHeader->setStyleSheet(captionSheet(grid));
  };
  const auto shot = [](QHeaderView* header) { return header->grab().toImage(); };

  QFont larger = grid.TitleFont();
  larger.setPointSizeF(larger.pointSizeF() * 1.5);
  larger.setBold(true);
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"first paint", [] {}},
      {"painted again", [] {}},
      {"caption", [&] { grid.setCells(1, 0, QStringLiteral("    12")); }},
      {"caption to empty", [&] { grid.setCells(3, 0, QString()); }},
      {"title font", [&] { grid.setTitleFont(larger); }},
      {"fixed colour", [&] { grid.setFixedColor(QColor(0x40, 0x90, 0xC0)); }},
      {"column width", [&] { grid.setColumnWidth(1, 90); }},
      {"more columns", [&] {
         grid.setColCount(7);
         grid.setCells(5, 0, QStringLiteral("     5"));
       }},
  };
  for (const auto& c : changes) {
    c.make();
    if (plain.columnCount() != grid.ColCount()) plain.setColumnCount(grid.ColCount());
    follow();
    grid.LayOut();
    EXPECT_EQ(shot(grid.horizontalHeader()), shot(plainHeader)) << c.change;
  }
  // The comparison sees what differs: another caption in the plain row.
  plain.setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("other")));
  EXPECT_NE(shot(grid.horizontalHeader()), shot(plainHeader));
}

// The caption row looks and measures as a plain table's caption row under the caption sheet,
// whatever its captions, fonts, alignments, colours and state: each pixel, the row's size, each
// section's size and the least and default section sizes. The same holds where a window's
// sheet comes to style the caption row as well once the grid is made.
TEST(ColorStringGrid, CaptionRowLooksAndMeasuresAsAPlainCaptionRowUnderTheSheet) {
  QPixmap picture(12, 12);
  picture.fill(QColor(0x20, 0xA0, 0x30));
  QPalette other = QApplication::palette();
  for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
    other.setColor(role, QColor(0xA0, 0x10, 0x60));
  other.setColor(QPalette::Button, QColor(0xF0, 0xE0, 0x90));
  QFont italic = QApplication::font();
  italic.setItalic(true);
  italic.setPointSizeF(italic.pointSizeF() * 1.4);
  const auto item = [](QTableWidget& t, int c) { return t.horizontalHeaderItem(c); };
  const struct {
    const char* name;
    std::function<void(TMavroColorStringGrid&)> grid;
    std::function<void(QTableWidget&)> both;
    QString windowSheetLater;
    bool windowFont = false;  // the grid made in a window of a font of its own
  } cases[] = {
      {"plain", {}, {}, {}},
      {"two lines and an empty caption",
       [](TMavroColorStringGrid& g) {
         g.setCells(0, 0, QStringLiteral("two\nlines"));
         g.setCells(1, 0, QString());
       },
       {},
       {}},
      {"a window's font", {}, {}, {}, true},
      {"larger bold title font",
       [](TMavroColorStringGrid& g) {
         QFont larger = g.TitleFont();
         larger.setPointSizeF(larger.pointSizeF() * 1.7);
         larger.setBold(true);
         g.setTitleFont(larger);
       },
       {},
       {}},
      {"other fixed colour",
       [](TMavroColorStringGrid& g) { g.setFixedColor(QColor(0xC0, 0x60, 0x20)); },
       {},
       {}},
      {"other colours",
       [&](TMavroColorStringGrid& g) { g.setPalette(other); },
       [&](QTableWidget& t) { t.setPalette(other); },
       {}},
      {"disabled", {}, [](QTableWidget& t) { t.setEnabled(false); }, {}},
      {"right aligned, one section left aligned",
       {},
       [&](QTableWidget& t) {
         t.horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
         item(t, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
       },
       {}},
      {"sort indicator",
       {},
       [](QTableWidget& t) {
         t.horizontalHeader()->setSortIndicatorShown(true);
         t.horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
       },
       {}},
      {"a picture, a font and a size of a section's own",
       {},
       [&](QTableWidget& t) {
         item(t, 0)->setIcon(QIcon(picture));
         item(t, 1)->setFont(italic);
         item(t, 2)->setSizeHint(QSize(90, 44));
       },
       {}},
      {"a highlighted section",
       {},
       [](QTableWidget& t) {
         t.horizontalHeader()->setHighlightSections(true);
         t.selectionModel()->select(t.model()->index(0, 1), QItemSelectionModel::Select);
       },
       {}},
      {"right to left", {}, [](QTableWidget& t) { t.setLayoutDirection(Qt::RightToLeft); }, {}},
      {"window's sheet after the grid was made",
       {},
       {},
       QStringLiteral("QHeaderView::section { color: blue; padding: 3px; }")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(640, 160);
    if (c.windowFont) window.setFont(italic);
    auto* grid = new TMavroColorStringGrid(&window);
    grid->setColCount(4);
    grid->setRowCount(2);
    for (int col = 0; col < 4; ++col) grid->setCells(col, 0, QStringLiteral("  %1 ").arg(col));
    if (c.grid) c.grid(*grid);
    QTableWidget* plain = plainInCaptionLook(window, *grid, 4);
    QHeaderView* plainHeader = plain->horizontalHeader();
    for (int col = 0; col < 4; ++col) {
      grid->setColumnWidth(col, 70);
      plain->setColumnWidth(col, 70);
      plain->setHorizontalHeaderItem(col, new QTableWidgetItem(grid->Cells(col, 0)));
    }
    if (c.both)
      for (QTableWidget* table : {static_cast<QTableWidget*>(grid), plain}) c.both(*table);
    grid->setGeometry(0, 0, 310, 150);
    plain->setGeometry(320, 0, 310, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (!c.windowSheetLater.isEmpty()) window.setStyleSheet(c.windowSheetLater);
    grid->LayOut();
    plain->updateGeometry();
    QCoreApplication::processEvents();
    QHeaderView* header = grid->horizontalHeader();
    EXPECT_EQ(header->sizeHint(), plainHeader->sizeHint());
    EXPECT_EQ(header->height(), plainHeader->height());
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(header->sectionSizeHint(col), plainHeader->sectionSizeHint(col)) << col;
    EXPECT_EQ(header->minimumSectionSize(), plainHeader->minimumSectionSize());
    EXPECT_EQ(header->defaultSectionSize(), plainHeader->defaultSectionSize());
    EXPECT_EQ(header->grab().toImage(), plainHeader->grab().toImage());
  }
}

// A fixed colour given when the grid is made looks as the same colour set later.
TEST(ColorStringGrid, FixedColourGivenAtTheStartLooksAsOneSetLater) {
  const QColor colour(0x40, 0x90, 0xC0);
  ShownGrid later;
  later.grid.setFixedColor(colour);
  TMavroColorStringGrid given(nullptr, colour);
  given.setColCount(5);
  given.setRowCount(7);
  for (TMavroColorStringGrid* grid : {&later.grid, &given})
    for (int c = 0; c < 5; ++c) {
      grid->setColumnWidth(c, 60);
      grid->setCells(c, 0, QString::number(c));
      grid->setCells(c, 1, QString::number(c));
    }
  given.resize(later.grid.size());
  given.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&given));
  EXPECT_EQ(given.FixedColor(), colour);
  EXPECT_EQ(given.horizontalHeader()->grab().toImage(),
            later.grid.horizontalHeader()->grab().toImage());
  EXPECT_EQ(given.grab().toImage(), later.grid.grab().toImage());
}

// A picture ANDed onto its background is put in place from what the grid kept of that picture
// and colour; it looks as the fill and the AND draw it, for pictures with and without
// see-through pixels, on pictures with and without their own alpha, the first time and later.
TEST(ColorStringGrid, PictureAndedOntoItsBackgroundLooksAsTheAndDrawsIt) {
  TMavroColorStringGrid grid;
  grid.setColCount(2);
  grid.setRowCount(2);
  QPixmap opaque(20, 10);
  opaque.fill(QColor(0xFF, 0xFF, 0x00));
  QImage shaded(16, 12, QImage::Format_ARGB32);
  for (int y = 0; y < shaded.height(); ++y)
    for (int x = 0; x < shaded.width(); ++x)
      shaded.setPixelColor(x, y, QColor(x * 16, 255 - y * 20, (x * y) % 256, (x * 37 + y * 11) % 256));
  const QPixmap seeThrough = QPixmap::fromImage(shaded);
  QPixmap masked = opaque;
  masked.setMask(QBitmap::fromImage(shaded.createAlphaMask()));
  QPixmap picture;
  QColor ground;
  grid.OnGetBitmap = [&](TMavroColorStringGrid*, int, int, TGridDrawState, QPixmap& bitmap,
                         TMavroAlign& bitmapAlign, bool& drawBackGround, QColor& backGround) {
    bitmap = picture;
    bitmapAlign = TMavroAlign::bTopCenter;
    drawBackGround = true;
    backGround = ground;
  };
  const QRect cell(0, 0, 40, 30);
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    const auto painted = [&](bool byGrid) {
      QImage image(cell.size(), format);
      image.fill(Qt::black);
      QPainter painter(&image);
      if (byGrid) {
        grid.DrawCell(painter, 1, 1, cell, {});
        return image;
      }
      painter.fillRect(cell, grid.Color());
      const QPoint at((cell.width() - picture.width()) / 2, 0);
      painter.fillRect(QRect(at, picture.size()), ground);
      painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      painter.drawPixmap(at, picture);
      return image;
    };
    for (const QPixmap& each : {opaque, seeThrough, masked}) {
      for (const QColor& colour : {QColor(0x00, 0xFF, 0xFF), QColor(0x90, 0x40, 0xC8),
                                   QColor(0x20, 0x80, 0x40, 0x80)}) {
        SCOPED_TRACE(QStringLiteral("format %1, picture %2x%3, ground %4")
                         .arg(int(format))
                         .arg(each.width())
                         .arg(each.height())
                         .arg(colour.name(QColor::HexArgb))
                         .toStdString());
        picture = each;
        ground = colour;
        const QImage expected = painted(false);
        EXPECT_EQ(painted(true), expected);
        EXPECT_EQ(painted(true), expected);
      }
    }
  }
}

// The grid paints the viewport's background itself where Qt leaves it to the grid: beside and
// below the cells, under a cell whose colour lets it through, in a grid without cells, and
// through the table's own painting; a see-through background is Qt's to fill. Each shot, drawn
// over magenta, is compared with a plain widget of the viewport's palette, with the see-through
// cell's colour laid over it.
TEST(ColorStringGrid, TheViewportsBackgroundShowsWhereNoCellCoversIt) {
  const QColor seeThrough(0xFF, 0x00, 0x00, 0x80);
  struct Case {
    const char* name;
    std::function<void(TMavroColorStringGrid&)> setUp;
    bool cellsAsBackground;  // every cell draws the plain background (or the see-through cell)
  };
  const Case cases[] = {
      {"cells narrower and shorter than the view", [](TMavroColorStringGrid&) {}, true},
      {"no data rows", [](TMavroColorStringGrid& grid) { grid.setRowCount(1); }, true},
      {"no columns", [](TMavroColorStringGrid& grid) { grid.setColCount(0); }, true},
      {"a cell in a see-through colour",
       [&](TMavroColorStringGrid& grid) {
         grid.OnGetCellColor = [&](TMavroColorStringGrid*, int row, int col, TGridDrawState,
                                   QColor& brush, QFont&, QColor&) {
           if (row == 2 && col == 3) brush = seeThrough;
         };
       },
       true},
      {"a background of another colour",
       [](TMavroColorStringGrid& grid) {
         QPalette colours = grid.palette();
         colours.setColor(QPalette::Base, QColor(0x30, 0x60, 0x90));
         grid.setPalette(colours);
       },
       true},
      {"a see-through background",
       [](TMavroColorStringGrid& grid) {
         QPalette colours = grid.palette();
         colours.setColor(QPalette::Base, QColor(0x30, 0x60, 0x90, 0x60));
         grid.setPalette(colours);
       },
       false},
      {"grid lines (the table's painting)",
       [](TMavroColorStringGrid& grid) { grid.setShowGrid(true); }, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    ShownGrid g;
    TMavroColorStringGrid& grid = g.grid;
    grid.setShowGrid(false);
    grid.setFixedRows(0);
    grid.setFixedRows(1);
    each.setUp(grid);
    QWidget* area = grid.viewport();
    const auto drawn = [](QWidget& widget) {
      QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::magenta);
      widget.render(&image);
      return image;
    };
    const QImage shot = drawn(*area);
    QWidget plain;
    QPalette colours = plain.palette();
    for (const QPalette::ColorRole role : {area->backgroundRole(), QPalette::Window})
      colours.setBrush(role, area->palette().brush(role));
    plain.setPalette(colours);
    plain.setBackgroundRole(area->backgroundRole());
    plain.setAutoFillBackground(true);
    plain.resize(area->size());
    QImage expected = drawn(plain);
    // The cells' own area (with the grid lines at its right and bottom edges), compared only
    // where every cell draws the plain background.
    QRect cells(0, 0, 0, 0);
    if (grid.ColCount() > 0 && grid.RowCount() > 1) {
      cells = grid.CellRect(0, 1)
                  .united(grid.CellRect(grid.ColCount() - 1, grid.RowCount() - 1))
                  .adjusted(0, 0, 1, 1);
      if (each.cellsAsBackground) {
        QPainter over(&expected);
        for (int row = 1; row < grid.RowCount(); ++row)
          for (int col = 0; col < grid.ColCount(); ++col)
            if (grid.OnGetCellColor && row == 2 && col == 3)
              over.fillRect(grid.CellRect(col, row), seeThrough);
      }
    }
    ASSERT_EQ(shot.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if ((each.cellsAsBackground || !cells.contains(x, y)) &&
            shot.pixel(x, y) != expected.pixel(x, y))
          ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_LT(cells.width(), area->width());
  }
}

// A table background given by a style sheet is the style's to fill: beside and below its cells
// the grid looks as a plain table under the same sheet, whether the sheet comes before the grid
// is shown or after.
TEST(ColorStringGrid, ATableBackgroundFromAStyleSheetShowsBesideTheCells) {
  const QString sheet = QStringLiteral("QTableView { background-color: rgb(200, 220, 240); }");
  for (const bool sheetFirst : {true, false}) {
    SCOPED_TRACE(sheetFirst ? "sheet before showing" : "sheet after showing");
    QWidget window;
    window.resize(860, 240);
    if (sheetFirst) window.setStyleSheet(sheet);
    auto* grid = new TMavroColorStringGrid(&window);
    auto* plain = new QTableWidget(2, 5, &window);
    grid->setColCount(5);
    grid->setRowCount(3);
    plain->verticalHeader()->hide();
    grid->setShowGrid(false);
    plain->setShowGrid(false);
    for (int c = 0; c < 5; ++c) {
      grid->setColumnWidth(c, 60);
      plain->setColumnWidth(c, 60);
    }
    grid->setGeometry(0, 0, 420, 220);
    plain->setGeometry(430, 0, 420, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (!sheetFirst) window.setStyleSheet(sheet);
    const QImage gridShot = grid->grab().toImage();
    const QImage plainShot = plain->grab().toImage();
    // The viewports beside and below the cells, from their top left corners (the caption rows
    // differ in height).
    const QRect area = grid->viewport()->geometry();
    const QRect plainArea = plain->viewport()->geometry();
    const QRect cells = grid->CellRect(0, 1).united(grid->CellRect(4, 2));
    int differing = 0, compared = 0;
    for (int y = 0; y < qMin(area.height(), plainArea.height()); ++y)
      for (int x = 0; x < qMin(area.width(), plainArea.width()); ++x)
        if (!cells.contains(x, y)) {
          ++compared;
          if (gridShot.pixel(area.topLeft() + QPoint(x, y)) !=
              plainShot.pixel(plainArea.topLeft() + QPoint(x, y)))
            ++differing;
        }
    EXPECT_GT(compared, 0);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(gridShot.pixelColor(area.bottomRight() - QPoint(2, 2)), QColor(200, 220, 240));
  }
}

namespace {

// What of the widget its children leave to its own paint (its frame, a scroll area's corner).
QRegion bare(const QWidget& widget) {
  QRegion left(widget.rect());
  for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(&widget)) left -= child->geometry();
  return left;
}

}  // namespace

// The grid's frame, and the corner between its scroll bars, look as a plain table's where it
// stands in a window, with no bar, one or both, and in a see-through frame colour (which the
// frame blends with what lies under it); a frame is drawn once for each look.
TEST(ColorStringGrid, TheFrameAndTheCornerBetweenTheBarsLookAsAPlainTables) {
  const int drawnBefore = KeptFrame::picturesDrawn();
  const struct {
    const char* what;
    Qt::ScrollBarPolicy rows, cols;
    bool seeThrough;
  } cases[] = {{"no bars", Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff, false},
               {"a bar of the rows", Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff, false},
               {"both bars", Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn, false},
               {"a see-through frame", Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.resize(877, 263);
    if (c.seeThrough) {
      QPalette colors = window.palette();
      colors.setColor(QPalette::Window, QColor(90, 160, 200, 128));
      window.setPalette(colors);
    }
    auto* grid = new TMavroColorStringGrid(&window);
    auto* plain = new QTableWidget(4, 5, &window);
    grid->setColCount(5);
    grid->setRowCount(5);
    plain->verticalHeader()->hide();
    for (QAbstractScrollArea* area :
         {static_cast<QAbstractScrollArea*>(grid), static_cast<QAbstractScrollArea*>(plain)}) {
      area->setVerticalScrollBarPolicy(c.rows);
      area->setHorizontalScrollBarPolicy(c.cols);
    }
    grid->setGeometry(7, 13, 421, 237);
    plain->setGeometry(441, 13, 421, 237);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRegion compared = bare(*grid) & bare(*plain);
    // The frame all around, and the corner where there is one.
    const auto within = [&compared](const QRect& rect) {
      return (QRegion(rect) - compared).isEmpty();
    };
    ASSERT_TRUE(within(QRect(0, 0, 421, 1)));
    ASSERT_TRUE(within(QRect(0, 236, 421, 1)));
    ASSERT_TRUE(within(QRect(0, 0, 1, 237)));
    if (c.cols == Qt::ScrollBarAlwaysOn) {
      const QRect corner(grid->verticalScrollBar()->parentWidget()->x(),
                         grid->horizontalScrollBar()->parentWidget()->y(), 8, 8);
      ASSERT_TRUE(within(corner));
    }
    for (int time = 0; time < 2; ++time) {
      const QImage shot = window.grab().toImage();
      int differing = 0;
      for (const QRect& rect : compared)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
          for (int x = rect.left(); x <= rect.right(); ++x)
            if (shot.pixel(grid->pos() + QPoint(x, y)) != shot.pixel(plain->pos() + QPoint(x, y)))
              ++differing;
      EXPECT_EQ(differing, 0);
    }
  }
  // One picture for the frame alone, one with the corner, one see-through (drawn as it stands
  // from then on); each drawn once.
  EXPECT_EQ(KeptFrame::picturesDrawn() - drawnBefore, 3);
}
