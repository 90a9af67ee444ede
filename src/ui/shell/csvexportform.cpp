/*
 * Asks for the accounts, folder and file name of a CSV export and has a TdmExport write it. The
 * account buttons and the text field mirror each other: a click rewrites the text, and the field's
 * key events, caught by the event filter, set the buttons. The name in the label is the one
 * exported. Accepting the dialog runs through done() into Export, whose result decides whether it
 * closes. The panel's name must be passed to SetExpCSVFileName before the first show.
 */
#include "ui/shell/csvexportform.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/export/dmexport.h"
#include "ui/shell/dialogparts.h"

namespace {

QString translated(const char* text) { return TranslateString(QLatin1String(text)); }

}  // namespace

TFormCSVExport::TFormCSVExport(TdmExport& exporter, QWidget* parent)
    : QDialog(parent), fExport(exporter) {
  setObjectName(QStringLiteral("FormCSVExport"));
  setWindowTitle(translated("Export Dialer Events (CSV file)"));

  auto* accounts = new QGroupBox(translated("Glimmaro IP Accounts"), this);
  auto* buttonRow = new QHBoxLayout;
  for (int tag = 1; tag <= 8; ++tag) {
    QToolButton* button = new QToolButton(accounts);
    button->setObjectName(QStringLiteral("tbtn%1").arg(tag));
    button->setText(QStringLiteral("  %1  ").arg(tag));
    button->setCheckable(true);
    // Tag is the account number, one more than the button's index in tbtn; the text and the file
    // name are built from it.
    button->setProperty("Tag", tag);
    connect(button, &QToolButton::clicked, this, [this] { tbtn1Click(); });
    tbtn[size_t(tag - 1)] = button;
    buttonRow->addWidget(button);
  }
  edIPaccounts = new QLineEdit(accounts);
  edIPaccounts->setObjectName(QStringLiteral("edIPaccounts"));
  edIPaccounts->installEventFilter(this);
  auto* accountsLayout = new QVBoxLayout(accounts);
  accountsLayout->addLayout(buttonRow);
  accountsLayout->addWidget(edIPaccounts);

  QGroupBox* data =
      ExportFileGroup(this, "SelectFileBtn", edFilePath, SelectFileBtn, lblExportFileName);
  connect(SelectFileBtn, &QToolButton::clicked, this, [this] { SelectFileBtnClick(); });

  QLabel* statusMessage = nullptr;
  QGroupBox* status = StatusGroup(this, "ProgressBar", statusMessage, ProgressBar);

  QHBoxLayout* buttons =
      AcceptCancelRow(this, "BitBtnExport", "E&xport", BitBtnExport, BitBtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(accounts);
  layout->addWidget(data);
  layout->addWidget(status);
  layout->addLayout(buttons);
}

void TFormCSVExport::SetExpCSVFileName(const QString& AValue) {
  FExpCSVFileName = AValue;
  lblExportFileName->setText(AValue);
}

// Runs FormShow on the first show alone. A second run would take the file name left in
// FExpCSVFileName for the panel's name.
void TFormCSVExport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!fShown) {
    fShown = true;
    FormShow();
  }
}

void TFormCSVExport::FormShow() {
  // Up to here FExpCSVFileName holds the panel's name; it is kept because SetExpCSVFileName below
  // replaces it with a file name.
  PanelName = FExpCSVFileName;
  FExpCSVFilePath = FolderWithSlash(VexoFiles().AppPath());
  edFilePath->setText(FExpCSVFilePath);
  SetExpCSVFileName(VexoFiles().ExportCSVFileName(PanelName));
  FIPAccounts.clear();
  edIPaccounts->clear();
  edIPaccounts->setFocus();
}

// Collects the tags in button order, so accounts typed as 3 and 1 come out as "1,3" in the field
// and as "13" after the underscore in the name passed to ExportCSVFileName. A name picked in the
// file dialog is replaced by this too.
void TFormCSVExport::tbtn1Click() {
  QStringList tags;
  for (QToolButton* button : tbtn)
    if (button->isChecked()) tags << button->property("Tag").toString();
  // Rewritten only when it changes, so that keys that move the cursor keep their place.
  if (const QString text = tags.join(u','); edIPaccounts->text() != text)
    edIPaccounts->setText(text);
  // Changes the label alone; Export copies it into FExpCSVFileName.
  lblExportFileName->setText(
      VexoFiles().ExportCSVFileName(PanelName + u'_' + tags.join(QString())));
}

