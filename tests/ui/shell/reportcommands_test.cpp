// The Reports menu of the real main window: the panel reports of an addressable panel, the
// reports that offer an upload through the session first, the read before the difference
// report, and the system reports. Previews are closed as a user closes them.
#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QFile>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QScopeGuard>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QProcess>
#include <iostream>

#include "comm/session/vexosessionmanager.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "diagnostics/reportdata/reportshistory.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sim/vexosimulator.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/widgets/webhelpform.h"
#include "ui/widgets/waitingform.h"
#include "wire/linkfakes.h"

namespace {

class ReportCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeReportDataObjects();
    shell.newProject("Road");
    shell.addPanel("PANEL1", TPanelType::Pelm500);
  }
  void TearDown() override { FreeReportDataObjects(); }

  // Selects the panel's node as a click does.
  TVexoPanel* select(const QString& caption) {
    shell.root()->setExpanded(true);
    ModalScript unexpected({});
    shell.tree().setCurrentItem(shell.node(caption));
    drainEvents();
    EXPECT_EQ(unexpected.shown(), QStringList()) << caption.toStdString();
    return dynamic_cast<TVexoPanel*>(shell.window().Panel());
  }

  // Runs a menu item as the user picks it; it must be offered.
  void pick(const char* name) {
    QAction* item = shell.window().Item(QLatin1String(name));
    ASSERT_TRUE(item) << name;
    ASSERT_TRUE(item->isEnabled() && item->isVisible()) << name;
    item->trigger();
    drainEvents();
  }

  // Every report preview or dialog is closed as the user closes it, and counted.
  static ModalScript::Answer closePreview(int& previews) {
    return [&previews](QDialog* dialog) {
      if (dynamic_cast<ReportPreview*>(dialog)) ++previews;
      dialog->reject();
    };
  }

  QStringList activities() { return activityTexts(shell.project()); }

  // The text of the report that the menu item previews, as its PDF reads, page after page.
  QString reportText(const char* item) {
    const QString file = QDir::temp().filePath("reportcommands-text.pdf");
    QFile::remove(file);
    const auto cleanUp = qScopeGuard([&] { QFile::remove(file); });
    ModalScript script({[&](QDialog* dialog) {
      auto* preview = dynamic_cast<ReportPreview*>(dialog);
      if (QAction* save = preview ? preview->findChild<QAction*>("actSaveAs") : nullptr) {
        preview->chooseFile = [file] { return file; };
        save->trigger();
      }
      dialog->reject();
    }});
    pick(item);
    if (!QFile::exists(file)) return {};
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000) && pdftotext.exitCode() == 0);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }

  ShellProject shell{TChannel::Vexo_Mavro};
};

