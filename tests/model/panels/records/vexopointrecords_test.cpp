/*
 * Checks the binary records a panel builds for its user keys and for the points of loop 0. A
 * typical test sets properties on one panel, saves a record, compares chosen bytes or a whole
 * golden record, then loads the bytes into a second panel and reads the properties there. A point
 * is chosen by category and index, while its address goes into the record and into the name of the
 * copy kept on disk. The database version must be set before a save or load, because it decides
 * the record length and whether a device record exists. The last tests write the full set of
 * copies and count the files.
 */
#include <QDir>

#include "foundation/bits/byteorder.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/records/vexorecordfixture.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Group 200 alone: the top bit of a 200-bit set.
const QString kGroup200 = QStringLiteral("8") + QString(49, u'0');

class UserKeyRecord : public VexoRecords {};

// Each set takes 25 bytes, at offsets 2 and 27, with group 1 in the top bit of its first byte,
// while the property text is hex with group 1 in the lowest bit. So "1" becomes 80 at offset 2,
// and group 200 becomes 01 at offset 51.
TEST_F(UserKeyRecord, SetsKeepGroupOneInTheFirstBitAndGroup200InTheLast) {
  TPropUserKey& key = *panel.GetUserKey(0);
  key.setUser_Key_Function(TUserKeyFunction::ufDisable);
  key.setCorrelation_Groups("1");
  key.setCorrelation_Devices(kGroup200);
  QByteArray record;
  panel.SaveUserKeyConfigToStream(0, record);
  const QByteArray golden = hex("01" "02" "80") + QByteArray(24, '\0') + QByteArray(24, '\0') +
                            hex("01") + QByteArray(40, '\0');
  // 3 + 24 + 24 + 1 + 40 = 92. Asserting the length first makes a miscounted filler fail here, not
  // as a puzzling byte mismatch.
  ASSERT_EQ(golden.size(), 92);
  EXPECT_EQ(record.toHex(), golden.toHex());
  EXPECT_EQ(copy("Downloaded/UserKey_1.bin"), record);

  // The key filled is the one the call names: a record saved from key 0 goes into key 1 here.
  other.LoadUserKeyConfigFromStream(1, record);
  TPropUserKey& back = *other.GetUserKey(1);
  EXPECT_EQ(back.User_Key_Function(), TUserKeyFunction::ufDisable);
  EXPECT_EQ(back.Correlation_Groups(), "1");
  EXPECT_EQ(back.Correlation_Devices(), kGroup200);
  EXPECT_EQ(copy("Uploaded/UserKey_2.bin"), record);  // named by the key read into

  struct Case {
    const char* set;
    int byte, value;
  } cases[] = {{"10", 2, 0x08}, {"100", 3, 0x80}, {"3", 2, 0xC0}};
  // Group n lies in byte 2 + (n - 1) / 8 under the mask 0x80 >> ((n - 1) % 8). Text "10" is group
  // 5, so 0x80 >> 4 = 0x08 in byte 2; "100" is group 9, the first bit of byte 3.
  for (const Case& c : cases) {
    key.setCorrelation_Groups(c.set);
    panel.SaveUserKeyConfigToStream(0, record);
    EXPECT_EQ(static_cast<uint8_t>(record[c.byte]), c.value) << c.set;
    // With 24 of the 25 bytes zero, no bit strayed elsewhere, and nothing of the previous case
    // survives in the reused record.
    EXPECT_EQ(record.mid(2, 25).count('\0'), 24) << c.set;
  }
  // An empty set, and a short record whose missing bytes count as zero.
  other.LoadUserKeyConfigFromStream(0, hex("0105"));
  // The two bytes end before offset 2, where the first set starts, so the set reads as "0" while
  // function byte 05 still counts.
  EXPECT_EQ(other.GetUserKey(0)->Correlation_Groups(), "0");
  EXPECT_EQ(other.GetUserKey(0)->User_Key_Function(), TUserKeyFunction::ufAlarmOn);
}

class PointRecords : public VexoRecords {
 protected:
  // The index comes before the address here, but the panel's own calls take the address first;
  // swapping them would pick another object.
  QByteArray save(int category, int index, int address = 40, bool first = false) {
    QByteArray record;
    panel.SaveLoop0DeviceToStream(category, address, index, record, first);
    return record;
  }
  // The device type is a four-byte number at offset 33, high byte first.
  static uint32_t deviceType(const QByteArray& record) { return byteorder::getBE32(record, 33); }
  // The record is taken by value, so the caller's bytes stay as saved and only the returned copy
  // has the new type.
  static QByteArray withType(QByteArray record, uint32_t type) {
    byteorder::putBE32(record, 33, type);
    return record;
  }
};

