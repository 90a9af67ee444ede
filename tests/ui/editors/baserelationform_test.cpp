/*
 * Drives the common relation editor window through a minimal subclass, on a panel opened from a
 * temporary project. The fixture places a few devices, open() shows the editor on them, and the
 * tests then act on its lists, boxes and buttons as a user would. Results are read back twice:
 * from the rows and group marks of the window, and from the correlation properties of the panel's
 * elements. Those properties hold a set of groups as hexadecimal text in which group n is bit n -
 * 1, so group 2 reads "2", group 3 "4" and group 5 "10".
 */
#include "ui/editors/baserelationform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include "common/recordingprompt.h"
#include "foundation/settings/formlayout.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Shared by RelationCount(), the list filling and the membership query at the end of the move
// test, which must agree on the range 1 to 199.
constexpr int kGroups = 199;

// The smallest relation editor: correlation groups named by their number, everything else as
// the common window does it.
class TTestRelationForm : public TFormBaseRelation {
 public:
  using TFormBaseRelation::TFormBaseRelation;

 protected:
  TRelationKind RelationKind() const override { return TRelationKind::rkCorrelation; }
  int RelationCount() override { return kGroups; }
  void FillRelationList() override {
    ClearRelationList();
    for (int number = 1; number <= kGroups; ++number) {
      auto* row = new QTreeWidgetItem(lvRelations, {QString::number(number), QString()});
      // The helper travels as a bare void pointer, which neither the variant nor the row deletes.
      // Whoever reads it back must cast to exactly this type.
      row->setData(1, Qt::UserRole, QVariant::fromValue<void*>(new TRelationHelper));
    }
  }
  // Reports success without changing anything, as these groups have no name but their number.
  bool RenameRelation(const QString&) override { return true; }
  void InitializeView() override {
    // The base view comes first. Then group 1 becomes the current one, so every test starts there
    // until it calls choose(), and the marks are built last so that they show before anything is
    // selected.
    TFormBaseRelation::InitializeView();
    lvRelations->setCurrentItem(lvRelations->topLevelItem(0));
    FillSourceLists(true, true);
    RebuildRelationMarks();
  }
};

