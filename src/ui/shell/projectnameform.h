#pragma once

#include <QDialog>

class QLineEdit;

// "Project Name": asks for the name of a new project or the new name of one. OK accepts a
// name that is not empty and differs from the old one; a name whose folder already exists
// (letter case ignored) is refused with a message and the dialog closes cancelled.
class TFormProjectName : public QDialog {
 public:
  explicit TFormProjectName(QWidget* parent = nullptr);

  QString OldProName;   // the current name; empty for a new project
  QString ProjectName;  // the accepted name

  QLineEdit* EditProjectName = nullptr;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
};
