/*
 * Unpacks a project archive into the projects folder and assigns the project to the current user.
 * Import checks the archive's version first, then settles the project name, extracts, renames the
 * project documents and adds the assignment. An empty project name is the signal between these
 * steps that the user or a callback called the import off. The callbacks OnMayOverwrite and
 * OnOverwrite are optional, and either can stop an existing project from being replaced.
 */
#include "ui/shell/importform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/project/project.h"
#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/projectversions.h"
#include "model/properties/users/users.h"
#include "ui/shell/archive/projectarchive.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/projectnameform.h"
#include "ui/shell/projectnamevalidator.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

// The working directory is kept here because SelectFileBtnClick changes it for the whole process;
// the destructor restores it.
TFormImport::TFormImport(TUsers& users, int userNum, QWidget* parent)
    : QDialog(parent), fUsers(users), fUserNum(userNum), fOldDir(QDir::currentPath()) {
  setObjectName(QStringLiteral("FormImport"));
  setWindowTitle(TranslateString(QStringLiteral("Import Project")));
  SetWindowHelpAddress(
      *this, [] { return HelpFileAddress(QStringLiteral("Help_topics/Task_Export_Import.HTM")); });

  auto* from = new QGroupBox(TranslateString(QStringLiteral("&Import from")), this);
  edImportFile = new QLineEdit(from);
  edImportFile->setObjectName(QStringLiteral("edImportFile"));
  SelectFileBtn = new QPushButton(QStringLiteral("..."), from);
  SelectFileBtn->setObjectName(QStringLiteral("SelectFileBtn"));
  connect(SelectFileBtn, &QPushButton::clicked, this, [this] { SelectFileBtnClick(); });
  auto* fromLayout = new QHBoxLayout(from);
  fromLayout->addWidget(edImportFile, 1);
  fromLayout->addWidget(SelectFileBtn);

  QGroupBox* status = StatusGroup(this, "PBar", StatusMessage, PBar);

  QHBoxLayout* buttons = AcceptCancelRow(this, "BitBtnImport", "&OK", BitBtnImport, BitBtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(from);
  layout->addWidget(status);
  layout->addLayout(buttons);
}

// Restoring here rather than in done covers every way the dialog can end, including being
// destroyed without having been closed.
TFormImport::~TFormImport() { QDir::setCurrent(fOldDir); }

void TFormImport::SelectFileBtnClick() {
  QFileDialog dialog(this, TranslateString(QStringLiteral("Select Project for Import")));
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("Vexo"));
  dialog.setNameFilters({QStringLiteral("Zorvik Project Exports (*.Vexo)"),
                         QStringLiteral("ZIP Files (*.ZIP)"), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString chosen = dialog.selectedFiles().first();
  QDir::setCurrent(QFileInfo(chosen).absolutePath());
  edImportFile->setText(chosen);
}

// Only a missing file name keeps the dialog open. Once Import has run the dialog closes as
// accepted, whether the import succeeded, failed or was called off, so the result doesn't tell a
// caller that a project came in.
void TFormImport::done(int result) {
  if (result == QDialog::Accepted) {
    if (edImportFile->text().isEmpty()) {
      prompt().information(TranslateString(QStringLiteral("Please select import file")));
      return;
    }
    Import();
  }
  QDialog::done(result);
}

// True lets the import go on. An archive whose comment can't be read is left to the user to
// decide, a newer database version is refused, and an equal or older one passes without a
// question.
bool TFormImport::CheckImportVersion(const QString& archive) {
  QString comment;
  if (!projectarchive::ReadArchiveComment(archive, comment))
    return prompt().confirm(TranslateString(
        QStringLiteral("The CU could not verify if the selected database file is exported from "
                       "a newer CU version. \r\nIf the database file was created using a CU "
                       "version that is newer than the version you are \r\ncurrently using, "
                       "there may be incompatibility issues. \r\n\r\nDo you still wish to "
                       "import the database file?")));
  // The comparison is strict, so an archive of exactly kDatabaseVersion is accepted.
  if (projectarchive::ArchiveVersion(comment) > projectarchive::kDatabaseVersion) {
    prompt().error(TranslateString(
        QStringLiteral("You are attempting to import a database created with a newer version of "
                       "the CU than the one currently in use. \r\nEither update your CU or "
                       "select a compatible database and try again.")));
    return false;
  }
  return true;
}

namespace {

// A name the project name dialog would take as it stands.
bool IsUsableProjectName(const QString& name) {
  // The name becomes a folder name, so it must pass unchanged: a name that trimming or the
  // validator's filter would alter is rejected here and the user is asked, instead of being
  // silently corrected.
  return projectversions::IsPlainFolderName(name) && name == name.trimmed() &&
         ProjectNameValidator::Filter(name) == name;
}

// The project documents of an imported copy take the name of the folder the copy went to (an
// archive made from another project, or renamed at import); the reasons of the documents that
// could not be renamed, one a line, else "". Every version is tried, whatever another met.
QString NameImportedProject(const QString& project) {
  const QDir folder(VexoFiles().ProjectPath(project));
  QStringList failures;
  // Each subfolder of the project counts as a version; one without a project file is skipped.
  for (const QString& version : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString file = VexoFiles().ProjFileName(project, version);
    if (!QFileInfo::exists(file)) continue;
    // The try sits inside the loop so that one unreadable or unwritable document adds a line to
    // the failures and the next version still gets its turn.
    try {
      const projectdoc::TXMLProjectType document = projectdoc::LoadProject(file);
      const QString name = document.Get_Name();
      // A document without a name, or one that already has the right name, is left alone and its
      // file isn't rewritten.
      if (name.isEmpty() || name == project) continue;
      document.Set_Name(project);
      document.OwnerDocument().saveToFile();
    } catch (const QuenbyError& error) {
      failures << error.text();
    }
  }
  return failures.join(u'\n');
}

// Empty when the user cancels, which ChooseProjectName hands on and Import takes as the end of the
// import.
QString AskProjectName() {
  TFormProjectName dialog(QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.ProjectName;
}

}  // namespace

// Returns the folder name to import into, or "" to stop. A free name is taken without a question.
// For a taken one the user may overwrite, or else rename; declining both stops the import.
QString TFormImport::ChooseProjectName(const QString& archive) {
  const QString name = projectarchive::ProjectNameFromArchive(archive);
  // A file name that makes no project name ("".x.Vexo") asks for one at once.
  if (!IsUsableProjectName(name)) return AskProjectName();
  // The lookup ignores case and yields the name as it stands on disk: with a folder "SITE"
  // present, an archive for "Site" is imported into "SITE" and makes no second folder that differs
  // only in case.
  const QString existing =
      projectversions::EntryIgnoringCase(VexoFiles().ProjectsDir(), name);
  if (existing.isEmpty()) return name;
  // Asked before the user is, so nobody confirms an overwrite that isn't allowed anyway. Without a
  // callback the question goes straight to the user.
  if (OnMayOverwrite && !OnMayOverwrite(existing)) return {};
  // Overwriting a project is never what a hasty Return does.
  if (prompt().confirm(TranslateString(QStringLiteral("Project \"%1\" already exists.")).arg(name) +
                           QStringLiteral("\n\r") +
                           TranslateString(
                               QStringLiteral("Do you want to overwrite the existing project?")),
                       Prompt::No))
    return existing;
  if (!prompt().confirm(TranslateString(QStringLiteral("Rename project? ")))) return {};
  return AskProjectName();
}

void TFormImport::Import() {
  const QString archive = edImportFile->text();
  // The version is checked before a name is asked for or anything on disk is touched.
  if (!CheckImportVersion(archive)) return;
  const QString project = ChooseProjectName(archive);
  if (project.isEmpty()) return;
  // Only an existing folder is overwritten: a new name was refused when one existed.
  if (OnOverwrite && QFileInfo::exists(VexoFiles().ProjectPath(project)) && !OnOverwrite(project))
    return;

  // The wait cursor covers both the extraction and the renaming, and is taken off before the first
  // message below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString failure =
      projectarchive::ExtractProjectArchive(archive, VexoFiles().ProjectPath(project));
  // The project is in place from here: a document that could not take its new name is said,
  // and the project is the user's all the same.
  const QString unnamed = failure.isEmpty() ? NameImportedProject(project) : QString();
  QApplication::restoreOverrideCursor();
  if (failure.isEmpty()) {
    StatusMessage->setText(TranslateString(QStringLiteral("Importing project:")) +
                           QStringLiteral(" "));
    PBar->setValue(100);
    // A project the user has already stays assigned once.
    if (fUserNum >= 0 && fUserNum < fUsers.NumUsers()) {
      // The two calls identify the user differently: IsProjAssignedToUser takes the User_ID,
      // AddUserProj the position in the user list. The range test above guards that position; one
      // outside it, such as -1, imports the project without assigning it.
      const int userId = fUsers.GetUser(fUserNum, QStringLiteral("User_ID")).toInt();
      if (!fUsers.IsProjAssignedToUser(userId, project) && !fUsers.AddUserProj(fUserNum, project))
        failure = TranslateString(QStringLiteral("Cannot assign project %1")).arg(project);
    }
  }
  // Reached by a failed extraction and by a failed assignment alike. In the second case the
  // project folder has already been written and stays.
  if (!failure.isEmpty()) {
    prompt().error(failure);
    prompt().error(TranslateString(QStringLiteral("Error: Unable to import %1")).arg(project));
    return;
  }
  // Versions that kept their old name are only a warning: the files are in place, so the success
  // message still follows.
  if (!unnamed.isEmpty())
    prompt().warning(TranslateString(QStringLiteral("Imported, but not every version could be "
                                                    "named %1:"))
                         .arg(project) +
                     QStringLiteral("\n") + unnamed);
  prompt().information(TranslateString(QStringLiteral("%1 imported")).arg(project));
}
