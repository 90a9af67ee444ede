#pragma once

// What a prepared report is: a display list per page, in page units of 96 per inch measured
// from the paper's top left corner, and the cells its bands hand to the text exports. The
// same pages are replayed on a printer, a PDF writer or the preview, so that what is
// previewed is what is printed and saved.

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
};

struct ReportPage {
  std::vector<ReportItem> items;
};

// One printed band's texts, left to right, for the text and spreadsheet exports.
struct ExportRow {
  int band = 0;  // which band printed it; rows of one band in a run make one table
  QStringList cells{};
  // For each cell, its column: its control's place among the band's text controls, line by
  // line and left to right, so that a text hidden in one row does not move the others.
  std::vector<int> columns{};
  // For each cell, its printed line within the band (0 for the first).
  std::vector<int> lines{};
  // Printed by a band of captions (title, page header, a band printed once without rows of
  // its own, such as a detail's header or footer) rather than by a detail row.
  bool caption = false;
};

struct PreparedReport {
  QString title{};
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  std::vector<ReportPage> pages{};
  std::vector<ExportRow> exportRows{};

  // Letter paper in page units: 816 x 1056, or 1056 x 816 in landscape.
  QSizeF pageSize() const;
  // Letter, in this orientation, without printer margins: the pages carry their own.
  QPageLayout pageLayout() const;
};

// Draws one page on the painter's device, scaled from page units to the device's
// resolution; the device's origin must be the paper's corner (full page).
void RenderReportPage(QPainter& painter, const ReportPage& page);
