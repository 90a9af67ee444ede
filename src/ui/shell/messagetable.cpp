/*
 * Turns numbered requests into posted Qt events and runs the handler installed for each number
 * when the message loop delivers them. Post and PostText queue an event to the table itself;
 * event() recognises it by type and class, then looks up the handler by number. The lookup happens
 * at delivery, so a handler installed or replaced after posting is the one that runs.
 */
#include "ui/shell/messagetable.h"

#include <QCoreApplication>

#include "comm/conventional/communication.h"
#include "comm/session/sessionservices.h"
#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "ui/widgets/exceptiontext.h"

namespace {

struct MessageRow {
  int number;
  const char* name;
};

// clang-format off
const MessageRow kMessages[] = {
    {WM_CONV_AUTOANSWER,            "WM_CONV_AUTOANSWER"},
    {WM_CONV_HANGUP,                "WM_CONV_HANGUP"},
    {WM_SESSION_AUTOANSWER,         "WM_SESSION_AUTOANSWER"},
    {WM_SESSION_READ_DISCONNECT,    "WM_SESSION_READ_DISCONNECT"},
    {WM_SESSION_DISCONNECT,         "WM_SESSION_DISCONNECT"},
    {WM_SESSION_PACKET,             "WM_SESSION_PACKET"},
    {WM_SESSION_HANGUP,             "WM_SESSION_HANGUP"},
    {WM_CONV_READ_DONE,             "WM_CONV_READ_DONE"},
    {WM_CONV_STATUS,                "WM_CONV_STATUS"},
    {WM_CONV_HISTORY_DONE,          "WM_CONV_HISTORY_DONE"},
    {WM_CONV_STATUS_REPORT_DONE,    "WM_CONV_STATUS_REPORT_DONE"},
    {WM_CONV_ANALOG_STATUS_DONE,    "WM_CONV_ANALOG_STATUS_DONE"},
    {WM_CONV_DEVICE_STATUS_DONE,    "WM_CONV_DEVICE_STATUS_DONE"},
    {WM_CONV_SENSITIVITY_DONE,      "WM_CONV_SENSITIVITY_DONE"},
    {WM_CONV_WALKTEST_DONE,         "WM_CONV_WALKTEST_DONE"},
    {WM_SHOW_ANSI_MESSAGE,          "WM_SHOW_ANSI_MESSAGE"},
    {WM_SHOW_MESSAGE,               "WM_SHOW_MESSAGE"},
    {WM_REFRESH_INSPECTOR,          "WM_REFRESH_INSPECTOR"},
    {WM_OPERATION_ENDED,            "WM_OPERATION_ENDED"},
    {WM_HISTORY_REPORT_READY,       "WM_HISTORY_REPORT_READY"},
    {WM_WALKTEST_REPORT_READY,      "WM_WALKTEST_REPORT_READY"},
    {WM_SENSITIVITY_REPORT_READY,   "WM_SENSITIVITY_REPORT_READY"},
    {WM_DEVICE_STATUS_REPORT_READY, "WM_DEVICE_STATUS_REPORT_READY"},
};
// clang-format on

bool inRange(int number) {
  // Guards the array index, which is the number minus 1025: 1025 gives slot 0 and 1060 gives slot
  // 35, the last of 36.
  return number >= kFirstWindowMessage && number <= kLastWindowMessage;
}

}  // namespace

// Searches the rows in order. They name 23 of the 36 numbers, so a number that Install accepts can
// still give an empty name.
QString WindowMessageName(int number) {
  for (const MessageRow& row : kMessages)
    if (row.number == number) return QLatin1String(row.name);
  return {};
}

TMessageTable::TMessageTable(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("MessageTable"));
}

// A number out of range throws here, while Post and PostText drop it silently and Installed
// answers false.
void TMessageTable::Install(int number, Handler handler) {
  if (!inRange(number))
    throw QuenbyError(QStringLiteral("No window message %1").arg(number));
  fHandlers[number - kFirstWindowMessage] = std::move(handler);
}

bool TMessageTable::Installed(int number) const {
  return inRange(number) && bool(fHandlers[number - kFirstWindowMessage]);
}

void TMessageTable::Post(int number) {
  // Qt's event queue owns the event and deletes it after delivery, so it must come from new and
  // not be touched afterwards.
  if (inRange(number)) QCoreApplication::postEvent(this, new WindowMessageEvent(number));
}

void TMessageTable::PostText(int number, const QString& text) {
  // Handlers receive the base class, so one that needs the text has to cast the message to
  // TextMessageEvent.
  if (inRange(number)) QCoreApplication::postEvent(this, new TextMessageEvent(number, text));
}

bool TMessageTable::event(QEvent* event) {
  // Message 1042 arrives as type QEvent::User + 18, and 18 lies within the accepted offsets 1 to
  // 36; other types go to QObject.
  const int offset = event->type() - QEvent::User;
  if (offset < kFirstWindowMessage - 1024 || offset > kLastWindowMessage - 1024)
    return QObject::event(event);
  // Another custom event may carry a type from the same span, so the class is checked before the
  // number is read from it.
  const auto* message = dynamic_cast<const WindowMessageEvent*>(event);
  if (!message) return QObject::event(event);
  // A copy: the handler may install another handler for its own number.
  const Handler handler = fHandlers[message->message() - kFirstWindowMessage];
  if (!handler) return true;
  // Handlers run from the message loop, where nothing above would catch an error: it is
  // shown as any error of a user's action is.
  try {
    handler(*message);
  } catch (const std::exception& error) {
    // The log line adds the message's name, which the error box below does not show.
    qWarning("%s failed: %s", qPrintable(WindowMessageName(message->message())),
             qPrintable(ExceptionText(error)));
    prompt().error(ExceptionText(error));
  }
  // The event counts as handled even when its handler failed; it is not delivered again.
  return true;
}
