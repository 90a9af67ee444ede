// The main window's event-notification window: the Events node of an addressable panel shows
// the first event's notifications in the client area, and any other node hides it again.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexoevent.h"
#include "projectfixture.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/evnotificationmultiselectform.h"
#include "ui/widgets/mavrocolorstringgrid.h"

namespace {

// Starts each test with one panel selected and the Events node not yet chosen; the test picks the
// node itself through SelectNodeByKind. A failed cast leaves panel null without stopping the
// constructor, so each test asserts f.panel before going on.
struct EventsNode {
  explicit EventsNode(TAuthority user) : shell(TChannel::Vexo_Mavro, user) {
    shell.show();
    shell.newProject("Events");
    shell.addPanel("MAVRO", TPanelType::Olvar4);
    // The panel's node has to be current before Panel() is read in the next line, since the window
    // is asked for the panel it is showing.
    shell.tree().setCurrentItem(shell.node("MAVRO"));
    panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
  }
  TFormEventNotification& window() { return *shell.window().EventNotification(); }

  ShellProject shell;
  // Borrowed from the project held by shell; nothing here deletes it.
  TVexoPanel* panel = nullptr;
};

}  // namespace

TEST(EventNotificationWindow, TheEventsNodeShowsTheFirstEventsNotificationsInTheClientArea) {
  EventsNode f(TAuthority::Administrator);
  ASSERT_TRUE(f.panel);
  TFormZorvik& form = f.shell.window();
  // The window starts out hidden, so its being visible later can only come from selecting the
  // Events node.
  EXPECT_FALSE(f.window().isVisible());

  form.SelectNodeByKind(96, false);
  auto* events = form.findChild<QListWidget*>("lbVexoEvents");
  ASSERT_GT(events->count(), 0);
  // The list item carries its event as a QObject*, so it has to be read back as exactly that type
  // and then cast down. Any other object gives null and ends the test at the assertion.
  auto* first = dynamic_cast<TPropVexoEvent*>(
      events->item(0)->data(Qt::UserRole).value<QObject*>());
  ASSERT_TRUE(first);
  const TNotificationList shown = f.window().GetNotificationsList();
  // Two empty lists would also be equal, which is why the check for a non-empty list follows; it
  // also guards the calls to first() further down.
  EXPECT_EQ(shown, NotificationsOf(*first));
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(f.window().isVisible());
  EXPECT_EQ(f.window().HelpPrefix, "System_Event");
  EXPECT_TRUE(f.window().isEnabled());
  TMavroColorStringGrid& grid = *f.window().sgEventNotification;
  // Cells and CellRect take the column first, then the row. Row 0 is the header, so the first
  // notification is on row 1.
  EXPECT_EQ(grid.Cells(0, 1), shown.first()->Event());

  // A marked setting, as the user sees it.
  shown.first()->SetWarning(TNotificationProp::noCID, true);
  // The warning was set on the notification itself and not through the grid, so the window is made
  // to repaint before its pixels are read.
  f.window().Repaint();
  // The column is looked up by property name, so the test does not depend on column order. It
  // stays at -1 when no column shows CID.
  int cid = -1;
  for (int c = 0; c < grid.ColCount(); ++c)
    if (f.window().GetPropName(c) == "CID") cid = c;
  ASSERT_GE(cid, 0);
  // The viewport is grabbed, not the whole grid, so that CellRect's coordinates are also the
  // image's. The pixel read lies one step inside the cell's corner, clear of its edge and text.
  // This assumes one image pixel for each logical pixel.
  const QImage image = grid.viewport()->grab().toImage();
  EXPECT_EQ(image.pixelColor(grid.CellRect(cid, 1).topLeft() + QPoint(1, 1)),
            TFormEventNotification::WarningColor());
  // The name is fixed, so each run replaces the picture left by the run before.
  const QString png = QDir::temp().filePath(QStringLiteral("quenby_event_notifications.png"));
  EXPECT_TRUE(form.grab().save(png));
  std::printf("event notification window screenshot: %s\n", qPrintable(png));

  // Any other node hides it.
  form.SelectNodeByKind(91, false);
  EXPECT_FALSE(f.window().isVisible());
  EXPECT_TRUE(f.shell.messages.shown.isEmpty()) << f.shell.messages.shown.join('\n').toStdString();
}

