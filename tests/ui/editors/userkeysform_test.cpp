/*
 * Drives the user keys form through its own widgets and checks both what it shows and what it
 * writes to the panel. A test first sets up the two keys on a fresh panel, then opens the form,
 * which starts on the key number last stored in the settings. Choices and button clicks pass
 * through the form's handlers, whose questions reach a recording prompt that a test can script.
 * The results are read back from the key's two hexadecimal group sets, its function and the
 * panel's enabled flag. Since the form reads the stored key number when it opens, that number has
 * to be set before.
 */
#include "ui/editors/userkeysform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>

#include "common/recordingprompt.h"
#include "foundation/settings/formlayout.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexo/userkeyrules.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// Group n is bit n - 1 of a set written in hexadecimal. The 49 zeros cover bits 0 to 195, and the
// leading 8 is bit 3 of the next digit, so bit 199 alone is set: group 200, which the source list
// of 199 rows does not offer.
const QString kOnly200 = QStringLiteral("8") + QString(49, u'0');

// Questions answered in turn from `answers`, then as the recorder answers them.
class ScriptedPrompt : public PromptRecorder {
 public:
  Button message(Kind kind, const QString& title, const QString& text, int buttons,
                 Button defaultButton) override {
    // The base is called first even when a scripted answer will replace its result, so that the
    // question still lands in `shown`.
    Button chosen = PromptRecorder::message(kind, title, text, buttons, defaultButton);
    // A message with just an Ok button takes nothing from the script, so a notice between two
    // questions does not shift the answers.
    if (buttons != Ok && !answers.empty()) {
      chosen = answers.front();
      answers.pop_front();
    }
    return chosen;
  }
  std::deque<Button> answers;
};

// Holds a panel with both user keys and the helpers that work on it. Key and group numbers in the
// helpers count from 1, as on the form, while the panel's getters count from 0.
class UserKeysForm : public ::testing::Test {
 protected:
  UserKeysForm() : opened(folder, TPanelType::Olvar4) {
    panel().PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    QFile::remove(FormsIniFileName());
    // The form opens on the key stored here, so tests start on key 1 unless they store another
    // number before calling open().
    RegIniObj().SetLastSelUserKey(1);
  }
  TVexoPanel& panel() { return *opened.panel; }
  TPropUserKey& key(int number) { return *panel().GetUserKey(number - 1); }
  // Writes the key's properties directly, without the form and its questions. Both sets are
  // hexadecimal: `devices` holds the groups with the option Members, `groups` those with the
  // option Group. For example "14" is binary 10100, bits 2 and 4, so groups 3 and 5.
  void setKey(int number, const char* function, const QString& devices, const QString& groups = "0") {
    key(number).SetPropValue("User_Key_Function", function);
    key(number).SetPropValue("Correlation_Devices", devices);
    key(number).SetPropValue("Correlation_Groups", groups);
  }
  QString flag(int number) {
    return panel().PropPanel()->GetPropValue(number == 1 ? "User_Key_1_Enabled" : "User_Key_2_Enabled");
  }
  // A detector with a sounder base, an output of group `group`.
  void soundingOutputOf(int address, int group) {
    TPropDevice* device = panel().AddDevice(1, address, TDeviceModel::Drosk_PS, true, 1);
    ASSERT_TRUE(device);
    device->SetPropValue("Base", "Sounder");
    ASSERT_TRUE(device->IsRelaySounder());
    // The set is hexadecimal here too: group 6 gives 1 << 5 = 32, written "20".
    device->SetPropValue("Correlation_OUT", QString::number(1 << (group - 1), 16));
  }
  std::unique_ptr<TFormUserKeys> open(TAuthority user = TAuthority::Administrator) {
    auto form = std::make_unique<TFormUserKeys>();
    form->setVexoPanel(&panel());
    form->UserType = user;
    form->show();
    // EXPECT, not ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  static QStringList texts(QTreeWidget* list, int column) {
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i) result << list->topLevelItem(i)->text(column);
    return result;
  }
  static void choose(TFormUserKeys& form, const QString& function) {
    const int index = form.cbxUserKeyFunction->findText(function);
    // findText gives -1 for a function the list lacks. A fatal failure leaves this helper but not
    // the calling test.
    ASSERT_GE(index, 0) << function.toStdString();
    form.cbxUserKeyFunction->setCurrentIndex(index);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so it is emitted by hand.
    emit form.cbxUserKeyFunction->activated(index);
  }
  static void addGroups(TFormUserKeys& form, const QList<int>& groups) {
    // Rows still selected from an earlier call would otherwise be added again.
    form.lvSourceInputs->clearSelection();
    for (int i = 0; i < form.lvSourceInputs->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = form.lvSourceInputs->topLevelItem(i);
      // The rows show padded numbers; toInt reads them as decimal, so "004" matches 4.
      if (groups.contains(item->text(0).toInt())) item->setSelected(true);
    }
    form.btnAddInput->click();
  }

  // Members are built in the order declared, and `opened` is constructed from `folder`, so the
  // folder has to stay ahead of it.
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened;
  ScriptedPrompt prompt;
};

