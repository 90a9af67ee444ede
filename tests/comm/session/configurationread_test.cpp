// Reading a whole configuration from the simulated panel: what a write put there comes back
// in order and under its own numbers, a lost reply among the IP accounts shifts nothing, a
// read that connected by itself closes the session again, found devices are not read while
// the panel maps, the user keys of old panels are rebuilt, each panel object keeps the
// user-key items of its own read, and a read under random faults
// either completes with the right records or ends with an error, the project files untouched.
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <unistd.h>
#include <iostream>
#include <optional>

#include "comm/session/configurationfixture.h"
#include "comm/session/vexopanelrecordcodec.h"
#include "foundation/bits/bitarrayhelper.h"
#include "foundation/files/savefile.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/records/devicerecordcodec.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

const QString kLostTwice =
    "A record of the IP accounts or user keys was lost twice. The operation was stopped. (popup)";

class ConfigurationRead : public ConfigurationSession {
 protected:
  // Writes the fixture's panel to a panel of database version 13 whose device at loop 1
  // address 5 belongs to user key 1, which activates it; that device's record, or nothing when
  // the write failed.
  QByteArray writeOldPanelWithUserKey1Device() {
    if (!connectAt(14)) return {};
    atVersion(13);
    if (!write()) return {};
    QByteArray device = simulator.panel.record(2, 1, 4);
    device[150] = static_cast<char>(0xA0);
    simulator.panel.setRecord(2, 1, 4, device);
    return device;
  }
};

class ConfigurationOverEachLine : public ConfigurationSession,
                                  public ::testing::WithParamInterface<SimLine> {
 protected:
  SimLine line() const override { return GetParam(); }
};

// The requests of a read of the fixture's panel at a version above 17.
QStringList fullRead() {
  QStringList log{"R0/0/0", "R1/0/0"};
  for (int c = 0; c <= 10; ++c) log << QStringLiteral("range%1").arg(c);
  log << "R2/0/0" << "R2/0/1" << "R2/0/5" << "list1" << "R2/1/4" << "found1/4" << "list2"
      << "R3/0/0";
  for (int account = 1; account <= 8; ++account) log << "R4/0/0";
  log << "R5/0/0" << "R5/0/0";
  return log;
}

TEST_P(ConfigurationOverEachLine, AReadBringsBackWhatAWriteSent) {
  TPropDevice* written = panels.expected()->GetDeviceByAddr(1, 5);
  written->setMessage_Line_2("Stair 2");
  ASSERT_TRUE(connectAt(18));
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  simulator.panel.clearRequests();
  ASSERT_TRUE(read()) << window.lines.join('|').toStdString();

  EXPECT_EQ(requestLog(), fullRead());
  // Every record was loaded once, in order, under the number it was written with; the panel
  // record also went into the mapping panel.
  EXPECT_TRUE(codec.everyRecordCarriesItsNumber());
  EXPECT_EQ(codec.numbers('H'), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(codec.numbers('K'), (std::vector<int>{0, 1}));
  EXPECT_EQ(codec.numbers('L'), (std::vector<int>{0, 1, 5}));
  ASSERT_EQ(codec.numbers('P').size(), 2u);
  EXPECT_EQ(codec.loaded[0].panel, panels.actual());
  EXPECT_EQ(codec.loaded[1].panel, panels.mapping());

  // The configured device came back into the actual panel with its values, the found one
  // into the mapping panel.
  TPropDevice* device = panels.actual()->GetDeviceByAddr(1, 5);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(panels.actual()->GetNumDevices(1), 1);
  for (const char* name : {"Model", "Device_Type", "Message_Line_1", "Message_Line_2"})
    EXPECT_EQ(device->PropValue(name), written->PropValue(name)) << name;
  QFile sent(home.file("Downloaded/Device_1_005.bin"));
  QFile received(home.file("Uploaded/Device_1_005.bin"));
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly) && received.open(QIODevice::ReadOnly));
  EXPECT_EQ(sent.readAll(), received.readAll());
  ASSERT_NE(panels.mapping()->GetDeviceByAddr(1, 5), nullptr);
  EXPECT_EQ(panels.mapping()->GetDeviceByAddr(1, 5)->Serial_Number(), "1812345679");

  // A read on an open session leaves it open.
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctConnected);
  EXPECT_EQ(window.lines.last(), "Configuration Upload Complete");
}

