// The diagnostics window opened from the real main window: the loop status of the selected
// addressable panel, and Tools > Status / Diagnostic.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QWindow>
#include <QTest>
#include <QTreeWidget>
#include <iostream>

#include "comm/session/vexosessionmanager.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/advanced/messagecounter.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "diagnostics/mappingerrors/mappingerror.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/history/loopstatushistoryform.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/shell/messageboxprompt.h"
#include "ui/widgets/helpwindow.h"
#include "ui/diagnostics/pages/advancedcounterspage.h"
#include "ui/diagnostics/pages/analogstatuspage.h"
#include "ui/diagnostics/pages/devicefaultspage.h"
#include "ui/diagnostics/pages/devicehistorypage.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/diagnostics/pages/loopcheckbox.h"
#include "ui/diagnostics/pages/loopstatuspage.h"
#include "ui/diagnostics/pages/mappingerrorspage.h"
#include "wire/linkfakes.h"
#include "ui/diagnostics/charts/trendchart.h"
#include "foundation/common/textroutines.h"
#include "foundation/modules/programmodule.h"

namespace {

QString panelFolder(const QString& project) {
  return VexoFiles().ProjectVersionPath(project, ShellProject::kVersion);
}

QByteArray fileText(const QString& name) {
  QFile in(name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The shown main window with the Tarn1000 panel "TARN" of project "Diag" selected.
TFormZorvik& selectTarnPanel(ShellProject& shell) {
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Diag");
  shell.addPanel("TARN", TPanelType::Tarn1000);
  shell.tree().setCurrentItem(shell.node("TARN"));
  return form;
}

TEST(DiagnosticsWindow, SelectingAnAddressablePanelBindsItsLoopStatusAndTheMenuOpensTheWindow) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = selectTarnPanel(shell);
  ASSERT_TRUE(form.DiagnosticPanel());
  EXPECT_EQ(TPanelStatus::Instance().FileName(), panelFolder("Diag") + "TARN.DLS");
  // The history is written with the panel's first status, not by selecting the panel.
  EXPECT_FALSE(QFile::exists(panelFolder("Diag") + "TARN.DLS"));

  QAction* item = form.Item("mnuStatusDiagnostic");
  ASSERT_TRUE(item->isEnabled());
  QString title;
  QString rate;
  TVexoPanel* shown = nullptr;
  int interval = 0;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    title = window.windowTitle();
    rate = window.RefreshRateLabel()->text();
    shown = window.DiagnosticsPanel();
    interval = form.SessionManager()->PanelStatusTimer().interval();
    const QString shot = QDir::temp().filePath("quenby-diagnostics.png");
    EXPECT_TRUE(window.grab().save(shot));
    std::cout << "diagnostics screenshot: " << shot.toStdString() << std::endl;
    // The main window's communication controls reach the open window.
    form.EnableCommunicationGUI(false);
    EXPECT_FALSE(window.PageControl()->isEnabled());
    EXPECT_FALSE(window.ConnectButton()->isEnabled());
    form.EnableCommunicationGUI(true);
    EXPECT_TRUE(window.PageControl()->isEnabled());
    form.VexoCommunicationDisplayInfo("Checking Connection...", false);
    EXPECT_EQ(window.CommStatusValue()->text(), "Checking Connection...");
  });
  item->trigger();
  EXPECT_EQ(title, "Diagnostics for TARN");
  EXPECT_EQ(shown, form.DiagnosticPanel());
  const int rateMs = dynamic_cast<TVexoPanel*>(form.Panel())->GetRefreshRate();
  EXPECT_EQ(interval, 2 * rateMs);
  EXPECT_EQ(rate, QStringLiteral("(Refresh Rate: %1 sec)").arg(qRound(2 * rateMs / 1000.0)));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormDiagnostics(), nullptr);
  EXPECT_EQ(form.SessionManager()->PanelStatusTimer().interval(), rateMs);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// The shown main window with the Pelm500 panel "PELM" of project "Diag" selected, at a
