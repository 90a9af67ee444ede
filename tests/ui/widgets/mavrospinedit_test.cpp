/*
 * Tests the spin edit first as a bare widget, comparing the text it shows with the number it reads
 * back. Later tests put it in a TestWindow and send simulated key and mouse events, covering
 * filtering, stepping, focus loss and carrying into a linked spin edit. Where a test has a table,
 * each row gets new widgets, so no state carries over.
 */
#include "ui/widgets/mavrospinedit.h"

#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "common/recordingprompt.h"
#include "ui/widgets/editorfixtures.h"

// The value is written last, once limits and format are set. A value beyond a limit becomes that
// limit: 120 with maximum 99 shows "99". Padding counts digits only, so -7 shows "-007".
TEST(MavroSpinEdit, WrittenValuesAreLimitedAndFormatted) {
  const struct {
    int min, max, leadingZeros;
    bool hex, useDefault;
    int written;
    const char* shown;
    int readBack;
  } cases[] = {
      {0, 99, 2, false, false, 5, "05", 5},
      {0, 99, 2, false, false, 120, "99", 99},
      {0, 99, 2, false, false, -3, "00", 0},
      {-50, 50, 3, false, false, -7, "-007", -7},
      {1, 1, 0, false, false, 7, "1", 1},
      {1, 1, 0, false, false, -7, "1", 1},
      {0, 65535, 4, true, false, 255, "00FF", 255},
      {0, 0xFFFFF, 0, true, false, 0xABCDE, "ABCDE", 0xABCDE},
      {1, 10, 0, false, true, 0, "0", 0},  // the default text "0" reads back as 1 - 1
      {1, 10, 0, false, true, -5, "0", 0},
      {1, 10, 0, false, true, 4, "4", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TMavroSpinEdit spin;
    spin.setMinValue(c.min);
    spin.setMaxValue(c.max);
    spin.setShowHex(c.hex);
    spin.setLeadingZeros(c.leadingZeros);
    // With default text on, a value below the minimum shows that text instead of the minimum: -5
    // with minimum 1 shows "0".
    spin.setUseDefaultText(c.useDefault);
    spin.setDefaultText("0");
    spin.setValue(c.written);
    EXPECT_EQ(spin.text(), c.shown);
    EXPECT_EQ(spin.Value(), c.readBack);
  }
}

// Value() does not apply the limits to text set directly: "+12" gives 12 although the minimum is
// 16. Unreadable text gives 0 in decimal mode, while "G1" in hex gives 16, the minimum.
TEST(MavroSpinEdit, TextsThatDoNotReadGiveTheirModesDefault) {
  const struct {
    bool hex;
    const char* text;
    int value;
  } cases[] = {
      {false, "-", 0}, {false, "", 0}, {false, "+12", 12}, {true, "G1", 16}, {true, "ff", 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TMavroSpinEdit spin;
    spin.setMinValue(16);
    spin.setMaxValue(4096);
    spin.setShowHex(c.hex);
    spin.setText(c.text);
    EXPECT_EQ(spin.Value(), c.value);
  }
}

TEST(MavroSpinEdit, SwitchingHexOrZerosReformatsTheValue) {
  TMavroSpinEdit spin;
  spin.setMaxValue(1000);
  spin.setValue(200);
  // 200 is 0xC8. The padding width outlives the change of base: four digits give "00C8", then
  // "0200".
  spin.setShowHex(true);
  EXPECT_EQ(spin.text(), "C8");
  spin.setLeadingZeros(4);
  EXPECT_EQ(spin.text(), "00C8");
  spin.setShowHex(false);
  EXPECT_EQ(spin.text(), "0200");
}

// Each refused character beeps once and the others still go in: "1aGf" in hex loses only the G.
// With the editor disabled, both digits of "12" are refused.
TEST(MavroSpinEdit, TypingIsFilteredByModeAndEditorEnabled) {
  const struct {
    bool hex;
    bool editorEnabled;
    const char* typed;
    const char* shown;
    int beeps;
  } cases[] = {
      {true, true, "1aGf", "1af", 1},
      {false, true, "-1x2", "-12", 1},
      {false, false, "12", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    PromptRecorder prompt;
    TestWindow host;
    auto* spin = new TMavroSpinEdit(&host.window);
    spin->setMaxValue(100000);
    spin->setShowHex(c.hex);
    spin->setEditorEnabled(c.editorEnabled);
    ASSERT_TRUE(host.open(spin));
    spin->clear();
    QTest::keyClicks(spin, c.typed);
    EXPECT_EQ(spin->text(), c.shown);
    EXPECT_EQ(prompt.beeps, c.beeps);
  }
}

TEST(MavroSpinEdit, ArrowsAndButtonsStepEvenWhenTypingIsOff) {
  PromptRecorder prompt;
  TestWindow host;
  auto* spin = new TMavroSpinEdit(&host.window);
  spin->setMaxValue(10);
  spin->setIncrement(2);
  spin->setEditorEnabled(false);
  ASSERT_TRUE(host.open(spin));
  QTest::keyClick(spin, Qt::Key_Up);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->text(), "4");
  QTest::keyClick(spin, Qt::Key_Down);
  EXPECT_EQ(spin->text(), "2");
  // Only Backspace beeps, not Delete; the count at the end of the test relies on that.
  QTest::keyClick(spin, Qt::Key_Backspace);
  QTest::keyClick(spin, Qt::Key_Delete);
  EXPECT_EQ(spin->text(), "2");
  QTest::mouseClick(spin->Button()->upButton(), Qt::LeftButton);
  EXPECT_EQ(spin->text(), "4");
  QTest::mouseClick(spin->Button()->downButton(), Qt::LeftButton);
  QTest::mouseClick(spin->Button()->downButton(), Qt::LeftButton);
  // From 4 in steps of 2, the second click reaches 0 and the third must stay there silently.
  QTest::mouseClick(spin->Button()->downButton(), Qt::LeftButton);
  EXPECT_EQ(spin->text(), "0");

  spin->setReadOnly(true);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->text(), "0");
  EXPECT_EQ(prompt.beeps, 2);  // Backspace and the read-only step
}

TEST(MavroSpinEdit, LeavingBringsTheTextWithinLimitsAndPadsIt) {
  const struct {
    const char* typed;
    bool useDefault;
    const char* shown;
  } cases[] = {
      {"120", false, "99"}, {"5", false, "05"}, {"07", false, "07"}, {"-4", true, "--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TestWindow host;
    auto* spin = new TMavroSpinEdit(&host.window);
    spin->setMinValue(1);
    spin->setMaxValue(99);
    spin->setLeadingZeros(2);
    spin->setUseDefaultText(c.useDefault);
    spin->setDefaultText("--");
    ASSERT_TRUE(host.open(spin));
    spin->clear();
    QTest::keyClicks(spin, c.typed);
    // Checked after leaving: 120 drops to 99, 5 gains its zero, and -4, below the minimum of 1,
    // becomes the default text.
    host.leave();
    EXPECT_EQ(spin->text(), c.shown);
  }
}

// Stepping past a limit wraps the minutes and moves the hours by one, so 10:59 becomes 11:00. With
// the hours at their own limit, neither changes.
TEST(MavroSpinEdit, CarriesAndBorrowsThroughTheLinkedSpinEdit) {
  const struct {
    int hours, minutes;
    Qt::Key key;
    const char* shown;  // hours:minutes afterwards
  } cases[] = {
      {10, 59, Qt::Key_Up, "11:00"},
      {22, 59, Qt::Key_Up, "23:00"},
      {23, 59, Qt::Key_Up, "23:59"},  // no hour left to carry into
      {5, 0, Qt::Key_Down, "04:59"},
      {0, 0, Qt::Key_Down, "00:00"},
      {1, 0, Qt::Key_Down, "00:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TestWindow host;
    auto* hours = new TMavroSpinEdit(&host.window);
    auto* minutes = new TMavroSpinEdit(&host.window);
    for (TMavroSpinEdit* spin : {hours, minutes}) spin->setLeadingZeros(2);
    hours->setMaxValue(23);
    minutes->setMaxValue(59);
    minutes->setLinkSpinUpper(hours);
    hours->setValue(c.hours);
    minutes->setValue(c.minutes);
    ASSERT_TRUE(host.open(minutes));
    QTest::keyClick(minutes, c.key);
    EXPECT_EQ(hours->text() + ":" + minutes->text(), c.shown);
  }
  TMavroSpinEdit spin;
  QLineEdit plain;
  spin.setLinkSpinUpper(&plain);
  EXPECT_EQ(spin.LinkSpinUpper(), nullptr);
}

TEST(MavroSpinEdit, HeldButtonRepeatsFasterAndFaster) {
  TRepeatIntervals intervals;
  std::vector<int> seen{TRepeatIntervals::kFirst};
  // After kFirst come 34 more intervals: 32 fall from 100 to 7 in steps of 3, then 4 appears
  // twice, showing that it shrinks no further.
  for (int i = 0; i < 34; ++i) seen.push_back(intervals.next());
  std::vector<int> expected{170};
  for (int ms = 100; ms >= 7; ms -= 3) expected.push_back(ms);
  expected.insert(expected.end(), {4, 4});
  EXPECT_EQ(seen, expected);
}

TEST(MavroSpinEdit, HeldButtonKeepsClicking) {
  TestWindow host;
  auto* spin = new TMavroSpinEdit(&host.window);
  spin->setMaxValue(1000);
  ASSERT_TRUE(host.open(spin));
  TMyTimerSpeedButton* up = spin->Button()->upButton();
  QTest::mousePress(up, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(spin->Value() >= 3, 3000);
  QTest::mouseRelease(up, Qt::LeftButton);
  const int afterRelease = spin->Value();
  // 300 ms is longer than the first interval of 170, so a repeat still running after the release
  // would change the value.
  QTest::qWait(300);
  EXPECT_EQ(spin->Value(), afterRelease);
}
