/*
 * Connects the list reports and their filter dialogs to the report registry. Each maker creates a
 * report, turns the request's filter fields into a row filter, and passes the report to setInputs
 * for the header texts and the data file. A request that is not marked as filtered has its filter
 * values ignored, even when they are filled in. The finished report goes to the caller as a
 * ReportForm it owns.
 */
#include "reports/vexo/vexolistreportmakers.h"

#include <memory>

#include "model/panels/vexo/vexopanel.h"
#include "reports/filters/devicestatusfilter.h"
#include "reports/filters/historyfilter.h"
#include "reports/filters/sensitivityfilter.h"
#include "reports/launch/reportregistry.h"
#include "reports/vexo/vexodevicereports.h"
#include "reports/vexo/vexohistoryreports.h"

namespace {

// A dialog made at its first use and kept with its choices while the registry lives.
template <class Dialog, class Choice>
std::function<bool(Choice&)> keptDialog() {
  // std::function needs a copyable callable, which a captured unique_ptr would prevent; through
  // the shared_ptr, copies of the function also use one and the same dialog.
  auto dialog = std::make_shared<std::unique_ptr<Dialog>>();
  return [dialog](Choice& choice) {
    if (!*dialog) *dialog = std::make_unique<Dialog>();
    return (*dialog)->Execute(choice);
  };
}

// The inputs every list report takes, in the order its dataset needs them: the filters are
// given before the data file is read.
template <class Report>
void setInputs(Report& report, const VexoReportRequest& request) {
  report.OnStartReport = request.onStartReport;
  report.SetFilterText(request.filterLabel);
  report.SetProjectName(request.projectName);
  // The header names the panel, not the file its records were read into.
  if (request.panel) report.SetPanelName(request.panel->GetPanelName());
  // This loads the records and raises if the file cannot be read; the maker's unique_ptr then
  // destroys the unfinished report.
  report.SetDataFileName(request.fileName);
  report.SetPanelVersion(request.panelVersion);
}

QString filterOf(const VexoReportRequest& request) {
  // An empty expression makes SetFilter keep every row.
  return request.filtered ? request.filter : QString();
}

std::unique_ptr<ReportForm> makeHistory(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormReportVexoHistory>();
  report->SetStateFilter(request.filtered ? request.stateFilter : QString());
  // A null QDate switches the date test off, as an empty state does for the state test.
  report->SetFromDate(request.filtered ? request.fromDate : QDate());
  setInputs(*report, request);
  return report;
}

std::unique_ptr<ReportForm> makeWalkTest(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormReportVexoWalkTest>();
  report->SetFilter(filterOf(request), request.filtered ? request.fromDate : QDate());
  setInputs(*report, request);
  return report;
}

std::unique_ptr<ReportForm> makeDeviceStatus(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormReportVexoDeviceStatus>();
  report->SetFilter(filterOf(request));
  setInputs(*report, request);
  return report;
}

std::unique_ptr<ReportForm> makeSensitivity(const VexoReportRequest& request) {
  auto report = std::make_unique<TFormReportVexoSensitivity>();
  report->SetFilter(filterOf(request));
  // COLifeText looks devices up through this pointer while the report prints, so the panel must
  // outlive the printing.
  report->fPanel = request.panel;
  setInputs(*report, request);
  return report;
}

}  // namespace

void RegisterVexoListReports(ReportRegistry& registry) {
  registry.registerVexo(VexoReportKind::History, makeHistory);
  registry.registerVexo(VexoReportKind::WalkTest, makeWalkTest);
  registry.registerVexo(VexoReportKind::DeviceStatus, makeDeviceStatus);
  registry.registerVexo(VexoReportKind::Sensitivity, makeSensitivity);
  // This dialog is destroyed when the call returns, so the user's selection has to travel in
  // `choice`; the three below keep their dialog between calls.
  registry.historyFilter = [](THistoryFilterChoice& choice) {
    TFormHistoryFilter dialog;
    return dialog.Execute(choice);
  };
  registry.walkTestFilter = keptDialog<TFormWalkTestFilter, THistoryFilterChoice>();
  registry.deviceStatusFilter = keptDialog<TFormDeviceStatusFilter, TDeviceStatusFilterChoice>();
  registry.sensitivityFilter = keptDialog<TFormSensitivityFilter, TSensitivityFilterChoice>();
}
