#pragma once

// TFormBaseRelation, the common window of the relation editors of an addressable panel: the
// panel's objects that can take part in relations on the left (available inputs and outputs),
// one relation with its members on the right, chosen from a drop-down list of all relations.
// Membership lives in the member objects' own properties; every addition and removal writes
// them at once, so the window has no save or cancel step.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "model/panels/vexo/relationmembership.h"
#include "model/properties/propenums.h"
#include "ui/widgets/panelobjectsnotice.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMimeData;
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
  // Image indices of the object lists' items.
  static constexpr int kImageDetector = 2;
  static constexpr int kImageModule = 3;
  static constexpr int kImageEvent = 4;
  static constexpr int kImageNAC = 5;
  static constexpr int kImageZone = 6;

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
  // The image index of an object list's item; -1 for none.
  static int ItemImage(QTreeWidgetItem* item);
  // The object an item stands for.
  static TPropBase* ItemObject(QTreeWidgetItem* item);
  // Whether a drag carrying `data` may be dropped on `target`, and the drop itself: the drop
  // adds the selection of the list the drag came from, once the drag has ended.
  bool AcceptsDrop(QTreeWidget* target, const QMimeData* data) const;
  bool DropOn(QTreeWidget* target, const QMimeData* data);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  // Escape in an in-place editor (a notification cell, a property field) undoes that edit and
  // leaves the window open.
  void keyPressEvent(QKeyEvent* event) override;

  // ---- What the editors define ----
  // Which relations the editor edits; it chooses the membership properties a move touches.
  virtual TRelationKind RelationKind() const = 0;
  // Adds Obj to the member inputs (AsInput) and/or outputs (AsOutput) when it is in the
  // current relation by its primary membership.
  virtual void AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates, bool AsOutput);
  virtual void FillSourceLists(bool Inputs, bool Outputs);
  virtual void FillMemberLists();
  virtual void SetRelationNum(int Value);
  virtual void UpdateRelationMark();
  // Puts the selected items of an available list into the current relation.
  virtual void AddSelectedMembers(QTreeWidget* SourceList);
  // Takes the selected items of a member list out of the current relation.
  virtual void RemoveSelectedMembers(QTreeWidget* MemberList);
  // The primary membership (`Zone`, `Correlation_IN1`, `User_Key`) as the editors read and
  // write it: masks as hexadecimal text of at least two digits, written as decimal numbers.
  virtual void SetMembershipText(TPropBase* Obj, const QString& Text);
  virtual void SetMembershipValue(TPropBase* Obj, qint64 Value);
  virtual QString GetMembershipText(TPropBase* Obj);
  // Adds an item for Obj to View and returns it (nullptr when nothing was added). Text names
  // the element of a two-element device (empty: the device itself); ShowBase appends an output
  // detector's base to its description; a Placeholder adds nothing here. CheckDuplicates adds
  // nothing when View holds the same object already (for a device: the same element).
  virtual QTreeWidgetItem* AddMemberItem(QTreeWidget* View, TPropBase* Obj, bool CheckDuplicates,
                                         bool Placeholder, bool ShowBase, const QString& Text);
  virtual int RelationCount() = 0;
  virtual void InitializeView();
  virtual void SetReadOnly(bool Value);
  virtual void FillRelationList() = 0;
  // Gives the current relation a new name: the relation list's row and the relation object
  // (RelationNaming); a blank name is refused with the naming's message.
  virtual bool RenameRelation(const QString& Text);
  struct TRelationNaming {
    TPropBase* relation;          // the object of the relation numbered; nullptr: none
    const char* nameProperty;     // the property that holds its name
    const char* invalidNameText;  // told when the name is blank
  };
  // How relation `number` (1 ...) is named; an editor whose relations cannot be renamed
  // keeps the default, which renames nothing.
  virtual TRelationNaming RelationNaming(int number);
  virtual void ShowRelationList(bool Visible);
  // The second input membership that the correlation editor reads; "0" elsewhere.
  virtual QString GetDuplicateText(TPropBase* Obj);
  // The secondary membership (`SecZone` in the zone editor); "0" elsewhere.
  virtual QString GetSecondaryMembershipText(TPropBase* Obj);
  // Whether a device is offered in the available lists at all.
  virtual bool OffersDevice(TPropDevice& device);
  // The hint of an object list's item under the mouse: the device's fields, one per line.
  virtual QString HoverHint(QTreeWidget* list, QTreeWidgetItem* item) const;
  // Runs when the window closes, before the relation list is emptied.
  virtual void SaveState() {}

  // ---- Shared steps ----
  // Puts the object of an available list's item into the member list it belongs to; the new
  // member item, or nullptr when none was added.
  QTreeWidgetItem* AddToDestination(QTreeWidgetItem* Item);
  void SetSecondaryMembershipValue(TPropBase* Obj, qint64 Value);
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
  // The NACs the lists offer and show (class-A partners left out).
  std::vector<int> OfferedNACs() const;
  // Adds Obj's name to the current relation's member names.
  void AddMemberName(TPropBase* Obj);
  // The relations (1 ... RelationCount) Obj is a member of by any of its memberships.
  QList<int> RelationsOf(TPropBase* Obj);
  void setMark(QTreeWidgetItem* row, int mark);
  // Copies the current relation row's mark to lvSelectedCorr.
  void copySelectedMark();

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
  void widenDescriptionColumn(QTreeWidget* list);
  void splitterMoved();
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool fShown = false;
  bool fRenaming = false;
  QList<int> fSplitterSizes;  // the sizes before the splitter's handle was grabbed
  // The panel's objects about to go: a name being edited is kept and the editor closes (what it
  // changed is already in the objects). Heard before the grids it made.
  std::optional<PanelObjectsNotice::Listener> fPanelObjectsGo;
};
