#pragma once

// The Communication Status window: the log of the operation running on an addressable
// panel, the information and error lines of the link with their counters, a progress bar, a
// completion line coloured by how the operation went, a Cancel button that offers to
// disconnect and becomes Close at the end, and saving of the log as a text file. One window
// serves the program's run; an operation that shows it starts a fresh log, which the window
// keeps, hidden and shown again, until the next operation shows it.

#include <QDialog>
#include <functional>

#include "comm/session/sessionservices.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

class TCommStatusForm : public QDialog, public CommStatusWindow {
 public:
  explicit TCommStatusForm(QWidget* parent = nullptr);

  // The session whose state the Cancel button reads, whose write or read it ends and whose
  // link's lines the window shows.
  void SetSessionManager(StatusWindowSession* session) { session_ = session; }

  // ---- CommStatusWindow ----
  // Shown for an operation that starts: a window not in view starts a fresh log first.
  void ShowStatusForm(bool ShowIt) override;
  // Attaches the window to the link's information and error lines (the current link when
  // none is given), or detaches it when AssignToNil is set.
  void AssignCallbacks(TVexoBaseCommunication* aLink, bool AssignToNil) override;
  QString MultiButtonCaption() override;
  void SetMultiButtonCaption(const QString& aCaption) override;
  void CloseStatusForm() override { close(); }
  void StepProgress() override;
  void MarkComplete() override { ProcessComplete(QString()); }
  void ProcessComplete(const QString& Info) override;
  void SetWindowDisplay(const QString& WCaption, bool Value) override;
  void SetErrorCount(int ErrCount) override;
  QStringList LogLines() override;
  void AddLogMessages(const QStringList& LogStr) override;
  void SetBlockMsg(bool Value) override { FBlockMsg = Value; }
  void InitProgressBar() override;
  void ResetProgressPosition() override;
  void OperationOver() override;

  bool BlockMsg() const { return FBlockMsg; }
  // A progress line: added unless lines are blocked or the same line is already there.
  void AddCommStatusMessage(const QString& text);
  void OnLinkInfo(QObject* Sender, const QString& Info);
  void OnLinkError(QObject* Sender, int ErrNum, const QString& ErrMsg, bool PopUp);
  // 2 after an error line, else 1 after a retransmission, else 0.
  int GetCompletionStatus() const;
  // A line added as it is, in the current style, whatever the filter says.
  void AppendLine(const QString& line);
  // A bold line added as it is, whatever the filter says.
  void MsgDisplay(const QString& Msg);
  void SetBold();
  void SetError();
  void SetWarning();
  void SetDefaults();
  // Writes every log line to the file, adding ".txt" when the name lacks it; false, with the
  // reason shown, when the file cannot be written.
  bool SaveLog(const QString& fileName);
  // Asks for the file the log is saved to (empty: cancelled); replaceable for tests.
  std::function<QString()> chooseLogFile;

  int ErrorCount() const { return FErrorCount; }
  int RetryCount() const { return FRetryCount; }

  QTextEdit* EventLog = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* lblErrorCnt = nullptr;
  QLabel* lblErrorCount = nullptr;
  QLabel* lblRetryCnt = nullptr;
  QLabel* lblRetryCount = nullptr;
  QPushButton* btbnMulti = nullptr;
  QPushButton* btnSaveFile = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void setMultiButton(bool cancel);
  // A fresh log: no lines, no counts, the window following the session's current link, Cancel.
  void StartLog();
  void btbnMultiClickCancel();
  void btnSaveFileClick();
  void placeCounts();

  StatusWindowSession* session_ = nullptr;
  TVexoBaseCommunication* attached_ = nullptr;
  int FErrorCount = 0;
  int FRetryCount = 0;
  bool FBlockMsg = false;
  bool cancelMode_ = true;
  // The question whether to cancel is open; the operation ended under it.
  bool askingCancel_ = false;
  bool cancelQuestionWithdrawn_ = false;
};

// The single Communication Status window, made on first use.
TCommStatusForm* GetCommStatusForm();
// Frees it at program end.
void FreeCommStatusForm();
