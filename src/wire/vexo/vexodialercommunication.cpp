#include "wire/vexo/vexodialercommunication.h"

#include <QThread>

#include "foundation/files/vexofiles.h"
#include "wire/commtext.h"
#include "wire/modem/modemcalllog.h"
#include "wire/modem/modemline.h"
#include "wire/modem/modemstatusdisplay.h"
#include "foundation/settings/reginiobj.h"
#include "wire/port/comportpaths.h"
#include "wire/port/linkport.h"
#include "wire/trace/porttrace.h"
#include "wire/vexo/vexolinkpanel.h"
#include "wire/vexo/vexomainwindow.h"

TVexoDialerCommunication::TVexoDialerCommunication(ILinkPort* AComPort, QObject* parent)
    : TVexoBaseCommunication(AComPort, parent),
      fApdTapiDevice(std::make_unique<ModemLine>(AComPort)),
      fApdTapiLog(std::make_unique<ModemCallLog>(VexoFiles().AppPath() +
                                                 QStringLiteral("VexoModemCalls.txt"))),
      fPortTrace(std::make_unique<::PortTrace>(
          AComPort, VexoFiles().AppPath() + QStringLiteral("VexoModemTrace.txt"),
          VexoFiles().AppPath() + QStringLiteral("VexoModemLog.txt"))) {
  fApdTapiDevice->PortNumber = kModemPortNumber;
  fApdTapiDevice->OnConnect = [this](int speed) { TapiConnect(speed); };
  fApdTapiDevice->OnFail = [this](const QString& text) { TapiFail(text); };
  fApdTapiDevice->OnPortClose = [this] { TapiPortClose(); };
}

TVexoDialerCommunication::~TVexoDialerCommunication() = default;

