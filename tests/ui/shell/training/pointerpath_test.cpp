// The training pointer's path: straight moves, moves along a slanted line driven by the
// longer axis, and the number of ticks a speed takes.
#include <gtest/gtest.h>

#include <vector>

#include "ui/shell/training/pointerpath.h"

namespace {

std::vector<QPoint> walk(QPoint from, QPoint to, int inc) {
  TPointerPath path(from, to, inc);
  std::vector<QPoint> points;
  while (auto next = path.Tick()) {
    points.push_back(*next);
    if (points.size() > 10000) break;
  }
  EXPECT_TRUE(path.Finished());
  EXPECT_FALSE(path.Tick());
  return points;
}

TEST(PointerPath, StraightDownMovesByTheStepAndStopsShort) {
  const auto points = walk({100, 50}, {100, 80}, 7);
  const std::vector<QPoint> expected{{100, 57}, {100, 64}, {100, 71}, {100, 78}};
  EXPECT_EQ(points, expected);
}

TEST(PointerPath, StraightUpStopsShortToo) {
  const auto points = walk({10, 100}, {10, 90}, 3);
  const std::vector<QPoint> expected{{10, 97}, {10, 94}, {10, 91}};
  EXPECT_EQ(points, expected);
}

TEST(PointerPath, LeftAndAboveFollowsTheLineDrivenByTheLongerAxis) {
  // Wider than high: x advances by the step, y comes from the line (rounded up).
  const auto wide = walk({200, 100}, {100, 60}, 25);
  const std::vector<QPoint> wideExpected{{175, 90}, {150, 80}, {125, 70}};
  EXPECT_EQ(wide, wideExpected);
  // Higher than wide: y advances, x from the line.
  const auto high = walk({200, 200}, {150, 100}, 30);
  const std::vector<QPoint> highExpected{{185, 170}, {170, 140}, {155, 110}};
  EXPECT_EQ(high, highExpected);
  // Every point lies on the line and the last is within a step of the target.
  const auto slanted = walk({300, 300}, {20, 170}, 3);
  ASSERT_FALSE(slanted.empty());
  for (const QPoint& p : slanted) {
    const double onLine = 300 + (p.x() - 300) * (170.0 - 300.0) / (20.0 - 300.0);
    EXPECT_NEAR(p.y(), onLine, 1.0) << p.x();
  }
  EXPECT_LE(slanted.back().x() - 20, 3);
  EXPECT_GT(slanted.back().x(), 20);
}

TEST(PointerPath, TheSpeedSetsTheTicksOfAMove) {
  const struct {
    int inc;
    QPoint to;
    size_t ticks;  // positions placed; the move ends on the tick after the last
  } cases[] = {
      {10, {0, 300}, 29},
      {1, {0, 300}, 299},
      {10, {-300, 0}, 29},
      {1, {300, 120}, 299},
      {3, {0, 300}, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inc);
    EXPECT_EQ(walk({0, 0}, c.to, c.inc).size(), c.ticks);
  }
}

TEST(PointerPath, NoMoveWhenAlreadyThere) { EXPECT_TRUE(walk({5, 5}, {5, 5}, 3).empty()); }

}  // namespace
