/*
 * Encodes and decodes the configured-device record, whose length and available fields depend on
 * the panel database version, and moves data between it and the property objects. Field, label,
 * group and reporting-block accessors all work on one shared byte array, so a write through one is
 * seen by the others. Two forms compete for the bytes from 151 on, the correlation groups and the
 * correlation form, and UseCorrelationConfigData tells which applies. A caller sets the version,
 * fills the bytes with Reset or ReadStream, changes fields, and takes the result with Data.
 */
#include "model/panels/records/configureddevice.h"

#include <QtGlobal>

#include "foundation/bits/byteorder.h"
#include "foundation/bits/hextext.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexozone.h"
#include "model/properties/vexo/vexopanelowner.h"

namespace {

// Where a numeric field lies. Below its gate version a field does not exist: reads give 0
// and writes write 0.
using FieldLayout = byteorder::RecordField<TDeviceField>;

using F = TDeviceField;
// clang-format off
constexpr FieldLayout kLayout[] = {
    {F::RecordType, 0, 2, 0},
    {F::CardAddr, 2, 2, 0},
    {F::DeviceAddr, 4, 2, 0},
    {F::SerialNum, 6, 4, 0, byteorder::Order::AsStored},  // the key is kept in record byte order
    {F::ShortAddr, 10, 1, 0},
    {F::ModelType, 11, 2, 0},
    {F::FamilyType, 13, 1, 0},
    {F::HardType, 14, 1, 0},
    {F::Personality, 15, 1, 0},
    {F::IptType, 16, 1, 0},
    {F::TrblType, 17, 1, 0},
    {F::Ipt2Type, 18, 1, 0},
    {F::AlarmVfy0, 19, 1, 0},
    {F::AlarmVfy1, 20, 1, 0},
    {F::CommCorrs, 21, 1, 0},
    {F::LocalCorrs, 22, 1, 0},
    {F::AltSens0, 23, 1, 0},
    {F::AltSens1, 24, 1, 0},
    {F::Group, 25, 1, 0},
    {F::Timers, 26, 2, 0},
    {F::MappingInfo, 28, 1, 0},
    {F::NextAddress, 29, 2, 0},
    {F::Level, 31, 1, 0},
    {F::MlinkId, 32, 1, 0},
    {F::DeviceType, 33, 4, 0},
    {F::DeviceOutputGroupPrimary, 37, 4, 0},
    {F::DeviceOutputGroupSecondary, 41, 4, 0},
    {F::DeviceZoneID, 45, 1, 0},
    // The alternate input types share bytes +3 and +4 of the first reporting block.
    {F::AltIptType, 90, 1, 0},
    {F::AltIpt3Type, 91, 1, 0},
    {F::UserKeyAssociation, 150, 1, 0},
    {F::Ipt3Type, 243, 1, 0},
    {F::AltPersonality, 244, 1, 0},
    {F::DeviceSecZoneID, 245, 1, 0},
    {F::DeviceBaseFollowCO, 246, 1, 0},
    // The correlation form, over the first input group.
    {F::ActivationCount, 151, 1, 14},
    {F::CorrelationOptions, 153, 1, 14},
    {F::InputCount, 154, 2, 14},
    {F::Delay, 156, 2, 15},
};
// clang-format on
constexpr int kFieldCount = static_cast<int>(F::Delay) + 1;
// Delay must stay the last enumerator, because the expected count is taken from it.
static_assert(std::size(kLayout) == kFieldCount, "every field has one layout row");

// layoutOf indexes the table by enum value, so the rows must stand in enum order; otherwise a
// write would land in another field.
static_assert(byteorder::rowsFollowFieldOrder(kLayout), "layout rows follow the field order");

const FieldLayout& layoutOf(F field) { return kLayout[static_cast<int>(field)]; }

// These fields lie at bytes 151 to 157, inside the first input group (151 to 175). Writing one
// therefore means that the record is in the correlation form.
bool isCorrelationFormField(F field) {
  return field == F::ActivationCount || field == F::CorrelationOptions ||
         field == F::InputCount || field == F::Delay;
}

constexpr int kLabelOffset = 46;
constexpr int kLabelWidth = 41;
// Each group takes 25 bytes, so the three run from 151 to 225, and the IP account bytes, one per
// activation type, follow at 226 to 233.
constexpr int kGroupOffsets[] = {151, 176, 201};
constexpr int kGroupVersion = 14;
constexpr int kIPAccountsOffset = 226;
constexpr int kIPAccountsVersion = 15;
// A block is 9 bytes long. The first seven follow one another from 87 to 149, just before the user
// key byte at 150; the eighth stands apart at 234 to 242 and fits whole only in the 247-byte
// record.
constexpr int kBlockOffsets[kDeviceActivationTypes] = {87, 96, 105, 114, 123, 132, 141, 234};
constexpr int kNotificationPositions[kDeviceActivationTypes] = {1, 7, 3, 5, 2, 4, 6, 8};
// Bytes the correlation form zeroes when the record is taken out.
constexpr int kDeviceHeaderEnd = 87;
constexpr int kUserKeyAssociationOffset = 150;
constexpr int kGroupCount = 200;

}  // namespace

