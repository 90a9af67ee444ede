/*
 * Drives the correlation editor through its own widgets and checks what reaches the panel's
 * properties, the lists and the recorded prompts. A test fills the fixture's panel, opens the
 * window, makes a group current with choose(), then selects source rows and clicks the add or
 * delete buttons. Membership is held as hexadecimal bit strings on the member itself: group n is
 * bit n-1, so group 5 reads "10" and group 8 reads "80". The window counts groups from 1 while
 * GetCorrelation counts from 0. Devices and panel settings are put in place before the window that
 * should show them is opened.
 */
#include "ui/editors/correlationform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "common/recordingprompt.h"
#include "foundation/settings/formlayout.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexo/correlationmembership.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/evnotificationmultiselectform.h"
#include "ui/editors/userkeysform.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/mavrospinedit.h"

#include "ui/editors/relationforms.h"

namespace {

// A two-loop panel with its correlation editor.
class CorrelationForm : public ::testing::Test {
 protected:
  // The panel needs its second loop before a test can add devices there, and the in-suite timer
  // must be on for the window to enable its in-suite silence box.
  CorrelationForm() : opened(folder, TPanelType::Olvar4) {
    panel().PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    panel().PropPanel()->SetPropValue("In_Suite_Auto_Signal_Silence_Timer", "isss1");
    // The layout file and the last selected group outlast a single window, since closing one
    // writes them. Both are reset here so that a test doesn't start from what an earlier one left
    // behind.
    QFile::remove(FormsIniFileName());
    RegIniObj().SetLastSelCorr(1);
  }
  TVexoPanel& panel() { return *opened.panel; }
  // Records a failure naming the address when the panel refuses the device, but still returns the
  // null pointer to the caller.
  TPropDevice* add(int loop, int address, TDeviceModel model, int position = 1) {
    TPropDevice* device = panel().AddDevice(loop, address, model, true, position);
    EXPECT_NE(device, nullptr) << "address " << address;
    return device;
  }
  // Fills six successive addresses of loop 1, one per module position: a start of 10 gives
  // positions 1 to 6 at addresses 10 to 15. Tests therefore name a circuit by its address, 12
  // being position 3 and 14 position 5.
  void addReleasingModule(int start) {
    for (int position = 1; position <= 6; ++position)
      add(1, start + position - 1, TDeviceModel::Drosk_REL, position);
    // Runs after the loop because it works on the whole panel, so all six positions have to be
    // there first.
    panel().MatchDualAddressDevices();
    // A type of its own, so that every circuit is offered.
    for (int position = 1; position <= 6; ++position) {
      // A circuit that already has a type keeps it; only those still at dtNone become pull
      // stations.
      TPropDevice* circuit = panel().GetDeviceByAddr(1, start + position - 1);
      if (circuit->Device_Type() == TDeviceTypes::dtNone)
        circuit->SetPropValue("Device_Type", "dtPull_Station");
    }
  }
  TPropVexoEvent* resetEvent() { return panel().GetPropEvent(43); }
  std::unique_ptr<TFormCorrelation> open(TAuthority user = TAuthority::Administrator) {
    return OpenRelationForm<TFormCorrelation>(panel(), user);
  }
  static QStringList texts(QTreeWidget* list, int column) { return ListTexts(list, column); }
  // Selects the rows whose text in `column` is one of `values`.
  static void select(QTreeWidget* list, const QStringList& values, int column = 1) {
    // Clearing first makes each call replace the selection. Every row with a matching text is
    // taken, so the value "1" in column 2 picks all the rows of loop 1 at once.
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (values.contains(list->topLevelItem(i)->text(column))) list->topLevelItem(i)->setSelected(true);
  }
  // Selects the devices at these addresses of loop 1.
  static void selectAddresses(QTreeWidget* list, const QList<int>& addresses) {
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      // Both loop and address must match, as the same address can be in use on the other loop.
      // Column 2 holds the loop and column 3 the address.
      if (item->text(2) == "1" && addresses.contains(item->text(3).toInt())) item->setSelected(true);
    }
  }
  static void addInputs(TFormCorrelation& form, const QStringList& values, int column = 1) {
    select(form.lvSourceInputs, values, column);
    form.btnAddInput->click();
  }
  void choose(TFormCorrelation& form, int group) {
    // Goes through the window's own group list, so the member lists are loaded as for a user, and
    // then confirms the number so that later steps act on the group meant.
    form.lvRelations->setCurrentItem(form.RelationRow(group));
    ASSERT_EQ(form.RelationNum(), group);
  }
  // Selects the old value first so that the typed text replaces it instead of being added to it,
  // and sends real key presses so that the spin box applies its own limits.
  static void type(TMavroSpinEdit* spin, const QString& text) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
  }

  // Members are built in this order: the panel is opened in the folder, so the folder must come
  // before it, and it is destroyed after it.
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened;
  PromptRecorder prompt;
};

