#pragma once

// The in-place drop-down list of an enumeration property. Its items are the enumeration's
// values in display form, as the first bound object offers them (sorted or not, hidden values
// left out), translated. Every pick is written at once into every bound object; lowering the
// number of loops asks first.

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/widgets/propbinding.h"

// Translates a text shown to the user.
using TOnTranslate = std::function<QString(const QString& text)>;

class TPropEnumEditor : public TPropBoundEditor<QComboBox> {
 public:
  explicit TPropEnumEditor(QWidget* parent = nullptr);

  // Refills the items from the first object and selects its current value.
  virtual void FillItems();
  // The first object's value as stored.
  virtual QString ReadValue();

  // The user picked the selected item: asks where needed, writes, refills.
  virtual void HandleChange();
  virtual void HandleKeyDown(int& key, Qt::KeyboardModifiers shift);
  // The key released, as the character it types: the first-letter search.
  virtual void HandleKeyUp(QChar typed);
  // Every pick is written at once: nothing is left to do on leaving.
  virtual void HandleExit() {}
  // Selects the next item, after the last the first; writes nothing.
  virtual void HandleDblClick();
  // Selects the next item starting with `letter` after LastSelItm (wrapping) and writes it.
  void SelectByFirstLetter(QChar letter);

  int OldValueIdx = 0;
  QString LastSelItm;

  TNotify OnMoveLeft;
  TNotify OnMoveRight;
  TNotify OnDblClick;
  TOnTranslate OnTranslate;

 protected:
  void Bound() override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QString TranslateItem(const QString& text) const;
  // The item text of a stored value name.
  QString itemTextOf(const QString& valueName);

  bool fFilling = false;
};