// The position is one-based and differs from the enum order: the type with value 1 has position 7.
// The type is not range-checked here.
int NotificationPosition(TDeviceActivationType type) {
  return kNotificationPositions[static_cast<int>(type)];
}

// ---- TPropRelationList ----

int TPropRelationList::Add(TPropRelation* Item) {
  // Duplicates are not filtered. The returned index holds until an earlier item is removed, which
  // moves the later ones down.
  items_.append(Item);
  return static_cast<int>(items_.size()) - 1;
}

TPropRelation* TPropRelationList::GetItem(int Index) const {
  if (Index < 0 || Index >= items_.size())
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return items_[Index].data();
}

void TPropRelationList::Remove(TPropRelation* Item) {
  // Takes out the first match only; an item that is not in the list is ignored.
  const qsizetype index = items_.indexOf(Item);
  if (index >= 0) items_.removeAt(index);
}

// ---- TReportingConfig ----

TReportingConfig::TReportingConfig(TConfiguredDevice& AConfiguredDevice, int aDeviceActivationType)
    : fConfiguredDevice(AConfiguredDevice) {
  // Checked before the offset table is indexed. The object holds no bytes itself: its getters and
  // setters go straight to the device's record, so nothing has to be copied back.
  if (aDeviceActivationType < 0 || aDeviceActivationType >= kDeviceActivationTypes)
    throw QuenbyError(QStringLiteral("DeviceActivationType is unknown"));
  fOffset = kBlockOffsets[aDeviceActivationType];
}

uint8_t TReportingConfig::DeviceReportOptionBits() const {
  return byteorder::get8(fConfiguredDevice.record(), fOffset);
}
void TReportingConfig::SetDeviceReportOptionBits(uint8_t value) {
  byteorder::put8(fConfiguredDevice.record(), fOffset, value);
}
uint16_t TReportingConfig::DeviceCID() const {
  return byteorder::getBE16(fConfiguredDevice.record(), fOffset + 1);
}
void TReportingConfig::SetDeviceCID(uint16_t value) {
  byteorder::putBE16(fConfiguredDevice.record(), fOffset + 1, value);
}
uint8_t TReportingConfig::Device42() const {
  return byteorder::get8(fConfiguredDevice.record(), fOffset + 3);
}
// For the first activation type this is byte 90, which is also AltIptType, and the restore code
// after it is byte 91, also AltIpt3Type. Writing one replaces the other.
void TReportingConfig::SetDevice42(uint8_t value) {
  byteorder::put8(fConfiguredDevice.record(), fOffset + 3, value);
}
uint8_t TReportingConfig::Device42Restore() const {
  return byteorder::get8(fConfiguredDevice.record(), fOffset + 4);
}
void TReportingConfig::SetDevice42Restore(uint8_t value) {
  byteorder::put8(fConfiguredDevice.record(), fOffset + 4, value);
}
// The four coder bytes close the block at +5 to +8; an index above 3 would reach into whatever
// follows the block.
uint8_t TReportingConfig::DeviceCoder(int Index) const {
  if (Index < 0 || Index > 3) throw QuenbyError(QStringLiteral("Coder index out of range"));
  return byteorder::get8(fConfiguredDevice.record(), fOffset + 5 + Index);
}
void TReportingConfig::SetDeviceCoder(int Index, uint8_t value) {
  if (Index < 0 || Index > 3) throw QuenbyError(QStringLiteral("Coder index out of range"));
  byteorder::put8(fConfiguredDevice.record(), fOffset + 5 + Index, value);
}

