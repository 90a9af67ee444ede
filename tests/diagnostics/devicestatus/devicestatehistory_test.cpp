/*
 * Checks how the device state history chooses its lookups, creates its file and records device
 * snapshots. SetUp makes the fixture's panel the current one of the main window;
 * LoadDeviceStateLookups takes that panel's database version to pick the state lookup, and
 * RecordDeviceSnapshot adds to the document that DeviceStatusHistoryFile has bound. Lookups, bound
 * file and main window are shared by the whole program, so the fixture clears them after each
 * test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/devicestatus/devicestatehistory.h"
#include "documents/builtin/builtinfiles.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/common/globals.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// Every description of a lookup, in key order: tells two lookup tables apart.
QString descriptions(Dataset& lookup) {
  QString all;
  for (lookup.first(); !lookup.eof(); lookup.next()) all += lookup.text("Description") + '|';
  return all;
}

// Reads a fresh copy of the named table, keyed by bit position so that its rows come in the order
// of the loaded lookup; the joined texts are compared as one string.
QString descriptionsOf(const char* name) {
  Dataset lookup = OpenLookupTable(name);
  lookup.setKeyField("BitPosition");
  return descriptions(lookup);
}

// The device status history of a four-loop panel selected in the main window, with the
// built-in lookups in the data folder.
class DeviceStateHistory : public VexoDevicePanel {
 protected:
  void SetUp() override {
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    DiagnosticsMainWindow().CurrentPanel = [this] { return &panel; };
  }
  void TearDown() override {
    FreeDeviceStateHistory();
    // The callback set in SetUp holds a pointer to this fixture, so it must go before the fixture
    // does.
    DiagnosticsMainWindow() = {};
  }
  void atVersion(const QString& version) { panel.PropPanel()->setDatabase_Version(version); }
  QString dsh() const { return folder.path("Panel1.DSH"); }
  TPropDevice* device(int address, TDeviceModel model, const QString& serial) {
    TPropDevice* d = panel.AddDevice(1, address, model, true, 1);
    d->setSerial_Number(serial);
    return d;
  }
};

TEST_F(DeviceStateHistory, TheStateLookupFollowsTheSelectedPanelsVersionTheTroubleLookupsStay) {
  // Versions 18 and 19 take the four-loop table; 17, an empty version and one that is no number
  // take the other. The cases alternate between the tables, so a lookup left over from the case
  // before would show.
  const struct {
    const char* version;
    const char* lookup;
  } cases[] = {{"17", "DeviceStateBits_Lookup"},
               {"18", "DeviceStateBits_4Loop_Lookup"},
               {"", "DeviceStateBits_Lookup"},
               {"abc", "DeviceStateBits_Lookup"},
               {"19", "DeviceStateBits_4Loop_Lookup"}};
  Dataset* sensorTrouble = nullptr;
  for (const auto& one : cases) {
    atVersion(one.version);
    LoadDeviceStateLookups(dsh());
    TDeviceStateLookups& lookups = DeviceStateLookups();
    ASSERT_NE(lookups.cdsDeviceStateBits_Lookup, nullptr);
    EXPECT_EQ(descriptions(*lookups.cdsDeviceStateBits_Lookup), descriptionsOf(one.lookup))
        << one.version;
    // Remembers the table of the first load; the later loads must keep that very object, not an
    // equal copy.
    if (!sensorTrouble) sensorTrouble = lookups.cdsInternalSensorTroubleBits_Lookup.get();
    EXPECT_EQ(lookups.cdsInternalSensorTroubleBits_Lookup.get(), sensorTrouble) << one.version;
    ASSERT_NE(lookups.cdsInternalModuleTroubleBits_Lookup, nullptr);
  }
  ASSERT_NE(sensorTrouble, nullptr);
  EXPECT_TRUE(DeviceStateLookups().cdsInternalSensorTroubleBits_Lookup->findKey(0));
}

TEST_F(DeviceStateHistory, AMissingFileIsCreatedEmptyAnExistingOneIsLeftAlone) {
  LoadDeviceStateLookups(dsh());
  QFile made(dsh());
  ASSERT_TRUE(made.open(QIODevice::ReadOnly));
  EXPECT_TRUE(made.readAll().contains("<DeviceStatusHistory"));
  made.close();

  QFile other(folder.path("Other.DSH"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  // The text is no history document, so a load that rewrote the file would show at once.
  other.write("kept as it is");
  other.close();
  LoadDeviceStateLookups(other.fileName());
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(), "kept as it is");
}

TEST_F(DeviceStateHistory, RecordingKeepsOneEntryPerSerialWithItsCommentsAndAppendsSamples) {
  LoadDeviceStateLookups(dsh());
  DeviceStatusHistoryFile().SetFileName(dsh());
  TPropDevice* detector = device(3, TDeviceModel::Drosk_PS, "2100000003");
  TPropDevice* module = device(7, TDeviceModel::Drosk_MM1, "2100000007");
  detector->setDirty(12);
  // With all 32 bits set the sample must read 4294967295; a signed conversion would give -1.
  detector->setState_Bits(0xFFFFFFFFu);
  detector->setResponse_Current(19);
  detector->setCoLifeTime(400);
  detector->setMessage_Line_1("Lobby");

  RecordDeviceSnapshot(*detector, 1);
  RecordDeviceSnapshot(*module, 1);
  const auto history = DeviceStatusHistoryFile().Bound();
  ASSERT_EQ(history.Count(), 2);
  auto entry = FindDeviceStatusEntry(history, "2100000003");
  ASSERT_FALSE(entry.isNull());
  EXPECT_EQ(entry.Get_Comments(), "Add comments here");
  EXPECT_EQ(entry.Get_M1(), "Lobby");
  EXPECT_EQ(entry.Get_Loop(), "1");
  EXPECT_EQ(entry.Get_Device(), "3");
  EXPECT_EQ(entry.Get_IsSensor(), "True");
  EXPECT_EQ(entry.Get_IsModule(), "False");
  // A sensor has a real value here, while a module has the placeholder "_", as checked further
  // down.
  EXPECT_NE(entry.Get_S(), "_");
  EXPECT_FALSE(entry.Get_Model().isEmpty());
  const auto sample = entry.Get_Value(0);
  EXPECT_EQ(sample.Get_D(), "12");
  EXPECT_EQ(sample.Get_SB(), "4294967295");
  EXPECT_EQ(sample.Get_Q(), "50");
  EXPECT_EQ(sample.Get_L(), "400");
  bool isNumber = false;
  sample.Get_DT().toDouble(&isNumber);
  EXPECT_TRUE(isNumber) << sample.Get_DT().toStdString();

  // The user's comment survives the next refresh; the entry takes the device's new texts.
  entry.Set_Comments("checked on site");
  detector->setMessage_Line_1("Hall");
  RecordDeviceSnapshot(*detector, 1);
  RecordDeviceSnapshot(*module, 1);
  ASSERT_EQ(history.Count(), 2);
  // The handle found after the first recording sees the second sample too, so recording extended
  // that entry and did not replace it.
  EXPECT_EQ(entry.Count(), 2);
  EXPECT_EQ(entry.Get_Comments(), "checked on site");
  EXPECT_EQ(entry.Get_M1(), "Hall");
  const auto moduleEntry = FindDeviceStatusEntry(history, "2100000007");
  EXPECT_EQ(moduleEntry.Get_S(), "_");
  EXPECT_EQ(moduleEntry.Get_IsModule(), "True");
  EXPECT_EQ(moduleEntry.Count(), 2);

  // Serials match exactly: letter case counts, the first match wins, also when recording.
  EXPECT_TRUE(FindDeviceStatusEntry(history, "2100000003 ").isNull());
  // The two recorded devices hold indexes 0 and 1, so "abc" gets index 2 and the two "ABC" entries
  // get 3 and 4.
  history.Add().Set_Serial("abc");
  history.Add().Set_Serial("ABC");
  history.Add().Set_Serial("ABC");
  EXPECT_EQ(FindDeviceStatusEntry(history, "ABC"), history.Get_DeviceStatus(3));
  module->setSerial_Number("ABC");
  // One recorder used twice puts both samples into index 3, the first exact match. The duplicate
  // at 4 and the lower-case entry at 2 stay empty, and no sixth entry appears.
  TDeviceSnapshotRecorder recorder;
  recorder.Record(*module, 1);
  recorder.Record(*module, 1);
  EXPECT_EQ(history.Get_DeviceStatus(3).Count(), 2);
  EXPECT_EQ(history.Get_DeviceStatus(4).Count(), 0);
  EXPECT_EQ(history.Get_DeviceStatus(2).Get_Serial(), "abc");
  EXPECT_EQ(history.Get_DeviceStatus(2).Count(), 0);
  EXPECT_EQ(history.Count(), 5);
}

TEST_F(DeviceStateHistory, QualityIsTheResponseCurrentOver38Rounded) {
  // 1 / 38 is 2.6 percent and rounds to 3; 57 / 38 gives 150, so the result is not capped at 100.
  const struct {
    int current, quality;
  } cases[] = {{19, 50}, {1, 3}, {0, 0}, {38, 100}, {57, 150}};
  for (const auto& one : cases) EXPECT_EQ(ResponseQuality(one.current), one.quality) << one.current;
}

TEST_F(DeviceStateHistory, AnUnreadableHistoryBindsNothingAndRecordingThenRaises) {
  DeviceStatusHistoryFile().SetFileName(dsh());
  QFile bad(folder.path("Bad.DSH"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("<DeviceStatusHistory><DeviceStatus");
  bad.close();
  // The failed call also drops the earlier binding to Panel1.DSH, so a later recording raises and
  // does not go to the wrong file.
  EXPECT_THROW(DeviceStatusHistoryFile().SetFileName(bad.fileName()), QuenbyError);
  EXPECT_FALSE(DeviceStatusHistoryFile().IsBound());
  TPropDevice* detector = device(3, TDeviceModel::Drosk_PS, "2100000003");
  EXPECT_THROW(RecordDeviceSnapshot(*detector, 1), QuenbyError);
  EXPECT_THROW(DeviceStatusHistoryFile().Save(), QuenbyError);
}

}  // namespace
