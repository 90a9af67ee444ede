// The addressable road on a Tarn1000 through the real main window, against the panel
// simulator playing a Tarn1000 with two loops over loopback TCP: what a write leaves in the
// project, the diagnostics of a panel with more loops than the project configures, a peer
// that drops the connection, and a write read back.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include "comm/session/vexosessionmanager.h"
#include "documents/vexo/vexopanel.h"
#include "foundation/cipher/stringcipher.h"
#include "foundation/files/savefile.h"
#include "foundation/files/tracewriter.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexozone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "reports/previewwatcher.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "wire/linkfakes.h"
#include "wire/vexo/vexobasecommunication.h"
#include "comm/session/sessionfakes.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/loopstatuspage.h"
#include "ui/shell/messageboxprompt.h"

namespace {

using enum TConnectionStatusType;

class TarnRoad : public ::testing::Test {
 protected:
  TarnRoad() : shell(TChannel::Vexo_Tarn) {}

  // The project "Road" with the Tarn1000 "TARN" of `loops` loops selected, calling the
  // simulator at 127.0.0.1 with the password 0000, its Communication tab in front.
  void SetUp() override {
    ASSERT_TRUE(simulator.panel.setModel("Tarn1000"));
    simulator.panel.setLoops(2);
    simulator.panel.setPassword("0000");
    port = simulator.listenTcp();
    ASSERT_NE(port, 0);
    shell.showPanel("TARN", TPanelType::Tarn1000, "Road");
    ASSERT_TRUE(panel());
    showCommunicationTab(form());
  }
  void TearDown() override { closeOpenSession(shell); }

  void configure(int loops) {
    panel()->PropPanel()->SetPropValue("Number_of_Loops", QStringLiteral("nl%1").arg(loops));
    ASSERT_EQ(panel()->NumOfLoop(), loops);
    CallSimulatorOverTcp(*panel(), port);
    // A write makes the panel's own address and level 2 password those the program calls
    // and logs on with: the panel is configured to answer where the simulator does.
    TPropVexoPanel& own = *panel()->PropPanel();
    own.setIP1(127), own.setIP2(0), own.setIP3(0), own.setIP4(1);
    own.setLevel_2_Password("0000");
    own.setPassword("0000");
  }

  TFormZorvik& form() { return shell.window(); }
  TVexoPanel* panel() { return dynamic_cast<TVexoPanel*>(form().Panel()); }
  TVexoSessionManager* manager() { return form().SessionManager(); }
  bool enabled(const char* name) {
    if (QAction* item = form().Item(name)) return item->isEnabled();
    return form().findChild<QWidget*>(name)->isEnabled();
  }
  void press(const char* name) {
    auto* target = form().findChild<QPushButton*>(name);
    ASSERT_TRUE(target && target->isEnabled()) << name;
    QTest::mouseClick(target, Qt::LeftButton);
  }
  QString log() const { return GetCommStatusForm()->LogLines().join('|'); }
  bool logged(const QString& line) const { return GetCommStatusForm()->LogLines().contains(line); }
  bool connected() {
    const bool result = waitUntil([&] {
      return manager()->SMConnectionStatus() == ctConnected && enabled("btnConnect");
    }, 20000);
    if (!result)
      ADD_FAILURE() << "Not connected: " << log().toStdString() << " / "
                    << shell.messages.shown.join('|').toStdString();
    return result;
  }
  // Connects, then writes the project to the panel: true once the session is open again.
  bool connectAndWrite() {
    press("btnConnect");
    if (!connected()) return false;
    CurrentVexoLink()->SetReplyTimeOut(3000);
    shell.messages.answer = Prompt::Yes;
    GetCommStatusForm()->AddLogMessages({});
    press("btnWriteToPanel");
    const bool written = waitUntil([&] { return logged("Write to panel complete"); }, 60000);
    if (!written) ADD_FAILURE() << "Not written: " << log().toStdString();
    return written && connected();
  }
  bool disconnected() {
    return waitUntil([&] {
      return manager()->SMConnectionStatus() == ctDisconnected && enabled("btnConnect");
    }, 20000);
  }
  QString panelFile() const {
    return VexoFiles().ProjectVersionPath("Road", ShellProject::kVersion) + "TARN.XML";
  }

