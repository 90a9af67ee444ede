/*
 * Checks that text or date editors bound to the Description of two objects write each edit to both
 * of them and that Escape takes the edit back. A fixture fills the objects, binds the editor and
 * shows it in a window; the tests then send keys or set a date and compare the editor with the
 * stored texts. Nothing is bound until the fixture's open() runs, so handlers and refusals are set
 * before it. Two tests use editors without a window, for text conversion and for values that can't
 * be bound.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "common/recordingprompt.h"
#include "ui/widgets/editorfixtures.h"
#include "ui/widgets/propdatetimepicker.h"
#include "ui/widgets/propmaskeditor.h"

namespace {

// Two objects with owners and an editor of kind E over their Description in a shown window.
template <class E>
struct TextSheet {
  TextSheet(const QString& firstValue, const QString& secondValue) {
    first.setDescription(firstValue);
    second.setDescription(secondValue);
    first.ConnectOwner(&firstDocument);
    second.ConnectOwner(&secondDocument);
    editor = new E(&host.window);
    editor->resize(150, 20);
  }
  bool open() {
    editor->AddProps(objects, "Description");
    return host.open(editor);
  }
  QStringList values() { return {first.Description(), second.Description()}; }

  PromptRecorder prompt;
  TestWindow host;
  TPropEditorTestItem first, second;
  TestDocument firstDocument, secondDocument;
  // The order matters: with differing values the editor starts from the first object's text, and
  // the tests expect that text.
  TPropList objects{&first, &second};
  E* editor;
};

}  // namespace

TEST(PropPhoneEditor, StoresTheNumberWithItsLiterals) {
  TextSheet<TPropPhoneEditor> sheet("(212)555-0000", "");
  ASSERT_TRUE(sheet.open());
  EXPECT_EQ(sheet.editor->displayText(), "(212)555-0000");
  EXPECT_EQ(sheet.editor->OldValue, "(212)555-0000");

  sheet.editor->selectAll();
  QTest::keyClick(sheet.editor, Qt::Key_Delete);
  // The cursor must be at the start of the emptied mask, so that the ten digits fill it from the
  // first place and skip the literals.
  sheet.editor->home(false);
  QTest::keyClicks(sheet.editor, "5551234567");
  EXPECT_EQ(sheet.values(), QStringList({"(555)123-4567", "(555)123-4567"}));

  QTest::keyClick(sheet.editor, Qt::Key_Escape);
  EXPECT_EQ(sheet.editor->displayText(), "(212)555-0000");
  // The second object, empty before, also ends with the first one's number: Escape here writes a
  // single old text to both.
  EXPECT_EQ(sheet.values(), QStringList({"(212)555-0000", "(212)555-0000"}));
}

TEST(PropPhoneEditor, ShowsAndStoresPartialNumbers) {
  // A blank place shows as an underscore but is stored as a space, so 5551234 comes back with
  // three trailing spaces. A wholly blank mask is stored as an empty string, without its literals.
  const struct {
    const char* stored;
    const char* shown;
    const char* storedBack;
  } cases[] = {
      {"", "(___)___-____", ""},
      {"5551234", "(555)123-4___", "(555)123-4   "},
      {"(   )123-4567", "(___)123-4567", "(   )123-4567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TPropPhoneEditor editor;
    editor.ShowStoredText(c.stored);
    EXPECT_EQ(editor.displayText(), c.shown);
    EXPECT_EQ(editor.StoredText(), c.storedBack);
  }
}

TEST(PropDateTimePickers, TimeIsStoredAsTwentyFourHourText) {
  TextSheet<TPropTimePicker> sheet("08:30", "11:00");
  ASSERT_TRUE(sheet.open());
  EXPECT_EQ(sheet.editor->time(), QTime(8, 30));
  // 7:05 in the afternoon, typed hour and minutes.
  sheet.editor->setSelectedSection(QDateTimeEdit::HourSection);
  // Two digits complete the hour, so 05 goes on into the minutes without a separator key.
  QTest::keyClicks(sheet.editor, "1905");
  EXPECT_EQ(sheet.editor->time(), QTime(19, 5));
  EXPECT_EQ(sheet.values(), QStringList({"19:05", "19:05"}));

  QTest::keyClick(sheet.editor, Qt::Key_Escape);
  // Unlike the phone editor, each object gets its own earlier time back.
  EXPECT_EQ(sheet.values(), QStringList({"08:30", "11:00"}));
  EXPECT_EQ(sheet.editor->time(), QTime(8, 30));
}

// Ctrl+A selects the whole time and what is typed replaces it; Return stores it, so that
// Escape afterwards changes nothing.
TEST(PropDateTimePickers, SelectAllThenTypingReplacesTheTimeAndReturnKeepsIt) {
  TextSheet<TPropTimePicker> sheet("08:30", "11:00");
  ASSERT_TRUE(sheet.open());
  QTest::keyClick(sheet.editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(sheet.editor, "20");
  EXPECT_EQ(sheet.editor->time().hour(), 20);
  EXPECT_EQ(sheet.values().value(0).left(3), "20:");
  QTest::keyClick(sheet.editor, Qt::Key_Return);
  // Taken after Return and compared whole, so the test needs no fixed minutes.
  const QStringList stored = sheet.values();
  QTest::keyClick(sheet.editor, Qt::Key_Escape);
  EXPECT_EQ(sheet.values(), stored);
  EXPECT_EQ(sheet.editor->time().hour(), 20);
}

TEST(PropDateTimePickers, EscInADatePickerRestoresTheBoundValue) {
  const QString bound = QDate(2021, 3, 4).toString(ShortDateFormat());
  TextSheet<TPropDatePicker> sheet(bound, QDate(2020, 1, 1).toString(ShortDateFormat()));
  ASSERT_TRUE(sheet.open());
  EXPECT_EQ(sheet.editor->date(), QDate(2021, 3, 4));
  EXPECT_TRUE(ShortDateFormat().contains('/'));

  sheet.editor->setDate(QDate(2022, 12, 25));
  const QString picked = QDate(2022, 12, 25).toString(ShortDateFormat());
  EXPECT_EQ(sheet.values(), QStringList({picked, picked}));

  QTest::keyClick(sheet.editor, Qt::Key_Escape);
  EXPECT_EQ(sheet.values(), QStringList({bound, QDate(2020, 1, 1).toString(ShortDateFormat())}));
  EXPECT_EQ(sheet.editor->date(), QDate(2021, 3, 4));
}

TEST(PropDateTimePickers, AStoredTextThatIsNoDateRefusesBinding) {
  TPropEditorTestItem item;
  item.setDescription("tomorrow");
  TPropDatePicker picker;
  EXPECT_THROW(picker.SetProp(&item, "Description"), QuenbyError);
  TPropTimePicker timePicker;
  // Shaped like a time, but both hour and minutes are out of range.
  item.setDescription("25:99");
  EXPECT_THROW(timePicker.SetProp(&item, "Description"), QuenbyError);
}

TEST(PropPhoneEditor, AnObjectRefusingEvenItsOldValueIsReportedAndTheOthersAreWritten) {
  TextSheet<TPropPhoneEditor> sheet("(212)555-0000", "(212)555-0000");
  // Refuses whatever text it is given, so putting the old value back fails as well.
  sheet.firstDocument.refuses = [](const QString&) { return true; };
  int errors = 0;
  sheet.editor->OnError = [&](QObject*) { ++errors; };
  ASSERT_TRUE(sheet.open());
  sheet.editor->end(false);
  QTest::keyClick(sheet.editor, Qt::Key_Backspace);
  // The trailing space is the place of the deleted last digit. The second object keeps this edit
  // although the editor returns to the old number.
  EXPECT_EQ(sheet.second.Description(), "(212)555-000 ");
  // The handler was set before binding, so this one error is the total for opening and editing
  // together.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(sheet.editor->displayText(), "(212)555-0000");
}
