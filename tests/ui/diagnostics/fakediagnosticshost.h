#pragma once

// A main window and an addressable session as the diagnostics window sees them, for the tests of
// the window and its pages.

#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

#include "ui/diagnostics/frame/diagnosticshost.h"

class FakeSession : public DiagnosticsSession {
 public:
  TConnectionStatusType ConnectionStatus() override { return status; }
  QTimer& PanelStatusTimer() override { return timer; }
  TPanelStatus_UploadType PanelStatus_UploadType() override { return uploadType; }
  void SetPanelStatus_UploadType(TPanelStatus_UploadType value) override { uploadType = value; }
  // As the session manager: a disconnected session starts nothing (the user declined to
  // connect); a connected one keeps the window's end until the upload ends.
  void PanelDiagnostic_Upload(const TOperationEnded& ended) override {
    ++uploads;
    if (status == TConnectionStatusType::ctConnected) {
      pending = ended;
      inFlight = true;
    }
  }
  void ShowStatusForm() override { ++statusForms; }
  TVexoPanel* DiagnosticPanel() override { return diagnosticPanel; }
  bool ChainInFlight() override { return inFlight; }
  void ClearDataReadyHandler() override { ++handlerClears; }

  void complete() { end(TOperationOutcome::Complete); }
  void end(TOperationOutcome outcome) {
    inFlight = false;
    TOperationEnded ended = std::move(pending);
    pending = nullptr;
    TOperationRecord record;
    record.operation = TSessionOperation::PanelDiagnostic_Upload;
    record.outcome = outcome;
    ended(record);
  }

  TConnectionStatusType status = TConnectionStatusType::ctConnected;
  QTimer timer;
  TPanelStatus_UploadType uploadType = TPanelStatus_UploadType::ptStatusOnly;
  TOperationEnded pending;
  bool inFlight = false;
  int uploads = 0;
  int statusForms = 0;
  int handlerClears = 0;
  TVexoPanel* diagnosticPanel = nullptr;
};

class FakeHost : public DiagnosticsHost {
 public:
  TPanelBase* Panel() const override { return current; }
  TVexoPanel* DiagnosticPanel() const override { return diagnostic; }
  DiagnosticsSession& DiagnosticsSessionManager() override { return session; }
  void Connect_Disconnect() override { ++connects; }
  void EnableCommunicationGUI(bool aEnable) override { enables.push_back(aEnable); }
  void TranslateListview(QTreeWidget& aList) override { translatedLists << aList.objectName(); }
  TAuthority CurrentAuthority() const override { return authority; }

  TPanelBase* current = nullptr;
  TVexoPanel* diagnostic = nullptr;
  TAuthority authority = TAuthority::Administrator;
  FakeSession session;
  int connects = 0;
  std::vector<bool> enables;
  QStringList translatedLists;  // object names, in the order translated
};
