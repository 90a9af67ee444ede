// An operation with a panel and the project it belongs to, through the real main window: every
// command that closes, replaces or renames the project or the panel, given while a conventional
// operation waits for the panel's reply, is refused with the reason and changes no file of
// either project; the operation then ends in its own project. A project replaced under the
// operation by no command at all (the same folder, other files) gets nothing from its end.
#include <QDockWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "convline.h"
#include "filetree.h"
#include "model/properties/users/users.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "sim/convsimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/shell/projectform.h"
#include "ui/shell/saveasform.h"
#include "ui/widgets/mavrospinedit.h"
#include "ui/shell/archive/projectarchive.h"
#include "wire/linkfakes.h"

namespace {

enum class Command {
  Close,
  OpenOther,
  NewProject,
  ImportOver,
  SaveAs,
  RenamePanel,
  DeletePanel,
  Training,
};

const char* const kCommandNames[] = {"Close",  "OpenOther",   "NewProject",
                                     "ImportOver", "SaveAs", "RenamePanel",
                                     "DeletePanel", "Training"};

// The dialer commands a Korr502 offers, each an operation with the panel.
const char* const kOperations[] = {"mnuReadPanelDialer", "mnuWritePanelDialer",
                                   "mnuChangeAccessCode", "mnuReadPanelStatus",
                                   "mnuReadPanelHistory"};

// The files whose names differ between two snapshots of a folder.
QStringList changedFiles(const std::map<QString, QByteArray>& before,
                         const std::map<QString, QByteArray>& after) {
  QStringList changed;
  for (const auto& [name, bytes] : before) {
    const auto found = after.find(name);
    if (found == after.end())
      changed << name + " (gone)";
    else if (found->second != bytes)
      changed << name;
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) changed << name + " (new)";
  return changed;
}

// Every file of a project, all versions, by path below the project's folder.
std::map<QString, QByteArray> files(const char* project) {
  return tree(VexoFiles().ProjectPath(QLatin1String(project)));
}

// "Other" and "Road" are offered to the user in the project manager.
void offerBothProjects(TFormZorvik& window) {
  TUsers& users = *window.Users();
  ASSERT_TRUE(users.AddUserProj(users.CurrentUser()->UserNum, "Other"));
  ASSERT_TRUE(users.AddUserProj(users.CurrentUser()->UserNum, "Road"));
}

// Gives a project command as the user gives it, `panel` being the panel node shown: the
// import's window (its overwrite question answered Yes), the manager's Open of "Other" and Save
// As's next minor version are answered, any other window is closed. Returns the windows shown.
QStringList giveCommand(ShellProject& shell, Command command, const QString& archive,
                        const QString& panel) {
  TFormZorvik& window = shell.window();
  const auto pick = [&](const char* name) {
    QAction* item = window.Item(QLatin1String(name));
    ASSERT_TRUE(item && item->isEnabled()) << name;
    item->trigger();
  };
  std::deque<ModalScript::Answer> answers;
  if (command == Command::ImportOver)
    answers.push_back([archive](QDialog* dialog) {
      typeInto(dialog, "edImportFile", archive);
      click(dialog, "BitBtnImport");
      if (dialog->isVisible()) dialog->reject();
    });
  if (command == Command::OpenOther)
    answers.push_back([](QDialog* dialog) {
      selectRow(*dynamic_cast<TFormProject*>(dialog)->lvProject, "Other");
      click(dialog, "BitBtnOpenProject");
    });
  if (command == Command::SaveAs)
    answers.push_back([](QDialog* dialog) {
      dynamic_cast<TFormSaveAs*>(dialog)->seMinorVersion->setValue(1);
      click(dialog, "BitBtnOk");
    });
  ModalScript windows(answers);
  shell.messages.answer = Prompt::Yes;
  switch (command) {
    case Command::Close: pick("mnuClose"); break;
    case Command::OpenOther: pick("mnuOpenProject"); break;
    case Command::NewProject: pick("mnuNewProject"); break;
    case Command::ImportOver: pick("mnuImport"); break;
    case Command::SaveAs: pick("mnuSaveAs"); break;
    case Command::RenamePanel:
      // A panel being read shows in the inspector read-only: no name can be typed then.
      if (window.findChild<QDockWidget*>("dockProperties")->windowTitle() == "Properties") {
        shell.tree().setCurrentItem(shell.node(panel)->child(0));
        shell.tree().setCurrentItem(shell.node(panel));
        typeInInspector(*window.ObjectInspector(), "Panel_Name", "FOYER");
      }
      break;
    case Command::DeletePanel: pick("mnuDelete"); break;
    case Command::Training: window.EnterTrainingMode(); break;
  }
  drainEvents();
  return windows.shown();
}

// Project "Road" shown with its Korr502 "KORR" selected, on a direct serial line to the
// conventional panel simulator; project "Other", offered to the user, has a panel of the same
// name holding values of its own.
class OperationProject : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.show();
    shell.newProject("Other");
    shell.addPanel("KORR", TPanelType::Korr502);
    shell.newProject("Road");
    shell.addPanel("KORR", TPanelType::Korr502);
    offerBothProjects(shell.window());
    archive = outside.filePath("Road.Vexo");
    ASSERT_EQ(projectarchive::WriteProjectArchive(VexoFiles().ProjectPath("Road"), archive), "");
    LinkToConvSimulator(shell, simulator);
    TKorrPanel* korr = SelectKorrPanel(shell, shell.node("KORR"));
    ASSERT_TRUE(korr);
    korr->PropPanel()->SetPropValue("Passcode", "1357");
  }

  // Starts the operation of a menu item with the panel's replies held back: until
  // releaseHeld it is under way for certain, however slowly the test runs.
  [[nodiscard]] bool startHeld(const char* item) {
    TCommunication* link = shell.window().Communication();
    timeOut_ = link->ReplyTimeOut();
    link->SetReplyTimeOut(120000);
    simulator.holdReplies();
    QAction* action = shell.window().Item(QLatin1String(item));
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return waitUntil([&] { return simulator.replyHeld(); }, 30000);
  }
  // Lets the replies go and waits for the operation's end, the windows it opens closed.
  [[nodiscard]] bool releaseAndEnd() {
    TCommunication* link = shell.window().Communication();
    link->SetReplyTimeOut(timeOut_);
    simulator.releaseReplies();
    const bool ended = waitUntil(
        [&] { return !link->OperationOpen() && !link->RequestInFlight(); }, 60000);
    // Past the end's own handling, posted to the message loop.
    waitUntil([] { return false; }, 200);
    drainEvents();
    return ended;
  }


  ShellProject shell{TChannel::Vexo_Mavro};
  ConvSimulator simulator;
  QTemporaryDir outside;
  QString archive;
  int timeOut_ = 0;
};