// database version, calling the simulator on `port` over TCP with the simulator's password.
TVexoPanel* selectCallingPelmPanel(ShellProject& shell, VexoSimulator& simulator, quint16 port,
                                   const QString& version) {
  shell.show();
  shell.newProject("Diag");
  shell.addPanel("PELM", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("PELM"));
  auto* panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
  if (!panel) return nullptr;
  panel->PropPanel()->setDatabase_Version(version);
  CallSimulatorOverTcp(*panel, port);
  panel->PropPanel()->setPassword("1234");
  simulator.panel.password = QByteArray::fromHex("21430000");
  return panel;
}

// Saves a picture of the widget to the temporary folder and names it.
void screenshot(QWidget& widget, const char* name) {
  const QString shot = QDir::temp().filePath(QString::fromLatin1(name));
  EXPECT_TRUE(widget.grab().save(shot));
  std::cout << name << ": " << shot.toStdString() << std::endl;
}

// A loop status with loop 2 and a few conditions, as the panel reported them.
void reportConditions() {
  TPanelStatus& status = TPanelStatus::Instance();
  const bool four = CurrentPanelHasFourLoops();
  QByteArray reply(65, '\0');
  reply[32 + (four ? 4 : 1)] = static_cast<char>(four ? 0xF0 : 0x60);  // mapping enabled, inverted
  reply[32] = 0x01;
  reply[32 + (four ? 15 : 7)] = static_cast<char>(four ? 0x40 : 0x08);  // loop 2 available
  status.FromStream(reply);
  reply[33] = static_cast<char>(reply[33] | 0x04);
  reply[38] = 0x10;
  status.FromStream(reply);
}

TEST(DiagnosticsWindow, TheLoopStatusPageListsTheConditionsAndOpensTheirHistory) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = selectTarnPanel(shell);
  reportConditions();
  const int newest = TPanelStatus::Instance().XMLLoopStatus().Count();
  ASSERT_EQ(newest, 3);

  int listed = 0;
  int historyRows = 0;
  QString historyTitle;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    TLoopStatusPage* page = window.LoopStatusPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(window.PageControl()->currentWidget(),
              static_cast<QWidget*>(window.Page("tbsLoopStatus")));
    listed = page->LoopStatusList()->topLevelItemCount();
    screenshot(window, "quenby-diagnostics-loopstatus.png");
    QTimer::singleShot(0, [&] {
      auto* history = dynamic_cast<TFormLoopStatus_History*>(QApplication::activeModalWidget());
      ASSERT_TRUE(history);
      historyTitle = history->windowTitle();
      historyRows = history->List()->topLevelItemCount();
      screenshot(*history, "quenby-loopstatus-history.png");
      history->close();
    });
    QTest::mouseClick(page->ShowHistoryButton(), Qt::LeftButton);
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  EXPECT_EQ(listed, 4);
  EXPECT_EQ(historyTitle, "LoopStatus History for TARN");
  EXPECT_EQ(historyRows, 4);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// A panel reports the loop cards it lacks as not communicating, and may flag mapping enabled