void TVexoDialerCommunication::Pause(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

QString TVexoDialerCommunication::PhoneNumber() const {
  return FVexoPanel ? FVexoPanel->PhoneNumber() : QString();
}

void TVexoDialerCommunication::SetLine(int portNumber) {
  if (!fApdComPort) return;
  LinkPortSettings settings = fApdComPort->settings();
  settings.device = SerialDevicePath(TSerialPortUse::VexoModem, portNumber);
  settings.baudRate = kBaudRate;
  fApdComPort->setSettings(settings);
}

void TVexoDialerCommunication::AttachTelephony(ModemLine* device) {
  if (fApdTapiStatus) fApdTapiStatus->SetTapiDevice(device);
  fApdTapiLog->SetTapiDevice(device);
}

void TVexoDialerCommunication::WritePortRecords(bool logDump) {
  if (fPortTrace->Tracing() == TTraceLogState::tlOn) {
    fPortTrace->SetTracing(TTraceLogState::tlAppend);
    fPortTrace->SetTracing(TTraceLogState::tlOn);
  }
  if (fPortTrace->Logging() == TTraceLogState::tlOn) {
    fPortTrace->SetLogging(logDump ? TTraceLogState::tlDump : TTraceLogState::tlAppend);
    fPortTrace->SetLogging(TTraceLogState::tlOn);
  }
}

void TVexoDialerCommunication::Initialize() {
  TVexoBaseCommunication::Initialize();
  if (fPortTrace->Tracing() != TTraceLogState::tlOn) fPortTrace->SetTracing(TTraceLogState::tlOn);
  if (fPortTrace->Logging() != TTraceLogState::tlOn) fPortTrace->SetLogging(TTraceLogState::tlOn);
  if (fApdTapiStatus) fApdTapiStatus->SetStayOnTop(true);
  AttachTelephony(fApdTapiDevice.get());
  fAutoAnswer = false;
  fApdTapiDevice->OnLine = nullptr;
  fApdTapiDevice->PortNumber = kModemPortNumber;
  fApdTapiDevice->MaxAttempts = ModemLine::kDefaultMaxAttempts;
  fApdTapiDevice->AnsRings = ModemLine::kDefaultAnsRings;
  SetLine(kModemPortNumber);
  BindReceivedData();
}

void TVexoDialerCommunication::Connect() {
  TVexoBaseCommunication::Connect();
  Initialize();
  // Each call starts as a dialled one on a display showing where the line is.
  if (fApdTapiStatus) {
    fApdTapiStatus->SetAnswering(false);
    fApdTapiStatus->UpdateDisplay();
  }
  try {
    fApdTapiDevice->Dial(PhoneNumber());
  } catch (...) {
    qWarning("Vexo modem link: dialling failed");
    fApdTapiDevice->CancelCall();
    if (fApdTapiStatus) fApdTapiStatus->HideDisplay();
    if (OnConnectFailed) OnConnectFailed(this);
    fConnected = false;
  }
}

void TVexoDialerCommunication::Dial() {
  if (fConnected) {
    fOldAccessCode = true;
    ProcessCommand();
  } else if (fApdTapiDevice->Connected()) {
    ProcessCommand();
  } else {
    fApdTapiDevice->MaxAttempts = ModemLine::kDefaultMaxAttempts;
    fApdTapiDevice->Dial(PhoneNumber());
  }
}

void TVexoDialerCommunication::TapiConnect(int speed) {
  ReportInfo(sysText("Connected at %d").replace(QStringLiteral("%d"), QString::number(speed)));
  fConnected = true;
  FConnectionStatus = TConnectionStatusType::ctConnected;
  fOldAccessCode = true;
  Pause(ConnectPauseMs);
  if (fAutoAnswer)
    ProcessCommand();
  else if (OnConnected)
    OnConnected(this);
}

void TVexoDialerCommunication::TapiFail(const QString& text) {
  // The modem's reason goes to the log; the display says the call is off.
  ReportInfo(text);
  ShowDisplayInfo(sysText("Call Cancelled"), false);
  fConnected = false;
  // A call the user cancelled ends without this event, so the hang-up always follows.
  PostMainWindowMessage(WM_SESSION_HANGUP);
  if (OnConnectFailed) OnConnectFailed(this);
}

void TVexoDialerCommunication::TapiPortClose() {
  // The modem line closes the port itself (the hang-up, the far end gone): what the port kept
  // since the link let it go still reaches its files, after what ClosePort wrote.
  WritePortRecords(false);
  if (fAutoAnswer) {
    ReportInfo(sysText("Auto Answering . . ."));
    SetLine(fApdTapiDevice->PortNumber);
    // Until the call is up the modem's lines go to TriggerAvail, not to the frame collector.
    UnbindReceivedData();
    fApdTapiDevice->OnLine = [this](const QString& line) { TriggerAvail(line); };
    if (fApdComPort) fApdComPort->open();
    fApdTapiDevice->SendCommand(QStringLiteral("AT&C1"));
    fApdTapiDevice->SendCommand(QStringLiteral("ATS0=2"));
    fApdTapiDevice->SendCommand(QStringLiteral("ATE1"));
    return;
  }
  if (!fConnected) {
    // The call never came up (or is over): the line is free for another connection method.
    Initialize();
    if (OnLineReleased) OnLineReleased(this);
  } else if (!fApdTapiDevice->CancelCall()) {
    ClosePort();
  }
  // The last reply is not handed to a waiting reply handler again: a line that dropped ends
  // the operation through the reply time-out.
}

void TVexoDialerCommunication::TriggerAvail(const QString& line) {
  if (!fAutoAnswer) return;
  try {
    if (ModemText(line) == QStringLiteral("RING")) {
      fApdTapiDevice->SendCommand(QStringLiteral("ATA"));
      ReportInfo(QStringLiteral(" "));
      ReportInfo(sysText("Answering call . . ."));
    }
    if (OnTryingToConnect) OnTryingToConnect(this);
    if (!fApdTapiDevice->Carrier()) return;
    const int baudRate = fApdComPort ? fApdComPort->settings().baudRate : 0;
    ReportInfo(sysText("Connected at %d").replace(QStringLiteral("%d"), QString::number(baudRate)));
    fConnected = true;
    fApdTapiDevice->OnLine = nullptr;
    BindReceivedData();
    Pause(CallBackPauseBeforeMs);
    // The panel opened the session by calling: it goes on without a new Initiate Session.
    if (OnSessionInitialized) OnSessionInitialized(this);
    Pause(CallBackPauseAfterMs);
  } catch (...) {
    qWarning("Vexo modem link: a failure while answering a call-back was ignored");
  }
}

void TVexoDialerCommunication::AutoAnswer() {
  HangUp();
  fAutoAnswer = true;
}

void TVexoDialerCommunication::HangUp() {
  if (!fAutoAnswer) {
    AttachTelephony(nullptr);
    fApdTapiDevice->CancelCall();
  } else if (fApdTapiDevice->Carrier()) {
    fApdTapiDevice->SendCommand(QStringLiteral("ATH0"));
    fApdTapiDevice->SendCommand(QStringLiteral("ATZ"));
    SetLine(fApdTapiDevice->PortNumber);
    fAutoAnswer = false;
  }
  fApdTapiDevice->OnLine = nullptr;
  // After the commands above have gone out.
  fApdTapiDevice->ClosePort();
  fConnected = false;
}

void TVexoDialerCommunication::ClosePort() {
  OnDataReady = nullptr;
  if (fApdComPort && fApdComPort->isOpen()) WritePortRecords(true);
  AttachTelephony(nullptr);
  // The line itself is hung up by HangUp, which the main window's handler of this message
  // calls through the session manager.
  PostMainWindowMessage(WM_SESSION_HANGUP);
  Pause(ClosePortPauseMs);
}
