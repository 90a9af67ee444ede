// Writing a project's panel to an addressable panel: the project is first checked against
// what the panel's database version can take, then sent record by record, each one sent from
// the acknowledgement of the one before: the panel record, the internal-point ranges and the
// panel-internal points, per loop the devices and the removal of devices the project no
// longer has, the off-premises defaults, the IP reporting records, the dialer and the user
// keys. The panel keeps what it acknowledged; there is no rollback.

#include "comm/session/configurationvalidation.h"
#include "comm/session/panelrecordcodec.h"
#include "comm/session/sessiontext.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/files/savefile.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "wire/vexo/vexobasecommunication.h"
#include "wire/vexo/vexomainwindow.h"

namespace {

constexpr quint32 kIPAccounts = 8;

}  // namespace

void TVexoSessionManager::Configuration_Download(const TExecuteEvent& ExecuteEvent) {
  OnConfiguration_DownloadReady = ExecuteEvent;
  BeginOperation(TSessionOperation::Configuration_Download,
                 [this] { OnStart_Configuration_Download(); });
}

void TVexoSessionManager::ReportValidationError(int number, const QString& text) {
  ShowInfo(sessionText("Error :  ") + QString::number(number));
  ShowInfo(text);
}

void TVexoSessionManager::OnStart_Configuration_Download() {
  if (!WaitToStart(TSessionOperation::Configuration_Download) || !fCurrentLink) return;
  ShowInfo(sessionText("Connection Complete"));
  CommStatusWindow* window = services_.statusWindow;
  if (window) window->SetWindowDisplay(sessionText("Configuration Errors"), true);
  QStringList findings;
  QStringList saved;
  try {
    FExpectedPanel->CalcCorrelationInputCount();
    if (window) {
      saved = window->LogLines();
      window->AddLogMessages({});
    }
    ShowInfo(sessionText("Please wait Validation Processing... "));
    findings = TConfigurationValidation(*FExpectedPanel).Run();
  } catch (const QuenbyError& e) {
    // A check that cannot be made refuses the write: nothing unchecked goes to the panel.
    findings << e.text();
  }
  for (int i = 0; i < findings.size(); ++i) ReportValidationError(i + 1, findings[i]);
  if (!findings.isEmpty()) {
    if (window) {
      window->SetErrorCount(static_cast<int>(findings.size()));
      window->ProcessComplete(sessionText("Validation is completed."));
      window->SetBlockMsg(true);
    }
    if (SessionMainWindow* main = services_.mainWindow) {
      main->btnConnectClick();
      main->EnableDisableItems(true);
    }
    // The findings are in the window's log; nothing more is said.
    EndRecord(TOperationOutcome::Refused);
    return;
  }
  if (window) {
    window->SetWindowDisplay(sessionText("Communication Status"), false);
    window->AddLogMessages(saved);
  }
  SetReplyHandler([this](const QByteArray&) { OnPanelConfigAcknowledged(); });
  FDevice_List_Process_Type = TDeviceListProcessType::dtDownload;
  ShowInfo(sessionText("Sending Panel Configuration"));
  fRecord.reachedPanel = true;
  SendConfigurationRecord(kPanelDest, 0, 0, [this] { return records_->PanelRecord(*FExpectedPanel); });
}

bool TVexoSessionManager::SendConfigurationRecord(quint8 toDest, quint8 loop, quint16 deviceID,
                                                  const std::function<QByteArray()>& build) {
  QByteArray record;
  try {
    if (!records_) throw QuenbyError(sessionText("Configuration records cannot be built"));
    record = build();
  } catch (const QuenbyError& e) {
    AbortOperation(e.text());
    return false;
  }
  if (fCurrentLink) fCurrentLink->ConfigurationDownload(toDest, record, loop, deviceID);
  return true;
}

void TVexoSessionManager::OnPanelConfigAcknowledged() {
  ShowInfo(sessionText("Panel Configuration Acknowledged"));
  SetReplyHandler([this](const QByteArray& s) { OnWriteInternalPointRange(s); });
  ShowInfo(sessionText("Sending Internal PointRange for Category %d", 0));
  // A panel without categories has no internal points to write: on with loop 1.
  if (!StartInternalPointRanges()) {
    NoteLoop0NotTransferred("Loop 0 points were not written: the internal points of a %s panel "
                            "at database version %s are not known.");
    RequestValidDeviceList([this](const QByteArray& s) { OnWriteValidDeviceList(s); },
                           "Getting Valid Device List for Loop %d");
  }
}

