#pragma once

// The binary configuration record of an addressable device, as a panel stores one per device
// of its loops (and the panel model one per panel-internal point): 199, 237 or 247 bytes by
// the panel's database version, the shorter ones being the longer cut off. One codec object
// holds one record at a time; every user sets the version and the form, resets the record,
// then either reads a received record in and takes fields out, or sets fields and takes the
// record out. Numbers lie most significant byte first; the layout is the table in the
// implementation file.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

#include "model/properties/vexo/proprelation.h"
#include "model/panels/records/recordcopies.h"

class TPropNotification;
class TPropUserKey;

// The events of a device that are reported, one reporting block each.
enum class TDeviceActivationType : int {
  daActive,
  daTrouble,
  daDisable,
  daPreAlarm,
  daVerify,
  daMaintenance,
  daTest,
  daActive3
};
inline constexpr int kDeviceActivationTypes = 8;
// The 1-based position of the event notification that each activation type reports, in the
// order the panel creates a device's notifications (1 Active, 2 Alarm Verify, 3 Disable,
// 4 Maintenance Alert, 5 Pre Alarm, 6 Test, 7 Trouble, 8 Active3).
int NotificationPosition(TDeviceActivationType type);

// The numeric fields of the record. Correlation-form fields replace the first bytes of the
// first input group.
enum class TDeviceField {
  RecordType, CardAddr, DeviceAddr, SerialNum, ShortAddr, ModelType, FamilyType, HardType,
  Personality, IptType, TrblType, Ipt2Type, AlarmVfy0, AlarmVfy1, CommCorrs, LocalCorrs,
  AltSens0, AltSens1, Group, Timers, MappingInfo, NextAddress, Level, MlinkId, DeviceType,
  DeviceOutputGroupPrimary, DeviceOutputGroupSecondary, DeviceZoneID, AltIptType, AltIpt3Type,
  UserKeyAssociation, Ipt3Type, AltPersonality, DeviceSecZoneID, DeviceBaseFollowCO,
  ActivationCount, CorrelationOptions, InputCount, Delay
};

// Membership in correlation groups 1 to 200: group N is bit 7 - (N-1) mod 8 of byte (N-1) / 8.
using TDeviceCorrGroup = std::array<uint8_t, 25>;
enum class TCorrGroupField { DeviceCorrGroupIN1, DeviceCorrGroupIN2, DeviceCorrGroupOUT };

// Objects a configuration read found associated with a user key. The list owns nothing and
// forgets an object that is freed.
class TPropRelationList {
 public:
  int Add(TPropRelation* Item);
  TPropRelation* GetItem(int Index) const;  // nullptr for a freed object
  void Remove(TPropRelation* Item);
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

 private:
  QList<QPointer<TPropRelation>> items_;
};

class TConfiguredDevice;

// One reporting block of the record (nine bytes): option bits, Contact ID code, two bytes no
// writer sets, four coder digits.
class TReportingConfig {
 public:
  // Throws QuenbyError("DeviceActivationType is unknown") for a type outside 0..7.
  TReportingConfig(TConfiguredDevice& AConfiguredDevice, int aDeviceActivationType);

  uint8_t DeviceReportOptionBits() const;
  void SetDeviceReportOptionBits(uint8_t value);
  uint16_t DeviceCID() const;
  void SetDeviceCID(uint16_t value);
  uint8_t Device42() const;
  void SetDevice42(uint8_t value);
  uint8_t Device42Restore() const;
  void SetDevice42Restore(uint8_t value);
  uint8_t DeviceCoder(int Index) const;  // Index 0..3
  void SetDeviceCoder(int Index, uint8_t value);

 private:
  TConfiguredDevice& fConfiguredDevice;
  int fOffset;
};

// Report option bits of a block.
namespace reportbits {
inline constexpr uint8_t Account1 = 0x80, Account2 = 0x40, IPAccounts = 0x20, Printer = 0x08,
                         LCD = 0x04, Trouble = 0x02;
}

class TConfiguredDevice {
 public:
  // A codec for records of a database version; each write and each panel object's read has
  // its own, so that no operation sees another's version or record.
  explicit TConfiguredDevice(int version = 0);

  int PanelDatabaseVersion() const { return fPanelDatabaseVersion; }
  void SetPanelDatabaseVersion(int value) { fPanelDatabaseVersion = value; }
  // The record size of a version: 199 for 13, 237 for 14 and 15, 247 for 16 to 20, else 0.
  static int SizeFor(int version);
  int Size() const { return SizeFor(fPanelDatabaseVersion); }
  // Throws QuenbyError when the version has no record, so that nothing empty is written.
  void RequireKnownVersion() const;

