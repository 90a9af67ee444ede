// What ends a session with an addressable panel, and what ends a panel's objects, on the real
// main window against the panel simulator over loopback TCP: every way the window disconnects
// leaves the Communication menu and tab as the Disconnect command does, and a deleted panel or
// project leaves nothing of its own behind.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/shell/projectform.h"
#include "wire/linkfakes.h"

namespace {

using enum TConnectionStatusType;

// What a technician sees of the session on the main window.
struct ControlStates {
  QString caption;
  bool connectButton, connectItem, disconnectItem, readButton, writeButton, menu, methods;
  bool operator==(const ControlStates&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ControlStates& s) {
  return out << s.caption.toStdString() << " button " << s.connectButton << " Connect "
             << s.connectItem << " Disconnect " << s.disconnectItem << " read " << s.readButton
             << " write " << s.writeButton << " menu " << s.menu << " methods " << s.methods;
}

// Two Pelm500 panels of project "Life" on the shown main window, PANEL1 selected and set to
// reach the simulator over TCP.
class SessionLifecycle : public VexoPanelWindow {
 protected:
  SessionLifecycle() : VexoPanelWindow("Life", {"PANEL1", "PANEL2"}, true) {}

  void select(const QString& caption) { shell.tree().setCurrentItem(shell.node(caption)); }
  ControlStates states() {
    return {form().findChild<QPushButton*>("btnConnect")->text(),
            enabled("btnConnect"),
            enabled("VexoConnect"),
            enabled("VexoDisconnect"),
            enabled("btnReadFromPanel"),
            enabled("btnWriteToPanel"),
            enabled("mnuVexoCommunication"),
            enabled("rgVexoConnectionMethod")};
  }
  void connect() {
    form().Connect_Disconnect();
    ASSERT_TRUE(waitUntil([&] {
      return manager()->SMConnectionStatus() == ctConnected && enabled("btnConnect");
    })) << GetCommStatusForm()->LogLines().join('|').toStdString();
    ASSERT_EQ(states().caption, "Disconnect");
  }
  // Disconnected, and the panel's answer to the terminate request handled.
  bool disconnected() {
    return waitUntil([&] {
      return manager()->SMConnectionStatus() == ctDisconnected && !manager()->ChainInFlight() &&
             !simulator.panel.sessionOpen();
    });
  }

