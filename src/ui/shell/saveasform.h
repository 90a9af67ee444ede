#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class TMavroSpinEdit;
class TPropProject;

// "Save As": saves the open project as a new version, MM_mm_bb, of its own or of another
// project. The numbers start at the project's latest version and cannot go below it; raising
// one restarts the numbers after it at 00. OK copies the files of the open version folder into
// the new one and writes the project document there with the name, version and change notes.
class TFormSaveAs : public QDialog {
 public:
  explicit TFormSaveAs(TPropProject& project, QWidget* parent = nullptr);

  QString Project_Name() const;
  // Shows the name and starts the numbers at that project's latest version.
  void setProject_Name(const QString& name);
  QString Version;  // the version written, once accepted

  QLineEdit* edProject = nullptr;
  TMavroSpinEdit* seMajorVersion = nullptr;
  TMavroSpinEdit* seMinorVersion = nullptr;
  TMavroSpinEdit* seBuildVersion = nullptr;
  QPlainTextEdit* Memo = nullptr;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MajorChanged();
  void MinorChanged();
  // Writes the new version; false, with the reason shown, when it could not be written.
  bool SaveNewVersion();

  TPropProject& fProject;
  int fMinMajorVersion = 1;
  int fMinMinorVersion = 0;
  int fMinBuildVersion = 0;
};
