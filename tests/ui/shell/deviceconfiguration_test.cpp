// The loop device configuration window opened from the project tree of the real main window.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <iostream>

#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/vexo/propdevice.h"
#include "projectfixture.h"
#include "ui/editors/configformdrag.h"
#include "ui/editors/configform.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/editors/propsheetdelegate.h"
#include "ui/editors/propsheetview.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propframeip.h"
#include "ui/widgets/webhelpform.h"
#include <QTextBrowser>
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/numericform.h"
#include "ui/widgets/propenumeditor.h"

namespace {

// What the window showed while it was open.
struct Seen {
  // Stays false when the dialog that came up was not the configuration window, because the script
  // sets it right after its cast check; the test body reads it to notice that.
  bool opened = false;
  // Kept for pointer comparison with the main window's panel; nothing is owned through it.
  TVexoPanel* panel = nullptr;
  bool registered = false;  // the main window knew it was open
  QString model;            // the grid's model cell of the device at address 7
  int sheet = 0;            // objects on the inspector after a click on that row
  // Judged by a visible widget inside the grid's viewport after the click.
  bool editorOpened = false;
  bool selectAllEnabled = false;
  bool changeAddressEnabled = false;
  // Add and Delete combined with "and": true needs both buttons enabled, while false is reached as
  // soon as one of them is disabled.
  bool addDeleteEnabled = false;
  bool modelsEnabled = false;
};

// Builds the scripted answer for one modal dialog. The answer holds `main` and `seen` by
// reference, so both must outlive the script that runs it; `picture` is copied, and an empty one
// means no picture is saved.
ModalScript::Answer lookAt(TFormZorvik& main, Seen& seen, const QString& picture) {
  return [&main, &seen, picture](QDialog* dialog) {
    // A failed ASSERT leaves this lambda alone, not the test. The test body goes on, so it has to
    // check `seen` itself.
    auto* form = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(form);
    seen.opened = true;
    seen.panel = form->Panel();
    seen.registered = main.ConfigForm() == form;
    TMavroColorStringGrid* grid = form->Grid(1);
    seen.model = grid->Cells(1, 7);
    // The click below goes to viewport coordinates, so the row must be scrolled into view first.
    // Grid cells count the header as row 0 and the model does not: address 7 is grid row 7 and
    // model row 6.
    grid->scrollTo(grid->model()->index(6, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 7).center());
    seen.sheet = form->ObjectInspector->Props().size();
    // Finding a child widget is not enough, since an editor may exist hidden; a visible one counts
    // as open.
    for (auto* editor : grid->viewport()->findChildren<QWidget*>())
      if (editor->isVisible()) seen.editorOpened = true;
    seen.selectAllEnabled = form->btbnSelectAll->isEnabled();
    seen.changeAddressEnabled = form->btbnChangeDevAddr->isEnabled();
    seen.addDeleteEnabled = form->BitBtnAddDevice->isEnabled() &&
                            form->btbnDeleteOneDevice->isEnabled();
    seen.modelsEnabled = form->Models(1)->isEnabled();
    if (!picture.isEmpty()) {
      EXPECT_TRUE(form->grab().save(picture));
      std::cout << "Configuration window picture: " << picture.toStdString() << std::endl;
    }
    // The answer must close the window itself, otherwise the modal dialog would keep
    // openConfiguration from returning.
    form->btbnClose->click();
  };
}

// Opens the loop configuration window from the panel's Configuration node, as a user clicks it.
void openConfiguration(ShellProject& shell, const QString& panelNode) {
  // The ASSERTs below return from this helper and not from the calling test, so callers confirm
  // through `seen`, their collected results or script.finished() that the window really opened.
  QTreeWidgetItem* configuration = FindNodeByKind(shell.node(panelNode), 991);
  ASSERT_TRUE(configuration);
  ASSERT_FALSE(configuration->isDisabled());
  // Starts at the node's parent and walks to the top, so no collapsed ancestor hides the node.
  for (QTreeWidgetItem* branch = configuration->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  // Making the node current is what opens the window. The scripted answers run inside this call,
  // which is why callers read their results on the next line.
  shell.tree().setCurrentItem(configuration);
}

}  // namespace

// Runs one project twice, as a user who may change the configuration and as one who may not. Both
// must get the window on the selected panel with the device's row and its properties; `mayChange`
// is then the expected value of the cell editor and of the button and model list states.
TEST(DeviceConfiguration, TheConfigurationNodeOpensTheWindowOnThePanelShown) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-config-form-XXXXXX");
  // The folder outlives the test so that the picture whose path is printed can be looked at after
  // the run.
  pictures.setAutoRemove(false);
  const struct {
    TAuthority user;
    bool mayChange;
    const char* picture;
  } cases[] = {
      {TAuthority::Editor, true, "config-form.png"},
      {TAuthority::auOperator, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.user).toStdString());
    // The user is given to the constructor, so each case needs a project of its own.
    ShellProject shell(TChannel::Vexo_Mavro, c.user);
    TFormZorvik& form = shell.window();
    shell.show();
    shell.newProject("Lab");
    shell.addPanel("LOBBY", TPanelType::Pelm500);
    // With a second panel added after LOBBY, the window has to follow the selection made on the
    // next line and cannot pass by taking the last panel added.
    shell.addPanel("GARAGE", TPanelType::Pelm500);
    shell.tree().setCurrentItem(shell.node("LOBBY"));
    auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
    ASSERT_TRUE(panel);
    // Loop 1, address 7: the cell that lookAt reads and clicks.
    ASSERT_TRUE(panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1));

    // Declared before the script, whose answer refers to it, so it is destroyed after the script.
    Seen seen;
    ModalScript script({lookAt(form, seen, c.picture ? pictures.filePath(c.picture) : QString())});
    // The node is clicked where the user sees it, its branch open.
    openConfiguration(shell, "LOBBY");

    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.panel, panel);
    EXPECT_TRUE(seen.registered);
    EXPECT_FALSE(seen.model.isEmpty());
    // Clicking one row puts exactly one object on the inspector.
    EXPECT_EQ(seen.sheet, 1);
    EXPECT_EQ(seen.editorOpened, c.mayChange);
    EXPECT_EQ(seen.selectAllEnabled, c.mayChange);
    EXPECT_EQ(seen.changeAddressEnabled, c.mayChange);
    EXPECT_EQ(seen.addDeleteEnabled, c.mayChange);
    EXPECT_EQ(seen.modelsEnabled, c.mayChange);
    EXPECT_EQ(script.unexpected(), 0);
    // Closed, the window is gone and the panel node is selected.
    EXPECT_EQ(form.ConfigForm(), nullptr);
    // openConfiguration left the Configuration node current, so finding LOBBY current here shows
    // that closing the window moved the selection back.
    EXPECT_EQ(shell.tree().currentItem(), shell.node("LOBBY"));
    EXPECT_EQ(form.Panel(), panel);
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  }
}

