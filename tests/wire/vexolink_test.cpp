// Reply checks, refusals, the time-out with its resends and give-up, and the reply handlers
// the link acts on itself, over a port that a test feeds by hand.
#include <gtest/gtest.h>

#include "wire/vexo/vexoframe.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "wire/linkfakes.h"
#include "sim/vexosimulator.h"

namespace {

// The serial frame of a reply's data stream, built by the simulator's own framing.
QByteArray frameOf(const char* dataStreamHex, bool breakChecksum = false) {
  return VexoSimulator::frame(hex(dataStreamHex), breakChecksum);
}

struct VexoLink : ::testing::Test {
  void SetUp() override {
    link.SetVexoPanel(&panel);
    link.SetReplyTimeOut(20);
    window.link = &link;
    link.Connect();
    recorder.events.clear();
  }
  // The requests written, as data streams' tag bytes.
  std::vector<int> sentTags() const {
    std::vector<int> tags;
    for (const QByteArray& w : port.writes) tags.push_back(static_cast<quint8>(w[3]));
    return tags;
  }

  FakePort port;
  FakeLinkPanel panel;
  FakeMainWindow window;
  TVexoSerialCommunication link{&port};
  LinkRecorder recorder{link};
};

TEST_F(VexoLink, ThreeSendsThenTheGiveUpErrorsInOrder) {
  struct Case {
    bool write;
    QStringList expected;
  };
  const QString timeOut = "info:Communication Time Out\rCheck your connection.";
  const Case cases[] = {
      {false,
       {timeOut, "info:Retransmitting . . .", "com:etTimeOut", timeOut,
        "info:Retransmitting . . .", "com:etTimeOut", timeOut, "com:etRetryFailed",
        "com:etTimeOut"}},
      {true,
       {timeOut, "info:Retransmitting . . .", "com:etTimeOut", timeOut,
        "info:Retransmitting . . .", "com:etTimeOut", timeOut, "error:999:Write to panel failed!",
        "com:etRetryFailed", "com:etTimeOut"}},
  };
  for (const Case& c : cases) {
    port.writes.clear();
    recorder.events.clear();
    const int firstTag = link.Tag() + 1;
    if (c.write)
      link.ConfigurationDownload(0, QByteArray(4, '\0'), 0, 0);
    else
      link.Get_Status_Request();
    recorder.events.clear();  // the builder's own info lines
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains("com:etRetryFailed") &&
                                       recorder.events.size() == c.expected.size(); }));
    EXPECT_EQ(recorder.events, c.expected);
    EXPECT_EQ(sentTags(), (std::vector<int>{firstTag, firstTag + 1, firstTag + 2}))
        << "three sends, a new tag each";
    EXPECT_EQ(link.NumTry(), 1);
    EXPECT_FALSE(link.WriteToPanel());
    EXPECT_FALSE(link.ReplyTimerActive());
  }
}

TEST_F(VexoLink, AResendDiffersOnlyInTagAndChecksum) {
  link.Get_Status_Request();
  ASSERT_TRUE(waitUntil([&] { return port.writes.size() == 2; }));
  EXPECT_EQ(port.writes[0].toHex(' '), "7e 00 04 01 81 43 d5 7c");
  EXPECT_EQ(port.writes[1].left(5).toHex(' '), "7e 00 04 02 81");
  link.SetReplyTimeOut(60000);  // no third send while the test ends
}

TEST_F(VexoLink, ALateReplyWithThePreviousTagIsDroppedButResetsTheCount) {
  link.Get_Status_Request();
  ASSERT_TRUE(waitUntil([&] { return port.writes.size() == 2; }));  // resent with tag 2
  link.SetReplyTimeOut(60000);
  ASSERT_EQ(link.NumTry(), 2);
  // The status reply to tag 1: length 5, tag 1, content 64 65.
  port.deliver(frameOf("0005016465"));
  drainEvents();
  EXPECT_TRUE(window.messages.empty()) << "nothing handed on";
  EXPECT_EQ(link.NumTry(), 1);
  EXPECT_EQ(recorder.dataReady, 0);
  // The same reply to tag 2 is taken.
  port.deliver(frameOf("0005026465"));
  ASSERT_TRUE(waitUntil([&] { return recorder.dataReady == 1; }));
  EXPECT_EQ(recorder.only("data:"), QStringList{"data:64 65"});
  EXPECT_TRUE(recorder.events.contains("info:Status Requested"));
  EXPECT_TRUE(link.ConnectedToRightPanel());
  EXPECT_FALSE(link.ReplyTimerActive());
}

