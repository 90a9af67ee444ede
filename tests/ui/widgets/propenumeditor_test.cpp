/*
 * Works the drop-down editor for enumeration properties with keys and a double-click, and compares
 * the list, the shown item and the values stored in two bound objects. ChoiceSheet holds the
 * objects with their owners and forgets the set-up writes when it binds, so a test can claim that
 * nothing was written. A pick is stored at once in both objects, unless the question about fewer
 * loops is answered with No or an owner refuses the value. Arrow keys step through the list until
 * the host sets its move handlers; then they go from row to row.
 */
#include "ui/widgets/propenumeditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "common/recordingprompt.h"
#include "model/properties/propenums.h"
#include "ui/widgets/editorfixtures.h"

namespace {

// Enumeration rows: a weekday and the loop count ("1" to "4").
class TPropChoiceItem : public TPropBase {
 public:
  using TPropBase::TPropBase;
  // Stored and shown texts can differ: GetPropValue gives "nl3" for the loop count that the list
  // shows as "3".
  QUENBY_PROPERTIES(TPropChoiceItem, TPropBase, (TWeekDay, Day), (TNumLoop, Number_of_Loops))
};

// Two objects, each with an owner keeping its writes, and an enumeration editor over both in a
// shown window.
struct ChoiceSheet {
  // Connected before a test sets any value; the writes this causes are cleared in open().
  ChoiceSheet() {
    first.ConnectOwner(&firstDocument);
    second.ConnectOwner(&secondDocument);
    editor = new TPropEnumEditor(&host.window);
    editor->resize(150, 20);
  }
  // Binds both objects; the owners' record of writes starts here.
  bool open(const QString& propName) {
    // Cleared before binding and not after it, so a write made by the binding itself would still
    // show up in the tests that expect none.
    firstDocument.writes.clear();
    secondDocument.writes.clear();
    editor->AddProps(objects, propName);
    return host.open(editor);
  }
  // In the order of the list, which the first test checks along with the texts.
  QStringList items() const {
    QStringList texts;
    for (int i = 0; i < editor->count(); ++i) texts << editor->itemText(i);
    return texts;
  }
  QStringList values(const char* propName) {
    return {first.GetPropValue(propName), second.GetPropValue(propName)};
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(editor, key, modifiers);
  }

  PromptRecorder prompt;
  TestWindow host;
  TPropChoiceItem first, second;
  TestDocument firstDocument, secondDocument;
  TPropList objects{&first, &second};
  TPropEnumEditor* editor;
};

const QString kLoopQuestion =
    "Configured data on the loops removed from the project will be permanently lost\n"
    "when the number of enabled loops is decreased from the current configuration.\n\n"
    "Are you sure you want to proceed?";

}  // namespace

TEST(PropEnumEditor, OffersTheValuesOfTheFirstObjectTranslatedAndSortedAsItSays) {
  ChoiceSheet sheet;
  sheet.first.setDay(TWeekDay::Tuesday);
  // The first object alone decides what is offered: Monday is missing from the list, while Friday,
  // hidden for the second object, stays in it.
  sheet.first.HideEnum("Day", "Monday");  // hidden for the first object only
  sheet.second.HideEnum("Day", "Friday");
  sheet.editor->OnTranslate = [](const QString& text) { return text.toUpper(); };
  ASSERT_TRUE(sheet.open("Day"));
  EXPECT_EQ(sheet.items(), QStringList({"SUNDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY",
                                        "SATURDAY"}));
  EXPECT_EQ(sheet.editor->currentText(), "TUESDAY");
  // OldValue keeps the text as shown, after translation.
  EXPECT_EQ(sheet.editor->OldValue, "TUESDAY");
  // A position in the list and not in the enumeration: with Monday hidden, Tuesday comes right
  // after Sunday at 0.
  EXPECT_EQ(sheet.editor->OldValueIdx, 1);

  sheet.first.Sort("Day", true);
  // The new order takes effect when the list is filled again. The selection has to follow its
  // text, as Tuesday moves from position 1 to 4.
  sheet.editor->FillItems();
  EXPECT_EQ(sheet.items(), QStringList({"FRIDAY", "SATURDAY", "SUNDAY", "THURSDAY", "TUESDAY",
                                        "WEDNESDAY"}));
  EXPECT_EQ(sheet.editor->currentText(), "TUESDAY");
}

TEST(PropEnumEditor, LoweringTheLoopCountAsksFirst) {
  ChoiceSheet sheet;
  sheet.first.setNumber_of_Loops(TNumLoop::nl3);
  sheet.second.setNumber_of_Loops(TNumLoop::nl3);
  ASSERT_TRUE(sheet.open("Number_of_Loops"));
  ASSERT_EQ(sheet.editor->currentText(), "3");

  // Set before the key, because the question is asked and answered while the key is handled.
  sheet.prompt.answer = Prompt::No;
  sheet.key(Qt::Key_Up);  // the list's own step to "2"
  EXPECT_EQ(sheet.prompt.shown, QStringList{kLoopQuestion});
  EXPECT_EQ(sheet.prompt.kinds.at(0), Prompt::Kind::Confirmation);
  EXPECT_EQ(sheet.editor->currentText(), "3");
  EXPECT_EQ(sheet.values("Number_of_Loops"), QStringList({"nl3", "nl3"}));
  // The question comes before any write: with No, the owners do not see a "2" that is then taken
  // back.
  EXPECT_TRUE(sheet.firstDocument.writes.isEmpty());
  EXPECT_TRUE(sheet.secondDocument.writes.isEmpty());

  sheet.key(Qt::Key_4);  // raising asks nothing
  EXPECT_EQ(sheet.prompt.shown.size(), 1);
  EXPECT_EQ(sheet.values("Number_of_Loops"), QStringList({"nl4", "nl4"}));

  sheet.prompt.answer = Prompt::Yes;
  // From 4 straight to 2 asks one question, not one for each loop removed.
  sheet.key(Qt::Key_2);
  EXPECT_EQ(sheet.prompt.shown.size(), 2);
  EXPECT_EQ(sheet.editor->currentText(), "2");
  EXPECT_EQ(sheet.values("Number_of_Loops"), QStringList({"nl2", "nl2"}));
}