// Every item of a model list reads differently: the variants that add one model are one
// item, and two families of one name say which variants each covers.
TEST(DeviceConfiguration, TheModelListsHoldNoItemsThatReadAlike) {
  const TPanelType types[] = {TPanelType::Tarn1000, TPanelType::Pelm500};
  for (const TPanelType type : types) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    // The panel type decides the channel: Tarn1000 belongs to Vexo_Tarn, Pelm500 to Vexo_Mavro.
    ShellProject shell(type == TPanelType::Tarn1000 ? TChannel::Vexo_Tarn : TChannel::Vexo_Mavro);
    ASSERT_TRUE(shell.showPanel("HALL", type));
    // Gets one entry per grid, in grid order, and is filled while the window is open because the
    // list widgets go with it.
    QList<QStringList> lists;
    ModalScript script({[&](QDialog* dialog) {
      auto* config = dynamic_cast<TFormConfig*>(dialog);
      ASSERT_TRUE(config);
      for (int grid = 1; grid <= TFormConfig::kGrids; ++grid) {
        QStringList texts;
        for (int i = 0; i < config->Models(grid)->count(); ++i)
          texts << config->Models(grid)->item(i)->text();
        lists << texts;
      }
      config->btbnClose->click();
    }});
    openConfiguration(shell, "HALL");
    // If the cast in the script failed, `lists` is empty and the loop below would check nothing;
    // this stops the test first.
    ASSERT_EQ(lists.size(), TFormConfig::kGrids);
    QStringList all;
    for (const QStringList& texts : lists) {
      // A set drops repeats, so the sizes differ when two items read alike: "A", "B", "A" gives 2
      // against 3. The comparison is made within one list; the same text in two lists is accepted.
      EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size())
          << texts.join(", ").toStdString();
      all << texts;
    }
    // Empty lists would pass the comparison above, so at least one item is asked for.
    EXPECT_FALSE(all.isEmpty());
    if (type == TPanelType::Tarn1000) {
      EXPECT_TRUE(all.contains("2WIRE")) << all.join(", ").toStdString();
      for (const char* family : {"RZI (2 addresses)", "RZI (16 addresses)"})
        EXPECT_TRUE(all.contains(family)) << family << ": " << all.join(", ").toStdString();
    }
  }
}

