/*
 * Edits one named property of one or more bound objects in a line edit. Binding reads the values
 * to go back to. Qt events are passed to handler variables, which the base constructor points at
 * virtual methods, so that each kind of editor decides what may be typed, when the text is stored
 * and how it is checked. CommitValue writes to the bound objects, and ShowError reports a failed
 * check and takes the old values back. Several kinds store first and check afterwards, so a failed
 * check has to undo a write. The memo kind edits in a dialog instead.
 */
#include "ui/widgets/propeditor.h"

#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QtGlobal>
#include <exception>
#include <utility>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propbase.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/memoform.h"

namespace {

constexpr const char* kNoSerialNumber = "0000000000";
// A carriage return and a line feed written as character references, which stand for a line break
// inside a stored value.
constexpr const char* kMemoLineEnd = "&#13;&#10;";

// Only ASCII digits count; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The character a key press types, as the key filters see it: printable text, Backspace,
// Enter and Ctrl+letter as control characters; null for keys that type nothing, for Tab, which
// navigates, and for Esc, which the key-down handlers take as "undo".
QChar typedCharacter(const QKeyEvent& e) {
  const int key = e.key();
  switch (key) {
    case Qt::Key_Backspace:
      return QChar(TPropBaseEditor::kBackspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(TPropBaseEditor::kEnter);
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return {};
    default:
      break;
  }
  // Ctrl together with Alt is left out, because AltGr can arrive that way and types real
  // characters.
  if ((e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier) &&
      key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Ctrl+A becomes 1, Ctrl+C 3 and Ctrl+V 22, the classic control codes.
    return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
  }
  const QString text = e.text();
  if (!text.isEmpty() && text.at(0).isPrint()) return text.at(0);
  return {};
}

// Keys that edit or select rather than type: every filter lets them through to the box, so
// that Ctrl+A selects the whole value and what is typed next replaces it.
bool isEditingKey(QChar c) {
  return c == QChar(TPropBaseEditor::kBackspace) || c == QChar(TPropBaseEditor::kCopy) ||
         c == QChar(TPropBaseEditor::kPaste) || c == QChar(TPropBaseEditor::kSelectAll);
}

// Runs an event handler at the edge of Qt's event loop, which must not see an exception.
template <typename Handler>
void guarded(const char* what, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    qWarning("property editor: %s failed: %s", what, error.what());
  }
}

// Underscores are shown as blanks, so a failure on an object named Front_door reads "Front door: "
// and then the error text.
QString describeFailure(TPropBase& object, const std::exception& error) {
  QString name = object.objectName();
  name.replace(QLatin1Char('_'), QLatin1Char(' '));
  const QString text = ExceptionText(error);
  return name.isEmpty() ? text : name + QStringLiteral(": ") + text;
}

}  // namespace

// ---- TPropBaseEditor ----

TPropBaseEditor::TPropBaseEditor(QWidget* parent) : QLineEdit(parent) {
  // These handlers call virtual methods when an event arrives, not now, so the override of the
  // finished object runs although the base constructor sets them.
  OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    HandleKeyDown(sender, key, shift);
  };
  OnKeyUp = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    HandleKeyUp(sender, key, shift);
  };
  OnKeyPress = [this](QObject* sender, QChar& key) { HandleKeyPress(sender, key); };
  OnEnter = [this](QObject* sender) { HandleEnter(sender); };
  setAllowOnExitProcessing(true);
  // textChanged also comes from setText, so OnChange runs on binding and restoring as well as on
  // typing.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) guarded("change", [this] { OnChange(this); });
  });
}

// Allowing puts the standard handler into OnExit and replaces what was there. bindList does this
// on each binding, so a handler of the host's own has to be set after binding.
void TPropBaseEditor::setAllowOnExitProcessing(bool allow) {
  if (allow) {
    OnExit = [this](QObject* sender) { HandleExit(sender); };
  } else {
    OnExit = nullptr;
  }
}