  VexoSimulator simulator;
  ShellProject shell;
  quint16 port = 0;
  // Report previews and other modal windows are closed as they open, unless a test answers
  // them itself.
  std::unique_ptr<ModalScript> windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
};

// A write makes the panel's own address and level 2 password those the program calls and
// logs on with. When that changes what the user had set, the window says so (never showing a
// password); a write broken off after the panel record says first that the panel holds a
// partial configuration; when nothing changes it says nothing. A panel without an address of
// its own (0.0.0.0) leaves the address the program calls as it was.
TEST_F(TarnRoad, AWriteSaysWhenItChangesHowTheProgramReachesThePanel) {
  const QString header = "Writing to the panel changed how the program connects to it:";
  const QString addressLine =
      "The TCP/IP address the program connects to was changed from 127.0.0.1 to 127.0.0.2.";
  const QString passwordLine =
      "The password used to connect (the panel's Password row) was changed to the panel's level 2 password.";
  const QString partial =
      "The write to the panel ended before it was complete: the panel holds a partial "
      "configuration. Write to the panel again.";
  const QString nevertheless = "These project settings were changed nevertheless:";
  struct Case {
    const char* name;
    int ownLastOctet;  // 0: the panel has no address of its own, 0.0.0.0
    QString level2;
    bool broken;       // the panel closes the connection once the panel record is written
    QStringList said;  // the lines of the box, none when nothing changed
  };
  const Case cases[] = {
      {"nothing changed", 1, "0000", false, {}},
      {"the password only", 1, "4321", false, {passwordLine}},
      {"address and password", 2, "4321", false, {addressLine, passwordLine}},
      {"no address of the panel's own", 0, "0000", false, {}},
      {"a write broken off", 2, "0000", true, {addressLine}},
      {"a write broken off, nothing changed", 1, "0000", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    configure(2);
    if (c.ownLastOctet == 0) {
      TPropVexoPanel& own = *panel()->PropPanel();
      own.setIP1(0), own.setIP2(0), own.setIP3(0);
    }
    panel()->PropPanel()->setIP4(c.ownLastOctet);
    panel()->PropPanel()->setLevel_2_Password(c.level2);
    press("btnConnect");
    ASSERT_TRUE(connected());
    CurrentVexoLink()->SetReplyTimeOut(3000);
    GetCommStatusForm()->AddLogMessages({});
    shell.messages.shown.clear();
    shell.messages.answer = Prompt::Yes;
    QMetaObject::Connection breaking;
    if (c.broken)
      breaking = QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
        if (simulator.requests().back().command == 0x83 && simulator.tcpClientConnected())
          simulator.dropTcpClient();
      });
    press("btnWriteToPanel");
    if (c.broken)
      ASSERT_TRUE(disconnected()) << log().toStdString();
    else
      ASSERT_TRUE(waitUntil([&] { return logged("Write to panel complete"); }, 60000)) << log().toStdString();
    QObject::disconnect(breaking);
    // The end of the write is handled from the message it posted, and that posts the box.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    const QStringList told = shell.messages.shown.filter(c.broken ? partial : header);
    if (c.broken) {
      // Whatever changed, the box begins by saying the write is partial; it never reads as
      // a write that went through.
      ASSERT_EQ(told.size(), 1) << shell.messages.shown.join('|').toStdString() << "\n" << log().toStdString();
      EXPECT_EQ(told.first(),
                c.said.isEmpty() ? partial
                                 : partial + "\r\n" + nevertheless + "\r\n" + c.said.join("\r\n"));
      EXPECT_TRUE(shell.messages.shown.filter(header).isEmpty());
      EXPECT_TRUE(logged("(INFO) " + partial)) << log().toStdString();
    } else if (c.said.isEmpty()) {
      EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    } else {
      ASSERT_EQ(told.size(), 1) << shell.messages.shown.join('|').toStdString() << "\n" << log().toStdString();
      EXPECT_EQ(told.first(), header + "\r\n" + c.said.join("\r\n"));
      EXPECT_FALSE(told.first().contains(c.level2));
      EXPECT_FALSE(told.first().contains("0000"));
    }
    for (const QString& line : c.said) EXPECT_TRUE(logged("(INFO) " + line)) << log().toStdString();
    EXPECT_FALSE(shell.messages.shown.join('|').contains("0.0.0.0"));
    // The address the program calls: the panel's own, or as it was when the panel has none.
    EXPECT_EQ(panel()->PropTCPIP()->IP1(), 127);
    EXPECT_EQ(panel()->PropTCPIP()->IP4(), c.ownLastOctet == 0 ? 1 : c.ownLastOctet);
    EXPECT_EQ(panel()->PropPanel()->Password(), c.level2);
    if (c.broken) {
      EXPECT_FALSE(logged("Write to panel complete"));
      continue;
    }
    // The session open before the write is still open, and the window gives its controls back.
    ASSERT_TRUE(connected());
    press("btnConnect");
    ASSERT_TRUE(disconnected()) << log().toStdString();
  }
}

