#pragma once

// What the session manager of the addressable panels asks of the layers above it: the main
// window, the Communication Status and busy windows, the diagnostics (the dispatcher of status,
// diagnostic and report replies and the panel status it keeps) and the conventional link that
// shares the serial port. The shell implements them and hands them to the manager; a service
// left out is simply not called.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "comm/session/operationrecord.h"
#include "model/properties/propenums.h"
#include "wire/linkevents.h"

class ModemStatusDisplay;
class TVexoBaseCommunication;
class QObject;

// Completion of a session operation; display of a progress line (popup: also in a box).
using TExecuteEvent = std::function<void(QObject* Sender)>;
using TDisplayEvent = std::function<void(const QString& DisplayInfo, bool aPopupMsg)>;

// Window messages the session manager posts to the main window (both parameters 0): a read
// that connected by itself disconnects again; most errors lead to a disconnect.
inline constexpr int WM_SESSION_READ_DISCONNECT = 1035;
inline constexpr int WM_SESSION_DISCONNECT = 1036;

// The main window's side of a session.
class SessionMainWindow {
 public:
  virtual ~SessionMainWindow() = default;
  // Switches the controls to connecting and asks the manager to connect with the main
  // window's four panels, its display callback and aEvent as completion (only while the
  // session is disconnected).
  virtual void ConnectToPanel(const TExecuteEvent& aEvent) = 0;
  // Switches the controls to disconnecting and asks the manager to disconnect, aEvent fired
  // after the panel's terminate reply.
  virtual void DisconnectFromPanel(const TExecuteEvent& aEvent) = 0;
  // Resets everything after a connect that failed: stops the status poll, marks a session
  // still trying to connect as disconnected, restores the Connect controls.
  virtual void ConnectToPanelFailed() = 0;
  // The communication buttons, the Connect button and the Communication menu.
  virtual void EnableDisableItems(bool Enable) = 0;
  // Every communication control, the connection-method choice and the diagnostics pages.
  virtual void EnableCommunicationGUI(bool aAllow) = 0;
  // The choice of the connection method (modem, COM port, TCP/IP).
  virtual void EnableConnectionMethod(bool aEnable) = 0;
  // Switches the controls to connecting while a panel's call-back is awaited (a window that
  // has no such controls leaves it alone).
  virtual void UpdatingGUIsOnTryingToConnect() {}
  // The connection type of the panel shown in the main window.
  virtual TConnectionType CurrentPanelConnectionType() = 0;
  // The Connect button's action: disconnects a connected session.
  virtual void btnConnectClick() = 0;
  // An operation the user started has ended, however it ended: told once per operation,
  // after the session it opened by itself is closed when it completed.
  virtual void OperationEnded(const TOperationRecord& /*record*/) {}
};

// The Communication Status window, as far as connecting and disconnecting use it.
class CommStatusWindow {
 public:
  virtual ~CommStatusWindow() = default;
  virtual void ShowStatusForm(bool ShowIt) = 0;
  // Attaches the window's counters and log to the link's events.
  virtual void AssignCallbacks(TVexoBaseCommunication* aLink, bool aFlag) = 0;
  // The caption of the window's multi-purpose button; "Close" once a session was refused.
  virtual QString MultiButtonCaption() = 0;
  virtual void SetMultiButtonCaption(const QString& aCaption) = 0;
  virtual void CloseStatusForm() = 0;
  // Steps the progress bar once.
  virtual void StepProgress() = 0;
  // Marks the operation shown as complete (its colour tells how it went).
  virtual void MarkComplete() = 0;
  // Ends the operation's log with Info (coloured by how the operation went; no line when
  // empty) and turns Cancel into Close.
  virtual void ProcessComplete(const QString& Info) = 0;
  // The operation under way has ended, however it ended: a question about it that is still
  // open (whether to cancel it) has nothing left to ask and goes.
  virtual void OperationOver() {}
  // The caption, with the error counter shown (Value) or the retry counter (not Value).
  virtual void SetWindowDisplay(const QString& WCaption, bool Value) = 0;
  // The error counter shows ErrCount.
  virtual void SetErrorCount(int ErrCount) = 0;
  // The log's lines; replacing them all; while BlockMsg is set no progress line is added.
  virtual QStringList LogLines() = 0;
  virtual void AddLogMessages(const QStringList& LogStr) = 0;
  virtual void SetBlockMsg(bool Value) = 0;
  // The progress bar from empty again, with no end; and back to its start.
  virtual void InitProgressBar() {}
  virtual void ResetProgressPosition() {}
};

