/*
 * Checks the event notification grid on its own and then inside the multi-select dialog. The grid
 * tests bind the notification lists of two devices, click cells and read back properties, colours
 * and help topics. The dialog tests run a function inside the modal loop that ShowForm starts,
 * select rows of zones, groups or events, and look at the merged notifications. Merged edits reach
 * the panel through Apply, which leaves out the settings marked as differing. In the grid row 0 is
 * the caption, so row n shows item n-1 of the bound list.
 */
#include "ui/editors/eventnotificationform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "common/modalscript.h"
#include "common/recordingprompt.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/evnotificationmultiselectform.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/propeditor.h"

namespace {

// A panel with two devices on loop 1 and a notification grid to show their notifications.
struct NotificationGrid {
  // The panel is already open here, as the members' initialisers run before this body. Two devices
  // are made so that a test can bind a second list beside the first.
  NotificationGrid() {
    first = opened.panel->AddDevice(1, 3, TDeviceModel::Drosk_PS, true, 1);
    second = opened.panel->AddDevice(1, 4, TDeviceModel::Drosk_PS, true, 1);
    form.resize(700, 300);
  }
  void show() {
    form.show();
    // Clicks and grabbed images depend on a window that is really on screen, so this waits until
    // it has been exposed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  TMavroColorStringGrid& grid() { return *form.sgEventNotification; }
  // Finds the column by property name, so tests don't depend on the column order. An unknown name
  // records a failure and gives -1.
  int column(const QString& propName) {
    for (int c = 0; c < grid().ColCount(); ++c)
      if (form.GetPropName(c) == propName) return c;
    ADD_FAILURE() << "no column " << propName.toStdString();
    return -1;
  }
  // Row 0 is the caption row. The rectangle is in the viewport's coordinates, so the click goes to
  // the viewport and not to the grid.
  void clickCell(int col, int row) {
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().CellRect(col, row).center());
  }
  // A pixel just inside the cell's top-left corner, beside any editor placed over it.
  QColor cellColour(int col, int row) {
    const QImage image = grid().viewport()->grab().toImage();
    return image.pixelColor(grid().CellRect(col, row).topLeft() + QPoint(1, 1));
  }

  // The order matters: the panel is opened in the folder, and the form comes last so that it is
  // destroyed before the panel whose notifications it shows.
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened{folder, TPanelType::Olvar4};
  TPropDevice* first = nullptr;
  TPropDevice* second = nullptr;
  TFormEventNotification form;
};

}  // namespace

TEST(EventNotificationGrid, OneRowPerEventOneColumnPerShownSetting) {
  NotificationGrid f;
  ASSERT_NE(f.first, nullptr);
  f.show();
  // Nothing bound: the caption row alone, and no editor opens.
  EXPECT_EQ(f.grid().RowCount(), 1);
  EXPECT_TRUE(f.form.GetNotificationsList().isEmpty());

  const TNotificationList list = NotificationsOf(*f.first);
  f.form.AddProps(list);
  // One row for each notification plus the caption row.
  EXPECT_EQ(f.grid().RowCount(), list.size() + 1);
  EXPECT_EQ(f.form.GetNotificationsList(), list);
  QStringList names;
  for (int c = 0; c < f.grid().ColCount(); ++c) names << f.form.GetPropName(c);
  EXPECT_EQ(names, (QStringList{"Event", "Printer", "Telco_Account", "IP_Account", "CID"}));
  EXPECT_EQ(f.grid().Cells(0, 1), list.first()->Event());
  // Grid row 2 shows the second notification, index 1 in the list.
  EXPECT_EQ(f.grid().Cells(f.column("CID"), 2), list.at(1)->CID());
  // The column captions are the properties' descriptions.
  EXPECT_EQ(f.grid().Cells(f.column("Telco_Account"), 0), list.first()->DisplayDesc("Telco_Account"));

  // A second list adds its objects but keeps the first list's rows and columns.
  f.form.AddProps(NotificationsOf(*f.second));
  // The rows still come from the first list. The second is kept in BoundLists, so that edits can
  // reach its objects too.
  EXPECT_EQ(f.form.GetNotificationsList(), list);
  EXPECT_EQ(f.form.BoundLists().size(), 2);

  f.form.Clear();
  EXPECT_EQ(f.grid().RowCount(), 1);
  EXPECT_TRUE(f.form.BoundLists().isEmpty());
  EXPECT_EQ(f.form.OpenEditor(), nullptr);
}

