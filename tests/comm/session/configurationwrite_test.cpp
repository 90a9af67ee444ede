// Writing a project's panel to the simulated panel: the order and numbering of the records
// by database version, the removal of devices the project lacks, a write refused by the
// checks, an unacknowledged record, and a lost acknowledgement inside the user keys.
#include "comm/session/configurationfixture.h"
#include "comm/session/vexopanelrecordcodec.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

using ConfigurationWrite = ConfigurationSession;

TEST_F(ConfigurationWrite, RecordsGoOutInOrderAndThePanelKeepsThem) {
  ASSERT_TRUE(connectAt(15));
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();

  QStringList expected{"W0/0/0"};
  for (int c = 0; c <= 10; ++c) expected << QStringLiteral("range%1").arg(c);
  expected << "W2/0/0" << "W2/0/1" << "W2/0/5"  // the internal points of categories 0 and 3
           << "list1" << "W2/1/4"               // the project's device at address 5
           << "W2/1/11 del"                     // the panel's device at address 12
           << "list2" << "W3/0/0";
  for (int account = 1; account <= 8; ++account) expected << QStringLiteral("W4/%1/0").arg(account);
  expected << "W1/0/0" << "W5/0/0" << "W5/0/0";
  EXPECT_EQ(requestLog(), expected);

  // What the panel holds now: the project's device and no other on loop 1, every IP account
  // and both user keys under their own number.
  EXPECT_EQ(simulator.panel.configuredDevices(1), QList<quint16>{4});
  for (int account = 1; account <= 8; ++account)
    EXPECT_EQ(simulator.panel.record(4, account, 0), TaggedRecordCodec::tagged(92, 'H', account));
  for (int key = 1; key <= 2; ++key)
    EXPECT_EQ(simulator.panel.record(5, key, 0), TaggedRecordCodec::tagged(92, 'K', key - 1));
  QByteArray device = simulator.panel.record(2, 1, 4);
  EXPECT_EQ(device.size(), 237);

  // A write on an open session leaves it open and ends with an empty completion line.
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctConnected);
  EXPECT_TRUE(statusWindow.calls.contains("complete:"));
  EXPECT_FALSE(manager.OnConfiguration_DownloadReady);
  EXPECT_TRUE(window.lines.contains("Deleting Device Configuration Loop 1 Device Index 12"));
}

// How many IP reporting records, user keys and internal-point categories each database
// version gets; version 13 goes without user keys and ends after the dialer record.
TEST_F(ConfigurationWrite, RecordCountsFollowTheDatabaseVersion) {
  struct Case {
    int version;
    int ipAccounts;
    int userKeys;
    int categories;
  };
  const Case cases[] = {{13, 1, 0, 10}, {14, 1, 2, 11}, {15, 8, 2, 11}, {20, 8, 2, 11}};
  ASSERT_TRUE(connectAt(14));
  for (const Case& c : cases) {
    atVersion(c.version);
    simulator.panel.clearRequests();
    ASSERT_TRUE(write()) << c.version;
    const QStringList log = requestLog();
    int ip = 0;
    for (const QString& r : log) ip += r.startsWith("W4/");
    EXPECT_EQ(ip, c.ipAccounts) << c.version;
    EXPECT_EQ(count("W4/1/0"), 1) << c.version;
    EXPECT_EQ(count("W5/0/0"), c.userKeys) << c.version;
    EXPECT_EQ(count(QStringLiteral("range%1").arg(c.categories - 1)), 1) << c.version;
    EXPECT_EQ(count(QStringLiteral("range%1").arg(c.categories)), 0) << c.version;
    EXPECT_EQ(log.last(), c.userKeys ? "W5/0/0" : "W1/0/0") << c.version;
    // Each device record has the size of its version.
    EXPECT_EQ(simulator.panel.record(2, 1, 4).size(), c.version <= 13 ? 199 : c.version <= 15 ? 237 : 247);
  }
  // The panel's device that the project lacks went with the first write only.
  EXPECT_EQ(simulator.panel.configuredDevices(1), QList<quint16>{4});
}

