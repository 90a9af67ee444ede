#pragma once

// TFormCommunication: the log of a conventional panel's read or write. It shows every step
// the link reports and every frame sent and received, pops up the errors that need the
// user, and offers Hang Up and Exit. Exit only hides it: the operation goes on, and its lines
// still reach the log.

#include <QPointer>
#include <QWidget>
#include <functional>

class ConvLinkPanel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TCommunication;

class TFormCommunication : public QWidget {
 public:
  // `link` is the program's one conventional link (not owned).
  explicit TFormCommunication(TCommunication* link, QWidget* parent = nullptr);
  ~TFormCommunication() override;

  // The panel document of the operation, handed to the link as well.
  void SetPanel(ConvLinkPanel* panel);
  // The operation code, handed to the link.
  void SetCommand(quint8 command);
  // Clears the log and, when a panel document is set, starts the link's operation.
  void Dial();

  // Adds one line; the log keeps the newest 5000.
  void AddLine(const QString& line);
  // Ends the call: a session open is ended by the terminate request, whose answer hangs the
  // modem line up; a modem line with no session (dialling, waiting) is hung up at once.
  void HangUp();
  // The Hang Up button: the owner's Hang Up when it set one (the main window's item), so that
  // both end a call the same way; otherwise HangUp.
  void btnHangUpClick();
  void btnExitClick();

  QPlainTextEdit* MemoComm;
  QPushButton* btnHangUp;
  QPushButton* btnExit;
  QStatusBar* StatusBar;
  bool Closed = false;
  // Switches off the main window's modem light after a modem hang-up.
  std::function<void()> OnModemLightOff;
  // The owner's Hang Up, run by the window's button.
  std::function<void()> OnHangUp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void installHandlers();
  QPointer<TCommunication> link_;
  ConvLinkPanel* fPanel = nullptr;
  bool handlersInstalled_ = false;
  // The operation dialled last has popped up a box already.
  bool fFailureShown = false;
};