// One PCOS device offers several elements, and each has a membership set of its own: here the CO
// element writes Correlation_IN2 and the smoke element Correlation_IN1. Adding or removing one
// must leave the other's set alone.
TEST_F(CorrelationForm, ElementsJoinTheirOwnSetsFromTheWindow) {
  TPropDevice* pcos = add(1, 7, TDeviceModel::Drosk2_PCOS);
  TPropDevice* smoke = add(2, 5, TDeviceModel::Drosk_PS);
  // Index 7 is group 8, the group made the last selected one below, so the window has to open on
  // "Stair".
  panel().GetCorrelation(7)->SetPropValue("Correlation_Name", "Stair");
  RegIniObj().SetLastSelCorr(8);
  auto form = open();
  EXPECT_EQ(form->windowTitle(), "Correlations");
  EXPECT_EQ(form->RelationNum(), 8);
  EXPECT_EQ(form->lvSelectedCorr->topLevelItem(0)->text(1), "Stair");
  const QStringList numbers = texts(form->lvRelations, 0);
  ASSERT_EQ(numbers.size(), 199);
  EXPECT_EQ(numbers.first(), "001");
  EXPECT_EQ(numbers.last(), "199");

  choose(*form, 5);
  addInputs(*form, {"PCOS-CO"});
  // Group 5 is bit 4, which is hexadecimal 10. The smoke element's set is still "0" at this point.
  EXPECT_EQ(pcos->Correlation_IN2(), "10");
  EXPECT_EQ(pcos->Correlation_IN1(), "0");
  addInputs(*form, {"PCOS-SMOKE"});
  EXPECT_EQ(pcos->Correlation_IN1(), "10");
  EXPECT_EQ(texts(form->lvDestinationInputs, 1), (QStringList{"PCOS-CO", "PCOS-SMOKE"}));
  EXPECT_EQ(form->RelationMark(5), TFormBaseRelation::kMarkMembers);
  // The same element twice changes nothing.
  addInputs(*form, {"PCOS-CO"});
  EXPECT_EQ(form->lvDestinationInputs->topLevelItemCount(), 2);

  choose(*form, 199);
  select(form->lvSourceInputs, {"2"}, 2);
  form->btnAddInput->click();
  // The highest group, 199, is bit 198. That is 49 full hexadecimal digits (196 bits) plus bit 2
  // of the next one, hence a 4 followed by 49 zeros.
  EXPECT_EQ(smoke->Correlation_IN1(), "4" + QString(49, u'0'));

  // Coming back shows the members from the properties.
  choose(*form, 1);
  EXPECT_EQ(form->lvDestinationInputs->topLevelItemCount(), 0);
  choose(*form, 5);
  // The order differs from the one seen while adding: new members were appended as they came, with
  // CO first, while a reloaded group lists the smoke element first.
  EXPECT_EQ(texts(form->lvDestinationInputs, 1), (QStringList{"PCOS-SMOKE", "PCOS-CO"}));
  select(form->lvDestinationInputs, {"PCOS-SMOKE"});
  QTest::keyClick(form->lvDestinationInputs, Qt::Key_Delete);
  EXPECT_EQ(pcos->Correlation_IN1(), "0");
  EXPECT_EQ(pcos->Correlation_IN2(), "10");
  // The CO element is still a member, so the group keeps its mark after the smoke element has
  // gone.
  EXPECT_EQ(form->RelationMark(5), TFormBaseRelation::kMarkMembers);

  form->close();
  // Closing stores the current group, which is where the next window would open.
  EXPECT_EQ(RegIniObj().LastSelCorr(), 5);
  EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.shown.join('\n').toStdString();
}