// A two-loop panel with four NACs, a few inputs and outputs, and the editor on it.
class BaseRelationForm : public ::testing::Test {
 protected:
  BaseRelationForm() : opened(folder, TPanelType::Olvar4) {
    // Set before the devices are added, because the last one goes onto loop 2.
    panel().PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    // Zones are offered as inputs in this mode; the filter test switches to device reporting,
    // where they are not.
    panel().PropPanel()->SetPropValue("Event_Notification", "enZone");
    pcos = add(1, 7, TDeviceModel::Drosk2_PCOS);
    relay = add(1, 9, TDeviceModel::Drosk_CR);
    relayBase = add(1, 11, TDeviceModel::Drosk_PS);
    // The two bases differ on purpose: this one is listed among the outputs, while the sounder
    // base below, which follows its head, is not.
    relayBase->SetPropValue("Base", "Relay");
    relayBase->SetPropValue("Follow_Option", "foFollow_Alarm");
    headFollower = add(1, 13, TDeviceModel::Drosk_PS);
    headFollower->SetPropValue("Base", "Sounder");
    headFollower->SetPropValue("Follow_Option", "foFollow_Head");
    loop2 = add(2, 5, TDeviceModel::Drosk_PS);
  }
  TVexoPanel& panel() { return *opened.panel; }
  TPropDevice* add(int loop, int address, TDeviceModel model) {
    TPropDevice* device = panel().AddDevice(loop, address, model, true, 1);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_NE(device, nullptr) << "address " << address;
    return device;
  }
  std::unique_ptr<TTestRelationForm> open(TAuthority user = TAuthority::Administrator) {
    auto form = std::make_unique<TTestRelationForm>();
    // Panel and user are set before show(), so that the window appears with its data and rights in
    // place. Waiting for exposure lets the layout settle before tests send mouse events or measure
    // columns.
    form->setVexoPanel(&panel());
    form->UserType = user;
    form->resize(900, 600);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  void choose(TFormBaseRelation& form, int group) {
    form.lvRelations->setCurrentItem(form.RelationRow(group));
    // Confirms that the window followed the change of current row. On failure this leaves only the
    // helper, not the test.
    ASSERT_EQ(form.RelationNum(), group);
  }
  // The rows of a list as "Group|Description|Address".
  static QStringList rows(QTreeWidget* list) {
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      // Column 2, the loop, and column 5, where events carry their text, are left out; an event
      // therefore reads "Event||" and needs a separate look at column 5.
      result << item->text(0) + u'|' + item->text(1) + u'|' + item->text(3);
    }
    return result;
  }
  static QStringList rowsOf(QTreeWidget* list, const QString& group) {
    QStringList result;
    for (const QString& row : rows(list))
      if (row.startsWith(group + u'|')) result << row;
    // The separator is part of the prefix, so a group name that merely begins with the same
    // letters does not match.
    return result;
  }
  // Selects the rows of a list whose group and description match.
  static void select(QTreeWidget* list, const QString& group, const QString& description) {
    // Starts from an empty selection, so rows to be added by hand must be selected after this
    // call. All matching rows are taken: "Zone" with an empty description selects every zone at
    // once.
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      if (item->text(0) == group && item->text(1) == description) item->setSelected(true);
    }
  }
  // Drops `data` on a member list as a user's drag ends; whether the list took the drag.
  static bool dropOn(QTreeWidget* list, const QMimeData& data) {
    const QPoint at = list->viewport()->rect().center();
    // The events go to the viewport, which is where an item view receives drags. The drop is sent
    // even if the enter event was refused, so a list that would take a drop it had not accepted is
    // tried as well; the result needs both accepted.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &dropped);
    QCoreApplication::processEvents();
    return enter.isAccepted() && dropped.isAccepted();
  }
  // What a drag of the list's selection carries.
  static std::unique_ptr<QMimeData> dragOf(QTreeWidget* list) {
    QModelIndexList indexes;
    // One index per row, in column 0, is enough to name the item. The caller owns the data the
    // model creates.
    for (QTreeWidgetItem* item : list->selectedItems())
      indexes << list->model()->index(list->indexOfTopLevelItem(item), 0);
    return std::unique_ptr<QMimeData>(list->model()->mimeData(indexes));
  }

  // The order of these members matters: opened is constructed from folder, and destruction in
  // reverse order releases the panel before its folder.
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened;
  PromptRecorder prompt;
  TPropDevice* pcos = nullptr;
  TPropDevice* relay = nullptr;
  TPropDevice* relayBase = nullptr;
  TPropDevice* headFollower = nullptr;
  TPropDevice* loop2 = nullptr;
};

