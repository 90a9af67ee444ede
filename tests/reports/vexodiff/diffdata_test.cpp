/*
 * Checks the data behind the panel difference report, which compares the project's panel (`panel`,
 * the expected side) with the one read from the hardware (`actual`). A test changes one or both
 * panels, has them saved and prepares the comparison, which writes device documents (.ADV, .EDV)
 * and user key documents (.AUK, .EUK) into the project folder. The results are then read as
 * datasets chosen by DiffSet and DiffSide, where identical entries have been left out. Tests that
 * edit a saved file must save first, then edit, then prepare. Two helpers serve the round trip
 * that writes devices as records, reads them back and expects no difference.
 */
#include <gmock/gmock.h>

#include <QFile>

#include "comm/session/vexopanelrecordcodec.h"
#include "common/channelscope.h"
#include "common/errortext.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/properties/vexo/defaultdevices.h"
#include "vexodifffixture.h"

namespace {

TEST_F(VexoDiffTest, DeviceDocumentsHoldTheActualPanelsLoopsAndEveryAddressOnBothSides) {
  // The expected panel still has a loop 3, used below, so finding two loops in both documents
  // shows that the actual panel's number decides.
  actual.PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
  ASSERT_NE(panel.AddDevice(1, 3, TDeviceModel::Drosk_PS, true, 1), nullptr);  // expected only
  addBoth(1, 7, TDeviceModel::Drosk_PS);
  addBoth(2, 5, TDeviceModel::Drosk_MM1);
  ASSERT_NE(panel.AddDevice(3, 1, TDeviceModel::Drosk_PS, true, 1), nullptr);  // loop 3
  // A stale document of an earlier run is replaced, not extended.
  folder.write("Panel1.ADV", "<?xml version=\"1.0\"?><Loops><Loop Num=\"9\"/></Loops>");
  prepare();

  const int addresses = actual.MaxDevicePerLoop();
  // Without this guard a panel with no addresses would let the size checks below compare 0 with 0
  // and pass.
  ASSERT_GT(addresses, 0);
  for (const char* file : {"Panel1.ADV", "Panel1.EDV"}) {
    const pugi::xml_document document = load(folder.path(file));
    const pugi::xpath_node_set loops = document.select_nodes("/Loops/Loop");
    ASSERT_EQ(loops.size(), 2u) << file;
    for (size_t i = 0; i < loops.size(); ++i) {
      EXPECT_EQ(loops[i].node().attribute("Num").as_int(), int(i) + 1);
      // Every address has its element, with or without a device: three devices or none, the number
      // is the same.
      EXPECT_EQ(loops[i].node().select_nodes("Devices/Device").size(), size_t(addresses));
    }
  }
  const pugi::xml_document actualDocument = load(folder.path("Panel1.ADV"));
  const pugi::xml_document expectedDocument = load(folder.path("Panel1.EDV"));
  const pugi::xml_node none =
      actualDocument.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='3']").node();
  QStringList attributes;
  for (const pugi::xml_attribute& attribute : none.attributes()) attributes << attribute.name();
  // An address without a device carries these two attributes and no settings, while the other side
  // describes the detector it has there.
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
  // If a module has 6 notifications, 5 are expected here.
  EXPECT_EQ(moduleEvents, actual.GetDeviceByAddr(2, 5)->Event_Notification_Count() - 1);
  const pugi::xml_node detector =
      actualDocument.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='7']").node();
  EXPECT_EQ(int(detector.select_nodes("Events/Event").size()),
            actual.GetDeviceByAddr(1, 7)->Event_Notification_Count());
  // The detector settings are written for detectors only.
  EXPECT_TRUE(detector.attribute("Sensitivity"));
  EXPECT_FALSE(actualDocument.select_node("//Device[@Address='5']").node().attribute("Sensitivity"));
}

