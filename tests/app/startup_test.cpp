// The program starts without a display and stays up until it is told to end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "common/temphome.h"

namespace {
// Offscreen, with its own empty data folder.
void prepare(QProcess& program, const TempHome& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QUENBY_HOME", home.path());
  program.setProcessEnvironment(env);
}

// The log of a started program, read until it holds `wanted` or ten seconds have passed.
QByteArray logUntil(QProcess& program, const char* wanted) {
  QByteArray log;
  for (int i = 0; i < 100 && !log.contains(wanted); ++i) {
    program.waitForReadyRead(100);
    log += program.readAllStandardError();
  }
  return log;
}
}  // namespace

TEST(Startup, StartsOffscreenAndCanBeEnded) {
  TempHome home;
  QProcess program;
  prepare(program, home);
  program.start(QUENBY_PROGRAM, {});
  ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

  // Still running after a moment: it did not fail during start-up.
  EXPECT_FALSE(program.waitForFinished(1500))
      << "exited early: " << program.readAllStandardError().toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);

  program.terminate();
  EXPECT_TRUE(program.waitForFinished(10000));
}

// Started through a channel's link, the program takes that channel and says so.
TEST(Startup, TakesTheChannelOfTheNameItWasStartedUnder) {
  struct Case {
    const char* link;
    const char* logged;
  } cases[] = {{"tarn-cu", "channel Vexo_Tarn"}, {"zorvik", "channel Vexo_Mavro"},
               {"quenby", "channel Harnel"}};
  for (const Case& c : cases) {
    TempHome home;
    QProcess program;
    prepare(program, home);
    program.start(QFileInfo(QUENBY_PROGRAM).dir().filePath(c.link), {});
    ASSERT_TRUE(program.waitForStarted(10000)) << c.link;
    const QByteArray log = logUntil(program, c.logged);
    EXPECT_TRUE(log.contains(c.logged)) << c.link << ": " << log.toStdString();
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
  }
}

// The program logs the locale the user's environment gave it, whose decimal point stored
// numbers must not take.
TEST(Startup, LogsTheLocaleItRunsUnder) {
  struct Case {
    const char* locale;
    const char* logged;
  } cases[] = {{"de_DE.UTF-8", "locale de_DE.UTF-8, decimal point \",\""},
               {"C.UTF-8", "locale C.UTF-8, decimal point \".\""}};
  for (const Case& c : cases) {
    TempHome home;
    QProcess program;
    prepare(program, home);
    QProcessEnvironment env = program.processEnvironment();
    env.insert("LC_ALL", c.locale);
    program.setProcessEnvironment(env);
    program.start(QUENBY_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000)) << c.locale;
    const QByteArray log = logUntil(program, c.logged);
    EXPECT_TRUE(log.contains(c.logged)) << c.locale << ": " << log.toStdString();
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
  }
}

// A first start writes the channel's built-in files, stamped with the program's time; the
// conventional channels write no catalogue, lookup or internal-points file.
TEST(Startup, WritesTheBuiltInFilesOfItsChannel) {
  struct Case {
    const char* link;
    bool addressable;
  } cases[] = {{"tarn-cu", true}, {"quenby", false}};
  const QDateTime program = QFileInfo(QUENBY_PROGRAM).lastModified();
  for (const Case& c : cases) {
    TempHome home;
    QProcess started;
    prepare(started, home);
    started.start(QFileInfo(QUENBY_PROGRAM).dir().filePath(c.link), {});
    ASSERT_TRUE(started.waitForStarted(10000)) << c.link;
    const QByteArray log = logUntil(started, "built-in files");
    EXPECT_TRUE(log.contains("built-in files")) << c.link << ": " << log.toStdString();
    started.terminate();
    EXPECT_TRUE(started.waitForFinished(10000));

    EXPECT_TRUE(QFileInfo::exists(home.file("Users.XML"))) << c.link;
    EXPECT_TRUE(QFileInfo::exists(home.file("Activity.XML"))) << c.link;
    EXPECT_TRUE(QFileInfo(home.file("Projects")).isDir()) << c.link;
    const QFileInfo lookup(home.file("LoopStatus_4Loop_Lookup.XML"));
    EXPECT_EQ(lookup.exists(), c.addressable) << c.link;
    EXPECT_EQ(QFileInfo::exists(home.file("tblModels.XML")), c.addressable) << c.link;
    EXPECT_EQ(QFileInfo::exists(home.file("InternatlPoints.XML")), c.addressable) << c.link;
    // The stamp keeps local time to two seconds.
    if (c.addressable) {
      EXPECT_LE(std::abs(lookup.lastModified().secsTo(program)), 2) << c.link;
    }
  }
}