// Renames the panel through the inspector, then opens the configuration under the new name. The
// panel has no devices here, so of what lookAt collects only the window and its panel are checked.
TEST(DeviceConfiguration, ARenamedPanelIsOpenedAgainAndItsWindowShownOnce) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("LOBBY", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("LOBBY"));
  // Typed into the inspector as a user would do it, so that the tree node takes the new name too;
  // setting the property directly would bypass that path.
  typeInInspector(*form.ObjectInspector(), "Panel_Name", "FOYER");
  ASSERT_TRUE(shell.node("FOYER"));

  Seen seen;
  ModalScript script({lookAt(form, seen, QString())});
  openConfiguration(shell, "FOYER");

  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(script.unexpected(), 0);
  ASSERT_TRUE(seen.panel);
  // Compared with the panel the main window holds now. No pointer from before the rename is used,
  // as the panel is opened again.
  EXPECT_EQ(seen.panel, form.Panel());
  EXPECT_EQ(form.Panel()->GetPanelName(), "FOYER");
  EXPECT_EQ(shell.tree().currentItem(), shell.node("FOYER"));
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// Drives adding and deleting through the window's own buttons and reads the panel's device count
// after each action. The script notes five results in `steps`, and the test compares them once the
// window is closed.
TEST(DeviceConfiguration, AddDeviceAndDeleteSelectedChangeThePanelsLoop) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TVexoPanel* panel = shell.showPanel("LOBBY", TPanelType::Pelm500);
  ASSERT_TRUE(panel);

  QStringList steps;
  ModalScript script({[&](QDialog* dialog) {
    auto* config = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(config);
    TMavroColorStringGrid* grid = config->Grid(1);
    QListWidget* models = config->Models(1);
    // Nothing chosen yet: the user is told what is missing.
    config->BitBtnAddDevice->click();
    steps << shell.messages.shown.join('|');
    // Cleared so that the check at the end of the test covers what comes later: neither the adding
    // nor the two deletions may show a message.
    shell.messages.shown.clear();
    // The first model of the list, three of them from the row of address 10.
    models->setCurrentRow(0);
    // With the row of address 10 clicked below, a quantity of 3 fills addresses 10, 11 and 12.
    config->Quantity(1)->setText(QStringLiteral("3"));
    grid->scrollTo(grid->model()->index(10, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 10).center());
    config->BitBtnAddDevice->click();
    steps << QString::number(panel->GetNumDevices(1));
    // Joins the address cell and the state of the model cell; the test later reads the part after
    // the colon, so the address text itself is not compared.
    steps << grid->Cells(0, 10) + ":" + (grid->Cells(1, 10).isEmpty() ? "empty" : "model");
    // The middle one selected and deleted; Select All then deletes the rest without a question.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 11).center());
    config->btbnDeleteOneDevice->click();
    steps << QString::number(panel->GetNumDevices(1));
    // Addresses 10 and 12 are left at this point, so the count goes from 2 to 0.
    config->btbnSelectAll->click();
    config->btbnDeleteOneDevice->click();
    steps << QString::number(panel->GetNumDevices(1));
    config->btbnClose->click();
  }});
  openConfiguration(shell, "LOBBY");

  // Guards the indexing below: an ASSERT that ended the script early would leave fewer entries.
  ASSERT_EQ(steps.size(), 5);
  EXPECT_EQ(steps[0], QStringLiteral("Please select a model first"));
  EXPECT_EQ(steps[1], QStringLiteral("3"));
  EXPECT_EQ(steps[2].section(':', 1), QStringLiteral("model"));
  EXPECT_EQ(steps[3], QStringLiteral("2"));
  EXPECT_EQ(steps[4], QStringLiteral("0"));
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// Adds, readdresses and drags devices in the window, lets the shell save the panel, then reads the
// file into a second panel object. What is checked at the end is therefore what reached the disk,
// not what the open panel holds in memory.
TEST(DeviceConfiguration, DevicesAddedMovedAndDroppedOnATarn1000AreInItsReopenedFile) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-config-grid-XXXXXX");
  pictures.setAutoRemove(false);
  ShellProject shell(TChannel::Vexo_Tarn, TAuthority::Editor);
  ASSERT_TRUE(shell.showPanel("TARN", TPanelType::Tarn1000));

  // Remains false when no device exists at address 211, so the later check also fails if the
  // module did not take its second address.
  bool serialHidden = false;
  QString picture;
  // Two answers in the order the dialogs appear. The second runs while the first is still in
  // progress, because the numeric dialog opens on top of the configuration window.
  ModalScript script({
      [&](QDialog* dialog) {
        auto* config = dynamic_cast<TFormConfig*>(dialog);
        ASSERT_TRUE(config);
        // Three detectors from address 10 of "Loop 1 Detectors".
        TMavroColorStringGrid* detectors = config->Grid(1);
        ASSERT_TRUE(ChooseModel(config->Models(1), TDeviceModel::Tarn_PD));
        config->Quantity(1)->setText(QStringLiteral("3"));
        ASSERT_TRUE(ClickAddressCell(detectors, 1, 10));
        // Adds at addresses 10, 11 and 12, counted from the cell clicked just before.
        config->BitBtnAddDevice->click();
        // The last one readdressed to 40 through the numeric dialog (answered next).
        ASSERT_TRUE(ClickAddressCell(detectors, 3, 12));
        // Returns after the next answer has typed 40 and pressed OK, so the device at address 12
        // is already moved when the script goes on.
        config->btbnChangeDevAddr->click();
        // A two-address module dropped from the list on address 210 of "Loop 1 Modules",
        // then dragged by its address cell to 220.
        config->pcDeviceConfig->setCurrentIndex(1);
        TMavroColorStringGrid* modules = config->Grid(2);
        ASSERT_TRUE(ChooseModel(config->Models(2), TDeviceModel::Tarn_IDC_2B_ALM));
        config->Quantity(2)->setText(QStringLiteral("1"));
        TFormConfig::DragData model(TFormConfig::DragData::ModelList, 2);
        // The row is looked up by address because a row number on the modules grid need not equal
        // the address it shows.
        EXPECT_TRUE(DropOnGridRow(modules, model, GridRowOfAddress(modules, 210)));
        if (TPropDevice* second = config->Panel()->GetDeviceByAddr(1, 211))
          serialHidden = second->IsHidden(QStringLiteral("Serial_Number"));
        // The drag data below names no address, so the device to move is the one picked by this
        // click.
        ASSERT_TRUE(ClickAddressCell(modules, 0, 210));
        TFormConfig::DragData device(TFormConfig::DragData::DeviceGrid, 2);
        EXPECT_TRUE(DropOnGridRow(modules, device, GridRowOfAddress(modules, 220)));
        // Pictured at a size a reader can take in.
        config->setWindowState(Qt::WindowNoState);
        config->resize(1400, 900);
        // Lets the new size reach the layout and the grid before the picture is taken.
        QCoreApplication::processEvents();
        picture = pictures.filePath(QStringLiteral("tarn1000-modules.png"));
        EXPECT_TRUE(modules->grab().save(picture));
        std::cout << "Loop 1 Modules grid picture: " << picture.toStdString() << std::endl;
        config->btbnClose->click();
      },
      [](QDialog* dialog) {
        auto* numeric = dynamic_cast<TFormNumeric*>(dialog);
        ASSERT_TRUE(numeric);
        // Without selecting first, the typed digits would join the present text: 40 typed after 12
        // would read 1240.
        numeric->edNumeric->selectAll();
        QTest::keyClicks(numeric->edNumeric, QStringLiteral("40"));
        numeric->BitBtnOK->click();
      },
  });
  openConfiguration(shell, "TARN");
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_TRUE(serialHidden);
  // Each readdress asked first on this channel; nothing else was said.
  const QString question = QStringLiteral(
      "Changing a device address will result in an unconfigured trouble on the panel.\n"
      "Do you want to continue?");
  // One question comes from the Change Address button and one from the drag to 220; adding devices
  // and dropping a model ask nothing.
  EXPECT_EQ(shell.messages.shown, (QStringList{question, question}));

  // Leaving the panel saves it; its file, opened anew, holds the loop as it was left.
  shell.selectRoot();
  const QString file = VexoFiles().ProjectVersionPath("Lab", ShellProject::kVersion) + "TARN.XML";
  // A separate object, independent of the shell's panel, so nothing held in memory can stand in
  // for missing file content.
  std::unique_ptr<TVexoPanel> reopened = CreateVexoPanel(TPanelType::Tarn1000);
  ASSERT_TRUE(reopened->OpenPanel(file));
  reopened->Initialize();
  QList<int> addresses;
  for (const auto& entry : reopened->LoopDevices(1)) addresses << entry.first;
  // Of 10, 11 and 12 the last moved to 40. The module at 210 and 211 moved as a pair to 220 and
  // 221, although only its first address was dragged.
  EXPECT_EQ(addresses, (QList<int>{10, 11, 40, 220, 221}));
  TPropDevice* first = reopened->GetDeviceByAddr(1, 220);
  TPropDevice* second = reopened->GetDeviceByAddr(1, 221);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Model(), TDeviceModel::Tarn_IDC_2B_ALM);
  // The links between the module's two addresses must follow the move: the first points to 221,
  // the second back to 220.
  EXPECT_EQ(first->Child_Address(), 221);
  EXPECT_EQ(second->Parent_Address(), 220);
  EXPECT_EQ(second->Start_Address(), 220);
  // The label still says 012, the address the device was added at; readdressing to 40 does not
  // rewrite it.
  EXPECT_EQ(reopened->GetDeviceByAddr(1, 40)->Message_Line_1(), QStringLiteral("Loop 1 Device 012"));
  EXPECT_EQ(reopened->GetDeviceByAddr(1, 10)->Model(), TDeviceModel::Tarn_PD);
}

