#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QTextBrowser>

// "Add Administrator": the first user of an empty user list. OK closes only with a user name
// and a password; each missing one is named in a message.
class TFormNewUser : public QDialog {
 public:
  explicit TFormNewUser(QWidget* parent = nullptr);

  QLineEdit* edUserName = nullptr;
  QLineEdit* edFirstName = nullptr;
  QLineEdit* edLastName = nullptr;
  QLineEdit* edPassword = nullptr;
  QLineEdit* edPhone = nullptr;
  QLineEdit* edEMail = nullptr;

  // The embedded help page of the window, for the help pane.
  QString HelpAddress() const { return fHelpAddress; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTextBrowser* wbHelp = nullptr;
  QString fHelpAddress;
};
