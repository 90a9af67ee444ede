#include "wire/vexo/vexobasecommunication.h"

#include <utility>

#include "foundation/common/ownedtimers.h"
#include "wire/commtext.h"
#include "wire/port/linkport.h"
#include "wire/trace/flog.h"
#include "wire/vexo/vexoframe.h"
#include "wire/vexo/vexomainwindow.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"

namespace {

// Records a failure the link deliberately survives.
void logDroppedFailure(const char* what) {
  qWarning("Vexo link: a failure while %s was ignored", what);
}


constexpr quint8 kRefusal = 0xFF;
constexpr int kRefusalLength = 5;
constexpr int kWrongPasswordReason = 3;
constexpr int kLevel2PasswordReason = 4;

// The requests as a refusal names them.
struct RequestName {
  quint8 command;
  const char* name;
};
constexpr RequestName kRequestNames[] = {
    {VexoCmd::StatusRequest, "Panel Status"},
    {VexoCmd::EventHistory, "Event History"},
    {VexoCmd::ConfigurationDownload, "Configuration Download"},
    {VexoCmd::ConfigurationUpload, "Configuration Upload"},
    {VexoCmd::TerminateCommunications, "Terminate Communications"},
    {VexoCmd::InitiateSession, "Initiate Session"},
    {VexoCmd::WalkTestReport, "Walk Test"},
    {VexoCmd::DeviceStatusReport, "Device Status"},
    {VexoCmd::DeviceSensitivityReport, "Device Sensitivity"},
    {VexoCmd::AnalogSystemStatusReport, "Analog Status"},
    {VexoCmd::DeviceActualConfiguration, "Device Actual Configuration"},
    {VexoCmd::LoopProgressReport, "Loop Progress"},
    {VexoCmd::MappingErrorsReport, "Mapping Errors"},
    {VexoCmd::MessageCountersReport, "Message Counters"},
    {VexoCmd::ValidDeviceListReport, "Valid Device List"},
    {VexoCmd::StartCLI, "Start CLI"},
    {VexoCmd::LoopDeviceStatusReport, "Loop Device Status"},
    {VexoCmd::InternalPointRange, "Internal Point Range"},
    {VexoCmd::GetPanelDBVersion, "Panel Database Version"},
};

QString requestName(quint8 command) {
  for (const RequestName& row : kRequestNames)
    if (row.command == command) return sysText(row.name);
  return QStringLiteral("0x%1").arg(command, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

TVexoBaseCommunication::TVexoBaseCommunication(ILinkPort* AComPort, QObject* parent)
    : QObject(parent),
      fDataGram(kVexoFrameStart, kVexoFrameEnd, kVexoLongestFrame),
      fApdComPort(AComPort) {
  FVexoCUTimeOutTimer.setInterval(kDefaultReplyTimeOutMs);
  connect(&FVexoCUTimeOutTimer, &QTimer::timeout, this,
          &TVexoBaseCommunication::TimeOutTimerTimer);
  fUnusableReplyTimer.setSingleShot(true);
  connect(&fUnusableReplyTimer, &QTimer::timeout, this,
          &TVexoBaseCommunication::UnusableReplyTimedOut);
}

TVexoBaseCommunication::~TVexoBaseCommunication() {
  UnbindReceivedData();
  QObject::disconnect(openedConnection_);
  QObject::disconnect(openFailedConnection_);
}

void TVexoBaseCommunication::SetCommand(quint8 value) {
  fExtCommand = value;
  fNumTry = 1;
  fLastRefusal.clear();
}

void TVexoBaseCommunication::SetReplyTimeOut(int ms) { FVexoCUTimeOutTimer.setInterval(ms); }

int TVexoBaseCommunication::RunningTimers() const { return RunningOwnedTimers(*this); }

// ---- Reports ----

void TVexoBaseCommunication::ShowDisplayInfo(const QString& aInfoStr, bool aPopupMsg) {
  if (OnDisplayInfo) OnDisplayInfo(aInfoStr, aPopupMsg);
}

void TVexoBaseCommunication::ReportInfo(const QString& text) {
  if (OnInfo) OnInfo(this, text);
}

void TVexoBaseCommunication::ReportError(int ErrNum, const QString& ErrMsg, bool PopUp) {
  if (OnError) OnError(this, ErrNum, ErrMsg, PopUp);
}

void TVexoBaseCommunication::ComErrorHandler(TComErrorType aComError) {
  if (aComError == TComErrorType::etTimeOut) {
    ReportInfo(sysText("Communication Time Out") + u'\r' + sysText("Check your connection."));
    // A terminate request is never resent. Its reply lost, the line is closed as its reply
    // would have closed it (a modem line is hung up through the main window): a panel that
    // serves one connection at a time is then free for its next client.
    if (fCommand == VexoCmd::TerminateCommunications)
      Disconnect();
    else
      ReTry();
  }
  if (OnComError) OnComError(aComError);
}

// ---- Link operations ----

void TVexoBaseCommunication::RePack() {
  fDataStream = fDataStreamSV;
  fTag = NextTag();
  if (fDataStream.size() > 2) fDataStream[2] = static_cast<char>(fTag);
  Pack();
}

void TVexoBaseCommunication::Connect() {
  // A new line has no request in flight: a time-out still running from the last line (a
  // terminate sent just before) must not act on this one.
  StopOwnedTimers(*this);
  fDataGram.Clear();
  fSwitchesRead = false;
  ReadPacketSwitches();
}

void TVexoBaseCommunication::Disconnect() {
  try {
    ClosePort();
  } catch (...) {
    // The link goes on whatever failed here; the failure is logged, not lost.
    logDroppedFailure("closing the port on disconnect");
  }
  // A closed line awaits nothing of the panel, however it was closed (the session cut, the
  // panels let go at an exit, a refused connect): a reply time-out left running would report,
  // and send again, for a session already closed.
  StopOwnedTimers(*this);
  FConnectionStatus = TConnectionStatusType::ctDisconnected;
  if (OnDisconnected) OnDisconnected(this);
  fWriteToPanel = false;
}

void TVexoBaseCommunication::Initialize() {
  if (fApdComPort) fApdComPort->close();
}

TConnectionType TVexoBaseCommunication::GetConnectionType() const {
  return TConnectionType::ctComPort;
}

void TVexoBaseCommunication::Pack() {
  fDataStreamSV = fDataStream;
  const quint16 crc = CalcCRC();
  fCommandPacket.clear();
  fCommandPacket.append(static_cast<char>(kVexoFrameStart));
  for (const char c : fDataStream) AppendStuffed(fCommandPacket, static_cast<quint8>(c));
  AppendStuffed(fCommandPacket, static_cast<quint8>(crc >> 8));
  AppendStuffed(fCommandPacket, static_cast<quint8>(crc & 0xFF));
  fCommandPacket.append(static_cast<char>(kVexoFrameEnd));
}

bool TVexoBaseCommunication::UnPack() {
  // The packet after its start byte holds the data stream, two checksum bytes and the end byte.
  const QByteArray scratch = UnstuffVexo(fReceivePacket, 1);
  const qsizetype dataSize = std::max<qsizetype>(0, scratch.size() - 3);
  fDataStream = scratch.left(dataSize);
  fDataStreamPos = 0;
  auto at = [&scratch](qsizetype i) { return i < scratch.size() ? static_cast<quint8>(scratch[i]) : 0; };
  const quint8 crcHigh = at(dataSize);
  const quint8 crcLow = at(dataSize + 1);
  const quint16 crc = CalcCRC();
  if (crcHigh != (crc >> 8) || crcLow != (crc & 0xFF)) {
    ReportError(3, sysText("Packet CRC Error"));
    return false;
  }
  return CheckLength() && CheckRefusal();
}

bool TVexoBaseCommunication::CheckLength() {
  const int length = fDataStream.size() >= 2 ? (static_cast<quint8>(fDataStream[0]) << 8) |
                                                   static_cast<quint8>(fDataStream[1])
                                             : -1;
  if (length == fDataStream.size()) return true;
  ReportError(4, sysText("Packet Size Error"));
  return false;
}

bool TVexoBaseCommunication::CheckRefusal() {
  if (fDataStream.size() != kRefusalLength || static_cast<quint8>(fDataStream[3]) != kRefusal) {
    fLastRefusal.clear();
    return true;
  }
  const int reason = static_cast<quint8>(fDataStream[4]);
  // The request is asked again as for a lost reply; meanwhile the status line, and the
  // message if the retries give up, say that the panel refused it rather than failed to answer.
  if (!(reason == kWrongPasswordReason && fCommand == VexoCmd::InitiateSession)) {
    fLastRefusal = sysText("The panel refused the %1 request").arg(requestName(fCommand));
    ShowDisplayInfo(fLastRefusal, false);
  }
  if (reason == kLevel2PasswordReason)
    ReportError(5000 + reason, sysText("The write operation requires a") + QStringLiteral("\r\n") +
                                   sysText("user to log on with a level 2 password at the panel"));
  else
    ReportError(5000 + reason, sysText("NACK A"));
  return reason == kWrongPasswordReason && fCommand == VexoCmd::InitiateSession;
}

void TVexoBaseCommunication::SendCommand() {
  // A timer already running keeps its time: a resend within the wait does not extend it.
  if (!FVexoCUTimeOutTimer.isActive()) FVexoCUTimeOutTimer.start();
  ++fSendCount;
  if (fApdComPort) fApdComPort->write(fCommandPacket);
  ShowPacket(fCommandPacket, false);
}

void TVexoBaseCommunication::StringPacket(const QByteArray& Packet) {
  if (!fConnected) return;
  try {
    ShowPacket(Packet, true);
    fReceivePacket = Packet;
    if (!UnPack()) return;
    fNumTry = 1;
    if (fDataStream.size() < 3 || static_cast<quint8>(fDataStream[2]) != fTag) return;
    fReceiveData = fDataStream.mid(3);
    PostMainWindowMessage(WM_SESSION_PACKET);
  } catch (...) {
    // The link goes on whatever failed here; the failure is logged, not lost.
    logDroppedFailure("handing a received packet on");
  }
}

void TVexoBaseCommunication::DataTrigger(const QByteArray& batch) {
  fDataGram.Collect(
      batch, [this](const QByteArray& frame) { StringPacket(frame); },
      [this] {
        if (fConnected) ReportError(4, sysText("Packet Size Error"));
      });
}

void TVexoBaseCommunication::AutoAnswer() { HangUp(); }

void TVexoBaseCommunication::HangUp() {}

void TVexoBaseCommunication::Dial() {}

void TVexoBaseCommunication::ClosePort() {
  fConnected = false;
  OnDataReady = nullptr;
  fReplyHeld = false;
  // A closed line awaits nothing more of the panel.
  StopOwnedTimers(*this);
  try {
    UnbindReceivedData();
    if (fApdComPort) fApdComPort->close();
  } catch (...) {
    // The link goes on whatever failed here; the failure is logged, not lost.
    logDroppedFailure("closing the port");
  }
  FConnectionStatus = TConnectionStatusType::ctDisconnected;
}

void TVexoBaseCommunication::OpenPort() {
  QObject::disconnect(openedConnection_);
  QObject::disconnect(openFailedConnection_);
  if (!fApdComPort) {
    PortOpenFailed(sysText("No port"));
    return;
  }
  openedConnection_ = connect(fApdComPort, &ILinkPort::opened, this,
                              &TVexoBaseCommunication::PortOpened);
  openFailedConnection_ = connect(fApdComPort, &ILinkPort::openFailed, this,
                                  &TVexoBaseCommunication::PortOpenFailed);
  fApdComPort->open();
}

void TVexoBaseCommunication::PortOpened() {
  QObject::disconnect(openedConnection_);
  QObject::disconnect(openFailedConnection_);
  fConnected = true;
  FConnectionStatus = TConnectionStatusType::ctConnected;
  if (OnConnected) OnConnected(this);
}

void TVexoBaseCommunication::PortOpenFailed(const QString& errorText) {
  QObject::disconnect(openedConnection_);
  QObject::disconnect(openFailedConnection_);
  ReportInfo(errorText);
  ComErrorHandler(TComErrorType::etConnectError);
  fConnected = false;
}

void TVexoBaseCommunication::BindReceivedData() {
  if (!fApdComPort || receivedConnection_) return;
  receivedConnection_ = connect(fApdComPort, &ILinkPort::received, this,
                                [this](const QByteArray& batch) { DataTrigger(batch); });
  // Queued: the port is closed from within, which it must not be while it reports.
  lostConnection_ = connect(fApdComPort, &ILinkPort::lost, this,
                            &TVexoBaseCommunication::LineLost, Qt::QueuedConnection);
}

void TVexoBaseCommunication::UnbindReceivedData() {
  QObject::disconnect(receivedConnection_);
  QObject::disconnect(lostConnection_);
  receivedConnection_ = {};
  lostConnection_ = {};
}

// ---- Reply processing, time-out and resend ----

void TVexoBaseCommunication::HoldReplies(bool hold) {
  fHoldReplies = hold;
  if (!hold && std::exchange(fReplyHeld, false)) PostMainWindowMessage(WM_SESSION_PACKET);
}

void TVexoBaseCommunication::ProcessPacket() {
  // Pending messages are not run first: that would deliver a further packet message inside
  // this one and run a reply handler within another.
  FVexoCUTimeOutTimer.stop();
  if (fHoldReplies) {
    fReplyHeld = true;
    return;
  }
  const quint32 sendsBefore = fSendCount;
  bool answered = true;
  switch (fCommand) {
    case VexoCmd::StatusRequest:
      answered = ProcessStatusRequest();
      break;
    case VexoCmd::TerminateCommunications:
      answered = ProcessTerminateCommunications();
      break;
    case VexoCmd::InitiateSession:
      answered = ProcessInitiateSession();
      break;
    default:
      // Every other code with a reply handler hands its reply on unread.
      if (HasReplyHandler(fCommand)) RaiseDataReady();
  }
  // A reply that sent nothing further and left a chain waiting (or that the link itself found
  // no answer to its request in) moved nothing on: the request stays in flight. No resend
  // follows, since the panel did answer; once the reply time-out has passed from the first such
  // reply, the request is given up, so the operation ends with an error instead of waiting for
  // ever. Further such replies do not put that moment off.
  const bool chainWaits = static_cast<bool>(OnDataReady);
  if (fConnected && fSendCount == sendsBefore && (!answered || chainWaits) &&
      !fUnusableReplyTimer.isActive())
    fUnusableReplyTimer.start(FVexoCUTimeOutTimer.interval());
}

void TVexoBaseCommunication::TimeOutTimerTimer() {
  FVexoCUTimeOutTimer.stop();
  ComErrorHandler(TComErrorType::etTimeOut);
}

void TVexoBaseCommunication::LineLost(const QString& reason) {
  // Reported late, when the line is open again, it speaks of a line that is gone already.
  if (!fConnected || (fApdComPort && fApdComPort->isOpen())) return;
  StopOwnedTimers(*this);
  ReportInfo(sysText("The connection to the panel was lost:") + u' ' + reason);
  // A terminate request ends with the line, as when its reply does not come.
  if (fCommand != VexoCmd::TerminateCommunications) {
    fConnected = false;
    GiveUp();
  }
  // The session that heard the failure has closed the line already; else it is closed here.
  if (receivedConnection_) Disconnect();
}

void TVexoBaseCommunication::UnusableReplyTimedOut() {
  // A terminate request is never resent: its time-out closes the line, whatever came back.
  if (fCommand == VexoCmd::TerminateCommunications) {
    ComErrorHandler(TComErrorType::etTimeOut);
    return;
  }
  ReportError(5, sysText("Unexpected reply from the panel"));
  GiveUp();
}

void TVexoBaseCommunication::ReTry() {
  if (fNumTry <= 2 && fConnected) {
    ReportInfo(sysText("Retransmitting . . ."));
    ++fNumTry;
    fRequestResent = true;
    RePack();
    SendCommand();
    return;
  }
  GiveUp();
}

void TVexoBaseCommunication::GiveUp() {
  if (fWriteToPanel) {
    ReportError(999, sysText("Write to panel failed!"));
    fWriteToPanel = false;
  }
  if (OnComError) OnComError(TComErrorType::etRetryFailed);
  fNumTry = 1;
}

quint16 TVexoBaseCommunication::CalcCRC() const { return VexoCRC(fDataStream); }

void TVexoBaseCommunication::WriteHeader(quint16 length) {
  fTag = NextTag();
  WriteToDataStream(static_cast<quint8>(length >> 8));
  WriteToDataStream(static_cast<quint8>(length & 0xFF));
  WriteToDataStream(fTag);
}

void TVexoBaseCommunication::RaiseDataReady() {
  // The handler may install the next step's handler while it runs.
  if (TDataReadyEvent handler = OnDataReady) handler(fReceiveData);
}

// ---- Packet display ----

void TVexoBaseCommunication::ReadPacketSwitches() {
  const quint64 writes = RegIniObj().WriteCount();
  if (fSwitchesRead && writes == fSwitchesReadAt) return;
  fDisplayPackets = RegIniObj().DisplayPacket();
  fTracePackets = RegIniObj().Debug();
  fSwitchesReadAt = writes;
  fSwitchesRead = true;
}

void TVexoBaseCommunication::ShowPacket(const QByteArray& packet, bool incoming) {
  try {
    ReadPacketSwitches();
    const bool display = fDisplayPackets;
    const bool debug = fTracePackets;
    if (!display && !debug) return;
    auto out = [&](const QString& line) {
      if (display) ShowDisplayInfo(line, false);
      if (debug) LogTrace(line, 0);
    };
    out(incoming ? sysText("Received:") : GetCommandFromByte(fCommand));
    for (const QString& line : PacketDumpLines(packet)) out(line);
    if (incoming) out(QString());
  } catch (...) {
    // The link goes on whatever failed here; the failure is logged, not lost.
    logDroppedFailure("displaying a packet");
  }
}

// ---- Digit conversions ----

quint8 TVexoBaseCommunication::ReadFromDataStream() {
  if (fDataStreamPos < 0 || fDataStreamPos >= fDataStream.size()) {
    ++fDataStreamPos;
    return 0;
  }
  return static_cast<quint8>(fDataStream[fDataStreamPos++]);
}

void TVexoBaseCommunication::WriteToDataStream(quint8 value) {
  fDataStream.append(static_cast<char>(value));
}

void TVexoBaseCommunication::WriteStrAsBCDToDataStream(const QByteArray& aStr) {
  fDataStream.append(PackDigitPairs(QString::fromLatin1(aStr)));
}

void TVexoBaseCommunication::WriteHexAsByteToDataStream(const QString& aStr) {
  fDataStream.append(PackDigitPairs(aStr));
}

void TVexoBaseCommunication::ReadBCDAsStrFromDataStream(QString& aStr) {
  static const char* const digits = "0123456789ABCDEF";
  for (qsizetype i = 0; i + 1 < aStr.size(); i += 2) {
    const quint8 byte = ReadFromDataStream();
    aStr[i] = QLatin1Char(digits[byte & 0x0F]);
    aStr[i + 1] = QLatin1Char(digits[byte >> 4]);
  }
}

void TVexoBaseCommunication::WriteFormatRetryToDataStream(bool EventFormat, quint8 RetryCount) {
  WriteToDataStream(EventFormat ? (RetryCount | 0x10) : RetryCount);
}

void TVexoBaseCommunication::ReadFormatRetryFromDataStream(bool& EventFormat,
                                                           quint8& RetryCount) {
  const quint8 byte = ReadFromDataStream();
  EventFormat = (byte & 0x10) != 0;
  RetryCount = byte & 0x0F;
}
