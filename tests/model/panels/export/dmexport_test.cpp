// The dialer-events file of an addressable panel, read from its saved document: golden files
// in both separators, the account filter, the codes, the states, the system-event rules with
// their held rows, the quoting, and the targets it refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <pugixml.hpp>

#include "common/frenchmodule.h"
#include "common/ordinaryuser.h"
#include "common/temphome.h"
#include "documents/transforms/transformtexts.h"
#include "foundation/files/savestring.h"
#include "model/panels/export/dmexport.h"
#include "model/panels/panelfakes.h"
#include "model/panels/savedfile.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

QByteArray readFile(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class DialerEventsExport : public ::testing::Test {
 protected:
  DialerEventsExport() {
    EXPECT_TRUE(SaveStringToFile(VexoFiles().VexoPanelTransformFile(),
                                 VexoPanelTransformDocument().toLatin1()));
    panel.PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    exporter.SetVexoPanel(&panel);
    exporter.SetPanelFileName(opened.file);
  }

  TPropDevice* addDevice(int loop, int address, TDeviceModel model) {
    TPropDevice* device = panel.AddDevice(loop, address, model, true, 1);
    EXPECT_TRUE(device) << loop << "/" << address;
    return device;
  }

  // Saves the panel; every event of the file then reports to no IP account, so that each
  // test names the events it exports.
  void saveSilenced() {
    panel.SavePanel();
    edit("//Event", "IPAccount", "0");
  }

  // Sets an attribute of every element the XPath selects in the saved file.
  void edit(const char* xpath, const char* attribute, const char* value) {
    EditSavedFile(opened.file, xpath, attribute, value);
  }
  // The events of system event `id` named `name` report to the accounts of `bits`.
  void reportSystemEvent(int id, const char* name, const char* bits) {
    const std::string xpath =
        "/VexoPanel/SystemEvents/SystemEvent[@ID='" + std::to_string(id) +
        "']/Events/Event[@Name='" + name + "']";
    edit(xpath.c_str(), "IPAccount", bits);
  }

  // The file exported for the accounts, as Latin-1 text.
  QByteArray exportBytes(const QString& accounts) {
    const QString file = home.file("out.CSV");
    EXPECT_TRUE(exporter.ExportToCSV(file, accounts)) << exporter.LastError().toStdString();
    return readFile(file);
  }
  // Its lines without the header.
  QStringList rows(const QString& accounts) {
    QStringList lines = QString::fromLatin1(exportBytes(accounts)).split("\r\n");
    EXPECT_EQ(lines.takeLast(), "");  // the last line ends with CR LF too
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
  }

  TempHome home;
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened{folder, TPanelType::Olvar4};
  TVexoPanel& panel = *opened.panel;
  TdmExport exporter;
};

// A panel of two loops with a detector, a monitor module and a control module, a zone and a
// correlation group, and the system events that show the ID rules; written in English (",")
// and in French (";"), each compared whole with its golden file.
TEST_F(DialerEventsExport, GoldenFilesInBothSeparators) {
  TPropDevice* detector = addDevice(2, 5, TDeviceModel::Drosk_PHS);
  detector->setMessage_Line_1("LOBBY, EAST");
  detector->setMessage_Line_2("Say \"hi\"");
  addDevice(1, 3, TDeviceModel::Drosk_MM1);
  addDevice(1, 7, TDeviceModel::Drosk_CR);
  saveSilenced();
  edit("/VexoPanel/Devices/Loops/Loop/*/*/Events/Event", "IPAccount", "160");
  edit("/VexoPanel/Zones/Zone[@Number='1']", "ZoneName", "Stair;well");
  edit("/VexoPanel/Zones/Zone[@Number='1']/Events/Event[@Name='Active']", "IPAccount", "32");
  edit("/VexoPanel/Correlations/Correlation[@Number='1']", "Description",
       "Correlation Pump, North");
  edit("/VexoPanel/Correlations/Correlation[@Number='1']/Events/Event", "IPAccount", "128");
  // The hidden group 200 is no group of the user's.
  edit("/VexoPanel/Correlations/Correlation[@Number='200']/Events/Event", "IPAccount", "255");
  edit("/VexoPanel", "DatabaseVersion", "19");
  for (int id : {1005, 2001, 2005, 3023, 3029, 12001, 14001}) reportSystemEvent(id, "Active", "160");
  edit("/VexoPanel/SystemEvents/SystemEvent[@ID='3023']/Events/Event", "CID", "111");

  const QString golden = QStringLiteral(QUENBY_FIXTURES "/export/dialerevents_%1.csv");
  const QByteArray english = exportBytes("1,3");
  EXPECT_EQ(english, readFile(golden.arg("en")));
  EXPECT_TRUE(english.startsWith(
      "Contact ID Event Code,Label,Description,Glimmaro State,Group/Partition ID,"
      "Group/Partition Label,Zone/User ID,Zone/User Label,Language Code\r\n"));

  FrenchModule french(home);
  ASSERT_TRUE(french.ready());
  french.switchTo();
  EXPECT_EQ(TdmExport::FieldSeparator(CurrentLanguage()), ";");
  const QByteArray semicolons = exportBytes("1,3");
  french.switchBack();
  EXPECT_EQ(semicolons, readFile(golden.arg("fr")));
  // Both files hold the same rows.
  EXPECT_EQ(semicolons.count("\r\n"), english.count("\r\n"));
}

// The accounts a row reports to against the accounts asked for: bit 7 is account 1.
TEST_F(DialerEventsExport, TheAccountFilterMatchesAnyAccountAskedFor) {
  saveSilenced();
  const struct {
    const char* bits;
    const char* accounts;
    bool written;
  } cases[] = {
      {"160", "1,3", true},  // accounts 1 and 3
      {"64", "1,3", false},  // account 2
      {"0", "1,3", false},   // none reports nowhere
      {"0", "1,2,3,4,5,6,7,8", false},
      {"1", "8", true},
      {"1", "7", false},
      {"288", "3", true},  // only the low byte counts: 32
      {"256", "1,2,3,4,5,6,7,8", false},
      {"255", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bits) + " for " + c.accounts);
    reportSystemEvent(3001, "Active", c.bits);
    EXPECT_EQ(rows(c.accounts).size(), c.written ? 1 : 0);
  }
}

