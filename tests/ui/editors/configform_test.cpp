/*
 * Drives the device configuration form with clicks, keys, drops and scripted dialogs, then checks
 * that the panel's devices, the grid cells, the inspector sheet and the notification grid agree. A
 * test builds a ConfigFormFixture, puts devices on the panel, calls show(), acts on the form and
 * reads the outcome back through the fixture's helpers. Devices added directly to the panel go in
 * before show(), or are followed by a grid refresh. Prompts are caught by a PromptRecorder
 * declared ahead of the fixture, and modal dialogs are answered by a ModalScript that must exist
 * before the click that opens them.
 */
#include "ui/editors/configform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QLabel>
#include <QWheelEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "common/channelscope.h"
#include "common/modalscript.h"
#include "common/recordingprompt.h"
#include "ui/editors/configformdrag.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/editors/propsheetview.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/numericform.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/propenumeditor.h"

namespace {

// The Quarn types count as Tarn here because the fixture loads the same catalogue channel for
// both.
bool isTarnBrand(TPanelType type) {
  return type == TPanelType::Tarn64 || type == TPanelType::Tarn254 ||
         type == TPanelType::Tarn1000 || type == TPanelType::Quarn64 ||
         type == TPanelType::Quarn250;
}

// The display name of a model, as the catalogue gives it (below).
QString modelText(TDeviceModel model);

// A panel of the type with `loops` loops in use, the catalogue of its brand, and its form
// (shown by show()).
struct ConfigFormFixture {
  // The members are already built when this body runs, so the panel is open before the Tarn
  // channel is loaded. The catalogue and the number of loops are settled before setPanel(), which
  // hands the form the panel it takes its tabs and model lists from. The user starts as
  // Administrator; a test about other roles overwrites UserType before show().
  ConfigFormFixture(TPanelType type, TNumLoop loops) : opened(folder, type) {
    if (isTarnBrand(type)) {
      catalogue.catalogue.SetChannel(TChannel::Vexo_Tarn);
      catalogue.catalogue.LoadModel();
    }
    panel().PropPanel()->setNumber_of_Loops(loops);
    form.setPanel(&panel());
    form.UserType = TAuthority::Administrator;
  }
  TVexoPanel& panel() { return *opened.panel; }
  // Puts a single device on the panel directly, so the addresses of a pair get no links to one
  // another; addModule() is the way to get a linked module. The check is not fatal: after a
  // failure the null pointer is still returned to the caller.
  TPropDevice* add(int loop, int address, TDeviceModel model) {
    TPropDevice* device = panel().AddDevice(loop, address, model, true, 1);
    EXPECT_NE(device, nullptr) << "address " << address;
    return device;
  }
  // Tall enough that, beside the notification grid, a drop's row and the current row are in
  // view together (scrolling the current row away refuses drops).
  void show() {
    form.resize(1200, 1000);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  QStringList visibleTabs() {
    QStringList tabs;
    // Unused tabs are hidden, not removed, so an index keeps its meaning on every panel: tab index
    // i belongs to grid i + 1, and loop n has grids 2n - 1 and 2n.
    for (int i = 0; i < form.pcDeviceConfig->count(); ++i)
      if (form.pcDeviceConfig->isTabVisible(i)) tabs << form.pcDeviceConfig->tabText(i);
    return tabs;
  }
  QStringList modelTexts(int gridNum) {
    QStringList texts;
    for (int i = 0; i < form.Models(gridNum)->count(); ++i)
      texts << form.Models(gridNum)->item(i)->text();
    return texts;
  }
  // Whether an item of the list is the model's (its text, with what tells it from another
  // family of the same name).
  bool offers(int gridNum, TDeviceModel model) {
    // The space after the name keeps longer names apart: a model called AB matches the items "AB"
    // and "AB (family)" but not "AB2".
    const QString name = modelText(model);
    for (const QString& text : modelTexts(gridNum))
      if (text == name || text.startsWith(name + u' ')) return true;
    return false;
  }
  void clickCell(int col, int row, Qt::KeyboardModifiers modifiers = {}) {
    TMavroColorStringGrid* grid = form.Grid(form.GridNum());
    // Grid rows count the caption as row 0 while the item model does not, so grid row 100 is model
    // row 99. Scrolling comes first because a click at the rectangle of a row outside the viewport
    // would miss the cell.
    grid->scrollTo(grid->model()->index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->CellRect(col, row).center());
  }
  // The addresses of the devices on the inspector's sheet.
  QList<int> sheet() {
    QList<int> addresses;
    // The cast relies on the sheet holding nothing but devices, which is so for what these tests
    // select.
    for (TPropBase* object : form.ObjectInspector->Props())
      addresses << static_cast<TPropDevice*>(object)->Device_Address();
    return addresses;
  }
  // The addresses of the devices whose notifications the notification grid shows.
  QList<int> notified() {
    // Compares two views of the same state: the devices the form says it notifies and the lists
    // really bound to the notification grid, identified by the parent address of their first
    // entry. An empty list counts as -1, so it fails the comparison instead of reading a first
    // entry that is not there.
    QList<int> addresses;
    for (TPropDevice* device : form.NotifiedDevices()) addresses << device->Device_Address();
    QList<int> shown;
    for (const TNotificationList& list : form.EventNotification->BoundLists())
      shown << (list.isEmpty() ? -1 : list.first()->ParentNum);
    EXPECT_EQ(shown, addresses);
    return addresses;
  }
  // Adds one module of the model at the address as the window would, pairs linked.
  void addModule(int loop, int address, TDeviceModel model) {
    // Going through the addressing rules gives a model all the addresses it occupies: Drosk_CT2
    // takes two and Drosk_REL takes six, so one call can add several devices.
    TDeviceAddressing rules(panel(), loop, 1, 500);
    EXPECT_NE(rules.AddDevices(loop, address, model), nullptr) << "address " << address;
  }
  // The addresses in use on the loop, ascending.
  QList<int> addresses(int loop) {
    QList<int> result;
    for (const auto& entry : panel().LoopDevices(loop)) result << entry.first;
    return result;
  }
  // Drops `data` on the current grid's row; whether the grid took the drag.
  bool drop(QMimeData& data, int row) { return DropOnGridRow(form.Grid(form.GridNum()), data, row); }
  // Selects the model in the current tab's list.
  void chooseModel(TDeviceModel model) {
    // The assertion ends this helper, not the calling test, which runs on with no model chosen.
    ASSERT_TRUE(ChooseModel(form.Models(form.GridNum()), model));
  }

  // The order of these members matters. The panel is opened in the folder, so the folder comes
  // first, and the form comes last so that it is destroyed first, while the panel and the devices
  // it is attached to still exist.
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened;
  TFormConfig form;
};

// The text comes from the catalogue loaded at the time of the call, so call this while the fixture
// of the panel in question is alive. A model the catalogue does not have gives an empty string.
QString modelText(TDeviceModel model) {
  TCatalogueDevice* device = DefaultDevices->GetDefaultDevice(model);
  return device ? device->PropObject().DisplayValue(QStringLiteral("Model"), enumToStr(model))
                : QString();
}

}  // namespace

// The label of the last row follows from the first one and the row count: grid 2 of a Tarn1000 has
// 125 rows from 201, so it ends at 201 + 125 - 1 = 325. Panels with one grid per loop use the odd
// grid numbers, which is why loop 2 of the Quarn250 is grid 3.
TEST(ConfigForm, TabsAndRowLabelsFollowThePanel) {
  const struct {
    TPanelType type;
    TNumLoop loops;
    QStringList tabs;
    // grid number, rows (without captions), first and last row label
    std::vector<std::array<int, 4>> grids;
  } cases[] = {
      {TPanelType::Tarn1000,
       TNumLoop::nl4,
       {"Loop 1 Detectors", "Loop 1 Modules", "Loop 2 Detectors", "Loop 2 Modules",
        "Loop 3 Detectors", "Loop 3 Modules", "Loop 4 Detectors", "Loop 4 Modules"},
       {{1, 125, 1, 125}, {2, 125, 201, 325}, {8, 125, 201, 325}}},
      {TPanelType::Quarn250,
       TNumLoop::nl2,
       {"Loop 1 Devices", "Loop 2 Devices"},
       {{1, 127, 1, 127}, {3, 127, 1, 127}}},
      {TPanelType::Pelm500,
       TNumLoop::nl1,
       {"Loop 1 Detectors", "Loop 1 Modules"},
       {{1, 125, 1, 125}, {2, 125, 126, 250}}},
      {TPanelType::Olvar4,
       TNumLoop::nl3,
       {"Loop 1 Detectors", "Loop 1 Modules", "Loop 2 Detectors", "Loop 2 Modules",
        "Loop 3 Detectors", "Loop 3 Modules"},
       {{6, 125, 126, 250}}},
      {TPanelType::Pelm64, TNumLoop::nl1, {"Loop 1 Devices"}, {{1, 64, 1, 64}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PanelTypeToStr(c.type).toStdString());
    ConfigFormFixture f(c.type, c.loops);
    f.show();
    EXPECT_EQ(f.visibleTabs(), c.tabs);
    for (const auto& [gridNum, rows, first, last] : c.grids) {
      TMavroColorStringGrid* grid = f.form.Grid(gridNum);
      // RowCount() includes the caption row, hence one more than the number of addresses.
      EXPECT_EQ(grid->RowCount(), rows + 1) << "grid " << gridNum;
      EXPECT_EQ(grid->Cells(0, 1), QString::number(first)) << "grid " << gridNum;
      EXPECT_EQ(grid->Cells(0, rows), QString::number(last)) << "grid " << gridNum;
    }
    const QStringList captions = {"Addr", "Model", "Device Type", "Message Line 1",
                                  "Message Line 2"};
    for (int c2 = 0; c2 < 5; ++c2) EXPECT_EQ(f.form.Grid(1)->Cells(c2, 0), captions[c2]);
  }
}

TEST(ConfigForm, ModelListsOfferOnlyWhatThePanelAllows) {
  {
    ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
    f.show();
    // Grid 2 is the module grid of loop 1 on this panel and grid 1 its detector grid, so a module
    // such as Drosk_MM1 has to be in the one list and absent from the other.
    const QStringList modules = f.modelTexts(2);
    ASSERT_FALSE(modules.isEmpty());
    EXPECT_FALSE(f.offers(2, TDeviceModel::Drosk_RZI_NAC));
    EXPECT_TRUE(modules.contains(modelText(TDeviceModel::Drosk_MM1)));
    EXPECT_FALSE(f.modelTexts(1).contains(modelText(TDeviceModel::Drosk_MM1)));
    EXPECT_TRUE(f.modelTexts(1).contains(modelText(TDeviceModel::Drosk_PS)));
    // The lists are expected in plain QString order, which compares character codes and takes no
    // account of the locale.
    QStringList sorted = modules;
    sorted.sort();
    EXPECT_EQ(modules, sorted);
  }
  {
    // The four-loop model of the family offers it.
    ConfigFormFixture f(TPanelType::Pelm1000, TNumLoop::nl1);
    f.show();
    EXPECT_TRUE(f.offers(2, TDeviceModel::Drosk_RZI_NAC));
  }
  {
    // One grid per loop lists detectors and modules together.
    ConfigFormFixture f(TPanelType::Quarn250, TNumLoop::nl1);
    f.show();
    const QStringList devices = f.modelTexts(1);
    EXPECT_TRUE(devices.contains(modelText(TDeviceModel::Tarn_PD)));
    EXPECT_TRUE(devices.contains(modelText(TDeviceModel::Tarn_NAC)));
  }
  const struct {
    TPanelType panel;
    TDeviceModel model;
    bool allowed;
  } rules[] = {
      {TPanelType::Tarn254, TDeviceModel::Tarn_T3T4, false},
      {TPanelType::Tarn1000, TDeviceModel::Tarn_T3T4, true},
      {TPanelType::Olvar2, TDeviceModel::Drosk2_PHCOS, false},
      {TPanelType::Olvar4, TDeviceModel::Drosk2_PHCOS, true},
      {TPanelType::Pelm500, TDeviceModel::Drosk2_PHCOS, true},
      {TPanelType::Pelm500, TDeviceModel::Drosk_RZI_ACT, false},
  };
  // ModelAllowed() is static and decides from the panel type and the model alone, so these rules
  // need no form. The pairs differ in one thing at a time: the same Tarn_T3T4 is refused on a
  // Tarn254 and allowed on a Tarn1000.
  for (const auto& r : rules)
    EXPECT_EQ(TFormConfig::ModelAllowed(r.panel, r.model), r.allowed)
        << enumToStr(r.model).toStdString();
}

TEST(ConfigForm, ColumnsFillTheGridWidth) {
  // The five widths add up to 975, so 25 of the 1000 pixels are left free.
  EXPECT_EQ(TFormConfig::ColumnWidths(1000), (std::array<int, 5>{61, 90, 424, 200, 200}));
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.show();
  TMavroColorStringGrid* grid = f.form.Grid(1);
  const std::array<int, 5> widths = TFormConfig::ColumnWidths(grid->width());
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->columnWidth(c), widths[c]) << "column " << c;
  f.form.resize(900, 700);
  // The resize reaches the grid through the event loop, so events have to run before the new
  // widths are read. The expected widths are then computed from the grid's new width, not from the
  // window's 900.
  QTest::qWait(20);
  const std::array<int, 5> resized = TFormConfig::ColumnWidths(grid->width());
  EXPECT_EQ(grid->columnWidth(2), resized[2]);
}

TEST(ConfigForm, StatusBarCountsTheDevicesOfThePanelAndOfTheLoop) {
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl2);
  // Loop 1 has one device in the detector grid and one in the module grid. The loop's count has to
  // cover both tabs, giving 2, while the total of 3 also takes in loop 2.
  f.add(1, 1, TDeviceModel::Drosk_PS);
  f.add(1, 130, TDeviceModel::Drosk_MM1);
  f.add(2, 5, TDeviceModel::Drosk_PS);
  f.show();
  EXPECT_EQ(f.form.lblTotals->text(), QStringLiteral("Total Devices : 3"));
  EXPECT_EQ(f.form.lblLoop->text(), QStringLiteral("(loop 1) Number of Devices : 2"));
  // Tab index 2 is the third tab, the detectors of loop 2, hence grid 3. Changing the tab also has
  // to recount for the new loop.
  f.form.pcDeviceConfig->setCurrentIndex(2);
  EXPECT_EQ(f.form.LoopNum(), 2);
  EXPECT_EQ(f.form.GridNum(), 3);
  EXPECT_EQ(f.form.lblLoop->text(), QStringLiteral("(loop 2) Number of Devices : 1"));
  // The loop's grid shows its device.
  EXPECT_EQ(f.form.Grid(3)->Cells(1, 5), modelText(TDeviceModel::Drosk_PS));
  EXPECT_EQ(f.form.Grid(3)->Cells(1, 1), QString());
}

