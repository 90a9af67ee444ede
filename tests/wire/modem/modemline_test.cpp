// The AT-command modem line against the simulated modem on a pseudo-terminal: dialling with
// scripted results, retries and their wait, hanging up with the escape, a far-end hang-up, and
// the result words the line reads.
#include <gtest/gtest.h>

#include <QProcess>

#include "wire/linkfakes.h"
#include "wire/modem/modemline.h"
#include "wire/port/seriallinkport.h"
#include "sim/modemsimulator.h"

namespace {

LinkPortSettings lineAt(const QString& device) {
  LinkPortSettings settings;
  settings.device = device;
  settings.baudRate = 2400;
  return settings;
}

class ModemLineOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = modem.openPty();
    ASSERT_FALSE(path.isEmpty());
    port.setSettings(lineAt(path));
    modem.guardTimeMs = kGuardMs;
    line.RetryWaitMs = kRetryWaitMs;
    line.CommandWaitMs = 2000;
    line.ConnectWaitMs = 2000;
    line.GuardTimeMs = kGuardMs;
    line.OnConnect = [this](int speed) { events << QStringLiteral("connect:%1").arg(speed); };
    line.OnFail = [this](const QString& text) { events << "fail:" + text; };
    line.OnPortClose = [this] { events << "portclose"; };
  }
  QStringList dials() const {
    QStringList out;
    for (const QString& c : modem.commands)
      if (c.startsWith("ATD")) out << c;
    return out;
  }

  static constexpr int kRetryWaitMs = 150;
  static constexpr int kGuardMs = 30;
  ModemSimulator modem;
  SerialLinkPort port;
  ModemLine line{&port};
  QStringList events;
};