TEST_F(ReportCommands, AMissingDataFileIsNamedAndLogsNothing) {
  ASSERT_TRUE(select("PANEL1"));
  TFormZorvik& form = shell.window();
  struct Case {
    void (TFormZorvik::*report)();
    QString shown;
  };
  const Case cases[] = {
      {&TFormZorvik::ShowPanelWalkTestReport, "PANEL1 walk test file not found!"},
      {&TFormZorvik::ShowPanelHistoryReport, "PANEL1 history file not found!"},
      {&TFormZorvik::ShowPanelSensitivityReport, "PANEL1 Device Sensitivity file not found!"},
      {&TFormZorvik::ShowPanelDeviceStatusReport, "PANEL1 Device Status file not found!"},
      // The status report shows its text once the current event is over.
      {&TFormZorvik::ShowPanelStatusReport, "PANEL1 status file not found!"},
  };
  const QStringList before = activities();
  for (const Case& c : cases) {
    shell.messages.shown.clear();
    (form.*c.report)();
    drainEvents();
    EXPECT_EQ(shell.messages.shown, QStringList{c.shown});
  }
  EXPECT_EQ(activities(), before);

  // Declining the upload on a panel never uploaded: the report names its missing file, and
  // handing the data object the panel's file made none.
  shell.messages.answer = Prompt::No;
  const struct {
    const char* item;
    QString missing;
    QString file;
  } declined[] = {
      {"mnuReportPanelHistory", "PANEL1 history file not found!",
       VexoFiles().PanelHistoryFileName("PANEL1")},
      {"mnuReportPanelWalkTest", "PANEL1 walk test file not found!",
       VexoFiles().WalkTestFileName("PANEL1")},
      {"mnuReportDeviceSensitivity", "PANEL1 Device Sensitivity file not found!",
       VexoFiles().DeviceSensitivityFileName("PANEL1")},
      {"mnuReportPanelDeviceStatus", "PANEL1 Device Status file not found!",
       VexoFiles().DeviceStatusFileName("PANEL1")},
  };
  for (const auto& report : declined) {
    SCOPED_TRACE(report.item);
    shell.messages.shown.clear();
    ModalScript none({});
    pick(report.item);
    EXPECT_EQ(shell.messages.shown,
              QStringList({"Would you like to upload new data from panel?", report.missing}));
    EXPECT_FALSE(QFile::exists(report.file));
    EXPECT_EQ(none.shown(), QStringList());
  }
  EXPECT_EQ(activities(), before);

  // Once uploaded, No shows what the file holds: the report's filter dialog opens on it.
  {
    const QString file = VexoFiles().WalkTestFileName("PANEL1");
    ReportsWalkTest().SetFilename(file);
    ReportsWalkTest().Save();
    ASSERT_TRUE(QFile::exists(file));
  }
  shell.messages.shown.clear();
  ModalScript filter({[](QDialog* dialog) { dialog->reject(); }});
  pick("mnuReportPanelWalkTest");
  EXPECT_EQ(shell.messages.shown, QStringList{"Would you like to upload new data from panel?"});
  EXPECT_EQ(activities().first(), "Walk Test Report: Road\\PANEL1");
  EXPECT_TRUE(filter.finished());
  const QStringList afterWalkTest = activities();

  // The difference report with No compares with the last read, and a panel never read has
  // none: nothing happens. Once read, a missing read file is named.
  shell.messages.shown.clear();
  pick("mnuReportDifference");
  EXPECT_EQ(shell.messages.shown, QStringList{"Do you want to read data from panel?"});
  shell.project().SetPanelInfo(0, 0, 0, "Status", "Read");
  QFile::remove(VexoFiles().ActualPanelFileName("PANEL1"));
  shell.messages.shown.clear();
  pick("mnuReportDifference");
  EXPECT_EQ(shell.messages.shown,
            QStringList({"Do you want to read data from panel?", " File not found"}));
  EXPECT_EQ(activities(), afterWalkTest);
}

TEST_F(ReportCommands, PanelFileReportsPreviewAndLogTheirLines) {
  TVexoPanel* panel = select("PANEL1");
  ASSERT_TRUE(panel);
  // A releasing module, so that the releasing report has something to show.
  for (int position = 1; position <= 6; ++position)
    ASSERT_TRUE(panel->AddDevice(1, 40 + position, TDeviceModel::Drosk_REL, true, position));
  panel->MatchDualAddressDevices();
  int previews = 0;
  ModalScript script({closePreview(previews), closePreview(previews), closePreview(previews)});
  pick("mnuPanelConfiguration");
  pick("mnuReportREL");
  pick("mnuDialerReport");
  EXPECT_EQ(previews, 3) << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(activities().mid(0, 3), QStringList({"Dialer Report Road\\PANEL1",
                                                 "REL Report:  Road\\PANEL1",
                                                 "Configuration Report:  Road\\PANEL1"}));
  EXPECT_EQ(FormWaiting(), nullptr);
}

