// Where a user's change ends and the program's own record begins, on the real main window for
// the users who may not change values: the Operator's loop group boxes are his and are saved;
// what a page sets up as it shows, what the panel reports, the put-back of a command broken
// off, what a write makes current and the read copy's settings go in whoever is logged on,
// and nothing of it ends the program; the saves leave the files of panels the user never
// communicated with as they were.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "comm/conventional/communication.h"
#include "comm/session/vexosessionmanager.h"
#include "convline.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "sim/convsimulator.h"
#include "sim/modemsimulator.h"
#include "sim/vexosimulator.h"
#include "twopanelworld.h"
#include "ui/commwindows/commstatusform.h"
#include "wire/linkfakes.h"
#include "wire/modem/modemline.h"

namespace {

using enum TConnectionStatusType;

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString panelFile(const QString& project, const QString& panel) {
  return VexoFiles().ProjectVersionPath(project, ShellProject::kVersion) + panel + ".XML";
}

// The panel file, opened anew as the program opens it.
std::unique_ptr<TVexoPanel> reopened(TPanelType type, const QString& file) {
  const SetUpAsAdministrator reading(TAuthority::Administrator);
  std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(type);
  if (!panel || !panel->OpenPanel(file)) return nullptr;
  panel->Initialize();
  return panel;
}

// A window of the channel for a user of the type, with the addressable panel "P" of the type
// and a conventional panel "C" beside it; "P" selected, set up by an administrator with
// `setUp` and saved, then shown anew from its file.
struct HeldFront {
  HeldFront(TChannel channel, TPanelType type, TAuthority user,
            const std::function<void(TVexoPanel&)>& setUp = {})
      : shell(channel, user), type(type) {
    shell.show();
    shell.newProject("Held");
    shell.addPanel("P", type);
    shell.addPanel("C", TPanelType::Brell502);
    shell.root()->setExpanded(true);
    select("P");
    if (panel() && setUp) {
      const SetUpAsAdministrator admin(user);
      setUp(*panel());
      EXPECT_TRUE(panel()->SavePanel());
    }
    select("C");
    select("P");
  }
  void select(const char* node) {
    shell.tree().setCurrentItem(shell.node(node));
    QCoreApplication::processEvents();
  }
  TFormZorvik& form() { return shell.window(); }
  TVexoPanel* panel() { return dynamic_cast<TVexoPanel*>(form().Panel()); }
  QTabWidget* page() { return form().findChild<QTabWidget*>("pcVexo"); }
  void showTab(const char* tab) {
    page()->setCurrentIndex(0);
    page()->setCurrentWidget(page()->findChild<QWidget*>(tab));
    QCoreApplication::processEvents();
  }
  // Clicks a check box or radio button on its indicator, as a user does.
  void click(const char* name) {
    auto* button = form().findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    QCoreApplication::processEvents();
  }
  QString file() const { return panelFile("Held", "P"); }

