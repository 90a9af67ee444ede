// The session manager's frame: link selection, the connection check, the busy wait, the
// progress lines and the status poll.

#include "comm/session/vexosessionmanager.h"

#include <utility>

#include "wire/port/seriallinkport.h"
#include "wire/port/tcplinkport.h"
#include "comm/session/sessionlinkpanel.h"
#include "comm/session/sessiontext.h"
#include "comm/session/vexopanelrecordcodec.h"
#include "wire/vexo/vexodialercommunication.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "wire/vexo/vexotcpipcommunication.h"
#include "wire/vexo/vexomainwindow.h"
#include "foundation/files/savefile.h"
#include "foundation/files/tracewriter.h"
#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

TVexoBaseCommunication* gCurrentLink = nullptr;

template <class Port, class Link>
TVexoSessionManager::LinkParts makeLink() {
  TVexoSessionManager::LinkParts parts;
  parts.port = std::make_unique<Port>();
  parts.link = std::make_unique<Link>(parts.port.get());
  return parts;
}

}  // namespace

TVexoBaseCommunication* CurrentVexoLink() { return gCurrentLink; }

const TOperationFrame& OperationFrame(TSessionOperation operation) {
  using O = TSessionOperation;
  using C = TSessionClosing;
  static const TOperationFrame kFrames[] = {
      {O::Configuration_Download, true, true, true, "Starting Configuration Write To Panel", true,
       C::MainWindowDisconnect, true},
      {O::Configuration_Upload, true, true, true, "Starting Configuration Read From Panel", true,
       C::ReadDisconnectMessage, true},
      {O::PanelStatus_Upload, false, false, false, "", false, C::Never, false},
      {O::PanelDiagnostic_Upload, false, true, false, "Checking Connection...", true,
       C::DisconnectMessage, true},
      {O::Mapping_Upload, true, true, true, "Begin Mapping Upload", true, C::MainWindowDisconnect,
       true},
      {O::History_Report, false, true, true, "Checking Connection...", true,
       C::MainWindowDisconnect, false},
      {O::WalkTest_Report, false, true, true, "Checking Connection...", true,
       C::MainWindowDisconnect, false},
      {O::DeviceStatus_Report, false, true, true, "Checking Connection...", true,
       C::MainWindowDisconnect, false},
      {O::DeviceSensitivity_Report, false, true, true, "Checking Connection...", true,
       C::MainWindowDisconnect, false},
      {O::AnalogSystemStatus_Report, false, false, false, "", true, C::Never, false},
  };
  for (const TOperationFrame& frame : kFrames)
    if (frame.operation == operation) return frame;
  throw QuenbyError(QStringLiteral("Unknown session operation %1").arg(static_cast<int>(operation)));
}

TVexoSessionManager::TVexoSessionManager(QObject* owner)
    : QObject(owner),
      records_(&VexoPanelRecordCodec::Instance()),
      linkPanel_(std::make_unique<SessionLinkPanel>()) {
  factories_[TConnectionType::ctModem] = makeLink<SerialLinkPort, TVexoDialerCommunication>;
  factories_[TConnectionType::ctComPort] = makeLink<SerialLinkPort, TVexoSerialCommunication>;
  factories_[TConnectionType::ctTcpIp] = makeLink<TcpLinkPort, TVexoTcpIpCommunication>;
  connect(&FPanelStatusTimer, &QTimer::timeout, this,
          &TVexoSessionManager::PanelStatusTimerTimer);
}

TVexoSessionManager::~TVexoSessionManager() {
  FPanelStatusTimer.stop();
  FinishTraceWrites();
  for (auto& [type, parts] : links_)
    if (parts.link.get() == gCurrentLink) gCurrentLink = nullptr;
}

void TVexoSessionManager::SetLinkFactory(TConnectionType type, LinkFactory factory) {
  factories_[type] = std::move(factory);
}

TVexoBaseCommunication* TVexoSessionManager::LinkOf(TConnectionType type) const {
  const auto found = links_.find(type);
  return found == links_.end() ? nullptr : found->second.link.get();
}

void TVexoSessionManager::SelectCommunication() {
  if (!FExpectedPanel || !FExpectedPanel->PropPanel()) return;
  const TConnectionType type = FExpectedPanel->PropPanel()->Connection_Type();
  if (!LinkOf(type)) {
    const auto factory = factories_.find(type);
    if (factory == factories_.end() || !factory->second) return;
    LinkParts parts = factory->second();
    if (!parts.link) return;
    if (auto* modem = dynamic_cast<TVexoDialerCommunication*>(parts.link.get());
        modem && services_.modemStatus)
      modem->SetTapiStatus(services_.modemStatus);
    links_[type] = std::move(parts);
  }
  fCurrentLink = LinkOf(type);
  gCurrentLink = fCurrentLink;
}