// After a write, the panel node left and chosen again in the project tree, while the write's
// reconnect is under way or after a disconnect: the inspector shows the panel the program
// connects with, and the panel's real password typed into its Password row is the one the
// next connect sends.
TEST_F(TarnRoad, AfterAWriteThePasswordTypedIntoThePanelRowIsTheOneAConnectSends) {
  for (const bool closeFirst : {false, true}) {
    SCOPED_TRACE(closeFirst ? "disconnected before" : "while the write reconnects");
    simulator.panel.setPassword("0000");
    configure(2);
    ASSERT_TRUE(connectAndWrite());
    if (closeFirst) {
      press("btnConnect");
      ASSERT_TRUE(disconnected());
    }
    // The panel's password is not the project's level 2 password.
    simulator.panel.setPassword("4711");
    shell.tree().setCurrentItem(shell.root());
    QCoreApplication::processEvents();
    shell.tree().setCurrentItem(shell.node("TARN"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(disconnected()) << log().toStdString();
    ASSERT_TRUE(panel());
    TFormObjectInspector& inspector = *form().ObjectInspector();
    ASSERT_EQ(inspector.Prop(), panel()->PropPanel());
    typeInInspector(inspector, "Password", "4711", inspector.fPropHexEditor);
    EXPECT_EQ(panel()->PropPanel()->Password(), "4711");
    showCommunicationTab(form());
    press("btnConnect");
    ASSERT_TRUE(connected());
    press("btnConnect");
    ASSERT_TRUE(disconnected());
  }
}

// The Communication Status window left open after a write ends with its Close button: a
// Disconnect and a Connect then give the window its controls back once connected.
TEST_F(TarnRoad, AConnectAfterAWriteLeftInTheStatusWindowGivesTheControlsBack) {
  configure(2);
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(3000);
  shell.messages.answer = Prompt::Yes;
  press("btnWriteToPanel");
  ASSERT_TRUE(waitUntil([&] { return logged("Write to panel complete"); }, 60000)) << log().toStdString();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(connected());
  press("btnConnect");
  ASSERT_TRUE(disconnected());
  // The panel has answered the disconnect, and the line is closed.
  ASSERT_TRUE(waitUntil([&] { return !simulator.tcpClientConnected(); })) << log().toStdString();
  ASSERT_TRUE(GetCommStatusForm()->isVisible());
  ASSERT_EQ(GetCommStatusForm()->MultiButtonCaption(), "Close");

  press("btnConnect");
  ASSERT_TRUE(connected());
  EXPECT_EQ(form().findChild<QPushButton*>("btnConnect")->text(), "Disconnect");
  EXPECT_TRUE(enabled("btnReadFromPanel"));
  EXPECT_TRUE(enabled("btnWriteToPanel"));
  press("btnConnect");
  ASSERT_TRUE(disconnected());
}

// A file system's sync waits for everything written to it, by any program, for as long as
// the disk takes. The read before the difference report syncs the record copies it kept, and
// the report does not wait for that sync: here it opens while the sync is still held.
TEST_F(TarnRoad, TheDifferenceReportDoesNotWaitForTheRecordCopiesToReachTheDisk) {
  configure(2);
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(3000);
  static QAtomicInt syncsEntered, syncsReturned, released;
  syncsEntered = 0, syncsReturned = 0, released = 0;
  const SaveFileCalls saved = saveFileCalls();
  // Held until released; a sync that holds the window up returns on its own in the end, so
  // that the test fails rather than hangs.
  saveFileCalls().syncfs = [](int) {
    syncsEntered.ref();
    for (int waited = 0; !released.loadAcquire() && waited < 30000; waited += 10) QThread::msleep(10);
    syncsReturned.ref();
    return 0;
  };
  windows.reset();
  int heldAtReport = -1;
  PreviewWatcher watcher([&](ReportPreview*) {
    heldAtReport = syncsEntered.loadAcquire() - syncsReturned.loadAcquire();
  });
  shell.messages.answer = Prompt::Yes;
  form().Item("mnuReportDifference")->trigger();
  const bool shown = waitUntil([&] { return watcher.shown() == 1; }, 60000);
  released.storeRelease(1);
  FinishTraceWrites();
  saveFileCalls() = saved;
  ASSERT_TRUE(shown) << log().toStdString() << " / " << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(shell.messages.shown.contains("Do you want to read data from panel?"));
  EXPECT_EQ(heldAtReport, 1);
  EXPECT_EQ(syncsReturned.loadAcquire(), 1);
  windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
  press("btnConnect");
  ASSERT_TRUE(disconnected());
}

// The difference report asked for while a connect is under way says so and reads nothing,
// instead of asking to connect and then never starting; once connected it reads and opens.
// The last read stays whole until a read really begins.
TEST_F(TarnRoad, TheDifferenceReportDuringAConnectSaysSoAndRunsOnceConnected) {
  configure(2);
  TVexoPanel* lastRead = form().ActualPanel();
  ASSERT_TRUE(lastRead);
  ASSERT_TRUE(lastRead->AddDevice(1, 77, TDeviceModel::Tarn_PHD, true, 1));
  // The panel takes its time to answer the session's opening.
  simulator.inject({VexoSimulator::FaultKind::Delay, 1500});
  press("btnConnect");
  ASSERT_EQ(manager()->SMConnectionStatus(), ctTryingToConnect);
  windows.reset();
  PreviewWatcher watcher([](ReportPreview*) {});
  shell.messages.shown.clear();
  shell.messages.answer = Prompt::Yes;
  form().Item("mnuReportDifference")->trigger();
  EXPECT_EQ(shell.messages.shown.join('|'),
            "Do you want to read data from panel?|Trying to connect. Please Wait...");
  EXPECT_TRUE(lastRead->FindDevice(1, 77));
  ASSERT_TRUE(connected());
  EXPECT_EQ(watcher.shown(), 0);

  shell.messages.shown.clear();
  form().Item("mnuReportDifference")->trigger();
  ASSERT_TRUE(waitUntil([&] { return watcher.shown() == 1; }, 60000))
      << log().toStdString() << " / " << shell.messages.shown.join('|').toStdString();
  // The read that ran replaced the last one with what the panel holds.
  EXPECT_EQ(form().ActualPanel(), lastRead);
  EXPECT_FALSE(lastRead->FindDevice(1, 77));
  windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
  ASSERT_TRUE(connected());
  press("btnConnect");
  ASSERT_TRUE(disconnected());
}

// The panel closes the connection of an open session: the window shows it disconnected at
// once, and the next Read asks to connect before it reads.
TEST_F(TarnRoad, APanelThatClosesTheConnectionLeavesTheWindowDisconnected) {
  configure(2);
  press("btnConnect");
  ASSERT_TRUE(connected());
  simulator.dropTcpClient();
  ASSERT_TRUE(disconnected()) << log().toStdString();
  EXPECT_EQ(form().findChild<QPushButton*>("btnConnect")->text(), "Connect");
  EXPECT_TRUE(enabled("VexoConnect"));
  EXPECT_FALSE(enabled("VexoDisconnect"));
  // Nothing was under way: the window alone says so.
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();

  shell.messages.shown.clear();
  GetCommStatusForm()->AddLogMessages({});
  shell.messages.answer = Prompt::Yes;
  press("btnReadFromPanel");
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?");
  }, 60000)) << log().toStdString() << " / " << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(shell.messages.shown.count("Not connected to the panel, would you like to connect?"), 1);
  EXPECT_TRUE(logged("Read from panel complete")) << log().toStdString();
}

