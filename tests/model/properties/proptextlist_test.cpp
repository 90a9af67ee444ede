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

// Putting a block of prepared texts leaves what putting them one by one leaves: a key the list
// holds under another spelling is replaced in place, a key twice in the block ends with its
// last text and its first place, a key the list holds twice has its first entry replaced, and
// the list the block went into was a copy whose original stays as it was.
TEST(PropTextList, PuttingAPreparedBlockEqualsPuttingEachText) {
  TPropTextList start;
  start.put("Model-Drosk_PS", "PS", false);
  start.put("Device_Type-dtSmoke", "Smoke", true);
  start.append({"device_type-DTHEAT", "Heat", false});
  start.append({"Device_Type-dtHeat", "Heat again", false});
  const std::vector<TPropTextList::Prepared> block = {
      {NoCaseKey{"DEVICE_TYPE-DTSMOKE"}, "Photo", false},
      {NoCaseKey{"Operation-dtSmoke"}, "Photo", false},
      {NoCaseKey{"Device_Type-dtHeat"}, "Thermal", true},
      {NoCaseKey{"Device_Type-dtPull"}, "Pull", false},
      {NoCaseKey{"device_type-dtpull"}, "Manual pull", true},
      {NoCaseKey{"Operation-dtPull"}, "Pull", false},
  };

  TPropTextList each = start;
  for (const auto& text : block) each.put(text.key.text(), text.text, text.translate);
  TPropTextList all = start;
  all.putAll(block);

  const auto entries = [](const TPropTextList& list) {
    QStringList out;
    for (const auto& entry : list)
      out << entry.key + u'=' + entry.text + (entry.translate ? QStringLiteral("*") : QString());
    return out;
  };
  EXPECT_EQ(entries(all), entries(each));
  EXPECT_EQ(entries(all), (QStringList{"Model-Drosk_PS=PS", "DEVICE_TYPE-DTSMOKE=Photo",
                                       "Device_Type-dtHeat=Thermal*", "Device_Type-dtHeat=Heat again",
                                       "Operation-dtSmoke=Photo", "device_type-dtpull=Manual pull*",
                                       "Operation-dtPull=Pull"}));
  for (const char* key : {"device_type-dtsmoke", "DEVICE_TYPE-DTHEAT", "Device_Type-DTPULL",
                          "operation-dtpull", "Model-drosk_ps", "Operation-dtHeat"}) {
    const auto* found = all.find(key);
    const auto* expected = each.find(key);
    ASSERT_EQ(found == nullptr, expected == nullptr) << key;
    if (found) {
      EXPECT_EQ(found - &all[0], expected - &each[0]) << key;
    }
  }
  EXPECT_EQ(entries(start), (QStringList{"Model-Drosk_PS=PS", "Device_Type-dtSmoke=Smoke*",
                                         "device_type-DTHEAT=Heat",
                                         "Device_Type-dtHeat=Heat again"}));
  EXPECT_EQ(start.find("Device_Type-dtPull"), nullptr);
}

}  // namespace
