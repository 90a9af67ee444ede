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
    QByteArray log;
    for (int i = 0; i < 100 && !log.contains(c.logged); ++i) {
      program.waitForReadyRead(100);
      log += program.readAllStandardError();
    }
    EXPECT_TRUE(log.contains(c.logged)) << c.link << ": " << log.toStdString();
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
  }
}
