#pragma once

// What the window tests of an addressable panel's session share: the Communication tab brought
// to the front, an open session closed at the end of a test, the diagnostics window looked at
// while it runs, and a window of Pelm500 panels set to talk to the panel simulator.

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "sim/vexosimulator.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "wire/linkfakes.h"
#include "wire/vexo/vexobasecommunication.h"

// Brings the addressable front page's Communication tab to the front.
inline void showCommunicationTab(TFormZorvik& form) {
  auto* pages = form.findChild<QTabWidget*>("pcVexo");
  pages->setCurrentWidget(pages->findChild<QWidget*>("tsVexoCommunication"));
}

// Closes the session a test left open, so that its panel simulator sees the end of it. The
// session says it is disconnected as soon as its terminate is sent; the line closes once the
// panel has answered it, and that is waited for too.
inline void closeOpenSession(ShellProject& shell) {
  TVexoSessionManager* manager = shell.form ? shell.form->SessionManager() : nullptr;
  if (!manager || manager->SMConnectionStatus() != TConnectionStatusType::ctConnected) return;
  shell.form->Connect_Disconnect();
  waitUntil([&] { return manager->SMConnectionStatus() == TConnectionStatusType::ctDisconnected; });
  waitUntil([] {
    TVexoBaseCommunication* link = CurrentVexoLink();
    return !link || !link->Connected();
  });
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

// The panel and the simulator know one password ("1234", which the panel stores as 21 43).
inline void shareAPassword(TVexoPanel& panel, VexoSimulator& simulator) {
  panel.PropPanel()->setPassword("1234");
  simulator.panel.password = QByteArray::fromHex("21430000");
}

// A project of Pelm500 panels on the shown main window, the first one selected with a password
// the simulator knows and its Communication tab in front; a session left open is closed at the
// end. `overTcp` also starts the simulator listening on loopback and points the panel at it.
class VexoPanelWindow : public ::testing::Test {
 protected:
  VexoPanelWindow(QString project, QStringList panels, bool overTcp,
                  TAuthority user = TAuthority::Administrator)
      : shell(TChannel::Vexo_Mavro, user),
        projectName(std::move(project)),
        panelNames(std::move(panels)),
        overTcp(overTcp) {}

  void SetUp() override {
    shell.show();
    shell.newProject(projectName);
    for (const QString& name : panelNames) shell.addPanel(name, TPanelType::Pelm500);
    shell.root()->setExpanded(true);
    shell.tree().setCurrentItem(shell.node(panelNames.first()));
    ASSERT_TRUE(panel());
    if (overTcp) {
      port = simulator.listenTcp();
      ASSERT_NE(port, 0);
      CallSimulatorOverTcp(*panel(), port);
    }
    shareAPassword(*panel(), simulator);
    showCommunicationTab(form());
  }
  void TearDown() override { closeOpenSession(shell); }

  TFormZorvik& form() { return shell.window(); }
  TVexoPanel* panel() { return dynamic_cast<TVexoPanel*>(form().Panel()); }
  TVexoSessionManager* manager() { return form().SessionManager(); }
  // A menu item's or a control's enabled state, by object name.
  bool enabled(const char* name) {
    if (QAction* item = form().Item(QLatin1String(name))) return item->isEnabled();
    return form().findChild<QWidget*>(QLatin1String(name))->isEnabled();
  }

  // The simulator outlives the window, so a session the window still holds ends against it.
  VexoSimulator simulator;
  ShellProject shell;
  quint16 port = 0;

 private:
  QString projectName;
  QStringList panelNames;
  bool overTcp;
};