void TVexoSessionManager::OnWriteInternalPointRange(const QByteArray& aStream) {
  if (!InternalPointRangesDone(aStream,
                               [this](const QByteArray& s) { OnWriteValidDeviceList(s); },
                               "Getting Valid Device List for Loop %d"))
    return;
  SetReplyHandler([this](const QByteArray&) { OnLoop0PointAcknowledged(); });
  ShowInfo(sessionText("Downloading Loop %d, Device %d", {FLoopIndex, FAddress}));
  SendLoop0Point();
}

void TVexoSessionManager::SendLoop0Point() {
  SendConfigurationRecord(kDeviceDest, 0, static_cast<quint16>(FAddress), [this] {
    return records_->Loop0PointRecord(*FExpectedPanel, FCategoryID, FAddress, FDeviceIndex,
                                      FAddress == 0);
  });
}

void TVexoSessionManager::OnLoop0PointAcknowledged() {
  ShowInfo(sessionText("Device Configuration Loop %d, Address %d acknowledged",
                       {FLoopIndex, FAddress}));
  const int category = FCategoryID;
  if (NextLoop0Point()) {
    ShowInfo(sessionText(category == FCategoryID ? "Send Device Configuration for Loop %d, Address %d"
                                                 : "Sending Device Configuration for Loop %d, Address %d",
                         {FLoopIndex, FAddress}));
    SendLoop0Point();
    return;
  }
  RequestValidDeviceList([this](const QByteArray& s) { OnWriteValidDeviceList(s); },
                         "Getting Valid Device List for Loop %d");
}

bool TVexoSessionManager::InternalPointRangesDone(const QByteArray& aStream,
                                                  const TDataReadyEvent& listHandler,
                                                  const char* listLine) {
  StoreInternalPointRange(aStream);
  if (NextInternalPointRange()) return false;
  if (Loop0PointPending()) return true;
  // No category has points: on with loop 1.
  FLoopIndex = 1;
  RequestValidDeviceList(listHandler, listLine);
  return false;
}

void TVexoSessionManager::RequestValidDeviceList(const TDataReadyEvent& handler,
                                                 const char* line) {
  SetReplyHandler(handler);
  if (fCurrentLink) fCurrentLink->Get_Valid_Device_List(static_cast<quint8>(FLoopIndex));
  ShowInfo(sessionText(line, FLoopIndex));
}

void TVexoSessionManager::OnWriteValidDeviceList(const QByteArray& aStream) {
  ReadValidDeviceList(aStream);
  if (FDeviceIndex < FExpectedPanel->GetNumDevices(FLoopIndex)) {
    SetReplyHandler([this](const QByteArray&) { OnDeviceConfigAcknowledged(); });
    SendDeviceRecord();
    return;
  }
  DevicesWritten();
}

void TVexoSessionManager::SendDeviceRecord() {
  TPropDevice* device = FExpectedPanel->GetDevice(FLoopIndex, FDeviceIndex);
  const int address = device->Device_Address();
  const bool sent = SendConfigurationRecord(
      kDeviceDest, static_cast<quint8>(FLoopIndex), static_cast<quint16>(address - 1),
      [this, device] {
        return records_->DeviceRecord(*FExpectedPanel, *device, ActualDatabaseVersion());
      });
  if (!sent) return;
  // The acknowledgement names the same device as the record sent: a technician finds the
  // device a write stopped at from the log.
  ShowInfo(sessionText("Sending Device Configuration Loop %d Device Index %d",
                       {FLoopIndex, address}));
}

void TVexoSessionManager::OnDeviceConfigAcknowledged() {
  TPropDevice* device = FExpectedPanel->GetDevice(FLoopIndex, FDeviceIndex);
  ShowInfo(sessionText("Device Configuration Loop %d Device Index %d Acknowledged",
                       {FLoopIndex, device ? device->Device_Address() : FDeviceIndex + 1}));
  ++FDeviceIndex;
  if (FDeviceIndex < FExpectedPanel->GetNumDevices(FLoopIndex)) {
    SendDeviceRecord();
    return;
  }
  DevicesWritten();
}