// Reports > Panel > Configuration, then "Save as" in the preview as a spreadsheet and as an
// RTF document, as a user picks each file.
// A preview opens at the head of its first page, the report's title in sight, not scrolled
// to the middle of the page by fitting the width; the picture is for a person to look at.
TEST_F(ReportCommands, APreviewOpensAtTheHeadOfItsFirstPage) {
  ASSERT_TRUE(select("PANEL1"));
  int value = -1, minimum = 0, maximum = 0;
  ModalScript script({[&](QDialog* dialog) {
    auto* preview = dynamic_cast<ReportPreview*>(dialog);
    ASSERT_TRUE(preview);
    auto* view = preview->findChild<QGraphicsView*>();
    ASSERT_TRUE(view);
    // As the user sees it once the pages are made and the window has settled.
    EXPECT_TRUE(waitUntil([&] { return preview->previewWidget()->pageCount() > 0; }));
    QTest::qWait(200);
    value = view->verticalScrollBar()->value();
    minimum = view->verticalScrollBar()->minimum();
    maximum = view->verticalScrollBar()->maximum();
    const QString picture = QDir::temp().filePath("quenby-report-preview.png");
    EXPECT_TRUE(preview->grab().save(picture));
    std::cout << "Report preview picture: " << picture.toStdString() << std::endl;
    dialog->reject();
  }});
  pick("mnuPanelConfiguration");
  EXPECT_GT(maximum, minimum);  // the page is taller than the view: there is a head to miss
  EXPECT_EQ(value, minimum);
}

TEST_F(ReportCommands, TheConfigurationReportSavesAsASpreadsheetAndAnRtfDocument) {
  ASSERT_TRUE(select("PANEL1"));
  const QString xlsx = QDir::temp().filePath("reportcommands-configuration.xlsx");
  const QString rtf = QDir::temp().filePath("reportcommands-configuration.rtf");
  QFile::remove(xlsx);
  QFile::remove(rtf);
  const auto cleanUp = qScopeGuard([&] {
    QFile::remove(xlsx);
    QFile::remove(rtf);
  });
  bool saved = false;
  ModalScript script({[&](QDialog* dialog) {
    auto* preview = dynamic_cast<ReportPreview*>(dialog);
    ASSERT_TRUE(preview);
    QAction* save = preview->findChild<QAction*>("actSaveAs");
    ASSERT_TRUE(save && save->isEnabled());
    for (const QString& file : {xlsx, rtf}) {
      preview->chooseFile = [file] { return file; };
      save->trigger();
    }
    saved = true;
    dialog->reject();
  }});
  pick("mnuPanelConfiguration");
  ASSERT_TRUE(saved) << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();

  QFile spreadsheet(xlsx), document(rtf);
  ASSERT_TRUE(spreadsheet.open(QIODevice::ReadOnly));
  ASSERT_TRUE(document.open(QIODevice::ReadOnly));
  EXPECT_TRUE(spreadsheet.read(4) == QByteArray("PK\x03\x04", 4));  // a zip container
  const QByteArray text = document.readAll();
  EXPECT_TRUE(text.startsWith("{\\rtf1"));
  EXPECT_TRUE(text.contains("Vexo Panel Configuration Report"));
  EXPECT_TRUE(text.contains("PANEL1"));
}

