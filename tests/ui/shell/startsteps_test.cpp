// The steps of the start put off until the logon window has painted, with a real window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QtTest/QTest>
#include <stdexcept>

#include "ui/shell/startsteps.h"

namespace {

// Steps "1" .. "3", each noting that it ran; the one numbered `failing` throws instead.
void addSteps(TStartSteps& steps, QStringList& ran, int failing) {
  for (int number = 1; number <= 3; ++number)
    steps.Add([&ran, number, failing] {
      if (number == failing) throw std::runtime_error("step " + std::to_string(number));
      ran << QString::number(number);
    });
}

// The steps run in their order on the window's loop once it has painted, or those left at once
// when the window closes sooner; a step that throws drops those after it, closes the window if
// it is showing, and its error comes out of Finish, once.
TEST(StartSteps, RunInOrderAfterTheFirstFrameAndCarryAFailureToFinish) {
  const struct {
    const char* name;
    bool closeAtOnce;  // the window is closed before the steps may run on its loop
    int failing;       // 0: none
    QStringList ranWhileShown;
    QStringList ran;
  } cases[] = {
      {"all on the loop", false, 0, {"1", "2", "3"}, {"1", "2", "3"}},
      {"all at the end", true, 0, {}, {"1", "2", "3"}},
      {"a failure on the loop", false, 2, {"1"}, {"1"}},
      {"a failure at the end", true, 2, {}, {"1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStartSteps steps;
    QStringList ran;
    addSteps(steps, ran, c.failing);
    QDialog window;
    steps.RunAfterFirstFrame(&window);
    QStringList ranWhileShown;
    bool closedByAFailure = false;
    QTimer::singleShot(0, &window, [&] {
      if (!c.closeAtOnce) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A failing step closes the window itself; otherwise wait for all three.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible() || !steps.Pending(), 10000);
        closedByAFailure = !window.isVisible();
      }
      ranWhileShown = ran;
      if (window.isVisible()) window.accept();
    });
    const int answer = window.exec();
    EXPECT_EQ(ranWhileShown, c.ranWhileShown);
    EXPECT_EQ(closedByAFailure, c.failing && !c.closeAtOnce);
    EXPECT_EQ(answer, closedByAFailure ? QDialog::Rejected : QDialog::Accepted);
    if (c.failing) {
      EXPECT_THROW(steps.Finish(), std::runtime_error);
    } else {
      EXPECT_NO_THROW(steps.Finish());
    }
    EXPECT_EQ(ran, c.ran);
    EXPECT_FALSE(steps.Pending());
    // Once thrown, the failure is not thrown again.
    EXPECT_NO_THROW(steps.Finish());
  }
}

}  // namespace
