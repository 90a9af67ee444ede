#include "model/panels/vexo/relationevents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RelationEvents, LoopEventsFollowTheLoopCountAndSelection) {
  const std::vector<int> panelWide{43, 46, 47, 53, 54, 59, 60, 61, 62, 63, 64, 65};
  struct Case {
    int loops;
    std::vector<int> selected;
    std::vector<int> loopEvents;
  };
  const Case cases[] = {
      {1, {1, 2, 3, 4}, {5}},  // loops beyond the panel's count are never offered
      {2, {1, 2}, {5, 15}},
      {2, {1}, {5}},  // an unselected loop drops its event
      {4, {1, 2, 3, 4}, {5, 15, 25, 35}},
      {4, {2, 4}, {15, 35}},
      {6, {1, 2, 3, 4, 5, 6}, {5, 15, 25, 35}},  // loops 5 and 6 have no such event
      {2, {}, {}},
  };
  for (const Case& c : cases) {
    auto selected = [&](int loop) {
      return std::find(c.selected.begin(), c.selected.end(), loop) != c.selected.end();
    };
    std::vector<int> expected = c.loopEvents;
    expected.insert(expected.end(), panelWide.begin(), panelWide.end());
    EXPECT_EQ(OfferedRelationEvents(c.loops, selected), expected) << "loops " << c.loops;
  }
}

}  // namespace