TEST_F(PointRecords, APanelEventGivesItsGoldenRecordAndReadsBackWhole) {
  // An event's ID is (category + 1) * 1000 + index + 1, so event 1005 is category 0, index 4, as
  // saved below.
  TPropVexoEvent& event = *panel.FindPropEventByID(1005);
  event.setZone(7);
  event.setDescription("Loop 1 alarm");
  event.setCorrelation_IN1("5");  // groups 1 and 3
  // The golden bytes at offset 105 come from a second notification that this test leaves alone, so
  // the template must supply exactly two.
  ASSERT_EQ(event.Event_Notification_Count(), 2);
  TPropNotification& active = *event.GetEventNotification(1);
  active.setEvent("Trouble");
  active.setTelco_Account(TVexoAccountType::atAccount_1_2);
  active.setIP_Account("1,8");
  active.setPrinter(TNoYes::Yes);
  active.setLCD(TNoYes::No);
  active.setCID("373");
  const QByteArray record = save(0, 4, 4);

  // Starting from zeros makes the comparison strict: a byte not set below must be zero in the
  // saved record too.
  QByteArray golden(247, '\0');
  golden.replace(4, 2, hex("0004"));                    // address
  golden.replace(33, 4, hex("0000004d"));               // an alarm panel event (77)
  golden[45] = 7;                                        // zone
  golden.replace(46, 40, QByteArray("Loop 1 alarm").leftJustified(40, ' '));
  // A notification block is one byte of flags and a two-byte Contact ID, high byte first: 0175 is
  // 373. Flag 08 is the printer and 04 the LCD, which is why e8 has the first without the second
  // and the 0c further down has both.
  golden.replace(96, 3, hex("e80175"));                 // trouble block: both accounts, IP,
                                                         // printer; Contact ID 373
  golden.replace(105, 3, hex("0c01f4"));                // the template's second notification:
                                                         // disable, printer and LCD, 500
  golden[151] = static_cast<char>(0xa0);                 // first input set: groups 1 and 3
  // Accounts are laid out like groups, the first in the top bit: 0x80 for account 1 and 0x01 for
  // account 8 give 0x81.
  golden[227] = static_cast<char>(0x81);                 // IP accounts 1 and 8 of the block
  EXPECT_EQ(record.toHex(), golden.toHex());
  EXPECT_EQ(copy("Downloaded/Device_0_4_4.bin"), record);

  other.LoadLoop0DeviceFromStream(0, 4, 4, record);
  TPropVexoEvent& back = *other.FindPropEventByID(1005);
  EXPECT_EQ(back.Zone(), 7);
  EXPECT_EQ(back.Description(), "Loop 1 alarm");
  EXPECT_EQ(back.Correlation_IN1(), "5");
  TPropNotification& read = *back.GetEventNotification(1);
  read.setEvent("Trouble");  // the notification reads the block its own event names
  // The event name has to be in place before a load for the trouble block to reach this
  // notification, hence the second load.
  other.LoadLoop0DeviceFromStream(0, 4, 4, record);
  const QStringList names = {"Telco_Account", "IP_Account", "Printer", "LCD", "CID"};
  EXPECT_EQ(values(read, names), values(active, names));
  EXPECT_EQ(copy("Uploaded/Device_0_4_4.bin"), record);
}

// Neither number settles the type alone: within category 0, index 4 gives 77 but indexes 0 and 9
// give 78.
TEST_F(PointRecords, PanelEventsTakeTheirDeviceTypeFromCategoryAndIndex) {
  struct Case {
    int category, index;
    uint32_t type;
  } cases[] = {{0, 9, 78}, {0, 4, 77}, {0, 0, 78}, {1, 3, 76}, {2, 0, 78}, {2, 2, 78},
               {2, 4, 76}, {3, 0, 76}, {11, 4, 77}, {12, 9, 78}, {13, 0, 76}, {5, 7, 76}};
  for (const Case& c : cases) {
    // An event the panel lacks would still give a record, with a type of all ones, so its presence
    // is asserted before the type is compared. Category 5, index 7 is event 6008.
    ASSERT_NE(panel.FindPropEventByID((c.category + 1) * 1000 + c.index + 1), nullptr)
        << c.category << "/" << c.index;
    EXPECT_EQ(deviceType(save(c.category, c.index)), c.type) << c.category << "/" << c.index;
  }
  // A point whose event the document lacks carries its address only.
  const QByteArray missing = save(4, 99, 77);
  EXPECT_EQ(deviceType(missing), 0xFFFFFFFFu);
  EXPECT_EQ(byteorder::getBE16(missing, 4), 77);
  // The nonzero bytes are the low byte of address 77 and the four FF bytes of the type; the
  // remaining 242 must be zero.
  EXPECT_EQ(missing.count('\0'), 247 - 1 - 4);
}

