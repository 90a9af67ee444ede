#include "comm/conventional/communication.h"
#include "wire/commtext.h"

#include <QThread>
#include <algorithm>
#include <utility>

#include "wire/conventional/convframe.h"
#include "wire/modem/modemline.h"
#include "foundation/settings/reginiobj.h"
#include "wire/port/comportpaths.h"
#include "wire/port/linkport.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/conv/propcomport.h"
#include "model/properties/history/prophistory.h"
#include "model/properties/userhold.h"

namespace {

constexpr quint8 kRefusal = 0xFF;

// The reply selectors of the access code write and the dialer blocks.
constexpr quint8 kMemoryMapSteps[] = {4,  6,  7,  8,  9,  16,  48,  66,  67,  68,  69,
                                      70, 80, 112, 148, 149, 150, 151, 152, 153};

bool isMemoryMapStep(quint8 step) {
  return std::find(std::begin(kMemoryMapSteps), std::end(kMemoryMapSteps), step) !=
         std::end(kMemoryMapSteps);
}

}  // namespace

TCommunication::TCommunication(ILinkPort* dialPort, QObject* parent, int setUpPauseMs)
    : QObject(parent),
      SetUpPauseMs(setUpPauseMs),
      fApdComPort(dialPort),
      // Made before the link binds the port, so the modem line reads each batch first.
      fApdTapiDevice(std::make_unique<ModemLine>(dialPort)),
      fComSettings(std::make_unique<TPropComPort>()) {
  fApdTapiDevice->OnConnect = [this](int speed) { ModemConnect(speed); };
  fApdTapiDevice->OnFail = [this](const QString& text) { ModemFail(text); };
  fApdTapiDevice->OnPortClose = [this] { ModemPortClose(); };
  fReplyTimer.setSingleShot(true);
  fReplyTimer.setInterval(kDefaultReplyTimeOutMs);
  connect(&fReplyTimer, &QTimer::timeout, this, &TCommunication::ReplyTimedOut);
  fHangUpTimer.setSingleShot(true);
  connect(&fHangUpTimer, &QTimer::timeout, this, &TCommunication::HangUpAfterTerminate);
  fSettleTimer.setSingleShot(true);
  connect(&fSettleTimer, &QTimer::timeout, this, [this] {
    if (std::function<void()> raise = std::exchange(fSettled, nullptr)) raise();
  });
  if (fApdComPort) {
    receivedConnection_ = connect(fApdComPort, &ILinkPort::received, this,
                                  [this](const QByteArray& batch) { CollectBytes(batch); });
    // A port that cannot be opened says why in the log. On a direct cable the request it was
    // opened for can get no reply: it ends at once rather than after its time-outs.
    openFailedConnection_ = connect(fApdComPort, &ILinkPort::openFailed, this,
                                    [this](const QString& reason) {
                                      ReportInfo(reason);
                                      if (fInFlight && DirectMode()) GiveUp(reason);
                                    });
    // A line that broke (an adapter unplugged) ends the request in flight at once as well.
    lostConnection_ = connect(fApdComPort, &ILinkPort::lost, this, [this](const QString& reason) {
      const QString text = sysText("The connection to the panel was lost:") + u' ' + reason;
      ReportInfo(text);
      // A modem's call went with its port: the next operation dials again.
      if (!fSetUpDirect) fConnected = false;
      if (fInFlight)
        GiveUp(text);
      else if (fOperationOpen && !fSetUpDirect)
        OperationFailed(text);
    });
  }
  InitializeCom();
}

TCommunication::~TCommunication() {
  QObject::disconnect(receivedConnection_);
  QObject::disconnect(openFailedConnection_);
  QObject::disconnect(lostConnection_);
}

void TCommunication::SetCommand(quint8 value) {
  fExtCommand = value;
  fNumTry = 1;
}

ConvLinkPanel::Family TCommunication::family() const {
  return Panel ? Panel->PanelFamily() : ConvLinkPanel::Family::Other;
}

// ---- Port set-up ----

bool TCommunication::DirectMode() const {
  return !ModemOnly && fComSettings->UseComPort() == TNoYes::Yes;
}

