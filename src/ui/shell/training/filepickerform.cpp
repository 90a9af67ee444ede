/*
 * Keeps one current folder, fDir, and rebuilds the linked lists from it: a change of drive, folder
 * or mask ends in fillLists, which reads the folders and files again and shows the matching drive.
 * The edit holds the result and is written only when a file is chosen, so the name survives a move
 * to another folder.
 */
#include "ui/shell/training/filepickerform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "foundation/translation/resstrings.h"
#include "ui/shell/dialogparts.h"

TFormFilePicker::TFormFilePicker(QWidget* parent) : QDialog(parent), fDir(QDir::currentPath()) {
  setObjectName(QStringLiteral("FormFilePicker"));
  auto* layout = new QGridLayout(this);
  edFileName = new QLineEdit(this);
  edFileName->setObjectName(QStringLiteral("edFileName"));
  edFileName->setEnabled(false);
  layout->addWidget(edFileName, 0, 0, 1, 2);
  DriveComboBox = new QComboBox(this);
  DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
  for (const QFileInfo& drive : QDir::drives()) DriveComboBox->addItem(drive.absolutePath());
  layout->addWidget(DriveComboBox, 1, 0);
  DirectoryListBox = new QListWidget(this);
  DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
  layout->addWidget(DirectoryListBox, 2, 0);
  FileListBox = new QListWidget(this);
  FileListBox->setObjectName(QStringLiteral("FileListBox"));
  layout->addWidget(FileListBox, 1, 1, 2, 1);
  layout->addWidget(OkCancelButtons(this), 3, 0, 1, 2);

  // textActivated comes only from the user's choice, so the setCurrentIndex in fillLists does not
  // lead back here.
  connect(DriveComboBox, &QComboBox::textActivated, this,
          [this](const QString& drive) { SetInitalDir(drive); });
  connect(DirectoryListBox, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    SetInitalDir(QDir(fDir).absoluteFilePath(item->text()));
  });
  connect(FileListBox, &QListWidget::itemClicked, this, [this] { fileClicked(); });
  connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this] {
    fileClicked();
    accept();
  });
  fillLists();
}

QString TFormFilePicker::FileName() const { return edFileName->text(); }

// A file that exists but does not match the mask also gives false. Its folder has been opened by
// then, while the edit keeps the name it had.
bool TFormFilePicker::SetFileName(const QString& fileName) {
  const QFileInfo file(fileName);
  if (!file.isFile()) return false;
  SetInitalDir(file.absolutePath());
  const auto found = FileListBox->findItems(file.fileName(), Qt::MatchExactly);
  if (found.isEmpty()) return false;
  FileListBox->setCurrentItem(found.first());
  fileClicked();
  return true;
}

// Several patterns are separated by ";": "*.wav;*.mp3" lists both kinds. An empty mask leaves no
// name filter, so every file is listed.
void TFormFilePicker::SetFileMask(const QString& mask) {
  fFileMask = mask;
  fillLists();
}

void TFormFilePicker::SetInitalDir(const QString& folder) {
  // A path that is not a folder is ignored, and the lists stay as they were.
  if (!QFileInfo(folder).isDir()) return;
  // Resolves ".." and symbolic links: going up from "/data/sounds" arrives as "/data/sounds/.."
  // and becomes "/data".
  fDir = QDir(folder).canonicalPath();
  fillLists();
}

void TFormFilePicker::fillLists() {
  const QDir dir(fDir);
  DirectoryListBox->clear();
  if (!dir.isRoot()) DirectoryListBox->addItem(QStringLiteral(".."));
  DirectoryListBox->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
  FileListBox->clear();
  // Masks compare ignoring case: sounds and macros are written with either case.
  FileListBox->addItems(dir.entryList(fFileMask.split(u';', Qt::SkipEmptyParts),
                                      QDir::Files, QDir::Name));
  const QString root = QDir(fDir).rootPath();
  // A root missing from the list gives -1, and the drive shown is left alone.
  const int drive = DriveComboBox->findText(root);
  if (drive >= 0) DriveComboBox->setCurrentIndex(drive);
}

void TFormFilePicker::fileClicked() {
  const QListWidgetItem* item = FileListBox->currentItem();
  if (item) edFileName->setText(QDir(fDir).absoluteFilePath(item->text()));
}