// The panel closes the connection in the middle of a read: the read ends at once with a
// message box, the window shows the session closed, nothing is asked, and the inspector the
// read put away is back.
TEST_F(TarnRoad, AConnectionClosedInTheMiddleOfAReadIsDeclaredAtOnce) {
  configure(2);
  press("btnConnect");
  ASSERT_TRUE(connected());
  auto* dock = form().findChild<QDockWidget*>("dockProperties");
  ASSERT_TRUE(dock && dock->isVisible());
  const int from = simulator.answered();
  QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
    if (simulator.answered() == from + 8) simulator.dropTcpClient();
  });
  shell.messages.shown.clear();
  shell.messages.answer = Prompt::Yes;
  press("btnReadFromPanel");
  ASSERT_TRUE(waitUntil([&] { return !shell.messages.shown.isEmpty(); }, 20000))
      << log().toStdString();
  EXPECT_EQ(shell.messages.shown.first(), "Retry Failed and Communications Were Aborted");
  EXPECT_TRUE(logged("(INFO) The connection to the panel was lost: The panel closed the connection"))
      << log().toStdString();
  ASSERT_TRUE(disconnected()) << log().toStdString();
  EXPECT_EQ(form().findChild<QPushButton*>("btnConnect")->text(), "Connect");
  QTest::qWait(200);
  EXPECT_FALSE(shell.messages.shown.contains("Overwrite CU data with panel data?"));
  EXPECT_FALSE(logged("Read from panel complete"));
  EXPECT_TRUE(dock->isVisible());
}

