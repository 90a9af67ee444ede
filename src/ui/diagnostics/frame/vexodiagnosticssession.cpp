#include "ui/diagnostics/frame/vexodiagnosticssession.h"

#include "wire/vexo/vexobasecommunication.h"

void TVexoDiagnosticsSession::PanelDiagnostic_Upload(const TExecuteEvent& ExecuteEvent) {
  fManager.PanelDiagnostic_Upload(ExecuteEvent);
}

void TVexoDiagnosticsSession::ClearDataReadyHandler() {
  if (TVexoBaseCommunication* link = fManager.CurrentLink()) link->OnDataReady = nullptr;
}
