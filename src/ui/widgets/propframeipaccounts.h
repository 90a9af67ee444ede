#pragma once

// A frame of in-place editors for a value spread over several properties. It passes the
// editors' binding on: writing Prop binds one object, AddProps the caller's list.

#include <QFrame>
#include <QString>
#include <array>

#include "ui/widgets/propeditor.h"

class QToolButton;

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
