// What ends a session with an addressable panel, and what ends a panel's objects, on the real
// main window against the panel simulator over loopback TCP: every way the window disconnects
// leaves the Communication menu and tab as the Disconnect command does, a deleted panel or
// project leaves nothing of its own behind, and nothing reaches a panel or device the window
// has made anew (a read taken into the project, a rename) or let go while a mapping upload runs.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "comm/session/sessionfakes.h"
#include "comm/session/vexosessionmanager.h"
#include "documents/project/project.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "foundation/settings/reginiobj.h"
#include "model/properties/users/users.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/map/formmap.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/editors/baserelationform.h"
#include "ui/editors/configform.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/evnotificationmultiselectform.h"
#include "ui/shell/projectform.h"
#include "ui/shell/saveasform.h"
#include "ui/widgets/mavrospinedit.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "wire/linkfakes.h"
#include "wire/vexo/vexobasecommunication.h"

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
    })) << log().toStdString();
    ASSERT_EQ(states().caption, "Disconnect");
    // A reply the simulator holds back is waited for, not given up on.
    CurrentVexoLink()->SetReplyTimeOut(5000);
  }
  QString log() const { return GetCommStatusForm()->LogLines().join('|'); }
  // The Map button of the panel's Devices tab, which opens the map window modally.
  void openMap() {
    auto* pages = form().findChild<QTabWidget*>("pcVexo");
    pages->setCurrentWidget(pages->findChild<QWidget*>("tsVexoDevices"));
    auto* button = form().findChild<QPushButton*>("fcBtnVexoDevicesMap");
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }

 public:
  using VexoPanelWindow::form;
  void openMapWindow() { openMap(); }

 protected:
  // A click on a node of the project tree as the window system delivers it, so that a modal
  // window above the main window takes it as it would a user's.
  void clickNode(QTreeWidgetItem* node) {
    QTreeWidget& tree = shell.tree();
    tree.scrollToItem(node);
    const QPoint at = tree.viewport()->mapTo(&form(), tree.visualItemRect(node).center());
    QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, at);
  }
  // Disconnected, and the panel's answer to the terminate request handled.
  bool disconnected() {
    return waitUntil([&] {
      return manager()->SMConnectionStatus() == ctDisconnected && !manager()->ChainInFlight() &&
             !simulator.panel.sessionOpen();
    });
  }

  // PANEL1 renamed FOYER in the inspector's row of its name.
  void renameToFoyer() {
    // The panel's own rows in the inspector, as choosing its node shows them.
    shell.tree().setCurrentItem(shell.node("PANEL1")->child(0));
    shell.tree().setCurrentItem(shell.node("PANEL1"));
    ASSERT_EQ(form().ObjectInspector()->Prop(), panel()->PropPanel());
    typeInInspector(*form().ObjectInspector(), "Panel_Name", "FOYER");
    ASSERT_TRUE(shell.node("FOYER"));
    // The inspector shows the renamed panel's own rows again.
    QCoreApplication::processEvents();
    EXPECT_EQ(form().ObjectInspector()->Prop(), panel()->PropPanel());
  }

  // Tools > Status / Diagnostic: `look` runs once the window is up, then the window closes.
  void diagnose(const std::function<void(TFormDiagnostics&)>& look) {
    whenDiagnosticsShown(look);
    form().Item("mnuStatusDiagnostic")->trigger();
  }
};

