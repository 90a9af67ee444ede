/*
 * Holds the process-wide pointers through which panel code reaches the shell, the status model and
 * the report launcher; each getter gives what was last installed, and passing nullptr withdraws
 * it.
 */
#include "model/panels/base/panelservices.h"

namespace {

PanelShell* gShell = nullptr;
PanelStatusModel* gStatus = nullptr;
PanelReportLauncher* gReports = nullptr;

}  // namespace

PanelShell* panelShell() { return gShell; }
void setPanelShell(PanelShell* shell) { gShell = shell; }
PanelStatusModel* panelStatusModel() { return gStatus; }
void setPanelStatusModel(PanelStatusModel* status) { gStatus = status; }
PanelReportLauncher* panelReportLauncher() { return gReports; }
void setPanelReportLauncher(PanelReportLauncher* launcher) { gReports = launcher; }