// on every loop: the Loop Status page names only the loops that are there (the panel reports
// them available, or the project configures them: a configured loop's card not communicating
// is a fault), and the Mapping Errors page shows those loops' lists alone.
TEST(DiagnosticsWindow, TheLoopPagesShowOnlyTheLoopsThePanelHasOrIsConfiguredWith) {
  struct Case {
    TChannel channel;
    TPanelType type;
    const char* loops;  // Number_of_Loops of the project's panel
    quint8 available;   // B16: loops 2, 3, 4 available in bits 6, 5, 4
    QStringList named;  // the Loop column of the conditions, each once
    std::array<bool, 4> mappingLists;
  };
  const std::array<bool, 4> noLists{};
  const Case cases[] = {
      {TChannel::Vexo_Tarn, TPanelType::Tarn1000, "nl1", 0x00, {"Loop1"}, noLists},
      {TChannel::Vexo_Mavro, TPanelType::Pelm1000, "nl1", 0x00, {"Loop1"},
       {true, false, false, false}},
      {TChannel::Vexo_Mavro, TPanelType::Pelm1000, "nl1", 0x40, {"Loop1", "Loop2"},
       {true, true, false, false}},
      {TChannel::Vexo_Mavro, TPanelType::Pelm1000, "nl3", 0x10,
       {"Loop1", "Loop2", "Loop3", "Loop4"}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << enumToStr(c.type).toStdString() << " " << c.loops << " "
                                    << int(c.available));
    ShellProject shell(c.channel);
    shell.show();
    shell.newProject("Diag");
    shell.addPanel("LOOPS", c.type);
    shell.tree().setCurrentItem(shell.node("LOOPS"));
    auto* panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
    ASSERT_TRUE(panel);
    panel->PropPanel()->SetPropValue("Number_of_Loops", c.loops);
    panel->PropPanel()->setDatabase_Version("18");
    // Every loop's card not communicating (B8 bits 3-0) and mapping enabled on every loop (B5,
    // stored inverted), with the loops the panel reports available.
    QByteArray reply(65, '\0');
    reply[32 + 4] = 0x00;
    reply[32 + 7] = 0x0F;
    reply[32 + 15] = static_cast<char>(c.available);
    TPanelStatus::Instance().FromStream(reply);

    QStringList named;
    std::array<bool, 4> lists{};
    bool shown = false;
    whenDiagnosticsShown([&](TFormDiagnostics& window) {
      shown = true;
      QTreeWidget* conditions = window.LoopStatusPage()->LoopStatusList();
      for (int i = 0; i < conditions->topLevelItemCount(); ++i)
        named << conditions->topLevelItem(i)->text(1);
      const int tab = window.PageControl()->indexOf(window.Page("tbsMappingErrors"));
      for (int loop = 1; loop <= 4; ++loop)
        lists[size_t(loop - 1)] = window.PageControl()->isTabVisible(tab) &&
                                  !window.MappingErrorsPage()->LoopPanel(loop)->isHidden();
    });
    shell.window().Item("mnuStatusDiagnostic")->trigger();
    ASSERT_TRUE(shown);
    named.removeDuplicates();
    named.sort();
    EXPECT_EQ(named.join(u' ').toStdString(), c.named.join(u' ').toStdString());
    EXPECT_EQ(lists, c.mappingLists);
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  }
}

TEST(DiagnosticsWindow, TheAnalogStatusPageChartsTheStoredSamples) {
  ShellProject shell(TChannel::Vexo_Tarn);
  selectTarnPanel(shell);
  // An hour of samples a minute apart, newest first, the mains wandering around 120 V.
  QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><AnalogStatus LastUpdate=\"46000.5\">";
  for (int k = 0; k < 60; ++k)
    text += "<AnalogStatusItem DateTime=\"" + FloatToStrUS(46000.5 - k / 1440.0).toLatin1() +
            "\" AC=\"" + QByteArray::number(12000 + (k * 37) % 150) + "\" BV=\"" +
            QByteArray::number(2700 - k) + "\" CC=\"" + QByteArray::number(35 + k % 5) + "\" GI=\"0\"/>";
  text += "</AnalogStatus>";
  QFile das(panelFolder("Diag") + "TARN.DAS");
  ASSERT_TRUE(das.open(QIODevice::WriteOnly));
  das.write(text);
  das.close();

  int points = -1;
  QString ac;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    window.PageControl()->setCurrentWidget(window.Page("tbsAnalogStatus"));
    QCoreApplication::processEvents();
    TAnalogStatusPage* page = window.AnalogStatusPage();
    points = page->ACVoltageChart()->Count();
    ac = page->ACVoltageValue()->text();
    screenshot(window, "quenby-diagnostics-analogstatus.png");
  });
  shell.window().Item("mnuStatusDiagnostic")->trigger();
  EXPECT_EQ(points, 60);
  EXPECT_EQ(ac, "120");
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// The Advanced Counters page shows, for as long as a test keeps this.
struct CountersPageShown {
  CountersPageShown() { RegIniObj().SetDiagnostics(true); }
  ~CountersPageShown() { RegIniObj().SetDiagnostics(false); }
};

