// Every addressable report the program registers, on data that prints every kind of cell its
// pages hold (messages wrapped onto three lines among them), exported to PDF, RTF and XLSX:
// the word processor's page of the RTF and the spreadsheet hold the words the PDF prints, and
// every message stands whole on its own row of the sheet.

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>

#include "common/fixedfolder.h"
#include "documents/builtin/smalltemplates.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "reports/conventional/convdocuments.h"
#include "reports/exportreaders.h"
#include "foundation/cipher/stringcipher.h"
#include "reports/launch/reportregistry.h"
#include "reports/project/reportactivity.h"
#include "reports/project/reportproject.h"
#include "reports/project/reportuser.h"
#include "reports/vexodiff/vexodifffixture.h"

namespace {

// A QSet has no fixed order, so the words are sorted to keep failure messages the same from run to
// run. An empty set gives an empty string, which is what compareExports compares against.
QString sorted(QSet<QString> words) {
  QStringList list = words.values();
  list.sort();
  return list.join(' ');
}

// A message long enough to wrap onto three lines of its column, led by a tag of its own.
QString longMessage(const QString& tag) {
  // The tag must be a single word: compareExports takes everything before the first space as the
  // tag and finds the message's row by it.
  return tag + " Net Receiver Communication Trouble North Stair Lobby Beside The Riser Door";
}

// A record's message and the texts its row holds beside it.
struct Row {
  QString message;
  // Each text must equal a whole cell of the row, not just a part of one.
  QStringList beside;
};

// A report saved in the three formats, and the messages its rows hold.
struct Exported {
  QString kind, pdf, rtf, xlsx;
  std::vector<Row> rows;
};

Exported exportReport(ReportForm& report, const QString& kind, const QDir& folder,
                      const std::vector<Row>& rows) {
  // The kind is the base name of all three files, so reports exported to one folder need different
  // kinds. The rows are copied, which lets the caller clear its own list for the next report.
  Exported each{kind, folder.filePath(kind + ".pdf"), folder.filePath(kind + ".rtf"),
                folder.filePath(kind + ".xlsx"), rows};
  report.SavePdf(each.pdf);
  report.SaveRtf(each.rtf);
  report.SaveXlsx(each.xlsx);
  return each;
}

// Renders every RTF in one run of the word processor and holds each report's three exports
// against each other: the word processor's page prints the words the PDF prints and no other,
// the sheet no word the PDF does not print, and each message stands whole on one row of the
// sheet beside its record's values. Returns how many messages were met.
int compareExports(const std::vector<Exported>& exported, const QString& writerFolder) {
  EXPECT_TRUE(QDir().mkpath(writerFolder));
  QStringList rtfs;
  for (const Exported& each : exported) rtfs << each.rtf;
  const QStringList written = OfficePdfs(rtfs, writerFolder);
  int messagesMet = 0;
  // Results pair with reports by position. If fewer PDFs come back than RTFs went in, the last
  // reports go uncompared and their messages are missing from the returned count, which the
  // callers check.
  for (size_t i = 0; i < exported.size() && i < size_t(written.size()); ++i) {
    const Exported& each = exported[i];
    SCOPED_TRACE(each.kind.toStdString());
    const QSet<QString> printed = TextWords(PdfTextLines(each.pdf).join(' '));
    // Without this floor, three empty exports would agree with each other and pass.
    EXPECT_GT(printed.size(), 10);
    const QSet<QString> inWriter = TextWords(PdfTextLines(written[int(i)]).join(' '));
    const auto sheet = XlsxRows(each.xlsx);
    QSet<QString> inSheet;
    for (const auto& row : sheet)
      for (const SheetCell& cell : row) inSheet.unite(TextWords(cell.text));
    // subtract() changes the set it is called on, so each check works on a copy. Writer's page is
    // held to the PDF in both directions, the sheet in one only: a word the PDF prints but the
    // sheet lacks is not reported here.
    EXPECT_EQ(sorted(QSet<QString>(printed).subtract(inWriter)).toStdString(), "") << "lost in the RTF";
    EXPECT_EQ(sorted(QSet<QString>(inWriter).subtract(printed)).toStdString(), "") << "not in the PDF";
    EXPECT_EQ(sorted(QSet<QString>(inSheet).subtract(printed)).toStdString(), "") << "in the sheet only";

    for (const Row& row : each.rows) {
      const QString tag = row.message.section(' ', 0, 0);
      int found = -1;
      // The first row with a cell that begins with the tag wins. One tag can begin another, as
      // Unit1x1 begins Unit1x10, so the row of the shorter tag has to come first in the sheet.
      for (int r = 0; r < int(sheet.size()) && found < 0; ++r)
        for (const SheetCell& cell : sheet[size_t(r)])
          if (cell.text.startsWith(tag)) found = r;
      EXPECT_GE(found, 0) << tag.toStdString() << " is not in the sheet";
      if (found < 0) continue;
      // Line breaks inside a cell become single spaces and empty cells drop out, so a message
      // wrapped onto three lines compares equal to its one-line text.
      QStringList cells;
      for (const SheetCell& cell : sheet[size_t(found)])
        if (!cell.text.isEmpty()) cells << cell.text.simplified();
      const QString line = cells.join(' ');
      EXPECT_TRUE(line.contains(row.message)) << line.toStdString();
      for (const QString& beside : row.beside)
        EXPECT_TRUE(cells.contains(beside)) << beside.toStdString() << " not on " << line.toStdString();
      EXPECT_TRUE(printed.contains(tag)) << tag.toStdString() << " is not printed";
      // A row that was not found has already been skipped, so the count covers only messages
      // located in the sheet.
      ++messagesMet;
    }
  }
  return messagesMet;
}

class EveryReportExport : public VexoDiffTest {
 protected:
  // The default locale belongs to the whole process, so the destructor sets the C locale again for
  // the tests that follow.
  EveryReportExport() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~EveryReportExport() override { QLocale::setDefault(QLocale::c()); }

