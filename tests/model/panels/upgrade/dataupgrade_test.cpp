// The upgrade of a panel's files from older data versions.

#include <cerrno>
#include <cstring>
#include <random>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "documents/loopstatus/loopstatus.h"
#include "documents/vexo/vexopanelextension.h"
#include "foundation/common/globals.h"
#include "foundation/files/savefile.h"
#include "foundation/quenbyerror.h"
#include "model/panels/upgrade/datacompatibility.h"
#include "model/panels/upgrade/upgradefixture.h"
#include "model/panels/upgrade/vexoconverters.h"

namespace {

using PanelUpgrade = PanelFiles;

vexodoc::TXMLVexoPanelType opened(const QString& file) { return vexodoc::LoadVexoPanel(file); }

TEST_F(PanelUpgrade, APanelOfTheCurrentVersionIsLeftAsItIs) {
  folder.writePanel(TPanelType::Tarn254, "Panel1.XML");
  folder.writePanel(TPanelType::Tarn254, "Panel1.ACT");
  folder.write("notes.BAK", "mine");
  const auto before = snapshot();

  UpgradePanelDataVersion(dir(), "Panel1");

  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(prompts.shown.isEmpty());
}

// What an open makes of entries beside the panel's files that look like upgrade backups: only a
// backup folder that was never completed goes; anything else of a similar name stays as it is.
TEST_F(PanelUpgrade, AnOpenRemovesOnlyBackupFoldersLeftIncomplete) {
  folder.writePanel(TPanelType::Tarn254, "Panel1.XML");
  folder.writePanel(TPanelType::Tarn254, "Panel1.ACT");
  const struct {
    const char* entry;  // written with some bytes, its folders made
    bool kept;
  } cases[] = {
      {".upgrade-a1B2c3/Panel1.XML", false},    // a backup cut short
      {".UPGRADE-d4/Panel1.ACT", false},        // the prefix in other letters' case
      {".upgrade-Q9/backup-complete", true},    // another panel's complete backup
      {".upgrade-Q9/Panel2.XML", true},
      {".upgrade-file", true},                  // a file, not a folder
      {"upgrade-x/Panel1.XML", true},           // no leading dot
      {"a.upgrade-y/Panel1.XML", true},         // the prefix inside the name
  };
  for (const auto& c : cases) folder.write(c.entry, "bytes");
  auto expected = snapshot();
  for (const auto& c : cases)
    if (!c.kept) expected.erase(c.entry);
  expected.erase(".upgrade-a1B2c3");
  expected.erase(".UPGRADE-d4");

  UpgradePanelDataVersion(dir(), "Panel1");

  EXPECT_EQ(snapshot(), expected);
  EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(PanelUpgrade, AVersion1PanelPassesEveryStepToTheExpectedDocuments) {
  place(upgradeFixture("Panel1_v1.XML"), {".XML", ".ACT", ".AMP", ".DIA"});
  folder.write("Panel1.DLS", upgradeFixture("Panel1_v1.DLS"));

  UpgradePanelDataVersion(dir(), "Panel1");

  // The project's own file is brought into line with the device rules; the panel's copies
  // keep what the panel holds.
  EXPECT_EQ(documentDifference(upgradeFixture("Panel1_v1_to_v8.XML"), read(".XML")).toStdString(),
            "");
  for (const char* companion : {".ACT", ".AMP", ".DIA"}) {
    SCOPED_TRACE(companion);
    EXPECT_EQ(
        documentDifference(upgradeFixture("Panel1_v1_to_v8.ACT"), read(companion)).toStdString(),
        "");
  }
  EXPECT_TRUE(DisplayMsg().ShowVerifiedDeviceInfo());
  EXPECT_EQ(read(".EXT"), vexoextdoc::NewVexoPanelExtensionDocument().toLatin1());
  EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join("|").toStdString();

  // The loop-status history: the two-loop item gets empty bytes 9 to 21, the full one stays.
  const auto history = loopstatusdoc::LoadLoopStatus(file(".DLS"));
  ASSERT_EQ(history.Count(), 2);
  const pugi::xml_node padded = history.Get_LoopStatusItem(0).node();
  EXPECT_STREQ(padded.attribute("B8").value(), "8");
  for (int b = 9; b <= 21; ++b) {
    const QByteArray name = "B" + QByteArray::number(b);
    ASSERT_TRUE(padded.attribute(name.constData())) << name.constData();
    EXPECT_STREQ(padded.attribute(name.constData()).value(), "");
  }
  EXPECT_STREQ(history.Get_LoopStatusItem(1).node().attribute("B21").value(), "0");

  // Only the panel's files are there: no copy of the backup is left.
  EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Panel1.ACT", "Panel1.AMP", "Panel1.DIA", "Panel1.DLS", "Panel1.EXT",
                         "Panel1.XML"}));
}

