/*
 * Types into the property row editors with synthetic keys and checks what arrives at the bound
 * objects, their owners and the error handler. Most tests follow one path: set the objects'
 * values, bind and focus the editor, type, then take the focus away. Typing already writes to the
 * objects, while range, length and uniqueness are judged on leaving, so a refused text has to be
 * undone in objects that hold it already. Two objects with different values show whether each gets
 * its own value back or both get the text of the first. The last tests cover the comment dialog
 * and a refused text that must not outlive its object.
 */
#include "ui/widgets/propeditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/recordingprompt.h"
#include "model/properties/vexo/propdetector.h"
#include "ui/widgets/editorfixtures.h"
#include "ui/widgets/memoform.h"

namespace {

// Two objects on one sheet, an editor of kind E over them in a shown window, and every error
// text the editor reports.
template <class E>
class Sheet {
 public:
  // The owners are connected before a test sets its values, so those set-up writes are recorded
  // too. Tests that compare `writes` therefore skip entry 0 with mid(1).
  Sheet() {
    // The underscore matters: an error text names this object as "Item A".
    first.setObjectName("Item_A");
    second.setObjectName("Item_B");
    first.ConnectOwner(&firstDocument);
    second.ConnectOwner(&secondDocument);
    // The window is the Qt parent and deletes the editor; Sheet keeps a plain pointer.
    editor = new E(&host.window);
    editor->resize(150, 20);
    editor->OnShowError = [this](QObject*, const QString& text) { errors << text; };
  }
  // Binds both objects and focuses the editor.
  bool open(const QString& propName) {
    // Set the objects' values before this call: the text found at binding is what Escape and an
    // emptied row go back to.
    editor->AddProps(objects, propName);
    return host.open(editor);
  }
  void type(const QString& keys) { QTest::keyClicks(editor, keys); }
  void key(Qt::Key key) { QTest::keyClick(editor, key); }
  void replaceText(const QString& keys) {
    // With everything selected the first key replaces the old text, so the objects see "1", then
    // "12", and not the old digits with new ones behind them.
    editor->selectAll();
    type(keys);
  }
  // Reads the objects, not the editor, so a value shown but not stored is noticed.
  QStringList values(const char* propName) {
    return {first.GetPropValue(propName), second.GetPropValue(propName)};
  }

