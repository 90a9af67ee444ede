/*
 * Three frames that each present several small controls as one value: a four-part code, a
 * four-octet address or mask, and a set of accounts. Each binds its inner editors in setProp or
 * AddProps and reacts to them through handlers. The coder frame tests its fields on change and
 * exit, the address frame when the focus leaves it as a whole, and the accounts frame keeps text
 * and buttons in step. Flags stop these reactions from setting themselves off again.
 */
#include "ui/widgets/propframes.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "foundation/common/prompt.h"
#include "model/properties/propbase.h"

namespace {

constexpr int kFieldWidth = 25;
constexpr int kDashWidth = 7;
constexpr int kDotWidth = 7;

// A small black circle between two octets.
class BlackDot : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    const int size = 3;
    // In a dot widget 7 wide and 16 high, the 3 pixel circle starts at x = 2 and y = 9, centred
    // across and near the foot of the digits.
    painter.drawEllipse(QRectF((width() - size) / 2.0, height() - size - 4, size, size));
  }
};

// Sets a flag while it lives.
class FlagGuard {
 public:
  // Clears the flag on every way out, early returns and exceptions included. It does not remember
  // an earlier true, so a guard must be taken only while the flag is false.
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

// Counts the outer widget itself as inside. A null widget, as Qt reports when no control of the
// application has the focus, is not.
bool contains(const QWidget* outer, const QWidget* widget) {
  return widget && (widget == outer || outer->isAncestorOf(widget));
}

}  // namespace

// ---- TPropFrameCoder ----

TPropFrameCoder::TPropFrameCoder(QWidget* parent) : QFrame(parent) {
  resize(123, 20);
  InitializeEditors();
}

void TPropFrameCoder::InitializeEditors() {
  QFont bold = font();
  bold.setBold(true);
  for (int k = 0; k < 4; ++k) {
    edCoders[k] = new TPropIntegerEditor(this);
    edCoders[k]->setProperty("tag", k + 1);
    // Saved first, since attachEvents overwrites OnExit and the field's own exit processing would
    // be lost to ProcessOnExit.
    fOrigOnExit[k] = edCoders[k]->OnExit;
    attachEvents(k, true);
    if (k < 3) {
      lblDashes[k] = new QLabel(QStringLiteral("-"), this);
      lblDashes[k]->setFont(bold);
      lblDashes[k]->setAlignment(Qt::AlignCenter);
    }
  }
}

void TPropFrameCoder::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  const int fieldHeight = qMax(height() - 2, 1);
  int left = 0;
  // Each field and dash takes 25 + 7 = 32 pixels, so the last field starts at 96 and ends at 121.
  for (int k = 0; k < 4; ++k) {
    edCoders[k]->setGeometry(left, 0, kFieldWidth, fieldHeight);
    left += kFieldWidth;
    if (k < 3) {
      lblDashes[k]->setGeometry(left, 0, kDashWidth, fieldHeight);
      left += kDashWidth;
    }
  }
}

void TPropFrameCoder::attachEvents(int k, bool withChange) {
  TPropIntegerEditor* field = edCoders[k];
  field->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    ProcessOnKeyDown(sender, key, shift);
  };
  field->OnExit = [this](QObject* sender) { ProcessOnExit(sender); };
  if (withChange) {
    field->OnChange = [this](QObject* sender) { ProcessOnChange(sender); };
  } else {
    field->OnChange = nullptr;
  }
  // A pressed field takes the focus.
  field->OnMouseDown = [field](QObject*) { field->setFocus(); };
}

// A null object unbinds the fields and leaves the handlers and InvalidIndex as they are. Otherwise
// each field is loaded with its handlers off and gets them back afterwards, which also arms the
// change test again after an exit has switched it off.
void TPropFrameCoder::setProp(TPropBase* prop) {
  fProp = prop;
  if (!prop) {
    for (TPropIntegerEditor* field : edCoders) field->setProp(nullptr);
    return;
  }
  InvalidIndex = -1;
  for (int k = 0; k < 4; ++k) {
    TPropIntegerEditor* field = edCoders[k];
    field->OnKeyDown = nullptr;
    field->OnExit = nullptr;
    field->OnChange = nullptr;
    field->SetProp(prop, QStringLiteral("Coder%1").arg(k + 1));
    attachEvents(k, true);
  }
}

void TPropFrameCoder::AddProps(const TPropList& aCompList, const QString&) {
  fProps = &aCompList;
  // An empty list changes nothing in the fields: they stay bound as before, and Prop() still
  // returns the former object.
  if (aCompList.isEmpty()) return;
  fProp = aCompList.first();
  InvalidIndex = -1;
  for (int k = 0; k < 4; ++k) {
    TPropIntegerEditor* field = edCoders[k];
    // No test while the fields are filled one by one.
    field->OnChange = nullptr;
    field->AddProps(aCompList, QStringLiteral("Coder%1").arg(k + 1));
  }
  // Each field keeps its own exit processing; the rule is tested on changes.
  for (TPropIntegerEditor* field : edCoders) {
    field->OnChange = [this](QObject* sender) { ProcessOnChange(sender); };
  }
}

