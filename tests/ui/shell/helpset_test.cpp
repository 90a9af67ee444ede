// The help set the program ships: written into the data folder at start-up, a page for every
// address the program builds, and no broken link inside it.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/help/helptopics.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "ui/widgets/propenumeditor.h"
#include "foundation/common/globals.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "projectfixture.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/editors/zoneform.h"
#include "ui/shell/shipped/shippedfiles.h"
#include "ui/widgets/helpbrowser.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/webhelpform.h"

namespace {

QString embedded(const QString& page) {
  return QStringLiteral("its:") + VexoFiles().EmbbedTopic() + page;
}

bool installed(const QString& address) {
  const QString file = HelpPageFile(address);
  return !file.isEmpty() && QFileInfo(file).isFile();
}

// Every node of the tree below `node`, itself first.
void collectNodes(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& nodes) {
  nodes.append(node);
  for (int i = 0; i < node->childCount(); ++i) collectNodes(node->child(i), nodes);
}

// A project with an addressable, a Brell and a Korr panel, each with a device or zone to
// inspect, in a shown main window.
struct HelpProject {
  HelpProject() : shell(TChannel::Vexo_Tarn) {
    shell.show();
    shell.newProject("Help");
    shell.addPanel("VEXO", TPanelType::Tarn1000);
    shell.addPanel("BRELL", TPanelType::Brell502);
    shell.addPanel("KORR", TPanelType::Korr1004);
    shell.tree().setCurrentItem(shell.node("VEXO"));
    if (auto* panel = dynamic_cast<TVexoPanel*>(shell.window().Panel()))
      panel->AddDevice(1, 7, TDeviceModel::Tarn_PD, true, 1);
  }
  TFormWebHelp& pane() { return *shell.window().ObjectInspector()->FormWebHelp; }
  ShellProject shell;
};

// Saves a picture of the window in the temporary folder and names it in the output.
void saveShot(QWidget& window, const char* name) {
  const QString file = QDir::temp().filePath(QLatin1String(name));
  EXPECT_TRUE(window.grab().save(file));
  std::cout << "Screenshot: " << file.toStdString() << std::endl;
}

}  // namespace

// The help set reaches the data folder at start-up, the program's own addresses all find
// their pages there, and a newer program replaces them while an unchanged one keeps them.
TEST(HelpSet, EveryAddressTheProgramBuildsHasItsPage) {
  HelpProject project;
  TFormZorvik& form = project.shell.window();
  TFormWebHelp& pane = project.pane();
  QStringList missing;
  const auto expectPage = [&missing](const QString& address, const QString& from) {
    if (!installed(address)) missing << from + QStringLiteral(": ") + address;
  };

  // The help file: its default page, every help context, the user manager's page.
  expectPage(HelpFileAddress(), "F1");
  int contexts = 0;
  for (int context = 1; context <= 100; ++context)
    if (const QString page = HelpContextPage(context); !page.isEmpty()) {
      ++contexts;
      expectPage(HelpFileAddress(page), QStringLiteral("context %1").arg(context));
    }
  EXPECT_EQ(contexts, 16);
  expectPage(HelpFileAddress("Help_topics/About_the_User_Manager.htm"), "user manager");
  // The windows' own embedded pages.
  for (const char* topic : {"OpenProject", "NewProject", "DeleteProject", "ProjectManager",
                            "NewUser", "index"})
    expectPage(embedded(QLatin1String(topic) + ".HTM"), "window");

  // Every topic a property row of any class asks for.
  const std::vector<TPropHelpTopic> topics = PropertyHelpTopics();
  EXPECT_GT(topics.size(), 500u);
  for (const TPropHelpTopic& topic : topics)
    expectPage(embedded(topic.page), QLatin1String(topic.className) + "." + topic.propName);

  // Every node of the three panels, every row of what each node inspects, and every tab of the
  // conventional front pages, as the technician selects them.
  QList<QTreeWidgetItem*> nodes;
  collectNodes(project.shell.root(), nodes);
  int selected = 0;
  // The editors some nodes open come and go without being worked.
  QTimer closer;
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start();
  for (QTreeWidgetItem* node : nodes) {
    if (node->isDisabled()) continue;
    project.shell.tree().setCurrentItem(node);
    QCoreApplication::processEvents();
    ++selected;
    const QString where = QStringLiteral("node %1 (%2)").arg(node->text(0)).arg(NodeKind(node));
    if (!pane.LastHelpTopic().isEmpty() && pane.ShownFile().isEmpty())
      missing << where + QStringLiteral(": ") + pane.ShownAddress();
    TFormObjectInspector& inspector = *form.ObjectInspector();
    for (int row = 0; row < inspector.PropCount(); ++row) {
      inspector.setRow(row);
      if (pane.ShownFile().isEmpty())
        missing << where + QStringLiteral(" row ") + inspector.GetPropName(row) +
                       QStringLiteral(": ") + pane.ShownAddress();
    }
    for (QTabWidget* pages : form.findChildren<QTabWidget*>()) {
      if (!pages->isVisible() || pages->objectName().startsWith("pcVexo")) continue;
      for (int tab = 0; tab < pages->count(); ++tab) {
        pages->setCurrentIndex(tab);
        if (!pane.LastHelpTopic().isEmpty() && pane.ShownFile().isEmpty())
          missing << where + QStringLiteral(" tab ") + pages->tabText(tab) +
                         QStringLiteral(": ") + pane.ShownAddress();
      }
    }
  }
  EXPECT_GT(selected, 60);
  missing.removeDuplicates();
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " without a page:\n"
                                 << missing.join('\n').toStdString();
}