// Exit ends the program whatever windows are open: the Communication Status window, which
// stays on top and was left open by a diagnostics refresh, goes with the main window, so that
// the last window of the program closes.
TEST_F(SessionLifecycle, ExitEndsTheProgramWithTheCommunicationStatusWindowOpen) {
  connect();
  GetCommStatusForm()->show();
  ASSERT_TRUE(GetCommStatusForm()->isVisible());
  form().Item("mnuExit")->trigger();
  EXPECT_FALSE(form().isVisible());
  EXPECT_FALSE(GetCommStatusForm()->isVisible());
  // No window of the program is left on screen: the application's loop ends.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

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

// Retrieve Data of the map window while it runs: the main window behind the modal map takes no
// click (no other node, no project node), the map closed in the middle of the upload leaves it
// to end in the mapped panel, and another panel chosen then gets nothing of the upload, which
// ends when the session goes. The next upload on the panel fills the map and is kept.
TEST_F(SessionLifecycle, AMappingUploadLeftOrCutOffReachesNoPanelOtherThanItsOwn) {
  simulator.panel.foundDevices[{1, 4}] = actualDeviceReply(1, 5, TDeviceModel::Drosk_PHS, 1);
  connect();
  // No status poll waits in front of the upload.
  manager()->PanelStatusTimer().stop();
  TVexoPanel* mapped = form().ActualMapPanel();
  bool running = false, blocked = false;
  const auto retrieveAndLeave = [&](QDialog* dialog) {
    auto* map = dynamic_cast<TFormMap*>(dialog);
    ASSERT_TRUE(map);
    // The panel's answer to the upload's first request is held back.
    simulator.inject({VexoSimulator::FaultKind::Delay, 1500});
    QTest::mouseClick(map->RetrieveData(), Qt::LeftButton);
    running = manager()->ChainInFlight() && manager()->MappingPanel() == mapped;
    clickNode(shell.root());
    QTest::qWait(50);
    blocked = form().Panel() && shell.tree().currentItem() == shell.node("PANEL1");
    map->reject();
  };
  {
    ModalScript script({retrieveAndLeave});
    openMap();
    EXPECT_TRUE(script.finished());
  }
  EXPECT_TRUE(running) << log().toStdString();
  EXPECT_TRUE(blocked);
  // Unblocked, the same click reaches the tree.
  clickNode(shell.root());
  EXPECT_EQ(shell.tree().currentItem(), shell.root());
  ASSERT_TRUE(disconnected()) << log().toStdString();
  EXPECT_EQ(manager()->MappingPanel(), nullptr);

  // Again, the upload left to run on and another panel chosen while it does.
  select("PANEL1");
  connect();
  manager()->PanelStatusTimer().stop();
  mapped = form().ActualMapPanel();
  {
    ModalScript script({retrieveAndLeave});
    openMap();
  }
  ASSERT_TRUE(running);
  shell.messages.answer = Prompt::Yes;
  select("PANEL2");
  ASSERT_EQ(panel()->GetPanelName(), "PANEL2");
  ASSERT_TRUE(disconnected()) << log().toStdString();
  // Past the reply held back: nothing of it reached the panel shown now.
  QTest::qWait(2000);
  EXPECT_TRUE(form().ActualMapPanel()->LoopDevices(1).empty());

  // The whole upload, the map left open: the map takes it, and it is kept with the panel.
  select("PANEL1");
  connect();
  manager()->PanelStatusTimer().stop();
  bool uploaded = false;
  {
    ModalScript script({[&](QDialog* dialog) {
      auto* map = dynamic_cast<TFormMap*>(dialog);
      ASSERT_TRUE(map);
      QTest::mouseClick(map->RetrieveData(), Qt::LeftButton);
      uploaded = waitUntil([&] {
        return GetCommStatusForm()->LogLines().contains("Mapping upload successful");
      }, 20000);
      uploaded = uploaded && map->ActualPanel() == form().ActualMapPanel() &&
                 map->ActualPanel()->GetDeviceByAddr(1, 5);
      map->reject();
    }});
    openMap();
  }
  EXPECT_TRUE(uploaded) << log().toStdString();
  select("PANEL2");
  ASSERT_TRUE(disconnected());
  select("PANEL1");
  EXPECT_TRUE(form().ActualMapPanel()->GetDeviceByAddr(1, 5));
}

// A read taken into the project while the map window is open makes the project's devices anew:
// the device the map compared goes with them, and the map no longer reaches it (closing the
// map once wrote into the freed device). The map node, shown again after the read, opens no
// second map over the first.
TEST_F(SessionLifecycle, AReadTakenIntoTheProjectWhileTheMapIsOpenLeavesTheMapNothingFreed) {
  TPropDevice* found = form().ActualMapPanel()->AddDevice(1, 7, TDeviceModel::Drosk_PHS, true, 1);
  ASSERT_TRUE(found);
  found->setShort_Address(7);
  found->setCommunicating(TNoYes::Yes);
  ASSERT_TRUE(panel()->AddDevice(1, 7, TDeviceModel::Drosk_PHS, true, 1));
  connect();
  manager()->PanelStatusTimer().stop();
  shell.messages.answer = Prompt::Yes;
  // The read's first reply is held back, so that the map is open before the read ends.
  simulator.inject({VexoSimulator::FaultKind::Delay, 1500});
  form().Item("VexoReadFromPanel")->trigger();
  bool compared = false, overwritten = false, letGo = false;
  ModalScript script({[&](QDialog* dialog) {
    auto* map = dynamic_cast<TFormMap*>(dialog);
    ASSERT_TRUE(map);
    // Matched by address, the device found is compared with the project's.
    QTest::mouseClick(map->MatchBy()->findChildren<QAbstractButton*>().at(1), Qt::LeftButton);
    TMavroColorStringGrid* grid = map->GridMap();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
    compared = map->SelectedExpected() && map->SelectedExpected() == panel()->GetDeviceByAddr(1, 7);
    overwritten = waitUntil([&] {
      return shell.messages.shown.contains("Overwrite CU data with panel data?");
    }, 60000);
    QCoreApplication::processEvents();
    letGo = !map->SelectedExpected();
    map->reject();
  }});
  // The panel's Map node opens the map.
  QTreeWidgetItem* node = FindNodeByKind(shell.node("PANEL1"), 992);
  ASSERT_TRUE(node);
  for (QTreeWidgetItem* branch = node->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  shell.tree().setCurrentItem(node);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.shown().join(u','), "FormMap");
  EXPECT_TRUE(compared);
  ASSERT_TRUE(overwritten) << log().toStdString();
  EXPECT_TRUE(letGo);
  EXPECT_EQ(form().MapForm(), nullptr);
}

// The program's exit with the map open: the map closes as its own Close closes it, keeping what
// was mapped (hidden by the exit, it once let the mapped panel go unsaved).
TEST_F(SessionLifecycle, AnExitWithTheMapOpenKeepsWhatWasMapped) {
  const QString mappedFile = VexoFiles().ActualMapPanelFileName("PANEL1");
  const auto mappedDetectors = [&] {
    QFile file(mappedFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("<Detector ") : -1;
  };
  ASSERT_EQ(mappedDetectors(), 0);
  ASSERT_TRUE(form().ActualMapPanel()->AddDevice(1, 7, TDeviceModel::Drosk_PHS, true, 1));
  bool exited = false;
  ModalScript script({[&](QDialog* dialog) {
    ASSERT_TRUE(dynamic_cast<TFormMap*>(dialog)) << dialog->objectName().toStdString();
    form().Item("mnuExit")->trigger();
    exited = !form().isVisible() && !dialog->isVisible();
  }});
  openMap();
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(exited);
  shell.form.reset();
  EXPECT_EQ(mappedDetectors(), 1);
}

// A panel renamed while connected has its read, mapped and diagnostic panels opened again under
// the new name: the session reads into those, not into the ones let go (the diagnostics' loop
// status once read the freed read panel).
TEST_F(SessionLifecycle, APanelRenamedWhileConnectedLeavesTheSessionOnItsCurrentPanels) {
  connect();
  renameToFoyer();
  ASSERT_EQ(manager()->SMConnectionStatus(), ctConnected);
  EXPECT_EQ(manager()->ActualPanel(), form().ActualPanel());
  EXPECT_EQ(manager()->MappingPanel(), form().ActualMapPanel());
  EXPECT_EQ(manager()->DiagnosticPanel(), form().DiagnosticPanel());
  bool refreshed = false;
  diagnose([&](TFormDiagnostics& window) {
    window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
    QTest::mouseClick(window.Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
    refreshed = waitUntil([&] {
      return window.PageControl()->isEnabled() && !manager()->ChainInFlight();
    }, 20000);
  });
  EXPECT_TRUE(refreshed) << log().toStdString();
  EXPECT_TRUE(GetCommStatusForm()->LogLines().contains("Reading Actual Devices Done"))
      << log().toStdString();
}

// The relation editors a node of the panel opens: the zone, correlation-group and user-key
// editors, by node kind.
struct RelationNode {
  int kind;
  const char* name;
};

// Answers the relation editors in the order they come to the top as the modal window, looking
// every 20 ms (they are shown before they are made modal, so their showing is not what tells);
// an editor met when no answer is left is cancelled and counted. Other windows (the read's
// progress) are left to end by themselves.
class ModalPoll {
 public:
  explicit ModalPoll(std::deque<ModalScript::Answer> answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(20);
  }
  bool finished() const { return answers_.empty(); }
  int unexpected() const { return unexpected_; }

 private:
  void poll() {
    auto* window = dynamic_cast<TFormBaseRelation*>(QApplication::activeModalWidget());
    if (!window) return;
    for (const QPointer<QDialog>& met : met_)
      if (met == window) return;
    met_ << window;
    if (answers_.empty()) {
      ++unexpected_;
      window->reject();
      return;
    }
    // Answered outside the poll, which goes on meanwhile: an answer may wait for the next one.
    QTimer::singleShot(0, &timer_, [window = QPointer<QDialog>(window),
                                    answer = std::move(answers_.front())] {
      if (window) answer(window);
    });
    answers_.pop_front();
  }

  std::deque<ModalScript::Answer> answers_;
  QList<QPointer<QDialog>> met_;
  QTimer timer_;
  int unexpected_ = 0;
};

class RelationEditorOpen : public SessionLifecycle,
                           public ::testing::WithParamInterface<RelationNode> {
 protected:
  // The relation editor's node chosen in the tree; the editor opens modally from there.
  void openEditor() {
    QTreeWidgetItem* node = FindNodeByKind(shell.node("PANEL1"), GetParam().kind);
    ASSERT_TRUE(node);
    for (QTreeWidgetItem* branch = node->parent(); branch; branch = branch->parent())
      branch->setExpanded(true);
    shell.tree().setCurrentItem(node);
  }
  // How many relation editors are shown at this moment.
  static int editorsShown() {
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<TFormBaseRelation*>(window) && window->isVisible()) ++shown;
    return shown;
  }
  // Everything the editor offers is made a member of its first relation, and its window is
  // drawn: that reaches every object its lists and properties show.
  static void addEverything(TFormBaseRelation& editor) {
    editor.grab();
    const std::pair<QTreeWidget*, QPushButton*> moves[] = {
        {editor.lvSourceInputs, editor.btnAddInput}, {editor.lvSourceOutputs, editor.btnAddOutput}};
    for (auto [list, add] : moves) {
      if (!list->isVisible() || !add->isEnabled() || list->topLevelItemCount() == 0) continue;
      list->selectAll();
      QTest::mouseClick(add, Qt::LeftButton);
      QCoreApplication::processEvents();
    }
    editor.grab();
  }
};

// The editor's node shown again while its editor is open (as the end of a read shows the
// selected node again) opens no second editor over the first.
TEST_P(RelationEditorOpen, ItsNodeShownAgainOpensNoSecondEditor) {
  int shownAtOnce = 0;
  ModalPoll script({[&](QDialog* dialog) {
    ASSERT_TRUE(dynamic_cast<TFormBaseRelation*>(dialog)) << dialog->objectName().toStdString();
    form().ShowSelectedNode();
    shownAtOnce = editorsShown();
    dialog->reject();
  }});
  openEditor();
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(shownAtOnce, 1);
  EXPECT_EQ(form().RelationEditor(), nullptr);
}

// A read taken into the project while a relation editor is open makes the panel's objects
// anew: the open editor, which shows the old ones, closes before they go, and the node shown
// again opens one editor on the objects read. Nothing reaches a freed
// object (the editor's lists once held the old objects, and a second editor opened over it).
TEST_P(RelationEditorOpen, AReadTakenIntoTheProjectReopensTheEditorOnTheObjectsRead) {
  connect();
  manager()->PanelStatusTimer().stop();
  shell.messages.answer = Prompt::Yes;
  // The read's first reply is held back, so that the editor is open before the read ends.
  simulator.inject({VexoSimulator::FaultKind::Delay, 1500});
  form().Item("VexoReadFromPanel")->trigger();
  int shownAtOnce = 0;
  bool overwritten = false, closedFirst = false;
  TVexoPanel* reopenedOn = nullptr;
  ModalPoll script(
      {[&](QDialog* dialog) {
         auto* editor = dynamic_cast<TFormBaseRelation*>(dialog);
         ASSERT_TRUE(editor) << dialog->objectName().toStdString();
         shownAtOnce = std::max(shownAtOnce, editorsShown());
         overwritten = waitUntil([&] {
           return shell.messages.shown.contains("Overwrite CU data with panel data?") &&
                  !form().RelationEditor();
         }, 60000);
         QCoreApplication::processEvents();
         closedFirst = !editor->isVisible();
         // Still open, it is used as the user would: its objects must still be there.
         if (editor->isVisible()) {
           addEverything(*editor);
           editor->reject();
         }
       },
       [&](QDialog* dialog) {
         auto* editor = dynamic_cast<TFormBaseRelation*>(dialog);
         ASSERT_TRUE(editor) << dialog->objectName().toStdString();
         shownAtOnce = std::max(shownAtOnce, editorsShown());
         reopenedOn = editor->VexoPanel();
         addEverything(*editor);
         editor->reject();
       }});
  openEditor();
  ASSERT_TRUE(waitUntil([&] { return script.finished(); }, 60000)) << log().toStdString();
  ASSERT_TRUE(overwritten) << log().toStdString();
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(shownAtOnce, 1);
  EXPECT_TRUE(closedFirst);
  EXPECT_EQ(reopenedOn, panel());
  EXPECT_EQ(form().RelationEditor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Editors, RelationEditorOpen,
                         ::testing::Values(RelationNode{93, "Zones"},
                                           RelationNode{910, "CorrelationGroups"},
                                           RelationNode{911, "UserKeys"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Every window that holds objects of the panel, opened as a user opens it with an item chosen
// and an editor open, against every event that frees the panel's objects or makes them anew
// while it is open. After each the program runs on, the window is closed (or shows objects
// that live), and nothing freed is reached (the sanitizer build reports any touch).
// Which objects of the panel a window holds, or an event frees or makes anew: the configured
// panel's, or its read, mapped and diagnostic companions'.
enum Held : unsigned { Configured = 1, Companions = 2, Everything = Configured | Companions };

struct HolderWindow {
  const char* name;
  int node;  // the tree node that opens it (0: none)
  // Opens the window otherwise (a button or menu item); it runs modally until it closes.
  std::function<void(SessionLifecycle&)> open;
  // The window, once it is the modal window on screen.
  std::function<QWidget*()> find;
  // An item chosen and an editor opened in it, as a user leaves it.
  std::function<void(QWidget*)> prepare;
  unsigned holds;
};

enum class Link { None, Connected, Reading };

struct FreeingEvent {
  const char* name;
  // How the panel talks to the simulator when the window opens (Reading: a read is under way).
  Link link;
  unsigned frees;
  // The panel node that opens afterwards (nullptr: the project shown has gone).
  const char* panelLeft;
};

// The device the configuration window's row 7 shows; its notification rows fill the window's
// grid and its first cell editor opens.
void chooseDevice(QWidget* window) {
  auto* form = dynamic_cast<TFormConfig*>(window);
  ASSERT_TRUE(form);
  TMavroColorStringGrid* grid = form->Grid(1);
  grid->scrollTo(grid->model()->index(6, 3));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 7).center());
  EXPECT_GT(form->EventNotification->BoundLists().size(), 0);
  form->grab();
}

std::ostream& operator<<(std::ostream& out, const HolderWindow& w) { return out << w.name; }
std::ostream& operator<<(std::ostream& out, const FreeingEvent& e) { return out << e.name; }

QWidget* modalOf(const std::function<bool(QWidget*)>& is) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && is(modal) ? modal : nullptr;
}

const HolderWindow kHolderWindows[] = {
    {"DeviceConfiguration", 991, nullptr,
     [] { return dynamic_cast<TFormConfig*>(QApplication::activeModalWidget()); }, chooseDevice,
     Configured},
    {"ZoneEditor", 93, nullptr,
     [] { return dynamic_cast<TFormBaseRelation*>(QApplication::activeModalWidget()); },
     [](QWidget* w) { w->grab(); }, Configured},
    {"CorrelationEditor", 910, nullptr,
     [] { return dynamic_cast<TFormBaseRelation*>(QApplication::activeModalWidget()); },
     [](QWidget* w) { w->grab(); }, Configured},
    {"UserKeyEditor", 911, nullptr,
     [] { return dynamic_cast<TFormBaseRelation*>(QApplication::activeModalWidget()); },
     [](QWidget* w) { w->grab(); }, Configured},
    {"Map", 0, [](SessionLifecycle& t) { t.openMapWindow(); },
     [] { return dynamic_cast<TFormMap*>(QApplication::activeModalWidget()); },
     [](QWidget* w) { w->grab(); }, Everything},
    {"Diagnostics", 0,
     [](SessionLifecycle& t) { t.form().Item("mnuStatusDiagnostic")->trigger(); },
     [] {
       TFormDiagnostics* window = FormDiagnostics();
       return window && QApplication::activeModalWidget() == window ? window : nullptr;
     },
     [](QWidget* w) { w->grab(); }, Companions},
    // The panel's Events node, an event chosen in its list, then Multi-Select.
    {"MultiSelectEvents", 0,
     [](SessionLifecycle& t) {
       t.form().SelectNodeByKind(96, false);
       auto* events = t.form().findChild<QListWidget*>("lbVexoEvents");
       ASSERT_GT(events->count(), 3);
       events->setCurrentRow(3);
       QTest::mouseClick(t.form().findChild<QPushButton*>("btnMultiSelectEvents"),
                         Qt::LeftButton);
     },
     [] {
       return modalOf([](QWidget* w) {
         return dynamic_cast<TFormEvNotificationMultiSelect*>(w) != nullptr;
       });
     },
     [](QWidget* w) { w->grab(); }, Configured},
    // The configuration report prepares its pages from the panel's objects at every repaint.
    {"ConfigurationReport", 0,
     [](SessionLifecycle& t) { t.form().Item("mnuPanelConfiguration")->trigger(); },
     [] { return modalOf([](QWidget* w) { return dynamic_cast<ReportPreview*>(w) != nullptr; }); },
     [](QWidget* w) {
       dynamic_cast<ReportPreview*>(w)->previewWidget()->updatePreview();
       w->grab();
     },
     Configured},
};

const FreeingEvent kFreeingEvents[] = {
    {"ReadTakenIn", Link::Reading, Configured, "PANEL1"},
    {"AnotherPanelShown", Link::None, Everything, "PANEL1"},
    {"PanelDeleted", Link::None, Everything, "PANEL2"},
    {"RegionDeleted", Link::None, Everything, "PANEL2"},
    {"ProjectClosed", Link::None, Everything, nullptr},
    {"RenamedWhileConnected", Link::Connected, Everything, "FOYER"},
    {"AnotherProjectOpened", Link::None, Everything, nullptr},
    {"AnotherVersionOpened", Link::None, Everything, "PANEL1"},
    {"SavedAsNewVersion", Link::None, Everything, "PANEL1"},
    {"TrainingEntered", Link::None, Everything, nullptr},
    {"Exit", Link::None, Everything, nullptr},
};

// The project manager offers the project to the user.
void assignProject(TFormZorvik& form, const QString& name) {
  TUsers& users = *form.Users();
  users.AddUserProj(users.CurrentUser()->UserNum, name);
}

// A project of one version and no panel, which the project manager offers the user.
void makeProject(TFormZorvik& form, const QString& name, const QString& version) {
  VexoFiles().CreateNewProjFolder(name, version);
  ASSERT_TRUE(SaveStringToFile(VexoFiles().ProjFileName(name, version),
                               projectdoc::NewProjectDocument(name, version).toLatin1()));
  assignProject(form, name);
}

// The Help menu offers the training items, and the training folder holds a project.
void offerTraining() {
  RegIniObj().SetTraining(true);
  const QString dir = VexoFiles().TrainingDir();
  ASSERT_TRUE(QDir().mkpath(dir));
  if (!QFileInfo::exists(dir + "Project.xml")) {
    ASSERT_TRUE(SaveStringToFile(
        dir + "Project.xml",
        projectdoc::NewProjectDocument("Training", ShellProject::kVersion).toLatin1()));
  }
}

// Answers the first modal window of type T once its own loop runs, leaving every other window
// alone (a window the event opens again on the new objects is the test's to close).
template <class T>
class AnswerOnce {
 public:
  explicit AnswerOnce(std::function<void(T*)> answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
      if (!window || !answer_) return;
      // Seen on two looks in a row: its own loop runs.
      if (std::exchange(seen_, window) != window) return;
      std::exchange(answer_, nullptr)(window);
    });
    timer_.start(20);
  }
  bool finished() const { return !answer_; }

 private:
  std::function<void(T*)> answer_;
  QPointer<QWidget> seen_;
  QTimer timer_;
};

// Help > New Macro "Lesson": the training mode opens its project.
void enterTraining(TFormZorvik& form) {
  AnswerOnce<QInputDialog> name([](QInputDialog* input) {
    input->setTextValue("Lesson");
    input->accept();
  });
  ASSERT_TRUE(form.Item("mnuNewMacro")->isEnabled());
  form.Item("mnuNewMacro")->trigger();
  ASSERT_TRUE(name.finished());
  ASSERT_TRUE(form.PropProject()->KeptAsShipped());
}

class WindowOverFreedObjects
    : public SessionLifecycle,
      public ::testing::WithParamInterface<std::tuple<HolderWindow, FreeingEvent>> {
 protected:
  const HolderWindow& window() const { return std::get<0>(GetParam()); }
  const FreeingEvent& event() const { return std::get<1>(GetParam()); }

  // The project manager opens the project's version.
  static void openInManager(TFormProject* manager, const QString& project,
                            const QString& version) {
    const auto choose = [](QTreeWidget& list, const QString& text) {
      const auto found = list.findItems(text, Qt::MatchExactly);
      if (found.size() == 1) list.setCurrentItem(found.first());
      return found.size() == 1;
    };
    if (!choose(*manager->lvProject, project) || !choose(*manager->lvVersion, version)) {
      ADD_FAILURE() << "cannot open " << project.toStdString() << " " << version.toStdString();
      manager->reject();
      return;
    }
    click(manager, "BitBtnOpenProject");
  }

  // What frees the objects, run while the window is open.
  void happen() {
    const std::string name = event().name;
    if (name == "ReadTakenIn") {
      ASSERT_TRUE(waitUntil([&] {
        return shell.messages.shown.contains("Overwrite CU data with panel data?");
      }, 60000)) << log().toStdString();
    } else if (name == "AnotherPanelShown") {
      select("PANEL2");
      ASSERT_EQ(panel()->GetPanelName(), "PANEL2");
    } else if (name == "PanelDeleted") {
      select("PANEL1");
      ASSERT_TRUE(form().Item("mnuDelete")->isEnabled());
      form().Item("mnuDelete")->trigger();
      ASSERT_FALSE(shell.node("PANEL1"));
    } else if (name == "RegionDeleted") {
      QTreeWidgetItem* region = shell.node("Region");
      ASSERT_TRUE(region);
      shell.tree().setCurrentItem(region);
      ASSERT_TRUE(form().Item("mnuDelete")->isEnabled());
      form().Item("mnuDelete")->trigger();
      ASSERT_FALSE(shell.node("PANEL1"));
    } else if (name == "ProjectClosed") {
      ASSERT_TRUE(form().Item("mnuClose")->isEnabled());
      form().Item("mnuClose")->trigger();
      ASSERT_FALSE(form().Panel());
    } else if (name == "RenamedWhileConnected") {
      renameToFoyer();
      ASSERT_EQ(manager()->SMConnectionStatus(), ctConnected);
    } else if (name == "AnotherProjectOpened" || name == "AnotherVersionOpened") {
      const bool other = name == "AnotherProjectOpened";
      if (other) makeProject(form(), "Other", ShellProject::kVersion);
      AnswerOnce<TFormProject> script([other](TFormProject* manager) {
        openInManager(manager, other ? "Other" : "Life",
                      other ? ShellProject::kVersion : QString("01_00_01"));
      });
      ASSERT_TRUE(form().Item("mnuOpenProject")->isEnabled());
      form().Item("mnuOpenProject")->trigger();
      ASSERT_TRUE(script.finished());
      ASSERT_EQ(shell.project().Project_Name(), other ? "Other" : "Life");
    } else if (name == "SavedAsNewVersion") {
      AnswerOnce<TFormSaveAs> script([](TFormSaveAs* saveAs) {
        saveAs->seMinorVersion->setValue(2);
        click(saveAs, "BitBtnOk");
      });
      ASSERT_TRUE(form().Item("mnuSaveAs")->isEnabled());
      form().Item("mnuSaveAs")->trigger();
      ASSERT_TRUE(script.finished());
      ASSERT_EQ(shell.project().Version(), "01_02_00");
    } else if (name == "TrainingEntered") {
      enterTraining(form());
    } else if (name == "Exit") {
      form().Item("mnuExit")->trigger();
      ASSERT_FALSE(form().isVisible());
    }
    QCoreApplication::processEvents();
  }

  void SetUp() override {
    SessionLifecycle::SetUp();
    const std::string name = event().name;
    if (name == "RegionDeleted") {
      // PANEL1's region is given a name, so that the tree shows it as a node of its own.
      ASSERT_TRUE(shell.project().SetRegionInfo(0, "ItemName", "Region"));
      form().BuildProjectTree(CurrentProjectName);
      shell.root()->setExpanded(true);
      select("PANEL1");
      ASSERT_TRUE(shell.node("Region"));
      ASSERT_EQ(panel()->GetPanelName(), "PANEL1");
    }
    if (name == "AnotherVersionOpened") {
      // A second version of the project, copied from the first.
      assignProject(form(), "Life");
      const QString from = VexoFiles().ProjectVersionPath("Life", ShellProject::kVersion);
      const QString to = VexoFiles().ProjectVersionPath("Life", "01_00_01");
      form().Item("mnuSave")->trigger();
      ASSERT_TRUE(QDir().mkpath(to));
      for (const QString& file : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + "/" + file, to + "/" + file)) << file.toStdString();
    }
    if (name == "TrainingEntered") offerTraining();
  }
};

}  // namespace

