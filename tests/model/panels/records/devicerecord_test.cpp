// A device turned into its configuration record and back, filled from an installed-device
// record, and an installed device taken over into the configured one.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <random>

#include "common/temphome.h"
#include "foundation/bits/byteorder.h"
#include "foundation/common/displaymsg.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/quenbyerror.h"
#include "model/panels/records/actualdevicerecord.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/records/devicerecordcodec.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/vexofakes.h"

namespace {

using F = TDeviceField;
using enum TDroskBaseType;
using enum TDroskBaseFollowOption;

// An addressable panel of the given database version, with a private data folder for the
// record copies.
class DeviceRecord : public ::testing::Test {
 protected:
  void atVersion(int version) {
    panel.panelDocument.stored["Database_Version"] = QString::number(version);
    codec.SetPanelDatabaseVersion(version);
  }
  QByteArray save(TPropDevice& device) { return SaveExpectedDevice(device, codec); }
  void load(TPropDevice& device, const QByteArray& record) {
    codec.UseCorrelationConfigData = false;
    codec.Reset();
    codec.ReadStream(record);
    LoadExpectedDevice(device, codec);
  }
  // The byte at an offset of a record made by the device.
  static uint8_t byteAt(const QByteArray& record, int offset) {
    return static_cast<uint8_t>(record[offset]);
  }

