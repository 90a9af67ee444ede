#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;

// Chooses a file: the drive (file-system root), the folder and the files of the folder that
// match the mask, linked to each other; the chosen file's full path is shown in a read-only
// edit. A click on a file chooses it, a double click chooses it and accepts.
class TFormFilePicker : public QDialog {
 public:
  explicit TFormFilePicker(QWidget* parent = nullptr);

  // The chosen file's full path; empty when none was chosen.
  QString FileName() const;
  // Opens the file's folder and chooses the file; false when it is not there.
  bool SetFileName(const QString& fileName);
  QString FileMask() const { return fFileMask; }
  void SetFileMask(const QString& mask);
  QString InitalDir() const { return fDir; }
  void SetInitalDir(const QString& folder);

  QComboBox* DriveComboBox = nullptr;
  QListWidget* DirectoryListBox = nullptr;
  QListWidget* FileListBox = nullptr;
  QLineEdit* edFileName = nullptr;

 private:
  void fillLists();
  void fileClicked();

  QString fDir;
  QString fFileMask = QStringLiteral("*.wav");
};
