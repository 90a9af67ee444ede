// The program starts without a display and stays up until it is told to end.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "common/temphome.h"

TEST(Startup, StartsOffscreenAndCanBeEnded) {
  TempHome home;
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QUENBY_HOME", home.path());
  program.setProcessEnvironment(env);
  program.start(QUENBY_PROGRAM, {});
  ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

  // Still running after a moment: it did not fail during start-up.
  EXPECT_FALSE(program.waitForFinished(1500))
      << "exited early: " << program.readAllStandardError().toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);

  program.terminate();
  EXPECT_TRUE(program.waitForFinished(10000));
}
