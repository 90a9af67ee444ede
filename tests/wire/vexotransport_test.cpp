// The serial and TCP/IP links against the panel simulator over 127.0.0.1 and a
// pseudo-terminal pair, with the simulator's faults.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "wire/port/comportpaths.h"
#include "wire/port/seriallinkport.h"
#include "wire/port/tcplinkport.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "wire/vexo/vexotcpipcommunication.h"
#include "wire/linkfakes.h"
#include "common/temphome.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/reginiobj.h"
#include "sim/vexosimulator.h"

namespace {

using Fault = VexoSimulator::Fault;

// The reply time-out where a fault costs a resend: long enough that a loaded machine still
// answers a healthy request within it, so the resends counted are the fault's own.
constexpr int kFaultTimeOutMs = 1000;
using Kind = VexoSimulator::FaultKind;

enum class Line { Tcp, Pty };

std::string lineName(const ::testing::TestParamInfo<Line>& info) {
  return info.param == Line::Tcp ? "Tcp" : "Pty";
}

// A plain socket listening on a port of 127.0.0.1 the system picks, with that accept queue;
// `address` gets the port. -1 when any step fails.
int loopbackListener(int backlog, sockaddr_in& address) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener, backlog) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (listener >= 0) ::close(listener);
    return -1;
  }
  return listener;
}

// A TCP/IP link to a port of 127.0.0.1, with its panel, the main window it posts to and a
// recorder of its events.
struct LoopbackTcpLink {
  explicit LoopbackTcpLink(quint16 tcpPort) : link(&port), recorder(link) {
    panel.tcpAddress = "127.0.0.1";
    panel.tcpPort = tcpPort;
    window.link = &link;
    link.SetVexoPanel(&panel);
  }
  FakeLinkPanel panel;
  FakeMainWindow window;
  TcpLinkPort port;
  TVexoTcpIpCommunication link;
  LinkRecorder recorder;
};

// A link of either kind connected to a fresh simulator.
class SimLink : public ::testing::TestWithParam<Line> {
 protected:
  void SetUp() override {
    if (GetParam() == Line::Tcp) {
      const quint16 port = simulator.listenTcp();
      ASSERT_NE(port, 0);
      panel.tcpAddress = "127.0.0.1";
      panel.tcpPort = port;
      tcpPort = std::make_unique<TcpLinkPort>();
      link = std::make_unique<TVexoTcpIpCommunication>(tcpPort.get());
    } else {
      const QString path = simulator.openPty();
      ASSERT_FALSE(path.isEmpty());
      TIniFile ini(home.file("Zorvik.INI"));
      ini.WriteString("Ports", "COM3", path);
      ini.UpdateFile();
      panel.comPortNumber = 3;
      serialPort = std::make_unique<SerialLinkPort>();
      link = std::make_unique<TVexoSerialCommunication>(serialPort.get());
    }
    window.link = link.get();
    link->SetVexoPanel(&panel);
    recorder = std::make_unique<LinkRecorder>(*link);
    link->Connect();
    ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("connected"); }))
        << recorder->events.join('|').toStdString();
    recorder->events.clear();
  }
  void TearDown() override {
    if (link) link->Disconnect();
  }

  // Sends a status request and waits for its content.
  void statusRoundTrip(int replyTimeOutMs = 10000) {
    link->SetReplyTimeOut(replyTimeOutMs);
    link->Get_Status_Request();
    ASSERT_TRUE(waitUntil([&] { return recorder->dataReady >= 1; }))
        << recorder->events.join('|').toStdString();
    const QByteArray content = link->ReceiveData();
    ASSERT_EQ(content.size(), 65);
    EXPECT_EQ(content[0], 'f');
    EXPECT_EQ(content[29], 2);
    EXPECT_EQ(content.mid(1, 7), hex("0402110000 0012"));
  }
  std::vector<int> requestTags() const {
    std::vector<int> tags;
    for (const SimRequest& r : simulator.requests()) tags.push_back(r.tag);
    return tags;
  }

  TempHome home;
  VexoSimulator simulator;
  FakeLinkPanel panel;
  FakeMainWindow window;
  std::unique_ptr<TcpLinkPort> tcpPort;
  std::unique_ptr<SerialLinkPort> serialPort;
  std::unique_ptr<TVexoBaseCommunication> link;
  std::unique_ptr<LinkRecorder> recorder;
};

