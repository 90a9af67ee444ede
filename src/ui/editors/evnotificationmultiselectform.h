#pragma once

// TFormEvNotificationMultiSelect, the dialog that edits the event notifications of many
// zones, correlation groups or system events of a panel at once. With one row selected the
// grid edits that row's own notifications; with several rows it shows one combined set in
// which every setting that differs between the rows is marked, and Apply (or Close) writes
// the unmarked settings into every selected row.

#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "model/properties/propenums.h"
#include "ui/editors/eventnotificationform.h"

class QPushButton;
class QTreeWidget;
class TPropNotification;
class TPropVexoEvent;
class TVexoPanel;

enum class TRelationListType { rltSystemEvent, rltCorrelation, rltZone };

class TFormEvNotificationMultiSelect : public QDialog {
 public:
  // Opens the dialog for the panel's zones, correlation groups or events with row RelationID
  // (from 0; -1 none) selected; the user's type decides whether it may change anything.
  // Returns the dialog's result.
  static int ShowForm(TVexoPanel* aVexoPanel, TRelationListType aRelationListType, int RelationID,
                      TAuthority user);

  // Whether a system event with this ID is listed on a panel of that many loops and NACs.
  static bool EventListed(int id, int loops, int nacs);
  // The panel's events the dialog lists, in their order.
  static std::vector<TPropVexoEvent*> ListedEvents(TVexoPanel& panel);
  // The row of an event among them; -1 when it is not listed.
  static int EventRow(TVexoPanel& panel, const TPropVexoEvent* event);
  // A new notification with A's event and B's four settings, each marked when A and B differ
  // in it or B already carries its mark.
  static std::unique_ptr<TPropNotification> MergeNotification(TPropNotification& A,
                                                              TPropNotification& B);

  TFormEvNotificationMultiSelect(TVexoPanel* aVexoPanel, TRelationListType aRelationListType,
                                 TAuthority user, QWidget* parent = nullptr);
  ~TFormEvNotificationMultiSelect() override;

  // Writes the unmarked settings of the shown notifications into every selected row.
  void ApplyToSelected();
  // Whether Apply would change a selected row: a combined setting edited since it was shown.
  bool HasUnappliedChanges() const;
  // Closing by the title bar or Escape loses nothing: changes not yet applied are offered
  // first (Yes applies them, No drops them, Cancel stays).
  void reject() override;
  // The question asked when the window is closed (title-bar button or Escape) with changes
  // not yet applied.
  static constexpr const char* kApplyQuestion =
      "Apply the changes made to the selected rows before closing?";
  // The notification list of a row.
  TNotificationList RowNotifications(int row) const;

  QTreeWidget* lvRelations;
  QWidget* pnlEventNotifications;
  QPushButton* btnSave;
  QPushButton* btnClose;
  TFormEventNotification* EventNotification;
  TRelationListType RelationListType;
  TVexoPanel* VexoPanel;

 protected:
  // Escape in a cell editor undoes that edit and leaves the window open.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void FillRelations();
  void selectionChanged();
  void lvRelationsSelectItem(int row);
  void MergeWithRelation(int row);
  void MergeSelectedEvents();
  void bindShown(const TNotificationList& list);
  QList<int> selectedRows() const;
  TPropNotification* keep(std::unique_ptr<TPropNotification> merged);
  // Visits every setting Apply copies: the row's notification, the setting's name and the
  // shown value; the visit returns false to stop.
  template <typename Visit>
  void forEachApplied(Visit&& visit) const;

  // The notifications the merges made; freed with the dialog.
  std::vector<std::unique_ptr<TPropNotification>> fMerged;
  QSet<int> fSelected;
  QStringList MergedEventNames;
  // The panel's objects about to go: the dialog closes as its Close button closes it (what it
  // shows applied). Heard before the grid it made.
  std::optional<PanelObjectsNotice::Listener> fPanelObjectsGo;
};