// Every link of every shipped page leads somewhere: to a page of the set, to a page of the
// help file, or to a node the tree of a panel has.
TEST(HelpSet, EveryLinkInsideTheSetWorks) {
  HelpProject project;
  QSet<int> kinds;
  QList<QTreeWidgetItem*> nodes;
  collectNodes(project.shell.root(), nodes);
  for (QTreeWidgetItem* node : nodes) kinds.insert(NodeKind(node));

  const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]+)\""),
                                QRegularExpression::CaseInsensitiveOption);
  QStringList broken;
  int pages = 0, links = 0;
  for (const QString& relative : ShippedFiles()) {
    if (!relative.endsWith(".HTM", Qt::CaseInsensitive)) continue;
    const QString file = VexoFiles().AppPath() + relative;
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    ++pages;
    const QString text = QString::fromLatin1(in.readAll());
    for (auto it = link.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      ++links;
      const QString resolved =
          QUrl::fromLocalFile(file).resolved(QUrl(target)).toLocalFile();
      const THelpLink route = RouteHelpLink(resolved);
      const bool works = route.kind == THelpLink::Kind::GoTo ? kinds.contains(route.code)
                                                              : installed(route.address);
      if (!works) broken << relative + QStringLiteral(" -> ") + target;
    }
  }
  EXPECT_GT(pages, 500);
  EXPECT_GT(links, pages);
  EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
}