TEST_P(SimLink, StatusRoundTrip) {
  statusRoundTrip();
  ASSERT_EQ(simulator.requests().size(), 1u);
  EXPECT_EQ(simulator.requests()[0].command, 0x81);
  EXPECT_EQ(simulator.requests()[0].tag, 1);
  EXPECT_TRUE(simulator.requests()[0].payload.isEmpty());
  EXPECT_EQ(recorder->dataReady, 1);
  EXPECT_TRUE(recorder->only("error:").isEmpty());
}

TEST_P(SimLink, LineSettingsComeFromThePanel) {
  if (GetParam() == Line::Tcp) {
    EXPECT_EQ(tcpPort->settings().host, "127.0.0.1");
    EXPECT_EQ(link->GetConnectionType(), TConnectionType::ctTcpIp);
  } else {
    EXPECT_EQ(serialPort->settings().device, ComPortDevicePath(3));
    EXPECT_TRUE(serialPort->settings().device.startsWith("/dev/pts/"));
    EXPECT_EQ(serialPort->settings().baudRate, 115200);
    EXPECT_EQ(link->GetConnectionType(), TConnectionType::ctComPort);
  }
}

TEST_P(SimLink, AReplySplitAfterTwoBytesArrivesWhole) {
  simulator.inject({Kind::Split, 2});
  statusRoundTrip();
  EXPECT_EQ(simulator.requests().size(), 1u) << "no resend";
  EXPECT_EQ(recorder->dataReady, 1);
}

TEST_P(SimLink, TwoRepliesInOneWriteArriveWhole) {
  // The first reply is held back; after the resend both come in one write: the late one is
  // dropped by its tag, the second is taken.
  simulator.inject({Kind::Join});
  statusRoundTrip(kFaultTimeOutMs);
  EXPECT_EQ(requestTags(), (std::vector<int>{1, 2}));
  EXPECT_EQ(recorder->dataReady, 1);
  EXPECT_TRUE(recorder->only("error:").isEmpty());
}

TEST_P(SimLink, AStrayByteCostsAtMostOneResend) {
  for (const int stray : {0x00, 0x01, 0x7E, 0xFF}) {
    simulator.panel.clearRequests();
    recorder->dataReady = 0;
    simulator.inject({Kind::StrayByte, stray});
    statusRoundTrip(kFaultTimeOutMs);
    EXPECT_LE(simulator.requests().size(), 2u) << stray;
    EXPECT_EQ(recorder->dataReady, 1) << stray;
    // The next request is answered at once.
    simulator.panel.clearRequests();
    recorder->dataReady = 0;
    statusRoundTrip(kFaultTimeOutMs);
    EXPECT_EQ(simulator.requests().size(), 1u) << stray;
  }
}

TEST_P(SimLink, ADroppedReplyIsResentWithANewTag) {
  simulator.inject({Kind::Drop});
  statusRoundTrip(kFaultTimeOutMs);
  EXPECT_EQ(requestTags(), (std::vector<int>{1, 2}));
  EXPECT_EQ(recorder->only("info:Retransmitting"), QStringList{"info:Retransmitting . . ."});
}

TEST_P(SimLink, ARefusalIsReportedAndTheRequestResent) {
  simulator.inject({Kind::Nack, 7});
  statusRoundTrip(kFaultTimeOutMs);
  EXPECT_EQ(recorder->only("error:"), QStringList{"error:5007:NACK A"});
  EXPECT_EQ(simulator.requests().size(), 2u);
}