TEST_F(ModemLineOnPty, DialsUpToItsAttemptsWithTheRetryWaitBetween) {
  struct Case {
    const char* what;
    std::vector<QString> results;
    int maxAttempts;
    QStringList outcome;
    int dials;
  } const cases[] = {
      {"answered", {}, 3, {"connect:2400"}, 1},
      {"busy three times", {"BUSY", "BUSY", "BUSY"}, 3, {"fail:Line busy", "portclose"}, 3},
      {"no dial tone, then a faster line", {"NO DIALTONE", "CONNECT 9600/ARQ"}, 3,
       {"connect:9600"}, 2},
      {"one attempt only", {"NO ANSWER", "BUSY"}, 1, {"fail:No answer", "portclose"}, 1},
      {"no carrier twice, then busy", {"NO CARRIER", "NO CARRIER", "BUSY"}, 3,
       {"fail:Line busy", "portclose"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modem.commands.clear();
    modem.dialTimes.clear();
    modem.dialResults.assign(c.results.begin(), c.results.end());
    events.clear();
    line.MaxAttempts = c.maxAttempts;
    line.Dial(" 555-0101 ");
    ASSERT_TRUE(waitUntil([&] { return events.size() == c.outcome.size(); }));
    drainEvents();
    EXPECT_EQ(events, c.outcome);
    EXPECT_EQ(dials(), QStringList(c.dials, "ATDT555-0101"));
    EXPECT_EQ(line.Attempts(), c.dials);
    // Each attempt starts from a reset modem, and waits before the next one.
    EXPECT_EQ(modem.commands.count("ATZ"), c.dials);
    for (size_t i = 1; i < modem.dialTimes.size(); ++i)
      EXPECT_GE(modem.dialTimes[i] - modem.dialTimes[i - 1], kRetryWaitMs);
    const bool connected = c.outcome.front().startsWith("connect");
    EXPECT_EQ(line.Connected(), connected);
    EXPECT_EQ(line.Carrier(), connected);
    EXPECT_EQ(port.isOpen(), connected) << "a failed dial releases the port";
    if (connected) {
      ASSERT_TRUE(line.CancelCall());
      ASSERT_TRUE(waitUntil([&] { return events.contains("portclose"); }));
    }
  }
}

TEST_F(ModemLineOnPty, ACallCarriesDataAndIsHungUpAfterTheEscape) {
  line.Dial("123");
  ASSERT_TRUE(waitUntil([&] { return line.Connected(); }));
  port.write("\x7E data \x7C");
  ASSERT_TRUE(waitUntil([&] { return modem.dataToPanel == "\x7E data \x7C"; }));

  ASSERT_TRUE(line.CancelCall());
  EXPECT_EQ(line.state(), ModemLine::State::HangingUp);
  EXPECT_TRUE(line.CancelCall()) << "a hang-up under way is still a call being cancelled";
  ASSERT_TRUE(waitUntil([&] { return events.contains("portclose"); }));
  drainEvents();
  EXPECT_EQ(events, (QStringList{"connect:2400", "portclose"}));
  // "+++" reached the modem as the escape, not as call data; then the hang-up.
  EXPECT_EQ(modem.dataToPanel, "\x7E data \x7C");
  EXPECT_EQ(modem.commands, (QStringList{"ATZ", "ATDT123", "ATH0"}));
  EXPECT_FALSE(modem.carrier());
  EXPECT_FALSE(line.Carrier());
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(line.CancelCall()) << "nothing left to cancel";
}

TEST_F(ModemLineOnPty, ADialUnderWayIsAbandonedAndAFarEndHangUpEndsTheCall) {
  modem.dialDelayMs = 5000;
  line.Dial("123");
  ASSERT_TRUE(waitUntil([&] { return modem.dialTimes.size() == 1; }));
  EXPECT_TRUE(line.CancelCall());
  ASSERT_TRUE(waitUntil([&] { return events.contains("portclose"); }));
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(line.state(), ModemLine::State::Idle);

  modem.dialDelayMs = 0;
  events.clear();
  line.Dial("123");
  ASSERT_TRUE(waitUntil([&] { return line.Connected(); }));
  modem.dropCarrier();
  ASSERT_TRUE(waitUntil([&] { return events.contains("portclose"); }));
  EXPECT_FALSE(line.Carrier());
  EXPECT_EQ(line.state(), ModemLine::State::Idle);
  EXPECT_FALSE(port.isOpen());
}

TEST_F(ModemLineOnPty, ModemCommandsWaitForEachOtherAndLeaveACallOnlyAfterTheEscape) {
  QStringList lines;
  line.OnLine = [&](const QString& text) { lines << text; };
  port.open();
  for (const char* command : {"AT&C1", "ATS0=2", "ATE1"}) line.SendCommand(command);
  ASSERT_TRUE(waitUntil([&] { return modem.commands.size() == 3; }));
  EXPECT_EQ(modem.commands, (QStringList{"AT&C1", "ATS0=2", "ATE1"}));

  // An answered call: the line tells carrier from the modem's CONNECT.
  modem.connectCall();
  ASSERT_TRUE(waitUntil([&] { return line.Carrier(); }));
  EXPECT_EQ(line.Speed(), 2400);
  EXPECT_EQ(line.state(), ModemLine::State::Idle) << "not a call the line dialled";
  EXPECT_TRUE(lines.contains("CONNECT 2400"));

  // Commands given during the call go out after the escape; the hang-up drops carrier, and
  // the port closes only once both have gone out.
  line.SendCommand("ATH0");
  line.SendCommand("ATZ");
  line.ClosePort();
  EXPECT_TRUE(port.isOpen());
  ASSERT_TRUE(waitUntil([&] { return !port.isOpen(); }));
  EXPECT_EQ(modem.commands.mid(3), (QStringList{"ATH0", "ATZ"}));
  EXPECT_TRUE(modem.dataToPanel.isEmpty());
  EXPECT_FALSE(line.Carrier());
  EXPECT_FALSE(events.contains("portclose")) << "the line had no call of its own";
}

TEST_F(ModemLineOnPty, APortThatCannotOpenFailsTheDial) {
  port.setSettings(lineAt("/nonexistent/tty"));
  line.Dial("123");
  drainEvents();
  ASSERT_EQ(events.size(), 1);
  EXPECT_TRUE(events[0].startsWith("fail:"));
  EXPECT_EQ(line.state(), ModemLine::State::Idle);

  events.clear();
  line.Dial("   ");
  EXPECT_EQ(events, QStringList{"fail:No phone number to dial"});
}

// Both simulator programs put their panel behind a modem when asked: a dial connects, and a
// request sent over the call is answered.
TEST(ModemSimulatorPrograms, AnswerADialAndCarryTheCall) {
  struct Case {
    const char* program;
    QByteArray request;
  } const cases[] = {
      {QUENBY_VEXOSIM, hex("7E 0008 01 86 00000000 18B0 7C")},
      {QUENBY_CONVSIM, hex("7E 04 81 4D6D 7E")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    QProcess program;
    program.start(c.program, {"--modem"});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }));
    const QString first = QString::fromLatin1(program.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith("modem ")) << first.toStdString();

    SerialLinkPort port;
    port.setSettings(lineAt(first.mid(6)));
    ModemLine line(&port);
    line.CommandWaitMs = line.ConnectWaitMs = 5000;
    QByteArray received;
    QObject::connect(&port, &ILinkPort::received, [&](const QByteArray& batch) {
      if (line.Connected()) received += batch;
    });
    line.Dial("1");
    ASSERT_TRUE(waitUntil([&] { return line.Connected(); }));
    port.write(c.request);
    // The reply frame comes after the modem's CONNECT line.
    EXPECT_TRUE(waitUntil([&] {
      const qsizetype start = received.indexOf('\x7E');
      return start >= 0 && received.size() > start + 4 && received.endsWith(c.request.back());
    }))
        << received.toHex(' ').toStdString();
    program.kill();
    program.waitForFinished();
  }
}