// Writes every device of `project` as its configuration record and reads each back into
// `read` as a read makes devices of them; the devices written.
int writeAndReadBack(TVexoPanel& project, TVexoPanel& read) {
  VexoPanelRecordCodec codec;
  const int version = project.PropPanel()->Database_Version().toInt();
  // `counter` is the position of an address within its module, from 1, and is handed to AddDevice
  // as such; `devices` counts what was made.
  int counter = 0, devices = 0;
  read.ReadRecords().StartConfigurationRead(version);
  for (int loop = 1; loop <= project.GetNumOfLoop(); ++loop)
    for (const auto& [at, device] : project.LoopDevices(loop)) {
      const QByteArray record = codec.DeviceRecord(project, *device, version);
      // The address and model come from the record, not from the project's device, so a wrong
      // encoding of either shows up as a difference later.
      const DeviceRecordHeader header = codec.ReadDeviceRecord(read, record);
      ++counter;
      TPropDevice* made = read.AddDevice(loop, header.address,
                                         static_cast<TDeviceModel>(header.model), true, counter);
      EXPECT_NE(made, nullptr) << loop << "/" << header.address;
      if (!made) continue;
      // The device must exist before its settings can be loaded, and its model is needed to make
      // it; hence the header is read first and the whole record afterwards.
      codec.LoadDeviceRecord(read, *made, record);
      // For a module of two addresses the counter goes 1, 2 and then back to 0, so the next device
      // starts at 1 again; a device of one address resets it at once.
      if (counter >= DefaultDevices->GetModelNumAddress(header.model)) counter = 0;
      ++devices;
    }
  // The records arrive one address at a time, so the addresses of a module can be linked to its
  // first one only when all of them are there.
  read.MatchDualAddressDevices();
  return devices;
}

// The devices the comparison finds different, one line each: loop, address, model and the
// fields whose values differ (project / read).
QStringList differingDevices(VexoDiffData& data) {
  QStringList differing;
  Dataset* loops = data.set(DiffSet::Loops, DiffSide::Expected);
  Dataset* readLoops = data.set(DiffSet::Loops, DiffSide::Actual);
  // Both sides step together, and the device sets are fetched anew for each loop.
  for (loops->first(), readLoops->first(); !loops->eof() && !readLoops->eof();
       loops->next(), readLoops->next()) {
    Dataset* rows = data.set(DiffSet::Devices, DiffSide::Expected);
    Dataset* readRows = data.set(DiffSet::Devices, DiffSide::Actual);
    // The longer side sets the count, so a surplus device is listed too: with 3 rows against 2,
    // the third is paired with the other side's last.
    for (int d = 0; d < std::max(rows->recordCount(), readRows->recordCount()); ++d) {
      QStringList fields;
      const Record device = rows->record(std::min(d, rows->recordCount() - 1));
      const Record readDevice = readRows->record(std::min(d, readRows->recordCount() - 1));
      // Nested fields are skipped, as they hold datasets of their own and no text to compare.
      for (const FieldDef& field : rows->fieldDefs().fields)
        if (field.type != FieldType::Nested && device.text(field.name) != readDevice.text(field.name))
          fields << field.name + " " + device.text(field.name) + " / " + readDevice.text(field.name);
      // The line is added even when no field differs, because a device left in these sets is
      // itself a difference.
      differing << QString("loop %1 address %2 %3: %4")
                       .arg(loops->text("Num"), device.text("Address"), device.text("Model"),
                            fields.join("; "));
    }
  }
  // The walk above stops at the shorter side, so loops beyond it would go unnoticed without this
  // check. The expected side is compared with itself here and adds nothing.
  for (DiffSide side : {DiffSide::Expected, DiffSide::Actual})
    if (Dataset* sideLoops = data.set(DiffSet::Loops, side); sideLoops->recordCount() != loops->recordCount())
      differing << "loops differ in number";
  return differing;
}

