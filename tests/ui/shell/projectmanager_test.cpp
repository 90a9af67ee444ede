// The project manager, the project name dialog and Save As, on a data folder of their own, and
// the Project menu's commands that use them through the real main window.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <iostream>

#include "comm/session/vexosessionmanager.h"
#include "foundation/files/savefile.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/project/projectversions.h"
#include "model/properties/users/users.h"
#include "filetree.h"
#include "projectfixture.h"
#include "ui/shell/projectform.h"
#include "ui/shell/projectnameform.h"
#include "ui/shell/projectnamevalidator.h"
#include "ui/shell/saveasform.h"
#include "ui/widgets/mavrospinedit.h"

namespace {

using projectversions::EncodeChangeNotes;

// A project on disk with these versions, each with its document (the last one's notes given),
// assigned to the logged-on user when `assign`.
void makeProject(ShellProject& shell, const QString& name, const QStringList& versions,
                 bool assign = true, const QString& notes = {}) {
  // The list runs from oldest to newest, because the notes go to its last entry. An empty list
  // makes no folder, yet the project would still be assigned below.
  for (const QString& version : versions) {
    VexoFiles().CreateNewProjFolder(name, version);
    QString text = projectdoc::NewProjectDocument(name, version);
    // The encoded notes hold character references as plain text, so each "&" is escaped once more
    // for the file: "&#13;" is written as "&amp;#13;" and the parser hands back "&#13;". Without
    // this the parser would decode the notes itself.
    if (version == versions.last() && !notes.isEmpty())
      text.replace("Changes=\"\"", "Changes=\"" + EncodeChangeNotes(notes).replace("&", "&amp;") +
                                       "\"");
    // A failed ASSERT returns from this helper alone; the test that called it runs on with a
    // project that is only partly made.
    ASSERT_TRUE(SaveStringToFile(VexoFiles().ProjFileName(name, version), text.toLatin1()));
  }
  if (assign) {
    TUsers& users = *shell.window().Users();
    ASSERT_TRUE(users.AddUserProj(users.CurrentUser()->UserNum, name));
  }
}

bool assigned(ShellProject& shell, const QString& project) {
  TUsers& users = *shell.window().Users();
  // The lookup goes by User_ID(), while makeProject assigns by UserNum, so the two calls take
  // different keys of the same current user.
  return users.IsProjAssignedToUser(users.CurrentUser()->User_ID(), project);
}

// The manager of the shell's user, shown without its own event loop.
struct Manager {
  // The form works on the shell's own users and project, so a Manager is declared after its shell
  // and is destroyed before it.
  explicit Manager(ShellProject& shell, TFormProject::TFormOperation operation =
                                            TFormProject::foAll)
      : form(*shell.window().Users(), *shell.window().PropProject()) {
    // Operation and user association are set before show(). Because the form is shown and not
    // executed, the tests call its methods directly and read result() afterwards.
    form.setOperation(operation);
    form.ShowUserAssociation(operation == TFormProject::foAll);
    form.show();
  }
  TFormProject form;
};

ModalScript::Answer nameAs(const QString& typed) {
  // The text is captured by value: the step runs later, when the name dialog opens, and by then
  // nameAs has long returned.
  return [typed](QDialog* window) {
    typeInto(window, "EditProjectName", typed);
    click(window, "btnOK");
  };
}

TEST(ProjectManager, ANewProjectIsMadeAssignedLoggedAndSelected) {
  ShellProject shell(TChannel::Vexo_Mavro);
  Manager manager(shell);
  {
    // The script has to exist before NewProject is called, because that call does not come back
    // until the name dialog has been answered.
    ModalScript script({[](QDialog* window) {
      // A blank becomes "_"; characters a folder name cannot hold are refused as typed.
      typeInto(window, "EditProjectName", "my pro.je/ct");
      // Of "my pro.je/ct" the blank turns into "_" while "." and "/" are dropped, which leaves
      // "my_project".
      EXPECT_EQ(window->findChild<QLineEdit*>("EditProjectName")->text(), "my_project");
      click(window, "btnOK");
    }});
    manager.form.NewProject();
    EXPECT_EQ(script.shown(), QStringList{"FormProjectName"});
  }
  EXPECT_TRUE(QFile::exists(VexoFiles().ProjFileName("my_project", "01_00_00")));
  EXPECT_TRUE(assigned(shell, "my_project"));
  EXPECT_EQ(activityTexts(shell.project()).first(), "Project Created: my_project");
  EXPECT_EQ(rows(*manager.form.lvProject), QStringList{"my_project"});
  ASSERT_TRUE(manager.form.lvProject->currentItem());
  EXPECT_EQ(rows(*manager.form.lvVersion), QStringList{"01_00_00"});
  // The project is made, not opened.
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  // 0 is QDialog::Rejected and also the value before any done(), so the manager has not closed
  // itself as accepted.
  EXPECT_EQ(manager.form.result(), 0);
}

TEST(ProjectManager, AProjectThatCannotBeMadeIsNeitherListedNorAssigned) {
  ShellProject shell(TChannel::Vexo_Mavro);
  // A file where the projects folder should be: no project folder can be made.
  const QString projects = QDir::cleanPath(VexoFiles().ProjectsDir());
  // The path was cleaned of a trailing slash, so the same string can name a plain file once the
  // folder has gone.
  ASSERT_TRUE(QDir(projects).removeRecursively());
  ASSERT_TRUE(SaveStringToFile(projects, "x"));
  Manager manager(shell);
  ModalScript script({nameAs("Blocked2")});
  manager.form.NewProject();
  // ASSERT, not EXPECT, since the next line reads element 0 and would be out of range on an empty
  // list.
  ASSERT_EQ(shell.messages.shown.size(), 1);
  EXPECT_TRUE(shell.messages.shown[0].startsWith("Cannot create project: Blocked2"));
  EXPECT_FALSE(assigned(shell, "Blocked2"));
  EXPECT_TRUE(rows(*manager.form.lvProject).isEmpty());
}

TEST(ProjectManager, OnlyTheUsersOwnProjectsAreListedWithTheNewestVersionFirst) {
  ShellProject shell(TChannel::Vexo_Mavro);
  makeProject(shell, "Mine", {"01_09_00", "01_10_00"}, true, "fixed zone 3\r\nnew dialer");
  makeProject(shell, "Theirs", {"01_00_00"}, false);
  Manager manager(shell);
  // An administrator sees only what is assigned to him, too.
  EXPECT_EQ(manager.form.Projects(), QStringList{"Mine"});
  selectRow(*manager.form.lvProject, "Mine");
  // Version 1.10 comes before 1.9. The fields are padded to two digits, so text order and number
  // order agree; unpadded, "10" would sort below "9".
  EXPECT_EQ(rows(*manager.form.lvVersion), QStringList({"01_10_00", "01_09_00"}));
  ASSERT_TRUE(manager.form.lvVersion->currentItem());
  EXPECT_EQ(manager.form.lvVersion->currentItem()->text(0), "01_10_00");
  EXPECT_FALSE(manager.form.lvVersion->currentItem()->text(1).isEmpty());
  // The notes were stored with "\r\n", but the text box gives its lines back separated by a plain
  // "\n".
  EXPECT_EQ(manager.form.MemoProjChanges->toPlainText(), "fixed zone 3\nnew dialer");
  EXPECT_EQ(rows(*manager.form.lvUser), QStringList{"admin"});

  // Open Project without a version asks for one; with one it opens and closes accepted.
  selectRow(*manager.form.lvVersion, "01_09_00");
  // Selecting the project had already picked a version, so the current item must be cleared to
  // reach the case without one.
  manager.form.lvVersion->setCurrentItem(nullptr);
  manager.form.OpenSelectedProject();
  EXPECT_EQ(shell.messages.shown, QStringList{"Please select project version"});
  selectRow(*manager.form.lvVersion, "01_09_00");
  manager.form.OpenSelectedProject();
  EXPECT_EQ(manager.form.result(), QDialog::Accepted);
  EXPECT_EQ(manager.form.CurVersion, "01_09_00");
  EXPECT_EQ(shell.project().Version(), "01_09_00");
  EXPECT_EQ(shell.project().Folder(), VexoFiles().ProjectVersionPath("Mine", "01_09_00"));
  EXPECT_EQ(activityTexts(shell.project()).first(), "Project Accessed: Mine");
}

TEST(ProjectManager, RenamingToAnotherLetterCaseIsADuplicate) {
  ShellProject shell(TChannel::Vexo_Mavro);
  makeProject(shell, "alpha", {"01_00_00"});
  Manager manager(shell);
  selectRow(*manager.form.lvProject, "alpha");
  {
    ModalScript script({nameAs("ALPHA")});
    manager.form.RenameProject();
  }
  // The comparison ignores letter case, so the project's own name counts as the duplicate, even
  // where the file system would keep "alpha" and "ALPHA" apart.
  EXPECT_EQ(shell.messages.shown, QStringList{"Duplicated Project: ALPHA"});
  EXPECT_EQ(rows(*manager.form.lvProject), QStringList{"alpha"});
  EXPECT_TRUE(QDir(VexoFiles().ProjectPath("alpha")).exists());

  {
    ModalScript script({nameAs("beta")});
    manager.form.RenameProject();
  }
  EXPECT_EQ(rows(*manager.form.lvProject), QStringList{"beta"});
  // A rename has to carry the assignment along with the folder; otherwise the project would vanish
  // from its user's list, which shows assigned projects only.
  EXPECT_TRUE(assigned(shell, "beta"));
  EXPECT_FALSE(assigned(shell, "alpha"));
  EXPECT_TRUE(QFile::exists(VexoFiles().ProjFileName("beta", "01_00_00")));
  EXPECT_EQ(activityTexts(shell.project()).first(), "Project Renamed: alpha -> beta");
}

// A version deleted is gone for good: its question defaults to No, so a Return keeps it.
TEST(ProjectManager, AReturnAtTheDeleteVersionQuestionKeepsTheVersion) {
  ShellProject shell(TChannel::Vexo_Mavro);
  makeProject(shell, "gamma", {"01_00_00", "01_01_00"});
  Manager manager(shell);
  struct Return : PromptRecorder {
    // The base class is called first so that the question is still recorded; the result is then
    // whichever button the caller named as default, which is what a Return would press.
    Button message(Kind kind, const QString& title, const QString& text, int buttons,
                   Button defaultButton) override {
      PromptRecorder::message(kind, title, text, buttons, defaultButton);
      return defaultButton;
    }
  } messages;
  selectRow(*manager.form.lvProject, "gamma");
  // No version is picked here: selecting the project made its newest version, 01_01_00, the
  // current one, and the question names it.
  manager.form.DeleteVersion();
  EXPECT_EQ(messages.shown, QStringList{"Are you sure to delete version 01_01_00?"});
  EXPECT_TRUE(rows(*manager.form.lvVersion).contains("01_01_00"));
  EXPECT_TRUE(QFile::exists(VexoFiles().ProjFileName("gamma", "01_01_00")));
}

TEST(ProjectManager, DeletingTheOnlyVersionRemovesTheWholeProject) {
  ShellProject shell(TChannel::Vexo_Mavro);
  makeProject(shell, "alpha", {"01_00_00"});
  makeProject(shell, "gamma", {"01_00_00", "01_01_00"});
  Manager manager(shell);
  selectRow(*manager.form.lvProject, "gamma");
  manager.form.DeleteVersion();  // the newest, selected
  EXPECT_EQ(shell.messages.shown.last(), "Are you sure to delete version 01_01_00?");
  EXPECT_EQ(rows(*manager.form.lvVersion), QStringList{"01_00_00"});
  // One version is left, so the project keeps its folder, its row and its assignment.
  EXPECT_TRUE(assigned(shell, "gamma"));

  selectRow(*manager.form.lvProject, "alpha");
  // With a single version the same command takes the project folder, the assignment and the list
  // row away too, so no empty project stays behind.
  manager.form.DeleteVersion();
  EXPECT_FALSE(QDir(VexoFiles().ProjectPath("alpha")).exists());
  EXPECT_FALSE(assigned(shell, "alpha"));
  EXPECT_EQ(rows(*manager.form.lvProject), QStringList{"gamma"});
  EXPECT_EQ(activityTexts(shell.project()).first(), "Deleted Project: alpha;  Version: 01_00_00");

  // Answering No keeps everything.
  shell.messages.answer = Prompt::No;
  selectRow(*manager.form.lvProject, "gamma");
  manager.form.DeleteProject();
  EXPECT_TRUE(QDir(VexoFiles().ProjectPath("gamma")).exists());
  shell.messages.answer = Prompt::Yes;
  // The same call is made twice with only the answer changed, so the difference in outcome comes
  // from the answer alone.
  manager.form.DeleteProject();
  EXPECT_FALSE(QDir(VexoFiles().ProjectPath("gamma")).exists());
  EXPECT_EQ(manager.form.RemovedDir, "gamma");
  EXPECT_TRUE(rows(*manager.form.lvProject).isEmpty());
}

TEST(ProjectManager, UsersAreAssignedOnceAndRemoved) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TUsers& users = *shell.window().Users();
  users.AddUser(TAuthority::Editor);
  // A new user is appended, so its index is NumUsers() - 1.
  ASSERT_TRUE(users.SetUser(users.NumUsers() - 1, "User_Name", "ed"));
  makeProject(shell, "alpha", {"01_00_00"});
  Manager manager(shell);
  selectRow(*manager.form.lvProject, "alpha");
  {
    ModalScript script({[](QDialog* window) {
      auto* list = window->findChild<QTreeWidget*>("lvUser");
      // Selecting all rows includes the administrator, who has the project from makeProject, so
      // this also tries a repeated assignment.
      list->selectAll();
      click(window, "btnOK");
    }});
    manager.form.AssignUsers();
  }
  // The administrator had it already: logged again, still one assignment.
  EXPECT_EQ(rows(*manager.form.lvUser), QStringList({"admin", "ed"}));
  // The newest entry comes first: the administrator was handled before "ed", so "ed" heads the
  // list.
  EXPECT_EQ(activityTexts(shell.project()).mid(0, 2),
            QStringList({"Project alpha assigned to user ed", "Project alpha assigned to user admin"}));

