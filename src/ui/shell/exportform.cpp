/*
 * Lets the user pick a project, a target folder and a file name, and writes the project folder
 * into one archive. Choosing a project sets the suggested file name, and the file dialog can
 * replace both folder and name. The Export button reaches done through accept, and done runs
 * Export before it lets the dialog close. The process's working directory may move while the
 * dialog is open and is put back when it closes.
 */
#include "ui/shell/exportform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/projectversions.h"
#include "ui/shell/archive/projectarchive.h"
#include "ui/shell/dialogparts.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

// The working directory is kept here because sbDirClick changes it for the whole process; done
// restores it.
TFormExport::TFormExport(QWidget* parent) : QDialog(parent), fOldDir(QDir::currentPath()) {
  setObjectName(QStringLiteral("FormExport"));
  setWindowTitle(TranslateString(QStringLiteral("Export Project")));
  SetWindowHelpAddress(
      *this, [] { return HelpFileAddress(QStringLiteral("Help_topics/Task_Export_Import.HTM")); });

  lvProject = new QTreeWidget(this);
  lvProject->setObjectName(QStringLiteral("lvProject"));
  lvProject->setHeaderLabels({TranslateString(QStringLiteral("Project Name"))});
  lvProject->setRootIsDecorated(false);
  // The item is null when the list loses its current item, as when it is cleared; the file name
  // then stays as it was.
  connect(lvProject, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) setExpFileName(VexoFiles().ExportFileName(item->text(0)));
  });

  QGroupBox* data = ExportFileGroup(this, "sbDir", edFilePath, sbDir, lblExportFileName);
  connect(sbDir, &QToolButton::clicked, this, [this] { sbDirClick(); });

  QGroupBox* status = StatusGroup(this, "ProgressBar", StatusMessage, ProgressBar);

  QHBoxLayout* buttons = AcceptCancelRow(this, "BitBtnOk", "&Export", BitBtnOk, BitBtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lvProject, 1);
  layout->addWidget(data);
  layout->addWidget(status);
  layout->addLayout(buttons);

  // Must come after ExportFileGroup: selecting the first project fires currentItemChanged, whose
  // handler writes to lblExportFileName.
  FillExportProjectList();
  // Without projects the path and file name stay empty, and Export stops at its first test.
  if (lvProject->currentItem()) {
    ExportPath = FolderWithSlash(VexoFiles().AppPath());
    edFilePath->setText(ExportPath);
    setExpFileName(VexoFiles().ExportFileName(lvProject->currentItem()->text(0)));
  }
}

void TFormExport::setExpFileName(const QString& name) {
  fExpFileName = name;
  lblExportFileName->setText(name);
}

void TFormExport::FillExportProjectList() {
  lvProject->clear();
  for (const QString& name : projectversions::ProjectFolders())
    new QTreeWidgetItem(lvProject, {name});
  if (QTreeWidgetItem* first = lvProject->topLevelItem(0)) {
    lvProject->setCurrentItem(first);
    lvProject->setFocus();
  }
}

void TFormExport::sbDirClick() {
  QFileDialog dialog(this, TranslateString(QStringLiteral("Select Path and Filename for "
                                                          "Project Export")));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one from the dialog.
  dialog.setDefaultSuffix(QStringLiteral("Vexo"));
  dialog.setNameFilters({QStringLiteral("Zorvik Project Exports (*.Vexo)"),
                         QStringLiteral("ZIP Files (*.ZIP)"), QStringLiteral("All files (*)")});
  dialog.setDirectory(edFilePath->text().trimmed().isEmpty() ? VexoFiles().AppPath()
                                                             : edFilePath->text().trimmed());
  dialog.selectFile(fExpFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QFileInfo chosen(dialog.selectedFiles().first());
  QDir::setCurrent(chosen.absolutePath());
  // The choice is split in two: "/data/out/Site.Vexo" puts "/data/out/" in the path edit and
  // "Site.Vexo" in the file name. Export joins them again.
  edFilePath->setText(FolderWithSlash(chosen.absolutePath()));
  setExpFileName(chosen.fileName());
}

// OK, Cancel and Escape all pass through here, and only an accepted result exports. When Export
// returns false the function leaves before the directory is restored, since the dialog is still in
// use.
void TFormExport::done(int result) {
  if (result == QDialog::Accepted && !Export()) return;
  QDir::setCurrent(fOldDir);
  QDialog::done(result);
}

// The result says whether the dialog may close, not whether a file was written. Only an empty path
// returns false; a declined question or a failed write returns true and closes the dialog.
bool TFormExport::Export() {
  if (fExpFileName.isEmpty()) {
    prompt().information(TranslateString(QStringLiteral("Please enter an export file name")));
    return true;
  }
  QTreeWidgetItem* selected = lvProject->currentItem();
  if (!selected) return true;
  const QString project = selected->text(0);
  const QString folder = edFilePath->text().trimmed();
  if (folder.isEmpty()) {
    prompt().information(TranslateString(QStringLiteral("File Path is not valid.")) +
                         QStringLiteral(" ") +
                         TranslateString(QStringLiteral("Please enter valid file path.")));
    return false;
  }
  // The empty path was refused above, because FolderWithSlash would turn it into the root folder.
  ExportPath = FolderWithSlash(folder);
  if (!QDir(ExportPath).exists()) {
    if (!prompt().confirm(
            TranslateString(QStringLiteral("Directory does not exists!  Create directory?"))))
      return true;
    // One level only; a missing parent makes the write below fail with its own reason.
    QDir().mkdir(ExportPath);
  }
  const QString archive = ExportPath + fExpFileName;
  if (QFileInfo::exists(archive) &&
      !prompt().confirm(TranslateString(QStringLiteral("Overwrite existing export file ")) +
                        fExpFileName + QStringLiteral("?")))
    return true;

  StatusMessage->setText(TranslateString(QStringLiteral("Exporting project:")));
  // The bar knows two steps, 10 before the write and 100 after it, because the archive is written
  // in one blocking call. A failed write leaves it at 10.
  ProgressBar->setValue(10);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString failure =
      projectarchive::WriteProjectArchive(VexoFiles().ProjectPath(project), archive);
  // Restored before any message is shown, so the prompts below don't appear under the wait cursor.
  // Each setOverrideCursor needs its own restore, as Qt keeps them on a stack.
  QApplication::restoreOverrideCursor();
  if (!failure.isEmpty()) {
    prompt().error(failure);
    return true;
  }
  ProgressBar->setValue(100);
  // The message names the file only when it differs from the project's suggested name; a
  // difference in case alone doesn't count.
  if (fExpFileName.compare(VexoFiles().ExportFileName(project), Qt::CaseInsensitive) != 0)
    prompt().information(TranslateString(QStringLiteral("Project %1 exported as %2!"))
                             .arg(project, fExpFileName));
  else
    prompt().information(TranslateString(QStringLiteral("Project %1 exported!")).arg(project));
  return true;
}
