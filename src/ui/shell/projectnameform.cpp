/*
 * Asks for one project name and decides on OK whether the dialog may close. The caller sets
 * OldProName before showing; showEvent copies it into the edit, whose validator reshapes the text
 * while it is typed. Both buttons end in done, which keeps the dialog open, closes it as cancelled
 * when the name is taken, or accepts and leaves the name in ProjectName.
 */
#include "ui/shell/projectnameform.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/projectversions.h"
#include "ui/shell/projectnamevalidator.h"

TFormProjectName::TFormProjectName(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormProjectName"));
  setWindowTitle(TranslateString(QStringLiteral("Project Name")));
  auto* label = new QLabel(TranslateString(QStringLiteral("Project Name")) + QStringLiteral(" :"),
                           this);
  EditProjectName = new QLineEdit(this);
  EditProjectName->setObjectName(QStringLiteral("EditProjectName"));
  EditProjectName->setMaxLength(32);
  // QLineEdit does not take ownership of a validator, so the edit is made its parent and both go
  // together.
  EditProjectName->setValidator(new ProjectNameValidator(EditProjectName));
  label->setBuddy(EditProjectName);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  buttons->button(QDialogButtonBox::Cancel)->setText(TranslateString(QStringLiteral("Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(EditProjectName, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

void TFormProjectName::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Filled at show time, not in the constructor, because OldProName is set only after
  // construction.
  EditProjectName->setText(OldProName);
  EditProjectName->setFocus();
}

void TFormProjectName::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(result);
    return;
  }
  ProjectName = EditProjectName->text().trimmed();
  if (ProjectName.isEmpty())
    prompt().information(TranslateString(QStringLiteral("Please enter project name")));
  // An unchanged name keeps the dialog open without a message; only the empty one was explained
  // above.
  if (ProjectName.isEmpty() || ProjectName == OldProName) {
    EditProjectName->setFocus();
    return;
  }
  // Folder names are compared ignoring case: two projects told apart by case alone would be
  // one folder on a system that ignores it.
  if (!projectversions::EntryIgnoringCase(VexoFiles().ProjectsDir(), ProjectName).isEmpty()) {
    prompt().information(
        TranslateString(QStringLiteral("Duplicated Project: %1")).arg(ProjectName));
    // Closes as cancelled although OK was pressed. ProjectName still holds the refused name here,
    // so a caller must go by the result code.
    QDialog::done(QDialog::Rejected);
    return;
  }
  QDialog::done(QDialog::Accepted);
}