TEST_F(BaseRelationForm, OutputsAndEveryKindOfMemberAreListed) {
  // The expected lists below name NACs 1 to 4, so the panel must have exactly these.
  ASSERT_EQ(panel().NumNACZones(), 4);
  ASSERT_TRUE(relay->IsOutput() && relayBase->IsOutput());
  // Class A joins NAC 3 to NAC 1. NAC 3 therefore has no row of its own, neither among the sources
  // nor among the members of group 2, although it is given that group too.
  panel().GetPropVexoNACZone(1)->SetPropValue("NAC_Class", "A");
  // Members of group 2 through their first input set.
  for (TPropRelation* member :
       std::initializer_list<TPropRelation*>{panel().GetPropZone(3), panel().GetPropEvent(43),
                                             loop2, relay, panel().GetPropVexoNACZone(3),
                                             panel().GetPropVexoNACZone(4)})
    member->setCorrelation_IN1("2");
  auto form = open();

  // NAC 3 goes with the class-A NAC 1; the head-following sounder base is no output.
  EXPECT_EQ(rows(form->lvSourceOutputs),
            (QStringList{"Module|CR|9", "Detector|PS/Relay|11", "NAC|Class A|1", "NAC|Class B|2",
                         "NAC|Class B|4"}));
  EXPECT_EQ(rowsOf(form->lvSourceInputs, "Zone").size(), panel().NumZones());
  EXPECT_EQ(rowsOf(form->lvSourceInputs, "Event").size(), 14);

  // Each kind of object has its image.
  struct Image {
    const char* group;
    int image;
  };
  for (QTreeWidget* list : {form->lvSourceInputs, form->lvSourceOutputs}) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      // A row whose group is missing from the table keeps -1, and the icon check below then
      // demands a picture all the same.
      int expected = -1;
      for (const Image& image : {Image{"Detector", 2}, Image{"Module", 3}, Image{"Event", 4},
                                 Image{"NAC", 5}, Image{"Zone", 6}})
        if (item->text(0) == image.group) expected = image.image;
      EXPECT_EQ(TFormBaseRelation::ItemImage(item), expected) << item->text(0).toStdString();
      EXPECT_FALSE(item->icon(0).isNull());
    }
  }

  // Marks are expected before any group is chosen; -1 means no mark, as for the current but empty
  // group 1.
  EXPECT_EQ(form->RelationMark(2), TFormBaseRelation::kMarkMembers);
  EXPECT_EQ(form->RelationMark(1), -1);
  choose(*form, 2);
  EXPECT_EQ(rows(form->lvDestinationInputs), (QStringList{"Detector|PS|5", "Zone||3", "Event||"}));
  // Event 43 is told by its text, since its description and address are blank.
  EXPECT_EQ(form->lvDestinationInputs->topLevelItem(2)->text(5), "Reset");
  EXPECT_EQ(rows(form->lvDestinationOutputs), (QStringList{"Module|CR|9", "NAC|Class B|4"}));

  // Selecting a member marks the groups that hold it.
  select(form->lvDestinationInputs, "Zone", "");
  // The selection mark replaces the members mark that group 2 had above.
  EXPECT_EQ(form->RelationMark(2), TFormBaseRelation::kMarkSelected);
}

TEST_F(BaseRelationForm, LoopAndFilterBoxesRefillTheAvailableLists) {
  // Group 1, the one current on opening, so the device shows among the members without a call to
  // choose().
  loop2->setCorrelation_IN1("1");
  auto form = open();
  // Collects what belongs to loop 2 in two ways: devices by their loop column, the loop's event by
  // its text.
  auto loop2Rows = [&] {
    QStringList found;
    for (int i = 0; i < form->lvSourceInputs->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = form->lvSourceInputs->topLevelItem(i);
      if (item->text(2) == "2") found << item->text(0) + u'|' + item->text(1);
      if (item->text(5) == "Loop 2 Unconfigured Alarm") found << item->text(5);
    }
    return found;
  };
  EXPECT_EQ(loop2Rows(), (QStringList{"Detector|PS", "Loop 2 Unconfigured Alarm"}));
  QCheckBox* loop2Box = form->findChild<QCheckBox*>("CheckBox2");
  QTest::mouseClick(loop2Box, Qt::LeftButton);
  EXPECT_TRUE(loop2Rows().isEmpty());
  // The box filters only what is available; a member of the group stays listed even when its loop
  // is switched off.
  EXPECT_EQ(rows(form->lvDestinationInputs), QStringList{"Detector|PS|5"});

  QTest::mouseClick(form->cbxOutputNAC, Qt::LeftButton);
  QTest::mouseClick(form->cbxRelaySounders, Qt::LeftButton);
  // Without NACs and relay bases only the relay module is left.
  EXPECT_EQ(rows(form->lvSourceOutputs), QStringList{"Module|CR|9"});
  form->close();

  // Device reporting offers no zones.
  panel().PropPanel()->SetPropValue("Event_Notification", "enDevice");
  // The setting was changed with the window closed, so a new one is opened to pick it up; the
  // assignment destroys the old one.
  form = open();
  EXPECT_TRUE(form->cbxInputZone->isHidden());
  EXPECT_TRUE(rowsOf(form->lvSourceInputs, "Zone").isEmpty());
  EXPECT_FALSE(rowsOf(form->lvSourceInputs, "Event").isEmpty());
}

