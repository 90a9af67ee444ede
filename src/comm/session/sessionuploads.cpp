// Live information read from a connected addressable panel for the diagnostics and mapping
// windows: the diagnostics upload (the panel record, the mapping errors and message counters
// of every loop, then every device the panel has configured or found) and the mapping upload
// (the panel record and the devices into the mapping panel). Every reply other than a record
// goes unchanged to the diagnostics, which decode it; this file only sequences the requests.

#include "comm/session/panelrecordcodec.h"
#include "comm/session/sessiontext.h"
#include "comm/session/vexosessionmanager.h"
#include "wire/vexo/vexobasecommunication.h"
#include "foundation/files/savefile.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// A loop's sixty-four message counters come four to a request.
constexpr int kCountersPerRequest = 4;
constexpr int kLastCounterRequest = 60;

}  // namespace

// ---- Diagnostics ----

void TVexoSessionManager::PanelDiagnostic_Upload(const TExecuteEvent& ExecuteEvent) {
  OnPanelDiagnostic_UploadReady = ExecuteEvent;
  BeginOperation(TSessionOperation::PanelDiagnostic_Upload,
                 [this] { OnStart_PanelDiagnostic_Upload(); });
}

void TVexoSessionManager::OnStart_PanelDiagnostic_Upload() {
  if (!WaitToStart(TSessionOperation::PanelDiagnostic_Upload) || !fCurrentLink ||
      !FDiagnosticPanel)
    return;
  FDevice_List_Process_Type = TDeviceListProcessType::dtDiagnostics;
  SetReplyHandler([this](const QByteArray& s) { OnDiagnosticPanelConfigReceived(s); });
  ShowInfo(sessionText("Reading Panel Configuration"));
  FDiagnosticPanel->DeleteAllDevices();
  fCurrentLink->PanelConfiguration_Upload(kPanelDest, 0, 0);
}

void TVexoSessionManager::OnDiagnosticPanelConfigReceived(const QByteArray& aStream) {
  ShowInfo(sessionText("Reading Panel Configuration") + sessionText(" Done"));
  if (FActualPanel && FActualPanel->PropPanel() && FDiagnosticPanel->PropPanel())
    FDiagnosticPanel->PropPanel()->setDatabase_Version(
        FActualPanel->PropPanel()->Database_Version());
  if (!LoadRecord([&] { records_->LoadPanelRecord(*FDiagnosticPanel, aStream); })) return;
  FLoopIndex = 1;
  SetReplyHandler([this](const QByteArray& s) { OnMappingErrorsReceived(s); });
  RequestMappingErrors();
}

void TVexoSessionManager::RequestMappingErrors() {
  ShowInfo(ProgressLine("Reading Mapping Errors", LoopTarget(), false));
  fCurrentLink->Get_Mapping_Errors_Record(static_cast<quint8>(FLoopIndex));
}

void TVexoSessionManager::OnMappingErrorsReceived(const QByteArray& aStream) {
  Dispatch(DiagnosticKind::MappingErrors, aStream);
  ++FLoopIndex;
  if (FLoopIndex <= FDiagnosticPanel->GetNumOfLoop()) {
    RequestMappingErrors();
    return;
  }
  ShowInfo(sessionText("Reading Mapping Errors") + sessionText(" Done"));
  FLoopIndex = 1;
  FMessageID = 0;
  SetReplyHandler([this](const QByteArray& s) { OnMessageCountersReceived(s); });
  RequestMessageCounters();
}

void TVexoSessionManager::RequestMessageCounters() {
  ShowInfo(ProgressLine("Reading Message Counters", LoopTarget(), false) +
           sessionText(" Device ") + QString::number(FMessageID + 1) + u'-' +
           QString::number(FMessageID + kCountersPerRequest));
  fCurrentLink->Get_Message_Counters_Record(static_cast<quint8>(FLoopIndex),
                                            static_cast<quint8>(FMessageID));
}

void TVexoSessionManager::OnMessageCountersReceived(const QByteArray& aStream) {
  Dispatch(DiagnosticKind::MessageCounters, aStream);
  FMessageID += kCountersPerRequest;
  if (FMessageID <= kLastCounterRequest) {
    RequestMessageCounters();
    return;
  }
  if (FLoopIndex < FDiagnosticPanel->GetNumOfLoop()) {
    ++FLoopIndex;
    FMessageID = 0;
    RequestMessageCounters();
    return;
  }
  ShowInfo(sessionText("Reading Message Counters") + sessionText(" Done"));
  FLoopIndex = 1;
  ShowInfo(sessionText("Reading Actual Devices") + sessionText("..."));
  RequestWalkDeviceList();
}

// ---- Mapping ----

void TVexoSessionManager::Mapping_Upload(const TExecuteEvent& ExecuteEvent) {
  OnMapping_UploadReady = ExecuteEvent;
  if (services_.statusWindow) services_.statusWindow->InitProgressBar();
  BeginOperation(TSessionOperation::Mapping_Upload, [this] { OnStart_Mapping_Upload(); });
}

void TVexoSessionManager::OnStart_Mapping_Upload() {
  FDevice_List_Process_Type = TDeviceListProcessType::dtMapping;
  if (!WaitToStart(TSessionOperation::Mapping_Upload) || !fCurrentLink || !FMappingPanel) return;
  SetReplyHandler([this](const QByteArray& s) { OnMappingStatusReceived(s); });
  fCurrentLink->Get_Status_Request();
}

