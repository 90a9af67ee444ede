#pragma once

// The main window's window messages: work that must not run inside the event that asks for it
// (a reply being processed, a hang-up, a message box asked for by a status line, the end of a
// read, write or report) is posted as a numbered message and done later from the message loop.
// Numbers run from 1025 to 1060 (the user message base 1024 plus 1 to 36); each is a QEvent of
// type QEvent::User plus its offset. The table holds at most one handler per number; the code
// of each flow installs its own. A number without a handler changes nothing.

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "wire/vexo/vexomainwindow.h"

inline constexpr int kFirstWindowMessage = 1025;
inline constexpr int kLastWindowMessage = 1060;

// The numbers that only the shell posts (the communication layers declare their own).
inline constexpr int WM_CONV_READ_DONE = 1042;
inline constexpr int WM_CONV_STATUS = 1043;
inline constexpr int WM_CONV_HISTORY_DONE = 1044;
inline constexpr int WM_CONV_STATUS_REPORT_DONE = 1045;
inline constexpr int WM_CONV_ANALOG_STATUS_DONE = 1046;
inline constexpr int WM_CONV_DEVICE_STATUS_DONE = 1047;
inline constexpr int WM_CONV_SENSITIVITY_DONE = 1048;
inline constexpr int WM_CONV_WALKTEST_DONE = 1049;
inline constexpr int WM_SHOW_ANSI_MESSAGE = 1050;
inline constexpr int WM_SHOW_MESSAGE = 1051;
inline constexpr int WM_REFRESH_INSPECTOR = 1052;
// An addressable operation ended; its record waits in the main window.
inline constexpr int WM_OPERATION_ENDED = 1054;
inline constexpr int WM_HISTORY_REPORT_READY = 1056;
inline constexpr int WM_WALKTEST_REPORT_READY = 1057;
inline constexpr int WM_SENSITIVITY_REPORT_READY = 1058;
inline constexpr int WM_DEVICE_STATUS_REPORT_READY = 1059;

// The name of a message number the main window uses ("WM_SESSION_PACKET"); empty for a
// number it does not use.
QString WindowMessageName(int number);

// A posted message that carries its own text, so that two requests made before the first
// is handled show their own texts.
class TextMessageEvent : public WindowMessageEvent {
 public:
  TextMessageEvent(int message, const QString& text) : WindowMessageEvent(message), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

class TMessageTable : public QObject {
 public:
  using Handler = std::function<void(const WindowMessageEvent& message)>;

  explicit TMessageTable(QObject* parent = nullptr);

  // Installs the handler of a number, replacing the one before (an empty handler removes
  // it). Throws QuenbyError for a number outside 1025 to 1060.
  void Install(int number, Handler handler);
  bool Installed(int number) const;

  // Posts the message to this table (handled from the message loop, in the order posted).
  void Post(int number);
  void PostText(int number, const QString& text);

 protected:
  bool event(QEvent* event) override;

 private:
  std::array<Handler, kLastWindowMessage - kFirstWindowMessage + 1> fHandlers;
};
