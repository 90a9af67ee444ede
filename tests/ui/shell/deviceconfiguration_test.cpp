// The loop device configuration window opened from the project tree of the real main window.
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <iostream>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "projectfixture.h"
#include "ui/editors/configform.h"
#include "ui/widgets/mavrocolorstringgrid.h"

namespace {

// What the window showed while it was open.
struct Seen {
  bool opened = false;
  TVexoPanel* panel = nullptr;
  bool registered = false;  // the main window knew it was open
  QString model;            // the grid's model cell of the device at address 7
  int sheet = 0;            // objects on the inspector after a click on that row
  bool editorOpened = false;
  bool selectAllEnabled = false;
  bool changeAddressEnabled = false;
  bool addDeleteEnabled = false;
  bool modelsEnabled = false;
};

ModalScript::Answer lookAt(TFormZorvik& main, Seen& seen, const QString& picture) {
  return [&main, &seen, picture](QDialog* dialog) {
    auto* form = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(form);
    seen.opened = true;
    seen.panel = form->Panel();
    seen.registered = main.ConfigForm() == form;
    TMavroColorStringGrid* grid = form->Grid(1);
    seen.model = grid->Cells(1, 7);
    grid->scrollTo(grid->model()->index(6, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 7).center());
    seen.sheet = form->ObjectInspector->Props().size();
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
    form->btbnClose->click();
  };
}

}  // namespace

TEST(DeviceConfiguration, TheConfigurationNodeOpensTheWindowOnThePanelShown) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-config-form-XXXXXX");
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
    ShellProject shell(TChannel::Vexo_Mavro, c.user);
    TFormZorvik& form = shell.window();
    shell.show();
    shell.newProject("Lab");
    shell.addPanel("LOBBY", TPanelType::Pelm500);
    shell.addPanel("GARAGE", TPanelType::Pelm500);
    shell.tree().setCurrentItem(shell.node("LOBBY"));
    auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1));

    Seen seen;
    ModalScript script({lookAt(form, seen, c.picture ? pictures.filePath(c.picture) : QString())});
    QTreeWidgetItem* configuration = FindNodeByKind(shell.node("LOBBY"), 991);
    ASSERT_TRUE(configuration);
    ASSERT_FALSE(configuration->isDisabled());
    // The node is clicked where the user sees it, its branch open.
    for (QTreeWidgetItem* branch = configuration->parent(); branch; branch = branch->parent())
      branch->setExpanded(true);
    shell.tree().setCurrentItem(configuration);

    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.panel, panel);
    EXPECT_TRUE(seen.registered);
    EXPECT_FALSE(seen.model.isEmpty());
    EXPECT_EQ(seen.sheet, 1);
    EXPECT_EQ(seen.editorOpened, c.mayChange);
    EXPECT_EQ(seen.selectAllEnabled, c.mayChange);
    EXPECT_FALSE(seen.changeAddressEnabled);
    EXPECT_EQ(seen.addDeleteEnabled, c.mayChange);
    EXPECT_EQ(seen.modelsEnabled, c.mayChange);
    EXPECT_EQ(script.unexpected(), 0);
    // Closed, the window is gone and the panel node is selected.
    EXPECT_EQ(form.ConfigForm(), nullptr);
    EXPECT_EQ(shell.tree().currentItem(), shell.node("LOBBY"));
    EXPECT_EQ(form.Panel(), panel);
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  }
}

TEST(DeviceConfiguration, ARenamedPanelIsOpenedAgainAndItsWindowShownOnce) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("LOBBY", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("LOBBY"));
  typeInInspector(*form.ObjectInspector(), "Panel_Name", "FOYER");
  ASSERT_TRUE(shell.node("FOYER"));

  Seen seen;
  ModalScript script({lookAt(form, seen, QString())});
  QTreeWidgetItem* configuration = FindNodeByKind(shell.node("FOYER"), 991);
  for (QTreeWidgetItem* branch = configuration->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  shell.tree().setCurrentItem(configuration);

  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(script.unexpected(), 0);
  ASSERT_TRUE(seen.panel);
  EXPECT_EQ(seen.panel, form.Panel());
  EXPECT_EQ(form.Panel()->GetPanelName(), "FOYER");
  EXPECT_EQ(shell.tree().currentItem(), shell.node("FOYER"));
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

TEST(DeviceConfiguration, AddDeviceAndDeleteSelectedChangeThePanelsLoop) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("LOBBY", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("LOBBY"));
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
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
    shell.messages.shown.clear();
    // The first model of the list, three of them from the row of address 10.
    models->setCurrentRow(0);
    config->Quantity(1)->setText(QStringLiteral("3"));
    grid->scrollTo(grid->model()->index(10, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 10).center());
    config->BitBtnAddDevice->click();
    steps << QString::number(panel->GetNumDevices(1));
    steps << grid->Cells(0, 10) + ":" + (grid->Cells(1, 10).isEmpty() ? "empty" : "model");
    // The middle one selected and deleted; Select All then deletes the rest without a question.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 11).center());
    config->btbnDeleteOneDevice->click();
    steps << QString::number(panel->GetNumDevices(1));
    config->btbnSelectAll->click();
    config->btbnDeleteOneDevice->click();
    steps << QString::number(panel->GetNumDevices(1));
    config->btbnClose->click();
  }});
  QTreeWidgetItem* configuration = FindNodeByKind(shell.node("LOBBY"), 991);
  ASSERT_TRUE(configuration);
  for (QTreeWidgetItem* branch = configuration->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  shell.tree().setCurrentItem(configuration);

  ASSERT_EQ(steps.size(), 5);
  EXPECT_EQ(steps[0], QStringLiteral("Please select a model first"));
  EXPECT_EQ(steps[1], QStringLiteral("3"));
  EXPECT_EQ(steps[2].section(':', 1), QStringLiteral("model"));
  EXPECT_EQ(steps[3], QStringLiteral("2"));
  EXPECT_EQ(steps[4], QStringLiteral("0"));
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}