void TPropBaseEditor::setProp(TPropBase* prop) {
  // Binding again needs a property name from an earlier binding; without one, as with nullptr, the
  // editor is left unbound.
  if (prop && !fPropName.isEmpty()) {
    SetProp(prop, fPropName);
    return;
  }
  unbind();
  setAllowOnExitProcessing(false);
}

void TPropBaseEditor::unbind() {
  fProp = nullptr;
  fOwnList.clear();
  // fProps is never null: it points at the emptied own list, so the loops that write and restore
  // run over nothing. The property name is kept for setProp.
  fProps = &fOwnList;
}

void TPropBaseEditor::readOldValues() {
  OldValues.clear();
  // Values are matched to objects by index, so the list must keep its order while it is bound.
  for (TPropBase* object : *fProps) OldValues << object->GetPropValue(fPropName);
}

// Both ways of binding end here. The list is kept by pointer, not copied, so it must outlive the
// binding, and first must not be null.
void TPropBaseEditor::bindList(const TPropList* list, TPropBase* first,
                               const QString& aPropName) {
  fProps = list;
  fProp = first;
  fPropName = aPropName;
  // A maximum of 0 means no limit of the property's own; 32767 is the usual limit of a QLineEdit.
  setMaxLength(first->MaxLength(aPropName, 0) > 0 ? first->MaxLength(aPropName, 0) : 32767);
  OldValue.clear();
  readOldValues();
  setText(OldValues.value(0));
  // Read back from the box because setText cuts to the maximum length: with a maximum of 4, a
  // stored "123456" gives OldValue "1234", while OldValues keeps the full text.
  OldValue = text();
  selectAll();
  setAllowOnExitProcessing(true);
}

void TPropBaseEditor::SetProp(TPropBase* aProp, const QString& aPropName) {
  fOwnList = {aProp};
  bindList(&fOwnList, aProp, aPropName);
}

void TPropBaseEditor::AddProps(const TPropList& aCompList, const QString& aPropName) {
  if (aCompList.isEmpty()) {
    // Nothing to edit: no object of an earlier binding may be checked or written.
    unbind();
    return;
  }
  bindList(&aCompList, aCompList.first(), aPropName);
}

// Writes under the bound property name; the name passed in is not used here. If the second of
// three objects refuses, it gets OldValues[1] back and the other two hold the new value. The
// refusal itself is not reported, only a failure to put the old value back.
void TPropBaseEditor::CommitValue(const QString&, const QString& aValue) {
  QStringList unrestored;
  const TPropList& objects = *fProps;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    TPropBase* object = objects[i];
    try {
      object->SetPropValue(fPropName, aValue);
    } catch (const std::exception&) {
      // The object keeps its own value; the others go on.
      try {
        if (i >= OldValues.size()) throw QuenbyError(QStringLiteral("no value to restore"));
        object->SetPropValue(fPropName, OldValues[i]);
      } catch (const std::exception& error) {
        unrestored << describeFailure(*object, error);
      }
    }
  }
  // Reported once after the loop, one line per object, so that a message box does not interrupt
  // the writing.
  if (!unrestored.isEmpty() && OnShowError) OnShowError(this, unrestored.join(QLatin1Char('\n')));
}

// Gives each object its own old value and goes on past one that refuses; the box then shows the
// first object's value.
void TPropBaseEditor::RestoreOldValues() {
  const TPropList& objects = *fProps;
  for (qsizetype i = 0; i < objects.size() && i < OldValues.size(); ++i) {
    try {
      objects[i]->SetPropValue(fPropName, OldValues[i]);
    } catch (const std::exception&) {
    }
  }
  setText(OldValues.value(0));
}

// Checks the text in the box, not the stored value. An unbound editor or a property without a
// length check passes.
bool TPropBaseEditor::ValidateLength(bool showErr) {
  fShowErr = showErr;
  if (!fProp || !fProp->CheckLength(fPropName)) return true;
  const int maxLength = fProp->MaxLength(fPropName, 0);
  // With a maximum of 0 the length is not checked at all, not even against the minimum.
  if (maxLength == 0) return true;
  const qsizetype length = text().size();
  if (length > maxLength || length < fProp->MinLength(fPropName)) {
    beep();
    if (showErr) ShowError(TErrorType::Len);
    return false;
  }
  return true;
}

