// Export and import of a project: the dialogs' questions and messages, the version check, the
// name an import takes, and the round trip through the real main window.
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QTreeWidget>
#include <deque>
#include <map>

#include "common/temphome.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/users/users.h"
#include "projectfixture.h"
#include "ui/shell/archive/projectarchive.h"
#include "ui/shell/exportform.h"
#include "ui/shell/importform.h"
#include "exportscript.h"
#include "filetree.h"
#include "zipbytes.h"

namespace {

// Compared as a whole with the message shown, so the space before the line break and the break
// itself have to match too.
const QString kNewer = QStringLiteral(
    "You are attempting to import a database created with a newer version of the CU than the "
    "one currently in use. \r\nEither update your CU or select a compatible database and try "
    "again.");

// Questions answered in turn (Yes once none is left); every text recorded.
class AnswerQueue : public PromptRecorder {
 public:
  // The base class records every message first. Only a message that offers Yes then takes an
  // answer from the queue, so a plain notice such as "beta imported" never uses up an answer meant
  // for a later question.
  Button message(Kind kind, const QString& title, const QString& text, int buttons,
                 Button defaultButton) override {
    Button chosen = PromptRecorder::message(kind, title, text, buttons, defaultButton);
    if ((buttons & Yes) && !answers.empty()) {
      chosen = answers.front();
      answers.pop_front();
    }
    return chosen;
  }
  // Answers left unused stay queued for later messages, so a test has to queue exactly as many as
  // the questions it expects.
  std::deque<Button> answers;
};

// The name a version's project document holds.
QString projectName(const QString& project, const QString& version) {
  // Reads the name through the project loader and not from the raw text, since an import rewrites
  // the document and its bytes may differ from those in the archive.
  return projectdoc::LoadProject(VexoFiles().ProjFileName(project, version)).Get_Name();
}

// Writes a project of two versions with different contents, so a test can tell which of them an
// import replaced and which it left alone.
void makeAlpha() {
  writeFile(VexoFiles().ProjectPath("alpha") + "01_00_00/Project.XML", "<Project Name=\"alpha\"/>");
  writeFile(VexoFiles().ProjectPath("alpha") + "01_01_00/Project.XML", "<Project V=\"2\"/>");
}

class ImportTest : public ::testing::Test {
 protected:
  // The user file has to exist before it is opened, and be opened before its users are loaded. A
  // failed assertion here keeps the test body from running.
  void SetUp() override {
    seedUsers({{"admin", "pass"}});
    ASSERT_TRUE(users.OpenUser(VexoFiles().UserFileName()));
    users.LoadUsers();
  }

  // Runs an import of `archive` as the OK button does.
  void import(const QString& archive) {
    // The dialog is never shown: done(Accepted) runs the import directly, for the user at index 0.
    // A new dialog for each call keeps state from passing between imports.
    TFormImport dialog(users, 0);
    dialog.edImportFile->setText(archive);
    dialog.done(QDialog::Accepted);
  }

  // The name matters beyond the file: an import takes the project's name from it, so "p1.Vexo"
  // becomes project p1.
  QString archiveFile(const QString& name, const QByteArray& bytes) {
    const QString path = outside.filePath(name);
    writeFile(path, bytes);
    return path;
  }

  // Asks about the user at index 0, the same one that import() runs the dialog for.
  bool assigned(const QString& project) {
    return users.IsProjAssignedToUser(users.GetUser(0, "User_ID").toInt(), project);
  }

