/*
 * Drives the zone editor window the way a user would and checks both what its widgets show and
 * what reaches the panel's properties. The fixture opens a two-loop panel in a project folder and
 * records the program's prompts. A typical test adds devices or sets properties first, opens the
 * form, picks a zone by number, then sends mouse and key events. The saved form layout and the
 * last selected zone live outside the form, so they carry over from one opening to the next and
 * are reset before each test.
 */
#include "ui/editors/zoneform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "common/recordingprompt.h"
#include "foundation/settings/formlayout.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/propeditor.h"
#include <QStatusBar>

#include "ui/editors/relationforms.h"

namespace {

// A two-loop panel with a few input devices and its zone editor.
class ZoneForm : public ::testing::Test {
 protected:
  ZoneForm() : opened(folder, TPanelType::Olvar4) {
    panel().PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    // Without these two resets, column widths, window size or a zone left by an earlier test would
    // decide how the next form opens.
    QFile::remove(FormsIniFileName());
    RegIniObj().SetLastSelZone(1);
  }
  TVexoPanel& panel() { return *opened.panel; }
  // The check is an EXPECT because gtest's ASSERT macros only compile in functions returning void.
  TPropDevice* add(int loop, int address, TDeviceModel model) {
    TPropDevice* device = panel().AddDevice(loop, address, model, true, 1);
    EXPECT_NE(device, nullptr) << "address " << address;
    return device;
  }
  std::unique_ptr<TFormZone> open(TAuthority user = TAuthority::Administrator) {
    return OpenRelationForm<TFormZone>(panel(), user);
  }
  static QStringList texts(QTreeWidget* list, int column) { return ListTexts(list, column); }
  // Compares column 1, the description, with the exact text. The old selection is cleared first,
  // so a following button click or Delete key acts on the named row alone; when no row matches,
  // nothing is selected.
  static void select(QTreeWidget* list, const QString& description) {
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(1) == description) list->topLevelItem(i)->setSelected(true);
  }
  // A double-click on the list's first row, pressed first as a user's is.
  static void doubleClick(QTreeWidget* list) {
    // visualItemRect gives viewport coordinates, so the events go to the viewport and not to the
    // list. The list must have at least one row.
    const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  // A failed ASSERT_EQ leaves only this helper; the calling test carries on.
  void chooseZone(TFormZone& form, int zone) {
    form.lvRelations->setCurrentItem(form.RelationRow(zone));
    ASSERT_EQ(form.RelationNum(), zone);
  }

  // The folder is declared before the opened panel because the constructor passes it on, and
  // members are built in declaration order and destroyed in reverse.
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened;
  PromptRecorder prompt;
};

TEST_F(ZoneForm, OpensOnTheRememberedZoneAndOffersElements) {
  TPropDevice* pcos = add(1, 7, TDeviceModel::Drosk2_PCOS);
  add(1, 9, TDeviceModel::Drosk_PS);
  TPropDevice* reset = add(2, 3, TDeviceModel::Drosk_IM);
  // As a remote reset the module is no zone input: the expected list of available inputs below has
  // no row for it.
  reset->SetPropValue("Device_Type", "dtRemote_Reset");
  add(2, 5, TDeviceModel::Drosk_PS);
  // Zone is a bit mask with zone n at bit n-1. The value 4 is bit 2, so the smoke element belongs
  // to zone 3, which is why zone 3 is marked below and zone 2 is not.
  pcos->SetPropValue("Zone", "4");

  // This model has 32 zones.
  for (const auto& [remembered, current] : {std::pair{3, 3}, std::pair{32, 32}, std::pair{40, 1},
                                            std::pair{0, 1}}) {
    // The remembered zone is set before the form is created, which then starts on it. The last
    // zone, 32, is still accepted, while 40 and 0 fall outside 1 to 32 and give zone 1.
    RegIniObj().SetLastSelZone(remembered);
    auto form = open();
    EXPECT_EQ(form->RelationNum(), current) << remembered;
    EXPECT_EQ(form->lblZoneValue->text(), QString::number(current));
    form->close();
  }
  {
    // The upper limit comes from the panel, not from a constant: 20 would be valid with 32 zones
    // but exceeds the 16 of this one. The form is built by hand because open() uses the fixture's
    // panel.
    OpenedPanel small(folder, TPanelType::Pelm64);
    ASSERT_EQ(small.panel->NumZones(), 16);
    RegIniObj().SetLastSelZone(20);
    TFormZone form;
    form.setVexoPanel(small.panel.get());
    form.show();
    EXPECT_EQ(form.RelationNum(), 1);
    form.close();
  }
  // The 20 left by the block above is a valid zone on the fixture's panel, so the form would
  // otherwise open there.
  RegIniObj().SetLastSelZone(1);
  auto form = open();
  EXPECT_EQ(form->windowTitle(), "Zones");
  EXPECT_EQ(texts(form->lvRelations, 0).first(), "001");
  EXPECT_EQ(texts(form->lvRelations, 0).size(), panel().NumZones());
  EXPECT_EQ(texts(form->lvSourceInputs, 1), (QStringList{"PCOS-SMOKE", "PCOS-CO", "PS", "PS"}));
  EXPECT_TRUE(form->cbxInputZone->isHidden());
  EXPECT_TRUE(form->cbxInputEvent->isHidden());
  EXPECT_FALSE(form->lvSourceOutputs->isEnabled());
  EXPECT_EQ(form->RelationMark(3), TFormBaseRelation::kMarkMembers);
  EXPECT_EQ(form->RelationMark(2), -1);

  // Loop 2 unchecked: its devices leave the available inputs.
  QCheckBox* loop2 = form->findChild<QCheckBox*>("CheckBox2");
  ASSERT_TRUE(loop2 && loop2->isVisible());
  QTest::mouseClick(loop2, Qt::LeftButton);
  // Column 2 holds the loop. The three rows left are the two elements of the PCOS detector and the
  // PS at address 9.
  EXPECT_EQ(texts(form->lvSourceInputs, 2), (QStringList{"1", "1", "1"}));

  // The zones never offer events or zones; the base offers them behind its Event and Zone
  // filters (shown by the other relation editors), the loop events only for selected loops.
  QTest::mouseClick(loop2, Qt::LeftButton);
  for (QCheckBox* filter : {form->cbxInputEvent, form->cbxInputZone}) {
    filter->show();
    QTest::mouseClick(filter, Qt::LeftButton);
    ASSERT_TRUE(filter->isChecked());
  }
  // Gives the rows of one group as text, columns 1 to 6 joined by bars, with empty columns kept.
  // "||2|Alarm|Lobby|" thus means 2 in column 3, Alarm in column 4 and Lobby in column 5. It reads
  // the list afresh at each call, so it can be used again after a refill.
  auto rowsOf = [&](const QString& group) {
    QStringList rows;
    for (int i = 0; i < form->lvSourceInputs->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = form->lvSourceInputs->topLevelItem(i);
      if (item->text(0) != group) continue;
      QStringList columns;
      for (int c = 1; c < 7; ++c) columns << item->text(c);
      rows << columns.join(u'|');
    }
    return rows;
  };
  const QStringList events{"||||Loop 1 Unconfigured Alarm|", "||||Loop 2 Unconfigured Alarm|",
                           "||||Reset|", "||||Signal Silence|", "||||Drill|",
                           "||||Common Disable|", "||||Common Trouble|", "||||AC Power|",
                           "||||Auxiliary Power 1|", "||||Auxiliary Power 2|",
                           "||||System AC Power|", "||||Common Alarm|",
                           "||||Common Supervisory|", "||||Common Monitor|"};
  EXPECT_EQ(rowsOf("Event"), events);
  panel().GetPropZone(2)->setMessage_Line_1("Lobby");
  QTest::mouseClick(loop2, Qt::LeftButton);  // the refill also shows the new line
  QStringList withoutLoop2 = events;
  // Index 1 is the loop 2 alarm; the panel-wide events do not depend on the loop filter.
  withoutLoop2.removeAt(1);
  EXPECT_EQ(rowsOf("Event"), withoutLoop2);
  EXPECT_EQ(rowsOf("Detector").size() + rowsOf("Module").size(), 3);
  const QStringList zones = rowsOf("Zone");
  ASSERT_EQ(zones.size(), panel().NumZones());
  EXPECT_EQ(zones[1], "||2|Alarm|Lobby|");
}

TEST_F(ZoneForm, AddingAndRemovingElementsWritesTheZoneProperties) {
  TPropDevice* pcos = add(1, 7, TDeviceModel::Drosk2_PCOS);
  pcos->SetPropValue("Zone", "4");  // smoke element in zone 3
  auto form = open();
  chooseZone(*form, 5);

  select(form->lvSourceInputs, "PCOS-CO");
  form->btnAddInput->click();
  // Zone 5 is bit 4, hence 0x10. The CO element keeps its zones in SecZone and the smoke element
  // in Zone, so one device can have its two elements in different zones.
  EXPECT_EQ(pcos->SecZone(), 0x10);
  EXPECT_EQ(texts(form->lvDestinationInputs, 1), QStringList{"PCOS-CO"});
  EXPECT_TRUE(prompt.shown.isEmpty());

  // The answer has to be in place before the click, since the question is asked and answered while
  // the click is handled.
  prompt.answer = Prompt::Yes;
  select(form->lvSourceInputs, "PCOS-SMOKE");
  form->btnAddInput->click();
  ASSERT_EQ(prompt.shown.size(), 1);
  EXPECT_TRUE(prompt.shown[0].contains("is already part of zone 3.")) << prompt.shown[0].toStdString();
  // The element is moved, not shared: the mask becomes 0x10 and not 0x14, and zone 3 loses its
  // mark with its only member.
  EXPECT_EQ(pcos->Zone(), 0x10);
  EXPECT_EQ(texts(form->lvDestinationInputs, 1), (QStringList{"PCOS-CO", "PCOS-SMOKE"}));
  EXPECT_EQ(form->RelationMark(3), -1);
  EXPECT_EQ(form->RelationMark(5), TFormBaseRelation::kMarkMembers);

  // The Delete key takes the selected member out again.
  select(form->lvDestinationInputs, "PCOS-CO");
  QTest::keyClick(form->lvDestinationInputs, Qt::Key_Delete);
  EXPECT_EQ(pcos->SecZone(), 0);
  EXPECT_EQ(pcos->Zone(), 0x10);
  EXPECT_EQ(texts(form->lvDestinationInputs, 1), QStringList{"PCOS-SMOKE"});

  // A read-only user's Delete key does nothing.
  form->close();
  auto view = open(TAuthority::Visitor);
  chooseZone(*view, 5);
  EXPECT_FALSE(view->btnAddInput->isEnabled());
  // The disabled button does not cover the keyboard, so the Delete key is tried separately on a
  // selected member.
  select(view->lvDestinationInputs, "PCOS-SMOKE");
  QTest::keyClick(view->lvDestinationInputs, Qt::Key_Delete);
  EXPECT_EQ(pcos->Zone(), 0x10);
}

TEST_F(ZoneForm, RenamingTakesOnlyNameCharactersAndRefusesAnEmptyName) {
  auto form = open();
  chooseZone(*form, 2);
  QTreeWidget* shown = form->lvSelectedCorr;
  doubleClick(shown);
  ASSERT_TRUE(form->edEditor->isVisible());
  form->edEditor->clear();
  QTest::keyClicks(form->edEditor, "East%-Wing #2");
  // The percent sign and the hyphen are dropped as they are typed, while the space and the # stay.
  EXPECT_EQ(form->edEditor->text(), "EastWing #2");
  QTest::keyClick(form->edEditor, Qt::Key_Return);
  EXPECT_EQ(panel().GetPropZone(2)->ZoneName(), "EastWing #2");
  EXPECT_EQ(form->RelationRow(2)->text(1), "EastWing #2");

  doubleClick(shown);
  // Blanks are accepted as characters, so a name made only of them has to be refused on Return;
  // the previous name then stays.
  form->edEditor->setText("   ");
  QTest::keyClick(form->edEditor, Qt::Key_Return);
  EXPECT_EQ(prompt.shown, QStringList{"Invalid Zone Name"});
  EXPECT_EQ(panel().GetPropZone(2)->ZoneName(), "EastWing #2");
}

// The name list is the one place of the window still live for a user who may not change
// values: a double-click there opens no editor for such a user.
TEST_F(ZoneForm, AUserWhoMayNotChangeValuesRenamesNothing) {
  const QString name = panel().GetPropZone(2)->ZoneName();
  for (const TAuthority user : {TAuthority::auOperator, TAuthority::Visitor}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    auto form = open(user);
    chooseZone(*form, 2);
    doubleClick(form->lvSelectedCorr);
    EXPECT_FALSE(form->edEditor->isVisible());
    // With no editor open, the keys go to the list itself, to show that typing there starts no
    // rename either.
    QTest::keyClicks(form->lvSelectedCorr, "OPZONE");
    QTest::keyClick(form->lvSelectedCorr, Qt::Key_Return);
    EXPECT_EQ(panel().GetPropZone(2)->ZoneName(), name);
    EXPECT_EQ(form->RelationRow(2)->text(1), name);
  }
}

TEST_F(ZoneForm, ZonePropertiesAreWrittenAtOnce) {
  TPropVexoZone* zone = panel().GetPropZone(4);
  ASSERT_GE(zone->Event_Notification_Count(), 2);
  const QString secondCID = zone->GetEventNotification(2)->CID();
  auto form = open();
  chooseZone(*form, 4);

  form->cbxZoneType->setCurrentIndex(3);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test emits
  // it to run the form's handler.
  emit form->cbxZoneType->activated(3);
  EXPECT_EQ(zone->Zone_Type(), TVexoZoneType::szWaterFlow);
  // The new type gives the first notification its own CID and leaves the second as it was.
  EXPECT_EQ(zone->GetEventNotification(1)->CID(), "113");
  EXPECT_EQ(zone->GetEventNotification(2)->CID(), secondCID);

  form->edtMessageLine1->clear();
  QTest::keyClicks(form->edtMessageLine1, "Lobby   ");
  EXPECT_EQ(zone->Message_Line_1(), "Lobby   ");
  // Leaving the zone and coming back reloads the field, which shows the text without the trailing
  // blanks the property still held after typing.
  chooseZone(*form, 5);
  chooseZone(*form, 4);
  EXPECT_EQ(form->edtMessageLine1->text(), "Lobby");
}

TEST_F(ZoneForm, EscapeInANotificationCellOrAFieldUndoesItAndHelpGoesToTheMainInspector) {
  TFormObjectInspector main;
  // The global pointer refers to a local object, so it is cleared at the end of the test, before
  // that object is destroyed.
  setMainObjectInspector(&main);
  TPropVexoZone* zone = panel().GetPropZone(4);
  const QString cid = zone->GetEventNotification(2)->CID();
  auto form = open();
  chooseZone(*form, 4);
  TFormEventNotification& grid = *form->EventNotification;
  // The column is looked up by property name, so the test does not depend on the column order; -1
  // means not found.
  int column = -1;
  for (int c = 0; c < grid.sgEventNotification->ColCount(); ++c)
    if (grid.GetPropName(c) == "CID") column = c;
  ASSERT_GE(column, 0);
  TMavroColorStringGrid& cells = *grid.sgEventNotification;
  QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, cells.CellRect(column, 2).center());
  EXPECT_TRUE(main.StatusBar->currentMessage().contains("CID"))
      << main.StatusBar->currentMessage().toStdString();
  auto* editor = dynamic_cast<TPropCIDEditor*>(grid.OpenEditor());
  ASSERT_TRUE(editor);
  editor->selectAll();
  // The typed value must differ from the current one, or the next check could not tell that typing
  // writes through at once: 322 is used when the CID is already 321.
  QTest::keyClicks(editor, cid == "321" ? "322" : "321");
  EXPECT_NE(zone->GetEventNotification(2)->CID(), cid);
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(zone->GetEventNotification(2)->CID(), cid);
  // The cell's editor has to use up the Escape; if the key went on to the window, it would close
  // it.
  EXPECT_TRUE(form->isVisible());
  // A message line typed over goes back the same way.
  const QString line1 = form->edtMessageLine1->text();
  QTest::keyClicks(form->edtMessageLine1, "HALF");
  EXPECT_EQ(zone->Message_Line_1(), line1 + "HALF");
  QTest::keyClick(form->edtMessageLine1, Qt::Key_Escape);
  EXPECT_EQ(form->edtMessageLine1->text(), line1);
  EXPECT_EQ(zone->Message_Line_1().trimmed(), line1.trimmed());
  EXPECT_TRUE(form->isVisible());
  // Escape elsewhere still closes the window.
  form->lvSourceInputs->setFocus();
  QTest::keyClick(form->lvSourceInputs, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  setMainObjectInspector(nullptr);
}

TEST_F(ZoneForm, SortingTheZonesByNumberDescendingPutsTheHighestFirst) {
  auto form = open();
  QHeaderView* header = form->lvRelations->header();
  // The first click sorts by the number column and the second reverses the order to descending.
  for (int click = 0; click < 2; ++click)
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
  QTreeWidgetItem* first = form->lvRelations->topLevelItem(0);
  // Numbers are padded to three digits, as in 032, so sorting them as text gives the numeric
  // order.
  EXPECT_EQ(first->text(0), QStringLiteral("%1").arg(panel().NumZones(), 3, 10, QLatin1Char('0')));
  QTest::mouseClick(form->lvRelations->viewport(), Qt::LeftButton, {},
                    form->lvRelations->visualItemRect(first).center());
  // The top row now stands for the last zone, so the form must take the zone from the row itself
  // and not from its position.
  EXPECT_EQ(form->RelationNum(), panel().NumZones());
}

TEST_F(ZoneForm, TheLayoutComesBackAndBadColumnWidthsAreIgnored) {
  {
    auto form = open();
    form->resize(900, 700);
    form->lvRelations->setColumnWidth(0, 95);
    form->close();
  }
  {
    auto form = open();
    EXPECT_EQ(form->size(), QSize(900, 700));
    EXPECT_EQ(form->lvRelations->columnWidth(0), 95);
    form->close();
  }
  // Written after both forms are gone and flushed before the next one opens, so that form reads
  // the bad widths. It falls back to 80, not to the 95 saved earlier.
  TIniFile ini(FormsIniFileName());
  ini.WriteString("TFormZone", "lvRelations.ColWidths", "wide,narrow,");
  ini.UpdateFile();
  auto form = open();
  EXPECT_EQ(form->lvRelations->columnWidth(0), 80);
}

TEST_F(ZoneForm, TheReportingModeIsShownAndAHoveredItemExplainsItself) {
  add(1, 7, TDeviceModel::Drosk_PS);
  struct Case {
    const char* mode;
    const char* shown;
  };
  // The label is compared exactly, including the space at the end of "Device ".
  for (const Case& c : {Case{"enZone", "Zone"}, Case{"enZoneDevice", "Zone/Device"},
                        Case{"enDevice", "Device "}}) {
    panel().PropPanel()->SetPropValue("Event_Notification", c.mode);
    auto form = open();
    EXPECT_EQ(form->lblPanelReportingValue->text(), c.shown) << c.mode;
    EXPECT_TRUE(form->cbxInputZone->isHidden());
    EXPECT_FALSE(form->cbxInputDetector->isHidden());
    form->close();
  }
  auto form = open();
  QTreeWidget* list = form->lvSourceInputs;
  QTreeWidgetItem* item = list->topLevelItem(0);
  ASSERT_TRUE(item);
  // Qt emits itemEntered only while mouse tracking is on, so the signal is sent directly to make
  // the form fill the list's tooltip.
  emit list->itemEntered(item, 0);
  const QStringList lines = list->toolTip().split(u'\r');
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], "Group: Detector");
  EXPECT_EQ(lines[2], "Loop: 1");
  EXPECT_EQ(lines[3], "Address: 7");
  // The list has a single row, so a point just above the viewport's bottom edge lies over no item,
  // and moving there must clear the tooltip.
  QTest::mouseMove(list->viewport(), QPoint(5, list->viewport()->height() - 3));
  EXPECT_TRUE(list->toolTip().isEmpty());
}

}  // namespace