// A dialer record followed by its byte pool is one reply longer than a kilobyte: it is read
// whole and the pool kept, as two capital hexadecimal digits per byte. A length field beyond
// the bytes that arrive costs a time-out and one resend, as any damaged reply does.
TEST_P(ConfigurationOverEachLine, ADialerRecordIsReadWithItsWholeBytePool) {
  manager.SetRecordCodec(&VexoPanelRecordCodec::Instance());
  ASSERT_TRUE(connectAt(18, 500));
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  QByteArray pool(900, '\0');
  for (int i = 0; i < pool.size(); ++i) pool[i] = static_cast<char>(i * 13 + 0x7C);
  const QByteArray record = simulator.panel.record(1, 0, 0);
  ASSERT_EQ(record.size(), 135);
  simulator.panel.setRecord(1, 0, 0, record + pool);

  struct Case {
    std::optional<VexoSimulator::Fault> fault;
    int dialerRequests;
  };
  const Case cases[] = {{std::nullopt, 1}, {VexoSimulator::Fault{VexoSimulator::FaultKind::LongLength, 50}, 2}};
  for (const Case& c : cases) {
    panels.actual()->PropDialer()->setByte_Pool(QString());
    simulator.panel.clearRequests();
    // The dialer record is the read's second request.
    if (c.fault) simulator.injectAt(simulator.answered() + 2, *c.fault);
    ASSERT_TRUE(read()) << window.lines.join('|').toStdString();
    EXPECT_EQ(panels.actual()->PropDialer()->Byte_Pool(), QString::fromLatin1(pool.toHex().toUpper()));
    EXPECT_EQ(requestLog().count("R1/0/0"), c.dialerRequests);
  }
}

// A copy of a record that cannot be written is logged with its reason and the read goes on
// to its end with every record loaded, as always.
TEST_F(ConfigurationRead, ACopyThatCannotBeWrittenIsLoggedAndTheReadGoesOn) {
  ASSERT_TRUE(connectAt(18));
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {[](int, const void*, size_t) -> ssize_t {
                       errno = ENOSPC;
                       return -1;
                     },
                     ::fsync};
  testing::internal::CaptureStderr();
  const bool completed = read();
  const std::string log = testing::internal::GetCapturedStderr();
  saveFileCalls() = saved;
  ASSERT_TRUE(completed) << window.lines.join('|').toStdString();
  EXPECT_EQ(window.lines.last(), "Configuration Upload Complete");
  EXPECT_NE(log.find("Uploaded/Device_1_005.bin"), std::string::npos) << log;
  EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
  EXPECT_NE(panels.actual()->GetDeviceByAddr(1, 5), nullptr);
}

namespace synced {
QStringList folders;
// Notes the folder a sync was asked for, and syncs it.
int noting(int fd) {
  folders << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
  return ::syncfs(fd);
}
}  // namespace synced

// The record copies a write or a read kept are synced once, folder by folder, before the
// operation says it is complete.
TEST_F(ConfigurationRead, TheCopiesOfAnOperationAreSyncedOnceWhenItEnds) {
  ASSERT_TRUE(connectAt(18));
  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls().syncfs = synced::noting;
  synced::folders.clear();
  const bool written = write();
  const QStringList afterWrite = synced::folders;
  synced::folders.clear();
  const bool read = this->read();
  saveFileCalls() = saved;
  ASSERT_TRUE(written && read) << window.lines.join('|').toStdString();
  EXPECT_EQ(afterWrite, QStringList{QFileInfo(home.file("Downloaded")).canonicalFilePath()});
  EXPECT_EQ(synced::folders, QStringList{QFileInfo(home.file("Uploaded")).canonicalFilePath()});
}