TEST_F(VexoLink, FrameErrorsAndRefusals) {
  struct Case {
    quint8 command;  // request in flight
    QByteArray frame;
    QStringList errors;
    bool handedOn;
  };
  const Case cases[] = {
      // Status reply of tag 1 with content 00 and a broken checksum.
      {0x81, frameOf("00040100", true), {"error:3:Packet CRC Error"}, false},
      // An empty frame, and one that ends in an escape byte.
      {0x81, hex("7e7c"), {"error:3:Packet CRC Error"}, false},
      {0x81, hex("7e0004017d7c"), {"error:3:Packet CRC Error"}, false},
      // A length field of 5 on a 4-byte stream.
      {0x81, frameOf("00050100"), {"error:4:Packet Size Error"}, false},
      // Refusals: length 5, tag 1, FF, reason.
      {0x83, frameOf("000501ff04"),
       {"error:5004:The write operation requires a\r\nuser to log on with a level 2 password at "
        "the panel"},
       false},
      {0x81, frameOf("000501ff03"), {"error:5003:NACK A"}, false},
      {0x86, frameOf("000501ff03"), {"error:5003:NACK A"}, true},
  };
  for (const Case& c : cases) {
    FakePort port2;
    TVexoSerialCommunication fresh(&port2);
    window.link = &fresh;
    window.messages.clear();
    LinkRecorder events(fresh);
    fresh.SetVexoPanel(&panel);
    fresh.Connect();
    switch (c.command) {
      case 0x81: fresh.Get_Status_Request(); break;
      case 0x83: fresh.ConfigurationDownload(0, {}, 0, 0); break;
      case 0x86: fresh.Do_Initiate_Session(); break;
    }
    port2.deliver(c.frame);
    drainEvents();
    EXPECT_EQ(events.only("error:"), c.errors) << c.frame.toHex(' ').constData();
    EXPECT_EQ(window.messages.size(), c.handedOn ? 1u : 0u) << c.frame.toHex(' ').constData();
    if (c.handedOn) {
      EXPECT_EQ(events.only("com:"), QStringList{"com:etWrongPassword"}) << "wrong password";
    }
  }
  window.link = &link;
}

TEST_F(VexoLink, TwoFramesInOneBatchBytesBetweenThemDiscarded) {
  link.Get_Status_Request();
  link.SetReplyTimeOut(60000);
  // A good reply of tag 1 with content 64 65, garbage, then the frame split over two batches.
  const QByteArray good = frameOf("0005016465");
  port.deliver(good + hex("0102") + good.left(3));
  port.deliver(good.mid(3));
  ASSERT_TRUE(waitUntil([&] { return window.messages.size() == 2; }));
  EXPECT_EQ(recorder.dataReady, 2) << "both frames are delivered to the request in flight";
}

// A start byte followed by bytes that never end a frame is dropped once it is longer than any
// frame can be, and collection starts again at the next start byte; a frame of exactly the
// longest length is still taken whole.
TEST_F(VexoLink, AFrameThatNeverEndsIsDroppedAtTheLongestFrame) {
  link.Get_Status_Request();
  link.SetReplyTimeOut(60000);
  const QByteArray good = frameOf("0005016465");

  // The longest frame: it ends in its last byte, reaches the frame check and fails there.
  const QByteArray longest = hex("7e") + QByteArray(kVexoLongestFrame - 2, 'A') + hex("7c");
  port.deliver(longest);
  drainEvents();
  EXPECT_EQ(recorder.only("error:"), QStringList{"error:3:Packet CRC Error"});

  // One byte more, delivered in batches: dropped with a size error, then the good frame.
  recorder.events.clear();
  const QByteArray endless = hex("7e") + QByteArray(kVexoLongestFrame, 'A');
  for (qsizetype at = 0; at < endless.size(); at += 4096) port.deliver(endless.mid(at, 4096));
  port.deliver(good);
  ASSERT_TRUE(waitUntil([&] { return recorder.dataReady == 1; }));
  EXPECT_EQ(recorder.only("error:"), QStringList{"error:4:Packet Size Error"});
  EXPECT_EQ(recorder.only("data:"), QStringList{"data:64 65"});
}

