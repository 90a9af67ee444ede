#include "ui/diagnostics/frame/vexodiagnosticssession.h"

#include "wire/vexo/vexobasecommunication.h"

void TVexoDiagnosticsSession::PanelDiagnostic_Upload(const TOperationEnded& ended) {
  if (fOwnUpload) fOwnUpload(ended);
  // No completion event: it would fire only for an upload that completed, and before the
  // session it opened by itself is closed.
  fManager.PanelDiagnostic_Upload({});
}

void TVexoDiagnosticsSession::ClearDataReadyHandler() {
  if (TVexoBaseCommunication* link = fManager.CurrentLink()) link->OnDataReady = nullptr;
}
