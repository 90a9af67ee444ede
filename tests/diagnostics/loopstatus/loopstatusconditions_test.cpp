// The conditions of the Loop Status page without the window: when a condition set in the newest
// status began, which conditions are listed, and the layouts' own bits.
#include "diagnostics/diagnosticsfixture.h"
#include "diagnostics/loopstatus/loopstatusconditions.h"

namespace {

// A history newest first, one status per text: '1' where B1 bit 0 is set.
std::vector<TLoopStatusRecord> history(const char* bits) {
  std::vector<TLoopStatusRecord> records;
  for (const char* c = bits; *c; ++c) {
    TLoopStatusRecord record{};
    record[0] = *c == '1' ? 0x01 : 0x00;
    records.push_back(record);
  }
  return records;
}

TEST(LoopStatusOnset, IsTheOldestStatusOfTheNewestRunThatHasTheBitSet) {
  struct Case {
    const char* bits;  // newest first
    int onset;
  };
  const Case cases[] = {
      {"1110", 2},   // set in the three newest, clear in the fourth: the third newest
      {"1111", 3},   // set in all: the oldest
      {"1", 0},      // a single status
      {"10", 0},     // just set
      {"11011", 1},  // an earlier run does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(LoopStatusOnsetIndex(history(c.bits), 0, 0), c.onset);
  }
  // Another bit of the same byte is not looked at.
  std::vector<TLoopStatusRecord> other = history("1110");
  other[3][0] = 0x02;
  EXPECT_EQ(LoopStatusOnsetIndex(other, 0, 0), 2);
  EXPECT_EQ(LoopStatusOnsetIndex(other, 0, 1), 0);
}

TEST(LoopStatusOnset, LooksNoFurtherThanTheStatusesAHistoryKeeps) {
  std::vector<TLoopStatusRecord> records = history("1");
  records.resize(2003, records.front());
  records[2001][0] = 0;  // clear only beyond the 2001 statuses a history keeps
  EXPECT_EQ(LoopStatusOnsetIndex(records, 0, 0), 2000);  // the oldest looked at
  records[2000][0] = 0;
  EXPECT_EQ(LoopStatusOnsetIndex(records, 0, 0), 1999);
  EXPECT_EQ(LoopStatusOnsetIndex({}, 0, 0), -1);
}

// A condition of loop 2, 3 or 4 is listed only while that loop is there: a panel of one loop
// that reports its missing loops' cards not communicating lists none of them.
TEST(LoopStatusConditions, ALoopsConditionNeedsThatLoop) {
  using Loops = std::array<bool, 3>;
  const Loops none{}, second{true, false, false}, fourth{false, false, true};
  struct Case {
    int loop;
    Loops present;
    bool listed;
  };
  const Case cases[] = {
      {0, none, true},     {1, none, true},    {-1, none, true},  {2, none, false},
      {3, none, false},    {4, none, false},   {2, second, true}, {3, second, false},
      {4, second, false},  {4, fourth, true},  {3, fourth, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " loops there " << c.present[0]
                                    << c.present[1] << c.present[2]);
    EXPECT_EQ(LoopStatusConditionListed(c.loop, c.present), c.listed);
  }
}

class LoopStatusConditionRows : public DiagnosticsFixture {};

TEST_F(LoopStatusConditionRows, ComeFromTheLookupOrSayItLacksTheId) {
  TPanelStatus& status = atVersion(18);
  const std::array<bool, 3> allLoops{true, true, true}, oneLoop{};
  std::optional<TLoopStatusHistoryRow> row = LoopStatusConditionRow(status, 64, "then", allLoops);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->caption, "Fault");
  EXPECT_EQ(row->subItems, QStringList({"Loop4", "Lim card is not communicating", "then"}));
  EXPECT_EQ(row->imageIndex, 4);
  EXPECT_FALSE(LoopStatusConditionRow(status, 64, "then", oneLoop));

  row = LoopStatusConditionRow(status, 500, "then", oneLoop);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, 500);
  EXPECT_EQ(row->caption, "Lookup not found");
  EXPECT_TRUE(row->subItems.isEmpty());
  EXPECT_EQ(row->imageIndex, -1);
}

TEST_F(LoopStatusConditionRows, TheLayoutNamesItsMappingEnabledAndLoopBits) {
  atVersion(17);
  EXPECT_EQ(LoopStatusByteCount(), 8);
  EXPECT_EQ(MappingEnabledLoop(10), 1);
  EXPECT_EQ(MappingEnabledLoop(11), 2);
  EXPECT_EQ(MappingEnabledLoop(33), 0);
  TLoopStatusRecord status{};
  status[7] = 0x08;
  status[15] = 0x70;
  EXPECT_EQ(LoopsAvailableIn(status), (std::array<bool, 3>{true, false, false}));

  atVersion(18);
  EXPECT_EQ(LoopStatusByteCount(), 21);
  EXPECT_EQ(MappingEnabledLoop(10), 0);
  for (int loop = 1; loop <= 4; ++loop) EXPECT_EQ(MappingEnabledLoop(32 + loop), loop);
  status = {};
  status[15] = 0x50;
  EXPECT_EQ(LoopsAvailableIn(status), (std::array<bool, 3>{true, false, true}));
}

}  // namespace
