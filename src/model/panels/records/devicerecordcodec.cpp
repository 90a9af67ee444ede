/*
 * Translates between device objects and the two binary records a panel keeps for a device, the
 * configuration record and the actual-state record. Each direction first runs the steps common to
 * every device and then, through byKind, a further step for detectors or modules, which builds on
 * what the common step has already stored or set. On the way out, the fields go into a codec
 * object, whose bytes are taken at the end; on the way in, the codec or actual record is read
 * field by field into the device. The catalogue in DefaultDevices and the global CurrentChannel
 * influence the result, and the lookups are skipped when no catalogue is loaded. The database
 * version decides which fields are written or read.
 */
#include "model/panels/records/devicerecordcodec.h"

#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"
#include "model/panels/records/actualdevicerecord.h"
#include "model/panels/records/configureddevice.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/vexopanelowner.h"

namespace {

using F = TDeviceField;
using A = TActualField;

// The build steps write this value for verification, while the loaders take any nonzero byte as
// on. For the alternate operation loadActual accepts either 1 or this value.
constexpr uint8_t kVerificationOn = 49;  // "1"

bool between(int value, int first, int last) { return value >= first && value <= last; }

// On loading, a device of one of these models takes its model from the record; a device of another
// model keeps the one it already has.
bool isRziModel(TDeviceModel model) {
  using enum TDeviceModel;
  switch (model) {
    case Tarn_RZI_NAC:
    case Tarn_RZI_OPT:
    case Tarn_RZI_IPT:
    case Tarn_RZI_ACT:
    case Drosk_RZI_NAC:
    case Drosk_RZI_OPT:
    case Drosk_RZI_IPT:
    case Drosk_RZI_ACT:
      return true;
    default:
      return false;
  }
}

// For these models, buildExpected may take the alternate settings from the device instead of the
// catalogue row.
bool isPhotoHeatModel(TDeviceModel model) {
  return model == TDeviceModel::Drosk_PHS || model == TDeviceModel::Tarn_PHD;
}

// CurrentChannel is global state, so the same device can go out with another model type or serial
// key once the channel changes.
bool isTarnChannel() {
  return CurrentChannel == TChannel::Vexo_Tarn || CurrentChannel == TChannel::Vexo_Fennic;
}

// A record's ordinal as a value of the enumeration; a number the enumeration does not have
// is refused, so that a damaged record never becomes an unnamed value.
template <typename E>
E recordOrdinal(uint32_t value, const char* what) {
  // The unsigned comparison comes first, so the number is known to be small when it is cast to int
  // for the name lookup. The name test then catches gaps inside the range, that is, ordinals below
  // the count that have no name.
  const EnumType& type = enumType<E>();
  if (value >= static_cast<uint32_t>(type.count()) || type.valueName(static_cast<int>(value)).isEmpty())
    throw QuenbyError(QStringLiteral("The record holds the unknown %1 %2").arg(QLatin1String(what)).arg(value));
  return static_cast<E>(value);
}

// Communication flags: a device record starts with 2; newer databases add bit 0 for the
// alarm types and bit 2 for the relay and signal types.
uint32_t commCorrs(int version, int deviceType) {
  // From version 18 on, type 103 gives 2 | 1 = 3 and type 38 gives 2 | 4 = 6; a type in neither
  // group stays at 2. The type ranges of the two tests do not overlap. buildDetector may still add
  // bit 2 afterwards, because a detector's base is not visible in its device type.
  uint32_t bits = 2;
  if (version <= 17) return bits;
  if (between(deviceType, 4, 9) || between(deviceType, 12, 13) || between(deviceType, 22, 31) ||
      between(deviceType, 102, 104) || between(deviceType, 110, 131) ||
      between(deviceType, 142, 146))
    bits |= 0x01;
  if (between(deviceType, 38, 39) || between(deviceType, 46, 52)) bits |= 0x04;
  return bits;
}

// The node type takes bits 4 and 5, and bit 2 stays clear. A mapped device of node type 3 with
// nothing else set gives 0x80 | 0x30 = 0xB0. loadMappingInfo must keep the same masks.
uint32_t mappingInfo(TPropDevice& device) {
  uint32_t bits = 0;
  if (device.Mapped() == TNoYes::Yes) bits |= 0x80;
  if (device.Verified() == TNoYes::Yes) bits |= 0x40;
  bits |= static_cast<uint32_t>(device.Node_Type() & 3) << 4;
  if (device.Balanced() == TNoYes::Yes) bits |= 0x08;
  if (device.RevWire == TNoYes::Yes) bits |= 0x02;
  if (device.NotStable == TNoYes::Yes) bits |= 0x01;
  return bits;
}

// Serves both record kinds. The end-of-line anchor has no bit of its own: it is derived from node
// type 3, so 0xB0 sets it and 0xA0, node type 2, clears it.
void loadMappingInfo(TPropDevice& device, uint32_t bits) {
  const auto yes = [bits](uint32_t mask) { return bits & mask ? TNoYes::Yes : TNoYes::No; };
  device.setMapped(yes(0x80));
  device.setVerified(yes(0x40));
  device.setNode_Type(static_cast<int>((bits >> 4) & 3));
  device.setBalanced(yes(0x08));
  device.RevWire = yes(0x02);
  device.NotStable = yes(0x01);
  device.setEol_Anchor(((bits >> 4) & 3) == 3 ? TNoYes::Yes : TNoYes::No);
}

// 1 + the lowest zone of the set, 0 for none.
uint32_t zoneID(qint64 zones) {
  // The record has room for one zone number, so a device in zones 3 and 5 (bits 2 and 4) is
  // written as 3 and reads back as zone 3 alone. The cast to unsigned keeps the shift well defined
  // when zone 64, the sign bit, is in the set.
  for (int bit = 0; bit < 64; ++bit)
    if ((static_cast<quint64>(zones) >> bit) & 1u) return static_cast<uint32_t>(bit + 1);
  return 0;
}

// The set of one zone; zone numbers a set cannot hold read as no zone.
qint64 zoneSet(uint32_t id) {
  // The range test also guards the shift: id 0 would wrap to a huge shift count, and a shift by 64
  // or more is undefined. Zone 3 gives 1 << 2 = 4, which zoneID turns back into 3.
  return id >= 1 && id <= 64 ? static_cast<qint64>(quint64{1} << (id - 1)) : 0;
}

// The packed date occupies 16 bits, so higher bits of the field are dropped. The day count is
// taken at midnight UTC, which keeps it independent of the computer's time zone.
double packedDate(uint32_t value) {
  return DateTimeToDayCount(QDateTime(PackedDateToDateTime(static_cast<uint16_t>(value)),
                                      QTime(0, 0), Qt::UTC));
}

// The sensitivity in bits 0-2 (ordinal + 1; anything else reads as the least sensitive) and
// the pre-alarm level in the bits above (ordinal + 9; anything outside the levels reads as
// none).
TDroskSensitivity decodeSensitivity(uint8_t value) {
  // A zero in the low three bits gives ordinal -1, and 6 or 7 give 5 or 6; these fall outside 0 to
  // 4 and take the fallback.
  const int ordinal = (value & 7) - 1;
  return between(ordinal, 0, 4) ? static_cast<TDroskSensitivity>(ordinal)
                                : TDroskSensitivity::sgLeast;
}

TDroskPreAlarm decodePreAlarm(uint8_t value) {
  // Zero is handled apart because the writer stores no level bits for paNone. Values 1 to 8 give
  // negative ordinals and read as paNone, 9 to 18 give the ordinals 0 to 9, and anything higher is
  // again paNone.
  const int shifted = value >> 3;
  const int ordinal = shifted == 0 ? 0 : shifted - 9;
  return between(ordinal, 0, 9) ? static_cast<TDroskPreAlarm>(ordinal) : TDroskPreAlarm::paNone;
}

uint8_t encodeSensitivity(TDroskSensitivity sensitivity, TDroskPreAlarm preAlarm) {
  // Sensitivity ordinal 2 with pre-alarm ordinal 3 gives 3 | (12 * 8) = 99; decoding finds 99 & 7
  // = 3, hence 2, and 99 >> 3 = 12, hence 3. The highest level, 18 * 8 = 144, still fits the byte
  // along with the sensitivity.
  int value = static_cast<int>(sensitivity) + 1;
  if (preAlarm != TDroskPreAlarm::paNone) value |= (static_cast<int>(preAlarm) + 9) * 8;
  return static_cast<uint8_t>(value);
}

// Gives nullptr when the device has no parent or one of another class; the caller must test for
// it.
TVexoPanelOwner* panelOf(TPropDevice& device) {
  return dynamic_cast<TVexoPanelOwner*>(device.parent());
}

// ---- Every device ----

// The model, hardware and family types a device's record carries.
struct RecordTypes {
  int model, hardware, family;
};
// Starts from the device's own values, which stand when there is no catalogue. buildExpected and
// WrittenSerialNumber both go through here, so the family that enters a generated serial key is
// the same in both.
RecordTypes recordTypes(TPropDevice& d) {
  const TDeviceModel model = d.Model();
  const int deviceType = static_cast<int>(d.Device_Type());
  RecordTypes types{static_cast<int>(model) & 0x7F, d.Hardware_Type(), d.Family_Type()};
  if (const TDefaultDevices* catalogue = DefaultDevices) {
    using enum TDeviceModel;
    if (isTarnChannel() || model == Drosk_RZI_NAC || model == Drosk_RZI_OPT ||
        model == Drosk_RZI_IPT || model == Drosk_RZI_ACT) {
      // A device that has a parent address is looked up under its model ID plus 1000, so model ID
      // 12 becomes list ID 1012. This comes before GetModelTypes, which works from the model type
      // as it stands after this lookup.
      const int listID = d.ModelID() + (d.Parent_Address() != 0 ? 1000 : 0);
      catalogue->FindListRowPanelModel(listID, deviceType, types.model);
    }
    catalogue->GetModelTypes(types.model, types.hardware, types.family);
  }
  return types;
}

// The serial key the record carries: the device's own serial number, or on the Tarn-series
// channels, for a device without one, the key the panel makes of its family and address.
uint32_t serialKey(TPropDevice& d, int familyType) {
  const QString serial = d.Serial_Number();
  return isTarnChannel() && serial == QLatin1String("0000000000")
             ? MakeSerialKey(static_cast<uint8_t>(familyType),
                             static_cast<uint32_t>(d.Device_Address()))
             : SerialNumberToKey(serial);
}

// The record steps every device shares.
void buildExpected(TPropDevice& d, TConfiguredDevice& codec) {
  // The version is checked before anything in the codec changes. The correlation form is then
  // switched off and the record zeroed, so nothing of an earlier record remains and a field that
  // is skipped below goes out as zero.
  codec.RequireKnownVersion();
  const int version = codec.PanelDatabaseVersion();
  codec.UseCorrelationConfigData = false;
  codec.Reset();

  const TDeviceModel model = d.Model();
  const int deviceType = static_cast<int>(d.Device_Type());
  const RecordTypes types = recordTypes(d);
  const int modelType = types.model, hardwareType = types.hardware, familyType = types.family;
  const TDefaultDevices* catalogue = DefaultDevices;

  codec.Set(F::RecordType, 2);
  // A device placed on a loop without its card address set goes out as a device of that
  // loop, where the panel, and a read after it, will put it.
  codec.Set(F::CardAddr, static_cast<uint32_t>(d.Card_Address() != 0 ? d.Card_Address() : d.LoopNum));
  codec.Set(F::DeviceAddr, static_cast<uint32_t>(d.Device_Address()));
  codec.Set(F::SerialNum, serialKey(d, familyType));
  codec.Set(F::ShortAddr, static_cast<uint32_t>(d.Short_Address()));
  codec.Set(F::ModelType, static_cast<uint32_t>(modelType));
  codec.Set(F::HardType, static_cast<uint32_t>(hardwareType));
  codec.Set(F::FamilyType, static_cast<uint32_t>(familyType));

  // When the catalogue is absent or has no row for this model and type, personality, input types,
  // trouble type and timers keep the zeros from Reset.
  if (const auto* row = catalogue ? catalogue->FindModelProperty(modelType, deviceType) : nullptr) {
    codec.Set(F::Personality, static_cast<uint32_t>(row->Personality));
    codec.Set(F::IptType, static_cast<uint32_t>(row->ActiveType));
    codec.Set(F::TrblType, static_cast<uint32_t>(row->TroubleType));
    codec.Set(F::Ipt2Type, static_cast<uint32_t>(row->Active2Type));
    codec.Set(F::Ipt3Type, static_cast<uint32_t>(row->Active3Type));
    int altInput = row->AltActiveType, altInput3 = row->AltActive3Type,
        altPersonality = row->AltPersonality;
    // For a photo-heat detector of type 103 or 104 the alternate settings belong to the individual
    // device, so its own values replace those of the catalogue row.
    if (isPhotoHeatModel(model) && (deviceType == 103 || deviceType == 104)) {
      altPersonality = d.Alt_Personality();
      altInput3 = d.Alt_Input_3_Type();
      altInput = d.Alt_Input_Type();
    }
    codec.Set(F::AltIptType, static_cast<uint32_t>(altInput));
    codec.Set(F::AltIpt3Type, static_cast<uint32_t>(altInput3));
    codec.Set(F::AltPersonality, static_cast<uint32_t>(altPersonality));
    codec.Set(F::Timers, static_cast<uint32_t>(row->ModTimer));
  }

  codec.Set(F::CommCorrs, commCorrs(version, deviceType));
  codec.Set(F::DeviceType, static_cast<uint32_t>(deviceType));
  codec.Set(F::Group, 0);
  codec.Set(F::MappingInfo, mappingInfo(d));
  codec.Set(F::NextAddress, static_cast<uint32_t>(d.Next_Address()));
  codec.Set(F::Level, static_cast<uint32_t>(d.Level()));
  codec.Set(F::MlinkId, static_cast<uint32_t>(d.M_Link_Id()));
  codec.Set(F::DeviceOutputGroupSecondary, 0);
  codec.Set(F::DeviceZoneID, zoneID(d.Zone()));
  codec.Set(F::DeviceSecZoneID, zoneID(d.SecZone()));
  codec.SetDeviceLabel(MessageLinesLabel(d.Message_Line_1(), d.Message_Line_2()));

  // The coder digits go into the Active block alone, and loadExpected reads them back from there.
  TReportingConfig active = codec.ReportingConfig(TDeviceActivationType::daActive);
  const int coders[] = {d.Coder1(), d.Coder2(), d.Coder3(), d.Coder4()};
  for (int i = 0; i < 4; ++i) active.SetDeviceCoder(i, static_cast<uint8_t>(coders[i]));

  for (int type = 0; type < kDeviceActivationTypes; ++type) {
    const auto activation = static_cast<TDeviceActivationType>(type);
    // Activation types and notifications are numbered in different orders, so the position has to
    // be translated: daTrouble is type 1, but its notification is number 7.
    NotificationToReportingBlock(codec, activation, *d.GetEventNotification(NotificationPosition(activation)));
    // The Trouble bit belongs to the block and not to the notification. It is added by reading the
    // option bits back after the notification has stored its own, so those are kept.
    if (activation == TDeviceActivationType::daTrouble) {
      TReportingConfig block = codec.ReportingConfig(activation);
      block.SetDeviceReportOptionBits(block.DeviceReportOptionBits() | reportbits::Trouble);
    }
  }

  // The user keys come before SaveCorrelationData because, for a latched device, they mark or
  // clear the unlatch group in its output set, and that set has to be final when it is written. A
  // device without a panel as parent has no keys to go through.
  if (TVexoPanelOwner* panel = panelOf(d)) {
    for (int key = 0; key < panel->GetNumUserKey(); ++key)
      codec.TransferToUserKeyAssociation(*panel->GetUserKey(key), d);
  }
  codec.SaveCorrelationData(d);
}

void loadExpected(TPropDevice& d, TConfiguredDevice& Data) {
  const int version = Data.PanelDatabaseVersion();
  // The copy is kept before the device is touched, so a record whose model or device type is
  // refused further down has still been preserved.
  KeepRecordCopy(QStringLiteral("Uploaded"),
                 DeviceRecordFileName(QStringLiteral("Device"), static_cast<int>(Data.Get(F::CardAddr)),
                                      static_cast<int>(Data.Get(F::DeviceAddr))),
                 Data.record().left(Data.Size()));

  d.setShort_Address(static_cast<int>(Data.Get(F::ShortAddr)));
  // Only the low six bits are the family; the top two carry a detector's base, which
  // loadExpectedDetector picks up. A byte of 0x45 is family 5 with base ordinal 1.
  d.setFamily_Type(static_cast<int>(Data.Get(F::FamilyType) & 0x3F));
  d.setHardware_Type(static_cast<int>(Data.Get(F::HardType)));
  d.setPersonality(static_cast<int>(Data.Get(F::Personality)));
  // The panel model ID must be set here, ahead of the catalogue lookups near the end, which use it
  // to decide whether the device is an input or an output.
  if (isRziModel(d.Model())) {
    const uint32_t modelType = Data.Get(F::ModelType);
    d.setPanelModelID(static_cast<int>(modelType));
    d.setModel(recordOrdinal<TDeviceModel>(modelType, "model"));
  }
  d.Group = static_cast<int>(Data.Get(F::Group));
  d.setLevel(static_cast<int>(Data.Get(F::Level)));
  d.setM_Link_Id(static_cast<int>(Data.Get(F::MlinkId)));
  d.setCard_Address(static_cast<int>(Data.Get(F::CardAddr)));
  d.LoopNum = d.Card_Address();
  d.setDevice_Address(static_cast<int>(Data.Get(F::DeviceAddr)));
  d.setNext_Address(static_cast<int>(Data.Get(F::NextAddress)));
  d.setMod_Timers(static_cast<int>(Data.Get(F::Timers)));
  // The configuration record has no sibling field, so the device is loaded as standing alone,
  // starting at its own address. Parent and child links come from the actual record.
  d.setChild_Address(0);
  d.setParent_Address(0);
  d.setStart_Address(d.Device_Address());
  d.setSerial_Number(SerialNumberToStr(Data.Get(F::SerialNum)));
  const TDeviceTypes deviceType = recordOrdinal<TDeviceTypes>(Data.Get(F::DeviceType), "device type");
  d.setDevice_Type(deviceType);

  // Below version 16 these fields are not read and the device keeps the values it had.
  if (version > 15) {
    d.setInput_3_Type(static_cast<int>(Data.Get(F::Ipt3Type)));
    d.setAlt_Input_Type(static_cast<int>(Data.Get(F::AltIptType)));
    d.setAlt_Input_3_Type(static_cast<int>(Data.Get(F::AltIpt3Type)));
    d.setAlt_Personality(static_cast<int>(Data.Get(F::AltPersonality)));
    d.setOperation(d.Device_Type());
    const int altPersonality = d.Alt_Personality();
    const int type = static_cast<int>(d.Device_Type());
    // The personality is read back from the device just set. Type 103 with alternate personality
    // 50 or 51 gives No, with any other personality Yes; a type other than 103 or 104 gives No.
    d.setAltOperation(altPersonality != 50 && altPersonality != 51 && (type == 103 || type == 104)
                        ? TNoYes::Yes
                        : TNoYes::No);
  }
  loadMappingInfo(d, Data.Get(F::MappingInfo));
  const QString label = Data.DeviceLabel();
  d.setMessage_Line_1(LabelMessageLine(label, 0));
  d.setMessage_Line_2(LabelMessageLine(label, 1));
  d.setZone(zoneSet(Data.Get(F::DeviceZoneID)));

  TReportingConfig active = Data.ReportingConfig(TDeviceActivationType::daActive);
  d.setCoder1(active.DeviceCoder(0));
  d.setCoder2(active.DeviceCoder(1));
  d.setCoder3(active.DeviceCoder(2));
  d.setCoder4(active.DeviceCoder(3));
  if (version > 15) d.setSecZone(zoneSet(Data.Get(F::DeviceSecZoneID)));

  // Active3 is the last activation type, so one block fewer leaves it out up to version 14, and
  // its notification stays as it was.
  const int types = version <= 14 ? kDeviceActivationTypes - 1 : kDeviceActivationTypes;
  for (int type = 0; type < types; ++type) {
    const auto activation = static_cast<TDeviceActivationType>(type);
    ReportingBlockToNotification(Data, activation, *d.GetEventNotification(NotificationPosition(activation)));
  }

  // The decoded key number acts as a set of two keys: 1 is the first, 2 the second and 3 both, so
  // a device with 3 enters both lists. The lists live in the codec, which must therefore be the
  // same object throughout one configuration read.
  if (version <= 13) {
    int64_t userKey = 0, userKeyFunction = 0;
    DecodeUserKeyAssociation(static_cast<uint8_t>(Data.Get(F::UserKeyAssociation)), userKey,
                             userKeyFunction);
    d.setUser_Key(userKey);
    d.setUser_Key_Function(userKeyFunction);
    if (userKey == 1 || userKey == 3) Data.UserKey1ObjectList.Add(&d);
    if (userKey == 2 || userKey == 3) Data.UserKey2ObjectList.Add(&d);
  }
  // The role must be settled before LoadCorrelationData, which for older records puts the groups
  // into the set that belongs to that role.
  if (DefaultDevices) {
    d.setIsInput(DefaultDevices->IsDeviceAnInput(d.PanelModelID(), static_cast<int>(d.Device_Type())));
    d.setIsOutput(DefaultDevices->IsDeviceAnOutput(d.PanelModelID(), static_cast<int>(d.Device_Type())));
  }
  Data.LoadCorrelationData(d);
  d.setByte_Pool(QString());
}

void loadActual(TPropDevice& d, const TActualDeviceRecord& Data) {
  // The version comes from the device here, since it is not taken from the actual record.
  const int version = d.DatabaseVersion();
  const int loop = static_cast<int>(Data.Get(A::CardAddr));
  const int address = static_cast<int>(Data.Get(A::DeviceAddr));
  KeepRecordCopy(QStringLiteral("Uploaded"),
                 DeviceRecordFileName(QStringLiteral("ActualDevice"), loop, address), Data.Bytes());

  // A device type of 0xFFFFFFFF means that the panel has no configuration for this device. The
  // device then keeps its hardware type, and its device type is handled separately below.
  const bool configured = Data.Get(A::DeviceType) != 0xFFFFFFFFu;
  d.setShort_Address(static_cast<int>(Data.Get(A::ShortAddr)));
  d.setFamily_Type(static_cast<int>(Data.Get(A::FamilyType) & 0x3F));
  if (configured) d.setHardware_Type(static_cast<int>(Data.Get(A::HardType)));
  d.setPersonality(static_cast<int>(Data.Get(A::Personality)));
  d.Group = static_cast<int>(Data.Get(A::Group));
  d.setLevel(static_cast<int>(Data.Get(A::Level)));
  d.setM_Link_Id(static_cast<int>(Data.Get(A::MlinkId)));
  if (isRziModel(d.Model())) {
    const uint32_t modelType = Data.Get(A::ModelType);
    d.setPanelModelID(static_cast<int>(modelType));
    d.setModel(recordOrdinal<TDeviceModel>(modelType, "model"));
  }
  d.setCommunicating(Data.Get(A::Communicating) ? TNoYes::Yes : TNoYes::No);
  d.setProgrammed(Data.Get(A::Programmed) ? TNoYes::Yes : TNoYes::No);
  d.setCard_Address(loop);
  d.LoopNum = loop;
  d.setDevice_Address(address);
  d.setProduction_Date(packedDate(Data.Get(A::ProductionDate)));
  d.setMaintenance_Date(packedDate(Data.Get(A::MaintenanceDate)));
  d.setDirty(static_cast<int>(Data.Get(A::DirtyLevel)));
  d.setNext_Address(static_cast<int>(Data.Get(A::NextAddress)));
  d.setMod_Timers(static_cast<int>(Data.Get(A::Timers)));
  d.setChild_Address(0);
  d.setParent_Address(0);

  const uint32_t channels = Data.Get(A::NumberOfChannels);
  const uint32_t channel = Data.Get(A::ChannelNumber);
  // In a multi-channel device, channel 1 is the parent and points to its child; another channel
  // points to its parent. With halves at 10 and 11, channel 1 at 10 gets child 11 and channel 2 at
  // 11 gets parent 10. The start address is computed last because it needs both links; with one
  // channel both stay 0.
  if (channels > 1) {
    const int sibling = static_cast<int>(Data.Get(A::SiblingDevice));
    if (channel == 1)
      d.setChild_Address(sibling);
    else
      d.setParent_Address(sibling);
    if (channels == 2)
      d.setStart_Address(d.CalcStartAddressForDual(d.Device_Address(), d.Parent_Address(), d.Child_Address()));
  }
  d.setSerial_Number(SerialNumberToStr(Data.Get(A::SerialNum)));
  d.setInternal_Trouble_Bits(Data.Get(A::InternalTroubleBits));
  d.setState_Bits(Data.Get(A::StateBits));

  // This stays -1 for an unconfigured device, so the test for the alternate operation below fails
  // for it even when a default device type has been set.
  int type = -1;  // the device type the record gives, -1 for none
  const int catalogueModel = d.PanelModelID();
  int defaultType = -1;
  if (!configured) {
    // Without a catalogue or a default, the device keeps the type it had.
    if ((channel == 2 || isRziModel(d.Model())) && DefaultDevices &&
        DefaultDevices->GetDefaultDeviceTypeIDOfPanelModel(catalogueModel, 2, defaultType))
      d.setDevice_Type(recordOrdinal<TDeviceTypes>(static_cast<uint32_t>(defaultType), "device type"));
  } else {
    // A number above the int range turns negative here, so the range is tested before the cast to
    // the enumeration. If no default replaces it, the cast back to unsigned restores the large
    // number and recordOrdinal refuses it.
    type = static_cast<int>(Data.Get(A::DeviceType));
    const bool restricted =
        type >= 0 && type < enumType<TDeviceTypes>().count() &&
        IsRestrictedVerifiedSmoke(version, d.Model(), static_cast<TDeviceTypes>(type));
    // The default replaces a type the catalogue does not know for this model, except a restricted
    // verified smoke type, which is kept although the catalogue may not list it.
    const bool known = DefaultDevices && DefaultDevices->IsValidDeviceType(catalogueModel, type);
    if (!restricted && !known && DefaultDevices &&
        DefaultDevices->GetDefaultDeviceTypeIDOfPanelModel(catalogueModel,
                                                           static_cast<int>(channel) + 1, defaultType))
      type = defaultType;
    d.setDevice_Type(recordOrdinal<TDeviceTypes>(static_cast<uint32_t>(type), "device type"));
  }
  loadMappingInfo(d, Data.Get(A::MappingInfo));
  const QString label = Data.DeviceLabel();
  d.setMessage_Line_1(LabelMessageLine(label, 0));
  d.setMessage_Line_2(LabelMessageLine(label, 1));
  d.setMapping_Message_Counter(static_cast<int>(Data.Get(A::MappingCounter)));
  d.setResponse_Current(static_cast<int>(Data.Get(A::ResponseCurrent)));
  d.setDaily_Retries(static_cast<int>(Data.Get(A::Retries24Hours)));
  d.setHourly_Retries(static_cast<int>(Data.Get(A::Retries1Hour)));
  if (version > 15) {
    const uint32_t modelType = Data.Get(A::ModelType);
    const uint32_t altOperation = Data.Get(A::AltOperation);
    // The type tested is the one after any replacement by a default, not necessarily the number in
    // the record.
    d.setAltOperation((modelType == 2 || modelType == 51) &&
                            (altOperation == 1 || altOperation == kVerificationOn) &&
                            (type == 103 || type == 104)
                        ? TNoYes::Yes
                        : TNoYes::No);
    d.setCoLifeTime(static_cast<int>(Data.Get(A::CoLife)));
  }
  if (DefaultDevices) {
    d.setIsInput(DefaultDevices->IsDeviceAnInput(d.PanelModelID(), static_cast<int>(d.Device_Type())));
    d.setIsOutput(DefaultDevices->IsDeviceAnOutput(d.PanelModelID(), static_cast<int>(d.Device_Type())));
  }
  d.setByte_Pool(QString());
}

// ---- Detectors ----

void buildDetector(TPropDetector& d, TConfiguredDevice& codec) {
  using enum TDroskBaseFollowOption;
  // Needs buildExpected to have run on the same codec: it extends the family type and
  // communication flags stored there and overwrites the group.
  const int version = codec.PanelDatabaseVersion();
  const TDroskBaseType base = d.Base();
  const TDroskBaseFollowOption follow = d.Follow_Option();
  const bool relaySounder = base == TDroskBaseType::Relay || base == TDroskBaseType::Sounder;

  // The base goes into the top two bits above the family, so family 5 with base ordinal 2 gives
  // 0x85. loadDetectorSettings takes it out again with a shift by 6.
  codec.Set(F::FamilyType, codec.Get(F::FamilyType) | (static_cast<uint32_t>(base) << 6));
  codec.Set(F::AlarmVfy0, d.Verification() == TNoYes::Yes ? kVerificationOn : 0);
  codec.Set(F::AlarmVfy1, d.Alt_Verification() == TNoYes::Yes ? kVerificationOn : 0);

  // Following the alarm with verification gives 0xA0, with pre-alarm 0xC0. From version 14 on,
  // Head, Riser and Latched have bits of their own, so a latched Alarm is 0x90; up to version 13,
  // Head goes out as 0xA0.
  uint32_t local = 0;
  if (follow == foFollow_Alarm) local = 0x80;
  if (follow == foFollow_Alarm_Verify) local = 0x80 | 0x20;
  if (follow == foFollow_Alarm_PreAlarm) local = 0x80 | 0x40;
  if (version > 13) {
    if (follow == foFollow_Head) local |= 0x08;
    if (follow == foFollow_Riser) local |= 0x04;
    if (d.Latched() == TNoYes::Yes) local |= 0x10;
  } else if (follow == foFollow_Head) {
    local |= 0x80 | 0x20;
  }
  codec.Set(F::LocalCorrs, local);
  const bool followsAlarm =
      follow == foFollow_Alarm || follow == foFollow_Alarm_Verify || follow == foFollow_Alarm_PreAlarm;
  if (version > 17 && relaySounder && followsAlarm)
    codec.Set(F::CommCorrs, codec.Get(F::CommCorrs) | 0x04);

  codec.Set(F::AltSens0, encodeSensitivity(d.Sensitivity(), d.Pre_Alarm()));
  codec.Set(F::AltSens1, encodeSensitivity(d.Alt_Sensitivity(), d.Alt_Pre_Alarm()));

  // From version 14 on, the field holds the output group of a relay or sounder base. Before that
  // it is a flag derived from the follow bits: 0x80 gives 1 when either verification is on, 0xC0
  // also when either pre-alarm is set, and 0xA0 gives 0.
  uint32_t group = 0;
  if (version > 13) {
    if (relaySounder && d.GetIsOutput()) group = static_cast<uint32_t>(d.OutputGroup());
  } else {
    const bool verifies = d.Verification() == TNoYes::Yes || d.Alt_Verification() == TNoYes::Yes;
    const bool preAlarms = d.Pre_Alarm() != TDroskPreAlarm::paNone ||
                           d.Alt_Pre_Alarm() != TDroskPreAlarm::paNone;
    if (local == 0x80 || local == 0x81)
      group = verifies ? 1 : 0;
    else if (local == 0xC0 || local == 0xC2)
      group = verifies || preAlarms ? 1 : 0;
    else if (local == 0x20 || local == 0x40)
      group = 1;
  }
  codec.Set(F::Group, group);
  if (version > 17 && d.FollowCOCmpatibility())
    codec.Set(F::DeviceBaseFollowCO, d.Follow_CO() == TNoYes::Yes ? 1 : 0);
}

// The detector settings both record kinds carry.
void loadDetectorSettings(TPropDetector& d, uint8_t FamilyType, uint8_t AlarmVfy0,
                          uint8_t AlarmVfy1, uint8_t AltSens0, uint8_t AltSens1,
                          uint8_t LocalCorrs, uint8_t BaseFollowCO, int version) {
  using enum TDroskBaseFollowOption;
  const auto base = static_cast<TDroskBaseType>(FamilyType >> 6);
  d.setBase(base);
  d.setVerification(AlarmVfy0 ? TNoYes::Yes : TNoYes::No);
  d.setAlt_Verification(AlarmVfy1 ? TNoYes::Yes : TNoYes::No);
  d.setSensitivity(decodeSensitivity(AltSens0));
  d.setPre_Alarm(decodePreAlarm(AltSens0));
  d.setAlt_Sensitivity(decodeSensitivity(AltSens1));
  d.setAlt_Pre_Alarm(decodePreAlarm(AltSens1));
  // The follow settings are cleared before the base is examined, so a detector whose base is
  // neither relay nor sounder does not keep values from an earlier read.
  d.setFollow_Option(foFollow_None);
  d.setLatched(TNoYes::No);
  d.setFollow_CO(TNoYes::No);
  if (base != TDroskBaseType::Relay && base != TDroskBaseType::Sounder) return;
  TDroskBaseFollowOption follow = foFollow_None;
  // The order of the tests matters, because a later match replaces an earlier one. 0xA0 first
  // matches Alarm and then becomes Alarm_Verify; tested the other way round, it would end as plain
  // Alarm.
  if (LocalCorrs & 0x80) follow = foFollow_Alarm;
  if (LocalCorrs & 0x40) follow = foFollow_Alarm_PreAlarm;
  if (LocalCorrs & 0x20) follow = foFollow_Alarm_Verify;
  if (version > 13) {
    if (LocalCorrs & 0x10) d.setLatched(TNoYes::Yes);
    if (LocalCorrs & 0x08) follow = foFollow_Head;
    if (LocalCorrs & 0x04) follow = foFollow_Riser;
  }
  if (follow != foFollow_None) d.setFollow_Option(follow);
  if (version > 17 && d.FollowCOCmpatibility() && (BaseFollowCO & 1)) d.setFollow_CO(TNoYes::Yes);
}

// Must follow loadExpected, which sets the output role from the catalogue; a relay or sounder base
// then turns that role to true.
void loadExpectedDetector(TPropDetector& d, TConfiguredDevice& Data) {
  const int version = Data.PanelDatabaseVersion();
  const auto byte = [&Data](F field) { return static_cast<uint8_t>(Data.Get(field)); };
  const uint8_t family = byte(F::FamilyType);
  const uint8_t followCO = version > 17 ? byte(F::DeviceBaseFollowCO) : 0;
  loadDetectorSettings(d, family, byte(F::AlarmVfy0), byte(F::AlarmVfy1), byte(F::AltSens0),
                       byte(F::AltSens1), byte(F::LocalCorrs), followCO, version);
  const auto base = static_cast<TDroskBaseType>(family >> 6);
  if (base == TDroskBaseType::Relay || base == TDroskBaseType::Sounder) {
    d.setIsOutput(true);
    // An older record's groups go to the set of the item's role, and a relay or sounder base
    // is what makes a detector an output: read them again now that the base is known.
    if (version < 14) Data.LoadCorrelationData(d);
  }
}

// The follow-CO byte is passed on whatever the version, since loadDetectorSettings ignores it
// below version 18.
void loadActualDetector(TPropDetector& d, const TActualDeviceRecord& Data) {
  const auto byte = [&Data](A field) { return static_cast<uint8_t>(Data.Get(field)); };
  loadDetectorSettings(d, byte(A::FamilyType), byte(A::AlarmVfy0), byte(A::AlarmVfy1),
                       byte(A::AltSens0), byte(A::AltSens1), byte(A::LocalCorrs),
                       byte(A::DeviceBaseFollowCO), d.DatabaseVersion());
}

// ---- Modules ----

void buildModule(TPropModule& d, TConfiguredDevice& codec) {
  codec.Set(F::AlarmVfy0, d.Verification() == TNoYes::Yes ? kVerificationOn : 0);
  codec.Set(F::AlarmVfy1, d.Alt_Verification() == TNoYes::Yes ? kVerificationOn : 0);
}

void loadExpectedModule(TPropModule& d, TConfiguredDevice& Data) {
  d.setVerification(Data.Get(F::AlarmVfy0) ? TNoYes::Yes : TNoYes::No);
  d.setAlt_Verification(Data.Get(F::AlarmVfy1) ? TNoYes::Yes : TNoYes::No);
}

void loadActualModule(TPropModule& d, const TActualDeviceRecord& Data) {
  d.setVerification(Data.Get(A::AlarmVfy0) ? TNoYes::Yes : TNoYes::No);
  d.setAlt_Verification(Data.Get(A::AlarmVfy1) ? TNoYes::Yes : TNoYes::No);
}

// After the steps every device shares, the step of the device's own kind: detectors and
// modules each carry settings of their own.
template <typename OnDetector, typename OnModule>
void byKind(TPropDevice& d, OnDetector onDetector, OnModule onModule) {
  // The actual class of the object decides, not its device type. A device that is neither detector
  // nor module gets no further step.
  if (auto* detector = dynamic_cast<TPropDetector*>(&d))
    onDetector(*detector);
  else if (auto* module = dynamic_cast<TPropModule*>(&d))
    onModule(*module);
}

}  // namespace