// Why a value was refused, for a row whose property names no text of its own: a refusal is
// never silent.
QString TPropBaseEditor::DefaultErrorText(TErrorType aErrorType) const {
  if (!fProp) return QString();
  switch (aErrorType) {
    case TErrorType::MinVal:
    case TErrorType::MaxVal:
      return TranslateString(QStringLiteral("The value must be from %1 to %2"))
          .arg(fProp->MinValue(fPropName))
          .arg(fProp->MaxValue(fPropName));
    case TErrorType::Len: {
      const int least = fProp->MinLength(fPropName);
      const int most = fProp->MaxLength(fPropName, 0);
      // Limits of 10 and 10 give "must be 10 characters long"; 1 and 20 give "must be 1 to 20
      // characters long".
      return least == most
                 ? TranslateString(QStringLiteral("The value must be %1 characters long")).arg(most)
                 : TranslateString(QStringLiteral("The value must be %1 to %2 characters long"))
                       .arg(least)
                       .arg(most);
    }
    case TErrorType::Dup:
      return TranslateString(QStringLiteral("The value is already in use"));
    case TErrorType::NoValid:
      return TranslateString(QStringLiteral("The value is not valid"));
  }
  return QString();
}

void TPropBaseEditor::ShowError(TErrorType aErrorType) {
  // The property's own text for this error comes first, and the general one fills in when it is
  // empty.
  QString message = fProp ? fProp->ErrorStr(fPropName, aErrorType) : QString();
  if (message.isEmpty()) message = DefaultErrorText(aErrorType);
  // The handlers run before the old values return, so they still find the refused text in the box.
  if (!message.isEmpty() && OnShowError) OnShowError(this, message);
  if (OnError) OnError(this);
  RestoreOldValues();
  setText(OldValues.value(0));
  end(false);
  focusQuietly();
}

void MoveOnArrowKey(int key, QObject* sender, const TEditorNotify& onMoveUp,
                    const TEditorNotify& onMoveDown) {
  // The key comes by value and so is not used up here: the caller goes on handling it after the
  // move.
  if (key == Qt::Key_Up && onMoveUp) onMoveUp(sender);
  if (key == Qt::Key_Down && onMoveDown) onMoveDown(sender);
}

void TPropBaseEditor::HandleKeyDown(QObject*, int& key, Qt::KeyboardModifiers shift) {
  if (key == Qt::Key_Tab) {
    // Shift+Tab arrives as Tab with Shift set, because event() turns Backtab into that form.
    const TEditorNotify& move = (shift & Qt::ShiftModifier) ? OnMoveLeft : OnMoveRight;
    if (move) move(this);
  }
  MoveOnArrowKey(key, this, OnMoveUp, OnMoveDown);
}

// The base editor does nothing on these events; the kinds below override what they need.
void TPropBaseEditor::HandleKeyUp(QObject*, int&, Qt::KeyboardModifiers) {}
void TPropBaseEditor::HandleKeyPress(QObject*, QChar&) {}
void TPropBaseEditor::HandleEnter(QObject*) {}
void TPropBaseEditor::HandleExit(QObject*) {}

// Stops an exception from CommitValue here, so that the caller's remaining steps still run, such
// as moving the cursor in revertToOldValue.
void TPropBaseEditor::commitText() {
  try {
    CommitValue(fPropName, text());
  } catch (const std::exception&) {
  }
}

// Goes back to the text shown at binding, or at the last Return that was kept, and stores it
// through the usual write.
void TPropBaseEditor::revertToOldValue() {
  setText(OldValue);
  commitText();
  end(false);
}

void TPropBaseEditor::focusQuietly() {
  // A hidden or disabled box is left alone, so a late error does not pull the focus to it.
  if (isVisible() && isEnabled()) setFocus();
}

void TPropBaseEditor::beep() { prompt().beep(); }