  // Rows may still be selected after the assignment, and the refusal shows only when none is.
  manager.form.lvUser->clearSelection();
  manager.form.RemoveUsers();
  EXPECT_EQ(shell.messages.shown.last(), "No user is selected for removal!");
  // Row 0 is the administrator and row 1 is "ed". The recorder's standing answer lets the removal
  // go ahead after the question.
  manager.form.lvUser->topLevelItem(1)->setSelected(true);
  manager.form.RemoveUsers();
  EXPECT_EQ(shell.messages.shown.last(), "Are you sure to remove user \"ed\"?");
  EXPECT_EQ(rows(*manager.form.lvUser), QStringList{"admin"});
  EXPECT_EQ(activityTexts(shell.project()).first(), "Removed user ed from project alpha");
}

// The version numbers start at the latest version and never go below it.
TEST(SaveAs, TheNumbersStartAtTheLatestVersionAndFollowTheirRules) {
  ShellProject shell(TChannel::Vexo_Mavro);
  makeProject(shell, "Lab", {"01_02_09", "01_03_05"}, true, "first\r\nsecond");
  // A folder beside the versions whose name is no version number; the starting numbers below must
  // not be disturbed by it.
  ASSERT_TRUE(QDir().mkpath(VexoFiles().ProjectPath("Lab") + "Backup"));
  ASSERT_TRUE(shell.project().OpenProject(VexoFiles().ProjFileName("Lab", "01_03_05")));
  shell.project().setFolder(VexoFiles().ProjectVersionPath("Lab", "01_03_05"));
  TFormSaveAs dialog(shell.project());
  dialog.setProject_Name("Lab");
  dialog.show();
  const auto texts = [&dialog] {
    return QStringList({dialog.seMajorVersion->text(), dialog.seMinorVersion->text(),
                        dialog.seBuildVersion->text()});
  };
  // The latest version is found from the major number down: 01_03_05 beats 01_02_09 because minor
  // 3 is above 2, although its build 5 is below 9.
  EXPECT_EQ(texts(), QStringList({"01", "03", "05"}));
  EXPECT_EQ(dialog.Memo->toPlainText(), "first\nsecond");

  // The untouched numbers name the version that is already there, so done() refuses to close the
  // dialog even when asked to accept.
  dialog.done(QDialog::Accepted);
  EXPECT_EQ(shell.messages.shown,
            QStringList{"Version already exists, please choose another version number"});
  EXPECT_TRUE(dialog.isVisible());

  dialog.seMajorVersion->setValue(2);
  // Above the latest major number the lower ones start afresh at 00, and their minimum drops to 0,
  // since no 02 version exists to stay above.
  EXPECT_EQ(texts(), QStringList({"02", "00", "00"}));
  EXPECT_EQ(dialog.seMinorVersion->MinValue(), 0);
  dialog.seMajorVersion->setValue(1);
  // Back at major 1, the limits of 01_03_05 apply again, so minor and build return to 3 and 5
  // instead of staying at 0.
  EXPECT_EQ(texts(), QStringList({"01", "03", "05"}));
  EXPECT_EQ(dialog.seBuildVersion->MinValue(), 5);
  dialog.seMinorVersion->setValue(4);
  // The same rule one level down: minor 4 is above the latest 3, so build restarts at 00; going
  // back to 3 brings build 5 again.
  EXPECT_EQ(texts(), QStringList({"01", "04", "00"}));
  dialog.seMinorVersion->setValue(3);
  EXPECT_EQ(texts(), QStringList({"01", "03", "05"}));
  dialog.seMajorVersion->setValue(0);  // below the latest: held at it
  EXPECT_EQ(dialog.seMajorVersion->text(), "01");

  // The project box takes what a project name may hold; a pasted path leads nowhere.
  dialog.edProject->clear();
  // insert() passes through the validator as pasted text does, so the dots and the slash of "../x"
  // are dropped and just "x" remains.
  dialog.edProject->insert("../x");
  EXPECT_EQ(dialog.edProject->text(), "x");
  EXPECT_EQ(ProjectNameValidator::Filter("a b?c"), "a_bc");
}