// What the steps put where, read from the upgraded version-1 panel, so that a slip in the
// expected document would not go unseen.
TEST_F(PanelUpgrade, TheUpgradedPanelHasItsEventsGroupsAndLoopsInPlace) {
  place(upgradeFixture("Panel1_v1.XML"), {".XML"});
  UpgradePanelDataVersion(dir(), "Panel1");
  const auto panel = opened(file(".XML"));

  EXPECT_EQ(panel.Get_CUDBVersion(), "8");
  EXPECT_EQ(panel.Get_VexoExtended(), "1");
  EXPECT_EQ(panel.Get_StandAlone(), "No");
  const auto events = panel.Get_SystemEvents();
  ASSERT_EQ(events.Count(), 47 + 1 + 20 + 4 + 1);
  QStringList ids;
  for (int i = 0; i < events.Count(); ++i) ids << events.Get_SystemEvent(i).Get_ID();
  // Events 1 to 20 stay first; loop 3's and loop 4's follow in kind order.
  EXPECT_EQ(ids.mid(18, 4), QStringList({"3019", "3020", "12001", "12002"}));
  EXPECT_EQ(ids.mid(29, 3), QStringList({"12010", "13001", "13002"}));
  EXPECT_EQ(ids.mid(39, 2), QStringList({"13010", "3021"}));
  // "Outputs Are Latched" came in as the 48th, then moved down by the 20 loop events.
  EXPECT_EQ(ids[67], "3028");
  EXPECT_EQ(ids[68], "3029");
  EXPECT_EQ(ids.mid(69), QStringList({"14001", "14002", "14003", "14004"}));
  EXPECT_EQ(events.Get_SystemEvent(20).Get_Name(), "Loop 3 Initializing");
  EXPECT_EQ(events.Get_SystemEvent(38).Get_Description(), "Loop 4 Address Zero");
  EXPECT_EQ(events.Get_SystemEvent(68).Get_Name(), "Alarm ON");

  const auto correlations = panel.Get_Correlations();
  ASSERT_EQ(correlations.Count(), 199);
  EXPECT_EQ(correlations.Get_Correlation(0).Get_Description(), "Lobby doors");
  EXPECT_EQ(correlations.Get_Correlation(198).Get_Description(), "Correlation 199");

  const auto loops = panel.Get_Devices().Get_Loops();
  ASSERT_EQ(loops.Count(), 4);
  QStringList loopText;
  for (int i = 0; i < 4; ++i)
    loopText << loops.Get_Loop(i).Get_Num() + ":" + loops.Get_Loop(i).Get_FastGroupRange();
  EXPECT_EQ(loopText, QStringList({"1:None", "2:1To25", "3:1To25", "4:1To25"}));

  const auto settings = panel.Get_IPSettings();
  ASSERT_EQ(settings.Count(), 8);
  EXPECT_EQ(settings.Get_IPSetting(0).Get_IPAccount().Get_IP(), "10.0.0.9");
  EXPECT_EQ(settings.Get_IPSetting(1).Get_IPAccount().Get_TCPIPPort(), "2222");
  EXPECT_EQ(settings.Get_IPSetting(7).Get_IPAccount().Get_TCPIPPort(), "8888");
  EXPECT_EQ(settings.Get_IPSetting(7).Get_IPAccount().Get_IP(),
            QString::fromLatin1(vexodoc::kDefaultReceiverAddress));
  // The same address a new panel's accounts get.
  EXPECT_TRUE(vexodoc::NewVexoPanelDocument("P", "Tarn254")
                  .contains(QStringLiteral("IP=\"%1\"").arg(vexodoc::kDefaultReceiverAddress)));
}

