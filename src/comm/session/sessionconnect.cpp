// Opening and closing a session: the link is selected and opened, the session initiated with
// the panel password, the status read and the panel's identity, database version and firmware
// checked before the session counts as connected and the status poll starts.

#include "comm/session/sessionlinkpanel.h"
#include "comm/session/sessiontext.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/bits/byteorder.h"
#include "wire/trace/flog.h"
#include "wire/vexo/vexobasecommunication.h"
#include "wire/vexo/vexomainwindow.h"
#include "foundation/common/ownedtimers.h"
#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// A trace line while tracing is on; a trace that cannot be written never stops a session.
void trace(const QString& line) {
  try {
    if (RegIniObj().Debug()) LogTrace(line, 0);
  } catch (const QuenbyError& e) {
    qWarning("Vexo session: trace not written: %s", qPrintable(e.text()));
  }
}

constexpr int kStatusReplySize = 65;
constexpr int kPanelTypeByte = 0;
constexpr int kFirmwareByte = 1;
constexpr int kDatabaseByte = 4;
constexpr int kBrandByte = 29;

// A status byte; a short reply reads as if filled up with zero bytes.
quint8 byteAt(const QByteArray& status, int at) {
  return byteorder::get8(ZeroFilledReply(status, kStatusReplySize), at);
}

const char* connectVia(TConnectionType type) {
  switch (type) {
    case TConnectionType::ctModem: return "Connect via Modem";
    case TConnectionType::ctComPort: return "Connect via ComPort";
    case TConnectionType::ctTcpIp: return "Connect via TCPIP";
  }
  return "";
}

// How the session reacts to each error the link reports.
struct ComErrorReaction {
  TComErrorType error;
  const char* trace;  // empty: no trace line
  const char* shown;  // empty: no line shown
  bool popup;
  bool disconnect;    // window message 1036 follows
};

constexpr ComErrorReaction kComErrorReactions[] = {
    {TComErrorType::etTimeOut, "Timeout", "", false, false},
    {TComErrorType::etGeneralError, "General Error", "Communication Error", true, true},
    {TComErrorType::etDisconnectError, "Disconnect Error", "Error Disconnecting", true, true},
    {TComErrorType::etConnectError, "Connection Error", "Error Connecting", false, false},
    {TComErrorType::etWrongPanelBrand, "Wrong Brand", "Communication Error Wrong Panel Brand",
     true, true},
    {TComErrorType::etWrongPanelType, "Wrong Panel Type", "Communication Error Wrong Panel Type",
     true, true},
    {TComErrorType::etWrongPassword, "Wrong Password", "Wrong Password", true, true},
    {TComErrorType::etRetryFailed, "Retry Failed", "Retry Failed and Communications Were Aborted",
     false, false},
    {TComErrorType::etWrongPanelFWVersion, "Incompatible Panel FW Version",
     "Incompatible Panel FW Version ", false, true},
};

}  // namespace

int DatabaseVersionFromStatus(const QByteArray& status) {
  // The bytes' decimal digits are joined into one number, taken modulo 256 after each byte; a
  // panel sends 0, 0, 0, v.
  QString digits;
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    digits += QString::number(byteAt(status, kDatabaseByte + i));
    bool ok = false;
    const int number = digits.toInt(&ok);
    value = (ok ? number : 1) % 256;
  }
  return value;
}

QString FirmwareVersionFromStatus(const QByteArray& status) {
  QStringList parts;
  for (int i = 0; i < 3; ++i)
    parts << QStringLiteral("%1").arg(byteAt(status, kFirmwareByte + i), 2, 10, QLatin1Char('0'));
  return parts.join(u'.');
}

bool IsAcceptedDatabaseVersion(int version) {
  return version >= TVexoSessionManager::kFirstDatabaseVersion &&
         version <= TVexoSessionManager::kLastDatabaseVersion;
}