// "Save as" asks in a save dialog that offers the formats a report is saved in and opens in
// the user's home folder, not the program's working folder; once a report was saved, the
// next "Save as" opens in the folder it went to, in a later preview too.
TEST_F(ReportCommands, SaveAsOffersTheReportFormatsAndOpensInTheLastExportFolder) {
  ASSERT_TRUE(select("PANEL1"));
  const QString folder = shell.home.file("exports");
  ASSERT_TRUE(QDir().mkpath(folder));
  QStringList opened, filters;
  // The preview's "Save as", then its dialog: saves `name` into `folder`, or cancels.
  const auto saveAs = [&](const QString& name) {
    return std::deque<ModalScript::Answer>{
        [](QDialog* dialog) {
          auto* preview = dynamic_cast<ReportPreview*>(dialog);
          ASSERT_TRUE(preview);
          preview->findChild<QAction*>("actSaveAs")->trigger();
          dialog->reject();
        },
        [&, name](QDialog* asked) {
          auto* files = qobject_cast<QFileDialog*>(asked);
          ASSERT_TRUE(files);
          opened << QDir(files->directory()).absolutePath();
          filters = files->nameFilters();
          if (name.isEmpty()) return asked->reject();
          files->selectFile(QDir(folder).filePath(name));
          static_cast<QDialog*>(files)->accept();
        }};
  };
  {
    ModalScript script(saveAs("configuration.rtf"));
    pick("mnuPanelConfiguration");
    EXPECT_TRUE(script.finished());
  }
  {
    ModalScript script(saveAs({}));
    pick("mnuPanelConfiguration");
    EXPECT_TRUE(script.finished());
  }
  EXPECT_EQ(opened, QStringList({QDir::homePath(), QDir(folder).absolutePath()}));
  EXPECT_EQ(filters, QStringList({"Prepared report (*.QRP)", "PDF document (*.pdf)",
                                  "RTF document (*.rtf)", "Excel spreadsheet (*.xlsx)"}));
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath("configuration.rtf")));
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
}

// The devices of a loop list in the order of their addresses, whatever order the panel file
// came to hold them in: added out of order, one moved to a new address, and addresses whose
// text order differs from their numeric order.
TEST_F(ReportCommands, TheConfigurationReportListsDevicesInAddressOrder) {
  TVexoPanel* panel = select("PANEL1");
  ASSERT_TRUE(panel);
  for (int address : {100, 11, 2, 12, 13})
    ASSERT_TRUE(panel->AddDevice(1, address, TDeviceModel::Drosk_PHS, true, 1)) << address;
  panel->MoveDevice(1, 12, 20);
  for (int address : {2, 11, 13, 20, 100}) {
    TPropDevice* device = panel->GetDeviceByAddr(1, address);
    ASSERT_TRUE(device) << address;
    device->setMessage_Line_1(QStringLiteral("ADDR-%1").arg(address, 3, 10, QLatin1Char('0')));
  }
  const QString text = reportText("mnuPanelConfiguration");
  qsizetype previous = -1;
  for (const char* line : {"ADDR-002", "ADDR-011", "ADDR-013", "ADDR-020", "ADDR-100"}) {
    const qsizetype at = text.indexOf(QLatin1String(line));
    ASSERT_GE(at, 0) << line;
    EXPECT_GT(at, previous) << line << " is listed before the address above it";
    previous = at;
  }
}

// A panel configured with fewer loops than its file still holds devices of (a file edited
// elsewhere, or kept from a panel of more loops): its configuration report prints the
// configured loop alone.
TEST_F(ReportCommands, APanelsReportsPrintOnlyTheLoopsItIsConfiguredWith) {
  shell.addPanel("LOOPS", TPanelType::Pelm1000);
  TVexoPanel* panel = select("LOOPS");
  ASSERT_TRUE(panel);
  panel->PropPanel()->SetPropValue("Number_of_Loops", "nl3");
  ASSERT_EQ(panel->NumOfLoop(), 3);
  for (int loop = 1; loop <= 3; ++loop) {
    ASSERT_TRUE(panel->AddDevice(loop, 5, TDeviceModel::Drosk_PHS, true, 1)) << loop;
    ASSERT_TRUE(panel->AddDevice(loop, 40, TDeviceModel::Drosk_MM1, true, 1)) << loop;
    for (int address : {5, 40})
      panel->GetDeviceByAddr(loop, address)
          ->setMessage_Line_1(QStringLiteral("LOOP%1-AT%2").arg(loop).arg(address));
  }
  ASSERT_TRUE(panel->SavePanel());
  select("PANEL1");
  // The file says one loop; its devices of loops 2 and 3 stay in it.
  const QString file = VexoFiles().PanelFileName("LOOPS");
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray xml = in.readAll();
  in.close();
  ASSERT_TRUE(xml.contains("NumberOfLoop=\"3\""));
  xml.replace("NumberOfLoop=\"3\"", "NumberOfLoop=\"1\"");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(xml);
  out.close();
  panel = select("LOOPS");
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->NumOfLoop(), 1);

  const QString text = reportText("mnuPanelConfiguration");
  EXPECT_TRUE(text.contains("LOOP1-AT5"));
  EXPECT_TRUE(text.contains("LOOP1-AT40"));
  EXPECT_FALSE(text.contains(QRegularExpression("LOOP[23]-"))) << text.toStdString();
}