namespace {

// The cell editor the grid shows; nullptr when none is open.
template <typename Editor>
Editor* openGridEditor(TMavroColorStringGrid* grid) {
  // Searching by type skips other kinds of editor, and hidden ones are passed over since they are
  // not in use.
  for (auto* editor : grid->viewport()->findChildren<Editor*>())
    if (editor->isVisible()) return editor;
  return nullptr;
}

// The addresses of the loop's devices, in order.
QList<int> loopAddresses(TVexoPanel& panel, int loop) {
  // Follows the order of LoopDevices; the tests compare whole lists, so they depend on that order
  // as well as on the addresses.
  QList<int> addresses;
  for (const auto& entry : panel.LoopDevices(loop)) addresses << entry.first;
  return addresses;
}

}  // namespace

// Select All must cover the detector tab alone although detectors and modules share loop 1. It
// runs on both channels, whose modules start at different addresses.
TEST(DeviceConfiguration, SelectAllThenDeleteOnTheDetectorTabLeavesEveryModuleOfTheLoop) {
  const struct {
    TChannel channel;
    TPanelType type;
    TDeviceModel detector;
    TDeviceModel module;
    int firstModule;
  } cases[] = {
      {TChannel::Vexo_Mavro, TPanelType::Pelm500, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1,
       130},
      {TChannel::Vexo_Tarn, TPanelType::Tarn1000, TDeviceModel::Tarn_PD, TDeviceModel::Tarn_IDC_1B,
       205},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ShellProject shell(c.channel, TAuthority::Editor);
    TVexoPanel* panel = shell.showPanel("LOOP", c.type);
    ASSERT_TRUE(panel);
    for (int address : {3, 4}) ASSERT_TRUE(panel->AddDevice(1, address, c.detector, true, 1));
    for (int address : {c.firstModule, c.firstModule + 1})
      ASSERT_TRUE(panel->AddDevice(1, address, c.module, true, 1));

    QString moduleCell;
    ModalScript script({[&](QDialog* dialog) {
      auto* config = dynamic_cast<TFormConfig*>(dialog);
      ASSERT_TRUE(config);
      // Select All works on the tab in front, so the test first makes sure the window opened on
      // the detectors.
      ASSERT_EQ(config->GridNum(), 1);
      config->btbnSelectAll->click();
      config->btbnDeleteOneDevice->click();
      // The module tab still lists its devices.
      config->pcDeviceConfig->setCurrentIndex(1);
      TMavroColorStringGrid* modules = config->Grid(2);
      // Read after the deletion, so it shows what the grid still lists and not just what the panel
      // still holds.
      moduleCell = modules->Cells(1, GridRowOfAddress(modules, c.firstModule));
      config->btbnClose->click();
    }});
    openConfiguration(shell, "LOOP");

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(loopAddresses(*panel, 1), (QList<int>{c.firstModule, c.firstModule + 1}));
    EXPECT_FALSE(moduleCell.isEmpty());
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  }
}

