/*
 * Edits one enumeration property through a drop-down list. FillItems builds the rows from the
 * first bound object and stores each value's ordinal as item data. A pick in the list, a typed
 * letter and a double click all end in HandleChange, which turns that ordinal back into a value
 * name, commits it through the binding and refills the list. OldValueIdx keeps the row of the last
 * value a fill could find, so a refused pick can return to it.
 */
#include "ui/widgets/propenumeditor.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <exception>
#include <vector>

#include "foundation/common/prompt.h"
#include "model/properties/propbase.h"

namespace {

constexpr const char* kLoopCountQuestion =
    "Configured data on the loops removed from the project will be permanently lost\n"
    "when the number of enabled loops is decreased from the current configuration.\n\n"
    "Are you sure you want to proceed?";

// Null when the object lacks the property or the property has no enumeration, so callers test the
// result before using it.
const EnumType* enumerationOf(TPropBase& object, const QString& propName) {
  const TPropDesc* desc = object.Props().find(propName);
  return desc ? desc->enumeration : nullptr;
}

// Upper case makes the letter search ignore case. An empty text gives a null QChar, which matches
// no typed letter or digit.
QChar firstLetter(const QString& text) { return text.isEmpty() ? QChar() : text.at(0).toUpper(); }

}  // namespace

TPropEnumEditor::TPropEnumEditor(QWidget* parent) : TPropBoundEditor<QComboBox>(parent) {
  setEditable(false);
  OnDblClick = [this](QObject*) { HandleDblClick(); };
  // QComboBox emits activated for a choice by the user, not for setCurrentIndex. Code that selects
  // a row itself therefore has to call HandleChange too.
  connect(this, &QComboBox::activated, this, [this] {
    if (!fFilling) guarded("writing the pick", [this] { HandleChange(); });
  });
  // The open list is a widget of its own and receives the keys while it is shown, so eventFilter
  // has to watch it.
  view()->installEventFilter(this);
}

void TPropEnumEditor::Bound() {
  // Reset before the fill, because FillItems leaves OldValueIdx alone when the stored value has no
  // row. The row of an earlier binding would otherwise survive.
  OldValueIdx = 0;
  LastSelItm.clear();
  FillItems();
  OldValue = currentText();
}

QString TPropEnumEditor::TranslateItem(const QString& text) const {
  return OnTranslate ? OnTranslate(text) : text;
}

QString TPropEnumEditor::itemTextOf(const QString& valueName) {
  return TranslateItem(Prop()->DisplayValue(PropName(), valueName));
}

QString TPropEnumEditor::ReadValue() { return Prop() ? Prop()->GetPropValue(PropName()) : QString(); }

void TPropEnumEditor::FillItems() {
  if (!Prop()) return;
  TPropBase& first = *Prop();
  struct Item {
    QString text;
    int ordinal;
  };
  std::vector<Item> items;
  if (const EnumType* type = enumerationOf(first, PropName())) {
    for (int ordinal = 0; ordinal < type->count(); ++ordinal) {
      const QString name = type->valueName(ordinal);
      if (name.isEmpty() || first.IsEnumHidden(PropName(), name)) continue;
      // Hidden values and sorting break the match between row and ordinal, so the ordinal travels
      // with the text. With ordinal 0 hidden, row 0 holds ordinal 1.
      items.push_back({itemTextOf(name), ordinal});
    }
  }
  if (first.IsSorted(PropName())) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
  }
  fFilling = true;
  clear();
  for (const Item& item : items) addItem(item.text, item.ordinal);
  // A stored value that is hidden is not found: the index is -1, the box shows no selection and
  // OldValueIdx keeps its former row.
  const int current = findText(itemTextOf(ReadValue()), Qt::MatchExactly);
  setCurrentIndex(current);
  if (current >= 0) OldValueIdx = current;
  fFilling = false;
}

void TPropEnumEditor::HandleChange() {
  if (!Prop()) return;
  const int selected = currentIndex();
  if (selected < 0) return;
  // Item texts compared as texts: "2" sorts before "3".
  if (PropName() == QLatin1String("Number_of_Loops") && itemText(OldValueIdx) > itemText(selected) &&
      !prompt().confirm(QString::fromLatin1(kLoopCountQuestion))) {
    // OldValueIdx still names the row of the last fill, since selecting a row does not change it.
    // Nothing has been written yet, so moving the selection back is enough.
    setCurrentIndex(OldValueIdx);
    return;
  }
  const EnumType* type = enumerationOf(*Prop(), PropName());
  if (!type) return;
  const QString name = type->valueName(itemData(selected).toInt());
  try {
    fBinding.commit(Prop()->Value(PropName(), name));
  } catch (...) {
    // After a failed write the box would still show the refused pick. Refilling reads the stored
    // value again before the error goes on to the caller.
    FillItems();
    throw;
  }
  // A written value may hide or offer other values.
  FillItems();
}

