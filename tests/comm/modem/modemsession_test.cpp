// Both panel families behind the simulated modem: a dialled session from connect to hang-up
// and again on the same line, failed dials, the panel's call-back answered on the modem, and
// hanging up in each state of the line.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "wire/linkfakes.h"
#include "comm/convfakes.h"
#include "comm/convptysession.h"
#include "wire/modem/modemcalllog.h"
#include "wire/modem/modemline.h"
#include "wire/modem/modemstatusdisplay.h"
#include "wire/trace/porttrace.h"
#include "wire/port/seriallinkport.h"
#include "comm/session/sessionfakes.h"
#include "wire/vexo/vexodialercommunication.h"
#include "common/fixedfolder.h"
#include "common/recordingprompt.h"
#include "common/temphome.h"
#include "foundation/settings/inifile.h"
#include "model/properties/vexo/propvexodialer.h"
#include "sim/convsimulator.h"
#include "sim/modemsimulator.h"
#include "sim/vexosimulator.h"

namespace {

constexpr int kRetryWaitMs = 120;
constexpr int kGuardMs = 20;

// The waits of a modem line short enough for a test; the retry wait stays long enough to see.
void shortenWaits(ModemLine& line) {
  line.RetryWaitMs = kRetryWaitMs;
  line.GuardTimeMs = kGuardMs;
  line.CommandWaitMs = 2000;
  line.ConnectWaitMs = 2000;
}

QStringList afterDial(const QStringList& commands) {
  const qsizetype dial = commands.indexOf(QRegularExpression("ATD.*"));
  return dial < 0 ? QStringList{} : commands.mid(dial + 1);
}

// ---- The addressable panel ----

// The telephony status display as the link drives it: each call, one line.
class RecordingModemDisplay : public ModemStatusDisplay {
 public:
  void SetTapiDevice(ModemLine* device) override { calls << (device ? "attach" : "detach"); }
  void SetAnswering(bool answering) override {
    calls << QStringLiteral("answering %1").arg(answering ? "on" : "off");
  }
  void UpdateDisplay() override { calls << "show"; }
  void HideDisplay() override { calls << "hide"; }
  void SetStayOnTop(bool stayOnTop) override { calls << QStringLiteral("on top %1").arg(stayOnTop); }
  QStringList calls;
};


// A Pelm500 project panel reached by modem on COM2, and the simulated panel behind the
// simulated modem on a pseudo-terminal.
class VexoOverModem : public ::testing::Test {
 protected:
  VexoOverModem() : panels(TPanelType::Pelm500), window(manager, panels) {}

  void SetUp() override {
    const QString path = modem.openPty();
    ASSERT_FALSE(path.isEmpty());
    TIniFile ini(home.file("Zorvik.INI"));
    ini.WriteString("Ports", "COM2", path);
    ini.UpdateFile();
    modem.guardTimeMs = kGuardMs;
    modem.connectPanel(simulator);
    simulator.panel.password = QByteArray::fromHex("21430000");

    TVexoPanel* expected = panels.expected();
    expected->PropPanel()->setConnection_Type(TConnectionType::ctModem);
    expected->PropPanel()->setPassword("1234");
    expected->PropCUDialer()->setPhone_Number("5550101");
    expected->PropCUDialer()->setRefresh_Rate(60);

    manager.SetLinkFactory(TConnectionType::ctModem, [this] {
      TVexoSessionManager::LinkParts parts;
      parts.port = std::make_unique<SerialLinkPort>();
      auto link = std::make_unique<TVexoDialerCommunication>(parts.port.get());
      link->ConnectPauseMs = link->CallBackPauseBeforeMs = link->CallBackPauseAfterMs =
          link->ClosePortPauseMs = 0;
      shortenWaits(*link->TapiDevice());
      link->OnInfo = [this](QObject*, const QString& text) { infos << text; };
      dialer = link.get();
      parts.link = std::move(link);
      return parts;
    });
    manager.SetServices({&window, &statusWindow, nullptr, &diagnostics, &diagnostics, nullptr});
  }
  void TearDown() override {
    if (TVexoBaseCommunication* link = CurrentVexoLink()) link->Disconnect();
  }

