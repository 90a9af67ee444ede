#pragma once

#include <QDialog>
#include <QLineEdit>

// "Change Password": the new password of a user who must choose one at logon. OK needs a
// text (any text); Cancel gives up. The window cannot be closed any other way.
class TFormChangePassword : public QDialog {
 public:
  explicit TFormChangePassword(QWidget* parent = nullptr);

  QLineEdit* edNewPassword = nullptr;

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void btnOKClick();

  bool fCanClose = false;
};