// A read that had to connect closes the session through the main window's message and
// fires its completion only after the panel's terminate reply.
TEST_F(ConfigurationRead, AReadThatConnectedItselfClosesTheSession) {
  simulator.panel.dbVersion = 18;
  int done = 0;
  manager.Configuration_Upload([&](QObject*) { ++done; });
  ASSERT_TRUE(waitUntil([&] { return window.count(WM_SESSION_READ_DISCONNECT) == 1; }, 20000))
      << window.lines.join('|').toStdString();
  EXPECT_TRUE(window.lines.contains("Connected to Panel1"));
  // The main window's handler of the message disconnects with the read's end step, which
  // fires the completion once the panel has answered the terminate request.
  ASSERT_TRUE(waitUntil([&] { return done == 1; }));
  EXPECT_EQ(requestLog().last(), "bye");
  EXPECT_FALSE(manager.OnConfiguration_UploadReady);
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
}

// A read cancelled from the status window ends the window's log as a cancelled write does;
// its completion never fires.
TEST_F(ConfigurationRead, ACancelledReadEndsTheStatusWindowsLog) {
  ASSERT_TRUE(connectAt(18));
  int done = 0;
  manager.Configuration_Upload([&](QObject*) { ++done; });
  statusWindow.calls.clear();
  manager.CancelOperation();
  ASSERT_TRUE(waitUntil([&] { return statusWindow.calls.contains("complete:"); }));
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  EXPECT_EQ(done, 0);
}

// After a complete write, a request of a later read that the panel never answers is that
// read's failure, not a failed write.
TEST_F(ConfigurationRead, ARequestGivenUpAfterACompleteWriteIsNoFailedWrite) {
  ASSERT_TRUE(connectAt(18, kDroppedReplyTimeOutMs));
  ASSERT_TRUE(write());
  TVexoBaseCommunication* link = CurrentVexoLink();
  QStringList errors;
  link->OnError = [&](QObject*, int number, const QString& text, bool) {
    errors << QStringLiteral("%1 %2").arg(number).arg(text);
  };
  for (int n = 3; n <= 8; ++n)
    simulator.injectAt(simulator.answered() + n, {VexoSimulator::FaultKind::Drop});
  manager.Configuration_Upload([](QObject*) {});
  ASSERT_TRUE(waitUntil([&] { return manager.SessionError() && !manager.ChainInFlight(); }, 20000));
  EXPECT_FALSE(errors.join('|').contains("Write to panel failed!")) << errors.join('|').toStdString();
  EXPECT_FALSE(link->WriteToPanel());
}

