// The Communication tab of an addressable panel on the real main window, against the panel
// simulator over loopback TCP: connecting and disconnecting by the session's state, the
// connection method, the checks before a write, and what a read leaves in the project.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <iostream>

#include "comm/session/conventionalcontrol.h"
#include "comm/session/vexosessionmanager.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "reports/previewwatcher.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/shell/messagetable.h"
#include "wire/linkfakes.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

using enum TConnectionStatusType;

// A project of one Pelm500 panel shown on the main window, its Communication tab in front,
// set to reach the simulator over TCP.
class VexoCommunication : public VexoPanelWindow {
 protected:
  explicit VexoCommunication(TAuthority user = TAuthority::Administrator)
      : VexoPanelWindow("Comm", {"PANEL1"}, true, user) {}

  void useSimulator(TVexoPanel& target) const { CallSimulatorOverTcp(target, port); }

  QPushButton* button(const char* name) { return form().findChild<QPushButton*>(name); }
  void press(const char* name) {
    QPushButton* target = button(name);
    ASSERT_TRUE(target && target->isEnabled()) << name;
    QTest::mouseClick(target, Qt::LeftButton);
  }
  bool connected() {
    const bool result = waitUntil([&] {
      return manager()->SMConnectionStatus() == ctConnected && enabled("btnConnect");
    });
    if (!result)
      ADD_FAILURE() << "Not connected: " << GetCommStatusForm()->LogLines().join('|').toStdString()
                    << " / " << shell.messages.shown.join('|').toStdString();
    return result;
  }
  bool disconnected() {
    return waitUntil([&] {
      return manager()->SMConnectionStatus() == ctDisconnected && enabled("btnConnect");
    });
  }
  // Commands the simulator was sent, in order.
  QList<quint8> commands() const {
    QList<quint8> out;
    for (const SimRequest& request : simulator.requests()) out << request.command;
    return out;
  }
  int shown(const QString& text) const { return int(shell.messages.shown.count(text)); }

  // Report previews and other modal windows are closed as they open.
  ModalScript windows{{}};
};

TEST_F(VexoCommunication, ConnectTurnsIntoDisconnectAndEnablesTheControlsOnceConnected) {
  EXPECT_EQ(button("btnConnect")->text(), "Connect");
  EXPECT_FALSE(enabled("VexoDisconnect"));
  press("btnConnect");
  // Trying: the caption already offers to disconnect, the other controls wait.
  EXPECT_EQ(manager()->SMConnectionStatus(), ctTryingToConnect);
  EXPECT_EQ(button("btnConnect")->text(), "Disconnect");
  for (const char* name : {"btnReadFromPanel", "btnWriteToPanel", "rgVexoConnectionMethod"})
    EXPECT_FALSE(enabled(name)) << name;
  form().Connect_Disconnect();
  EXPECT_EQ(shown("Trying to connect. Please Wait..."), 1);

  ASSERT_TRUE(connected());
  for (const char* name : {"btnConnect", "btnReadFromPanel", "btnWriteToPanel", "VexoDisconnect",
                           "mnuVexoCommunication"})
    EXPECT_TRUE(enabled(name)) << name;
  // The method stays as it is while the session is open.
  EXPECT_FALSE(enabled("rgVexoConnectionMethod"));
  EXPECT_FALSE(enabled("VexoConnect"));
  EXPECT_EQ(button("btnConnect")->text(), "Disconnect");
  EXPECT_FALSE(GetCommStatusForm()->isVisible());

  auto* tab = form().findChild<QWidget*>("tsVexoCommunication");
  const QString picture = QDir::temp().filePath("quenby-vexo-communication-tab.png");
  ASSERT_TRUE(tab->grab().save(picture));
  std::cout << "Communication tab while connected: " << picture.toStdString() << std::endl;

  press("btnConnect");
  ASSERT_TRUE(disconnected());
  EXPECT_EQ(button("btnConnect")->text(), "Connect");
  EXPECT_TRUE(enabled("VexoConnect"));
  EXPECT_FALSE(enabled("VexoDisconnect"));
  EXPECT_TRUE(waitUntil([&] { return commands().back() == 0x85; }));
}

