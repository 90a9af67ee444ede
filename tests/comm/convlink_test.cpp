// The conventional link over a port double: resends, give-up, the reply time-out, refusals
// and the collection of frames from the line.
#include <gtest/gtest.h>

#include "wire/conventional/convframe.h"
#include "wire/linkfakes.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "convfakes.h"
#include "foundation/settings/inifile.h"
#include "sim/convsimpanel.h"
#include "sim/convsimulator.h"

namespace {

class ConvLink : public ::testing::Test {
 protected:
  void SetUp() override {
    VexoFiles().SetPropProject(&folder);
    setMode("Yes");
  }
  void TearDown() override { VexoFiles().SetPropProject(nullptr); }

  void setMode(const char* useComport) {
    TIniFile ini(home.file("Zorvik.INI"));
    ini.WriteString("Communication", "UseComport", useComport);
    ini.UpdateFile();
    link = std::make_unique<TCommunication>(&port, nullptr, 0);
    link->Panel = &panel;
    link->Status = &status;
    recorder = std::make_unique<ConvRecorder>(*link);
  }
  void deliver(const QByteArray& bytes) {
    port.deliver(bytes);
    drainEvents();
  }
  // The panel's framed reply to a request data stream.
  QByteArray replyTo(const char* request) {
    return ConvSimulator::frame(simPanel.answer(hex(request)));
  }