TEST_P(SimLink, AReplyWithTheOldTagIsIgnored) {
  simulator.inject({Kind::OldTag});
  statusRoundTrip(kFaultTimeOutMs);
  EXPECT_EQ(requestTags(), (std::vector<int>{1, 2}));
  EXPECT_EQ(recorder->dataReady, 1);
}

TEST_P(SimLink, AReplyLaterThanTheTimeOutIsDroppedAfterTheResend) {
  int received = 0;
  RegIniObj().SetDisplayPacket(true);
  link->OnDisplayInfo = [&](const QString& line, bool) { received += line == "Received:"; };
  simulator.inject({Kind::Delay, kFaultTimeOutMs + kFaultTimeOutMs / 2});
  statusRoundTrip(kFaultTimeOutMs);
  ASSERT_TRUE(waitUntil([&] { return received == 2; }));  // the late reply came in too
  RegIniObj().SetDisplayPacket(false);
  drainEvents();
  EXPECT_EQ(requestTags(), (std::vector<int>{1, 2}));
  EXPECT_EQ(recorder->dataReady, 1) << "the reply to tag 1 is not handed on";
}

TEST_P(SimLink, AWriteThenReadReturnsTheSameRecord) {
  QByteArray record(120, '\0');
  for (int i = 0; i < record.size(); ++i) record[i] = static_cast<char>(0x70 + i % 16);  // frame bytes too
  link->SetReplyTimeOut(10000);
  link->ConfigurationDownload(0, record, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return recorder->dataReady == 1; }));
  EXPECT_EQ(link->ReceiveData(), hex("00"));
  link->PanelConfiguration_Upload(0, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return recorder->dataReady == 2; }));
  EXPECT_EQ(link->ReceiveData(), record);
}

// A reply is as long as its two length bytes say, up to the most they can say (a dialer
// record followed by its byte pool passes a kilobyte). A length beyond the bytes that follow
// still costs a time-out and a resend.
TEST_P(SimLink, ALongReplyArrivesWholeAndAnOverlongLengthIsResent) {
  struct Case {
    int replyLength;
    std::optional<Fault> fault;
    size_t sends;
  };
  const Case cases[] = {{3 + 135 + 900, std::nullopt, 1},
                        {TVexoTcpIpCommunication::kMaxPacketLength, std::nullopt, 1},
                        {3 + 135 + 900, Fault{Kind::LongLength, 10}, 2},
                        {3 + 135 + 900, Fault{Kind::LongLength, 1}, 2}};
  for (const Case& c : cases) {
    // A healthy reply of 64 KiB takes a while through a pseudo-terminal under the sanitizers.
    link->SetReplyTimeOut(c.fault ? kFaultTimeOutMs : 10000);
    QByteArray record(c.replyLength - 3, '\0');
    for (int i = 0; i < record.size(); ++i) record[i] = static_cast<char>(i * 7 + 0x7C);
    simulator.panel.setRecord(1, 0, 0, record);
    simulator.panel.clearRequests();
    recorder->dataReady = 0;
    if (c.fault) simulator.inject(*c.fault);
    link->PanelConfiguration_Upload(1, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return recorder->dataReady == 1; }))
        << c.replyLength << ": " << recorder->events.join('|').toStdString();
    EXPECT_TRUE(link->ReceiveData() == record) << c.replyLength;
    EXPECT_EQ(simulator.requests().size(), c.sends) << c.replyLength;
  }
}

TEST_P(SimLink, WrongPasswordIsRefusedAfterOneSend) {
  simulator.panel.password = hex("21430000");  // "1234"
  link->SetReplyTimeOut(10000);
  link->Do_Initiate_Session();
  ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("com:etWrongPassword"); }));
  EXPECT_EQ(simulator.requests().size(), 1u);
  panel.password = "1234";
  link->Do_Initiate_Session();
  ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("session"); }));
  EXPECT_TRUE(simulator.panel.sessionOpen());
}