// The key is passed by reference so that an override can set it to 0, which makes event and
// keyPressEvent stop there. This version leaves it unchanged, so normal Tab handling follows the
// move.
void TPropEnumEditor::HandleKeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (key != Qt::Key_Tab) return;
  const TNotify& move = (shift & Qt::ShiftModifier) ? OnMoveLeft : OnMoveRight;
  if (move) move(this);
}

void TPropEnumEditor::HandleKeyUp(QChar typed) {
  if (typed.isLetterOrNumber()) SelectByFirstLetter(typed);
}

void TPropEnumEditor::SelectByFirstLetter(QChar letter) {
  if (!Prop() || count() == 0) return;
  const QChar wanted = letter.toUpper();
  if (LastSelItm.isEmpty()) LastSelItm = currentText();
  const auto startsWith = [&](int i) { return firstLetter(itemText(i)) == wanted; };
  int found = -1;
  if (firstLetter(LastSelItm) != wanted) {
    // The list's own choice: the first item with that letter.
    for (int i = 0; i < count() && found < 0; ++i) {
      if (startsWith(i)) found = i;
    }
  } else {
    // With the items Off, On, Open and LastSelItm "On", the letter O starts at row 1, skips "On"
    // itself and finds "Open". A LastSelItm that is no longer listed gives -1, raised to 0 to
    // search from the top.
    const int from = std::max(0, findText(LastSelItm, Qt::MatchExactly));
    for (int i = from; i < count() && found < 0; ++i) {
      if (startsWith(i) && itemText(i) != LastSelItm) found = i;
    }
    // Wraps to the first match: from "Open" the search returns to "Off". A sole match finds itself
    // again.
    for (int i = 0; i < count() && found < 0; ++i) {
      if (startsWith(i)) found = i;
    }
  }
  if (found < 0) return;
  setCurrentIndex(found);
  HandleChange();
}

void TPropEnumEditor::HandleDblClick() {
  if (count() == 0 || !Prop()) return;
  // The next value is picked as a click in the list picks it: stored at once, not only shown.
  setCurrentIndex(currentIndex() + 1 < count() ? currentIndex() + 1 : 0);
  guarded("writing the pick", [this] { HandleChange(); });
}

bool TPropEnumEditor::event(QEvent* e) {
  // Tab reaches the key-down handler before it moves the focus.
  if (e->type() == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(e);
    // Qt usually reports Shift+Tab as Key_Backtab. It is turned into Tab with Shift so that
    // HandleKeyDown has one form to test.
    if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
      int key = Qt::Key_Tab;
      Qt::KeyboardModifiers shift = keyEvent->modifiers();
      if (keyEvent->key() == Qt::Key_Backtab) shift |= Qt::ShiftModifier;
      HandleKeyDown(key, shift);
      if (key == 0) {
        e->accept();
        return true;
      }
    }
  }
  return QComboBox::event(e);
}

bool TPropEnumEditor::eventFilter(QObject* watched, QEvent* e) {
  // Enter in the open list asks the first object to bring its dependants up to date, for the
  // property it was written last.
  if (watched == view() && e->type() == QEvent::KeyPress && OnMoveUp && Prop() &&
      Prop()->OnUpdate) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TPropBase* first = Prop();
      guarded("update", [&] { first->OnUpdate(first, first->CurPropName); });
      return true;
    }
  }
  return QComboBox::eventFilter(watched, e);
}

void TPropEnumEditor::keyPressEvent(QKeyEvent* e) {
  int key = e->key();
  HandleKeyDown(key, e->modifiers());
  if (key == 0) {
    e->accept();
    return;
  }
  // Space and the vertical arrows get these meanings only when a host has set OnMoveUp; otherwise
  // they keep the combo box's own behaviour.
  if (OnMoveUp) {
    switch (key) {
      case Qt::Key_Space:
        showPopup();
        e->accept();
        return;
      case Qt::Key_Up:
        OnMoveUp(this);
        e->accept();
        return;
      case Qt::Key_Down:
        if (OnMoveDown) OnMoveDown(this);
        e->accept();
        return;
      default:
        break;
    }
  }
  const QString typed = e->text();
  if (Prop() && !typed.isEmpty() && typed.at(0).isLetterOrNumber()) {
    // The search runs when the key is released, from the item selected now.
    LastSelItm = currentText();
    // Passing the key on would let the combo box's built-in keyboard search change the selection
    // as well.
    e->accept();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void TPropEnumEditor::keyReleaseEvent(QKeyEvent* e) {
  const QString typed = e->text();
  // Releases made by auto-repeat are ignored, so holding a key down advances the selection once.
  if (Prop() && !e->isAutoRepeat() && !typed.isEmpty()) {
    guarded("writing the pick", [&] { HandleKeyUp(typed.at(0)); });
  }
  QComboBox::keyReleaseEvent(e);
}

void TPropEnumEditor::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  HandleExit();
}

void TPropEnumEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  if (OnDblClick) OnDblClick(this);
  e->accept();
}
