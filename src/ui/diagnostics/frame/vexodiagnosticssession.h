#pragma once

#include "ui/diagnostics/frame/diagnosticshost.h"

// The diagnostics window's view of the real addressable session manager.
class TVexoDiagnosticsSession : public DiagnosticsSession {
 public:
  explicit TVexoDiagnosticsSession(TVexoSessionManager& aManager) : fManager(aManager) {}

  TConnectionStatusType ConnectionStatus() override { return fManager.SMConnectionStatus(); }
  QTimer& PanelStatusTimer() override { return fManager.PanelStatusTimer(); }
  TPanelStatus_UploadType PanelStatus_UploadType() override {
    return fManager.PanelStatus_UploadType();
  }
  void SetPanelStatus_UploadType(TPanelStatus_UploadType value) override {
    fManager.SetPanelStatus_UploadType(value);
  }
  void PanelDiagnostic_Upload(const TExecuteEvent& ExecuteEvent) override;
  void ShowStatusForm() override { fManager.ShowStatusForm(true); }
  TVexoPanel* DiagnosticPanel() override { return fManager.DiagnosticPanel(); }
  bool ChainInFlight() override { return fManager.ChainInFlight(); }
  void ClearDataReadyHandler() override;

 private:
  TVexoSessionManager& fManager;
};