TEST_F(CorrelationForm, TheResetOptionAndTheActivationCountFollowTheMembers) {
  // Three detectors, so that the Reset event becomes the fourth input and the limit of the
  // activation count shows whether it is counted.
  for (int address : {3, 4, 5}) add(1, address, TDeviceModel::Drosk_PS);
  TPropVexoEvent* reset = resetEvent();
  ASSERT_EQ(reset->Event(), "Reset");
  auto form = open();
  choose(*form, 2);
  EXPECT_TRUE(form->grpResetOption->isHidden());
  select(form->lvSourceInputs, {"1"}, 2);
  form->btnAddInput->click();
  ASSERT_EQ(form->lvDestinationInputs->topLevelItemCount(), 3);

  // The Reset event joins on activation.
  addInputs(*form, {"Reset"}, 5);
  EXPECT_TRUE(form->grpResetOption->isVisible());
  EXPECT_TRUE(form->rbResetActivate->isChecked());
  EXPECT_EQ(reset->Correlation_IN1(), "2");
  EXPECT_EQ(reset->Correlation_IN2(), "0");

  // Four member inputs: 4 with Activate, 3 with Restore.
  type(form->edtActivationCount, "4");
  EXPECT_EQ(panel().GetCorrelation(1)->Activation_Count(), 4);
  // Restore moves the event's group 2 bit from the first input set to the second. The event no
  // longer counts towards activation, so the count of 4 is cut to 3 in both the box and the
  // property.
  QTest::mouseClick(form->rbResetRestore, Qt::LeftButton);
  EXPECT_EQ(reset->Correlation_IN1(), "0");
  EXPECT_EQ(reset->Correlation_IN2(), "2");
  EXPECT_EQ(form->edtActivationCount->Value(), 3);
  EXPECT_EQ(panel().GetCorrelation(1)->Activation_Count(), 3);
  // Typing 4 again is held at the new limit of 3, and the property never takes the larger number.
  type(form->edtActivationCount, "4");
  EXPECT_EQ(form->edtActivationCount->Value(), 3);
  EXPECT_EQ(panel().GetCorrelation(1)->Activation_Count(), 3);
  QTest::mouseClick(form->rbResetActivate, Qt::LeftButton);
  type(form->edtActivationCount, "4");
  EXPECT_EQ(panel().GetCorrelation(1)->Activation_Count(), 4);

  // The option is read back from the event when the group is shown again.
  QTest::mouseClick(form->rbResetRestore, Qt::LeftButton);
  choose(*form, 1);
  EXPECT_TRUE(form->grpResetOption->isHidden());
  // Restore has to be unchecked while the option is hidden; otherwise finding it checked on the
  // return to group 2 would not prove that it was read from the event.
  EXPECT_FALSE(form->rbResetRestore->isChecked());
  choose(*form, 2);
  EXPECT_TRUE(form->grpResetOption->isVisible());
  EXPECT_TRUE(form->rbResetRestore->isChecked());
}

TEST_F(CorrelationForm, RemovingTheResetEventHidesItsOption) {
  add(1, 3, TDeviceModel::Drosk_PS);
  add(1, 4, TDeviceModel::Drosk_PS);
  TPropVexoEvent* reset = resetEvent();
  auto form = open();
  choose(*form, 2);
  select(form->lvSourceInputs, {"1"}, 2);
  form->btnAddInput->click();
  addInputs(*form, {"Reset"}, 5);
  QTest::mouseClick(form->rbResetRestore, Qt::LeftButton);
  // Two detectors and the Reset event make three inputs, but with Restore the event isn't counted,
  // so 2 is the highest count that is accepted.
  type(form->edtActivationCount, "2");
  EXPECT_EQ(panel().GetCorrelation(1)->Activation_Count(), 2);

  select(form->lvDestinationInputs, {"Reset"}, 5);
  form->btnDeleteInput->click();
  EXPECT_TRUE(form->grpResetOption->isHidden());
  // The event sat in the second set because of Restore. Both sets are checked, so that removal
  // can't leave the bit in either of them.
  EXPECT_EQ(reset->Correlation_IN1(), "0");
  EXPECT_EQ(reset->Correlation_IN2(), "0");
  EXPECT_EQ(form->ResetOptionIndex(), -1);
  // Three inputs less one: the count follows the inputs left.
  select(form->lvDestinationInputs, {"3"}, 3);
  form->btnDeleteInput->click();
  // With the detector at address 3 gone only the one at address 4 is left, so the count drops from
  // 2 to 1 and the spin box's upper limit follows.
  EXPECT_EQ(panel().GetCorrelation(1)->Activation_Count(), 1);
  EXPECT_EQ(form->edtActivationCount->MaxValue(), 1);
}