TEST_F(DialerEventsExport, DeviceCodesAndLabelsCarryLoopAndAddress) {
  TPropDevice* detector = addDevice(2, 5, TDeviceModel::Drosk_PHS);
  detector->setMessage_Line_1("A");
  detector->setMessage_Line_2("B");
  saveSilenced();
  edit("//Detector[@Address='5']/Events/Event[@Name='Active']", "CID", "110");
  edit("//Detector[@Address='5']/Events/Event[@Name='Active']", "IPAccount", "128");
  EXPECT_EQ(rows("1"),
            QStringList{"111002005,Detector 005 A B Active, ,Alarm,02,Group,005, ,en-US"});
}

// The state of a device row: an Active or Active3 event by the defaults of the device's
// type, other events by their name; a device whose Active or Active3 reports trouble writes
// no Trouble row after it.
TEST_F(DialerEventsExport, DeviceStatesFollowTheTypeDefaults) {
  const struct {
    TDeviceModel model;
    TDeviceTypes type;
    QStringList states;  // of Active, Alarm Verify, Disable, Maintenance Alert, Pre Alarm,
                         // Test, Trouble, Active3 in document order
  } cases[] = {
      {TDeviceModel::Drosk_PHS, TDeviceTypes::dtSmoke,
       {"Alarm", "Monitor", "Trouble", "Monitor", "Monitor", "Monitor", "Trouble", "Trouble"}},
      // Second element: CO alarm.
      {TDeviceModel::Drosk_PHS, TDeviceTypes::dtSmokeHeat_CO_Alarm,
       {"Alarm", "Monitor", "Trouble", "Monitor", "Monitor", "Monitor", "Trouble", "Alarm"}},
      {TDeviceModel::Drosk_PHS, TDeviceTypes::dtSmoke_CO_Supv_Latching,
       {"Alarm", "Monitor", "Trouble", "Monitor", "Monitor", "Monitor", "Trouble", "Supervisory"}},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtSupervisory_Latching,
       {"Supervisory", "Monitor", "Trouble", "Monitor", "Monitor", "Monitor", "Trouble", "Trouble"}},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtMonitor,
       {"Monitor", "Monitor", "Trouble", "Monitor", "Monitor", "Monitor", "Trouble", "Trouble"}},
      // Types without a code of their own report trouble as Active: no Trouble row.
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtNone,
       {"Trouble", "Monitor", "Trouble", "Monitor", "Monitor", "Monitor", "Trouble"}},
      // A remote-control code is in no list: Trouble, with its Trouble row.
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtRemote_Reset,
       {"Trouble", "Monitor", "Trouble", "Monitor", "Monitor", "Monitor", "Trouble", "Trouble"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    panel.DeleteAllDevices();
    TPropDevice* device = addDevice(1, 9, c.model);
    device->setDevice_Type(c.type);
    ASSERT_EQ(device->Device_Type(), c.type);
    saveSilenced();
    edit("/VexoPanel/Devices/Loops/Loop/*/*/Events/Event", "IPAccount", "255");
    QStringList states;
    for (const QString& line : rows("1")) states << line.section(',', 3, 3);
    EXPECT_EQ(states, c.states);
  }
}

