#pragma once

// TVexoSessionManager runs every operation on an addressable panel. The link underneath
// carries one request at a time and hands each reply to its single OnDataReady callback, so
// an operation is a chain of reply handlers: each step installs the handler of the next reply
// and sends one request; the last step removes the handler. A link whose OnDataReady is set
// is busy; that is the one busy test there is. Replies reach the handlers from the main
// window's event loop (the link posts them), never inside the port's read callback.
//
// There is one link object per connection type, made when first selected and kept until the
// manager goes. The status poll runs only while connected and skips a tick while busy.
// Everything runs on the thread that owns the manager.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "wire/linkevents.h"
#include "comm/session/operationrecord.h"
#include "comm/session/sessionreplies.h"
#include "comm/session/sessionservices.h"

class ILinkPort;
class PanelRecordCodec;
class TVexoBaseCommunication;
class TPropDevice;
class TVexoPanel;

QUENBY_ENUM(TPanelStatus_UploadType, ptAll, ptStatusOnly)
QUENBY_ENUM(TDeviceListProcessType, dtDiagnostics, dtMapping, dtDownload)

// How each operation on an addressable panel is framed: whether it clears the session error,
// saves the state it started in (and so keeps a record of what happened to it), shows the
// Communication Status window and with which first line, whether its start waits for a busy
// link, and how it closes a session it had to open itself.
enum class TSessionClosing {
  Never,
  MainWindowDisconnect,  // through the main window, the end step fired after the terminate
  ReadDisconnectMessage, // window message 1035; the main window disconnects
  DisconnectMessage,     // window message 1036; the main window disconnects
};
struct TOperationFrame {
  TSessionOperation operation;
  bool clearsSessionError;
  bool recordsStartStatus;
  bool showsStatusWindow;
  const char* firstLine;  // empty: none
  bool waitsForBusyLink;
  TSessionClosing closing;
  // Keeps record copies: they are written off the request chain until the operation ends.
  bool keepsCopies;
};
const TOperationFrame& OperationFrame(TSessionOperation operation);

// The link the session manager uses now; nullptr before the first connect.
TVexoBaseCommunication* CurrentVexoLink();

// What a connect reads of the 65-byte status reply: the database version from bytes 4 to 7
// (their decimal digits joined, modulo 256: 0, 0, 0, 18 is 18 and 0, 0, 1, 2 is 12), the
// firmware version from bytes 1 to 3 ("01.00.05"), and whether the program accepts the
// database version.
int DatabaseVersionFromStatus(const QByteArray& status);
QString FirmwareVersionFromStatus(const QByteArray& status);
bool IsAcceptedDatabaseVersion(int version);

class TVexoSessionManager : public QObject, public StatusWindowSession {
  Q_OBJECT

 public:
  // Makes the link of a connection type; its port comes with it and lives as long.
  struct LinkParts {
    std::unique_ptr<ILinkPort> port;
    std::unique_ptr<TVexoBaseCommunication> link;
  };
  using LinkFactory = std::function<LinkParts()>;

  // The database versions a connect accepts, and the first one whose firmware is accepted.
  static constexpr int kFirstDatabaseVersion = 13;
  static constexpr int kLastDatabaseVersion = 20;

  explicit TVexoSessionManager(QObject* owner = nullptr);
  ~TVexoSessionManager() override;

  void SetServices(const SessionServices& services) { services_ = services; }
  const SessionServices& Services() const { return services_; }
  // Replaces how the link of a connection type is made (modem, serial and TCP/IP links are
  // built in; a type without a factory cannot connect). Takes effect for a link not yet made.
  void SetLinkFactory(TConnectionType type, LinkFactory factory);
  // The link of a type once made, else nullptr.
  TVexoBaseCommunication* LinkOf(TConnectionType type) const;