TEST_F(ReportCommands, TheReleasingReportIsOfferedForAddressablePanelsOnly) {
  shell.addPanel("KORR", TPanelType::Korr502);
  QAction* rel = shell.window().Item("mnuReportREL");
  for (const auto& [caption, offered] : {std::pair{"KORR", false}, std::pair{"PANEL1", true},
                                         std::pair{"KORR", false}}) {
    select(caption);
    ASSERT_TRUE(shell.window().Panel()) << caption;
    EXPECT_EQ(rel->isVisible(), offered) << caption;
  }
  // Asked of a conventional panel all the same, it shows nothing and logs nothing.
  const QStringList before = activities();
  ModalScript none({});
  shell.window().ShowPanelRELReport();
  drainEvents();
  EXPECT_EQ(none.shown(), QStringList());
  EXPECT_EQ(activities(), before);
}

// A report hides the tool windows while its preview is up, the floating help and the
// event-notification window with the inspector, and gives each its place back afterwards.
TEST_F(ReportCommands, TheToolWindowsStepAsideForAReportAndComeBack) {
  shell.show();
  ASSERT_TRUE(select("PANEL1"));
  TFormZorvik& form = shell.window();
  form.ObjectInspector()->FloatHelp();
  QWidget* help = form.ObjectInspector()->FormWebHelp;
  QWidget* notification = form.EventNotification();
  auto* inspector = form.findChild<QDockWidget*>("dockProperties");
  notification->show();
  inspector->show();
  ASSERT_TRUE(help->isWindow() && help->isVisible() && notification->isVisible());
  QStringList shownDuring;
  int previews = 0;
  ModalScript script({[&](QDialog* dialog) {
    for (QWidget* window : {help, notification, static_cast<QWidget*>(inspector)})
      if (window->isVisible()) shownDuring << window->objectName();
    closePreview(previews)(dialog);
  }});
  pick("mnuReportSystemUser");
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(shownDuring, QStringList());
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(notification->isVisible());
  EXPECT_TRUE(inspector->isVisible());
}

TEST_F(ReportCommands, AProjectReportThatFailsIsShownAndNotLogged) {
  int previews = 0;
  {
    ModalScript script({closePreview(previews)});
    pick("mnuReportSystemProject");
    EXPECT_EQ(previews, 1) << shell.messages.shown.join('|').toStdString();
  }
  EXPECT_EQ(activities().first(), "Project Report: Road");

  // The report reads the project's file by its name and version: a version without a folder
  // has no file to read.
  shell.project().setVersion("09_09_09");
  shell.messages.shown.clear();
  const QStringList before = activities();
  {
    ModalScript script({closePreview(previews)});
    pick("mnuReportSystemProject");
    EXPECT_EQ(previews, 1);
  }
  ASSERT_EQ(shell.messages.shown.size(), 1);
  EXPECT_TRUE(shell.messages.shown[0].contains("09_09_09")) << shell.messages.shown[0].toStdString();
  EXPECT_EQ(FormWaiting(), nullptr);
  EXPECT_EQ(activities(), before);
}