// Text that is no number, or is empty, becomes the minimum; numbers are pulled into the range, so
// 300 with a maximum of 126 becomes 126 and 0 becomes 1.
TEST(ConfigForm, QuantityIsANumberWithinTheGrid) {
  const struct {
    const char* typed;
    int max;
    const char* kept;
  } cases[] = {
      {"300", 126, "126"}, {"0", 126, "1"}, {"abc", 126, "1"}, {"42", 126, "42"}, {"", 64, "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFormConfig::ClampQuantity(QString::fromLatin1(c.typed), 1, c.max),
              QString::fromLatin1(c.kept))
        << c.typed;

  ConfigFormFixture f(TPanelType::Tarn254, TNumLoop::nl1);
  f.show();
  QLineEdit* quantity = f.form.Quantity(1);
  EXPECT_EQ(f.form.QuantityMax(1), f.form.Grid(1)->RowCount() - 1);
  quantity->setFocus();
  quantity->selectAll();
  // The letters are not taken, which leaves 300. That is more than the grid has rows, so the field
  // already holds the maximum while it still has the focus.
  QTest::keyClicks(quantity, QStringLiteral("3a0x0"));
  EXPECT_EQ(quantity->text(), QString::number(f.form.QuantityMax(1)));
  // An emptied field ends up at the minimum of 1 once the focus has gone to the grid.
  quantity->clear();
  f.form.Grid(1)->setFocus();
  EXPECT_EQ(quantity->text(), QStringLiteral("1"));
  // Ctrl+A selects the whole quantity, so that what is typed replaces it; Delete and Home work.
  quantity->setFocus();
  // End drops any selection, so the text selected next can only come from Ctrl+A. Without the
  // selection, typing 3 would give 13 or 31.
  QTest::keyClick(quantity, Qt::Key_End);
  QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(quantity->selectedText(), QStringLiteral("1"));
  QTest::keyClicks(quantity, QStringLiteral("3"));
  EXPECT_EQ(quantity->text(), QStringLiteral("3"));
  // Delete empties the field for a moment. If it had no effect the result would be 23, and if the
  // minimum were put back at once a 1 would stand beside the 2, so this also shows that an empty
  // field is left alone during editing.
  QTest::keyClick(quantity, Qt::Key_Home);
  QTest::keyClick(quantity, Qt::Key_Delete);
  QTest::keyClicks(quantity, QStringLiteral("2"));
  EXPECT_EQ(quantity->text(), QStringLiteral("2"));
}

TEST(ConfigForm, SelectAllPutsTheDevicesOfTheGridOnTheSheet) {
  {
    ConfigFormFixture f(TPanelType::Tarn254, TNumLoop::nl1);
    // Addresses 126 and 127 lie beyond the 125 rows of a split detector grid. This panel has one
    // grid for the loop, so they are selected together with address 1.
    for (int address : {1, 126, 127}) f.add(1, address, TDeviceModel::Tarn_PD);
    f.show();
    f.form.btbnSelectAll->click();
    EXPECT_EQ(f.sheet(), (QList<int>{1, 126, 127}));
    EXPECT_EQ(f.notified(), (QList<int>{1, 126, 127}));
    for (int address : {1, 126, 127}) EXPECT_TRUE(f.form.IsSelected(1, address));
    EXPECT_FALSE(f.form.IsSelected(1, 2));
  }
  {
    ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
    // The two devices sit on either side of the border between the grids: 125 is the last detector
    // row and 126 the first module row. Selecting all on the first tab must leave 126 out.
    f.add(1, 125, TDeviceModel::Drosk_PS);
    f.add(1, 126, TDeviceModel::Drosk_MM1);
    f.show();
    f.form.btbnSelectAll->click();
    EXPECT_EQ(f.sheet(), QList<int>{125});
    EXPECT_EQ(f.notified(), QList<int>{125});
  }
}

TEST(ConfigForm, CtrlClickAddsAndTakesAwayDevices) {
  // In grid 1 the row number equals the address, so rows 1 to 3 hold the devices and row 9 is
  // empty.
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  for (int address : {1, 2, 3}) f.add(1, address, TDeviceModel::Drosk_PS);
  f.show();
  f.clickCell(1, 1);
  EXPECT_EQ(f.sheet(), QList<int>{1});
  f.clickCell(1, 2, Qt::ControlModifier);
  f.clickCell(1, 3, Qt::ControlModifier);
  EXPECT_EQ(f.sheet(), (QList<int>{1, 2, 3}));
  EXPECT_EQ(f.notified(), (QList<int>{1, 2, 3}));
  // Deselecting leaves exactly the devices still selected on the sheet and the notifications.
  f.clickCell(1, 2, Qt::ControlModifier);
  EXPECT_FALSE(f.form.IsSelected(1, 2));
  EXPECT_EQ(f.sheet(), (QList<int>{1, 3}));
  EXPECT_EQ(f.notified(), (QList<int>{1, 3}));
  // A plain click starts again; an empty row empties the sheet.
  f.clickCell(1, 3);
  EXPECT_EQ(f.sheet(), QList<int>{3});
  f.clickCell(1, 9);
  EXPECT_TRUE(f.sheet().isEmpty());
  EXPECT_FALSE(f.form.IsSelected(1, 3));
}

TEST(ConfigForm, CellsOpenTheirEditorsOnlyForUsersWhoMayChangeValues) {
  // The form is built anew for each role, because the role has to be set before the window is
  // shown.
  for (const TAuthority user : {TAuthority::Editor, TAuthority::auOperator, TAuthority::Visitor}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    const bool mayChange = user == TAuthority::Editor;
    ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
    TPropDevice* device = f.add(1, 4, TDeviceModel::Drosk_PS);
    device->setMessage_Line_1(QStringLiteral("LOBBY"));
    f.form.UserType = user;
    f.show();
    f.clickCell(3, 4);
    // Everyone reads the device on the inspector.
    EXPECT_EQ(f.sheet(), QList<int>{4});
    TPropStringEditor* opened = nullptr;
    // The viewport also keeps editors that are hidden, so finding one is not enough; only a
    // visible one counts as opened.
    for (auto* editor : f.form.Grid(1)->viewport()->findChildren<TPropStringEditor*>())
      if (editor->isVisible()) opened = editor;
    EXPECT_EQ(opened != nullptr, mayChange);
    if (opened) {
      EXPECT_EQ(opened->text(), QStringLiteral("LOBBY"));
      // Every key typed is written through at once: the device and the cell both read LOBBY2 while
      // the editor is still open, with no Enter and no change of focus.
      QTest::keyClick(opened, Qt::Key_End);
      QTest::keyClicks(opened, QStringLiteral("2"));
      EXPECT_EQ(device->Message_Line_1(), QStringLiteral("LOBBY2"));
      EXPECT_EQ(f.form.Grid(1)->Cells(3, 4), QStringLiteral("LOBBY2"));
      // The inspector taking the focus hides the cell's editor.
      f.form.ObjectInspector->GridProps->setFocus();
      EXPECT_FALSE(opened->isVisible());
    }
    int upDowns = 0;
    for (QToolButton* upDown : f.form.pcDeviceConfig->findChildren<QToolButton*>()) {
      if (upDown->objectName().startsWith(QLatin1String("UpDownLoop"))) {
        EXPECT_EQ(upDown->isEnabled(), mayChange);
        ++upDowns;
      }
    }
    // The panel uses one loop and shows two tabs, yet sixteen buttons are found, because those on
    // hidden tabs exist as well and have to follow the role too.
    EXPECT_EQ(upDowns, 16);
    EXPECT_EQ(f.form.btbnSelectAll->isEnabled(), mayChange);
    EXPECT_EQ(f.form.btbnChangeDevAddr->isEnabled(), mayChange);
    EXPECT_EQ(f.form.BitBtnAddDevice->isEnabled(), mayChange);
    EXPECT_EQ(f.form.btbnDeleteOneDevice->isEnabled(), mayChange);
    EXPECT_EQ(f.form.Models(1)->isEnabled(), mayChange);
    // The model list stays draggable for every role; what stops a drop by a user without rights is
    // the grid, which does not accept it.
    EXPECT_TRUE(f.form.Models(1)->dragEnabled());
    EXPECT_EQ(f.form.Grid(1)->viewport()->acceptDrops(), mayChange);
    EXPECT_EQ(f.form.Quantity(1)->isEnabled(), mayChange);
    EXPECT_EQ(f.form.pnlNotification->isEnabled(), mayChange);
  }
}

TEST(ConfigForm, InspectorErrorIsShownAfterTheEventThatRaisedIt) {
  PromptRecorder recorder;
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.show();
  // The call must return before anything is shown, so that no modal message runs inside the
  // inspector's own event. The list is therefore still empty right after it, and QTRY_COMPARE runs
  // the event loop until the message arrives.
  f.form.InspectorShowError(nullptr, QStringLiteral("Value out of range"));
  EXPECT_TRUE(recorder.shown.isEmpty());
  QTRY_COMPARE(recorder.shown, QStringList{QStringLiteral("Value out of range")});
}

TEST(ConfigForm, ArrowKeysWalkTheCells) {
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.show();
  TMavroColorStringGrid* grid = f.form.Grid(1);
  // Column 4 is the last one. Right goes from there to column 1 of row 3, passing over the address
  // column 0, and Left comes back to row 2.
  f.clickCell(4, 2);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Col(), 1);
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(grid->Row(), 2);
  // The first Up reaches row 1 and the second has to stay there, since row 0 holds the captions.
  QTest::keyClick(grid, Qt::Key_Up);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(grid->Row(), 1);
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(grid->Col(), 2);
  // The wheel turned towards the user goes one row down, away one row up.
  auto wheel = [&](int delta) {
    // The position stays on row 3 throughout, so the row reached depends on the turns of the wheel
    // and not on the pointer. An angle of 120 is one notch: two notches take the grid from row 1
    // to row 3 and one back leads to row 2.
    const QPoint at = grid->CellRect(2, 3).center();
    QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &event);
  };
  wheel(-120);
  wheel(-120);
  EXPECT_EQ(grid->Row(), 3);
  wheel(120);
  EXPECT_EQ(grid->Row(), 2);
}