void TVexoSessionManager::ShowInfo(const QString& aMsg, bool aPopupMsg) {
  if (fCurrentLink) fCurrentLink->ShowDisplayInfo(aMsg, aPopupMsg);
}

void TVexoSessionManager::ShowStatusForm(bool ShowIt) {
  if (services_.statusWindow) services_.statusWindow->ShowStatusForm(ShowIt);
}

void TVexoSessionManager::AutoAnswer() {
  if (fCurrentLink) fCurrentLink->AutoAnswer();
}

void TVexoSessionManager::HangUp() {
  if (fCurrentLink) fCurrentLink->HangUp();
}

void TVexoSessionManager::SetReplyHandler(const TDataReadyEvent& handler) {
  if (!fCurrentLink) return;
  if (!handler) {
    fCurrentLink->OnDataReady = nullptr;
    return;
  }
  // A reply that cannot be handled ends its operation with the reason: left in flight, the
  // chain would hold the link busy for every later operation. A connect still under way is
  // left to the link, which ends it as a failed connect.
  // The status poll repeats every few seconds: a reply it cannot handle for the same reason
  // as at the last refresh is not popped up again.
  const auto unhandled = [this](const QString& reason) {
    const QString why = sessionText("The panel's reply could not be handled: ") + reason;
    const bool again = fPolling && why == fLastPollFault;
    if (fPolling) fLastPollFault = why;
    AbortOperation(why, !again);
  };
  fCurrentLink->OnDataReady = [this, handler, unhandled](const QByteArray& aStream) {
    // What the reply brings, and what its operation's end keeps of it, is the panel's report,
    // kept in the project's panel.
    const TUserHold::RecordingPanelReport recording(
        FExpectedPanel ? FExpectedPanel->DocumentFileName() : QString());
    try {
      handler(aStream);
    } catch (const QuenbyError& e) {
      if (fSMConnectionStatus == TConnectionStatusType::ctTryingToConnect) throw;
      unhandled(e.text());
    } catch (const std::exception& e) {
      if (fSMConnectionStatus == TConnectionStatusType::ctTryingToConnect) throw;
      unhandled(QString::fromLocal8Bit(e.what()));
    }
  };
}

void TVexoSessionManager::Dispatch(DiagnosticKind kind, const QByteArray& stream) {
  if (services_.diagnostics) services_.diagnostics->DispatchDiagnosticStream(kind, stream);
}

QString TVexoSessionManager::PanelName() const {
  return FExpectedPanel && FExpectedPanel->PropPanel() ? FExpectedPanel->PropPanel()->Panel_Name()
                                                       : QString();
}

QString TVexoSessionManager::ProgressLine(const char* what, const QString& target,
                                         bool done) const {
  QString line = sessionText(what) + sessionText(" for ") + target;
  if (done) line += sessionText(" Done");
  return line;
}

QString TVexoSessionManager::LoopTarget() const {
  return sessionText(" Loop ") + QString::number(FLoopIndex);
}

int TVexoSessionManager::ActualDatabaseVersion() const {
  if (!FActualPanel || !FActualPanel->PropPanel()) return 0;
  return FActualPanel->PropPanel()->Database_Version().trimmed().toInt();
}

// ---- Operation frame ----

bool TVexoSessionManager::ChainInFlight() const {
  return fCurrentLink && fCurrentLink->OnDataReady;
}

void TVexoSessionManager::CheckConnection(const std::function<void()>& aEvent) {
  if (fSMConnectionStatus == TConnectionStatusType::ctConnected) {
    aEvent();
    return;
  }
  // A connect under way (the Connect button's, or the session opened again after a write)
  // cannot take this operation along, and a second connect would not start: the operation
  // would never begin, with nothing said. It is said instead, as the Connect button says it.
  if (fSMConnectionStatus == TConnectionStatusType::ctTryingToConnect) {
    prompt().information(sessionText("Trying to connect. Please Wait..."));
    if (OnCloseCommunication) OnCloseCommunication();
    EndRecord(TOperationOutcome::Cancelled, sessionText("Trying to connect. Please Wait..."));
    return;
  }
  SessionMainWindow* window = services_.mainWindow;
  const QString hint =
      window && window->CurrentPanelConnectionType() == TConnectionType::ctComPort
          ? sessionText("Set the \"RS232 CU Enable\" option on the panel before communicating")
          : QString();
  ShowStatusForm(false);
  const Prompt::Button answer = prompt().messageWithHint(
      Prompt::Kind::Information, {},
      sessionText("Not connected to the panel, would you like to connect?"),
      Prompt::Yes | Prompt::No, Prompt::Yes, hint);
  if (answer == Prompt::Yes) {
    if (window) window->ConnectToPanel([aEvent](QObject*) { aEvent(); });
    return;
  }
  if (window) window->EnableDisableItems(true);
  if (OnCloseCommunication) {
    OnCloseCommunication();
    ShowStatusForm(false);
  }
  EndRecord(TOperationOutcome::Cancelled);
}

