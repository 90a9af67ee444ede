// The project node's values through the real main window: the node shows the open project's
// own file (an empty value empty, whatever the project shown before held), Return on a value
// left as it is writes nothing, and an edit stored with Return is never dropped by a command
// that leaves, replaces or packs the project.
#include <QDir>
#include <QTemporaryDir>

#include "exportscript.h"
#include "filetree.h"
#include "model/properties/users/users.h"
#include "projectfixture.h"
#include "ui/shell/archive/projectarchive.h"
#include "ui/shell/projectform.h"
#include "ui/shell/saveasform.h"
#include "wire/linkfakes.h"

namespace {

const QString kFirst = QStringLiteral("01_00_00");
const QString kSecond = QStringLiteral("01_01_00");

// A value of the project document of a version as its file holds it.
QString fileValue(const QString& project, const QString& version, const QString& propName) {
  TPropProject reader;
  if (!reader.OpenProject(VexoFiles().ProjFileName(project, version))) return "(unreadable)";
  return reader.GetProjectInfo(propName);
}

QByteArray fileBytes(const QString& project, const QString& version) {
  QFile file(VexoFiles().ProjFileName(project, version));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value of its own for each row, short enough for every row (the cell shows "_" as a blank).
QString valueFor(const char* prefix, const QString& row) {
  return prefix + QString(row).remove(u'_').left(8);
}

// The rows of the project node that open a text box to type in, found on the inspector itself
// (the comment is typed in a dialog of its own).
QStringList textRows(TFormObjectInspector& inspector) {
  QStringList names;
  for (int row = 0; row < inspector.PropCount(); ++row) {
    inspector.setRow(row);
    QLineEdit* box = InspectorOpenBox(inspector);
    if (box && box != inspector.fPropMemoEditor) names << inspector.GetPropName(row);
  }
  return names;
}

// Writes `value` over the row's value and presses Return, as a user does.
void typeAndReturn(TFormObjectInspector& inspector, const QString& propName, const QString& value) {
  const int row = InspectorRow(inspector, propName);
  ASSERT_GE(row, 0) << propName.toStdString();
  inspector.setRow(row);
  QLineEdit* box = InspectorOpenBox(inspector);
  ASSERT_TRUE(box) << propName.toStdString();
  box->setFocus();
  box->selectAll();
  if (value.isEmpty())
    QTest::keyClick(box, Qt::Key_Backspace);
  else
    QTest::keyClicks(box, value);
  QTest::keyClick(box, Qt::Key_Return);
  QCoreApplication::sendPostedEvents();
}

// The manager's Open of a project's version (its newest when none is named).
ModalScript::Answer openInManager(const QString& project, const QString& version = {}) {
  return [project, version](QDialog* window) {
    auto* manager = dynamic_cast<TFormProject*>(window);
    ASSERT_TRUE(manager);
    selectRow(*manager->lvProject, project);
    if (!version.isEmpty()) selectRow(*manager->lvVersion, version);
    click(window, "BitBtnOpenProject");
  };
}

// Projects "ProjA" (two versions, every text value filled) and "ProjC" (every text value
// empty), offered to the user; ProjA's first version shown with its node selected.
class ProjectValues : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.show();
    shell.newProject("ProjC");
    shell.newProject("ProjA");
    {
      const SetUpAsAdministrator setUp(shell.user);
      VexoFiles().CreateNewProjFolder("ProjA", kSecond);
      ASSERT_TRUE(QFile::copy(VexoFiles().ProjFileName("ProjA", kFirst),
                              VexoFiles().ProjFileName("ProjA", kSecond)));
    }
    TUsers& users = *shell.window().Users();
    for (const char* name : {"ProjA", "ProjC"})
      ASSERT_TRUE(users.AddUserProj(users.CurrentUser()->UserNum, name));
    open("ProjA", kFirst);
    rows = textRows(inspector());
    // Contact, address, city, state, code, phone, fax, e-mail at least.
    ASSERT_GE(rows.size(), 9) << rows.join(", ").toStdString();
    ASSERT_FALSE(rows.contains("Project_Name"));
    for (const QString& row : rows) typeAndReturn(inspector(), row, valueFor("A", row));
    shell.window().Item("mnuSave")->trigger();
    for (const QString& row : rows) {
      ASSERT_EQ(fileValue("ProjA", kFirst, row), valueFor("A", row));
      ASSERT_EQ(fileValue("ProjC", kFirst, row), "") << row.toStdString();
    }
    // The second version holds values of its own.
    {
      const SetUpAsAdministrator setUp(shell.user);
      TPropProject second;
      ASSERT_TRUE(second.OpenProject(VexoFiles().ProjFileName("ProjA", kSecond)));
      for (const QString& row : rows) second.SetProjectInfo(row, valueFor("B", row));
      ASSERT_TRUE(second.SaveProject());
    }
  }