// An Active3 state is worked out from the type's defaults; the panel keeps its own setting.
TEST_F(DialerEventsExport, AnExportLeavesThePanelAndItsDocumentUnchanged) {
  TPropDevice* device = addDevice(1, 9, TDeviceModel::Drosk_PHS);
  device->setDevice_Type(TDeviceTypes::dtSmokeHeat_CO_Alarm);
  TPropNotification* active3 = device->GetEventNotification(8);
  ASSERT_TRUE(active3);
  active3->setCID("999");
  saveSilenced();
  edit("/VexoPanel/Devices/Loops/Loop/*/*/Events/Event", "IPAccount", "255");
  const QByteArray before = readFile(opened.file);
  EXPECT_EQ(rows("1").size(), 8);
  EXPECT_EQ(readFile(opened.file), before);
  EXPECT_EQ(active3->CID(), "999");
}

// System events, zones and correlation groups: the label puts the kind in front unless the
// name starts with it; an Active row's state follows its own code, any other by its name.
TEST_F(DialerEventsExport, RelationRowsLabelStateAndNumbers) {
  saveSilenced();
  edit("/VexoPanel/Zones/Zone[@Number='12']/Events/Event", "IPAccount", "128");
  edit("/VexoPanel/Zones/Zone[@Number='12']", "ZoneName", "Lobby");
  edit("/VexoPanel/Correlations/Correlation[@Number='7']/Events/Event", "IPAccount", "128");
  edit("/VexoPanel/Correlations/Correlation[@Number='7']/Events/Event", "Name", "Active");
  edit("/VexoPanel/Correlations/Correlation[@Number='7']/Events/Event", "CID", "200");
  reportSystemEvent(3001, "Active", "128");
  edit("/VexoPanel/SystemEvents/SystemEvent[@ID='3001']/Events/Event", "CID", "162");
  reportSystemEvent(3003, "Active", "128");
  EXPECT_EQ(rows("1"), QStringList({
                           // A CO alarm code is no state of a system event: Trouble.
                           "116200000,System Event System Startup Active, ,Trouble,00,Group,"
                           "000, ,en-US",
                           // Nor is a reset's.
                           "130500000,System Event Reset Active, ,Trouble,00,Group,000, ,en-US",
                           "111000012,Zone Lobby Active, ,Alarm,00,Group,012, ,en-US",
                           "137300012,Zone Lobby Trouble, ,Trouble,00,Group,012, ,en-US",
                           "157000012,Zone Lobby Disable, ,Trouble,00,Group,012, ,en-US",
                           "111800012,Zone Lobby Pre Alarm, ,Monitor,00,Group,012, ,en-US",
                           "111800012,Zone Lobby Alarm Verify, ,Monitor,00,Group,012, ,en-US",
                           "139300012,Zone Lobby Maintenance Alert, ,Monitor,00,Group,012, ,en-US",
                           "161400012,Zone Lobby Test, ,Monitor,00,Group,012, ,en-US",
                           "120000007,Correlation 7 Active, ,Supervisory,00,Group,007, ,en-US",
                       }));
}

