/*
 * Tests the numeric dialog both directly and through ShowNumericDialog. That call blocks until the
 * dialog closes, so a ModalScript set up beforehand supplies the steps that type, click and copy
 * what is shown into local variables. The checks on the returned flag and number follow once the
 * call is back.
 */
#include "ui/widgets/numericform.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/modalscript.h"
#include "common/recordingprompt.h"
#include "ui/widgets/mavrospinedit.h"

namespace {

// Replaces the dialog's number by typing `keys` into it.
void retype(TFormNumeric& dialog, const QString& keys) {
  dialog.edNumeric->setFocus();
  dialog.edNumeric->selectAll();
  // Deletes the selection first, so empty `keys` leaves the field empty instead of keeping the old
  // number.
  QTest::keyClick(dialog.edNumeric, Qt::Key_Backspace);
  QTest::keyClicks(dialog.edNumeric, keys);
}

}  // namespace

// Refused characters are dropped without ending the input, so "9.5" becomes 95, not 9. Digits
// after the third are ignored.
TEST(NumericForm, TakesOnlyDigitsUpToThree) {
  const struct {
    const char* keys;
    const char* text;
  } cases[] = {{"1a2", "12"}, {"-7 x", "7"}, {"12345", "123"}, {"9.5", "95"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TFormNumeric dialog;
    dialog.setRange(1, 250);
    dialog.show();
    retype(dialog, QString::fromLatin1(c.keys));
    EXPECT_EQ(dialog.edNumeric->text(), QString::fromLatin1(c.text));
  }
}

TEST(NumericForm, OkKeepsTheDialogOpenUntilTheNumberIsWithinTheLimits) {
  const struct {
    const char* typed;
    const char* corrected;  // the text after the first OK
    bool message;
    int result;              // after the second OK
  } cases[] = {
      {"300", "250", false, 250},
      {"0", "1", false, 1},
      {"", "", true, -1},  // no number: reported, then Cancel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    PromptRecorder messages;
    QString afterFirstOk;
    bool openAfterFirstOk = false;
    ModalScript script({[&](QDialog* shown) {
      auto* dialog = dynamic_cast<TFormNumeric*>(shown);
      ASSERT_TRUE(dialog);
      retype(*dialog, QString::fromLatin1(c.typed));
      dialog->BitBtnOK->click();
      afterFirstOk = dialog->edNumeric->text();
      openAfterFirstOk = dialog->isVisible();
      // A negative result marks the row that ends with Cancel, since an empty field would not get
      // past a second OK.
      if (c.result < 0)
        dialog->BitBtnCancel->click();
      else
        dialog->BitBtnOK->click();
    }});
    int value = 7;
    // The maximum comes before the minimum here, the reverse of setRange. After Cancel, value must
    // still be its starting 7.
    const bool ok = ShowNumericDialog(100, 100, QStringLiteral("Address"), value, 250, 1);
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(afterFirstOk, QString::fromLatin1(c.corrected));
    EXPECT_EQ(messages.shown.size(), c.message ? 1 : 0) << messages.shown.join('|').toStdString();
    if (c.message) {
      EXPECT_EQ(messages.kinds.front(), Prompt::Kind::Error);
    }
    EXPECT_EQ(ok, c.result >= 0);
    EXPECT_EQ(value, c.result >= 0 ? c.result : 7);
  }
}

TEST(NumericForm, ShowsTitleAndValueWhereAskedAndReturnsTheNumberOnEnter) {
  QString title;
  QString shownValue;
  QPoint at;
  QString afterSteps;
  ModalScript script({[&](QDialog* shown) {
    auto* dialog = dynamic_cast<TFormNumeric*>(shown);
    ASSERT_TRUE(dialog);
    title = dialog->lblTitle->text();
    shownValue = dialog->edNumeric->text();
    at = dialog->pos();
    // The up-down pair and the arrow keys step within the limits.
    dialog->UpDown->upButton()->click();
    dialog->UpDown->upButton()->click();
    QTest::keyClick(dialog->edNumeric, Qt::Key_Up);
    QTest::keyClick(dialog->edNumeric, Qt::Key_Up);
    // Four steps from 122 would give 126; the maximum holds the text at 125.
    afterSteps = dialog->edNumeric->text();
    retype(*dialog, QStringLiteral("42"));
    QTest::keyClick(dialog->edNumeric, Qt::Key_Return);
  }});
  int value = 122;
  EXPECT_TRUE(ShowNumericDialog(210, 320, QStringLiteral("Address"), value, 125, 1));
  EXPECT_EQ(title, QStringLiteral("Address"));
  EXPECT_EQ(shownValue, QStringLiteral("122"));
  // The first argument is the top and the second the left, so 210, 320 gives the point (320, 210).
  EXPECT_EQ(at, QPoint(320, 210));
  EXPECT_EQ(afterSteps, QStringLiteral("125"));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(script.unexpected(), 0);
}

TEST(NumericForm, CancelLeavesTheValue) {
  // The button is found by its Qt object name, so that name must stay "BitBtnCancel" for this test
  // to reach it.
  ModalScript script({[](QDialog* shown) { shown->findChild<QPushButton*>("BitBtnCancel")->click(); }});
  int value = 9;
  EXPECT_FALSE(ShowNumericDialog(0, 0, QStringLiteral("Address"), value, 125, 1));
  EXPECT_EQ(value, 9);
}
