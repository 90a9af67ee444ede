/*
 * Checks the functions that turn stored numbers into the text of the difference report: bit sets
 * become lists of group, zone or account numbers, and long lists are split over two lines.
 */
#include <gtest/gtest.h>

#include "reports/vexodiff/difftexts.h"

namespace {

TEST(DiffTexts, CorrelationListsWriteRunsAsRanges) {
  // The lowest bit is group 1: D7 is 1101 0111, so bits 0-2, 4, 6 and 7 give 1-3,5,7-8.
  struct Case {
    const char* hex;
    const char* text;
  } cases[] = {
      {"80FFF", "1-12,20"},  // groups 1 to 12 and 20
      {"D7", "1-3,5,7-8"},   // groups 1, 2, 3, 5, 7, 8
      {"8", "4"},
      {"0", ""},
      {"", ""},
      {"5", "1,3"},
  };
  for (const Case& c : cases) EXPECT_EQ(CorrelationListText(c.hex), c.text) << c.hex;
}

TEST(DiffTexts, LongListsBreakAfterTheLastCommaWithinThirtyCharacters) {
  // Every second group from 1: "1,3,5,...".
  QString hex;
  // Ten 5s set the odd groups 1 to 39, a list of 54 characters; the first line ends at "21,", 28
  // characters long.
  for (int digit = 0; digit < 10; ++digit) hex += "5";
  const QString list = CorrelationListText(hex);
  ASSERT_GT(list.size(), 30);
  const QString first = FirstLine(list), second = SecondLine(list);
  EXPECT_LE(first.size(), 30);
  EXPECT_TRUE(first.endsWith(','));
  EXPECT_EQ(first + second, list);
  EXPECT_FALSE(second.startsWith(','));
  EXPECT_EQ(FirstLine("1-3,5"), "1-3,5");
  EXPECT_EQ(SecondLine("1-3,5"), "");
  // A text without a comma breaks at the width.
  EXPECT_EQ(FirstLine(QString(35, 'x')), QString(30, 'x'));
  EXPECT_EQ(SecondLine(QString(35, 'x')), QString(5, 'x'));
}

TEST(DiffTexts, ZonesAreListedWithoutRangesOnTwoLines) {
  EXPECT_EQ(ZoneListText(1, 16, "5"), "1,3");
  EXPECT_EQ(ZoneListText(1, 16, "4"), "3");
  // Decimal 131077 has bits 0, 2 and 17 set: zones 1, 3 and 18, divided between the two ranges.
  const QString zones1318 = QString::number(1 + 4 + (1 << 17));
  EXPECT_EQ(ZoneListText(1, 16, zones1318), "1,3");
  EXPECT_EQ(ZoneListText(17, 32, zones1318), "18");
  EXPECT_EQ(ZoneListText(17, 32, "2147483648"), "32");  // beyond 32-bit numbers
  EXPECT_EQ(ZoneListText(1, 16, "seven"), "");
}

TEST(DiffTexts, IPAccountValuesPrintAsTheirAccounts) {
  // Accounts count from the top bit of a byte: 160 is 128 + 32, accounts 1 and 3.
  EXPECT_EQ(IPAccountText("160"), "1,3");
  EXPECT_EQ(IPAccountText("0"), "None");
  EXPECT_EQ(IPAccountText("300"), "300");
  EXPECT_EQ(IPAccountText("Account_1"), "Account 1");
  EXPECT_EQ(IPAccountText(""), "");
}

}  // namespace
