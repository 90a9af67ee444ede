/*
 * Edits the notifications of several zones, correlations or system events together. A change of
 * the tree's selection runs selectionChanged, which binds to the embedded grid either one object's
 * own notifications or merged copies of those selected. Edits to a single object land in it
 * directly; edits to copies reach the objects only when ApplyToSelected walks the selected rows. A
 * warning mark on a copy means that the objects differ there, and forEachApplied passes over a
 * setting until its mark is gone. The dialog owns the copies through fMerged, and the grid only
 * borrows them.
 */
#include "ui/editors/evnotificationmultiselectform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/dialogkeys.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/rights.h"

namespace {

// The four settings a merge compares and Apply copies, with their marks.
struct Setting {
  const char* name;
  TNotificationProp mark;
};
// Comparing, merging and applying all run over this table. The grid clears marks by its own table
// of the same names: a setting added only here would keep its mark once it differs and would not
// be applied.
constexpr Setting kSettings[] = {{"Printer", TNotificationProp::noPrinter},
                                 {"Telco_Account", TNotificationProp::noTelcoAccount},
                                 {"IP_Account", TNotificationProp::noIPAccount},
                                 {"CID", TNotificationProp::noCID}};

QString valueOf(TPropNotification& notification, const Setting& setting) {
  return notification.GetPropValue(QLatin1String(setting.name));
}

bool differs(TPropNotification& a, TPropNotification& b) {
  for (const Setting& setting : kSettings)
    if (valueOf(a, setting) != valueOf(b, setting)) return true;
  return false;
}

// The item of a row keeps the object whose notifications it lists.
TPropVexoNotifications* ownerOf(QTreeWidgetItem* item) {
  // The downcast relies on FillRelations storing nothing but TPropVexoNotifications objects. A
  // missing item gives nullptr.
  return item ? static_cast<TPropVexoNotifications*>(item->data(1, Qt::UserRole).value<QObject*>())
              : nullptr;
}

}  // namespace

// With one loop the ids 2001 to 2999 are left out, with exactly two NAC zones 7003 and 7004: id
// 2500 is hidden at one loop and listed at two.
bool TFormEvNotificationMultiSelect::EventListed(int id, int loops, int nacs) {
  if (loops == 1 && id >= 2001 && id <= 2999) return false;
  if (nacs == 2 && (id == 7003 || id == 7004)) return false;
  return true;
}

std::vector<TPropVexoEvent*> TFormEvNotificationMultiSelect::ListedEvents(TVexoPanel& panel) {
  const int loops = panel.NumOfLoop();
  const int nacs = panel.NumNACZones();
  std::vector<TPropVexoEvent*> listed;
  for (TPropVexoEvent* event : panel.PropEvents()) {
    bool numeric = false;
    const int id = event->ID().trimmed().toInt(&numeric);
    // An ID that is no number counts as 0, which neither range excludes, so its event is listed.
    if (EventListed(numeric ? id : 0, loops, nacs)) listed.push_back(event);
  }
  return listed;
}

// The position matches the tree's row because FillRelations uses ListedEvents too. If 2001 is left
// out of 1001, 2001, 3001, then 3001 has row 1. A null or unlisted event gives -1, which ShowForm
// takes as no selection.
int TFormEvNotificationMultiSelect::EventRow(TVexoPanel& panel, const TPropVexoEvent* event) {
  const std::vector<TPropVexoEvent*> listed = ListedEvents(panel);
  const auto at = std::find(listed.begin(), listed.end(), event);
  return event && at != listed.end() ? static_cast<int>(at - listed.begin()) : -1;
}

// The arguments are not interchangeable: values come from B, and B's marks are carried on. Printer
// "1" in A and "2" in B gives "2" with a mark; merging that result as B with a third object
// holding "2" keeps the mark. The result is a new object, so editing it leaves A and B alone.
std::unique_ptr<TPropNotification> TFormEvNotificationMultiSelect::MergeNotification(
    TPropNotification& A, TPropNotification& B) {
  auto merged = std::make_unique<TPropNotification>();
  merged->setEvent(A.Event());
  for (const Setting& setting : kSettings) {
    merged->SetPropValue(QLatin1String(setting.name), valueOf(B, setting));
    merged->SetWarning(setting.mark,
                       valueOf(A, setting) != valueOf(B, setting) || B.GetWarning(setting.mark));
  }
  return merged;
}

