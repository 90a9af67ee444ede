/*
 * Connects the conventional report kinds to the functions that build their forms. Registering
 * creates no form; a builder runs when it is given a request, sets the start callback, the project
 * name and the file on a new form, and hands that form over to its caller.
 */
#include "reports/conventional/conventionalreports.h"

#include "reports/conventional/reportconvhistory.h"
#include "reports/conventional/reportconvpanel.h"
#include "reports/conventional/reportconvpaneldiff.h"
#include "reports/conventional/reportkorrpanel.h"
#include "reports/conventional/reportkorrpaneldiff.h"
#include "reports/conventional/reportpanelstatus.h"
#include "reports/launch/reportregistry.h"

namespace {

// A report of the request's panel (its file for a configuration report, its name for a
// difference report), for the request's project.
template <class Report>
std::unique_ptr<ReportForm> makePanelReport(const ConvReportRequest& request) {
  // Report must have a default constructor and these three members, and derive from ReportForm.
  // The callback and project name are in place before the file name, whose setter may open files;
  // if it throws, the unique_ptr frees the form.
  auto report = std::make_unique<Report>();
  report->OnStartReport = request.onStartReport;
  report->SetProjectName(request.projectName);
  report->SetPanelFileName(request.fileName);
  return report;
}

// The status report of the request's status file, for the panel's zone counts.
std::unique_ptr<ReportForm> makeStatusReport(const ConvReportRequest& request) {
  auto report = std::make_unique<TFormReportPanelStatus>();
  report->OnStartReport = request.onStartReport;
  report->SetProjectName(request.projectName);
  report->SetStatusFileName(request.fileName);
  report->SetNumNAC(request.numNAC);
  report->SetNumIDC(request.numIDC);
  return report;
}

// History reports take their own request type, which also carries the panel version, so they have
// a separate registration call.
std::unique_ptr<ReportForm> makeHistoryReport(const ConvHistoryReportRequest& request) {
  auto report = std::make_unique<TFormReportConvHistory>();
  report->OnStartReport = request.onStartReport;
  report->SetProjectName(request.projectName);
  report->SetHistoryFileName(request.historyFileName);
  report->SetPanelVersion(request.panelVersion);
  return report;
}

}  // namespace

// Each configuration or difference kind gets its own instance of the shared template. A new kind
// of panel report needs a line here, and its form must offer the members the template calls.
void RegisterConventionalReports(ReportRegistry& registry) {
  registry.registerConv(ConvReportKind::BrellPanel, makePanelReport<TFormReportConvPanel>);
  registry.registerConv(ConvReportKind::KorrPanel, makePanelReport<TFormReportKorrPanel>);
  registry.registerConv(ConvReportKind::BrellPanelDiff, makePanelReport<TFormDiffReportConvPanel>);
  registry.registerConv(ConvReportKind::KorrPanelDiff, makePanelReport<TFormDiffReportKorrPanel>);
  registry.registerConv(ConvReportKind::PanelStatus, makeStatusReport);
  registry.registerConvHistory(makeHistoryReport);
}