// ---- TConfiguredDevice ----

TConfiguredDevice::TConfiguredDevice(int version) : fPanelDatabaseVersion(version) {}

// A size of 0 marks an unknown version. RequireKnownVersion turns that into an error; Reset and
// ReadStream do not, and leave an empty record.
int TConfiguredDevice::SizeFor(int version) {
  if (version == 13) return 199;
  if (version == 14 || version == 15) return 237;
  if (version >= 16 && version <= 20) return 247;
  return 0;
}

void TConfiguredDevice::RequireKnownVersion() const {
  if (Size() == 0)
    throw QuenbyError(QStringLiteral("The panel database version %1 is unknown: no device record "
                                     "can be written for it.")
                          .arg(fPanelDatabaseVersion));
}

void TConfiguredDevice::Reset() { fConfigStream = QByteArray(Size(), '\0'); }

void TConfiguredDevice::ReadStream(const QByteArray& aStream) {
  const int size = Size();
  if (aStream.size() < size) throw QuenbyError(QStringLiteral("Stream read error"));
  // Extra bytes after the record are accepted and dropped; only too short a stream is an error.
  fConfigStream = aStream.left(size);
}

// Not a plain getter: in the correlation form, from version 14, it clears bytes 0 to 86 and byte
// 150 in the held record too, so a later Get of the device address or label finds nothing. The
// reporting blocks from 87 to 149 are kept.
QByteArray TConfiguredDevice::Data() {
  if (fPanelDatabaseVersion >= kGroupVersion && UseCorrelationConfigData) {
    byteorder::putBytes(fConfigStream, 0, kDeviceHeaderEnd, {});
    byteorder::put8(fConfigStream, kUserKeyAssociationOffset, 0);
  }
  // Cuts or zero-fills to the length for the version, so the result has the right size even if the
  // held bytes do not.
  QByteArray out = fConfigStream.left(Size());
  if (out.size() < Size()) out.append(Size() - out.size(), '\0');
  return out;
}

uint32_t TConfiguredDevice::Get(TDeviceField field) const {
  const FieldLayout& f = layoutOf(field);
  if (f.gate > fPanelDatabaseVersion) return 0;
  return byteorder::get(fConfigStream, f.offset, f.width, f.order);
}

void TConfiguredDevice::Set(TDeviceField field, uint32_t value) {
  const FieldLayout& f = layoutOf(field);
  // The last writer decides the form: this turns the correlation form on, and SetCorrGroup turns
  // it off again. It happens even when the version gate below reduces the value to 0.
  if (isCorrelationFormField(field)) UseCorrelationConfigData = true;
  if (f.gate > fPanelDatabaseVersion) value = 0;
  byteorder::put(fConfigStream, f.offset, f.width, f.order, value);
}

QString TConfiguredDevice::DeviceLabel() const {
  // The full 41-byte width is asked for with no cut at a zero byte here, unlike the
  // installed-device record; LabelMessageLine does that cut for each display line.
  return QString::fromLatin1(byteorder::getBytes(fConfigStream, kLabelOffset, kLabelWidth));
}

void TConfiguredDevice::SetDeviceLabel(const QString& text) {
  byteorder::putBytes(fConfigStream, kLabelOffset, kLabelWidth, text.toLatin1());
}

TDeviceCorrGroup TConfiguredDevice::CorrGroup(TCorrGroupField which) const {
  TDeviceCorrGroup group{};
  // Before version 14 there are no groups at these offsets, so the set comes back empty instead of
  // showing unrelated bytes.
  if (fPanelDatabaseVersion < kGroupVersion) return group;
  const QByteArray bytes =
      byteorder::getBytes(fConfigStream, kGroupOffsets[static_cast<int>(which)], 25);
  for (int i = 0; i < 25; ++i) group[i] = static_cast<uint8_t>(bytes[i]);
  return group;
}

void TConfiguredDevice::SetCorrGroup(TCorrGroupField which, const TDeviceCorrGroup& group) {
  // Storing any one group gives up the correlation form, since both use the bytes from 151 on.
  UseCorrelationConfigData = false;
  QByteArray bytes(25, '\0');
  if (fPanelDatabaseVersion >= kGroupVersion)
    for (int i = 0; i < 25; ++i) bytes[i] = static_cast<char>(group[i]);
  byteorder::putBytes(fConfigStream, kGroupOffsets[static_cast<int>(which)], 25, bytes);
}

