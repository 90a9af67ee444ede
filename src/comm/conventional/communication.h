#pragma once

// TCommunication: the one link to a conventional (Brell or Korr) panel. Each request is
// built as a data stream, framed with its checksum, sent on the dial port and sent again up to
// twice more when its reply comes back damaged; a good reply goes to the handler that the
// reply selector of the request in flight names. Operations chain their requests through
// those handlers. Everything the link learns or fails at is reported through its events.
//
// One request is in flight at a time, and it ends: with a good reply, with "Transmission
// Failed" after the third damaged reply, or with the same error when no reply comes within the
// reply time-out. Replies carry no request tag: a reply whose length does not fit its request
// is no answer to it, and what the line still holds of an ended call is dropped when the next
// call starts. Every operation ends once: with its own event, or with OnFail. Everything runs
// on the thread that owns the link.
//
// Over a telephone line the link dials the panel through its modem line, which shares the
// dial port; a panel that calls back is answered on the same port (the answer port of the
// call-back is the dial port's device), where the link sends the modem's answer commands
// itself.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

#include "comm/conventional/convlinkpanel.h"
#include "wire/linkevents.h"
#include "wire/conventional/convframe.h"
#include "wire/port/framecollector.h"

class ILinkPort;
class ModemLine;
class TPropComPort;
class TPropHistory;

inline constexpr int WM_CONV_AUTOANSWER = 1025;
inline constexpr int WM_CONV_HANGUP = 1026;

// Command bytes of the conventional panel.
namespace ConvCmd {
inline constexpr quint8 StatusRequest = 0x81;
inline constexpr quint8 EventHistory = 0x82;
inline constexpr quint8 WriteMemory = 0x83;
inline constexpr quint8 ReadMemory = 0x84;
inline constexpr quint8 TerminateCommunications = 0x85;
inline constexpr quint8 InitiateSession = 0x86;
inline constexpr quint8 WalkTest = 0x90;
}  // namespace ConvCmd

// Reply selectors (`fCommand`) whose handlers the link holds, and the operation codes
// (`Command`) the main window starts.
namespace ConvStep {
inline constexpr quint8 PanelCheck = 1;
inline constexpr quint8 AccessCodeWrite = 4;
inline constexpr quint8 StatusRequest = 129;
inline constexpr quint8 EventHistory = 130;
inline constexpr quint8 PanelWrite = 131;
inline constexpr quint8 PanelRead = 132;
inline constexpr quint8 Terminate = 133;
inline constexpr quint8 InitiateSession = 134;
inline constexpr quint8 WalkTest = 144;
}  // namespace ConvStep

namespace ConvOperation {
inline constexpr quint8 WritePanelAndDialer = 2;
inline constexpr quint8 ReadPanelAndDialer = 3;
inline constexpr quint8 ChangePasscode = 4;
inline constexpr quint8 WriteDialer = 5;
inline constexpr quint8 ReadDialer = 65;
inline constexpr quint8 ReadStatus = 129;
inline constexpr quint8 ReadHistory = 130;
inline constexpr quint8 WritePanelBlock = 131;
inline constexpr quint8 ReadPanelBlock = 132;
inline constexpr quint8 WalkTest = 144;
}  // namespace ConvOperation

// The model code a connected panel must report for a project panel of `type` (0 for a type
// that no conventional panel has), and the name of a code as the log and the mismatch message
// give it; the project's model picks the family name of codes 4, 6 and 11.
quint8 ExpectedPanelModelCode(TPanelType type);
QString PanelModelCodeName(quint8 code, TPanelType projectType);

// The event name of a history record's code (1 to 30) for a Brell or a Korr document; empty
// for any other code.
QString ConvHistoryEventText(ConvLinkPanel::Family family, int code);

// What a reply that fits the request in flight looks like: its len byte, and for a paged reply
// the size of the records that may follow a reply of that len. A refusal (len 5, 0xFF and a
// reason) is told apart before the shape is looked at.
struct ConvReplyShape {
  int len = 0;     // 0: any reply fits (a reply nothing decodes)
  int record = 0;  // 0: exactly `len`
  bool Fits(int replyLen) const {
    if (len == 0) return true;
    if (record == 0) return replyLen == len;
    return replyLen >= len && (replyLen - len) % record == 0;
  }
};