void TVexoSessionManager::ConnectToPanel(TVexoPanel* aMappingPanel, TVexoPanel* aActualPanel,
                                         TVexoPanel* aDiagnosticPanel, TVexoPanel* aExpectedPanel,
                                         const TDisplayEvent& aDisplayEvent,
                                         const TExecuteEvent& ExecuteEvent) {
  // Whatever asked for it, no session opens for a user who may not communicate.
  if (!TUserHold::MayCommunicate()) {
    prompt().information(sessionText("The user logged on may not communicate with panels"));
    return;
  }
  try {
    if (RegIniObj().Debug()) StartVexoTrace();
  } catch (const QuenbyError& e) {
    qWarning("Vexo session: trace not started: %s", qPrintable(e.text()));
  }
  ShowStatusForm(true);
  if (!aMappingPanel || !aActualPanel || !aDiagnosticPanel || !aExpectedPanel) {
    fSMConnectionStatus = TConnectionStatusType::ctDisconnected;
    ShowInfo(sessionText("No Vexo Panel Selected"));
    return;
  }
  // A session already open keeps its panels, its link and its completion.
  if (fSMConnectionStatus != TConnectionStatusType::ctDisconnected) {
    prompt().information(sessionText("Cannot delete panel while connected"));
    return;
  }
  // The session before still waits on its line for the answer to its terminate request. The
  // panel is answered first: this connect starts once that line has closed, and until then it
  // is a connect under way.
  if (LineBeforeAwaitsTerminate()) {
    fConnectWaits = true;
    fWaitingConnectDone = ExecuteEvent;
    fSMConnectionStatus = TConnectionStatusType::ctTryingToConnect;
    ShowInfo(sessionText("Trying to connect. Please Wait..."));
    return;
  }
  // This connect starts now: one that waited for the line before is replaced by it.
  fConnectWaits = false;
  fWaitingConnectDone = nullptr;
  FMappingPanel = aMappingPanel;
  FActualPanel = aActualPanel;
  FDiagnosticPanel = aDiagnosticPanel;
  FExpectedPanel = aExpectedPanel;
  OnConnectedToPanelReady = ExecuteEvent;

  // The conventional link may hold the serial port.
  if (ConventionalLinkControl* conventional = services_.conventionalLink;
      conventional && conventional->Connected()) {
    conventional->HangUp();
    conventional->ClosePort();
  }

  SelectCommunication();
  if (!fCurrentLink || !FExpectedPanel->PropPanel()) {
    prompt().error(sessionText("Error Connecting"));
    return;
  }

  FPanelStatusTimer.setInterval(FExpectedPanel->GetRefreshRate());
  trace(sessionText(connectVia(FExpectedPanel->PropPanel()->Connection_Type())));

  if (services_.statusWindow) services_.statusWindow->AssignCallbacks(fCurrentLink, false);
  linkPanel_->SetPanel(FExpectedPanel);
  fCurrentLink->SetVexoPanel(linkPanel_.get());
  fCurrentLink->OnDisplayInfo = aDisplayEvent;
  fCurrentLink->OnConnectFailed = [this](QObject*) {
    ConnectFailed(sessionText("Error Connecting"));
  };
  fCurrentLink->OnTryingToConnect = [this](QObject*) {
    if (services_.mainWindow) services_.mainWindow->UpdatingGUIsOnTryingToConnect();
  };
  fCurrentLink->OnLineReleased = [this](QObject*) {
    if (services_.mainWindow) services_.mainWindow->EnableConnectionMethod(true);
  };

  ShowInfo(sessionText("Trying to connect. Please Wait..."));

  fCurrentLink->OnComError = [this](TComErrorType e) { OnSessionComError(e); };
  // However the line closes, the session's timers end with it: a poll is never sent over it.
  // A connect that waited for the line to close follows what the line posted before it closed.
  fCurrentLink->OnDisconnected = [this](QObject*) {
    StopOwnedTimers(*this);
    if (fConnectWaits)
      QMetaObject::invokeMethod(this, &TVexoSessionManager::ConnectOnceLineClosed,
                                Qt::QueuedConnection);
  };
  fSMConnectionStatus = TConnectionStatusType::ctTryingToConnect;
  fCurrentLink->OnConnected = [this](QObject*) { OnLinkConnected(); };
  fCurrentLink->Connect();
}

