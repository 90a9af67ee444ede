/*
 * Checks the texts, counts and graph points behind the device status and device history lists,
 * without a window. The first tests start from live devices: DeviceFaultRow makes a row from a
 * device and one state bit, and BuildDeviceFaults gathers the rows of the selected loops, counts
 * them and records the listed devices in the history file. The later tests write history entries
 * by hand with addEntry and addSample and read them back as lists, details and trouble rows. The
 * wording comes from shared lookups, in which some tests delete a row, so the fixture loads them
 * again for each test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/devicestatus/devicestatehistory.h"
#include "diagnostics/devicestatus/devicestatusrows.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdevice.h"

using devicestatushistorydoc::TXMLDeviceStatusType;

namespace {

// A four-loop panel selected in the main window, its device status history bound and the
// built-in device-state lookups loaded.
class DeviceStatusRows : public VexoDevicePanel {
 protected:
  void SetUp() override {
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    DiagnosticsMainWindow().CurrentPanel = [this] { return &panel; };
    // Must follow the line that sets the current panel, whose database version decides which state
    // lookup is loaded.
    LoadDeviceStateLookups(dsh());
    DeviceStatusHistoryFile().SetFileName(dsh());
  }
  void TearDown() override {
    FreeDeviceStateHistory();
    DiagnosticsMainWindow() = {};
  }
  QString dsh() const { return folder.path("Panel1.DSH"); }
  TPropDevice* device(int loop, int address, TDeviceModel model, quint32 stateBits = 0) {
    TPropDevice* d = panel.AddDevice(loop, address, model, true, 1);
    // The serial is the loop followed by the address in three digits: loop 1, address 4 gives
    // "1004". The tests below look entries up by it.
    d->setSerial_Number(QStringLiteral("%1%2").arg(loop).arg(address, 3, 10, QChar('0')));
    d->setState_Bits(stateBits);
    return d;
  }
  devicestatushistorydoc::TXMLDeviceStatusHistoryType history() {
    return DeviceStatusHistoryFile().Bound();
  }
  static constexpr std::array<bool, 4> kAllLoops{true, true, true, true};
};

TEST_F(DeviceStatusRows, AStateBitReadsItsLookupRowAMissingOneIsNormal) {
  Dataset& lookup = *DeviceStateLookups().cdsDeviceStateBits_Lookup;
  // findKey moves the lookup to the row that text() then reads, so the texts of bit 9 are copied
  // before the move to bit 31.
  ASSERT_TRUE(lookup.findKey(9));
  const QString bit9Type = lookup.text("Type");
  const QString bit9Description = lookup.text("Description");
  ASSERT_TRUE(lookup.findKey(31));
  // Removes bit 31 from the loaded lookup to get a bit without a row; the last case below depends
  // on it.
  lookup.deleteCurrent();

  const struct {
    int bit;
    QString type, condition;
    // Bit -1 stands for a device with no state bit set.
    int image;
  } cases[] = {{-1, "Normal", "No Faults", 5},
               {0, "Trouble", "Alarm Verify", 3},
               {1, "Fault", "Alarm", 4},
               {9, bit9Type, bit9Description, DeviceStatusImage(bit9Type)},
               {31, "Normal", "Trouble description not found", 5}};
  for (const auto& one : cases) {
    const TDeviceStateRow row = DeviceStateBitRow(one.bit);
    EXPECT_EQ(row.type, one.type) << one.bit;
    EXPECT_EQ(row.caption, one.type) << one.bit;
    EXPECT_EQ(row.condition, one.condition) << one.bit;
    EXPECT_EQ(row.image, one.image) << one.bit;
  }
  EXPECT_EQ(DeviceStatusImage("Active"), 2);
  // "Undef" has no image of its own, and StatusTypeImageIndex gives -1 for it; here it falls back
  // to 5, the image of Normal.
  EXPECT_EQ(DeviceStatusImage("Undef"), 5);
  EXPECT_EQ(DeviceStatusImage("whatever"), 5);
}

TEST_F(DeviceStatusRows, QualityHasThreeDigitsAndOnlyCoModelsShowTheirDays) {
  EXPECT_EQ(QualityText(ResponseQuality(19)), "050");
  EXPECT_EQ(QualityText(ResponseQuality(0)), "000");
  EXPECT_EQ(QualityText(5), "005");
  EXPECT_EQ(QualityText(150), "150");
  for (const char* model : {"COS", "PCOS", "HCOS", "PHCOS", "COD", "PCD", "HCD", "PHCD"})
    EXPECT_TRUE(IsCoCapableModel(model)) << model;
  // The match is exact: lower case or a trailing space is enough to fail.
  for (const char* model : {"PHS", "cos", "", "PCOS ", "IS"})
    EXPECT_FALSE(IsCoCapableModel(model)) << model;
}

TEST_F(DeviceStatusRows, TheDeviceColumnsOfARow) {
  TPropDevice* co = device(1, 4, TDeviceModel::Drosk2_PCOS);
  co->setResponse_Current(19);
  co->setCoLifeTime(321);
  co->setDirty(12);
  co->setMessage_Line_1("Lobby");
  co->setHourly_Retries(3);
  co->setDaily_Retries(40);
  const QStringList columns = DeviceFaultRow(-1, *co, 1).columns;
  ASSERT_EQ(columns.size(), DeviceFaultColumnCaptions().size());
  // The first two columns come from the state bit, here none. The others come from the device: its
  // model, address 4, serial, message, loop 1, a quality of 19 / 38 as "050", both retry counts
  // and the dirt value.
  EXPECT_EQ(columns.mid(0, 12), (QStringList{"Normal", "No Faults", "PCOS", "4", "1004", "Lobby",
                                             "", "1", "050", "3", "40", "12"}));
  EXPECT_EQ(columns[12], "321");

  TPropDevice* phs = device(1, 5, TDeviceModel::Drosk_PHS);
  phs->setCoLifeTime(321);
  // A retries value that cannot be read shows "N/A"; the other columns are read as usual.
  const auto read = phs->OnGetDetector;
  phs->OnGetDetector = [read](TPropBase* d, int loop, int address, const QString& name) {
    return name == u"Hourly_Retries" || name == u"Daily_Retries" ? QStringLiteral("x")
                                                                 : read(d, loop, address, name);
  };
  const QStringList phsColumns = DeviceFaultRow(-1, *phs, 1).columns;
  EXPECT_EQ(phsColumns[2], "PHS");
  EXPECT_EQ(phsColumns[9], "N/A");
  EXPECT_EQ(phsColumns[10], "N/A");
  // The value 321 is set on this device too, but PHS is not a CO model, so its days are not shown.
  EXPECT_EQ(phsColumns[12], "N/A");
}

TEST_F(DeviceStatusRows, TheListHasARowPerSetBitCountsAndRecordsOnlyTheSelectedLoops) {
  TPropDevice* twoBits = device(1, 1, TDeviceModel::Drosk_PHS, (1u << 1) | (1u << 9));
  for (int address = 2; address <= 6; ++address) device(1, address, TDeviceModel::Drosk_PS);
  device(3, 1, TDeviceModel::Drosk_MM1, 1u << 0);  // a trouble
  device(3, 2, TDeviceModel::Drosk_MM1);
  device(2, 1, TDeviceModel::Drosk_PS, 1u << 1);
  device(4, 1, TDeviceModel::Drosk_PS, 1u << 1);

  const TDeviceFaultsList list = BuildDeviceFaults(panel, {true, false, true, false});
  // Loop 1 gives two rows for the device with two bits and one for each of the five others, loop 3
  // gives two: nine rows from eight devices. Loops 2 and 4 hold faults, so a loop wrongly included
  // would change the counters as well.
  ASSERT_EQ(list.rows.size(), 9u);
  EXPECT_EQ(list.rows[0].device, twoBits);
  EXPECT_EQ(list.rows[1].device, twoBits);
  EXPECT_EQ(list.rows[0].state.condition, DeviceStateBitRow(1).condition);
  EXPECT_EQ(list.rows[1].state.condition, DeviceStateBitRow(9).condition);
  // From column 2 on the rows describe the device, so its two rows differ only in type and
  // condition.
  EXPECT_EQ(list.rows[0].columns.mid(2), list.rows[1].columns.mid(2));
  EXPECT_EQ(list.rows[2].columns.mid(0, 2), (QStringList{"Normal", "No Faults"}));
  for (const TDeviceFaultRow& row : list.rows) EXPECT_TRUE(row.loop == 1 || row.loop == 3);
  // The type of bit 9 is read from the lookup, so the expected counters hold whichever type the
  // table gives it.
  const int bit9Fault = DeviceStateBitRow(9).type == "Fault" ? 1 : 0;
  const int bit9Trouble = DeviceStateBitRow(9).type == "Trouble" ? 1 : 0;
  // Devices, faults and troubles. The first number counts a device once however many rows it has;
  // the fixed 1 in the others is bit 1 on loop 1 and bit 0 on loop 3.
  EXPECT_EQ(list.CountersText(),
            QStringLiteral("8/%1/%2").arg(1 + bit9Fault).arg(1 + bit9Trouble));

  // Recorded: the listed devices only, saved to the file.
  EXPECT_EQ(history().Count(), 8);
  EXPECT_TRUE(FindDeviceStatusEntry(history(), "2001").isNull());
  EXPECT_TRUE(FindDeviceStatusEntry(history(), "4001").isNull());
  const TXMLDeviceStatusType entry = FindDeviceStatusEntry(history(), "1001");
  ASSERT_FALSE(entry.isNull());
  EXPECT_EQ(entry.Get_Comments(), "Add comments here");
  QFile saved(dsh());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The trailing space keeps the root element DeviceStatusHistory out of the count.
  EXPECT_EQ(saved.readAll().count("<DeviceStatus "), 8);

  BuildDeviceFaults(panel, {true, false, true, false});
  EXPECT_EQ(history().Count(), 8);
  // A second build adds a sample to each existing entry, not a second entry.
  EXPECT_EQ(entry.Count(), 2);
}

TEST_F(DeviceStatusRows, TwelveDevicesTwoFaultsAndOneWarning) {
  device(1, 1, TDeviceModel::Drosk_PS, 1u << 1);
  device(1, 2, TDeviceModel::Drosk_PS, 1u << 2);
  device(1, 3, TDeviceModel::Drosk_PS, 1u << 0);
  for (int address = 4; address <= 12; ++address) device(1, address, TDeviceModel::Drosk_PS);
  // Bits 1 and 2 count as faults and bit 0 as the one trouble; the nine devices without bits raise
  // only the first number.
  EXPECT_EQ(BuildDeviceFaults(panel, kAllLoops).CountersText(), "12/2/1");
}

TEST_F(DeviceStatusRows, TheTooltipNamesTheTypeTheColumnsAndTheInternalTroubles) {
  Dataset& sensor = *DeviceStateLookups().cdsInternalSensorTroubleBits_Lookup;
  ASSERT_TRUE(sensor.findKey(12));
  const QString bit12 = sensor.text("Name");
  ASSERT_TRUE(sensor.findKey(3));
  const QString bit3 = sensor.text("Name");
  ASSERT_TRUE(sensor.findKey(20));
  // Bit 20 now has no row, which the third case needs for its "Lookup not found" line.
  sensor.deleteCurrent();

  // A bit found in the lookup gives two lines: its name, then the name again, or "RED LED" for bit
  // 12 on a PHS. The IPHS gets no such exception, and a bit without a row gives a single line.
  const struct {
    TDeviceModel model;
    quint32 bits;
    QString troubles;
  } cases[] = {
      {TDeviceModel::Drosk_PHS, 1u << 12, bit12 + "\rRED LED\r"},
      {TDeviceModel::Drosk_IPHS, 1u << 12, bit12 + '\r' + bit12 + '\r'},
      {TDeviceModel::Drosk_PHS, (1u << 3) | (1u << 20), bit3 + '\r' + bit3 + "\rLookup not found\r"},
  };
  int address = 1;
  for (const auto& one : cases) {
    // Each case takes the next address, so it gets a device of its own and no trouble bits from
    // the case before.
    TPropDevice* d = device(1, address++, one.model);
    d->setInternal_Trouble_Bits(one.bits);
    const QString tip = DeviceFaultTooltip(DeviceFaultRow(-1, *d, 1));
    EXPECT_TRUE(tip.startsWith("This device is operating properly\r\rStatus: Normal\rCondition: "
                               "No Faults\r"))
        << tip.toStdString();
    EXPECT_TRUE(tip.endsWith("\rInternal device troubles detected:\r" + one.troubles +
                             "\rDouble Click for more detail"))
        << tip.toStdString();
  }
  TPropDevice* clean = device(2, 1, TDeviceModel::Drosk_PS);
  // The row takes the bit it is given: bit 1 makes it a fault although the device's own state bits
  // are 0.
  TDeviceFaultRow fault = DeviceFaultRow(1, *clean, 2);
  const QString tip = DeviceFaultTooltip(fault);
  EXPECT_TRUE(tip.startsWith("This device has a fault, double click for more details\r\r"));
  EXPECT_TRUE(tip.contains("\rLoop: 2\r"));
  EXPECT_TRUE(tip.endsWith("\r\rNo Internal device troubles found\rDouble Click for more detail"))
      << tip.toStdString();
}

// ---- Device History ----

TXMLDeviceStatusType addEntry(const devicestatushistorydoc::TXMLDeviceStatusHistoryType& history,
                              const QString& loop, const QString& model = "PHS") {
  TXMLDeviceStatusType entry = history.Add();
  entry.Set_Loop(loop);
  entry.Set_Model(model);
  // Entries of the same loop share a serial, so the tests tell them apart by position or by the
  // returned handle.
  entry.Set_Serial("S" + loop);
  entry.Set_Device("7");
  entry.Set_IsSensor("True");
  entry.Set_Comments("Add comments here");
  return entry;
}

// Values are passed as text, as the document stores them, so a test can also write one that is no
// number. Samples are appended, so the last one added counts as the newest.
void addSample(const TXMLDeviceStatusType& entry, const QString& dt, const QString& sb,
               const QString& d = "10", const QString& q = "50", const QString& l = "100",
               const QString& tb = "0") {
  auto sample = entry.Add();
  sample.Set_DT(dt);
  sample.Set_D(d);
  sample.Set_SB(sb);
  sample.Set_TB(tb);
  sample.Set_Q(q);
  sample.Set_L(l);
}

TEST_F(DeviceStatusRows, TheHistoryListsEntriesOfTheSelectedLoopsWhoseLoopIsANumber) {
  for (const char* loop : {"1", "2", "3", "4", "x", "", "5", "0", "2"}) addEntry(history(), loop);
  std::vector<QString> listed;
  for (const auto& entry : DeviceHistoryEntries(history(), {false, true, false, false}))
    listed.push_back(entry.Get_Loop());
  EXPECT_EQ(listed, (std::vector<QString>{"2", "2"}));
  // Five of the nine entries remain: loops 1, 2, 3, 4 and the second 2. "x" and the empty loop are
  // no numbers, and 5 and 0 lie outside the four loops.
  EXPECT_EQ(DeviceHistoryEntries(history(), kAllLoops).size(), 5u);
  EXPECT_EQ(DeviceHistoryEntryColumns(history().Get_DeviceStatus(0)),
            (QStringList{"7", "PHS", "1", "S1", "", ""}));
}

TEST_F(DeviceStatusRows, DetailsComeFromTheNewestSampleAndStatesGoNewestFirst) {
  const TXMLDeviceStatusType entry = addEntry(history(), "1");
  // The older sample has two state bits and the newer none, so the three rows are "No Faults"
  // first, then bits 1 and 9 with the older time.
  addSample(entry, "46000.5", QString::number((1u << 1) | (1u << 9)), "20", "40");
  addSample(entry, "46001.25", "0", "30", "60");
  const TDeviceHistoryDetails details = DeviceHistoryDetails(entry);
  ASSERT_TRUE(details.complete) << details.failure.toStdString();
  EXPECT_EQ(details.dirty, "30");
  EXPECT_EQ(details.quality, "60");
  EXPECT_EQ(details.lastUpdate, FloatStrToDateTimeStr("46001.25", QString()));
  EXPECT_EQ(details.coLife, "N/A");
  EXPECT_FALSE(details.coCapable);
  ASSERT_EQ(details.rows.size(), 3u);
  EXPECT_EQ(details.rows[0].state.condition, "No Faults");
  EXPECT_EQ(details.rows[1].state.condition, DeviceStateBitRow(1).condition);
  EXPECT_EQ(details.rows[2].state.condition, DeviceStateBitRow(9).condition);
  EXPECT_EQ(details.rows[1].dateTime, FloatStrToDateTimeStr("46000.5", QString()));
  EXPECT_EQ(details.rows[2].dateTime, details.rows[1].dateTime);
  ASSERT_EQ(details.dirtyPoints.size(), 2u);
  // The graph points keep the order of the samples, oldest first, the reverse of the state rows.
  EXPECT_EQ(details.dirtyPoints[0].day, 46000.5);
  EXPECT_EQ(details.dirtyPoints[1].value, 30);
  EXPECT_EQ(details.qualityPoints[0].value, 40);
  // The samples carry the default life of 100, but the PHS model gets neither the text nor the
  // points.
  EXPECT_TRUE(details.coLifePoints.empty());

  const TXMLDeviceStatusType co = addEntry(history(), "1", "PCOS");
  addSample(co, "46000.5", "0", "20", "40", "77");
  const TDeviceHistoryDetails coDetails = DeviceHistoryDetails(co);
  EXPECT_EQ(coDetails.coLife, "77");
  ASSERT_EQ(coDetails.coLifePoints.size(), 1u);
  EXPECT_EQ(coDetails.coLifePoints[0].value, 77);
}

TEST_F(DeviceStatusRows, AFailureStopsTheDetailsKeepingWhatWasFilled) {
  const TXMLDeviceStatusType empty = addEntry(history(), "1");
  // Without a sample the entry's own fields, such as the serial, are still filled; the failure
  // comes before the newest sample's values.
  const TDeviceHistoryDetails none = DeviceHistoryDetails(empty);
  EXPECT_FALSE(none.complete);
  EXPECT_FALSE(none.failure.isEmpty());
  EXPECT_EQ(none.serial, "S1");
  EXPECT_TRUE(none.dirty.isEmpty());

  const TXMLDeviceStatusType notNumber = addEntry(history(), "2");
  addSample(notNumber, "46000.5", "0", "x");
  const TDeviceHistoryDetails bad = DeviceHistoryDetails(notNumber);
  EXPECT_FALSE(bad.complete);
  // The dirt value is first shown as text and only later turned into a number for its graph, so
  // "x" and the state row are kept while the points stay empty.
  EXPECT_EQ(bad.dirty, "x");
  EXPECT_EQ(bad.rows.size(), 1u);
  EXPECT_TRUE(bad.dirtyPoints.empty());
}

TEST_F(DeviceStatusRows, InternalTroubleRowsOfAPastState) {
  Dataset& sensor = *DeviceStateLookups().cdsInternalSensorTroubleBits_Lookup;
  Dataset& module = *DeviceStateLookups().cdsInternalModuleTroubleBits_Lookup;
  ASSERT_TRUE(sensor.findKey(12));
  const QString sensorName = sensor.text("Name"), sensorDescription = sensor.text("Description");
  ASSERT_TRUE(module.findKey(12));
  const QString moduleName = module.text("Name");

  const auto none = InternalTroubleRows(0, true, "PHS");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].name, "No Internal device troubles found");
  EXPECT_EQ(none[0].description, "-");
  EXPECT_EQ(none[0].image, 5);

  // The flag selects the sensor or the module lookup. Bit 12 has a fixed text on PHS and MM1 but
  // takes the lookup's own on IPHS and IS. The module description is read here, while that lookup
  // still stands on row 12.
  const struct {
    bool sensor;
    const char* model;
    QString name, description;
  } cases[] = {{true, "PHS", "RED LED", "RED LED supervision Fault"},
               {true, "IPHS", sensorName, sensorDescription},
               {true, "IS", sensorName, sensorDescription},
               {false, "MM1", "RED LED", "RED LED supervision Fault"},
               {false, "IS", moduleName, module.text("Description")}};
  for (const auto& one : cases) {
    const auto rows = InternalTroubleRows(1u << 12, one.sensor, one.model);
    ASSERT_EQ(rows.size(), 1u) << one.model;
    EXPECT_EQ(rows[0].name, one.name) << one.model;
    EXPECT_EQ(rows[0].description, one.description) << one.model;
    EXPECT_EQ(rows[0].image, 4);
  }
  sensor.findKey(5);
  sensor.deleteCurrent();
  // Three bits are set but two rows come out: bit 40 lies beyond the 32 bits that count. Bit 5,
  // just deleted from the lookup, comes first and has a name but no description.
  const auto two = InternalTroubleRows((1u << 5) | (1u << 12) | (1ull << 40), true, "IS");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].name, "Lookup not found");
  EXPECT_TRUE(two[0].description.isEmpty());
}

}  // namespace