TEST_F(BaseRelationForm, MovesWriteTheMembershipOfTheElementAndTheList) {
  auto form = open();
  // The assertion guards against a selection that matches nothing, in which case the click would
  // add nothing. It ends only the lambda.
  auto addInput = [&](const QString& group, const QString& description) {
    select(form->lvSourceInputs, group, description);
    ASSERT_FALSE(form->lvSourceInputs->selectedItems().isEmpty()) << description.toStdString();
    form->btnAddInput->click();
  };
  // Without a current group nothing is taken.
  form->setRelationNum(0);
  addInput("Detector", "PCOS-CO");
  EXPECT_EQ(form->lvDestinationInputs->topLevelItemCount(), 0);
  EXPECT_EQ(pcos->Correlation_IN2(), "0");

  choose(*form, 5);
  addInput("Detector", "PCOS-CO");
  // Group 5 is bit 4, 2^4 = 16, hexadecimal "10". The two elements of this detector use separate
  // sets: PCOS-CO the second, PCOS-SMOKE the first.
  EXPECT_EQ(pcos->Correlation_IN2(), "10");
  EXPECT_EQ(pcos->Correlation_IN1(), "0");
  addInput("Detector", "PCOS-SMOKE");
  EXPECT_EQ(pcos->Correlation_IN1(), "10");
  // The source list still offers the element after it was added, or the assertion in addInput
  // would fail.
  addInput("Detector", "PCOS-CO");  // already there: nothing changes
  addInput("Zone", "");
  EXPECT_EQ(rows(form->lvDestinationInputs).size(), 2 + panel().NumZones());
  // Emptying the list and setting the same number again makes the rows come from the stored
  // properties instead of from the clicks before. The detector then counts once, so 2 + zones
  // becomes 1 + zones.
  form->lvDestinationInputs->clear();
  form->setRelationNum(5);
  EXPECT_EQ(rows(form->lvDestinationInputs).size(), 1 + panel().NumZones())
      << "the second element is not shown by the first input set";
  EXPECT_EQ(panel().GetPropZone(7)->Correlation_IN1(), "10");
  EXPECT_EQ(form->RelationMark(5), TFormBaseRelation::kMarkMembers);

  // No NAC is class A here, so this selects all four. The relay module is added afterwards because
  // select() clears first.
  select(form->lvSourceOutputs, "NAC", "Class B");
  form->lvSourceOutputs->topLevelItem(0)->setSelected(true);  // the relay module
  form->btnAddOutput->click();
  EXPECT_EQ(relay->Correlation_OUT(), "10");
  EXPECT_EQ(panel().GetPropVexoNACZone(2)->Correlation_OUT(), "10");
  EXPECT_EQ(rows(form->lvDestinationOutputs),
            (QStringList{"Module|CR|9", "NAC|Class B|1", "NAC|Class B|2", "NAC|Class B|3",
                         "NAC|Class B|4"}));
  // A successful add clears the source selection.
  EXPECT_TRUE(form->lvSourceOutputs->selectedItems().isEmpty());

  // Removing every member empties the group and takes its mark away.
  for (QTreeWidget* list : {form->lvDestinationInputs, form->lvDestinationOutputs}) {
    list->selectAll();
    // Takes the keyboard way of removing; the next test uses the buttons.
    QTest::keyClick(list, Qt::Key_Delete);
  }
  EXPECT_EQ(pcos->Correlation_IN1(), "0");
  EXPECT_EQ(relay->Correlation_OUT(), "0");
  EXPECT_EQ(panel().GetPropVexoNACZone(2)->Correlation_OUT(), "0");
  EXPECT_TRUE(MemberRelationsOf(*panel().GetPropZone(7), TRelationKind::rkCorrelation, kGroups)
                  .isEmpty());
  EXPECT_EQ(form->RelationMark(5), -1);
}