  void connect() {
    window.ConnectToPanel([this](QObject*) { ++connectedEvents; });
  }
  void expectConnected() {
    ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; }))
        << infos.join('|').toStdString() << " / " << window.lines.join('|').toStdString();
    EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctConnected);
  }
  QList<quint8> requests() const {
    QList<quint8> out;
    for (const SimRequest& r : simulator.requests()) out << r.command;
    return out;
  }
  // The line is down and its port released.
  bool lineReleased() const {
    return dialer && !dialer->Port()->isOpen() &&
           dialer->TapiDevice()->state() == ModemLine::State::Idle;
  }

  TempHome home;
  ChannelScope channel{TChannel::Vexo_Mavro};
  PromptRecorder prompts;
  ModemSimulator modem;
  VexoSimulator simulator;
  SessionPanels panels;
  TVexoSessionManager manager;
  SessionWindow window;
  RecordingStatusWindow statusWindow;
  RecordingDiagnostics diagnostics;
  RecordingModemDisplay display;  // outlives the disconnect of TearDown
  TVexoDialerCommunication* dialer = nullptr;
  QStringList infos;
  int connectedEvents = 0;
};

TEST_F(VexoOverModem, DialledSessionsRunAndEndOnTheSameLineTwice) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    connectedEvents = 0;
    simulator.panel.clearRequests();
    modem.commands.clear();
    connect();
    expectConnected();
    EXPECT_EQ(modem.commands, (QStringList{"ATZ", "ATDT5550101"}));
    EXPECT_TRUE(infos.contains("Connected at 2400"));
    EXPECT_EQ(dialer->GetConnectionType(), TConnectionType::ctModem);
    EXPECT_EQ(dialer->Port()->settings().baudRate, 2400);

    // The status poll runs over the call.
    const int statuses = diagnostics.count(DiagnosticKind::PanelStatus);
    manager.PanelStatusTimer().setInterval(10);
    ASSERT_TRUE(waitUntil([&] { return diagnostics.count(DiagnosticKind::PanelStatus) > statuses; }));

    // The disconnect terminates the session and the line is hung up after the escape.
    int disconnected = 0;
    window.DisconnectFromPanel([&](QObject*) { ++disconnected; });
    ASSERT_TRUE(waitUntil([&] { return disconnected == 1 && lineReleased(); }))
        << infos.join('|').toStdString();
    EXPECT_EQ(requests().first(), 0x86);
    EXPECT_EQ(requests().count(0x86), 1);
    EXPECT_EQ(requests().last(), 0x85);
    EXPECT_FALSE(simulator.panel.sessionOpen());
    EXPECT_EQ(afterDial(modem.commands), QStringList{"ATH0"});
    EXPECT_FALSE(modem.carrier());
    // Over a modem the line says so at once, before the terminate request goes.
    const qsizetype trying = window.lines.lastIndexOf("Trying to disconnect. Please Wait...");
    ASSERT_GE(trying, 0);
    EXPECT_EQ(window.lines.value(trying + 1), "Disconnected...");
    EXPECT_GE(window.count(WM_SESSION_HANGUP), 1);
  }
}

