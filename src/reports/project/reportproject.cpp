#include "reports/project/reportproject.h"

#include "documents/transforms/dataset.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"
#include "reports/frame/reportheader.h"
#include "reports/project/adminheader.h"

namespace {

constexpr double kLine = 15;
constexpr double kCaptionWidth = 110;

// The rows of a level have a current row.
bool hasRow(const Dataset* rows) { return rows && !rows->isEmpty() && !rows->eof(); }
// The current row of a level has a name.
bool named(const Dataset* rows) { return hasRow(rows) && !rows->text("Name").isEmpty(); }

Dataset* nested(Dataset* rows, const char* field) {
  return hasRow(rows) ? &rows->nested(QLatin1String(field)) : nullptr;
}

// The block of one level: the level's caption with its Name, then its details captioned one
// a line, the comment broken into lines of `commentWidth` characters.
void addBlock(ReportBand& band, double left, double width, const QString& caption, bool version,
              int commentWidth) {
  const QFont bold = ReportFont(10, true), font = ReportFont(9);
  band.addLabel(QRectF(left, 4, kCaptionWidth, 18), caption, ReportFont(11, true));
  band.addField(QRectF(left + kCaptionWidth, 4, width - left - kCaptionWidth, 18),
                QStringLiteral("Name"), ReportFont(11, true));
  double top = 24;
  const struct {
    const char* caption;
    const char* field;
  } rows[] = {{"Version:", "Version"},       {"Start Date:", "StartDate"},
              {"Contact Name:", "ContactName"}, {"Address 1:", "Address1"},
              {"Address 2:", "Address2"},     {"City:", "City"},
              {"State:", "State"},            {"Postal Code:", "PostalCode"},
              {"Country:", "Country"},        {"Phone:", "Phone"},
              {"Fax:", "FAX"},                {"E-Mail:", "EMail"}};
  for (const auto& row : rows) {
    if (!version && QLatin1String(row.field) == QLatin1String("Version")) continue;
    band.addLabel(QRectF(left + 8, top, kCaptionWidth - 8, kLine),
                  TranslateString(QLatin1String(row.caption)), bold);
    ReportControl& value = band.addField(
        QRectF(left + kCaptionWidth, top, width - left - kCaptionWidth, kLine),
        QLatin1String(row.field), font);
    if (QLatin1String(row.field) == QLatin1String("StartDate")) value.onPrint = OnDateFormat();
    top += kLine;
  }
  band.addLabel(QRectF(left + 8, top, kCaptionWidth - 8, kLine),
                TranslateString(QStringLiteral("Comment:")), bold);
  ReportControl& comment =
      band.addField(QRectF(left + kCaptionWidth, top + 2, width - left - kCaptionWidth, kLine),
                    QStringLiteral("Comment"), QFont("Liberation Mono", 8));
  comment.wordWrap = true;
  comment.onPrint = CommentBreaks(commentWidth);
  band.height = top + kLine + 8;
}

}  // namespace

TFormReportProject::TFormReportProject()
    : ReportForm(QStringLiteral("Project Report"), QPageLayout::Portrait),
      feed_(VexoFiles().ProjectTransformFile()) {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  AddAdminHeader(report, BandType::PageHeader, engine().title);

  ReportBand& project = report.addBand(BandType::Detail, 0);
  project.dataSet = [this] { return feed_.rowsOrNull(); };
  addBlock(project, 0, width, TranslateString(QStringLiteral("Project: ")), true, 60);

  // A named region prints its block; an unnamed one holds the stand-alone sites and panels.
  ReportBand& region = report.addBand(BandType::Detail, 0);
  region.dataSet = [this] { return regions(); };
  region.beforePrint = [this] { return named(regions()); };
  addBlock(region, 0, width, TranslateString(QStringLiteral("Region")), false, 60);
  project.subDetails.push_back(&region);

  // A named site prints its block: a site of a named region stands in under the region's
  // block, a site of no region (in the unnamed region) is a block of its own. An unnamed site
  // holds the region's own panels, or in the unnamed region the stand-alone panels.
  ReportBand& site = report.addBand(BandType::Detail, 0);
  site.dataSet = [this] { return sites(); };
  region.subDetails.push_back(&site);
  ReportBand& regionSite = report.addBand(BandType::Detail, 0);
  regionSite.beforePrint = [this] { return named(regions()) && named(sites()); };
  addBlock(regionSite, 20, width, TranslateString(QStringLiteral("Site")), false, 40);
  site.subDetails.push_back(&regionSite);
  ReportBand& standAloneSite = report.addBand(BandType::Detail, 0);
  standAloneSite.beforePrint = [this] { return !named(regions()) && named(sites()); };
  addBlock(standAloneSite, 0, width, TranslateString(QStringLiteral("Site")), false, 40);
  site.subDetails.push_back(&standAloneSite);

  // Every panel of every site prints, a region's own panels included. The stand-alone
  // panels' headings print even when there are none.
  ReportBand& headings = report.addBand(BandType::Detail, 4);
  headings.beforePrint = [this] {
    return hasRow(panels()) || (!named(regions()) && !named(sites()));
  };
  AddColumnHeadings(headings, width,
                    {{44, 200, QStringLiteral("Panel Name")}, {248, 200, QStringLiteral("Panel Type")}});
  ReportBand& panel = report.addBand(BandType::Detail, kLine);
  panel.dataSet = [this] { return panels(); };
  panel.beforePrint = [this] { return hasRow(panels()); };
  panel.addField(QRectF(44, 0, 200, kLine), QStringLiteral("Name"), ReportFont(9));
  panel.addField(QRectF(248, 0, 200, kLine), QStringLiteral("PanelType"), ReportFont(9));
  panel.header = &headings;
  site.subDetails.push_back(&panel);

  AddPageFooter(report);
}

Dataset* TFormReportProject::regions() const { return nested(feed_.rowsOrNull(), "Region"); }
Dataset* TFormReportProject::sites() const { return nested(regions(), "Site"); }
Dataset* TFormReportProject::panels() const { return nested(sites(), "Panel"); }

void TFormReportProject::SetFileName(const QString& fileName) {
  feed_.SetDataFile(fileName);
  fFileName = fileName;
}
