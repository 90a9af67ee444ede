#pragma once

// TFormBaseRelation, the common window of the relation editors of an addressable panel: the
// panel's objects that can take part in relations on the left (available inputs and outputs),
// one relation with its members on the right, chosen from a drop-down list of all relations.
// Membership lives in the member objects' own properties; every addition and removal writes
// them at once, so the window has no save or cancel step.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

#include "model/properties/propenums.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TPropBase;
class TPropDevice;
class TVexoPanel;

// The names of the member objects of one relation; they drive the relation list's marks.
class TRelationHelper {
 public:
  QStringList& DeviceList() { return fDeviceList; }
  bool HasDevices() const { return !fDeviceList.isEmpty(); }

 private:
  QStringList fDeviceList;
};

class TFormBaseRelation : public QDialog {
 public:
  explicit TFormBaseRelation(QWidget* parent = nullptr);
  ~TFormBaseRelation() override;

  // Image indices of the relation list: the relation has members, or holds the object
  // selected in one of the object lists.
  static constexpr int kMarkMembers = 7;
  static constexpr int kMarkSelected = 8;

  void setVexoPanel(TVexoPanel* panel) { FVexoPanel = panel; }
  TVexoPanel* VexoPanel() const { return FVexoPanel; }
  int RelationNum() const { return FRelationNum; }
  void setRelationNum(int value) { SetRelationNum(value); }
  bool LoopsSelected(int loopNum) const;
  void SetLoopsSelected(int loopNum, bool selection);
  QString TCDRName;
  // The user's type; Operator and Visitor users get a read-only view.
  TAuthority UserType = TAuthority::Visitor;

  // The name of an object in the member-name lists.
  static QString MemberName(TPropBase* obj);
  // The mark (kMarkMembers, kMarkSelected, or -1 for none) of the relation row showing number.
  int RelationMark(int number) const;
  // The row of relation `number` in the relation list; nullptr when none shows it.
  QTreeWidgetItem* RelationRow(int number) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

  // ---- What the editors define ----
  virtual void AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates, bool AsOutput);
  virtual void FillSourceLists(bool Inputs, bool Outputs);
  virtual void FillMemberLists();
  virtual void SetRelationNum(int Value);
  virtual void UpdateRelationMark();
  virtual void AddSelectedMembers(QTreeWidget* SourceList) = 0;
  virtual void RemoveSelectedMembers(QTreeWidget* MemberList) = 0;
  virtual int RelationCount() = 0;
  virtual void InitializeView();
  virtual void SetReadOnly(bool Value);
  virtual void FillRelationList() = 0;
  virtual bool RenameRelation(const QString& Text) = 0;
  virtual void ShowRelationList(bool Visible);
  // Whether a device is offered among the available inputs at all.
  virtual bool OffersInput(TPropDevice& device);
  // Bits set for relation n in an object's memberships, for the marks.
  virtual bool IsMemberOf(TPropBase* Obj, int relation) = 0;
  // Runs when the window closes, before the relation list is emptied.
  virtual void SaveState() {}

  // ---- Shared steps ----
  // Adds an item for Obj to View; Text names the element of a two-element device (empty: the
  // device itself). Nothing is added when CheckDuplicates finds the same element there.
  QTreeWidgetItem* AddMemberItem(QTreeWidget* View, TPropBase* Obj, bool CheckDuplicates,
                                 const QString& Text);
  // The item of a zone or system event (nothing for other objects); CheckDuplicates adds
  // nothing when the object is in View already.
  QTreeWidgetItem* AddOtherMemberItem(QTreeWidget* View, TPropBase* Obj, bool CheckDuplicates);
  void RebuildRelationMarks();
  void HighlightRelationsOf(TPropBase* Obj);
  void ClearAllSelections();
  void ClearRelationList();
  // The relation row's helper.
  TRelationHelper* HelperOf(QTreeWidgetItem* row) const;
  QTreeWidgetItem* CurrentRelationRow() const;
  bool IsReadOnlyUser() const;
  // The element description of a device entry (two-element devices: Text).
  QString ElementDescription(TPropDevice& device, const QString& Text);
  // The object an item stands for.
  static TPropBase* ItemObject(QTreeWidgetItem* item);
  void setMark(QTreeWidgetItem* row, int mark);

  TVexoPanel* FVexoPanel = nullptr;
  int FRelationNum = 0;
  std::array<bool, 8> FLoopSelected{};

 public:
  // ---- Controls ----
  QTreeWidget* lvSourceInputs = nullptr;
  QTreeWidget* lvSourceOutputs = nullptr;
  QTreeWidget* lvDestinationInputs = nullptr;
  QTreeWidget* lvDestinationOutputs = nullptr;
  QTreeWidget* lvSelectedCorr = nullptr;
  QTreeWidget* lvRelations = nullptr;
  QToolButton* btnExpandList = nullptr;
  QLineEdit* edEditor = nullptr;
  QPushButton* btnAddInput = nullptr;
  QPushButton* btnDeleteInput = nullptr;
  QPushButton* btnAddOutput = nullptr;
  QPushButton* btnDeleteOutput = nullptr;
  QCheckBox* cbxInputDetector = nullptr;
  QCheckBox* cbxInputModule = nullptr;
  QCheckBox* cbxInputEvent = nullptr;
  QCheckBox* cbxInputZone = nullptr;
  QCheckBox* cbxOutputModule = nullptr;
  QCheckBox* cbxOutputNAC = nullptr;
  QCheckBox* cbxRelaySounders = nullptr;
  std::array<QCheckBox*, 6> cbxLoops{};
  QLabel* lblLoop = nullptr;
  QLabel* lblPanelReportingValue = nullptr;
  QPushButton* btnMultiSelectEvents = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* BitBtnClose = nullptr;
  QWidget* pnlRelations = nullptr;   // the upper area: object lists and relation
  QWidget* pnlProperties = nullptr;  // the lower area, filled by the editors
  QSplitter* splBottom = nullptr;

 private:
  void buildControls();
  void relationRowSelected(QTreeWidgetItem* row);
  void startRename();
  void finishRename(bool accept);
  void moveItems(QTreeWidget* list, bool add);
  void loopBoxChanged(int loop, bool checked);
  void objectSelected(QTreeWidget* list);
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool fShown = false;
  bool fRenaming = false;
};
