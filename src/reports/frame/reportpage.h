#pragma once

// What a prepared report is: a display list per page, in page units of 96 per inch measured
// from the paper's top left corner. The same pages are replayed on a printer, a PDF writer or
// the preview, and read by the RTF and spreadsheet exports, so that what is previewed is what
// is printed and saved.

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

// Page units per inch.
inline constexpr double kReportDpi = 96.0;

struct ReportItem {
  enum class Kind { Text, Fill, Frame };
  Kind kind = Kind::Text;
  QRectF rect;
  QString text;
  QFont font;  // point sizes
  int flags = Qt::AlignLeft | Qt::AlignTop;
  QColor color = Qt::black;  // text colour, fill colour or frame colour
  QColor background;         // behind a text; invalid for none
  double lineWidth = 1;      // frames
  // Texts the spreadsheet holds: not the page headers repeated on later pages, nor the page
  // footers.
  bool exported = false;
  // A code (a dialer digit, an account code): text in the spreadsheet even when it reads as a
  // number.
  bool code = false;
};

struct ReportPage {
  std::vector<ReportItem> items;
};

struct PreparedReport {
  QString title{};
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  std::vector<ReportPage> pages{};

  // Letter paper in page units: 816 x 1056, or 1056 x 816 in landscape.
  QSizeF pageSize() const;
  // Letter, in this orientation, without printer margins: the pages carry their own.
  QPageLayout pageLayout() const;
};

// Draws one page on the painter's device, scaled from page units to the device's
// resolution; the device's origin must be the paper's corner (full page).
void RenderReportPage(QPainter& painter, const ReportPage& page);

// The texts of a page that share a printed line: those whose middle lies within the first
// one's height or that start in its upper half, lines top to bottom and texts left to right. Blank texts are left out, and,
// when `exportedOnly`, texts the spreadsheet does not hold.
struct PageLine {
  double top = 0, bottom = 0;  // of the line's first (shortest) text; others may reach lower
  std::vector<const ReportItem*> texts;
};
std::vector<PageLine> PageLines(const ReportPage& page, bool exportedOnly = false);
