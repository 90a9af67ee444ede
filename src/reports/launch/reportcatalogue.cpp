/*
 * Builds the forms of several addressable-panel reports from a request and enters their makers in
 * the registry. Each maker creates its form, sets OnStartReport from the request before it calls
 * any setter, then hands over the panel and whichever names that report takes. The list and
 * conventional reports register their own makers through two calls in RegisterReports. The
 * launcher later picks a maker by kind and runs it inside the caller sequence.
 */
#include "model/panels/vexo/vexopanel.h"
#include "reports/conventional/conventionalreports.h"
#include "reports/launch/reportregistry.h"
#include "reports/vexo/panelreport.h"
#include "reports/vexo/projectvalidationreport.h"
#include "reports/vexo/reportrel.h"
#include "reports/vexodiff/diffreport.h"
#include "reports/vexo/reportvexodialer.h"
#include "reports/vexo/vexolistreportmakers.h"

namespace {

std::unique_ptr<ReportForm> makeRelReport(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormReportREL>();
  report->OnStartReport = request.onStartReport;
  report->SetProjectName(request.projectName);
  report->SetExpectedPanel(request.panel);
  // Set before the check below. When that check returns nullptr, the form built so far is
  // destroyed and ShowVexoReport returns false.
  report->SetPanelFileName(request.fileName);
  // A panel without releasing modules has nothing to preview: its caller says so.
  if (!report->HasRelDevices()) return nullptr;
  return report;
}

std::unique_ptr<ReportForm> makePanelReport(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormReportVexoPanel>();
  report->OnStartReport = request.onStartReport;
  // The panel goes in before the project name here, the reverse of the REL report. Each report may
  // need its own order, so keep it.
  report->SetExpectedPanel(request.panel);
  report->SetProjectName(request.projectName);
  report->SetPanelFileName(request.fileName);
  return report;
}

std::unique_ptr<ReportForm> makeProjectValidationReport(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormProjectValidationReport>();
  report->OnStartReport = request.onStartReport;
  // This report takes only the panel; the request's project and file names go unused.
  report->SetVexoPanel(request.panel);
  return report;
}

// The report on the request's panel, the expected one, beside the panel read from the
// hardware; its panel name prepares everything.
std::unique_ptr<ReportForm> makePanelDiffReport(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormDiffReportVexoPanel>(request.panel);
  report->OnStartReport = request.onStartReport;
  report->SetProjectName(request.projectName);
  report->SetActualPanel(request.comparedPanel);
  // Must stay last: it prepares the report, so the start event, the project name and the compared
  // panel have to be in place by now.
  report->SetPanelName(request.fileName);
  return report;
}

std::unique_ptr<ReportForm> makeDialerReport(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormReportVexoDialer>();
  report->OnStartReport = request.onStartReport;
  report->fVexoPanel = request.panel;
  report->SetProjectName(request.projectName);
  report->SetPanelFileName(request.fileName);
  return report;
}

}  // namespace

// One line per report of the program: its kind and its maker.
void RegisterReports(ReportRegistry& registry) {
  // The order of these lines does not matter for lookup, since makers are keyed by kind;
  // registering a kind twice keeps the later maker.
  registry.registerVexo(VexoReportKind::Panel, makePanelReport);
  registry.registerVexo(VexoReportKind::REL, makeRelReport);
  registry.registerVexo(VexoReportKind::ProjectValidation, makeProjectValidationReport);
  RegisterVexoListReports(registry);
  RegisterConventionalReports(registry);
  registry.registerVexo(VexoReportKind::PanelDiff, makePanelDiffReport);
  registry.registerVexo(VexoReportKind::Dialer, makeDialerReport);
}