TEST(EventNotificationGrid, AnEditInARowReachesThatNotificationOfEveryBoundObject) {
  NotificationGrid f;
  f.show();
  f.form.AddProps(NotificationsOf(*f.first));
  f.form.AddProps(NotificationsOf(*f.second));
  // Remembers the neighbouring row's value, to show later that the edit stayed in row 3.
  const QString untouched = f.first->GetEventNotification(2)->CID();

  f.clickCell(f.column("CID"), 3);
  auto* cid = dynamic_cast<TPropCIDEditor*>(f.form.OpenEditor());
  ASSERT_NE(cid, nullptr);
  cid->selectAll();
  // The values are checked straight after the keys, without Return or a change of cell, so the
  // editor has to write while the user types.
  QTest::keyClicks(cid, "321");
  EXPECT_EQ(f.first->GetEventNotification(3)->CID(), "321");
  EXPECT_EQ(f.second->GetEventNotification(3)->CID(), "321");
  EXPECT_EQ(f.first->GetEventNotification(2)->CID(), untouched);

  // The event's own name opens no editor.
  f.clickCell(0, 3);
  EXPECT_EQ(f.form.OpenEditor(), nullptr);
}

TEST(EventNotificationGrid, AMarkedSettingIsYellowUntilItsCellIsSelected) {
  NotificationGrid f;
  f.show();
  // The marks are on the notifications themselves and are set before binding. Two rows get one, so
  // that clearing the first can be told apart from clearing all of them.
  f.first->GetEventNotification(2)->SetWarning(TNotificationProp::noPrinter, true);
  f.first->GetEventNotification(3)->SetWarning(TNotificationProp::noPrinter, true);
  f.form.AddProps(NotificationsOf(*f.first));
  const int printer = f.column("Printer");
  const QColor yellow = TFormEventNotification::WarningColor();
  EXPECT_EQ(yellow, QColor(255, 255, 85));
  EXPECT_EQ(f.cellColour(printer, 2), yellow);
  EXPECT_EQ(f.cellColour(printer, 3), yellow);
  EXPECT_NE(f.cellColour(printer, 4), yellow);

  f.clickCell(printer, 2);
  // Selecting the cell clears the flag on the notification at once, while the colour is checked
  // only after a further click.
  EXPECT_FALSE(f.first->GetEventNotification(2)->GetWarning(TNotificationProp::noPrinter));
  // The mark goes at the next repaint; the other row keeps its own.
  f.clickCell(0, 5);
  EXPECT_NE(f.cellColour(printer, 2), yellow);
  EXPECT_EQ(f.cellColour(printer, 3), yellow);
  EXPECT_TRUE(f.first->GetEventNotification(3)->GetWarning(TNotificationProp::noPrinter));
}

TEST(EventNotificationGrid, SelectedCellsNameTheirHelpTopics) {
  NotificationGrid f;
  QStringList topics;
  f.form.fOnHelpUpdateNotifyEvent = [&](QObject*, const QString& topic) { topics << topic; };
  f.form.HelpPrefix = "System_Event";
  f.show();
  f.form.AddProps(NotificationsOf(*f.first));
  TPropNotification* row2 = f.first->GetEventNotification(2);
  // Drops whatever topics were reported while the window was shown and the list bound, so that the
  // count of 1 belongs to the click alone.
  topics.clear();
  f.clickCell(0, 2);
  ASSERT_EQ(topics.size(), 1);
  QString event = row2->Event();
  event.replace(' ', '_');
  EXPECT_TRUE(topics.first().startsWith("its:")) << topics.first().toStdString();
  // In the event column the topic is the prefix followed by the event's name with its spaces
  // turned into underscores: an event "A B" would end in System_EventA_B.HTM. Other columns use
  // the notification's own help file name.
  EXPECT_TRUE(topics.first().endsWith("Vexo\\System_Event" + event + ".HTM"))
      << topics.first().toStdString();
  f.clickCell(f.column("CID"), 2);
  EXPECT_EQ(topics.last(), row2->HelpFileName("CID"));
}