void TCommunication::InitializeCom() {
  fAutoAnswer = false;
  fApdTapiDevice->OnLine = nullptr;
  fSetUpDirect = DirectMode();
  if (fSetUpDirect) {
    fConnected = true;
    InitializeApdComPort(kDirectBaudRate);
  } else {
    fConnected = false;
    InitializeApdComPort(kModemBaudRate);
    // A fresh modem line; its waits stay as they were set.
    fApdTapiDevice->PortNumber = fComNumber;
    fApdTapiDevice->MaxAttempts = ModemLine::kDefaultMaxAttempts;
    fApdTapiDevice->AnsRings = ModemLine::kDefaultAnsRings;
  }
  fCollected.Clear();
  if (SetUpPauseMs > 0) QThread::msleep(static_cast<unsigned long>(SetUpPauseMs));
}

void TCommunication::FollowPortChoice() {
  const bool direct = DirectMode();
  if (direct != fSetUpDirect) {
    // The modem line dials on a port it opens itself, never on the cable left open.
    if (!direct && fApdComPort) fApdComPort->close();
    InitializeCom();
    return;
  }
  if (!direct) return;
  const QString device = SerialDevicePath(TSerialPortUse::Conventional,
                                          static_cast<int>(fComSettings->ComPort()) + 1);
  if (fConnected && (!fApdComPort || fApdComPort->settings().device == device)) return;
  InitializeCom();
}

void TCommunication::SetComNumber(int value) {
  fComNumber = value;
  if (!fApdComPort) return;
  LinkPortSettings settings = fApdComPort->settings();
  settings.device = SerialDevicePath(TSerialPortUse::Conventional, value);
  fApdComPort->setSettings(settings);
}

void TCommunication::InitializeApdComPort(int speed) {
  fComNumber = static_cast<int>(fComSettings->ComPort()) + 1;
  if (!fApdComPort) return;
  LinkPortSettings settings = fApdComPort->settings();
  // A modem may sit on a port of its own, picked beside the cable's.
  settings.device = SerialDevicePath(
      fSetUpDirect ? TSerialPortUse::Conventional : TSerialPortUse::ConventionalModem, fComNumber);
  settings.baudRate = speed;
  fApdComPort->setSettings(settings);
  // The dial port is opened here on a direct cable; a modem line opens it when it dials.
  if (fConnected) {
    fApdComPort->close();
    fApdComPort->open();
  }
}

// ---- Requests ----

void TCommunication::SendRequest(quint8 replySelector, quint8 commandByte,
                                 const QByteArray& payload, ConvReplyShape shape) {
  fDataStream.clear();
  fDataStreamPos = 0;
  fCommand = replySelector;
  fReplyShape = shape;
  WriteToDataStream(static_cast<quint8>(payload.size() + 4));
  WriteToDataStream(commandByte);
  fDataStream.append(payload);
  fNumTry = 1;
  FrameDataStream();
  SendCommandPacket();
}

void TCommunication::FrameDataStream() {
  fRequestStream = fDataStream;
  fCommandPacket = FrameConvDataStream(fDataStream);
}

void TCommunication::SendCommandPacket() {
  // Nothing the line brought before this request is its answer: a reply repeated, or a frame
  // left over from an earlier exchange, would otherwise be taken for it.
  DropLeftOvers();
  fInFlight = true;
  fReplyTimer.start();
  fSentAt.start();
  if (fApdComPort) {
    // A line that is up but whose port was closed (by another user of the serial port) is
    // opened again first.
    if (fConnected && !fApdComPort->isOpen()) fApdComPort->open();
    fApdComPort->write(fCommandPacket);
  }
  if (OnPacket) OnPacket(this, fCommandPacket, false);
}

// ---- Received data ----

void TCommunication::CollectBytes(const QByteArray& batch) {
  fCollected.Collect(
      batch,
      [this](const QByteArray& frame) {
        // Handled from the event loop, never inside the port's read notification; a frame of
        // a call that has ended meanwhile is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, frame, call = fCallNumber] {
              if (call == fCallNumber) PacketHandler(frame);
            },
            Qt::QueuedConnection);
      },
      [this] {
        if (fConnected) ReportError(4, sysText("Packet Size Error"), false);
      });
}