// The session as the Communication Status window reaches it: the state its Cancel button
// reads, the cancel of the operation under way, and the close of the window.
class StatusWindowSession {
 public:
  virtual ~StatusWindowSession() = default;
  virtual TConnectionStatusType ConnectionStatus() = 0;
  // The link whose information and error lines the window shows; nullptr before the first
  // connect.
  virtual TVexoBaseCommunication* CurrentLink() = 0;
  // Abandons the write under way (its completion never fires), or else the read, and asks
  // the main window to disconnect.
  virtual void CancelOperation() = 0;
  // Holds the operation under way where it stands while the user is asked whether to cancel
  // it (a reply that comes meanwhile is kept, not handled), or lets it go on. Held, it cannot
  // end by completing, so nothing it asks at its end takes an answer meant for that question.
  virtual void HoldOperation(bool /*hold*/) {}
  // The window was closed: the main window refreshes what communication changed.
  virtual void StatusWindowClosed() = 0;
};

// The modal busy box shown while another operation still holds the link; it closes by
// itself once the link is free.
class BusyWait {
 public:
  virtual ~BusyWait() = default;
  // True when the link became free, false when the user cancelled the wait.
  virtual bool WaitWhileBusy(TVexoBaseCommunication* aLink) = 0;
};

// Kinds of replies the diagnostics decode.
enum class DiagnosticKind {
  LoopProgress = 0,
  PanelStatus = 1,
  MappingErrors = 2,
  AnalogStatus = 4,
  MessageCounters = 5,
  HistoryPage = 7,
  WalkTestPage = 8,
  SensitivityPage = 9,
  DeviceStatusPage = 10,
};

// Decodes one reply into the diagnostics or report documents and refreshes what shows them.
class DiagnosticDispatch {
 public:
  virtual ~DiagnosticDispatch() = default;
  virtual void DispatchDiagnosticStream(DiagnosticKind Kind, const QByteArray& Stream) = 0;
  // A session with the panel begins: the status reply dispatched next is its first.
  virtual void PanelSessionStarts() {}
};

// The panel status as the last dispatched status reply left it.
class PanelStatusSource {
 public:
  virtual ~PanelStatusSource() = default;
  virtual bool MappingInProgress() = 0;
  // Status byte Bn (1 to 21) of the newest status record; 0 when there is none.
  virtual quint8 StatusByte(int n) = 0;
};

// The report documents the report uploads fill page by page, by the kind of their pages
// (history, walk test, sensitivity, device status).
class ReportDocuments {
 public:
  virtual ~ReportDocuments() = default;
  // Removes every record, before the first page.
  virtual void ClearReport(DiagnosticKind Kind) = 0;
  // Saves the document to its file, after the last page.
  virtual void SaveReport(DiagnosticKind Kind) = 0;
};

// The conventional panels' link, which uses the same serial port.
class ConventionalLinkControl {
 public:
  virtual ~ConventionalLinkControl() = default;
  virtual bool Connected() = 0;
  virtual void HangUp() = 0;
  virtual void ClosePort() = 0;
};

// The services handed to the session manager; none is owned.
struct SessionServices {
  SessionMainWindow* mainWindow = nullptr;
  CommStatusWindow* statusWindow = nullptr;
  BusyWait* busyWait = nullptr;
  DiagnosticDispatch* diagnostics = nullptr;
  PanelStatusSource* panelStatus = nullptr;
  ConventionalLinkControl* conventionalLink = nullptr;
  ReportDocuments* reports = nullptr;
  // The telephony status display the modem link shows its calls on.
  ModemStatusDisplay* modemStatus = nullptr;
};
