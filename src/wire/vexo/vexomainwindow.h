#pragma once

// What the addressable-panel link asks of the main window: its window messages, the model
// migration of the selected project panel and the connect/disconnect action. The shell
// implements the interface and installs it at start-up.

#include <QEvent>

class QObject;

inline constexpr int WM_SESSION_AUTOANSWER = 1034;
inline constexpr int WM_SESSION_PACKET = 1040;
inline constexpr int WM_SESSION_HANGUP = 1041;

// A window message posted to the main window's receiver; the event type is QEvent::User plus
// the message's offset from the user message base 1024.
class WindowMessageEvent : public QEvent {
 public:
  explicit WindowMessageEvent(int message);
  int message() const { return message_; }
  static QEvent::Type typeOf(int message);

 private:
  int message_;
};

class VexoMainWindow {
 public:
  virtual ~VexoMainWindow() = default;
  // The object that receives the posted window messages; nullptr drops them.
  virtual QObject* MessageReceiver() = 0;
  // Migrates the project panel selected in the tree to the larger model of its family.
  virtual void PanelMigration(bool aMsg) = 0;
  // The Connect button's action for the current session state.
  virtual void Connect_Disconnect() = 0;
};

// The main window in use; nullptr until the shell installs one.
VexoMainWindow* vexoMainWindow();
// Installs `window` (not owned; nullptr removes it).
void setVexoMainWindow(VexoMainWindow* window);
// Posts the message (both parameters 0) to the main window's receiver, when there is one.
void PostMainWindowMessage(int message);