  // Tools > Status / Diagnostic: `look` runs once the window is up, then the window closes.
  void diagnose(const std::function<void(TFormDiagnostics&)>& look) {
    whenDiagnosticsShown(look);
    form().Item("mnuStatusDiagnostic")->trigger();
  }
};

// The project manager closes as the user cancels it.
ModalScript::Answer cancelManager() {
  return [](QDialog* window) {
    EXPECT_TRUE(dynamic_cast<TFormProject*>(window)) << window->objectName().toStdString();
    window->reject();
  };
}

TEST_F(SessionLifecycle, EveryWayOfDisconnectingLeavesTheControlsAsTheDisconnectCommand) {
  // What the Disconnect command itself leaves.
  connect();
  form().Item("VexoDisconnect")->trigger();
  ASSERT_TRUE(disconnected());
  const ControlStates expected = states();
  EXPECT_EQ(expected.caption, "Connect");
  EXPECT_TRUE(expected.connectItem);
  EXPECT_FALSE(expected.disconnectItem);

  const struct Way {
    const char* name;
    std::function<void()> disconnect;
  } ways[] = {
      {"another panel, answered Yes",
       [&] {
         shell.messages.answer = Prompt::Yes;
         select("PANEL2");
         EXPECT_EQ(shell.messages.shown.count("Do you want to disconnect from communication?"), 1);
         EXPECT_EQ(panel()->GetPanelName(), "PANEL2");
         select("PANEL1");
       }},
      {"the project node (the panel freed)", [&] { shell.selectRoot(); }},
      {"Project > Open",
       [&] {
         ModalScript script({cancelManager()});
         form().Item("mnuOpenProject")->trigger();
         EXPECT_TRUE(script.finished());
       }},
      {"Project > New",
       [&] {
         ModalScript script({cancelManager()});
         form().Item("mnuNewProject")->trigger();
         EXPECT_TRUE(script.finished());
       }},
      {"the diagnostics window's Disconnect",
       [&] {
         // Its own Connect button, which reads Disconnect.
         diagnose([&](TFormDiagnostics& window) {
           EXPECT_EQ(window.ConnectButton()->text(), "Disconnect");
           QTest::mouseClick(window.ConnectButton(), Qt::LeftButton);
           EXPECT_TRUE(disconnected());
           EXPECT_EQ(window.ConnectButton()->text(), "Connect");
         });
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    shell.messages.shown.clear();
    select("PANEL1");
    ASSERT_TRUE(panel());
    ASSERT_EQ(panel()->GetPanelName(), "PANEL1");
    connect();
    way.disconnect();
    ASSERT_TRUE(disconnected());
    QCoreApplication::processEvents();
    // The tab is read where the panel is shown again.
    select("PANEL1");
    EXPECT_EQ(states(), expected);
  }
}

// Every file of a panel in the version folder.
QStringList panelFiles(const QString& panel) {
  return QDir(VexoFiles().ProjectVersionPath("Life", ShellProject::kVersion))
      .entryList({panel + ".*"}, QDir::Files);
}

TEST_F(SessionLifecycle, ADeletedPanelThatWasConnectedReadAndDiagnosedLeavesNoFileAtTheNextSave) {
  connect();
  // Read, the project kept as it is.
  shell.messages.answer = Prompt::No;
  form().Item("VexoReadFromPanel")->trigger();
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?");
  }, 30000)) << GetCommStatusForm()->LogLines().join('|').toStdString();
  // The diagnostics window opened and closed on the panel.
  diagnose([](TFormDiagnostics&) {});
  form().Connect_Disconnect();
  ASSERT_TRUE(disconnected());
  for (const char* extension : {".XML", ".ACT", ".AMP", ".DIA"})
    ASSERT_TRUE(panelFiles("PANEL1").contains(QStringLiteral("PANEL1") + extension))
        << extension << " " << panelFiles("PANEL1").join(' ').toStdString();

  shell.messages.shown.clear();
  shell.messages.answer = Prompt::Yes;
  form().Item("mnuDelete")->trigger();
  EXPECT_EQ(shell.messages.shown, QStringList{"Are you sure to delete the panel?"});
  EXPECT_FALSE(shell.node("PANEL1"));
  form().Item("mnuSave")->trigger();
  EXPECT_EQ(panelFiles("PANEL1"), QStringList());
  // What is left of the project still opens.
  select("PANEL2");
  ASSERT_TRUE(panel());
  EXPECT_EQ(panel()->GetPanelName(), "PANEL2");
}

TEST_F(SessionLifecycle, DeletingTheOpenProjectInTheManagerShowsNoMessage) {
  const QString folder = VexoFiles().ProjectPath("Life");
  ASSERT_TRUE(form().Users()->AddUserProj(form().Users()->CurrentUser()->UserNum, "Life"));
  shell.messages.answer = Prompt::Yes;
  shell.messages.shown.clear();
  {
    ModalScript script({[](QDialog* window) {
      auto* manager = dynamic_cast<TFormProject*>(window);
      ASSERT_TRUE(manager);
      selectRow(*manager->lvProject, "Life");
      click(window, "BitBtnDeleteProject");
      click(window, "BitBtnClose");
    }});
    form().Item("mnuManageProject")->trigger();
    EXPECT_TRUE(script.finished());
  }
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_FALSE(form().Panel());
  EXPECT_FALSE(form().ActualPanel());
  EXPECT_FALSE(form().ActualMapPanel());
  EXPECT_FALSE(form().DiagnosticPanel());
  // The next command that saves the panels finds none of the deleted project's.
  {
    ModalScript script({cancelManager()});
    form().Item("mnuOpenProject")->trigger();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(shell.messages.shown, QStringList{"Are you sure you want to delete project Life"});
  EXPECT_FALSE(QDir(folder).exists());
}

}  // namespace
