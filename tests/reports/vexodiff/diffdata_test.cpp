#include <gmock/gmock.h>

#include <QFile>

#include "comm/session/vexopanelrecordcodec.h"
#include "common/errortext.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/properties/vexo/defaultdevices.h"
#include "vexodifffixture.h"

namespace {

TEST_F(VexoDiffTest, DeviceDocumentsHoldTheActualPanelsLoopsAndEveryAddressOnBothSides) {
  actual.PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
  ASSERT_NE(panel.AddDevice(1, 3, TDeviceModel::Drosk_PS, true, 1), nullptr);  // expected only
  addBoth(1, 7, TDeviceModel::Drosk_PS);
  addBoth(2, 5, TDeviceModel::Drosk_MM1);
  ASSERT_NE(panel.AddDevice(3, 1, TDeviceModel::Drosk_PS, true, 1), nullptr);  // loop 3
  // A stale document of an earlier run is replaced, not extended.
  folder.write("Panel1.ADV", "<?xml version=\"1.0\"?><Loops><Loop Num=\"9\"/></Loops>");
  prepare();

  const int addresses = actual.MaxDevicePerLoop();
  ASSERT_GT(addresses, 0);
  for (const char* file : {"Panel1.ADV", "Panel1.EDV"}) {
    const pugi::xml_document document = load(folder.path(file));
    const pugi::xpath_node_set loops = document.select_nodes("/Loops/Loop");
    ASSERT_EQ(loops.size(), 2u) << file;
    for (size_t i = 0; i < loops.size(); ++i) {
      EXPECT_EQ(loops[i].node().attribute("Num").as_int(), int(i) + 1);
      EXPECT_EQ(loops[i].node().select_nodes("Devices/Device").size(), size_t(addresses));
    }
  }
  const pugi::xml_document actualDocument = load(folder.path("Panel1.ADV"));
  const pugi::xml_document expectedDocument = load(folder.path("Panel1.EDV"));
  const pugi::xml_node none =
      actualDocument.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='3']").node();
  QStringList attributes;
  for (const pugi::xml_attribute& attribute : none.attributes()) attributes << attribute.name();
  EXPECT_EQ(attributes, QStringList({"Address", "Kind"}));
  EXPECT_STREQ(none.attribute("Kind").value(), "None");
  EXPECT_TRUE(none.child("Events").first_child().empty());
  EXPECT_STREQ(expectedDocument.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='3']")
                   .node()
                   .attribute("Kind")
                   .value(),
               "Detector");

  // A module leaves out its last notification; a detector writes all of its own.
  const int moduleEvents =
      actualDocument.select_nodes("/Loops/Loop[@Num='2']/Devices/Device[@Address='5']/Events/Event")
          .size();
  EXPECT_STREQ(actualDocument.select_node("/Loops/Loop[@Num='2']/Devices/Device[@Address='5']")
                   .node()
                   .attribute("Kind")
                   .value(),
               "Module");
  EXPECT_EQ(moduleEvents, actual.GetDeviceByAddr(2, 5)->Event_Notification_Count() - 1);
  const pugi::xml_node detector =
      actualDocument.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='7']").node();
  EXPECT_EQ(int(detector.select_nodes("Events/Event").size()),
            actual.GetDeviceByAddr(1, 7)->Event_Notification_Count());
  // The detector settings are written for detectors only.
  EXPECT_TRUE(detector.attribute("Sensitivity"));
  EXPECT_FALSE(actualDocument.select_node("//Device[@Address='5']").node().attribute("Sensitivity"));
}

