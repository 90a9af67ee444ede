#pragma once

// TVexoBaseCommunication: one link to an addressable panel. It builds each request into a
// data stream (length, tag, command, payload), packs it for the line, sends it, waits for the
// reply with a time-out and up to three sends, checks the reply and hands it to the main
// window's message loop, from where ProcessPacket runs the reply handler of the request in
// flight. The base class frames for a serial line; the transports override what differs.
//
// One request is served at a time. Everything runs on the thread that owns the link.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "wire/linkevents.h"
#include "wire/port/framecollector.h"
#include "foundation/types.h"

class ILinkPort;
class VexoLinkPanel;

// Command codes of the addressable panel.
namespace VexoCmd {
inline constexpr quint8 StatusRequest = 0x81;
inline constexpr quint8 EventHistory = 0x82;
inline constexpr quint8 ConfigurationDownload = 0x83;
inline constexpr quint8 ConfigurationUpload = 0x84;
inline constexpr quint8 TerminateCommunications = 0x85;
inline constexpr quint8 InitiateSession = 0x86;
inline constexpr quint8 WalkTestReport = 0x90;
inline constexpr quint8 DeviceStatusReport = 0x91;
inline constexpr quint8 DeviceSensitivityReport = 0x92;
inline constexpr quint8 AnalogSystemStatusReport = 0x93;
inline constexpr quint8 DeviceActualConfiguration = 0x97;
inline constexpr quint8 LoopProgressReport = 0x98;
inline constexpr quint8 MappingErrorsReport = 0x9A;
inline constexpr quint8 MessageCountersReport = 0x9B;
inline constexpr quint8 ValidDeviceListReport = 0x9C;
inline constexpr quint8 StartCLI = 0x9D;
inline constexpr quint8 LoopDeviceStatusReport = 0x9E;
inline constexpr quint8 InternalPointRange = 0x9F;
inline constexpr quint8 GetPanelDBVersion = 0xA0;
}  // namespace VexoCmd

// The name of a connected panel's model from its brand and model codes ("Invalid Panel Type"
// for any pair that names no model).
QString PanelModelName(quint8 cPanelBrand, quint8 cPanelType);

class TVexoBaseCommunication : public QObject {
  Q_OBJECT

 public:
  // The reply time-out of a send.
  static constexpr int kDefaultReplyTimeOutMs = 15000;
  // The first database version whose firmware the program accepts.
  static constexpr int kMinFirmwareDBVersion = 14;

  // The port is not owned; the link binds to it only while it uses it.
  explicit TVexoBaseCommunication(ILinkPort* AComPort, QObject* parent = nullptr);
  ~TVexoBaseCommunication() override;

  // ---- Properties ----
  TConnectionStatusType ConnectionStatus() const { return FConnectionStatus; }
  void SetConnectionStatus(TConnectionStatusType value) { FConnectionStatus = value; }
  VexoLinkPanel* VexoPanel() const { return FVexoPanel; }
  void SetVexoPanel(VexoLinkPanel* value) { FVexoPanel = value; }
  // The pending command; storing one starts the send count afresh.
  quint8 Command() const { return fExtCommand; }
  void SetCommand(quint8 value);
  quint8 CurrentLoop() const { return fLoopNum; }
  void SetCurrentLoop(quint8 value) { fLoopNum = value; }
  ILinkPort* Port() const { return fApdComPort; }

  TDisplayInfoEvent OnDisplayInfo;
  TDataReadyEvent OnDataReady;
  TComErrorEvent OnComError;
  TLinkNotifyEvent OnConnected;
  TLinkNotifyEvent OnDisconnected;
  TLinkNotifyEvent OnSessionInitialized;
  TOnInfo OnInfo;
  TOnError OnError;
  // What a telephone line asks of the main window: a dialled connection failed; a batch came
  // in while a call-back is awaited; the line was released before its call came up.
  TLinkNotifyEvent OnConnectFailed;
  TLinkNotifyEvent OnTryingToConnect;
  TLinkNotifyEvent OnLineReleased;

  // Filters of the pending device status and sensitivity requests.
  TVexoDeviceStatus DeviceStatus = TVexoDeviceStatus::dsAll;
  TVexoDeviceSensitivity DeviceSensitivity = TVexoDeviceSensitivity::dsAllSensitivity;

  // ---- Pauses (tests shorten them) ----
  void SetReplyTimeOut(int ms);
  int ReplyTimeOut() const { return FVexoCUTimeOutTimer.interval(); }
  bool ReplyTimerActive() const { return FVexoCUTimeOutTimer.isActive(); }
  // Whether a reply came that moved its request on by no step, and the link now waits out the
  // reply time-out before it gives the request up.
  bool AwaitingAfterUnusableReply() const { return fUnusableReplyTimer.isActive(); }
  // How many of the link's timers run: none once its line is closed by Disconnect.
  int RunningTimers() const;