// Select All followed by a click on one address cell must leave a single pick. The test changes
// that module's type in the inspector, then deletes it, and expects both confirmations and the
// loss of that module alone.
TEST(DeviceConfiguration, ADevicePickedByItsAddressCellReactsToATypeChangeAsAnyOther) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TVexoPanel* panel = shell.showPanel("LOBBY", TPanelType::Pelm500);
  ASSERT_TRUE(panel);
  TPropDevice* module = panel->AddDevice(1, 130, TDeviceModel::Drosk_UM, true, 1);
  ASSERT_TRUE(module);
  // The question about deleting the associated addresses needs a module that takes more than one.
  ASSERT_GT(module->NumberAddresses(), 1);
  // Zones are bits counted from zone 1 at bit 0, so 0x4 is zone 3, the one named in the expected
  // question.
  module->setZone(0x4);  // zone 3
  // A second module that would be deleted too if Select All were still in force.
  ASSERT_TRUE(panel->AddDevice(1, 140, TDeviceModel::Drosk_MM1, true, 1));

  QString typeCell;
  QString typeShown;
  QStringList said;
  ModalScript script({[&](QDialog* dialog) {
    auto* config = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(config);
    config->pcDeviceConfig->setCurrentIndex(1);
    TMavroColorStringGrid* grid = config->Grid(2);
    // Select All first: the pick that follows ends it.
    config->btbnSelectAll->click();
    ASSERT_TRUE(ClickAddressCell(grid, 0, 130));
    TFormObjectInspector& inspector = *config->ObjectInspector;
    ASSERT_EQ(inspector.Prop(), module);
    const int row = InspectorRow(inspector, QStringLiteral("Device_Type"));
    ASSERT_GE(row, 0);
    inspector.setRow(row);
    TPropEnumEditor* list = inspector.fPropEnumEditor;
    ASSERT_FALSE(list->isHidden());
    // The expected text is built from the module's own display value and translated, so it matches
    // the list entry without being written out here.
    typeShown = TranslateString(
        module->DisplayValue(QStringLiteral("Device_Type"), QStringLiteral("dtRelay_Non_Silenceable")));
    const int item = list->findText(typeShown);
    ASSERT_GE(item, 0) << typeShown.toStdString();
    list->setCurrentIndex(item);
    // Setting the index from code does not raise `activated`, which Qt sends for a user's choice,
    // so it is emitted by hand.
    emit list->activated(item);
    typeCell = grid->Cells(2, GridRowOfAddress(grid, 130));
    said << shell.messages.shown;
    // Separates the messages of the type change from those of the deletion that follows.
    shell.messages.shown.clear();
    // Delete asks about the module's other address, as for any single pick.
    config->btbnDeleteOneDevice->click();
    said << shell.messages.shown;
    config->btbnClose->click();
  }});
  openConfiguration(shell, "LOBBY");

  EXPECT_TRUE(script.finished());
  EXPECT_EQ(said, (QStringList{
                      "Device UM at address 130 will be removed from Zone 3. Continue?",
                      "Deletion of single address will lead to deletion of all addresses "
                      "associated with the module. Do you wish to proceed?"}));
  EXPECT_EQ(typeCell, typeShown);
  // Only the picked module went; the other module stays.
  EXPECT_EQ(loopAddresses(*panel, 1), QList<int>{140});
}