TEST_F(PanelUpgrade, AVersion4PanelAsksOnceAboutTheFrequencyAndOncePerFileAboutTheUserKey) {
  place(upgradeFixture("Panel1_v4.XML"), {".XML", ".ACT"});
  prompts.answer = Prompt::No;

  UpgradePanelDataVersion(dir(), "Panel1");

  EXPECT_EQ(documentDifference(upgradeFixture("Panel1_v4_to_v8.XML"), read(".XML")).toStdString(),
            "");
  ASSERT_EQ(prompts.shown.size(), 3) << prompts.shown.join("|").toStdString();
  EXPECT_TRUE(prompts.shown[0].startsWith("Dialer Transmission Test Frequency is converted from\r\n"
                                          "days to hours"));
  EXPECT_TRUE(prompts.shown[0].endsWith("Hence this value is defaulted to 6hrs."));
  for (int i : {1, 2}) {
    EXPECT_EQ(prompts.shown[i], "User Key 1 function will be defaulted to \"Alarm ON\" to\r\n"
                                "comply with ULC S527 requirements.\r\n"
                                "Do you want to Continue?");
  }
  const auto actual = opened(file(".ACT"));
  EXPECT_EQ(actual.Get_CUDBVersion(), "8");
  EXPECT_EQ(actual.Get_Dialer().Get_TransmissionTestFrequency(), "6");
  EXPECT_EQ(actual.Get_UserKeys().Get_UserKey(0).Get_UserKeyFunction(), "Activate");
  // The panel's copy keeps the detector type the panel reported.
  EXPECT_EQ(actual.Get_Devices().Get_Loops().Get_Loop(0).Get_Detectors().Get_Detector(0)
                .Get_DeviceType(),
            "Smoke_Verified_COAlarm");
  EXPECT_FALSE(TestFrequencyDefaulted);
}

TEST_F(PanelUpgrade, ACanadianKeyWithoutFunctionBecomesAlarmOnWithoutAQuestion) {
  QByteArray v4 = upgradeFixture("Panel1_v4.XML");
  v4.replace("UserKeyFunction=\"Activate\"", "UserKeyFunction=\"none\"");
  v4.replace("TransmissionTestFrequency=\"11\"", "TransmissionTestFrequency=\"2\"");
  place(v4, {".XML"});
  UpgradePanelDataVersion(dir(), "Panel1");
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(opened(file(".XML")).Get_UserKeys().Get_UserKey(0).Get_UserKeyFunction(), "AlarmOn");

  QByteArray us = upgradeFixture("Panel1_v4.XML").replace("\"Canada\"", "\"US\"");
  place(us, {".XML"});
  UpgradePanelDataVersion(dir(), "Panel1");
  EXPECT_EQ(opened(file(".XML")).Get_UserKeys().Get_UserKey(0).Get_UserKeyFunction(), "Activate");
}

TEST(TestFrequency, DaysBecomeHours) {
  struct Case {
    int days, hours;
    bool defaulted;
  } const cases[] = {{7, 168, false}, {10, 240, false}, {0, 0, false},  {-2, -48, false},
                     {11, 6, true},   {45, 6, true},    {46, 46, false}, {400, 400, false}};
  for (const Case& c : cases) {
    bool defaulted = !c.defaulted;
    EXPECT_EQ(TVexoToVexoExtended::DaysToHours(c.days, defaulted), c.hours) << c.days;
    EXPECT_EQ(defaulted, c.defaulted) << c.days;
  }
}

TEST_F(PanelUpgrade, AnEmptyTestFrequencyBecomesZero) {
  place(upgradeFixture("Panel1_v4.XML").replace("TransmissionTestFrequency=\"11\"",
                                                "TransmissionTestFrequency=\"\""),
        {".XML"});
  UpgradePanelDataVersion(dir(), "Panel1");
  EXPECT_EQ(opened(file(".XML")).Get_Dialer().Get_TransmissionTestFrequency(), "0");
}

// A write that fails once the documents are being written at the current version: the last
// step, after five steps converted every file.
ssize_t failAtTheLastStep(int fd, const void* data, size_t size) {
  if (memmem(data, size, "CUDBVersion=\"8\"", 15)) {
    errno = EIO;
    return -1;
  }
  return ::write(fd, data, size);
}

TEST_F(PanelUpgrade, AFailureInALateStepPutsEveryFileBackAndLeavesNoBackup) {
  place(upgradeFixture("Panel1_v1.XML"), {".XML", ".ACT", ".AMP", ".DIA"});
  folder.write("Panel1.DLS", upgradeFixture("Panel1_v1.DLS"));
  folder.write("Panel1.XML.BAK", "the user's own copy");
  folder.write("notes.BAK", "notes");
  const auto before = snapshot();

  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {failAtTheLastStep, ::fsync};
  try {
    UpgradePanelDataVersion(dir(), "Panel1");
    ADD_FAILURE() << "the upgrade went through";
  } catch (const QuenbyError& error) {
    EXPECT_TRUE(error.text().contains("Panel1.XML")) << error.text().toStdString();
  }
  saveFileCalls() = saved;

  // Byte for byte, the .EXT that the first step wrote is gone again, and the user's .BAK
  // files are untouched.
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(TestFrequencyDefaulted);
}

