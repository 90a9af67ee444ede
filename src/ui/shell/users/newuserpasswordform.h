#pragma once

#include <QDialog>

class QLineEdit;

// "New User Password": the password a user added in the user manager logs on with, typed
// twice. OK needs a password and the same text again; Cancel adds nobody.
class TFormNewUserPassword : public QDialog {
 public:
  explicit TFormNewUserPassword(QWidget* parent = nullptr);

  QString Password() const;

  QLineEdit* edPassword = nullptr;
  QLineEdit* edConfirmPassword = nullptr;

 protected:
  // OK: only with a password typed the same twice.
  void accept() override;
};