uint8_t TConfiguredDevice::GetReportingIPAccounts(int ActType) const {
  if (ActType < 0 || ActType >= kDeviceActivationTypes)
    throw QuenbyError(QStringLiteral("DeviceActivationType is unknown"));
  if (fPanelDatabaseVersion < kIPAccountsVersion) return 0;
  return byteorder::get8(fConfigStream, kIPAccountsOffset + ActType);
}

void TConfiguredDevice::SetReportingIPAccounts(int ActType, uint8_t Value) {
  if (ActType < 0 || ActType >= kDeviceActivationTypes)
    throw QuenbyError(QStringLiteral("DeviceActivationType is unknown"));
  // Before version 15 the account is replaced by 0, not refused, so callers need no version check.
  if (fPanelDatabaseVersion < kIPAccountsVersion) Value = 0;
  byteorder::put8(fConfigStream, kIPAccountsOffset + ActType, Value);
}

// The length is that of the filler left in the record. Version 13 has 199 - 151 = 48 bytes.
// Version 14 has 237 - 226 = 11 after the groups, or 237 - 156 = 81 after InputCount. From version
// 15 the groups run up to the IP accounts, leaving 0, while the correlation form ends with Delay
// at 157 and leaves 226 - 158 = 68.
QByteArray TConfiguredDevice::BytePool() const {
  int length = 0;
  if (fPanelDatabaseVersion < 14)
    length = 48;
  else if (fPanelDatabaseVersion == 14)
    length = UseCorrelationConfigData ? 81 : 11;
  else
    length = UseCorrelationConfigData ? 68 : 0;
  return QByteArray(length, '\0');
}

void TConfiguredDevice::StartConfigurationRead(int version) {
  SetPanelDatabaseVersion(version);
  UserKey1ObjectList.Clear();
  UserKey2ObjectList.Clear();
}

// ---- Correlation sets ----

TDeviceCorrGroup BitArrayToCorrGroup(const QString& hex) {
  TDeviceCorrGroup group{};
  const QString bin = HexToBin(hex);
  const qsizetype bits = std::min<qsizetype>(bin.size(), kGroupCount);
  // The text has its lowest bit at the right end, while the record has group 1 in the top bit of
  // its first byte. Hex "5" sets bits 0 and 2, groups 1 and 3, and gives a first byte of 0x80 |
  // 0x20 = 0xA0. Bits past 200 are dropped.
  for (qsizetype bit = 0; bit < bits; ++bit)
    if (bin[bin.size() - 1 - bit] == u'1') group[bit / 8] |= static_cast<uint8_t>(0x80u >> (bit % 8));
  return group;
}

QString CorrGroupToHex(const TDeviceCorrGroup& group) {
  QString bin(kGroupCount, u'0');
  // The exact reverse of BitArrayToCorrGroup: a first byte of 0xA0 sets the last and third-last
  // characters, and the result is "5".
  for (int bit = 0; bit < kGroupCount; ++bit)
    if (group[bit / 8] & (0x80u >> (bit % 8))) bin[kGroupCount - 1 - bit] = u'1';
  return StripLeadingZeros(BinToHex(bin));
}

namespace {

// Bits 0-31 of a set (group N = bit N-1).
uint32_t lowGroups(const QString& hex) {
  const QString bin = HexToBin(hex);
  uint32_t mask = 0;
  // Unlike the 25-byte sets, this mask counts from the least significant bit: hex "5" stays 0x5.
  // Stopping at 32 keeps the shift defined and leaves out the groups above 32.
  for (qsizetype bit = 0; bit < std::min<qsizetype>(bin.size(), 32); ++bit)
    if (bin[bin.size() - 1 - bit] == u'1') mask |= 1u << bit;
  return mask;
}

// Must keep the order of the sets array in SaveCorrelationData, which pairs the two by index.
constexpr TCorrGroupField kGroups[] = {TCorrGroupField::DeviceCorrGroupIN1,
                                       TCorrGroupField::DeviceCorrGroupIN2,
                                       TCorrGroupField::DeviceCorrGroupOUT};

}  // namespace

