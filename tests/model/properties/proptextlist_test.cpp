#include <gtest/gtest.h>

#include "model/properties/proptextlist.h"

namespace {

QStringList keysOf(const TPropTextList& list) {
  QStringList keys;
  for (const auto& entry : list) keys << entry.key + u'=' + entry.text;
  return keys;
}

// The list answers what a search from its front, comparing keys ignoring case, answers, and
// keeps its entries in the order they came, whatever was put, appended, overlaid or removed.
TEST(PropTextList, AnswersTheFirstEntryOfAKeyIgnoringCaseAndKeepsTheOrder) {
  TPropTextList list;
  list.put("Zone-Alarm", "Alarm", true);
  list.put("Zone-Trouble", "Trouble", false);
  list.put("ZONE-ALARM", "Fire", false);  // replaces, in place, under the new spelling
  EXPECT_EQ(keysOf(list), (QStringList{"ZONE-ALARM=Fire", "Zone-Trouble=Trouble"}));
  ASSERT_TRUE(list.find("zone-alarm"));
  EXPECT_EQ(list.find("zone-alarm")->text, "Fire");
  EXPECT_FALSE(list.find("zone-alarm")->translate);
  EXPECT_FALSE(list.find("Zone-Alarm "));
  EXPECT_FALSE(list.find("Zone-"));

  // Letters beyond ASCII compare ignoring case too.
  list.put(QString::fromUtf8("Text-\u00c9t\u00c9"), "summer", false);
  list.put(QString::fromUtf8("Text-\u03a3"), "sigma", false);
  EXPECT_EQ(list.find(QString::fromUtf8("TEXT-\u00e9t\u00e9"))->text, "summer");
  EXPECT_EQ(list.find(QString::fromUtf8("text-\u03c3"))->text, "sigma");

  // An appended duplicate stays behind the first, which answers until it is removed.
  list.append({"zone-trouble", "second", false});
  EXPECT_EQ(list.size(), 5);
  EXPECT_EQ(list.find("Zone-Trouble")->text, "Trouble");
  list.removeIf([](const TPropTextList::Text& entry) { return entry.text == "Trouble"; });
  EXPECT_EQ(list.find("Zone-Trouble")->text, "second");
  list.put("ZONE-TROUBLE", "third", false);
  EXPECT_EQ(list.size(), 4);
  EXPECT_EQ(list[3].key, "ZONE-TROUBLE");
}

TEST(PropTextList, OverlayTakesPositionsThenPutsOrAppendsTheRest) {
  TPropTextList mine;
  mine.put("A-1", "a1", false);
  mine.put("B-1", "b1", false);
  mine.put("C-1", "c1", false);
  TPropTextList from;
  from.put("X-1", "x1", false);  // takes position 0: A-1 is no more
  from.put("C-1", "c1 again", false);
  TPropTextList longer;
  for (const char* key : {"A-1", "B-1", "C-1", "b-1"}) longer.append({key, "new", false});

  TPropTextList appended = mine;
  appended.overlay(from, false);
  EXPECT_EQ(keysOf(appended), (QStringList{"X-1=x1", "C-1=c1 again", "C-1=c1"}));
  EXPECT_FALSE(appended.find("A-1"));
  EXPECT_EQ(appended.find("c-1")->text, "c1 again");
  EXPECT_EQ(appended.find("X-1")->text, "x1");

  TPropTextList put = mine;
  put.overlay(longer, true);  // the fourth, "b-1", replaces the entry of its key
  EXPECT_EQ(keysOf(put), (QStringList{"A-1=new", "b-1=new", "C-1=new"}));
  TPropTextList kept = mine;
  kept.overlay(longer, false);  // appended as it stands
  EXPECT_EQ(kept.size(), 4);
  EXPECT_EQ(kept.find("B-1"), &kept[1]);
}

}  // namespace