void TCommunication::PacketHandler(const QByteArray& frame) {
  if (!fConnected) return;
  // What the reply brings, and what its operation's end keeps of it, is the panel's report,
  // kept in the panel's file.
  const TUserHold::RecordingPanelReport recording(Panel ? Panel->DocumentFileName() : QString());
  try {
    if (OnPacket) OnPacket(this, frame, true);
    fReceivePacket = frame;
    // A reply after its request ended (given up, timed out or answered) belongs to nothing,
    // and during an operation it tells that the answers may have been taken out of step.
    if (!fInFlight) {
      if (fOperationOpen) NoteStrayFrame();
      return;
    }
    switch (ParseConvFrame(frame, fDataStream)) {
      case ConvFrameResult::Ok:
        fNumTry = 1;
        fInFlight = false;
        fReplyTimer.stop();
        fSlowestReplyMs = std::max(fSlowestReplyMs, fSentAt.elapsed());
        fDataStreamPos = (DataByte(0) == 5 && DataByte(1) == kRefusal) ? 3 : 2;
        DispatchReply();
        return;
      case ConvFrameResult::SizeError:
        ReportError(4, sysText("Packet Size Error"), false);
        break;
      case ConvFrameResult::CrcError:
        ReportError(3, sysText("Packet CRC Error"), false);
        break;
      case ConvFrameResult::ResendAsked:
        break;
    }
    if (fNumTry < kMaxSends && fConnected) {
      ReportInfo(sysText("Retransmitting . . ."));
      ++fNumTry;
      SendCommandPacket();
      return;
    }
    GiveUp(sysText("the panel's reply arrived damaged each time it was sent."));
  } catch (const std::exception& error) {
    // A reply that could not be handled ends the operation it belongs to, saying why.
    fInFlight = false;
    fReplyTimer.stop();
    OperationFailed(sysText("the panel's reply could not be handled:") + u' ' +
                    QString::fromLocal8Bit(error.what()));
  } catch (...) {
    fInFlight = false;
    fReplyTimer.stop();
    OperationFailed(sysText("the panel's reply could not be handled."));
  }
}

void TCommunication::DropLeftOvers() {
  ++fCallNumber;
  fCollected.Clear();
  if (fApdComPort) fApdComPort->discardInput();
}

void TCommunication::GiveUp(const QString& reason) {
  const bool terminate = fCommand == ConvStep::Terminate;
  fInFlight = false;
  fReplyTimer.stop();
  fNumTry = 1;
  ReportError(2, sysText("Transmission Failed"), false);
  if (Panel) Panel->EnableUpdate(true);
  // The terminate request is sent once the operation has ended: a panel that does not answer
  // it fails no operation, and a hang-up waiting for its answer goes ahead.
  if (terminate) {
    ReportInfo(reason);
    HangUpAfterTerminate();
    return;
  }
  OperationFailed(reason);
}

void TCommunication::OperationFailed(const QString& reason) {
  // Not only a line in the log: the technician is told the operation ended, and why.
  ReportError(2, sysText("The operation with the panel failed:") + u' ' + reason, true);
  EndOperation(false);
}

void TCommunication::EndOperation(bool completed) {
  // A success that waited for the line to stay quiet is no longer to come.
  if (!completed) {
    fSettleTimer.stop();
    fSettled = nullptr;
  }
  // A history read still open here has not reached its end.
  DropHistoryRead();
  if (!std::exchange(fOperationOpen, false) || completed) return;
  if (OnFail) OnFail(this);
}

void TCommunication::CompleteOperation(const QString& success) {
  if (!fOperationOpen) return;
  SucceedWhenQuiet(success, [this] {
    EndOperation(true);
    if (OnDone) OnDone(this);
  });
}

void TCommunication::SucceedWhenQuiet(const QString& success, std::function<void()> raise,
                                      std::function<bool()> keep) {
  const auto finish = [this, success, raise = std::move(raise), keep = std::move(keep)] {
    if (keep && !keep()) return;
    if (!success.isEmpty()) ReportInfo(success);
    raise();
  };
  if (!fOperationOpen) {
    finish();
    return;
  }
  if (fStrayFrames > 0) {
    FailOutOfStep();
    return;
  }
  // A copy of an answer that came late, taken for the next request's answer, leaves the last
  // request's own answer to come after the last step: it arrives within about one answer's
  // time. Three times the slowest answer of the operation covers it with room for a busy
  // computer's or line's jitter, within the reply time-out.
  const qint64 wait = std::clamp<qint64>(3 * fSlowestReplyMs + 50, 100, fReplyTimer.interval());
  fSettled = finish;
  fSettleTimer.start(static_cast<int>(wait));
}

void TCommunication::NoteStrayFrame() {
  ++fStrayFrames;
  if (!fSettleTimer.isActive()) return;
  fSettleTimer.stop();
  fSettled = nullptr;
  FailOutOfStep();
}

