/*
 * Edits IP_Account both as text and as eight toggle buttons. A button click edits the text through
 * ToggleAccount; a text change goes through ProcessOnChange, which sets the buttons from the
 * digits and rebuilds the text from the buttons. Enter, Esc and the OK button end the selection by
 * calling OnCustomExit.
 */
#include "ui/widgets/propframeipaccounts.h"

#include <QToolButton>

#include "model/properties/propbase.h"

TPropFrameIPAccounts::TPropFrameIPAccounts(QWidget* parent) : QFrame(parent) {
  resize(239, 45);
  BitBtn1 = new QToolButton(this);
  BitBtn1->setText(QStringLiteral("OK"));
  BitBtn1->setGeometry(width() - 24, 0, 24, 22);
  fPropStringEditor = new TPropStringEditor(this);
  fPropStringEditor->setGeometry(0, 0, width() - BitBtn1->width() - 1, BitBtn1->height());
  fPropStringEditor->setFrame(true);
  Panel1 = new QWidget(this);
  Panel1->setGeometry(0, BitBtn1->height(), width(), height() - BitBtn1->height());
  // Integer division: 239 / 8 gives 29 pixels a button, leaving 7 unused at the right.
  const int buttonWidth = Panel1->width() / 8;
  for (int n = 1; n <= 8; ++n) {
    auto* button = new QToolButton(Panel1);
    button->setText(QString::number(n));
    button->setCheckable(true);
    button->setProperty("tag", n);
    button->setGeometry((n - 1) * buttonWidth, 0, buttonWidth, Panel1->height());
    connect(button, &QToolButton::clicked, this, [this, n] { SpeedButton1Click(n); });
    fSBIPAddress[n - 1] = button;
  }
  connect(BitBtn1, &QToolButton::clicked, this, [this] { ValidateClick(); });
  hide();
}

void TPropFrameIPAccounts::attachEvents() {
  fPropStringEditor->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    ProcessOnKeyDown(sender, key, shift);
  };
  fPropStringEditor->OnChange = [this](QObject* sender) { ProcessOnChange(sender); };
}

void TPropFrameIPAccounts::setProp(TPropBase* prop) {
  fProp = prop;
  if (!prop) {
    fPropStringEditor->setProp(nullptr);
    return;
  }
  // The handlers stay off until the buttons are set and oldIPAddress is taken, so binding does not
  // run ProcessOnChange and Esc has the text as it was loaded.
  fPropStringEditor->OnKeyDown = nullptr;
  fPropStringEditor->OnChange = nullptr;
  fPropStringEditor->SetProp(prop, QStringLiteral("IP_Account"));
  SyncButtons();
  oldIPAddress = fPropStringEditor->text();
  attachEvents();
}

void TPropFrameIPAccounts::AddProps(const TPropList& aCompList, const QString&) {
  fProps = &aCompList;
  if (aCompList.isEmpty()) return;
  fProp = aCompList.first();
  fPropStringEditor->OnKeyDown = nullptr;
  fPropStringEditor->OnChange = nullptr;
  fPropStringEditor->AddProps(aCompList, QStringLiteral("IP_Account"));
  SyncButtons();
  oldIPAddress = fPropStringEditor->text();
  attachEvents();
}

int TPropFrameIPAccounts::SelectedValue() const {
  for (int n = 1; n <= 8; ++n) {
    if (fSBIPAddress[n - 1]->isChecked()) return n;
  }
  return 1;
}

QString TPropFrameIPAccounts::BuildAccountText() const {
  QStringList pressed;
  for (int n = 1; n <= 8; ++n) {
    if (fSBIPAddress[n - 1]->isChecked()) pressed << QString::number(n);
  }
  return pressed.isEmpty() ? QStringLiteral("None") : pressed.join(QLatin1Char(','));
}

void TPropFrameIPAccounts::SyncButtons() {
  const QString text = fPropStringEditor->text();
  for (int n = 1; n <= 8; ++n) {
    // Each digit is looked for anywhere in the text, so order and separators do not matter: "3 1"
    // presses 1 and 3, "None" presses nothing. setChecked does not emit clicked, so ToggleAccount
    // is not called from here.
    fSBIPAddress[n - 1]->setChecked(text.contains(QChar(u'0' + n)));
  }
}

void TPropFrameIPAccounts::ProcessOnChange(QObject*) {
  if (fSyncing) return;
  // Writing the canonical text below can raise OnChange again; the flag makes that nested call
  // return.
  fSyncing = true;
  SyncButtons();
  const QString canonical = BuildAccountText();
  if (fPropStringEditor->text() != canonical) {
    fPropStringEditor->setText(canonical);
    fPropStringEditor->end(false);
  }
  fSyncing = false;
}

void TPropFrameIPAccounts::ToggleAccount(int tag) {
  const QString number = QString::number(tag);
  QString text = fPropStringEditor->text();
  // The button has already changed state when clicked arrives, so checked means the account is to
  // be added. "None" becomes "None,3", which ProcessOnChange reduces to "3"; releasing 1 in "1,3"
  // leaves ",3", which also becomes "3".
  if (fSBIPAddress[tag - 1]->isChecked()) {
    text += QLatin1Char(',') + number;
  } else {
    text.remove(text.indexOf(number), 1);
  }
  fPropStringEditor->setText(text);
}

void TPropFrameIPAccounts::SpeedButton1Click(int tag) {
  isSpeedButtonClicked = true;
  ToggleAccount(tag);
}

void TPropFrameIPAccounts::ProcessOnKeyDown(QObject*, int& key, Qt::KeyboardModifiers) {
  isSpeedButtonClicked = false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    SyncButtons();
    key = 0;
    if (OnCustomExit) OnCustomExit(this);
  } else if (key == Qt::Key_Escape) {
    // Restores the text before the host is told, so OnCustomExit already sees the old value.
    fPropStringEditor->setText(oldIPAddress);
    key = 0;
    if (OnCustomExit) OnCustomExit(this);
  }
}

void TPropFrameIPAccounts::ValidateClick() {
  SyncButtons();
  if (OnCustomExit) OnCustomExit(this);
}

void TPropFrameIPAccounts::BitBtn1Click() { SyncButtons(); }
