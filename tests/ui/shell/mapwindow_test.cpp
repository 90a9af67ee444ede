// The loop map opened from the project tree of the real main window.
#include <QDialog>
#include <QDockWidget>
#include <QTest>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <iostream>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "projectfixture.h"
#include "ui/diagnostics/map/actualexpectedform.h"
#include "ui/diagnostics/map/formmap.h"
#include "ui/diagnostics/pictures/pictures.h"
#include "ui/widgets/mavrocolorstringgrid.h"

namespace {

struct Seen {
  bool opened = false;
  bool registered = false;
  TVexoPanel* expected = nullptr;
  TVexoPanel* actual = nullptr;
  QString cell;
  bool canRetrieve = false;
  bool closeHandlerHeld = false;
  bool compared = false;
};

// The shown main window with the Tarn1000 panel "LOBBY" of project "Lab" selected.
void selectLobby(ShellProject& shell) {
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("LOBBY", TPanelType::Tarn1000);
  shell.tree().setCurrentItem(shell.node("LOBBY"));
}

// A device the panel found on loop 1 of the mapped panel, communicating under its address as
// its short address; nullptr when it cannot be added.
TPropDevice* foundDevice(TVexoPanel& mapped, int address, TDeviceModel model) {
  TPropDevice* device = mapped.AddDevice(1, address, model, true, 1);
  if (device) {
    device->setShort_Address(address);
    device->setCommunicating(TNoYes::Yes);
  }
  return device;
}

// The main window showing LOBBY, its project and mapped panels, and the device the panel found
// at address 7.
struct LobbyFound {
  ShellProject shell{TChannel::Vexo_Tarn};
  TFormZorvik& form = shell.window();
  TVexoPanel* panel = nullptr;
  TVexoPanel* mapped = nullptr;
  TPropDevice* device = nullptr;
  LobbyFound() {
    selectLobby(shell);
    panel = dynamic_cast<TVexoPanel*>(form.Panel());
    mapped = form.ActualMapPanel();
    if (mapped) device = foundDevice(*mapped, 7, TDeviceModel::Tarn_PHD);
  }
};

// Selects the panel's map node, which opens the map.
void openMapNode(ShellProject& shell) {
  QTreeWidgetItem* node = FindNodeByKind(shell.node("LOBBY"), 992);
  ASSERT_TRUE(node);
  ASSERT_FALSE(node->isDisabled());
  for (QTreeWidgetItem* branch = node->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  shell.tree().setCurrentItem(node);
}

TEST(MapWindow, TheMapNodeOpensTheMapOnTheProjectAndMappedPanels) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-map-form-XXXXXX");
  pictures.setAutoRemove(false);
  LobbyFound lobby;
  ASSERT_TRUE(lobby.panel && lobby.device);

  Seen seen;
  const QString picture = pictures.filePath("map-form.png");
  ModalScript script({[&](QDialog* dialog) {
    auto* map = dynamic_cast<TFormMap*>(dialog);
    ASSERT_TRUE(map);
    seen.opened = true;
    seen.registered = lobby.form.MapForm() == map;
    seen.expected = map->ExpectedPanel();
    seen.actual = map->ActualPanel();
    seen.cell = map->GridMap()->Cells(1, 1);
    seen.canRetrieve = map->RetrieveData()->isEnabled();
    seen.closeHandlerHeld = !lobby.form.SessionManager()->OnCloseCommunication;
    // A device cell shows the device beside its counterpart, docked at the map's left.
    TMavroColorStringGrid* grid = map->GridMap();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
    seen.compared =
        map->ComparisonDock()->isVisible() && map->ActualExpected()->Actual() == lobby.device;
    EXPECT_TRUE(map->grab().save(picture));
    std::cout << "Map window picture: " << picture.toStdString() << std::endl;
    map->reject();
  }});
  openMapNode(lobby.shell);

  EXPECT_TRUE(seen.opened);
  EXPECT_TRUE(seen.registered);
  EXPECT_EQ(seen.expected, lobby.panel);
  EXPECT_EQ(seen.actual, lobby.mapped);
  EXPECT_TRUE(seen.cell.startsWith("7\r\n")) << seen.cell.toStdString();
  EXPECT_EQ(seen.cell.count("\r\n"), 1);  // no serial number line in this channel
  EXPECT_TRUE(seen.compared);
  EXPECT_EQ(lobby.form.MapForm(), nullptr);
  // The map window retrieves through the main window's session and holds its close handler
  // only while it is open.
  EXPECT_TRUE(seen.canRetrieve);
  EXPECT_TRUE(seen.closeHandlerHeld);
  EXPECT_TRUE(lobby.form.SessionManager()->OnCloseCommunication);
  EXPECT_EQ(script.unexpected(), 0);
}

// The colour drawn in the cell's picture, where the picture is white and shows the cell's
// colour through it (its top-left corner).
QColor drawnCellColour(TMavroColorStringGrid& grid, int col, int row) {
  const QRect cell = grid.CellRect(col, row);
  const QImage shown = grid.viewport()->grab().toImage();
  return shown.pixelColor(cell.left() + (cell.width() - 32) / 2 + 1, cell.top() + 1);
}

// A device changed while the map is shown is drawn as it now stands: Accept All gives the
// project the device found, and its cell is painted in the colour of a reconciled device.
TEST(MapWindow, ADeviceTakenIntoTheProjectIsDrawnAsItNowStands) {
  LobbyFound lobby;
  ASSERT_TRUE(lobby.panel && lobby.device);

  QColor before, after;
  QString counted;
  ModalScript script({[&](QDialog* dialog) {
    auto* map = dynamic_cast<TFormMap*>(dialog);
    ASSERT_TRUE(map);
    TMavroColorStringGrid* grid = map->GridMap();
    before = drawnCellColour(*grid, 1, 1);
    auto* acceptAll = map->findChild<QPushButton*>("btnAcceptAll");
    ASSERT_TRUE(acceptAll);
    QTest::mouseClick(acceptAll, Qt::LeftButton);
    after = drawnCellColour(*grid, 1, 1);
    counted = map->StatusPanel(3)->text();
    map->reject();
  }});
  openMapNode(lobby.shell);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(before, QColor(0xFF, 0x00, 0xFF));  // without counterpart in the project
  EXPECT_EQ(after, QColor(0x00, 0x80, 0xFF));   // reconciled
  EXPECT_NE(lobby.panel->GetDeviceByAddr(1, 7), nullptr);
  EXPECT_EQ(counted, "Expected: 1");
}

// The map hides the Coder1 row of the devices while it is open; closed, it leaves every
// device's row as it found it, also where the row did not follow whether the device is an input.
TEST(MapWindow, ClosingTheMapLeavesEveryCoder1RowAsItWas) {
  LobbyFound lobby;
  ASSERT_TRUE(lobby.panel && lobby.device);
  const QString coder1 = QStringLiteral("Coder1");
  TPropDevice* output = lobby.panel->AddDevice(1, 3, TDeviceModel::Tarn_270, true, 1);
  TPropDevice* input = lobby.panel->AddDevice(1, 4, TDeviceModel::Tarn_270, true, 1);
  ASSERT_TRUE(output && input);
  output->setIsInput(false);
  output->Show(coder1, true);
  input->setIsInput(true);
  input->Show(coder1, false);
  const bool foundHidden = lobby.device->IsHidden(coder1);

  bool hiddenWhileOpen = false;
  ModalScript script({[&](QDialog* dialog) {
    hiddenWhileOpen = output->IsHidden(coder1) && lobby.device->IsHidden(coder1);
    dialog->reject();
  }});
  openMapNode(lobby.shell);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(hiddenWhileOpen);
  EXPECT_FALSE(output->IsHidden(coder1));
  EXPECT_TRUE(input->IsHidden(coder1));
  EXPECT_EQ(lobby.device->IsHidden(coder1), foundHidden);
}

// A device changed between two paints of the map is drawn as it now stands, texts and colour,
// and drawn as before once it is as before again: nothing of an earlier paint is shown for it.
TEST(MapWindow, ADeviceChangedBetweenTwoPaintsIsDrawnAsItNowStands) {
  LobbyFound lobby;
  ASSERT_TRUE(lobby.panel && lobby.device);
  const TDeviceModel model = lobby.device->Model();

  QImage first, changed, restored;  // the cell of address 7
  QString firstText, changedText;
  QColor firstColour, changedColour;
  ModalScript script({[&](QDialog* dialog) {
    auto* map = dynamic_cast<TFormMap*>(dialog);
    ASSERT_TRUE(map);
    TMavroColorStringGrid* grid = map->GridMap();
    // The loop shown again, as after a retrieval, and the device's cell as painted.
    auto shownAgain = [map, grid] {
      map->LoopSelectionChange(0);
      return grid->viewport()->grab().toImage().copy(grid->CellRect(1, 1));
    };
    first = shownAgain();
    firstText = grid->Cells(1, 1);
    firstColour = drawnCellColour(*grid, 1, 1);
    // The panel now reports another model at address 7.
    lobby.device->setModel(TDeviceModel::Tarn_PD);
    changed = shownAgain();
    changedText = grid->Cells(1, 1);
    changedColour = drawnCellColour(*grid, 1, 1);
    lobby.device->setModel(model);
    restored = shownAgain();
    map->reject();
  }});
  openMapNode(lobby.shell);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(firstText, "7\r\nPHD");
  EXPECT_EQ(changedText, "7\r\nPD");
  EXPECT_NE(changed, first);
  EXPECT_EQ(changedColour, firstColour);
  EXPECT_EQ(changedColour, QColor(0xFF, 0x00, 0xFF));  // without counterpart in the project
  EXPECT_EQ(restored, first);
}

}  // namespace