TEST_F(PointRecords, NACsPrinterAnnunciatorsAndZonesKeepTheirTypes) {
  struct NACCase {
    TVexoNACType type;
    uint32_t deviceType;
  } nacs[] = {{TVexoNACType::ntCity_Tie, 59},
              {TVexoNACType::ntContinuous_Non_Silenceable_Latched, 81},
              {TVexoNACType::ntContinuous_Non_Silenceable, 48}};
  // The panel counts NAC zones from 1 and the records from 0, so zone 2 is saved with index 1.
  // Annunciator 3 and zone 5 below are shifted the same way.
  for (const NACCase& c : nacs) {
    panel.GetPropVexoNACZone(2)->setNAC_Type(c.type);
    const QByteArray record = save(6, 1);
    EXPECT_EQ(deviceType(record), c.deviceType);
    other.LoadLoop0DeviceFromStream(6, 40, 1, record);
    EXPECT_EQ(other.GetPropVexoNACZone(2)->NAC_Type(), c.type) << c.deviceType;
  }

  struct AnnunciatorCase {
    TLCRAType type;
    TNumExpanders expanders;
    uint32_t deviceType;
  } annunciators[] = {{TLCRAType::LED, TNumExpanders::ne2, 72},
                      {TLCRAType::Off, TNumExpanders::ne2, 63},
                      {TLCRAType::LCD_C, TNumExpanders::ne0, 64},
                      {TLCRAType::Graphic_Driver, TNumExpanders::ne1, 74}};
  for (const AnnunciatorCase& c : annunciators) {
    panel.GetPropAnnunciator(3)->setAnnunciator_Type(c.type);
    panel.GetPropAnnunciator(3)->setExpanders(c.expanders);
    const QByteArray record = save(8, 2);
    EXPECT_EQ(deviceType(record), c.deviceType);
    other.LoadLoop0DeviceFromStream(8, 40, 2, record);
    EXPECT_EQ(other.GetPropAnnunciator(3)->Annunciator_Type(), c.type) << c.deviceType;
    // The device type stands for the annunciator type and its expander count together. Type 63 for
    // an annunciator that is off says nothing of expanders, so ne2 comes back as ne0.
    const TNumExpanders expected = c.type == TLCRAType::Off ? TNumExpanders::ne0 : c.expanders;
    EXPECT_EQ(other.GetPropAnnunciator(3)->Expanders(), expected) << c.deviceType;
  }
  // An unknown type resets the annunciator. The last case left it as a graphic driver with one
  // expander, so a load that changed nothing would fail here.
  other.LoadLoop0DeviceFromStream(8, 40, 2, withType(save(8, 2), 90));
  EXPECT_EQ(other.GetPropAnnunciator(3)->Annunciator_Type(), TLCRAType::Off);
  EXPECT_EQ(other.GetPropAnnunciator(3)->Expanders(), TNumExpanders::ne0);

  for (TVexoZoneType type : {TVexoZoneType::szMonitor, TVexoZoneType::szWaterFlow}) {
    panel.GetPropZone(5)->setZone_Type(type);
    other.LoadLoop0DeviceFromStream(9, 40, 4, save(9, 4));
    EXPECT_EQ(other.GetPropZone(5)->Zone_Type(), type);
  }
  // The loop leaves the panel's zone at water flow, the kind that is written as type 1.
  EXPECT_EQ(deviceType(save(9, 4)), 1u);
  // A zone type the reader does not know falls back to alarm, replacing the water flow read
  // before.
  other.LoadLoop0DeviceFromStream(9, 40, 4, withType(save(9, 4), 7));
  EXPECT_EQ(other.GetPropZone(5)->Zone_Type(), TVexoZoneType::szAlarm);

  panel.PropPrinter()->setPrinter_Type(TPrinterType::ptNone);
  EXPECT_EQ(deviceType(save(7, 0)), 62u);
  other.LoadLoop0DeviceFromStream(7, 40, 0, save(7, 0));
  EXPECT_EQ(other.PropPrinter()->Printer_Type(), TPrinterType::ptNone);
  // The previous load set this printer to none, so reading type 66 must really change it.
  other.LoadLoop0DeviceFromStream(7, 40, 0, withType(save(7, 0), 66));
  EXPECT_EQ(other.PropPrinter()->Printer_Type(), TPrinterType::ptSupervised);
}

