#pragma once

#include <functional>

#include "ui/diagnostics/frame/diagnosticshost.h"

// The diagnostics window's view of the real addressable session manager. The upload's end
// reaches the window from the operation's record, through the main window, which ends every
// addressable operation in one place: `aOwnUpload` hands it the window's `ended` as the
// upload starts.
class TVexoDiagnosticsSession : public DiagnosticsSession {
 public:
  TVexoDiagnosticsSession(TVexoSessionManager& aManager,
                          std::function<void(const TOperationEnded&)> aOwnUpload)
      : fManager(aManager), fOwnUpload(std::move(aOwnUpload)) {}

  TConnectionStatusType ConnectionStatus() override { return fManager.SMConnectionStatus(); }
  QTimer& PanelStatusTimer() override { return fManager.PanelStatusTimer(); }
  TPanelStatus_UploadType PanelStatus_UploadType() override {
    return fManager.PanelStatus_UploadType();
  }
  void SetPanelStatus_UploadType(TPanelStatus_UploadType value) override {
    fManager.SetPanelStatus_UploadType(value);
  }
  void PanelDiagnostic_Upload(const TOperationEnded& ended) override;
  void ShowStatusForm() override { fManager.ShowStatusForm(true); }
  TVexoPanel* DiagnosticPanel() override { return fManager.DiagnosticPanel(); }
  bool ChainInFlight() override { return fManager.ChainInFlight(); }
  void ClearDataReadyHandler() override;

 private:
  TVexoSessionManager& fManager;
  std::function<void(const TOperationEnded&)> fOwnUpload;
};