// Refresh on a connected two-loop panel: the diagnostic upload against the panel simulator over
// loopback TCP fills and saves both documents, and the pages list what it brought.
TEST(DiagnosticsWindow, RefreshOnAConnectedTwoLoopPanelSavesTheMappingErrorsAndCountersOfBothLoops) {
  VexoSimulator simulator;
  simulator.panel.dbVersion = 18;
  simulator.panel.statusBytes[15] = 0x40;  // B16 bit 6: loop 2 available
  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  ShellProject shell(TChannel::Vexo_Mavro);
  const CountersPageShown counterPage;
  TFormZorvik& form = shell.window();
  // The selected panel at the version of the panel it reaches: the loop status is kept in that
  // version's layout, which is the one the session counts the loops by.
  ASSERT_TRUE(selectCallingPelmPanel(shell, simulator, port, "18"));
  // The simulated panel's configuration record says loop 2 is present (byte 62, bit 6).
  QByteArray configuration(120, '\0');
  configuration[62] = 0x40;
  simulator.panel.setRecord(0, 0, 0, configuration);
  form.Connect_Disconnect();
  TVexoSessionManager* manager = form.SessionManager();
  ASSERT_TRUE(waitUntil([&] {
    return manager->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
           TPanelStatus::Instance().Loop2Available();
  })) << shell.messages.shown.join('|').toStdString();

  int errorRows[5] = {};
  int counterRows = -1;
  bool done = false;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
    QTest::mouseClick(window.Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
    EXPECT_FALSE(window.PageControl()->isEnabled());
    done = waitUntil([&] {
      return window.PageControl()->isEnabled() &&
             TMessageCounter::Instance().XMLMessageCounters().Count() == 128;
    }, 30000);
    if (!done)
      ADD_FAILURE() << window.PageControl()->isEnabled() << " "
                    << TMessageCounter::Instance().XMLMessageCounters().Count() << " "
                    << TMappingError::Instance().XMLMappingErrors().Count() << " "
                    << GetCommStatusForm()->LogLines().join('|').toStdString() << " / "
                    << shell.messages.shown.join('|').toStdString();
    for (int loop = 1; loop <= 4; ++loop)
      errorRows[loop] = window.MappingErrorsPage()->List(loop)->topLevelItemCount();
    counterRows = window.AdvancedCountersPage()->List()->topLevelItemCount();
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  ASSERT_TRUE(done);
  EXPECT_EQ(TMappingError::Instance().XMLMappingErrors().Count(), 16);
  const QString folder = panelFolder("Diag");
  EXPECT_EQ(fileText(folder + "PELM.DME").count("<MappingError "), 16);
  EXPECT_EQ(fileText(folder + "PELM.DMC").count("<MessageCounter "), 128);
  EXPECT_EQ(errorRows[1], 8);
  EXPECT_EQ(errorRows[2], 8);
  EXPECT_EQ(errorRows[3] + errorRows[4], 0);
  EXPECT_EQ(counterRows, 128);
  form.Connect_Disconnect();
  waitUntil([&] { return manager->SMConnectionStatus() == TConnectionStatusType::ctDisconnected; });
}

TEST(DiagnosticsWindow, AnUnreadableLoopStatusIsShownOnceAndThePanelStillOpens) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  shell.newProject("Bad");
  shell.addPanel("TARN", TPanelType::Tarn1000);
  QFile bad(panelFolder("Bad") + "TARN.DLS");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("<not a history");
  bad.close();
  shell.tree().setCurrentItem(shell.node("TARN"));
  ASSERT_TRUE(form.Panel());
  EXPECT_EQ(shell.messages.shown.size(), 1) << shell.messages.shown.join('\n').toStdString();
  EXPECT_TRUE(TPanelStatus::Instance().FileName().isEmpty());
  EXPECT_EQ(form.ObjectInspector()->Prop(),
            static_cast<TPropBase*>(dynamic_cast<TVexoPanel*>(form.Panel())->PropPanel()));
  shell.tree().setCurrentItem(FindNodeByKind(shell.node("TARN"), 95));
  EXPECT_EQ(shell.messages.shown.size(), 1);
}

// The session's report uploads reach the report data objects through the window's dispatcher.
TEST(DiagnosticsWindow, TheSessionsReportRepliesReachTheReportData) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(form.SessionManager());
  TDiagnosticDispatcher* dispatcher = form.DiagnosticDispatcher();
  ASSERT_TRUE(dispatcher);
  EXPECT_EQ(form.SessionManager()->Services().diagnostics, dispatcher);
  EXPECT_NE(form.SessionManager()->Services().reports, nullptr);
  for (DiagnosticKind kind : {DiagnosticKind::HistoryPage, DiagnosticKind::WalkTestPage,
                              DiagnosticKind::SensitivityPage, DiagnosticKind::DeviceStatusPage})
    EXPECT_NE(dispatcher->Decoder(kind), nullptr) << int(kind);
}