// Every addressable model with every device model its program's catalogue offers, added as
// the loop form adds them (a module of several addresses with its further addresses linked to
// its first), written to the panel as their records and read back as a read makes devices of
// them: both sides compare equal, device by device (an operation the project held as an
// internal name once made a false difference).
TEST_F(VexoDiffTest, EveryModelWithEveryDeviceModelWrittenAndReadBackComparesEqual) {
  // The programs' panels (the Add Panel menus of the product channels).
  const struct {
    TChannel channel;
    std::vector<TPanelType> types;
  } programs[] = {
      {TChannel::Vexo_Tarn, {TPanelType::Tarn64, TPanelType::Tarn254, TPanelType::Tarn1000}},
      {TChannel::Vexo_Mavro, {TPanelType::Pelm64, TPanelType::Pelm500, TPanelType::Pelm1000}},
      {TChannel::Vexo_Yorl, {TPanelType::Olvar1, TPanelType::Olvar2, TPanelType::Olvar4}},
      {TChannel::Vexo_Fennic, {TPanelType::Quarn64, TPanelType::Quarn250}},
  };
  // DefaultDevices is shared by the whole process and is read by writeAndReadBack too. Each
  // program's own catalogue takes its place for its turn, and this pointer is put back after the
  // last.
  TDefaultDevices* const processCatalogue = DefaultDevices;
  int models = 0;
  for (const auto& program : programs) {
    // The channel is set before the catalogue and the panels are made, and being declared first it
    // is given up after they are destroyed.
    ChannelScope scope(program.channel);
    TPropDeviceFactory factory;
    TDefaultDevices catalogue(nullptr, factory);
    catalogue.SetChannel(program.channel);
    catalogue.Initialize();
    DefaultDevices = &catalogue;
    std::vector<TDefaultDevices::ListedDevice> listed;
    catalogue.GetAllDetectors(listed);
    catalogue.GetAllModules(listed);
    ASSERT_GT(listed.size(), 5u);
    for (const TPanelType type : program.types) {
      SCOPED_TRACE(enumToStr(type).toStdString());
      // The two panels share a folder, so they need different file names. The next panel type uses
      // the same two names again.
      OpenedPanel project{folder, type, QStringLiteral("Round.XML")};
      OpenedPanel read{folder, type, QStringLiteral("Round.ACT")};
      for (TVexoPanel* panel : {project.panel.get(), read.panel.get()}) {
        // Both sides get one version, as the records are written and read with the project's.
        panel->PropPanel()->setDatabase_Version("15");
        if (!panel->PropPanel()->IsHidden("Number_of_Loops"))
          panel->PropPanel()->setNumber_of_Loops(FourLoopPanel ? TNumLoop::nl4 : TNumLoop::nl2);
      }
      // The models one after the other, loop by loop, as long as the loops have room.
      QStringList refused;
      // Loop and address carry over from one model to the next, so each starts where the last one
      // ended.
      int loop = 1, address = 1, added = 0;
      const int last = project.panel->MaxDevicePerLoop();
      for (const TDefaultDevices::ListedDevice& entry : listed) {
        for (; loop <= project.panel->GetNumOfLoop(); ++loop, address = 1) {
          TDeviceAddressing adding(*project.panel, loop, 1, last);
          // Comparing the number of refusals before and after tells whether this attempt was
          // refused or the loop was simply full.
          const qsizetype before = refused.size();
          adding.OnMessage = [&](const QString& text) { refused << entry.text + ": " + text; };
          // A full loop fails the first condition without asking for a device, and the search
          // moves to address 1 of the next loop.
          if (address <= last && adding.AddDevices(loop, address, entry.device->Model())) {
            ++added;
            // The next free address follows the highest one in use: after a module at 7 and 8 it
            // is 9.
            for (const auto& [at, device] : project.panel->LoopDevices(loop))
              address = std::max(address, at + 1);
            break;
          }
          // A model the panel takes nowhere is left; one that found no room goes on.
          if (refused.size() > before && !refused.back().contains("address")) break;
        }
      }
      // A lower bound that allows for refused models: with 40 models and 100 addresses a loop, at
      // least 25 must have been added.
      const int expected = std::min<int>(int(listed.size()), last / 4);
      EXPECT_GE(added, expected) << refused.join('\n').toStdString();
      // `added` counts models while the helper counts addresses, so modules of several addresses
      // make the result larger.
      EXPECT_GE(writeAndReadBack(*project.panel, *read.panel), added);
      // The comparison works on the saved files, so both panels are saved before it is prepared.
      project.panel->SavePanel();
      read.panel->SavePanel();
      VexoDiffData data(project.panel.get());
      data.SetActualPanel(read.panel.get());
      data.Prepare("Round");
      const QStringList differing = differingDevices(data);
      EXPECT_EQ(differing, QStringList()) << differing.join('\n').toStdString();
      ++models;
    }
  }
  DefaultDevices = processCatalogue;
  // 3 + 3 + 3 + 2 panel types; the count shows that none was skipped.
  EXPECT_EQ(models, 11);
}

TEST_F(VexoDiffTest, ADeviceUserKeyCountsAsADifferenceBeforeDatabaseFourteenOnly) {
  addBoth(1, 4, TDeviceModel::Drosk_PS);
  addBoth(2, 9, TDeviceModel::Drosk_MM1);
  // This is the one difference between the sides. Loop 2 is identical and must not appear for any
  // version.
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
    // The loop appears on the expected side as well, although the key was set on the actual panel:
    // a difference keeps both halves of the pair.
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
  // GetCorrelation counts from 0, so 3 is group 4. Its three inputs bring the expected 10 down to
  // 3, which equals the actual count and leaves no difference.
  panel.GetCorrelation(3)->setActivation_Count(10);
  actual.GetCorrelation(3)->setActivation_Count(3);
  panel.GetCorrelation(4)->setActivation_Count(10);  // group 5 has no inputs
  actual.GetCorrelation(4)->setActivation_Count(3);
  const auto data = prepare();
  EXPECT_EQ(numbers(data->actual(DiffSet::Correlations), "Number").filter("4").size(), 0);
  const QStringList kept = numbers(data->actual(DiffSet::Correlations), "Number");
  ASSERT_EQ(kept.size(), 1) << kept.join(',').toStdString();
  EXPECT_EQ(kept[0].toInt(), 5);
  // A group that is kept shows the stored count of 10.
  EXPECT_EQ(data->expected(DiffSet::Correlations)->text("ActivationCount"), "10");
}