bool TVexoSessionManager::WaitForCurrentProcessToFinish() {
  if (!ChainInFlight()) return true;
  ShowInfo(sessionText("Waiting for current process to complete"));
  const bool freed = services_.busyWait && services_.busyWait->WaitWhileBusy(fCurrentLink);
  if (freed) return true;
  ShowInfo(sessionText("User aborted Mapping Upload from Busy Form"));
  return false;
}

void TVexoSessionManager::BeginOperation(TSessionOperation operation,
                                         const std::function<void()>& startStep) {
  const TOperationFrame& frame = OperationFrame(operation);
  fPolling = false;
  fOpensItsSession = frame.recordsStartStatus;
  if (frame.clearsSessionError) fSessionError = false;
  if (frame.recordsStartStatus) {
    fOperationStartStatus = fSMConnectionStatus;
    fRecord = TOperationRecord{};
    fRecord.operation = operation;
    fRecord.openedSession = fSMConnectionStatus == TConnectionStatusType::ctDisconnected;
    fRecordReported = false;
  }
  if (frame.showsStatusWindow) ShowStatusForm(true);
  if (*frame.firstLine) ShowInfo(sessionText(frame.firstLine));
  if (!frame.keepsCopies) {
    CheckConnection(startStep);
    return;
  }
  // The copies are written off the chain from its first request until the operation's end
  // (SyncRenamedFiles) or its cancel.
  CheckConnection([startStep] {
    DeferTraceWrites();
    startStep();
  });
}

bool TVexoSessionManager::WaitToStart(TSessionOperation operation) {
  if (!OperationFrame(operation).waitsForBusyLink || WaitForCurrentProcessToFinish()) return true;
  if (OperationFrame(operation).recordsStartStatus) EndRecord(TOperationOutcome::Cancelled);
  return false;
}

void TVexoSessionManager::FinishOperation(TSessionOperation operation,
                                          const std::function<void()>& endStep) {
  const TOperationFrame& frame = OperationFrame(operation);
  const bool openedItself = frame.recordsStartStatus &&
                            fOperationStartStatus == TConnectionStatusType::ctDisconnected;
  if (!openedItself || frame.closing == TSessionClosing::Never) {
    endStep();
    return;
  }
  switch (frame.closing) {
    case TSessionClosing::MainWindowDisconnect:
      if (services_.mainWindow)
        services_.mainWindow->DisconnectFromPanel([endStep](QObject*) { endStep(); });
      else
        endStep();
      break;
    case TSessionClosing::ReadDisconnectMessage:
      PostMainWindowMessage(WM_SESSION_READ_DISCONNECT);
      break;
    case TSessionClosing::DisconnectMessage:
      PostMainWindowMessage(WM_SESSION_DISCONNECT);
      break;
    case TSessionClosing::Never:
      break;
  }
}

void TVexoSessionManager::EndOperation(const TExecuteEvent& completion) {
  SetReplyHandler(nullptr);
  // The record copies the operation kept, written without a sync each.
  SyncRenamedFilesLater();
  if (completion) completion(this);
  if (services_.statusWindow) services_.statusWindow->MarkComplete();
}

// ---- Status poll ----

void TVexoSessionManager::PanelStatusTimerTimer() {
  // A tick that finds a chain running is skipped, not queued.
  if (!fCurrentLink || ChainInFlight()) return;
  PanelStatus_Upload([](QObject*) {});
}

void TVexoSessionManager::PanelStatus_Upload(const TExecuteEvent& ExecuteEvent) {
  OnPanelStatus_UploadReady = ExecuteEvent;
  BeginOperation(TSessionOperation::PanelStatus_Upload, [this] { OnStart_PanelStatus_Upload(); });
}

void TVexoSessionManager::OnStart_PanelStatus_Upload() {
  if (!fCurrentLink) return;
  fPolling = true;
  ShowInfo(ProgressLine("Reading Panel Status", PanelName(), false));
  SetReplyHandler([this](const QByteArray& s) { OnPanelStatusReceived(s); });
  fCurrentLink->Get_Status_Request();
}