TEST(ConfigForm, ClickingAModelShowsItsHelpTopic) {
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.show();
  QListWidget* models = f.form.Models(1);
  const QList<QListWidgetItem*> found = models->findItems(modelText(TDeviceModel::Drosk_PS),
                                                           Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  QTest::mouseClick(models->viewport(), Qt::LeftButton, {},
                    models->visualItemRect(found.first()).center());
  // The topic is made from the item's text with spaces turned into underscores, so a model listed
  // as "A B" leads to Device_Model_A_B.HTM.
  const QString topic = f.form.ObjectInspector->FormWebHelp->LastHelpTopic();
  EXPECT_TRUE(topic.startsWith(QStringLiteral("its:"))) << topic.toStdString();
  EXPECT_TRUE(topic.endsWith(QStringLiteral("Vexo\\Device_Model_") +
                             found.first()->text().replace(u' ', u'_') + QStringLiteral(".HTM")))
      << topic.toStdString();
}

TEST(ConfigForm, NoDeviceKeepsAnEventOfTheClosedWindow) {
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  TPropDevice* device = f.add(1, 3, TDeviceModel::Drosk_PS);
  {
    // A second form on the same panel is used so that it can be destroyed while the device lives
    // on. The fixture's own form is never shown or clicked here, so the handlers found on the
    // device are those of the second form.
    TFormConfig second;
    second.setPanel(&f.panel());
    second.UserType = TAuthority::Administrator;
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    TMavroColorStringGrid* grid = second.Grid(1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 3).center());
    ASSERT_EQ(second.ObjectInspector->Prop(), device);
    // Selecting the row has to attach the handlers first, otherwise finding them empty after the
    // scope would prove nothing.
    ASSERT_TRUE(device->OnUpdate);
  }
  // A handler left behind would call into a destroyed form on the next write to the device, such
  // as the one below.
  EXPECT_FALSE(device->OnUpdate);
  EXPECT_FALSE(device->OnBeforeDeviceTypeChange);
  // A write after the window has gone reaches no window.
  device->setMessage_Line_2(QStringLiteral("AFTER"));
  EXPECT_EQ(device->Message_Line_2(), QStringLiteral("AFTER"));
}