TEST_F(VexoCommunication, ConnectDoesNothingInSessionInErrorOrBusyAndAFailureOnlyResetsTheControls) {
  for (const TConnectionStatusType state : {ctInSession, ctError, ctBusy}) {
    SCOPED_TRACE(enumToStr(state).toStdString());
    manager()->SetSMConnectionStatus(state);
    form().Connect_Disconnect();
    EXPECT_EQ(manager()->SMConnectionStatus(), state);
    EXPECT_EQ(button("btnConnect")->text(), "Connect");
  }
  EXPECT_TRUE(shell.messages.shown.isEmpty());
  EXPECT_TRUE(simulator.requests().empty());

  manager()->SetSMConnectionStatus(ctDisconnected);
  form().UpdatingGUIsOnTryingToConnect();
  form().ConnectToPanelFailed();
  EXPECT_EQ(manager()->SMConnectionStatus(), ctDisconnected);
  EXPECT_EQ(button("btnConnect")->text(), "Connect");
  for (const char* name : {"btnConnect", "btnReadFromPanel", "btnWriteToPanel", "VexoConnect"})
    EXPECT_TRUE(enabled(name)) << name;
}

TEST_F(VexoCommunication, AnotherMethodChosenWhileConnectedDisconnectsAndIsStored) {
  press("btnConnect");
  ASSERT_TRUE(connected());
  // The method's items wait while connected; its node in the tree chooses it.
  EXPECT_FALSE(enabled("rgVexoConnectionMethod"));
  form().SelectNodeByKind(952, false);
  ASSERT_TRUE(disconnected());
  EXPECT_EQ(panel()->PropPanel()->Connection_Type(), TConnectionType::ctComPort);
  for (const char* name : {"btnConnect", "btnReadFromPanel", "btnWriteToPanel"})
    EXPECT_TRUE(enabled(name)) << name;
  EXPECT_EQ(NodeKind(shell.tree().currentItem()), 952);
  EXPECT_TRUE(form().findChild<QLabel*>("lblVexoCommRS232Enable")->isVisible());
}

TEST_F(VexoCommunication, SelectingTheModemNodeOfATcpPanelMakesItAModemPanel) {
  form().SelectNodeByKind(951, false);
  EXPECT_EQ(panel()->PropPanel()->Connection_Type(), TConnectionType::ctModem);
  EXPECT_TRUE(form().findChild<QAbstractButton*>("rgVexoConnectionMethodItem0")->isChecked());
  EXPECT_EQ(NodeKind(shell.tree().currentItem()), 951);
}

TEST_F(VexoCommunication, AnotherPanelChosenWhileConnectedAsksAndNoKeepsTheOldOne) {
  shell.addPanel("PANEL2", TPanelType::Pelm500);
  shell.root()->setExpanded(true);
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  ASSERT_EQ(panel()->GetPanelName(), "PANEL1");
  press("btnConnect");
  ASSERT_TRUE(connected());
  shell.messages.answer = Prompt::No;
  shell.tree().setCurrentItem(shell.node("PANEL2"));
  EXPECT_EQ(shown("Do you want to disconnect from communication?"), 1);
  EXPECT_EQ(panel()->GetPanelName(), "PANEL1");
  EXPECT_EQ(shell.tree().currentItem(), shell.node("PANEL1"));
  EXPECT_EQ(manager()->SMConnectionStatus(), ctConnected);
}