TEST_F(UserKeysForm, UnlatchActsOnAllLatchedOutputsAndNoneEmptiesTheKey) {
  setKey(1, "ufActivate", "14");  // groups 3 and 5
  auto form = open();
  EXPECT_EQ(form->windowTitle(), "User Keys");
  EXPECT_TRUE(form->sbUserKey1->isChecked());
  EXPECT_EQ(form->cbxUserKeyFunction->currentText(), "Activate");
  EXPECT_EQ(form->lvSourceInputs->topLevelItemCount(), 199);
  EXPECT_EQ(form->lvSourceInputs->topLevelItem(198)->text(0), "199");
  EXPECT_EQ(texts(form->lvDestinationInputs, 0), (QStringList{"003", "005"}));
  EXPECT_TRUE(form->lvDestinationInputs->isColumnHidden(TFormUserKeys::kOptionColumn));

  choose(*form, "Unlatch");
  // No answer is scripted, so the recorder's own reply lets the change go ahead.
  EXPECT_EQ(prompt.shown, QStringList{"All items assigned to User Key 1 will be removed. Continue?"});
  EXPECT_EQ(key(1).Correlation_Groups(), "0");
  EXPECT_EQ(key(1).Correlation_Devices(), kOnly200);
  // The row standing for group 200 shows a blank in place of its number.
  EXPECT_EQ(texts(form->lvDestinationInputs, 0), QStringList{" "});
  EXPECT_EQ(key(1).User_Key_Function(), TUserKeyFunction::ufUnlatch);
  EXPECT_EQ(flag(1), "Yes");
  EXPECT_FALSE(form->lvSourceInputs->isEnabled());
  EXPECT_FALSE(form->btnAddInput->isEnabled());
  // The all-latched-outputs row stays: Delete does nothing for an Unlatch key.
  form->lvDestinationInputs->topLevelItem(0)->setSelected(true);
  QTest::keyClick(form->lvDestinationInputs, Qt::Key_Delete);
  EXPECT_EQ(key(1).Correlation_Devices(), kOnly200);

  choose(*form, "None");
  EXPECT_EQ(key(1).Correlation_Devices(), "0");
  EXPECT_EQ(key(1).Correlation_Groups(), "0");
  EXPECT_EQ(key(1).User_Key_Function(), TUserKeyFunction::ufNone);
  EXPECT_EQ(flag(1), "No");
  EXPECT_EQ(form->lvDestinationInputs->topLevelItemCount(), 0);
  EXPECT_EQ(form->lvSourceInputs->topLevelItemCount(), 199);
  addGroups(*form, {4});
  EXPECT_EQ(key(1).Correlation_Devices(), "0");  // nothing joins a key without a function
}

TEST_F(UserKeysForm, AChangeOfFunctionIsAskedAndNoKeepsTheOldOne) {
  setKey(2, "ufActivate", "4");  // group 3
  RegIniObj().SetLastSelUserKey(2);
  auto form = open();
  EXPECT_TRUE(form->sbUserKey2->isChecked());
  // One answer is scripted, so the second choice of Restore below falls back to the recorder's
  // reply and goes through.
  prompt.answers = {Prompt::No};
  choose(*form, "Restore");
  EXPECT_EQ(prompt.shown, QStringList{"All items in User Key 2 will change to function Restore. Continue?"});
  EXPECT_EQ(key(2).User_Key_Function(), TUserKeyFunction::ufActivate);
  EXPECT_EQ(form->cbxUserKeyFunction->currentText(), "Activate");
  choose(*form, "Restore");
  EXPECT_EQ(key(2).User_Key_Function(), TUserKeyFunction::ufRestore);
  EXPECT_EQ(texts(form->lvDestinationInputs, 0), QStringList{"003"});
  EXPECT_EQ(key(2).Correlation_Devices(), "4");

  // Key 1 is shown by its own button.
  setKey(1, "ufAlarmOn", "0");
  // The key was changed while the form was open; the click makes the form read it afresh.
  QTest::mouseClick(form->sbUserKey1, Qt::LeftButton);
  EXPECT_EQ(form->RelationNum(), 1);
  EXPECT_EQ(form->cbxUserKeyFunction->currentText(), "Alarm ON");
  EXPECT_FALSE(form->lvSourceInputs->isEnabled());
  form->close();
  EXPECT_EQ(RegIniObj().LastSelUserKey(), 1);
}