// A line that never ends is no answer: the line holds no more of it than the longest answer,
// drops it at its end, and reads the next answer as usual.
TEST(ModemLineText, ALineThatNeverEndsIsHeldNoLongerThanAnAnswer) {
  FakePort port;
  port.setSettings(lineAt("fake"));
  ModemLine line(&port);
  line.InitCommand.clear();
  line.Dial("1");
  for (int batch = 0; batch < 64; ++batch) {
    port.deliver(QByteArray(4096, 'A'));
    ASSERT_LE(line.HeldBytes(), 256);
  }
  // Its end, a "CONNECT" in its last part included, is dropped with it.
  port.deliver("CONNECT 2400\r\n");
  EXPECT_FALSE(line.Connected());
  port.deliver("\r\nCONNECT 2400\r\n");
  EXPECT_TRUE(line.Connected());
  EXPECT_EQ(line.Speed(), 2400);
}

TEST(ModemResultWords, LinesReadAsTheirResult) {
  struct Case {
    const char* line;
    ModemResult result;
    int speed;
  } const cases[] = {
      {"OK", ModemResult::Ok, 0},
      {"connect", ModemResult::Connect, 0},
      {"CONNECT 2400", ModemResult::Connect, 2400},
      {" CONNECT 14400/ARQ ", ModemResult::Connect, 14400},
      {"CONNECTED", ModemResult::None, 0},
      {"NO DIALTONE", ModemResult::NoDialTone, 0},
      {"NO DIAL TONE", ModemResult::NoDialTone, 0},
      {"BUSY", ModemResult::Busy, 0},
      {"NO ANSWER", ModemResult::NoAnswer, 0},
      {"NO CARRIER", ModemResult::NoCarrier, 0},
      {"ERROR", ModemResult::Error, 0},
      {"RING", ModemResult::Ring, 0},
      {"RINGING", ModemResult::None, 0},
      {"ATDT123", ModemResult::None, 0},
      {"", ModemResult::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ModemResultLine read = ParseModemResult(c.line);
    EXPECT_EQ(read.result, c.result);
    EXPECT_EQ(read.speed, c.speed);
  }
  // What the answering links compare with "RING".
  EXPECT_EQ(ModemText("  ring \r\n"), "RING");
  EXPECT_EQ(ModemText("\x01RING\x7f"), "RING");
  EXPECT_EQ(ModemText("RING 2"), "RING 2");
}

}  // namespace