// A project the panel cannot take: every check runs, the findings are numbered in the log,
// the counter shows them, and not one record is written.
TEST_F(ConfigurationWrite, ARefusedWriteSendsNothingAndShowsEveryFinding) {
  ASSERT_TRUE(connectAt(17));
  panels.expected()->PropPanel()->setStandAlone(TNoYes::Yes);
  panels.expected()->GetUserKey(0)->setUser_Key_Function(TUserKeyFunction::ufAlarmOn);
  panels.expected()->GetUserKey(1)->setUser_Key_Function(TUserKeyFunction::ufAlarmOn);
  statusWindow.log = QStringList{"Connected to Panel1"};
  int written = 0;
  manager.Configuration_Download([&](QObject*) { ++written; });
  ASSERT_TRUE(chainEnded());
  drainEvents();

  EXPECT_EQ(count("W0/0/0"), 0);
  for (const QString& r : requestLog()) EXPECT_FALSE(r.startsWith('W')) << r.toStdString();
  EXPECT_EQ(written, 0);
  EXPECT_EQ(statusWindow.log,
            (QStringList{"Please wait Validation Processing... ", "Error :  1",
                         "Standalone Mode operation is not available.", "Error :  2",
                         "Alarm ON functionality is not supported for current FW version.",
                         "Validation is completed."}));
  EXPECT_EQ(statusWindow.errorCount, 2);
  EXPECT_EQ(statusWindow.windowCaption, "Configuration Errors");
  EXPECT_TRUE(statusWindow.blockMsg);
  // The Connect button's action closes the session.
  EXPECT_TRUE(window.calls.contains("btnConnectClick"));
  EXPECT_TRUE(window.calls.contains("EnableDisableItems(1)"));
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
}

// A project that passes: the validation lines vanish and the log goes on from where it was.
TEST_F(ConfigurationWrite, APassedValidationLeavesTheLogAsItWas) {
  ASSERT_TRUE(connectAt(18));
  statusWindow.log = QStringList{"Starting"};
  ASSERT_TRUE(write());
  EXPECT_EQ(statusWindow.log.first(), "Starting");
  EXPECT_FALSE(statusWindow.log.contains("Please wait Validation Processing... "));
  EXPECT_TRUE(statusWindow.log.contains("Sending Panel Configuration"));
  EXPECT_EQ(statusWindow.windowCaption, "Communication Status");
  EXPECT_FALSE(statusWindow.errorCounterShown);
}

// A record the panel never acknowledges: after the last try the write fails with 999, the
// session closes, the records after it are not sent and the completion does not fire.
TEST_F(ConfigurationWrite, AnUnacknowledgedRecordEndsTheWrite) {
  ASSERT_TRUE(connectAt(18, kDroppedReplyTimeOutMs));
  QStringList errors;
  CurrentVexoLink()->OnError = [&](QObject*, int number, const QString& text, bool) {
    errors << QStringLiteral("%1 %2").arg(number).arg(text);
  };
  // The off-premises record is the 20th request: the panel record, 11 ranges, 3 points, 2
  // lists, a device and a removal come first.
  const int op = simulator.answered() + 20;
  for (int send = 0; send < 3; ++send) simulator.injectAt(op + send, {VexoSimulator::FaultKind::Drop});
  int written = 0;
  manager.Configuration_Download([&](QObject*) { ++written; });
  ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, 10000)) << requestLog().join(' ').toStdString();
  ASSERT_TRUE(chainEnded());
  drainEvents();
  EXPECT_EQ(errors, QStringList{"999 Write to panel failed!"});
  const QStringList log = requestLog();
  EXPECT_EQ(log.count("W3/0/0"), 3);
  EXPECT_EQ(log.filter("W4/").size(), 0);
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(manager.OnConfiguration_DownloadReady);
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
}