// The delay's spin box keys as every value editor: Ctrl+A selects the whole value, typing
// replaces it, Return keeps it, and Escape afterwards changes nothing.
TEST_F(CorrelationForm, TheDelayKeepsAValueReturnedWhenEscapeFollows) {
  add(1, 3, TDeviceModel::Drosk_PS);
  TPropVexoCorrelation* group = panel().GetCorrelation(2);
  auto form = open();
  choose(*form, 3);
  select(form->lvSourceInputs, {"1"}, 2);
  form->btnAddInput->click();
  TMavroSpinEdit* delay = form->edtDelay;
  delay->setFocus();
  // Puts the cursor at the end with nothing selected, so that the full selection checked below can
  // only come from Ctrl+A.
  delay->end(false);
  QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(delay->selectedText(), delay->text());
  QTest::keyClicks(delay, "120");
  QTest::keyClick(delay, Qt::Key_Return);
  EXPECT_EQ(group->Delay(), 120);
  QTest::keyClick(delay, Qt::Key_Escape);
  EXPECT_EQ(delay->text(), "120");
  EXPECT_EQ(group->Delay(), 120);
  // Escape still undoes what is typed after Return.
  QTest::keyClicks(delay, "5");
  QTest::keyClick(delay, Qt::Key_Escape);
  EXPECT_EQ(delay->text(), "120");
  EXPECT_EQ(group->Delay(), 120);
  // Escape was used up by the spin box each time and did not close the window.
  EXPECT_TRUE(form->isVisible());
}

TEST_F(CorrelationForm, RemovingTheLastInputResetsTheGroupsValues) {
  add(1, 3, TDeviceModel::Drosk_PS);
  add(1, 4, TDeviceModel::Drosk_PS);
  TPropVexoCorrelation* group = panel().GetCorrelation(2);
  auto form = open();
  choose(*form, 3);
  select(form->lvSourceInputs, {"1"}, 2);
  form->btnAddInput->click();
  // The count has to be above 1 before the silence box is clicked, as that combination is what
  // brings up the warning.
  type(form->edtActivationCount, "2");
  QTest::mouseClick(form->chkISSignalSilence, Qt::LeftButton);
  EXPECT_EQ(prompt.shown, QStringList{"In Suite Signal Silence may not work as intended when "
                                      "the Activation Count is greater than 1"});
  EXPECT_EQ(prompt.kinds.back(), Prompt::Kind::Warning);
  // The delay stops at 300: a typed 999 shows as 300 and is stored as 300.
  type(form->edtDelay, "999");
  EXPECT_EQ(form->edtDelay->text(), "300");
  EXPECT_EQ(group->Delay(), 300);
  EXPECT_EQ(group->Activation_Count(), 2);
  // The prompt is a warning, not a refusal, so the setting is still made.
  EXPECT_TRUE(group->InSuite_Signal_Silence());

  // Both detectors are on loop 1, so this selects all the inputs and one click empties the group.
  // Its count, delay and silence setting then return to 1, 0 and off, and its mark to -1.
  select(form->lvDestinationInputs, {"1"}, 2);
  form->btnDeleteInput->click();
  EXPECT_EQ(group->Activation_Count(), 1);
  EXPECT_EQ(group->Delay(), 0);
  EXPECT_FALSE(group->InSuite_Signal_Silence());
  EXPECT_EQ(form->edtActivationCount->text(), "1");
  EXPECT_FALSE(form->chkISSignalSilence->isChecked());
  EXPECT_EQ(form->RelationMark(3), -1);
}