bool TPropFrameCoder::ValidateCoders(bool showMessage) {
  if (fTesting) return true;
  const FlagGuard testing(fTesting);
  std::array<int, 4> values{};
  for (int k = 0; k < 4; ++k) {
    // Filling in the "0" may raise a change, which ProcessOnChange ignores because fTesting is set
    // by now.
    if (edCoders[k]->text().isEmpty()) edCoders[k]->setText(QStringLiteral("0"));
    bool isNumber = false;
    values[k] = edCoders[k]->text().toInt(&isNumber);
    if (!isNumber) values[k] = 0;
  }
  int zero = -1;
  // Only the first zero matters: every field after it must be zero too. 3-5-0-0 has its zero at k
  // = 2 and passes; 0-0-4-0 has it at k = 0 and fails on the 4.
  for (int k = 0; k < 4; ++k) {
    if (values[k] == 0) {
      zero = k;
      break;
    }
  }
  if (zero < 0) return true;
  for (int k = zero + 1; k < 4; ++k) {
    if (values[k] != 0) {
      if (showMessage) {
        prompt().warning(QStringLiteral("Zero is invalid if a trailing number is greater than zero!"));
      }
      // Two fields are involved in a failure: the one with the number after the zero is restored
      // here, while InvalidIndex names the zero field, which afterTest restores and focuses.
      edCoders[k]->RestoreOldValues();
      InvalidIndex = zero + 1;
      return false;
    }
  }
  return true;
}

void TPropFrameCoder::afterTest(bool passed) {
  if (passed) {
    InvalidIndex = -1;
    return;
  }
  // Focusing the zero field makes another field leave: no test for that.
  const FlagGuard testing(fTesting);
  // InvalidIndex counts from 1 and is -1 when there is no failure, so the range is checked before
  // it is used as an array index.
  if (InvalidIndex >= 1 && InvalidIndex <= 4) {
    TPropIntegerEditor* field = edCoders[InvalidIndex - 1];
    field->RestoreOldValues();
    // A hidden or disabled field cannot take the keyboard focus, so the focus is left where it is.
    if (field->isVisible() && field->isEnabled()) field->setFocus();
  }
}

void TPropFrameCoder::ProcessOnExit(QObject* sender) {
  if (fTesting) return;
  {
    // The fields' own checks may move the focus; that is no second exit to test.
    const FlagGuard testing(fTesting);
    // Every saved handler runs, not just that of the field being left, so the rule is tested after
    // all four have had their turn.
    for (const TEditorNotify& exit : fOrigOnExit) {
      if (exit) exit(sender);
    }
  }
  afterTest(ValidateCoders(true));
  // From the first tested exit on, changes are no longer tested until the frame is bound again;
  // exits still are.
  for (TPropIntegerEditor* field : edCoders) field->OnChange = nullptr;
}

void TPropFrameCoder::ProcessOnChange(QObject*) {
  if (fTesting) return;
  for (TPropIntegerEditor* field : edCoders) {
    // ValidateCoders turns an empty field into "0", which would get in the way of a user who has
    // just cleared it to type a new number.
    if (field->text().isEmpty()) return;
  }
  afterTest(ValidateCoders(true));
}

int TPropFrameCoder::focusedField() const {
  for (int k = 0; k < 4; ++k) {
    if (edCoders[k]->hasFocus()) return k;
  }
  // Without a focused field, movement starts from the first one: Tab goes to the second and
  // Shift+Tab to the fourth.
  return 0;
}

void TPropFrameCoder::ProcessOnKeyDown(QObject*, int& key, Qt::KeyboardModifiers shift) {
  const int current = focusedField();
  switch (key) {
    case Qt::Key_Tab:
      // Both directions wrap: Tab from index 3 gives 4 % 4 = 0, Shift+Tab from index 0 gives 3 % 4
      // = 3. The key is then set to 0 to mark it as used.
      edCoders[(shift & Qt::ShiftModifier) ? (current + 3) % 4 : (current + 1) % 4]->setFocus();
      key = 0;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      edCoders[(current + 1) % 4]->setFocus();
      key = 0;
      break;
    default:
      MoveOnArrowKey(key, this, OnMoveUp, OnMoveDown);
      break;
  }
}

// ---- TPropFrameIP ----

TPropFrameIP::TPropFrameIP(QWidget* parent) : QFrame(parent) {
  resize(123, 20);
  for (int k = 0; k < 4; ++k) {
    edCoders[k] = new TPropIntegerEditor(this);
    edCoders[k]->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
      MoveOnArrowKey(key, this, OnMoveUp, OnMoveDown);
    };
    if (k < 3) fDots[k] = new BlackDot(this);
  }
  // The frame is left when the focus goes from one of its fields to a control outside it.
  fFocusWatch = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