namespace {

// The dialog as ShowForm opens it: `inside` runs in its modal loop, then it is closed.
int runMultiSelect(TVexoPanel& panel, TRelationListType type, int relation, TAuthority user,
                   const std::function<void(TFormEvNotificationMultiSelect&)>& inside) {
  // The script has to exist before ShowForm is called, because that call blocks until the dialog
  // closes. Its one step checks the dialog's type, runs `inside` and makes sure that the dialog
  // ends.
  ModalScript script({[&](QDialog* window) {
    auto* dialog = dynamic_cast<TFormEvNotificationMultiSelect*>(window);
    if (!dialog) {
      ADD_FAILURE() << "not the multi-select dialog";
      window->reject();
      return;
    }
    inside(*dialog);
    // `inside` may have closed the dialog with its own button. Rejecting only a dialog that is
    // still visible keeps the result it ended with.
    if (dialog->isVisible()) dialog->reject();
  }});
  const int result = TFormEvNotificationMultiSelect::ShowForm(&panel, type, relation, user);
  // Shows that the step really ran; without it, checks inside a dialog that never appeared would
  // be missed in silence.
  EXPECT_TRUE(script.finished());
  return result;
}

void selectRows(TFormEvNotificationMultiSelect& dialog, std::initializer_list<int> rows) {
  // Adds to the selection without clearing it, so the row that the dialog opened on stays
  // selected. Rows count from 0.
  for (int row : rows) dialog.lvRelations->topLevelItem(row)->setSelected(true);
}

// Looks the notification up by its event name among those shown now, and gives null when the event
// isn't there. The result changes with the selection, so it is fetched after the rows are
// selected.
TPropNotification* shownEvent(TFormEvNotificationMultiSelect& dialog, const QString& event) {
  for (TPropNotification* n : dialog.EventNotification->GetNotificationsList())
    if (n->Event() == event) return n;
  return nullptr;
}

// Gathers the marks in a fixed order, so that the result can be compared with a plain list.
QList<TNotificationProp> marksOf(TPropNotification* n) {
  QList<TNotificationProp> marks;
  for (auto mark : {TNotificationProp::noPrinter, TNotificationProp::noTelcoAccount,
                    TNotificationProp::noIPAccount, TNotificationProp::noCID})
    if (n->GetWarning(mark)) marks << mark;
  return marks;
}

}  // namespace