  TempHome home;
  FakeVexoPanel panel;
  TConfiguredDevice codec;
};

// Every value a record carries, by name, as text, one per line.
std::string carried(TPropDevice& d) {
  QStringList values;
  for (const char* name :
       {"Device_Address", "Serial_Number", "Device_Type", "Message_Line_1",
        "Message_Line_2", "Coder1", "Coder2", "Coder3", "Coder4", "Zone", "SecZone",
        "Correlation_IN1", "Correlation_IN2", "Correlation_OUT"})
    values << QStringLiteral("%1=%2").arg(name, d.GetPropValue(name));
  values << QStringLiteral("Card_Address=%1").arg(d.Card_Address())
         << QStringLiteral("Short_Address=%1").arg(d.Short_Address())
         << QStringLiteral("Family_Type=%1").arg(d.Family_Type())
         << QStringLiteral("Hardware_Type=%1").arg(d.Hardware_Type())
         << QStringLiteral("Next_Address=%1").arg(d.Next_Address())
         << QStringLiteral("Level=%1").arg(d.Level())
         << QStringLiteral("M_Link_Id=%1").arg(d.M_Link_Id())
         << QStringLiteral("Node_Type=%1").arg(d.Node_Type())
         << QStringLiteral("Mapping=%1%2%3%4%5%6")
                .arg(int(d.Mapped()))
                .arg(int(d.Verified()))
                .arg(int(d.Balanced()))
                .arg(int(d.RevWire))
                .arg(int(d.NotStable))
                .arg(int(d.Eol_Anchor()));
  if (auto* detector = dynamic_cast<TPropDetector*>(&d)) {
    for (const char* name : {"Base", "Follow_Option", "Latched", "Follow_CO", "Sensitivity",
                             "Pre_Alarm", "Alt_Sensitivity", "Alt_Pre_Alarm", "Verification",
                             "Alt_Verification"})
      values << QStringLiteral("%1=%2").arg(name, detector->GetPropValue(name));
  }
  for (int i = 1; i <= d.Event_Notification_Count(); ++i) {
    TPropNotification* n = d.GetEventNotification(i);
    values << QStringLiteral("%1:%2/%3/%4/%5/%6")
                  .arg(i)
                  .arg(n->GetPropValue("Telco_Account"), n->IP_Account(),
                       n->GetPropValue("Printer"), n->GetPropValue("LCD"), n->CID());
  }
  return values.join('\n').toStdString();
}

void fill(TPropDetector& d) {
  d.setModel(TDeviceModel::Drosk2_PHCOS);  // senses CO: the base may follow it
  d.LoopNum = 2;
  d.setCard_Address(2);
  d.setDevice_Address(17);
  d.setSerial_Number("1812345679");
  d.setShort_Address(33);
  d.setFamily_Type(12);
  d.setHardware_Type(7);
  d.setDevice_Type(TDeviceTypes::dtSmoke);
  d.setMapped(TNoYes::Yes);
  d.setNode_Type(3);
  d.setEol_Anchor(TNoYes::Yes);
  d.setBalanced(TNoYes::Yes);
  d.RevWire = TNoYes::Yes;
  d.setNext_Address(300);
  d.setLevel(4);
  d.setM_Link_Id(9);
  d.setMessage_Line_1("Lobby");
  d.setMessage_Line_2("North wing");
  d.setZone(qint64{1} << 4);
  d.setSecZone(static_cast<qint64>(quint64{1} << 63));  // zone 64
  d.setCoder1(12);
  d.setCoder2(34);
  d.setCoder3(56);
  d.setCoder4(78);
  d.setBase(Relay);
  d.setFollow_Option(foFollow_Alarm_PreAlarm);
  d.setLatched(TNoYes::Yes);
  d.setFollow_CO(TNoYes::Yes);
  d.setSensitivity(TDroskSensitivity::sgMore);
  d.setPre_Alarm(TDroskPreAlarm::pa60);
  d.setAlt_Sensitivity(TDroskSensitivity::sgLess);
  d.setVerification(TNoYes::Yes);
  d.setCorrelation_IN1("5");
  d.setCorrelation_IN2("10");
  d.setCorrelation_OUT("4" + QString(40, '0'));
  const TVexoAccountType accounts[] = {TVexoAccountType::atNone, TVexoAccountType::atAccount_1,
                                       TVexoAccountType::atAccount_2,
                                       TVexoAccountType::atAccount_1_2};
  for (int i = 1; i <= 8; ++i) {
    TPropNotification* n = d.GetEventNotification(i);
    n->setTelco_Account(accounts[i % 4]);
    n->setIP_Account(i % 2 ? "2,8" : "None");
    n->setPrinter(i % 2 ? TNoYes::Yes : TNoYes::No);
    n->setLCD((i / 2) % 2 ? TNoYes::Yes : TNoYes::No);
    n->setCID(QString::number(100 + i));
  }
}

TEST_F(DeviceRecord, ADeviceSavedAndLoadedBackKeepsWhatItsVersionCarries) {
  for (int version : {13, 14, 16, 20}) {
    SCOPED_TRACE(version);
    atVersion(version);
    TPropDetector device(&panel);
    fill(device);
    const QByteArray record = save(device);
    ASSERT_EQ(record.size(), TConfiguredDevice::SizeFor(version));

    TPropDetector back(&panel);
    back.setModel(TDeviceModel::Drosk2_PHCOS);
    load(back, record);

    // What the version does not carry reads as the record gives it.
    TPropDetector expected(&panel);
    fill(expected);
    if (version <= 15) expected.setSecZone(0);
    if (version <= 13) {
      expected.setLatched(TNoYes::No);
      // Groups 1 to 32 of both sets travel as one mask, read back into the output set.
      expected.setCorrelation_IN1("0");
      expected.setCorrelation_IN2("0");
      expected.setCorrelation_OUT("05");
    }
    if (version <= 17) expected.setFollow_CO(TNoYes::No);
    for (int i = 1; i <= 8; ++i) {
      TPropNotification* n = expected.GetEventNotification(i);
      if (version <= 14 && i == 8) {
        // The record has no Active3 block to read from: the default stays.
        TPropDetector untouched;
        TPropNotification* fresh = untouched.GetEventNotification(8);
        n->setTelco_Account(fresh->Telco_Account());
        n->setIP_Account(fresh->IP_Account());
        n->setPrinter(fresh->Printer());
        n->setLCD(fresh->LCD());
        n->setCID(fresh->CID());
      } else if (version <= 14) {
        n->setIP_Account(i % 2 ? "1," : "None");
      }
    }
    EXPECT_EQ(carried(back), carried(expected));
    EXPECT_EQ(back.Start_Address(), 17);
    EXPECT_EQ(back.LoopNum, 2);

    // The record sent and the record read are both kept.
    for (const char* copy : {"Downloaded/Device_2_017.bin", "Uploaded/Device_2_017.bin"}) {
      QFile file(home.file(copy));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << copy;
      EXPECT_EQ(file.readAll(), record) << copy;
    }
  }
}

TEST_F(DeviceRecord, AModuleKeepsItsVerificationAndHasNoDetectorBytes) {
  atVersion(16);
  TPropModule module(&panel);
  module.setDevice_Address(130);
  module.setVerification(TNoYes::Yes);
  module.setCorrelation_IN1("3");
  const QByteArray record = save(module);
  EXPECT_EQ(byteAt(record, 19), 49);  // "1"
  EXPECT_EQ(byteAt(record, 20), 0);
  EXPECT_EQ(byteAt(record, 22), 0);  // no base flags
  EXPECT_EQ(byteAt(record, 23), 0);
  TPropModule back(&panel);
  load(back, record);
  EXPECT_EQ(back.Verification(), TNoYes::Yes);
  EXPECT_EQ(back.Alt_Verification(), TNoYes::No);
  EXPECT_EQ(back.Correlation_IN1(), "3");
  EXPECT_EQ(back.Device_Address(), 130);
}

// The unlatch mark one write leaves in a latched output's set (group 200) must not make the
// next write of the same keys count the output a member of a key whose set holds group 200.
TEST_F(DeviceRecord, TheSameKeysWrittenTwiceGiveTheSameBytes) {
  atVersion(16);
  const QString group200 = "8" + QString(49, u'0');
  TPropUserKey& activate = *panel.userKeys[0];
  activate.setUser_Key_Function(TUserKeyFunction::ufActivate);
  activate.setCorrelation_Devices(group200);
  TPropUserKey& unlatch = *panel.userKeys[1];
  unlatch.setUser_Key_Function(TUserKeyFunction::ufUnlatch);
  unlatch.setCorrelation_Devices(group200);
  TPropModule output(&panel);
  output.setDevice_Address(9);
  output.setDevice_Type(TDeviceTypes::dtContinuous_Non_Silenceable_Latched);
  output.setCorrelation_OUT("1");

  const QByteArray first = save(output);
  EXPECT_EQ(output.Correlation_OUT(), group200.left(49) + "1");  // the mark is set
  const QByteArray second = save(output);
  EXPECT_EQ(second.toHex(' '), first.toHex(' '));
  EXPECT_EQ(byteAt(first, 150), 0);  // a member of neither key
}

TEST_F(DeviceRecord, BaseBehaviourAndOutputGroup) {
  const struct {
    const char* what;
    int version;
    TDroskBaseType base;
    TDroskBaseFollowOption follow;
    bool latched, verification;
    int loop;
    TLoopFastGroupRange loop2Range;
    QString out;
    uint8_t localCorrs, group, commCorrs;
    TDroskBaseFollowOption readBack;
  } cases[] = {
      {"head at 13 is written as verified alarm", 13, Relay, foFollow_Head, false, false, 1,
       TLoopFastGroupRange::grNone, "0", 0xA0, 0, 0x02, foFollow_Alarm_Verify},
      {"alarm with verification at 13", 13, Relay, foFollow_Alarm, false, true, 1,
       TLoopFastGroupRange::grNone, "0", 0x80, 1, 0x02, foFollow_Alarm},
      {"sounder, first group 7 on loop 1", 16, Sounder, foFollow_Alarm, false, false, 1,
       TLoopFastGroupRange::grNone, "40", 0x80, 8, 0x02, foFollow_Alarm},
      {"sounder, first group 40", 16, Sounder, foFollow_Alarm, false, false, 1,
       TLoopFastGroupRange::grNone, "8000000000", 0x80, 29, 0x02, foFollow_Alarm},
      {"sounder following the head", 16, Sounder, foFollow_Head, false, false, 1,
       TLoopFastGroupRange::grNone, "0", 0x08, 0, 0x02, foFollow_Head},
      {"relay following an alarm", 16, Relay, foFollow_Alarm, false, false, 1,
       TLoopFastGroupRange::grNone, "40", 0x80, 30, 0x02, foFollow_Alarm},
      {"sounder following the riser", 16, Sounder, foFollow_Riser, false, false, 1,
       TLoopFastGroupRange::grNone, "0", 0x04, 30, 0x02, foFollow_Riser},
      {"latched relay, verified alarm", 16, Relay, foFollow_Alarm_Verify, true, false, 1,
       TLoopFastGroupRange::grNone, "0", 0xB0, 30, 0x02, foFollow_Alarm_Verify},
      {"loop 2, groups 1-25", 16, Sounder, foFollow_Alarm, false, false, 2,
       TLoopFastGroupRange::gr1To25, "40", 0x80, 8, 0x02, foFollow_Alarm},
      {"loop 2 without a fast range", 16, Sounder, foFollow_Alarm, false, false, 2,
       TLoopFastGroupRange::grNone, "40", 0x80, 29, 0x02, foFollow_Alarm},
      // Group 103 is the third of the range 101-125; loop 3 reads loop 2's range.
      {"loop 3, groups 101-125", 16, Sounder, foFollow_Alarm_PreAlarm, false, false, 3,
       TLoopFastGroupRange::gr101To125, "4" + QString(23, '0') + "40", 0xC0, 4, 0x02,
       foFollow_Alarm_PreAlarm},
      // Newer databases flag the smoke type (bit 0) and the following base (bit 2).
      {"following base at 18", 18, Sounder, foFollow_Alarm, false, false, 1,
       TLoopFastGroupRange::grNone, "40", 0x80, 8, 0x07, foFollow_Alarm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    atVersion(c.version);
    panel.loopDocument.stored["Fast_Group_Range"] = enumToStr(c.loop2Range);
    TPropDetector device(&panel);
    device.LoopNum = c.loop;
    device.setDevice_Type(TDeviceTypes::dtSmoke);
    device.setBase(c.base);
    device.setFollow_Option(c.follow);
    device.setLatched(c.latched ? TNoYes::Yes : TNoYes::No);
    device.setVerification(c.verification ? TNoYes::Yes : TNoYes::No);
    device.setCorrelation_OUT(c.out);
    const QByteArray record = save(device);
    EXPECT_EQ(byteAt(record, 22), c.localCorrs);
    EXPECT_EQ(byteAt(record, 25), c.group);
    EXPECT_EQ(byteAt(record, 21), c.commCorrs);
    EXPECT_EQ(byteAt(record, 13) >> 6, static_cast<int>(c.base));

    TPropDetector back(&panel);
    load(back, record);
    EXPECT_EQ(back.Base(), c.base);
    EXPECT_EQ(back.Follow_Option(), c.readBack);
    EXPECT_EQ(back.Latched(), c.latched ? TNoYes::Yes : TNoYes::No);
    EXPECT_TRUE(back.GetIsOutput());
  }
}

TEST_F(DeviceRecord, SensitivityAndPreAlarmBytes) {
  atVersion(16);
  TPropDetector device(&panel);
  device.setSensitivity(TDroskSensitivity::sgNormal);
  device.setPre_Alarm(TDroskPreAlarm::pa75);
  const QByteArray written = save(device);
  EXPECT_EQ(byteAt(written, 23), 0x7B);
  EXPECT_EQ(byteAt(written, 24), 0x01);  // sgMost without a pre-alarm

  const struct {
    uint8_t byte;
    TDroskSensitivity sensitivity;
    TDroskPreAlarm preAlarm;
  } cases[] = {
      {0x7B, TDroskSensitivity::sgNormal, TDroskPreAlarm::pa75},
      {0x95, TDroskSensitivity::sgLeast, TDroskPreAlarm::pa90},
      // No writer makes these: a sensitivity outside the five reads as the least, a
      // pre-alarm outside the levels as none.
      {0x00, TDroskSensitivity::sgLeast, TDroskPreAlarm::paNone},
      {0x07, TDroskSensitivity::sgLeast, TDroskPreAlarm::paNone},
      {0x4A, TDroskSensitivity::sgMore, TDroskPreAlarm::paNone},
      {0x98, TDroskSensitivity::sgLeast, TDroskPreAlarm::paNone},
      {0xFF, TDroskSensitivity::sgLeast, TDroskPreAlarm::paNone},
  };
  for (const auto& c : cases) {
    QByteArray record = written;
    record[23] = static_cast<char>(c.byte);
    TPropDetector back(&panel);
    load(back, record);
    EXPECT_EQ(back.Sensitivity(), c.sensitivity) << int(c.byte);
    EXPECT_EQ(back.Pre_Alarm(), c.preAlarm) << int(c.byte);
  }
}

TEST_F(DeviceRecord, ZonesLabelsAndNotifications) {
  atVersion(14);
  TPropModule device(&panel);
  device.setZone(qint64{1} << 2);  // zone 3
  device.setMessage_Line_1(QString(25, 'A'));
  device.setMessage_Line_2("B");
  TPropNotification* active = device.GetEventNotification(1);
  active->setCID("110");
  active->setIP_Account("None");
  TPropNotification* trouble = device.GetEventNotification(7);
  trouble->setCID("abc");
  trouble->setIP_Account("1");
  trouble->setTelco_Account(TVexoAccountType::atAccount_2);
  trouble->setPrinter(TNoYes::No);
  trouble->setLCD(TNoYes::No);
  const QByteArray record = save(device);
  EXPECT_EQ(byteAt(record, 45), 3);
  // Each line is cut to its 20 characters before the next one follows.
  EXPECT_EQ(record.mid(46, 41), QByteArray(20, 'A') + "B" + QByteArray(19, ' ') + '\0');
  EXPECT_EQ(record.mid(88, 2), QByteArray::fromHex("006e"));
  EXPECT_EQ(byteAt(record, 87) & 0x20, 0);
  // Trouble block: account 2, the IP accounts, and the bit every trouble block carries.
  EXPECT_EQ(byteAt(record, 96), 0x40 | 0x20 | 0x02);
  EXPECT_EQ(record.mid(97, 2), QByteArray::fromHex("0000"));
  EXPECT_EQ(record.mid(226, 8), QByteArray(8, '\0'));  // no IP-account bytes before 15

  TPropModule back(&panel);
  load(back, record);
  EXPECT_EQ(back.Zone(), qint64{1} << 2);
  EXPECT_EQ(back.Message_Line_1(), QString(20, 'A'));
  EXPECT_EQ(back.Message_Line_2(), "B");
  EXPECT_EQ(back.GetEventNotification(1)->CID(), "110");
  EXPECT_EQ(back.GetEventNotification(1)->IP_Account(), "None");
  EXPECT_EQ(back.GetEventNotification(7)->CID(), "000");
  EXPECT_EQ(back.GetEventNotification(7)->IP_Account(), "1,");
  EXPECT_EQ(back.GetEventNotification(7)->Telco_Account(), TVexoAccountType::atAccount_2);

  // No zone, and zone numbers no set can hold, read as no zone.
  for (uint8_t zone : {0, 65, 255}) {
    QByteArray other = record;
    other[45] = static_cast<char>(zone);
    load(back, other);
    EXPECT_EQ(back.Zone(), 0) << int(zone);
  }
}

TEST_F(DeviceRecord, UnknownVersionsAndUnknownTypesAreRefused) {
  atVersion(21);
  TPropDetector device(&panel);
  QByteArray record("untouched");
  EXPECT_THROW(record = save(device), QuenbyError);
  EXPECT_EQ(record, "untouched");

  atVersion(16);
  const QByteArray good = save(device);
  for (uint32_t type : {0xFFFFFFFFu, 0x1000u}) {
    QByteArray bad = good;
    byteorder::putBE32(bad, 33, type);
    TPropDetector back(&panel);
    EXPECT_THROW(load(back, bad), QuenbyError) << type;
  }
}

TEST_F(DeviceRecord, OlderReadsCollectTheUserKeyMembers) {
  atVersion(13);
  codec.StartConfigurationRead(13);
  TPropModule device(&panel);
  QByteArray record = save(device);
  const struct {
    uint8_t association;
    int inList1, inList2;
  } cases[] = {{0x00, 0, 0}, {0x80, 1, 0}, {0x40, 0, 1}, {0xC0, 1, 1}};
  for (const auto& c : cases) {
    codec.StartConfigurationRead(13);
    record[150] = static_cast<char>(c.association);
    TPropModule back(&panel);
    load(back, record);
    EXPECT_EQ(codec.UserKey1ObjectList.Count(), c.inList1) << int(c.association);
    EXPECT_EQ(codec.UserKey2ObjectList.Count(), c.inList2) << int(c.association);
  }
}

// ---- Installed devices ----

QByteArray installedRecord(int loop, int address) {
  QByteArray r(TActualDeviceRecord::kSize, '\0');
  byteorder::putBE16(r, 2, static_cast<uint16_t>(loop));
  byteorder::putBE16(r, 4, static_cast<uint16_t>(address));
  byteorder::putLE32(r, 6, SerialNumberToKey("1812345679"));
  byteorder::put8(r, 10, 44);
  byteorder::putBE16(r, 11, 2);
  byteorder::put8(r, 13, 0xC0 | 5);  // sounder base, family 5
  byteorder::put8(r, 14, 9);
  byteorder::put8(r, 25, 1);
  byteorder::put8(r, 27, 0xB0);  // mapped, node type 3
  byteorder::putBE16(r, 28, 301);
  byteorder::putLE32(r, 32, 0x01020304);
  byteorder::putBE32(r, 36, 0x0A0B0C0D);
  byteorder::putBytes(r, 46, 41, QByteArray("Stair\0junk", 10));
  byteorder::put8(r, 87, 49);
  byteorder::put8(r, 89, 0x80);
  byteorder::put8(r, 90, 0x7B);
  byteorder::putBE32(r, 92, static_cast<uint32_t>(TDeviceTypes::dtHeat_Supv_Smoke_Latching));
  byteorder::putBE16(r, 96, 7);
  byteorder::put8(r, 101, 49);
  byteorder::putBE16(r, 102, 365);
  return r;
}

TEST_F(DeviceRecord, InstalledDeviceRecord) {
  atVersion(16);
  TPropDetector device(&panel);
  device.setModel(TDeviceModel::Drosk_PHS);
  LoadActualDevice(device, TActualDeviceRecord(installedRecord(1, 17)));
  EXPECT_EQ(device.Card_Address(), 1);
  EXPECT_EQ(device.Device_Address(), 17);
  EXPECT_EQ(device.Serial_Number(), "1812345679");
  EXPECT_EQ(device.Short_Address(), 44);
  EXPECT_EQ(device.Family_Type(), 5);
  EXPECT_EQ(device.Hardware_Type(), 9);
  EXPECT_EQ(device.Communicating(), TNoYes::Yes);
  EXPECT_EQ(device.Programmed(), TNoYes::No);
  EXPECT_EQ(device.Eol_Anchor(), TNoYes::Yes);
  EXPECT_EQ(device.Next_Address(), 301);
  EXPECT_EQ(device.Internal_Trouble_Bits(), 0x01020304u);
  EXPECT_EQ(device.State_Bits(), 0x0A0B0C0Du);
  EXPECT_EQ(device.Message_Line_1(), "Stair");  // up to the zero byte
  EXPECT_EQ(device.Message_Line_2(), "");
  EXPECT_EQ(device.Mapping_Message_Counter(), 7);
  EXPECT_EQ(device.Device_Type(), TDeviceTypes::dtHeat_Supv_Smoke_Latching);
  EXPECT_EQ(device.AltOperation(), TNoYes::Yes);
  EXPECT_EQ(device.CoLifeTime(), 365);
  EXPECT_EQ(device.Base(), Sounder);
  EXPECT_EQ(device.Follow_Option(), foFollow_Alarm);
  EXPECT_EQ(device.Verification(), TNoYes::Yes);
  EXPECT_EQ(device.Pre_Alarm(), TDroskPreAlarm::pa75);
  EXPECT_EQ(device.Production_Date(), device.Maintenance_Date());  // both unset: 1 Jan 1980
  QFile copy(home.file("Uploaded/ActualDevice_1_017.bin"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll().size(), 123);

  // A device the panel has no configuration for keeps its type and hardware type; an
  // installed record is 123 bytes or refused.
  QByteArray unconfigured = installedRecord(1, 18);
  byteorder::putBE32(unconfigured, 92, 0xFFFFFFFFu);
  TPropModule module(&panel);
  module.setDevice_Type(TDeviceTypes::dtMonitor);
  module.setHardware_Type(3);
  LoadActualDevice(module, TActualDeviceRecord(unconfigured));
  EXPECT_EQ(module.Device_Type(), TDeviceTypes::dtMonitor);
  EXPECT_EQ(module.Hardware_Type(), 3);
  EXPECT_EQ(module.AltOperation(), TNoYes::No);
  EXPECT_THROW(TActualDeviceRecord(QByteArray(122, '\0')), QuenbyError);
}

TEST_F(DeviceRecord, TwoAddressDevicesLinkToTheirSibling) {
  atVersion(16);
  const struct {
    int address, channels, channel, sibling;
    int parent, child, start;
  } cases[] = {{17, 2, 2, 16, 16, 0, 16}, {17, 2, 1, 18, 0, 18, 17}, {17, 1, 1, 18, 0, 0, -1}};
  for (const auto& c : cases) {
    QByteArray r = installedRecord(1, c.address);
    byteorder::putBE16(r, 40, static_cast<uint16_t>(c.channels));
    byteorder::putBE16(r, 42, static_cast<uint16_t>(c.channel));
    byteorder::putBE16(r, 44, static_cast<uint16_t>(c.sibling));
    TPropModule installed(&panel);
    installed.setStart_Address(-1);
    LoadActualDevice(installed, TActualDeviceRecord(r));
    EXPECT_EQ(installed.Parent_Address(), c.parent) << c.channel;
    EXPECT_EQ(installed.Child_Address(), c.child) << c.channel;
    EXPECT_EQ(installed.Start_Address(), c.start) << c.channel;

    // Taken over, a pair's first address is its own start address, the second the first's.
    if (c.channels == 2) {
      TPropModule configured(&panel);
      configured.setDevice_Address(c.address);
      installed.AcceptActual(&configured);
      EXPECT_EQ(configured.Parent_Address(), c.parent);
      EXPECT_EQ(configured.Child_Address(), c.child);
      EXPECT_EQ(configured.Start_Address(), c.start);
    }
  }
}

TEST_F(DeviceRecord, AcceptingAnInstalledDetector) {
  atVersion(16);
  TPropDetector installed(&panel);
  installed.setModel(TDeviceModel::Drosk_PHS);
  installed.setDevice_Type(TDeviceTypes::dtSmoke);
  installed.setBase(Relay);
  installed.setFollow_Option(foFollow_Alarm);
  installed.setSensitivity(TDroskSensitivity::sgMost);
  installed.setSerial_Number("1812345679");
  installed.setMessage_Line_1("Found");

  TPropDetector configured(&panel);
  configured.setModel(TDeviceModel::Drosk_PHS);
  configured.setBase(Sounder);
  configured.setDevice_Type(TDeviceTypes::dtHeat);
  installed.AcceptActual(&configured);
  EXPECT_EQ(configured.Base(), Sounder);  // a configured sounder base stays
  EXPECT_EQ(configured.Follow_Option(), foFollow_Alarm);
  EXPECT_EQ(configured.Device_Type(), TDeviceTypes::dtSmoke);
  EXPECT_EQ(configured.Sensitivity(), TDroskSensitivity::sgMost);
  EXPECT_EQ(configured.Serial_Number(), "1812345679");
  EXPECT_EQ(configured.Message_Line_1(), "Found");

  // A photo-heat device found as verified smoke on an older database: the configured type
  // and detector settings stay, and the one-time notice is raised.
  atVersion(19);
  DisplayMsg().SetShowVerifiedDeviceInfo(false);
  installed.setDevice_Type(TDeviceTypes::dtSmoke_Verified);
  installed.setSensitivity(TDroskSensitivity::sgLeast);
  installed.AcceptActual(&configured);
  EXPECT_EQ(configured.Device_Type(), TDeviceTypes::dtSmoke);
  EXPECT_EQ(configured.Sensitivity(), TDroskSensitivity::sgMost);
  EXPECT_TRUE(DisplayMsg().ShowVerifiedDeviceInfo());
  DisplayMsg().SetShowVerifiedDeviceInfo(false);

  installed.AcceptActual(nullptr);  // nothing to take over into
}

}  // namespace

namespace {

// Short and random records of every version fill a device or are refused with QuenbyError;
// under the sanitizers a read outside the record stops the run.
TEST_F(DeviceRecord, ShortAndRandomRecordsAreReadOrRefused) {
  std::mt19937 random(21);
  int taken = 0, refused = 0;
  for (int run = 0; run < 3000; ++run) {
    const int version = 12 + static_cast<int>(random() % 10);
    atVersion(version);
    codec.StartConfigurationRead(version);
    // Lengths around every record size, and bytes that name known types often enough.
    const int lengths[] = {0, 1, 122, 123, 198, 199, 236, 237, 246, 247, 260};
    QByteArray record(lengths[random() % std::size(lengths)], '\0');
    for (char& byte : record) byte = static_cast<char>(random() % 4 == 0 ? random() : 0);
    std::unique_ptr<TPropDevice> device;
    if (run % 2)
      device = std::make_unique<TPropDetector>(&panel);
    else
      device = std::make_unique<TPropModule>(&panel);
    try {
      if (run % 3 == 0)
        LoadActualDevice(*device, TActualDeviceRecord(record));
      else
        load(*device, record);
      ++taken;
    } catch (const QuenbyError&) {
      ++refused;
    }
  }
  // Both outcomes occur: the run exercised the readers, not only the refusals.
  EXPECT_GT(taken, 300);
  EXPECT_GT(refused, 300);
}

}  // namespace

namespace {

// The built-in catalogue as the process-wide one, and the program's channel, while a test
// runs.
class DeviceRecordCatalogue : public DeviceRecord {
 protected:
  ~DeviceRecordCatalogue() override { CurrentChannel = channel; }

  TChannel channel = CurrentChannel;
  ProcessCatalogue catalogue;
};

TEST_F(DeviceRecordCatalogue, TheRecordCarriesTheCatalogueValuesOfTheModelAndType) {
  atVersion(16);
  CurrentChannel = TChannel::Vexo_Mavro;
  TPropDetector phs(&panel);
  phs.setModel(TDeviceModel::Drosk_PHS);
  phs.setDevice_Type(TDeviceTypes::dtHeat_Supv_Smoke_Latching);
  phs.setAlt_Personality(7);
  phs.setAlt_Input_Type(8);
  phs.setAlt_Input_3_Type(9);
  QByteArray record = save(phs);
  codec.ReadStream(record);
  const struct {
    F field;
    uint32_t value;
  } fields[] = {
      {F::ModelType, 2},    {F::HardType, 255}, {F::FamilyType, 34}, {F::Personality, 50},
      {F::IptType, 3},      {F::TrblType, 29},  {F::Ipt2Type, 17},   {F::Ipt3Type, 79},
      {F::Timers, 0},
      // A photo-heat device of a supervisory smoke-heat type keeps its own alternates.
      {F::AltPersonality, 7}, {F::AltIptType, 8}, {F::AltIpt3Type, 9},
  };
  for (const auto& f : fields) EXPECT_EQ(codec.Get(f.field), f.value) << int(f.field);

  // Read back, the catalogue says what the device is.
  TPropDetector back(&panel);
  back.setModel(TDeviceModel::Drosk_PHS);
  back.setPanelModelID(2);
  load(back, record);
  EXPECT_TRUE(back.IsInput());
  EXPECT_FALSE(back.IsOutput());
  EXPECT_EQ(back.Alt_Personality(), 7);
  EXPECT_EQ(back.AltOperation(), TNoYes::Yes);

  // The channels without serial numbers look the model up in the device-type list of the
  // model and key an unnumbered device by its family and address.
  CurrentChannel = TChannel::Vexo_Tarn;
  TPropDetector pdd(&panel);
  pdd.setModel(TDeviceModel::Tarn_PDD_ALM);
  pdd.setModelID(49);
  pdd.setDevice_Address(21);
  pdd.setDevice_Type(TDeviceTypes::dtDuct_Supervisory_Latching);  // list 49 gives model 50
  record = save(pdd);
  codec.ReadStream(record);
  EXPECT_EQ(codec.Get(F::ModelType), 50u);
  EXPECT_EQ(codec.Get(F::HardType), 6u);
  EXPECT_EQ(codec.Get(F::FamilyType), 17u);
  EXPECT_EQ(record.mid(6, 4), QByteArray::fromHex("11000015"));
}

}  // namespace

namespace {

TEST_F(DeviceRecordCatalogue, AnInstalledDeviceTypeTheModelDoesNotKnowGetsTheCatalogueDefault) {
  atVersion(16);
  const uint32_t unconfigured = 0xFFFFFFFFu;
  const struct {
    const char* what;
    uint32_t type;
    int channel;
    TDeviceTypes expected;
  } cases[] = {
      {"a known type stays", 4, 1, TDeviceTypes::dtSmoke},
      {"an unknown type takes the default of its address", 60, 0, TDeviceTypes::dt2Wire_Alarm},
      {"an unknown type without a default row stays", 60, 5, static_cast<TDeviceTypes>(60)},
      {"an unconfigured second address takes that address's default", unconfigured, 2,
       TDeviceTypes::dtNone},
      {"an unconfigured first address keeps its type", unconfigured, 1, TDeviceTypes::dtMonitor},
  };
  for (const auto& c : cases) {
    QByteArray r = installedRecord(1, 40);
    byteorder::putBE32(r, 92, c.type);
    byteorder::putBE16(r, 42, static_cast<uint16_t>(c.channel));
    TPropModule module(&panel);
    module.setModel(TDeviceModel::Drosk_UM);
    module.setPanelModelID(41);
    module.setDevice_Type(TDeviceTypes::dtMonitor);
    LoadActualDevice(module, TActualDeviceRecord(r));
    EXPECT_EQ(module.Device_Type(), c.expected) << c.what;
  }
}

}  // namespace

namespace {

// The default type of an installed device is looked up by the panel model code its record
// carries; a model whose code differs from its catalogue number (the variants of one module)
// finds the rows of its catalogue number, while the RZI variants keep the rows filed under
// their own code.
TEST_F(DeviceRecordCatalogue, AnInstalledDeviceFindsTheDefaultTypeOfItsModelVariant) {
  atVersion(16);
  CurrentChannel = TChannel::Vexo_Tarn;
  const uint32_t unconfigured = 0xFFFFFFFFu;
  const struct {
    TDeviceModel model;
    int panelModel;  // the code the record carries
    uint32_t type;
    int channel;
    TDeviceTypes expected;
  } cases[] = {
      // Catalogue number 65, the second address's default is an alarm input.
      {TDeviceModel::Tarn_IDC_2B_ALM2, 66, unconfigured, 2, TDeviceTypes::dtAlarm},
      {TDeviceModel::Tarn_IDC_2B_ACT, 67, 60, 0, TDeviceTypes::dtAlarm},
      // Catalogue number 49.
      {TDeviceModel::Tarn_PDD_ACT, 50, 60, 0, TDeviceTypes::dtDuct_Alarm},
      // The same code and number.
      {TDeviceModel::Tarn_IDC_2B_ALM, 65, unconfigured, 2, TDeviceTypes::dtAlarm},
      // Filed under its own code 74 (its catalogue number 73 gives another type).
      {TDeviceModel::Tarn_RZI_OPT, 74, unconfigured, 2, TDeviceTypes::dtRelay_Non_Silenceable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.model).toStdString());
    QByteArray r = installedRecord(1, 40);
    byteorder::putBE16(r, 11, static_cast<uint16_t>(c.panelModel));
    byteorder::putBE32(r, 92, c.type);
    byteorder::putBE16(r, 42, static_cast<uint16_t>(c.channel));
    TPropModule module(&panel);
    module.setModel(c.model);
    module.setPanelModelID(c.panelModel);
    module.setDevice_Type(TDeviceTypes::dtMonitor);
    LoadActualDevice(module, TActualDeviceRecord(r));
    EXPECT_EQ(module.Device_Type(), c.expected);
  }
}

}  // namespace