// A Tarn1000 configured with one loop on a panel of two, whose answer about its second loop
// cannot be handled: that refresh ends with a message, and the session stays usable for the
// next refresh, which reads both loops the panel has, a read and a disconnect.
TEST_F(TarnRoad, AReplyTheDiagnosticsCannotHandleEndsTheirRefreshAndLeavesTheSessionUsable) {
  configure(1);
  simulator.panel.foundDevices[{1, 4}] = actualDeviceReply(1, 5, TDeviceModel::Tarn_PHD, 1);
  simulator.panel.foundDevices[{2, 6}] = actualDeviceReply(2, 7, TDeviceModel::Tarn_PHD, 1);
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(3000);
  // The first answer about loop 2's mapping errors comes back cut short.
  bool cut = false;
  QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
    const SimRequest& last = simulator.requests().back();
    if (!cut && last.command == 0x9A && last.payload.startsWith('\x01')) {
      simulator.inject({VexoSimulator::FaultKind::Content, 0, QByteArray(3, '\x02')});
      cut = true;
    }
  });
  bool ended[2] = {};
  QStringList said[2];
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    for (int round = 0; round < 2; ++round) {
      shell.messages.shown.clear();
      GetCommStatusForm()->AddLogMessages({});
      window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
      QTest::mouseClick(window.Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
      ended[round] = waitUntil([&] {
        return window.PageControl()->isEnabled() && !manager()->ChainInFlight();
      }, 20000);
      QCoreApplication::sendPostedEvents();
      said[round] = shell.messages.shown;
      if (!ended[round]) {
        ADD_FAILURE() << "refresh " << round << ": " << log().toStdString();
        return;
      }
    }
  });
  windows.reset();
  form().Item("mnuStatusDiagnostic")->trigger();
  ASSERT_TRUE(cut);
  EXPECT_TRUE(ended[0]);
  EXPECT_EQ(said[0], QStringList{"The panel's reply could not be handled: Stream read error"});
  ASSERT_TRUE(ended[1]);
  EXPECT_TRUE(said[1].isEmpty()) << said[1].join('|').toStdString();
  EXPECT_TRUE(logged("Diagnostics Upload Complete")) << log().toStdString();
  EXPECT_EQ(form().DiagnosticPanel()->NumOfLoop(), 2);
  EXPECT_TRUE(form().DiagnosticPanel()->FindDevice(2, 7));

  // The session reads the panel, without a wait for an operation that never ends.
  shell.messages.answer = Prompt::No;
  press("btnReadFromPanel");
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?");
  }, 60000)) << log().toStdString() << " / " << shell.messages.shown.join('|').toStdString();
  EXPECT_FALSE(logged("Waiting for current process to complete"));
  ASSERT_TRUE(connected());
  press("btnConnect");
  ASSERT_TRUE(disconnected());
}

// The message boxes on screen, bottom first.
QStringList openBoxes() {
  QStringList texts;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) texts << box->text();
  return texts;
}

// Watches the program's message boxes as a person would: each box is noted as it opens and
// left up for `readFor` ms before it is answered (No where it asks, else OK). Three boxes on
// screen at once are a pile: the status poll stops (`onPile`) and every box closes at once.
class BoxWatch {
 public:
  BoxWatch(int readFor, std::function<void()> onPile = {}) : onPile_(std::move(onPile)) {
    timer_.setInterval(kTick);
    QObject::connect(&timer_, &QTimer::timeout, [this, readFor] {
      const QStringList open = openBoxes();
      most = std::max(most, int(open.size()));
      if (open.size() >= 3 && onPile_) onPile_();
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      if (ticks_[box]++ == 0) shown << box->text();
      if (ticks_[box] * kTick < readFor && most < 3) return;
      if (QAbstractButton* no = box->button(QMessageBox::No))
        no->click();
      else
        box->button(QMessageBox::Ok)->click();
    });
    setPrompt(&boxes_);
    timer_.start();
  }
  // The fixture's prompt answers again.
  void stop(Prompt& prompt) {
    timer_.stop();
    setPrompt(&prompt);
  }

  QStringList shown;  // each box's text, in the order they opened
  int most = 0;       // the most boxes on screen at once

 private:
  static constexpr int kTick = 50;
  std::function<void()> onPile_;
  TMessageBoxPrompt boxes_;
  QTimer timer_;
  QHash<QMessageBox*, int> ticks_;
};