TEST_F(BaseRelationForm, AGroupKeepsADeviceWhileOneOfItsElementsStays) {
  auto form = open();
  choose(*form, 5);
  select(form->lvSourceInputs, "Detector", "PCOS-CO");
  form->lvSourceInputs->topLevelItem(0)->setSelected(true);  // "PCOS-SMOKE"
  form->btnAddInput->click();
  // The rows follow the order of the source list, not the order of selection.
  ASSERT_EQ(rows(form->lvDestinationInputs),
            (QStringList{"Detector|PCOS-SMOKE|7", "Detector|PCOS-CO|7"}));

  select(form->lvDestinationInputs, "Detector", "PCOS-CO");
  form->btnDeleteInput->click();
  EXPECT_EQ(pcos->Correlation_IN2(), "0");
  EXPECT_EQ(pcos->Correlation_IN1(), "10");
  select(form->lvSourceInputs, "Detector", "PCOS-CO");
  // The mark goes by the device, not the element: PCOS-CO was removed, yet selecting it still
  // marks group 5, since PCOS-SMOKE keeps the same device in it.
  EXPECT_EQ(form->RelationMark(5), TFormBaseRelation::kMarkSelected);

  select(form->lvDestinationInputs, "Detector", "PCOS-SMOKE");
  form->btnDeleteInput->click();
  EXPECT_EQ(pcos->Correlation_IN1(), "0");
  select(form->lvSourceInputs, "Detector", "PCOS-CO");
  // With both sets at "0" the device has left the group, and the mark goes.
  EXPECT_EQ(form->RelationMark(5), -1);
}

TEST_F(BaseRelationForm, DropsTakeTheDraggedSelectionOnlyOntoItsOwnMemberList) {
  auto form = open();
  choose(*form, 3);
  struct Case {
    QTreeWidget* from;
    QTreeWidget* onto;
    bool taken;
  };
  // The order counts. The two crossed drops are refused first, so the member list is still empty
  // when the third case comes up and that case is skipped; the last two then add one row each.
  const Case cases[] = {
      {form->lvSourceOutputs, form->lvDestinationInputs, false},
      {form->lvSourceInputs, form->lvDestinationOutputs, false},
      {form->lvDestinationInputs, form->lvDestinationInputs, false},
      {form->lvSourceInputs, form->lvDestinationInputs, true},
      {form->lvSourceOutputs, form->lvDestinationOutputs, true},
  };
  for (const Case& c : cases) {
    const int before = c.onto->topLevelItemCount();
    if (c.from->topLevelItemCount() == 0) {
      // Keeps an empty source list from silently skipping a drop that should be taken.
      EXPECT_FALSE(c.taken);
      continue;
    }
    c.from->clearSelection();
    c.from->topLevelItem(0)->setSelected(true);
    const std::unique_ptr<QMimeData> data = dragOf(c.from);
    ASSERT_TRUE(data);
    EXPECT_EQ(dropOn(c.onto, *data), c.taken) << c.from->objectName().toStdString();
    EXPECT_EQ(c.onto->topLevelItemCount(), before + (c.taken ? 1 : 0))
        << c.from->objectName().toStdString();
  }
  // Group 3 is bit 2, so the set reads "4".
  EXPECT_EQ(pcos->Correlation_IN1(), "4");  // "PCOS-SMOKE" was the first input
  EXPECT_EQ(relay->Correlation_OUT(), "4");

  // Plain text naming an existing input is not a drag from the list and must be refused.
  QMimeData foreign;
  foreign.setText("PCOS-CO");
  EXPECT_FALSE(dropOn(form->lvDestinationInputs, foreign));
  form->close();

  // A read-only user's drop adds nothing.
  auto view = open(TAuthority::Visitor);
  choose(*view, 4);
  view->lvSourceInputs->topLevelItem(0)->setSelected(true);
  const std::unique_ptr<QMimeData> data = dragOf(view->lvSourceInputs);
  EXPECT_FALSE(dropOn(view->lvDestinationInputs, *data));
  EXPECT_EQ(view->lvDestinationInputs->topLevelItemCount(), 0);
  // Still group 3 alone; had group 4 been added, the set would read 4 + 8 = 12, hexadecimal "C".
  EXPECT_EQ(pcos->Correlation_IN1(), "4");
}

