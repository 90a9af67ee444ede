// The device configuration record: sizes by database version, the field layout, the
// correlation groups and their form, the user-key association and the blank record.
#include <gtest/gtest.h>

#include <QFile>

#include "common/temphome.h"
#include "foundation/quenbyerror.h"
#include "model/panels/records/configureddevice.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/vexofakes.h"

namespace {

// Makes an all-zero record of the version's size. The correlation form is set before Reset and
// survives it, which the form tests below depend on.
TConfiguredDevice codecAt(int version, bool correlationForm = false) {
  TConfiguredDevice codec(version);
  codec.UseCorrelationConfigData = correlationForm;
  codec.Reset();
  return codec;
}

// fromHex skips characters that are not hex digits, so a mistyped constant gives a shorter array
// rather than an error.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Versions 13 to 20 have a record; the size grows at 14 and again at 16. Outside that range the
// size is 0, which marks the version as unknown.
TEST(ConfiguredDevice, SizeFollowsTheDatabaseVersion) {
  const struct {
    int version, size;
  } cases[] = {{0, 0}, {12, 0}, {13, 199}, {14, 237}, {15, 237}, {16, 247}, {20, 247}, {21, 0}};
  for (const auto& c : cases) {
    TConfiguredDevice codec = codecAt(c.version);
    EXPECT_EQ(codec.Size(), c.size) << c.version;
    // A reset record is Size zero bytes, whatever the record held before.
    EXPECT_EQ(codec.Data(), QByteArray(c.size, '\0')) << c.version;
    // Reset itself accepts an unknown version. The refusal comes from RequireKnownVersion and from
    // writing a blank record.
    if (c.size == 0) {
      EXPECT_THROW(codec.RequireKnownVersion(), QuenbyError) << c.version;
      EXPECT_THROW(WriteBlankDeviceRecord(codec, 1, 1), QuenbyError) << c.version;
    } else {
      EXPECT_NO_THROW(codec.RequireKnownVersion());
    }
  }
}

TEST(ConfiguredDevice, FieldsLieMostSignificantByteFirst) {
  TConfiguredDevice codec = codecAt(16);
  codec.Set(TDeviceField::RecordType, 2);
  codec.Set(TDeviceField::CardAddr, 0x0102);
  codec.Set(TDeviceField::DeviceAddr, 0x00FA);
  codec.Set(TDeviceField::SerialNum, 0x44332211);  // a key is kept as it lies
  codec.Set(TDeviceField::ModelType, 0x0155);
  codec.Set(TDeviceField::Timers, 0xABCD);
  codec.Set(TDeviceField::NextAddress, 0x0123);
  codec.Set(TDeviceField::DeviceType, 0x00000067);
  codec.Set(TDeviceField::UserKeyAssociation, 0xA2);
  codec.Set(TDeviceField::DeviceBaseFollowCO, 1);
  const QByteArray record = codec.Data();
  ASSERT_EQ(record.size(), 247);
  // Record type, card address and device address take two bytes each, high byte first. The serial
  // number in bytes 6 to 9 is the exception: 0x44332211 lies as 11 22 33 44, low byte first.
  EXPECT_EQ(record.left(10), hex("0002010200fa11223344"));
  EXPECT_EQ(record.mid(11, 2), hex("0155"));
  EXPECT_EQ(record.mid(26, 2), hex("abcd"));
  EXPECT_EQ(record.mid(29, 2), hex("0123"));
  EXPECT_EQ(record.mid(33, 4), hex("00000067"));
  // Plain char may be signed, in which case 0xA2 would compare as a negative number without the
  // cast.
  EXPECT_EQ(uint8_t(record[150]), 0xA2);
  EXPECT_EQ(uint8_t(record[246]), 1);
  EXPECT_EQ(codec.Get(TDeviceField::SerialNum), 0x44332211u);
  EXPECT_EQ(codec.Get(TDeviceField::Timers), 0xABCDu);

  // The alternate input types share the first reporting block's spare bytes.
  codec.Set(TDeviceField::AltIptType, 7);
  codec.Set(TDeviceField::AltIpt3Type, 9);
  // AltIptType appears as Device42 and AltIpt3Type as Device42Restore, so writing either through
  // one view changes the other.
  TReportingConfig active = codec.ReportingConfig(TDeviceActivationType::daActive);
  EXPECT_EQ(active.Device42(), 7);
  EXPECT_EQ(active.Device42Restore(), 9);
}

TEST(ConfiguredDevice, ReadingPastAShorterRecordFails) {
  TConfiguredDevice codec = codecAt(14);
  // A version 14 record ends at byte 236, while DeviceBaseFollowCO lies at byte 246. Such a read
  // throws instead of returning 0.
  EXPECT_THROW(codec.Get(TDeviceField::Ipt3Type), QuenbyError);
  EXPECT_THROW(codec.Get(TDeviceField::DeviceBaseFollowCO), QuenbyError);
  // A received record shorter than the version's size is refused.
  EXPECT_THROW(codec.ReadStream(QByteArray(236, '\1')), QuenbyError);
  // A longer input is accepted and cut: of 300 bytes the first 237 are kept.
  codec.ReadStream(QByteArray(300, '\1'));
  EXPECT_EQ(codec.Data(), QByteArray(237, '\1'));
}

TEST(ConfiguredDevice, ReportingBlocks) {
  TConfiguredDevice codec = codecAt(15);
  // Seven blocks lie 9 bytes apart from 87 on. The eighth does not follow at 150, which holds the
  // user-key byte, but starts at 234, leaving room for its option byte and two CID bytes only.
  const int offsets[] = {87, 96, 105, 114, 123, 132, 141, 234};
  for (int type = 0; type < 8; ++type) {
    // The block is a view into the codec's record, not a copy; what is set here is read back
    // through Data() below.
    TReportingConfig block = codec.ReportingConfig(static_cast<TDeviceActivationType>(type));
    block.SetDeviceReportOptionBits(static_cast<uint8_t>(0x10 + type));
    block.SetDeviceCID(110);
  }
  const QByteArray record = codec.Data();
  for (int type = 0; type < 8; ++type) {
    EXPECT_EQ(uint8_t(record[offsets[type]]), 0x10 + type) << type;
    EXPECT_EQ(record.mid(offsets[type] + 1, 2), hex("006e")) << type;
  }
  // The last block is cut after its CID in a 237-byte record.
  EXPECT_EQ(record.size(), 237);
  for (int bad : {-1, 8}) {
    // A try block instead of EXPECT_THROW, because the message is checked too. ADD_FAILURE is
    // reached only when nothing was thrown.
    try {
      TReportingConfig(codec, bad);
      ADD_FAILURE() << bad;
    } catch (const QuenbyError& e) {
      EXPECT_EQ(e.text(), "DeviceActivationType is unknown");
    }
  }
}

// A field newer than the record's version is ignored on writing and reads as 0, without an error.
// Groups and counts begin at version 14, the delay and the IP accounts at 15.
TEST(ConfiguredDevice, VersionGatedFieldsReadAndWriteZeroBelowTheirVersion) {
  TDeviceCorrGroup all;
  all.fill(0xFF);
  const struct {
    int version;
    bool groups, counts, delay, ipAccounts;
  } cases[] = {{13, false, false, false, false},
               {14, true, true, false, false},
               {15, true, true, true, true},
               {20, true, true, true, true}};
  for (const auto& c : cases) {
    TConfiguredDevice codec = codecAt(c.version);
    codec.SetCorrGroup(TCorrGroupField::DeviceCorrGroupOUT, all);
    EXPECT_EQ(codec.CorrGroup(TCorrGroupField::DeviceCorrGroupOUT)[0], c.groups ? 0xFF : 0)
        << c.version;
    // The output set fills bytes 201 to 225. record() reaches them even at version 13, where
    // Data() ends after 199 bytes, so a write that should have been ignored would be seen here.
    EXPECT_EQ(codec.record().mid(201, 25).count('\0'), c.groups ? 0 : 25) << c.version;
    codec.SetReportingIPAccounts(3, 0xA0);
    EXPECT_EQ(codec.GetReportingIPAccounts(3), c.ipAccounts ? 0xA0 : 0) << c.version;
    codec.Set(TDeviceField::ActivationCount, 5);
    codec.Set(TDeviceField::Delay, 300);
    EXPECT_EQ(codec.Get(TDeviceField::ActivationCount), c.counts ? 5u : 0u) << c.version;
    EXPECT_EQ(codec.Get(TDeviceField::Delay), c.delay ? 300u : 0u) << c.version;
    // Byte 151 is also where the first input's group set begins, so the counts and the groups are
    // two readings of the same bytes.
    EXPECT_EQ(uint8_t(codec.record()[151]), c.counts ? 5 : 0) << c.version;
  }
}

// In the correlation form, Data() returns zeros for the first 87 bytes and for the user-key byte
// 150, even though both were set. Version 13 ignores the form.
TEST(ConfiguredDevice, CorrelationFormZeroesTheDeviceHeaderFromVersion14) {
  for (int version : {13, 14, 16}) {
    for (bool form : {false, true}) {
      TConfiguredDevice codec = codecAt(version, form);
      codec.Set(TDeviceField::RecordType, 2);
      codec.Set(TDeviceField::DeviceType, 0x12345678);
      codec.SetDeviceLabel("label");
      codec.Set(TDeviceField::UserKeyAssociation, 0xFF);
      // The trouble block is the second one, at 96, so its CID is in bytes 97 and 98; 373 is
      // 0x0175.
      codec.ReportingConfig(TDeviceActivationType::daTrouble).SetDeviceCID(373);
      const QByteArray record = codec.Data();
      const bool zeroed = form && version >= 14;
      EXPECT_EQ(record.left(87).count('\0') == 87, zeroed) << version << form;
      EXPECT_EQ(uint8_t(record[150]), zeroed ? 0 : 0xFF) << version << form;
      // The reporting blocks stay.
      EXPECT_EQ(record.mid(97, 2), hex("0175")) << version << form;
    }
  }
  // Writing a correlation count selects the form; writing a group leaves it.
  TConfiguredDevice codec = codecAt(16);
  codec.Set(TDeviceField::InputCount, 3);
  EXPECT_TRUE(codec.UseCorrelationConfigData);
  // An empty set is enough: the act of writing a group decides the form, not its content.
  codec.SetCorrGroup(TCorrGroupField::DeviceCorrGroupIN1, {});
  EXPECT_FALSE(codec.UseCorrelationConfigData);
}

TEST(ConfiguredDevice, LabelIsFortyOneBytes) {
  TConfiguredDevice codec = codecAt(13);
  codec.SetDeviceLabel(QString(40, 'x'));
  EXPECT_EQ(codec.record().mid(46, 41), QByteArray(40, 'x') + QByteArray(1, '\0'));
  // A label of 41 or more characters fills the field completely and leaves no terminating zero; 40
  // is the longest that keeps one.
  codec.SetDeviceLabel(QString(50, 'y'));
  EXPECT_EQ(codec.record().mid(46, 41), QByteArray(41, 'y'));
  EXPECT_EQ(uint8_t(codec.record()[87]), 0);  // the next field is untouched
  // Accented letters take one Latin-1 byte each. The fourth byte held a y from the label before,
  // so its zero shows that a shorter label clears what follows it. The explicit length 4 keeps
  // that zero in the expected bytes.
  codec.SetDeviceLabel(QStringLiteral("\u00e9t\u00e9"));
  EXPECT_EQ(codec.record().mid(46, 4), QByteArray("\xe9t\xe9\0", 4));
}

// A set is a hex number whose lowest bit is group 1, while in the record group 1 is the highest
// bit of byte 0. Group n therefore lies in byte (n-1)/8 under the mask 0x80 >> ((n-1)%8). For
// group 196 that is byte 24 and 0x80 >> 3, or 0x10.
TEST(ConfiguredDevice, CorrelationSetsToGroupBytes) {
  const struct {
    QString set;
    int byte;
    uint8_t value;
    QString readBack;
  } cases[] = {
      {"1", 0, 0x80, "1"},                     // group 1
      {"10", 0, 0x08, "10"},                   // group 5
      {"0010", 0, 0x08, "10"},                 // leading zeros are no groups
      {"8" + QString(48, '0'), 24, 0x10, "8" + QString(48, '0')},  // group 196
      {"8" + QString(49, '0'), 24, 0x01, "8" + QString(49, '0')},  // group 200
      // A set longer than the field keeps groups 1 to 200 and drops the rest.
      {"F" + QString(50, '0') + "1", 0, 0x80, "1"},
  };
  for (const auto& c : cases) {
    const TDeviceCorrGroup group = BitArrayToCorrGroup(c.set);
    int set = 0;
    // Exactly one byte may be non-zero, so a bit that strayed into another byte is caught as well.
    for (uint8_t byte : group) set += byte != 0;
    EXPECT_EQ(set, 1) << c.set.toStdString();
    EXPECT_EQ(group[c.byte], c.value) << c.set.toStdString();
    EXPECT_EQ(CorrGroupToHex(group), c.readBack) << c.set.toStdString();
  }
  // No groups give the text 0, not an empty string.
  EXPECT_EQ(CorrGroupToHex({}), "0");
}

TEST(ConfiguredDevice, CorrelationMembershipThroughTheRecord) {
  FakeVexoPanel panel;
  TPropDetector device(&panel);
  device.setCorrelation_IN1("5");
  device.setCorrelation_IN2("2");
  device.setCorrelation_OUT("1" + QString(8, '0'));  // group 33

  TConfiguredDevice v16 = codecAt(16);
  v16.SaveCorrelationData(device);
  // Each set takes 25 bytes, starting at 151, 176 and 201. The set 5 holds groups 1 and 3, which
  // gives 0x80 + 0x20 = 0xA0. Group 33 is the top bit of the fifth byte, 201 + 4 = 205.
  EXPECT_EQ(v16.record().mid(151, 1), hex("a0"));
  EXPECT_EQ(v16.record().mid(176, 1), hex("40"));
  EXPECT_EQ(v16.record().mid(205, 1), hex("80"));
  EXPECT_EQ(v16.Get(TDeviceField::DeviceOutputGroupPrimary), 0u);
  TPropDetector back(&panel);
  v16.LoadCorrelationData(back);
  EXPECT_EQ(back.Correlation_IN1(), "5");
  EXPECT_EQ(back.Correlation_IN2(), "2");
  EXPECT_EQ(back.Correlation_OUT(), "100000000");

  // Below version 14 only groups 1 to 32 of the first input and the output set travel, as
  // one mask, and come back in the set of the item's role.
  TConfiguredDevice v13 = codecAt(13);
  device.setCorrelation_OUT("80000004");
  v13.SaveCorrelationData(device);
  // The two sets are joined by OR: 80000004 from the output and 5 from the first input give
  // 80000005. The 2 of the second input is left out. Unlike the group bytes, this mask keeps group
  // 1 as its lowest bit.
  EXPECT_EQ(v13.record().mid(37, 4), hex("80000005"));
  v13.Set(TDeviceField::DeviceOutputGroupPrimary, 5);
  TPropDetector input(&panel);
  // The one mask does not say which set it came from, so the item's role decides where it is
  // loaded; the other set becomes 0.
  input.setIsInput(true);
  v13.LoadCorrelationData(input);
  EXPECT_EQ(input.Correlation_IN1(), "05");
  EXPECT_EQ(input.Correlation_OUT(), "0");
  TPropVexoNACZone nac(&panel);
  v13.LoadCorrelationData(nac);
  EXPECT_EQ(nac.Correlation_IN1(), "0");
  EXPECT_EQ(nac.Correlation_OUT(), "05");
}

// A key marks the device only if the two share a group. Its function then selects the bits, and
// each key touches only its own, so the results of both combine in one byte. Unlatch sets none of
// them.
TEST(ConfiguredDevice, UserKeyAssociation) {
  FakeVexoPanel panel;
  TPropUserKey& key1 = *panel.userKeys[0];
  TPropUserKey& key2 = *panel.userKeys[1];
  const QString group3 = "4";
  const struct {
    TUserKeyFunction function1, function2;
    QString keyDevices1, keyDevices2;
    uint8_t bits;
  } cases[] = {
      {TUserKeyFunction::ufActivate, TUserKeyFunction::ufNone, group3, group3, 0xA2},
      {TUserKeyFunction::ufNone, TUserKeyFunction::ufDisable, group3, group3, 0x41},
      {TUserKeyFunction::ufRestore, TUserKeyFunction::ufActivate, group3, group3, 0xF3},
      {TUserKeyFunction::ufUnlatch, TUserKeyFunction::ufUnlatch, group3, group3, 0x00},
      // Not a member of the key's groups.
      {TUserKeyFunction::ufActivate, TUserKeyFunction::ufDisable, "1", "2", 0x00},
  };
  for (const auto& c : cases) {
    // A new device for each row, because the transfer can also change the device's output set, as
    // the unlatch test below shows.
    TPropDetector device(&panel);
    device.setCorrelation_OUT(group3);
    key1.setUser_Key_Function(c.function1);
    key1.setCorrelation_Devices(c.keyDevices1);
    key2.setUser_Key_Function(c.function2);
    key2.setCorrelation_Devices(c.keyDevices2);
    TConfiguredDevice codec = codecAt(16);
    codec.Set(TDeviceField::UserKeyAssociation, 0x0C);  // bits of no key are kept
    codec.TransferToUserKeyAssociation(key1, device);
    codec.TransferToUserKeyAssociation(key2, device);
    EXPECT_EQ(codec.Get(TDeviceField::UserKeyAssociation), 0x0Cu | c.bits)
        << int(c.function1) << " " << int(c.function2);
  }
  // A key number other than 1 or 2, here 3, clears the whole byte, including the bits that
  // otherwise belong to no key.
  TConfiguredDevice codec = codecAt(16);
  key1.UserKeyNumber = 3;
  codec.Set(TDeviceField::UserKeyAssociation, 0xFF);
  TPropDetector device(&panel);
  codec.TransferToUserKeyAssociation(key1, device);
  EXPECT_EQ(codec.Get(TDeviceField::UserKeyAssociation), 0u);
  key1.UserKeyNumber = 1;
}

// Here the transfer changes the property object rather than the user-key byte: group 200 in the
// output set serves as the mark. Only an output of a latched type gets it.
TEST(ConfiguredDevice, UnlatchMarksTheGroupAfterTheLastForLatchedOutputs) {
  FakeVexoPanel panel;
  TPropUserKey& key1 = *panel.userKeys[0];
  TPropUserKey& key2 = *panel.userKeys[1];
  TPropVexoNACZone latched(&panel);
  latched.setNAC_Type(TVexoNACType::ntContinuous_Non_Silenceable_Latched);
  latched.setCorrelation_OUT("1");
  TPropVexoNACZone plain(&panel);
  plain.setCorrelation_OUT("1");

  TConfiguredDevice codec = codecAt(16);
  key2.setUser_Key_Function(TUserKeyFunction::ufUnlatch);
  codec.TransferToUserKeyAssociation(key2, latched);
  codec.TransferToUserKeyAssociation(key2, plain);
  // Group 200 is added to the latched output's set.
  EXPECT_EQ(latched.Correlation_OUT(), "8" + QString(48, '0') + "1");
  EXPECT_EQ(plain.Correlation_OUT(), "1");
  // Key 1 with another function takes the mark away again.
  key1.setUser_Key_Function(TUserKeyFunction::ufActivate);
  // The mark came from key 2, but a transfer for key 1 removes it, so the order in which keys are
  // transferred matters.
  codec.TransferToUserKeyAssociation(key1, latched);
  EXPECT_EQ(latched.Correlation_OUT(), "1");
  // Below version 14 there is no such group.
  latched.setCorrelation_OUT("1");
  codecAt(13).TransferToUserKeyAssociation(key2, latched);
  EXPECT_EQ(latched.Correlation_OUT(), "1");
}

// The lists do not own their objects. A freed object leaves a null entry in its place, so later
// indexes do not shift and callers must expect null from GetItem.
TEST(ConfiguredDevice, UserKeyListsForgetFreedObjectsAndAreEmptiedByANewRead) {
  TConfiguredDevice codec = codecAt(13);
  codec.StartConfigurationRead(13);
  auto* gone = new TPropDetector;
  TPropDetector kept;
  codec.UserKey1ObjectList.Add(gone);
  codec.UserKey1ObjectList.Add(&kept);
  delete gone;
  EXPECT_EQ(codec.UserKey1ObjectList.GetItem(0), nullptr);
  EXPECT_EQ(codec.UserKey1ObjectList.GetItem(1), &kept);
  EXPECT_THROW(codec.UserKey1ObjectList.GetItem(2), QuenbyError);
  codec.UserKey1ObjectList.Remove(&kept);
  // The null entry of the freed object still counts; only Remove or a new read shortens the list.
  EXPECT_EQ(codec.UserKey1ObjectList.Count(), 1);
  codec.UserKey2ObjectList.Add(&kept);
  codec.StartConfigurationRead(14);
  EXPECT_EQ(codec.PanelDatabaseVersion(), 14);
  EXPECT_EQ(codec.UserKey1ObjectList.Count(), 0);
  EXPECT_EQ(codec.UserKey2ObjectList.Count(), 0);
}

TEST(ConfiguredDevice, BlankRecordOfARemovedDevice) {
  TempHome home;
  // A form left over from an earlier record does not matter.
  TConfiguredDevice codec = codecAt(16, true);
  // Loop 2 and device 17 become the card and device address, 0002 and 0011, after record type 2.
  // The device type is set to all ones rather than zero.
  const QByteArray record = WriteBlankDeviceRecord(codec, 2, 17);
  ASSERT_EQ(record.size(), 247);
  EXPECT_EQ(record.left(6), hex("000200020011"));
  EXPECT_EQ(record.mid(33, 4), hex("ffffffff"));
  EXPECT_EQ(record.mid(46, 41), QByteArray("Loop 2 Device 017").leftJustified(40, ' ') + '\0');
  // All other bytes must be zero: 247 less the 6 header, 4 type and 40 label bytes, plus the 3
  // zeros inside the header, makes 200.
  EXPECT_EQ(record.count('\0'), 247 - 6 - 4 - 40 + 3);
  // The address is padded to three digits in the file name, the loop number is not.
  QFile copy(home.file("Downloaded/Device_2_017.bin"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), record);
}

// The copy on disk is secondary: when it cannot be written, the failure is only logged with the
// file name, and the caller still gets the complete record.
TEST(ConfiguredDevice, ACopyThatCannotBeWrittenLosesNothing) {
  TempHome home;
  QFile blocker(home.file("Downloaded"));  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TConfiguredDevice codec = codecAt(13);
  // Capturing has to begin before the write and ends with GetCapturedStderr, which returns what
  // was logged in between.
  testing::internal::CaptureStderr();
  const QByteArray record = WriteBlankDeviceRecord(codec, 1, 5);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(record.size(), 199);
  EXPECT_EQ(record.left(6), hex("000200010005"));
  EXPECT_NE(log.find("Device_1_005.bin"), std::string::npos) << log;
}

}  // namespace