TEST(SaveAs, AnotherNameMakesThatProjectWithTheNewVersionOnly) {
  ShellProject shell(TChannel::Vexo_Mavro);
  makeProject(shell, "Lab", {"01_03_05"});
  const QString source = VexoFiles().ProjectVersionPath("Lab", "01_03_05");
  // A panel file beside the project document, to show that Save As copies the folder's other files
  // as well.
  ASSERT_TRUE(SaveStringToFile(source + "PANEL1.XML", "<Panel/>"));
  ASSERT_TRUE(shell.project().OpenProject(VexoFiles().ProjFileName("Lab", "01_03_05")));
  shell.project().setFolder(source);
  TFormSaveAs dialog(shell.project());
  dialog.setProject_Name("Lab");
  dialog.show();
  // The number stays at 01_03_05. It would be refused for "Lab", but "Fresh" has no versions yet,
  // so it is free there.
  dialog.edProject->setText("Fresh");
  dialog.Memo->setPlainText("copied\nfor the east wing");
  dialog.done(QDialog::Accepted);
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << shell.messages.shown.join('\n').toStdString();
  EXPECT_EQ(dialog.Version, "01_03_05");
  EXPECT_EQ(projectversions::VersionFolders("Fresh"), QStringList{"01_03_05"});
  const QString target = VexoFiles().ProjectVersionPath("Fresh", "01_03_05");
  EXPECT_TRUE(QFile::exists(target + "PANEL1.XML"));
  const projectdoc::TXMLProjectType written =
      projectdoc::LoadProject(VexoFiles().ProjFileName("Fresh", "01_03_05"));
  // The copied document must carry the new name. Had the file been copied unchanged, it would
  // still say "Lab".
  EXPECT_EQ(written.Get_Name(), "Fresh");
  EXPECT_EQ(written.Get_Version(), "01_03_05");
  // The "\n" typed in the box is stored as an encoded "\r\n" pair, and Get_Changes returns it
  // still encoded.
  EXPECT_EQ(written.Get_Changes(), "copied&#13;&#10;for the east wing");
  // The open version is untouched.
  EXPECT_EQ(projectdoc::LoadProject(VexoFiles().ProjFileName("Lab", "01_03_05")).Get_Name(),
            "Lab");
}

