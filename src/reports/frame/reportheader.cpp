/*
 * Builds the shared header, column headings and page footer out of labels and shapes. In the
 * header and headings the band's own height is the cursor: each step places its controls at the
 * present height, then raises it by what it used. Headings can therefore go under a header already
 * built.
 */
#include "reports/frame/reportheader.h"

#include "foundation/translation/resstrings.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"

namespace {

constexpr double kLine = 18;        // one caption line
constexpr double kCaptionWidth = 110;
constexpr double kHeadingBar = 20;  // the column headings' bar
constexpr double kHeadingRule = 3;  // the black line under it

// A bold caption and the label beside it, on the next line of the band.
ReportControl* addCaptionLine(ReportBand& band, const char* caption, double width) {
  const double top = band.height;
  const QFont bold = ReportFont(10, true);
  band.addLabel(QRectF(0, top, kCaptionWidth, kLine), TranslateString(QLatin1String(caption)),
                bold);
  // The value starts empty; its pointer goes back through ReportHeader for the report to fill in.
  ReportControl* value =
      &band.addLabel(QRectF(kCaptionWidth, top, width - kCaptionWidth, kLine), {},
                     ReportFont(10));
  band.height = top + kLine;
  return value;
}

}  // namespace

ReportHeader AddReportHeader(ReportEngine& engine, const QString& title,
                             const ReportHeaderOptions& options) {
  ReportHeader header;
  // Read once: margins or orientation changed later do not alter the rectangles built from this
  // width.
  const double width = engine.contentWidth();
  ReportBand& band = engine.addBand(BandType::PageHeader, 0);
  header.band = &band;
  header.title = &band.addLabel(QRectF(0, 0, width, 28), title, ReportFont(14, true));
  header.title->align = Qt::AlignHCenter | Qt::AlignVCenter;
  band.height = 34;
  {
    const double top = band.height;
    band.addLabel(QRectF(0, top, kCaptionWidth, kLine), TranslateString(QStringLiteral("Date:")),
                  ReportFont(10, true));
    band.addDateTime(QRectF(kCaptionWidth, top, width - kCaptionWidth, kLine), ReportFont(10));
    band.height = top + kLine;
  }
  header.projectName = addCaptionLine(band, "Project:", width);
  // A caption left out takes no height, so the next ones move up. With the default options the
  // height goes 34, 52 after the date, 70, 88, 106, and 112 with the closing gap.
  if (options.panelName) header.panelName = addCaptionLine(band, "Panel Name:", width);
  if (options.panelVersion) header.panelVersion = addCaptionLine(band, "Panel Version:", width);
  if (options.reportFilter) header.reportFilter = addCaptionLine(band, "Report Filter:", width);
  band.height += 6;
  return header;
}

void AddColumnHeadings(ReportBand& band, double width, const std::vector<ReportColumn>& columns) {
  const double top = band.height;
  // Added ahead of the captions because a page paints its items in list order, and a later fill
  // would cover them.
  band.addShape(QRectF(0, top, width, kHeadingBar), ButtonFaceColor());
  for (const ReportColumn& column : columns) {
    ReportControl& caption =
        band.addLabel(QRectF(column.left, top, column.width, kHeadingBar),
                      TranslateString(column.caption), ReportFont(9, true));
    caption.align = Qt::AlignLeft | Qt::AlignVCenter;
  }
  band.addShape(QRectF(0, top + kHeadingBar, width, kHeadingRule), Qt::black);
  // Under a header 112 high, the bar takes 112 to 132 and the rule 132 to 135, and the band ends
  // at 137.
  band.height = top + kHeadingBar + kHeadingRule + 2;
}

ReportBand& AddPageFooter(ReportEngine& engine) {
  ReportBand& band = engine.addBand(BandType::PageFooter, 24);
  // Both controls are placed back from the right edge: with a content width of 720, the caption
  // spans 610 to 660 and the number 660 to 720.
  const double right = engine.contentWidth();
  band.addLabel(QRectF(right - 110, 4, 50, kLine), TranslateString(QStringLiteral("Page:")),
                ReportFont(10, true));
  band.addPageNumber(QRectF(right - 60, 4, 60, kLine), ReportFont(10));
  return band;
}