// A Tarn1000 configured with one loop, written to a panel of two and of four loops, then left
// in the diagnostics window for several refreshes: every refresh reads the progress of every
// loop the panel has and is handled, the loop pages show the panel's loops, and no message box
// opens.
TEST_F(TarnRoad, DiagnosticsOfAPanelWithMoreLoopsThanTheProjectRefreshWithoutAMessage) {
  for (const int loops : {2, 4}) {
    SCOPED_TRACE(testing::Message() << "a panel of " << loops << " loops");
    simulator.panel.setLoops(loops);
    configure(1);
    // The one-loop configuration written: the panel keeps reporting the loops it has, and
    // answers for those its configuration leaves out with records that name no loop.
    ASSERT_TRUE(connectAndWrite());
    const auto answered = [&](quint8 command) {
      return std::count_if(simulator.requests().begin(), simulator.requests().end(),
                           [command](const SimRequest& r) { return r.command == command; });
    };
    BoxWatch watch(1000, [&] { manager()->PanelStatusTimer().stop(); });
    long refreshes = 0, progressReplies = 0;
    std::array<bool, 4> loopPanels{};
    whenDiagnosticsShown([&](TFormDiagnostics& window) {
      // The window's own poll, only more often than every six seconds.
      manager()->PanelStatusTimer().setInterval(300);
      const long analogFrom = answered(0x93), progressFrom = answered(0x98);
      waitUntil([&] {
        refreshes = answered(0x93) - analogFrom;
        return refreshes >= 4 && !manager()->ChainInFlight();
      }, 20000);
      progressReplies = answered(0x98) - progressFrom;
      for (int loop = 1; loop <= 4; ++loop)
        loopPanels[size_t(loop - 1)] = !window.LoopStatusPage()->LoopPanel(loop)->isHidden();
      // Whatever is still open closes before the window does.
      waitUntil([&] { return QApplication::activeModalWidget() == &window; }, 30000);
    });
    windows.reset();
    form().Item("mnuStatusDiagnostic")->trigger();
    watch.stop(shell.messages);
    windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
    EXPECT_GE(refreshes, 4) << log().toStdString();
    // Each refresh asks for the progress of every loop the panel has (the first one counted may
    // have begun before the count).
    EXPECT_GE(progressReplies, (refreshes - 1) * loops + 1);
    EXPECT_LE(progressReplies, refreshes * loops);
    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join('|').toStdString();
    EXPECT_EQ(watch.most, 0);
    std::array<bool, 4> expected{};
    for (int loop = 1; loop <= loops; ++loop) expected[size_t(loop - 1)] = true;
    EXPECT_EQ(loopPanels, expected);
    ASSERT_TRUE(connected());
    press("btnConnect");
    ASSERT_TRUE(disconnected());
  }
}

// A panel whose loop-progress answer cannot be handled at any refresh: the reason is said
// once in a box, then only logged, and the window's poll never opens a box over another.
TEST_F(TarnRoad, AReplyNoRefreshCanHandleIsSaidOnceAndNoBoxOpensOverAnother) {
  configure(2);
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(3000);
  // Every answer about a loop's progress comes back cut short.
  QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
    if (simulator.requests().back().command == 0x81)
      simulator.inject({VexoSimulator::FaultKind::Content, 0, QByteArray(3, '\x02')});
  });
  BoxWatch watch(1000, [&] { manager()->PanelStatusTimer().stop(); });
  long failedRefreshes = 0;
  whenDiagnosticsShown([&](TFormDiagnostics&) {
    manager()->PanelStatusTimer().setInterval(300);
    const auto statusRequests = [&] {
      return std::count_if(simulator.requests().begin(), simulator.requests().end(),
                           [](const SimRequest& r) { return r.command == 0x81; });
    };
    const long from = statusRequests();
    waitUntil([&] { return statusRequests() - from >= 6 || watch.most >= 3; }, 20000);
    failedRefreshes = statusRequests() - from;
    manager()->PanelStatusTimer().stop();
    waitUntil([&] { return openBoxes().isEmpty() && !manager()->ChainInFlight(); }, 30000);
  });
  windows.reset();
  form().Item("mnuStatusDiagnostic")->trigger();
  watch.stop(shell.messages);
  windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
  EXPECT_GE(failedRefreshes, 6);
  EXPECT_EQ(watch.most, 1);
  EXPECT_EQ(watch.shown, QStringList{"The panel's reply could not be handled: Stream read error"});
  ASSERT_TRUE(connected());
}