void TConfiguredDevice::SaveCorrelationData(TPropRelation& APropRelation) {
  if (fPanelDatabaseVersion >= kGroupVersion) {
    const QString sets[] = {APropRelation.Correlation_IN1(), APropRelation.Correlation_IN2(),
                            APropRelation.Correlation_OUT()};
    for (int i = 0; i < 3; ++i) SetCorrGroup(kGroups[i], BitArrayToCorrGroup(sets[i]));
    return;
  }
  // The older record has one 32-bit mask for both directions, so inputs and outputs are merged
  // here. The second input set and groups above 32 are not stored.
  Set(F::DeviceOutputGroupPrimary,
      lowGroups(APropRelation.Correlation_IN1()) | lowGroups(APropRelation.Correlation_OUT()));
}

void TConfiguredDevice::LoadCorrelationData(TPropRelation& ARelation) {
  if (fPanelDatabaseVersion >= kGroupVersion) {
    ARelation.setCorrelation_IN1(CorrGroupToHex(CorrGroup(TCorrGroupField::DeviceCorrGroupIN1)));
    ARelation.setCorrelation_IN2(CorrGroupToHex(CorrGroup(TCorrGroupField::DeviceCorrGroupIN2)));
    ARelation.setCorrelation_OUT(CorrGroupToHex(CorrGroup(TCorrGroupField::DeviceCorrGroupOUT)));
    return;
  }
  // The merged mask does not say which direction it belongs to, so the kind of the relation
  // decides. A device that is both input and output gets the groups as inputs.
  bool input = false, output = false;
  if (auto* device = dynamic_cast<TPropDevice*>(&ARelation)) {
    input = device->IsInput();
    output = device->GetIsOutput();
  } else if (dynamic_cast<TPropVexoZone*>(&ARelation) || dynamic_cast<TPropVexoEvent*>(&ARelation)) {
    input = true;
  } else if (dynamic_cast<TPropVexoNACZone*>(&ARelation)) {
    output = true;
  }
  // Both sets are emptied first, so that an empty mask, or a relation that is neither input nor
  // output, leaves no old groups behind. The second input set is not touched on this path.
  const QString none = QStringLiteral("0");
  ARelation.setCorrelation_IN1(none);
  ARelation.setCorrelation_OUT(none);
  const uint32_t groups = Get(F::DeviceOutputGroupPrimary);
  if (groups == 0) return;
  // At least two digits are written: a mask of 5 becomes "05", and 0x1A becomes "1A".
  const QString hex = QStringLiteral("%1").arg(groups, 2, 16, QChar(u'0')).toUpper();
  if (input)
    ARelation.setCorrelation_IN1(hex);
  else if (output)
    ARelation.setCorrelation_OUT(hex);
}