TEST_P(SimLink, TerminateEndsTheSession) {
  link->SetReplyTimeOut(10000);
  link->Terminate_Communications();
  ASSERT_TRUE(waitUntil([&] { return window.messages.size() == 2; }));
  EXPECT_EQ(recorder->dataReady, 1);
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(window.messages, (std::vector<int>{WM_SESSION_PACKET, WM_SESSION_HANGUP}));
}

TEST_P(SimLink, ACorruptChecksumIsReportedAndResent) {
  if (GetParam() == Line::Tcp) GTEST_SKIP() << "TCP/IP packets carry no checksum";
  simulator.inject({Kind::CrcFlip});
  statusRoundTrip(kFaultTimeOutMs);
  EXPECT_EQ(recorder->only("error:"), QStringList{"error:3:Packet CRC Error"});
  EXPECT_EQ(simulator.requests().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Lines, SimLink, ::testing::Values(Line::Tcp, Line::Pty), lineName);

TEST(LinkConnect, APortThatCannotOpenReportsAConnectError) {
  TempHome home;
  FakeLinkPanel panel;
  // A serial port mapped to a device that does not exist.
  TIniFile ini(home.file("Zorvik.INI"));
  ini.WriteString("Ports", "COM2", home.file("no-such-tty"));
  ini.UpdateFile();
  panel.comPortNumber = 2;
  SerialLinkPort serial;
  TVexoSerialCommunication serialLink(&serial);
  LinkRecorder serialEvents(serialLink);
  serialLink.SetVexoPanel(&panel);
  serialLink.Connect();
  ASSERT_TRUE(waitUntil([&] { return serialEvents.events.contains("com:etConnectError"); }));
  EXPECT_EQ(serialEvents.events.size(), 2);
  EXPECT_TRUE(serialEvents.events[0].startsWith("info:"));
  EXPECT_FALSE(serialLink.Connected());

  // A TCP port on 127.0.0.1 where nothing listens any more.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  const quint16 closedPort = server.serverPort();
  server.close();
  panel.tcpAddress = "127.0.0.1";
  panel.tcpPort = closedPort;
  TcpLinkPort tcp;
  TVexoTcpIpCommunication tcpLink(&tcp);
  LinkRecorder tcpEvents(tcpLink);
  tcpLink.SetVexoPanel(&panel);
  tcpLink.Connect();
  ASSERT_TRUE(waitUntil([&] { return tcpEvents.events.contains("com:etConnectError"); }));
  EXPECT_EQ(tcpEvents.events.size(), 2);
  EXPECT_TRUE(tcpEvents.events[0].startsWith("info:"));
  EXPECT_FALSE(tcpLink.Connected());
}

TEST(LinkConnect, AConnectionThatNeverCompletesTimesOut) {
  // A listening socket whose accept queue is full: the system drops further connection
  // requests, so a connect neither completes nor fails.
  sockaddr_in address{};
  const int listener = loopbackListener(0, address);
  ASSERT_GE(listener, 0);
  std::vector<std::unique_ptr<QTcpSocket>> fillers;
  for (int i = 0; i < 3; ++i) {
    fillers.push_back(std::make_unique<QTcpSocket>());
    fillers.back()->connectToHost(QHostAddress::LocalHost, ntohs(address.sin_port));
  }
  waitUntil([&] { return fillers[0]->state() == QAbstractSocket::ConnectedState; }, 2000);

  FakeLinkPanel panel;
  panel.tcpAddress = "127.0.0.1";
  panel.tcpPort = ntohs(address.sin_port);
  TcpLinkPort port;
  TVexoTcpIpCommunication link(&port);
  LinkRecorder recorder(link);
  link.SetVexoPanel(&panel);
  link.SetConnectTimeOut(200);
  link.Connect();
  ASSERT_TRUE(waitUntil([&] { return !recorder.events.isEmpty(); }));
  drainEvents();
  EXPECT_EQ(recorder.events, (QStringList{"info:Connection timed out", "com:etConnectError"}));
  EXPECT_FALSE(link.Connected());
  ::close(listener);
}

// A panel that closes the TCP connection ends the request in flight at once, with the error of
// a request whose resends all went unanswered (the session's "Retry Failed and Communications
// Were Aborted"), and the line is closed; nothing waits out a reply time-out. A terminate
// request ends quietly with the line, and a line the link closes itself reports nothing.
TEST(TcpLine, APanelThatClosesTheConnectionEndsTheRequestAtOnce) {
  enum class Request { Status, Terminate, None };
  struct Case {
    const char* what;
    Request request;
    bool linkCloses;
    QStringList events;
  };
  const QStringList lost = {"com:etRetryFailed", "disconnected"};
  const Case cases[] = {
      {"closed while a request waits", Request::Status, false, lost},
      {"closed with no request in flight", Request::None, false, lost},
      {"closed after a terminate request", Request::Terminate, false, {"disconnected"}},
      {"closed by the link itself", Request::None, true, {"disconnected"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    LoopbackTcpLink line(server.serverPort());
    TVexoTcpIpCommunication& link = line.link;
    LinkRecorder& recorder = line.recorder;
    // Far longer than the bound of any wait below: an operation that waited out its time-outs
    // would fail the test.
    link.SetReplyTimeOut(60000);
    link.Connect();
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains("connected"); }));
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    recorder.events.clear();
    if (c.request == Request::Status) link.Get_Status_Request();
    if (c.request == Request::Terminate) link.Terminate_Communications();
    if (c.request != Request::None) {
      ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() > 0; }));
    }
    peer->readAll();
    if (c.linkCloses)
      link.Disconnect();
    else
      peer->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains("disconnected"); }, 5000))
        << recorder.events.join('|').toStdString();
    drainEvents();
    QStringList seen = recorder.events;
    seen.removeIf([](const QString& e) { return e.startsWith("info:"); });
    EXPECT_EQ(seen, c.events) << recorder.events.join('|').toStdString();
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(link.ReplyTimerActive());
    EXPECT_FALSE(recorder.events.contains("info:Retransmitting . . ."));
  }
}

