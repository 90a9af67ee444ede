// The main road through the real main window, as a user walks it, with its menus, tree, inspector
// and buttons only: Project > New, Configure > Add Panel, the panel renamed in the inspector, a
// detector added in the loop configuration window, the panel's address, port and passwords typed
// in, Connect to the panel simulator over TCP/IP, Write, the devices deleted and read back, the
// loop map, the configuration report and the end of the program. A piece of the road built
// later extends this test at the step it belongs to, so that the whole road keeps working in
// one run.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QComboBox>
#include <QPrintPreviewWidget>
#include <cstdio>
#include <functional>
#include <ostream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QTreeWidget>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/editors/configform.h"
#include "ui/editors/configformdrag.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/propframeip.h"
#include "ui/shell/projectform.h"
#include "ui/diagnostics/map/formmap.h"
#include "wire/linkfakes.h"

namespace {

// Clicks a tree node as a user does.
void clickNode(QTreeWidget& tree, QTreeWidgetItem* node) {
  tree.scrollToItem(node);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

// Clicks the panel's Configuration node, which opens the configuration window.
void clickConfigurationNode(ShellProject& shell, const char* panel) {
  QTreeWidgetItem* configNode = FindNodeByKind(shell.node(QLatin1String(panel)), 991);
  ASSERT_TRUE(configNode);
  for (QTreeWidgetItem* branch = configNode->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  clickNode(shell.tree(), configNode);
}

// The road is walked on each main addressable channel with a panel of its own brand.
struct Road {
  TChannel channel;
  TPanelType type;
  TDeviceModel detector;
  const char* panelPage;     // the page of the panel's settings on the front page
  const char* addPanelItem;  // its item of Configure > Add Panel
};

void PrintTo(const Road& road, std::ostream* out) { *out << enumToStr(road.type).toStdString(); }

class MainRoad : public ::testing::TestWithParam<Road> {};

TEST_P(MainRoad, NewProjectPanelEditAndSave) {
  const Road road = GetParam();
  const QString typeName = enumToStr(road.type);
  // The panel the road connects to; it outlives the window.
  VexoSimulator simulator;
  ASSERT_TRUE(simulator.panel.setModel(typeName));
  ShellProject shell(road.channel);
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(form.LoggedOn());
  shell.show();
  QTreeWidget& tree = shell.tree();

  // 1. A new project: Project > New opens the project manager; its New button asks for the
  // name, and Open opens the project made.
  {
    ModalScript manager({[](QDialog* window) {
                           ASSERT_TRUE(dynamic_cast<TFormProject*>(window));
                           click(window, "BitBtnNewProject");
                           click(window, "BitBtnOpenProject");
                         },
                         [](QDialog* window) {
                           typeInto(window, "EditProjectName", "Road");
                           click(window, "btnOK");
                         }});
    QAction* item = form.Item("mnuNewProject");
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    item->trigger();
    EXPECT_TRUE(manager.finished());
    EXPECT_EQ(manager.unexpected(), 0);
  }
  ASSERT_TRUE(shell.root());
  EXPECT_TRUE(tree.isVisible());
  EXPECT_EQ(shell.root()->text(0), "Road");
  EXPECT_TRUE(activityTexts(shell.project()).contains("Project Created: Road"));

  // 2. A panel added to the project from Configure > Add Panel, the project node selected.
  clickNode(tree, shell.root());
  QAction* addPanel = form.Item(QLatin1String(road.addPanelItem));
  ASSERT_TRUE(addPanel && addPanel->isEnabled());
  EXPECT_EQ(addPanel->text(), typeName);
  addPanel->trigger();

  // 3. The tree shows it, directly under the project, with its subtree.
  QTreeWidgetItem* panelNode = shell.node("PANEL1");
  ASSERT_TRUE(panelNode);
  EXPECT_EQ(panelNode->parent(), shell.root());
  EXPECT_EQ(NodeKind(panelNode), 9);
  shell.root()->setExpanded(true);

  // 4. Selecting it shows its page, and the inspector holds its panel object.
  clickNode(tree, panelNode);
  ASSERT_EQ(tree.currentItem(), panelNode);
  auto* page = form.findChild<QTabWidget*>("pcVexo");
  EXPECT_TRUE(page->isVisible());
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  ASSERT_EQ(form.ObjectInspector()->Prop(), panel->PropPanel());
  EXPECT_EQ(panel->PropPanel()->Panel_Name(), "PANEL1");
  EXPECT_TRUE(form.Item("mnuVexoCommunication")->isVisible());
  // The dispatcher opened all four objects of the panel, each on its own file.
  for (TVexoPanel* other : {form.ActualPanel(), form.ActualMapPanel(), form.DiagnosticPanel()}) {
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetPanelName(), "PANEL1");
  }
  EXPECT_EQ(page->currentWidget()->objectName(), road.panelPage);

  // 5. A property edited through the inspector: the panel's name.
  typeInInspector(*form.ObjectInspector(), "Panel_Name", "LOBBY");
  EXPECT_EQ(panelNode->text(0), "LOBBY");

  // 6. Saved: the project and the panel's file hold the change.
  const QString folder = VexoFiles().ProjectVersionPath("Road", ShellProject::kVersion);
  TPropProject reread;
  ASSERT_TRUE(reread.OpenProject(VexoFiles().ProjFileName("Road", ShellProject::kVersion)));
  EXPECT_EQ(reread.GetPanelInfo(0, 0, 0, "ItemName"), "LOBBY");
  EXPECT_EQ(reread.GetPanelInfo(0, 0, 0, "PanelType"), typeName);
  EXPECT_FALSE(QFile::exists(folder + "PANEL1.XML"));

  // 6b. A detector at address 5 of loop 1, added in the loop configuration window opened from
  // the panel's Configuration node.
  const auto configure = [&](const ModalScript::Answer& work) {
    ModalScript configuration({[&](QDialog* dialog) {
      auto* window = dynamic_cast<TFormConfig*>(dialog);
      ASSERT_TRUE(window);
      work(window);
      window->btbnClose->click();
    }});
    clickConfigurationNode(shell, "LOBBY");
    EXPECT_TRUE(configuration.finished());
  };
  configure([&](QDialog* dialog) {
    auto* window = static_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(ChooseModel(window->Models(1), road.detector));
    window->Quantity(1)->setText(QStringLiteral("1"));
    ASSERT_TRUE(ClickAddressCell(window->Grid(1), 1, 5));
    window->BitBtnAddDevice->click();
  });
  panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel && panel->FindDevice(1, 5));

  // 7. Connected to the panel simulator over TCP/IP. The program calls the address and port of
  // the panel's TCP/IP node and logs on with the panel's level 2 password; the panel's own
  // address and password are what a write gives the panel, and it answers there afterwards.
  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  TFormObjectInspector& inspector = *form.ObjectInspector();
  QTreeWidgetItem* tcpNode = FindNodeByKind(shell.node("LOBBY"), 953);
  ASSERT_TRUE(tcpNode);
  for (QTreeWidgetItem* branch = tcpNode->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  clickNode(tree, tcpNode);
  ASSERT_EQ(inspector.Prop(), panel->PropTCPIP());
  typeAddressInInspector(form, "IP1", {"127", "0", "0", "1"});
  typeInInspector(inspector, "TCP_IP_Port", QString::number(port), inspector.fPropIntegerEditor);
  clickNode(tree, shell.node("LOBBY"));
  ASSERT_EQ(inspector.Prop(), panel->PropPanel());
  typeAddressInInspector(form, "IP1", {"127", "0", "0", "1"});
  typeInInspector(inspector, "Password", "1234", inspector.fPropHexEditor);
  typeInInspector(inspector, "Level_2_Password", "1234", inspector.fPropHexEditor);
  EXPECT_EQ(panel->PropTCPIP()->TCP_IP_Port(), port);
  EXPECT_EQ(panel->PropPanel()->Level_2_Password(), "1234");
  simulator.panel.password = QByteArray::fromHex("21430000");
  page->setCurrentWidget(page->findChild<QWidget*>("tsVexoCommunication"));
  auto* tcpMethod = form.findChild<QAbstractButton*>("rgVexoConnectionMethodItem2");
  ASSERT_TRUE(tcpMethod);
  EXPECT_EQ(tcpMethod->text(), "TCP/IP");
  QTest::mouseClick(tcpMethod, Qt::LeftButton, {}, QPoint(8, tcpMethod->height() / 2));
  EXPECT_EQ(panel->PropPanel()->Connection_Type(), TConnectionType::ctTcpIp);
  // A validation report the write shows is closed as a user would.
  ModalScript previews({});
  auto* connect = form.findChild<QPushButton*>("btnConnect");
  QTest::mouseClick(connect, Qt::LeftButton);
  // Settled: no chain of replies still in flight, so that the next command does not meet the
  // busy box (which the scripts here would cancel as a window nobody expected).
  const auto sessionIs = [&](TConnectionStatusType state) {
    return waitUntil([&] {
      const TVexoSessionManager* session = form.SessionManager();
      return session->SMConnectionStatus() == state && !session->ChainInFlight() &&
             connect->isEnabled();
    }, 20000);
  };
  ASSERT_TRUE(sessionIs(TConnectionStatusType::ctConnected));
  EXPECT_EQ(connect->text(), "Disconnect");

  // 8. Written: the detector added to the project reaches the panel, and the session open
  // before the write is open again after it.
  QTest::mouseClick(form.findChild<QPushButton*>("btnWriteToPanel"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    return GetCommStatusForm()->LogLines().contains("Write to panel complete");
  }, 30000)) << GetCommStatusForm()->LogLines().join('|').toStdString();
  ASSERT_TRUE(sessionIs(TConnectionStatusType::ctConnected));
  EXPECT_FALSE(simulator.panel.configuredDevices(1).isEmpty());
  // The detector is in no correlation group: the user was warned and wrote anyway.
  EXPECT_EQ(shell.messages.shown.removeAll(
                "Input/Output Correlation Warnings found in project.\n\nWould you like to "
                "continue writing to panel?"),
            1);

  // 9. Read back and accepted: the project's panel holds what the panel holds, marked read.
  // The project's devices are deleted first (Select All, Delete), so the read must bring the
  // detector back.
  configure([](QDialog* dialog) {
    auto* window = static_cast<TFormConfig*>(dialog);
    window->btbnSelectAll->click();
    window->btbnDeleteOneDevice->click();
  });
  panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel && !panel->FindDevice(1, 5));
  page->setCurrentWidget(page->findChild<QWidget*>("tsVexoCommunication"));
  shell.messages.answer = Prompt::Yes;
  QTest::mouseClick(form.findChild<QPushButton*>("btnReadFromPanel"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?");
  }, 30000)) << GetCommStatusForm()->LogLines().join('|').toStdString();
  panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->FindDevice(1, 5));
  EXPECT_EQ(panel->PropPanel()->Panel_Name(), "LOBBY");
  EXPECT_EQ(shell.project().GetPanelInfo(0, 0, 0, "Status"), "Read");
  // The session the write left open served the read and is still open; Disconnect ends it.
  ASSERT_TRUE(sessionIs(TConnectionStatusType::ctConnected));
  QTest::mouseClick(connect, Qt::LeftButton);
  ASSERT_TRUE(sessionIs(TConnectionStatusType::ctDisconnected));
  EXPECT_EQ(connect->text(), "Connect");
  shell.messages.shown.removeAll("Overwrite CU data with panel data?");
  shell.messages.shown.removeAll("Read from panel complete");

  // 10. The loop map opens from the panel's Map node on the project's panel and the panel's
  // mapped devices, its first loop shown.
  struct MapSeen {
    bool opened = false;
    TVexoPanel* expected = nullptr;
    TVexoPanel* actual = nullptr;
    QString loop;
  } map;
  {
    ModalScript mapScript({[&](QDialog* dialog) {
      auto* window = dynamic_cast<TFormMap*>(dialog);
      ASSERT_TRUE(window);
      map.opened = form.MapForm() == window;
      map.expected = window->ExpectedPanel();
      map.actual = window->ActualPanel();
      if (auto* loops = window->findChild<QComboBox*>("cbLoopSelection")) map.loop = loops->currentText();
      window->reject();
    }});
    QTreeWidgetItem* mapNode = FindNodeByKind(shell.node("LOBBY"), 992);
    ASSERT_TRUE(mapNode);
    ASSERT_FALSE(mapNode->isDisabled());
    for (QTreeWidgetItem* branch = mapNode->parent(); branch; branch = branch->parent())
      branch->setExpanded(true);
    clickNode(tree, mapNode);
    EXPECT_TRUE(mapScript.finished());
  }
  EXPECT_TRUE(map.opened);
  EXPECT_EQ(map.expected, form.Panel());
  EXPECT_EQ(map.actual, form.ActualMapPanel());
  EXPECT_EQ(map.loop, "Loop 1");
  EXPECT_EQ(form.MapForm(), nullptr);
  // The front page's Devices tab opens the same map with its Map button.
  {
    MapSeen viaButton;
    ModalScript mapScript({[&](QDialog* dialog) {
      auto* window = dynamic_cast<TFormMap*>(dialog);
      ASSERT_TRUE(window);
      viaButton.expected = window->ExpectedPanel();
      viaButton.actual = window->ActualPanel();
      window->reject();
    }});
    QTabBar* tabs = page->tabBar();
    const int devices = page->indexOf(page->findChild<QWidget*>("tsVexoDevices"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(devices).center());
    ASSERT_EQ(page->currentIndex(), devices);
    EXPECT_EQ(NodeKind(tree.currentItem()), 99);
    auto* mapButton = form.findChild<QPushButton*>("fcBtnVexoDevicesMap");
    ASSERT_TRUE(mapButton->isEnabled());
    QTest::mouseClick(mapButton, Qt::LeftButton);
    EXPECT_TRUE(mapScript.finished());
    EXPECT_EQ(viaButton.expected, form.Panel());
    EXPECT_EQ(viaButton.actual, form.ActualMapPanel());
  }

  // 11. The panel's configuration report, previewed from Reports > Panel > Configuration and
  // logged with the project and panel.
  {
    bool previewed = false;
    ModalScript reportScript({[&](QDialog* dialog) {
      auto* preview = dynamic_cast<ReportPreview*>(dialog);
      ASSERT_TRUE(preview);
      preview->previewWidget()->updatePreview();
      const QString png =
          QDir::temp().filePath("mainroad-configuration-report-" + typeName + ".png");
      EXPECT_TRUE(preview->grab().save(png));
      std::printf("configuration report preview: %s\n", qPrintable(png));
      previewed = true;
      dialog->reject();
    }});
    QAction* item = form.Item("mnuPanelConfiguration");
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    ASSERT_TRUE(form.Item("mnuReportPanel")->isEnabled());
    item->trigger();
    EXPECT_TRUE(previewed);
  }
  EXPECT_EQ(activityTexts(shell.project()).first(), "Configuration Report:  Road\\LOBBY");

  // Later steps of the road join here.

  // The program ends; the panel shown is saved with it.
  shell.form.reset();
  std::unique_ptr<TVexoPanel> saved = CreateVexoPanel(road.type);
  ASSERT_TRUE(saved->OpenPanel(folder + "LOBBY.XML"));
  saved->Initialize();
  EXPECT_EQ(saved->PropPanel()->Panel_Name(), "LOBBY");
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Channels, MainRoad,
                         ::testing::Values(Road{TChannel::Vexo_Mavro, TPanelType::Pelm500,
                                                TDeviceModel::Drosk_PHS, "tsMavroPanel",
                                                "mnuAddVexoLarge"},
                                           Road{TChannel::Vexo_Tarn, TPanelType::Tarn1000,
                                                TDeviceModel::Tarn_PHD, "tsTarnPanel",
                                                "mnuAddVexoExtended"}),
                         [](const auto& info) { return enumToStr(info.param.type).toStdString(); });