void TVexoSessionManager::OnLinkConnected() {
  ShowInfo(sessionText("Trying To Initialize a Session") + sessionText(" to ") + PanelName() +
           sessionText(" Please Wait..."));
  fCurrentLink->OnSessionInitialized = [this](QObject*) { OnSessionInitialized(); };
  fCurrentLink->Do_Initiate_Session();
}

void TVexoSessionManager::OnSessionInitialized() {
  ShowInfo(sessionText("Session Initialized"));
  SetReplyHandler([this](const QByteArray& s) { OnConnectStatusReceived(s); });
  fCurrentLink->Get_Status_Request();
}

void TVexoSessionManager::OnConnectStatusReceived(const QByteArray& aStream) {
  QByteArray status = aStream.left(kStatusReplySize);
  status.resize(kStatusReplySize, '\0');

  // A wrong panel has been reported (or its migration started) by the check itself.
  if (!fCurrentLink->VerifyCurrentPanelType(byteAt(status, kPanelTypeByte),
                                            byteAt(status, kBrandByte)))
    return;

  fPanelFWVersion = FirmwareVersionFromStatus(status);
  FActualPanel->PropPanel()->setFirmware_Version(fPanelFWVersion);
  FExpectedPanel->PropPanel()->setFirmware_Version(FActualPanel->PropPanel()->Firmware_Version());

  fPanelDBVersion = DatabaseVersionFromStatus(status);
  FActualPanel->PropPanel()->setDatabase_Version(QString::number(fPanelDBVersion));

  if (!IsAcceptedDatabaseVersion(fPanelDBVersion)) {
    prompt().message(Prompt::Kind::Error, sessionText("Database Version:Error"),
                     sessionText("Incompatible Database versions"), Prompt::Ok, Prompt::Ok);
    StopOwnedTimers(*this);
    fCurrentLink->Disconnect();
    PostMainWindowMessage(WM_SESSION_DISCONNECT);
    ConnectFailed(sessionText("Incompatible Database versions"));
    if (CommStatusWindow* window = services_.statusWindow) {
      window->SetMultiButtonCaption(sessionText("Close"));
      window->CloseStatusForm();
    }
    // The session was refused: nothing more of the connect step runs.
    return;
  }
  const QString accepted = FActualPanel->PropPanel()->Database_Version();
  FExpectedPanel->PropPanel()->setDatabase_Version(accepted);
  FMappingPanel->PropPanel()->setDatabase_Version(accepted);

  if (!fCurrentLink->VerifyFirmwareVersion(fPanelDBVersion, fPanelFWVersion)) {
    // Refused and reported; the disconnect follows through the main window.
    SetReplyHandler(nullptr);
    return;
  }

  if (services_.diagnostics) services_.diagnostics->PanelSessionStarts();
  Dispatch(DiagnosticKind::PanelStatus, aStream);
  ShowInfo(sessionText("Connected") + sessionText(" to ") + PanelName());
  fSMConnectionStatus = TConnectionStatusType::ctConnected;
  SetReplyHandler(nullptr);

  // A panel refused above has ended the connect already. The status window's Close button
  // says nothing about this connect: left open after an operation it still reads "Close",
  // and the window would never get its controls back from a connect that succeeded.
  if (OnConnectedToPanelReady) OnConnectedToPanelReady(this);

  if (fSMConnectionStatus == TConnectionStatusType::ctConnected) {
    if (services_.mainWindow) services_.mainWindow->EnableConnectionMethod(false);
    FPanelStatusTimer.start();
  }
}