TEST_F(VexoCommunication, ASessionPacketAfterTheLinkIsGoneIsIgnoredAndAHangUpLightsTheModem) {
  form().MessageTable()->Post(WM_SESSION_PACKET);
  QCoreApplication::processEvents();
  EXPECT_TRUE(simulator.requests().empty());
  auto* timer = form().findChild<QTimer*>("TimerModemLight");
  ASSERT_FALSE(timer->isActive());
  form().MessageTable()->Post(WM_SESSION_HANGUP);
  QCoreApplication::processEvents();
  EXPECT_TRUE(timer->isActive());
}

TEST_F(VexoCommunication, TheSessionIsHandedTheWindowTheStatusWindowTheBusyBoxAndTheReports) {
  const SessionServices& services = manager()->Services();
  EXPECT_EQ(services.mainWindow, static_cast<SessionMainWindow*>(&form()));
  EXPECT_EQ(services.statusWindow, static_cast<CommStatusWindow*>(GetCommStatusForm()));
  EXPECT_TRUE(services.busyWait);
  EXPECT_TRUE(dynamic_cast<TReportDataDocuments*>(services.reports));
  // The conventional link, hung up before the session takes a serial port.
  ASSERT_TRUE(dynamic_cast<TCommunicationControl*>(services.conventionalLink));
  EXPECT_FALSE(services.conventionalLink->Connected());
  EXPECT_EQ(vexoMainWindow(), static_cast<VexoMainWindow*>(&form()));
  EXPECT_EQ(vexoMainWindow()->MessageReceiver(), form().MessageTable());
}

class VisitorCommunication : public VexoCommunication {
 protected:
  VisitorCommunication() : VexoCommunication(TAuthority::Visitor) {}
};

TEST_F(VisitorCommunication, AVisitorNeitherConnectsNorReadsNorWrites) {
  for (const char* name : {"btnConnect", "btnReadFromPanel", "btnWriteToPanel",
                           "mnuVexoCommunication", "VexoConnect", "mnuStatusDiagnostic",
                           "rgVexoConnectionMethod"})
    EXPECT_FALSE(enabled(name)) << name;
  // However it is asked for, no session opens.
  form().Item("VexoConnect")->trigger();
  button("btnConnect")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(manager()->SMConnectionStatus(), ctDisconnected);
  EXPECT_TRUE(simulator.requests().empty());
}


// ---- Writing and reading ----