TFormEvNotificationMultiSelect::TFormEvNotificationMultiSelect(TVexoPanel* aVexoPanel,
                                                               TRelationListType aRelationListType,
                                                               TAuthority user, QWidget* parent)
    : QDialog(parent), RelationListType(aRelationListType), VexoPanel(aVexoPanel) {
  setObjectName(QStringLiteral("FormEvNotificationMultiSelect"));
  setMinimumSize(640, 480);

  lvRelations = new QTreeWidget;
  lvRelations->setObjectName(QStringLiteral("lvRelations"));
  lvRelations->setColumnCount(2);
  lvRelations->setHeaderLabels({QStringLiteral("ID"), TranslateString(QStringLiteral("Description"))});
  lvRelations->setRootIsDecorated(false);
  lvRelations->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvRelations->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvRelations->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvRelations->setAllColumnsShowFocus(true);

  pnlEventNotifications = new QWidget;
  pnlEventNotifications->setObjectName(QStringLiteral("pnlEventNotifications"));
  auto* hostLayout = new QVBoxLayout(pnlEventNotifications);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  EventNotification = new TFormEventNotification(pnlEventNotifications);
  hostLayout->addWidget(EventNotification);

  btnSave = new QPushButton(QStringLiteral("&Apply"));
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setDefault(true);
  btnClose = new QPushButton(QStringLiteral("&Close"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnSave, &QPushButton::clicked, this, [this] { ApplyToSelected(); });
  // Close applies without asking, whereas reject, which Escape leads to, asks first.
  connect(btnClose, &QPushButton::clicked, this, [this] {
    ApplyToSelected();
    done(QDialog::Accepted);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lvRelations, 1);
  layout->addWidget(pnlEventNotifications, 1);
  layout->addLayout(buttons);

  // A user who may not change values sees the settings and changes nothing.
  if (!HasRight(user, TRight::ChangeValues)) {
    // reject and the panel notice below also read this button's state to decide whether anything
    // may be applied.
    btnSave->setEnabled(false);
    pnlEventNotifications->setEnabled(false);
  }
  FillRelations();
  // Connected after the first fill, so filling the tree cannot run selectionChanged.
  connect(lvRelations, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
  fPanelObjectsGo.emplace([this](const TPanelBase* panel) {
    if (!isVisible() || !NoticeConcerns(panel, VexoPanel)) return;
    // The order matters while the objects still exist: the open editor writes into the shown
    // notification, that is applied to the selected rows, and only then does the dialog end.
    EventNotification->HideEditors();
    if (btnSave->isEnabled()) ApplyToSelected();
    done(QDialog::Accepted);
  });
}

TFormEvNotificationMultiSelect::~TFormEvNotificationMultiSelect() {
  // The grid lets go of the merged notifications before they are freed.
  EventNotification->Clear();
}

int TFormEvNotificationMultiSelect::ShowForm(TVexoPanel* aVexoPanel,
                                             TRelationListType aRelationListType, int RelationID,
                                             TAuthority user) {
  TFormEvNotificationMultiSelect dialog(aVexoPanel, aRelationListType, user);
  // RelationID is a row counted from 0; a value outside the list opens the dialog with nothing
  // preselected.
  if (RelationID != -1 && RelationID >= 0 && RelationID < dialog.lvRelations->topLevelItemCount()) {
    QTreeWidgetItem* item = dialog.lvRelations->topLevelItem(RelationID);
    dialog.lvRelations->setCurrentItem(item);
    item->setSelected(true);
  }
  if (QScreen* screen = dialog.screen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  return dialog.exec();
}

void TFormEvNotificationMultiSelect::FillRelations() {
  // Indexed by the numeric value of RelationListType, so the order has to follow that enumeration.
  static const char* const kKinds[] = {"Events", "Correlations", "Zones"};
  setWindowTitle(TranslateString(QStringLiteral("Multi-select Event Notification: ")) +
                 QLatin1String(kKinds[static_cast<int>(RelationListType)]));
  lvRelations->clear();
  // Row numbers remembered from the old content mean nothing for the new one.
  fSelected.clear();
  if (!VexoPanel) return;
  const auto addRow = [this](const QString& id, const QString& description,
                             TPropVexoNotifications* owner) {
    auto* item = new QTreeWidgetItem(lvRelations, {id, description});
    // Stored as QObject*, the type ownerOf asks for before it casts down.
    item->setData(1, Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(owner)));
  };
  // Pads to three digits: 7 becomes "007", and longer numbers stay whole.
  const auto number = [](int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); };
  switch (RelationListType) {
    case TRelationListType::rltZone:
      for (int zone = 1; zone <= VexoPanel->NumZones(); ++zone) {
        TPropVexoZone* object = VexoPanel->GetPropZone(zone);
        addRow(number(zone), object->ZoneName(), object);
      }
      break;
    case TRelationListType::rltCorrelation:
      for (int group = 1; group <= VexoPanel->NumCorrelation(); ++group) {
        // Groups are shown from 1 but fetched from 0, while GetPropZone above takes the zone
        // number as it is.
        TPropVexoCorrelation* object = VexoPanel->GetCorrelation(group - 1);
        addRow(number(group), object->Correlation_Name(), object);
      }
      break;
    case TRelationListType::rltSystemEvent:
      for (TPropVexoEvent* event : ListedEvents(*VexoPanel))
        addRow(event->ID(), TranslateString(event->Event()), event);
      break;
  }
}

// These are the object's own notifications, not copies, so writing to one changes the object. A
// row outside the tree gives an empty list.
TNotificationList TFormEvNotificationMultiSelect::RowNotifications(int row) const {
  TPropVexoNotifications* owner = ownerOf(lvRelations->topLevelItem(row));
  return owner ? NotificationsOf(*owner) : TNotificationList{};
}

// Rows come in tree order, not in the order they were clicked, and the merges and Apply follow
// that order.
QList<int> TFormEvNotificationMultiSelect::selectedRows() const {
  QList<int> rows;
  for (int row = 0; row < lvRelations->topLevelItemCount(); ++row)
    if (lvRelations->topLevelItem(row)->isSelected()) rows << row;
  return rows;
}

// When fMerged grows only the unique_ptrs move, so pointers already handed to the grid stay valid.
TPropNotification* TFormEvNotificationMultiSelect::keep(std::unique_ptr<TPropNotification> merged) {
  fMerged.push_back(std::move(merged));
  return fMerged.back().get();
}

// The signal does not say what changed, so the new selection is compared with fSelected. Going
// from {1, 2} to {1, 2, 5} handles only row 5. With nothing left selected no list is bound and the
// grid keeps the last one.
void TFormEvNotificationMultiSelect::selectionChanged() {
  const QList<int> rows = selectedRows();
  const QSet<int> now(rows.begin(), rows.end());
  bool lost = false;
  for (int row : fSelected)
    if (!now.contains(row)) lost = true;
  // Updated before the calls below, because lvRelationsSelectItem reads the size of fSelected.
  const QSet<int> before = std::exchange(fSelected, now);
  for (int row : rows)
    if (!before.contains(row)) lvRelationsSelectItem(row);
  // The combined events follow the rows still selected.
  if (lost && RelationListType == TRelationListType::rltSystemEvent && rows.size() > 1)
    MergeSelectedEvents();
  // Going from {1, 2} to {1}, row 1 is not new and the loop skipped it, so the merged copies would
  // stay in place of its own notifications.
  if (rows.size() == 1 && lost && before.contains(rows.first())) {
    // One row is left of several: it is edited on its own again.
    lvRelationsSelectItem(rows.first());
  }
  EventNotification->Repaint();
}

void TFormEvNotificationMultiSelect::lvRelationsSelectItem(int row) {
  if (fSelected.size() == 1) {
    EventNotification->show();
    bindShown(RowNotifications(row));
  } else if (RelationListType == TRelationListType::rltSystemEvent) {
    MergeSelectedEvents();
  } else {
    MergeWithRelation(row);
  }
  EventNotification->Repaint();
}

void TFormEvNotificationMultiSelect::bindShown(const TNotificationList& list) {
  // AddProps appends, and only the first list after Clear is shown; without this call the old list
  // would stay on screen. An empty list is not bound, as it would take that first place.
  EventNotification->Clear();
  if (!list.isEmpty()) EventNotification->AddProps(list);
}

// Joins one more row to what is shown, which may already be a merge of earlier rows. Events are
// matched by name and keep the shown order; an event missing from either side drops out, so the
// result holds only common events.
void TFormEvNotificationMultiSelect::MergeWithRelation(int row) {
  const TNotificationList shown = EventNotification->GetNotificationsList();
  const TNotificationList other = RowNotifications(row);
  if (shown.isEmpty() || other.isEmpty()) {
    EventNotification->Clear();
    return;
  }
  TNotificationList merged;
  for (TPropNotification* s : shown) {
    for (TPropNotification* t : other) {
      if (t->Event() != s->Event()) continue;
      // The shown notification goes in as B, so its values win and its earlier marks survive.
      merged << keep(MergeNotification(*t, *s));
      break;
    }
  }
  bindShown(merged);
}

void TFormEvNotificationMultiSelect::MergeSelectedEvents() {
  MergedEventNames.clear();
  const TNotificationList shown = EventNotification->GetNotificationsList();
  if (shown.isEmpty()) return;
  const QList<int> rows = selectedRows();
  TNotificationList merged;
  // The first pass takes events whose settings differ from those shown, each name once, with the
  // shown values and marks on the differences. These come first in the grid.
  for (int row : rows) {
    for (TPropNotification* d : shown) {
      for (TPropNotification* n : RowNotifications(row)) {
        if (n->Event() != d->Event() || !differs(*n, *d) || MergedEventNames.contains(n->Event()))
          continue;
        merged << keep(MergeNotification(*n, *d));
        MergedEventNames << n->Event();
      }
    }
  }
  // The second pass adds every event name not yet taken, from the first selected row that has it.
  // Unlike MergeWithRelation this keeps events that only some rows contain.
  for (int row : rows) {
    for (TPropNotification* n : RowNotifications(row)) {
      if (MergedEventNames.contains(n->Event())) continue;
      // Merging a notification with itself makes a plain copy, since no setting can differ.
      merged << keep(MergeNotification(*n, *n));
      MergedEventNames << n->Event();
    }
  }
  bindShown(merged);
}

// Visits each setting that Apply would write, with the shown value; a visitor that returns false
// ends the whole walk. Sharing it keeps the question in reject in step with what Apply does.
template <typename Visit>
void TFormEvNotificationMultiSelect::forEachApplied(Visit&& visit) const {
  const TNotificationList shown = EventNotification->GetNotificationsList();
  if (shown.isEmpty()) return;
  for (int row : selectedRows()) {
    for (TPropNotification* d : shown) {
      for (TPropNotification* n : RowNotifications(row)) {
        // With a single row selected the grid shows the object's own notifications, and there is
        // nothing to copy onto itself.
        if (n == d || n->Event() != d->Event()) continue;
        // If Printer is "1" in one zone and "2" in another, the mark holds both values as they are
        // until the user selects that cell; then the shown value goes to both.
        for (const Setting& setting : kSettings)
          if (!d->GetWarning(setting.mark) && !visit(*n, QLatin1String(setting.name), valueOf(*d, setting)))
            return;
      }
    }
  }
}

void TFormEvNotificationMultiSelect::ApplyToSelected() {
  forEachApplied([](TPropNotification& n, const QString& name, const QString& value) {
    n.SetPropValue(name, value);
    return true;
  });
}

bool TFormEvNotificationMultiSelect::HasUnappliedChanges() const {
  bool changed = false;
  forEachApplied([&changed](TPropNotification& n, const QString& name, const QString& value) {
    changed = n.GetPropValue(name) != value;
    // Stopping at the first difference also keeps later equal values from resetting `changed`.
    return !changed;
  });
  return changed;
}

void TFormEvNotificationMultiSelect::reject() {
  // An editor still open writes its text first.
  EventNotification->HideEditors();
  if (btnSave->isEnabled() && HasUnappliedChanges()) {
    switch (prompt().message(Prompt::Kind::Confirmation, {},
                             TranslateString(QLatin1String(kApplyQuestion)),
                             Prompt::Yes | Prompt::No | Prompt::Cancel, Prompt::Yes)) {
      case Prompt::Yes:
        ApplyToSelected();
        done(QDialog::Accepted);
        return;
      // No discards only the merged copies; edits made with a single row selected are already in
      // the object.
      case Prompt::No:
        break;
      default:
        return;  // the window stays open
    }
  }
  QDialog::reject();
}

void TFormEvNotificationMultiSelect::keyPressEvent(QKeyEvent* e) {
  if (KeyBelongsToPropertyEditor(e)) {
    // Passing Escape on to QDialog would call reject and end the dialog instead of the edit.
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}
