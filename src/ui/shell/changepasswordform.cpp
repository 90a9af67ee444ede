/*
 * Builds a dialog that asks for one masked password and leaves it in the public edit field for the
 * caller to read. Both ways out, OK with a text and reject(), set fCanClose before the dialog
 * ends; until then closeEvent ignores the window's close button.
 */
#include "ui/shell/changepasswordform.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"

TFormChangePassword::TFormChangePassword(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormChangePassword"));
  setWindowTitle(QStringLiteral("Change Password"));
  edNewPassword = new QLineEdit(this);
  edNewPassword->setObjectName(QStringLiteral("edNewPassword"));
  edNewPassword->setEchoMode(QLineEdit::Password);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("New Password:"), edNewPassword);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(cancel, &QPushButton::clicked, this, &TFormChangePassword::reject);
}

// The text is tested untrimmed, so a single space passes. With an empty field the dialog stays
// open and the field gets the focus back.
void TFormChangePassword::btnOKClick() {
  if (edNewPassword->text().isEmpty()) {
    prompt().information(TranslateString(QStringLiteral("Please enter new password")));
    edNewPassword->setFocus();
    return;
  }
  // Set before accept(), so that a close event raised while the dialog ends is let through.
  fCanClose = true;
  accept();
}

// Cancel, and Escape, which stands for it.
void TFormChangePassword::reject() {
  fCanClose = true;
  QDialog::reject();
}

void TFormChangePassword::closeEvent(QCloseEvent* event) {
  if (fCanClose)
    QDialog::closeEvent(event);
  else
    event->ignore();
}
