/*
 * Drives the daylight saving form as a user would and checks what reaches the objects it edits.
 * The fixture gives it three dialers, each with an owner that records the values written, and a
 * recorder that catches its messages. The form shows the first dialer's rule; entries are checked
 * while typing or when left, and OK writes the whole rule into each dialer. The tests cover
 * refusals at each of these points and what is left in the entries and objects afterwards.
 */
#include "ui/widgets/daylightsavingform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <memory>

#include "common/recordingprompt.h"
#include "model/properties/conv/propkorr.h"
#include "ui/widgets/editorfixtures.h"

namespace {

// In the order in which the form writes the fields: one test compares the owner's record of writes
// with a list in this order.
const QStringList kRuleNames = {"DST_ADjustment",    "DST_Start_Month",   "DST_End_Month",
                                "DST_Start_Week",    "DST_End_Week",      "DST_Start_Weekday",
                                "DST_End_Weekday",   "DST_Start_Hour",    "DST_End_Hour"};

// Three dialers; the first one's rule starts on the second Monday of March at 3 and ends on the
// last Sunday of November at 1, with 30 minutes.
struct Dialers {
  Dialers() {
    for (int i = 0; i < 3; ++i) {
      objects[i].setObjectName(QStringLiteral("Dialer_%1").arg(i + 1));
      objects[i].ConnectOwner(&documents[i]);
      list << &objects[i];
    }
    TPropKorrDialer& first = objects[0];
    first.setDST_ADjustment(30);
    first.setDST_Start_Month(TMonth::March);
    first.setDST_Start_Week(TDSTWeek::Second);
    first.setDST_Start_Weekday(TWeekDay::Monday);
    first.setDST_Start_Hour(3);
    // The end week and weekday are not set here: a new dialer already holds Last and Sunday.
    first.setDST_End_Month(TMonth::November);
    first.setDST_End_Hour(1);
    // Drops the writes made by this set-up, so that the tests see only those of the form.
    documents[0].writes.clear();
    form.CompList = list;
    form.show();
    form.activateWindow();
    // Without an active window the entries would not gain and lose the focus, and leaving one
    // would check nothing.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  QStringList rule(int i) {
    QStringList values;
    for (const QString& name : kRuleNames) values << objects[i].GetPropValue(name);
    return values;
  }
  // Types into an entry and leaves it.
  void enter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // Needed for an empty `text`: no key would be typed then, and the selected old text would
    // stay.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    form.edDSTAdjustment->setFocus();
    // An entry cannot be left for itself, so the adjustment entry hands the focus to another one.
    if (edit == form.edDSTAdjustment) form.edDSTEndHour->setFocus();
  }

  PromptRecorder prompt;
  std::array<TPropKorrDialer, 3> objects;
  std::array<TestDocument, 3> documents;
  QList<TPropBase*> list;
  // Declared last and so destroyed first, while the dialers in its list still exist.
  TFormDaylightSaving form;
};

}  // namespace