TEST_P(WindowOverFreedObjects, TheWindowLetsGoBeforeTheObjectsGo) {
  ASSERT_TRUE(panel()->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1));
  shell.messages.answer = Prompt::Yes;
  if (event().link != Link::None) {
    connect();
    manager()->PanelStatusTimer().stop();
  }
  if (event().link == Link::Reading) {
    // The read's first reply is held back, so that the window is open before the read ends.
    simulator.inject({VexoSimulator::FaultKind::Delay, 1500});
    form().Item("VexoReadFromPanel")->trigger();
  }
  QPointer<QWidget> held, shownAgain;
  bool prepared = false, happened = false, stillShown = false;
  // The first window met is the one the test opened; one met after the event is the node shown
  // again on the new objects: it is used (drawn) and closed.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* found = window().find();
    if (!found || found == held) return;
    if (held || prepared) {
      // Closed once its own loop runs: seen on two looks in a row.
      if (std::exchange(shownAgain, found) != found) return;
      found->grab();
      found->close();
      return;
    }
    held = found;
    QTimer::singleShot(0, found, [&, found] {
      window().prepare(found);
      prepared = true;
      happen();
      happened = true;
      stillShown = held && held->isVisible();
      // Still open, it is used again as the user would: what it holds must still be there.
      if (stillShown) {
        window().prepare(held);
        held->close();
      }
    });
  });
  poll.start(20);
  if (window().node) {
    QTreeWidgetItem* node = FindNodeByKind(shell.node("PANEL1"), window().node);
    ASSERT_TRUE(node);
    for (QTreeWidgetItem* branch = node->parent(); branch; branch = branch->parent())
      branch->setExpanded(true);
    shell.tree().setCurrentItem(node);
  } else {
    window().open(*this);
  }
  ASSERT_TRUE(waitUntil([&] { return happened && !QApplication::activeModalWidget(); }, 60000))
      << log().toStdString();
  poll.stop();
  EXPECT_TRUE(prepared);
  if (window().holds & event().frees) {
    EXPECT_FALSE(stillShown);
  }
  // The program runs on: the panel that is left opens again; after the exit the window's end
  // saves and frees what is left.
  QCoreApplication::processEvents();
  if (std::string(event().name) == "Exit") {
    shell.form.reset();
    return;
  }
  if (!event().panelLeft) return;
  QTreeWidgetItem* left = shell.node(event().panelLeft);
  ASSERT_TRUE(left);
  shell.tree().setCurrentItem(left);
  ASSERT_TRUE(panel());
  EXPECT_EQ(panel()->GetPanelName(), event().panelLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Lifetime, WindowOverFreedObjects,
    ::testing::Combine(::testing::ValuesIn(kHolderWindows), ::testing::ValuesIn(kFreeingEvents)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Entering the training mode leaves the open project as Close leaves it: what its panel holds
// is saved before the panel's objects go (they once went unsaved, and an edit with them).
TEST_F(SessionLifecycle, EnteringTheTrainingModeSavesTheOpenPanel) {
  offerTraining();
  panel()->GetPropZone(1)->setMessage_Line_1("EAST WING");
  const QString file = VexoFiles().PanelFileName("PANEL1");
  enterTraining(form());
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("EAST WING"));
}