// Bytes as the trace writes them: a blank before each, two capital hexadecimal digits.
QString hexText(const QByteArray& bytes) {
  return QLatin1Char(' ') + QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString fileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// A dialled call shows the status display as a dialled one, its steps go to the call log
// until the session lets the line go, and once the port closes the call's bytes are in the
// port's trace and its events in its log.
TEST_F(VexoOverModem, ACallIsShownLoggedAndTracedToItsFiles) {
  // The session manager hands its links the display the shell gave it.
  manager.SetServices(
      {&window, &statusWindow, nullptr, &diagnostics, &diagnostics, nullptr, nullptr, &display});
  connect();
  expectConnected();
  // Shown for a dialled call (not answering), over the program's other windows.
  const qsizetype shown = display.calls.indexOf("show");
  ASSERT_GE(shown, 0) << display.calls.join('|').toStdString();
  EXPECT_EQ(display.calls.mid(0, shown + 1),
            (QStringList{"on top 1", "attach", "answering off", "show"}));
  EXPECT_FALSE(display.calls.contains("hide"));

  int disconnected = 0;
  window.DisconnectFromPanel([&](QObject*) { ++disconnected; });
  ASSERT_TRUE(waitUntil([&] { return disconnected == 1 && lineReleased(); }));
  EXPECT_TRUE(display.calls.contains("detach"));
  // The hang-up reaches the trace once the modem line has released the port.
  const QString traceFile = dialer->PortRecords()->TraceFileName();
  EXPECT_TRUE(waitUntil([&] { return fileText(traceFile).contains(hexText("ATH0\r")); }));

  // The trace's bytes of each direction, in order: the dial, the modem's answer, the
  // session's frames and the hang-up.
  const QString trace = fileText(dialer->PortRecords()->TraceFileName());
  QString written, read;
  for (const QString& line : trace.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    (line.startsWith("Write:") ? written : read) += line.mid(6);
  EXPECT_TRUE(written.contains(hexText("ATDT5550101\r"))) << trace.toStdString();
  EXPECT_TRUE(read.contains(hexText("CONNECT 2400"))) << trace.toStdString();
  EXPECT_TRUE(written.contains(" 7E 00")) << "the Initiate Session frame";
  EXPECT_TRUE(read.contains(" 7E 00")) << "the panel's reply";
  EXPECT_TRUE(written.contains(hexText("ATH0\r"))) << "the hang-up after the session";
  const QString log = fileText(dialer->PortRecords()->LogFileName());
  EXPECT_TRUE(log.contains("Opened ")) << log.toStdString();
  EXPECT_TRUE(log.contains("Received ")) << log.toStdString();
  const QString calls = fileText(dialer->TapiLog()->FileName());
  for (const char* step : {"Dialing 5550101 (attempt 1 of 3)", "Connected at 2400"})
    EXPECT_TRUE(calls.contains(step)) << step << "\n" << calls.toStdString();
}

TEST_F(VexoOverModem, ABusyLineIsDialledThreeTimesThenTheConnectFails) {
  modem.dialResults = {"BUSY", "BUSY", "BUSY"};
  connect();
  ASSERT_TRUE(waitUntil([&] { return window.calls.contains("ConnectToPanelFailed"); }));
  ASSERT_EQ(modem.dialTimes.size(), 3u);
  for (size_t i = 1; i < modem.dialTimes.size(); ++i)
    EXPECT_GE(modem.dialTimes[i] - modem.dialTimes[i - 1], kRetryWaitMs);
  EXPECT_TRUE(simulator.requests().empty());
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  EXPECT_TRUE(infos.contains("Line busy"));
  EXPECT_TRUE(window.lines.contains("Call Cancelled"));
  // The released line gives the connection method back.
  ASSERT_TRUE(waitUntil([&] {
    return window.count(WM_SESSION_HANGUP) >= 1 && window.calls.contains("EnableConnectionMethod(1)");
  }));
  EXPECT_TRUE(lineReleased());
}

class VexoCallBack : public VexoOverModem {
 protected:
  void SetUp() override {
    VexoOverModem::SetUp();
    simulator.panel.callBack = true;
    modem.callBack = true;
    // Lower case with blanks around it still reads as a ring.
    modem.ringText = "\r\n  ring \r\n";
  }
};

TEST_F(VexoCallBack, ThePanelIsAnsweredAndTheSessionGoesOnWithoutANewLogon) {
  connect();
  expectConnected();
  EXPECT_EQ(afterDial(modem.commands),
            (QStringList{"ATH0", "AT&C1", "ATS0=2", "ATE1", "ATA"}));
  EXPECT_EQ(requests(), (QList<quint8>{0x86, 0x81}));
  EXPECT_EQ(window.count(WM_SESSION_AUTOANSWER), 1);
  EXPECT_TRUE(window.calls.contains("UpdatingGUIsOnTryingToConnect"));
  for (const char* line : {"Waiting for callback", "Auto Answering . . .", "Answering call . . .",
                           "Connected at 2400"})
    EXPECT_TRUE(infos.contains(line)) << line;
  EXPECT_TRUE(dialer->AutoAnswering());
  EXPECT_TRUE(dialer->Connected());

  // Hanging up the called-back line: "ATH0" and "ATZ" after the escape, answer mode left.
  modem.commands.clear();
  manager.HangUp();
  ASSERT_TRUE(waitUntil([&] { return !dialer->Port()->isOpen(); }));
  EXPECT_EQ(modem.commands, (QStringList{"ATH0", "ATZ"}));
  EXPECT_FALSE(dialer->AutoAnswering());
  EXPECT_FALSE(dialer->Connected());
  EXPECT_FALSE(modem.carrier());
}

TEST_F(VexoCallBack, HangingUpWhileTheCallBackIsAwaitedSendsNothing) {
  modem.maxRings = 0;  // the panel never rings
  connect();
  ASSERT_TRUE(waitUntil([&] { return afterDial(modem.commands).size() == 4; }));
  drainEvents();
  const QStringList sent = modem.commands;
  manager.HangUp();
  ASSERT_TRUE(waitUntil([&] { return !dialer->Port()->isOpen(); }));
  drainEvents();
  EXPECT_EQ(modem.commands, sent);
  EXPECT_TRUE(dialer->AutoAnswering()) << "still waiting for the call";
}

TEST_F(VexoOverModem, HangingUpCancelsACallBeingDialled) {
  modem.dialDelayMs = 5000;
  connect();
  ASSERT_TRUE(waitUntil([&] { return modem.dialTimes.size() == 1; }));
  manager.HangUp();
  ASSERT_TRUE(waitUntil([&] { return lineReleased(); }));
  ASSERT_TRUE(waitUntil([&] { return window.calls.contains("EnableConnectionMethod(1)"); }));
  EXPECT_EQ(modem.commands, (QStringList{"ATZ", "ATDT5550101"}));
  EXPECT_TRUE(simulator.requests().empty());
  EXPECT_EQ(modem.dialTimes.size(), 1u) << "a cancelled call is not dialled again";
}

// ---- The conventional panel ----

// The conventional main window's handlers of the link's messages: the call-back is answered,
// the terminate reply hangs up.
class ConvWindow : public FakeMainWindow {
 public:
  bool event(QEvent* e) override {
    const bool handled = FakeMainWindow::event(e);
    if (conv && e->type() == WindowMessageEvent::typeOf(WM_CONV_AUTOANSWER)) conv->AutoAnswer();
    if (conv && e->type() == WindowMessageEvent::typeOf(WM_CONV_HANGUP)) conv->HangUp();
    return handled;
  }
  TCommunication* conv = nullptr;
};

// A Brell302 document whose panel is dialled over the modem on COM3.
class ConvOverModem : public ConvPtySession {
 protected:
  void SetUp() override {
    UsePort(modem.openPty(), false);
    modem.guardTimeMs = kGuardMs;
    modem.connectPanel(simulator);

    StartLink(Family::Brell, TPanelType::Brell302, &map);
    panel->phoneNumber = "5550199";
    link->CallBackPauseBeforeMs = link->CallBackPauseAfterMs = 0;
    shortenWaits(*link->TapiDevice());
    window.conv = link.get();
  }

  // Runs the status read from the dial on, until the status is in.
  void readStatus() {
    recorder->events.clear();
    link->SetCommand(ConvOperation::ReadStatus);
    link->Dial();
    ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("upload"); }))
        << recorder->events.join('|').toStdString();
  }
  std::vector<int> requests() const {
    std::vector<int> out;
    for (const ConvSimRequest& r : simulator.requests()) out.push_back(r.command);
    return out;
  }
  bool lineReleased() const {
    return !port.isOpen() && link->TapiDevice()->state() == ModemLine::State::Idle;
  }

  ModemSimulator modem;
  FakeMemoryMap map;
  ConvWindow window;
};