// The IP accounts are read without a number: the n-th reply is account n. A reply lost in
// the middle makes the accounts start again from the first, so none is stored one off; a
// second loss in the same run ends the read with an error and the project files untouched.
TEST_F(ConfigurationRead, ALostIPAccountReplyShiftsNoAccount) {
  ASSERT_TRUE(connectAt(18, kDroppedReplyTimeOutMs));
  ASSERT_TRUE(write());
  simulator.panel.clearRequests();
  // The fourth account is the 25th request of the read (see fullRead).
  simulator.injectAt(simulator.answered() + 25, {VexoSimulator::FaultKind::Drop});
  ASSERT_TRUE(read()) << window.lines.join('|').toStdString();
  EXPECT_EQ(codec.numbers('H'), (std::vector<int>{1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(codec.everyRecordCarriesItsNumber());
  EXPECT_EQ(requestLog().count("status"), 1);

  const auto before = filesOf(panels.folder());
  codec.loaded.clear();
  simulator.panel.clearRequests();
  const int fourth = simulator.answered() + 25;
  simulator.injectAt(fourth, {VexoSimulator::FaultKind::Drop});
  simulator.injectAt(fourth + 3, {VexoSimulator::FaultKind::Drop});
  int done = 0;
  manager.Configuration_Upload([&](QObject*) { ++done; });
  ASSERT_TRUE(waitUntil([&] { return window.lines.contains(kLostTwice); }, 10000));
  drainEvents();
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(manager.ChainInFlight());
  EXPECT_TRUE(codec.numbers('K').empty());
  EXPECT_TRUE(codec.everyRecordCarriesItsNumber());
  EXPECT_EQ(filesOf(panels.folder()), before);
}

// While the panel maps its loops, the found devices are not read; the line says so once.
TEST_F(ConfigurationRead, NoFoundDevicesAreReadWhileThePanelMaps) {
  ASSERT_TRUE(connectAt(18));
  ASSERT_TRUE(write());
  simulator.panel.foundDevices[{2, 7}] = actualDeviceReply(2, 8, TDeviceModel::Drosk_PHS, 1);
  simulator.panel.setRecord(2, 2, 7, simulator.panel.record(2, 1, 4));
  status.mapping = true;
  simulator.panel.clearRequests();
  ASSERT_TRUE(read());
  EXPECT_TRUE(requestLog().filter("found").isEmpty());
  EXPECT_EQ(statusWindow.log.count("Mapping In Progress. Mapping Data not retrieved."), 1);
  EXPECT_EQ(panels.mapping()->GetNumDevices(1), 0);
}

// A panel of database version 13 sends one IP account and no user keys; its keys are rebuilt
// from the devices' own user-key bytes before the read's end is reported.
TEST_F(ConfigurationRead, OldPanelsGetTheirUserKeysRebuilt) {
  const QByteArray device = writeOldPanelWithUserKey1Device();
  ASSERT_FALSE(device.isEmpty());
  simulator.panel.clearRequests();
  TPropUserKey* key1 = panels.actual()->GetUserKey(0);
  QString keyAtCompletion;
  manager.Configuration_Upload([&](QObject*) { keyAtCompletion = key1->Correlation_Devices(); });
  ASSERT_TRUE(waitUntil([&] { return !keyAtCompletion.isEmpty(); }, 20000));

  EXPECT_EQ(requestLog().count("R4/0/0"), 1);
  EXPECT_EQ(requestLog().count("R5/0/0"), 0);
  EXPECT_EQ(requestLog().filter("range").size(), 10);
  EXPECT_EQ(key1->User_Key_Function(), TUserKeyFunction::ufActivate);
  EXPECT_EQ(panels.actual()->PropPanel()->User_Key_1_Enabled(), TNoYes::Yes);
  EXPECT_EQ(panels.actual()->GetUserKey(1)->User_Key_Function(), TUserKeyFunction::ufNone);
  // Group 33 stands for key 1's inputs: set in the key and in the detector's first input set.
  const TBitArrayHelper keyGroups(keyAtCompletion, 200);
  EXPECT_TRUE(keyGroups.GetBit(32));
  const TBitArrayHelper deviceGroups(panels.actual()->GetDeviceByAddr(1, 5)->Correlation_IN1(), 199);
  EXPECT_TRUE(deviceGroups.GetBit(32));
}

// Four panel objects are open during a read (configured, read, mapped, diagnostic): each keeps
// the read state of its own records. A full read into the actual panel collects its own
// user-key items and leaves the configured panel's, from a record read into it earlier, alone.
TEST_F(ConfigurationRead, EachPanelKeepsTheUserKeyItemsOfItsOwnRead) {
  const QByteArray device = writeOldPanelWithUserKey1Device();
  ASSERT_FALSE(device.isEmpty());

  TPropDevice* configured = panels.expected()->GetDeviceByAddr(1, 5);
  ASSERT_NE(configured, nullptr);
  TConfiguredDevice& own = panels.expected()->ReadRecords();
  own.StartConfigurationRead(13);
  own.Reset();
  own.ReadStream(device);
  LoadExpectedDevice(*configured, own);
  ASSERT_EQ(own.UserKey1ObjectList.Count(), 1);

  simulator.panel.clearRequests();
  ASSERT_TRUE(read());

  EXPECT_EQ(own.UserKey1ObjectList.Count(), 1) << "the read cleared the configured panel's items";
  EXPECT_EQ(own.UserKey1ObjectList.GetItem(0), configured);
  EXPECT_EQ(own.PanelDatabaseVersion(), 13);
  const TConfiguredDevice& read = panels.actual()->ReadRecords();
  ASSERT_EQ(read.UserKey1ObjectList.Count(), 1);
  EXPECT_EQ(read.UserKey1ObjectList.GetItem(0), panels.actual()->GetDeviceByAddr(1, 5));
  EXPECT_EQ(read.UserKey2ObjectList.Count(), 0);
  for (TVexoPanel* other : {panels.mapping(), panels.diagnostic()}) {
    EXPECT_EQ(other->ReadRecords().UserKey1ObjectList.Count(), 0);
    EXPECT_EQ(other->ReadRecords().UserKey2ObjectList.Count(), 0);
  }
}

// Replies dropped, refused, corrupted, split or joined at random: the read either completes
// with every record under its own number, or ends with an error and leaves the project's files
// as they were. The seed is printed so that a failure can be run again.
TEST_P(ConfigurationOverEachLine, RandomFaultsNeverCorruptARead) {
  const quint32 seed = qEnvironmentVariableIsSet("QUENBY_FAULT_SEED")
                           ? qEnvironmentVariable("QUENBY_FAULT_SEED").toUInt()
                           : QRandomGenerator::global()->generate();
  std::cout << "fault seed: " << seed << std::endl;
  RecordProperty("fault_seed", std::to_string(seed));
  QRandomGenerator random(seed);

  ASSERT_TRUE(connectAt(18, 60));
  ASSERT_TRUE(write());
  const auto before = filesOf(panels.folder());
  using K = VexoSimulator::FaultKind;
  // A checksum only exists on the serial line.
  std::vector<VexoSimulator::Fault> kinds{{K::Drop},     {K::Nack, 1}, {K::OldTag},
                                          {K::Split, 5}, {K::Join},    {K::Delay, 30}};
  if (line() == SimLine::Serial) kinds.push_back({K::CrcFlip});
  const int reads = 8;
  int completed = 0, failed = 0;
  for (int run = 0; run < reads; ++run) {
    if (manager.SMConnectionStatus() != TConnectionStatusType::ctConnected) {
      ASSERT_TRUE(connectAt(18, 60)) << "seed " << seed;
    }
    codec.loaded.clear();
    manager.SetSessionError(false);
    const int first = simulator.answered() + 1;
    // From one fault to many in one read, so that both ends occur.
    const int faults = 1 + static_cast<int>(random.bounded(10));
    for (int i = 0; i < faults; ++i)
      simulator.injectAt(first + static_cast<int>(random.bounded(static_cast<int>(fullRead().size()))),
                         kinds[random.bounded(static_cast<int>(kinds.size()))]);
    int done = 0;
    manager.Configuration_Upload([&](QObject*) { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 1 || !manager.ChainInFlight(); }, 30000))
        << "seed " << seed << ": " << window.lines.join('|').toStdString();
    ASSERT_TRUE(chainEnded()) << "seed " << seed;
    drainEvents();
    EXPECT_TRUE(codec.everyRecordCarriesItsNumber()) << "seed " << seed;
    if (done == 1) {
      ++completed;
      const std::vector<int> accounts = codec.numbers('H');
      ASSERT_GE(accounts.size(), 8u) << "seed " << seed;
      EXPECT_EQ(std::vector<int>(accounts.end() - 8, accounts.end()),
                (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}))
          << "seed " << seed;
      EXPECT_EQ(codec.numbers('K').back(), 1) << "seed " << seed;
    } else {
      ++failed;
    }
    EXPECT_EQ(filesOf(panels.folder()), before) << "seed " << seed;
    // Faults not reached by this read do not carry over into the next.
    simulator.clearFaults();
  }
  std::cout << "reads completed " << completed << ", ended with an error " << failed << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigurationOverEachLine,
                         ::testing::Values(SimLine::Tcp, SimLine::Serial));

}  // namespace
