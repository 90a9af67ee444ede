// The main window's part in the reports: the launchers through which the panel objects open
// their report forms.
#include "model/panels/base/panelservices.h"
#include "model/panels/vexo/vexoreportlauncher.h"
#include "reports/launch/reportlauncher.h"
#include "ui/shell/zorvikform.h"

void TFormZorvik::InstallReportLaunchers() {
  fReportLauncher = std::make_unique<ReportLauncher>(this);
  setPanelReportLauncher(fReportLauncher.get());
  setVexoReportLauncher(fReportLauncher.get());
}

void TFormZorvik::RemoveReportLaunchers() {
  if (panelReportLauncher() == fReportLauncher.get()) setPanelReportLauncher(nullptr);
  if (vexoReportLauncher() == fReportLauncher.get()) setVexoReportLauncher(nullptr);
  fReportLauncher.reset();
}