// Every system event named "S" + its ID and reporting to account 1, with the loops and the
// database version given; the IDs of the rows exported, in file order.
class SystemEventRules : public DialerEventsExport {
 protected:
  void prepare(const char* loops, const char* version) {
    saveSilenced();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(opened.file.toLocal8Bit().constData()));
    for (const pugi::xpath_node& node : document.select_nodes("//SystemEvent")) {
      pugi::xml_node event = node.node();
      event.attribute("Name").set_value(
          (std::string("S") + event.attribute("ID").value()).c_str());
      for (pugi::xml_node each : event.child("Events").children("Event"))
        each.attribute("IPAccount").set_value("128");
    }
    document.document_element().attribute("NumberOfLoop").set_value(loops);
    document.document_element().attribute("DatabaseVersion").set_value(version);
    ASSERT_TRUE(document.save_file(opened.file.toLocal8Bit().constData(), "",
                                   pugi::format_raw, pugi::encoding_latin1));
  }
  // "1005 Active" for each system event row.
  QStringList exported() {
    QStringList ids;
    for (const QString& line : rows("1")) {
      const QString label = line.section(',', 1, 1);
      if (label.startsWith("System Event S")) ids << label.mid(14);
    }
    return ids;
  }
  static bool has(const QStringList& ids, int first, int last) {
    for (int id = first; id <= last; ++id)
      if (!ids.filter(QRegularExpression(QStringLiteral("^%1 ").arg(id))).isEmpty()) return true;
    return false;
  }
};

TEST_F(SystemEventRules, LoopsAndDatabaseVersionDecideTheRanges) {
  const struct {
    const char* loops;
    const char* version;
    bool loop2, loop3, loop4, event3029, events14;
  } cases[] = {
      {"1", "19", false, false, false, true, true},
      {"2", "19", true, false, false, true, true},
      {"3", "19", true, true, false, true, true},
      {"4", "20", true, true, true, true, true},
      {"4", "17", true, true, true, false, false},
      {"4", "18", true, true, true, false, true},
      // A version that is no number counts as new enough.
      {"4", "0.0.0", true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.loops) + " loops, version " + c.version);
    prepare(c.loops, c.version);
    QStringList ids = exported();
    EXPECT_EQ(has(ids, 2001, 2010), c.loop2);
    EXPECT_EQ(has(ids, 2005, 2005), c.loop2);
    EXPECT_EQ(has(ids, 12001, 12010), c.loop3);
    EXPECT_EQ(has(ids, 12005, 12005), c.loop3);
    EXPECT_EQ(has(ids, 13001, 13010), c.loop4);
    EXPECT_EQ(has(ids, 13005, 13005), c.loop4);
    EXPECT_EQ(has(ids, 3029, 3029), c.event3029);
    EXPECT_EQ(has(ids, 14001, 14004), c.events14);
    EXPECT_TRUE(has(ids, 1005, 1005));
    EXPECT_TRUE(has(ids, 3001, 3028));
    EXPECT_EQ(ids.removeDuplicates(), 0);
  }
}

