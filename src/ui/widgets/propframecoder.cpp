/*
 * Holds four integer fields, bound to Coder1 to Coder4, and tests them together as one code.
 * Changes and exits of the fields come in through handlers set by attachEvents, run ValidateCoders
 * and pass its result to afterTest, which moves the focus back on failure. These steps can
 * themselves change texts or move the focus, so fTesting is set while they run and the handlers
 * return at once when they find it set.
 */
#include "ui/widgets/propframecoder.h"

#include <QFont>
#include <QLabel>

#include "foundation/common/prompt.h"
#include "model/properties/propbase.h"

namespace {

constexpr int kDashWidth = 7;

// Sets a flag while it lives.
class FlagGuard {
 public:
  // The destructor writes false, not the earlier value. Guards on the same flag must not be
  // nested, or the inner one ends the outer one's protection early.
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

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
    // Must be read before attachEvents replaces OnExit; ProcessOnExit calls these saved handlers
    // later.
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
  // Fields start at x = 0, 32, 64 and 96, each 25 wide with a 7 wide dash between, and end at 121
  // of the initial 123.
  for (int k = 0; k < 4; ++k) {
    edCoders[k]->setGeometry(left, 0, kFrameFieldWidth, fieldHeight);
    left += kFrameFieldWidth;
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

void TPropFrameCoder::setProp(TPropBase* prop) {
  fProp = prop;
  if (!prop) {
    for (TPropIntegerEditor* field : edCoders) field->setProp(nullptr);
    return;
  }
  InvalidIndex = -1;
  for (int k = 0; k < 4; ++k) {
    TPropIntegerEditor* field = edCoders[k];
    // The handlers are off while SetProp fills the field, so loading a value does not count as a
    // change or an exit by the user.
    field->OnKeyDown = nullptr;
    field->OnExit = nullptr;
    field->OnChange = nullptr;
    field->SetProp(prop, QStringLiteral("Coder%1").arg(k + 1));
    attachEvents(k, true);
  }
}

void TPropFrameCoder::AddProps(const TPropList& aCompList, const QString&) {
  fProps = &aCompList;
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
  // A nested call reports success without looking at the fields, because the test already running
  // decides the result.
  if (fTesting) return true;
  const FlagGuard testing(fTesting);
  std::array<int, 4> values{};
  for (int k = 0; k < 4; ++k) {
    if (edCoders[k]->text().isEmpty()) edCoders[k]->setText(QStringLiteral("0"));
    bool isNumber = false;
    values[k] = edCoders[k]->text().toInt(&isNumber);
    // Text that is not a number counts as zero, and so ends the code like a typed 0.
    if (!isNumber) values[k] = 0;
  }
  int zero = -1;
  for (int k = 0; k < 4; ++k) {
    if (values[k] == 0) {
      zero = k;
      break;
    }
  }
  if (zero < 0) return true;
  // For 3-0-5-0 the first zero is at k = 1 and the 5 at k = 2 breaks the rule: the third field is
  // restored and InvalidIndex becomes 2, counted from 1.
  for (int k = zero + 1; k < 4; ++k) {
    if (values[k] != 0) {
      if (showMessage) {
        prompt().warning(QStringLiteral("Zero is invalid if a trailing number is greater than zero!"));
      }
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
  if (InvalidIndex >= 1 && InvalidIndex <= 4) {
    TPropIntegerEditor* field = edCoders[InvalidIndex - 1];
    field->RestoreOldValues();
    if (field->isVisible() && field->isEnabled()) field->setFocus();
  }
}

void TPropFrameCoder::ProcessOnExit(QObject* sender) {
  if (fTesting) return;
  {
    // The fields' own checks may move the focus; that is no second exit to test.
    const FlagGuard testing(fTesting);
    for (const TEditorNotify& exit : fOrigOnExit) {
      if (exit) exit(sender);
    }
  }
  afterTest(ValidateCoders(true));
  for (TPropIntegerEditor* field : edCoders) field->OnChange = nullptr;
}

void TPropFrameCoder::ProcessOnChange(QObject*) {
  if (fTesting) return;
  for (TPropIntegerEditor* field : edCoders) {
    // An empty field may be one the user is about to refill. Testing now would write "0" into it
    // while typing goes on.
    if (field->text().isEmpty()) return;
  }
  afterTest(ValidateCoders(true));
}

int TPropFrameCoder::focusedField() const {
  for (int k = 0; k < 4; ++k) {
    if (edCoders[k]->hasFocus()) return k;
  }
  return 0;
}

void TPropFrameCoder::ProcessOnKeyDown(QObject*, int& key, Qt::KeyboardModifiers shift) {
  const int current = focusedField();
  switch (key) {
    case Qt::Key_Tab:
      // Adding 3 modulo 4 is one step back without a negative index: from field 0 it gives 3.
      // Forward from 3 gives 0.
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