// The end of a read says it is complete, then asks whether to overwrite the project: one box
// at a time, the question never hidden under the other box.
TEST_F(TarnRoad, TheEndOfAReadShowsOneBoxAtATime) {
  configure(2);
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(3000);
  windows.reset();
  BoxWatch watch(500);
  press("btnReadFromPanel");
  const bool asked = waitUntil([&] {
    return watch.shown.contains("Overwrite CU data with panel data?") && openBoxes().isEmpty();
  }, 60000);
  watch.stop(shell.messages);
  windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
  ASSERT_TRUE(asked) << log().toStdString() << " / " << watch.shown.join('|').toStdString();
  EXPECT_EQ(watch.shown,
            QStringList({"Read from panel complete", "Overwrite CU data with panel data?"}));
  EXPECT_EQ(watch.most, 1);
}

// A write read back shows no difference in the difference report that reads the panel again,
// on a Tarn1000 with a device on each of two loops and a NAC zone and a zone of the user's
// own: whether the panel tells its own points (and they go both ways) or tells none (then
// what the read did not bring is not listed as different, and stays the project's).
TEST_F(TarnRoad, AWriteReadBackShowsNoDifference) {
  for (const bool ownPoints : {true, false}) {
    SCOPED_TRACE(ownPoints ? "the panel's own points known" : "no own points");
    configure(2);
    panel()->DeleteAllDevices();
    ASSERT_TRUE(panel()->AddDevice(1, 5, TDeviceModel::Tarn_PHD, true, 1));
    ASSERT_TRUE(panel()->AddDevice(2, 7, TDeviceModel::Tarn_PHD, true, 1));
    // The panel's own points: ten events, the NAC zones, the zones and ten groups.
    simulator.panel.pointRanges.clear();
    quint16 next = 0;
    for (const auto& [category, points] : {std::pair{0, 10}, {6, panel()->NumNACZones()},
                                           {9, panel()->NumZones()}, {10, 10}}) {
      if (ownPoints) simulator.panel.pointRanges[static_cast<quint8>(category)] = {next, next + points - 1};
      next = static_cast<quint16>(next + points + 5);
    }
    panel()->GetPropVexoNACZone(1)->setCorrelation_OUT("8");
    panel()->GetPropZone(1)->setMessage_Line_1("EAST WING");
    ASSERT_TRUE(connectAndWrite());

    windows.reset();
    const QString pdf = QDir::temp().filePath("quenby-roundtrip-difference.pdf");
    QFile::remove(pdf);
    PreviewWatcher watcher([&](ReportPreview* preview) { preview->saveAs(pdf); });
    shell.messages.shown.clear();
    form().Item("mnuReportDifference")->trigger();
    ASSERT_TRUE(waitUntil([&] { return watcher.shown() == 1; }, 60000))
        << log().toStdString() << " / " << shell.messages.shown.join('|').toStdString();
    EXPECT_TRUE(shell.messages.shown.contains("Do you want to read data from panel?"));
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    ASSERT_TRUE(report.contains("Panel Difference Report")) << report.toStdString();
    for (const char* section : {"Panel Configuration", "NAC Zone Configuration",
                                "Zone Configuration", "Correlation Configuration",
                                "User Key Configuration"})
      EXPECT_TRUE(report.contains(QRegularExpression(QLatin1String(section) + "\\s+No differences found")))
          << section << "\n" << report.toStdString();
    for (const char* attribute : {"NAC Type", "Correlation OUT", "Message Line 1"})
      EXPECT_FALSE(report.contains(QLatin1String(attribute))) << attribute;
    // The project keeps what the user set.
    EXPECT_EQ(panel()->GetPropVexoNACZone(1)->Correlation_OUT(), "8");
    EXPECT_EQ(panel()->GetPropZone(1)->Message_Line_1(), "EAST WING");
    windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
    press("btnConnect");
    ASSERT_TRUE(disconnected());
  }
}

