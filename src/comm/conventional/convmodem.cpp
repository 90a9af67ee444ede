// The conventional link over a telephone line: dialling, the modem line's events, the answer
// mode of a panel's call-back, hanging up and releasing the port.
#include <QThread>
#include <utility>

#include "foundation/common/ownedtimers.h"
#include "wire/commtext.h"
#include "comm/conventional/communication.h"
#include "wire/modem/modemline.h"
#include "model/properties/userhold.h"
#include "foundation/settings/reginiobj.h"
#include "wire/port/comportpaths.h"
#include "wire/port/linkport.h"
#include "model/properties/conv/propcomport.h"
#include "model/properties/history/prophistory.h"

namespace {

void pause(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

QString withNumber(const char* format, const QString& value) {
  QString text = sysText(format);
  text.replace(QStringLiteral("%s"), value);
  text.replace(QStringLiteral("%d"), value);
  return text;
}

}  // namespace

bool TCommunication::PhoneNumExists() const { return Panel && !Panel->PhoneNumber().isEmpty(); }

void TCommunication::Dial() {
  if (!std::exchange(fOperationOpen, true)) {
    NameOperationFiles();
    fStrayFrames = 0;
    fSlowestReplyMs = 0;
  }
  // Whatever asked for it, no call is made for a user who may not communicate.
  if (!TUserHold::MayCommunicate()) {
    OperationFailed(sysText("the user logged on may not communicate with panels."));
    return;
  }
  DropLeftOvers();
  // A hang-up still waiting for the panel's answer to the terminate request goes ahead as it
  // would (the modem's escape needs the line quiet), and ends only its own call: this
  // operation dials once the modem has released the port.
  if (fHangUpAfterTerminate) {
    fDialAfterRelease = true;
    return;
  }
  if (DirectMode() && !fSetUpDirect && fApdTapiDevice->state() != ModemLine::State::Idle) {
    // A call left up (a status read ends without hanging up) is ended properly, so the modem
    // is back in command mode for the next dial; the cable is set up once the port is free.
    fDialAfterRelease = true;
    ReportInfo(QStringLiteral(" "));
    ReportInfo(sysText("Hang Up"));
    fApdTapiDevice->MaxAttempts = 0;
    fApdTapiDevice->CancelCall();
    return;
  }
  FollowPortChoice();
  // Over a modem the line is up only while the modem has a call: a modem that lost its call
  // or came back in command mode would take the requests for commands and echo them.
  if (fConnected && !DirectMode() && !fApdTapiDevice->Carrier()) fConnected = false;
  if (fConnected || DirectMode()) {
    // The line is up: the passcode last known to be in the panel is tried first; a panel
    // that called back has opened the session already.
    fOldAccessCode = true;
    if (fAutoAnswer)
      OperationStart();
    else
      InitiateSession();
    return;
  }
  if (fApdTapiDevice->Connected()) {
    // The session ended but the call is still up: the line counts as up again, or the
    // operation's replies would be dropped as arriving on a line that is down.
    fConnected = true;
    OperationStart();
    return;
  }
  InitializeCom();
  fApdTapiDevice->MaxAttempts = ModemLine::kDefaultMaxAttempts;
  const QString number = Panel ? Panel->PhoneNumber() : QString();
  ReportInfo(withNumber("Dialing %s . . .", number));
  fApdTapiDevice->Dial(number);
}

void TCommunication::ModemConnect(int speed) {
  ReportInfo(withNumber("Connected at %d", QString::number(speed)));
  fConnected = true;
  // The modem's own text before the call is no frame of the call.
  DropLeftOvers();
  fOldAccessCode = true;
  if (fAutoAnswer)
    OperationStart();
  else
    InitiateSession();
}

void TCommunication::ModemFail(const QString& text) {
  fConnected = false;
  ReportInfo(text);
  OperationFailed(text);
}

void TCommunication::ModemPortClose() {
  if (fDialAfterRelease) {
    fDialAfterRelease = false;
    Dial();
    return;
  }
  if (!fAutoAnswer) {
    InitializeCom();
    return;
  }
  ReportInfo(sysText("Auto Answering . . ."));
  if (fApdComPort) {
    LinkPortSettings settings = fApdComPort->settings();
    settings.device =
        SerialDevicePath(TSerialPortUse::ConventionalModem, fApdTapiDevice->PortNumber);
    settings.baudRate = kModemBaudRate;
    fApdComPort->setSettings(settings);
    fApdComPort->open();
  }
  fApdTapiDevice->SendCommand(QStringLiteral("AT&C1"));
  fApdTapiDevice->SendCommand(QStringLiteral("ATS0=2"));
  fApdTapiDevice->SendCommand(QStringLiteral("ATE1"));
  fApdTapiDevice->OnLine = [this](const QString& line) { AnswerLine(line); };
}

void TCommunication::AnswerLine(const QString& line) {
  if (!fAutoAnswer) return;
  try {
    const QString text = ModemText(line);
    ReportInfo(text);
    if (text == QStringLiteral("RING")) {
      fApdTapiDevice->SendCommand(QStringLiteral("ATA"));
      ReportInfo(QStringLiteral(" "));
      ReportInfo(sysText("Answering call . . ."));
    }
    if (!fApdTapiDevice->Carrier()) return;
    const int speed = fApdComPort ? fApdComPort->settings().baudRate : kModemBaudRate;
    ReportInfo(withNumber("Connected at %d", QString::number(speed)));
    fConnected = true;
    // Frames of the call now go to the frame collector, from a clean start.
    fApdTapiDevice->OnLine = nullptr;
    DropLeftOvers();
    pause(CallBackPauseBeforeMs);
    // The panel opened the session by calling: only the panel check follows.
    CheckPanelType();
    pause(CallBackPauseAfterMs);
  } catch (...) {
    // The call-back cannot go on: the operation waiting for it ends, saying so.
    OperationFailed(sysText("the panel's call-back could not be answered."));
  }
}

void TCommunication::AutoAnswer() {
  HangUpLine();
  fAutoAnswer = true;
}

void TCommunication::HangUp() {
  fHangUpAfterTerminate = false;
  fHangUpTimer.stop();
  EndOperation(false);
  HangUpLine();
}

void TCommunication::TerminateAndHangUp() {
  const bool session = fConnected;
  TerminateCommunications();
  if (DirectMode()) return;
  if (!session) {
    HangUp();
    return;
  }
  fHangUpAfterTerminate = true;
  fHangUpTimer.start(HangUpWaitMs);
}

void TCommunication::HangUpAfterTerminate() {
  if (!std::exchange(fHangUpAfterTerminate, false)) return;
  fHangUpTimer.stop();
  if (!fDialAfterRelease) {
    HangUp();
    return;
  }
  // An operation started meanwhile waits for the port: the call is hung up under it, and it
  // dials once the modem has let the port go (at once when no call was left to end).
  HangUpLine();
  if (fApdTapiDevice->state() == ModemLine::State::Idle) {
    fDialAfterRelease = false;
    Dial();
  }
}

void TCommunication::HangUpLine() {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Hang Up"));
  if (!DirectMode()) {
    if (fAutoAnswer) {
      if (fApdTapiDevice->Carrier()) {
        fApdTapiDevice->SendCommand(QStringLiteral("ATH0"));
        fApdTapiDevice->SendCommand(QStringLiteral("ATZ"));
        if (fApdComPort) {
          LinkPortSettings settings = fApdComPort->settings();
          settings.baudRate = kModemBaudRate;
          fApdComPort->setSettings(settings);
        }
        fAutoAnswer = false;
      }
      fApdTapiDevice->OnLine = nullptr;
      // The answer port closes once the commands above have gone out.
      fApdTapiDevice->ClosePort();
    } else {
      fApdTapiDevice->MaxAttempts = 0;
      fApdTapiDevice->CancelCall();
    }
    // No answer comes over a call that is gone: a request still awaiting one is let go
    // rather than timing out as a failure later.
    fInFlight = false;
    fReplyTimer.stop();
  }
  fConnected = DirectMode();
}

bool TCommunication::OperationRunning() const {
  const ModemLine::State modem = fApdTapiDevice->state();
  return fInFlight || fAutoAnswer || fDialAfterRelease || modem == ModemLine::State::Dialling ||
         modem == ModemLine::State::RetryWait;
}

int TCommunication::RunningTimers() const { return RunningOwnedTimers(*this); }

void TCommunication::StopOperation() {
  StopOwnedTimers(*this);
  fSettled = nullptr;
  fHangUpAfterTerminate = false;
  DropHistoryRead();
  fOperationOpen = false;
  OnUpdate = nullptr;
  OnUpLoad = nullptr;
  OnDownLoad = nullptr;
  fAutoAnswer = false;
  fDialAfterRelease = false;
  ClosePort();
  if (Panel) Panel->EnableUpdate(true);
}

void TCommunication::ClosePort() {
  fConnected = false;
  fInFlight = false;
  fReplyTimer.stop();
  try {
    const bool modemMode = !DirectMode() && fComSettings->UseNetwork() != TNoYes::Yes;
    if (modemMode) {
      // The call is ended before the port goes (CancelCall is false once it is over).
      fApdTapiDevice->CancelCall();
      fApdTapiDevice->ClosePort();
    } else if (fApdComPort) {
      fApdComPort->close();
    }
  } catch (...) {
    qWarning("Conventional link: a failure while releasing the port was ignored");
  }
}