  // Each record is the finished attribute text of one element, so its values must already be
  // escaped for XML.
  QString writeData(const char* name, const char* root, const QStringList& records) {
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<%1>\n").arg(root);
    for (const QString& record : records) text += "  <Record " + record + "/>\n";
    text += QStringLiteral("</%1>\n").arg(root);
    return folder.write(name, text.toLatin1());
  }

  // Every device model of the catalogue on both panels, loop after loop, each device with a
  // message of its own; the actual panel's messages differ so that the difference report
  // prints both sides of every device.
  void fillPanels() {
    std::vector<TDefaultDevices::ListedDevice> listed;
    DefaultDevices->GetAllDetectors(listed);
    DefaultDevices->GetAllModules(listed);
    for (TVexoPanel* each : {&panel, &actual}) {
      // Both panels start at the same place and are offered the same models in the same order, so
      // a device of one is expected at the same loop and address on the other.
      int loop = 1, address = 1;
      for (const TDefaultDevices::ListedDevice& entry : listed) {
        TDeviceAddressing adding(*each, loop, 1, each->MaxDevicePerLoop());
        // A model that cannot be added is skipped, and the next one tries the same address.
        if (!adding.AddDevices(loop, address, entry.device->Model())) continue;
        // Adding one model may take several addresses, so the next free one is worked out from the
        // highest in use on the loop rather than by adding 1.
        for (const auto& [at, device] : each->LoopDevices(loop)) address = std::max(address, at + 1);
        // Leaves the last 30 addresses of a loop as room for a model that takes several: with a
        // limit of 100, address 71 moves on to address 1 of the next loop. Once loop 4 is full,
        // the remaining models are left out.
        if (address > each->MaxDevicePerLoop() - 30) ++loop, address = 1;
        if (loop > 4) break;
      }
    }
    for (int loop = 1; loop <= 4; ++loop)
      for (const auto& [at, device] : panel.LoopDevices(loop)) {
        device->setMessage_Line_1(QStringLiteral("Unit%1x%2 Net Receiver Trouble").arg(loop).arg(at));
        // The second panel may have nothing at this address; then only the first panel's device
        // gets a message.
        if (TPropDevice* other = actual.GetDeviceByAddr(loop, at))
          other->setMessage_Line_1(QStringLiteral("Other%1x%2 Riser").arg(loop).arg(at));
      }
  }

