#include "ui/editors/propsheetdelegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

namespace {

// One cell painted by QPainter::drawText and by the delegate's kept layouts, on a white ground.
QImage paintCell(const QFont& font, const QSize& cell, const QString& text,
                 const TPropSheetDelegate* delegate, int dpi = 96) {
  QImage image(cell + QSize(12, 12), QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // The sheet paints through a translated painter.
  painter.translate(5, 6);
  const QRect area(QPoint(0, 0), cell);
  if (delegate)
    delegate->DrawCellText(&painter, area, text);
  else
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text);
  return image;
}

TEST(PropSheetDelegate, KeptLayoutsDrawTheSamePixelsAsDrawText) {
  const QFont base = QApplication::font();
  QFont bold = base;
  bold.setBold(true);
  QFont large = base;
  large.setPixelSize(15);
  QFont italic = base;
  italic.setItalic(true);
  const QString texts[] = {
      QStringLiteral("Coder"),
      QStringLiteral("192.168.1.20"),
      QStringLiteral("North Wing  "),  // trailing spaces
      QStringLiteral("Détecteur de fumée"),
      QStringLiteral("A & B"),
      QStringLiteral("(Daylight Saving)"),
      QStringLiteral("A text far longer than the narrow cell it is drawn in, cut at its edge"),
      QStringLiteral("Two\nlines"),  // left to drawText
      QStringLiteral("Tab\there"),
      QString(),
  };
  const QSize cells[] = {{300, 18}, {300, 17}, {40, 18}, {300, 23}, {120, 11}};
  TPropSheetDelegate delegate;
  for (const QFont& font : {base, bold, large, italic})
    for (const QSize& cell : cells)
      for (const QString& text : texts) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 in %2x%3, %4")
                                    .arg(text)
                                    .arg(cell.width())
                                    .arg(cell.height())
                                    .arg(font.toString())));
        const QImage expected = paintCell(font, cell, text, nullptr);
        // The comparison means something only where drawText drew.
        EXPECT_EQ(expected == paintCell(font, cell, QString(), nullptr), text.isEmpty());
        EXPECT_EQ(paintCell(font, cell, text, &delegate), expected);
        // Again from the layout kept by the first paint.
        EXPECT_EQ(paintCell(font, cell, text, &delegate), expected);
      }
}

// The same font at another resolution is laid out anew: its glyphs are of another size.
TEST(PropSheetDelegate, ATextIsLaidOutAgainForAnotherResolution) {
  QFont font = QApplication::font();
  font.setPointSize(9);
  const QString text = QStringLiteral("Detector");
  TPropSheetDelegate delegate;
  for (const int dpi : {96, 144, 96}) {
    SCOPED_TRACE(dpi);
    const QImage expected = paintCell(font, {200, 24}, text, nullptr, dpi);
    EXPECT_EQ(paintCell(font, {200, 24}, text, &delegate, dpi), expected);
  }
  EXPECT_NE(paintCell(font, {200, 24}, text, nullptr, 96),
            paintCell(font, {200, 24}, text, nullptr, 144));
}

// A caption is cut to each column width it is painted at, as the font's metrics cut it, though
// the cut captions are kept.
TEST(PropSheetDelegate, ACaptionIsCutToTheWidthOfEachPaint) {
  const QString caption = QStringLiteral("Remote_Disconnect_Enabled");
  QStandardItemModel model(1, 2);
  model.setData(model.index(0, 0), caption);
  TPropSheetDelegate delegate;
  QStyleOptionViewItem option;
  option.font = QApplication::font();
  option.fontMetrics = QFontMetrics(option.font);
  option.palette = QApplication::palette();
  for (const int width : {400, 90, 60, 90, 400}) {
    SCOPED_TRACE(width);
    option.rect = QRect(0, 0, width, 18);
    const QRect area = option.rect.adjusted(TPropSheetDelegate::kTextIndent, 0,
                                            -TPropSheetDelegate::kTextIndent, 0);
    QImage painted(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    QImage expected = painted;
    {
      QPainter painter(&painted);
      painter.setFont(option.font);
      delegate.paint(&painter, option, model.index(0, 0));
    }
    {
      QPainter painter(&expected);
      painter.setFont(option.font);
      painter.fillRect(option.rect, option.palette.color(QPalette::Base));
      painter.setPen(Qt::black);
      painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                       option.fontMetrics.elidedText(caption, Qt::ElideRight, area.width()));
    }
    EXPECT_EQ(painted, expected);
  }
}

}  // namespace