// The window lies on the Events page, under its list and its button, at every size of the main
// window: laid over the client area it covered the bottom of the project tree and, maximised,
// the page's "Multi-Select Event Notifications" button.
TEST(EventNotificationWindow, TheWindowLiesOnTheEventsPageBesideTheTreeAtEverySize) {
  EventsNode f(TAuthority::Administrator);
  ASSERT_TRUE(f.panel);
  TFormZorvik& form = f.shell.window();
  auto* tree = form.findChild<QWidget*>("pnlProject");
  auto* page = form.findChild<QWidget*>("tsVexoEvents");
  auto* button = form.findChild<QPushButton*>("btnMultiSelectEvents");
  auto* events = form.findChild<QListWidget*>("lbVexoEvents");
  ASSERT_TRUE(tree && page && button && events);
  // The widgets have different parents, so their own coordinates cannot be compared; global
  // rectangles can.
  const auto onScreen = [](QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  };
  const struct {
    const char* size;
    Qt::WindowState state;
  } sizes[] = {{"normal", Qt::WindowNoState}, {"maximised", Qt::WindowMaximized}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.size);
    form.setWindowState(size.state);
    settleLayouts();
    // Leaving the Events node and coming back makes the window be placed anew at the current size.
    // The layouts are settled once before this, for the new window state, and once after it,
    // before anything is measured.
    form.SelectNodeByKind(91, false);
    form.SelectNodeByKind(96, false);
    settleLayouts();
    ASSERT_TRUE(f.window().isVisible());
    const QRect window = onScreen(&f.window());
    EXPECT_FALSE(window.intersects(onScreen(tree))) << "over the project tree";
    EXPECT_FALSE(window.intersects(onScreen(button))) << "over the page's button";
    EXPECT_FALSE(window.intersects(onScreen(events))) << "over the page's list";
    EXPECT_TRUE(onScreen(page).contains(window)) << "outside the Events page";
    // A list squeezed to no height would cover nothing and could pass the overlap check above, so
    // it must keep some height.
    EXPECT_GT(events->height(), 0);
    // Every row of the first event's notifications is shown.
    const TMavroColorStringGrid& grid = *f.window().sgEventNotification;
    // The last row is RowCount() - 1; its bottom edge has to fall within the viewport, so no
    // scrolling is needed to reach it.
    EXPECT_GE(grid.viewport()->height(), grid.CellRect(0, grid.RowCount() - 1).bottom());
  }
}

TEST(EventNotificationWindow, UsersWhoMayNotChangeValuesOnlyReadTheNotifications) {
  EventsNode f(TAuthority::auOperator);
  ASSERT_TRUE(f.panel);
  f.shell.window().SelectNodeByKind(96, false);
  EXPECT_TRUE(f.window().isVisible());
  EXPECT_FALSE(f.window().isEnabled());
  // A cell is made current first, so that a null editor means editing is refused and not merely
  // that no cell was chosen.
  f.window().sgEventNotification->setCurrentCellAt(1, 1);
  EXPECT_EQ(f.window().OpenEditor(), nullptr);
}

TEST(EventNotificationWindow, TheEventsTabOpensTheMultiSelectDialogAtTheSelectedEvent) {
  // Both users may open the dialog; only the Editor finds its save button enabled.
  for (TAuthority user : {TAuthority::Editor, TAuthority::Visitor}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    EventsNode f(user);
    ASSERT_TRUE(f.panel);
    TFormZorvik& form = f.shell.window();
    form.SelectNodeByKind(96, false);
    auto* events = form.findChild<QListWidget*>("lbVexoEvents");
    ASSERT_GT(events->count(), 3);
    // Row 3 is used because a dialog that ignored the selection and started at the first event
    // would pass with row 0.
    events->setCurrentRow(3);
    auto* chosen = events->item(3)->data(Qt::UserRole).value<QObject*>();
    auto* button = form.findChild<QPushButton*>("btnMultiSelectEvents");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    bool answered = false;
    // The click further down does not return until the modal dialog is closed, so the checks on
    // the dialog run from this script. An ASSERT in it leaves only the lambda, so answered tells
    // the test that the expected dialog came up.
    ModalScript script({[&](QDialog* window) {
      auto* dialog = dynamic_cast<TFormEvNotificationMultiSelect*>(window);
      ASSERT_TRUE(dialog);
      answered = true;
      EXPECT_EQ(dialog->windowTitle(), "Multi-select Event Notification: Events");
      const QList<QTreeWidgetItem*> selected = dialog->lvRelations->selectedItems();
      ASSERT_EQ(selected.size(), 1);
      EXPECT_EQ(selected.first()->text(0), static_cast<TPropVexoEvent*>(chosen)->ID());
      EXPECT_EQ(dialog->btnSave->isEnabled(), user == TAuthority::Editor);
      dialog->btnClose->click();
    }});
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(script.finished());
  }
}

namespace {

// The column of the grid that shows the property; -1 when none does.
int gridColumn(TFormEventNotification& grid, const QString& propName) {
  for (int c = 0; c < grid.sgEventNotification->ColCount(); ++c)
    if (grid.GetPropName(c) == propName) return c;
  return -1;
}

}  // namespace

