/*
 * Lists the template names of the template folder in one dialog that serves three operations,
 * showing only the widgets the current one needs. setOperation belongs before the dialog is shown,
 * because each showing refills the list and, for saving, clears and focuses the name field.
 * Creating and saving only accept the dialog and leave the caller to read SelectedTemplate or
 * EditPanelName. Deleting removes the files here and accepts once the first of them is gone.
 */
#include "ui/shell/templateform.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/projectnamevalidator.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

namespace {

QString tr_(const char* text) { return TranslateString(QLatin1String(text)); }

QPushButton* okButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(tr_("OK"), parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

TFormPanel::TFormPanel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormPanel"));
  setWindowTitle(tr_("Template"));
  SetWindowHelpAddress(
      *this, [] { return HelpFileAddress(QStringLiteral("Help_topics/Task_Templates.HTM")); });
  lvPanel = new QTreeWidget(this);
  lvPanel->setObjectName(QStringLiteral("lvPanel"));
  lvPanel->setRootIsDecorated(false);
  lvPanel->setSelectionMode(QAbstractItemView::SingleSelection);
  lblTemplateName = new QLabel(this);
  lblTemplateName->setObjectName(QStringLiteral("lblTemplateName"));
  EditPanelName = new QLineEdit(this);
  EditPanelName->setObjectName(QStringLiteral("EditPanelName"));
  EditPanelName->setMaxLength(32);
  // A template is saved under the names a project may have.
  EditPanelName->setValidator(new ProjectNameValidator(EditPanelName));
  BitBtnCreate = okButton(this, "BitBtnCreate");
  BitBtnSaveAs = okButton(this, "BitBtnSaveAs");
  BitBtnDelete = okButton(this, "BitBtnDelete");
  BitBtnClose = new QPushButton(tr_("Cancel"), this);
  BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));

  // Moving to another row copies its name into the edit, so that a save can reuse or vary an
  // existing name. The row is null when the list loses its current item.
  connect(lvPanel, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
    if (row) EditPanelName->setText(row->text(0));
  });
  connect(BitBtnCreate, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnSaveAs, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(BitBtnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* name = new QHBoxLayout;
  name->addWidget(lblTemplateName);
  name->addWidget(EditPanelName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {BitBtnCreate, BitBtnSaveAs, BitBtnDelete, BitBtnClose})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr_("Template"), this));
  layout->addWidget(lvPanel, 1);
  layout->addLayout(name);
  layout->addLayout(buttons);
  // Comes last because it shows and hides the buttons, label and edit made above.
  setOperation(poCreate);
}

void TFormPanel::setOperation(TOperation operation) {
  fOperation = operation;
  BitBtnCreate->setVisible(operation == poCreate);
  BitBtnSaveAs->setVisible(operation == poSave);
  BitBtnDelete->setVisible(operation == poDelete);
  // Enter presses the OK button shown (the first button would be taken, though hidden).
  BitBtnCreate->setDefault(operation == poCreate);
  BitBtnSaveAs->setDefault(operation == poSave);
  BitBtnDelete->setDefault(operation == poDelete);
  lblTemplateName->setVisible(operation == poSave);
  EditPanelName->setVisible(operation == poSave);
}

// The list is filled at each showing rather than in the constructor, so templates added since then
// appear and the operation is already known.
void TFormPanel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FillTemplateList();
}

// Entries that share the part before the first dot count as one template: "Pump.xml" and
// "pump.old.xml" give a single name, in the spelling listed first. Folders and hidden entries are
// read too, but one that starts with a dot has an empty first part and is skipped.
QStringList TFormPanel::TemplateNames() {
  QStringList names;
  const QStringList entries = QDir(VexoFiles().TemplateDir())
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    const QString name = entry.section(u'.', 0, 0);
    if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
  }
  // A plain QString comparison would put "Zone" before "alarm", as capitals have lower codes.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

void TFormPanel::FillTemplateList() {
  if (fOperation == poSave) {
    EditPanelName->clear();
    EditPanelName->setFocus();
  }
  lvPanel->setHeaderLabels({tr_("Panel Name")});
  lblTemplateName->setText(tr_("Template") + u' ' + tr_("Name") + QStringLiteral(" :"));
  // Making the first row current below would otherwise copy its name into the edit just cleared,
  // and a save would start out with an existing template's name.
  const QSignalBlocker quiet(lvPanel);
  lvPanel->clear();
  for (const QString& name : TemplateNames()) new QTreeWidgetItem(lvPanel, {name});
  // The first row is preselected so that OK has a template to act on. An empty folder leaves no
  // current row, and SelectedTemplate is then empty.
  if (lvPanel->topLevelItemCount() > 0) lvPanel->setCurrentItem(lvPanel->topLevelItem(0));
}

// A row can be current without being selected, as after a Ctrl+click on it, so both are checked.
QString TFormPanel::SelectedTemplate() const {
  QTreeWidgetItem* row = lvPanel->currentItem();
  return row && row->isSelected() ? row->text(0) : QString();
}

// A name made of blanks counts as empty; the dialog then stays open for another try.
void TFormPanel::SaveClick() {
  if (EditPanelName->text().trimmed().isEmpty()) {
    prompt().information(tr_("Please enter panel name"));
    return;
  }
  accept();
}

void TFormPanel::DeleteClick() {
  const QString name = SelectedTemplate();
  if (name.isEmpty()) return;
  const QString file = VexoFiles().TemplateFileName(name, false);
  QFile xml(file);
  if (!xml.remove()) {
    // The dialog stays open; the user learns why nothing went.
    prompt().error(tr_("Cannot delete template file ") + file + QStringLiteral(": ") +
                   xml.errorString());
    return;
  }
  // The result of this second removal is ignored: with the first file gone the template counts as
  // deleted.
  QFile::remove(VexoFiles().TemplateFileName(name, true));
  prompt().information(tr_("Template File (%1) deleted!").arg(name));
  FillTemplateList();
  accept();
}