// The pages a technician meets first are the ones of the window or object in front of him.
TEST(HelpSet, HelpOfTheMainWindowTheEditorsAndTheInspectorShowsTheirOwnPages) {
  HelpProject project;
  TFormZorvik& form = project.shell.window();

  QTest::keyClick(&form, Qt::Key_F1);
  ASSERT_TRUE(THelpWindow::Instance());
  EXPECT_FALSE(THelpWindow::Instance()->PageFile().isEmpty());
  EXPECT_EQ(THelpWindow::Instance()->Browser->documentTitle(), "Quenby");
  saveShot(*THelpWindow::Instance(), "quenby-help-window.png");

  // A device's type row in the inspector, beside the addressable panel's front page: its page
  // follows the device's model, named as the catalogue names it.
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  TPropDevice* device = panel->GetDeviceByAddr(1, 7);
  ASSERT_TRUE(device);
  form.ObjectInspector()->setProp(device);
  TFormObjectInspector& inspector = *form.ObjectInspector();
  for (int row = 0; row < inspector.PropCount(); ++row)
    if (inspector.GetPropName(row) == "Device_Type") inspector.setRow(row);
  EXPECT_EQ(QFileInfo(project.pane().ShownFile()).fileName(), "Device_Device_Type_PD.HTM");
  EXPECT_EQ(project.pane().wbHelp->documentTitle(), "Detector: Device Type");
  // The addressable panel itself: its page and the help pane beside the inspector.
  project.shell.selectRoot();
  project.shell.tree().setCurrentItem(project.shell.node("VEXO"));
  if (inspector.PropCount() > 1) inspector.setRow(1);
  EXPECT_TRUE(project.pane().wbHelp->documentTitle().startsWith("Vexo panel: "))
      << project.pane().wbHelp->documentTitle().toStdString();
  saveShot(form, "quenby-help-pane.png");

  // The zone editor: the help pane beside the inspector explains the zone chosen and the
  // zone field that has the focus; its Help button opens the window's page.
  QString zoneTitle;
  QStringList zonePaneTitles;
  QTimer zonePoll;
  zonePoll.setInterval(20);
  QObject::connect(&zonePoll, &QTimer::timeout, [&] {
    auto* zones = dynamic_cast<TFormZone*>(QApplication::activeModalWidget());
    if (!zones) return;
    zonePoll.stop();
    zonePaneTitles << project.pane().wbHelp->documentTitle();
    zones->activateWindow();
    for (QWidget* field : {static_cast<QWidget*>(zones->cbxZoneType),
                           static_cast<QWidget*>(zones->edtMessageLine2)}) {
      field->setFocus();
      EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 2000));
      zonePaneTitles << project.pane().wbHelp->documentTitle();
    }
    QTest::mouseClick(zones->btnHelp, Qt::LeftButton);
    zoneTitle = THelpWindow::Instance()->Browser->documentTitle();
    zones->close();
  });
  zonePoll.start();
  project.shell.tree().setCurrentItem(FindNodeByKind(project.shell.node("VEXO"), 93));
  EXPECT_EQ(zoneTitle, "Zones");
  EXPECT_EQ(zonePaneTitles, (QStringList{"Vexo zone: Zone Name", "Vexo zone: Zone Type",
                                         "Vexo zone: Message Line 2"}));

  // The diagnostics window's Help button, on its first page.
  QString diagnosticsTitle;
  QTimer diagnosticsPoll;
  diagnosticsPoll.setInterval(20);
  QObject::connect(&diagnosticsPoll, &QTimer::timeout, [&] {
    TFormDiagnostics* window = FormDiagnostics();
    if (!window || QApplication::activeModalWidget() != window) return;
    diagnosticsPoll.stop();
    auto* help = window->findChild<QPushButton*>("btnHelp");
    ASSERT_TRUE(help);
    QTest::mouseClick(help, Qt::LeftButton);
    diagnosticsTitle = THelpWindow::Instance()->Browser->documentTitle();
    window->close();
  });
  diagnosticsPoll.start();
  project.shell.tree().setCurrentItem(project.shell.node("VEXO"));
  form.Item("mnuStatusDiagnostic")->trigger();
  EXPECT_TRUE(diagnosticsTitle.startsWith("Diagnostics: ")) << diagnosticsTitle.toStdString();
}