  // Shared between requests() and the test. A request adds its messages when it is called, so the
  // test clears the list before each call and exports the report before the next one.
  std::vector<Row> rows;

  // History and walk test records: every state, every status, a long message each.
  QStringList events() {
    const QStringList states = {"Alarm", "Pre Alarm", "Trouble", "Supervisory", "Monitor"};
    const QStringList statuses = {"Active", "Active Open", "Active Short", "Clear", "Normal"};
    QStringList records;
    for (int i = 0; i < states.size(); ++i) {
      const QString message = longMessage(QStringLiteral("Event%1").arg(i));
      // The first arg fills every %1, the next call fills %2 to %4 in one pass, and the last two
      // fill %5 and %6. For i = 1 that gives date 12/2/19, time 2:02:07 PM, message Event1, status
      // Active Open, state Pre Alarm, loop 2 and address 12.
      records << QStringLiteral("Date=\"12/%1/19\" Time=\"2:0%1:07 PM\" Message=\"%2\" Status=\"%3\" "
                                "State=\"%4\" Loop=\"%5\" Address=\"%6\"")
                     .arg(i + 1)
                     .arg(message, statuses[i], states[i])
                     .arg(i % 4 + 1)
                     .arg(i + 11);
      // The file holds 12-hour times and the sheet is expected to show 24-hour ones: 2:01:07 PM
      // becomes 14:01:07.
      rows.push_back({message, {QStringLiteral("14:0%1:07").arg(i + 1), states[i]}});
    }
    return records;
  }

