#pragma once

// A frame of in-place editors for a value spread over several properties. It passes the
// editors' binding on: writing Prop binds one object, AddProps the caller's list.

#include <QFrame>
#include <QString>
#include <array>

#include "ui/widgets/propeditor.h"

class QLabel;

// Fields of the coder and IP frames are this wide.
constexpr int kFrameFieldWidth = 25;

// Coder1 to Coder4 in four integer fields. A zero ends the code: no field after a zero may
// hold another number (3-5-0-0 passes, 3-0-5-0 does not).
class TPropFrameCoder : public QFrame {
 public:
  explicit TPropFrameCoder(QWidget* parent = nullptr);

  TPropBase* Prop() const { return fProp; }
  // Binds the four fields to one object (nullptr: unbinds them) and arms the test on changes
  // until the focus first leaves a field.
  void setProp(TPropBase* prop);
  // Binds the four fields to the caller's list; the rule is then tested on changes only.
  void AddProps(const TPropList& aCompList, const QString& aPropName);

  // The rule over the four fields: an empty field becomes "0"; a number after a zero is
  // refused with a message, that field restored and InvalidIndex set to the zero field.
  bool ValidateCoders(bool showMessage = true);
  // Exit of any field: every field's own exit processing, then the rule.
  void ProcessOnExit(QObject* sender);
  // A change: the rule, once all four fields hold text.
  void ProcessOnChange(QObject* sender);
  // Tab, Shift+Tab and Enter move between the fields; Up and Down ask the host.
  void ProcessOnKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);

  std::array<TPropIntegerEditor*, 4> edCoders{};
  std::array<QLabel*, 3> lblDashes{};
  TEditorNotify OnMoveUp;
  TEditorNotify OnMoveDown;
  // The zero field (1 to 4) of the last failed test, -1 when it passed.
  int InvalidIndex = -1;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void InitializeEditors();
  void attachEvents(int k, bool withChange);
  void afterTest(bool passed);
  int focusedField() const;

  std::array<TEditorNotify, 4> fOrigOnExit{};
  TPropBase* fProp = nullptr;
  const TPropList* fProps = nullptr;
  bool fTesting = false;  // stops a test from re-entering itself
};