// An Activate key without groups falls back to None and is flagged off, while Alarm ON needs no
// groups and stays on. The loop shows that this holds whichever of the two keys is displayed at
// closing.
TEST_F(UserKeysForm, ClosingSettlesEachKeyByItsOwnFunction) {
  setKey(1, "ufActivate", "0");
  setKey(2, "ufAlarmOn", "0");
  panel().PropPanel()->SetPropValue("User_Key_1_Enabled", "Yes");
  for (const int shown : {1, 2}) {
    RegIniObj().SetLastSelUserKey(shown);
    // The first pass has turned key 1 into None, so its function is restored for the second.
    setKey(1, "ufActivate", "0");
    auto form = open();
    form->close();
    EXPECT_EQ(key(1).User_Key_Function(), TUserKeyFunction::ufNone) << shown;
    EXPECT_EQ(flag(1), "No") << shown;
    EXPECT_EQ(key(2).User_Key_Function(), TUserKeyFunction::ufAlarmOn) << shown;
    EXPECT_EQ(flag(2), "Yes") << shown;
  }
}

TEST_F(UserKeysForm, TheOptionOfAGroupInADisableKey) {
  setKey(1, "ufDisable", "8");  // group 4 as Members
  auto form = open();
  QTreeWidget* members = form->lvDestinationInputs;
  EXPECT_FALSE(members->isColumnHidden(TFormUserKeys::kOptionColumn));
  EXPECT_EQ(members->columnWidth(TFormUserKeys::kOptionColumn), TFormUserKeys::kOptionWidth);
  ASSERT_EQ(texts(members, 2), QStringList{"Members"});
  members->setCurrentItem(members->topLevelItem(0));
  ASSERT_TRUE(form->cbxKeyOption->isVisible());
  EXPECT_EQ(form->cbxKeyOption->currentText(), "Members");
  form->cbxKeyOption->setCurrentIndex(1);
  emit form->cbxKeyOption->activated(1);
  // The option is stored by which set holds the group: bit 3 moves from the devices set to the
  // groups set.
  EXPECT_EQ(key(1).Correlation_Devices(), "0");
  EXPECT_EQ(key(1).Correlation_Groups(), "8");
  EXPECT_EQ(texts(members, 2), QStringList{"Group"});
  // The option box lies over a row of the list, and a change of the form's size hides it.
  form->resize(form->width() + 40, form->height());
  EXPECT_FALSE(form->cbxKeyOption->isVisible());

  // Shown again from the key's sets.
  QTest::mouseClick(form->sbUserKey2, Qt::LeftButton);
  QTest::mouseClick(form->sbUserKey1, Qt::LeftButton);
  EXPECT_EQ(texts(members, 2), QStringList{"Group"});
}

TEST_F(UserKeysForm, TheHoverHintNamesTheGroupsFields) {
  setKey(1, "ufDisable", "8");  // group 4 as Members
  auto form = open();
  const auto hintOver = [](QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    // The signal stands in for the mouse entering the row; the hint's lines are separated by
    // carriage returns.
    emit list->itemEntered(item, 0);
    return list->toolTip().split(u'\r');
  };
  const QString name4 = panel().GetCorrelation(3)->Correlation_Name();
  EXPECT_EQ(hintOver(form->lvDestinationInputs, 0),
            (QStringList{"Number: 004", "Description: " + name4, "Option: Members"}));
  EXPECT_EQ(hintOver(form->lvSourceInputs, 0),
            (QStringList{"Number: 001", "Description: " + panel().GetCorrelation(0)->Correlation_Name()}));
}

