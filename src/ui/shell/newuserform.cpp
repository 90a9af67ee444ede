/*
 * Lays out a dialog of six text fields beside a help page and accepts it only once the user name
 * and password are filled in. The constructor builds the fields and fills in the user name,
 * showEvent puts the cursor there, and done holds back an incomplete OK. Nothing here stores the
 * user: the edits are public, so the entries can be read after the dialog closes.
 */
#include "ui/shell/newuserform.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/logonwindow.h"
#include "ui/widgets/helppages.h"

namespace {

QLineEdit* field(QWidget* parent, const char* name, QFormLayout* form, const char* label) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setMaxLength(32);
  form->addRow(QLatin1String(label), edit);
  return edit;
}

}  // namespace

TFormNewUser::TFormNewUser(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormNewUser"));
  setWindowTitle(QStringLiteral("Add Administrator"));

  auto* form = new QFormLayout;
  edUserName = field(this, "edUserName", form, "User Name");
  edFirstName = field(this, "edFirstName", form, "First Name");
  edLastName = field(this, "edLastName", form, "Last Name");
  edPassword = field(this, "edPassword", form, "Password");
  edPassword->setEchoMode(QLineEdit::Password);
  edPhone = field(this, "edPhone", form, "Phone");
  edEMail = field(this, "edEMail", form, "E-mail");

  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* help = new QGroupBox(QStringLiteral(" Advisor"), this);
  wbHelp = new QTextBrowser(help);
  wbHelp->setObjectName(QStringLiteral("wbHelp"));
  (new QVBoxLayout(help))->addWidget(wbHelp);
  fHelpAddress = QStringLiteral("its:") + VexoFiles().EmbbedTopic() + QStringLiteral("NewUser") +
                 QStringLiteral(".HTM");
  ShowHelpPage(*wbHelp, fHelpAddress);

  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addStretch();
  left->addWidget(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(help);

  edUserName->setText(SessionUserName());
}

void TFormNewUser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs on each show, so a dialog shown again also starts at the user name.
  edUserName->setFocus();
}

// QDialog's accept and reject both end in done, so one check covers them. Returning without
// calling the base keeps the dialog open, while a cancel skips the checks. With both fields empty,
// two messages appear in turn and the focus ends on the password, the last one checked.
void TFormNewUser::done(int result) {
  if (result == QDialog::Accepted) {
    bool complete = true;
    if (edUserName->text().isEmpty()) {
      prompt().information(TranslateString(QStringLiteral("Please enter user name")));
      edUserName->setFocus();
      complete = false;
    }
    if (edPassword->text().isEmpty()) {
      prompt().information(TranslateString(QStringLiteral("Please enter password")));
      edPassword->setFocus();
      complete = false;
    }
    if (!complete) return;
  }
  QDialog::done(result);
}
