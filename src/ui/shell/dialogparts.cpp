/*
 * Builds the widget groups that the shell's dialogs share, so the dialogs keep only their own
 * behaviour. The helpers create every widget with its parent already set and return the group, row
 * or button for the caller to place in its layout. Widgets the caller must reach later come back
 * through pointer references. The buttons are wired to the dialog's accept and reject slots, which
 * in QDialog end in the virtual done, where a dialog can hold back its closing.
 */
#include "ui/shell/dialogparts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// "C:/jobs" becomes "C:/jobs/" and "C:/jobs/" stays as it is. An empty folder becomes "/", the
// root, so a caller that can have no folder must test for that first.
QString FolderWithSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

QPushButton* DialogButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(TranslateString(QString::fromLatin1(caption)), parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

QGroupBox* StatusGroup(QWidget* parent, const char* barName, QLabel*& message,
                       QProgressBar*& bar) {
  auto* group = new QGroupBox(TranslateString(QStringLiteral("Status")), parent);
  // The group owns the label and the bar. The caller's pointers are valid only as long as the
  // group lives.
  message = new QLabel(group);
  message->setObjectName(QStringLiteral("StatusMessage"));
  bar = new QProgressBar(group);
  bar->setObjectName(QLatin1String(barName));
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(message);
  layout->addWidget(bar);
  return group;
}

QGroupBox* ExportFileGroup(QWidget* parent, const char* selectName, QLineEdit*& path,
                           QToolButton*& select, QLabel*& fileName) {
  auto* group = new QGroupBox(TranslateString(QStringLiteral("Export File Data")), parent);
  path = new QLineEdit(group);
  path->setObjectName(QStringLiteral("edFilePath"));
  select = new QToolButton(group);
  select->setObjectName(QLatin1String(selectName));
  select->setText(QStringLiteral("..."));
  fileName = new QLabel(group);
  fileName->setObjectName(QStringLiteral("lblExportFileName"));
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(new QLabel(TranslateString(QStringLiteral("File Path")), group));
  // The stretch factor gives the path edit all the spare width, so the button keeps its own size.
  pathRow->addWidget(path, 1);
  pathRow->addWidget(select);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(TranslateString(QStringLiteral("Filename")), group));
  nameRow->addWidget(fileName, 1);
  auto* layout = new QVBoxLayout(group);
  layout->addLayout(pathRow);
  layout->addLayout(nameRow);
  return group;
}

QHBoxLayout* AcceptCancelRow(QDialog* dialog, const char* okName, const char* okCaption,
                             QPushButton*& ok, QPushButton*& cancel) {
  ok = DialogButton(dialog, okName, okCaption);
  // As the default button, it is also pressed by Return in one of the dialog's line edits.
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  cancel = DialogButton(dialog, "BitBtnCancel", "&Cancel");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}