  TFormObjectInspector& inspector() { return *shell.window().ObjectInspector(); }

  // Opens a version through Project > Open and the manager; the project node selected.
  void open(const QString& project, const QString& version) {
    ModalScript script({openInManager(project, version)});
    shell.window().Item("mnuOpenProject")->trigger();
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(shell.project().Folder(), VexoFiles().ProjectVersionPath(project, version));
    shell.selectRoot();
  }

  // Every text row of the node shows what the open version's file holds.
  void expectNodeShowsFile(const std::string& when) {
    QDir folder(shell.project().Folder());
    const QString version = folder.dirName();
    folder.cdUp();
    const QString project = folder.dirName();
    ASSERT_TRUE(shell.window().findChild<QWidget*>("pnlProject")->isVisible()) << when;
    shell.selectRoot();
    for (const QString& row : rows)
      EXPECT_EQ(InspectorCellText(inspector(), row), fileValue(project, version, row))
          << when << ", row " << row.toStdString() << " of " << project.toStdString() << " "
          << version.toStdString();
  }

  ShellProject shell{TChannel::Vexo_Mavro};
  QStringList rows;
};

TEST_F(ProjectValues, TheNodeShowsTheOpenProjectsFileAndReturnWritesNothingElse) {
  expectNodeShowsFile("ProjA shown");
  open("ProjC", kFirst);
  // No value of ProjA stays in a row ProjC leaves empty.
  for (const QString& row : rows) EXPECT_EQ(InspectorCellText(inspector(), row), "");
  const QByteArray before = fileBytes("ProjC", kFirst);
  // Return on every row as it stands, then Project > Save: the file stays byte for byte.
  for (const QString& row : rows) {
    const int at = InspectorRow(inspector(), row);
    inspector().setRow(at);
    QLineEdit* box = InspectorOpenBox(inspector());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "") << row.toStdString();
    QTest::keyClick(box, Qt::Key_Return);
  }
  shell.window().Item("mnuSave")->trigger();
  EXPECT_EQ(fileBytes("ProjC", kFirst), before);
  // And back: ProjA shows its own values, none of ProjC's.
  open("ProjA", kFirst);
  expectNodeShowsFile("ProjA shown again");
  EXPECT_EQ(InspectorCellText(inspector(), "Contact_Name"), "AContactN");
}