// A panel that floods the TCP line with packets (stale replies of another tag) while a timer
// ticks on the link's thread: the packets are handed on in bounded batches and looked at
// without a single look at the settings files (their two switches were read when the line
// opened), and a switch written meanwhile is followed from the next packet on. The longest gap between two ticks is printed: the stall a
// flood causes.
TEST(TcpLine, AFloodOfPacketsReadsNoSettingsPerPacket) {
  TempHome home;
  sockaddr_in address{};
  const int listener = loopbackListener(1, address);
  ASSERT_GE(listener, 0);

  constexpr int kPackets = 30000;
  QByteArray stale = hex("0045 77 81") + QByteArray(65, '\x01');
  QByteArray flood;
  for (int i = 0; i < kPackets; ++i) flood += stale;
  std::atomic<bool> written = false;
  std::atomic<bool> done = false;
  std::thread panelSide([&] {
    const int peer = ::accept(listener, nullptr, nullptr);
    for (qsizetype at = 0; peer >= 0 && at < flood.size();) {
      const ssize_t n = ::write(peer, flood.constData() + at, static_cast<size_t>(flood.size() - at));
      if (n <= 0) break;
      at += n;
    }
    written = true;
    while (!done) QThread::msleep(5);
    if (peer >= 0) ::close(peer);
  });

  LoopbackTcpLink line(ntohs(address.sin_port));
  TVexoTcpIpCommunication& link = line.link;
  int shown = 0;
  link.OnDisplayInfo = [&](const QString& text, bool) { shown += text == "Received:"; };
  const quint64 looksBefore = RegIniObj().StoreLooks();
  link.Connect();
  const quint64 looksAtConnect = RegIniObj().StoreLooks() - looksBefore;

  QElapsedTimer clock;
  clock.start();
  qint64 lastTick = 0, longestGap = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  ticker.start(5);
  qint64 received = 0, largestBatch = 0;
  QObject::connect(&line.port, &ILinkPort::received, [&](const QByteArray& batch) {
    received += batch.size();
    largestBatch = std::max<qint64>(largestBatch, batch.size());
  });
  const bool all = waitUntil([&] { return written && received == flood.size(); }, 60000);
  ticker.stop();
  EXPECT_TRUE(all) << received << " of " << flood.size() << " bytes";
  EXPECT_EQ(RegIniObj().StoreLooks() - looksBefore, looksAtConnect)
      << "the settings were looked at while packets came in";
  EXPECT_LE(looksAtConnect, 2u);
  EXPECT_EQ(shown, 0);
  // What one turn of the event loop handles is bounded, however much the panel sends.
  EXPECT_LE(largestBatch, TcpLinkPort::kMostReadAtOnce);
  std::printf("%d packets over TCP in %lld ms; longest gap between two 5 ms ticks: %lld ms\n",
              kPackets, static_cast<long long>(clock.elapsed()), static_cast<long long>(longestGap));

  // A switch written while the line is open shows the next packets.
  RegIniObj().SetDisplayPacket(true);
  link.DataTrigger(stale);
  RegIniObj().SetDisplayPacket(false);
  link.DataTrigger(stale);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(line.recorder.only("data:").isEmpty());

  done = true;
  link.Disconnect();
  panelSide.join();
  ::close(listener);
}