TEST(ConfigForm, AFailedSelectionIsReportedAndTheGridGoesOn) {
  PromptRecorder recorder;
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  TPropDevice* broken = f.add(1, 2, TDeviceModel::Drosk_PS);
  f.add(1, 5, TDeviceModel::Drosk_PS);
  // A stored link address that is no number cannot be read.
  TOnGetDetector stored = broken->OnGetDetector;
  // The handler is replaced for this device alone, and for one property. Other names go on to the
  // stored original, which is captured by value because the member it came from is being
  // overwritten.
  broken->OnGetDetector = [stored](TPropBase* sender, int loop, int address,
                                   const QString& name) {
    return name == QLatin1String("Parent_Address") ? QStringLiteral("two")
                                                   : stored(sender, loop, address, name);
  };
  f.show();
  f.clickCell(3, 2);
  // The failure ends in one message that starts with the name of the step. The click on row 5 must
  // then work as usual and add no second message.
  ASSERT_EQ(recorder.shown.size(), 1);
  EXPECT_TRUE(recorder.shown.first().startsWith(QStringLiteral("sgSelectCell ")))
      << recorder.shown.first().toStdString();
  f.clickCell(3, 5);
  EXPECT_EQ(f.sheet(), QList<int>{5});
  EXPECT_EQ(recorder.shown.size(), 1);
}