// Through the real main window: open a project from the Project menu, save it as a new
// version, delete it in the manager, and the manager a first administrator starts in.
TEST(ProjectMenu, OpenSaveAsAndDeleteThroughTheMainWindow) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  makeProject(shell, "Road", {"01_00_00"});
  EXPECT_FALSE(form.Item("mnuSave")->isEnabled());
  ASSERT_TRUE(form.Item("mnuOpenProject")->isEnabled());

  QTemporaryDir pictures(QDir::tempPath() + "/quenby-project-manager-XXXXXX");
  // The folder is kept after the test, so the picture whose path is printed below can be looked
  // at.
  pictures.setAutoRemove(false);
  {
    ModalScript script({[&](QDialog* window) {
      auto* manager = dynamic_cast<TFormProject*>(window);
      // A failed ASSERT inside a step leaves the step alone, not the test around it.
      ASSERT_TRUE(manager);
      EXPECT_EQ(window->windowTitle(), "Open Project");
      // Picking the project is enough to open it, because its newest version becomes current with
      // it.
      selectRow(*manager->lvProject, "Road");
      const QString file = pictures.filePath("project-manager.png");
      EXPECT_TRUE(window->grab().save(file));
      std::cout << "Project manager picture: " << file.toStdString() << std::endl;
      click(window, "BitBtnOpenProject");
    }});
    // The command runs the manager modally, so trigger() returns only after the step has closed
    // it, and the checks below see the final state.
    form.Item("mnuOpenProject")->trigger();
    EXPECT_EQ(script.unexpected(), 0);
  }
  ASSERT_TRUE(shell.root());
  EXPECT_EQ(shell.root()->text(0), "Road");
  EXPECT_TRUE(form.findChild<QWidget*>("pnlProject")->isVisible());
  // Panel file paths follow the open project: after opening, a panel's file is placed in the
  // folder of version 01_00_00.
  EXPECT_TRUE(VexoFiles().PanelFileName("P").startsWith(
      VexoFiles().ProjectVersionPath("Road", "01_00_00")));
  EXPECT_EQ(CurrentProjectName, "Road");
  EXPECT_TRUE(form.Item("mnuSave")->isEnabled());

  {
    ModalScript script({[](QDialog* window) {
      auto* saveAs = dynamic_cast<TFormSaveAs*>(window);
      ASSERT_TRUE(saveAs);
      saveAs->seMinorVersion->setValue(1);
      click(window, "BitBtnOk");
    }});
    form.Item("mnuSaveAs")->trigger();
  }
  EXPECT_EQ(activityTexts(shell.project()).first(), "Project: Road  Version: 01_01_00 saved");
  // After Save As the window works on the new version; the older one stays on disk, as the check
  // of the version folders below shows.
  EXPECT_EQ(shell.project().Version(), "01_01_00");
  EXPECT_EQ(shell.project().Folder(), VexoFiles().ProjectVersionPath("Road", "01_01_00"));

  // Deleting the version shown in the manager closes the view.
  {
    ModalScript script({[](QDialog* window) {
      auto* manager = dynamic_cast<TFormProject*>(window);
      ASSERT_TRUE(manager);
      selectRow(*manager->lvProject, "Road");
      selectRow(*manager->lvVersion, "01_01_00");
      click(window, "BitBtnDeleteVersion");
      click(window, "BitBtnClose");
    }});
    form.Item("mnuManageProject")->trigger();
  }
  EXPECT_FALSE(form.findChild<QWidget*>("pnlProject")->isVisible());
  EXPECT_FALSE(form.Item("mnuSave")->isEnabled());
  EXPECT_EQ(projectversions::VersionFolders("Road"), QStringList{"01_00_00"});
  // The list covers the whole test, so opening and saving raised no message either.
  EXPECT_EQ(shell.messages.shown, QStringList{"Are you sure to delete version 01_01_00?"});
}

