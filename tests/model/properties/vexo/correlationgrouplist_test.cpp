/*
 * Checks how a string of ones and zeros becomes a comma-separated list of the 1-based positions of
 * its ones, and how a long list is broken into lines.
 */
#include "model/properties/vexo/correlationgrouplist.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(CorrelationGroupList, ListsTheGroupsOfTheOnes) {
  const struct {
    const char* value;
    const char* list;
  } cases[] = {
      {"10001", "1,5"},
      {"", ""},
      {"0000", ""},
      {"01", "2"},
      {"1x1", "1,3"},  // only a "1" counts
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetCorrelationGroupList(QString::fromLatin1(c.value)), QString::fromLatin1(c.list))
        << c.value;
}

TEST(CorrelationGroupList, LongListBreaksAfterCommasWithinSeventyFiveCharacters) {
  // The numbers 1 to 199 take 9 + 180 + 300 = 489 digits and 198 commas, 687 characters in all, so
  // the list must break.
  const QString all(199, u'1');
  const QString list = GetCorrelationGroupList(all);
  const QStringList lines = list.split(QStringLiteral("\r\n"));
  ASSERT_GT(lines.size(), 1);
  QStringList numbers;
  for (int i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 75) << "line " << i;
    if (i + 1 < lines.size()) {
      EXPECT_TRUE(lines[i].endsWith(u',')) << "line " << i;
      // A line is full: the next number would not have fitted with its comma.
      EXPECT_GT(lines[i].size() + lines[i + 1].section(u',', 0, 0).size() + 1, 75);
    }
    // Each line but the last ends in a comma, which would otherwise add an empty entry.
    numbers += lines[i].split(u',', Qt::SkipEmptyParts);
  }
  ASSERT_EQ(numbers.size(), 199);
  for (int n = 1; n <= 199; ++n) EXPECT_EQ(numbers[n - 1], QString::number(n));
  EXPECT_FALSE(list.contains(QStringLiteral("\r\n\r\n")));
}
