#pragma once

// In-place masked edit boxes: the text typed is written through into every bound object at each
// key release, Esc first puts back the text of binding time.

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/widgets/propbinding.h"

class TPropMaskEditor : public TPropBoundEditor<QLineEdit> {
 public:
  explicit TPropMaskEditor(QWidget* parent = nullptr);

  // Writes the value into every bound object; an object that refuses it keeps its old value.
  virtual void CommitValue(const QString& aPropName, const QString& aValue);

  virtual void HandleKeyDown(int& key, Qt::KeyboardModifiers shift);
  virtual void HandleKeyUp(int& key, Qt::KeyboardModifiers shift);
  virtual void HandleExit() {}

  // The value the text stands for, as stored.
  virtual QString StoredText() const { return text(); }
  // Shows a stored value.
  virtual void ShowStoredText(const QString& value) { setText(value); }

 protected:
  // Shows the first old value, caret at the end, and takes the focus.
  void Bound() override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// A telephone number: an optional three-digit area code in parentheses, three digits, a dash and
// four digits. The parentheses and the dash are part of the stored value ("(555)123-4567");
// an unfilled position is shown as "_" and stored as a blank; a number without any digit is
// stored empty.
class TPropPhoneEditor : public TPropMaskEditor {
 public:
  explicit TPropPhoneEditor(QWidget* parent = nullptr);

  QString StoredText() const override;
  void ShowStoredText(const QString& value) override;
};