  // Members are destroyed in reverse order, so the home declared first outlives the users and
  // messages that follow it.
  TempHome home;
  QTemporaryDir outside;
  AnswerQueue messages;
  TUsers users;
};

TEST_F(ImportTest, TheCommentDecidesWhetherAnArchiveIsTooNew) {
  const struct {
    QByteArray comment;
    // The comment is compared as a number: 8 is accepted, 9 and 12 are refused. As text, "12"
    // would sort before "8" and get in. A comment that is no number does not stop the import.
    bool imports;
  } cases[] = {{"8", true}, {"", true}, {"alpha", true}, {"9", false}, {"12", false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comment.constData());
    // Each case gets a project name of its own, p1, p2 and so on, so that no import meets the
    // project of an earlier one and asks about overwriting it.
    const QString project = QStringLiteral("p%1").arg(++n);
    const QString archive = archiveFile(
        project + ".Vexo", zipArchive({{"01_00_00/Project.XML", "<Project/>"}}, c.comment));
    messages.shown.clear();
    import(archive);
    EXPECT_EQ(QFile::exists(VexoFiles().ProjectPath(project) + "01_00_00/Project.XML"), c.imports);
    // A refused archive must leave neither files nor an assignment to the user.
    EXPECT_EQ(assigned(project), c.imports);
    EXPECT_EQ(messages.shown, QStringList(c.imports ? project + " imported" : kNewer));
  }
}

TEST_F(ImportTest, AFileThatIsNoArchiveIsQuestionedAndThenFailsToImport) {
  const QString junk = archiveFile("junk.Vexo", "not an archive");
  // Answering No to the first question ends the import there, with no error message after it.
  messages.answers = {Prompt::No};
  import(junk);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].startsWith("The CU could not verify"));

  messages.shown.clear();
  import(junk);
  // The queue is empty by now, so the question is answered Yes and the import goes on to fail.
  // That gives three messages, of which the first and the last are checked by their text.
  ASSERT_EQ(messages.shown.size(), 3);
  EXPECT_TRUE(messages.shown[0].startsWith("The CU could not verify"));
  EXPECT_EQ(messages.shown[2], "Error: Unable to import junk");
  EXPECT_FALSE(QFileInfo::exists(VexoFiles().ProjectPath("junk")));
  EXPECT_FALSE(assigned("junk"));
}

TEST_F(ImportTest, EntriesLeavingTheProjectFolderWriteNothing) {
  // Seen from the project folder, "../x" lands beside it and "/x" at the file system's root. The
  // third name leaves 01_00_00, then the project folder, then the folder of all projects. Each of
  // these places is checked below.
  for (const QByteArray& name : {QByteArray("../x"), QByteArray("/x"),
                                 QByteArray("01_00_00/../../../x")}) {
    SCOPED_TRACE(name.constData());
    messages.shown.clear();
    import(archiveFile("evil.Vexo", zipArchive({{"01_00_00/Project.XML", "ok"}, {name, "evil"}},
                                               "8")));
    // Two messages mean that no overwrite question came up, although all three archives carry the
    // same name: the earlier rounds left no project behind.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[0].contains("outside the project folder"));
    EXPECT_EQ(messages.shown[1], "Error: Unable to import evil");
    // The archive's first entry is harmless, yet it must not remain either; one bad name rejects
    // the whole import.
    EXPECT_FALSE(QFileInfo::exists(VexoFiles().ProjectPath("evil")));
    EXPECT_FALSE(QFileInfo::exists(VexoFiles().ProjectsDir() + "x"));
    EXPECT_FALSE(QFileInfo::exists(home.file("x")));
    EXPECT_FALSE(QFileInfo::exists("/x"));
  }
}

TEST_F(ImportTest, AnExistingProjectIsOverwrittenOrTheImportTakesANewName) {
  makeAlpha();
  const QString archive = archiveFile(
      "alpha.Vexo", zipArchive({{"01_00_00/Project.XML", "<Project Name=\"new\"/>"}}, "8"));

  // No, Yes, then a new name.
  messages.answers = {Prompt::No, Prompt::Yes};
  {
    ModalScript script({[](QDialog* window) {
      EXPECT_EQ(window->objectName(), "FormProjectName");
      typeInto(window, "EditProjectName", "beta");
      click(window, "btnOK");
    }});
    import(archive);
    EXPECT_TRUE(script.finished());
  }
  EXPECT_EQ(messages.shown.first(),
            "Project \"alpha\" already exists.\n\rDo you want to overwrite the existing project?");
  EXPECT_EQ(messages.shown[1], "Rename project? ");
  EXPECT_EQ(messages.shown.last(), "beta imported");
  const auto beta = tree(VexoFiles().ProjectPath("beta"));
  // The archive holds a single version, so a second file here would have come from somewhere else,
  // such as the existing alpha.
  ASSERT_EQ(beta.size(), 1u);
  // The copy is named after the project it became.
  EXPECT_EQ(projectName("beta", "01_00_00"), "beta");
  EXPECT_TRUE(assigned("beta"));
  EXPECT_EQ(tree(VexoFiles().ProjectPath("alpha"))["01_00_00/Project.XML"],
            "<Project Name=\"alpha\"/>");

  // No, No: nothing happens.
  messages.answers = {Prompt::No, Prompt::No};
  messages.shown.clear();
  import(archive);
  // Only the two questions were shown; a third message would mean that something was imported
  // after all.
  EXPECT_EQ(messages.shown.size(), 2);
  EXPECT_EQ(tree(VexoFiles().ProjectPath("alpha"))["01_00_00/Project.XML"],
            "<Project Name=\"alpha\"/>");

  // Yes: same-named files are replaced, the others stay.
  messages.answers = {Prompt::Yes};
  import(archive);
  const auto alpha = tree(VexoFiles().ProjectPath("alpha"));
  // The archive holds only 01_00_00, so the second file is the version that was there before, kept
  // because an import does not empty the folder first.
  ASSERT_EQ(alpha.size(), 2u);
  EXPECT_EQ(projectName("alpha", "01_00_00"), "alpha");
  EXPECT_EQ(alpha.at("01_01_00/Project.XML"), "<Project V=\"2\"/>");
  EXPECT_EQ(messages.shown.last(), "alpha imported");
}

