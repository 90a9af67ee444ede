#pragma once

// TFormUserKeys, the editor of an addressable panel's two user keys: each key's function and
// the correlation groups it acts on. The members here are groups, not devices: the available
// list shows the panel's 199 groups and the member list those of the selected key, for a
// Disable key with each group's option ("Members", "Group" or both). The output halves, the
// filters and the relation drop-down of the relation window are not used.

#include "ui/editors/baserelationform.h"

class QComboBox;
class QToolButton;
class TPropUserKey;
class TPropVexoCorrelation;

class TFormUserKeys : public TFormBaseRelation {
 public:
  explicit TFormUserKeys(QWidget* parent = nullptr);
  ~TFormUserKeys() override;

  // The key being edited (1 or 2); nullptr when none is current.
  TPropUserKey* CurrentKey() const;
  // The member row's group number (200: all latched outputs).
  static int RowGroup(QTreeWidgetItem* row);

  QToolButton* sbUserKey1 = nullptr;
  QToolButton* sbUserKey2 = nullptr;
  QComboBox* cbxUserKeyFunction = nullptr;
  QComboBox* cbxKeyOption = nullptr;

  static constexpr int kOptionColumn = 2;
  static constexpr int kOptionWidth = 130;
  static constexpr int kGroupImage = 17;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  TRelationKind RelationKind() const override { return TRelationKind::rkUserKey; }
  void AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates, bool AsOutput) override;
  void FillSourceLists(bool Inputs, bool Outputs) override;
  void SetRelationNum(int Value) override;
  void AddSelectedMembers(QTreeWidget* SourceList) override;
  void RemoveSelectedMembers(QTreeWidget* MemberList) override;
  int RelationCount() override;
  void InitializeView() override;
  void SetReadOnly(bool Value) override;
  void FillRelationList() override;
  void SaveState() override;
  // The lists hold correlation groups: the hint names the shown columns of the group's row.
  QString HoverHint(QTreeWidget* list, QTreeWidgetItem* item) const override;

 private:
  // A group's row; with Placeholder a blank row standing for all latched outputs. Nothing is
  // added when CheckDuplicates finds the group in View already.
  QTreeWidgetItem* AddGroupItem(QTreeWidget* View, TPropVexoCorrelation* Group,
                                bool CheckDuplicates, bool Placeholder);
  void EnableKeyItems(bool Enable);
  void RemoveAllKeyItems();
  void RemoveRows(const QList<QTreeWidgetItem*>& rows);
  void SetKeyEnabled(bool Value);
  void SetUnlatchAll();
  void SetAllOptionsMembers();
  void ShowOptionColumn(bool Visible);
  void functionChosen(int index);
  void keyOptionChosen(int index);
  void placeOptionEditor();
  void hideOptionEditor();
  void memberListLeft();
  TUserKeyFunction shownFunction() const;

  int fPrevFunction = 0;     // the selector's choice before the current one
  bool fItemsEnabled = false;
  bool fShownOnce = false;
  QTreeWidgetItem* fOptionRow = nullptr;  // the row the option editor stands over
  std::array<QObject*, 2> fWatchers{};    // the focus watchers of the member list and option editor
};