// A link of a help page that names a node selects that node of the panel shown.
// Opening an addressable panel asks the pane for a few pages on its way (the pane's own page
// while the panel's objects open, then the page of the node or of the inspector's row): only
// the page it ends on is loaded, and it is the one asked for last.
TEST(HelpSet, OpeningAPanelLoadsOnlyThePageTheSelectionEndsOn) {
  HelpProject project;
  TFormZorvik& form = project.shell.window();
  TFormWebHelp& pane = project.pane();
  const struct {
    const char* panel;
    int code;  // the node selected under it, after the project node
    const char* page;  // the page it ends on; nullptr: the inspector row's
  } cases[] = {{"VEXO", 9, nullptr}, {"VEXO", 92, "Brell_PLUS/NACs"},
               {"VEXO", 945, "Vexo/Accounts"}, {"VEXO", 90, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    project.shell.tree().setCurrentItem(project.shell.root());
    ASSERT_EQ(form.Panel(), nullptr);
    const int loaded = pane.PagesLoaded();
    project.shell.tree().setCurrentItem(FindNodeByKind(project.shell.node(c.panel), c.code));
    ASSERT_TRUE(form.Panel());
    // At most the page it ends on is read: none when the pane keeps it from before.
    EXPECT_LE(pane.PagesLoaded() - loaded, 1);
    EXPECT_EQ(pane.ShownAddress(), pane.LastHelpTopic());
    EXPECT_FALSE(pane.ShownFile().isEmpty()) << pane.ShownAddress().toStdString();
    EXPECT_FALSE(pane.ShownAddress().endsWith(QLatin1String("index.HTM")));
    if (c.page) {
      EXPECT_TRUE(pane.ShownAddress().endsWith(QLatin1String(c.page) + ".HTM", Qt::CaseInsensitive))
          << pane.ShownAddress().toStdString();
    }
  }
  EXPECT_TRUE(project.shell.messages.shown.isEmpty())
      << project.shell.messages.shown.join('\n').toStdString();
}

// After the logon, while the technician looks at the tree, the window lays out ahead the page
// the first addressable panel's inspector row asks for: showing that panel reads no page, and
// the page shows as it does when read then.
TEST(HelpSet, TheFirstAddressablePanelShownFindsItsPageLaidOutAhead) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.show();
  shell.newProject("Help");
  shell.addPanel("VEXO", TPanelType::Tarn1000);
  QTRY_VERIFY_WITH_TIMEOUT(!shell.window().WarmingUp(), 10000);
  TFormWebHelp& pane = *shell.window().ObjectInspector()->FormWebHelp;
  const int loaded = pane.PagesLoaded();
  shell.tree().setCurrentItem(shell.node("VEXO"));
  ASSERT_TRUE(shell.window().Panel());
  EXPECT_EQ(pane.PagesLoaded(), loaded);
  ASSERT_FALSE(pane.ShownFile().isEmpty()) << pane.ShownAddress().toStdString();
  EXPECT_EQ(pane.ShownAddress(), pane.LastHelpTopic());
  EXPECT_TRUE(pane.wbHelp->isVisible());
  EXPECT_EQ(pane.wbHelp->verticalScrollBar()->value(), 0);
  THelpBrowser fresh;
  EXPECT_EQ(ShowHelpPage(fresh, pane.ShownAddress()), pane.ShownFile());
  EXPECT_EQ(pane.wbHelp->documentTitle(), fresh.documentTitle());
  EXPECT_EQ(pane.wbHelp->toPlainText(), fresh.toPlainText());
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// Going back and forth between the nodes of panels of both families and the project's own
// node, the pane shows each node's page again as it showed the first time; a page the pane
// keeps is not read again.
TEST(HelpSet, EachNodeShowsItsOwnPageAgainAfterOthers) {
  HelpProject project;
  TFormWebHelp& pane = project.pane();
  struct Shown {
    QString file, title, text;
  };
  std::map<QString, Shown> first;
  const QString tour[] = {"VEXO", "Project", "BRELL", "KORR", "VEXO",
                          "KORR", "Project", "BRELL", "VEXO"};
  for (const QString& stop : tour) {
    SCOPED_TRACE(stop.toStdString());
    const int loaded = pane.PagesLoaded();
    project.shell.tree().setCurrentItem(stop == "Project" ? project.shell.root()
                                                          : project.shell.node(stop));
    ASSERT_FALSE(pane.ShownFile().isEmpty()) << pane.ShownAddress().toStdString();
    EXPECT_EQ(pane.ShownAddress(), pane.LastHelpTopic());
    EXPECT_EQ(HelpPageFile(pane.ShownAddress()), pane.ShownFile());
    const Shown now{pane.ShownFile(), pane.wbHelp->documentTitle(), pane.wbHelp->toPlainText()};
    EXPECT_TRUE(pane.wbHelp->isVisible());
    EXPECT_EQ(pane.wbHelp->verticalScrollBar()->value(), 0);
    if (!first.count(stop)) {
      first[stop] = now;
      continue;
    }
    EXPECT_EQ(pane.PagesLoaded(), loaded);
    EXPECT_EQ(now.file, first[stop].file);
    EXPECT_EQ(now.title, first[stop].title);
    EXPECT_EQ(now.text, first[stop].text);
  }
  // Each stop has a page of its own.
  std::set<QString> files;
  for (const auto& [stop, shown] : first) files.insert(shown.file);
  EXPECT_EQ(files.size(), first.size());
  EXPECT_TRUE(project.shell.messages.shown.isEmpty())
      << project.shell.messages.shown.join('\n').toStdString();
}

TEST(HelpSet, AShortcutLinkSelectsItsNode) {
  HelpProject project;
  project.shell.tree().setCurrentItem(FindNodeByKind(project.shell.node("VEXO"), 94));
  TFormWebHelp& pane = project.pane();
  EXPECT_EQ(QFileInfo(pane.ShownFile()).fileName(), "Accounts.HTM");
  emit pane.wbHelp->anchorClicked(QUrl("Shortcut_topics/941.HTM"));
  ASSERT_TRUE(project.shell.tree().currentItem());
  EXPECT_EQ(NodeKind(project.shell.tree().currentItem()), 941);
}

// The shipped files are written once per program: an unchanged program keeps a page the user
// changed, a newer one brings its own again.
TEST(HelpSet, StartUpWritesTheShippedFilesWhenMissingOrOlder) {
  TempHome home;
  const QStringList first = WriteShippedFiles(DateTimeToFileStamp(QDateTime(QDate(2026, 1, 2), QTime(3, 4))));
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first.size(), ShippedFiles().size());
  const QString index = VexoFiles().AppPath() + "EN_US_Vexo_CU/index.HTM";
  ASSERT_TRUE(first.contains(index));
  EXPECT_TRUE(WriteShippedFiles(DateTimeToFileStamp(QDateTime(QDate(2026, 1, 2), QTime(3, 4))))
                  .isEmpty());
  const QStringList newer =
      WriteShippedFiles(DateTimeToFileStamp(QDateTime(QDate(2026, 2, 1), QTime(3, 4))));
  EXPECT_EQ(newer.size(), first.size());
  // Sounds are bytes, not text: they come out as they were compiled in.
  const QString ding = VexoFiles().AppPath() + "Sound/Ding.wav";
  QFile written(ding), shipped(":/shipped/Sound/Ding.wav");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), shipped.readAll());
}

