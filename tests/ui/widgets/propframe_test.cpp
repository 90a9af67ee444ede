/*
 * Checks three frames that edit several values as one: the four coder fields, the four octets of
 * an IP address or mask, and the account buttons with their text. Fields write to the item while
 * they are being typed in, and the frame then judges the combination, so a refusal has to correct
 * both the boxes and the item. Coder fields are tested on each change as long as all four hold
 * text, whereas octets are tested when the focus leaves the whole frame. In the account frame,
 * buttons and text follow each other, and a custom exit handler plays the host that closes it.
 */
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propframeip.h"
#include "ui/widgets/propframeipaccounts.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "common/recordingprompt.h"
#include "ui/widgets/editorfixtures.h"

namespace {

const QString kCoderMessage = "Zero is invalid if a trailing number is greater than zero!";

// A coder frame bound to one item, in a shown window with field 1 focused.
struct CoderSheet {
  // The value is set before the item is bound, so the frame starts with it. The window owns the
  // frame as its Qt parent.
  explicit CoderSheet(int coder1 = 0) {
    item.setCoder1(coder1);
    frame = new TPropFrameCoder(&host.window);
    frame->setProp(&item);
  }
  bool open() { return host.open(frame->edCoders[0]); }

  PromptRecorder prompt;
  TestWindow host;
  TPropEditorTestItem item;
  TPropFrameCoder* frame;
};

QStringList coders(TPropEditorTestItem& item) {
  return {item.GetPropValue("Coder1"), item.GetPropValue("Coder2"), item.GetPropValue("Coder3"),
          item.GetPropValue("Coder4")};
}

// Types a code into the four fields, one after the other, as a user moving on with Tab.
void typeCode(TPropFrameCoder& frame, const QStringList& code) {
  // Goes strictly from left to right, which matters: a field is judged against what the fields
  // before it already hold.
  for (int k = 0; k < 4; ++k) {
    frame.edCoders[k]->setFocus();
    frame.edCoders[k]->selectAll();
    QTest::keyClicks(frame.edCoders[k], code[k]);
  }
}

TEST(CoderFrame, AZeroEndsTheCode) {
  // Behind the first zero only zeros may follow. In 1-0-0-2 the last field goes back to its old 0.
  // In 3-0-5-0 the 5 is refused as soon as it stands behind the zero of field 2, and the last 0
  // then fits.
  const struct {
    QStringList typed;
    QStringList stored;
  } cases[] = {
      {{"0", "0", "0", "0"}, {"0", "0", "0", "0"}},
      {{"3", "5", "0", "0"}, {"3", "5", "0", "0"}},
      {{"12", "34", "56", "78"}, {"12", "34", "56", "78"}},
      {{"1", "0", "0", "2"}, {"1", "0", "0", "0"}},  // field 4 back to its old value
      {{"3", "0", "5", "0"}, {"3", "0", "0", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.join("-").toStdString());
    CoderSheet sheet;
    ASSERT_TRUE(sheet.open());
    typeCode(*sheet.frame, c.typed);
    sheet.host.leave();
    EXPECT_EQ(coders(sheet.item), c.stored);
    // The stored code differs from the typed one exactly when something was refused, and each
    // refused code here may bring up the message once, not again on leaving.
    const bool refused = c.typed != c.stored;
    EXPECT_EQ(sheet.prompt.shown, refused ? QStringList{kCoderMessage} : QStringList{});
  }
}

TEST(CoderFrame, ARefusedCodeLeavesTheNextTestArmed) {
  CoderSheet sheet(1);
  ASSERT_TRUE(sheet.open());
  typeCode(*sheet.frame, {"1", "0", "0", "2"});
  sheet.host.leave();
  ASSERT_EQ(sheet.prompt.shown.size(), 1);
  EXPECT_TRUE(sheet.frame->edCoders[1]->hasFocus()) << "the zero field takes the focus";

  // Right after the refusal another number goes behind the zero.
  QTest::keyClicks(sheet.frame->edCoders[3], "3");
  sheet.host.leave();
  // A second message shows that the refusal, which itself changes a field and moves the focus, did
  // not leave the test switched off.
  EXPECT_EQ(sheet.prompt.shown.size(), 2);
  EXPECT_EQ(coders(sheet.item), QStringList({"1", "0", "0", "0"}));
}

TEST(CoderFrame, AnEmptyFieldCountsAsZero) {
  CoderSheet sheet;
  ASSERT_TRUE(sheet.open());
  auto& prompt = sheet.prompt;
  auto* frame = sheet.frame;
  // Set directly and not typed, so it is the change of text that sets off the test.
  frame->edCoders[0]->setText("4");
  frame->edCoders[2]->clear();
  EXPECT_TRUE(prompt.shown.isEmpty()) << "no test while a field is empty";
  // The empty third field is filled with "0", which makes the code 4-0-0-0, and that is valid.
  EXPECT_TRUE(frame->ValidateCoders());
  EXPECT_EQ(frame->edCoders[2]->text(), "0");
  frame->edCoders[3]->setText("9");  // all four hold text: the change is tested at once
  EXPECT_EQ(prompt.shown, QStringList{kCoderMessage});
  // 4-0-0-9 has a number behind a zero, so the field just changed gets its earlier "0" back.
  EXPECT_EQ(frame->edCoders[3]->text(), "0");
  EXPECT_EQ(frame->InvalidIndex, 2);
}

TEST(CoderFrame, TabAndEnterMoveRoundTheFields) {
  CoderSheet sheet;
  auto* frame = sheet.frame;
  int ups = 0;
  frame->OnMoveUp = [&](QObject*) { ++ups; };
  // Starts in the last field, so that the first Tab has to wrap round to field 1; Shift+Tab wraps
  // the other way, and Return moves on like Tab.
  ASSERT_TRUE(sheet.host.open(frame->edCoders[3]));
  QTest::keyClick(frame->edCoders[3], Qt::Key_Tab);
  EXPECT_TRUE(frame->edCoders[0]->hasFocus());
  QTest::keyClick(frame->edCoders[0], Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(frame->edCoders[3]->hasFocus());
  QTest::keyClick(frame->edCoders[3], Qt::Key_Return);
  EXPECT_TRUE(frame->edCoders[0]->hasFocus());
  // Up does not move between the fields but goes to the host, which may change rows.
  QTest::keyClick(frame->edCoders[0], Qt::Key_Up);
  EXPECT_EQ(ups, 1);
}

TEST(IPFrame, ARefusedMaskRestoresAllFourOctets) {
  PromptRecorder prompt;
  TestWindow host;
  TPropEditorTestItem item;
  item.setIP1(255);
  item.setIP2(255);
  item.setIP3(255);
  item.setIP4(0);
  auto* frame = new TPropFrameIP(&host.window);
  // This frame has to be told which property belongs to which octet, and that before setProp()
  // binds them.
  frame->PropName1 = "IP1";
  frame->PropName2 = "IP2";
  frame->PropName3 = "IP3";
  frame->PropName4 = "IP4";
  QStringList asked;
  // Refuses a mask whose third octet is neither 255 nor 0.
  frame->OnValidate = [&](QObject* sender) {
    // The handler gets the whole frame as its sender, so it can judge the four octets together.
    auto* ip = static_cast<TPropFrameIP*>(sender);
    QStringList octets;
    for (auto* field : ip->edCoders) octets << field->text();
    asked << octets.join('.');
    return octets[2] == "255" || octets[2] == "0";
  };
  frame->setProp(&item);
  ASSERT_TRUE(host.open(frame->edCoders[0]));
  for (int k : {1, 2, 3}) {
    frame->edCoders[k]->setFocus();  // moving between octets is no leaving
    frame->edCoders[k]->selectAll();
    QTest::keyClicks(frame->edCoders[k], k == 2 ? "253" : "0");
  }
  EXPECT_TRUE(asked.isEmpty());
  // Already in the item before the mask is judged, so a refusal has to write the old octets back.
  EXPECT_EQ(item.GetPropValue("IP3"), "253");
  host.leave();
  EXPECT_EQ(asked, QStringList{"255.0.253.0"});
  EXPECT_EQ(prompt.shown, QStringList{"Invalid Subnet Mask"});
  // All four go back, including octet 2, whose 0 was not what the handler objected to.
  EXPECT_EQ(QStringList({item.GetPropValue("IP1"), item.GetPropValue("IP2"),
                         item.GetPropValue("IP3"), item.GetPropValue("IP4")}),
            QStringList({"255", "255", "255", "0"}));
  EXPECT_TRUE(frame->edCoders[0]->hasFocus());

  frame->edCoders[2]->setFocus();
  frame->edCoders[2]->selectAll();
  QTest::keyClicks(frame->edCoders[2], "0");
  host.leave();
  EXPECT_EQ(prompt.shown.size(), 1);
  EXPECT_EQ(item.GetPropValue("IP3"), "0");
}

// Every test starts with account 2 bound and the focus in the text box. The exit handler hides the
// frame, as a host would, and counts how often it was asked to.
class AccountsFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before AddProps(), so button and text start with this account.
    item.setIP_Account("2");
    frame = new TPropFrameIPAccounts(&host.window);
    frame->OnCustomExit = [this](QObject*) {
      ++exits;
      frame->hide();
    };
    frame->AddProps(objects, "");
    frame->show();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on an open
    // frame.
    ASSERT_TRUE(host.open(frame->fPropStringEditor));
  }
  QString text() const { return frame->fPropStringEditor->text(); }
  QList<int> pressed() const {
    QList<int> numbers;
    // Accounts count from 1 and the button array from 0, hence the n - 1 here and in click().
    for (int n = 1; n <= 8; ++n) {
      if (frame->fSBIPAddress[n - 1]->isChecked()) numbers << n;
    }
    return numbers;
  }
  void click(int n) { QTest::mouseClick(frame->fSBIPAddress[n - 1], Qt::LeftButton); }

  TestWindow host;
  TPropEditorTestItem item;
  TPropList objects{&item};
  TPropFrameIPAccounts* frame = nullptr;
  int exits = 0;
};

TEST_F(AccountsFrame, ButtonsAndTextStayCanonical) {
  EXPECT_EQ(pressed(), QList<int>{2});
  // Takes out the one account chosen, and an empty choice is shown as "None".
  click(2);
  EXPECT_EQ(text(), "None");
  click(3);
  click(1);
  // Ascending order, although 3 was clicked before 1.
  EXPECT_EQ(text(), "1,3");
  EXPECT_EQ(frame->SelectedValue(), 1);
  click(1);
  click(3);
  EXPECT_EQ(text(), "None");
  // With no account chosen, SelectedValue() still gives 1, the same as for "1,3".
  EXPECT_EQ(frame->SelectedValue(), 1);

  frame->fPropStringEditor->selectAll();
  QTest::keyClicks(frame->fPropStringEditor, "7,2");
  // The typed text is put in order as well, and the buttons follow it.
  EXPECT_EQ(text(), "2,7");
  EXPECT_EQ(pressed(), QList<int>({2, 7}));
  EXPECT_EQ(item.IP_Account(), "2,7");  // written at the key release
  frame->fPropStringEditor->selectAll();
  // Without a comma the digits still count as two accounts, so "72" becomes "2,7".
  QTest::keyClicks(frame->fPropStringEditor, "72");
  EXPECT_EQ(text(), "2,7");
}

TEST_F(AccountsFrame, EscapeBringsBackTheTextOfBindingAndCloses) {
  // Nothing is selected by hand here, yet the 5 replaces the bound "2" instead of joining it.
  QTest::keyClicks(frame->fPropStringEditor, "5");
  EXPECT_EQ(item.IP_Account(), "5");
  QTest::keyClick(frame->fPropStringEditor, Qt::Key_Escape);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(text(), "2");
  // The 5 was already stored, so Escape has to write the "2" back to the item as well as show it.
  EXPECT_EQ(item.IP_Account(), "2");
}

TEST_F(AccountsFrame, EnterAndTheConfirmButtonCloseAndCommit) {
  click(8);
  // Return stores the "2,8" made by the click and asks the host to close.
  QTest::keyClick(frame->fPropStringEditor, Qt::Key_Return);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(item.IP_Account(), "2,8");

  // The exit handler hid the frame, so it has to be shown before it can be used again.
  frame->show();
  frame->fPropStringEditor->setFocus();
  // Account 8 is still chosen from before; this click takes it out again, leaving "2" for the
  // button to store.
  click(8);
  QTest::mouseClick(frame->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(item.IP_Account(), "2");
}

}  // namespace
