/*
 * Binds a text box to properties and keeps text and stored value in step. Binding shows the first
 * old value and keeps its stored form as the text for Esc; each key release then writes the
 * current text through CommitValue. The phone editor replaces only the two conversions, StoredText
 * and ShowStoredText, which must agree on one layout, position by position.
 */
#include "ui/widgets/propmaskeditor.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "model/properties/propbase.h"

namespace {

// The telephone mask: literals, then a position for each digit; '9' marks an optional one.
constexpr const char* kPhoneLayout = "(999)000-0000";

bool isMaskDigit(QChar c) { return c == QLatin1Char('9') || c == QLatin1Char('0'); }

}  // namespace

TPropMaskEditor::TPropMaskEditor(QWidget* parent) : TPropBoundEditor<QLineEdit>(parent) {}

void TPropMaskEditor::Bound() {
  ShowStoredText(OldValues.value(0));
  // Read back after showing, so Esc restores the value in the form the mask gives it.
  OldValue = StoredText();
  end(false);
  if (isVisible() && isEnabled()) setFocus();
}

void TPropMaskEditor::CommitValue(const QString&, const QString& aValue) {
  fBinding.commit(aValue);
}

void TPropMaskEditor::HandleKeyDown(int& key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Up && OnMoveUp) OnMoveUp(this);
  if (key == Qt::Key_Down && OnMoveDown) OnMoveDown(this);
}

void TPropMaskEditor::HandleKeyUp(int& key, Qt::KeyboardModifiers) {
  if (!Prop()) return;
  // Esc goes on to the commit below, which writes the restored text over what earlier key releases
  // stored.
  if (key == Qt::Key_Escape) ShowStoredText(OldValue);
  try {
    CommitValue(PropName(), StoredText());
  } catch (...) {
    ShowStoredText(OldValue);
    throw;
  }
}

void TPropMaskEditor::keyPressEvent(QKeyEvent* e) {
  int key = e->key();
  HandleKeyDown(key, e->modifiers());
  // A handler sets the key to 0 to keep it from the line edit.
  if (key == 0) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void TPropMaskEditor::keyReleaseEvent(QKeyEvent* e) {
  if (!e->isAutoRepeat()) {
    int key = e->key();
    guarded("writing the text", [&] { HandleKeyUp(key, e->modifiers()); });
  }
  QLineEdit::keyReleaseEvent(e);
}

void TPropMaskEditor::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  HandleExit();
}

// ---- TPropPhoneEditor ----

TPropPhoneEditor::TPropPhoneEditor(QWidget* parent) : TPropMaskEditor(parent) {
  // Qt's mask letters: '0' an optional digit, '9' a required one.
  QString qtMask = QString::fromLatin1(kPhoneLayout);
  // One pass with else-if: two successive replacements would turn swapped characters back.
  for (QChar& c : qtMask) {
    if (c == QLatin1Char('9')) {
      c = QLatin1Char('0');
    } else if (c == QLatin1Char('0')) {
      c = QLatin1Char('9');
    }
  }
  setInputMask(qtMask + QStringLiteral(";_"));
}

QString TPropPhoneEditor::StoredText() const {
  // displayText keeps unfilled positions, so its indexes match the layout; text() drops them and
  // later digits would shift.
  const QString shown = displayText();
  const QString layout = QString::fromLatin1(kPhoneLayout);
  QString stored;
  bool anyDigit = false;
  for (qsizetype i = 0; i < layout.size(); ++i) {
    if (!isMaskDigit(layout.at(i))) {
      stored += layout.at(i);
      continue;
    }
    const QChar c = i < shown.size() ? shown.at(i) : QChar();
    if (c.isDigit()) {
      stored += c;
      anyDigit = true;
    } else {
      stored += QLatin1Char(' ');
    }
  }
  return anyDigit ? stored : QString();
}

void TPropPhoneEditor::ShowStoredText(const QString& value) {
  // The digits of the value go into the digit positions in turn; a blank keeps its position.
  const QString layout = QString::fromLatin1(kPhoneLayout);
  // A value as long as the layout is read by position: "(   )123-4567" keeps its area code blank.
  // Otherwise digits fill from the left, so "5551234567" shows as (555)123-4567.
  const bool laidOut = value.size() == layout.size();
  QString shown;
  qsizetype next = 0;
  for (qsizetype i = 0; i < layout.size(); ++i) {
    if (!isMaskDigit(layout.at(i))) {
      shown += layout.at(i);
      continue;
    }
    if (laidOut) {
      shown += value.at(i).isDigit() ? value.at(i) : QLatin1Char(' ');
      continue;
    }
    while (next < value.size() && !value.at(next).isDigit()) ++next;
    shown += next < value.size() ? value.at(next++) : QLatin1Char(' ');
  }
  setText(shown);
}