// The base class destructor deletes the child fields, which can move the focus. Disconnecting
// first keeps focusChanged from running on a frame whose own members are already gone.
TPropFrameIP::~TPropFrameIP() { disconnect(fFocusWatch); }

void TPropFrameIP::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  const int fieldHeight = qMax(height() - 4, 1);
  int left = 0;
  for (int k = 0; k < 4; ++k) {
    edCoders[k]->setGeometry(left, 0, kFieldWidth, fieldHeight);
    left += kFieldWidth;
    if (k < 3) {
      fDots[k]->setGeometry(left, 0, kDotWidth, fieldHeight);
      left += kDotWidth + 1;
    }
  }
}

// The names are read at binding time, so the host has to set PropName1 to PropName4 before it
// calls setProp or AddProps.
std::array<QString, 4> TPropFrameIP::propNames() const {
  return {PropName1, PropName2, PropName3, PropName4};
}

void TPropFrameIP::setProp(TPropBase* prop) {
  fProp = prop;
  if (!prop) {
    for (TPropIntegerEditor* field : edCoders) {
      field->setProp(nullptr);
      // An unbound field still takes the focus when it is pressed.
      field->OnMouseDown = [field](QObject*) { field->setFocus(); };
    }
    return;
  }
  const auto names = propNames();
  for (int k = 0; k < 4; ++k) edCoders[k]->SetProp(prop, names[k]);
}

void TPropFrameIP::AddProps(const TPropList& aCompList, const QString&) {
  fProps = &aCompList;
  if (aCompList.isEmpty()) return;
  fProp = aCompList.first();
  const auto names = propNames();
  for (int k = 0; k < 4; ++k) edCoders[k]->AddProps(aCompList, names[k]);
}

void TPropFrameIP::focusChanged(QWidget* old, QWidget* now) {
  // Another window taking over is no leaving of the frame.
  if (!now || !contains(this, old) || contains(this, now)) return;
  // This runs as a slot inside Qt's event handling, which exceptions must not cross, so a failure
  // is logged here instead.
  try {
    HandleExit(this);
  } catch (const std::exception& error) {
    qWarning("IP frame: exit failed: %s", error.what());
  }
}

void TPropFrameIP::HandleExit(QObject*) {
  // Without an OnValidate the octets are accepted as they stand. A refusal restores all four
  // together, since the test judges the address as a whole, and sends the user back to the first
  // field.
  if (!OnValidate || OnValidate(this)) return;
  prompt().warning(QStringLiteral("Invalid Subnet Mask"));
  for (TPropIntegerEditor* field : edCoders) field->RestoreOldValues();
  if (edCoders[0]->isVisible() && edCoders[0]->isEnabled()) edCoders[0]->setFocus();
}

// ---- TPropFrameIPAccounts ----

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
  // Panel1 is 239 wide, so each button gets 29 pixels. Positions are computed once here from the
  // initial size.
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
  // The frame starts hidden and appears when the host shows it.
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
  // With the handlers off, loading does not rewrite the stored text into canonical form; that
  // happens on a later change. oldIPAddress therefore holds the text as the editor loaded it.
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
  // Counting up from 1 gives ascending order: buttons 5 and 2 pressed give "2,5".
  return pressed.isEmpty() ? QStringLiteral("None") : pressed.join(QLatin1Char(','));
}

void TPropFrameIPAccounts::SyncButtons() {
  const QString text = fPropStringEditor->text();
  for (int n = 1; n <= 8; ++n) {
    // Account numbers are single digits, so looking for one character is enough: "12" presses 1
    // and 2. The digits 0 and 9 match no button and drop out when the text is rebuilt.
    fSBIPAddress[n - 1]->setChecked(text.contains(QChar(u'0' + n)));
  }
}

void TPropFrameIPAccounts::ProcessOnChange(QObject*) {
  // The setText below may call back into this method; the flag ends that second pass at once.
  if (fSyncing) return;
  fSyncing = true;
  SyncButtons();
  const QString canonical = BuildAccountText();
  if (fPropStringEditor->text() != canonical) {
    fPropStringEditor->setText(canonical);
    // Replacing the text can move the cursor, so it is put at the end, without selecting, for
    // typing to continue.
    fPropStringEditor->end(false);
  }
  fSyncing = false;
}

void TPropFrameIPAccounts::ToggleAccount(int tag) {
  const QString number = QString::number(tag);
  QString text = fPropStringEditor->text();
  // Tests the state after the click. The edited text may be untidy, such as "None,4" after
  // pressing 4 or an empty text after releasing the last account; ProcessOnChange makes these "4"
  // and "None".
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

// Enter keeps the current text, Esc puts back the one taken at binding. Both mark the key as used
// before calling the host; other keys pass through unchanged.
void TPropFrameIPAccounts::ProcessOnKeyDown(QObject*, int& key, Qt::KeyboardModifiers) {
  isSpeedButtonClicked = false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    SyncButtons();
    key = 0;
    if (OnCustomExit) OnCustomExit(this);
  } else if (key == Qt::Key_Escape) {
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