  // ---- Properties ----
  TConnectionStatusType SMConnectionStatus() const { return fSMConnectionStatus; }
  void SetSMConnectionStatus(TConnectionStatusType value) { fSMConnectionStatus = value; }
  bool SessionError() const { return fSessionError; }
  void SetSessionError(bool value) { fSessionError = value; }
  QTimer& PanelStatusTimer() { return FPanelStatusTimer; }
  TPanelStatus_UploadType PanelStatus_UploadType() const { return FPanelStatus_UploadType; }
  void SetPanelStatus_UploadType(TPanelStatus_UploadType value) {
    FPanelStatus_UploadType = value;
  }
  TVexoPanel* ExpectedPanel() const { return FExpectedPanel; }
  TVexoPanel* ActualPanel() const { return FActualPanel; }
  TVexoPanel* MappingPanel() const { return FMappingPanel; }
  // The map window sets the two panels of its mapping upload before it starts one; a session
  // already open keeps talking to the panel it was opened on.
  void SetExpectedPanel(TVexoPanel* value) { FExpectedPanel = value; }
  void SetMappingPanel(TVexoPanel* value) { FMappingPanel = value; }
  TVexoPanel* DiagnosticPanel() const { return FDiagnosticPanel; }
  void SetDiagnosticPanel(TVexoPanel* value) { FDiagnosticPanel = value; }
  // The versions read at the last connect.
  int PanelDBVersion() const { return fPanelDBVersion; }
  const QString& PanelFWVersion() const { return fPanelFWVersion; }
  // The state saved when the running operation started; disconnected means the operation
  // connected by itself and disconnects again at its end.
  TConnectionStatusType OperationStartStatus() const { return fOperationStartStatus; }
  void SetOperationStartStatus(TConnectionStatusType value) { fOperationStartStatus = value; }
  // The main window's refresh after communication closes; the mapping window takes it away
  // while it is open.
  std::function<void()> OnCloseCommunication;

  // ---- StatusWindowSession ----
  TConnectionStatusType ConnectionStatus() override { return fSMConnectionStatus; }
  TVexoBaseCommunication* CurrentLink() override { return fCurrentLink; }
  void CancelOperation() override;
  void HoldOperation(bool hold) override;
  void StatusWindowClosed() override {
    if (OnCloseCommunication) OnCloseCommunication();
  }

  TExecuteEvent OnConnectedToPanelReady;
  TExecuteEvent OnDisconnectedFromPanelReady;
  TExecuteEvent OnPanelStatus_UploadReady;
  // Fired once at the end of a complete write, then cleared.
  TExecuteEvent OnConfiguration_DownloadReady;
  // Fired at the end of a complete read; it stays set.
  TExecuteEvent OnConfiguration_UploadReady;
  TExecuteEvent OnPanelDiagnostic_UploadReady;
  TExecuteEvent OnMapping_UploadReady;
  TExecuteEvent OnHistory_Report_RequestReady;
  TExecuteEvent OnWalkTest_Report_RequestReady;
  TExecuteEvent OnDeviceStatus_Report_RequestReady;
  TExecuteEvent OnDeviceSensitivity_Report_RequestReady;
  TExecuteEvent OnAnalogSystemStatus_Report_RequestReady;

  // How the panel objects' settings become configuration records and back (the panel
  // objects' own records unless set); not owned.
  void SetRecordCodec(PanelRecordCodec* codec) { records_ = codec; }
  PanelRecordCodec* RecordCodec() const { return records_; }

  // ---- Connecting ----
  // A connect asked for while the line of the session before still awaits the panel's answer
  // to its terminate request is under way from then on, and opens its line once that line has
  // closed.
  void ConnectToPanel(TVexoPanel* aMappingPanel, TVexoPanel* aActualPanel,
                      TVexoPanel* aDiagnosticPanel, TVexoPanel* aExpectedPanel,
                      const TDisplayEvent& aDisplayEvent, const TExecuteEvent& ExecuteEvent);
  void DisconnectFromPanel(const TExecuteEvent& ExecuteEvent);
  // The panels the session was opened on are about to be freed (another node chosen, the
  // project closed): a session still being set up is dropped, and the session lets go of
  // them, so that nothing arriving later reaches them. An open session is closed first.
  void ReleasePanels();
  // A read, mapped or diagnostic panel is made anew from its file (the panel renamed): a session
  // that holds the one replaced is handed its replacement (nullptr when it could not be opened).
  void ReplacePanel(const TVexoPanel* Panel, TVexoPanel* Replacement);
  // The link's error callback while a session is set up or open.
  void OnSessionComError(TComErrorType ErrorId);