TEST_F(VexoLink, RepliesArrivingWhileTheLineIsClosedAreDropped) {
  link.Get_Status_Request();
  link.Disconnect();
  EXPECT_EQ(link.ConnectionStatus(), TConnectionStatusType::ctDisconnected);
  EXPECT_TRUE(recorder.events.contains("disconnected"));
  port.deliver(frameOf("0005016465"));
  drainEvents();
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(VexoLink, InitiateSessionReplies) {
  struct Case {
    const char* frame;  // a reply of tag 1
    bool oldAccessCode;
    QStringList events;
    std::vector<int> messages;
    int sends;
  };
  const Case cases[] = {
      {"0005010001", false, {"info:Session initiated", "session"}, {WM_SESSION_PACKET}, 1},
      {"0005010002", false, {"info:Waiting for callback"}, {WM_SESSION_PACKET, WM_SESSION_AUTOANSWER}, 1},
      {"0005010003", false, {}, {WM_SESSION_PACKET}, 1},
      // A longer refusal reaches the handler: "NACK B".
      {"000601ff0500", false, {"error:5005:NACK B"}, {WM_SESSION_PACKET}, 1},
      {"000501ff03", false, {"error:5003:NACK A", "com:etWrongPassword"}, {WM_SESSION_PACKET}, 1},
      // After a modem connect the wrong password is tried once more.
      {"000501ff03", true, {"error:5003:NACK A"}, {WM_SESSION_PACKET}, 2},
  };
  for (const Case& c : cases) {
    FakePort port2;
    TVexoSerialCommunication fresh(&port2);
    window.link = &fresh;
    window.messages.clear();
    fresh.SetVexoPanel(&panel);
    fresh.Connect();
    fresh.SetOldAccessCode(c.oldAccessCode);
    fresh.Do_Initiate_Session();
    LinkRecorder events(fresh);
    port2.deliver(frameOf(c.frame));
    drainEvents();
    EXPECT_EQ(events.events, c.events) << c.frame;
    EXPECT_EQ(window.messages, c.messages) << c.frame;
    EXPECT_EQ(static_cast<int>(port2.writes.size()), c.sends) << c.frame;
    if (c.oldAccessCode) {
      EXPECT_FALSE(fresh.OldAccessCode());
      EXPECT_EQ(port2.writes[1].mid(4, 5), port2.writes[0].mid(4, 5)) << "the same password again";
    }
  }
  window.link = &link;
}

TEST_F(VexoLink, TerminateClosesTheLineBeforeItsHandlerRuns) {
  bool connectedInHandler = true;
  link.Terminate_Communications();
  link.OnDataReady = [&](const QByteArray&) { connectedInHandler = link.Connected(); };
  port.deliver(frameOf("00040100"));
  ASSERT_TRUE(waitUntil([&] { return window.messages.size() == 2; }));
  EXPECT_FALSE(connectedInHandler);
  EXPECT_EQ(window.messages, (std::vector<int>{WM_SESSION_PACKET, WM_SESSION_HANGUP}));
  // A closed line sends no terminate request at all.
  port.writes.clear();
  link.TerminateCommunications(0);
  EXPECT_TRUE(port.writes.empty());
}

// A terminate whose reply is lost closes the line at its time-out, as its reply would have:
// a panel that serves one connection at a time is not left waiting for the next connect.
TEST_F(VexoLink, AnUnansweredTerminateIsNotResentButClosesTheLine) {
  ASSERT_TRUE(port.isOpen());
  link.Terminate_Communications();
  ASSERT_TRUE(waitUntil([&] { return recorder.events.contains("com:etTimeOut"); }));
  EXPECT_EQ(port.writes.size(), 1u);
  EXPECT_EQ(recorder.events, (QStringList{"info:Communication Time Out\rCheck your connection.",
                                          "disconnected", "com:etTimeOut"}));
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(link.Connected());
  EXPECT_EQ(link.ConnectionStatus(), TConnectionStatusType::ctDisconnected);
  // A reply that comes in after all is not handed on.
  port.deliver(frameOf("00040100"));
  drainEvents();
  EXPECT_EQ(recorder.dataReady, 0);
}

// A new connect starts without the time-out of a request sent on the line before.
TEST_F(VexoLink, AConnectStopsTheTimeOutOfTheLineBefore) {
  link.SetReplyTimeOut(50);
  link.Terminate_Communications();
  EXPECT_TRUE(link.ReplyTimerActive());
  link.Connect();
  EXPECT_FALSE(link.ReplyTimerActive());
  recorder.events.clear();
  QElapsedTimer clock;
  clock.start();
  waitUntil([&] { return clock.elapsed() > 200; });
  EXPECT_TRUE(recorder.events.isEmpty()) << recorder.events.join('|').toStdString();
  EXPECT_TRUE(port.isOpen());
}

// A reply that carries the right tag yet moves nothing on keeps its request in flight until
// the reply time-out, and then ends it as unanswered: never resent (the panel did answer),
// and the session hears etRetryFailed, so a connect or an operation cannot wait for ever.
TEST_F(VexoLink, AReplyThatMovesNothingOnEndsTheRequestAfterTheTimeOut) {
  enum class Handler { None, Silent, SendsNext, Ends };
  struct Case {
    quint8 command;
    const char* reply;  // the data stream of a reply of tag 1
    Handler handler;
    QStringList ending;  // the events after the reply's own
  };
  const QStringList givenUp{"error:5:Unexpected reply from the panel", "com:etRetryFailed"};
  const Case cases[] = {
      // Initiate Session answered by no answer it can get: a zero answer, a reply with no
      // content, the request itself, noise, a refusal of another kind.
      {0x86, "0005010000", Handler::None, givenUp},
      {0x86, "000301", Handler::None, givenUp},
      {0x86, "0008018621430000", Handler::None, givenUp},
      {0x86, "0009015aa5c33c9669", Handler::None, givenUp},
      {0x86, "000601ff0900", Handler::None, givenUp},
      // A chain whose handler sends nothing and stays installed.
      {0x81, "0005016465", Handler::Silent, givenUp},
      // A handler that sends the next request, or ends its chain, moved it on.
      {0x81, "0005016465", Handler::SendsNext, {}},
      {0x81, "0005016465", Handler::Ends, {}},
      // A terminate request answered by no answer it can get is not resent: the line is closed.
      {0x85, "00040102", Handler::None,
       {"info:Communication Time Out\rCheck your connection.", "disconnected", "com:etTimeOut"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    FakePort port2;
    TVexoSerialCommunication fresh(&port2);
    window.link = &fresh;
    window.messages.clear();
    fresh.SetVexoPanel(&panel);
    fresh.SetReplyTimeOut(30);
    fresh.Connect();
    LinkRecorder events(fresh);
    fresh.OnDataReady = nullptr;
    switch (c.command) {
      case 0x81: fresh.Get_Status_Request(); break;
      case 0x85: fresh.TerminateCommunications(0); break;
      case 0x86: fresh.Do_Initiate_Session(); break;
    }
    switch (c.handler) {
      case Handler::None: break;
      case Handler::Silent: fresh.OnDataReady = [](const QByteArray&) {}; break;
      case Handler::SendsNext:
        fresh.OnDataReady = [&fresh](const QByteArray&) {
          fresh.SetReplyTimeOut(60000);  // the next request stays unanswered
          fresh.AnalogStatusRequest();
        };
        break;
      case Handler::Ends:
        fresh.OnDataReady = [&fresh](const QByteArray&) { fresh.OnDataReady = nullptr; };
        break;
    }
    const auto sendsBefore = port2.writes.size();
    events.events.clear();
    port2.deliver(frameOf(c.reply));
    ASSERT_TRUE(waitUntil([&] { return !window.messages.empty(); }));
    const qsizetype replyEvents = events.events.size();
    // Well past the reply time-out of the first send and of any resend.
    QElapsedTimer clock;
    clock.start();
    waitUntil([&] { return clock.elapsed() > 200; });
    EXPECT_EQ(events.events.mid(replyEvents), c.ending);
    const auto extraSends = port2.writes.size() - sendsBefore;
    EXPECT_EQ(extraSends, c.handler == Handler::SendsNext ? 1u : 0u) << "nothing resent";
    EXPECT_FALSE(fresh.AwaitingAfterUnusableReply());
  }
  window.link = &link;
}

TEST_F(VexoLink, APortThatCannotOpenReportsAConnectError) {
  FakePort broken;
  broken.failText = "No such file or directory";
  TVexoSerialCommunication failing(&broken);
  LinkRecorder events(failing);
  failing.SetVexoPanel(&panel);
  failing.Connect();
  EXPECT_EQ(events.events, (QStringList{"info:No such file or directory", "com:etConnectError"}));
  EXPECT_FALSE(failing.Connected());
  EXPECT_NE(failing.ConnectionStatus(), TConnectionStatusType::ctConnected);
}

TEST_F(VexoLink, PendingCommandsStartTheirRequests) {
  struct Case {
    quint8 code;
    const char* payload;
  };
  const Case cases[] = {
      {0x81, ""}, {0x82, "000003"}, {0x85, "00"}, {0x90, "000003"}, {0x91, "0301000104"},
      {0x92, "0201000104"}, {0x93, ""}, {0x97, "010001"}, {0x98, "01"}, {0x9A, "01"},
      {0x9B, "0100"}, {0x9C, "01"}, {0x9D, "00000000"}, {0x9E, "010001"}, {0x9F, "00"},
      {0xA0, ""},
  };
  link.DeviceStatus = TVexoDeviceStatus::dsSupervisory;
  link.DeviceSensitivity = TVexoDeviceSensitivity::dsGT80;
  link.SetReplyTimeOut(60000);
  for (const Case& c : cases) {
    link.SetCommand(c.code);
    link.ProcessCommand();
    EXPECT_EQ(static_cast<quint8>(link.DataStream()[3]), c.code);
    EXPECT_EQ(link.DataStream().mid(4).toHex(), QByteArray(c.payload)) << int(c.code);
  }
  port.writes.clear();
  link.SetCommand(0x99);
  link.ProcessCommand();
  EXPECT_TRUE(port.writes.empty());
}

}  // namespace
