// The main window's window messages, deferred message boxes, F1, the report preview brought
// forward and the cursor resets.
#include <QDockWidget>
#include <QPrintPreviewDialog>

#include "common/temphome.h"
#include "shellfixture.h"
#include "ui/shell/messagetable.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/editors/propsheetview.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

namespace {

// One text the inspector shows, read from `stored`.
class TRefreshItem : public TPropBase {
 public:
  using TPropBase::TPropBase;
  QUENBY_PROPERTIES(TRefreshItem, TPropBase, (QString, Caption))
};

// Every test starts with a main window already logged on as admin, in its own data folder. Tests
// then post messages or send events to it and compare the texts that messages has recorded.
class HousekeepingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seedUsers({{"admin", "pass"}});
    // The script has to exist before the window is made, because the constructor runs the logon
    // and waits for its dialog to be answered.
    ModalScript script({logOnAs("admin", "pass")});
    form = std::make_unique<TFormZorvik>(TChannel::Mavro);
    ASSERT_TRUE(form->LoggedOn());
    // Drops anything recorded during the start, so that a test compares only the texts it caused
    // itself.
    messages.shown.clear();
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the main window still exists here.
    // Without it, a help window opened by one test would still be there in the next.
    if (THelpWindow* help = THelpWindow::Instance()) delete help;
  }
  TMessageTable& table() { return *form->MessageTable(); }
  // Runs the posted messages.
  static void runLoop() { QCoreApplication::sendPostedEvents(); }

  // Members are destroyed in reverse order: form goes first, while the message recorder and the
  // data folder still exist.
  TempHome home;
  PromptRecorder messages;
  std::unique_ptr<TFormZorvik> form;
};

// The main window as the communication layer reaches it.
struct MainWindowFake : VexoMainWindow {
  // Registers itself for the whole process, and the destructor clears that again so no pointer to
  // a dead object remains. The receiver is borrowed and must outlive this object.
  explicit MainWindowFake(QObject* receiver) : receiver(receiver) { setVexoMainWindow(this); }
  ~MainWindowFake() override { setVexoMainWindow(nullptr); }
  QObject* MessageReceiver() override { return receiver; }
  void PanelMigration(bool) override {}
  void Connect_Disconnect() override {}
  QObject* receiver;
};

}  // namespace

TEST_F(HousekeepingTest, DeferredMessagesShowEachTheirOwnTextOnceTheEventHasEnded) {
  form->PostErrorMessage("A");
  form->PostErrorMessage("B");
  form->PostInfoMessage("Read from panel complete");
  form->PostInspectorRefresh();
  // Posting only queues: nothing is shown until the loop runs.
  EXPECT_TRUE(messages.shown.isEmpty());
  runLoop();
  EXPECT_EQ(messages.shown, (QStringList{"A", "B", "Read from panel complete"}));
  // A second run finds nothing left over: each message is delivered once, and the count stays 3.
  runLoop();
  EXPECT_EQ(messages.shown.size(), 3);
}

TEST_F(HousekeepingTest, TheRefreshMessageShowsTheInspectorsValuesAgain) {
  TFormObjectInspector* inspector = form->ObjectInspector();
  ASSERT_NE(inspector, nullptr);
  auto* dock = qobject_cast<QDockWidget*>(inspector->parentWidget());
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->windowTitle(), "Properties");
  EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetClosable);

  // A value changes behind the open sheet; the refresh shows it.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QString stored = "Lobby";
  TRefreshItem item;
  item.setObjectName("Item");
  // The text is fetched through this callback from a captured reference, so assigning to stored
  // changes the value without the inspector hearing of it.
  item.OnGetProperty = [&](TPropBase*, const QString&) { return stored; };
  inspector->setProp(&item);
  const auto cell = [&] { return inspector->GridProps->model()->index(0, 1).data().toString(); };
  EXPECT_EQ(cell(), "Lobby");
  stored = "Hall";
  form->PostInspectorRefresh();
  runLoop();
  EXPECT_EQ(cell(), "Hall");
  // The open editor holds its own text apart from the grid cell, so both have to be refreshed.
  EXPECT_EQ(inspector->fPropStringEditor->text(), "Hall");
  // The item is a local and dies before the inspector, which must let go of it first.
  inspector->setProp(nullptr);
}