// Every device model of the catalogue, added as the loop form adds it (a module of several
// addresses with its further addresses linked to its first), written to the panel as its
// records and read back as a read makes devices of them: both sides compare equal, device by
// device (an operation the project holds as an internal name once made a false difference).
TEST_F(VexoDiffTest, EveryDeviceModelWrittenAndReadBackComparesEqual) {
  std::vector<TDefaultDevices::ListedDevice> listed;
  DefaultDevices->GetAllDetectors(listed);
  DefaultDevices->GetAllModules(listed);
  ASSERT_GT(listed.size(), 10u);
  QStringList refused;
  int loop = 1, address = 1, added = 0;
  for (const TDefaultDevices::ListedDevice& entry : listed) {
    const TDeviceModel model = entry.device->Model();
    const int width = std::max(1, entry.device->NumberAddresses()) + 1;
    if (address + width > panel.MaxDevicePerLoop()) ++loop, address = 1;
    ASSERT_LE(loop, 4);
    TDeviceAddressing adding(panel, loop, 1, panel.MaxDevicePerLoop());
    adding.OnMessage = [&](const QString& text) { refused << entry.text + ": " + text; };
    if (adding.AddDevices(loop, address, model)) ++added;
    address += width + 18;  // room for a multi-point module's block
  }
  EXPECT_GT(added, 10) << refused.join('\n').toStdString();

  // The write and the read, record by record, in the loops' address order.
  VexoPanelRecordCodec codec;
  const int version = panel.PropPanel()->Database_Version().toInt();
  int counter = 0, devices = 0;
  actual.ReadRecords().StartConfigurationRead(version);
  for (int l = 1; l <= 4; ++l)
    for (const auto& [at, device] : panel.LoopDevices(l)) {
      const QByteArray record = codec.DeviceRecord(panel, *device, version);
      const DeviceRecordHeader header = codec.ReadDeviceRecord(actual, record);
      ++counter;
      TPropDevice* read = actual.AddDevice(l, header.address, static_cast<TDeviceModel>(header.model),
                                           true, counter);
      ASSERT_NE(read, nullptr) << l << "/" << header.address;
      codec.LoadDeviceRecord(actual, *read, record);
      if (counter >= DefaultDevices->GetModelNumAddress(header.model)) counter = 0;
      ++devices;
    }
  ASSERT_GT(devices, added);
  actual.MatchDualAddressDevices();

  const auto data = prepare();
  QStringList differing;
  for (DiffSide side : {DiffSide::Expected, DiffSide::Actual}) {
    Dataset* loops = data->set(DiffSet::Loops, side);
    for (loops->first(); !loops->eof(); loops->next()) {
      Dataset* rows = data->set(DiffSet::Devices, side);
      for (int d = 0; rows && d < rows->recordCount(); ++d) {
        const Record device = rows->record(d);
        differing << QString("%1 loop %2 address %3 %4 %5 operation %6")
                         .arg(side == DiffSide::Expected ? "project" : "read",
                              loops->text("Num"), device.text("Address"), device.text("Model"),
                              device.text("DeviceType"), device.text("Operation"));
      }
    }
  }
  EXPECT_EQ(differing, QStringList()) << differing.join('\n').toStdString();
}

TEST_F(VexoDiffTest, ADeviceUserKeyCountsAsADifferenceBeforeDatabaseFourteenOnly) {
  addBoth(1, 4, TDeviceModel::Drosk_PS);
  addBoth(2, 9, TDeviceModel::Drosk_MM1);
  actual.GetDeviceByAddr(1, 4)->setUser_Key(1);
  struct Case {
    const char* version;
    QStringList loops;
  } cases[] = {{"14", {}}, {"15", {}}, {"13", {"1"}}};
  for (const Case& c : cases) {
    setDatabaseVersion(c.version);
    const auto data = prepare();
    // Identical loops leave nothing on either side.
    EXPECT_EQ(numbers(data->actual(DiffSet::Loops), "Num"), c.loops) << c.version;
    EXPECT_EQ(numbers(data->expected(DiffSet::Loops), "Num"), c.loops) << c.version;
    if (!c.loops.isEmpty()) {
      EXPECT_EQ(numbers(data->actual(DiffSet::Devices), "Address"), QStringList({"4"}));
    }
  }
}

TEST_F(VexoDiffTest, AnExpectedActivationCountAboveTheGroupsInputsComparesAsTheInputCount) {
  setDatabaseVersion("14");
  for (int address : {1, 2, 3}) {
    ASSERT_NE(panel.AddDevice(1, address, TDeviceModel::Drosk_PS, true, 1), nullptr);
    panel.GetDeviceByAddr(1, address)->setCorrelation_IN1("8");  // group 4
  }
  panel.GetCorrelation(3)->setActivation_Count(10);
  actual.GetCorrelation(3)->setActivation_Count(3);
  panel.GetCorrelation(4)->setActivation_Count(10);  // group 5 has no inputs
  actual.GetCorrelation(4)->setActivation_Count(3);
  const auto data = prepare();
  EXPECT_EQ(numbers(data->actual(DiffSet::Correlations), "Number").filter("4").size(), 0);
  const QStringList kept = numbers(data->actual(DiffSet::Correlations), "Number");
  ASSERT_EQ(kept.size(), 1) << kept.join(',').toStdString();
  EXPECT_EQ(kept[0].toInt(), 5);
  EXPECT_EQ(data->expected(DiffSet::Correlations)->text("ActivationCount"), "10");
}