void TVexoSessionManager::DevicesWritten() {
  if (FConfiguredDeviceList.isEmpty()) {
    NextWriteLoop();
    return;
  }
  FRemoveDeviceID = 0;
  DeleteRemovedDevices();
}

void TVexoSessionManager::DeleteRemovedDevices() {
  // The panel's configured devices that the project's loop no longer has are overwritten
  // with a blank record, one at a time.
  for (; FRemoveDeviceID < FConfiguredDeviceList.size(); ++FRemoveDeviceID) {
    const int id = FConfiguredDeviceList[FRemoveDeviceID].toInt();
    if (FExpectedPanel->FindDevice(FLoopIndex, id + 1)) continue;
    FRemovingDevice = true;
    SetReplyHandler([this](const QByteArray&) { OnDeviceDeleteAcknowledged(); });
    const int loop = FLoopIndex;
    if (!SendConfigurationRecord(kDeviceDest, static_cast<quint8>(loop), static_cast<quint16>(id),
                                 [this, loop, id] {
                                   return records_->RemovedDeviceRecord(
                                       *FExpectedPanel, loop, id + 1, ActualDatabaseVersion());
                                 }))
      return;
    ShowInfo(sessionText("Deleting Device Configuration Loop %d Device Index %d", {loop, id + 1}));
    return;
  }
  NextWriteLoop();
}

void TVexoSessionManager::OnDeviceDeleteAcknowledged() {
  ++FRemoveDeviceID;
  DeleteRemovedDevices();
}

void TVexoSessionManager::NextWriteLoop() {
  FDeviceIndex = 0;
  FRemovingDevice = false;
  ++FLoopIndex;
  if (FLoopIndex > FExpectedPanel->GetNumOfLoop()) {
    ShowInfo(sessionText("No more loops"));
    SetReplyHandler([this](const QByteArray&) { OnOPAcknowledged(); });
    SendConfigurationRecord(kOPDest, 0, 0, [this] { return records_->OPRecord(*FExpectedPanel); });
    return;
  }
  RequestValidDeviceList([this](const QByteArray& s) { OnWriteValidDeviceList(s); },
                         "Getting Valid Device List for Loop %d");
}

void TVexoSessionManager::OnOPAcknowledged() {
  ShowInfo(sessionText("OP Notification Acknowledged"));
  SetReplyHandler([this](const QByteArray&) { OnOHAcknowledged(); });
  FOHReceiverCurrentIndex = 1;
  if (ActualDatabaseVersion() > 14)
    ShowInfo(sessionText("Sending OH Notification for IP Account %d.", 1));
  else
    ShowInfo(sessionText("Sending OH Notification."));
  SendOHRecord();
}

void TVexoSessionManager::SendOHRecord() {
  // The loop byte carries the account the record is for.
  const int account = static_cast<int>(FOHReceiverCurrentIndex);
  SendConfigurationRecord(kOHDest, static_cast<quint8>(account), 0,
                          [this, account] { return records_->OHRecord(*FExpectedPanel, account); });
}

void TVexoSessionManager::OnOHAcknowledged() {
  if (FOHReceiverCurrentIndex < kIPAccounts && ActualDatabaseVersion() > 14) {
    ShowInfo(sessionText("OH Receiver Acknowledged for IP Account %d.",
                         static_cast<int>(FOHReceiverCurrentIndex)));
    ++FOHReceiverCurrentIndex;
    ShowInfo(sessionText("Sending OH Notification for IP Account %d.",
                         static_cast<int>(FOHReceiverCurrentIndex)));
    SendOHRecord();
    return;
  }
  ShowInfo(sessionText("OH Receiver Acknowledged"));
  SetReplyHandler([this](const QByteArray&) { OnDACTAcknowledged(); });
  ShowInfo(sessionText("Sending DACT Configuration"));
  SendConfigurationRecord(kDACTDest, 0, 0, [this] { return records_->DACTRecord(*FExpectedPanel); });
}

void TVexoSessionManager::OnDACTAcknowledged() {
  ShowInfo(sessionText("DACT Configuration Acknowledged"));
  if (ActualDatabaseVersion() <= 13) {
    FinishConfigurationDownload();
    return;
  }
  FUserKeyIndex = 0;
  fRunRestarts = 0;
  SetReplyHandler([this](const QByteArray&) { OnUserKeyAcknowledged(); });
  ShowInfo(sessionText("Sending User Key %d Configuration", 1));
  SendUserKeyRecord();
}