  // ---- Operation frame ----
  // Whether a chain of reply handlers is in flight (the current link has a reply handler).
  bool ChainInFlight() const;
  // The configuration write last started has sent its panel record: from then on the panel
  // holds what it acknowledged of the write, whatever ends it.
  bool WriteReachedPanel() const {
    return fRecord.operation == TSessionOperation::Configuration_Download && fRecord.reachedPanel;
  }
  // What happened to the operation last started that keeps a record (every one but the status
  // poll and the analog status request).
  const TOperationRecord& Record() const { return fRecord; }
  // Runs aEvent on a connected session, else offers to connect and runs it once connected.
  void CheckConnection(const std::function<void()>& aEvent);
  // Waits in the busy box while the link is busy; false when the user gave up.
  bool WaitForCurrentProcessToFinish();
  // The frame's first steps: clears the session error, saves the start state, shows the
  // window and logs the first line as the operation's frame says, then runs startStep on a
  // connected session (through CheckConnection).
  void BeginOperation(TSessionOperation operation, const std::function<void()>& startStep);
  // The start step's wait: false (nothing may be sent) when the user cancelled the busy box.
  bool WaitToStart(TSessionOperation operation);
  // The frame's last step: a session the operation opened itself is closed as its frame
  // says (endStep then runs after the terminate reply, or is left to the main window's
  // handler of the message); otherwise endStep runs at once.
  void FinishOperation(TSessionOperation operation, const std::function<void()>& endStep);
  // What every end step does: clears the reply handler and fires the completion.
  void EndOperation(const TExecuteEvent& completion);
  // A progress line through the current link's display callback (nothing without a link).
  void ShowInfo(const QString& aMsg, bool aPopupMsg = false);
  void SelectCommunication();
  void ShowStatusForm(bool ShowIt);
  void AutoAnswer();
  void HangUp();

  // ---- Status poll ----
  void PanelStatus_Upload(const TExecuteEvent& ExecuteEvent);

  // ---- Diagnostics and mapping ----
  // The panel record into the diagnostic panel, the mapping errors and message counters of
  // every loop, and every device the panel has configured or found.
  void PanelDiagnostic_Upload(const TExecuteEvent& ExecuteEvent);
  // The panel record and every configured or found device into the mapping panel, unless the
  // panel is busy mapping (or discovering new devices).
  void Mapping_Upload(const TExecuteEvent& ExecuteEvent);

  // ---- Reports ----
  // Each pages through the panel's data into its report document, cleared before the first
  // page and saved after the last.
  void History_Report_Request(const TExecuteEvent& ExecuteEvent);
  void WalkTest_Report_Request(const TExecuteEvent& ExecuteEvent);
  void DeviceStatus_Report_Request(TVexoDeviceStatus Filter, const TExecuteEvent& ExecuteEvent);
  void DeviceSensitivity_Report_Request(TVexoDeviceSensitivity Filter,
                                        const TExecuteEvent& ExecuteEvent);
  // One analog status request; its reply is not kept.
  void AnalogSystemStatus_Report_Request(const TExecuteEvent& ExecuteEvent);
  int EventID() const { return FEventID; }
  int MessageID() const { return FMessageID; }

  // ---- Configuration write and read ----
  // Checks the expected panel against the panel's database version and, when it passes,
  // writes it record by record; nothing is written when a check fails.
  void Configuration_Download(const TExecuteEvent& ExecuteEvent);
  // Reads the whole configuration into the actual panel (and the found devices into the
  // mapping panel).
  void Configuration_Upload(const TExecuteEvent& ExecuteEvent);
  // The end steps, also fired by the main window after the disconnect it was asked for.
  void OnCDDisconnectFromPanelReady(QObject* Sender);
  void OnCUDisconnectFromPanelReady(QObject* Sender);