TEST(EventNotificationMultiSelect, ListsZonesGroupsAndTheEventsThePanelHas) {
  struct Case {
    TRelationListType type;
    const char* caption;
  };
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Olvar4);
  TVexoPanel& panel = *opened.panel;
  for (const Case& c : {Case{TRelationListType::rltZone, "Zones"},
                        Case{TRelationListType::rltCorrelation, "Correlations"},
                        Case{TRelationListType::rltSystemEvent, "Events"}}) {
    SCOPED_TRACE(c.caption);
    // A relation of -1 opens the dialog with no row selected, which the click on Apply at the end
    // relies on.
    runMultiSelect(panel, c.type, -1, TAuthority::Administrator, [&](auto& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Multi-select Event Notification: ") + c.caption);
      EXPECT_EQ(dialog.lvRelations->headerItem()->text(1), "Description");
      QTreeWidgetItem* first = dialog.lvRelations->topLevelItem(0);
      ASSERT_NE(first, nullptr);
      if (c.type == TRelationListType::rltZone) {
        EXPECT_EQ(dialog.lvRelations->topLevelItemCount(), panel.NumZones());
        EXPECT_EQ(first->text(0), "001");
        // Row 4 is zone 5 because GetPropZone counts from 1, while GetCorrelation counts from 0
        // and so takes the row number unchanged.
        EXPECT_EQ(dialog.RowNotifications(4), NotificationsOf(*panel.GetPropZone(5)));
      } else if (c.type == TRelationListType::rltCorrelation) {
        EXPECT_EQ(dialog.lvRelations->topLevelItemCount(), panel.NumCorrelation());
        EXPECT_EQ(dialog.lvRelations->topLevelItem(198)->text(0), "199");
        EXPECT_EQ(dialog.RowNotifications(0), NotificationsOf(*panel.GetCorrelation(0)));
      } else {
        EXPECT_EQ(first->text(0), panel.PropEvents().front()->ID());
      }
      // Nothing selected: Apply copies nothing and fails nothing.
      QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
    });
  }

  struct Filter {
    int id, loops, nacs;
    bool listed;
  };
  // The pairs show what each limit depends on: 2001 is left out with one loop and listed with two,
  // and 7003 is left out with two NACs and listed with four. 3001 and 7002 are listed even at the
  // lower numbers.
  for (const Filter& c : {Filter{2001, 1, 4, false}, Filter{2999, 1, 4, false},
                          Filter{2001, 2, 4, true}, Filter{3001, 1, 4, true},
                          Filter{7003, 4, 2, false}, Filter{7004, 4, 2, false},
                          Filter{7003, 4, 4, true}, Filter{7002, 4, 2, true}}) {
    EXPECT_EQ(TFormEvNotificationMultiSelect::EventListed(c.id, c.loops, c.nacs), c.listed)
        << c.id << " loops " << c.loops << " NACs " << c.nacs;
  }
  // A panel of one loop and two NACs.
  OpenedPanel small(folder, TPanelType::Pelm64, QStringLiteral("Small.XML"));
  small.panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl1);
  ASSERT_EQ(small.panel->NumNACZones(), 2);
  runMultiSelect(*small.panel, TRelationListType::rltSystemEvent, -1, TAuthority::Administrator,
                 [&](auto& dialog) {
                   // An empty list would let the loop below pass without checking a single event.
                   ASSERT_GT(dialog.lvRelations->topLevelItemCount(), 0);
                   for (int row = 0; row < dialog.lvRelations->topLevelItemCount(); ++row) {
                     const int id = dialog.lvRelations->topLevelItem(row)->text(0).toInt();
                     EXPECT_FALSE(id >= 2001 && id <= 2999) << id;
                     EXPECT_FALSE(id == 7003 || id == 7004) << id;
                   }
                 });
}

