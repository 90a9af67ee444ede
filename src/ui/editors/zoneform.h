#pragma once

// TFormZone, the zone editor of an addressable panel: puts input devices into zones, one zone
// per device element, and edits each zone's name, type, message lines, coder settings and
// event notifications. The output half of the relation window is not used here.

#include "ui/editors/baserelationform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TFormEventNotification;
class TPropFrameCoder;
class TPropVexoZone;

class TFormZone : public TFormBaseRelation {
 public:
  explicit TFormZone(QWidget* parent = nullptr);
  ~TFormZone() override;

  // The zone being edited; nullptr when none is current.
  TPropVexoZone* CurrentZone() const;

  QComboBox* cbxZoneType = nullptr;
  QLineEdit* edtMessageLine1 = nullptr;
  QLineEdit* edtMessageLine2 = nullptr;
  QLabel* lblZoneValue = nullptr;
  QWidget* pnlEventNotifications = nullptr;
  TPropFrameCoder* fCoder = nullptr;
  TFormEventNotification* EventNotification = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

  TRelationKind RelationKind() const override { return TRelationKind::rkZone; }
  void AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates, bool AsOutput) override;
  void FillSourceLists(bool Inputs, bool Outputs) override;
  void SetRelationNum(int Value) override;
  void AddSelectedMembers(QTreeWidget* SourceList) override;
  int RelationCount() override;
  void InitializeView() override;
  void SetReadOnly(bool Value) override;
  void FillRelationList() override;
  TRelationNaming RelationNaming(int number) override;
  bool OffersDevice(TPropDevice& device) override;
  void SaveState() override;

 private:
  void zoneTypeChosen(int index);
  void multiSelect();
  // Shows the page of the current zone's property in the help pane beside the main inspector.
  void showZoneHelp(const QString& propName);

  bool fLoading = false;  // the zone's values are being shown: no write-back
  QMetaObject::Connection fFocusWatch;
};