void TVexoSessionManager::SendUserKeyRecord() {
  const int index = FUserKeyIndex;
  SendConfigurationRecord(kUserKeyDest, 0, 0,
                          [this, index] { return records_->UserKeyRecord(*FExpectedPanel, index); });
}

void TVexoSessionManager::OnUserKeyAcknowledged() {
  // The user-key records carry no number: the panel stores the n-th of a run as key n.
  if (fCurrentLink->RequestResent()) {
    RestartUnnumberedRun([this] {
      FUserKeyIndex = 0;
      SetReplyHandler([this](const QByteArray&) { OnUserKeyAcknowledged(); });
      ShowInfo(sessionText("Sending User Key %d Configuration", 1));
      SendUserKeyRecord();
    });
    return;
  }
  ShowInfo(sessionText("User Key %d Configuration Acknowledged", FUserKeyIndex + 1));
  ++FUserKeyIndex;
  if (FUserKeyIndex >= FExpectedPanel->NumUserKey()) {
    SetReplyHandler(nullptr);
    FinishConfigurationDownload();
    return;
  }
  ShowInfo(sessionText("Sending User Key %d Configuration", FUserKeyIndex + 1));
  SendUserKeyRecord();
}

void TVexoSessionManager::FinishConfigurationDownload() {
  if (fCurrentLink) fCurrentLink->EndWriteToPanel();
  // Every record is acknowledged: what the disconnect after it does changes nothing of that.
  SettleRecord(TOperationOutcome::Complete);
  // The record copies the write kept, written without a sync each.
  SyncRenamedFilesLater();
  FinishOperation(TSessionOperation::Configuration_Download,
                  [this] { OnCDDisconnectFromPanelReady(this); });
}

void TVexoSessionManager::OnCDDisconnectFromPanelReady(QObject*) {
  ShowInfo(sessionText("Disconnected..."));
  if (!fLoop0Notice.isEmpty()) ShowInfo(fLoop0Notice);
  SetReplyHandler(nullptr);
  if (services_.statusWindow) services_.statusWindow->ProcessComplete(QString());
  if (services_.mainWindow) services_.mainWindow->EnableCommunicationGUI(true);
  // The session closed under an operation still waiting for replies: it was cut.
  if (RecordOpen() && fRecord.Running() && !ChainInFlight() &&
      fSMConnectionStatus == TConnectionStatusType::ctDisconnected)
    SettleRecord(TOperationOutcome::Cut, sessionText("Disconnected..."));
  if (OnConfiguration_DownloadReady && fRecord.Complete()) {
    try {
      OnConfiguration_DownloadReady(this);
      OnConfiguration_DownloadReady = nullptr;
    } catch (const QuenbyError&) {
      // The completion's own failure does not undo a complete write.
    }
  }
  ReportRecord();
}

void TVexoSessionManager::SettleRecord(TOperationOutcome outcome, const QString& reason) {
  if (!RecordOpen() || !fRecord.Running()) return;
  fRecord.outcome = outcome;
  fRecord.reason = reason;
}

void TVexoSessionManager::ReportRecord() {
  if (!RecordOpen() || fRecord.Running()) return;
  fRecordReported = true;
  if (services_.statusWindow) services_.statusWindow->OperationOver();
  if (services_.mainWindow) services_.mainWindow->OperationEnded(fRecord);
}

void TVexoSessionManager::AbortOperation(const QString& why, bool popup) {
  fSessionError = true;
  fPolling = false;
  SetReplyHandler(nullptr);
  SyncRenamedFilesLater();
  ShowInfo(why, popup);
  if (popup && RecordOpen() && fRecord.Running()) fRecord.told = true;
  if (services_.statusWindow) services_.statusWindow->ProcessComplete(QString());
  // The windows that waited for the operation take commands again.
  if (services_.mainWindow) services_.mainWindow->EnableCommunicationGUI(true);
  // Only an operation that opened the session itself closes it: the start status of an
  // operation that does not record it (a status poll) is that of an older one.
  if (fOpensItsSession && fOperationStartStatus == TConnectionStatusType::ctDisconnected)
    PostMainWindowMessage(WM_SESSION_DISCONNECT);
  EndRecord(TOperationOutcome::Refused, why);
}