// F1 opens the page of the window in front, the one its Help button opens; a window without a
// page of its own opens the help index.
TEST(HelpSet, F1OpensThePageOfTheWindowInFront) {
  HelpProject project;
  TFormZorvik& form = project.shell.window();
  QTreeWidgetItem* vexo = project.shell.node("VEXO");
  bool seen = false;  // the window of the case opened
  const struct {
    const char* window;  // object name of the window that opens
    std::function<void()> open;
    const char* title;  // of the page; a prefix where the page follows the window's tab
  } cases[] = {
      {"FormComport", [&] { form.Item("mnuComPort")->trigger(); }, "COM Port Setting"},
      {"ReportPreview", [&] { form.Item("mnuReportSystemUser")->trigger(); }, "Report preview"},
      {"FormZone", [&] { project.shell.tree().setCurrentItem(FindNodeByKind(vexo, 93)); },
       "Zones"},
      {"FormCorrelation", [&] { project.shell.tree().setCurrentItem(FindNodeByKind(vexo, 910)); },
       "Correlations"},
      {"FormUserKeys", [&] { project.shell.tree().setCurrentItem(FindNodeByKind(vexo, 911)); },
       "User Keys"},
      {"FormDiagnostics",
       [&] {
         project.shell.tree().setCurrentItem(vexo);
         form.Item("mnuStatusDiagnostic")->trigger();
       },
       "Diagnostics: "},
      {"AboutBox", [&] { form.Item("mnuAbout")->trigger(); }, "Quenby"},
      {"FormUserMgr", [&] { form.Item("mnuUsers")->trigger(); }, "User Manager"},
      {"FormProject", [&] { form.Item("mnuManageProject")->trigger(); }, "Project Manager"},
      {"FormProject", [&] { form.Item("mnuOpenProject")->trigger(); }, "Open Project"},
      {"FormConfig",
       [&] {
         QTreeWidgetItem* configuration = FindNodeByKind(vexo, 991);
         for (QTreeWidgetItem* branch = configuration->parent(); branch; branch = branch->parent())
           branch->setExpanded(true);
         project.shell.tree().setCurrentItem(configuration);
       },
       "Adding devices to a loop"},
      {"FormExport", [&] { form.Item("mnuExport")->trigger(); },
       "Exporting and importing a project"},
      {"FormImport", [&] { form.Item("mnuImport")->trigger(); },
       "Exporting and importing a project"},
      {"FormPanel",
       [&] {
         project.shell.tree().setCurrentItem(vexo);
         form.Item("mnuSaveAsTemplate")->trigger();
       },
       "Templates"},
      {"FormPanel", [&] { form.Item("mnuDeleteTemplate")->trigger(); }, "Templates"},
      {"FormHistoryFilter",
       [&] {
         project.shell.tree().setCurrentItem(vexo);
         // A history read before: the report asks whether to read it again (No), then asks
         // for its filter.
         QFile history(VexoFiles().PanelHistoryFileName("VEXO"));
         EXPECT_TRUE(history.open(QIODevice::WriteOnly));
         history.write("<History/>");
         history.close();
         project.shell.messages.answer = Prompt::No;
         form.Item("mnuReportPanelHistory")->trigger();
         // The filter opens once the answer is handled: until F1 in it opened the help.
         EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 20000));
         EXPECT_EQ(project.shell.messages.shown,
                   QStringList{"Would you like to upload new data from panel?"});
         project.shell.messages.shown.clear();
       },
       "Report filters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    project.shell.tree().setCurrentItem(project.shell.root());
    if (THelpWindow* open = THelpWindow::Instance()) delete open;
    QString title;
    seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* window = QApplication::activeModalWidget();
      if (!window || window->objectName() != QLatin1String(c.window)) return;
      poll.stop();
      seen = true;
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window));
      QWidget* target = window->focusWidget() ? window->focusWidget() : window;
      QTest::keyClick(target, Qt::Key_F1);
      if (THelpWindow* help = THelpWindow::Instance()) title = help->Browser->documentTitle();
      window->close();
    });
    poll.start();
    c.open();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(title.startsWith(QLatin1String(c.title))) << title.toStdString();
  }
  EXPECT_TRUE(project.shell.messages.shown.isEmpty())
      << project.shell.messages.shown.join('\n').toStdString();
}