// A version whose project document cannot be read is imported as it stands: the import
// succeeded, so the project is the user's, and the message says which document kept its name.
TEST_F(ImportTest, ADocumentThatCannotTakeTheNewNameIsSaidAndTheProjectIsStillGiven) {
  // The first document lacks its closing "/>" and cannot be parsed; the second is well formed. One
  // archive thus covers a failed renaming and a successful one.
  const QString archive = archiveFile(
      "delta.Vexo", zipArchive({{"01_00_00/Project.XML", "<Project Name=\"old\""},
                                {"02_00_00/Project.XML", "<Project Name=\"old\"/>"}},
                               "8"));
  import(archive);
  ASSERT_EQ(messages.shown.size(), 2) << messages.shown.join('|').toStdString();
  EXPECT_TRUE(messages.shown[0].startsWith("Imported, but not every version could be named delta:\n"))
      << messages.shown[0].toStdString();
  // The user is told the full path of the document that kept its old name.
  EXPECT_TRUE(messages.shown[0].contains(VexoFiles().ProjFileName("delta", "01_00_00")))
      << messages.shown[0].toStdString();
  EXPECT_EQ(messages.shown[1], "delta imported");
  EXPECT_TRUE(assigned("delta"));
  // The failure in the first version must not stop the renaming of the next one.
  EXPECT_EQ(projectName("delta", "02_00_00"), "delta");
  EXPECT_EQ(tree(VexoFiles().ProjectPath("delta"))["01_00_00/Project.XML"], "<Project Name=\"old\"");
}

TEST_F(ImportTest, AFileNameThatMakesNoProjectNameAsksForOne) {
  const QString archive =
      archiveFile(".x.Vexo", zipArchive({{"01_00_00/Project.XML", "<Project/>"}}, "8"));
  ModalScript script({[](QDialog* window) {
    typeInto(window, "EditProjectName", "delta");
    click(window, "btnOK");
  }});
  import(archive);
  // The name dialog is the only window that comes up, and the name typed there becomes both the
  // folder and the name in the message.
  EXPECT_EQ(script.shown(), QStringList{"FormProjectName"});
  EXPECT_TRUE(QFile::exists(VexoFiles().ProjectPath("delta") + "01_00_00/Project.XML"));
  EXPECT_EQ(messages.shown.last(), "delta imported");
}

TEST_F(ImportTest, WithoutAFileTheDialogStaysOpen) {
  TFormImport dialog(users, 0);
  // Shown here, unlike in import(), because the test is whether the dialog is still visible after
  // the click.
  dialog.show();
  click(&dialog, "BitBtnImport");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages.shown, QStringList{"Please select import file"});
}

// Needs no user list, since the export dialog is created without one.
class ExportTest : public ::testing::Test {
 protected:
  TempHome home;
  QTemporaryDir outside;
  AnswerQueue messages;
};