TEST(ConfigForm, DeviceEditsAskAndCarryTheirConsequencesOver) {
  PromptRecorder recorder;
  recorder.answer = Prompt::No;
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  TPropDevice* phs = f.add(1, 12, TDeviceModel::Drosk_PHS);
  phs->setDevice_Type(TDeviceTypes::dtHeat_Smoke_Alarm);
  // Zones are kept as bits counted from 1: 0x8 has bit 3 set, which is the zone 4 named in the
  // question.
  phs->setSecZone(0x8);
  // The groups are read as hexadecimal: 11 is binary 0001 0001, so bits 0 and 4 give the groups 1
  // and 5 of the question.
  phs->setCorrelation_IN2(QStringLiteral("11"));
  f.show();

  // Picking another type in the grid's list asks first; No keeps the type shown.
  f.clickCell(2, 12);
  TPropEnumEditor* list = nullptr;
  for (auto* editor : f.form.Grid(1)->viewport()->findChildren<TPropEnumEditor*>())
    if (editor->isVisible()) list = editor;
  ASSERT_NE(list, nullptr);
  const QString shown = f.form.Grid(1)->Cells(2, 12);
  // The list shows display texts and not enumerator names, so the name is translated the way the
  // device does it before the item is looked up.
  const QString verified =
      phs->DisplayValue(QStringLiteral("Device_Type"), QStringLiteral("dtSmoke_Heat"));
  const int item = list->findText(verified);
  ASSERT_GE(item, 0) << verified.toStdString();
  list->setCurrentIndex(item);
  // QComboBox emits activated for a choice by the user and not for setCurrentIndex(), so the
  // signal that starts the question has to be sent by hand.
  emit list->activated(item);
  EXPECT_EQ(recorder.shown,
            QStringList{QStringLiteral("PHS-SMOKE Device at address 12 will be removed from Zone "
                                       "Number 4 Correlation Group 1,5 Continue?")});
  EXPECT_EQ(phs->Device_Type(), TDeviceTypes::dtHeat_Smoke_Alarm);
  EXPECT_EQ(f.form.Grid(1)->Cells(2, 12), shown);

  // A serial number on the first address of a pair numbers the second.
  TPropDevice* pair = f.add(1, 30, TDeviceModel::Drosk_CT2);
  TPropDevice* second = f.add(1, 31, TDeviceModel::Drosk_CT2);
  // add() links nothing, so the pair is joined by hand. The grid is already on screen and has to
  // be refreshed before the row is clicked.
  pair->setChild_Address(31);
  pair->setFamily_Type(12);
  second->setParent_Address(30);
  f.form.RefreshGrid();
  f.clickCell(3, 30);
  ASSERT_EQ(f.sheet(), QList<int>{30});
  pair->SetPropValue(QStringLiteral("Serial_Number"), QStringLiteral("1234567895"));
  // The second number is not simply one higher: the first nine digits go from 123456789 to
  // 123456790, and the last digit changes from 5 to 1.
  EXPECT_EQ(second->Serial_Number(), QStringLiteral("1234567901"));
}