void TCommunication::FailOutOfStep() {
  ReportError(4, sysText("Packet Size Error"), false);
  OperationFailed(sysText("a reply came that answered no request, so the panel's answers may "
                          "have been taken for the wrong requests; what was read or written "
                          "cannot be trusted."));
}

void TCommunication::ReplyTimedOut() {
  if (fInFlight)
    GiveUp(sysText("the panel did not answer within %1 seconds.")
               .arg(QString::number(fReplyTimer.interval() / 1000.0)));
}

void TCommunication::DispatchReply() {
  switch (fCommand) {
    case ConvStep::PanelCheck:
      PanelCheckReply();
      return;
    case ConvStep::StatusRequest:
      StatusReply();
      return;
    case ConvStep::EventHistory:
      EventHistoryReply();
      return;
    case ConvStep::PanelWrite:
      PanelWriteReply();
      return;
    case ConvStep::PanelRead:
      PanelReadReply();
      return;
    case ConvStep::Terminate:
      TerminateReply();
      return;
    case ConvStep::InitiateSession:
      SessionReply();
      return;
    case ConvStep::WalkTest:
      // The walk-test record is accepted, whatever it holds; a refusal is no walk test.
      if (ReplyRefused())
        EndOnUnusableReply();
      else
        CompleteOperation();
      return;
    default:
      // The dialer and access-code steps belong to the memory map; any other reply, the walk
      // test's included, is accepted and nothing follows.
      if (MemoryMap && isMemoryMapStep(fCommand)) MemoryMap->HandleReply(*this, fCommand);
  }
}

// ---- Data stream access ----

quint8 TCommunication::ReadFromDataStream() {
  const quint8 value = DataByte(fDataStreamPos);
  ++fDataStreamPos;
  return value;
}

quint8 TCommunication::DataByte(qsizetype index) const {
  return index >= 0 && index < fDataStream.size() ? static_cast<quint8>(fDataStream[index]) : 0;
}

bool TCommunication::ReplyRefused() const { return DataByte(0) == 5 && DataByte(1) == kRefusal; }

bool TCommunication::ReplyFits() const {
  return !ReplyRefused() && fReplyShape.Fits(DataByte(0));
}

QString TCommunication::ReplyText() const {
  if (ReplyRefused())
    return sysText("the panel refused the request (code %1).").arg(DataByte(2));
  // An answer of the right size that is no acceptance.
  if (fReplyShape.Fits(DataByte(0)))
    return sysText("the panel did not accept the request (answer %1).")
        .arg(QString::number(DataByte(1), 16).rightJustified(2, u'0').toUpper());
  // The bytes after len, as the request counts them.
  return sysText("the panel's answer does not fit the request (%1 bytes where %2 were expected).")
      .arg(std::max(0, DataByte(0) - kReplyOverhead))
      .arg(fReplyShape.len - kReplyOverhead);
}

void TCommunication::ReplyUnusable(int ErrNum, const QString& ErrMsg) {
  ReportError(ErrNum, ErrMsg, false);
  QString answer = ReplyText();
  answer[0] = answer[0].toUpper();
  ReportInfo(answer);
  // As every other failure, told in a box the user closes, not only in the log.
  OperationFailed(ReplyText());
}

void TCommunication::EndOnUnusableReply() {
  if (!ReplyRefused()) ReportError(4, sysText("Packet Size Error"), false);
  OperationFailed(ReplyText());
}

// ---- Reports ----

void TCommunication::ReportInfo(const QString& text) {
  if (OnInfo) OnInfo(this, text);
}

void TCommunication::ReportError(int ErrNum, const QString& ErrMsg, bool PopUp) {
  if (OnError) OnError(this, ErrNum, ErrMsg, PopUp);
}

void TCommunication::RaiseUpdate(const QString& success) {
  SucceedWhenQuiet(success, [this] {
    EndOperation(true);
    if (OnUpdate) OnUpdate(this);
  });
}

void TCommunication::RaiseUpLoad(const QString& success, std::function<bool()> keep) {
  SucceedWhenQuiet(
      success,
      [this] {
        EndOperation(true);
        if (OnUpLoad) OnUpLoad(this);
      },
      std::move(keep));
}

void TCommunication::RaiseDownLoad(const QString& success) {
  SucceedWhenQuiet(success, [this] {
    EndOperation(true);
    if (OnDownLoad) OnDownLoad(this);
  });
}
