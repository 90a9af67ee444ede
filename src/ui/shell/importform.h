#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TUsers;

// "Import Project": unpacks an exported project archive into the projects folder after
// checking that a newer release did not write it, and assigns the project to the user
// logged on.
class TFormImport : public QDialog {
 public:
  // `userNum`: the position of the user logged on in `users`; -1 assigns nothing.
  TFormImport(TUsers& users, int userNum, QWidget* parent = nullptr);
  ~TFormImport() override;

  QLineEdit* edImportFile = nullptr;
  QPushButton* SelectFileBtn = nullptr;
  QLabel* StatusMessage = nullptr;
  QProgressBar* PBar = nullptr;
  QPushButton* BitBtnImport = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  void done(int result) override;

  // Asked before an existing project folder is overwritten, with the project's name: false
  // stops the import (the one asked has said why).
  std::function<bool(const QString& project)> OnOverwrite;
  // Asked before the user is asked whether to overwrite an existing project, with its name:
  // false stops the import there (the one asked has said why), so that no question is put
  // whose Yes would be refused.
  std::function<bool(const QString& project)> OnMayOverwrite;

 private:
  void SelectFileBtnClick();
  // False when the archive was written by a newer release or the user stops at the
  // could-not-verify question.
  bool CheckImportVersion(const QString& archive);
  // The name to import under, asked of the user where needed; empty to stop.
  QString ChooseProjectName(const QString& archive);
  void Import();

  TUsers& fUsers;
  int fUserNum;
  QString fOldDir;
};