TEST(DiagnosticsWindow, StatusDiagnosticOnAConventionalPanelOpensNothing) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.newProject("Conv");
  shell.addPanel("KORR", TPanelType::Korr502);
  shell.tree().setCurrentItem(shell.node("KORR"));
  ASSERT_TRUE(form.Panel());
  form.Item("mnuStatusDiagnostic")->trigger();
  EXPECT_EQ(FormDiagnostics(), nullptr);
}

TEST(DiagnosticsWindow, ADoubleClickedDeviceFaultShowsTheDevicesHistory) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = selectTarnPanel(shell);
  TVexoPanel* diagnostic = form.DiagnosticPanel();
  ASSERT_TRUE(diagnostic);
  const struct {
    int address;
    quint32 stateBits;
    const char* serial;
  } devices[] = {{1, 0, "5000001"}, {2, (1u << 1) | (1u << 9), "5000002"}, {3, 1u << 0, "5000003"}};
  for (const auto& one : devices) {
    TPropDevice* d = diagnostic->AddDevice(1, one.address, TDeviceModel::Tarn_PHD, true, 1);
    ASSERT_TRUE(d);
    d->setSerial_Number(one.serial);
    d->setState_Bits(one.stateBits);
    d->setResponse_Current(19);
  }

  int faultRows = 0;
  QString counters, shownSerial;
  int historyRows = 0;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
    QCoreApplication::processEvents();
    QTreeWidget* list = window.DeviceFaultsPage()->List();
    faultRows = list->topLevelItemCount();
    counters = window.DeviceFaultsPage()->Counters()->text();
    screenshot(window, "quenby-diagnostics-devicefaults.png");
    QTreeWidgetItem* row = list->topLevelItem(1);
    ASSERT_TRUE(row);
    // A double click follows the click that pressed the row.
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    TDeviceHistoryPage* page = window.DeviceHistoryPage();
    shownSerial = page->Value("lblSNValue")->text();
    historyRows = page->History()->topLevelItemCount();
    screenshot(window, "quenby-diagnostics-devicehistory.png");
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  EXPECT_EQ(faultRows, 4);
  EXPECT_EQ(counters.section('/', 0, 0), "3");
  EXPECT_EQ(shownSerial, "5000002");
  EXPECT_EQ(historyRows, 2);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// Counts the mouse presses that reach a widget.
struct PressCounter : QObject {
  int presses = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }
};

// Help asked for in the modal diagnostics window takes the mouse while that window stays open,
// and closes before it.
TEST(DiagnosticsWindow, HelpOpenedFromTheWindowTakesTheMouseAndClosesWhileItIsOpen) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = selectTarnPanel(shell);
  PressCounter counter;
  bool helpShown = false, helpClosed = false, diagnosticsOpen = false;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    QTest::mouseClick(window.findChild<QPushButton*>("btnHelp"), Qt::LeftButton);
    THelpWindow* help = THelpWindow::Instance();
    ASSERT_TRUE(help);
    helpShown = help->isVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QWidget* viewport = help->Browser->viewport();
    viewport->installEventFilter(&counter);
    // A press through the window system, as a user's: a window that a modal one blocks
    // never gets it.
    const QPoint at = viewport->mapTo(help, QPoint(10, 10));
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
    viewport->removeEventFilter(&counter);
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    helpClosed = THelpWindow::Instance() == nullptr;
    diagnosticsOpen = window.isVisible();
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  EXPECT_TRUE(helpShown);
  EXPECT_EQ(counter.presses, 1);
  EXPECT_TRUE(helpClosed);
  EXPECT_TRUE(diagnosticsOpen);
}

// The Condition column of the Device Faults list, row by row.
QStringList conditions(TFormDiagnostics& window) {
  QStringList texts;
  QTreeWidget* list = window.DeviceFaultsPage()->List();
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(1);
  return texts;
}