TEST(ProjectMenu, CloseHidesTheProjectAndSavesThePanel) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Road");
  ASSERT_TRUE(form.Item("mnuClose")->isEnabled());
  // Not while a panel is connected.
  ASSERT_TRUE(form.SessionManager());
  // The status is set by hand and no panel is really connected; closing depends on this status
  // alone here.
  form.SessionManager()->SetSMConnectionStatus(TConnectionStatusType::ctConnected);
  form.Item("mnuClose")->trigger();
  EXPECT_EQ(shell.messages.shown, QStringList{"Cannot close project when panel is connected"});
  EXPECT_TRUE(form.findChild<QWidget*>("pnlProject")->isVisible());
  form.SessionManager()->SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
  form.Item("mnuClose")->trigger();
  EXPECT_FALSE(form.findChild<QWidget*>("pnlProject")->isVisible());
  EXPECT_FALSE(form.Item("mnuSave")->isEnabled());
  EXPECT_EQ(form.Panel(), nullptr);
}

TEST(ProjectMenu, AFirstAdministratorStartsInTheProjectManagerOnce) {
  TempHome home;
  PromptRecorder messages;
  int managers = 0;
  // The steps are used in order: the first answers the dialog that creates the administrator, the
  // second the manager. The script is set up before the window because the first dialog comes up
  // while the window is being constructed.
  ModalScript script({[](QDialog* window) {
                        typeInto(window, "edUserName", "Chief");
                        typeInto(window, "edPassword", "s3cret");
                        click(window, "btnOK");
                      },
                      [&managers](QDialog* window) {
                        ++managers;
                        EXPECT_EQ(window->windowTitle(), "Project Manager");
                        click(window, "BitBtnClose");
                      }});
  TFormZorvik form(TChannel::Vexo_Mavro);
  ASSERT_TRUE(form.NewUser());
  form.show();
  form.activateWindow();
  // The manager opens through the event loop once the window is active, so the count is polled and
  // not read at once.
  QTRY_COMPARE(managers, 1);
  // The mark is cleared once the manager has been shown, which is why activating the window again
  // does not bring it back.
  EXPECT_FALSE(form.NewUser());
  // Activated again: no second manager.
  form.activateWindow();
  QCoreApplication::processEvents();
  // That nothing happens cannot be polled for, so a second manager is given a fixed 50 ms in which
  // to appear.
  QTest::qWait(50);
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(script.unexpected(), 0);
}

}  // namespace

