/*
 * Offers three fixed command names in a list and returns the text of the chosen one; OK or a
 * double click accepts the dialog, after which the caller reads Command.
 */
#include "ui/shell/training/macrocommandform.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/shell/dialogparts.h"

TFormMacroCommand::TFormMacroCommand(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormMacroCommand"));
  setWindowTitle(TranslateString(QStringLiteral("Command")));
  auto* layout = new QVBoxLayout(this);
  lbCommand = new QListWidget(this);
  lbCommand->setObjectName(QStringLiteral("lbCommand"));
  // Left untranslated, unlike the title, because Command returns the row's text itself.
  lbCommand->addItems({QStringLiteral("Delay"), QStringLiteral("Narrate"),
                       QStringLiteral("PlaySoundFile")});
  lbCommand->setCurrentRow(0);
  connect(lbCommand, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(lbCommand);
  layout->addWidget(OkCancelButtons(this));
}

QString TFormMacroCommand::Command() const {
  const QListWidgetItem* item = lbCommand->currentItem();
  return item ? item->text() : QString();
}