  // The request of each kind, its data written; a kind with no data here fails the test.
  std::map<VexoReportKind, std::function<VexoReportRequest()>> requests() {
    // The functions built here run after requests() has returned, so they capture its local values
    // by copy and reach the fixture through this. No data file is written until one of them is
    // called.
    const auto onPanel = [this](VexoReportKind kind) {
      return [this, kind] {
        return VexoReportRequest{.kind = kind, .panel = &panel, .projectName = "Site A",
                                 .fileName = opened.file};
      };
    };
    const auto listed = [this](VexoReportKind kind, const char* name, const char* root,
                               std::function<QStringList()> records) {
      return [this, kind, name, root, records] {
        return VexoReportRequest{.kind = kind, .panel = &panel, .projectName = "Site A",
                                 .fileName = writeData(name, root, records()),
                                 .panelVersion = "4.2", .filterLabel = "All Events"};
      };
    };
    return {
        {VexoReportKind::History,
         listed(VexoReportKind::History, "Panel1.HST", "History", [this] { return events(); })},
        {VexoReportKind::WalkTest,
         listed(VexoReportKind::WalkTest, "Panel1.WAT", "History", [this] { return events(); })},
        {VexoReportKind::DeviceStatus,
         listed(VexoReportKind::DeviceStatus, "Panel1.ADS", "Status",
                [this] {
                  QStringList records;
                  int i = 0;
                  for (const char* state : {"Alarm", "Pre Alarm", "Supervisory", "Trouble",
                                            "Disable", "Monitor"}) {
                    const QString message = longMessage(QStringLiteral("Status%1").arg(i));
                    records << QStringLiteral("Loop=\"1\" Address=\"%1\" Message=\"%2\" State=\"%3\"")
                                   .arg(i + 1)
                                   .arg(message, state);
                    rows.push_back({message, {state}});
                    ++i;
                  }
                  return records;
                })},
        {VexoReportKind::Sensitivity,
         listed(VexoReportKind::Sensitivity, "Panel1.SEN", "Sensitivity",
                [this] {
                  QStringList records;
                  // A detector with a CO sensor, one without, a module: every kind of
                  // CO life cell.
                  const auto& devices = panel.LoopDevices(1);
                  // At most eight devices get a record, at their real addresses. Dirty runs from
                  // 70 to 77, a different value for each, so finding it beside the message shows
                  // that both come from the same record.
                  int i = 0;
                  for (const auto& [at, device] : devices) {
                    if (i == 8) break;
                    const QString message = longMessage(QStringLiteral("Sensor%1").arg(i));
                    records << QStringLiteral("Loop=\"1\" Address=\"%1\" Dirty=\"%2\" "
                                              "Sensitivity=\"Normal\" Message=\"%3\" "
                                              "COLifeTime=\"&gt;12\"")
                                   .arg(at)
                                   .arg(70 + i)
                                   .arg(message);
                    rows.push_back({message, {QString::number(70 + i)}});
                    ++i;
                  }
                  return records;
                })},
        {VexoReportKind::ProjectValidation,
         [this] {
           QString records;
           for (int i = 0; i < 3; ++i) {
             // The two copies join without a space, which makes a word such as DoorFinding0 in the
             // middle. The row is still found, because the text begins with Finding0.
             const QString message = longMessage(QStringLiteral("Finding%1").arg(i)).repeated(2);
             records += QStringLiteral("<Record ErrorType=\"%1\" Description=\"%2\"/>")
                            .arg(i + 1)
                            .arg(message);
             rows.push_back({message, {}});
           }
           folder.write("Panel1.VAL", ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                       "<ProjectValidation>" + records + "</ProjectValidation>\n")
                                          .toLatin1());
           return VexoReportRequest{.kind = VexoReportKind::ProjectValidation, .panel = &panel};
         }},
        {VexoReportKind::Panel,
         [this, onPanel] {
           // These are the messages fillPanels() set, so it has to run before this request. Only
           // devices on loop 1 are expected row by row; whatever else the report prints is covered
           // by the word comparison.
           for (const auto& [at, device] : panel.LoopDevices(1))
             rows.push_back({device->Message_Line_1(), {QString::number(at)}});
           return onPanel(VexoReportKind::Panel)();
         }},
        {VexoReportKind::REL, onPanel(VexoReportKind::REL)},
        {VexoReportKind::Dialer, onPanel(VexoReportKind::Dialer)},
        {VexoReportKind::PanelDiff,
         [this] {
           return VexoReportRequest{.kind = VexoReportKind::PanelDiff, .panel = &panel,
                                    .comparedPanel = &actual, .projectName = "Site A",
                                    .fileName = "Panel1"};
         }},
    };
  }
};

TEST_F(EveryReportExport, EveryReportsRtfAndSheetHoldWhatItsPdfPrintsEachMessageOnItsRow) {
  panel.PropPanel()->setFirmware_Version("4.2.1");
  fillPanels();
  // The panels are filled first, then saved, and only then edited in the saved file, since a later
  // save would write over the edits. The edits give the dialer report an account in use and events
  // reported to it.
  saveBoth();
  editSaved("//Event", "Account", "Account_1");
  editSaved("//Dialer/Accounts/Account[1]", "AccountCode", "1234");

  ReportRegistry registry;
  RegisterReports(registry);
  auto made = requests();
  std::vector<Exported> exported;
  // Going by the registry rather than by the map makes a newly registered kind fail here until it
  // has data. The size check after the loop catches the reverse, data made for a kind that is not
  // registered.
  for (const VexoReportKind kind : registry.vexoKinds()) {
    const QString name = VexoReportKindName(kind);
    SCOPED_TRACE(name.toStdString());
    const auto request = made.find(kind);
    ASSERT_NE(request, made.end()) << "no data made for the report";
    rows.clear();
    const std::unique_ptr<ReportForm> report = registry.vexo(kind)(request->second());
    ASSERT_TRUE(report);
    exported.push_back(exportReport(*report, name, QDir(home.file(".")), rows));
  }
  ASSERT_EQ(exported.size(), made.size());
  const int messagesMet = compareExports(exported, home.file("writer"));
  // History and walk test bring 5 messages each, device status 6, sensitivity up to 8 and
  // validation 3, which makes 27; the panel report adds one for each device on loop 1. The floor
  // fails the test if whole reports drop out of the comparison.
  EXPECT_GE(messagesMet, 25);
}