TEST(DaylightSavingForm, ShowsTheFirstRuleAndWritesItIntoEveryObject) {
  Dialers dialers;
  TFormDaylightSaving& form = dialers.form;
  EXPECT_EQ(form.windowTitle(), "Daylight Saving Time Settings");
  EXPECT_EQ(form.cbDSTStartMonth->currentText(), "March");
  EXPECT_EQ(form.cbDSTStartWeek->currentText(), "Second");
  EXPECT_EQ(form.cbDSTStartDay->currentText(), "Monday");
  EXPECT_EQ(form.cbDSTEndMonth->currentText(), "November");
  EXPECT_EQ(form.cbDSTEndWeek->currentIndex(), 4);  // "Last", as stored
  EXPECT_EQ(form.edDSTAdjustment->text(), "30");
  EXPECT_EQ(form.edDSTStartHour->text(), "3");
  EXPECT_EQ(form.edDSTEndHour->text(), "1");

  // Positions count from 0, so 6 is Saturday.
  form.cbDSTEndDay->setCurrentIndex(6);
  QTest::mouseClick(form.BitBtnOk, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const QStringList expected = {"30",   "March",  "November", "Second", "Last",
                                "Monday", "Saturday", "3",      "1"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialers.rule(i), expected) << i;
  // In the order of the fields, as each owner saw them.
  EXPECT_EQ(dialers.documents[2].writes, expected);
  EXPECT_TRUE(dialers.prompt.shown.isEmpty());
}

TEST(DaylightSavingForm, RefusesAnAdjustmentAboveTheMaximumOrEmpty) {
  Dialers dialers;
  TFormDaylightSaving& form = dialers.form;
  form.edDSTAdjustment->setFocus();
  form.edDSTAdjustment->selectAll();
  // The entry is not left here, so the message has to come from typing: 3 and 30 pass, 300 is
  // above 255.
  QTest::keyClicks(form.edDSTAdjustment, "300");
  EXPECT_EQ(dialers.prompt.shown, QStringList{"Adjustment value must be from 0 to 255"});
  EXPECT_EQ(form.edDSTAdjustment->text(), "30");

  dialers.enter(form.edDSTAdjustment, "45");
  EXPECT_EQ(dialers.prompt.shown.size(), 1);
  dialers.enter(form.edDSTAdjustment, "");
  EXPECT_EQ(dialers.prompt.shown.last(), "Adjustment Time Should not be empty.");
  // Back to the loaded 30, not to the 45 accepted just before.
  EXPECT_EQ(form.edDSTAdjustment->text(), "30");

  // One beep for each character refused.
  QTest::keyClicks(form.edDSTAdjustment, "x-");
  EXPECT_EQ(dialers.prompt.beeps, 2);
  EXPECT_EQ(form.edDSTAdjustment->text(), "30");
}

TEST(DaylightSavingForm, RefusedHourBringsBackTheLoadedHoursAndKeepsOtherChoices) {
  for (const char* typed : {"24", ""}) {
    SCOPED_TRACE(typed);
    Dialers dialers;
    TFormDaylightSaving& form = dialers.form;
    form.cbDSTStartMonth->setCurrentIndex(5);  // June, not yet confirmed
    // Accepted when left, yet the refusal of the start hour below takes it back to 1 as well.
    dialers.enter(form.edDSTEndHour, "4");
    dialers.enter(form.edDSTStartHour, typed);
    EXPECT_EQ(dialers.prompt.shown, QStringList{"Hour must be between 0 and 23"});
    EXPECT_EQ(form.edDSTStartHour->text(), "3");
    EXPECT_EQ(form.edDSTEndHour->text(), "1");
    EXPECT_EQ(form.cbDSTStartMonth->currentText(), "June");
  }
}

TEST(DaylightSavingForm, OkDoesNotWriteAnHourThatWasNeverLeft) {
  Dialers dialers;
  TFormDaylightSaving& form = dialers.form;
  // Changed without the focus leaving the entry, so only the check made by OK itself can stop the
  // 99.
  form.edDSTStartHour->setText("99");
  form.BitBtnOkClick();
  EXPECT_EQ(dialers.prompt.shown, QStringList{"Hour must be between 0 and 23"});
  EXPECT_NE(form.result(), QDialog::Accepted);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(dialers.documents[i].writes.isEmpty()) << i;
}

TEST(DaylightSavingForm, AnObjectRefusingAValueKeepsItsWholeRule) {
  Dialers dialers;
  TFormDaylightSaving& form = dialers.form;
  const QStringList before = dialers.rule(1);
  // The 5 comes eighth of the nine values written, so the dialer has been given seven new ones
  // when its owner refuses. An unchanged rule means that those were taken back too.
  dialers.documents[1].refuses = [](const QString& value) { return value == "5"; };
  dialers.enter(form.edDSTStartHour, "5");
  form.BitBtnOkClick();
  EXPECT_EQ(dialers.rule(1), before);
  const QStringList written = {"30",     "March",  "November", "Second", "Last",
                               "Monday", "Sunday", "5",        "1"};
  EXPECT_EQ(dialers.rule(0), written);
  EXPECT_EQ(dialers.rule(2), written);
  // One message, naming the dialer that refused; the other two got the new rule all the same.
  ASSERT_EQ(dialers.prompt.shown.size(), 1);
  EXPECT_TRUE(dialers.prompt.shown[0].startsWith("Dialer_2: ")) << dialers.prompt.shown[0].toStdString();
  EXPECT_EQ(dialers.prompt.kinds[0], Prompt::Kind::Error);
}

TEST(ConvDaylightSaving, ConvertsValueNamesAndPositions) {
  // Names are matched in any case: "last" finds Last, the fifth week, at 4.
  EXPECT_EQ(TConvDaylightSaving::Ordinal("Week", "last"), 4);
  EXPECT_EQ(TConvDaylightSaving::Ordinal("Month", "December"), 11);
  EXPECT_EQ(TConvDaylightSaving::ValueName("Day", 6), "Saturday");
  EXPECT_THROW(TConvDaylightSaving::Ordinal("Day", "Funday"), QuenbyError);
}