// The rule has to hold in three cases: both circuits in one selection, the second one added to a
// group that already has the first, and the same attempt after the group was reloaded. A refused
// selection adds none of its rows.
TEST_F(CorrelationForm, PreReleaseAndReleaseCircuitsNeverShareAGroup) {
  addReleasingModule(10);
  const QString preRelease = "REL Pre-Release and Release devices can't be in the same correlation";
  auto form = open();
  choose(*form, 4);
  // Together.
  selectAddresses(form->lvSourceOutputs, {12, 14});
  ASSERT_EQ(form->lvSourceOutputs->selectedItems().size(), 2);
  form->btnAddOutput->click();
  EXPECT_EQ(prompt.shown, QStringList{preRelease});
  EXPECT_EQ(form->lvDestinationOutputs->topLevelItemCount(), 0);
  EXPECT_EQ(panel().GetDeviceByAddr(1, 12)->Correlation_OUT(), "0");
  // In turn; the module's other circuits may join.
  selectAddresses(form->lvSourceOutputs, {12});
  form->btnAddOutput->click();
  EXPECT_EQ(panel().GetDeviceByAddr(1, 12)->Correlation_OUT(), "8");
  selectAddresses(form->lvSourceInputs, {13});
  form->btnAddInput->click();
  EXPECT_EQ(panel().GetDeviceByAddr(1, 13)->Correlation_IN1(), "8");
  EXPECT_EQ(prompt.shown.size(), 1);
  selectAddresses(form->lvSourceOutputs, {14});
  form->btnAddOutput->click();
  EXPECT_EQ(prompt.shown, (QStringList{preRelease, preRelease}));
  EXPECT_EQ(panel().GetDeviceByAddr(1, 14)->Correlation_OUT(), "0");
  // Shown again, the group still refuses the partner.
  choose(*form, 5);
  choose(*form, 4);
  selectAddresses(form->lvSourceOutputs, {14});
  form->btnAddOutput->click();
  EXPECT_EQ(prompt.shown.size(), 3);
  EXPECT_EQ(texts(form->lvDestinationOutputs, 3), QStringList{"12"});
}

// Bit 199, one above the last group, shares the output's bit string with the groups. Joining and
// leaving a group must change that group's bit and leave this one set.
TEST_F(CorrelationForm, OutputsKeepTheAllLatchedOutputsBitAndClassAPartnersStayAway) {
  const QString only200 = "8" + QString(49, u'0');
  TPropDevice* relay = add(1, 20, TDeviceModel::Drosk_CR);
  ASSERT_TRUE(relay->IsOutput());
  relay->SetPropValue("Correlation_OUT", only200);
  ASSERT_GE(panel().NumNACZones(), 3);
  panel().GetPropVexoNACZone(3)->SetPropValue("Correlation_OUT", "2");  // group 2
  panel().GetPropVexoNACZone(2)->SetPropValue("Correlation_OUT", "2");
  // Collects the numbers of the NAC rows on offer; column 0 tells the kind of row and column 3 its
  // number.
  auto offeredNACs = [](TFormCorrelation& form) {
    QStringList nacs;
    for (int i = 0; i < form.lvSourceOutputs->topLevelItemCount(); ++i)
      if (form.lvSourceOutputs->topLevelItem(i)->text(0) == "NAC")
        nacs << form.lvSourceOutputs->topLevelItem(i)->text(3);
    return nacs;
  };
  // NAC zones 2 and 3 are both stored as members of group 2. With zone 1 in class B both are
  // shown; with class A zone 3 disappears from the offered outputs and from the members, although
  // its property still names the group. The window is opened anew for each class.
  for (const char* nac1 : {"B", "A"}) {
    panel().GetPropVexoNACZone(1)->SetPropValue("NAC_Class", nac1);
    auto form = open();
    choose(*form, 2);
    const bool classA = QLatin1String(nac1) == QLatin1String("A");
    EXPECT_EQ(offeredNACs(*form).contains("3"), !classA) << nac1;
    EXPECT_TRUE(offeredNACs(*form).contains("2")) << nac1;
    EXPECT_EQ(texts(form->lvDestinationOutputs, 3),
              classA ? QStringList{"2"} : (QStringList{"2", "3"}))
        << nac1;
  }
  auto form = open();
  choose(*form, 2);

  selectAddresses(form->lvSourceOutputs, {20});
  form->btnAddOutput->click();
  // Group 2 is bit 1, so the last digit becomes 2 while the leading 8 stays: 8, 48 zeros, 2.
  // Deleting the relay brings back the string it started with.
  EXPECT_EQ(relay->Correlation_OUT(), "8" + QString(48, u'0') + "2");
  select(form->lvDestinationOutputs, {"20"}, 3);
  form->btnDeleteOutput->click();
  EXPECT_EQ(relay->Correlation_OUT(), only200);
  // Zone 1 was left in class A by the last pass of the loop, which is why zone 3 is not listed
  // here.
  EXPECT_EQ(texts(form->lvDestinationOutputs, 3), QStringList{"2"});
}