  // ---- Internal points and device lists ----
  void InitInternalPointRanges();
  // Starts the range requests with category 0; false, with nothing sent, when the panel has
  // no categories: the chain then goes on with loop 1 and the internal points stay as they
  // are, and Loop0Notice names what was left out.
  bool StartInternalPointRanges();
  // Why the operation under way transfers no loop-0 points (its model and version give the
  // panel no categories), in the words of a write or a read; empty when loop 0 is
  // transferred. The operation's last line says it instead of a plain success.
  const QString& Loop0Notice() const { return fLoop0Notice; }
  // Keeps that reason, with the panel's model and version in the text's "%s" places.
  void NoteLoop0NotTransferred(const char* english);
  void StoreInternalPointRange(const QByteArray& aStream);
  // Requests the next category's range (true); after the last one rebuilds the internal
  // points file and positions the loop-0 walk on its first point (false).
  bool NextInternalPointRange();
  // Whether the loop-0 walk stands on a point to visit.
  bool Loop0PointPending() const { return FCategoryID < FNumberOfCategories; }
  // Moves the loop-0 walk to the next point: true when there is one; after the last point
  // the walk moves on to loop 1 (false).
  bool NextLoop0Point();
  void ReadValidDeviceList(const QByteArray& aStream);
  // Adds the device of an actual device reply to aPanel (when given) at the reply's address
  // on the current loop, with the model and address position the reply names, its values
  // from the installed-device record, the catalogue's property lists and the bytes beyond
  // the reply as its byte pool; a device found while mapping is not yet reconciled. A device
  // that cannot be made or read is logged and skipped (nullptr): the walk goes on.
  TPropDevice* LoadActualDeviceRecord(const QByteArray& aStream, TVexoPanel* aPanel);

  // ---- Walk state ----
  int NumberOfCategories() const { return FNumberOfCategories; }
  const std::vector<TInternalPointRangeRecord>& InternalPointRanges() const {
    return FInternalPointRange;
  }
  int CategoryID() const { return FCategoryID; }
  int Address() const { return FAddress; }
  int DeviceIndex() const { return FDeviceIndex; }
  int LoopIndex() const { return FLoopIndex; }
  void SetLoopIndex(int value) { FLoopIndex = value; }
  const QStringList& ConfiguredDeviceList() const { return FConfiguredDeviceList; }
  const QStringList& ActualDeviceList() const { return FActualDeviceList; }
  const QStringList& ActualOrConfiguredDeviceList() const {
    return FActualOrConfiguredDeviceList;
  }
  TDeviceListProcessType Device_List_Process_Type() const { return FDevice_List_Process_Type; }
  void SetDevice_List_Process_Type(TDeviceListProcessType value) {
    FDevice_List_Process_Type = value;
  }

 private:
  void OnLinkConnected();
  void OnSessionInitialized();
  void OnConnectStatusReceived(const QByteArray& aStream);
  void OnTerminateReceived();
  // Whether the line of the session before still awaits the panel's answer to its terminate
  // request: the session said it was disconnected as the request went, the line closes with
  // the answer (or its time-out, or the line's loss).
  bool LineBeforeAwaitsTerminate() const;
  // The connect that waited for that line runs, once the line has closed.
  void ConnectOnceLineClosed();
  void PanelStatusTimerTimer();
  void OnStart_PanelStatus_Upload();
  void OnPanelStatusReceived(const QByteArray& aStream);
  void RequestLoopProgress();
  void OnLoopProgressReceived(const QByteArray& aStream);
  void OnAnalogStatusReceived(const QByteArray& aStream);
  void EndPanelStatusUpload();

  // The diagnostics and mapping chains and their shared device walk.
  void OnStart_PanelDiagnostic_Upload();
  void OnDiagnosticPanelConfigReceived(const QByteArray& aStream);
  void RequestMappingErrors();
  void OnMappingErrorsReceived(const QByteArray& aStream);
  void RequestMessageCounters();
  void OnMessageCountersReceived(const QByteArray& aStream);
  void OnStart_Mapping_Upload();
  void OnMappingStatusReceived(const QByteArray& aStream);
  void OnMappingPanelConfigReceived(const QByteArray& aStream);
  // The panel the device walk fills: the diagnostic panel or the mapping panel.
  TVexoPanel* WalkTargetPanel() const;
  void RequestWalkDeviceList();
  void OnDeviceListReceived(const QByteArray& aStream);
  void RequestWalkDevice(bool first);
  void OnActualDeviceReceived(const QByteArray& aStream);
  // After a loop's devices: the next loop's list, or past the last loop the end.
  void NextWalkLoop(const char* lastLoopLine);
  void FinishDeviceListProcess();