// A panel of database version 17 in the project, reached from the diagnostics window's own
// Connect: the panel says it is at version 18, and the next refresh of Device Faults names the
// state bits by the four-loop table of that version.
TEST(DiagnosticsWindow, DeviceFaultsNameTheStateBitsByTheVersionOfThePanelConnectedFromTheWindow) {
  VexoSimulator simulator;
  simulator.panel.dbVersion = 18;
  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  TVexoPanel* panel = selectCallingPelmPanel(shell, simulator, port, "17");
  ASSERT_TRUE(panel);
  // A detector whose state bits 4 and 9 are set.
  TPropDevice* device =
      form.DiagnosticPanel()->AddDevice(1, 1, TDeviceModel::Drosk_PHS, true, 1);
  ASSERT_TRUE(device);
  device->setSerial_Number("5000001");
  device->setState_Bits((1u << 4) | (1u << 9));
  device->setResponse_Current(19);

  QStringList before, after;
  bool connected = false;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
    QCoreApplication::processEvents();
    before = conditions(window);
    QTest::mouseClick(window.ConnectButton(), Qt::LeftButton);
    connected = waitUntil([&] {
      return form.SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
             window.ConnectButton()->isEnabled();
    });
    // Loop 1 taken off and on again: two refreshes of the list.
    TLoopCheckBox* loop1 = window.Page("tbsDeviceTroubles")->LoopBox(1);
    QTest::mouseClick(loop1, Qt::LeftButton);
    QTest::mouseClick(loop1, Qt::LeftButton);
    after = conditions(window);
    QTest::mouseClick(window.ConnectButton(), Qt::LeftButton);
    waitUntil([&] {
      return form.SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctDisconnected;
    });
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  ASSERT_TRUE(connected) << GetCommStatusForm()->LogLines().join('|').toStdString();
  EXPECT_EQ(panel->PropPanel()->Database_Version(), "18");
  EXPECT_EQ(before, QStringList({"Dirty Alert", "Open Fault"}));
  EXPECT_EQ(after, QStringList({"Active3", "End of Life"}));
}

// What a message box showed of its place: the window it belongs to and the window it is
// kept above (its transient parent).
struct BoxPlace {
  QString text;
  QWidget* owner = nullptr;
  QWindow* above = nullptr;
};

// Answers the next message box of the program's own prompt with OK, noting its place.
void answerNextBox(std::vector<BoxPlace>& seen) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll->stop();
    poll->deleteLater();
    seen.push_back({box->text(), box->parentWidget(), box->windowHandle()->transientParent()});
    box->button(QMessageBox::Ok)->click();
  });
  poll->start();
}

// The session's messages open over the windows that stay on top (Communication Status,
// Diagnostics), each box over the window in front, instead of hidden beneath them.
TEST(DiagnosticsWindow, MessageBoxesOpenOverTheWindowsThatStayOnTop) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = selectTarnPanel(shell);
  TMessageBoxPrompt boxes;
  setPrompt(&boxes);
  std::vector<BoxPlace> seen;

  // A refused password while the Communication Status window is up, the main window in front.
  GetCommStatusForm()->ShowStatusForm(true);
  form.activateWindow();
  EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &form; }));
  answerNextBox(seen);
  form.VexoCommunicationDisplayInfo("Invalid password", true);
  EXPECT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  GetCommStatusForm()->ShowStatusForm(false);

  // The same message while the diagnostics window is open: the box belongs to that window.
  TFormDiagnostics* diagnostics = nullptr;
  QWindow* diagnosticsHandle = nullptr;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    diagnostics = &window;
    diagnosticsHandle = window.windowHandle();
    answerNextBox(seen);
    form.VexoCommunicationDisplayInfo("Invalid password", true);
    EXPECT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  setPrompt(&shell.messages);

  ASSERT_EQ(seen.size(), size_t(2));
  EXPECT_EQ(seen[0].text, "Invalid password");
  EXPECT_EQ(seen[0].owner, static_cast<QWidget*>(&form));
  EXPECT_EQ(seen[0].above, GetCommStatusForm()->windowHandle());
  EXPECT_EQ(seen[1].owner, static_cast<QWidget*>(diagnostics));
  EXPECT_EQ(seen[1].above, diagnosticsHandle);
}

}  // namespace