// The held rows (1005, 2005, 12005, 13005) go out once, before the first 3023 row whose code
// starts otherwise, and otherwise at the end of the system events.
TEST_F(SystemEventRules, HeldRowsGoOutOnce) {
  prepare("4", "20");
  // Two 3023 rows: each held row is still written once.
  edit("/VexoPanel/SystemEvents/SystemEvent[@ID='3023']/Events/Event", "CID", "111");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(opened.file.toLocal8Bit().constData()));
  pugi::xml_node events =
      document.select_node("/VexoPanel/SystemEvents/SystemEvent[@ID='3023']/Events").node();
  events.append_copy(events.first_child()).attribute("Name").set_value("Again");
  ASSERT_TRUE(document.save_file(opened.file.toLocal8Bit().constData(), "", pugi::format_raw,
                                 pugi::encoding_latin1));
  QStringList ids = exported();
  const int common = int(ids.indexOf("3023 Active"));
  ASSERT_GE(common, 4);
  // A later event of a held system event takes its slot: only its row is written.
  EXPECT_EQ(ids.mid(common - 4, 6),
            QStringList({"1005 Disable", "2005 Disable", "12005 Disable", "13005 Disable",
                         "3023 Active", "3023 Again"}));
  EXPECT_EQ(ids.removeDuplicates(), 0);
  EXPECT_FALSE(ids.contains("1005 Active"));

  // No 3023 row for these accounts: the held rows end the system events.
  edit("/VexoPanel/SystemEvents/SystemEvent[@ID='3023']/Events/Event", "IPAccount", "64");
  ids = exported();
  EXPECT_FALSE(ids.contains("3023 Active"));
  EXPECT_EQ(ids.mid(ids.size() - 4), QStringList({"1005 Disable", "2005 Disable",
                                                   "12005 Disable", "13005 Disable"}));
}

TEST_F(SystemEventRules, AHeldRowWithTheCodeOf3023WaitsForTheEnd) {
  prepare("1", "20");
  reportSystemEvent(1005, "Disable", "0");
  // 1005 and 3023 both report 110: the held row does not go before 3023.
  const QStringList ids = exported();
  ASSERT_TRUE(ids.contains("3023 Active"));
  EXPECT_EQ(ids.last(), "1005 Active");
  EXPECT_EQ(ids.count("1005 Active"), 1);
}

// The file is replaced whole; a target that cannot be opened for writing stays as it was.
TEST_F(DialerEventsExport, TargetsThatCannotBeWrittenAreLeftAlone) {
  saveSilenced();
  reportSystemEvent(3001, "Active", "128");
  const QString file = home.file("out.CSV");
  ASSERT_EQ(rows("1").size(), 1);

  // An older, longer file is replaced, not written over.
  ASSERT_TRUE(SaveStringToFile(file, QByteArray(5000, 'x')));
  ASSERT_TRUE(exporter.ExportToCSV(file, "1"));
  EXPECT_FALSE(readFile(file).contains('x'));

  // A folder of that name, a missing folder.
  const QString folderTarget = home.file("folder.CSV");
  ASSERT_TRUE(QDir().mkpath(folderTarget));
  EXPECT_FALSE(exporter.ExportToCSV(folderTarget, "1"));
  EXPECT_FALSE(exporter.LastError().isEmpty());
  EXPECT_TRUE(QFileInfo(folderTarget).isDir());
  EXPECT_FALSE(exporter.ExportToCSV(home.file("missing/out.CSV"), "1"));
  EXPECT_FALSE(QFile::exists(home.file("missing")));

  // A read-only file.
  ASSERT_TRUE(SaveStringToFile(file, "kept"));
  QFile::setPermissions(file, QFile::ReadOwner);
  const int refused = asOrdinaryUser(home.path(), [&] { return exporter.SaveAsCSV(file) ? 0 : 1; });
  if (refused == kNoOrdinaryUser) GTEST_SKIP() << "root cannot become an ordinary user here";
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(readFile(file), "kept");
}

// A panel document that cannot be read is no export.
TEST_F(DialerEventsExport, AnUnreadableDocumentWritesNothing) {
  exporter.SetPanelFileName(home.file("none.XML"));
  EXPECT_FALSE(exporter.ExportToCSV(home.file("out.CSV"), "1"));
  EXPECT_FALSE(exporter.LastError().isEmpty());
  EXPECT_FALSE(QFile::exists(home.file("out.CSV")));
}

}  // namespace