TEST(SimulatorProgram, AnswersAStatusRequestOverTcp) {
  QProcess program;
  program.start(QUENBY_VEXOSIM, {});
  ASSERT_TRUE(program.waitForStarted());
  ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }));
  const QString first = QString::fromLatin1(program.readLine()).trimmed();
  ASSERT_TRUE(first.startsWith("tcp ")) << first.toStdString();
  LoopbackTcpLink line(static_cast<quint16>(first.mid(4).toInt()));
  TVexoTcpIpCommunication& link = line.link;
  LinkRecorder& recorder = line.recorder;
  link.Connect();
  ASSERT_TRUE(waitUntil([&] { return link.Connected(); }));
  link.Get_Status_Request();
  ASSERT_TRUE(waitUntil([&] { return recorder.dataReady == 1; }));
  EXPECT_EQ(link.ReceiveData().size(), 65);
  link.Disconnect();
  program.kill();
  program.waitForFinished();
}

// The simulator program plays the panel its options name: the status reply carries the
// model and brand, the panel record its loops, and a session needs its password.
TEST(SimulatorProgram, PlaysThePanelItsOptionsName) {
  struct Case {
    QStringList options;
    char model;
    quint8 brand;
    quint8 version;
    int loops;
    QByteArray password;  // as a session gives it
  } const cases[] = {
      {{}, 'f', 2, 18, 1, QByteArray::fromHex("00000000")},
      {{"--model", "Tarn1000", "--loops", "2", "--password", "0000"}, 'g', 3, 18, 2,
       QByteArray::fromHex("00000000")},
      {{"--model=olvar2", "--db-version", "20", "--password", "1234", "--loops=4"}, 'f', 1, 20, 4,
       QByteArray::fromHex("21430000")},
      {{"--model", "Quarn250", "--brand", "7", "--loops", "1", "--password", "5860"}, 'e', 7, 18,
       1, QByteArray::fromHex("85060000")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    QProcess program;
    program.start(QUENBY_VEXOSIM, c.options);
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }));
    const QString first = QString::fromLatin1(program.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith("tcp ")) << first.toStdString();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(first.mid(4).toInt()));
    ASSERT_TRUE(socket.waitForConnected(10000));
    QByteArray replies;
    const auto ask = [&](const QByteArray& request, int replyLength) {
      replies.clear();
      socket.write(request);
      return waitUntil([&] {
        replies += socket.readAll();
        return replies.size() >= replyLength;
      });
    };
    ASSERT_TRUE(ask(QByteArray::fromHex("00040181"), 3 + 65));
    EXPECT_EQ(replies[3 + 0], c.model);
    EXPECT_EQ(static_cast<quint8>(replies[3 + 7]), c.version);
    EXPECT_EQ(static_cast<quint8>(replies[3 + 29]), c.brand);
    // The panel record: bit 6 of bytes 62, 103 and 104 marks loops 2, 3 and 4.
    ASSERT_TRUE(ask(QByteArray::fromHex("0008028400000000"), 3 + 120));
    int loops = 1;
    for (const int at : {62, 103, 104}) loops += (replies[3 + at] & 0x40) ? 1 : 0;
    EXPECT_EQ(loops, c.loops);
    // A wrong password is refused (reason 3), the panel's own opens the session.
    ASSERT_TRUE(ask(QByteArray::fromHex("0008038699999999"), 5));
    EXPECT_EQ(replies.toHex(), "000503ff03");
    ASSERT_TRUE(ask(QByteArray::fromHex("00080486") + c.password, 5));
    EXPECT_EQ(replies.toHex(), "0005040001");
    program.kill();
    program.waitForFinished();
  }
}