// The pages of the diagnostics window say how its pages are chosen as the window shows them:
// by the tabs along its top.
TEST(HelpSet, TheDiagnosticsPagesSayWhereTheWindowsTabsAre) {
  HelpProject project;
  TFormZorvik& form = project.shell.window();
  project.shell.tree().setCurrentItem(project.shell.node("VEXO"));
  QTabWidget::TabPosition position = QTabWidget::West;
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || window->objectName() != QLatin1String("FormDiagnostics")) return;
    poll.stop();
    seen = true;
    if (auto* tabs = window->findChild<QTabWidget*>()) position = tabs->tabPosition();
    window->close();
  });
  poll.start();
  form.Item("mnuStatusDiagnostic")->trigger();
  ASSERT_TRUE(seen);
  const std::map<QTabWidget::TabPosition, QString> words = {
      {QTabWidget::North, "along the top"}, {QTabWidget::West, "on the left"},
      {QTabWidget::South, "along the bottom"}, {QTabWidget::East, "on the right"}};
  for (int context : {6, 7, 8, 9, 12}) {
    QFile page(HelpPageFile(HelpFileAddress(HelpContextPage(context))));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << context;
    QTextDocument document;
    document.setHtml(QString::fromLatin1(page.readAll()));
    const QString text = document.toPlainText().simplified();
    const qsizetype at = text.indexOf("Its pages are");
    ASSERT_GE(at, 0) << page.fileName().toStdString();
    const QString says = text.mid(at, text.indexOf(';', at) - at);
    for (const auto& [where, phrase] : words)
      EXPECT_EQ(says.contains(phrase), where == position)
          << page.fileName().toStdString() << ": " << says.toStdString();
  }
}

namespace {

// The values a page lists, as a reader of the running program sees them.
QStringList listedValues(const QString& file) {
  QFile page(file);
  if (!page.open(QIODevice::ReadOnly)) return {};
  const QString html = HelpPageForChannel(QString::fromLatin1(page.readAll()), CurrentChannel);
  QStringList values;
  static const QRegularExpression item(QStringLiteral("<li(?: [^>]*)?>(.*?)</li>"));
  for (auto it = item.globalMatch(html); it.hasNext();) {
    QTextDocument text;
    text.setHtml(it.next().captured(1));
    values << text.toPlainText();
  }
  return values;
}

// What the inspector offers in the Device Type row of a device of each model the panel takes,
// by the page the help pane shows beside it, with what that page lists (read while the data
// folder is there); and the models the catalogue of the panel's series makes no device of,
// which the panel refuses, as a technician's Add Device or a panel's device list finds.
struct ModelPages {
  std::map<QString, QSet<QString>> offered, listed;
  QSet<QString> refused;
};
ModelPages modelPages(TVexoPanel& panel, TFormZorvik& form, TFormWebHelp& pane) {
  ModelPages pages;
  TFormObjectInspector& inspector = *form.ObjectInspector();
  for (const QString& model : enumType<TDeviceModel>().names()) {
    TPropDevice* device =
        panel.AddDevice(1, 150, strToEnum<TDeviceModel>(model, TDeviceModel{}), false, 1);
    if (!device) {
      pages.refused.insert(model);
      continue;
    }
    inspector.setProp(device);
    const int at = InspectorRow(inspector, "Device_Type");
    EXPECT_GE(at, 0) << model.toStdString();
    if (at >= 0) {
      inspector.setRow(at);
      const QString file = pane.ShownFile();
      EXPECT_FALSE(file.isEmpty()) << model.toStdString() << ": no page at "
                                   << pane.ShownAddress().toStdString();
      const QString page = QFileInfo(file).fileName();
      for (int i = 0; i < inspector.fPropEnumEditor->count(); ++i)
        pages.offered[page].insert(inspector.fPropEnumEditor->itemText(i));
      for (const QString& value : listedValues(file)) pages.listed[page].insert(value);
    }
    inspector.setProp(nullptr);
    panel.DeleteDevice(1, 150, true);
  }
  return pages;
}

}  // namespace