// While a write runs, Management > Project... and Project > New are refused, saying why, and the
// write goes on to its end; its log names each device as it is sent and as it is acknowledged.
// A write the user cancels in the Communication Status window during the device records ends
// with a box saying the panel holds a partial configuration.
TEST_F(TarnRoad, AWriteIsNotCutByLeavingTheProjectAndACancelledOneSaysItIsPartial) {
  const QString partial =
      "The write to the panel ended before it was complete: the panel holds a partial "
      "configuration. Write to the panel again.";
  const QString refused =
      "A read or write with the panel is under way: let it end, or cancel it in the "
      "Communication Status window, first.";
  configure(2);
  panel()->DeleteAllDevices();
  const std::vector<std::pair<int, int>> devices = {{1, 3}, {1, 5}, {1, 9}, {2, 7}};
  for (const auto& [loop, address] : devices)
    ASSERT_TRUE(panel()->AddDevice(loop, address, TDeviceModel::Tarn_PHD, true, 1));
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(3000);
  GetCommStatusForm()->AddLogMessages({});
  shell.messages.shown.clear();
  shell.messages.answer = Prompt::Yes;
  int writes = 0;
  QStringList tried;
  auto during = QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
    if (simulator.requests().back().command != 0x83 || ++writes != 2) return;
    QTimer::singleShot(0, [&] {
      for (const char* item : {"mnuManageProject", "mnuNewProject"}) {
        QAction* action = form().Item(QLatin1String(item));
        if (!action || !action->isEnabled()) continue;
        tried << item;
        action->trigger();
      }
    });
  });
  press("btnWriteToPanel");
  ASSERT_TRUE(waitUntil([&] { return logged("Write to panel complete"); }, 60000))
      << log().toStdString() << " / " << shell.messages.shown.join('|').toStdString();
  QObject::disconnect(during);
  EXPECT_EQ(tried, (QStringList{"mnuManageProject", "mnuNewProject"}));
  EXPECT_EQ(shell.messages.shown.count(refused), 2) << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(shell.project().Project_Name(), "Road");
  // Each device: sent, then acknowledged, under the same address, before the next is sent.
  const QStringList lines = GetCommStatusForm()->LogLines();
  qsizetype at = 0;
  for (const auto& [loop, address] : devices) {
    const QString sent = QStringLiteral("Sending Device Configuration Loop %1 Device Index %2").arg(loop).arg(address);
    const QString acknowledged = QStringLiteral("Device Configuration Loop %1 Device Index %2 Acknowledged").arg(loop).arg(address);
    const qsizetype s = lines.indexOf(sent, at);
    ASSERT_GE(s, 0) << sent.toStdString() << "\n" << lines.join('\n').toStdString();
    const qsizetype a = lines.indexOf(acknowledged, s);
    ASSERT_EQ(a, s + 1) << acknowledged.toStdString() << "\n" << lines.join('\n').toStdString();
    at = a;
  }
  EXPECT_FALSE(lines.join('|').contains("Retrieving Device Configuration"));
  ASSERT_TRUE(connected());

  // The next write cancelled at its second device record.
  writes = 0;
  shell.messages.shown.clear();
  GetCommStatusForm()->AddLogMessages({});
  auto cancel = QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
    if (simulator.requests().back().command != 0x83 || ++writes != 3) return;
    QTimer::singleShot(0, [] { GetCommStatusForm()->btbnMulti->click(); });
  });
  press("btnWriteToPanel");
  ASSERT_TRUE(waitUntil([&] { return shell.messages.shown.contains(partial); }, 60000))
      << log().toStdString() << " / " << shell.messages.shown.join('|').toStdString();
  QObject::disconnect(cancel);
  EXPECT_TRUE(shell.messages.shown.contains("Are you sure that you want to disconnect?"));
  EXPECT_FALSE(logged("Write to panel complete"));
  ASSERT_TRUE(disconnected());
}

// A panel that refuses a request is asked again, and when the retries give up, the status log
// and the message say it refused, naming the request.
TEST_F(TarnRoad, ARefusedRequestIsNamedWhenTheRetriesGiveUp) {
  configure(2);
  simulator.panel.refusals[0x93] = 1;
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(1500);
  const QString refusal = "The panel refused the Analog Status request";
  bool ended = false;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    shell.messages.shown.clear();
    GetCommStatusForm()->AddLogMessages({});
    window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
    QTest::mouseClick(window.Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
    ended = waitUntil([&] { return !shell.messages.shown.isEmpty(); }, 30000);
    QCoreApplication::sendPostedEvents();
  });
  windows.reset();
  form().Item("mnuStatusDiagnostic")->trigger();
  ASSERT_TRUE(ended) << log().toStdString();
  const long refusals = std::count_if(simulator.requests().begin(), simulator.requests().end(),
                                      [](const SimRequest& r) { return r.command == 0x93; });
  EXPECT_EQ(refusals, 3) << "asked again twice";
  EXPECT_EQ(shell.messages.shown.first(),
            "Retry Failed and Communications Were Aborted\r\n" + refusal)
      << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(logged(refusal)) << log().toStdString();
  windows = std::make_unique<ModalScript>(std::deque<ModalScript::Answer>{});
}

}  // namespace