  ShellProject shell;
  TPanelType type;
};

// The Devices tab's loop group boxes are the Operator's: a click is taken into the panel and
// saved with it, nothing is refused and nothing is said.
TEST(HeldRecords, AnOperatorsLoopGroupBoxesAreTakenAndSaved) {
  const struct {
    const char* name;
    TChannel channel;
    TPanelType type;
    const char* control;
    std::function<bool(TPropVexoLoop&)> taken;
  } cases[] = {
      {"Class A of a Tarn1000", TChannel::Vexo_Tarn, TPanelType::Tarn1000, "rbVexoLoop1ClassA",
       [](TPropVexoLoop& loop) { return loop.Loop_Class() == TClassType::A; }},
      {"Enable Mapping of a Pelm1000", TChannel::Vexo_Mavro, TPanelType::Pelm1000,
       "cbVexoLoop1EnableMapping",
       [](TPropVexoLoop& loop) { return loop.Mapping() == TNoYes::Yes; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeldFront front(c.channel, c.type, TAuthority::auOperator, [](TVexoPanel& panel) {
      panel.GetPropLoop(1)->setLoop_Class(TClassType::B);
      panel.GetPropLoop(1)->setMapping(TNoYes::No);
    });
    ASSERT_TRUE(front.panel());
    const int refusals = TUserHold::Refusals();
    front.showTab("tsVexoDevices");
    front.click(c.control);
    EXPECT_TRUE(c.taken(*front.panel()->GetPropLoop(1)));
    EXPECT_EQ(TUserHold::Refusals(), refusals);
    EXPECT_TRUE(front.shell.messages.shown.isEmpty())
        << front.shell.messages.shown.join('|').toStdString();
    // Leaving the panel saves it for him.
    front.select("C");
    std::unique_ptr<TVexoPanel> saved = reopened(c.type, front.file());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(c.taken(*saved->GetPropLoop(1)));
  }
}

// A Visitor's boxes are disabled; a press that reaches one all the same is refused, said,
// and the box shows the stored value again.
TEST(HeldRecords, AVisitorsPressOnALoopBoxIsRefusedAndSaid) {
  HeldFront front(TChannel::Vexo_Mavro, TPanelType::Pelm1000, TAuthority::Visitor,
                  [](TVexoPanel& panel) { panel.GetPropLoop(1)->setLoop_Class(TClassType::B); });
  ASSERT_TRUE(front.panel());
  const QByteArray before = bytesOf(front.file());
  front.showTab("tsVexoDevices");
  auto* classA = front.form().findChild<QRadioButton*>("rbVexoLoop1ClassA");
  ASSERT_TRUE(classA);
  EXPECT_FALSE(classA->isEnabled());
  classA->parentWidget()->setEnabled(true);
  front.click("rbVexoLoop1ClassA");
  EXPECT_EQ(front.panel()->GetPropLoop(1)->Loop_Class(), TClassType::B);
  EXPECT_FALSE(classA->isChecked());
  EXPECT_EQ(front.shell.messages.shown, QStringList{"Your user type may not change values"});
  front.select("C");
  EXPECT_EQ(bytesOf(front.file()), before);
}

// On the panels that find their devices themselves, the Devices tab's own set-up clears the
// loops' mapping as it shows, for a Visitor and an Operator too: the program stays, nothing
// is said, and their saves leave the file as it was.
TEST(HeldRecords, TheDevicesTabsOwnSetUpGoesInForAUserWhoMayNotChangeValues) {
  const struct {
    TChannel channel;
    TPanelType type;
  } panels[] = {{TChannel::Vexo_Tarn, TPanelType::Tarn1000},
                {TChannel::Vexo_Fennic, TPanelType::Quarn250}};
  for (const auto& p : panels)
    for (const TAuthority user : {TAuthority::Visitor, TAuthority::auOperator}) {
      SCOPED_TRACE(enumToStr(p.type).toStdString() + " " + enumToStr(user).toStdString());
      HeldFront front(p.channel, p.type, user, [](TVexoPanel& panel) {
        for (int loop = 1; loop <= int(panel.PropLoops().size()); ++loop)
          panel.GetPropLoop(loop)->setMapping(TNoYes::Yes);
      });
      ASSERT_TRUE(front.panel());
      const QByteArray before = bytesOf(front.file());
      const int refusals = TUserHold::Refusals();
      front.showTab("tsVexoDevices");
      EXPECT_EQ(front.panel()->GetPropLoop(1)->Mapping(), TNoYes::No);
      EXPECT_EQ(TUserHold::Refusals(), refusals);
      EXPECT_TRUE(front.shell.messages.shown.isEmpty())
          << front.shell.messages.shown.join('|').toStdString();
      front.select("C");
      EXPECT_EQ(bytesOf(front.file()), before);
    }
}

// An Operator opens a Pelm500 and a Pelm1000 whose NAC 1 is of class A and whose NAC 3 drives
// correlation outputs: the page sets NAC 3's outputs to none as it shows, says nothing, and
// shows the rest of the page (the Devices tab's mapping box follows the loop).
TEST(HeldRecords, AnOperatorOpeningAPanelWhoseNacIsAClassAReturnSeesThePageWhole) {
  for (const TPanelType type : {TPanelType::Pelm500, TPanelType::Pelm1000}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    HeldFront front(TChannel::Vexo_Mavro, type, TAuthority::auOperator, [](TVexoPanel& panel) {
      panel.GetPropVexoNACZone(1)->setNAC_Class(TClassType::A);
      panel.GetPropLoop(1)->setMapping(TNoYes::Yes);
    });
    // The file's NAC 3 drives outputs, as a file written elsewhere may.
    QFile file(front.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(file.readAll());
    file.close();
    static const QRegularExpression nac3(R"((<NACZone Number="0?3"[^>]*? CorrelationOUT=")[^"]*")");
    const QRegularExpressionMatch at = nac3.match(text);
    ASSERT_TRUE(at.hasMatch());
    text.replace(at.capturedStart(0), at.capturedLength(0), at.captured(1) + "1\"");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toLatin1());
    file.close();
    front.select("C");
    front.shell.messages.shown.clear();
    front.select("P");
    ASSERT_TRUE(front.panel());
    EXPECT_TRUE(front.shell.messages.shown.isEmpty())
        << front.shell.messages.shown.join('|').toStdString();
    EXPECT_EQ(front.panel()->GetPropVexoNACZone(3)->Correlation_OUT(), "0");
    EXPECT_TRUE(front.form().findChild<QCheckBox*>("cbVexoLoop1EnableMapping")->isChecked());
  }
}

// ---- Communication ----

// A conventional command of an Operator broken off after the panel answered its versions (the
// line falls silent, or Hang Up), on every conventional model: the program stays, the failure
// is said, and the project's panel holds again the versions it held before the command, as it
// does for every user.
TEST(HeldRecords, AnOperatorsConventionalCommandBrokenOffAfterTheVersionsEndsTheCommandOnly) {
  const struct {
    TPanelType type;
    TChannel channel;
  } models[] = {
      {TPanelType::Brell302, TChannel::Vexo_Mavro},  {TPanelType::Brell502, TChannel::Vexo_Mavro},
      {TPanelType::Brell1004, TChannel::Vexo_Mavro}, {TPanelType::Korr302, TChannel::Vexo_Mavro},
      {TPanelType::Korr502, TChannel::Vexo_Mavro},   {TPanelType::Korr1004, TChannel::Vexo_Mavro},
      {TPanelType::Tarn3, TChannel::Vexo_Tarn},      {TPanelType::Tarn5, TChannel::Vexo_Tarn},
      {TPanelType::Tarn10, TChannel::Vexo_Tarn},     {TPanelType::Sundle302, TChannel::Harnel},
      {TPanelType::Sundle502, TChannel::Harnel},     {TPanelType::Sundle1004, TChannel::Harnel},
  };
  const char* const commands[] = {"mnuWritePanelDialer", "mnuReadPanelStatus",
                                  "mnuReadPanelHistory"};
  int row = 0;
  for (const auto& m : models) {
    // Each model takes a command and a way to break it off in turn; every command meets both.
    const char* command = commands[row % 3];
    const bool hangUp = (row / 3) % 2 == 1;
    ++row;
    const QString model = enumToStr(m.type);
    SCOPED_TRACE(model.toStdString() + " " + command + (hangUp ? " hung up" : " silent"));
    ConvSimulator simulator;
    ModemSimulator modem;
    ShellProject shell(m.channel, TAuthority::auOperator);
    const bool brell = model.startsWith("Brell");
    ASSERT_TRUE(simulator.panel.setModel(model));
    simulator.panel.setPasscode("2468");
    // The panel reports other versions than the project holds.
    simulator.panel.firmware = {0x02, 0x0B, 0x24};
    if (brell) {
      modem.guardTimeMs = 250;
      modem.connectPanel(simulator);
      RegIniObj().SetSerialDevice(TSerialPortUse::ConventionalModem, modem.openPty());
    } else {
      UseDirectPort(shell.home.file("Zorvik.INI"), simulator.openPty());
    }
    shell.show();
    shell.newProject("Conv");
    shell.addPanel("CONV", m.type);
    TCommunication* link = shell.window().Communication();
    ASSERT_TRUE(link);
    link->SetUpPauseMs = 0;
    link->TapiDevice()->GuardTimeMs = 250;
    link->HangUpWaitMs = 300;
    link->InitializeCom();
    shell.root()->setExpanded(true);
    shell.tree().setCurrentItem(shell.node("CONV"));
    drainEvents();
    TPanelBase* panel = shell.window().Panel();
    ASSERT_TRUE(panel);
    auto* brellPanel = dynamic_cast<TConvPanel*>(panel);
    auto* korrPanel = dynamic_cast<TKorrPanel*>(panel);
    TPropPanel* own = brellPanel ? static_cast<TPropPanel*>(brellPanel->PropPanel())
                                 : static_cast<TPropPanel*>(korrPanel ? korrPanel->PropPanel() : nullptr);
    ASSERT_TRUE(own);
    {
      const SetUpAsAdministrator admin(TAuthority::auOperator);
      own->SetPropValue("Old_Passcode", "2468");
      if (brellPanel)
        for (TPropBase* dialer : {static_cast<TPropBase*>(brellPanel->PropDialer()),
                                  static_cast<TPropBase*>(brellPanel->PropKorrDialer())})
          if (dialer) dialer->SetPropValue("Phone_Number", "5551234");
      own->SetPropValue("Version", "01.00.00");
    }
    const QString versionBefore = own->GetPropValue("Version");
    const int refusals = TUserHold::Refusals();
    shell.messages.shown.clear();
    ModalScript windows({});
    // The line falls silent after the session and the versions; Hang Up comes while the next
    // request waits, and its own request waits in vain too.
    link->SetReplyTimeOut(hangUp ? 1500 : 500);
    simulator.answerOnly(2);
    QAction* item = shell.window().Item(QLatin1String(command));
    ASSERT_TRUE(item && item->isEnabled()) << command;
    item->trigger();
    // The session and the versions answered, the next request waits.
    ASSERT_TRUE(waitUntil([&] { return simulator.requests().size() >= 3; }, 60000))
        << shell.messages.shown.join('|').toStdString();
    if (hangUp) shell.window().Item("mnuHangUp")->trigger();
    ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen() && !link->RequestInFlight(); },
                          60000))
        << shell.messages.shown.join('|').toStdString();
    drainEvents();
    drainEvents();
    EXPECT_EQ(TUserHold::Refusals(), refusals);
    panel = shell.window().Panel();
    ASSERT_TRUE(panel);
    brellPanel = dynamic_cast<TConvPanel*>(panel);
    korrPanel = dynamic_cast<TKorrPanel*>(panel);
    own = brellPanel ? static_cast<TPropPanel*>(brellPanel->PropPanel())
                     : static_cast<TPropPanel*>(korrPanel->PropPanel());
    EXPECT_EQ(own->GetPropValue("Version"), versionBefore);
    EXPECT_FALSE(shell.messages.shown.join('|').contains("may not change values"))
        << shell.messages.shown.join('|').toStdString();
    if (brell) {
      shell.window().Item("mnuHangUp")->trigger();
      waitUntil([&] { return !modem.carrier(); }, 10000);
    }
    shell.form.reset();
  }
}