TEST_F(PanelUpgrade, ABackupThatCannotBeMadeStopsBeforeAnythingIsConverted) {
  place(upgradeFixture("Panel1_v1.XML"), {".XML", ".ACT"});
  // A folder where the loop-status history should be cannot be copied.
  ASSERT_TRUE(QDir().mkdir(file(".DLS")));
  const auto before = snapshot();

  EXPECT_THROW(UpgradePanelDataVersion(dir(), "Panel1"), QuenbyError);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PanelUpgrade, ACompanionAlreadyAtTheCurrentVersionIsNotConvertedAgain) {
  place(upgradeFixture("Panel1_v4.XML"), {".XML"});
  folder.writePanel(TPanelType::Tarn1000, "Panel1.DIA");
  const QByteArray diagnostic = read(".DIA");
  prompts.answer = Prompt::No;

  UpgradePanelDataVersion(dir(), "Panel1");

  EXPECT_EQ(read(".DIA"), diagnostic);
  EXPECT_EQ(documentDifference(upgradeFixture("Panel1_v4_to_v8.XML"), read(".XML")).toStdString(),
            "");
}

// A panel whose .XML is current while its copy read from the panel is behind: the copy is
// brought up from its own version, and the .XML is left as it is.
TEST_F(PanelUpgrade, ACompanionBehindACurrentXmlIsBroughtUpFromItsOwnVersion) {
  place(upgradeFixture("Panel1_v1.XML"), {".XML", ".ACT"});
  {
    TDataCompatibility steps(dir(), "Panel1");
    steps.Execute(std::make_unique<TVexo1ToVexo2>());
    steps.Execute(std::make_unique<TVexo2ToVexo3>());
    steps.Execute(std::make_unique<TVexo3ToVexo4>());
    steps.Execute(std::make_unique<TVexoToVexoExtended>());
    steps.Execute(std::make_unique<TVexo6ToVexo7>());
  }
  ASSERT_EQ(opened(file(".ACT")).Get_CUDBVersion(), "7");
  place(upgradeFixture("Panel1_v1_to_v8.XML"), {".XML"});
  const QByteArray current = read(".XML");

  UpgradePanelDataVersion(dir(), "Panel1");

  EXPECT_EQ(read(".XML"), current);
  EXPECT_EQ(
      documentDifference(upgradeFixture("Panel1_v1_to_v8.ACT"), read(".ACT")).toStdString(), "");
  EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Panel1.ACT", "Panel1.XML"}));
}

// A disk that is full, or that fills up during the upgrade. When nothing was changed yet, the
// failure is reported in the system's words and every file is left byte for byte, with no
// backup behind: a roll-back writes only the files that changed. When a changed file cannot
// be put back, the backup stays, the message says which file and why, and the next upgrade,
// with room again, puts the files back from it and runs to its end.
namespace diskfull {
// The write that fills the disk: from the write after the first `skip` ones whose data holds
// `from` on (no `from`: every write), every write fails as a full disk does.
const char* from = nullptr;
int skip = 0;
bool full = false;
ssize_t write(int fd, const void* data, size_t size) {
  if (!full && (!from || (memmem(data, size, from, strlen(from)) && skip-- == 0))) full = true;
  if (full) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size);
}
}  // namespace diskfull