bool TPropBaseEditor::event(QEvent* e) {
  // Tab reaches the key-down handler before it moves the focus; a handler that ends its
  // handling keeps the focus here.
  if (e->type() == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(e);
    if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
      // Both forms of the key are passed on as Tab, so handlers need to test for one key only.
      // Setting it to 0 ends the handling.
      int key = Qt::Key_Tab;
      Qt::KeyboardModifiers shift = keyEvent->modifiers();
      if (keyEvent->key() == Qt::Key_Backtab) shift |= Qt::ShiftModifier;
      if (OnKeyDown) guarded("key down", [&] { OnKeyDown(this, key, shift); });
      if (key == 0) {
        e->accept();
        return true;
      }
    }
  }
  return QLineEdit::event(e);
}

// A key passes two filters before the line edit sees it: OnKeyDown may end it by setting it to 0,
// then OnKeyPress may drop the character by making it null, or change it.
void TPropBaseEditor::keyPressEvent(QKeyEvent* e) {
  int key = e->key();
  if (OnKeyDown) guarded("key down", [&] { OnKeyDown(this, key, e->modifiers()); });
  // Escape is the editor's undo (on key down or up, by kind): it goes no further, so that it
  // never closes the window the editor sits in.
  if (key == 0 || key == Qt::Key_Escape) {
    e->accept();
    return;
  }
  const QChar typed = typedCharacter(*e);
  if (!typed.isNull() && OnKeyPress) {
    QChar filtered = typed;
    guarded("key press", [&] { OnKeyPress(this, filtered); });
    if (filtered.isNull()) {
      e->accept();
      return;
    }
    if (filtered != typed) {
      // The event still carries the original character, so a changed one is inserted by hand: a
      // blank typed in a name goes in as an underscore.
      if (filtered.isPrint() && !isReadOnly()) insert(QString(filtered));
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void TPropBaseEditor::keyReleaseEvent(QKeyEvent* e) {
  // A key held down also sends repeated releases; only the real one counts, so the text is stored
  // once and not at each repeat.
  if (!e->isAutoRepeat() && OnKeyUp) {
    int key = e->key();
    guarded("key up", [&] { OnKeyUp(this, key, e->modifiers()); });
  }
  if (!e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
    guarded("return", [this] { keepReturnedValue(); });
  QLineEdit::keyReleaseEvent(e);
}

// Treats Return as leaving the box, then makes the stored values the ones to go back to. Bound at
// 5, with 7 typed and Return pressed, a later 9 and Escape lead back to 7. The binding is tested
// again after OnExit because a handler may have let go of the object.
void TPropBaseEditor::keepReturnedValue() {
  if (!isBound()) return;
  if (OnExit) OnExit(this);
  // A value refused on the way (the old one is back) leaves the old one to go back to.
  if (!isBound() || fProp->GetPropValue(fPropName) != text()) return;
  readOldValues();
  OldValue = text();
}

void TPropBaseEditor::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (OnEnter) guarded("enter", [this] { OnEnter(this); });
}

void TPropBaseEditor::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Another window or a pop-up taking over is no leaving of the box.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  if (OnExit) guarded("exit", [this] { OnExit(this); });
}

void TPropBaseEditor::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) guarded("mouse down", [this] { OnMouseDown(this); });
  QLineEdit::mousePressEvent(e);
}

// ---- TPropStringEditor ----

void TPropStringEditor::HandleKeyUp(QObject*, int& key, Qt::KeyboardModifiers) {
  // Escape needs no write of its own: the old text goes into the box and the commit that follows
  // each key release stores it.
  if (key == Qt::Key_Escape) setText(OldValue);
  commitText();
}

void TPropStringEditor::HandleEnter(QObject*) {
  selectAll();
  focusQuietly();
}

void TPropStringEditor::HandleExit(QObject*) {
  if (isBound()) commitText();
}

// ---- TPropSerialNumberEditor ----

void TPropSerialNumberEditor::HandleKeyDown(QObject*, int& key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Escape) revertToOldValue();
}