TEST_F(VexoDiffTest, UserKeysAreComparedThroughFreshDocumentsSortedKeyByKey) {
  saveBoth();
  // The first key names group 4 on the actual side and 7 on the expected side; the second
  // names 9 on the actual side only, after 12 named by both.
  EditSavedFile(actualOpened.file, "//UserKeys/UserKey[1]", "CorrelationGroups", "8");
  EditSavedFile(opened.file, "//UserKeys/UserKey[1]", "CorrelationGroups", "40");
  EditSavedFile(actualOpened.file, "//UserKeys/UserKey[2]", "CorrelationGroups", "900");
  EditSavedFile(opened.file, "//UserKeys/UserKey[2]", "CorrelationGroups", "800");
  folder.write("Panel1.AUK", "<?xml version=\"1.0\"?><UserKeys><UserKey Id=\"stale\"/></UserKeys>");
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  data.Prepare("Panel1");

  Dataset* actualKeys = data.actual(DiffSet::KeyDocuments);
  Dataset* expectedKeys = data.expected(DiffSet::KeyDocuments);
  ASSERT_EQ(actualKeys->recordCount(), 2);
  ASSERT_EQ(expectedKeys->recordCount(), 2);
  struct Want {
    DiffSide side;
    int key;
    QStringList entries;  // number/option/exist in reading order
  } wants[] = {
      {DiffSide::Actual, 0, {"4/2/1", "7/2/0"}},
      {DiffSide::Expected, 0, {"4/2/0", "7/2/1"}},
      {DiffSide::Actual, 1, {"9/2/1", "12/2/1"}},
      {DiffSide::Expected, 1, {"9/2/0", "12/2/1"}},
  };
  for (const Want& want : wants) {
    Dataset* keys = data.set(DiffSet::KeyDocuments, want.side);
    keys->setRecNo(want.key);
    Dataset* entries = data.set(DiffSet::KeyEntries, want.side);
    QStringList got;
    for (entries->first(); !entries->eof(); entries->next())
      got << entries->text("number") + "/" + entries->text("option") + "/" +
                 entries->text("exist");
    EXPECT_EQ(got, want.entries) << int(want.side) << " key " << want.key;
  }
  EXPECT_FALSE(folder.read("Panel1.AUK").contains("stale"));
}

TEST_F(VexoDiffTest, IdenticalUserKeysLeaveEmptyDocuments) {
  const auto data = prepare();
  EXPECT_EQ(data->actual(DiffSet::KeyDocuments)->recordCount(), 0);
  EXPECT_EQ(data->expected(DiffSet::KeyDocuments)->recordCount(), 0);
  EXPECT_TRUE(load(folder.path("Panel1.EUK")).select_nodes("/UserKeys/*").empty());
}

TEST_F(VexoDiffTest, IPSettingsAreNumberedByPosition) {
  saveBoth();
  EditSavedFile(actualOpened.file, "//IPSettings/IPSetting[3]/IPDialer", "HelloTime", "31");
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  data.Prepare("Panel1");
  Dataset* settings = data.actual(DiffSet::IPSettings);
  ASSERT_EQ(settings->recordCount(), 1);
  EXPECT_EQ(settings->text("ID"), "3");
  EXPECT_EQ(data.expected(DiffSet::IPSettings)->text("ID"), "3");
}

TEST_F(VexoDiffTest, AnUnreadableActualDocumentStopsBeforeAnyWorkFileIsWritten) {
  saveBoth();
  folder.write("Panel1.ACT", "this is no panel document");
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  EXPECT_THAT(errorText([&] { data.Prepare("Panel1"); }).toStdString(),
              ::testing::HasSubstr("Panel1.ACT"));
  for (const char* file : {"Panel1.ADV", "Panel1.EDV", "Panel1.AUK", "Panel1.EUK"})
    EXPECT_FALSE(QFile::exists(folder.path(file))) << file;
}

TEST_F(VexoDiffTest, ADatabaseVersionThatIsNoNumberStopsThePreparation) {
  setDatabaseVersion("0.0.0");
  saveBoth();
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  EXPECT_EQ(errorText([&] { data.Prepare("Panel1"); }), "'0.0.0' is not a valid integer value");
}

TEST_F(VexoDiffTest, WithoutThePanelReadFromTheHardwareThereIsNothingToCompare) {
  saveBoth();
  VexoDiffData data(&panel);
  EXPECT_EQ(errorText([&] { data.Prepare("Panel1"); }),
            "No panel read from the hardware to compare with \"Panel1\"");
}

}  // namespace