class OperationAndCommand
    : public OperationProject,
      public ::testing::WithParamInterface<std::tuple<const char*, Command>> {};

TEST_P(OperationAndCommand, IsRefusedAndTheOperationEndsInItsOwnProject) {
  const auto [item, command] = GetParam();
  const bool read = QLatin1String(item) == QLatin1String("mnuReadPanelDialer");
  ASSERT_TRUE(startHeld(item)) << item;
  TCommunication* link = shell.window().Communication();
  const auto roadBefore = files("Road");
  const auto otherBefore = files("Other");
  shell.messages.shown.clear();
  const QStringList shown = giveCommand(shell, command, archive, "KORR");
  EXPECT_EQ(shown, command == Command::ImportOver ? QStringList("FormImport") : QStringList());
  ASSERT_TRUE(link->OperationOpen()) << "the operation is still under way";
  const QString busy = QStringLiteral(
      "An operation with panel \"KORR\" is under way: let it end, or hang up, first.");
  QStringList said;
  switch (command) {
    case Command::RenamePanel:
      if (!read) said << "Cannot rename panel \"KORR\" while connected";
      break;
    case Command::DeletePanel: said << "Cannot delete panel \"KORR\" while connected"; break;
    default: said << busy;
  }
  EXPECT_EQ(shell.messages.shown, said);
  EXPECT_EQ(changedFiles(roadBefore, files("Road")), QStringList());
  EXPECT_EQ(changedFiles(otherBefore, files("Other")), QStringList());
  EXPECT_EQ(CurrentProjectName, "Road");
  EXPECT_TRUE(shell.node("KORR"));

  // The operation ends where it was started: nothing of it reaches the other project, and
  // nothing says it was dropped.
  shell.messages.answer = Prompt::No;
  shell.messages.shown.clear();
  ModalScript reports({});
  ASSERT_TRUE(releaseAndEnd()) << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(changedFiles(otherBefore, files("Other")), QStringList());
  for (const QString& text : shell.messages.shown)
    EXPECT_FALSE(text.contains("was saved") || text.contains("not taken") ||
                 text.contains("failed"))
        << text.toStdString();
  if (QLatin1String(item) == QLatin1String("mnuReadPanelHistory")) {
    EXPECT_TRUE(files("Road").count("01_00_00/KORR.HST"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OperationAndCommand,
    ::testing::Combine(::testing::ValuesIn(kOperations),
                       ::testing::Values(Command::Close, Command::OpenOther, Command::NewProject,
                                         Command::ImportOver,
                                         Command::SaveAs, Command::RenamePanel,
                                         Command::DeletePanel, Command::Training)),
    [](const auto& info) {
      return QString::fromLatin1(std::get<0>(info.param)).mid(3).toStdString() + "_" +
             kCommandNames[int(std::get<1>(info.param))];
    });

// The project replaced under an operation by no command (an import's files put in place and
// opened, as any path the commands do not guard might): the operation's end writes nothing
// into the project now at that path, and says what became of it.
class OperationUnderReplacedProject : public OperationProject,
                                      public ::testing::WithParamInterface<const char*> {};

TEST_P(OperationUnderReplacedProject, WritesNothingThereAndSaysSo) {
  const char* item = GetParam();
  const bool read = QLatin1String(item) == QLatin1String("mnuReadPanelDialer");
  ASSERT_TRUE(startHeld(item)) << item;
  TPropProject& project = shell.project();
  const QString folder = VexoFiles().ProjectPath("Road");
  // The archive holds Road as it was made: its panel, then, without what this run gave it.
  project.CloseProject();
  ASSERT_EQ(projectarchive::ExtractProjectArchive(archive, folder), "");
  ASSERT_TRUE(project.OpenProject(VexoFiles().ProjFileName("Road", ShellProject::kVersion)));
  const auto imported = files("Road");
  const auto otherBefore = files("Other");
  shell.messages.answer = Prompt::No;
  shell.messages.shown.clear();
  ModalScript reports({});
  ASSERT_TRUE(releaseAndEnd()) << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(changedFiles(imported, files("Road")), QStringList());
  EXPECT_EQ(changedFiles(otherBefore, files("Other")), QStringList());
  EXPECT_EQ(reports.shown(), QStringList());
  const QString why = "the project was replaced (imported or opened again)";
  EXPECT_EQ(shell.messages.shown,
            QStringList(read ? QStringLiteral("The values read from panel \"KORR\" were not "
                                              "taken into the project: %1 before the read ended.")
                                   .arg(why)
                             : QStringLiteral("Nothing of the command with panel \"KORR\" was "
                                              "saved: %1 before it ended.")
                                   .arg(why)));
}

INSTANTIATE_TEST_SUITE_P(Table, OperationUnderReplacedProject, ::testing::ValuesIn(kOperations),
                         [](const auto& info) {
                           return QString::fromLatin1(info.param).mid(3).toStdString();
                         });

// ---- The addressable family ----

// Project "Road" shown with its Pelm500 "PANEL1" set to reach the panel simulator over TCP;
// project "Other", offered to the user, has a panel of the same name.
class VexoOperationProject : public VexoPanelWindow {
 protected:
  VexoOperationProject() : VexoPanelWindow("Road", {"PANEL1"}, true) {}

  void SetUp() override {
    shell.show();
    shell.newProject("Other");
    shell.addPanel("PANEL1", TPanelType::Pelm500);
    offerBothProjects(form());
    VexoPanelWindow::SetUp();
    archive = outside.filePath("Road.Vexo");
    ASSERT_EQ(projectarchive::WriteProjectArchive(VexoFiles().ProjectPath("Road"), archive), "");
  }

  // Triggers a menu item on the connected session, the panel's next reply held back (the
  // status polls stopped): until the simulator lets it go the operation is under way for
  // certain, however slowly the test runs.
  [[nodiscard]] bool triggerHeld(const char* item) {
    manager()->PanelStatusTimer().stop();
    CurrentVexoLink()->SetReplyTimeOut(120000);
    simulator.inject({VexoSimulator::FaultKind::Hold});
    QAction* action = form().Item(QLatin1String(item));
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return waitUntil([&] { return simulator.replyHeld(); }, 30000);
  }

  void connect() {
    form().Connect_Disconnect();
    ASSERT_TRUE(waitUntil([&] {
      return manager()->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
             enabled("btnConnect");
    }));
  }
  // The panel's files in the version folder of "Road", by name.
  QStringList panelFiles(const char* panel) {
    return QDir(VexoFiles().ProjectVersionPath("Road", ShellProject::kVersion))
        .entryList({QLatin1String(panel) + ".*"}, QDir::Files);
  }

  QTemporaryDir outside;
  QString archive;
};

enum class VexoOperation { Connected, Reading };

// A project command given while the session is connected (polling the panel's status) or a
// read is under way: a read is never cut, so every such command is refused while it runs;
// with a session alone, Close, Delete and an import over the project are refused as connected,
// and the commands that leave the project disconnect first. Nothing reaches the other project.
class VexoOperationAndCommand
    : public VexoOperationProject,
      public ::testing::WithParamInterface<std::tuple<VexoOperation, Command>> {};

TEST_P(VexoOperationAndCommand, IsRefusedOrDisconnectsFirst) {
  const auto [operation, command] = GetParam();
  connect();
  if (operation == VexoOperation::Reading) {
    ASSERT_TRUE(triggerHeld("VexoReadFromPanel"));
  }
  const auto roadBefore = files("Road");
  const auto otherBefore = files("Other");
  shell.messages.shown.clear();
  giveCommand(shell, command, archive, "PANEL1");
  const QString busy = QStringLiteral(
      "A read or write with the panel is under way: let it end, or cancel it in the "
      "Communication Status window, first.");
  const bool reading = operation == VexoOperation::Reading;
  QStringList said;
  bool refused = true;
  switch (command) {
    case Command::Close: said << "Cannot close project when panel is connected"; break;
    case Command::DeletePanel: said << "Cannot delete panel while connected"; break;
    case Command::ImportOver: said << "Cannot close project when panel is connected"; break;
    case Command::RenamePanel:
      if (reading) said << "Cannot rename panel \"PANEL1\" while connected";
      refused = reading;
      break;
    default:
      if (reading) said << busy;
      refused = reading;
  }
  EXPECT_EQ(shell.messages.shown, said);
  if (refused) {
    EXPECT_EQ(changedFiles(roadBefore, files("Road")), QStringList());
    EXPECT_EQ(changedFiles(otherBefore, files("Other")), QStringList());
    EXPECT_EQ(CurrentProjectName, "Road");
  } else if (command == Command::OpenOther || command == Command::NewProject ||
             command == Command::SaveAs || command == Command::Training) {
    // Left: the session was ended first, so no poll writes into the project left.
    EXPECT_EQ(manager()->SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  }
  if (reading) {
    // The read, let go, ends in its own project and is offered there.
    shell.messages.answer = Prompt::No;
    shell.messages.shown.clear();
    simulator.releaseHeld();
    CurrentVexoLink()->SetReplyTimeOut(5000);
    EXPECT_TRUE(waitUntil([&] {
      return shell.messages.shown.contains("Overwrite CU data with panel data?");
    }, 60000)) << shell.messages.shown.join('|').toStdString();
    EXPECT_EQ(changedFiles(otherBefore, files("Other")), QStringList());
  }
  // Nothing of the session reaches the other project.
  for (const auto& [name, bytes] : files("Other"))
    if (name.contains("PANEL1")) {
      EXPECT_EQ(otherBefore.at(name), bytes) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, VexoOperationAndCommand,
    ::testing::Combine(::testing::Values(VexoOperation::Connected, VexoOperation::Reading),
                       ::testing::Values(Command::Close, Command::OpenOther, Command::NewProject,
                                         Command::ImportOver,
                                         Command::SaveAs, Command::RenamePanel,
                                         Command::DeletePanel, Command::Training)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == VexoOperation::Connected ? "Connected"
                                                                              : "Reading") +
             "_" + kCommandNames[int(std::get<1>(info.param))];
    });

// A report upload under way on the connected session: the panel keeps its name until the
// upload's report is shown (the upload fills the file named when it was asked), and the report
// then shows for the panel it was asked for.
class ReportUploadAndRename : public VexoOperationProject,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(ReportUploadAndRename, TheRenameWaitsForTheReport) {
  connect();
  shell.messages.answer = Prompt::Yes;
  ModalScript previews({});
  ASSERT_TRUE(triggerHeld(GetParam()));
  shell.tree().setCurrentItem(shell.node("PANEL1")->child(0));
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  shell.messages.shown.clear();
  typeInInspector(*form().ObjectInspector(), "Panel_Name", "FOYER");
  EXPECT_EQ(shell.messages.shown,
            QStringList("Cannot rename panel \"PANEL1\" while connected"));
  EXPECT_TRUE(shell.node("PANEL1"));
  shell.messages.shown.clear();
  simulator.releaseHeld();
  CurrentVexoLink()->SetReplyTimeOut(5000);
  ASSERT_TRUE(waitUntil([&] { return !previews.shown().isEmpty(); }, 60000))
      << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(shell.messages.shown, QStringList());
  EXPECT_EQ(panelFiles("FOYER"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, ReportUploadAndRename,
                         ::testing::Values("mnuReportPanelHistory", "mnuReportPanelWalkTest",
                                           "mnuReportDeviceSensitivity",
                                           "mnuReportPanelDeviceStatus"),
                         [](const auto& info) {
                           return QString::fromLatin1(info.param).mid(9).toStdString();
                         });

// Exit while a read runs asks first: No keeps the program and the read, which ends as ever;
// Yes stops the read, and the exit saves the read panel as its file held it, not the part read.
TEST_F(VexoOperationProject, ExitDuringAReadAsksAndKeepsNoPartOfIt) {
  connect();
  ASSERT_TRUE(triggerHeld("VexoReadFromPanel"));
  const auto before = files("Road");
  const QString question = "A read or write with the panel is under way. Stop it and exit?";
  shell.messages.shown.clear();
  shell.messages.answer = Prompt::No;
  EXPECT_FALSE(form().close());
  EXPECT_EQ(shell.messages.shown, QStringList(question));
  EXPECT_TRUE(form().isVisible());
  // A further reply now makes the read a part one.
  simulator.inject({VexoSimulator::FaultKind::Hold});
  simulator.releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }, 30000));
  shell.messages.shown.clear();
  shell.messages.answer = Prompt::Yes;
  EXPECT_TRUE(form().close());
  EXPECT_EQ(shell.messages.shown, QStringList(question));
  shell.form.reset();
  // The read panel is saved again at the exit, under a new time stamp: the rest is as before
  // the read (the configured panel keeps what the user gave it, saved as every exit saves it).
  static const QRegularExpression stamp(QStringLiteral(" LastModified=\"[^\"]*\""));
  const auto unstamped = [](const QByteArray& bytes) {
    return QString::fromLatin1(bytes).remove(stamp);
  };
  const auto after = files("Road");
  const char* read = "01_00_00/PANEL1.ACT";
  EXPECT_EQ(unstamped(after.at(read)).toStdString(), unstamped(before.at(read)).toStdString());
}

// A panel renamed while connected, the Communication Status window up: the tree, the files and
// the log follow, the rename is said nowhere twice, and the status polls that come after it
// write under the new name only, also after Exit.
TEST_F(VexoOperationProject, ARenameWhileConnectedIsMadeOnceAndNothingFollowsUnderTheOldName) {
  connect();
  GetCommStatusForm()->ShowStatusForm(true);
  shell.tree().setCurrentItem(shell.node("PANEL1")->child(0));
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  shell.messages.shown.clear();
  typeInInspector(*form().ObjectInspector(), "Panel_Name", "FOYER");
  // The status window takes the focus, as the user clicks it.
  GetCommStatusForm()->activateWindow();
  GetCommStatusForm()->setFocus();
  drainEvents();
  ASSERT_TRUE(shell.node("FOYER"));
  EXPECT_FALSE(shell.node("PANEL1"));
  EXPECT_EQ(shell.messages.shown, QStringList());
  // Two polls of the panel's status go by.
  const size_t asked = simulator.requests().size();
  manager()->PanelStatusTimer().setInterval(50);
  ASSERT_TRUE(waitUntil([&] { return simulator.requests().size() >= asked + 4; }, 30000));
  drainEvents();
  EXPECT_EQ(panelFiles("PANEL1"), QStringList());
  EXPECT_FALSE(panelFiles("FOYER").isEmpty());
  EXPECT_EQ(shell.messages.shown, QStringList());
  EXPECT_EQ(activityTexts(shell.project()).count("Rename panel from PANEL1 to FOYER"), 1);
  closeOpenSession(shell);
  shell.form.reset();
  EXPECT_EQ(panelFiles("PANEL1"), QStringList());
}

}  // namespace