namespace {

// Types the address into the numeric dialog and presses OK, a second time when the dialog
// corrected the number and stayed open; `corrected` gets the text it showed then.
ModalScript::Answer typeAddress(const QString& typed, QString* corrected = nullptr) {
  // The function returned runs later, inside the modal dialog, so the text is captured by value
  // and the string behind `corrected` must outlive the script. When the first OK closes the dialog
  // nothing is written there, so an empty string means that no correction was made.
  return [typed, corrected](QDialog* shown) {
    auto* dialog = dynamic_cast<TFormNumeric*>(shown);
    ASSERT_TRUE(dialog);
    dialog->edNumeric->selectAll();
    QTest::keyClicks(dialog->edNumeric, typed);
    dialog->BitBtnOK->click();
    if (dialog->isVisible()) {
      if (corrected) *corrected = dialog->edNumeric->text();
      dialog->BitBtnOK->click();
    }
  };
}

}  // namespace

TEST(ConfigForm, AddDeviceAddsTheChosenModelByQuantityAtTheCurrentRow) {
  PromptRecorder messages;
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.show();
  // What is missing is said, in the order the user would supply it.
  f.form.BitBtnAddDevice->click();
  f.chooseModel(TDeviceModel::Drosk_PS);
  f.form.BitBtnAddDevice->click();
  EXPECT_EQ(messages.shown.first(), QStringLiteral("Please select a model first"));
  EXPECT_EQ(messages.shown.last(),
            QStringLiteral("Please select the device address by click on a row"));
  messages.shown.clear();
  f.form.Quantity(1)->setText(QStringLiteral("3"));
  f.clickCell(3, 10);
  f.form.BitBtnAddDevice->click();
  // Three devices from row 10 take 10, 11 and 12. The sheet then shows the first of them, while
  // the notification grid shows the last.
  EXPECT_EQ(f.addresses(1), (QList<int>{10, 11, 12}));
  EXPECT_EQ(f.sheet(), QList<int>{10});
  EXPECT_EQ(f.notified(), QList<int>{12});
  ASSERT_EQ(f.form.EventNotification->BoundLists().size(), 1);
  EXPECT_EQ(f.form.EventNotification->BoundLists().first(),
            NotificationsOf(*f.panel().GetDeviceByAddr(1, 12)));
  EXPECT_TRUE(f.form.IsSelected(1, 10));
  EXPECT_EQ(f.form.lblLoop->text(), QStringLiteral("(loop 1) Number of Devices : 3"));
  for (int row : {10, 11, 12})
    EXPECT_EQ(f.form.Grid(1)->Cells(3, row), QStringLiteral("Loop 1 Device %1").arg(row, 3, 10, QChar('0')));
  // A device added and not selected shows its edits at once.
  f.panel().GetDeviceByAddr(1, 12)->setMessage_Line_1(QStringLiteral("EAST STAIRS"));
  EXPECT_EQ(f.form.Grid(1)->Cells(3, 12), QStringLiteral("EAST STAIRS"));
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST(ConfigForm, ChangeAddressMovesTheWholeModuleWithinTheGrid) {
  // In the pair case the second address is clicked, but the number typed is meant for the start of
  // the module, so 20 gives 20 and 21. In the last case 5 lies below the module grid, whose first
  // address is 126; the dialog puts 126 in its place and stays open until OK is pressed again.
  const struct {
    const char* name;
    std::vector<std::pair<int, TDeviceModel>> devices;
    int gridNum;
    int clicked;  // the address of the row clicked
    const char* typed;
    const char* corrected;  // what the dialog made of it, when it stayed open
    QList<int> after;
    const char* message;
    int current;  // the address of the current row afterwards
  } cases[] = {
      {"single", {{5, TDeviceModel::Drosk_PS}, {9, TDeviceModel::Drosk_PS}}, 1, 5, "7", "", {7, 9},
       "", 7},
      {"onto a used address", {{5, TDeviceModel::Drosk_PS}, {9, TDeviceModel::Drosk_PS}}, 1, 5,
       "9", "", {5, 9}, "Cannot move device to an existing address", 5},
      {"pair by its second address", {{10, TDeviceModel::Drosk_CT2}}, 1, 11, "20", "", {20, 21},
       "", 20},
      {"below the module grid", {{130, TDeviceModel::Drosk_MM1}}, 2, 130, "5", "126", {126}, "",
       126},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PromptRecorder messages;
    ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
    for (const auto& [address, model] : c.devices) f.addModule(1, address, model);
    f.show();
    f.form.pcDeviceConfig->setCurrentIndex(c.gridNum - 1);
    TMavroColorStringGrid* grid = f.form.Grid(c.gridNum);
    const int firstRow = grid->Cells(0, 1).toInt();
    // Turns an address into a grid row: 130 in a grid that starts at 126 is row 130 - 126 + 1 = 5.
    f.clickCell(3, c.clicked - firstRow + 1);
    QString corrected;
    // The script has to be in place before the click, because the click does not return until the
    // modal dialog has closed.
    ModalScript script({typeAddress(QString::fromLatin1(c.typed), &corrected)});
    f.form.btbnChangeDevAddr->click();
    EXPECT_EQ(script.shown(), QStringList{QStringLiteral("FormNumeric")});
    EXPECT_EQ(corrected, QString::fromLatin1(c.corrected));
    EXPECT_EQ(f.addresses(1), c.after);
    EXPECT_EQ(messages.shown.join('|'), QString::fromLatin1(c.message));
    EXPECT_EQ(grid->Cells(0, grid->Row()), QString::number(c.current));
    EXPECT_EQ(f.sheet(), QList<int>{c.current});
    // The grid shows the devices where they are now.
    for (int row = 1; row < grid->RowCount(); ++row)
      EXPECT_EQ(grid->Cells(1, row).isEmpty(), !c.after.contains(grid->Cells(0, row).toInt()))
          << "row " << row;
  }
  // The moved pair is linked at its new addresses and has one start.
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.addModule(1, 10, TDeviceModel::Drosk_CT2);
  f.show();
  f.clickCell(3, 10);
  ModalScript script({typeAddress(QStringLiteral("40"))});
  f.form.btbnChangeDevAddr->click();
  TPropDevice* first = f.panel().GetDeviceByAddr(1, 40);
  TPropDevice* second = f.panel().GetDeviceByAddr(1, 41);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Child_Address(), 41);
  EXPECT_EQ(second->Parent_Address(), 40);
  // Both halves report the lower address as their start, so a move that updated only the device
  // clicked would show up here.
  EXPECT_EQ(first->Start_Address(), 40);
  EXPECT_EQ(second->Start_Address(), 40);
}