namespace {

// Takes the place of write() and fails as the system call does: -1 with the cause in errno. The
// message text checked later derives from ENOSPC.
ssize_t fullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

}  // namespace

// Save As on a full disk, through the main window: the reason is shown, the dialog stays open
// for another try, and the projects are as they were, with the version number still free.
TEST(ProjectMenu, SaveAsOnAFullDiskSaysWhyAndLeavesTheProjectAsItWas) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  makeProject(shell, "Road", {"01_00_00"});
  ASSERT_TRUE(SaveStringToFile(VexoFiles().ProjectVersionPath("Road", "01_00_00") + "P.XML",
                               QByteArray(4000, 'p')));
  {
    ModalScript script({[&](QDialog* window) {
      selectRow(*dynamic_cast<TFormProject*>(window)->lvProject, "Road");
      click(window, "BitBtnOpenProject");
    }});
    form.Item("mnuOpenProject")->trigger();
  }
  ASSERT_EQ(shell.project().Folder(), VexoFiles().ProjectVersionPath("Road", "01_00_00"));
  // A snapshot of the projects folder, taken after opening, so that whatever the failed save
  // leaves behind shows up as a difference.
  const auto before = tree(VexoFiles().ProjectsDir());
  bool stayedOpen = false;
  {
    ModalScript script({[&](QDialog* window) {
      auto* saveAs = dynamic_cast<TFormSaveAs*>(window);
      ASSERT_TRUE(saveAs);
      saveAs->seMinorVersion->setValue(1);
      // The whole call table is copied and put back right after the click. The click runs the save
      // to its end before returning, so the failure covers this one attempt and nothing later.
      const SaveFileCalls saved = saveFileCalls();
      saveFileCalls().write = fullDisk;
      click(window, "BitBtnOk");
      saveFileCalls() = saved;
      stayedOpen = window->isVisible();
      // The dialog is still open after the failure; unless it is cancelled, trigger() would not
      // return.
      click(window, "BitBtnCancel");
    }});
    form.Item("mnuSaveAs")->trigger();
    EXPECT_EQ(script.unexpected(), 0);
  }
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(shell.messages.shown.size(), 1);
  EXPECT_TRUE(shell.messages.shown[0].contains("No space left on device"))
      << shell.messages.shown[0].toStdString();
  // Equal to the snapshot means that no half-made 01_01_00 folder remains, so the same number can
  // be used at the next try.
  EXPECT_EQ(tree(VexoFiles().ProjectsDir()), before);
  EXPECT_EQ(projectversions::VersionFolders("Road"), QStringList{"01_00_00"});
  EXPECT_EQ(shell.project().Folder(), VexoFiles().ProjectVersionPath("Road", "01_00_00"));
  EXPECT_EQ(shell.project().Version(), "01_00_00");
}

