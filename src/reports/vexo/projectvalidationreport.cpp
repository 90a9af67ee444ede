/*
 * Lays out validation findings as wrapping lines under a shared report header. The constructor
 * builds the bands once, without data; SetVexoPanel then writes the header texts and loads the
 * panel's findings into the feed that the detail band prints from.
 */
#include "reports/vexo/projectvalidationreport.h"

#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"

TFormProjectValidationReport::TFormProjectValidationReport()
    : ReportForm(QStringLiteral("Project Validation Report"),
                 QPageLayout::Portrait),
      feed_(VexoFiles().VexoProjectValidationFile()) {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  header_ = AddReportHeader(report, title());
  ReportBand& header = *header_.band;
  header.addLabel(QRectF(width - 110, 34, 50, 18), TranslateString(QStringLiteral("Page:")),
                  ReportFont(10, true));
  header.addPageNumber(QRectF(width - 60, 34, 60, 18), ReportFont(10));
  AddColumnHeadings(header, width, {{4, width - 8, "Description"}});

  // A long finding wraps: its line grows to hold it all.
  ReportBand& finding = report.addBand(BandType::Detail, 18);
  // Looked up at print time, because no file has been loaded yet when the band is built.
  finding.dataSet = [this] { return feed_.rowsOrNull(); };
  ReportControl& description =
      finding.addField(QRectF(4, 2, width - 8, 16), QStringLiteral("Description"), ReportFont(9));
  description.wordWrap = true;
}

void TFormProjectValidationReport::SetVexoPanel(TVexoPanel* panel) {
  FVexoPanel = panel;
  const QString panelName = panel ? panel->GetPanelName() : QString();
  header_.panelName->text = panelName;
  const ProjectFolderSource* project = VexoFiles().PropProject();
  header_.projectName->text = project ? project->ProjectName() : QString();
  TPropVexoPanel* settings = panel ? panel->PropPanel() : nullptr;
  header_.panelVersion->text = settings ? settings->Firmware_Version() : QString();
  // Runs last: if the file cannot be read, the error leaves with the header already showing the
  // new panel.
  feed_.SetDataFile(VexoFiles().VexoProjectValidationFileName(panelName));
}
