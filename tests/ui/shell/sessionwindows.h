#pragma once

// What the window tests of an addressable panel's session share: the Communication tab brought
// to the front, an open session closed at the end of a test, and the diagnostics window looked
// at while it runs.

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "comm/session/vexosessionmanager.h"
#include "projectfixture.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "wire/linkfakes.h"

// Brings the addressable front page's Communication tab to the front.
inline void showCommunicationTab(TFormZorvik& form) {
  auto* pages = form.findChild<QTabWidget*>("pcVexo");
  pages->setCurrentWidget(pages->findChild<QWidget*>("tsVexoCommunication"));
}

// Closes the session a test left open, so that its panel simulator sees the end of it.
inline void closeOpenSession(ShellProject& shell) {
  TVexoSessionManager* manager = shell.form ? shell.form->SessionManager() : nullptr;
  if (!manager || manager->SMConnectionStatus() != TConnectionStatusType::ctConnected) return;
  shell.form->Connect_Disconnect();
  waitUntil([&] { return manager->SMConnectionStatus() == TConnectionStatusType::ctDisconnected; });
}

// Runs `look` on the diagnostics window once it is the modal window on screen (its
// initialisation done), then closes it.
inline void whenDiagnosticsShown(const std::function<void(TFormDiagnostics&)>& look) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, look] {
    TFormDiagnostics* window = FormDiagnostics();
    if (!window || QApplication::activeModalWidget() != window) return;
    poll->stop();
    poll->deleteLater();
    look(*window);
    window->close();
  });
  poll->start();
}