void TVexoSessionManager::OnPanelStatusReceived(const QByteArray& aStream) {
  ShowInfo(ProgressLine("Reading Panel Status", PanelName(), true));
  Dispatch(DiagnosticKind::PanelStatus, aStream);
  if (FPanelStatus_UploadType == TPanelStatus_UploadType::ptAll) {
    FLoopIndex = 1;
    RequestLoopProgress();
    return;
  }
  EndPanelStatusUpload();
}

void TVexoSessionManager::RequestLoopProgress() {
  ShowInfo(ProgressLine("Reading Loop Progress", LoopTarget(), false));
  SetReplyHandler([this](const QByteArray& s) { OnLoopProgressReceived(s); });
  fCurrentLink->Get_Loop_Progress_Record(static_cast<quint8>(FLoopIndex));
}

void TVexoSessionManager::OnLoopProgressReceived(const QByteArray& aStream) {
  ShowInfo(ProgressLine("Reading Loop Progress", LoopTarget(), true));
  Dispatch(DiagnosticKind::LoopProgress, aStream);
  ++FLoopIndex;
  if (FLoopIndex <= LoopsPresent()) {
    RequestLoopProgress();
    return;
  }
  ShowInfo(ProgressLine("Reading Analog Status", PanelName(), false));
  SetReplyHandler([this](const QByteArray& s) { OnAnalogStatusReceived(s); });
  fCurrentLink->AnalogStatusRequest();
}

void TVexoSessionManager::OnAnalogStatusReceived(const QByteArray& aStream) {
  ShowInfo(ProgressLine("Reading Analog Status", PanelName(), true));
  Dispatch(DiagnosticKind::AnalogStatus, aStream);
  EndPanelStatusUpload();
}

void TVexoSessionManager::EndPanelStatusUpload() {
  // The handler goes before the completion fires, so that a completion which starts the next
  // operation keeps that operation's handler.
  SetReplyHandler(nullptr);
  fPolling = false;
  fLastPollFault.clear();
  if (OnPanelStatus_UploadReady) OnPanelStatus_UploadReady(this);
}

int TVexoSessionManager::LoopsPresent() {
  PanelStatusSource* status = services_.panelStatus;
  if (!status) return 1;
  if (ActualDatabaseVersion() <= 17) return (status->StatusByte(8) & 0x08) ? 2 : 1;
  const quint8 b16 = status->StatusByte(16);
  if (b16 & 0x10) return 4;
  if (b16 & 0x20) return 3;
  if (b16 & 0x40) return 2;
  return 1;
}

void TVexoSessionManager::HoldOperation(bool hold) {
  if (!hold) {
    if (fHeldLink) std::exchange(fHeldLink, nullptr)->HoldReplies(false);
    return;
  }
  if (!RecordOpen()) return;
  fRecord.cancelAsked = true;
  // An operation settled already (complete, closing its session) has nothing left to stop:
  // held, the reply that closes it would be kept, and then dropped by a cancel.
  if (!fRecord.Running() || !fCurrentLink) return;
  fHeldLink = fCurrentLink;
  fHeldLink->HoldReplies(true);
}

void TVexoSessionManager::CancelOperation() {
  SessionMainWindow* main = services_.mainWindow;
  // A reply kept while the user was asked belongs to the operation dropped here.
  if (fHeldLink) fHeldLink->DropHeldReply();
  // The copies kept so far are written before the operation is dropped.
  FinishTraceWrites();
  // The operation under way says whether it is a write; without one, a write's completion
  // still waiting does.
  const bool write = RecordOpen()
                         ? fRecord.operation == TSessionOperation::Configuration_Download
                         : static_cast<bool>(OnConfiguration_DownloadReady);
  SettleRecord(TOperationOutcome::Cancelled, sessionText("Cancelled"));
  if (write) {
    // The write is abandoned: its completion never fires.
    OnConfiguration_DownloadReady = nullptr;
    if (main)
      main->DisconnectFromPanel([this](QObject* sender) { OnCDDisconnectFromPanelReady(sender); });
  } else {
    OnConfiguration_UploadReady = nullptr;
    // The read's log ends as a cancelled write's does: its button becomes Close.
    if (main)
      main->DisconnectFromPanel([this](QObject* sender) {
        OnCUDisconnectFromPanelReady(sender);
        if (services_.statusWindow) services_.statusWindow->ProcessComplete(QString());
      });
  }
  ReportRecord();
}