// Gives the serial number a written record would carry, without building one, by using the same
// type and key steps as buildExpected.
QString WrittenSerialNumber(TPropDevice& aDevice) {
  return SerialNumberToStr(serialKey(aDevice, recordTypes(aDevice).family));
}

QByteArray SaveExpectedDevice(TPropDevice& aDevice, TConfiguredDevice& aCodec) {
  buildExpected(aDevice, aCodec);
  byKind(
      aDevice, [&](TPropDetector& d) { buildDetector(d, aCodec); },
      [&](TPropModule& d) { buildModule(d, aCodec); });
  // The bytes are taken after the step for the device's kind, so its settings are included.
  // buildExpected has left the correlation form, so Data does not blank the device part of the
  // record.
  QByteArray record = aCodec.Data();
  KeepRecordCopy(QStringLiteral("Downloaded"),
                 DeviceRecordFileName(QStringLiteral("Device"), aDevice.LoopNum,
                                      aDevice.Device_Address()),
                 record);
  return record;
}

// The codec is local to the call and the record is returned by value, so nothing carries over
// between writes. A version without a record ends in a QuenbyError.
QByteArray SaveExpectedDevice(TPropDevice& aDevice, int aVersion) {
  TConfiguredDevice codec(aVersion);
  return SaveExpectedDevice(aDevice, codec);
}

// The codec must already hold the received record and its version. Up to version 13, the call also
// enters the device in the codec's user-key lists.
void LoadExpectedDevice(TPropDevice& aDevice, TConfiguredDevice& aRecord) {
  loadExpected(aDevice, aRecord);
  byKind(
      aDevice, [&](TPropDetector& d) { loadExpectedDetector(d, aRecord); },
      [&](TPropModule& d) { loadExpectedModule(d, aRecord); });
}

// The device must already know its database version, as the version-dependent fields are chosen by
// it.
void LoadActualDevice(TPropDevice& aDevice, const TActualDeviceRecord& aRecord) {
  loadActual(aDevice, aRecord);
  byKind(
      aDevice, [&](TPropDetector& d) { loadActualDetector(d, aRecord); },
      [&](TPropModule& d) { loadActualModule(d, aRecord); });
}