  // The report chains.
  void StartHistoryReport(bool walkTest);
  void RequestHistoryPage();
  void OnHistoryPageReceived(const QByteArray& aStream);
  void FinishHistoryReport();
  void OnStart_DeviceStatus_Report_Request();
  void RequestDevicePage();
  void OnDeviceStatusPageReceived(const QByteArray& aStream);
  void OnStart_DeviceSensitivity_Report_Request();
  void OnSensitivityPageReceived(const QByteArray& aStream);
  void NextSensitivityLoop();
  // Saves the report's document, logs its last line, closes a session the report opened
  // itself, then clears the handler, fires the ready event and ends the window's log.
  void FinishReport(DiagnosticKind kind, TSessionOperation operation, const char* what,
                    TExecuteEvent* ready, const char* complete);
  void OnStart_AnalogSystemStatus_Report_Request();

  // The write chain.
  void OnStart_Configuration_Download();
  // Logs one finding of the validation under its number.
  void ReportValidationError(int number, const QString& text);
  void OnPanelConfigAcknowledged();
  void OnWriteInternalPointRange(const QByteArray& aStream);
  void SendLoop0Point();
  void OnLoop0PointAcknowledged();
  void RequestValidDeviceList(const TDataReadyEvent& handler, const char* line);
  // Stores a range reply and asks for the next range; true when the last range is in and the
  // loop-0 walk stands on its first point. Without any point the device list of loop 1 is
  // asked for at once with listHandler (false).
  bool InternalPointRangesDone(const QByteArray& aStream, const TDataReadyEvent& listHandler,
                               const char* listLine);
  void OnWriteValidDeviceList(const QByteArray& aStream);
  void SendDeviceRecord();
  void OnDeviceConfigAcknowledged();
  void DevicesWritten();
  void DeleteRemovedDevices();
  void OnDeviceDeleteAcknowledged();
  void NextWriteLoop();
  void OnOPAcknowledged();
  void SendOHRecord();
  void OnOHAcknowledged();
  void OnDACTAcknowledged();
  void SendUserKeyRecord();
  void OnUserKeyAcknowledged();
  void FinishConfigurationDownload();
  // Builds a record and sends it as a configuration write; a record that cannot be built
  // ends the operation with its error instead (false).
  bool SendConfigurationRecord(quint8 toDest, quint8 loop, quint16 deviceID,
                               const std::function<QByteArray()>& build);

  // The read chain.
  void OnStart_Configuration_Upload();
  void OnPanelConfigReceived(const QByteArray& aStream);
  void OnDACTReceived(const QByteArray& aStream);
  void OnReadInternalPointRange(const QByteArray& aStream);
  void ReadLoop0Point();
  void OnLoop0PointReceived(const QByteArray& aStream);
  void OnReadValidDeviceList(const QByteArray& aStream);
  void ReadDeviceConfig();
  void OnDeviceConfigReceived(const QByteArray& aStream);
  void LoadConfiguredDevice(const QByteArray& aStream);
  void ReadActualDevice();
  void OnReadActualDeviceReceived(const QByteArray& aStream);
  // After a loop's devices: the next loop's device list, or past the last loop the OP record.
  void NextReadLoop(const char* lastLoopLine);
  void ReadOP();
  void OnOPReceived(const QByteArray& aStream);
  void ReadOH();
  void OnOHReceived(const QByteArray& aStream);
  void ReadUserKey();
  void OnUserKeyReceived(const QByteArray& aStream);
  // A record of a run of unnumbered replies (IP accounts, user keys) answered a resend: the
  // run starts again from its first item, once; true when the read goes on that way.
  bool RestartUnnumberedRun(const std::function<void()>& firstItem);
  void FinishConfigurationUpload();
  // "Configuration Upload Complete", and what of loop 0 was left out, when anything was.
  void ShowUploadComplete();
  // Rebuilds the two user keys of a panel of database version 13 and below from the
  // relations the configured device records named.
  void ConvertOldUserKeys();
  // Loads a received record, logging what went wrong; false when it could not be loaded
  // and the read has ended.
  bool LoadRecord(const std::function<void()>& load);

