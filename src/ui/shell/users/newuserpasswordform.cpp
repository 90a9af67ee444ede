/*
 * Asks for a new password twice and closes with OK only when both entries agree. The checks sit in
 * accept(), which leaves the dialog open with a message on failure, so a caller that sees Accepted
 * can read a password that is not empty.
 */
#include "ui/shell/users/newuserpasswordform.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/dialogparts.h"

TFormNewUserPassword::TFormNewUserPassword(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormNewUserPassword"));
  setWindowTitle(TranslateString(QStringLiteral("New User Password")));
  auto* form = new QFormLayout;
  // Builds both fields alike, so they share the 32-character limit and a long password is cut at
  // the same place in each.
  const auto passwordEdit = [this, form](const char* name, const char* caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(32);
    form->addRow(TranslateString(QLatin1String(caption)), edit);
    return edit;
  };
  edPassword = passwordEdit("edPassword", "Password");
  edConfirmPassword = passwordEdit("edConfirmPassword", "Confirm Password");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancelButtons(this));
}

QString TFormNewUserPassword::Password() const { return edPassword->text(); }

void TFormNewUserPassword::accept() {
  // A user without a password could never log on: an empty stored password opens nothing.
  if (edPassword->text().isEmpty()) {
    prompt().information(TranslateString(QStringLiteral("Please enter password")));
    edPassword->setFocus();
    return;
  }
  // The comparison is exact, including case and spaces. Only the confirmation is cleared, so the
  // first entry need not be typed again.
  if (edConfirmPassword->text() != edPassword->text()) {
    prompt().information(TranslateString(QStringLiteral("The passwords do not match")));
    edConfirmPassword->clear();
    edConfirmPassword->setFocus();
    return;
  }
  QDialog::accept();
}