void TConfiguredDevice::TransferToUserKeyAssociation(TPropUserKey& AUserKey,
                                                     TPropRelation& APropRelation) {
  const int key = AUserKey.UserKeyNumber;
  // The byte has bits for keys 1 and 2 only. A higher key sets the whole byte to 0, including bits
  // that earlier calls for keys 1 and 2 put there.
  if (key > 2) {
    Set(F::UserKeyAssociation, 0);
    return;
  }
  auto* panel = dynamic_cast<TVexoPanelOwner*>(APropRelation.parent());
  // One bit more than there are correlation groups, to make room for the unlatch mark: 199 groups
  // give 200 bits, with the mark in bit 199. A relation whose parent is not a panel uses the
  // default count.
  const int bitLength = (panel ? panel->GetNumCorrelation() : kCorrelationInputBits) + 1;
  const TUserKeyFunction function = AUserKey.User_Key_Function();
  // The group after the last correlation group is the unlatch mark that this association
  // writes into the output set itself (below): membership is decided from a copy of the set
  // without it, so that the mark a write left cannot change what the next write of the same
  // keys says. Otherwise a key whose set holds that group would become a member on the second
  // write only.
  TBitArrayHelper outputs(APropRelation.Correlation_OUT(), bitLength);
  outputs.SetBit(bitLength - 1, false);
  const QString objectSets = LogicizeHexBits(APropRelation.Correlation_IN1(), outputs.HexValue(),
                                             TLogicOperation::logOR, bitLength);
  const QString memberSets = LogicizeHexBits(objectSets, AUserKey.Correlation_Devices(),
                                             TLogicOperation::logAND, bitLength);
  // The key belongs to this relation when it shares at least one group with the relation's first
  // input set or output set. A key without a function, or one that only unlatches, does not count
  // as a member.
  const bool member = StripLeadingZeros(memberSets) != QLatin1String("0") &&
                      function != TUserKeyFunction::ufNone &&
                      function != TUserKeyFunction::ufUnlatch;
  const bool restorer =
      function == TUserKeyFunction::ufActivate || function == TUserKeyFunction::ufRestore;

  uint32_t bits = Get(F::UserKeyAssociation);
  const auto assign = [&bits](uint32_t mask, bool on) { bits = on ? bits | mask : bits & ~mask; };
  // Each key changes its own three bits and keeps the other's, so the calls add up. Starting from
  // 0, key 1 as a member with ufActivate gives 0x80 | 0x20 | 0x02 = 0xA2; key 2 as a member with a
  // function that neither activates nor restores then adds 0x41, giving 0xE3.
  if (key == 1) {
    assign(0x80, member);
    assign(0x20, member && restorer);
    assign(0x02, member);
  } else if (key == 2) {
    assign(0x40, member);
    assign(0x10, member && restorer);
    assign(0x01, member);
  }
  Set(F::UserKeyAssociation, bits);

  if (fPanelDatabaseVersion < kGroupVersion) return;
  bool latched = false;
  if (auto* device = dynamic_cast<TPropDevice*>(&APropRelation))
    latched = device->IsLatchedOutput();
  else if (auto* event = dynamic_cast<TPropVexoEvent*>(&APropRelation))
    latched = event->ID() == QLatin1String("3028");
  else if (auto* nac = dynamic_cast<TPropVexoNACZone*>(&APropRelation))
    latched = nac->NAC_Type() == TVexoNACType::ntContinuous_Non_Silenceable_Latched;
  const bool unlatch = function == TUserKeyFunction::ufUnlatch && latched;
  // Key 1 rewrites the mark either way, which clears one left from before; key 2 can only set it.
  // Key 1 must therefore be handled before key 2, or it would wipe the mark that key 2 made.
  if (!unlatch && key != 1) return;
  // The group after the last correlation group stands for "unlatched by a user key".
  TBitArrayHelper out(APropRelation.Correlation_OUT(), bitLength);
  out.SetBit(bitLength - 1, unlatch);
  // The mark goes into the relation, not into this record, so it reaches the record only through a
  // SaveCorrelationData call made afterwards.
  APropRelation.setCorrelation_OUT(out.HexValue());
}

// ---- Record copies and the blank record ----

QString DeviceRecordFileName(const QString& prefix, int loop, int address) {
  // The address is padded to three digits: prefix "Device", loop 1 and address 7 give
  // "Device_1_007.bin".
  return QStringLiteral("%1_%2_%3.bin").arg(prefix).arg(loop).arg(address, 3, 10, QChar(u'0'));
}

namespace {

constexpr int kLineWidth = 20;

TVexoAccountType telcoAccount(uint8_t optionBits) {
  // The top two bits are independent flags, 0x80 for account 1 and 0x40 for account 2, so 0xC0
  // means both. The other option bits are masked off.
  switch (optionBits & 0xC0) {
    case 0x40:
      return TVexoAccountType::atAccount_2;
    case 0x80:
      return TVexoAccountType::atAccount_1;
    case 0xC0:
      return TVexoAccountType::atAccount_1_2;
    default:
      return TVexoAccountType::atNone;
  }
}

uint8_t telcoBits(TVexoAccountType account) {
  switch (account) {
    case TVexoAccountType::atAccount_1:
      return reportbits::Account1;
    case TVexoAccountType::atAccount_2:
      return reportbits::Account2;
    case TVexoAccountType::atAccount_1_2:
      return reportbits::Account1 | reportbits::Account2;
    default:
      return 0;
  }
}

}  // namespace

