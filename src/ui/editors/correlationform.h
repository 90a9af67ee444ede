#pragma once

// TFormCorrelation, the correlation-group editor of an addressable panel: ties inputs
// (detectors, input modules, zones, system events) to outputs (output modules, relay and
// sounder bases, NACs) in the 199 groups, and edits each group's name, activation count, delay,
// in-suite signal silence, the Reset event's option and the group's event notifications. The
// rules for releasing modules are enforced on every addition.

#include "ui/editors/baserelationform.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class TFormEventNotification;
class TMavroSpinEdit;
class TPropVexoCorrelation;

class TFormCorrelation : public TFormBaseRelation {
 public:
  explicit TFormCorrelation(QWidget* parent = nullptr);
  ~TFormCorrelation() override;

  // The group being edited; nullptr when none is current.
  TPropVexoCorrelation* CurrentCorrelation() const;
  // The chosen reset option: -1 none, 0 "Activate", 1 "Restore".
  int ResetOptionIndex() const;

  TMavroSpinEdit* edtActivationCount = nullptr;
  TMavroSpinEdit* edtDelay = nullptr;
  QCheckBox* chkISSignalSilence = nullptr;
  QGroupBox* grpResetOption = nullptr;
  QRadioButton* rbResetActivate = nullptr;
  QRadioButton* rbResetRestore = nullptr;
  QWidget* pnlEventNotificationsMain = nullptr;
  TFormEventNotification* EventNotification = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

  TRelationKind RelationKind() const override { return TRelationKind::rkCorrelation; }
  void AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates, bool AsOutput) override;
  void SetRelationNum(int Value) override;
  void AddSelectedMembers(QTreeWidget* SourceList) override;
  void RemoveSelectedMembers(QTreeWidget* MemberList) override;
  int RelationCount() override;
  void InitializeView() override;
  void SetReadOnly(bool Value) override;
  void FillRelationList() override;
  TRelationNaming RelationNaming(int number) override;
  void ShowRelationList(bool Visible) override;
  QString GetDuplicateText(TPropBase* Obj) override;
  void SaveState() override;

 private:
  void SetResetOptionIndex(int index);
  void ShowResetOption(bool Visible);
  bool ResetEventIsInput();
  void UpdateMaxActivationCount();
  void resetOptionChosen();
  void activationCountChanged();
  void delayChanged();
  void inSuiteClicked();
  void multiSelect();
  void warnInSuite();

  QButtonGroup* fResetButtons = nullptr;
  bool fLoading = false;  // the group's values are being shown: no handler runs
  bool fShownOnce = false;
};