TEST_F(PointRecords, ZonesAndGroupsCarryTheirSettingsBothWays) {
  TPropVexoZone& zone = *panel.GetPropZone(3);
  zone.setMessage_Line_1("North wing");
  zone.setMessage_Line_2("Floor 2");
  zone.setCoder1(1), zone.setCoder2(2), zone.setCoder3(3), zone.setCoder4(4);
  zone.setCorrelation_OUT("80");
  TPropNotification& test = *zone.GetEventNotification(7);  // the seventh fills the test block
  test.setCID("614");
  test.setLCD(TNoYes::Yes);
  test.setPrinter(TNoYes::No);
  test.setTelco_Account(TVexoAccountType::atNone);
  test.setIP_Account("None");
  const QByteArray record = save(9, 2);
  EXPECT_EQ(record.mid(141, 3), hex("040266"));  // test block: LCD, Contact ID 614
  other.LoadLoop0DeviceFromStream(9, 40, 2, record);
  TPropVexoZone& back = *other.GetPropZone(3);
  const QStringList names = {"Message_Line_1", "Message_Line_2", "Coder1", "Coder2", "Coder3",
                             "Coder4", "Correlation_OUT"};
  EXPECT_EQ(values(back, names), values(zone, names));
  const QStringList notification = {"CID", "LCD"};
  EXPECT_EQ(values(*back.GetEventNotification(7), notification),
            values(*zone.GetEventNotification(7), notification));

  // Groups are not shifted: record index 4 is group 4, whereas index 2 above was zone 3.
  TPropVexoCorrelation& group = *panel.GetCorrelation(4);
  group.setActivation_Count(3);
  group.setDelay(300);
  group.setInSuite_Signal_Silence(true);
  group.setInputCount(9);
  TPropNotification& disable = *group.GetEventNotification(1);
  disable.setCID("571");
  disable.setLCD(TNoYes::No);
  disable.setPrinter(TNoYes::No);
  disable.setTelco_Account(TVexoAccountType::atNone);
  disable.setIP_Account("None");
  const QByteArray grouped = save(10, 4);
  // This stretch covers offsets 4 and 33, so address 40 and the device type are both left out of
  // the record.
  EXPECT_EQ(grouped.left(87), QByteArray(87, '\0'));  // a group record carries no device part
  EXPECT_EQ(grouped.mid(105, 3), hex("00023b"));     // disable block, Contact ID 571
  // The bytes from 151 on, which hold the first input set in an event's record, hold group
  // settings here: 03 is the activation count, 09 the input count and 012c the delay of 300.
  EXPECT_EQ(grouped.mid(151, 7), hex("03008000090" "12c"));
  other.LoadLoop0DeviceFromStream(10, 40, 4, grouped);
  TPropVexoCorrelation& groupBack = *other.GetCorrelation(4);
  EXPECT_EQ(groupBack.Activation_Count(), 3);
  EXPECT_EQ(groupBack.Delay(), 300);
  EXPECT_TRUE(groupBack.InSuite_Signal_Silence());
  EXPECT_EQ(groupBack.GetEventNotification(1)->CID(), "571");
}

// At version 14 a save of category 5, index 1 takes event 6002, as the usual formula gives, but a
// load puts the record into event 6009. The two texts on each side show which event was used.
TEST_F(PointRecords, OlderVersionsNumberTheSecondPointOfCategory5AsEvent6009) {
  atVersion("14");
  panel.FindPropEventByID(6002)->setDescription("written");
  panel.FindPropEventByID(6009)->setDescription("not written");
  const QByteArray record = save(5, 1);
  EXPECT_EQ(record.mid(46, 7), "written");
  other.FindPropEventByID(6002)->setDescription("kept");
  other.LoadLoop0DeviceFromStream(5, 40, 1, record);
  EXPECT_EQ(other.FindPropEventByID(6009)->Description(), "written");
  EXPECT_EQ(other.FindPropEventByID(6002)->Description(), "kept");
  // From version 15 the same bytes go to event 6002, so the choice depends on the panel's version
  // at load time.
  atVersion("15");
  other.LoadLoop0DeviceFromStream(5, 40, 1, record);
  EXPECT_EQ(other.FindPropEventByID(6002)->Description(), "written");
}