TEST_F(HousekeepingTest, MessagesReachTheirHandlersInTheOrderPostedAndOthersChangeNothing) {
  QStringList handled;
  // Installed in a different order from the posts below, so the result can only follow the order
  // of posting.
  for (const int number : {WM_SESSION_PACKET, WM_CONV_READ_DONE, WM_DEVICE_STATUS_REPORT_READY})
    table().Install(number, [&handled](const WindowMessageEvent& message) {
      handled << WindowMessageName(message.message());
    });
  // Routes PostMainWindowMessage to this form's table, so both ways of posting share one queue.
  MainWindowFake mainWindow(&table());
  // Posted by the communication layer as by the shell.
  PostMainWindowMessage(WM_SESSION_PACKET);
  table().Post(WM_DEVICE_STATUS_REPORT_READY);
  table().Post(WM_CONV_ANALOG_STATUS_DONE);  // a number without a handler
  table().Post(WM_CONV_READ_DONE);
  runLoop();
  EXPECT_EQ(handled,
            (QStringList{"WM_SESSION_PACKET", "WM_DEVICE_STATUS_REPORT_READY", "WM_CONV_READ_DONE"}));

  // Taken away, a handler no longer runs.
  table().Install(WM_SESSION_PACKET, nullptr);
  EXPECT_FALSE(table().Installed(WM_SESSION_PACKET));
  handled.clear();
  PostMainWindowMessage(WM_SESSION_PACKET);
  runLoop();
  EXPECT_TRUE(handled.isEmpty());
  EXPECT_TRUE(messages.shown.isEmpty());

  // The table holds the numbers 1025 to 1060 only.
  EXPECT_THROW(table().Install(1024, [](const WindowMessageEvent&) {}), QuenbyError);
  EXPECT_THROW(table().Install(1061, [](const WindowMessageEvent&) {}), QuenbyError);
  EXPECT_NO_THROW(table().Install(1025, [](const WindowMessageEvent&) {}));
}

TEST_F(HousekeepingTest, AFailingHandlerShowsItsErrorAndTheNextMessagesStillRun) {
  // The exception must not leave the event loop: its text becomes a message box, and the message
  // posted after it still runs.
  table().Install(WM_OPERATION_ENDED,
                  [](const WindowMessageEvent&) { throw QuenbyError("Packet CRC Error"); });
  table().Post(WM_OPERATION_ENDED);
  form->PostInfoMessage("after");
  runLoop();
  EXPECT_EQ(messages.shown, (QStringList{"Packet CRC Error", "after"}));
}

TEST_F(HousekeepingTest, F1OpensTheHelpFile) {
  QTest::keyClick(form.get(), Qt::Key_F1);
  ASSERT_TRUE(THelpWindow::Instance());
  EXPECT_EQ(THelpWindow::Instance()->Address(), HelpFileAddress());
}

TEST_F(HousekeepingTest, AnOpenReportPreviewIsBroughtForward) {
  EXPECT_FALSE(form->BringReportPreviewToFront());
  QPrintPreviewDialog preview;
  EXPECT_FALSE(form->BringReportPreviewToFront());  // not shown
  preview.show();
  // Only a visible preview counts: none at all and one not yet shown both gave false above.
  EXPECT_TRUE(form->BringReportPreviewToFront());
}

TEST_F(HousekeepingTest, MovingOverTheProjectPaneResetsTheCursor) {
  QWidget* pane = form->findChild<QWidget*>("pnlProject");
  ASSERT_TRUE(pane);
  form->show();
  pane->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Override cursors stack, so two are pushed: a single restore would leave the wait cursor, and
  // the null expected below needs both removed.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), pane->mapToGlobal(QPointF(6, 6)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(pane, &move);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
