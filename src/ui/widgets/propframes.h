#pragma once

// Frames that edit a value spread over several properties, built from the in-place editors:
// the four coder digits, an IP address or subnet mask in four octets, and the IP reporting
// accounts of an event notification. They pass the editors' binding on: writing Prop binds
// one object, AddProps the caller's list.

#include <QFrame>
#include <QString>
#include <array>
#include <functional>

#include "ui/widgets/propeditor.h"

class QLabel;
class QToolButton;
class QWidget;

using TOnValidate = std::function<bool(QObject* sender)>;
using TIsDuplicate = std::function<bool(QObject* sender)>;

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

// An IP address or subnet mask held in four integer properties named by the host.
class TPropFrameIP : public QFrame {
 public:
  explicit TPropFrameIP(QWidget* parent = nullptr);
  ~TPropFrameIP() override;

  TPropBase* Prop() const { return fProp; }
  void setProp(TPropBase* prop);
  void AddProps(const TPropList& aCompList, const QString& aPropName);
  // Leaving the frame: OnValidate refusing the four octets shows "Invalid Subnet Mask" and
  // restores them all.
  virtual void HandleExit(QObject* sender);

  std::array<TPropIntegerEditor*, 4> edCoders{};
  QString PropName1, PropName2, PropName3, PropName4;
  TEditorNotify OnMoveUp;
  TEditorNotify OnMoveDown;
  TOnValidate OnValidate;
  // Attached by hosts that test for duplicate addresses; the frame itself does not ask it.
  TIsDuplicate IsDuplicate;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::array<QString, 4> propNames() const;
  void focusChanged(QWidget* old, QWidget* now);

  std::array<QWidget*, 3> fDots{};
  TPropBase* fProp = nullptr;
  const TPropList* fProps = nullptr;
  QMetaObject::Connection fFocusWatch;
};

// The IP reporting accounts 1 to 8 of an event notification: eight toggle buttons and the
// property IP_Account as text, kept canonical: the pressed numbers ascending, separated by
// ",", or "None".
class TPropFrameIPAccounts : public QFrame {
 public:
  explicit TPropFrameIPAccounts(QWidget* parent = nullptr);

  TPropBase* Prop() const { return fProp; }
  void setProp(TPropBase* prop);
  void AddProps(const TPropList& aCompList, const QString& aPropName);

  // The first pressed account, 1 when none is.
  int SelectedValue() const;
  // A text change: the buttons follow the digits of the text and the text becomes canonical.
  void ProcessOnChange(QObject* sender);
  // Enter confirms, Esc brings back the text of binding time; both close the selection.
  void ProcessOnKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
  void SpeedButton1Click(int tag);
  // The confirm button: buttons synchronised, selection closed.
  void ValidateClick();
  void BitBtn1Click();

  TPropStringEditor* fPropStringEditor;
  QToolButton* BitBtn1;
  QWidget* Panel1;
  std::array<QToolButton*, 8> fSBIPAddress{};
  // Called when the user closes the selection; the host hides the frame.
  TEditorNotify OnCustomExit;
  bool isSpeedButtonClicked = false;
  QString oldIPAddress;

 private:
  void SyncButtons();
  QString BuildAccountText() const;
  void ToggleAccount(int tag);
  void attachEvents();

  TPropBase* fProp = nullptr;
  const TPropList* fProps = nullptr;
  bool fSyncing = false;
};