void NotificationToReportingBlock(TConfiguredDevice& codec, TDeviceActivationType type,
                                  TPropNotification& notification) {
  TReportingConfig block = codec.ReportingConfig(type);
  // Options are added to the bits already in the block and none are cleared, so a "No" or "None"
  // takes effect only if the block started blank, as after WriteBlankDeviceRecord.
  uint8_t bits = block.DeviceReportOptionBits() | telcoBits(notification.Telco_Account());
  const QString ipAccount = notification.IP_Account();
  if (ipAccount != QLatin1String("None")) {
    bits |= reportbits::IPAccounts;
    codec.SetReportingIPAccounts(static_cast<int>(type), StrToIPAccountBits(ipAccount));
  }
  if (notification.Printer() == TNoYes::Yes) bits |= reportbits::Printer;
  if (notification.LCD() == TNoYes::Yes) bits |= reportbits::LCD;
  block.SetDeviceReportOptionBits(bits);
  bool isNumber = false;
  const int cid = notification.CID().toInt(&isNumber);
  // Text that is not a decimal number is stored as 0.
  block.SetDeviceCID(isNumber ? static_cast<uint16_t>(cid) : 0);
}

void ReportingBlockToNotification(TConfiguredDevice& codec, TDeviceActivationType type,
                                  TPropNotification& notification) {
  TReportingConfig block = codec.ReportingConfig(type);
  const uint8_t bits = block.DeviceReportOptionBits();
  notification.setTelco_Account(telcoAccount(bits));
  // From version 15 the accounts come from their own byte and the flag in the option bits is not
  // consulted. Older records have just the flag, which is shown as account 1.
  if (codec.PanelDatabaseVersion() > 14)
    notification.setIP_Account(IPAccountBitsToStr(codec.GetReportingIPAccounts(static_cast<int>(type))));
  else
    notification.setIP_Account(bits & reportbits::IPAccounts ? QStringLiteral("1,")
                                                             : QStringLiteral("None"));
  notification.setPrinter(bits & reportbits::Printer ? TNoYes::Yes : TNoYes::No);
  notification.setLCD(bits & reportbits::LCD ? TNoYes::Yes : TNoYes::No);
  notification.setCID(QStringLiteral("%1").arg(block.DeviceCID(), 3, 10, QChar(u'0')));
}

QString MessageLinesLabel(const QString& line1, const QString& line2) {
  // Both lines are cut and padded to 20 characters, so the second one starts at position 20, where
  // LabelMessageLine looks for it, even when the first is short or empty.
  return PadRight(PadRight(line1.left(kLineWidth), kLineWidth) + line2.left(kLineWidth),
                  2 * kLineWidth);
}

QString LabelMessageLine(const QString& label, int index) {
  // Index 0 takes characters 0 to 19 and index 1 takes 20 to 39; the 41st byte of a record label
  // belongs to neither. A label too short for the line gives empty text.
  QString line = label.mid(index * kLineWidth, kLineWidth);
  const qsizetype end = line.indexOf(QChar(u'\0'));
  if (end >= 0) line.truncate(end);
  return RemoveTrailing(QStringLiteral(" "), line);
}

QByteArray WriteBlankDeviceRecord(TConfiguredDevice& codec, int LoopNum, int DeviceAddr) {
  // Must come first: with an unknown version Reset would make an empty record and the fields below
  // would have no place.
  codec.RequireKnownVersion();
  // Cleared before Data is called, because a codec last used for the correlation form would
  // otherwise zero the header fields set below.
  codec.UseCorrelationConfigData = false;
  codec.Reset();
  codec.Set(F::RecordType, 2);
  codec.Set(F::CardAddr, static_cast<uint32_t>(LoopNum));
  codec.Set(F::DeviceAddr, static_cast<uint32_t>(DeviceAddr));
  codec.Set(F::DeviceType, 0xFFFFFFFFu);
  // Padded or cut to 40 characters, so the 41st label byte keeps the zero from Reset. Loop 1 and
  // address 7 give "Loop 1 Device 007" and spaces.
  codec.SetDeviceLabel(QStringLiteral("Loop %1 Device %2")
                           .arg(LoopNum)
                           .arg(DeviceAddr, 3, 10, QChar(u'0'))
                           .leftJustified(40, u' ', true));
  const QByteArray record = codec.Data();
  // The copy is kept from the same bytes that are returned. The codec still holds the blank record
  // afterwards, so a caller can go on filling it.
  KeepRecordCopy(QStringLiteral("Downloaded"),
                 DeviceRecordFileName(QStringLiteral("Device"), LoopNum, DeviceAddr), record);
  return record;
}