TEST_F(PointRecords, TheFirstPointOfAWriteCarriesTheUserKeyAssociation) {
  // Only the flag differs between the two saves, so byte 150 is set by it and not by the point or
  // its address.
  EXPECT_EQ(save(3, 0, 0, true)[150], 0x0C);
  EXPECT_EQ(save(3, 0, 0, false)[150], 0);
}

TEST_F(PointRecords, BadVersionsShortRecordsAndMissingObjectsAreRefused) {
  atVersion("x");
  // The stream starts with content so that a save which clears or partly fills it before throwing
  // is caught.
  QByteArray stream("untouched");
  EXPECT_THROW(panel.SaveLoop0DeviceToStream(0, 0, 0, stream, false), QuenbyError);
  EXPECT_EQ(stream, "untouched");
  atVersion("12");  // no device record exists for it
  EXPECT_THROW(panel.SaveLoop0DeviceToStream(0, 0, 0, stream, false), QuenbyError);
  atVersion("16");
  // One byte short of the 247 of version 16: device records must be complete, unlike user key
  // records, which are padded with zeros.
  EXPECT_THROW(other.LoadLoop0DeviceFromStream(0, 0, 0, QByteArray(246, '\0')), QuenbyError);
  EXPECT_THROW(panel.SaveLoop0DeviceToStream(9, 0, 40, stream, false), QuenbyError);  // zone 41
  EXPECT_EQ(stream, "untouched");
}

class TestImage : public VexoRecords {
 protected:
  QStringList pointCopies() const {
    return QDir(home.file("Downloaded")).entryList({"Device_*_*_*.bin"}, QDir::Files);
  }
};

TEST_F(TestImage, AFourLoopPanelGives328PointsAndKeepsItsVersion) {
  panel.PropPanel()->setDatabase_Version("16");
  // The copies are built at version 15 although the panel is at 16, so the panel's own version has
  // to be back in place when the call returns.
  panel.SaveAllDataToTestTranformProcedures();
  EXPECT_EQ(panel.PropPanel()->Database_Version(), "16");
  const QStringList points = pointCopies();
  EXPECT_EQ(points.size(), 328);
  EXPECT_TRUE(points.contains("Device_0_0_0.bin"));
  EXPECT_TRUE(points.contains("Device_13_327_3.bin"));
  // The last point has address 327, since 328 points count from 0. Its 237 bytes, against 247 at
  // version 16, show which version the image used.
  EXPECT_EQ(copy("Downloaded/Device_13_327_3.bin").size(), 237);  // built at version 15
  for (const char* record : {"Panel.bin", "DACT.bin", "OP.bin", "OH1.bin", "OH8.bin",
                             "UserKey_1.bin", "UserKey_2.bin"})
    EXPECT_FALSE(copy(QStringLiteral("Downloaded/") + record).isEmpty()) << record;
}

TEST(TestImageOfASmallModel, LeavesOutWhatTheModelLacksAndKeepsTheAddresses) {
  TempHome home;
  ProjectFolder folder;
  OpenedPanel opened{folder, TPanelType::Tarn64};
  TVexoPanel& panel = *opened.panel;
  panel.PropPanel()->setDatabase_Version("14");
  panel.SaveAllDataToTestTranformProcedures();
  EXPECT_EQ(panel.PropPanel()->Database_Version(), "14");
  const QStringList points = QDir(home.file("Downloaded")).entryList({"Device_*"}, QDir::Files);
  // This leaves 310 files. Points the model lacks leave gaps in the numbering, so the others keep
  // the addresses of a four-loop panel.
  EXPECT_EQ(points.size(), 328 - 2 - 16);  // two NAC zones and sixteen zones fewer
  EXPECT_TRUE(points.contains("Device_6_61_1.bin"));
  EXPECT_FALSE(points.contains("Device_6_62_2.bin"));
  EXPECT_TRUE(points.contains("Device_9_73_0.bin"));   // zone 1 keeps its address
  EXPECT_FALSE(points.contains("Device_9_89_16.bin"));
  // Zone records start at address 73 and 32 places are reserved, so groups start at 73 + 32 = 105
  // even with only sixteen zones.
  EXPECT_TRUE(points.contains("Device_10_105_0.bin"));  // the groups follow where they were
}

}  // namespace
