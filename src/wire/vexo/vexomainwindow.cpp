/*
 * Keeps the installed main window in one global and queues window messages for its receiver as Qt
 * events, which the event loop delivers later.
 */
#include "wire/vexo/vexomainwindow.h"

#include <QCoreApplication>
#include <QObject>

namespace {
VexoMainWindow* gMainWindow = nullptr;
constexpr int kUserMessageBase = 1024;
}  // namespace

WindowMessageEvent::WindowMessageEvent(int message) : QEvent(typeOf(message)), message_(message) {}

QEvent::Type WindowMessageEvent::typeOf(int message) {
  // WM_SESSION_PACKET (1040) gives QEvent::User + 16; a message below 1024 would fall under the
  // user range.
  return static_cast<QEvent::Type>(QEvent::User + (message - kUserMessageBase));
}

VexoMainWindow* vexoMainWindow() { return gMainWindow; }

void setVexoMainWindow(VexoMainWindow* window) { gMainWindow = window; }

void PostMainWindowMessage(int message) {
  if (!gMainWindow) return;
  if (QObject* receiver = gMainWindow->MessageReceiver())
    QCoreApplication::postEvent(receiver, new WindowMessageEvent(message));
}