// Half-typed text already reaches the device, so Escape has to put the old value back, and it must
// not close the dialog as Escape normally does in Qt. Checked in the grid's cell editor and in the
// inspector's row.
TEST(DeviceConfiguration, EscapeInAHalfTypedEditorUndoesItAndKeepsTheWindowOpen) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TVexoPanel* panel = shell.showPanel("LOBBY", TPanelType::Pelm500);
  ASSERT_TRUE(panel);
  TPropDevice* device = panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1);
  ASSERT_TRUE(device);
  const QString line1 = device->Message_Line_1();
  const QString line2 = device->Message_Line_2();

  QStringList typed;  // the value while half-typed
  QStringList afterEscape;
  QList<bool> open;
  ModalScript script({[&](QDialog* dialog) {
    auto* config = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(config);
    TMavroColorStringGrid* grid = config->Grid(1);
    // The grid's own cell editor of Message Line 1.
    ASSERT_TRUE(ClickAddressCell(grid, 3, 7));
    TPropStringEditor* cell = openGridEditor<TPropStringEditor>(grid);
    ASSERT_TRUE(cell);
    // Nothing is selected by hand here, unlike in the inspector below, and yet the value expected
    // is HALF alone: typing replaces what the cell held.
    QTest::keyClicks(cell, QStringLiteral("HALF"));
    typed << device->Message_Line_1();
    QTest::keyClick(cell, Qt::Key_Escape);
    // Device value and grid cell are joined so that both must show the old text again.
    afterEscape << device->Message_Line_1() + "|" + grid->Cells(3, GridRowOfAddress(grid, 7));
    open << config->isVisible();
    // The Properties row of Message Line 2.
    TFormObjectInspector& inspector = *config->ObjectInspector;
    const int row = InspectorRow(inspector, QStringLiteral("Message_Line_2"));
    ASSERT_GE(row, 0);
    inspector.setRow(row);
    TPropStringEditor* editor = inspector.fPropStringEditor;
    ASSERT_FALSE(editor->isHidden());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("HALF"));
    typed << device->Message_Line_2();
    QTest::keyClick(editor, Qt::Key_Escape);
    afterEscape << device->Message_Line_2();
    open << config->isVisible();
    config->btbnClose->click();
  }});
  openConfiguration(shell, "LOBBY");

  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(typed, (QStringList{"HALF", "HALF"}));
  EXPECT_EQ(afterEscape, (QStringList{line1 + "|" + line1, line2}));
  EXPECT_EQ(open, (QList<bool>{true, true}));
  EXPECT_EQ(device->Message_Line_1(), line1);
  EXPECT_EQ(device->Message_Line_2(), line2);
}