TEST_F(VexoDiffTest, UserKeysAreComparedThroughFreshDocumentsSortedKeyByKey) {
  saveBoth();
  // The first key names group 4 on the actual side and 7 on the expected side; the second
  // names 9 on the actual side only, after 12 named by both.
  EditSavedFile(actualOpened.file, "//UserKeys/UserKey[1]", "CorrelationGroups", "8");
  // The value is a hexadecimal mask with group 1 in the lowest bit: 8 is group 4, 40 is group 7,
  // 800 is group 12 and 900 is groups 9 and 12.
  EditSavedFile(opened.file, "//UserKeys/UserKey[1]", "CorrelationGroups", "40");
  EditSavedFile(actualOpened.file, "//UserKeys/UserKey[2]", "CorrelationGroups", "900");
  EditSavedFile(opened.file, "//UserKeys/UserKey[2]", "CorrelationGroups", "800");
  folder.write("Panel1.AUK", "<?xml version=\"1.0\"?><UserKeys><UserKey Id=\"stale\"/></UserKeys>");
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  data.Prepare("Panel1");

  Dataset* actualKeys = data.actual(DiffSet::KeyDocuments);
  Dataset* expectedKeys = data.expected(DiffSet::KeyDocuments);
  // Just the two edited keys remain; the unedited ones are equal and drop out.
  ASSERT_EQ(actualKeys->recordCount(), 2);
  ASSERT_EQ(expectedKeys->recordCount(), 2);
  // Both sides list the groups named by either; `exist` is 1 where the side itself names the
  // group. Key 2 also shows that the order is numeric, since as text "12" would come before "9".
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
    // Record numbers count from 0. The key is selected before its entries are fetched, as they
    // belong to the current key.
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
  // XPath positions count from 1, so this is the third setting.
  EditSavedFile(actualOpened.file, "//IPSettings/IPSetting[3]/IPDialer", "HelloTime", "31");
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  data.Prepare("Panel1");
  Dataset* settings = data.actual(DiffSet::IPSettings);
  ASSERT_EQ(settings->recordCount(), 1);
  // The ID is the position in the saved file: the one setting left is still 3, not 1.
  EXPECT_EQ(settings->text("ID"), "3");
  EXPECT_EQ(data.expected(DiffSet::IPSettings)->text("ID"), "3");
}

TEST_F(VexoDiffTest, AnUnreadableActualDocumentStopsBeforeAnyWorkFileIsWritten) {
  saveBoth();
  // Written after saveBoth, which would otherwise replace it with a valid document.
  folder.write("Panel1.ACT", "this is no panel document");
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  EXPECT_THAT(errorText([&] { data.Prepare("Panel1"); }).toStdString(),
              ::testing::HasSubstr("Panel1.ACT"));
  // The actual document is read before anything is written, so a failure leaves no half-made set
  // of work files.
  for (const char* file : {"Panel1.ADV", "Panel1.EDV", "Panel1.AUK", "Panel1.EUK"})
    EXPECT_FALSE(QFile::exists(folder.path(file))) << file;
}

TEST_F(VexoDiffTest, ADatabaseVersionThatIsNoNumberStopsThePreparation) {
  // The version is set before saving so that the saved files carry it as well.
  setDatabaseVersion("0.0.0");
  saveBoth();
  VexoDiffData data(&panel);
  data.SetActualPanel(&actual);
  EXPECT_EQ(errorText([&] { data.Prepare("Panel1"); }), "'0.0.0' is not a valid integer value");
}

TEST_F(VexoDiffTest, WithoutThePanelReadFromTheHardwareThereIsNothingToCompare) {
  saveBoth();
  VexoDiffData data(&panel);
  // SetActualPanel is left out on purpose. The message quotes the name handed to Prepare.
  EXPECT_EQ(errorText([&] { data.Prepare("Panel1"); }),
            "No panel read from the hardware to compare with \"Panel1\"");
}

}  // namespace