// Each device of the loop is drawn with the picture of its kind.
TEST(MapWindow, EachDeviceIsDrawnWithThePictureOfItsKind) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  selectLobby(shell);
  TVexoPanel* mapped = form.ActualMapPanel();
  ASSERT_TRUE(mapped);
  struct Case {
    TDeviceModel model;
    int address;
    const char* picture;
  };
  const Case cases[] = {
      {TDeviceModel::Tarn_PD, 1, "map-detector"},  {TDeviceModel::Tarn_HD, 2, "map-heat"},
      {TDeviceModel::Tarn_RLY, 3, "map-relay"},    {TDeviceModel::Tarn_NAC, 4, "map-sounder"},
      {TDeviceModel::Tarn_270, 5, "map-module"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(foundDevice(*mapped, c.address, c.model)) << c.picture;
  }
  QStringList wrong;
  int drawn = 0;
  ModalScript script({[&](QDialog* dialog) {
    auto* map = dynamic_cast<TFormMap*>(dialog);
    ASSERT_TRUE(map);
    TMavroColorStringGrid* grid = map->GridMap();
    for (int row = 1; row < grid->RowCount(); ++row)
      for (int col = 1; col < grid->ColCount(); ++col) {
        const int address = grid->Cells(col, row).section("\r\n", 0, 0).toInt();
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [address](const Case& c) { return c.address == address; });
        if (c == std::end(cases)) continue;
        QPixmap bitmap;
        TMavroAlign align{};
        bool background = false;
        QColor colour;
        grid->OnGetBitmap(grid, row, col, {}, bitmap, align, background, colour);
        ++drawn;
        if (bitmap.toImage() != DrawnPicture(c->picture, 32, 32, Qt::white).toImage())
          wrong << QStringLiteral("%1 at %2").arg(c->picture).arg(address);
      }
    const QString shot = QDir::temp().filePath("quenby-map-pictures.png");
    EXPECT_TRUE(map->grab().save(shot));
    std::cout << "Map pictures: " << shot.toStdString() << std::endl;
    map->reject();
  }});
  openMapNode(shell);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(drawn, 5);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}