TEST_F(UserKeysForm, RelayAndSounderGroupsInADisableKey) {
  soundingOutputOf(20, 2);
  soundingOutputOf(21, 6);
  setKey(1, "ufActivate", "2A");  // groups 2, 4 and 6
  auto form = open();
  // Yes accepts the change of function, then Cancel answers the question about sounder bases.
  // Groups 2 and 6 are dropped and group 4 stays, leaving bit 3, "8".
  prompt.answers = {Prompt::Yes, Prompt::Cancel};
  choose(*form, "Disable");
  ASSERT_EQ(prompt.shown.size(), 2);
  EXPECT_EQ(prompt.shown[1], RelaySounderQuestionText());
  EXPECT_EQ(RelaySounderQuestionText().split("\r\n"),
            (QStringList{"One or more of the correlation groups selected have devices with "
                         "Sounder/Relay bases.",
                         "Sounder/Relay bases cannot be disabled. ", "",
                         "Leaving the Option as \"Members\" will not disable the Sounder/Relay bases.",
                         QString::fromUtf8("You can still select \u201CGroup\u201D to disable the "
                                           "Correlation Group.")}));
  EXPECT_EQ(texts(form->lvDestinationInputs, 0), QStringList{"004"});
  EXPECT_EQ(texts(form->lvDestinationInputs, 2), QStringList{"Members"});
  EXPECT_EQ(key(1).Correlation_Devices(), "8");
  EXPECT_EQ(key(1).User_Key_Function(), TUserKeyFunction::ufDisable);

  // Adding them again asks once for all of them; Cancel leaves them out, the rest joins.
  prompt.answers = {Prompt::Cancel};
  addGroups(*form, {2, 6, 9});
  EXPECT_EQ(prompt.shown.size(), 3);
  EXPECT_EQ(texts(form->lvDestinationInputs, 0), (QStringList{"004", "009"}));
  // Groups 4 and 9 are bits 3 and 8: 8 + 256 = 264, hexadecimal 108.
  EXPECT_EQ(key(1).Correlation_Devices(), "108");
  addGroups(*form, {2, 6});  // Continue
  EXPECT_EQ(prompt.shown.size(), 4);
  // Rows stand in the order they were added, not sorted by number.
  EXPECT_EQ(texts(form->lvDestinationInputs, 0), (QStringList{"004", "009", "002", "006"}));
  EXPECT_EQ(texts(form->lvDestinationInputs, 2), (QStringList{"Members", "Members", "Members", "Members"}));
}

TEST_F(UserKeysForm, GroupsHoldingAReleasingModuleAreRefused) {
  // One module takes six addresses, 10 to 15, with positions 1 to 6; address 13 below is therefore
  // its position 4.
  for (int position = 1; position <= 6; ++position)
    ASSERT_TRUE(panel().AddDevice(1, 9 + position, TDeviceModel::Drosk_REL, true, position));
  panel().MatchDualAddressDevices();
  panel().GetDeviceByAddr(1, 13)->SetPropValue("Correlation_IN1", "40");  // group 7
  setKey(1, "ufActivate", "0");
  auto form = open();
  addGroups(*form, {2, 7, 9});
  EXPECT_EQ(prompt.shown,
            QStringList{"REL device(s) can not be controlled by a User Key.Remove any REL device "
                        "from Correlation 7 then try again."});
  // Adding stops at the refused group: 2 had already joined, while 9, which comes after 7, is left
  // out as well.
  EXPECT_EQ(texts(form->lvDestinationInputs, 0), QStringList{"002"});
  EXPECT_EQ(key(1).Correlation_Devices(), "2");

  // Taking a group out again.
  form->lvDestinationInputs->topLevelItem(0)->setSelected(true);
  form->btnDeleteInput->click();
  EXPECT_EQ(key(1).Correlation_Devices(), "0");
  EXPECT_EQ(form->lvDestinationInputs->topLevelItemCount(), 0);
}

TEST_F(UserKeysForm, AReadOnlyUserChangesNothing) {
  setKey(1, "ufActivate", "4");
  auto form = open(TAuthority::auOperator);
  EXPECT_FALSE(form->cbxUserKeyFunction->isEnabled());
  EXPECT_FALSE(form->btnAddInput->isEnabled());
  form->lvDestinationInputs->topLevelItem(0)->setSelected(true);
  // The key press goes straight to the list and does not depend on a button being disabled, so the
  // handler for Delete must respect the user's authority itself.
  QTest::keyClick(form->lvDestinationInputs, Qt::Key_Delete);
  EXPECT_EQ(key(1).Correlation_Devices(), "4");
}

}  // namespace
