#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;

// "Export Project": packs a project folder with all its versions into one archive. Every
// project of the projects folder is listed, assigned to the user or not.
class TFormExport : public QDialog {
 public:
  explicit TFormExport(QWidget* parent = nullptr);

  QString ExpFileName() const { return fExpFileName; }
  // The archive's file name without folder; also shown in lblExportFileName.
  void setExpFileName(const QString& name);
  // The target folder, with a trailing "/".
  QString ExportPath;

  QTreeWidget* lvProject = nullptr;
  QLineEdit* edFilePath = nullptr;
  QToolButton* sbDir = nullptr;
  QLabel* lblExportFileName = nullptr;
  QLabel* StatusMessage = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  void done(int result) override;

 private:
  void FillExportProjectList();
  void sbDirClick();
  // The export itself; false when the dialog stays open.
  bool Export();

  QString fExpFileName;
  QString fOldDir;
};