  // ---- State ----
  bool Connected() const { return fConnected; }
  bool ConnectedToRightPanel() const { return fConnectedToRightPanel; }
  // A configuration write is under way: a request given up reports "Write to panel failed!".
  bool WriteToPanel() const { return fWriteToPanel; }
  // The write ended (complete, or another operation starts): later failures are their own.
  void EndWriteToPanel() { fWriteToPanel = false; }
  bool OldAccessCode() const { return fOldAccessCode; }
  void SetOldAccessCode(bool value) { fOldAccessCode = value; }
  quint8 Tag() const { return fTag; }
  quint8 CommandInFlight() const { return fCommand; }
  // What the panel refused last ("The panel refused the Analog Status request"), kept until a
  // reply is taken or another command starts; empty when nothing was refused.
  const QString& LastRefusal() const { return fLastRefusal; }
  int NumTry() const { return fNumTry; }
  // Whether the request now answered (or awaited) was sent more than once. A panel that
  // answers a resend cannot be told from one that answers a lost request's successor.
  bool RequestResent() const { return fRequestResent; }
  const QByteArray& DataStream() const { return fDataStream; }
  const QByteArray& CommandPacket() const { return fCommandPacket; }
  const QByteArray& ReceivePacket() const { return fReceivePacket; }
  const QByteArray& ReceiveData() const { return fReceiveData; }

  // ---- Reports ----
  void ShowDisplayInfo(const QString& aInfoStr, bool aPopupMsg);
  void ReportInfo(const QString& text);
  void ReportError(int ErrNum, const QString& ErrMsg, bool PopUp = false);
  void ComErrorHandler(TComErrorType aComError);

  // ---- Link operations (transports override them) ----
  virtual void RePack();
  virtual void Connect();
  virtual void Disconnect();
  virtual void Initialize();
  virtual TConnectionType GetConnectionType() const;
  virtual void Pack();
  virtual bool UnPack();
  virtual void SendCommand();
  virtual void StringPacket(const QByteArray& Packet);
  virtual void DataTrigger(const QByteArray& batch);
  virtual void AutoAnswer();
  virtual void HangUp();
  virtual void ClosePort();
  virtual void Dial();

  // Runs the reply handler of the request in flight; called by the main window's handler of
  // the packet message.
  void ProcessPacket();
  void ReTry();
  // While held, a reply that comes is kept, not handled: the operation waits where it stands
  // (while the user is asked whether to cancel it), and its reply time-out no longer runs.
  // Released, a kept reply is handled as if it came then; dropped, it is forgotten.
  void HoldReplies(bool hold);
  bool RepliesHeld() const { return fHoldReplies; }
  // A reply came while held and waits.
  bool ReplyKept() const { return fReplyHeld; }
  void DropHeldReply() { fReplyHeld = false; }
  // Ends the request in flight unanswered: a configuration write reports that it failed, the
  // session hears etRetryFailed, the send count starts afresh.
  void GiveUp();
  quint16 CalcCRC() const;
  quint8 NextTag() const { return static_cast<quint8>(fTag + 1); }
  void WriteHeader(quint16 length);

  // ---- Digit conversions on the request's data stream ----
  // One byte per complete pair of characters: the first in the low nibble, the second in the
  // high nibble, each read as a hexadecimal digit (anything else as 0).
  void WriteStrAsBCDToDataStream(const QByteArray& aStr);
  void WriteHexAsByteToDataStream(const QString& aStr);
  // Reads one byte per complete pair of positions of aStr and puts its two hexadecimal digits
  // there, the low nibble's first; aStr keeps its length.
  void ReadBCDAsStrFromDataStream(QString& aStr);
  void WriteFormatRetryToDataStream(bool EventFormat, quint8 RetryCount);
  void ReadFormatRetryFromDataStream(bool& EventFormat, quint8& RetryCount);
  // One-byte stream access: reads at the stream position (0 past the end), writes append.
  quint8 ReadFromDataStream();
  void WriteToDataStream(quint8 value);
  void SeekDataStream(qsizetype position) { fDataStreamPos = position; }