// The user-key records carry no number: a lost acknowledgement makes the keys start again
// from the first, so that no key lands under the next one's number; a second loss in the
// same run stops the write.
TEST_F(ConfigurationWrite, ALostUserKeyAcknowledgementStartsTheKeysAgain) {
  ASSERT_TRUE(connectAt(18, kDroppedReplyTimeOutMs));
  // The first user key is the 30th request: the panel record, 11 ranges, 3 points, 2 lists,
  // a device, a removal, the off-premises record, 8 IP accounts and the dialer come first.
  simulator.injectAt(simulator.answered() + 30, {VexoSimulator::FaultKind::Drop});
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  const QStringList log = requestLog();
  EXPECT_EQ(log.mid(log.size() - 5),
            (QStringList{"W5/0/0", "W5/0/0", "status", "W5/0/0", "W5/0/0"}));
  for (int key = 1; key <= 2; ++key)
    EXPECT_EQ(simulator.panel.record(5, key, 0), TaggedRecordCodec::tagged(92, 'K', key - 1));

  // Without the removal, the first user key is now the 29th request.
  simulator.panel.clearRequests();
  const int first = simulator.answered() + 29;
  simulator.injectAt(first, {VexoSimulator::FaultKind::Drop});
  simulator.injectAt(first + 3, {VexoSimulator::FaultKind::Drop});
  int written = 0;
  manager.Configuration_Download([&](QObject*) { ++written; });
  ASSERT_TRUE(waitUntil(
      [&] {
        return window.lines.contains(
            "A record of the IP accounts or user keys was lost twice. The operation was stopped. "
            "(popup)");
      },
      30000));
  drainEvents();
  EXPECT_EQ(written, 0);
  EXPECT_FALSE(manager.ChainInFlight());
}

// A record the panel object cannot build ends the write with its error shown: nothing after
// it is sent, the completion does not fire, and the session stays usable.
TEST_F(ConfigurationWrite, ARecordThatCannotBeBuiltEndsTheWrite) {
  manager.SetRecordCodec(&VexoPanelRecordCodec::Instance());
  panels.expected()->GetPropVexoIPAccounts(3)->SetPropValue("Account_ID", "XYZ");
  ASSERT_TRUE(connectAt(18));
  int written = 0;
  manager.Configuration_Download([&](QObject*) { ++written; });
  ASSERT_TRUE(chainEnded());
  drainEvents();
  const QStringList log = requestLog();
  EXPECT_EQ(log.filter("W4/").size(), 2) << log.join(' ').toStdString();
  EXPECT_EQ(log.filter("W1/").size(), 0);
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(manager.SessionError());
  EXPECT_TRUE(window.lines.last().endsWith(" (popup)")) << window.lines.last().toStdString();
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctConnected);
}

// Device records go through the session's record codec like the panel's own records: the
// write builds the project's device and the clearing record of the one the project lacks
// there, the read takes each received device record in and loads it into the device it makes.
TEST_F(ConfigurationWrite, DeviceRecordsGoThroughTheSessionsRecordCodec) {
  class CountingCodec : public TaggedRecordCodec {
   public:
    QByteArray DeviceRecord(TVexoPanel& panel, TPropDevice& device, int version) override {
      calls << QStringLiteral("build %1 v%2").arg(device.Device_Address()).arg(version);
      return TaggedRecordCodec::DeviceRecord(panel, device, version);
    }
    QByteArray RemovedDeviceRecord(TVexoPanel& panel, int loop, int address, int version) override {
      calls << QStringLiteral("clear %1/%2 v%3").arg(loop).arg(address).arg(version);
      return TaggedRecordCodec::RemovedDeviceRecord(panel, loop, address, version);
    }
    DeviceRecordHeader ReadDeviceRecord(TVexoPanel& panel, const QByteArray& record) override {
      const DeviceRecordHeader header = TaggedRecordCodec::ReadDeviceRecord(panel, record);
      calls << QStringLiteral("read %1").arg(header.address);
      return header;
    }
    void LoadDeviceRecord(TVexoPanel& panel, TPropDevice& device, const QByteArray& record) override {
      calls << QStringLiteral("load %1").arg(device.Device_Address());
      TaggedRecordCodec::LoadDeviceRecord(panel, device, record);
    }
    QStringList calls;
  } counting;
  manager.SetRecordCodec(&counting);
  ASSERT_TRUE(connectAt(15));
  ASSERT_TRUE(write());
  EXPECT_EQ(counting.calls, (QStringList{"build 5 v15", "clear 1/12 v15"}));
  counting.calls.clear();
  int read = 0;
  manager.Configuration_Upload([&](QObject*) { ++read; });
  ASSERT_TRUE(waitUntil([&] { return read == 1; }, 20000));
  EXPECT_EQ(counting.calls, (QStringList{"read 5", "load 5"}));
}

}  // namespace