TEST_F(ExportTest, TheMessageNamesTheFileOnlyWhenItIsNotTheDefault) {
  makeAlpha();
  const struct {
    QString file;
    QString message;
  } cases[] = {{"alpha.Vexo", "Project alpha exported!"},
               {"ALPHA.vexo", "Project alpha exported!"},
               {"backup.zip", "Project alpha exported as backup.zip!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    TFormExport dialog;
    EXPECT_EQ(dialog.ExpFileName(), "alpha.Vexo");
    dialog.edFilePath->setText(outside.path());
    dialog.setExpFileName(c.file);
    dialog.done(QDialog::Accepted);
    // Only the last message is checked, because a question may come before it: where the file
    // system ignores case, the second case finds the first one's file.
    EXPECT_EQ(messages.shown.last(), c.message);
    QString comment;
    ASSERT_TRUE(projectarchive::ReadArchiveComment(outside.filePath(c.file), comment));
    // The export writes the same comment that the import tests expect to be accepted.
    EXPECT_EQ(comment, "8");
  }
}

TEST_F(ExportTest, QuestionsBeforeWritingAndTheFolderCheck) {
  makeAlpha();
  writeFile(outside.filePath("alpha.Vexo"), "earlier");
  {
    TFormExport dialog;
    dialog.show();
    // A path of nothing but spaces counts as no path, and the dialog stays open for another try.
    dialog.edFilePath->setText("  ");
    click(&dialog, "BitBtnOk");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.shown.last(), "File Path is not valid. Please enter valid file path.");

    dialog.edFilePath->setText(outside.path());
    // No closes the dialog without writing. The earlier file is read back below to show that its
    // content survived.
    messages.answers = {Prompt::No};
    click(&dialog, "BitBtnOk");
    EXPECT_EQ(messages.shown.last(), "Overwrite existing export file alpha.Vexo?");
    EXPECT_FALSE(dialog.isVisible());
  }
  QFile earlier(outside.filePath("alpha.Vexo"));
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), "earlier");

  TFormExport dialog;
  // The folder does not exist yet, so it can hold no earlier export, and creating it is the only
  // question to expect.
  dialog.edFilePath->setText(outside.filePath("new"));
  messages.answers = {Prompt::Yes};
  dialog.done(QDialog::Accepted);
  // The last message reports the finished export, so the question is the one before it.
  EXPECT_EQ(messages.shown.at(messages.shown.size() - 2),
            "Directory does not exists!  Create directory?");
  EXPECT_TRUE(QFile::exists(outside.filePath("new/alpha.Vexo")));
}

TEST(ExportImportWindow, ExportThenImportRoundTripsAProjectThroughTheMainWindow) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.show();
  makeAlpha();
  // The last two bytes are not valid UTF-8, so a round trip that treated the file as text would
  // change them.
  writeFile(VexoFiles().ProjectPath("alpha") + "01_01_00/Panels/Panel 1.XML",
            QByteArray(3000, 'z') + "\xE9\xFF");
  // Taken once all the files are written, since the imported project is compared with it at the
  // end.
  const auto before = tree(VexoFiles().ProjectPath("alpha"));
  QTemporaryDir outside;
  const QString archive = outside.filePath("backup.zip");

  ModalScript exporting(exportAnswers("alpha", outside.path(), archive));
  shell.window().Item("mnuExport")->trigger();
  EXPECT_TRUE(exporting.finished());
  EXPECT_EQ(shell.messages.shown.last(), "Project alpha exported as backup.zip!");

  // With the original gone, whatever the import brings back can only have come from the archive.
  ASSERT_TRUE(QDir(VexoFiles().ProjectPath("alpha")).removeRecursively());
  ModalScript importing({[&archive](QDialog* window) {
    EXPECT_EQ(window->objectName(), "FormImport");
    typeInto(window, "edImportFile", archive);
    click(window, "BitBtnImport");
  }});
  shell.window().Item("mnuImport")->trigger();
  EXPECT_TRUE(importing.finished());
  EXPECT_EQ(shell.messages.shown.last(), "backup imported");
  auto imported = tree(VexoFiles().ProjectPath("backup"));
  // Everything as it was, but the project's name, which is the new folder's.
  EXPECT_EQ(projectName("backup", "01_00_00"), "backup");
  // The project document is left out of the comparison because the import writes the new name into
  // it; its name was checked on its own just above.
  imported.erase("01_00_00/Project.XML");
  auto expected = before;
  expected.erase("01_00_00/Project.XML");
  EXPECT_EQ(imported, expected);
  TUsers& users = *shell.window().Users();
  EXPECT_TRUE(users.IsProjAssignedToUser(users.CurrentUser()->User_ID(), "backup"));
}