TEST(EventNotificationWindow, TheMultiSelectDialogClosedByItsTitleBarLosesNoEdit) {
  // answer: to the question on closing; escape: the edit is undone in its cell first.
  const struct {
    const char* name;
    bool escape;
    Prompt::Button answer;
    // Whether closing raises the question, and below it whether the edit reaches the event's own
    // notification.
    bool asked;
    bool applied;
  } cases[] = {
      {"applied", false, Prompt::Yes, true, true},
      {"dropped", false, Prompt::No, true, false},
      {"undone in the cell", true, Prompt::Yes, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventsNode f(TAuthority::Editor);
    ASSERT_TRUE(f.panel);
    TFormZorvik& form = f.shell.window();
    form.SelectNodeByKind(96, false);
    TPropNotification* target = nullptr;
    QString before;
    // Starts as true so that the cases without Escape pass the check after the dialog.
    bool openAfterEscape = true;
    bool openAfterCancel = false;
    ModalScript script({[&](QDialog* window) {
      auto* dialog = dynamic_cast<TFormEvNotificationMultiSelect*>(window);
      ASSERT_TRUE(dialog);
      // Two events: the grid shows copies of their notifications, applied to them on request.
      dialog->lvRelations->topLevelItem(0)->setSelected(true);
      dialog->lvRelations->topLevelItem(1)->setSelected(true);
      // This is the event's own notification, while the grid holds a copy; the copy is found below
      // by its matching Event().
      target = dialog->RowNotifications(0).value(0);
      ASSERT_TRUE(target);
      before = target->CID();
      TFormEventNotification& grid = *dialog->EventNotification;
      const TNotificationList shown = grid.GetNotificationsList();
      int row = -1;
      for (int i = 0; i < shown.size(); ++i)
        if (shown[i]->Event() == target->Event()) row = i + 1;
      ASSERT_GE(row, 1);
      ASSERT_NE(shown[row - 1], target);
      const int col = gridColumn(grid, "CID");
      ASSERT_GE(col, 0);
      TMavroColorStringGrid& cells = *grid.sgEventNotification;
      QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, cells.CellRect(col, row).center());
      auto* cid = dynamic_cast<QLineEdit*>(grid.OpenEditor());
      ASSERT_TRUE(cid);
      cid->selectAll();
      // The typed value always differs from the old one: a CID of 321 becomes 322, any other
      // becomes 321. The final comparison with before relies on this.
      QTest::keyClicks(cid, before == "321" ? "322" : "321");
      if (c.escape) {
        QTest::keyClick(cid, Qt::Key_Escape);
        // Escape also closes a QDialog by default, so this records that the cell editor took the
        // key and the dialog stayed open.
        openAfterEscape = dialog->isVisible();
      }
      // Cancel first: the window stays.
      f.shell.messages.answer = Prompt::Cancel;
      dialog->close();
      // With an edit pending, Cancel keeps the dialog open and the second close asks again. With
      // the edit undone, the first close already succeeds and the second finds the dialog closed.
      openAfterCancel = dialog->isVisible();
      f.shell.messages.answer = c.answer;
      dialog->close();
    }});
    QTest::mouseClick(form.findChild<QPushButton*>("btnMultiSelectEvents"), Qt::LeftButton);

    ASSERT_TRUE(script.finished());
    ASSERT_TRUE(target);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(openAfterCancel, c.asked);
    const QStringList question(QString::fromLatin1(TFormEvNotificationMultiSelect::kApplyQuestion));
    // Each of the two closes asks once, so the question is expected twice or not at all.
    EXPECT_EQ(f.shell.messages.shown, c.asked ? question + question : QStringList{});
    EXPECT_EQ(target->CID() != before, c.applied) << target->CID().toStdString();
  }
}

TEST(EventNotificationWindow, TheMultiSelectGridNamesItsHelpTopicsInTheMainInspector) {
  EventsNode f(TAuthority::Editor);
  ASSERT_TRUE(f.panel);
  TFormZorvik& form = f.shell.window();
  form.SelectNodeByKind(96, false);
  QString topic;
  ModalScript script({[&](QDialog* window) {
    auto* dialog = dynamic_cast<TFormEvNotificationMultiSelect*>(window);
    ASSERT_TRUE(dialog);
    dialog->lvRelations->topLevelItem(0)->setSelected(true);
    TFormEventNotification& grid = *dialog->EventNotification;
    const int col = gridColumn(grid, "CID");
    TMavroColorStringGrid& cells = *grid.sgEventNotification;
    // Cleared first, so that the topic read after the click can only have been put there by the
    // click.
    form.ObjectInspector()->StatusBar->clearMessage();
    QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, cells.CellRect(col, 1).center());
    topic = form.ObjectInspector()->StatusBar->currentMessage();
    dialog->btnClose->click();
  }});
  QTest::mouseClick(form.findChild<QPushButton*>("btnMultiSelectEvents"), Qt::LeftButton);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(topic.endsWith(".HTM", Qt::CaseInsensitive)) << topic.toStdString();
  EXPECT_TRUE(topic.contains("CID")) << topic.toStdString();
}