// The page of an inspector row lists the values the inspector offers in that row, as it
// shows them (the device type of a device of every model either series offers); a number's
// page names its unit, and says what the editor's own page says of it. A model no panel series
// offers is never in the inspector: the pages of its rows list nothing.
TEST(HelpSet, ARowsPageListsWhatTheInspectorOffersAndTheUnitOfItsNumber) {
  ModelPages series;
  {
    HelpProject project;
    TFormZorvik& form = project.shell.window();
    auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
    ASSERT_TRUE(panel);
    TPropDevice* device = panel->GetDeviceByAddr(1, 7);
    ASSERT_TRUE(device);
    TFormObjectInspector& inspector = *form.ObjectInspector();
    inspector.setProp(device);
    for (const char* row : {"Device_Type", "Pre_Alarm"}) {
      SCOPED_TRACE(row);
      const int at = InspectorRow(inspector, QLatin1String(row));
      ASSERT_GE(at, 0);
      inspector.setRow(at);
      QStringList offered;
      for (int i = 0; i < inspector.fPropEnumEditor->count(); ++i)
        offered << inspector.fPropEnumEditor->itemText(i);
      ASSERT_FALSE(offered.isEmpty());
      QStringList listed = listedValues(project.pane().ShownFile());
      offered.sort();
      listed.sort();
      EXPECT_EQ(listed, offered);
    }

    TPropBase* group = panel->GetCorrelation(0);
    ASSERT_TRUE(group);
    inspector.setProp(group);
    const int delay = InspectorRow(inspector, "Delay");
    ASSERT_GE(delay, 0);
    inspector.setRow(delay);
    const QString text = project.pane().wbHelp->toPlainText();
    EXPECT_TRUE(text.contains(QRegularExpression("Unit\\s+seconds"))) << text.toStdString();
    EXPECT_TRUE(text.contains("How long after the group activates its outputs switch on"))
        << text.toStdString();
    series = modelPages(*panel, form, project.pane());
  }
  ShellProject drosk(TChannel::Vexo_Mavro);
  TVexoPanel* panel = drosk.showPanel("PELM", TPanelType::Pelm500);
  ASSERT_TRUE(panel);
  const ModelPages other =
      modelPages(*panel, drosk.window(), *drosk.window().ObjectInspector()->FormWebHelp);
  for (const auto& [page, values] : other.offered) series.offered[page] += values;
  for (const auto& [page, values] : other.listed) series.listed[page] += values;
  // A page shared by several models (the addresses of one module) lists what any of them
  // offers.
  for (const auto& [page, offered] : series.offered) {
    SCOPED_TRACE(page.toStdString());
    QStringList listed = series.listed[page].values(), expected = offered.values();
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed.join(" | ").toStdString(), expected.join(" | ").toStdString());
  }
  const QSet<QString> unoffered = series.refused & other.refused;
  int pages = 0;
  for (const TPropHelpTopic& topic : PropertyHelpTopics()) {
    if (topic.conditionProp != "Model" || !unoffered.contains(topic.conditionValue)) continue;
    SCOPED_TRACE(topic.page.toStdString());
    const QString file = HelpPageFile(embedded(topic.page));
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(listedValues(file).join(" | ").toStdString(), "");
    ++pages;
  }
  // Each model but the one a fresh device holds has its own pages.
  EXPECT_GE(pages, int(unoffered.size()) - 1)
      << QStringList(unoffered.values()).join(' ').toStdString();
}

namespace {

// Whether the catalogue's model of that name is a detector; nullopt for a name it has not.
std::optional<bool> catalogueDetector(const QString& modelName) {
  QFile table(VexoFiles().AppPath() + "tblModels.XML");
  if (!table.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString text = QString::fromLatin1(table.readAll());
  const QRegularExpression row("<Model [^>]*Name=\"" + QRegularExpression::escape(modelName) +
                               "\"[^>]*Detector=\"(\\d)\"");
  const QRegularExpressionMatch match = row.match(text);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1) == "1";
}

}  // namespace