// Clicks addresses 9, 7, 9, 7, where only 7 holds a device. The pane must thus be hidden, shown,
// hidden again and shown again, which covers both changes and not just the first state.
TEST(DeviceConfiguration, TheHelpPaneShowsForADeviceAndHidesForAnEmptyAddress) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TVexoPanel* panel = shell.showPanel("LOBBY", TPanelType::Pelm500);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1));
  QList<bool> shown;
  ModalScript script({[&](QDialog* dialog) {
    auto* config = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(config);
    TMavroColorStringGrid* grid = config->Grid(1);
    QWidget* help = config->ObjectInspector->pnlHelpBox;
    for (int address : {9, 7, 9, 7}) {
      ASSERT_TRUE(ClickAddressCell(grid, 3, address));
      // Visibility has to be read while the window is open, since a widget in a closed window
      // counts as not visible.
      shown << help->isVisible();
    }
    config->btbnClose->click();
  }});
  openConfiguration(shell, "LOBBY");
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(shown, (QList<bool>{false, true, false, true}));
}

// The event rows of the configuration window's notifications show the page of their kind of
// event beside the inspector.
TEST(DeviceConfiguration, AnEventRowOfTheNotificationsShowsItsPage) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TVexoPanel* panel = shell.showPanel("LOBBY", TPanelType::Pelm500);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1));
  QString event, file, title;
  ModalScript script({[&](QDialog* dialog) {
    auto* config = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(config);
    ASSERT_TRUE(ClickAddressCell(config->Grid(1), 3, 7));
    TMavroColorStringGrid* events = config->EventNotification->sgEventNotification;
    // Row 0 is the header, so more than one row is needed for the first event in row 1.
    ASSERT_GT(events->RowCount(), 1);
    event = events->Cells(0, 1);
    QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, events->CellRect(0, 1).center());
    TFormWebHelp& pane = *config->ObjectInspector->FormWebHelp;
    // Taken before the window closes, as the pane belongs to it; an empty name means the event has
    // no page.
    file = pane.ShownFile();
    title = pane.wbHelp->documentTitle();
    config->btbnClose->click();
  }});
  openConfiguration(shell, "LOBBY");
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(event.isEmpty());
  EXPECT_FALSE(file.isEmpty()) << "no page for the event " << event.toStdString();
  EXPECT_EQ(title, "Notification: Event");
}