class VexoReadWrite : public VexoCommunication {
 protected:
  TPropDetector* detector(int address, TDeviceModel model, TDeviceTypes type) {
    auto* device = dynamic_cast<TPropDetector*>(panel()->AddDevice(1, address, model, true, 1));
    EXPECT_TRUE(device);
    if (device) device->setDevice_Type(type);
    return device;
  }
  TPropDetector* detectorAt(int address) {
    return dynamic_cast<TPropDetector*>(panel()->GetDeviceByAddr(1, address));
  }
  bool logged(const QString& line) { return GetCommStatusForm()->LogLines().contains(line); }
  // Writes the project to the panel over a session open before; true once the session is
  // open again after the write.
  bool writeConnected() {
    press("btnConnect");
    if (!connected()) return false;
    CurrentVexoLink()->SetReplyTimeOut(2000);
    press("btnWriteToPanel");
    return waitUntil([&] { return logged("Write to panel complete"); }, 30000) && connected();
  }
  // Reads the panel and answers the overwrite question; true once it was asked.
  bool readAnswering(Prompt::Button answer) {
    shell.messages.answer = answer;
    press("btnReadFromPanel");
    return waitUntil([&] { return shown(kOverwrite) == 1; }, 30000);
  }
  QByteArray file(const QString& name) {
    QFile in(VexoFiles().ProjectVersionPath("Comm", ShellProject::kVersion) + name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  static inline const QString kOverwrite = QStringLiteral("Overwrite CU data with panel data?");
  static inline const QString kUL864 = QString::fromUtf8(
      "To comply with UL 864 10th\u00a0edition, PHS/PHD and PHCOS/PHCD devices \r\ncannot be "
      "configured as a Smoke Verified device type.\r\nPHS/PHD and PHCOS/PHCD devices that were "
      "previously configured for \r\nSmoke Verified will be automatically changed to their "
      "default setting.");
};

TEST_F(VexoReadWrite, AReleasingCircuitWithoutResetRestoreStopsTheWriteBeforeAnythingIsSent) {
  for (int position = 1; position <= 6; ++position)
    ASSERT_TRUE(panel()->AddDevice(1, 19 + position, TDeviceModel::Drosk_REL, true, position));
  panel()->MatchDualAddressDevices();
  panel()->GetDeviceByAddr(1, 24)->setCorrelation_OUT("3");
  press("btnWriteToPanel");
  ASSERT_EQ(shell.messages.kinds.size(), 1u);
  EXPECT_EQ(shell.messages.kinds[0], Prompt::Kind::Error);
  EXPECT_TRUE(shell.messages.shown[0].contains("Reset-Restore")) << shell.messages.shown[0].toStdString();
  EXPECT_TRUE(simulator.requests().empty());
  EXPECT_TRUE(enabled("btnWriteToPanel"));
  EXPECT_TRUE(form().findChild<QDockWidget*>("dockProperties")->isVisible());
}

TEST_F(VexoReadWrite, ValidationFindingsAskOrRefuseAndARefusedWriteSendsNothing) {
  TPropDevice* smoke = detector(12, TDeviceModel::Drosk_PS, TDeviceTypes::dtSmoke);
  ASSERT_TRUE(smoke);
  smoke->setCorrelation_IN1("0");
  panel()->PropPanel()->setEvent_Notification(TEventNotification::enDevice);
  const struct {
    TCountry market;
    Prompt::Button answer;
    Prompt::Kind kind;
  } cases[] = {
      {TCountry::US, Prompt::No, Prompt::Kind::Confirmation},
      {TCountry::Canada, Prompt::Yes, Prompt::Kind::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.market).toStdString());
    panel()->PropPanel()->setMarketplace(c.market);
    shell.messages.kinds.clear();
    shell.messages.answer = c.answer;
    press("btnWriteToPanel");
    ASSERT_FALSE(shell.messages.kinds.empty());
    EXPECT_EQ(shell.messages.kinds.back(), c.kind);
    EXPECT_TRUE(simulator.requests().empty());
    for (const char* name : {"btnConnect", "btnReadFromPanel", "btnWriteToPanel"})
      EXPECT_TRUE(enabled(name)) << name;
  }
  // Each time the findings were shown in the validation report first.
  EXPECT_EQ(windows.shown(), QStringList({"ReportPreview", "ReportPreview"}));
}

TEST_F(VexoReadWrite, AWriteCompletesAndReopensTheSessionOpenBefore) {
  ASSERT_TRUE(writeConnected());
  EXPECT_TRUE(commands().contains(0x83));
  EXPECT_EQ(button("btnConnect")->text(), "Disconnect");
}

// A new project written and at once compared with the panel through Reports > Panel >
// Difference Report: the read brings back what was written, and no zone (nor anything else
// of the panel's own settings) is listed as different, least of all with both sides empty.
TEST_F(VexoReadWrite, TheDifferenceReportRightAfterAWriteListsNoDifference) {
  for (int address : {1, 2, 3}) ASSERT_TRUE(detector(address, TDeviceModel::Drosk_PHS, TDeviceTypes::dtSmoke));
  ASSERT_TRUE(panel()->AddDevice(1, 4, TDeviceModel::Drosk_MAB, true, 1));
  ASSERT_TRUE(panel()->SavePanel());
  ASSERT_TRUE(writeConnected()) << GetCommStatusForm()->LogLines().join('|').toStdString();
  const QString pdf = QDir::temp().filePath("quenby-write-difference.pdf");
  QFile::remove(pdf);
  PreviewWatcher watcher([&](ReportPreview* preview) { preview->saveAs(pdf); });
  shell.messages.answer = Prompt::Yes;
  shell.messages.shown.clear();
  form().Item("mnuReportDifference")->trigger();
  ASSERT_TRUE(waitUntil([&] { return watcher.shown() == 1; }, 60000))
      << GetCommStatusForm()->LogLines().join('|').toStdString() << " / "
      << shell.messages.shown.join('|').toStdString();
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString report = QString::fromUtf8(text.readAllStandardOutput());
  ASSERT_TRUE(report.contains("Panel Difference Report")) << report.toStdString();
  for (const char* section : {"Panel Configuration", "NAC Zone Configuration", "Zone Configuration"})
    EXPECT_TRUE(report.contains(QRegularExpression(QLatin1String(section) + "\\s+No differences found")))
        << section << "\n" << report.toStdString();
  for (const char* attribute : {"Zone Number", "Correlation IN1", "Correlation OUT"})
    EXPECT_FALSE(report.contains(QLatin1String(attribute))) << attribute << "\n" << report.toStdString();
}

// A photo-heat detector written as smoke-verified comes back so; accepting the read makes it
// smoke-heat below database version 20, with the base the panel has, and leaves it alone from
// version 20. The project's own values survive either way.
class AcceptedRead : public VexoReadWrite, public ::testing::WithParamInterface<int> {};

TEST_P(AcceptedRead, ReplacesTheProjectPanelKeepingItsOwnValues) {
  const int database = GetParam();
  const bool changes = database < 20;
  simulator.panel.dbVersion = static_cast<quint8>(database);
  TPropDetector* written = detector(5, TDeviceModel::Drosk_PHS, TDeviceTypes::dtSmoke_Verified);
  ASSERT_TRUE(written);
  written->setBase(TDroskBaseType::Relay);
  written->setFollow_Option(TDroskBaseFollowOption::foFollow_Alarm);
  panel()->PropBanner()->setLine_1("FIRE HALL NORTH");
  ASSERT_TRUE(writeConnected());
  // The project's own detector is changed since: the read brings the panel's back. The
  // project's password is changed too (the session stays open on the old one), and its
  // banner, which the page's display shows.
  written->setBase(TDroskBaseType::Standard);
  panel()->PropPanel()->setPassword("4321");
  panel()->PropBanner()->setLine_1("NOT YET WRITTEN");
  auto* display = form().findChild<QLabel*>("fcLabelMavroDisplay1");
  ASSERT_TRUE(display);
  ASSERT_EQ(display->text(), "NOT YET WRITTEN");
  shell.messages.shown.clear();

  ASSERT_TRUE(readAnswering(Prompt::Yes));
  TPropDetector* fromPanel = detectorAt(5);
  ASSERT_TRUE(fromPanel);
  EXPECT_EQ(fromPanel->Device_Type(),
            changes ? TDeviceTypes::dtSmoke_Heat : TDeviceTypes::dtSmoke_Verified);
  EXPECT_EQ(fromPanel->Base(), TDroskBaseType::Relay);
  EXPECT_EQ(shown(kUL864), changes ? 1 : 0);
  // The display shows the banner read, and follows the panel object read.
  EXPECT_EQ(display->text(), "FIRE HALL NORTH");
  panel()->PropBanner()->setLine_1("EDITED AFTER");
  EXPECT_EQ(display->text(), "EDITED AFTER");
  TPropVexoPanel* own = panel()->PropPanel();
  EXPECT_EQ(own->Password(), QStringLiteral("4321"));
  EXPECT_EQ(own->Connection_Type(), TConnectionType::ctTcpIp);
  EXPECT_EQ(own->Panel_Name(), QStringLiteral("PANEL1"));
  EXPECT_EQ(own->Model(), TPanelType::Pelm500);
  EXPECT_EQ(shell.project().GetPanelInfo(0, 0, 0, "Status"), QStringLiteral("Read"));
}

INSTANTIATE_TEST_SUITE_P(DatabaseVersions, AcceptedRead, ::testing::Values(19, 20));

TEST_F(VexoReadWrite, ADeclinedReadKeepsTheProjectAndSavesWhatWasRead) {
  ASSERT_TRUE(detector(5, TDeviceModel::Drosk_PHS, TDeviceTypes::dtSmoke));
  ASSERT_TRUE(writeConnected());
  panel()->DeleteAllDevices();
  ASSERT_TRUE(panel()->SavePanel());
  const QByteArray xml = file("PANEL1.XML");
  ASSERT_TRUE(readAnswering(Prompt::No));
  EXPECT_EQ(file("PANEL1.XML"), xml);
  EXPECT_FALSE(detectorAt(5));
  std::unique_ptr<TVexoPanel> act = CreateVexoPanel(TPanelType::Pelm500);
  ASSERT_TRUE(act->OpenPanel(VexoFiles().ProjectVersionPath("Comm", ShellProject::kVersion) +
                             "PANEL1.ACT"));
  act->Initialize();
  EXPECT_TRUE(act->FindDevice(1, 5));
}

// Tools > Validate Project checks the project alone: a clean panel is said to be clean in the
// words of its market, findings are shown in the validation report instead; nothing is sent.
TEST_F(VexoReadWrite, ValidateProjectReportsFindingsOrSaysThereAreNone) {
  QAction* validate = form().Item("mnuValidateProject");
  ASSERT_TRUE(validate);
  auto* inspector = form().findChild<QDockWidget*>("dockProperties");
  ASSERT_TRUE(inspector->isVisible());
  // A smoke detector, found on the loop, whose group sets every NAC going: nothing to find.
  TPropDevice* smoke = detector(12, TDeviceModel::Drosk_PS, TDeviceTypes::dtSmoke);
  ASSERT_TRUE(smoke);
  smoke->setCorrelation_IN1("1");
  for (int n = 1; n <= panel()->GetNumNACZones(); ++n)
    panel()->GetPropVexoNACZone(n)->setCorrelation_OUT("1");
  ASSERT_TRUE(form().ActualMapPanel()->AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1));
  const struct {
    TCountry market;
    const char* said;
  } clean[] = {
      {TCountry::US, "No warnings found in project"},
      {TCountry::Canada, "No errors found in project"},
  };
  for (const auto& c : clean) {
    SCOPED_TRACE(c.said);
    panel()->PropPanel()->setMarketplace(c.market);
    shell.messages.shown.clear();
    ASSERT_TRUE(validate->isEnabled());
    validate->trigger();
    EXPECT_EQ(shell.messages.shown, QStringList{c.said});
    EXPECT_TRUE(windows.shown().isEmpty());
    EXPECT_TRUE(inspector->isVisible());
  }
  // A detector in no group leaves the NACs without an alarm device.
  panel()->PropPanel()->setMarketplace(TCountry::US);
  smoke->setCorrelation_IN1("0");
  panel()->PropPanel()->setEvent_Notification(TEventNotification::enDevice);
  shell.messages.shown.clear();
  validate->trigger();
  EXPECT_EQ(windows.shown(), QStringList{"ReportPreview"});
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(inspector->isVisible());
  EXPECT_TRUE(simulator.requests().empty());
}