TEST_F(ConvOverModem, AnOperationDialsRunsItsSessionAndHangsUpAfterTheTerminate) {
  EXPECT_FALSE(link->Connected()) << "modem mode starts on-hook";
  EXPECT_EQ(port.settings().baudRate, 2400);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    simulator.panel.clearRequests();
    modem.commands.clear();
    readStatus();
    EXPECT_EQ(modem.commands, (QStringList{"ATZ", "ATDT5550199"}));
    EXPECT_EQ(requests(), (std::vector<int>{0x86, 0x81, 0x81}));
    EXPECT_TRUE(recorder->events.contains("info:Dialing 5550199 . . ."));
    EXPECT_TRUE(recorder->events.contains("info:Connected at 2400"));
    EXPECT_TRUE(link->Connected());

    // A second operation on the call that is still up opens its session without a new dial.
    link->SetCommand(ConvOperation::ReadStatus);
    recorder->events.clear();
    link->Dial();
    ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("upload"); }));
    EXPECT_EQ(requests(), (std::vector<int>{0x86, 0x81, 0x81, 0x86, 0x81, 0x81}));
    EXPECT_EQ(modem.commands.count("ATDT5550199"), 1);

    link->TerminateCommunications();
    ASSERT_TRUE(waitUntil([&] { return lineReleased() && !link->Connected(); }));
    EXPECT_EQ(requests().back(), 0x85);
    EXPECT_EQ(afterDial(modem.commands), QStringList{"ATH0"});
    EXPECT_FALSE(modem.carrier());
    EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
  }
}

TEST_F(ConvOverModem, AnOperationWhileTheTerminatedCallIsStillUpNeedsNoNewSession) {
  readStatus();
  // The terminate reply ends the session; the hang-up it asks for has not run yet.
  window.conv = nullptr;
  link->TerminateCommunications();
  ASSERT_TRUE(waitUntil([&] { return !link->Connected(); }));
  ASSERT_TRUE(link->TapiDevice()->Connected());
  simulator.panel.clearRequests();
  readStatus();
  EXPECT_EQ(requests(), std::vector<int>{0x81});
  EXPECT_EQ(modem.dialTimes.size(), 1u);
}

