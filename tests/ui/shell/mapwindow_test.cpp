// The loop map opened from the project tree of the real main window.
#include <QDialog>
#include <QDockWidget>
#include <QTest>
#include <QDir>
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

TEST(MapWindow, TheMapNodeOpensTheMapOnTheProjectAndMappedPanels) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-map-form-XXXXXX");
  pictures.setAutoRemove(false);
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("LOBBY", TPanelType::Tarn1000);
  shell.tree().setCurrentItem(shell.node("LOBBY"));
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  TVexoPanel* mapped = form.ActualMapPanel();
  ASSERT_TRUE(panel && mapped);
  TPropDevice* device = mapped->AddDevice(1, 7, TDeviceModel::Tarn_PHD, true, 1);
  ASSERT_TRUE(device);
  device->setShort_Address(7);
  device->setCommunicating(TNoYes::Yes);

  Seen seen;
  const QString picture = pictures.filePath("map-form.png");
  ModalScript script({[&](QDialog* dialog) {
    auto* map = dynamic_cast<TFormMap*>(dialog);
    ASSERT_TRUE(map);
    seen.opened = true;
    seen.registered = form.MapForm() == map;
    seen.expected = map->ExpectedPanel();
    seen.actual = map->ActualPanel();
    seen.cell = map->GridMap()->Cells(1, 1);
    seen.canRetrieve = map->RetrieveData()->isEnabled();
    seen.closeHandlerHeld = !form.SessionManager()->OnCloseCommunication;
    // A device cell shows the device beside its counterpart, docked at the map's left.
    TMavroColorStringGrid* grid = map->GridMap();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
    seen.compared = map->ComparisonDock()->isVisible() && map->ActualExpected()->Actual() == device;
    EXPECT_TRUE(map->grab().save(picture));
    std::cout << "Map window picture: " << picture.toStdString() << std::endl;
    map->reject();
  }});
  QTreeWidgetItem* node = FindNodeByKind(shell.node("LOBBY"), 992);
  ASSERT_TRUE(node);
  ASSERT_FALSE(node->isDisabled());
  for (QTreeWidgetItem* branch = node->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  shell.tree().setCurrentItem(node);

  EXPECT_TRUE(seen.opened);
  EXPECT_TRUE(seen.registered);
  EXPECT_EQ(seen.expected, panel);
  EXPECT_EQ(seen.actual, mapped);
  EXPECT_TRUE(seen.cell.startsWith("7\r\n")) << seen.cell.toStdString();
  EXPECT_EQ(seen.cell.count("\r\n"), 1);  // no serial number line in this channel
  EXPECT_TRUE(seen.compared);
  EXPECT_EQ(form.MapForm(), nullptr);
  // The map window retrieves through the main window's session and holds its close handler
  // only while it is open.
  EXPECT_TRUE(seen.canRetrieve);
  EXPECT_TRUE(seen.closeHandlerHeld);
  EXPECT_TRUE(form.SessionManager()->OnCloseCommunication);
  EXPECT_EQ(script.unexpected(), 0);
}

}  // namespace