  // ---- Command set ----
  static QString GetCommandFromByte(quint8 PCommand);
  void Get_Status_Request();
  void Do_Initiate_Session();
  void StatusRequest();
  void VexoEventHistory(quint16 Offset);
  void ConfigurationDownload(quint8 toDest, const QByteArray& ConfigData, quint8 LoopNum,
                             quint16 DeviceID);
  void ConfigurationUpload(quint8 fromDest, quint8 LoopNum, quint16 DeviceID);
  void PanelConfiguration_Upload(quint8 Dest, quint8 Loop, quint16 Address);
  void TerminateCommunications(quint8 RebootPanel);
  void Terminate_Communications();
  void InitiateSession();
  void StartCLI();
  void WalkTestReport(quint16 EventID);
  void DeviceStatusUpload(TVexoDeviceStatus Filter, quint8 LoopNumber, quint16 DeviceID);
  void DeviceSensitivityUpload(TVexoDeviceSensitivity Filter, quint8 LoopNumber,
                               quint16 DeviceID);
  void AnalogStatusRequest();
  void DeviceActualConfiguration(quint8 LoopNumber, quint16 DeviceID);
  void Get_Device_Actual_Configuration(quint8 Loop, quint16 DeviceID);
  void LoopProgressRecord(quint8 LoopNumber);
  void Get_Loop_Progress_Record(quint8 LoopNum);
  void MappingErrorsRecord(quint8 LoopNumber);
  void Get_Mapping_Errors_Record(quint8 LoopNum);
  void MessageCountersRecord(quint8 LoopNumber, quint8 MessageID);
  void Get_Message_Counters_Record(quint8 LoopNum, quint8 MsgID);
  void GetValidDeviceList(quint8 LoopNumber);
  void Get_Valid_Device_List(quint8 Loop);
  void LoopDeviceStatus(quint8 LoopNumber, quint16 DeviceID);
  void InternalPointRange(quint8 CategoryID);
  void GetPanelDBVersion();
  // Starts the request of the pending command with its fixed arguments.
  void ProcessCommand();

  // ---- Panel identity ----
  bool VerifyCurrentPanelType(quint8 cPanelType, quint8 cPanelBrand);
  bool VerifyFirmwareVersion(int cFWDBVersion, const QString& cFWVersion);

 protected:
  // Opens the port; the outcome arrives through PortOpened or PortOpenFailed.
  void OpenPort();
  // Routes the port's received batches to DataTrigger (Initialize) or stops that (ClosePort).
  void BindReceivedData();
  void UnbindReceivedData();
  // The refusal test shared by the transports, run on fDataStream; false when the reply is a
  // refusal that must not reach its handler.
  bool CheckRefusal();
  // The length field against the data stream's size; a mismatch reports error 4.
  bool CheckLength();
  void ShowPacket(const QByteArray& packet, bool incoming);
  // Reads the two switches ShowPacket follows: once per connection and again only after a
  // setting was written, never per packet (a flood would spend its time in the settings).
  void ReadPacketSwitches();

  // The frames of a serial or modem line, gathered from the received batches.
  FrameCollector fDataGram;
  bool fConnectedToRightPanel = false;
  quint8 fExtCommand = 0;
  quint8 fLoopNum = 0;
  bool fWriteToPanel = false;
  quint8 fTag = 0;
  quint8 fCommand = 0;
  QString fLastRefusal;
  TConnectionStatusType FConnectionStatus = TConnectionStatusType::ctDisconnected;
  int fNumTry = 1;
  bool fRequestResent = false;
  bool fConnected = false;
  VexoLinkPanel* FVexoPanel = nullptr;
  ILinkPort* fApdComPort = nullptr;
  bool fOldAccessCode = false;
  // The link's timers are its children: they end with its line (StopOwnedTimers).
  QTimer FVexoCUTimeOutTimer{this};
  QByteArray fDataStream;
  qsizetype fDataStreamPos = 0;
  QByteArray fCommandPacket;
  QByteArray fReceivePacket;
  QByteArray fReceiveData;
  QByteArray fDataStreamSV;
  // Every packet written, counted: a reply handler that sent nothing moved no chain on.
  quint32 fSendCount = 0;
  // Runs once from the first reply that moved its request on by no step; a request the panel
  // keeps answering that way is given up when it ends, so no chain waits for ever.
  QTimer fUnusableReplyTimer{this};
  bool fHoldReplies = false;
  bool fReplyHeld = false;
  bool fDisplayPackets = false;
  bool fTracePackets = false;
  quint64 fSwitchesReadAt = 0;  // the settings' write count when they were read
  bool fSwitchesRead = false;

 private:
  void TimeOutTimerTimer();
  void UnusableReplyTimedOut();
  // The line ended from the far side: the request in flight ends at once, as one whose resends
  // all went unanswered, instead of waiting out its time-outs.
  void LineLost(const QString& reason);
  void PortOpened();
  void PortOpenFailed(const QString& errorText);
  // The common steps of every request builder.
  void SendRequest(quint8 code, const QByteArray& payload);
  // The padded password of the expected panel as its BCD payload.
  QByteArray PasswordPayload();
  void RaiseDataReady();
  static bool HasReplyHandler(quint8 code);

  // The reply handlers the link acts on itself; each tells whether the reply did what its
  // request asked for (a reply that matches none of the answers the request can get did not).
  bool ProcessStatusRequest();
  bool ProcessTerminateCommunications();
  bool ProcessInitiateSession();

  QMetaObject::Connection receivedConnection_;
  QMetaObject::Connection lostConnection_;
  QMetaObject::Connection openedConnection_;
  QMetaObject::Connection openFailedConnection_;
};