void TVexoSessionManager::OnSessionComError(TComErrorType ErrorId) {
  // A time-out is followed by the request sent again: the operation goes on, and it has
  // failed only when the link gives up.
  if (ErrorId == TComErrorType::etTimeOut) {
    // A terminate request is never sent again: its reply lost, the line is closed already.
    // An operation that closed its session that way has ended all the same, as it went.
    if (fCurrentLink && fCurrentLink->CommandInFlight() == VexoCmd::TerminateCommunications)
      ReportRecord();
    if (RecordOpen() && fRecord.Running()) ++fRecord.resent;
  } else {
    fSessionError = true;
  }
  const ComErrorReaction* reaction = nullptr;
  for (const ComErrorReaction& row : kComErrorReactions)
    if (row.error == ErrorId) reaction = &row;
  if (!reaction) {
    // etNone and anything unknown: a quiet disconnect.
    PostMainWindowMessage(WM_SESSION_DISCONNECT);
    EndRecord(TOperationOutcome::Cut);
    return;
  }
  trace(QString::fromLatin1(reaction->trace));
  if (ErrorId == TComErrorType::etRetryFailed) StopOwnedTimers(*this);
  // An operation under way that the link gave up on ends in a message box: the user waiting
  // for it learns at once that it failed, not from the log alone.
  const bool operationBroken = ErrorId == TComErrorType::etRetryFailed && ChainInFlight() &&
                               fSMConnectionStatus != TConnectionStatusType::ctTryingToConnect;
  QString shown = *reaction->shown ? sessionText(reaction->shown) : QString();
  // Retries given up on a request the panel refused say so: the panel answered, and said no.
  if (ErrorId == TComErrorType::etRetryFailed && fCurrentLink &&
      !fCurrentLink->LastRefusal().isEmpty())
    shown += QStringLiteral("\r\n") + fCurrentLink->LastRefusal();
  if (!shown.isEmpty()) {
    const bool popup = reaction->popup || operationBroken;
    ShowInfo(shown, popup);
    if (popup && RecordOpen() && fRecord.Running()) fRecord.told = true;
  }
  // Given up on requests the panel refused, the operation was refused for good; any other
  // error that ends the session cut it.
  if (ErrorId == TComErrorType::etRetryFailed)
    SettleRecord(fCurrentLink && !fCurrentLink->LastRefusal().isEmpty()
                     ? TOperationOutcome::Refused
                     : TOperationOutcome::Cut,
                 shown);
  else if (ErrorId != TComErrorType::etTimeOut)
    SettleRecord(TOperationOutcome::Cut, shown);
  switch (ErrorId) {
    case TComErrorType::etConnectError:
      ShowInfo(sessionText("Disconnected..."));
      ConnectFailed(shown);
      break;
    case TComErrorType::etRetryFailed:
      if (fCurrentLink) fCurrentLink->Disconnect();
      if (services_.mainWindow) services_.mainWindow->ConnectToPanelFailed();
      fSMConnectionStatus = TConnectionStatusType::ctDisconnected;
      break;
    default:
      break;
  }
  if (reaction->disconnect) PostMainWindowMessage(WM_SESSION_DISCONNECT);
  // Only an error that ends the session ends the operation.
  if (ErrorId == TComErrorType::etRetryFailed || ErrorId == TComErrorType::etConnectError ||
      reaction->disconnect)
    ReportRecord();
}

void TVexoSessionManager::ConnectFailed(const QString& why) {
  if (services_.mainWindow) services_.mainWindow->ConnectToPanelFailed();
  // An operation that waited for this connect never started; the connect said why its way.
  if (RecordOpen() && !ChainInFlight()) {
    if (fRecord.Running()) fRecord.told = true;
    EndRecord(TOperationOutcome::Cut, why);
  }
}

void TVexoSessionManager::DisconnectFromPanel(const TExecuteEvent& ExecuteEvent) {
  if (fSMConnectionStatus == TConnectionStatusType::ctDisconnected ||
      fSMConnectionStatus == TConnectionStatusType::ctTryingToDisconnect)
    return;
  SetReplyHandler(nullptr);
  StopOwnedTimers(*this);
  ShowInfo(sessionText("Trying to disconnect. Please Wait..."));
  fSMConnectionStatus = TConnectionStatusType::ctTryingToDisconnect;
  OnDisconnectedFromPanelReady = ExecuteEvent;
  SetReplyHandler([this](const QByteArray&) { OnTerminateReceived(); });

  if (FExpectedPanel && FExpectedPanel->PropPanel() &&
      FExpectedPanel->PropPanel()->Connection_Type() == TConnectionType::ctModem)
    ShowInfo(sessionText("Disconnected..."));

  fSMConnectionStatus = TConnectionStatusType::ctDisconnected;
  if (SessionMainWindow* window = services_.mainWindow) {
    window->EnableConnectionMethod(true);
    window->EnableCommunicationGUI(true);
  }
  // The terminate reply arrives later through the event loop; pending messages are not run
  // here, so no reply handler ever runs inside this call.
  try {
    if (fCurrentLink) fCurrentLink->Terminate_Communications();
  } catch (...) {
    OnTerminateReceived();
  }
}