TEST_F(PanelUpgrade, AFullDiskIsReportedAndLosesNothing) {
  struct Case {
    const char* fillsAt;  // the save that fills the disk; null: the disk is full from the start
    int savesBefore;      // saves of that kind that still go through
    const char* reported;
    bool restored;        // every file put back at once
  } const cases[] = {
      {nullptr, 0, "Cannot back up", true},
      // The first save of the first step: nothing changed yet.
      {"CUDBVersion=\"2\"", 0, "Panel1.XML", true},
      // Its second save: the converted .XML cannot be put back on the full disk.
      {"CUDBVersion=\"2\"", 1, "Panel1.XML: No space left on device", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillsAt ? c.fillsAt : "full from the start");
    QDir(dir()).removeRecursively();
    QDir().mkpath(dir());
    place(upgradeFixture("Panel1_v1.XML"), {".XML", ".ACT", ".AMP", ".DIA"});
    folder.write("Panel1.DLS", upgradeFixture("Panel1_v1.DLS"));
    const auto before = snapshot();

    const SaveFileCalls saved = saveFileCalls();
    diskfull::from = c.fillsAt;
    diskfull::skip = c.savesBefore;
    diskfull::full = false;
    saveFileCalls() = {diskfull::write, ::fsync};
    QString message;
    try {
      UpgradePanelDataVersion(dir(), "Panel1");
    } catch (const QuenbyError& error) {
      message = error.text();
    }
    saveFileCalls() = saved;

    EXPECT_TRUE(message.contains("No space left on device")) << message.toStdString();
    EXPECT_FALSE(message.contains("Unknown error")) << message.toStdString();
    if (c.reported) {
      EXPECT_TRUE(message.contains(c.reported)) << message.toStdString();
    }
    EXPECT_EQ(message.contains("could not all be restored"), !c.restored) << message.toStdString();
    if (c.restored) {
      EXPECT_EQ(snapshot(), before);
      continue;
    }
    EXPECT_EQ(QDir(dir()).entryList({".upgrade-*"}, QDir::Dirs | QDir::Hidden).size(), 1);
    // With room again, the next upgrade puts the files back first and then runs through.
    UpgradePanelDataVersion(dir(), "Panel1");
    EXPECT_EQ(opened(file(".ACT")).Get_CUDBVersion(), "8");
    EXPECT_EQ(
        documentDifference(upgradeFixture("Panel1_v1_to_v8.XML"), read(".XML")).toStdString(), "");
    EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Panel1.ACT", "Panel1.AMP", "Panel1.DIA", "Panel1.DLS", "Panel1.EXT",
                           "Panel1.XML"}));
  }
}

// The upgrade in a process of its own, killed at a moment chosen at random within the time a
// whole upgrade takes, forty times; after each, the panel is opened again. Every time, the
// files end as a whole upgrade leaves them and no backup is left.
TEST_F(PanelUpgrade, AnUpgradeKilledAtAnyMomentIsPutRightAtTheNextOpen) {
  place(upgradeFixture("Panel1_v1.XML"), {".XML", ".ACT", ".AMP", ".DIA"});
  folder.write("Panel1.DLS", upgradeFixture("Panel1_v1.DLS"));
  const auto original = snapshot();
  const auto putBack = [&] {
    QDir(dir()).removeRecursively();
    QDir().mkpath(dir());
    for (const auto& [name, bytes] : original) folder.write(name, bytes);
  };
  const auto start = [&](QProcess& process) {
    process.start(QStringLiteral(QUENBY_UPGRADERUN), {dir(), "Panel1"});
    return process.waitForStarted();
  };

  // A whole upgrade, for what it leaves and how long it takes.
  QElapsedTimer clock;
  clock.start();
  {
    QProcess whole;
    ASSERT_TRUE(start(whole));
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
  }
  const int wholeMs = static_cast<int>(clock.elapsed());
  const auto upgraded = snapshot();
  ASSERT_NE(upgraded, original);

  std::mt19937 random(83);
  for (int run = 0; run < 40; ++run) {
    const int killAfterMs = std::uniform_int_distribution<int>(0, wholeMs)(random);
    SCOPED_TRACE(QStringLiteral("run %1, killed after %2 ms").arg(run).arg(killAfterMs).toStdString());
    putBack();
    QProcess killed;
    ASSERT_TRUE(start(killed));
    QThread::msleep(static_cast<unsigned long>(killAfterMs));
    killed.kill();
    killed.waitForFinished(60000);

    UpgradePanelDataVersion(dir(), "Panel1");
    ASSERT_EQ(snapshot(), upgraded);
  }
}

TEST_F(PanelUpgrade, TheDriverReadsTheLowestVersionOfThePanelsDocuments) {
  place(upgradeFixture("Panel1_v4.XML"), {".XML"});
  folder.writePanel(TPanelType::Tarn1000, "Panel1.ACT");
  TDataCompatibility driver(dir(), "Panel1");
  EXPECT_EQ(driver.CUDBVersion(), 4);
  EXPECT_FALSE(driver.PanelXmlIsUpdated());
  EXPECT_FALSE(driver.VexoExtended());
  EXPECT_EQ(driver.CompletePanelName(), dir() + "Panel1");

  place(QByteArray(upgradeFixture("Panel1_v4.XML")).replace("CUDBVersion=\"4\"", "CUDBVersion=\"x\""),
        {".XML"});
  EXPECT_THROW(UpgradePanelDataVersion(dir(), "Panel1"), QuenbyError);
}

}  // namespace