// Ctrl+A, `typed`, Return, then Escape in a value editor: the value typed is stored on Return and
// stays, stored and shown, after the Escape.
void replaceReturnAndEscape(QLineEdit* editor, const QString& typed,
                            const std::function<QString()>& stored) {
  ASSERT_TRUE(editor && editor->isVisible());
  editor->setFocus();
  editor->end(false);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor->selectedText(), editor->text());
  QTest::keyClicks(editor, typed);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(stored(), typed);
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(stored(), typed);
  EXPECT_EQ(editor->text(), typed);
}

// Ctrl+A in an inspector editor selects its whole value, so that what is typed replaces it,
// and Return keeps it: a following Escape changes nothing. Each editor kind, through the
// main window's inspector.
TEST(InspectorKeys, CtrlASelectsTheWholeValueAndEscapeAfterReturnKeepsIt) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Keys");
  shell.addPanel("LOBBY", TPanelType::Pelm500);
  QTreeWidget& tree = shell.tree();
  clickNode(tree, shell.node("LOBBY"));
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  TFormObjectInspector& inspector = *form.ObjectInspector();
  panel->PropPanel()->setPassword("1111");
  panel->PropTCPIP()->setTCP_IP_Port(3001);
  panel->PropTCPIP()->setIP1(10);
  QTreeWidgetItem* tcpNode = FindNodeByKind(shell.node("LOBBY"), 953);
  ASSERT_TRUE(tcpNode);

  struct Case {
    const char* row;
    QTreeWidgetItem* node;
    std::function<QLineEdit*()> editor;
    const char* typed;
    std::function<QString()> stored;
  };
  const Case cases[] = {
      {"Panel_Name", shell.node("LOBBY"), [&] { return inspector.fPropNameEditor; }, "FOYER",
       [&] { return panel->PropPanel()->Panel_Name(); }},
      {"Password", shell.node("LOBBY"), [&] { return inspector.fPropHexEditor; }, "2222",
       [&] { return panel->PropPanel()->Password(); }},
      {"TCP_IP_Port", tcpNode, [&] { return inspector.fPropIntegerEditor; }, "4002",
       [&] { return QString::number(panel->PropTCPIP()->TCP_IP_Port()); }},
      {"IP1", tcpNode, [&] { return inspector.fPropFrameIP->edCoders[0]; }, "192",
       [&] { return QString::number(panel->PropTCPIP()->IP1()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    for (QTreeWidgetItem* branch = c.node->parent(); branch; branch = branch->parent())
      branch->setExpanded(true);
    clickNode(tree, c.node);
    const int row = InspectorRow(inspector, QLatin1String(c.row));
    ASSERT_GE(row, 0);
    inspector.setRow(row);
    replaceReturnAndEscape(c.editor(), QLatin1String(c.typed), c.stored);
  }
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();

  // Each field of the address editor shows three digits whole ("192", not "l92").
  clickNode(tree, tcpNode);
  inspector.setRow(InspectorRow(inspector, "IP1"));
  for (TPropIntegerEditor* field : inspector.fPropFrameIP->edCoders) {
    ASSERT_TRUE(field->isVisible());
    const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins margins = field->textMargins();
    // Besides its frame and margins a line edit keeps two pixels clear on either side.
    EXPECT_GE(field->width() - 2 * frame - margins.left() - margins.right() - 4,
              field->fontMetrics().horizontalAdvance(QStringLiteral("192")));
    // ... and the editor shows every field.
    EXPECT_LE(field->geometry().right(), inspector.fPropFrameIP->width() - 1);
  }

  // A value refused on Return says why, also where the row names no text of its own (the
  // address editor's octets too), and the stored value is put back in the box.
  // Every octet of the address is 0 to 255, refused alike: one above that would be dialled.
  struct Refusal {
    const char* row;
    const char* prop;
    std::function<QLineEdit*()> editor;
    const char* typed;
    const char* stored;  // nullptr: what the panel holds before
    const char* message;
  };
  const auto octet = [&](int k) {
    return [&inspector, k] { return static_cast<QLineEdit*>(inspector.fPropFrameIP->edCoders[k]); };
  };
  const Refusal refusals[] = {
      {"TCP_IP_Port", "TCP_IP_Port", [&] { return inspector.fPropIntegerEditor; }, "70000",
       "4002", "The value must be from 1025 to 65535"},
      {"IP1", "IP1", octet(0), "300", "192", "The value must be from 0 to 255"},
      {"IP1", "IP2", octet(1), "300", nullptr, "The value must be from 0 to 255"},
      {"IP1", "IP3", octet(2), "256", nullptr, "The value must be from 0 to 255"},
      {"IP1", "IP4", octet(3), "999", nullptr, "The value must be from 0 to 255"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.prop);
    shell.messages.shown.clear();
    clickNode(tree, tcpNode);
    inspector.setRow(InspectorRow(inspector, QLatin1String(c.row)));
    QLineEdit* editor = c.editor();
    ASSERT_TRUE(editor && editor->isVisible());
    const QString stored = c.stored ? QString::fromLatin1(c.stored)
                                    : panel->PropTCPIP()->GetPropValue(QLatin1String(c.prop));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QLatin1String(c.typed));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shell.messages.shown, QStringList{QLatin1String(c.message)});
    EXPECT_EQ(panel->PropTCPIP()->GetPropValue(QLatin1String(c.prop)), stored);
    EXPECT_EQ(editor->text(), stored);
  }

  // The configuration window, opened from the panel's Configuration node, takes the same keys
  // in its grid's cell editor and in its inspector's editors.
  shell.messages.shown.clear();
  // The device as the panel shown holds it now.
  const auto shownDevice = [&]() -> TPropDevice* {
    TPropDevice* device = nullptr;
    panel = dynamic_cast<TVexoPanel*>(form.Panel());
    if (panel) panel->FindDevice(1, 7, device);
    return device;
  };
  panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel && panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1));
  ModalScript configuration({[&](QDialog* dialog) {
    auto* config = dynamic_cast<TFormConfig*>(dialog);
    ASSERT_TRUE(config);
    TMavroColorStringGrid* grid = config->Grid(1);
    TFormObjectInspector& properties = *config->ObjectInspector;
    struct ConfigCase {
      const char* what;
      std::function<QLineEdit*()> open;
      const char* typed;
      std::function<QString()> stored;
    };
    const ConfigCase configCases[] = {
        {"grid cell of Message Line 1",
         [&]() -> QLineEdit* {
           if (!ClickAddressCell(grid, 3, 7)) return nullptr;
           for (auto* cell : grid->viewport()->findChildren<TPropStringEditor*>())
             if (cell->isVisible()) return cell;
           return nullptr;
         },
         "FIRST", [&] { return shownDevice()->Message_Line_1(); }},
        {"Message_Line_2",
         [&]() -> QLineEdit* {
           properties.setRow(InspectorRow(properties, QStringLiteral("Message_Line_2")));
           return properties.fPropStringEditor;
         },
         "SECOND", [&] { return shownDevice()->Message_Line_2(); }},
    };
    for (const ConfigCase& c : configCases) {
      SCOPED_TRACE(c.what);
      replaceReturnAndEscape(c.open(), QLatin1String(c.typed), c.stored);
      EXPECT_TRUE(config->isVisible());
    }
    config->btbnClose->click();
  }});
  clickConfigurationNode(shell, "FOYER");
  EXPECT_TRUE(configuration.finished());
  TPropDevice* device = shownDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->Message_Line_1(), "FIRST");
  EXPECT_EQ(device->Message_Line_2(), "SECOND");

  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
}

}  // namespace