// Against the panel simulator: the uploads the reports offer.
class SessionReports : public ReportCommands {
 protected:
  void SetUp() override {
    ReportCommands::SetUp();
    shell.addPanel("PANEL2", TPanelType::Pelm500);
    shell.addPanel("KORR", TPanelType::Korr502);
    port = simulator.listenTcp();
    ASSERT_NE(port, 0);
  }
  // Selects an addressable panel that calls the simulator.
  TVexoPanel* selectCalling(const QString& caption) {
    TVexoPanel* panel = select(caption);
    if (!panel) return nullptr;
    CallSimulatorOverTcp(*panel, port);
    panel->PropPanel()->setPassword("1234");
    simulator.panel.password = QByteArray::fromHex("21430000");
    return panel;
  }
  bool sessionIdle() {
    return waitUntil([&] {
      return !shell.window().SessionManager()->ChainInFlight() &&
             shell.window().findChild<QPushButton*>("btnConnect")->isEnabled();
    }, 20000);
  }
  // The first bytes of each request of a command that the panel received.
  QStringList payloads(quint8 command) {
    QStringList seen;
    for (const SimRequest& request : simulator.requests())
      if (request.command == command) seen << request.payload.left(1).toHex();
    return seen;
  }

  VexoSimulator simulator;
  quint16 port = 0;
};

TEST_F(SessionReports, UploadsAskTheirFiltersAndHistoryFollowsThePanelSelected) {
  ASSERT_TRUE(selectCalling("PANEL1"));
  // Filter dialogs and previews are closed as they open.
  ModalScript script({});
  struct Case {
    const char* item;
    quint8 command;
    const char* filter;
  };
  const Case cases[] = {
      {"mnuReportPanelDeviceStatus", 0x91, "03"},
      {"mnuReportDeviceSensitivity", 0x92, "00"},
  };
  for (const Case& c : cases) {
    simulator.panel.clearRequests();
    pick(c.item);
    ASSERT_TRUE(sessionIdle()) << c.item;
    ASSERT_FALSE(payloads(c.command).isEmpty())
        << c.item << shell.messages.shown.join('|').toStdString() << " requests "
        << simulator.requests().size();
    for (const QString& filter : payloads(c.command)) EXPECT_EQ(filter, c.filter) << c.item;
  }

  // A second History on another panel switches the one data object to that panel's file.
  shell.messages.answer = Prompt::No;
  pick("mnuReportPanelHistory");
  EXPECT_EQ(ReportsHistory().Filename(), VexoFiles().PanelHistoryFileName("PANEL1"));
  ASSERT_TRUE(selectCalling("PANEL2"));
  pick("mnuReportPanelHistory");
  EXPECT_EQ(ReportsHistory().Filename(), VexoFiles().PanelHistoryFileName("PANEL2"));
  EXPECT_EQ(ReportsHistory().VexoPanel(), shell.window().Panel());

  // On a Korr panel the history report is the conventional one: no upload is offered, and
  // the addressable reports are not on the menu.
  select("KORR");
  ASSERT_TRUE(shell.window().Panel());
  shell.messages.shown.clear();
  pick("mnuReportPanelHistory");
  EXPECT_EQ(shell.messages.shown, QStringList{"KORR history file not found!"});
  for (const char* item : {"mnuReportPanelWalkTest", "mnuReportDeviceSensitivity",
                           "mnuReportPanelDeviceStatus"})
    EXPECT_FALSE(shell.window().Item(item)->isVisible()) << item;
}

TEST_F(SessionReports, DifferenceReportReadsFirstWhenAsked) {
  ASSERT_TRUE(selectCalling("PANEL1"));
  int previews = 0;
  ModalScript script({closePreview(previews)});
  // Never read, and No: nothing happens.
  shell.messages.answer = Prompt::No;
  pick("mnuReportDifference");
  EXPECT_EQ(previews, 0);
  EXPECT_NE(shell.project().GetPanelInfo(0, 0, 0, "Status"), "Read");

  // Yes reads the panel, marks the panel read and previews the comparison.
  shell.messages.answer = Prompt::Yes;
  pick("mnuReportDifference");
  ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 30000))
      << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(shell.project().GetPanelInfo(0, 0, 0, "Status"), "Read");
  EXPECT_EQ(activities().first(), "Difference Report Road\\PANEL1");
  ASSERT_TRUE(sessionIdle());
}

}  // namespace