void TPropSerialNumberEditor::HandleKeyPress(QObject*, QChar& key) {
  if (isDigit(key) || isEditingKey(key)) return;
  // Enter is dropped without a sound, since it is no typing mistake; its release still reaches
  // keyPressEvent's counterpart and stores the value.
  if (key != QChar(kEnter)) beep();
  key = QChar();
}

// Stores the text first, because the check digit is tested on what the object then holds. Length,
// validity and duplicates follow in that order, and the first failure goes to ShowError, which
// takes the stored value back.
void TPropSerialNumberEditor::HandleExit(QObject* sender) {
  TPropStringEditor::HandleExit(sender);
  if (!isBound() || !ValidateLength(true)) return;
  TPropBase& first = *Prop();
  // The tenth digit is the check digit of the first nine.
  const QString serial = first.GetPropValue(PropName());
  // The size is tested before the tenth character is read. The subtraction turns the character '7'
  // into the number 7 for the comparison.
  const bool checkDigitFits = serial.size() >= 10 && isDigit(serial.at(9)) &&
                              SerialCheckDigit(serial) == serial.at(9).unicode() - '0';
  auto* device = dynamic_cast<TPropDevice*>(&first);
  // A device must also pass its own check; for another kind of object the cast gives nullptr and
  // the check digit decides alone.
  if (!checkDigitFits || (device && !device->ValidateSerialNumber())) {
    ShowError(TErrorType::NoValid);
  } else if (text() != QLatin1String(kNoSerialNumber) && first.IsDuplicate(PropName(), text())) {
    ShowError(TErrorType::Dup);
  }
}

// ---- TPropModemPhoneEditor ----

namespace {

bool isDialable(QChar c) {
  return isDigit(c) || c == QLatin1Char('#') || c == QLatin1Char('*') || c == QLatin1Char(',');
}

}  // namespace

// Lists each refused character once, in order of appearance: "(01) 2-3-4" gives an opening
// bracket, a closing bracket, a blank and a hyphen.
QString TPropModemPhoneEditor::RefusedCharacters(const QString& text) {
  QString refused;
  for (const QChar c : text)
    if (!isDialable(c) && !refused.contains(c)) refused += c;
  return refused;
}

void TPropModemPhoneEditor::HandleKeyPress(QObject*, QChar& key) {
  // A refused character is typed all the same, so that the user sees what went wrong; it
  // sounds and marks the box, and it is never stored.
  if (!isDialable(key) && !isEditingKey(key) && key != QChar(kEnter)) beep();
}

void TPropModemPhoneEditor::HandleKeyUp(QObject*, int& key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Escape) setText(OldValue);
  // Once the text differs from the one the user was told about, that one is forgotten, so typing
  // it again brings the message again.
  if (text() != fToldText) fToldText.clear();
  const QString refused = RefusedCharacters(text());
  markRefused(refused);
  // While a refused character stands in the box nothing is stored; the objects keep what the last
  // clean text left.
  if (!refused.isEmpty()) return;
  fRefusedText.clear();
  commitText();
}

void TPropModemPhoneEditor::HandleExit(QObject*) {
  if (!isBound()) return;
  const QString typed = text();
  const QString refused = RefusedCharacters(typed);
  markRefused(refused);
  if (refused.isEmpty()) {
    fRefusedText.clear();
    commitText();
    return;
  }
  // Remembered with its object and property, so that a new binding to the same pair can show the
  // text again instead of the stored number.
  fRefusedText = typed;
  fRefusedProp = Prop();
  fRefusedPropName = PropName();
  // The user was told about this very text before, so the box may now be left without a second
  // message.
  if (typed == fToldText) return;
  // Set before the message opens, so that an exit arriving meanwhile returns above instead of
  // showing it twice.
  fToldText = typed;
  QStringList shown;
  // A blank would be invisible in the list, so it is spelled out: "12 3-4" lists "blank -".
  for (const QChar c : refused) shown << (c == u' ' ? QStringLiteral("blank") : QString(c));
  const QString message =
      TranslateString(QStringLiteral("The phone number \"%1\" holds characters a modem cannot "
                                     "dial (%2). Only digits, \"#\", \"*\" and \",\" are "
                                     "accepted; the number stays \"%3\" until it is corrected."))
          .arg(typed, shown.join(QStringLiteral(" ")), OldValues.value(0));
  // Key releases may have stored the beginning of the number: while "12-3" is typed, "1" and "12"
  // can go in before the hyphen stops the writing. Those parts are taken back here.
  RestoreOldValues();
  // What was typed stays in the box to be corrected; Esc takes the stored number back.
  setText(typed);
  markRefused(refused);
  if (OnShowError)
    OnShowError(this, message);
  else
    prompt().information(message);
  focusQuietly();
}