TEST_F(CorrelationForm, ReleasingModulesStayOutOfUserKeyGroups) {
  // The module's inputs (its monitor and pull-station circuits) are offered as inputs; the
  // pre-release and release circuits are outputs.
  addReleasingModule(10);
  panel().PropPanel()->SetPropValue("Event_Notification", "enZone");
  panel().GetUserKey(0)->SetPropValue("Correlation_Devices", "40");  // group 7
  // Puts the circuit at address 11 into zone 2. A zone that contains such a circuit must be
  // refused just as the circuit itself is.
  panel().GetDeviceByAddr(1, 11)->SetPropValue("Zone", QString::number(ZoneBit(2)));
  auto form = open();
  const QString keyRefusal = "Correlation 7 is a member of a User Key. REL devices can not be added.";
  choose(*form, 7);
  selectAddresses(form->lvSourceInputs, {13});
  ASSERT_EQ(form->lvSourceInputs->selectedItems().size(), 1);
  form->btnAddInput->click();
  EXPECT_EQ(prompt.shown, QStringList{keyRefusal});
  EXPECT_EQ(panel().GetDeviceByAddr(1, 13)->Correlation_IN1(), "0");

  // Zone 2 holds one of the module's circuits; zone 3 none.
  auto selectZone = [&](int zone) {
    form->lvSourceInputs->clearSelection();
    for (int i = 0; i < form->lvSourceInputs->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = form->lvSourceInputs->topLevelItem(i);
      // The kind is checked as well as the number, because a device's address in column 3 may
      // equal the zone's number.
      if (item->text(0) == "Zone" && item->text(3) == QString::number(zone)) item->setSelected(true);
    }
    ASSERT_EQ(form->lvSourceInputs->selectedItems().size(), 1);
  };
  selectZone(2);
  form->btnAddInput->click();
  EXPECT_EQ(prompt.shown.size(), 2);
  EXPECT_EQ(prompt.shown.back(), keyRefusal);
  // Tests the single bit of group 7, while zone 3 below is compared whole: "40" is bit 6, group 7
  // alone.
  EXPECT_FALSE(HasGroupBit(panel().GetPropZone(2)->Correlation_IN1(), 7, kCorrelationInputBits));
  selectZone(3);
  form->btnAddInput->click();
  EXPECT_EQ(prompt.shown.size(), 2);
  EXPECT_EQ(panel().GetPropZone(3)->Correlation_IN1(), "40");

  // Another group takes them.
  choose(*form, 8);
  selectAddresses(form->lvSourceInputs, {13});
  form->btnAddInput->click();
  EXPECT_EQ(prompt.shown.size(), 2);
  EXPECT_EQ(panel().GetDeviceByAddr(1, 13)->Correlation_IN1(), "80");
}