  TempHome home;
  FixedFolder folder{home.path() + '/'};
  FakePort port;
  FakeConvStatus status;
  FakeConvPanel panel{ConvLinkPanel::Family::Brell, TPanelType::Brell302, status};
  ConvSimPanel simPanel;
  std::unique_ptr<TCommunication> link;
  std::unique_ptr<ConvRecorder> recorder;
};

TEST_F(ConvLink, ThreeDamagedRepliesGiveUpWithTransmissionFailed) {
  link->StatusRequest();
  const QByteArray damaged = hex("7E 05 00 01 FB D0 7E");
  for (int i = 0; i < 3; ++i) deliver(damaged);
  EXPECT_EQ(recorder->errors(), (QStringList{"error:3:Packet CRC Error", "error:3:Packet CRC Error",
                                             "error:3:Packet CRC Error", "error:2:Transmission Failed",
                                             "popup:2:The operation with the panel failed: the "
                                             "panel's reply arrived damaged each time it was sent."}));
  EXPECT_EQ(recorder->only("info:Retransmitting").size(), 2);
  ASSERT_EQ(port.writes.size(), 3u);
  EXPECT_EQ(port.writes[1], port.writes[0]) << "a resend is the same frame";
  EXPECT_EQ(port.writes[2], port.writes[0]);
  EXPECT_EQ(panel.enableUpdateCalls, QList<bool>{true});
  EXPECT_FALSE(link->RequestInFlight());

  // A fourth reply belongs to no request: nothing is resent or reported.
  deliver(damaged);
  EXPECT_EQ(port.writes.size(), 3u);
  EXPECT_EQ(recorder->errors().size(), 5);
}

TEST_F(ConvLink, ASizeErrorIsResentLikeAChecksumError) {
  link->StatusRequest();
  deliver(hex("7E 05 00 FB D1 7E"));
  EXPECT_EQ(recorder->errors(), QStringList{"error:4:Packet Size Error"});
  EXPECT_EQ(port.writes.size(), 2u);
}

// A frame with no room for its checksum is damaged, not a good reply whose checksum reads as
// zeros: the status handler never sees it and the request goes out again.
TEST_F(ConvLink, AFrameTooShortForItsChecksumIsDamagedAndResent) {
  link->StatusRequest();
  deliver(hex("7E 7D 7E"));
  EXPECT_EQ(recorder->errors(), QStringList{"error:3:Packet CRC Error"});
  EXPECT_EQ(recorder->only("info:Retransmitting").size(), 1);
  ASSERT_EQ(port.writes.size(), 2u);
  EXPECT_EQ(port.writes[1], port.writes[0]);
  EXPECT_FALSE(recorder->events.contains("upload"));
  EXPECT_TRUE(link->RequestInFlight());
}

TEST_F(ConvLink, ADroppedReplyEndsWithTransmissionFailedAfterTheTimeOut) {
  link->SetReplyTimeOut(50);
  link->StatusRequest();
  ASSERT_TRUE(waitUntil([&] { return !recorder->errors().isEmpty(); }));
  EXPECT_EQ(recorder->errors(), (QStringList{"error:2:Transmission Failed",
                                             "popup:2:The operation with the panel failed: the "
                                             "panel did not answer within 0.05 seconds."}));
  EXPECT_EQ(port.writes.size(), 1u) << "a time-out is not resent";
  EXPECT_TRUE(recorder->only("info:Retransmitting").isEmpty());
  EXPECT_EQ(panel.enableUpdateCalls, QList<bool>{true});

  // The reply that comes in after the give-up runs no handler.
  deliver(replyTo("04 81"));
  EXPECT_EQ(recorder->received, 1);
  EXPECT_FALSE(recorder->events.contains("upload"));
}

TEST_F(ConvLink, TheReplyTimerRunsOnlyWhileARequestIsInFlight) {
  link->StatusRequest();
  EXPECT_TRUE(link->ReplyTimerActive());
  EXPECT_EQ(link->ReplyTimeOut(), TCommunication::kDefaultReplyTimeOutMs);
  deliver(replyTo("04 81"));
  EXPECT_FALSE(link->ReplyTimerActive());
  EXPECT_TRUE(recorder->events.contains("upload"));
}

TEST_F(ConvLink, ARefusalAskingForAResendIsResentSilently) {
  link->EventHistory(0);
  deliver(hex("7E 05 FF 01 F8 2E 7E"));
  EXPECT_TRUE(recorder->errors().isEmpty()) << "no error event, only the log line";
  EXPECT_EQ(recorder->only("info:Retransmitting").size(), 1);
  ASSERT_EQ(port.writes.size(), 2u);
  EXPECT_EQ(port.writes[1], port.writes[0]);
  // Another reason is a reply: the history handler reports it.
  deliver(hex("7E 05 FF 03 D8 6C 7E"));
  EXPECT_EQ(recorder->errors(),
            (QStringList{"error:16:Error Reading event History", "popup:2:The operation with the panel failed: the panel refused the request (code 3)."}));
  EXPECT_EQ(port.writes.size(), 2u);
}

TEST_F(ConvLink, FramesAreCollectedAcrossBatchesAndBetweenStrayBytes) {
  const QByteArray reply = replyTo("04 81");
  link->StatusRequest();
  port.deliver(hex("11 22") + reply.left(5));
  drainEvents();
  EXPECT_FALSE(recorder->events.contains("upload"));
  // The rest, with the opening flag of a stray empty frame before the next real one.
  deliver(reply.mid(5) + hex("33 7E"));
  EXPECT_EQ(recorder->only("upload").size(), 1);
  EXPECT_TRUE(recorder->errors().isEmpty());

  // Two replies in one batch: the first is taken, the second belongs to no request.
  link->StatusRequest();
  deliver(reply + reply);
  EXPECT_EQ(recorder->only("upload").size(), 2);
  EXPECT_EQ(recorder->received, 3);
  EXPECT_TRUE(recorder->errors().isEmpty());
}

// An opening flag followed by bytes that never close a frame is dropped once it is longer than
// any frame can be, and collection starts again at the next flag; a frame of exactly the
// longest length is still taken whole.
TEST_F(ConvLink, AFrameThatNeverClosesIsDroppedAtTheLongestFrame) {
  const QByteArray reply = replyTo("04 81");
  link->SetReplyTimeOut(60000);
  link->StatusRequest();
  // The longest frame: it closes in its last byte and fails its size check.
  deliver(hex("7E") + QByteArray(kConvLongestFrame - 2, 'A') + hex("7E"));
  EXPECT_EQ(recorder->errors(), QStringList{"error:4:Packet Size Error"});
  EXPECT_EQ(recorder->received, 1);

  // One byte more: dropped at the limit with no frame handed on, then the good reply.
  recorder->events.clear();
  const QByteArray endless = hex("7E") + QByteArray(kConvLongestFrame, 'A');
  for (qsizetype at = 0; at < endless.size(); at += 100) deliver(endless.mid(at, 100));
  EXPECT_EQ(recorder->errors(), QStringList{"error:4:Packet Size Error"});
  EXPECT_EQ(recorder->received, 1);
  deliver(reply);
  EXPECT_EQ(recorder->received, 2);
  EXPECT_EQ(recorder->only("upload").size(), 1);
}

TEST_F(ConvLink, DialerStepRepliesGoToTheMemoryMapOthersAreAccepted) {
  FakeMemoryMap map;
  link->MemoryMap = &map;
  for (const quint8 step : {quint8(66), quint8(4), quint8(153), quint8(144), quint8(200)}) {
    link->SendRequest(step, 0x84, hex("01 02 00 01"), {});
    deliver(replyTo("08 84 01 02 00 01"));
    EXPECT_FALSE(link->RequestInFlight()) << int(step);
    EXPECT_EQ(link->NumTry(), 1);
  }
  EXPECT_EQ(map.calls, (QStringList{"reply 66", "reply 4", "reply 153"}));
  EXPECT_TRUE(recorder->errors().isEmpty());
}

TEST_F(ConvLink, AFrameIsDroppedWhileTheModemLineIsDown) {
  setMode("No");
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(port.settings().baudRate, TCommunication::kModemBaudRate);
  link->StatusRequest();
  deliver(replyTo("04 81"));
  EXPECT_EQ(recorder->received, 0);
  EXPECT_TRUE(recorder->events.isEmpty() || !recorder->events.contains("upload"));
  // Terminate does nothing at all while not connected.
  const size_t writes = port.writes.size();
  link->TerminateCommunications();
  EXPECT_EQ(port.writes.size(), writes);
}

TEST_F(ConvLink, PortSettingsFollowTheMode) {
  TIniFile ini(home.file("Zorvik.INI"));
  ini.WriteString("Communication", "ComPort", "COM2");
  ini.WriteString("Ports", "COM2", "/dev/ttyQuenbyTest");
  ini.UpdateFile();
  setMode("Yes");
  EXPECT_TRUE(link->Connected());
  EXPECT_EQ(port.settings().device, "/dev/ttyQuenbyTest");
  EXPECT_EQ(port.settings().baudRate, TCommunication::kDirectBaudRate);
  EXPECT_TRUE(port.isOpen());
  EXPECT_EQ(link->ComNumber(), 2);

  // A port closed by another user is opened again for the next request; one that cannot be
  // opened says why in the log.
  link->ClosePort();
  link->HangUp();
  EXPECT_TRUE(link->Connected()) << "a direct cable is up again after the hang-up";
  EXPECT_FALSE(port.isOpen());
  port.failText = "No such device";
  link->StatusRequest();
  EXPECT_TRUE(recorder->events.contains("info:No such device"));
  port.failText.clear();
  link->StatusRequest();
  EXPECT_TRUE(port.isOpen());
  link->SetComNumber(4);
  EXPECT_EQ(port.settings().device, "/dev/ttyS3");
}

TEST_F(ConvLink, PasscodePacking) {
  struct Case {
    const char* passcode;
    const char* packed;
  } const cases[] = {
      {"", "00 00 00 00"},
      {"1234", "21 43 00 00"},
      {"1234567", "21 43 65 07"},
      {"12345678", "21 43 65 87"},
      {"123456789", "21 43 65 87"},  // the odd ninth character is not sent
      {"ABcdXZ", "BA DC 00 00"},     // a character that is no hex digit counts 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(TCommunication::PackPasscode(c.passcode).toHex(' '), hex(c.packed).toHex(' '))
        << c.passcode;
}

TEST_F(ConvLink, ModelCodesAndTheirNames) {
  struct Case {
    TPanelType project;
    quint8 expected;
    quint8 received;
    const char* receivedName;
  } const cases[] = {
      {TPanelType::Brell302, 3, 4, ""},
      {TPanelType::Brell1004, 10, 10, "Brell1004 Panel"},
      {TPanelType::Korr302, 4, 3, "Brell302 Panel"},
      {TPanelType::Korr1004, 11, 11, "Korr1004 Panel"},
      {TPanelType::Tarn5, 6, 6, "Tarn502 Panel"},
      {TPanelType::Sundle502, 6, 4, "Sundle302 Panel"},
      {TPanelType::Pelm500, 0, 0, "Invalid Panel"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpectedPanelModelCode(c.project), c.expected) << enumToStr(c.project).toStdString();
    EXPECT_EQ(PanelModelCodeName(c.received, c.project), c.receivedName)
        << enumToStr(c.project).toStdString();
  }
}

TEST_F(ConvLink, HistoryEventNamesByFamily) {
  using F = ConvLinkPanel::Family;
  struct Case {
    F family;
    int code;
    const char* name;
  } const cases[] = {
      {F::Brell, 1, "Internal Comm Trouble"}, {F::Brell, 12, "Drill"},
      {F::Korr, 12, "Alarm ON / Drill"},      {F::Brell, 22, "Alarm"},
      {F::Korr, 22, "RRM Disable"},           {F::Korr, 21, "CMS Test Normal"},
      {F::Brell, 27, "Trouble (NAC)"},        {F::Korr, 29, "NAC Trouble"},
      {F::Brell, 30, "NAC Disabled"},         {F::Korr, 30, "NAC Disabled"},
      {F::Brell, 0, ""},                      {F::Korr, 31, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvHistoryEventText(c.family, c.code), c.name) << c.code;
}

}  // namespace

// A direct line whose port goes away (an adapter unplugged) or cannot be opened again ends the
// request in flight at once, not after its reply time-out, and says why.
TEST_F(ConvLink, ALineThatGoesAwayEndsTheRequestAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    QString info;
  };
  const QString gone = "the serial port /dev/ttyUSB0 went away (adapter unplugged or line closed)";
  const QString missing = "No serial port /dev/ttyUSB0: plug the adapter in or choose another port";
  const Case cases[] = {
      {"lost while waiting", [&] { emit port.lost(gone); },
       "The connection to the panel was lost: " + gone},
      {"not there when sent",
       [&] {
         port.close();
         port.failText = missing;
         link->StatusRequest();
       },
       missing},
  };
  for (const Case& c : cases) {
    port.failText.clear();
    setMode("Yes");
    link->StatusRequest();
    recorder->events.clear();
    c.fault();
    EXPECT_FALSE(link->RequestInFlight()) << c.name;
    EXPECT_EQ(recorder->errors(),
              (QStringList{"error:2:Transmission Failed",
                           "popup:2:The operation with the panel failed: " + c.info}))
        << c.name;
    EXPECT_EQ(recorder->events.count("info:" + c.info), 1)
        << recorder->events.join('|').toStdString();
  }
}