// The len byte of replies: the bytes around the data (len and the two checksum bytes), an
// acceptance code alone, the session's acceptance and result, and the status block.
inline constexpr int kReplyOverhead = 3;
inline constexpr int kAcceptanceReplyLen = kReplyOverhead + 1;
inline constexpr int kSessionReplyLen = kReplyOverhead + 2;
inline constexpr int kStatusReplyLen = kReplyOverhead + 31;
// An event-history page: the next offset, then records of 8 bytes.
inline constexpr int kHistoryRecordSize = 8;
inline constexpr ConvReplyShape kHistoryPageShape{kReplyOverhead + 1, kHistoryRecordSize};

using TOnPacket = std::function<void(QObject* Sender, const QByteArray& Packet, bool InComing)>;
using TOnUpdateStatus = std::function<void(QObject* Sender, ConvLinkStatus* Status)>;

class TCommunication : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDirectBaudRate = 9600;
  static constexpr int kModemBaudRate = 2400;
  static constexpr int kDefaultReplyTimeOutMs = 15000;
  static constexpr int kDefaultSetUpPauseMs = 500;
  static constexpr int kMaxSends = 3;
  static constexpr int kDefaultCallBackPauseBeforeMs = 3000;
  static constexpr int kDefaultCallBackPauseAfterMs = 2000;

  // The dial port is not owned. The port is set up at once (see InitializeCom), ending with
  // a pause of `setUpPauseMs`.
  explicit TCommunication(ILinkPort* dialPort, QObject* parent = nullptr,
                          int setUpPauseMs = kDefaultSetUpPauseMs);
  ~TCommunication() override;

  // ---- Properties ----
  quint8 Command() const { return fExtCommand; }
  // Stores the operation code and starts the send count afresh.
  void SetCommand(quint8 value);
  bool Connected() const { return fConnected; }
  // The port number of the dial port (COM1 is 1); setting it moves the port to that number's
  // device.
  int ComNumber() const { return fComNumber; }
  void SetComNumber(int value);
  // The panel document served, the status model and the memory-map coders (none owned).
  ConvLinkPanel* Panel = nullptr;
  ConvLinkStatus* Status = nullptr;
  ConvMemoryMap* MemoryMap = nullptr;
  // The filters of the device status and sensitivity reads, as the menu items' tags give
  // them: status 3 (all devices) to 9, sensitivity 0 (all) to 2.
  quint8 DeviceStatus = 3;
  quint8 DeviceSensitivity = 0;

  TOnPacket OnPacket;
  TOnInfo OnInfo;
  TOnError OnError;
  TLinkNotifyEvent OnUpdate;
  TLinkNotifyEvent OnUpLoad;
  TLinkNotifyEvent OnDownLoad;
  TOnUpdateStatus OnUpdateStatus;
  // The operation under way ended without its result: no answer, a refusal, a damaged reply,
  // the line lost, the port not opened, the call cut by a hang-up. Raised once per operation,
  // after the failure has been told; never after the operation's own completion event.
  TLinkNotifyEvent OnFail;
  // The operation under way ended with its result and has no event of its own to tell it (a
  // passcode change, a walk test, a session with the panel check only). Raised once, after the
  // operation has ended.
  TLinkNotifyEvent OnDone;
  // Whether the project and panel the operation under way was started for are still the ones
  // it writes into; unset, they always are. While it says no, the operation writes no file of
  // its panel (status, history, the panel's own) and ends saying so: a project closed or
  // replaced under it keeps the path, not the project.
  std::function<bool()> OwnProjectStays;

  // ---- Pauses (tests shorten them) ----
  void SetReplyTimeOut(int ms) { fReplyTimer.setInterval(ms); }
  int ReplyTimeOut() const { return fReplyTimer.interval(); }
  bool ReplyTimerActive() const { return fReplyTimer.isActive(); }
  // The blocking pause at the end of every port set-up.
  int SetUpPauseMs;
  // The blocking pauses before and after the panel check of a called-back session.
  int CallBackPauseBeforeMs = kDefaultCallBackPauseBeforeMs;
  int CallBackPauseAfterMs = kDefaultCallBackPauseAfterMs;

  // ---- State ----
  quint8 CommandInFlight() const { return fCommand; }
  bool RequestInFlight() const { return fInFlight; }
  int NumTry() const { return fNumTry; }
  bool OldAccessCode() const { return fOldAccessCode; }
  void SetOldAccessCode(bool value) { fOldAccessCode = value; }
  int HistoryID() const { return fHistoryID; }
  int fAccountNum = 0;
  int fZoneNum = 0;
  int fLCDNum = 0;
  const QByteArray& DataStream() const { return fDataStream; }
  const QByteArray& CommandPacket() const { return fCommandPacket; }
  const QByteArray& ReceivePacket() const { return fReceivePacket; }
  ILinkPort* Port() const { return fApdComPort; }
  // The modem line on the dial port (used in modem mode only).
  ModemLine* TapiDevice() const { return fApdTapiDevice.get(); }
  // The link waits for, or runs over, the panel's call-back.
  bool AutoAnswering() const { return fAutoAnswer; }
  // An operation is under way: a request awaits its reply, the modem is dialling, or the
  // panel's call-back is awaited.
  bool OperationRunning() const;
  // Ends the operation under way at once: the request in flight is dropped, its events are
  // let go (no read, write, upload or failure event follows), the port is released and every
  // timer of the link ends (no time-out, success or hang-up comes after it).
  void StopOperation();
  // How many of the link's timers run.
  int RunningTimers() const;
  // The operation last started (Dial) has not ended yet, with its result or without.
  bool OperationOpen() const { return fOperationOpen; }
  // Ends the operation last started: with its result (`completed`), or without it, which
  // raises OnFail. Only the first end of an operation counts.
  void EndOperation(bool completed);
  // Ends the operation last started with its result, which has no event of its own: OnDone
  // (after the log's `success` line, once the line has stayed quiet, as RaiseUpdate).
  void CompleteOperation(const QString& success = {});

  // ---- Port set-up ----
  // Reads the mode and port number from the port settings, sets the dial port up (9600 baud
  // on a direct cable, 2400 over a modem; 8 data bits, no parity, one stop bit), opens it on a
  // direct cable, and pauses.
  void InitializeCom();
  void InitializeApdComPort(int speed);
  // Sets the line up again when the connection the next operation needs is not the one set
  // up: a switch between modem and direct cable (the cable's port is let go before a modem
  // dials), or on a direct cable another port chosen in the settings (its COM number or the
  // device the user picked). A new choice thus applies from the next operation on.
  void FollowPortChoice();
  // True on a direct cable: "UseComport" anything but "No", unless the panel served is
  // reached through its modem only.
  bool DirectMode() const;
  // The panel served is reached through its modem only (a Brell panel), whatever the user's
  // choice of a direct cable, which stays for the other panels.
  bool ModemOnly = false;

  // ---- Requests ----
  // The steps every request builder shares: the reply selector, a fresh data stream of len,
  // the command byte and the payload, the frame, the send. `shape` is what a reply must look
  // like to be read as this request's answer.
  void SendRequest(quint8 replySelector, quint8 commandByte, const QByteArray& payload,
                   ConvReplyShape shape);
  // Frames the data stream into the command packet.
  void FrameDataStream();
  // Sends the command packet as it is.
  void SendCommandPacket();

  // ---- Received data ----
  // The dial port's received bytes: collected into frames between two flags, each frame
  // handed to PacketHandler from the event loop.
  void CollectBytes(const QByteArray& batch);
  void PacketHandler(const QByteArray& frame);

  // ---- Data stream access ----
  // Reads at the stream position (0 past the end); writes append.
  quint8 ReadFromDataStream();
  void WriteToDataStream(quint8 value) { fDataStream.append(static_cast<char>(value)); }
  void SeekDataStream(qsizetype position) { fDataStreamPos = position; }
  quint8 DataByte(qsizetype index) const;
  // The reply dispatched is a refusal (len 5, 0xFF, reason).
  bool ReplyRefused() const;
  // The reply dispatched is an answer of the shape its request asked for, not a refusal.
  bool ReplyFits() const;
  // The reply dispatched cannot be used (a refusal, or a reply of another shape than the
  // request's): the step's own error is told, then what the panel answered (in the log and in
  // a box), and the operation ends without its result. Nothing of the reply is stored.
  void ReplyUnusable(int ErrNum, const QString& ErrMsg);
  // The same for a step with no error of its own: a reply of another shape is a size error.
  void EndOnUnusableReply();
  // The panel's answer in words, for the message of a failed operation.
  QString ReplyText() const;

  // ---- Reports ----
  void ReportInfo(const QString& text);
  void ReportError(int ErrNum, const QString& ErrMsg, bool PopUp);
  // The operation's success: its last line for the log (none when empty) and its event. Both
  // wait until the line has stayed quiet a moment after the last answer: a frame that answers
  // no request (a late copy of a reply shifts every later answer one request on) makes every
  // answer of the operation doubtful, and the operation then fails instead.
  void RaiseUpdate(const QString& success = {});
  // `keep` stores what the operation brought (a file written) once the line has stayed quiet,
  // before the success is said; false when it could not, and the operation has then failed.
  void RaiseUpLoad(const QString& success = {}, std::function<bool()> keep = {});
  void RaiseDownLoad(const QString& success = {});
  // Frames received during the operation that answered no request.
  int StrayFrames() const { return fStrayFrames; }
  // The operation's last answer is in; its success waits for the line to stay quiet.
  bool Settling() const { return fSettleTimer.isActive(); }

  // ---- Session ----
  // Starts the stored operation: on a line that is up, the session with the old passcode
  // first (the operation itself on a called-back line); on a modem line still connected, the
  // operation; otherwise the port is set up afresh and the panel's number dialled. An
  // operation for the direct cable while the modem still has a call hangs the call up first
  // and starts once the modem has released the port.
  void Dial();
  void InitiateSession();
  void CheckPanelType();
  void WalkTestReport(quint16 EventID);
  // Nothing is sent while the link is not connected. An operation still under way ends
  // without its result: the terminate request takes the place of its next step.
  void TerminateCommunications();
  // Runs the stored operation once the panel check has passed.
  void OperationStart();
  void PanelUpLoad(quint16 Addr, quint8 DataSize);
  // The panel block write: Write Memory of the block at address 0 of the panel's memory.
  void PanelBlockDownLoad(const QByteArray& block);
  // Ends a telephone call: a dialled call is cancelled; a called-back call with carrier is
  // hung up with "ATH0" and "ATZ" and leaves answer mode; in answer mode without carrier the
  // answer port is only closed. On a direct cable the link stays connected. Called on the
  // main window's hang-up message and by the communication window's Hang Up in modem mode.
  // An operation still under way ends without its result.
  void HangUp();
  // Releases the dial port for another user of the serial port (a modem call is cancelled).
  void ClosePort();
  // The user's Hang Up: the panel is asked to end the session (an operation still under way
  // ends without its result). Over a modem the call is then hung up once the panel answers
  // that request, whatever it answers, or after HangUpWaitMs without an answer; the modem's
  // escape thus never meets the request on the line, and a panel that refuses or does not
  // answer cannot keep the line off-hook. A call not yet up is hung up at once.
  void TerminateAndHangUp();
  static constexpr int kDefaultHangUpWaitMs = 2000;
  int HangUpWaitMs = kDefaultHangUpWaitMs;

  // ---- Modem ----
  // Whether the panel document has a number to dial (false without a document).
  bool PhoneNumExists() const;
  // Arms the answer mode for the panel's call-back: the call is hung up, and once the modem
  // line has released the port the modem is set up to answer.
  void AutoAnswer();
  // The modem line's events, and the text lines of the modem in answer mode.
  void ModemConnect(int speed);
  void ModemFail(const QString& text);
  void ModemPortClose();
  void AnswerLine(const QString& line);

  // ---- Status and history ----
  void StatusRequest();
  void EventHistory(quint8 Offset);

  // The bytes of the passcode as Initiate Session carries them: the text padded with "0" to
  // 8 characters, each pair one byte with the pair's first digit in the low nibble.
  static QByteArray PackPasscode(const QString& passcode);
  // The length of a family's panel block (35 Brell, 47 Korr, 0 otherwise).
  static int PanelBlockLength(ConvLinkPanel::Family family);

 private:
  void DispatchReply();
  // Runs the operation's success once the line has stayed quiet for three times the slowest
  // answer of the operation; a frame that answered no request fails it as damaged instead, and
  // then nothing of it is kept (`keep` runs only for a success).
  void SucceedWhenQuiet(const QString& success, std::function<void()> raise,
                        std::function<bool()> keep = {});
  // A frame that answers no request arrived during an operation.
  void NoteStrayFrame();
  // The operation fails: its answers may have been taken one request late.
  void FailOutOfStep();
  // Ends the request in flight as failed, and tells why.
  void GiveUp(const QString& reason);
  // A new call starts: whatever the line still holds of an earlier one (a frame under way,
  // frames not yet handled, bytes not yet read) is dropped, so no old frame is taken for the
  // answer to the new call's first request.
  void DropLeftOvers();
  // A history read that ends before its last page keeps nothing of what it read, and says so.
  void DropHistoryRead();
  // Tells, in a message the user must close, that the operation failed and why.
  void OperationFailed(const QString& reason);
  void ReplyTimedOut();
  // Hangs the call up, as HangUp does, leaving the operation open (a call-back answers it).
  void HangUpLine();
  // The hang-up a TerminateAndHangUp waits for, once (the terminate's answer or the wait).
  void HangUpAfterTerminate();
  ConvLinkPanel::Family family() const;

  void SessionReply();
  void PanelCheckReply();
  void PanelWriteReply();
  void PanelReadReply();
  void TerminateReply();
  void StatusReply();
  void EventHistoryReply();
  // Decodes the status block into the status model and the panel's property object.
  // False, the operation ended, when its project has gone (nothing is decoded or stored).
  bool StatusDecode();

  ILinkPort* fApdComPort = nullptr;
  std::unique_ptr<ModemLine> fApdTapiDevice;
  std::unique_ptr<TPropComPort> fComSettings;
  QMetaObject::Connection receivedConnection_;
  QMetaObject::Connection openFailedConnection_;
  QMetaObject::Connection lostConnection_;
  bool fConnected = false;
  int fComNumber = 1;
  quint8 fCommand = 0;
  quint8 fExtCommand = 0;
  int fNumTry = 1;
  bool fInFlight = false;
  QByteArray fDataStream;
  qsizetype fDataStreamPos = 0;
  QByteArray fRequestStream;  // the unframed request of the command packet
  QByteArray fCommandPacket;
  QByteArray fReceivePacket;
  // What a fitting answer to the request in flight looks like.
  ConvReplyShape fReplyShape;
  // Counts the calls and the requests sent; a frame collected before a request was sent is
  // not handled as its answer.
  int fCallNumber = 0;
  // The history read under way, saved once when the read ends, and its last page.
  std::unique_ptr<TPropHistory> fHistory;
  // The status and history files of the panel the operation was started for, named when it
  // started: what arrives later belongs there, whatever project is open by then.
  QString fStatusFile, fHistoryFile;
  // Named once per operation, when it is started (Dial).
  void NameOperationFiles();
  // False, with the operation ended saying why, when the operation's project has gone.
  bool StillInOwnProject();
  QByteArray fLastHistoryPage;
  // The record offset the history page in flight was asked for.
  quint8 fHistoryOffset = 0;
  int fHistoryID = 0;
  int fWalkTestID = 0;
  bool fOldAccessCode = false;
  bool fAutoAnswer = false;
  // Dial started an operation that has not ended yet.
  bool fOperationOpen = false;
  // An operation for the cable waits until the modem's call is hung up.
  bool fDialAfterRelease = false;
  // The connection the line was last set up for: a direct cable or a modem.
  bool fSetUpDirect = false;
  // The link's timers are its children: a stopped operation ends them all (StopOwnedTimers).
  QTimer fReplyTimer{this};
  // When the request in flight was sent, and the slowest answer of the operation.
  QElapsedTimer fSentAt;
  qint64 fSlowestReplyMs = 0;
  // Frames of the operation that answered no request.
  int fStrayFrames = 0;
  // The success waiting for the line to stay quiet.
  QTimer fSettleTimer{this};
  std::function<void()> fSettled;
  // The user's hang-up waits for the terminate's answer, at most until this timer ends.
  bool fHangUpAfterTerminate = false;
  QTimer fHangUpTimer{this};
  // The frame being collected from the dial port.
  // The frames of the line, gathered from the received batches.
  FrameCollector fCollected{kConvFlag, kConvFlag, kConvLongestFrame};
};