// An import over the project shown: the question that overwrites it defaults to No; Yes closes
// the project (saved, as Close saves it) and shows it again as imported, so that neither the
// window nor the exit puts the values it held before back over the import.
TEST(ExportImportWindow, AnImportOverTheOpenProjectShowsTheImportAndExitKeepsIt) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.show();
  shell.newProject("RoadT6");
  shell.addPanel("P1", TPanelType::Korr502);
  const QString file = VexoFiles().ProjFileName("RoadT6", ShellProject::kVersion);
  // Saved to disk before the archive is written, so "Archived" is the value the archive holds.
  shell.project().setContact_Name("Archived");
  ASSERT_TRUE(shell.project().SaveProject());
  QTemporaryDir outside;
  const QString archive = outside.filePath("RoadT6.Vexo");
  ASSERT_EQ(projectarchive::WriteProjectArchive(VexoFiles().ProjectPath("RoadT6"), archive), "");
  // The project node shows the value typed since in the inspector.
  shell.selectRoot();
  TFormObjectInspector& inspector = *shell.window().ObjectInspector();
  ASSERT_EQ(inspector.Prop(), &shell.project());
  // The open project now differs from the archive: "BeforeImport" in the window, "Archived" in the
  // file. Each later check tells by this value which of the two won.
  typeInInspector(inspector, "Contact_Name", "BeforeImport", inspector.fPropStringEditor);
  ASSERT_EQ(shell.project().Contact_Name(), "BeforeImport");

  // A second recorder, used from here on in place of the shell's own, which also notes the default
  // button of each message.
  struct Defaults : PromptRecorder {
    Button message(Kind kind, const QString& title, const QString& text, int buttons,
                   Button defaultButton) override {
      defaults << defaultButton;
      return PromptRecorder::message(kind, title, text, buttons, defaultButton);
    }
    QList<Button> defaults;
  } messages;
  ModalScript importing({[&archive](QDialog* window) {
    typeInto(window, "edImportFile", archive);
    click(window, "BitBtnImport");
  }});
  shell.window().Item("mnuImport")->trigger();
  EXPECT_TRUE(importing.finished());
  ASSERT_EQ(messages.shown,
            QStringList({"Project \"RoadT6\" already exists.\n\rDo you want to overwrite the "
                         "existing project?",
                         "RoadT6 imported"}));
  // The import went ahead because the recorder answered Yes; a user who merely presses Enter would
  // keep the project.
  EXPECT_EQ(messages.defaults.first(), Prompt::No);

  // The window shows the project as imported, its tree included.
  EXPECT_EQ(shell.project().Contact_Name(), "Archived");
  ASSERT_TRUE(shell.root());
  EXPECT_EQ(shell.root()->text(0), "RoadT6");
  EXPECT_EQ(CurrentProjectName, "RoadT6");
  EXPECT_EQ(projectdoc::LoadProject(file).Get_ContactName(), "Archived");
  // The inspector shows the imported value, also once the user has left the project node
  // and come back to it.
  EXPECT_EQ(InspectorCellText(inspector, "Contact_Name"), "Archived");
  shell.root()->setExpanded(true);
  // Moving to another node and back makes the inspector load the project's values anew, so a value
  // it had kept from before would show up here.
  shell.tree().setCurrentItem(shell.node("P1"));
  shell.selectRoot();
  EXPECT_EQ(inspector.Prop(), &shell.project());
  EXPECT_EQ(InspectorCellText(inspector, "Contact_Name"), "Archived");
  // Project > Exit.
  shell.window().Item("mnuExit")->trigger();
  // Destroys the main window before the file is read, so that anything written while closing is
  // already on disk when the last check runs.
  shell.form.reset();
  EXPECT_EQ(projectdoc::LoadProject(file).Get_ContactName(), "Archived");
}

}  // namespace
