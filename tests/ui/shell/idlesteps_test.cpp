// Work done ahead on the main window's event loop, with a real window.
#include "ui/shell/idlesteps.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QtTest/QTest>
#include <stdexcept>

// The steps wait for the window's first frame (or run at once on a window showing already),
// then run in their order, one per pass of the loop: what arrives meanwhile (here an event the
// first step posts, standing in for the technician's click) is handled between them. A step
// that throws is logged and the steps after it still run.
TEST(IdleSteps, RunOnePerPassAfterTheFirstFrameAndGoOnPastAFailure) {
  const struct {
    const char* name;
    bool shownFirst;  // the window is showing when the steps are handed to it
    int failing;      // 0: none
    QStringList ran;
  } cases[] = {
      {"after the first frame", false, 0, {"1", "input", "2", "3"}},
      {"on a window showing", true, 0, {"1", "input", "2", "3"}},
      {"past a failure", false, 2, {"1", "input", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TIdleSteps steps;
    QStringList ran;
    QWidget window;
    window.resize(200, 100);
    for (int number = 1; number <= 3; ++number)
      steps.Add([&ran, &window, number, failing = c.failing] {
        if (number == failing) throw std::runtime_error("step " + std::to_string(number));
        ran << QString::number(number);
        if (number == 1)
          QMetaObject::invokeMethod(&window, [&ran] { ran << "input"; }, Qt::QueuedConnection);
      });
    if (c.shownFirst) {
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    steps.RunAfterFirstFrame(&window);
    if (!c.shownFirst) {
      QCoreApplication::processEvents();
      EXPECT_TRUE(ran.isEmpty());
      window.show();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!steps.Pending(), 10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, c.ran);
  }
}