void TVexoSessionManager::OnMappingStatusReceived(const QByteArray& aStream) {
  // The decision reads the status this reply brings, not the one the last poll left.
  Dispatch(DiagnosticKind::PanelStatus, aStream);
  PanelStatusSource* status = services_.panelStatus;
  if (status && status->MappingInProgress()) {
    const bool discovery =
        CurrentChannel == TChannel::Vexo_Tarn || CurrentChannel == TChannel::Vexo_Fennic;
    // Refused: nothing more is sent, the link is free again for the poll and the next
    // operation, and the operation's record ends refused. The mapping window expects no
    // completion here.
    AbortOperation(
        discovery
            ? sessionText("New Device Discovery in progress... Please try again later.") + u'\r' +
                  sessionText("Use \"Diagnostics -> Loop Status\" to monitor New Starts progress")
            : sessionText("Mapping in progress... Please try again later.") + u'\r' +
                  sessionText("Use \"Diagnostics -> Loop Status\" to monitor mapping progress"));
    return;
  }
  SetReplyHandler([this](const QByteArray& s) { OnMappingPanelConfigReceived(s); });
  fCurrentLink->PanelConfiguration_Upload(kPanelDest, 0, 0);
  ShowInfo(sessionText("Getting Panel Configuration"));
}

void TVexoSessionManager::OnMappingPanelConfigReceived(const QByteArray& aStream) {
  ShowInfo(sessionText("Panel Configuration Retrieved"));
  FMappingPanel->DeleteAllDevices();
  if (!LoadRecord([&] { records_->LoadPanelRecord(*FMappingPanel, aStream); })) return;
  FLoopIndex = 1;
  RequestWalkDeviceList();
}

// ---- The device walk ----

TVexoPanel* TVexoSessionManager::WalkTargetPanel() const {
  return FDevice_List_Process_Type == TDeviceListProcessType::dtMapping ? FMappingPanel
                                                                         : FDiagnosticPanel;
}

void TVexoSessionManager::RequestWalkDeviceList() {
  SetReplyHandler([this](const QByteArray& s) { OnDeviceListReceived(s); });
  fCurrentLink->Get_Valid_Device_List(static_cast<quint8>(FLoopIndex));
  ShowInfo(sessionText("Getting Valid Device List for Loop %d", FLoopIndex));
}

void TVexoSessionManager::OnDeviceListReceived(const QByteArray& aStream) {
  ReadValidDeviceList(aStream);
  if (FDeviceIndex < FActualOrConfiguredDeviceList.size()) {
    SetReplyHandler([this](const QByteArray& s) { OnActualDeviceReceived(s); });
    RequestWalkDevice(true);
    return;
  }
  ShowInfo(sessionText("No More Devices"));
  NextWalkLoop("no more loops left");
}

void TVexoSessionManager::RequestWalkDevice(bool first) {
  const int id = FActualOrConfiguredDeviceList[FDeviceIndex].toInt();
  fCurrentLink->Get_Device_Actual_Configuration(static_cast<quint8>(FLoopIndex),
                                                static_cast<quint16>(id));
  if (first)
    ShowInfo(sessionText("Getting Actual Device Loop %d Device Index %d", {FLoopIndex, id + 1}));
  else
    ShowInfo(sessionText("Getting Actual Device Loop %d Device Index %d of %d",
                         {FLoopIndex, FDeviceIndex + 1,
                          static_cast<int>(FActualOrConfiguredDeviceList.size())}));
}

void TVexoSessionManager::OnActualDeviceReceived(const QByteArray& aStream) {
  LoadActualDeviceRecord(aStream, WalkTargetPanel());
  ++FDeviceIndex;
  if (FDeviceIndex < FActualOrConfiguredDeviceList.size()) {
    RequestWalkDevice(false);
    return;
  }
  ShowInfo(sessionText("No More Devices"));
  NextWalkLoop("No more loops");
}

void TVexoSessionManager::NextWalkLoop(const char* lastLoopLine) {
  FDeviceIndex = 0;
  ++FLoopIndex;
  TVexoPanel* target = WalkTargetPanel();
  if (!target || FLoopIndex > target->GetNumOfLoop()) {
    ShowInfo(sessionText(lastLoopLine));
    FinishDeviceListProcess();
    return;
  }
  RequestWalkDeviceList();
}

void TVexoSessionManager::FinishDeviceListProcess() {
  CommStatusWindow* window = services_.statusWindow;
  // The copies of the device records the upload kept, written without a sync each.
  SyncRenamedFilesLater();
  // Every device is in, some perhaps only once asked again.
  SettleRecord(TOperationOutcome::Complete);
  if (FDevice_List_Process_Type == TDeviceListProcessType::dtMapping) {
    ShowInfo(sessionText("Mapping Upload Complete"));
    if (window) window->ProcessComplete(sessionText("Mapping Upload Complete"));
    const bool openedItself = fOperationStartStatus == TConnectionStatusType::ctDisconnected;
    FinishOperation(TSessionOperation::Mapping_Upload, [this, openedItself] {
      if (openedItself) ShowInfo(sessionText("Disconnected..."));
      SetReplyHandler(nullptr);
      if (OnMapping_UploadReady) OnMapping_UploadReady(this);
      ReportRecord();
    });
    return;
  }
  ShowInfo(sessionText("Reading Actual Devices") + sessionText(" Done"));
  if (window) window->ProcessComplete(sessionText("Diagnostics Upload Complete"));
  SetReplyHandler(nullptr);
  // A session the upload opened itself is closed by the main window on its message; the
  // diagnostics hear of the end at once either way.
  FinishOperation(TSessionOperation::PanelDiagnostic_Upload, [] {});
  if (OnPanelDiagnostic_UploadReady) OnPanelDiagnostic_UploadReady(this);
  ReportRecord();
}
