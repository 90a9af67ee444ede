// The program starts without a display and stays up until it is told to end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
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

// The log of a started program, read until it holds `wanted` or thirty seconds have passed
// (a machine busy with other tests starts slowly).
QByteArray logUntil(QProcess& program, const char* wanted) {
  QByteArray log;
  for (int i = 0; i < 300 && !log.contains(wanted); ++i) {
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

// Started under a name, the program takes that name's channel and says so: the build's own
// links, and other names of the same program in any letter case, with "_" for "-".
TEST(Startup, TakesTheChannelOfTheNameItWasStartedUnder) {
  struct Case {
    const char* name;
    const char* logged;
  } cases[] = {{"tarn-cu", "channel Vexo_Tarn"},    {"zorvik", "channel Vexo_Mavro"},
               {"quenby", "channel Harnel"},        {"pelm_cu", "channel Vexo_Mavro"},
               {"Zorvik.EXE", "channel Vexo_Mavro"}, {"TARN-CU.exe", "channel Vexo_Tarn"},
               {"configurator", "channel Harnel"}};
  QTemporaryDir links;
  ASSERT_TRUE(links.isValid());
  for (const Case& c : cases) {
    TempHome home;
    QProcess program;
    prepare(program, home);
    const QString link = links.filePath(c.name);
    ASSERT_TRUE(QFile::link(QUENBY_PROGRAM, link)) << c.name;
    program.start(link, {});
    ASSERT_TRUE(program.waitForStarted(10000)) << c.name;
    const QByteArray log = logUntil(program, c.logged);
    EXPECT_TRUE(log.contains(c.logged)) << c.name << ": " << log.toStdString();
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
  }
}

// A second start in the same data folder says why it ends and leaves the first running;
// once the first has gone, even without cleaning up, a start succeeds.
TEST(Startup, RunsOncePerDataFolder) {
  TempHome home;
  QProcess first;
  prepare(first, home);
  first.start(QUENBY_PROGRAM, {});
  ASSERT_TRUE(first.waitForStarted(10000));
  ASSERT_TRUE(logUntil(first, "built-in files").contains("built-in files"));

  const char* refused = "Application is already running - you cannot start another instance!";
  QProcess second;
  prepare(second, home);
  second.start(QFileInfo(QUENBY_PROGRAM).dir().filePath("tarn-cu"), {});
  ASSERT_TRUE(second.waitForStarted(10000));
  const QByteArray secondLog = logUntil(second, refused);
  EXPECT_TRUE(secondLog.contains(refused)) << secondLog.toStdString();
  EXPECT_FALSE(secondLog.contains("built-in files")) << secondLog.toStdString();
  second.kill();
  second.waitForFinished(10000);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  ASSERT_TRUE(first.waitForFinished(10000));
  QProcess third;
  prepare(third, home);
  third.start(QUENBY_PROGRAM, {});
  ASSERT_TRUE(third.waitForStarted(10000));
  const QByteArray thirdLog = logUntil(third, "built-in files");
  EXPECT_TRUE(thirdLog.contains("built-in files")) << thirdLog.toStdString();
  third.terminate();
  EXPECT_TRUE(third.waitForFinished(10000));
}

// The window the start shows waits for none of the libraries of features used later: the
// training loads the sound and speech libraries on its first sound or narration, the report
// export the spreadsheet writer, the project export and import the ZIP library, the
// diagnostics window the chart library, a connection over TCP/IP and the firmware server the
// network library, a serial line or the list of serial ports the serial-port library, each
// through its module, and the diagnostics windows' first drawing loads its module (Qt's own
// image plugins may bring the SVG library itself when an image file is read); the cipher loads
// OpenSSL's library on its first use.
TEST(Startup, ShowsItsFirstWindowWithoutTheLibrariesOfLaterFeatures) {
  TempHome home;
  QProcess program;
  prepare(program, home);
  program.start(QFileInfo(QUENBY_PROGRAM).dir().filePath("tarn-cu"), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  // Logged just before the first administrator's window shows.
  ASSERT_TRUE(logUntil(program, "built-in files").contains("built-in files"));
  QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray loaded = maps.readAll();
  EXPECT_TRUE(loaded.contains("libQt6Widgets.so"));
  for (const char* library :
       {"libQt6Multimedia.so", "libQt6TextToSpeech.so", "libquenby_audio.so", "libpulse",
        "libxlsxwriter.so", "libminizip.so", "libquenby_xlsx.so", "libzip.so", "libbz2.so",
        "libquenby_zip.so", "libQt6Charts.so", "libQt6OpenGL", "libquenby_charts.so",
        "libQt6Network.so", "libgssapi_krb5.so", "libquenby_net.so", "libQt6SerialPort.so",
        "libudev.so", "libquenby_serial.so", "libquenby_svg.so", "libcrypto.so"})
    EXPECT_FALSE(loaded.contains(library)) << library;
  program.kill();
  EXPECT_TRUE(program.waitForFinished(10000));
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

// Dates the program stores read month/day/year with slashes, whatever separator the user's
// locale writes.
TEST(Startup, StoresDatesWithSlashesUnderAnyLocale) {
  TempHome home;
  QProcess program;
  prepare(program, home);
  QProcessEnvironment env = program.processEnvironment();
  env.insert("LC_ALL", "de_DE.UTF-8");  // writes 31.12.2026
  program.setProcessEnvironment(env);
  program.start(QUENBY_PROGRAM, {});
  ASSERT_TRUE(program.waitForStarted(10000));
  // The start is logged before the logon window opens.
  ASSERT_TRUE(logUntil(program, "built-in files").contains("built-in files"));
  QByteArray log;
  for (int i = 0; i < 300 && !log.contains("Application Started"); ++i) {
    QThread::msleep(100);
    QFile activity(home.file("Activity.XML"));
    if (activity.open(QIODevice::ReadOnly)) log = activity.readAll();
  }
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(10000));
  const QRegularExpression date(R"re(Date="\d\d/\d\d/\d{4}")re");
  EXPECT_TRUE(date.match(QString::fromLatin1(log)).hasMatch()) << log.toStdString();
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
    EXPECT_EQ(QDir(home.path()).entryList({"*.xtr"}, QDir::Files | QDir::CaseSensitive).size(),
              15)
        << c.link;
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