TEST(PropEnumEditor, RepeatedFirstLetterCyclesThroughItsItemsAndWritesEach) {
  ChoiceSheet sheet;
  sheet.first.setDay(TWeekDay::Monday);
  ASSERT_TRUE(sheet.open("Day"));
  // From Monday the first S goes to Sunday at the top, although Saturday is the next S further
  // down. Repeating the key then moves on to the next match and wraps round from Saturday to
  // Sunday.
  const char* expected[] = {"Sunday", "Saturday", "Sunday"};
  for (const char* day : expected) {
    sheet.key(Qt::Key_S);
    EXPECT_EQ(sheet.editor->currentText(), day);
    EXPECT_EQ(sheet.values("Day"), QStringList({day, day}));
  }
  sheet.key(Qt::Key_T);
  EXPECT_EQ(sheet.editor->currentText(), "Tuesday");
  sheet.key(Qt::Key_T);
  EXPECT_EQ(sheet.editor->currentText(), "Thursday");
  sheet.key(Qt::Key_X);  // no item: nothing changes
  EXPECT_EQ(sheet.values("Day"), QStringList({"Thursday", "Thursday"}));
}

TEST(PropEnumEditor, AnObjectRefusingAPickKeepsItsOldValue) {
  ChoiceSheet sheet;
  sheet.first.setDay(TWeekDay::Monday);
  sheet.second.setDay(TWeekDay::Friday);
  // The second object keeps its Friday, and its refusal does not take Sunday away from the first.
  sheet.secondDocument.refuses = [](const QString& value) { return value == "Sunday"; };
  ASSERT_TRUE(sheet.open("Day"));
  sheet.key(Qt::Key_S);
  EXPECT_EQ(sheet.values("Day"), QStringList({"Sunday", "Friday"}));
}

TEST(PropEnumEditor, HostKeysMoveBetweenRowsInsteadOfChangingTheValue) {
  ChoiceSheet sheet;
  sheet.first.setDay(TWeekDay::Monday);
  QStringList moves;
  // These handlers change what the arrow keys do; in the loop count test, which sets none, Up
  // steps through the list.
  sheet.editor->OnMoveUp = [&](QObject*) { moves << "up"; };
  sheet.editor->OnMoveDown = [&](QObject*) { moves << "down"; };
  sheet.editor->OnMoveLeft = [&](QObject*) { moves << "left"; };
  sheet.editor->OnMoveRight = [&](QObject*) { moves << "right"; };
  ASSERT_TRUE(sheet.open("Day"));
  sheet.key(Qt::Key_Up);
  sheet.key(Qt::Key_Down);
  sheet.key(Qt::Key_Tab);
  // Qt reports Shift+Tab as Key_Backtab, so this is the key to send for a move to the left.
  sheet.key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(moves, QStringList({"up", "down", "right", "left"}));
  EXPECT_EQ(sheet.editor->currentText(), "Monday");
  EXPECT_TRUE(sheet.firstDocument.writes.isEmpty());
}

// A double-click picks the next value as a pick in the list does: stored at once, so that
// Return and leaving the row keep what is shown.
TEST(PropEnumEditor, ADoubleClickStoresTheNextValueItShows) {
  ChoiceSheet sheet;
  sheet.first.setDay(TWeekDay::Monday);
  sheet.second.setDay(TWeekDay::Monday);
  ASSERT_TRUE(sheet.open("Day"));
  const int at = sheet.editor->currentIndex();
  // Wraps from the last item to the first; from Monday at 1 it is the item at 2.
  const QString next = sheet.editor->itemText((at + 1) % sheet.editor->count());
  // If the next item were Monday again, the checks below would pass without any change.
  ASSERT_NE(next, "Monday");
  const QPointF middle = QPointF(sheet.editor->rect().center());
  // Sent as a single event: QTest::mouseDClick would add presses and releases, and the test is
  // about the double-click alone.
  QMouseEvent click(QEvent::MouseButtonDblClick, middle, sheet.editor->mapToGlobal(middle),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(sheet.editor, &click);
  EXPECT_EQ(sheet.editor->currentText(), next);
  EXPECT_EQ(sheet.values("Day"), QStringList({next, next}));
  // Both ways of finishing the row are tried, since either could put the old value back if the
  // double-click had changed the display without storing it.
  sheet.key(Qt::Key_Return);
  sheet.host.leave();
  EXPECT_EQ(sheet.values("Day"), QStringList({next, next}));
  EXPECT_EQ(sheet.editor->currentText(), next);
}