// Every page of the embedded set as a reader finds it: the page of a device model introduces
// the kind of device the model is (a module's page a module, not a detector head), and no page
// lists a value by its internal name ("auOperator", "gr1To25", "ctModem"): the values read as
// the windows show them.
TEST(HelpSet, EveryPageIntroducesItsDeviceAndListsValuesInTheWindowsWords) {
  HelpProject project;
  const QString root = QFileInfo(HelpPageFile(embedded("index.HTM"))).path();
  ASSERT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
  static const QRegularExpression object("<p class=\"object\">(.*?)</p>");
  static const QRegularExpression internalName("^[a-z]{1,3}[A-Z0-9]\\w*$");
  int pages = 0, modelPages = 0;
  QStringList wrongKind, internal;
  for (QDirIterator it(root, {"*.HTM", "*.htm"}, QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString file = it.next();
    ++pages;
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(page.readAll());
    for (const QString& value : listedValues(file))
      if (internalName.match(value).hasMatch()) internal << file.mid(root.size()) + ": " + value;
    const QRegularExpressionMatch said = object.match(html);
    if (!said.hasMatch()) continue;
    // A model named otherwise by some programs is named once for each wording: any of them
    // names the model.
    static const QRegularExpression firstWording("(<span [^>]*>.*?</span>).*");
    QTextDocument text;
    text.setHtml(QString(said.captured(1)).replace(firstWording, "\\1"));
    // "Module — Model: MM1"
    const QString line = text.toPlainText();
    const qsizetype dash = line.indexOf(QString(" %1 Model: ").arg(QChar(0x2014)));
    if (dash < 0) continue;
    const QString introduced = line.left(dash);
    const QString model = line.mid(line.indexOf("Model: ") + 7).trimmed();
    const std::optional<bool> detector = catalogueDetector(model);
    if (!detector) continue;
    ++modelPages;
    if ((introduced == "Detector") != *detector)
      wrongKind << file.mid(root.size()) + ": " + line;
  }
  EXPECT_GT(pages, 500);
  EXPECT_GT(modelPages, 100);
  EXPECT_TRUE(wrongKind.isEmpty()) << wrongKind.size() << " pages:\n"
                                   << wrongKind.join('\n').toStdString();
  EXPECT_TRUE(internal.isEmpty()) << internal.join('\n').toStdString();
}

// The pages of a conventional panel of the Korr family name it as the project tree of each
// program does: Sundle1004 where the tree shows Sundle panels, Tarn10 where it shows Tarn
// panels, Korr1004 where it shows Korr panels; and every page it opens (its node, the nodes
// under it, each row of what they inspect) that names the family names it so.
TEST(HelpSet, AKorrFamilyPanelsPageNamesThePanelAsTheTreeDoes) {
  const struct {
    TChannel channel;
    TPanelType type;
    const char* family;
  } cases[] = {{TChannel::Vexo_Fennic, TPanelType::Sundle1004, "Sundle"},
               {TChannel::Harnel, TPanelType::Sundle502, "Sundle"},
               {TChannel::Vexo_Tarn, TPanelType::Tarn10, "Tarn"},
               {TChannel::Vexo_Mavro, TPanelType::Korr1004, "Korr"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    ShellProject shell(c.channel);
    shell.show();
    shell.newProject("Family");
    shell.addPanel("PANEL", c.type);
    shell.tree().setCurrentItem(shell.node("PANEL"));
    TFormWebHelp& pane = *shell.window().ObjectInspector()->FormWebHelp;
    EXPECT_TRUE(pane.wbHelp->documentTitle().contains(c.family))
        << pane.wbHelp->documentTitle().toStdString();
    TFormObjectInspector& inspector = *shell.window().ObjectInspector();
    for (int row = 0; row < inspector.PropCount(); ++row) {
      inspector.setRow(row);
      const QString title = pane.wbHelp->documentTitle();
      if (title.contains(':')) {
        EXPECT_TRUE(title.contains(c.family)) << title.toStdString();
      }
    }
    QList<QTreeWidgetItem*> nodes = {shell.node("PANEL")};
    QStringList wrong;
    int pages = 0;
    for (int i = 0; i < nodes.size(); ++i) {
      for (int child = 0; child < nodes[i]->childCount(); ++child) nodes << nodes[i]->child(child);
      if (nodes[i]->isDisabled()) continue;
      shell.tree().setCurrentItem(nodes[i]);
      QCoreApplication::processEvents();
      for (int row = -1; row < inspector.PropCount(); ++row) {
        if (row >= 0) inspector.setRow(row);
        const QString text = pane.wbHelp->toPlainText();
        if (text.isEmpty()) continue;
        ++pages;
        if (text.contains("Korr") && !text.contains(QLatin1String(c.family)))
          wrong << nodes[i]->text(0) + " / " + (row >= 0 ? inspector.GetPropName(row) : "") +
                       ": " + pane.wbHelp->documentTitle();
      }
    }
    EXPECT_GT(pages, 50);
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << "\n" << wrong.join('\n').toStdString();
  }
}