TEST_F(CorrelationForm, NamesDelaysAndTheReadOnlyView) {
  auto form = open();
  choose(*form, 6);
  QTreeWidget* shown = form->lvSelectedCorr;
  const QPoint at = shown->visualItemRect(shown->topLevelItem(0)).center();
  // The name is edited in place: a click and then a double click on the row bring up the editor,
  // and Return hands the text over.
  QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(shown->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(form->edEditor->isVisible());
  form->edEditor->setText("Lobby #6");
  QTest::keyClick(form->edEditor, Qt::Key_Return);
  EXPECT_EQ(panel().GetCorrelation(5)->Correlation_Name(), "Lobby #6");
  QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(shown->viewport(), Qt::LeftButton, {}, at);
  // A name of spaces alone is refused with a prompt, and the earlier name stays both in the
  // property and in the group list.
  form->edEditor->setText("  ");
  QTest::keyClick(form->edEditor, Qt::Key_Return);
  EXPECT_EQ(prompt.shown, QStringList{"Invalid Correlation Name"});
  EXPECT_EQ(panel().GetCorrelation(5)->Correlation_Name(), "Lobby #6");
  EXPECT_EQ(form->RelationRow(6)->text(1), "Lobby #6");
  EXPECT_TRUE(form->chkISSignalSilence->isEnabled());
  form->close();

  // Without the panel's in-suite timer the box cannot be used; a Visitor changes nothing.
  panel().PropPanel()->SetPropValue("In_Suite_Auto_Signal_Silence_Timer", "isssOff");
  add(1, 3, TDeviceModel::Drosk_PS);
  auto view = open(TAuthority::Visitor);
  choose(*view, 6);
  EXPECT_FALSE(view->chkISSignalSilence->isEnabled());
  EXPECT_FALSE(view->btnAddInput->isEnabled());
  EXPECT_TRUE(view->edtDelay->isReadOnly());
  EXPECT_FALSE(view->pnlEventNotificationsMain->isEnabled());
  // Opened again as an Administrator, so that the disabled box is shown to come from the panel's
  // timer and not from the Visitor's rights.
  form = open();
  choose(*form, 6);
  EXPECT_FALSE(form->chkISSignalSilence->isEnabled());
}

// Both group editors remember their layout and open their own help page.
template <class Form>
void layoutAndHelp(TVexoPanel& panel, const QString& page) {
  {
    // The inner scope closes and destroys the first window, so the second one can have the size
    // only from the stored layout.
    auto form = OpenRelationForm<Form>(panel, TAuthority::Administrator);
    form->resize(930, 710);
    form->close();
  }
  auto form = OpenRelationForm<Form>(panel, TAuthority::Administrator);
  EXPECT_EQ(form->size(), QSize(930, 710));
  form->btnHelp->click();
  ASSERT_TRUE(THelpWindow::Instance());
  EXPECT_EQ(THelpWindow::Instance()->Address(), HelpFileAddress(page));
  // The window is reached through a shared Instance, so it is removed before the next editor opens
  // its own page.
  delete THelpWindow::Instance();
  form->close();
}

TEST_F(CorrelationForm, BothGroupEditorsKeepTheirLayoutAndOpenTheirHelp) {
  layoutAndHelp<TFormCorrelation>(panel(), "Help_topics/Correlation_Group_Editor.HTM");
  layoutAndHelp<TFormUserKeys>(panel(), "Help_topics/User_Key_Editor.HTM");
}

TEST_F(CorrelationForm, MultiSelectOpensOnTheCurrentGroupsNotifications) {
  auto form = open();
  choose(*form, 12);
  bool seen = false;
  // Must be queued before the click: the click runs the dialog's modal loop and returns only when
  // the dialog is closed, which the queued function does with reject().
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TFormEvNotificationMultiSelect*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    seen = true;
    EXPECT_EQ(dialog->RelationListType, TRelationListType::rltCorrelation);
    ASSERT_TRUE(dialog->lvRelations->currentItem());
    // Rows count from 0, so group 12 is row 11.
    EXPECT_EQ(dialog->lvRelations->indexOfTopLevelItem(dialog->lvRelations->currentItem()), 11);
    dialog->reject();
  });
  form->btnMultiSelectEvents->click();
  // Without this the test would pass if no dialog had ever run the checks.
  EXPECT_TRUE(seen);
}

}  // namespace