// A panel of two loops reads back the devices of both.
TEST_F(VexoReadWrite, AReadBringsBackTheDevicesOfEveryLoop) {
  panel()->PropPanel()->SetPropValue("Number_of_Loops", "nl2");
  ASSERT_EQ(panel()->NumOfLoop(), 2);
  ASSERT_TRUE(panel()->AddDevice(1, 5, TDeviceModel::Drosk_PHS, true, 1));
  ASSERT_TRUE(panel()->AddDevice(2, 7, TDeviceModel::Drosk_PS, true, 1));
  ASSERT_TRUE(writeConnected());
  EXPECT_EQ(simulator.panel.configuredDevices(2).size(), 1);
  panel()->DeleteAllDevices();
  ASSERT_TRUE(readAnswering(Prompt::Yes));
  EXPECT_EQ(panel()->NumOfLoop(), 2);
  EXPECT_TRUE(panel()->FindDevice(1, 5));
  EXPECT_TRUE(panel()->FindDevice(2, 7));
  EXPECT_EQ(panel()->GetNumDevices(1) + panel()->GetNumDevices(2), 2);
}

// A read cancelled in the status window disconnects and ends the window's log with Close;
// nothing is asked.
TEST_F(VexoReadWrite, AReadCancelledInTheStatusWindowEndsWithClose) {
  press("btnConnect");
  ASSERT_TRUE(connected());
  CurrentVexoLink()->SetReplyTimeOut(5000);
  simulator.injectAt(simulator.answered() + 3, {VexoSimulator::FaultKind::Delay, 1000});
  press("btnReadFromPanel");
  TCommStatusForm* statusForm = GetCommStatusForm();
  ASSERT_TRUE(waitUntil([&] { return statusForm->isVisible() && manager()->ChainInFlight(); }));
  shell.messages.answer = Prompt::Yes;
  QTest::mouseClick(statusForm->btbnMulti, Qt::LeftButton);
  ASSERT_TRUE(disconnected());
  EXPECT_TRUE(waitUntil([&] { return statusForm->MultiButtonCaption() == "Close"; }));
  QTest::qWait(200);
  EXPECT_EQ(shown(kOverwrite), 0);
}