// --help prints the usage and ends at once, serving nothing; a command line the simulator
// cannot serve ends it with the reason and the usage.
TEST(SimulatorProgram, HelpAndBadOptionsEndWithoutServing) {
  struct Case {
    QStringList options;
    int exitCode;
    const char* said;
  } const cases[] = {
      {{"--help"}, 0, "--db-version"},
      {{"-h"}, 0, "--password"},
      {{"--model", "Brell302"}, 2, "Unknown model: Brell302"},
      {{"--loops", "5"}, 2, "1 to 4 loops"},
      {{"--loops", "two"}, 2, "1 to 4 loops"},
      {{"--password", "12ab"}, 2, "up to 8 digits"},
      {{"--db-version", "300"}, 2, "0 to 255"},
      {{"--colour"}, 2, "Unknown option"},
      {{"serve"}, 2, "Unexpected argument: serve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    QProcess program;
    program.start(QUENBY_VEXOSIM, c.options);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exitCode);
    const QString said = QString::fromLocal8Bit(program.readAllStandardOutput() +
                                                program.readAllStandardError());
    EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
    EXPECT_TRUE(said.contains("--model")) << said.toStdString();
    EXPECT_FALSE(said.contains(QRegularExpression("(^|\\n)tcp \\d"))) << said.toStdString();
  }
}

TEST(ComPortPaths, MappedInTheSettingsElseTheSystemDevice) {
  TempHome home;
  EXPECT_EQ(ComPortDevicePath(3), "/dev/ttyS2");
  TIniFile ini(home.file("Zorvik.INI"));
  ini.WriteString("Ports", "com3", "/dev/ttyUSB0");
  ini.UpdateFile();
  EXPECT_EQ(ComPortDevicePath(3), "/dev/ttyUSB0");
  EXPECT_EQ(ComPortDevicePath(1), "/dev/ttyS0");
}

TEST(TcpFraming, UnframedAndAResendChangesOnlyTheTag) {
  FakePort port;
  FakeLinkPanel panel;
  panel.tcpAddress = "10.0.0.5";
  TVexoTcpIpCommunication link(&port);
  link.SetVexoPanel(&panel);
  link.SetReplyTimeOut(20);
  link.Connect();
  EXPECT_EQ(port.settings().host, "10.0.0.5");
  link.ConfigurationUpload(2, 1, 41);
  ASSERT_TRUE(waitUntil([&] { return port.writes.size() == 2; }));
  link.SetReplyTimeOut(60000);
  EXPECT_EQ(port.writes[0].toHex(' '), "00 08 01 84 02 01 00 29");
  EXPECT_EQ(port.writes[1].toHex(' '), "00 08 02 84 02 01 00 29");
}

}  // namespace