// The configuration window fits a 1024 pixels wide screen and its inspector reads as the main
// one: every caption of a detector and of a module shows whole beside its value (the two
// message lines told apart), at the window's least width as on a 1024 x 768 screen, and the
// values keep room for their widest editor. The least width is what the window's layout asks
// of the window manager (its minimumSizeHint, set as its minimum width).
TEST(DeviceConfiguration, TheWindowFitsA1024ScreenWithEveryCaptionWhole) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TVexoPanel* panel = shell.showPanel("LOBBY", TPanelType::Pelm500);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1));
  ASSERT_TRUE(panel->AddDevice(1, 130, TDeviceModel::Drosk_MM1, true, 1));
  constexpr int kScreenWidth = 1024;
  // Collects the captions met, so that the checks at the end prove that the sheets had rows to
  // measure.
  QStringList seen;
  ModalScript script({[&](QDialog* dialog) {
    auto* config = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(config);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(config));
    const struct {
      const char* kind;
      int tab;
      int grid;
      int address;
    } devices[] = {{"detector", 0, 1, 7}, {"module", 1, 2, 130}};
    // Tabs count from 0 and grids from 1: the module is on tab 1 and in grid 2.
    for (const auto& device : devices) {
      SCOPED_TRACE(device.kind);
      config->setWindowState(Qt::WindowMaximized);
      config->pcDeviceConfig->setCurrentIndex(device.tab);
      ASSERT_TRUE(ClickAddressCell(config->Grid(device.grid), 3, device.address));
      // Sizes are read after the layouts have settled, because the click fills the inspector with
      // new rows.
      settleLayouts();
      // Measured anew for each device, since the inspector's content differs between a detector
      // and a module.
      const int least = config->minimumSizeHint().width();
      EXPECT_LE(least, kScreenWidth);
      EXPECT_LE(config->minimumWidth(), kScreenWidth);
      for (const int width : {least, kScreenWidth}) {
        SCOPED_TRACE(width);
        config->setWindowState(Qt::WindowNoState);
        config->resize(width, 768);
        settleLayouts();
        // Qt holds a resize to the window's minimum, so an equal width proves that the size asked
        // for was really granted.
        EXPECT_EQ(config->width(), width);
        TPropSheetView& sheet = *config->ObjectInspector->GridProps;
        const QFontMetrics metrics(sheet.font());
        // The caption column less the text indent on both sides: a column of 120 with an indent of
        // 4 leaves 112 for the text.
        const int room = sheet.columnWidth(0) - 2 * TPropSheetDelegate::kTextIndent;
        QStringList cut;
        for (int row = 0; row < sheet.model()->rowCount(); ++row) {
          const QString caption = sheet.model()->index(row, 0).data().toString();
          seen << caption;
          if (metrics.horizontalAdvance(caption) > room) cut << caption;
        }
        // Comparing the joined names with an empty text makes a failure list the captions that
        // were cut.
        EXPECT_EQ(cut.join(", ").toStdString(), "") << "cut captions";
        // The sheet lies inside the window, its values with room for an address.
        const QRect inWindow(sheet.viewport()->mapTo(config, QPoint(0, 0)),
                             sheet.viewport()->size());
        EXPECT_TRUE(config->rect().contains(inWindow));
        // What the caption column leaves of the viewport must hold a framed address editor,
        // measured with the font its fields use.
        EXPECT_GE(sheet.viewport()->width() - sheet.columnWidth(0),
                  TPropFrameIP::FramedWidth(
                      config->ObjectInspector->fPropFrameIP->edCoders[0]->fontMetrics()));
      }
    }
    config->btbnClose->click();
  }});
  openConfiguration(shell, "LOBBY");
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(seen.contains(QStringLiteral("Message Line 1")));
  EXPECT_TRUE(seen.contains(QStringLiteral("Message Line 2")));
}