TEST(ConfigForm, AMoveThatFailsPartWayIsReportedAndTheGridShowsWhereTheDevicesAre) {
  PromptRecorder messages;
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.addModule(1, 10, TDeviceModel::Drosk_REL);
  ASSERT_EQ(f.addresses(1), (QList<int>{10, 11, 12, 13, 14, 15}));
  // The fourth address's stored link is no number: the move stops there.
  TPropDevice* broken = f.panel().GetDeviceByAddr(1, 13);
  TOnGetModule stored = broken->OnGetModule;
  // Returns text for the stored link of address 13 so that converting it fails in the middle of
  // the move; other properties still come from the original handler.
  broken->OnGetModule = [stored](TPropBase* sender, int loop, int address, const QString& name) {
    return name == QLatin1String("Child_Address") ? QStringLiteral("two")
                                                  : stored(sender, loop, address, name);
  };
  f.show();
  f.clickCell(3, 10);
  ModalScript script({typeAddress(QStringLiteral("30"))});
  f.form.btbnChangeDevAddr->click();
  // Moving up, the far end went first.
  EXPECT_EQ(f.addresses(1), (QList<int>{10, 11, 12, 13, 34, 35}));
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown.first().contains(QLatin1String("two")))
      << messages.shown.first().toStdString();
  TMavroColorStringGrid* grid = f.form.Grid(1);
  for (int row : {13, 34, 35}) EXPECT_FALSE(grid->Cells(1, row).isEmpty()) << "row " << row;
  for (int row : {14, 15, 30}) EXPECT_TRUE(grid->Cells(1, row).isEmpty()) << "row " << row;
}

