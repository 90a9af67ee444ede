#pragma once

// A project of an addressable Pelm500 talking to the panel simulator over TCP and a
// conventional Korr1004, on the window of a user of one type: what the window tests of the
// users' rights share.

#include <QString>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexopanel.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"

class TwoPanelWorld {
 public:
  TwoPanelWorld(TAuthority user, QString project)
      : user(user), shell(TChannel::Vexo_Mavro, user), project(std::move(project)) {}
  ~TwoPanelWorld() {
    if (shell.form) closeOpenSession(shell);
  }

  TFormZorvik& form() { return shell.window(); }
  TVexoPanel* panel() { return dynamic_cast<TVexoPanel*>(form().Panel()); }
  TVexoSessionManager* manager() { return form().SessionManager(); }
  QString folder() const { return VexoFiles().ProjectVersionPath(project, ShellProject::kVersion); }

  // The project as the user finds it, each panel once saved by the program; the addressable
  // panel shown.
  void build() {
    shell.show();
    shell.newProject(project);
    shell.addPanel("PANEL1", TPanelType::Pelm500);
    shell.addPanel("CONV", TPanelType::Korr1004);
    shell.root()->setExpanded(true);
    select("PANEL1");
    ASSERT_TRUE(panel());
    port = simulator.listenTcp();
    ASSERT_NE(port, 0);
    {
      const SetUpAsAdministrator setUp(user);
      CallSimulatorOverTcp(*panel(), port);
      shareAPassword(*panel(), simulator);
      ASSERT_TRUE(panel()->SavePanel());
    }
    select("CONV");
    select("PANEL1");
  }

  void select(const char* node) {
    QTreeWidgetItem* item = shell.node(node);
    ASSERT_TRUE(item) << node;
    shell.tree().setCurrentItem(item);
    QCoreApplication::processEvents();
  }

  TAuthority user;
  // The simulator outlives the window, so a session the window still holds ends against it.
  VexoSimulator simulator;
  ShellProject shell;
  QString project;
  quint16 port = 0;
};