  // The correlation form: the record carries a correlation group instead of a device.
  bool UseCorrelationConfigData = false;

  // Size zero bytes.
  void Reset();
  // Takes the first Size bytes of a received record; throws QuenbyError("Stream read error")
  // when there are fewer.
  void ReadStream(const QByteArray& aStream);
  // The record (Size bytes). In the correlation form from version 14 on, bytes 0-86 and 150
  // are zeroed first.
  QByteArray Data();

  // A numeric field. Reading past the end of the record throws QuenbyError("Stream read
  // error"); a field gated by a version (correlation-form fields) reads 0 and writes 0 below
  // it. SerialNum passes in record byte order (see SerialNumberToKey).
  uint32_t Get(TDeviceField field) const;
  void Set(TDeviceField field, uint32_t value);

  // The 41 label bytes as Latin-1 text (the last normally the zero byte).
  QString DeviceLabel() const;
  // Writes the text cut or zero-filled to exactly 41 bytes.
  void SetDeviceLabel(const QString& text);

  // From version 14 on the 25 group bytes; below, reads give zeros and writes write zeros.
  // Setting a group leaves the correlation form.
  TDeviceCorrGroup CorrGroup(TCorrGroupField which) const;
  void SetCorrGroup(TCorrGroupField which, const TDeviceCorrGroup& group);

  TReportingConfig ReportingConfig(TDeviceActivationType type) {
    return TReportingConfig(*this, static_cast<int>(type));
  }
  // The IP-account byte of an activation type (0..7); from version 15 on, else 0.
  uint8_t GetReportingIPAccounts(int ActType) const;
  void SetReportingIPAccounts(int ActType, uint8_t Value);

  // A zero-filled buffer of the reserved-area length of the version and form.
  QByteArray BytePool() const;

  // Correlation membership of an item into the record and back.
  void SaveCorrelationData(TPropRelation& APropRelation);
  void LoadCorrelationData(TPropRelation& ARelation);
  // Adds one user key's association bits of an item; for a latched item it also marks or
  // clears the unlatch group in the item's output set.
  void TransferToUserKeyAssociation(TPropUserKey& AUserKey, TPropRelation& APropRelation);

  TPropRelationList UserKey1ObjectList;
  TPropRelationList UserKey2ObjectList;
  // What a configuration read does first: the version of the panel being read, and the
  // user-key lists emptied of an earlier read.
  void StartConfigurationRead(int version);

  // The raw bytes, for the record views.
  QByteArray& record() { return fConfigStream; }
  const QByteArray& record() const { return fConfigStream; }

 private:
  QByteArray fConfigStream;
  int fPanelDatabaseVersion = 0;
};

// The record of a device being removed: record type 2, loop and address, device type
// 0xFFFFFFFF and the label "Loop <n> Device <nnn>"; a copy is kept under "Downloaded/".
// Built in aCodec at the version it holds; throws QuenbyError for a version without a record.
QByteArray WriteBlankDeviceRecord(TConfiguredDevice& aCodec, int LoopNum, int DeviceAddr);

// A notification into the reporting block of its activation type: its telephone-account,
// IP-account, printer and LCD bits are added to the block's option bits; its Contact ID code
// (0 when the text is no number) and, when it reports to IP accounts, their membership byte
// are stored.
void NotificationToReportingBlock(TConfiguredDevice& codec, TDeviceActivationType type,
                                  TPropNotification& notification);
// The reverse. The IP accounts come from the membership byte where the record has one (from
// version 15 on), else the option bit stands for account 1.
void ReportingBlockToNotification(TConfiguredDevice& codec, TDeviceActivationType type,
                                  TPropNotification& notification);

// Two message lines as a record label of 40 characters: each line cut to 20 and padded with
// blanks. And line `index` (0 or 1) of a label, up to a zero byte, without trailing blanks.
QString MessageLinesLabel(const QString& line1, const QString& line2);
QString LabelMessageLine(const QString& label, int index);

// Converts between a correlation set's hexadecimal text and the 25 group bytes. Bits of the
// text beyond group 200 have no place in the record and are dropped.
TDeviceCorrGroup BitArrayToCorrGroup(const QString& hex);
QString CorrGroupToHex(const TDeviceCorrGroup& group);

// "Device_<loop>_<nnn>.bin" and "ActualDevice_<loop>_<nnn>.bin".
QString DeviceRecordFileName(const QString& prefix, int loop, int address);