bool TVexoSessionManager::LineBeforeAwaitsTerminate() const {
  return fCurrentLink && fCurrentLink->Connected() &&
         fCurrentLink->CommandInFlight() == VexoCmd::TerminateCommunications &&
         fCurrentLink->RunningTimers() > 0;
}

void TVexoSessionManager::ConnectOnceLineClosed() {
  if (!std::exchange(fConnectWaits, false)) return;
  const TExecuteEvent done = std::exchange(fWaitingConnectDone, nullptr);
  fSMConnectionStatus = TConnectionStatusType::ctDisconnected;
  // The window connects to the panel it shows now, as a Connect pressed now would.
  SessionMainWindow* window = services_.mainWindow;
  if (!window) return;
  window->ConnectToPanel(done);
  // No connect started (the panel went meanwhile): the window offers Connect again.
  if (fSMConnectionStatus == TConnectionStatusType::ctDisconnected) window->ConnectToPanelFailed();
}

void TVexoSessionManager::ReleasePanels() {
  // A connect waiting for the line before is for panels that no longer exist.
  fConnectWaits = false;
  fWaitingConnectDone = nullptr;
  StopOwnedTimers(*this);
  if (fSMConnectionStatus != TConnectionStatusType::ctDisconnected &&
      fSMConnectionStatus != TConnectionStatusType::ctTryingToDisconnect) {
    // Connecting, or an operation under way on a session not yet closed: the port is closed
    // now, since every step after it would act for panels that no longer exist.
    SetReplyHandler(nullptr);
    if (fCurrentLink) {
      fCurrentLink->OnConnected = nullptr;
      fCurrentLink->OnSessionInitialized = nullptr;
      fCurrentLink->Disconnect();
    }
    fSMConnectionStatus = TConnectionStatusType::ctDisconnected;
    ShowInfo(sessionText("Disconnected..."));
    // The panels went with what showed them: nothing more is said of the operation.
    if (RecordOpen() && fRecord.Running()) fRecord.told = true;
    SettleRecord(TOperationOutcome::Cut, sessionText("Disconnected..."));
    ConnectFailed(sessionText("Disconnected..."));
  }
  FExpectedPanel = nullptr;
  FActualPanel = nullptr;
  FMappingPanel = nullptr;
  FDiagnosticPanel = nullptr;
  linkPanel_->SetPanel(nullptr);
}

void TVexoSessionManager::ReplacePanel(const TVexoPanel* Panel, TVexoPanel* Replacement) {
  if (!Panel) return;
  for (TVexoPanel** held : {&FActualPanel, &FMappingPanel, &FDiagnosticPanel})
    if (*held == Panel) *held = Replacement;
}

void TVexoSessionManager::OnTerminateReceived() {
  if (!fCurrentLink) return;
  fCurrentLink->Disconnect();
  SetReplyHandler(nullptr);
  ShowInfo(sessionText("Disconnected..."));
  // Its follow-up sees the session end as it would with no connect waiting for the line.
  if (fConnectWaits) fSMConnectionStatus = TConnectionStatusType::ctDisconnected;
  if (TExecuteEvent done = OnDisconnectedFromPanelReady) {
    try {
      done(this);
    } catch (const std::exception& e) {
      // The session is closed whatever the follow-up does; its failure is logged, not lost.
      qWarning("Vexo session: the disconnect's follow-up failed: %s", e.what());
    }
  }
  // A connect that waits for this line is under way.
  fSMConnectionStatus = fConnectWaits ? TConnectionStatusType::ctTryingToConnect
                                      : TConnectionStatusType::ctDisconnected;
}