TEST(EventNotificationMultiSelect, ApplyCopiesOnlyTheSettingsTheZonesShare) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Olvar4);
  TVexoPanel& panel = *opened.panel;
  const auto trouble = [&](int zone) { return panel.GetPropZone(zone)->GetEventNotification(2); };
  ASSERT_EQ(trouble(1)->Event(), "Trouble");
  // Only zone 2 gets a different CID; zones 1 and 3 keep the same one. The three zones therefore
  // disagree in this one setting of the Trouble event.
  trouble(2)->setCID("999");
  const QString shared = trouble(1)->CID();
  ASSERT_EQ(trouble(3)->CID(), shared);

  const int result = runMultiSelect(panel, TRelationListType::rltZone, 0, TAuthority::Administrator,
                                    [&](TFormEvNotificationMultiSelect& dialog) {
    // One zone: its own notifications, edited in place.
    EXPECT_EQ(dialog.EventNotification->GetNotificationsList(),
              NotificationsOf(*panel.GetPropZone(1)));
    // The dialog opened on row 0, so adding rows 1 and 2 selects zones 1 to 3.
    selectRows(dialog, {1, 2});
    TPropNotification* merged = shownEvent(dialog, "Trouble");
    ASSERT_NE(merged, nullptr);
    // With several zones the grid shows a separate merged object, not the notification of the
    // first zone, so editing it doesn't change a zone directly.
    EXPECT_NE(merged, trouble(1));
    EXPECT_EQ(marksOf(merged), QList<TNotificationProp>{TNotificationProp::noCID});
    for (TPropNotification* n : dialog.EventNotification->GetNotificationsList()) {
      if (n == merged) continue;
      EXPECT_TRUE(marksOf(n).isEmpty()) << n->Event().toStdString();
    }
    // The marked cell is drawn yellow.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TMavroColorStringGrid& grid = *dialog.EventNotification->sgEventNotification;
    int cidColumn = -1;
    for (int c = 0; c < grid.ColCount(); ++c)
      if (dialog.EventNotification->GetPropName(c) == "CID") cidColumn = c;
    const QImage image = grid.viewport()->grab().toImage();
    // Trouble is the second notification and so stands in grid row 2. The pixel is taken just
    // inside the cell's corner, away from its text.
    EXPECT_EQ(image.pixelColor(grid.CellRect(cidColumn, 2).topLeft() + QPoint(1, 1)),
              TFormEventNotification::WarningColor());
    const QString png = QDir::temp().filePath("quenby_multiselect_zones.png");
    EXPECT_TRUE(dialog.grab().save(png));
    std::printf("multi-select screenshot: %s\n", qPrintable(png));

    // The zones agree on Printer, so it carries no mark and Apply copies the new value to all
    // three.
    merged->setPrinter(TNoYes::No);
    merged->setCID("111");  // marked: not copied
    QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
    QTest::mouseClick(dialog.btnClose, Qt::LeftButton);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  // CID was marked, so the typed "111" reaches no zone: zones 1 and 3 keep the shared value and
  // zone 2 keeps "999".
  const QStringList cids{trouble(1)->CID(), trouble(2)->CID(), trouble(3)->CID()};
  EXPECT_EQ(cids, (QStringList{shared, "999", shared}));
  for (int zone : {1, 2, 3}) EXPECT_EQ(trouble(zone)->Printer(), TNoYes::No) << zone;
  // Zone 4 wasn't selected, so its printer setting stays at Yes.
  EXPECT_EQ(trouble(4)->Printer(), TNoYes::Yes);
}

TEST(EventNotificationMultiSelect, EventsMergeTheirOwnNotifications) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Olvar4);
  TVexoPanel& panel = *opened.panel;
  runMultiSelect(panel, TRelationListType::rltSystemEvent, 0, TAuthority::Administrator,
                 [&](TFormEvNotificationMultiSelect& dialog) {
    const TNotificationList first = dialog.RowNotifications(0);
    const TNotificationList second = dialog.RowNotifications(1);
    // Both rows need notifications of their own, or the merged list would prove nothing.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    selectRows(dialog, {1});
    // Every event of both rows is shown once.
    QStringList events;
    // Builds the expected union by event name: an event that occurs in both rows is counted once.
    for (TPropNotification* n : first + second)
      if (!events.contains(n->Event())) events << n->Event();
    QStringList shown;
    for (TPropNotification* n : dialog.EventNotification->GetNotificationsList())
      shown << n->Event();
    // Both lists are sorted because the test is about which events are shown, not about their
    // order.
    shown.sort();
    events.sort();
    EXPECT_EQ(shown, events);
    // Down to one row: its own notifications again.
    dialog.lvRelations->topLevelItem(1)->setSelected(false);
    // Compares the objects themselves: with one row left, the merged copies give way to that row's
    // own notifications.
    EXPECT_EQ(dialog.EventNotification->GetNotificationsList(), first);
  });
}

TEST(EventNotificationMultiSelect, OperatorsAndVisitorsChangeNothing) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Olvar4);
  for (TAuthority user : {TAuthority::auOperator, TAuthority::Visitor, TAuthority::Editor}) {
    runMultiSelect(*opened.panel, TRelationListType::rltCorrelation, 2, user,
                   [&](TFormEvNotificationMultiSelect& dialog) {
      // Of the three users only the Editor may apply or edit. The others still see the
      // notifications of the chosen group, relation 2 being the correlation at index 2.
      const bool may = user == TAuthority::Editor;
      EXPECT_EQ(dialog.btnSave->isEnabled(), may);
      EXPECT_EQ(dialog.pnlEventNotifications->isEnabled(), may);
      EXPECT_EQ(dialog.EventNotification->GetNotificationsList(),
                NotificationsOf(*opened.panel->GetCorrelation(2)));
    });
  }
}
