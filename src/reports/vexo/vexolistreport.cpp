/*
 * Lays out the page and feeds the rows for the list reports derived from it. The constructor makes
 * the header and the page number, a derived constructor then calls addColumns once for headings
 * and detail line, and SetDataFileName loads the rows later. The row filter and the panel name are
 * stored as well as applied, so they hold whether they are given before the data file or after it.
 */
#include "reports/vexo/vexolistreport.h"

#include "documents/transforms/dataset.h"
#include "foundation/translation/resstrings.h"
#include "reports/frame/printhandlers.h"

namespace {
constexpr double kRowHeight = 17;
}  // namespace

TFormVexoListReport::TFormVexoListReport(const QString& title,
                                         QPageLayout::Orientation orientation,
                                         const QString& transformFile, bool pageNumberInHeader)
    : ReportForm(title, orientation), feed_(transformFile) {
  ReportEngine& report = engine();
  header_ = AddReportHeader(report, this->title(), {.reportFilter = true});
  header_.reportFilter->onPrint = OnTranslate();
  if (pageNumberInHeader) {
    const double width = report.contentWidth();
    header_.band->addLabel(QRectF(width - 110, 34, 50, 18),
                           TranslateString(QStringLiteral("Page:")), ReportFont(10, true));
    header_.band->addPageNumber(QRectF(width - 60, 34, 60, 18), ReportFont(10));
  } else {
    AddPageFooter(report);
  }
}

std::vector<ReportControl*> TFormVexoListReport::addColumns(
    const std::vector<VexoListColumn>& columns) {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  std::vector<ReportColumn> headings;
  for (const VexoListColumn& column : columns)
    headings.push_back({column.left, column.width, QLatin1String(column.caption)});
  AddColumnHeadings(*header_.band, width, headings);

  ReportBand& detail = report.addBand(BandType::Detail, kRowHeight);
  // Asked for through a function because no rows exist yet when the constructor runs;
  // SetDataFileName loads them afterwards.
  detail.dataSet = [this] { return feed_.rowsOrNull(); };
  detail.addShape(QRectF(0, 0, width, kRowHeight), Qt::white).onPrint = shading.handler();
  std::vector<ReportControl*> fields;
  for (const VexoListColumn& column : columns) {
    ReportControl& field = detail.addField(QRectF(column.left, 0, column.width, kRowHeight),
                                           QLatin1String(column.field), ReportFont(9));
    if (column.centred) field.align = Qt::AlignHCenter | Qt::AlignVCenter;
    // A report that later assigns its own onPrint to a returned field replaces this translation.
    if (column.translated) field.onPrint = OnTranslate();
    fields.push_back(&field);
  }
  return fields;
}

void TFormVexoListReport::SetProjectName(const QString& name) {
  fProjectName = name;
  header_.projectName->text = name;
}

void TFormVexoListReport::SetPanelVersion(const QString& version) {
  fPanelVersion = version;
  header_.panelVersion->text = version;
}

void TFormVexoListReport::SetFilterText(const QString& text) { header_.reportFilter->text = text; }

void TFormVexoListReport::SetRowFilter(RowFilter filter) {
  filter_ = std::move(filter);
  applyFilter();
}

void TFormVexoListReport::SetDataFileName(const QString& fileName) {
  // The shading starts over and the old name is cleared before loading, so if the load raises, the
  // header does not show the name of the previous file.
  shading.reset();
  header_.panelName->text.clear();
  feed_.SetDataFile(fileName);
  header_.panelName->text = fPanelName.isEmpty() ? feed_.PanelNameLabel() : fPanelName;
  // The load can bring a new dataset that does not know the stored filter, so it is applied again.
  applyFilter();
}

void TFormVexoListReport::SetPanelName(const QString& name) {
  fPanelName = name;
  header_.panelName->text = name.isEmpty() ? feed_.PanelNameLabel() : name;
}

void TFormVexoListReport::applyFilter() {
  // Before a data file is read there is nothing to filter; the stored filter waits for
  // SetDataFileName.
  if (Dataset* shown = feed_.rowsOrNull()) shown->setFilter(filter_);
}