// The panel stops answering in the middle of a read: nothing is asked or saved, the project's
// panel entry keeps its Status, and what the files hold stays as it was, also after another
// panel is chosen and the program ends.
TEST_F(VexoReadWrite, AReadBrokenOffAsksNothingAndLeavesTheFilesAsTheyWere) {
  ASSERT_TRUE(detector(5, TDeviceModel::Drosk_PHS, TDeviceTypes::dtSmoke));
  ASSERT_TRUE(writeConnected());
  ASSERT_TRUE(panel()->SavePanel());
  ASSERT_TRUE(form().ActualPanel()->SavePanel());
  // Every save stamps the file: what it holds is compared without the stamp.
  const auto content = [&](const QString& name) {
    return QString::fromLatin1(file(name)).remove(QRegularExpression(" LastModified=\"[^\"]*\""));
  };
  const QString xml = content("PANEL1.XML");
  const QString act = content("PANEL1.ACT");
  const QString status = shell.project().GetPanelInfo(0, 0, 0, "Status");
  CurrentVexoLink()->SetReplyTimeOut(100);
  // A few replies, then silence.
  for (int n = 6; n < 12; ++n)
    simulator.injectAt(simulator.answered() + n, {VexoSimulator::FaultKind::Drop});
  shell.messages.shown.clear();
  press("btnReadFromPanel");
  ASSERT_TRUE(waitUntil([&] {
    return manager()->SessionError() && !manager()->ChainInFlight() && enabled("btnReadFromPanel");
  }, 20000)) << GetCommStatusForm()->LogLines().join('|').toStdString();
  QTest::qWait(200);
  EXPECT_EQ(shown(kOverwrite), 0);
  EXPECT_EQ(shell.project().GetPanelInfo(0, 0, 0, "Status"), status);
  for (const QString& line : GetCommStatusForm()->LogLines() + shell.messages.shown)
    EXPECT_FALSE(line.contains("Write to panel failed!"));

  shell.addPanel("PANEL2", TPanelType::Pelm500);
  shell.root()->setExpanded(true);
  shell.tree().setCurrentItem(shell.node("PANEL2"));
  shell.form.reset();
  EXPECT_EQ(content("PANEL1.XML"), xml);
  EXPECT_EQ(content("PANEL1.ACT"), act);
}

}  // namespace