void TPropModemPhoneEditor::SetProp(TPropBase* aProp, const QString& aPropName) {
  TPropStringEditor::SetProp(aProp, aPropName);
  // Must follow the base binding, which puts the stored number into the box and would overwrite
  // the remembered text.
  keepRefusedText();
}

void TPropModemPhoneEditor::AddProps(const TPropList& aCompList, const QString& aPropName) {
  TPropStringEditor::AddProps(aCompList, aPropName);
  keepRefusedText();
}

// The remembered text returns only for the same object and property; any other binding forgets it.
// The marking is renewed in both cases, as the box may hold different text now.
void TPropModemPhoneEditor::keepRefusedText() {
  if (!fRefusedText.isEmpty() && Prop() == fRefusedProp && PropName() == fRefusedPropName)
    setText(fRefusedText);
  else
    fRefusedText.clear();
  markRefused(RefusedCharacters(text()));
}

void TPropModemPhoneEditor::markRefused(const QString& refused) {
  QPalette colours = palette();
  // A default QPalette supplies the application's normal text colour, which undoes the red.
  colours.setColor(QPalette::Text, refused.isEmpty() ? QPalette().color(QPalette::Text)
                                                     : QColor(Qt::red));
  setPalette(colours);
  setToolTip(refused.isEmpty() ? QString()
                               : TranslateString(QStringLiteral("Not dialable: ")) + refused);
}

// ---- TPropNameEditor ----

void TPropNameEditor::HandleKeyPress(QObject*, QChar& key) {
  static const QString dropped = QStringLiteral("!\"#$%&'()*+,./:;<>?\\^{|}~@");
  if (key == QLatin1Char(' ')) {
    // Names hold no typed blanks: "Front door" is entered as "Front_door", with keyPressEvent
    // inserting the replacement.
    key = QLatin1Char('_');
  } else if (dropped.contains(key)) {
    key = QChar();
  }
}

void TPropNameEditor::HandleKeyUp(QObject*, int& key, Qt::KeyboardModifiers) {
  // Only the box changes, since this editor does not store while typing and so has nothing to
  // write back.
  if (key == Qt::Key_Escape) setText(OldValue);
}

void TPropNameEditor::HandleExit(QObject*) {
  // The host's message box can take the focus and cause another exit while the first is still at
  // work; the flag stops a second rename.
  if (!isBound() || fRenaming) return;
  if (!OnExitName) {
    // Without a host handler a name is stored like any other text.
    commitText();
    return;
  }
  const QString newName = text();
  if (OldValue == newName) return;
  // The host's boxes run the event loop: the object may go meanwhile (an operation's end
  // reopens its panel), and then nothing of it is touched any more.
  const QPointer<TPropBase> first = Prop();
  // Clears the flag on each return below and when the host's handler throws.
  const QScopedValueRollback<bool> renaming(fRenaming, true);
  QString oldName = OldValue;
  QString asked = newName;
  const bool renamed = OnExitName(oldName, asked);
  // Made, the name is the one to go back to, even where the host let go of the object on the
  // way and binds it again later.
  if (renamed) OldValue = newName;
  if (!first || Prop() != first) return;
  if (!renamed) {
    setText(OldValue);
    return;
  }
  // The rename's own writes (into every object bound) must not run the first object's update
  // handler.
  TOnUpdateProperty detached = std::exchange(first->OnUpdate, nullptr);
  commitText();
  // The handler goes back only if the object outlived the writes and none was set meanwhile.
  // commitText lets no standard exception out, so this line is reached after a refused write too.
  if (first && !first->OnUpdate) first->OnUpdate = std::move(detached);
}