// The texts the window gives a moment from `from` to `to`, second by second.
QStringList momentTexts(const QDateTime& from, const QDateTime& to) {
  QStringList texts;
  for (QDateTime t = from.addSecs(-1); t <= to.addSecs(1); t = t.addSecs(1))
    texts << FloatStrToDateTimeStr(FloatToStrUS(DateTimeToDayCount(t)), QString());
  return texts;
}

// A refresh that ended with "Diagnostics Upload Complete" dates every page it filled with the
// moment it completed, a panel without devices too, and a rebuild of the Device Faults list
// (a loop box taken off and on) keeps that date.
TEST(DiagnosticsWindow, ARefreshDatesEveryPageItFilledWithTheMomentItCompleted) {
  VexoSimulator simulator;
  simulator.panel.dbVersion = 18;
  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  ShellProject shell(TChannel::Vexo_Mavro);
  const CountersPageShown counterPage;
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(selectCallingPelmPanel(shell, simulator, port, "18"));
  form.Connect_Disconnect();
  TVexoSessionManager* manager = form.SessionManager();
  ASSERT_TRUE(waitUntil(
      [&] { return manager->SMConnectionStatus() == TConnectionStatusType::ctConnected; }))
      << shell.messages.shown.join('|').toStdString();

  QDateTime clicked, completed;
  QString before, afterRefresh, afterRebuild, mapping, counters;
  bool done = false;
  whenDiagnosticsShown([&](TFormDiagnostics& window) {
    window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
    auto* label = window.findChild<QLabel*>("lblLastUpdateDS_Value");
    ASSERT_TRUE(label);
    before = label->text().trimmed();
    clicked = QDateTime::currentDateTime();
    QTest::mouseClick(window.Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
    done = waitUntil([&] { return window.PageControl()->isEnabled(); }, 30000);
    completed = QDateTime::currentDateTime();
    afterRefresh = label->text();
    mapping = window.findChild<QLabel*>("lblLastUpdateME_Value")->text();
    counters = window.findChild<QLabel*>("lblLastUpdateMC_Value")->text();
    TLoopCheckBox* loop1 = window.Page("tbsDeviceTroubles")->LoopBox(1);
    QTest::mouseClick(loop1, Qt::LeftButton);
    QTest::mouseClick(loop1, Qt::LeftButton);
    afterRebuild = label->text();
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  ASSERT_TRUE(done) << GetCommStatusForm()->LogLines().join('|').toStdString();
  EXPECT_TRUE(GetCommStatusForm()->LogLines().contains("Diagnostics Upload Complete"))
      << GetCommStatusForm()->LogLines().join('|').toStdString();
  EXPECT_EQ(before, "N/A");
  const QStringList moments = momentTexts(clicked, completed);
  for (const QString& shown : {afterRefresh, afterRebuild, mapping, counters})
    EXPECT_TRUE(moments.contains(shown)) << shown.toStdString() << " not in "
                                         << moments.join(", ").toStdString();
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  closeOpenSession(shell);
}

// The Loop and Date Time columns of the Loop Status list, row by row.
QList<std::pair<QString, QString>> loopStatusRows(TFormDiagnostics& window) {
  QList<std::pair<QString, QString>> rows;
  QTreeWidget* list = window.LoopStatusPage()->LoopStatusList();
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows << std::pair{list->topLevelItem(i)->text(1), list->topLevelItem(i)->text(3)};
  return rows;
}

// A session with a four-loop panel an hour ago, then one with the same panel cut down to two
// loops: the Loop Status list shows what the second session's panel reports, loops 1 and 2
// only, each condition dated within that session, whether the window opens during the second
// session or before it, the session then started from the window's Connect.
TEST(DiagnosticsWindow, TheLoopStatusListShowsTheConnectedSessionsLoopsAndTimes) {
  for (const bool fromTheWindow : {false, true}) {
    SCOPED_TRACE(fromTheWindow ? "connected from the window" : "window opened connected");
    VexoSimulator simulator;
    simulator.panel.dbVersion = 18;
    simulator.panel.setLoops(4);
    const quint16 port = simulator.listenTcp();
    ASSERT_NE(port, 0);
    ShellProject shell(TChannel::Vexo_Mavro);
    TFormZorvik& form = shell.window();
    ASSERT_TRUE(selectCallingPelmPanel(shell, simulator, port, "18"));
    TVexoSessionManager* manager = form.SessionManager();
    const auto connected = [&] {
      return manager->SMConnectionStatus() == TConnectionStatusType::ctConnected;
    };
    form.Connect_Disconnect();
    ASSERT_TRUE(waitUntil([&] { return connected() && TPanelStatus::Instance().Loop4Available(); }))
        << shell.messages.shown.join('|').toStdString();
    closeOpenSession(shell);
    // The first session an hour back.
    const loopstatusdoc::TXMLLoopStatusType history = TPanelStatus::Instance().XMLLoopStatus();
    for (int k = 0; k < history.Count(); ++k) {
      double day = 0;  // the baseline's "N/A" stays
      if (StrToFloatUS(history.Get_LoopStatusItem(k).Get_DateTime(), &day))
        history.Get_LoopStatusItem(k).Set_DateTime(FloatToStrUS(day - 1.0 / 24));
    }
    simulator.panel.setLoops(2);

    const QDateTime secondSession = QDateTime::currentDateTime();
    const auto secondConnected = [&] {
      return connected() && TPanelStatus::Instance().Loop2Available() &&
             !TPanelStatus::Instance().Loop4Available();
    };
    if (!fromTheWindow) {
      form.Connect_Disconnect();
      ASSERT_TRUE(waitUntil(secondConnected)) << shell.messages.shown.join('|').toStdString();
    }
    QList<std::pair<QString, QString>> rows;
    bool reached = false;
    whenDiagnosticsShown([&](TFormDiagnostics& window) {
      if (fromTheWindow) {
        QTest::mouseClick(window.ConnectButton(), Qt::LeftButton);
        reached = waitUntil([&] { return secondConnected() && window.ConnectButton()->isEnabled(); });
      } else {
        reached = true;
      }
      rows = loopStatusRows(window);
    });
    form.Item("mnuStatusDiagnostic")->trigger();
    ASSERT_TRUE(reached) << shell.messages.shown.join('|').toStdString();
    const QStringList moments = momentTexts(secondSession, QDateTime::currentDateTime());
    QStringList loops;
    for (const auto& [loop, when] : rows) {
      loops << loop;
      EXPECT_TRUE(moments.contains(when)) << loop.toStdString() << " " << when.toStdString();
    }
    loops.removeDuplicates();
    loops.sort();
    EXPECT_EQ(loops.join(u' ').toStdString(), "Loop1 Loop2");
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
    closeOpenSession(shell);
  }
}

// Where the charts' module is missing beside the program, the diagnostics window cannot be made:
// the menu says why, no window is left named as open, and the main window ends cleanly (a
// window made part-way and still named was freed a second time as the main window went). Run
// by the ctest entry that leaves the module out; elsewhere the module is there and it skips.
TEST(ModuleMissing, ADiagnosticsWindowThatCannotBeMadeSaysWhyAndTheProgramEndsCleanly) {
  const bool missing = qEnvironmentVariable("QUENBY_TEST_MODULE_MISSING") == kTrendChartsModule;
  bool beside = false;
  for (const QString& folder : ProgramModuleFolders())
    beside = beside || QFile::exists(QDir(folder).filePath(kTrendChartsModule));
  if (!missing) {
    if (beside) GTEST_SKIP() << "the charts' module is beside the program";
  } else {
    ASSERT_FALSE(beside) << "the module was to be left out";
  }
  auto shell = std::make_unique<ShellProject>(TChannel::Vexo_Tarn);
  TFormZorvik& form = selectTarnPanel(*shell);
  form.Item("mnuStatusDiagnostic")->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormDiagnostics(), nullptr);
  ASSERT_EQ(shell->messages.shown.size(), 1) << shell->messages.shown.join('\n').toStdString();
  EXPECT_TRUE(shell->messages.shown.first().startsWith("Cannot draw the charts"))
      << shell->messages.shown.first().toStdString();
  // The program goes on: the panel is shown again and the menu can be asked again.
  EXPECT_TRUE(form.Item("mnuStatusDiagnostic")->isEnabled());
  shell.reset();
}