// A country the file does not hold (none, or a name no country has, as a hand may leave it)
// shows what a new item shows: never the country of the project or region shown before.
TEST_F(ProjectValues, ACountryTheFileDoesNotHoldShowsWhatANewItemShows) {
  const QString fresh = TPropProject().GetPropValue(QStringLiteral("Country"));
  ASSERT_NE(fresh, "Canada");
  for (const char* stored : {"", "Atlantis"}) {
    SCOPED_TRACE(std::string("ProjC holds \"") + stored + "\"");
    {
      TPropProject edit;
      ASSERT_TRUE(edit.OpenProject(VexoFiles().ProjFileName("ProjC", kFirst)));
      edit.SetProjectInfo(QStringLiteral("Country"), QString::fromLatin1(stored));
      ASSERT_TRUE(edit.SaveProject());
    }
    shell.project().SetProjectInfo(QStringLiteral("Country"), QStringLiteral("Canada"));
    shell.selectRoot();
    ASSERT_EQ(InspectorCellText(inspector(), "Country"), "Canada");
    open("ProjC", kFirst);
    EXPECT_EQ(InspectorCellText(inspector(), "Country"), fresh);
    open("ProjA", kFirst);
    // Looking writes nothing: the file keeps what it held.
    EXPECT_EQ(fileValue("ProjC", kFirst, QStringLiteral("Country")), stored);
  }
  // Regions and sites are shown by one object each, item after item.
  TPropProject& project = shell.project();
  ASSERT_TRUE(project.AddRegion(0, "North"));
  ASSERT_TRUE(project.AddRegion(1, "South"));
  ASSERT_TRUE(project.AddSite(0, 0, "Hill"));
  ASSERT_TRUE(project.AddSite(1, 0, "Dale"));
  ASSERT_TRUE(project.SetRegionInfo(0, QStringLiteral("Country"), QStringLiteral("Canada")));
  ASSERT_TRUE(project.SetRegionInfo(1, QStringLiteral("Country"), QString()));
  ASSERT_TRUE(project.SetSiteInfo(0, 0, QStringLiteral("Country"), QStringLiteral("Canada")));
  ASSERT_TRUE(project.SetSiteInfo(1, 0, QStringLiteral("Country"), QStringLiteral("Atlantis")));
  shell.window().BuildProjectTree(CurrentProjectName);
  shell.root()->setExpanded(true);
  for (const auto& [first, second] : {std::pair{"North", "South"}, std::pair{"Hill", "Dale"}}) {
    SCOPED_TRACE(second);
    for (const char* caption : {first, second}) {
      QTreeWidgetItem* item = shell.node(QString::fromLatin1(caption));
      ASSERT_TRUE(item) << caption;
      if (item->parent()) item->parent()->setExpanded(true);
      shell.tree().setCurrentItem(item);
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(InspectorCellText(inspector(), "Country"), fresh);
  }
}

enum class Command { OpenOther, VersionSwitch, NewProject, Close, ImportOver, Export, SaveAs, Exit };

const char* const kCommandNames[] = {"OpenOther", "VersionSwitch", "NewProject", "Close",
                                     "ImportOver", "Export",        "SaveAs",     "Exit"};

class EditAndCommand : public ProjectValues, public ::testing::WithParamInterface<Command> {};

// For every text row: a value typed and stored with Return, then the command. The edit is in
// ProjA's first version when the command has left it (and in the archive an export made); the
// node then shows exactly the file of what is open.
TEST_P(EditAndCommand, KeepsTheEditAndShowsTheFileOfWhatIsOpen) {
  const Command command = GetParam();
  QTemporaryDir outside;
  // An archive named as the open project whose values are all empty.
  const QString blank = outside.filePath("ProjA.Vexo");
  ASSERT_EQ(projectarchive::WriteProjectArchive(VexoFiles().ProjectPath("ProjC"), blank), "");
  int met = 0;
  for (const QString& row : rows) {
    SCOPED_TRACE(row.toStdString());
    if (!shell.form) {
      shell.messages.shown.clear();
      ModalScript logOn({logOnAs("admin", "pass")});
      shell.form = std::make_unique<TFormZorvik>(TChannel::Vexo_Mavro);
      shell.show();
    }
    if (!shell.window().findChild<QWidget*>("pnlProject")->isVisible() ||
        shell.project().Folder() != VexoFiles().ProjectVersionPath("ProjA", kFirst))
      open("ProjA", kFirst);
    shell.selectRoot();
    const QString typed = valueFor("E", row);
    typeAndReturn(inspector(), row, typed);
    ASSERT_EQ(InspectorCellText(inspector(), row), typed);
    const auto pick = [&](const char* item) {
      QAction* action = shell.window().Item(QLatin1String(item));
      ASSERT_TRUE(action && action->isEnabled()) << item;
      action->trigger();
    };
    const QString archive = outside.filePath(QStringLiteral("export-%1.zip").arg(met));
    switch (command) {
      case Command::OpenOther: {
        ModalScript script({openInManager("ProjC")});
        pick("mnuOpenProject");
        ASSERT_TRUE(script.finished());
        break;
      }
      case Command::VersionSwitch: {
        ModalScript script({openInManager("ProjA", kSecond)});
        pick("mnuOpenProject");
        ASSERT_TRUE(script.finished());
        break;
      }
      case Command::NewProject: {
        // The full manager, where the user opens another project.
        ModalScript script({openInManager("ProjC")});
        pick("mnuNewProject");
        ASSERT_TRUE(script.finished());
        break;
      }
      case Command::Close:
        pick("mnuClose");
        break;
      case Command::ImportOver: {
        shell.messages.answer = Prompt::Yes;
        ModalScript script({[&blank](QDialog* window) {
          typeInto(window, "edImportFile", blank);
          click(window, "BitBtnImport");
          if (window->isVisible()) window->reject();
        }});
        pick("mnuImport");
        ASSERT_TRUE(script.finished());
        break;
      }
      case Command::Export: {
        ModalScript script(exportAnswers("ProjA", outside.path(), archive));
        pick("mnuExport");
        ASSERT_TRUE(script.finished());
        break;
      }
      case Command::SaveAs: {
        ModalScript script({[&](QDialog* window) {
          dynamic_cast<TFormSaveAs*>(window)->seMinorVersion->setValue(2 + met);
          click(window, "BitBtnOk");
        }});
        pick("mnuSaveAs");
        ASSERT_TRUE(script.finished());
        break;
      }
      case Command::Exit:
        pick("mnuExit");
        shell.form.reset();
        break;
    }
    drainEvents();
    ++met;
    switch (command) {
      case Command::ImportOver:
        // The user chose to replace the project: the node shows what the import brought.
        EXPECT_EQ(fileValue("ProjA", kFirst, row), "");
        break;
      case Command::Export: {
        EXPECT_EQ(fileValue("ProjA", kFirst, row), typed);
        QTemporaryDir unpacked;
        ASSERT_EQ(projectarchive::ExtractProjectArchive(archive, unpacked.path()), "");
        TPropProject packed;
        ASSERT_TRUE(packed.OpenProject(unpacked.filePath(kFirst + "/Project.XML")));
        EXPECT_EQ(packed.GetProjectInfo(row), typed) << "the archive holds the edit";
        break;
      }
      default:
        EXPECT_EQ(fileValue("ProjA", kFirst, row), typed);
        break;
    }
    if (command == Command::SaveAs) {
      const QString version = QStringLiteral("01_%1_00").arg(2 + met - 1, 2, 10, QChar('0'));
      EXPECT_EQ(shell.project().Folder(), VexoFiles().ProjectVersionPath("ProjA", version));
    }
    if (shell.form && shell.window().findChild<QWidget*>("pnlProject")->isVisible()) {
      expectNodeShowsFile(kCommandNames[int(command)]);
    }
  }
  EXPECT_EQ(met, rows.size());
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, EditAndCommand,
                         ::testing::Values(Command::OpenOther, Command::VersionSwitch,
                                           Command::NewProject, Command::Close, Command::ImportOver,
                                           Command::Export, Command::SaveAs, Command::Exit),
                         [](const ::testing::TestParamInfo<Command>& info) {
                           return std::string(kCommandNames[int(info.param)]);
                         });

}  // namespace

// Save As under the open project's name in other letter case is no new project: on this file
// system the two names would be two folders, the window working on one while the tree named
// the other.
TEST_F(ProjectValues, SaveAsRefusesANameThatDiffersFromAProjectsOnlyInLetterCase) {
  const auto before = tree(VexoFiles().ProjectsDir());
  for (const char* name : {"proja", "PROJA", "projc"}) {
    SCOPED_TRACE(name);
    shell.messages.shown.clear();
    bool stayed = false;
    ModalScript script({[&](QDialog* window) {
      typeInto(window, "edProject", name);
      click(window, "BitBtnOk");
      stayed = window->isVisible();
      if (stayed) window->reject();
    }});
    shell.window().Item("mnuSaveAs")->trigger();
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(stayed);
    const QString existing = QString(name).toLower() == "proja" ? "ProjA" : "ProjC";
    EXPECT_EQ(shell.messages.shown, QStringList("Project " + existing + " already exists"));
  }
  EXPECT_EQ(tree(VexoFiles().ProjectsDir()), before);
  EXPECT_EQ(shell.root()->text(0), "ProjA");
  EXPECT_EQ(shell.project().Folder(), VexoFiles().ProjectVersionPath("ProjA", kFirst));
}