// ---- TPropIntegerEditor ----

void TPropIntegerEditor::HandleKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
  // The base handling comes first because it serves Tab and the arrow keys.
  TPropStringEditor::HandleKeyDown(sender, key, shift);
  if (key == Qt::Key_Escape) revertToOldValue();
}

void TPropIntegerEditor::HandleKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
  // An emptied box is not stored, as the user may be about to type another number; HandleExit puts
  // the old value back if it stays empty.
  if (isBound() && !text().isEmpty()) TPropStringEditor::HandleKeyUp(sender, key, shift);
}

void TPropIntegerEditor::HandleKeyPress(QObject*, QChar& key) {
  if (isDigit(key) || isEditingKey(key)) return;
  if (key != QChar(kEnter)) beep();
  key = QChar();
}

// Stores the number, then checks range, length and port in turn; the first failure restores the
// old values and ends the checks. With limits 1..99, a typed 150 is written, reported as too large
// and taken back.
void TPropIntegerEditor::HandleExit(QObject* sender) {
  if (isBound() && text().isEmpty()) {
    revertToOldValue();
    return;
  }
  TPropStringEditor::HandleExit(sender);
  if (!isBound()) return;
  TPropBase& first = *Prop();
  bool isNumber = false;
  int value = text().toInt(&isNumber);
  if (!isNumber) value = 0;
  if (first.CheckMinMax(PropName())) {
    if (value < first.MinValue(PropName())) {
      ShowError(TErrorType::MinVal);
      return;
    }
    if (value > first.MaxValue(PropName())) {
      ShowError(TErrorType::MaxVal);
      return;
    }
  }
  if (first.CheckLength(PropName())) {
    const int maxLength = first.MaxLength(PropName(), 0);
    const qsizetype length = text().size();
    // Here a maximum of 0 lifts only the upper limit; the minimum still applies.
    if ((maxLength > 0 && length > maxLength) || length < first.MinLength(PropName())) {
      ShowError(TErrorType::Len);
      return;
    }
  }
  if (IsDupPort) {
    const int conflict = IsDupPort(this);
    // The host's check returns 1 for a clash with the panel's port and 2 for one with an IP
    // account's port; other results let the number stand.
    if (conflict == 1 || conflict == 2) {
      prompt().warning(conflict == 1
                           ? QStringLiteral("Port conflicts with Panel's port - should be unique")
                           : QStringLiteral(
                                 "Port conflicts with one of IP account's port - should be unique"));
      // ShowError is not used because the warning has its own text; the old values and the focus
      // are brought back directly.
      RestoreOldValues();
      focusQuietly();
    }
  }
}

// ---- TPropHexEditor ----

void TPropHexEditor::HandleKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
  TPropStringEditor::HandleKeyDown(sender, key, shift);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Return stores already on key down; the base class stores again when a key is released.
    commitText();
  } else if (key == Qt::Key_Escape) {
    revertToOldValue();
  }
}

void TPropHexEditor::HandleKeyPress(QObject*, QChar& key) {
  const QChar upper = key.toUpper();
  const bool hexDigit = isDigit(key) || (upper >= QLatin1Char('A') && upper <= QLatin1Char('F'));
  if (hexDigit || (ZoneType && upper == QLatin1Char('Z'))) {
    // A lower-case letter is changed, not refused: "a" comes back as "A" and keyPressEvent inserts
    // that. Z counts as a digit only with ZoneType set.
    key = upper;
    return;
  }
  if (isEditingKey(key)) return;
  beep();
  key = QChar();
}

void TPropHexEditor::HandleExit(QObject* sender) {
  TPropStringEditor::HandleExit(sender);
  if (!isBound()) return;
  TPropBase& first = *Prop();
  // A code has exactly its maximum length.
  const int maxLength = first.MaxLength(PropName(), 0);
  // With a maximum of 4, "12A" is refused and "012A" stays.
  if (first.CheckLength(PropName()) && maxLength > 0 && text().size() != maxLength) {
    ShowError(TErrorType::Len);
    end(false);
  }
}