  PromptRecorder prompt;
  TestWindow host;
  TPropEditorTestItem first, second;
  TestDocument firstDocument, secondDocument;
  TPropList objects{&first, &second};
  E* editor;
  QStringList errors;
};

TEST(PropEditors, KeyFiltersAcceptReplaceDropOrRefuse) {
  // A key can be taken as it is, changed, dropped silently or refused with a beep. The integer row
  // beeps twice for "3 -4", once for the space and once for the minus, and keeps "34". The name
  // row turns the space of "a b/c!@d" into an underscore and drops "/", "!" and "@" without a
  // beep. The modem row beeps once yet keeps its whole text.
  const struct {
    std::function<TPropBaseEditor*(QWidget*)> make;
    const char* propName;
    const char* typed;
    const char* shown;
    int beeps;
  } cases[] = {
      {[](QWidget* w) { return new TPropStringEditor(w); }, "Description", "a/ b#", "a/ b#", 0},
      {[](QWidget* w) { return new TPropIntegerEditor(w); }, "Port", "12a", "12", 1},
      {[](QWidget* w) { return new TPropIntegerEditor(w); }, "Port", "3 -4", "34", 2},
      {[](QWidget* w) { return new TPropHexEditor(w); }, "Description", "ab1z", "AB1", 1},
      {[](QWidget* w) {
         auto* zone = new TPropHexEditor(w);
         zone->ZoneType = true;
         return zone;
       },
       "Description", "1zf", "1ZF", 0},
      {[](QWidget* w) { return new TPropNameEditor(w); }, "Item_Name", "a b/c!@d", "a_bcd", 0},
      {[](QWidget* w) { return new TPropSerialNumberEditor(w); }, "Description", "12-3", "123", 1},
      {[](QWidget* w) { return new TPropModemPhoneEditor(w); }, "Dial", "9,#*x1", "9,#*x1", 1},
      {[](QWidget* w) { return new TPropCIDEditor(w); }, "Description", "1a2", "12", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Made anew for each case, so the beeps count from zero.
    PromptRecorder prompt;
    TestWindow host;
    TPropEditorTestItem item;
    TPropBaseEditor* editor = c.make(&host.window);
    editor->SetProp(&item, c.propName);
    ASSERT_TRUE(host.open(editor));
    // Binding has put the stored value into the box; without clearing it, it would mix with the
    // typed keys.
    editor->clear();
    QTest::keyClicks(editor, c.typed);
    EXPECT_EQ(editor->text(), c.shown);
    EXPECT_EQ(prompt.beeps, c.beeps);
  }
}

TEST(PropEditors, IntegerRowWritesEachKeyAndRestoresAnEmptiedRow) {
  Sheet<TPropIntegerEditor> sheet;
  sheet.first.setPort(5);
  sheet.second.setPort(7);
  ASSERT_TRUE(sheet.open("Port"));
  sheet.replaceText("12a");
  EXPECT_EQ(sheet.prompt.beeps, 1);
  EXPECT_EQ(sheet.values("Port"), QStringList({"12", "12"}));
  // The writes of "1" and "12" reached the owner at the key releases.
  EXPECT_EQ(sheet.firstDocument.writes.mid(1, 2), QStringList({"1", "12"}));

  // The first Backspace leaves "1", which is written; the second leaves an empty box, and the
  // objects stay at "1".
  sheet.key(Qt::Key_Backspace);
  sheet.key(Qt::Key_Backspace);
  EXPECT_EQ(sheet.values("Port"), QStringList({"1", "1"}));  // an empty text is not written
  sheet.host.leave();
  EXPECT_EQ(sheet.editor->text(), "5");
  // The emptied row writes the text of binding to both objects, so the second ends with the first
  // one's 5 and not with its own 7.
  EXPECT_EQ(sheet.values("Port"), QStringList({"5", "5"}));
  EXPECT_TRUE(sheet.errors.isEmpty());
}

TEST(PropEditors, IntegerRowChecksRangeAndLengthOnLeaving) {
  // Each refused case breaks one rule: "2000" has four digits but is above 1000, "00" has two
  // digits but counts as 0, and "7" lies in the range but is one digit short.
  const struct {
    const char* typed;
    const char* error;  // "" when the value stays
  } cases[] = {
      {"2000", "Port must be between 1 and 1000"},
      {"00", "Port must be between 1 and 1000"},
      {"7", "Port must have 2 to 4 digits"},
      {"42", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Sheet<TPropIntegerEditor> sheet;
    sheet.first.setPort(50);
    sheet.second.setPort(70);
    ASSERT_TRUE(sheet.open("Port"));
    sheet.replaceText(c.typed);
    // The objects hold numbers, so "00" is expected back as "0". Even values outside the range
    // arrive while typing.
    const QString stored = QString::number(QString(c.typed).toInt());
    EXPECT_EQ(sheet.values("Port"), QStringList({stored, stored}));
    sheet.host.leave();
    if (*c.error) {
      EXPECT_EQ(sheet.errors, QStringList{c.error});
      // After a refusal each object gets its own earlier value back, unlike the emptied row, where
      // both get the first one's.
      EXPECT_EQ(sheet.values("Port"), QStringList({"50", "70"}));
      EXPECT_EQ(sheet.editor->text(), "50");
      // The focus comes back to the row, so that the value can be corrected.
      EXPECT_TRUE(sheet.editor->hasFocus());
    } else {
      EXPECT_TRUE(sheet.errors.isEmpty());
      EXPECT_EQ(sheet.values("Port"), QStringList({c.typed, c.typed}));
    }
  }
}

TEST(PropEditors, AnEmptyListLeavesNoObjectOfAnEarlierBinding) {
  Sheet<TPropIntegerEditor> sheet;
  sheet.first.setPort(50);
  ASSERT_TRUE(sheet.open("Port"));
  // An empty list must also drop the objects bound before. If it did not, the typed 2000 would be
  // written to them and bring up a range error on leaving.
  const TPropList none;
  sheet.editor->AddProps(none, "Port");
  EXPECT_EQ(sheet.editor->Prop(), nullptr);
  sheet.replaceText("2000");
  sheet.host.leave();
  EXPECT_TRUE(sheet.errors.isEmpty());
  // The second port was not set in this test, so it reads as "0".
  EXPECT_EQ(sheet.values("Port"), QStringList({"50", "0"}));
}

TEST(PropEditors, EscapePutsTheTextOfBindingBack) {
  Sheet<TPropIntegerEditor> sheet;
  sheet.first.setPort(50);
  sheet.second.setPort(70);
  ASSERT_TRUE(sheet.open("Port"));
  sheet.replaceText("99");
  // The box goes back to "50", the first object's text, and that is written to both: the second
  // loses its 70, because Escape restores the text of the row and not each object's own value.
  sheet.key(Qt::Key_Escape);
  EXPECT_EQ(sheet.editor->text(), "50");
  EXPECT_EQ(sheet.values("Port"), QStringList({"50", "50"}));
  EXPECT_EQ(sheet.prompt.beeps, 0);
}

TEST(PropEditors, PortConflictsAreShownAndUndone) {
  // The number returned by the handler picks the message; 0 means no conflict.
  const struct {
    int conflict;
    const char* message;
  } cases[] = {
      {1, "Port conflicts with Panel's port - should be unique"},
      {2, "Port conflicts with one of IP account's port - should be unique"},
      {0, nullptr},
  };
  for (const auto& c : cases) {
    Sheet<TPropIntegerEditor> sheet;
    sheet.first.setPort(50);
    sheet.second.setPort(70);
    QString asked;
    // The editor hands itself over as the sender, so the handler can read the port still standing
    // in the box. `asked` shows that the question comes with the typed text, before anything is
    // undone.
    sheet.editor->IsDupPort = [&](QObject* sender) {
      asked = static_cast<TPropIntegerEditor*>(sender)->text();
      return c.conflict;
    };
    ASSERT_TRUE(sheet.open("Port"));
    sheet.replaceText("80");
    sheet.host.leave();
    EXPECT_EQ(asked, "80");
    if (c.message) {
      EXPECT_EQ(sheet.prompt.shown, QStringList{c.message});
      // Both objects held 80 from the typing, so undoing the conflict means writing 50 and 70 back
      // to them.
      EXPECT_EQ(sheet.values("Port"), QStringList({"50", "70"}));
    } else {
      EXPECT_TRUE(sheet.prompt.shown.isEmpty());
      EXPECT_EQ(sheet.values("Port"), QStringList({"80", "80"}));
    }
  }
}

TEST(PropEditors, HexadecimalValuesHaveExactlyTheirMaximumLength) {
  Sheet<TPropHexEditor> sheet;
  sheet.first.setCode("00AA");
  sheet.second.setCode("00BB");
  ASSERT_TRUE(sheet.open("Code"));
  sheet.replaceText("ab1");
  // One character short of four, yet written: the length is checked on leaving and not at each
  // key.
  EXPECT_EQ(sheet.values("Code"), QStringList({"AB1", "AB1"}));
  sheet.host.leave();
  EXPECT_EQ(sheet.errors, QStringList{"Code must be 4 characters"});
  EXPECT_EQ(sheet.values("Code"), QStringList({"00AA", "00BB"}));
  EXPECT_EQ(sheet.editor->text(), "00AA");

  // The refused leaving keeps the row bound, so a second try needs no new open().
  sheet.replaceText("ab12");
  sheet.host.leave();
  EXPECT_EQ(sheet.values("Code"), QStringList({"AB12", "AB12"}));
  // Still the one error of the first try, as `errors` collects over the whole test.
  EXPECT_EQ(sheet.errors.size(), 1);
}

TEST(PropEditors, ObjectRefusingAValueGetsItsOwnValueBack) {
  Sheet<TPropIntegerEditor> sheet;
  sheet.first.setPort(50);
  sheet.second.setPort(70);
  // The owner of the second object refuses "13" alone, so the "1" on the way there gets through.
  sheet.secondDocument.refuses = [](const QString& value) { return value == "13"; };
  ASSERT_TRUE(sheet.open("Port"));
  sheet.replaceText("13");
  // The second object goes back to 70, its value at binding, and not to the "1" it took a key
  // earlier.
  EXPECT_EQ(sheet.values("Port"), QStringList({"13", "70"}));
  EXPECT_TRUE(sheet.errors.isEmpty());  // a refusal while typing is no error
  // Refused attempts are recorded as well, and the old value goes back through the owner like any
  // other write.
  EXPECT_EQ(sheet.secondDocument.writes.mid(1), QStringList({"1", "13", "70"}));
}

TEST(PropEditors, ObjectRefusingItsOldValueTooIsReportedOnceAndTheOthersGoOn) {
  Sheet<TPropStringEditor> sheet;
  TPropEditorTestItem third;
  third.setObjectName("Item_C");
  TestDocument thirdDocument;
  third.ConnectOwner(&thirdDocument);
  // Has to be in the list before open(), which hands the list to the editor.
  sheet.objects.append(&third);
  ASSERT_TRUE(sheet.open("Description"));
  // Set after binding, and it refuses everything: the new value, and also the old value that is
  // put back after the refusal. That makes an error, but one report per key and not two.
  sheet.firstDocument.refuses = [](const QString&) { return true; };
  sheet.type("x");
  EXPECT_EQ(sheet.errors.size(), 1);
  EXPECT_TRUE(sheet.errors.value(0).startsWith("Item A: ")) << sheet.errors.value(0).toStdString();
  // The objects behind the failing one must still be written, so the loop over them may not stop
  // at the first error.
  EXPECT_EQ(sheet.second.GetPropValue("Description"), "x");
  EXPECT_EQ(third.GetPropValue("Description"), "x");
}

TEST(PropEditors, SerialNumbersAreCheckedOnLeaving) {
  // The device is of family 12, and its numbers here begin with "12"; "1334567894" is refused for
  // its family although its check digit is right. The duplicate flag is what the handler answers
  // when it is asked.
  const struct {
    const char* typed;
    bool duplicate;
    const char* error;  // "" when the number stays
  } cases[] = {
      {"1234567895", false, ""},
      {"1234567890", false, "Invalid Serial Number"},  // wrong check digit
      {"1334567894", false, "Invalid Serial Number"},  // right check digit, wrong family
      {"1234567895", true, "Duplicate Serial Number"},
      {"0000000000", true, ""},
      {"12345", false, "Serial number must be 10 digits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    PromptRecorder prompt;
    TestWindow host;
    TPropDetector device;
    device.setFamily_Type(12);
    device.setSerial_Number("1200000008");
    QStringList asked;
    device.OnDuplicateSerialNumber = [&](TPropBase*, const QString& serial) {
      // Kept so that the test can tell a number that was never asked about from one that was asked
      // about and let through.
      asked << serial;
      return c.duplicate;
    };
    auto* editor = new TPropSerialNumberEditor(&host.window);
    QStringList errors;
    editor->OnShowError = [&](QObject*, const QString& text) { errors << text; };
    editor->SetProp(&device, "Serial_Number");
    ASSERT_TRUE(host.open(editor));
    editor->selectAll();
    QTest::keyClicks(editor, c.typed);
    host.leave();
    if (*c.error) {
      EXPECT_EQ(errors, QStringList{c.error});
      // After a refusal the number from before the typing is back in the device.
      EXPECT_EQ(device.Serial_Number(), "1200000008");
    } else {
      EXPECT_TRUE(errors.isEmpty());
      EXPECT_EQ(device.Serial_Number(), c.typed);
    }
    // The all-zero number is never a duplicate.
    EXPECT_EQ(asked.contains("0000000000"), false);
  }
}

TEST(PropEditors, NameRowRenamesThroughTheHostWithoutUpdates) {
  for (const bool accept : {true, false}) {
    Sheet<TPropNameEditor> sheet;
    sheet.first.setItem_Name("North");
    sheet.second.setItem_Name("North");
    int updates = 0;
    ASSERT_TRUE(sheet.open("Item_Name"));
    QStringList renames;
    // The host decides on the rename; returning false makes the row take the old name again.
    sheet.editor->OnExitName = [&](QString& oldName, QString& newName) {
      renames << oldName + ">" + newName;
      return accept;
    };
    // Attached after open(), so binding does not count. The rename on leaving has to detach this
    // handler for its own writes and attach it again afterwards.
    sheet.first.OnUpdate = [&](TPropBase*, const QString&) {
      ++updates;
      return true;
    };
    // Puts the cursor behind "North" without selecting it, so the typed " 2" is added and becomes
    // "North_2", the space turning into an underscore.
    sheet.editor->end(false);
    sheet.type(" 2");
    // Typing may raise updates; the test asks that leaving adds none, and so compares with the
    // count at this point.
    const int updatesWhileTyping = updates;
    sheet.host.leave();
    EXPECT_EQ(renames, QStringList{"North>North_2"});
    EXPECT_EQ(updates, updatesWhileTyping);
    EXPECT_TRUE(static_cast<bool>(sheet.first.OnUpdate)) << "the handler is attached again";
    const QString kept = accept ? "North_2" : "North";
    EXPECT_EQ(sheet.values("Item_Name"), QStringList({kept, kept}));
    // OldValue follows an accepted name and stays at the old one after a refusal.
    EXPECT_EQ(sheet.editor->OldValue, kept);
  }
}

TEST(PropEditors, ContactIdCommitsOnlyWholeCodesAtKeyRelease) {
  const struct {
    const char* typed;
    const char* error;
  } cases[] = {
      {"123", ""},
      {"12", "CID must be 3 digits"},
      {"950", "CID must be between 100 and 899"},
      {"666", "CID in use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Sheet<TPropCIDEditor> sheet;
    sheet.first.setCID("555");
    sheet.second.setCID("556");
    ASSERT_TRUE(sheet.open("CID"));
    sheet.replaceText(c.typed);
    const QString typed = c.typed;
    // Each digit first writes the code as it was before it; a release writes a whole code.
    QStringList expected{"555"};
    // For "123" this adds "1" and "12", and the line below adds "123" for the release. For "950"
    // the list ends at "95", since a code outside the range is not written at the release.
    for (int n = 1; n < typed.size(); ++n) expected << typed.left(n);
    if (!*c.error) expected << typed;
    EXPECT_EQ(sheet.secondDocument.writes.mid(1), expected);
    sheet.host.leave();
    if (*c.error) {
      EXPECT_EQ(sheet.errors, QStringList{c.error});
      // The partial codes went to both objects, so each has to get back the code it had at
      // binding.
      EXPECT_EQ(sheet.values("CID"), QStringList({"555", "556"}));
    } else {
      EXPECT_TRUE(sheet.errors.isEmpty());
      EXPECT_EQ(sheet.values("CID"), QStringList({"123", "123"}));
    }
  }
}

// Runs `answer` on the comment dialog once it is shown.
void answerDialog(std::function<void(TFormMemo&)> answer, int attempts = 200) {
  // EditInDialog() does not return before the dialog is closed, so the answer has to be waiting on
  // a timer beforehand. It looks again every 10 ms, for about two seconds with 200 attempts.
  QTimer::singleShot(10, [answer, attempts] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* form = dynamic_cast<TFormMemo*>(widget);
      if (form && form->isVisible()) {
        answer(*form);
        return;
      }
    }
    if (attempts > 0) {
      // The function is held by value, so it survives from one timer to the next.
      answerDialog(answer, attempts - 1);
    } else {
      ADD_FAILURE() << "the comment dialog was not shown";
    }
  });
}

TEST(PropEditors, CommentsAreStoredWithLiteralLineEnds) {
  Sheet<TPropMemoEditor> sheet;
  sheet.first.setComment("old");
  ASSERT_TRUE(sheet.open("Comment"));
  QString caption;
  // Armed before EditInDialog(), which would otherwise wait for an answer that nobody gives.
  answerDialog([&](TFormMemo& form) {
    caption = form.windowTitle();
    form.Memo->setPlainText("A\nB");
    form.accept();
  });
  sheet.editor->EditInDialog();
  EXPECT_EQ(caption, "Site Notes");
  // Every line gets its line end, the last one included, and the result goes to both objects.
  EXPECT_EQ(sheet.values("Comment"), QStringList({"A&#13;&#10;B&#13;&#10;", "A&#13;&#10;B&#13;&#10;"}));

  QStringList shown;
  // The second visit shows the stored text split into lines again, then puts in 700 characters to
  // find the limit: 650 remain. It ends with reject(), so none of this may reach the object.
  answerDialog([&](TFormMemo& form) {
    shown = form.lines();
    form.Memo->setPlainText(QString(700, 'x'));
    shown << QString::number(form.Memo->toPlainText().size());
    form.reject();
  });
  sheet.editor->EditInDialog();
  EXPECT_EQ(shown, QStringList({"A", "B", "650"}));
  EXPECT_EQ(sheet.first.GetPropValue("Comment"), "A&#13;&#10;B&#13;&#10;");
}

TEST(PropEditors, CommentTextsConvertBothWays) {
  // An empty line in the middle leaves two line ends in a row, while no lines at all give an empty
  // value and not a single line end.
  const struct {
    QStringList lines;
    const char* value;
  } cases[] = {
      {{}, ""},
      {{"A"}, "A&#13;&#10;"},
      {{"A", "", "B"}, "A&#13;&#10;&#13;&#10;B&#13;&#10;"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemoLinesToValue(c.lines), c.value);
    EXPECT_EQ(MemoValueToLines(c.value), c.lines);
  }
  // A value written without the last line end keeps its last line.
  EXPECT_EQ(MemoValueToLines("A&#13;&#10;B"), QStringList({"A", "B"}));
}

}  // namespace

namespace {

// A modem number refused on leaving stays in the box for its own object only: an object made
// later at the freed one's address (a panel read again makes its objects anew) shows its own
// number, not the text refused for the object gone.
TEST(PropEditors, ARefusedModemNumberIsForgottenWithItsObject) {
  PromptRecorder prompt;
  TestWindow host;
  auto* editor = new TPropModemPhoneEditor(&host.window);
  editor->resize(150, 20);
  QStringList errors;
  editor->OnShowError = [&](QObject*, const QString& text) { errors << text; };
  TestDocument document;
  // Storage of the right size and alignment for placement new: both items are built here one after
  // the other, so the second surely has the address of the first, with nothing left to the
  // allocator.
  alignas(TPropEditorTestItem) unsigned char place[sizeof(TPropEditorTestItem)];

  auto* gone = new (place) TPropEditorTestItem;
  gone->ConnectOwner(&document);
  document.stored["Dial"] = "123";
  editor->SetProp(gone, "Dial");
  ASSERT_TRUE(host.open(editor));
  editor->selectAll();
  QTest::keyClicks(editor, "12x");
  host.leave();
  ASSERT_EQ(errors.size(), 1);
  ASSERT_TRUE(editor->HoldsRefusedText());
  // Bound again to the same object, the refused text comes back to be corrected.
  editor->setProp(nullptr);
  editor->SetProp(gone, "Dial");
  EXPECT_EQ(editor->text(), "12x");

  // The editor lets go of the object before it is destroyed, since it would otherwise keep a
  // pointer to it.
  editor->setProp(nullptr);
  // Called by hand because the object sits in a local buffer, where `delete` must not be used.
  gone->~TPropEditorTestItem();
  auto* made = new (place) TPropEditorTestItem;
  made->ConnectOwner(&document);
  document.stored["Dial"] = "555";
  // Pointer comparison alone cannot tell the two objects apart here; the refused "12x" must have
  // been forgotten when the first one was destroyed.
  editor->SetProp(made, "Dial");
  EXPECT_EQ(editor->text(), "555");
  EXPECT_FALSE(editor->HoldsRefusedText());
  editor->setProp(nullptr);
  made->~TPropEditorTestItem();
}

}  // namespace