bool TFormCSVExport::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edIPaccounts) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Returning true swallows a refused key, so the line edit does not receive it.
      if (!edIPaccountsKeyPress(key->text(), key->key() == Qt::Key_Backspace)) return true;
    } else if (event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      // A held key sends repeated releases; the field is rewritten at the real one.
      if (!key->isAutoRepeat())
        edIPaccountsKeyUp(key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Returns whether the key may reach the field. Digits from 1 to 8 are accepted once each, and the
// digit's button is checked at once: "3" checks index 2. A comma is accepted once the field holds
// some text.
bool TFormCSVExport::edIPaccountsKeyPress(const QString& key, bool backspace) {
  // Keys that type nothing (arrows, Delete) and Backspace edit as usual.
  if (backspace || key.isEmpty() || !key[0].isPrint()) return true;
  if (key.size() != 1) return false;
  const QChar c = key[0];
  if (c == u',') return !edIPaccounts->text().isEmpty();
  if (c < u'1' || c > u'8') return false;
  if (edIPaccounts->text().contains(c)) return false;
  tbtn[size_t(c.unicode() - u'1')]->setChecked(true);
  return true;
}

// After a deletion the text decides the buttons; otherwise the buttons decide the text. Deleting
// the 3 of "1,3" leaves "1,", which unchecks button 3, and tbtn1Click then rewrites the field as
// "1".
void TFormCSVExport::edIPaccountsKeyUp(bool deleting) {
  if (deleting) {
    const QString text = edIPaccounts->text();
    for (QToolButton* button : tbtn)
      button->setChecked(text.contains(button->property("Tag").toString()));
  }
  tbtn1Click();
}

void TFormCSVExport::SelectFileBtnClick() {
  QFileDialog dialog(this, translated("Select Path and Filename for Dialer Events Export"));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("CSV"));
  dialog.setNameFilters({QStringLiteral("Dialer Events (*.CSV)")});
  const QString folder = edFilePath->text().trimmed();
  dialog.setDirectory(folder.isEmpty() ? VexoFiles().AppPath() : folder);
  dialog.selectFile(lblExportFileName->text());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QFileInfo chosen(dialog.selectedFiles().first());
  edFilePath->setText(FolderWithSlash(chosen.absolutePath()));
  SetExpCSVFileName(chosen.fileName());
}

void TFormCSVExport::done(int result) {
  // Export closes the dialog only once the file is written; a refusal keeps it open.
  if (result == QDialog::Accepted && !BitBtnExportClick()) return;
  QDialog::done(result);
}

// Turns an exception into a message and a false result, so a failed export leaves the dialog open
// just as a refused one does.
bool TFormCSVExport::BitBtnExportClick() {
  try {
    return Export();
  } catch (const QuenbyError& error) {
    prompt().error(error.text());
  } catch (const std::exception& error) {
    prompt().error(QString::fromLocal8Bit(error.what()));
  }
  return false;
}

bool TFormCSVExport::Export() {
  SetExpCSVFileName(lblExportFileName->text());
  FIPAccounts = edIPaccounts->text();
  if (FIPAccounts.trimmed().isEmpty()) {
    prompt().error(translated("Select Glimmaro IP account!"));
    return false;
  }
  if (FExpCSVFileName.trimmed().isEmpty()) {
    prompt().error(translated("Please enter an export file name"));
    return false;
  }
  const QString folder = edFilePath->text().trimmed();
  if (folder.isEmpty()) {
    prompt().error(translated("Please enter valid file path."));
    return false;
  }
  FExpCSVFilePath = FolderWithSlash(folder);
  if (!QDir(FExpCSVFilePath).exists()) {
    if (!prompt().confirm(translated("Directory does not exists!  Create directory?"))) return false;
    if (!QDir().mkpath(FExpCSVFilePath)) {
      prompt().error(translated("Error creating directory!"));
      return false;
    }
  }
  // No separator is added here, so FExpCSVFilePath must already end in one.
  const QString file = FExpCSVFilePath + FExpCSVFileName;
  if (QFileInfo::exists(file) &&
      !prompt().confirm(translated("Overwrite existing export file ") + FExpCSVFileName +
                        QStringLiteral("?")))
    return false;

  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = fExport.ExportToCSV(file, FIPAccounts);
  QApplication::restoreOverrideCursor();
  if (!written) {
    prompt().error(translated("%s file is already in use.\r\nPlease close and try again.")
                       .replace(QLatin1String("%s"), file));
    return false;
  }
  // The bar does not follow the writing, which has ended by now. The short event loop gives the
  // half-full bar time to be painted, and leaving out user input keeps clicks and keys from being
  // handled meanwhile.
  ProgressBar->setValue(50);
  QEventLoop pause;
  QTimer::singleShot(100, &pause, &QEventLoop::quit);
  pause.exec(QEventLoop::ExcludeUserInputEvents);
  ProgressBar->setValue(100);
  prompt().information(
      translated("%s Dialer events exported!").replace(QLatin1String("%s"), FExpCSVFileName));
  return true;
}