// A call left up (the window closed with Exit, not Hang Up) whose modem then went away: the
// modem that comes back on the port is in command mode, so the next operation dials again
// rather than sending its session to the modem as if it were the panel.
TEST_F(ConvOverModem, AModemThatCameBackWithoutACallIsDialledFirst) {
  readStatus();
  ASSERT_TRUE(link->Connected());
  modem.unplug();
  ASSERT_TRUE(waitUntil([&] { return !link->Connected() && lineReleased(); }));

  ModemSimulator back;
  UsePort(back.openPty(), false);
  back.guardTimeMs = kGuardMs;
  back.connectPanel(simulator);
  simulator.panel.clearRequests();
  readStatus();
  EXPECT_EQ(back.commands, (QStringList{"ATZ", "ATDT5550199"}));
  EXPECT_EQ(requests(), (std::vector<int>{0x86, 0x81, 0x81}));
  EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
}

TEST_F(ConvOverModem, AFailedDialIsLoggedAndLeavesTheLinkIdle) {
  modem.dialResults = {"NO DIALTONE", "BUSY", "NO ANSWER"};
  link->SetCommand(ConvOperation::ReadStatus);
  link->Dial();
  ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("info:No answer"); }));
  EXPECT_EQ(modem.dialTimes.size(), 3u);
  EXPECT_TRUE(simulator.requests().empty());
  EXPECT_FALSE(link->Connected());
  // Told once, after the last attempt, with the reason.
  EXPECT_EQ(recorder->errors(),
            QStringList{"popup:2:The operation with the panel failed: No answer"});
  ASSERT_TRUE(waitUntil([&] { return lineReleased(); }));
}

TEST_F(ConvOverModem, ThePhoneNumberDecidesWhetherAnOperationMayStart) {
  EXPECT_TRUE(link->PhoneNumExists());
  panel->phoneNumber.clear();
  EXPECT_FALSE(link->PhoneNumExists());
  link->Panel = nullptr;
  EXPECT_FALSE(link->PhoneNumExists());
}

TEST_F(ConvOverModem, ACallBackIsAnsweredAndOnlyThePanelCheckFollows) {
  simulator.panel.callBack = true;
  modem.callBack = true;
  readStatus();
  EXPECT_EQ(afterDial(modem.commands),
            (QStringList{"ATH0", "AT&C1", "ATS0=2", "ATE1", "ATA"}));
  EXPECT_EQ(requests(), (std::vector<int>{0x86, 0x81, 0x81}));
  EXPECT_EQ(std::count(window.messages.begin(), window.messages.end(), WM_CONV_AUTOANSWER), 1);
  for (const char* line : {"info:Auto Answering . . .", "info:RING", "info:Answering call . . .",
                           "info:Connected at 2400"})
    EXPECT_TRUE(recorder->events.contains(line)) << line;
  EXPECT_TRUE(link->AutoAnswering());

  // An operation on the called-back line goes straight to its requests.
  link->SetCommand(ConvOperation::ReadStatus);
  recorder->events.clear();
  link->Dial();
  ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("upload"); }));
  EXPECT_EQ(requests(), (std::vector<int>{0x86, 0x81, 0x81, 0x81}));

  // Hanging up with carrier: "ATH0" and "ATZ" after the escape, answer mode left.
  modem.commands.clear();
  link->HangUp();
  ASSERT_TRUE(waitUntil([&] { return !port.isOpen(); }));
  EXPECT_EQ(modem.commands, (QStringList{"ATH0", "ATZ"}));
  EXPECT_FALSE(link->AutoAnswering());
  EXPECT_FALSE(link->Connected());
  EXPECT_FALSE(modem.carrier());
}

TEST_F(ConvOverModem, HangingUpWhileTheCallBackIsAwaitedOnlyClosesThePort) {
  simulator.panel.callBack = true;
  modem.callBack = true;
  modem.maxRings = 0;
  link->SetCommand(ConvOperation::ReadStatus);
  link->Dial();
  ASSERT_TRUE(waitUntil([&] { return afterDial(modem.commands).size() == 4; }));
  drainEvents();
  const QStringList sent = modem.commands;
  link->HangUp();
  ASSERT_TRUE(waitUntil([&] { return !port.isOpen(); }));
  drainEvents();
  EXPECT_EQ(modem.commands, sent);
  EXPECT_TRUE(link->AutoAnswering());
  EXPECT_TRUE(recorder->events.contains("info:Hang Up"));
}

}  // namespace