// An Operator's write to an addressable panel, on an open session and connected on demand:
// the project keeps the panel's own address and level 2 password, which the write makes those
// the program connects and logs on with, and saves them.
TEST(HeldRecords, AnOperatorsWriteMakesThePanelsAddressAndPasswordCurrent) {
  for (const bool openSession : {true, false}) {
    SCOPED_TRACE(openSession ? "on an open session" : "connected on demand");
    VexoSimulator simulator;
    ASSERT_TRUE(simulator.panel.setModel("Tarn1000"));
    simulator.panel.setLoops(2);
    simulator.panel.setPassword("0000");
    const quint16 port = simulator.listenTcp();
    ASSERT_NE(port, 0);
    ShellProject shell(TChannel::Vexo_Tarn, TAuthority::auOperator);
    TVexoPanel* panel = shell.showPanel("TARN", TPanelType::Tarn1000, "Road");
    ASSERT_TRUE(panel);
    {
      const SetUpAsAdministrator admin(TAuthority::auOperator);
      panel->PropPanel()->SetPropValue("Number_of_Loops", "nl2");
      CallSimulatorOverTcp(*panel, port);
      TPropVexoPanel& own = *panel->PropPanel();
      own.setIP1(127), own.setIP2(0), own.setIP3(0), own.setIP4(2);
      own.setLevel_2_Password("4321");
      own.setPassword("0000");
      ASSERT_TRUE(panel->SavePanel());
    }
    TFormZorvik& form = shell.window();
    showCommunicationTab(form);
    TVexoSessionManager* manager = form.SessionManager();
    // Report previews and other windows are closed as they open.
    ModalScript windows({});
    const auto press = [&](const char* name) {
      auto* button = form.findChild<QPushButton*>(name);
      ASSERT_TRUE(button && button->isEnabled()) << name;
      QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto connected = [&] {
      return waitUntil([&] { return manager->SMConnectionStatus() == ctConnected; }, 20000);
    };
    const auto log = [] { return GetCommStatusForm()->LogLines().join('|').toStdString(); };
    if (openSession) {
      press("btnConnect");
      ASSERT_TRUE(connected()) << log();
      CurrentVexoLink()->SetReplyTimeOut(3000);
    }
    const int refusals = TUserHold::Refusals();
    GetCommStatusForm()->AddLogMessages({});
    shell.messages.answer = Prompt::Yes;
    press("btnWriteToPanel");
    ASSERT_TRUE(waitUntil([] {
      return GetCommStatusForm()->LogLines().contains("Write to panel complete");
    }, 60000)) << log();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(TUserHold::Refusals(), refusals);
    panel = dynamic_cast<TVexoPanel*>(form.Panel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->PropTCPIP()->IP4(), 2);
    EXPECT_EQ(panel->PropPanel()->Password(), "4321");
    // The session open before the write is opened again at the panel's own address, where no
    // simulator listens here: it ends refused.
    waitUntil([&] {
      return manager->SMConnectionStatus() == ctDisconnected && !manager->ChainInFlight();
    }, 20000);
    // Saved: the panel opened anew from its file holds them.
    shell.selectRoot();
    QCoreApplication::processEvents();
    std::unique_ptr<TVexoPanel> saved =
        reopened(TPanelType::Tarn1000, panelFile("Road", "TARN"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PropTCPIP()->IP4(), 2);
    EXPECT_EQ(saved->PropPanel()->Password(), "4321");
    closeOpenSession(shell);
  }
}

// An Operator's read for the difference report: the read copy takes the project's contact and
// TCP/IP settings as an administrator's does, so the copy and the report built on it are the
// same whoever read.
TEST(HeldRecords, AnOperatorsDifferenceReadCopiesTheProjectsSettingsIntoTheReadPanel) {
  TwoPanelWorld world(TAuthority::auOperator, "Copy");
  world.build();
  {
    const SetUpAsAdministrator admin(TAuthority::auOperator);
    world.panel()->PropPanelContact()->setContact_Name("Front desk");
    ASSERT_TRUE(world.panel()->SavePanel());
  }
  world.select("CONV");
  world.select("PANEL1");
  const int refusals = TUserHold::Refusals();
  world.shell.messages.answer = Prompt::Yes;
  ModalScript previews({[](QDialog* window) { window->reject(); }});
  world.form().Item("mnuReportDifference")->trigger();
  ASSERT_TRUE(waitUntil([&] { return previews.finished(); }, 60000))
      << world.shell.messages.shown.join('|').toStdString();
  drainEvents();
  EXPECT_EQ(TUserHold::Refusals(), refusals);
  TVexoPanel* actual = world.form().ActualPanel();
  ASSERT_TRUE(actual);
  EXPECT_EQ(actual->PropPanelContact()->Contact_Name(), "Front desk");
  EXPECT_EQ(actual->PropTCPIP()->TCP_IP_Port(), world.port);
  EXPECT_EQ(actual->PropTCPIP()->IP4(), 1);
  std::unique_ptr<TVexoPanel> saved = reopened(
      TPanelType::Pelm500, VexoFiles().ActualPanelFileName("PANEL1"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->PropPanelContact()->Contact_Name(), "Front desk");
  EXPECT_EQ(saved->PropTCPIP()->TCP_IP_Port(), world.port);
}

// After an Operator communicated with one panel, moving between the nodes saves the panels:
// only the panel he communicated with is written; the other keeps its file byte for byte.
TEST(HeldRecords, AnOperatorsSavesLeaveThePanelsHeNeverCommunicatedWith) {
  TwoPanelWorld world(TAuthority::auOperator, "Untouched");
  world.build();
  const QString other = panelFile("Untouched", "CONV");
  const QByteArray before = bytesOf(other);
  ASSERT_FALSE(before.isEmpty());
  world.form().Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] { return world.manager()->SMConnectionStatus() == ctConnected; }, 20000));
  closeOpenSession(world.shell);
  for (const char* node : {"CONV", "PANEL1", "CONV"}) world.select(node);
  world.shell.selectRoot();
  QCoreApplication::processEvents();
  EXPECT_TRUE(bytesOf(other) == before) << "the file of the panel he never communicated with was written";
}

// Reports > Panel > Difference Report on a panel not read into the project: a Visitor, and an
// Operator who answers No to the read, are told why nothing shows.
TEST(HeldRecords, ADifferenceReportWithNothingToCompareSaysWhy) {
  for (const TAuthority user : {TAuthority::Visitor, TAuthority::auOperator}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    TwoPanelWorld world(user, "Unread");
    world.build();
    world.shell.messages.answer = Prompt::No;
    world.shell.messages.shown.clear();
    ModalScript previews({});
    world.form().Item("mnuReportDifference")->trigger();
    drainEvents();
    const QString why = world.shell.messages.shown.filter("has not been read into the project").join('|');
    EXPECT_FALSE(why.isEmpty()) << world.shell.messages.shown.join('|').toStdString();
    EXPECT_TRUE(why.contains("PANEL1"));
    EXPECT_TRUE(previews.shown().isEmpty());
  }
}

}  // namespace