  // Ends the running operation with an error that the user sees: no completion fires, a
  // session the operation opened itself is closed.
  // `popup` false: the reason goes to the log and the status bar only.
  void AbortOperation(const QString& why, bool popup = true);
  // Whether an operation's record is open: started, and the main window not yet told its end.
  bool RecordOpen() const { return !fRecordReported; }
  // The link whose replies wait while the user is asked whether to cancel.
  TVexoBaseCommunication* fHeldLink = nullptr;
  // Decides how the open operation ended; the first outcome holds.
  void SettleRecord(TOperationOutcome outcome, const QString& reason = {});
  // Tells the main window, once, how the operation ended, once that is decided.
  void ReportRecord();
  void EndRecord(TOperationOutcome outcome, const QString& reason = {}) {
    SettleRecord(outcome, reason);
    ReportRecord();
  }
  // A connect failed: an operation waiting for it to start is cut; the window's controls
  // come back.
  void ConnectFailed(const QString& why);
  // The loops the panel reports present in its newest status (1 without a status source).
  int LoopsPresent();
  // The actual panel's database version; 0 when it is no number.
  int ActualDatabaseVersion() const;
  void Dispatch(DiagnosticKind kind, const QByteArray& stream);
  void SetReplyHandler(const TDataReadyEvent& handler);
  QString PanelName() const;
  // "<what> for <target>", and " Done" once its reply is in; a loop as target reads " Loop n".
  QString ProgressLine(const char* what, const QString& target, bool done) const;
  QString LoopTarget() const;

  SessionServices services_;
  std::map<TConnectionType, LinkFactory> factories_;
  std::map<TConnectionType, LinkParts> links_;
  TVexoBaseCommunication* fCurrentLink = nullptr;

  QStringList FConfiguredDeviceList;
  QStringList FActualDeviceList;
  QStringList FActualOrConfiguredDeviceList;
  int FDeviceIndex = 0;
  int FLoopIndex = 0;
  int FCategoryID = 0;
  int FAddress = 0;
  int FNumberOfCategories = 0;
  int FMessageID = 0;
  int FEventID = 0;
  quint8 FFilter = 0;
  // The history report pages through the walk-test log instead.
  bool fWalkTest = false;
  std::vector<TInternalPointRangeRecord> FInternalPointRange;
  QString fLoop0Notice;
  // Whether the read under way has read any of the panel's own points.
  bool fLoop0PointsRead = false;

  TConnectionStatusType fSMConnectionStatus = TConnectionStatusType::ctDisconnected;
  TConnectionStatusType fOperationStartStatus = TConnectionStatusType::ctDisconnected;
  TDeviceListProcessType FDevice_List_Process_Type = TDeviceListProcessType::dtDiagnostics;
  TVexoPanel* FDiagnosticPanel = nullptr;
  TVexoPanel* FExpectedPanel = nullptr;
  TVexoPanel* FActualPanel = nullptr;
  TVexoPanel* FMappingPanel = nullptr;
  TPanelStatus_UploadType FPanelStatus_UploadType = TPanelStatus_UploadType::ptStatusOnly;
  bool fSessionError = false;
  TOperationRecord fRecord;
  bool fRecordReported = true;
  // A status poll is under way; the reason the last poll's reply could not be handled, until
  // a poll ends well. The same reason again at every refresh is said once, then only logged.
  bool fPolling = false;
  // The running operation records its start status, and so may have opened the session.
  bool fOpensItsSession = false;
  QString fLastPollFault;
  int fPanelDBVersion = 0;
  QString fPanelFWVersion;
  // The session's timers are its children: they end with the session (StopOwnedTimers).
  QTimer FPanelStatusTimer{this};
  PanelRecordCodec* records_;
  quint32 FOHReceiverCurrentIndex = 0;
  int FUserKeyIndex = 0;
  int FRemoveDeviceID = 0;
  bool FRemovingDevice = false;
  int fMultiAddressCounter = 0;
  // Restarts of the running run of unnumbered records.
  int fRunRestarts = 0;
  // A connect asked for while the line before awaited its terminate answer waits for that line
  // to close, with the completion it was given: a new line never opens beside the old one, so
  // nothing the old line posts, answers or times out reaches the new session.
  bool fConnectWaits = false;
  TExecuteEvent fWaitingConnectDone;
  // What the links read of the expected panel.
  std::unique_ptr<class SessionLinkPanel> linkPanel_;
};