// ---- TPropMemoEditor ----

QString MemoLinesToValue(const QStringList& lines) {
  QString value;
  // Each line gets the marker, the last one included. TextLines drops the empty piece after the
  // final marker, so two lines come back as two.
  for (const QString& line : lines) value += line + QLatin1String(kMemoLineEnd);
  return value;
}

QStringList MemoValueToLines(const QString& value) {
  // A copy, because replace changes the string in place.
  QString text = value;
  return TextLines(text.replace(QLatin1String(kMemoLineEnd), QStringLiteral("\n")));
}

TPropMemoEditor::TPropMemoEditor(QWidget* parent) : TPropBaseEditor(parent) {
  // The box takes no typing of its own; the value is edited in the dialog that a double click
  // opens.
  setReadOnly(true);
  setText(QStringLiteral("(Memo)"));
}

void TPropMemoEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  guarded("comment dialog", [this] { EditInDialog(); });
  e->accept();
}

void TPropMemoEditor::EditInDialog() {
  if (!isBound()) return;
  TPropBase& first = *Prop();
  TFormMemo form;
  form.setWindowTitle(TranslateString(first.DisplayDesc(PropName())));
  form.setLines(MemoValueToLines(first.GetPropValue(PropName())));
  // Only OK writes. The dialog shows the first object's text, but the result goes into all bound
  // objects.
  if (form.exec() == QDialog::Accepted) CommitValue(PropName(), MemoLinesToValue(form.lines()));
}

// ---- TPropCIDEditor ----

bool TPropCIDEditor::ValidateLength(bool showErr) {
  // Checks length, range and duplicates, more than the base version does. With showErr false it
  // only answers, which lets HandleKeyUp ask after each key without disturbing the typing.
  fShowErr = showErr;
  if (!isBound()) return true;
  TPropBase& first = *Prop();
  const QString code = text();
  if (first.CheckLength(PropName()) &&
      (code.size() > first.MaxLength(PropName(), 0) || code.size() < first.MinLength(PropName()))) {
    if (showErr) {
      ShowError(TErrorType::Len);
      end(false);
    }
    return false;
  }
  if (first.CheckMinMax(PropName())) {
    bool isNumber = false;
    // Leading zeros count for the length but not for the range: "0012" has four characters and is
    // compared as 12.
    int value = code.toInt(&isNumber);
    if (!isNumber) value = 0;
    if (value < first.MinValue(PropName())) {
      if (showErr) ShowError(TErrorType::MinVal);
      return false;
    }
    if (value > first.MaxValue(PropName())) {
      if (showErr) ShowError(TErrorType::MaxVal);
      return false;
    }
  }
  // Asked last, so the search for duplicates runs only for a code that passed the other checks.
  if (first.CheckDuplicate(PropName()) && first.IsDuplicate(PropName(), code)) {
    if (showErr) ShowError(TErrorType::Dup);
    return false;
  }
  return true;
}

void TPropCIDEditor::HandleKeyUp(QObject*, int& key, Qt::KeyboardModifiers) {
  // Escape takes the code back to what it was when the editor was opened.
  if (key == Qt::Key_Escape) {
    revertToOldValue();
    return;
  }
  // Unfinished codes are passed over silently: with a length of exactly 4, the releases after "1",
  // "12" and "123" store nothing here, and "1234" goes in if it passes the other checks.
  if (ValidateLength(false)) commitText();
}

void TPropCIDEditor::HandleKeyPress(QObject*, QChar& key) {
  if (isDigit(key)) {
    // The code as it was before this digit.
    commitText();
    return;
  }
  if (isEditingKey(key) || key == QChar(kEnter)) return;
  beep();
  key = QChar();
}

void TPropCIDEditor::HandleExit(QObject*) {
  // A failed check has already restored the old values through ShowError, so the refused code must
  // not be written after it.
  if (ValidateLength(true)) commitText();
}