TEST_F(BaseRelationForm, TheDropDownListClosesOnEnterEscapeLeavingAndPanelClicks) {
  auto form = open();
  form->activateWindow();
  // Closing on loss of focus can only be tested in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTreeWidget* list = form->lvRelations;
  const std::function<void()> closers[] = {
      [&] { QTest::keyClick(list, Qt::Key_Return); },
      [&] { QTest::keyClick(list, Qt::Key_Escape); },
      [&] { form->lvSourceInputs->setFocus(); },
      [&] { QTest::mouseClick(form->pnlProperties, Qt::LeftButton, {}, QPoint(2, 2)); },
  };
  for (size_t i = 0; i < std::size(closers); ++i) {
    // Each closer starts from a freshly opened list, so a failure points to the closer with that
    // index.
    QTest::mouseClick(form->btnExpandList, Qt::LeftButton);
    ASSERT_TRUE(list->isVisible()) << i;
    closers[i]();
    EXPECT_FALSE(list->isVisible()) << i;
  }
  EXPECT_TRUE(form->isVisible()) << "Escape closed the list, not the window";
  // The button toggles the list both ways.
  QTest::mouseClick(form->btnExpandList, Qt::LeftButton);
  QTest::mouseClick(form->btnExpandList, Qt::LeftButton);
  EXPECT_FALSE(list->isVisible());
}

TEST_F(BaseRelationForm, ListsFillTheirWidthAndTheSplitterRefusesItsMinimum) {
  auto form = open();
  // First wide, then narrow, so the columns have to grow and shrink again.
  for (const QSize size : {QSize(1200, 700), QSize(700, 500)}) {
    form->resize(size);
    QCoreApplication::processEvents();
    for (QTreeWidget* list : {form->lvSourceInputs, form->lvSourceOutputs,
                              form->lvDestinationInputs, form->lvDestinationOutputs}) {
      int total = 0;
      for (int column = 0; column < list->columnCount(); ++column) total += list->columnWidth(column);
      EXPECT_GE(list->columnWidth(1), 100) << list->objectName().toStdString();
      // Column 1 takes up the spare width but never drops below 100. At that floor the columns may
      // be wider than the viewport, so the exact sum is checked only above it.
      if (list->columnWidth(1) > 100) {
        EXPECT_EQ(total, list->viewport()->width()) << list->objectName().toStdString();
      }
    }
  }

  form->pnlProperties->setMinimumHeight(40);
  QSplitter* splitter = form->splBottom;
  const int total = splitter->sizes()[0] + splitter->sizes()[1];
  splitter->setSizes({total - 150, 150});
  QCoreApplication::processEvents();
  const QList<int> before = splitter->sizes();
  // The refused move below is compared with these sizes, so they must have been taken as asked.
  ASSERT_EQ(before, (QList<int>{total - 150, 150}));
  QTest::mousePress(splitter->handle(1), Qt::LeftButton);
  splitter->setSizes({total - 40, 40});
  // setSizes() does not send splitterMoved, so the signal is emitted by hand, between press and
  // release as in a real drag. Handle 1 is the one between the two panes.
  emit splitter->splitterMoved(total - 40, 1);
  EXPECT_EQ(splitter->sizes(), before) << "a move onto the minimum is refused";
  QTest::mouseRelease(splitter->handle(1), Qt::LeftButton);

  QTest::mousePress(splitter->handle(1), Qt::LeftButton);
  splitter->setSizes({total - 60, 60});
  emit splitter->splitterMoved(total - 60, 1);
  // 60 lies above the minimum height of 40, so this move stands.
  EXPECT_EQ(splitter->sizes(), (QList<int>{total - 60, 60}));
  QTest::mouseRelease(splitter->handle(1), Qt::LeftButton);
}

}  // namespace