TEST(ConfigForm, ChangeAddressOnAnEmptyRowOrCancelledChangesNothing) {
  PromptRecorder messages;
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.add(1, 5, TDeviceModel::Drosk_PS);
  f.show();
  f.clickCell(3, 6);
  // The script holds one answer for two clicks. On the empty row no dialog opens, so the answer is
  // still unused when the click on the device's row needs it.
  ModalScript script({[](QDialog* shown) { shown->reject(); }});
  f.form.btbnChangeDevAddr->click();
  EXPECT_TRUE(script.shown().isEmpty());
  f.clickCell(3, 5);
  f.form.btbnChangeDevAddr->click();
  EXPECT_EQ(script.shown(), QStringList{QStringLiteral("FormNumeric")});
  EXPECT_EQ(f.addresses(1), QList<int>{5});
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ConfigForm, OnTarnEveryReaddressIsAskedFirst) {
  const QString question = QStringLiteral(
      "Changing a device address will result in an unconfigured trouble on the panel.\n"
      "Do you want to continue?");
  // A typed address is answered with Yes or No and a drag with Ok or Cancel, so both ways are
  // tried with their own buttons. `at` is where the device is found afterwards.
  const struct {
    bool drag;
    Prompt::Button answer;
    int at;
  } cases[] = {
      {false, Prompt::No, 5},
      {false, Prompt::Yes, 9},
      {true, Prompt::Cancel, 5},
      {true, Prompt::Ok, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.drag ? "drag " : "change ") + std::to_string(c.answer));
    // Declared before the fixture, so the channel is set before the panel is opened and stays so
    // until the form and panel are gone.
    ChannelScope channel(TChannel::Vexo_Tarn);
    PromptRecorder messages;
    messages.answer = c.answer;
    ConfigFormFixture f(TPanelType::Tarn254, TNumLoop::nl1);
    f.add(1, 5, TDeviceModel::Tarn_PD);
    f.show();
    if (c.drag) {
      // The drag data is given no address, so the row clicked here is what tells the form which
      // device to move.
      f.clickCell(0, 5);
      TFormConfig::DragData data(TFormConfig::DragData::DeviceGrid, 1);
      // The grid takes the drag even when the question is then cancelled; the answer decides
      // whether the device moves, not whether the drop is accepted.
      EXPECT_TRUE(f.drop(data, 9));
    } else {
      f.clickCell(3, 5);
      ModalScript script({typeAddress(QStringLiteral("9"))});
      f.form.btbnChangeDevAddr->click();
    }
    EXPECT_EQ(messages.shown, QStringList{question});
    EXPECT_EQ(messages.kinds, std::vector<Prompt::Kind>{Prompt::Kind::Information});
    EXPECT_EQ(f.addresses(1), QList<int>{c.at});
  }
}

TEST(ConfigForm, DropsAddModelsAndMoveDevicesOnTheRowUnderThePointer) {
  PromptRecorder messages;
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.show();
  // A model from the list, by the tab's quantity, from the row dropped on.
  f.chooseModel(TDeviceModel::Drosk_PS);
  f.form.Quantity(1)->setText(QStringLiteral("2"));
  TFormConfig::DragData model(TFormConfig::DragData::ModelList, 1);
  // The quantity of 2 counts for a drop as it does for the button: devices appear at 10 and 11,
  // the sheet shows the first and the notification grid the last.
  EXPECT_TRUE(f.drop(model, 10));
  EXPECT_EQ(f.addresses(1), (QList<int>{10, 11}));
  EXPECT_EQ(f.sheet(), QList<int>{10});
  EXPECT_EQ(f.notified(), QList<int>{11});
  EXPECT_FALSE(f.form.Grid(1)->Cells(1, 11).isEmpty());
  // Above the first row nothing happens.
  f.drop(model, -1);
  EXPECT_EQ(f.addresses(1), (QList<int>{10, 11}));
  // A device dragged from its address cell to another row moves there.
  f.clickCell(0, 10);
  TFormConfig::DragData device(TFormConfig::DragData::DeviceGrid, 1);
  EXPECT_TRUE(f.drop(device, 30));
  EXPECT_EQ(f.addresses(1), (QList<int>{11, 30}));
  EXPECT_EQ(f.sheet(), QList<int>{30});
  // Dropped on its own row, or onto a used one, it stays.
  f.drop(device, 30);
  f.drop(device, 11);
  EXPECT_EQ(f.addresses(1), (QList<int>{11, 30}));
  EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Cannot move device to an existing address")});
  // Data that no list or grid of the window started is refused.
  QMimeData foreign;
  // The data carries the right format name but was not made as DragData, which shows that the
  // format alone does not get a drop accepted.
  foreign.setData(QString::fromLatin1(TFormConfig::DragData::kFormat), "1");
  EXPECT_FALSE(f.drop(foreign, 40));
  EXPECT_EQ(f.addresses(1), (QList<int>{11, 30}));
}

TEST(ConfigForm, GridRefusesDropsAfterScrollingUntilACellIsSelected) {
  ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
  f.show();
  f.chooseModel(TDeviceModel::Drosk_PS);
  TMavroColorStringGrid* grid = f.form.Grid(1);
  f.clickCell(1, 1);
  // Moves the current row 1 out of view, which is what raises the flag. The drop on row 120 is
  // then refused although that row is empty and a model is chosen.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  EXPECT_TRUE(f.form.GridScrolled());
  TFormConfig::DragData model(TFormConfig::DragData::ModelList, 1);
  EXPECT_FALSE(f.drop(model, 120));
  EXPECT_TRUE(f.addresses(1).isEmpty());
  // Selecting a cell lifts the refusal. The helper scrolls as well, but its click comes after
  // that, so the grid is ready for drops again.
  f.clickCell(1, 100);
  EXPECT_TRUE(f.drop(model, 120));
  EXPECT_EQ(f.addresses(1), QList<int>{120});
}

TEST(ConfigForm, UsersWhoMayNotChangeValuesDropNothing) {
  for (const TAuthority user : {TAuthority::auOperator, TAuthority::Visitor}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    ConfigFormFixture f(TPanelType::Pelm500, TNumLoop::nl1);
    f.add(1, 5, TDeviceModel::Drosk_PS);
    f.form.UserType = user;
    f.show();
    // A model is made current in the list, and a device's row further down, so that nothing but
    // the role can be the reason for refusing the drops.
    f.form.Models(1)->setCurrentRow(0);
    TFormConfig::DragData model(TFormConfig::DragData::ModelList, 1);
    EXPECT_FALSE(f.drop(model, 10));
    f.clickCell(0, 5);
    TFormConfig::DragData device(TFormConfig::DragData::DeviceGrid, 1);
    EXPECT_FALSE(f.drop(device, 9));
    EXPECT_EQ(f.addresses(1), QList<int>{5});
  }
}