// The conventional panels' reports the program registers, and their history report, on a
// Brell and a Korr panel whose files differ from their saved copies; and the project, user
// and activity reports.
class EveryConventionalReportExport : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStartupFiles(TChannel::Harnel, 0);
    VexoFiles().SetPropProject(&folder_);
    // Each export prints the time it is made: one time for all of them.
    SetReportClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
  }
  // Runs before the fixture's members are destroyed, so the pointer to folder_ is withdrawn while
  // folder_ still exists. The report clock is global too and must not reach later tests.
  void TearDown() override {
    SetReportClock({});
    VexoFiles().SetPropProject(nullptr);
  }

  // Members are built in the order they are declared, so the temporary home is in place when
  // folder_ asks AppPath() for its path.
  TempHome home_;
  FixedFolder folder_{VexoFiles().AppPath()};
};

TEST_F(EveryConventionalReportExport, EveryReportsRtfAndSheetHoldWhatItsPdfPrints) {
  const std::vector<DocEdit> edits = {
      {"/Panel", "LCDMessage1", "Lumbra North Wing"},
      {"/Panel", "ACFailDelay", "3"},
      {"/Panel/IDCZones/IDCZone[3]", "IDCName", "Stair Lobby Riser"},
      {"/Panel/NACZones/NACZone[1]", "NACName", "Horns East"}};
  // Writes the plain document as Panel1.ORG and the edited one as Panel1.XML, so the four edits
  // are the differences the comparing reports have to show. Each call overwrites the files of the
  // panel before, which works because a report is exported before the next request is called.
  const auto panelFile = [&](TPanelType type) {
    WriteDataFile("Panel1.ORG", PanelDocument(type));
    return WriteDataFile("Panel1.XML", PanelDocument(type, edits));
  };
  const auto asking = [](const QString& file, int nac = 0, int idc = 0) {
    ConvReportRequest request;
    request.fileName = file;
    request.numNAC = nac;
    request.numIDC = idc;
    return request;
  };
  const std::map<ConvReportKind, std::function<ConvReportRequest()>> made = {
      {ConvReportKind::BrellPanel,
       [&] { return asking(panelFile(TPanelType::Brell1004)); }},
      {ConvReportKind::KorrPanel,
       [&] { return asking(panelFile(TPanelType::Korr1004)); }},
      {ConvReportKind::PanelStatus,
       [&] {
         return asking(WriteDataFile("Panel1.STA", NewPanelStatusDocument().toLatin1()), 4, 10);
       }},
      {ConvReportKind::BrellPanelDiff,
       [&] {
         // Called only for the files it writes; the request itself gives the bare name Panel1,
         // without folder or extension.
         panelFile(TPanelType::Brell1004);
         return asking("Panel1");
       }},
      {ConvReportKind::KorrPanelDiff,
       [&] {
         panelFile(TPanelType::Korr1004);
         return asking("Panel1");
       }},
  };

  ReportRegistry registry;
  RegisterReports(registry);
  const QDir folder(home_.file("."));
  std::vector<Exported> exported;
  for (const ConvReportKind kind : registry.convKinds()) {
    const QString name = ConvReportKindName(kind);
    SCOPED_TRACE(name.toStdString());
    const auto request = made.find(kind);
    ASSERT_NE(request, made.end()) << "no data made for the report";
    ConvReportRequest asked = request->second();
    asked.kind = kind;
    asked.projectName = "Site A";
    const std::unique_ptr<ReportForm> report = registry.conv(kind)(asked);
    ASSERT_TRUE(report);
    exported.push_back(exportReport(*report, name, folder, {}));
  }
  // Checked before the history and administrator's reports join the list, as those have no entry
  // in the map.
  ASSERT_EQ(exported.size(), made.size());

  QByteArray history = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<EventHistories>\n";
  std::vector<Row> rows;
  int n = 0;
  for (const char* state : {"Pre_Alarm", "Alarm", "Trouble", "Supervisory"}) {
    ++n;
    // The first arg fills every %1 and the second the %2, so the first record has date 12/01/26,
    // time 10:01, state Pre_Alarm and code Code_1.
    history += QString("  <EventHistory Date=\"12/0%1/26\" Time=\"10:0%1\" State=\"%2\" "
                       "Code=\"Code_%1\" ID=\"%1\" Success=\"Ok_%1\" Delivery=\"Acct_%1\"/>\n")
                   .arg(n)
                   .arg(state)
                   .toLatin1();
    // The date has no space in it, so it serves whole as the tag that finds the row; the time must
    // stand in a cell of its own on that row.
    rows.push_back({QString("12/0%1/26").arg(n), {QString("10:0%1").arg(n)}});
  }
  const std::unique_ptr<ReportForm> report = registry.convHistory()(
      {.projectName = "Site A",
       .historyFileName = WriteDataFile("Panel1.HST", history + "</EventHistories>\n"),
       .panelVersion = "3.21", .onStartReport = {}});
  exported.push_back(exportReport(*report, "ConvHistory", folder, rows));

  // The administrator's reports: the project's tree (a comment that wraps, a site of no
  // region), the users (a memo of projects) and the activity log.
  {
    TFormReportProject project;
    project.SetFileName(WriteDataFile(
        "Project.XML",
        "<Project Name=\"Alpha\" Version=\"2\" ContactName=\"Pat\" City=\"Springfield\" "
        "Comment=\"Main job\"><Region Name=\"North\" City=\"Northtown\"><Site Name=\"Depot\" "
        "City=\"Dockside\" Comment=\"Loading dock beside the north stair and the riser room\">"
        "<Panel Name=\"P1\" PanelType=\"Brell1004\" Status=\"\"/></Site></Region>"
        "<Region Name=\"\"><Site Name=\"Annex\"><Panel Name=\"P2\" PanelType=\"Korr1004\" "
        "Status=\"\"/></Site></Region></Project>"));
    exported.push_back(exportReport(project, "Project", folder, {}));
  }
  {
    const auto e = [](const char* text) { return EncryptString(QLatin1String(text)); };
    TFormReportUser users;
    // One arg call fills all seven marks in a single pass, so a percent sign in an encrypted text
    // is not taken for another mark. The user's own fields are stored encrypted, the ids and
    // project names plain.
    users.SetFileName(WriteDataFile(
        "Users.XML",
        QString("<Users NextID=\"2\"><User id=\"1\" UserName=\"%1\" LastName=\"%2\" "
                "FirstName=\"%3\" Phone=\"%4\" EMail=\"%5\" ChangePassword=\"%6\" "
                "Authority=\"%7\"><UserProjs><UserProj Name=\"Alpha\"/><UserProj Name=\"Beta\"/>"
                "</UserProjs></User></Users>")
            .arg(e("jdoe"), e("Doe"), e("Jane"), e("555-0100"), e("jane@example.org"), e("Yes"),
                 e("Power_User"))
            .toLatin1()));
    exported.push_back(exportReport(users, "Users", folder, {}));
  }
  {
    TFormReportActivity activity;
    activity.SetFileName(WriteDataFile(
        "Activity.XML",
        "<Activities><Activity Date=\"12/01/2026\" Time=\"10:00:00\" UserName=\"admin\" "
        "Action=\"Log On\"/><Activity Date=\"12/02/2026\" Time=\"11:00:00\" UserName=\"pat\" "
        "Action=\"User Report\"/></Activities>"));
    // Only the first activity is checked as a row; the second counts in the word comparison alone.
    exported.push_back(exportReport(activity, "Activity", folder,
                                    {{"12/01/2026", {"10:00:00", "admin", "Log On"}}}));
  }

  // Four history records and one activity make 5. The other reports pass no rows, so only their
  // words are compared.
  EXPECT_EQ(compareExports(exported, home_.file("writer")), n + 1);
}

}  // namespace