// A project document that cannot be read is named with the parser's reason and its line, or
// with what kind of document it holds instead; the manager stays open.
TEST(ProjectMenu, ADamagedProjectDocumentIsNamedWithTheReason) {
  struct Case {
    const char* what;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"cut short", "<?xml version=\"1.0\"?>\n<Project Name=\"Road\"\n  Version=", "(line 3,"},
      {"an attribute given twice",
       "<?xml version=\"1.0\"?>\n<Project Name=\"Road\"\n Name=\"Lane\"/>",
       "Duplicate attribute \"Name\" (line 2,"},
      {"another document", "<?xml version=\"1.0\"?>\n<VexoPanel/>",
       " holds a \"VexoPanel\" document, not the \"Project\" document expected here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new shell for each case, so the count of messages starts from none.
    ShellProject shell(TChannel::Vexo_Mavro);
    TFormZorvik& form = shell.window();
    shell.show();
    makeProject(shell, "Road", {"01_00_00"});
    const QString file = VexoFiles().ProjFileName("Road", "01_00_00");
    // The document is overwritten after makeProject, so the project remains listed and assigned
    // and the failure comes from the document's content.
    ASSERT_TRUE(SaveStringToFile(file, c.text));
    {
      ModalScript script({[&](QDialog* window) {
        selectRow(*dynamic_cast<TFormProject*>(window)->lvProject, "Road");
        click(window, "BitBtnOpenProject");
        EXPECT_TRUE(window->isVisible());
        click(window, "BitBtnClose");
      }});
      form.Item("mnuOpenProject")->trigger();
      EXPECT_EQ(script.unexpected(), 0);
    }
    // Selecting the version already says why its change notes cannot be shown; opening it
    // says why it cannot be opened.
    ASSERT_EQ(shell.messages.shown.size(), 2) << shell.messages.shown.join("|").toStdString();
    // The first message came from selecting the project, which made its version current and tried
    // to read the change notes; it begins with the file's path.
    EXPECT_TRUE(shell.messages.shown[0].startsWith(file));
    const QString shown = shell.messages.shown[1];
    EXPECT_TRUE(shown.startsWith("Cannot open project: " + file)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Interface not supported"));
    EXPECT_FALSE(form.findChild<QWidget*>("pnlProject")->isVisible());
  }
}
