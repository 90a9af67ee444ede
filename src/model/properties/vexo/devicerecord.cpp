// How a device becomes its configuration record and back, how it takes the values of an
// installed-device record, and how an installed device is taken over into the configured one.

#include "foundation/bits/hextext.h"
#include "foundation/common/displaymsg.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"
#include "model/properties/vexo/actualdevicerecord.h"
#include "model/properties/vexo/configureddevice.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/vexopanelowner.h"

namespace {

using F = TDeviceField;
using A = TActualField;

// Written to AlarmVfy0 and AlarmVfy1 by the detector and module save methods. Their loaders take
// any non-zero byte as on, while the alternate operation of an installed device is matched against
// this value or a plain 1.
constexpr uint8_t kVerificationOn = 49;  // "1"

// Both ends count, so between(25, 1, 25) is true.
bool between(int value, int first, int last) { return value >= first && value <= last; }

// Models for which both loaders take PanelModelID and Model from the record's ModelType. A device
// of any other model keeps the model it had before the load.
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

// For these two models, with device type 103 or 104, the alternate inputs and personality go out
// from the device's own properties instead of the catalogue row.
bool isPhotoHeatModel(TDeviceModel model) {
  return model == TDeviceModel::Drosk_PHS || model == TDeviceModel::Tarn_PHD;
}

bool isTarnChannel() {
  return CurrentChannel == TChannel::Vexo_Tarn || CurrentChannel == TChannel::Vexo_Fennic;
}

// A record's ordinal as a value of the enumeration; a number the enumeration does not have
// is refused, so that a damaged record never becomes an unnamed value.
template <typename E>
E recordOrdinal(uint32_t value, const char* what) {
  // The range test comes first, so valueName is asked only about numbers below count(). The
  // empty-name test then catches gaps inside the range. Callers get an exception, not a substitute
  // value.
  const EnumType& type = enumType<E>();
  if (value >= static_cast<uint32_t>(type.count()) || type.valueName(static_cast<int>(value)).isEmpty())
    throw QuenbyError(QStringLiteral("The record holds the unknown %1 %2").arg(QLatin1String(what)).arg(value));
  return static_cast<E>(value);
}

// Communication flags: a device record starts with 2; newer databases add bit 0 for the
// alarm types and bit 2 for the relay and signal types.
uint32_t commCorrs(int version, int deviceType) {
  // Worked values for version 18: type 5 gives 2 | 1 = 3, type 46 gives 2 | 4 = 6, and type 40 is
  // in no range and stays 2. Version 17 and below gives 2 for each type. The ranges of the two
  // bits do not overlap, so 7 arises only when the detector save adds bit 2 for a relay or sounder
  // base.
  uint32_t bits = 2;
  if (version <= 17) return bits;
  if (between(deviceType, 4, 9) || between(deviceType, 12, 13) || between(deviceType, 22, 31) ||
      between(deviceType, 102, 104) || between(deviceType, 110, 131) ||
      between(deviceType, 142, 146))
    bits |= 0x01;
  if (between(deviceType, 38, 39) || between(deviceType, 46, 52)) bits |= 0x04;
  return bits;
}

// Must mirror loadMappingInfo bit for bit. The node type takes bits 4 and 5 and is masked to two
// bits, so a larger number cannot spill into Verified and Mapped. A mapped device of node type 3
// with nothing else set gives 0x80 | 0x30 = 0xB0. Bit 2 is left clear.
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

// Shared by the configured and the installed loader. Each flag is set to Yes or No explicitly, so
// nothing from before the load survives a clear bit.
void loadMappingInfo(TPropDevice& device, uint32_t bits) {
  const auto yes = [bits](uint32_t mask) { return bits & mask ? TNoYes::Yes : TNoYes::No; };
  device.setMapped(yes(0x80));
  device.setVerified(yes(0x40));
  device.setNode_Type(static_cast<int>((bits >> 4) & 3));
  device.setBalanced(yes(0x08));
  device.RevWire = yes(0x02);
  device.NotStable = yes(0x01);
  // The anchor has no bit of its own: it is derived from node type 3, which is why mappingInfo
  // does not write it.
  device.setEol_Anchor(((bits >> 4) & 3) == 3 ? TNoYes::Yes : TNoYes::No);
}

// 1 + the lowest zone of the set, 0 for none.
uint32_t zoneID(qint64 zones) {
  // The cast to unsigned keeps bit 63 from being smeared by a signed shift. A set holding bits 2
  // and 6 (0x44) gives 3. Since zoneSet(3) returns 0x04, only the lowest zone of a larger set
  // comes back after a save and a load.
  for (int bit = 0; bit < 64; ++bit)
    if ((static_cast<quint64>(zones) >> bit) & 1u) return static_cast<uint32_t>(bit + 1);
  return 0;
}

// The set of one zone; zone numbers a set cannot hold read as no zone.
qint64 zoneSet(uint32_t id) {
  // The range test also guards the shift, because shifting a 64-bit value by 64 or more is
  // undefined. Number 64 is the last valid one and sets bit 63.
  return id >= 1 && id <= 64 ? static_cast<qint64>(quint64{1} << (id - 1)) : 0;
}

// Only the low 16 bits carry the date. The time is fixed at midnight UTC, so the day count does
// not depend on the local time zone.
double packedDate(uint32_t value) {
  return DateTimeToDayCount(QDateTime(PackedDateToDateTime(static_cast<uint16_t>(value)),
                                      QTime(0, 0), Qt::UTC));
}

// The sensitivity in bits 0-2 (ordinal + 1; anything else reads as the least sensitive) and
// the pre-alarm level in the bits above (ordinal + 9; anything outside the levels reads as
// none).
TDroskSensitivity decodeSensitivity(uint8_t value) {
  // Bits 0-2 hold 1 to 5 for the ordinals 0 to 4. The byte 83 has 3 in those bits and gives
  // ordinal 2, while 0, 6 and 7 fall outside and give sgLeast.
  const int ordinal = (value & 7) - 1;
  return between(ordinal, 0, 4) ? static_cast<TDroskSensitivity>(ordinal)
                                : TDroskSensitivity::sgLeast;
}

// The byte 83 shifted right by three is 10, which gives ordinal 1. Shifted values 1 to 8 come out
// negative and read as paNone, as do those above 18.
TDroskPreAlarm decodePreAlarm(uint8_t value) {
  const int shifted = value >> 3;
  const int ordinal = shifted == 0 ? 0 : shifted - 9;
  return between(ordinal, 0, 9) ? static_cast<TDroskPreAlarm>(ordinal) : TDroskPreAlarm::paNone;
}

// Inverse of the two decoders. Sensitivity ordinal 2 with pre-alarm ordinal 1 gives 3 | (10 * 8) =
// 83. The highest pair, ordinals 4 and 9, gives 5 | 144 = 149, so the result fits the byte. With
// paNone the upper bits stay zero.
uint8_t encodeSensitivity(TDroskSensitivity sensitivity, TDroskPreAlarm preAlarm) {
  int value = static_cast<int>(sensitivity) + 1;
  if (preAlarm != TDroskPreAlarm::paNone) value |= (static_cast<int>(preAlarm) + 9) * 8;
  return static_cast<uint8_t>(value);
}

// Null when the device has no parent or the parent is not a panel owner, so each caller has to
// test the result.
TVexoPanelOwner* panelOf(TPropDevice& device) {
  return dynamic_cast<TVexoPanelOwner*>(device.parent());
}

}  // namespace

// ---- TPropDevice ----

int TPropDevice::DatabaseVersion() {
  // Without a panel, or when the version text is not a number, the result is 0. That lies below
  // each version threshold in these methods, so the device is then handled like one from the
  // oldest database.
  TVexoPanelOwner* panel = panelOf(*this);
  if (!panel || !panel->PropPanel()) return 0;
  bool ok = false;
  const int version = panel->PropPanel()->Database_Version().toInt(&ok);
  return ok ? version : 0;
}

// The common first step of the three SaveExpectedToStream methods. It fills the codec handed in
// and returns nothing, so a subclass can still overwrite single fields before copyExpectedRecord
// takes the bytes. Reset has to come before the first Set, because the codec instance is shared
// and may still hold the previous device.
void TPropDevice::buildExpectedRecord(TConfiguredDevice& codec) {
  codec.RequireKnownVersion();
  const int version = codec.PanelDatabaseVersion();
  codec.UseCorrelationConfigData = false;
  codec.Reset();

  const TDeviceModel model = Model();
  const int deviceType = static_cast<int>(Device_Type());
  int modelType = static_cast<int>(model) & 0x7F;
  int hardwareType = Hardware_Type();
  int familyType = Family_Type();
  const TDefaultDevices* catalogue = DefaultDevices;
  if (catalogue) {
    using enum TDeviceModel;
    if (isTarnChannel() || model == Drosk_RZI_NAC || model == Drosk_RZI_OPT ||
        model == Drosk_RZI_IPT || model == Drosk_RZI_ACT) {
      // Devices with a parent address are looked up under a separate range of list IDs: model ID
      // 12 is searched as 12 on its own and as 1012 below a parent.
      const int listID = ModelID() + (Parent_Address() != 0 ? 1000 : 0);
      catalogue->FindListRowPanelModel(listID, deviceType, modelType);
    }
    catalogue->GetModelTypes(modelType, hardwareType, familyType);
  }

  codec.Set(F::RecordType, 2);
  // A device placed on a loop without its card address set goes out as a device of that
  // loop, where the panel, and a read after it, will put it.
  codec.Set(F::CardAddr, static_cast<uint32_t>(Card_Address() != 0 ? Card_Address() : LoopNum));
  codec.Set(F::DeviceAddr, static_cast<uint32_t>(Device_Address()));
  const QString serial = Serial_Number();
  codec.Set(F::SerialNum, isTarnChannel() && serial == QLatin1String("0000000000")
                              ? MakeSerialKey(static_cast<uint8_t>(familyType),
                                              static_cast<uint32_t>(Device_Address()))
                              : SerialNumberToKey(serial));
  codec.Set(F::ShortAddr, static_cast<uint32_t>(Short_Address()));
  codec.Set(F::ModelType, static_cast<uint32_t>(modelType));
  codec.Set(F::HardType, static_cast<uint32_t>(hardwareType));
  codec.Set(F::FamilyType, static_cast<uint32_t>(familyType));

  // Without a catalogue or a matching row, the fields in this block are not written and stay as
  // Reset left them.
  if (const auto* row = catalogue ? catalogue->FindModelProperty(modelType, deviceType) : nullptr) {
    codec.Set(F::Personality, static_cast<uint32_t>(row->Personality));
    codec.Set(F::IptType, static_cast<uint32_t>(row->ActiveType));
    codec.Set(F::TrblType, static_cast<uint32_t>(row->TroubleType));
    codec.Set(F::Ipt2Type, static_cast<uint32_t>(row->Active2Type));
    codec.Set(F::Ipt3Type, static_cast<uint32_t>(row->Active3Type));
    int altInput = row->AltActiveType, altInput3 = row->AltActive3Type,
        altPersonality = row->AltPersonality;
    // The row's alternate values are only the starting point. For the photo-heat models with type
    // 103 or 104 the device's own three values replace them, so a user's choice reaches the
    // record.
    if (isPhotoHeatModel(model) && (deviceType == 103 || deviceType == 104)) {
      altPersonality = Alt_Personality();
      altInput3 = Alt_Input_3_Type();
      altInput = Alt_Input_Type();
    }
    codec.Set(F::AltIptType, static_cast<uint32_t>(altInput));
    codec.Set(F::AltIpt3Type, static_cast<uint32_t>(altInput3));
    codec.Set(F::AltPersonality, static_cast<uint32_t>(altPersonality));
    codec.Set(F::Timers, static_cast<uint32_t>(row->ModTimer));
  }

  // A starting value: the detector save may still add bit 2, depending on its base and follow
  // option.
  codec.Set(F::CommCorrs, commCorrs(version, deviceType));
  codec.Set(F::DeviceType, static_cast<uint32_t>(deviceType));
  // Plain devices and modules go out with group 0. The detector save replaces it with the group or
  // flag it works out from the base.
  codec.Set(F::Group, 0);
  codec.Set(F::MappingInfo, mappingInfo(*this));
  codec.Set(F::NextAddress, static_cast<uint32_t>(Next_Address()));
  codec.Set(F::Level, static_cast<uint32_t>(Level()));
  codec.Set(F::MlinkId, static_cast<uint32_t>(M_Link_Id()));
  codec.Set(F::DeviceOutputGroupSecondary, 0);
  codec.Set(F::DeviceZoneID, zoneID(Zone()));
  codec.Set(F::DeviceSecZoneID, zoneID(SecZone()));
  codec.SetDeviceLabel(MessageLinesLabel(Message_Line_1(), Message_Line_2()));

  // The four coders belong to the Active block alone, and the loader reads them back from the same
  // block in the same order.
  TReportingConfig active = codec.ReportingConfig(TDeviceActivationType::daActive);
  const int coders[] = {Coder1(), Coder2(), Coder3(), Coder4()};
  for (int i = 0; i < 4; ++i) active.SetDeviceCoder(i, static_cast<uint8_t>(coders[i]));

  // Each activation type is matched to its notification through NotificationPosition, not by its
  // ordinal. The loader uses the same mapping, so a change there affects both directions.
  for (int type = 0; type < kDeviceActivationTypes; ++type) {
    const auto activation = static_cast<TDeviceActivationType>(type);
    NotificationToReportingBlock(codec, activation, *GetEventNotification(NotificationPosition(activation)));
    // The Trouble report option is added after the notification has been transferred, so it is set
    // whatever that notification says.
    if (activation == TDeviceActivationType::daTrouble) {
      TReportingConfig block = codec.ReportingConfig(activation);
      block.SetDeviceReportOptionBits(block.DeviceReportOptionBits() | reportbits::Trouble);
    }
  }

  // The user keys belong to the panel, so a device without one skips the associations.
  if (TVexoPanelOwner* panel = panelOf(*this)) {
    for (int key = 0; key < panel->GetNumUserKey(); ++key)
      codec.TransferToUserKeyAssociation(*panel->GetUserKey(key), *this);
  }
  codec.SaveCorrelationData(*this);
}

// Last step of each save. What is set on the codec after this call no longer reaches aStream,
// whose former content is replaced.
void TPropDevice::copyExpectedRecord(TConfiguredDevice& codec, QByteArray& aStream) {
  aStream = codec.Data();
  KeepRecordCopy(QStringLiteral("Downloaded"),
                 DeviceRecordFileName(QStringLiteral("Device"), LoopNum, Device_Address()), aStream);
}

// The detector and module versions do not call this one. They repeat its two steps and put their
// own fields between them.
void TPropDevice::SaveExpectedToStream(QByteArray& aStream) {
  TConfiguredDevice& codec = TConfiguredDevice::Instance();
  buildExpectedRecord(codec);
  copyExpectedRecord(codec, aStream);
}

// The detector and module versions call this first and then read their own fields. An unknown
// device type, or an unknown model on an RZI device, throws partway through, when the setters
// above that point have already run.
void TPropDevice::LoadExpectedFromRecord(TConfiguredDevice& Data) {
  const int version = Data.PanelDatabaseVersion();
  KeepRecordCopy(QStringLiteral("Uploaded"),
                 DeviceRecordFileName(QStringLiteral("Device"), static_cast<int>(Data.Get(F::CardAddr)),
                                      static_cast<int>(Data.Get(F::DeviceAddr))),
                 Data.record().left(Data.Size()));

  setShort_Address(static_cast<int>(Data.Get(F::ShortAddr)));
  // Only the low six bits are the family. The upper two carry a detector's base type, which
  // TPropDetector takes from the raw field.
  setFamily_Type(static_cast<int>(Data.Get(F::FamilyType) & 0x3F));
  setHardware_Type(static_cast<int>(Data.Get(F::HardType)));
  setPersonality(static_cast<int>(Data.Get(F::Personality)));
  // The test looks at the model the device already has, so the caller must have given it one
  // before loading.
  if (isRziModel(Model())) {
    const uint32_t modelType = Data.Get(F::ModelType);
    setPanelModelID(static_cast<int>(modelType));
    setModel(recordOrdinal<TDeviceModel>(modelType, "model"));
  }
  Group = static_cast<int>(Data.Get(F::Group));
  setLevel(static_cast<int>(Data.Get(F::Level)));
  setM_Link_Id(static_cast<int>(Data.Get(F::MlinkId)));
  setCard_Address(static_cast<int>(Data.Get(F::CardAddr)));
  // The loop number follows the card address, matching the save, which falls back to LoopNum when
  // the card address is 0.
  LoopNum = Card_Address();
  setDevice_Address(static_cast<int>(Data.Get(F::DeviceAddr)));
  setNext_Address(static_cast<int>(Data.Get(F::NextAddress)));
  setMod_Timers(static_cast<int>(Data.Get(F::Timers)));
  // A configured record gives no pairing here: the device starts as a single one that is its own
  // start address. The start address reads Device_Address back and so has to follow its setter.
  setChild_Address(0);
  setParent_Address(0);
  setStart_Address(Device_Address());
  setSerial_Number(SerialNumberToStr(Data.Get(F::SerialNum)));
  const TDeviceTypes deviceType = recordOrdinal<TDeviceTypes>(Data.Get(F::DeviceType), "device type");
  setDevice_Type(deviceType);

  // Records up to version 15 do not supply these values, and the properties keep what they held.
  if (version > 15) {
    setInput_3_Type(static_cast<int>(Data.Get(F::Ipt3Type)));
    setAlt_Input_Type(static_cast<int>(Data.Get(F::AltIptType)));
    setAlt_Input_3_Type(static_cast<int>(Data.Get(F::AltIpt3Type)));
    setAlt_Personality(static_cast<int>(Data.Get(F::AltPersonality)));
    setOperation(Device_Type());
    const int altPersonality = Alt_Personality();
    const int type = static_cast<int>(Device_Type());
    // The alternate operation is derived, not read: type 103 with alternate personality 12 gives
    // Yes, the same type with 50 gives No, and a type other than 103 or 104 gives No whatever the
    // personality.
    setAltOperation(altPersonality != 50 && altPersonality != 51 && (type == 103 || type == 104)
                        ? TNoYes::Yes
                        : TNoYes::No);
  }
  loadMappingInfo(*this, Data.Get(F::MappingInfo));
  const QString label = Data.DeviceLabel();
  setMessage_Line_1(LabelMessageLine(label, 0));
  setMessage_Line_2(LabelMessageLine(label, 1));
  // Yields a set with at most one zone; a number of 0 or above 64 clears it.
  setZone(zoneSet(Data.Get(F::DeviceZoneID)));

  TReportingConfig active = Data.ReportingConfig(TDeviceActivationType::daActive);
  setCoder1(active.DeviceCoder(0));
  setCoder2(active.DeviceCoder(1));
  setCoder3(active.DeviceCoder(2));
  setCoder4(active.DeviceCoder(3));
  if (version > 15) setSecZone(zoneSet(Data.Get(F::DeviceSecZoneID)));

  // Up to version 14 the last activation type is left out, so its notification is not touched by
  // the load.
  const int types = version <= 14 ? kDeviceActivationTypes - 1 : kDeviceActivationTypes;
  for (int type = 0; type < types; ++type) {
    const auto activation = static_cast<TDeviceActivationType>(type);
    ReportingBlockToNotification(Data, activation, *GetEventNotification(NotificationPosition(activation)));
  }

  // Up to version 13 the user keys are packed into one field of the device record. Key value 3
  // stands for both keys and puts the device on both lists, while 1 and 2 put it on one. The lists
  // receive the device's own pointer.
  if (version <= 13) {
    int64_t userKey = 0, userKeyFunction = 0;
    DecodeUserKeyAssociation(static_cast<uint8_t>(Data.Get(F::UserKeyAssociation)), userKey,
                             userKeyFunction);
    setUser_Key(userKey);
    setUser_Key_Function(userKeyFunction);
    if (userKey == 1 || userKey == 3) Data.UserKey1ObjectList.Add(this);
    if (userKey == 2 || userKey == 3) Data.UserKey2ObjectList.Add(this);
  }
  if (DefaultDevices) {
    // The roles depend on the panel model and the device type, so both must be set by now. They
    // also have to be known before LoadCorrelationData, which files the groups of older records by
    // role.
    setIsInput(DefaultDevices->IsDeviceAnInput(PanelModelID(), static_cast<int>(Device_Type())));
    setIsOutput(DefaultDevices->IsDeviceAnOutput(PanelModelID(), static_cast<int>(Device_Type())));
  }
  Data.LoadCorrelationData(*this);
  setByte_Pool(QString());
}

void TPropDevice::LoadActualFromRecord(const TActualDeviceRecord& Data) {
  const int version = DatabaseVersion();
  const int loop = static_cast<int>(Data.Get(A::CardAddr));
  const int address = static_cast<int>(Data.Get(A::DeviceAddr));
  KeepRecordCopy(QStringLiteral("Uploaded"),
                 DeviceRecordFileName(QStringLiteral("ActualDevice"), loop, address), Data.Bytes());

  // A device type with all 32 bits set means that the record gives no type. The hardware type is
  // then not taken over, and the type is chosen further down.
  const bool configured = Data.Get(A::DeviceType) != 0xFFFFFFFFu;
  setShort_Address(static_cast<int>(Data.Get(A::ShortAddr)));
  setFamily_Type(static_cast<int>(Data.Get(A::FamilyType) & 0x3F));
  if (configured) setHardware_Type(static_cast<int>(Data.Get(A::HardType)));
  setPersonality(static_cast<int>(Data.Get(A::Personality)));
  Group = static_cast<int>(Data.Get(A::Group));
  setLevel(static_cast<int>(Data.Get(A::Level)));
  setM_Link_Id(static_cast<int>(Data.Get(A::MlinkId)));
  if (isRziModel(Model())) {
    const uint32_t modelType = Data.Get(A::ModelType);
    setPanelModelID(static_cast<int>(modelType));
    setModel(recordOrdinal<TDeviceModel>(modelType, "model"));
  }
  setCommunicating(Data.Get(A::Communicating) ? TNoYes::Yes : TNoYes::No);
  setProgrammed(Data.Get(A::Programmed) ? TNoYes::Yes : TNoYes::No);
  setCard_Address(loop);
  LoopNum = loop;
  setDevice_Address(address);
  setProduction_Date(packedDate(Data.Get(A::ProductionDate)));
  setMaintenance_Date(packedDate(Data.Get(A::MaintenanceDate)));
  setDirty(static_cast<int>(Data.Get(A::DirtyLevel)));
  setNext_Address(static_cast<int>(Data.Get(A::NextAddress)));
  setMod_Timers(static_cast<int>(Data.Get(A::Timers)));
  setChild_Address(0);
  setParent_Address(0);

  const uint32_t channels = Data.Get(A::NumberOfChannels);
  const uint32_t channel = Data.Get(A::ChannelNumber);
  // The first channel of a multi-channel device records its sibling as child, the others record it
  // as parent. With addresses 5 and 6 on channels 1 and 2, device 5 gets child 6 and device 6 gets
  // parent 5. The start address is calculated from these links, so they are set first, and only
  // for exactly two channels.
  if (channels > 1) {
    const int sibling = static_cast<int>(Data.Get(A::SiblingDevice));
    if (channel == 1)
      setChild_Address(sibling);
    else
      setParent_Address(sibling);
    if (channels == 2)
      setStart_Address(CalcStartAddressForDual(Device_Address(), Parent_Address(), Child_Address()));
  }
  setSerial_Number(SerialNumberToStr(Data.Get(A::SerialNum)));
  setInternal_Trouble_Bits(Data.Get(A::InternalTroubleBits));
  setState_Bits(Data.Get(A::StateBits));

  // Stays -1 for a record without a type, which makes the alternate operation further down come
  // out as No.
  int type = -1;  // the device type the record gives, -1 for none
  const int catalogueModel = PanelModelID();
  int defaultType = -1;
  if (!configured) {
    // Without a type in the record, only a second channel or an RZI model gets a catalogue
    // default. Other devices, and those for which the catalogue has no default, keep their present
    // type.
    if ((channel == 2 || isRziModel(Model())) && DefaultDevices &&
        DefaultDevices->GetDefaultDeviceTypeIDOfPanelModel(catalogueModel, 2, defaultType))
      setDevice_Type(recordOrdinal<TDeviceTypes>(static_cast<uint32_t>(defaultType), "device type"));
  } else {
    type = static_cast<int>(Data.Get(A::DeviceType));
    // The range is tested before the cast so that the smoke check sees only ordinals within the
    // enumeration's count. A restricted type is kept even if the catalogue does not list it for
    // this model. Any other unlisted type gives way to the channel's default, if there is one.
    const bool restricted =
        type >= 0 && type < enumType<TDeviceTypes>().count() &&
        IsRestrictedVerifiedSmoke(version, Model(), static_cast<TDeviceTypes>(type));
    const bool known = DefaultDevices && DefaultDevices->IsValidDeviceType(catalogueModel, type);
    if (!restricted && !known && DefaultDevices &&
        DefaultDevices->GetDefaultDeviceTypeIDOfPanelModel(catalogueModel,
                                                           static_cast<int>(channel) + 1, defaultType))
      type = defaultType;
    // A number that was neither replaced nor known to the enumeration throws here. One too large
    // for int became negative above, turns large again in this cast and is refused too.
    setDevice_Type(recordOrdinal<TDeviceTypes>(static_cast<uint32_t>(type), "device type"));
  }
  loadMappingInfo(*this, Data.Get(A::MappingInfo));
  const QString label = Data.DeviceLabel();
  setMessage_Line_1(LabelMessageLine(label, 0));
  setMessage_Line_2(LabelMessageLine(label, 1));
  setMapping_Message_Counter(static_cast<int>(Data.Get(A::MappingCounter)));
  setResponse_Current(static_cast<int>(Data.Get(A::ResponseCurrent)));
  setDaily_Retries(static_cast<int>(Data.Get(A::Retries24Hours)));
  setHourly_Retries(static_cast<int>(Data.Get(A::Retries1Hour)));
  if (version > 15) {
    const uint32_t modelType = Data.Get(A::ModelType);
    const uint32_t altOperation = Data.Get(A::AltOperation);
    // Unlike the configured record, this one has a field for the alternate operation. It counts
    // only for model types 2 and 51 with device type 103 or 104, and may be the number 1 or the
    // character "1". The type tested is the one left after any default was applied.
    setAltOperation((modelType == 2 || modelType == 51) &&
                            (altOperation == 1 || altOperation == kVerificationOn) &&
                            (type == 103 || type == 104)
                        ? TNoYes::Yes
                        : TNoYes::No);
    setCoLifeTime(static_cast<int>(Data.Get(A::CoLife)));
  }
  // Must follow the choice of the device type above, since the roles are looked up by it.
  if (DefaultDevices) {
    setIsInput(DefaultDevices->IsDeviceAnInput(PanelModelID(), static_cast<int>(Device_Type())));
    setIsOutput(DefaultDevices->IsDeviceAnOutput(PanelModelID(), static_cast<int>(Device_Type())));
  }
  setByte_Pool(QString());
}

// This object is the installed device and Expected the configured one that is changed. Addresses,
// type, state, mapping data and message lines are taken over. Zones, coders and event
// notifications are not copied, so the configured programming of those is kept.
void TPropDevice::AcceptActual(TPropDevice* Expected) {
  if (!Expected) return;
  TPropDevice& e = *Expected;
  // On a model change the identity is copied first, because SetDeviceProperties fills in catalogue
  // properties for the device it is given. The assignments further down come later on purpose: the
  // installed device's values win over those defaults.
  if (e.Model() != Model()) {
    e.setModel(Model());
    e.setModelID(ModelID());
    e.setPanelModelID(PanelModelID());
    e.setDevice_Type(Device_Type());
    if (DefaultDevices) {
      // Position within the module. For Drosk_REL it is the distance from the start address plus
      // one, so address 12 with start 10 gives 3. Other models have only position 2 with a parent
      // and 1 without.
      const int index = Model() == TDeviceModel::Drosk_REL
                            ? std::abs(Device_Address() - Start_Address()) + 1
                            : (e.Parent_Address() != 0 ? 2 : 1);
      DefaultDevices->SetDeviceProperties(e, index);
    }
  }
  // The links are compared as a pair, so a change of either one rewrites both together with the
  // start address derived from them.
  if (e.Parent_Address() != Parent_Address() || e.Child_Address() != Child_Address()) {
    e.setChild_Address(Child_Address());
    e.setParent_Address(Parent_Address());
    // The first address of a pair is its own start address, the second the first's.
    e.setStart_Address(CalcStartAddressForDual(Device_Address(), Parent_Address(), Child_Address()));
    e.setDevice_Address(Device_Address());
  }
  e.setModel(Model());
  e.setShort_Address(Short_Address());
  e.setFamily_Type(Family_Type());
  e.setHardware_Type(Hardware_Type());
  e.setPersonality(Personality());
  e.Group = Group;
  e.setLevel(Level());
  e.setM_Link_Id(M_Link_Id());
  e.setCommunicating(Communicating());
  e.setProgrammed(Programmed());
  e.setCard_Address(Card_Address());
  e.LoopNum = LoopNum;
  e.setProduction_Date(Production_Date());
  e.setMaintenance_Date(Maintenance_Date());
  e.setDirty(Dirty());
  e.setNext_Address(Next_Address());
  e.setMod_Timers(Mod_Timers());
  e.setSerial_Number(Serial_Number());
  e.setInternal_Trouble_Bits(Internal_Trouble_Bits());
  e.setState_Bits(State_Bits());
  // A restricted verified smoke type is not imposed on the configured device, which keeps its own
  // type when the models already agreed. After a model change the type has been copied above in
  // any case.
  if (!IsRestrictedVerifiedSmoke(DatabaseVersion(), Model(), Device_Type()))
    e.setDevice_Type(Device_Type());
  e.setMapped(Mapped());
  e.setVerified(Verified());
  e.setNode_Type(Node_Type());
  e.setBalanced(Balanced());
  e.setEol_Anchor(Eol_Anchor());
  e.setMessage_Line_1(Message_Line_1());
  e.setMessage_Line_2(Message_Line_2());
  e.setMapping_Message_Counter(Mapping_Message_Counter());
  e.setResponse_Current(Response_Current());
  e.setDaily_Retries(Daily_Retries());
  e.setHourly_Retries(Hourly_Retries());
  e.setAltOperation(AltOperation());
  e.setCoLifeTime(CoLifeTime());
}

// ---- TPropDetector ----

int TPropDetector::fastGroup() {
  // The binary text has group 1 at its right end, hence the index size - group. For a text ending
  // in 0101 the groups 1 and 3 are set, and the search from 1 returns 1. The test against
  // bin.size() keeps a short or empty text from being read out of bounds.
  const QString bin = HexToBin(Correlation_OUT());
  // The first output group at or after `from` (1-based), 0 for none.
  const auto firstGroup = [&bin](int from) {
    for (int group = from; group <= kCorrelationInputBits && group <= bin.size(); ++group)
      if (bin[bin.size() - group] == u'1') return group;
    return 0;
  };
  // Loop 1 counts its groups from 1. Higher loops share the range set on loop 2, which may be 1 to
  // 25, 101 to 125 or none; without a panel it is none.
  int counted = 0;
  if (LoopNum <= 1) {
    counted = firstGroup(1);
  } else {
    TVexoPanelOwner* panel = panelOf(*this);
    const TLoopFastGroupRange range =
        panel ? panel->GetPropLoop(2)->Fast_Group_Range() : TLoopFastGroupRange::grNone;
    if (range == TLoopFastGroupRange::gr1To25) {
      counted = firstGroup(1);
    } else if (range == TLoopFastGroupRange::gr101To125) {
      // Brings the upper range down to 1 to 25: group 107 counts as 7, and the method returns 8.
      const int group = firstGroup(101);
      counted = group ? group - 100 : 0;
    }
  }
  // The result is 2 to 26, one above the counted group, so 0 is free to mean no fast group. If the
  // first group found is 130, it counts as 30, lies outside and gives 0.
  return between(counted, 1, 25) ? counted + 1 : 0;
}

int TPropDetector::OutputGroup() {
  using enum TDroskBaseFollowOption;
  // The order decides: following the head gives 0 whatever the base, and following the riser gives
  // 30 even for a sounder base. Only a sounder with another follow option looks for a fast group,
  // with 29 as the fallback.
  const TDroskBaseFollowOption follow = Follow_Option();
  if (follow == foFollow_Head) return 0;
  if (follow == foFollow_Riser || Base() == TDroskBaseType::Relay) return 30;
  if (Base() == TDroskBaseType::Sounder) {
    const int fast = fastGroup();
    return fast != 0 ? fast : 29;
  }
  return 0;
}

void TPropDetector::SaveExpectedToStream(QByteArray& aStream) {
  using enum TDroskBaseFollowOption;
  TConfiguredDevice& codec = TConfiguredDevice::Instance();
  buildExpectedRecord(codec);
  const int version = codec.PanelDatabaseVersion();
  const TDroskBaseType base = Base();
  const TDroskBaseFollowOption follow = Follow_Option();
  const bool relaySounder = base == TDroskBaseType::Relay || base == TDroskBaseType::Sounder;

  // The base goes into the top two bits above the family: base ordinal 2 with family 5 gives 0x85.
  // Because it is combined with OR, the family already in the record has to be below 64.
  codec.Set(F::FamilyType, codec.Get(F::FamilyType) | (static_cast<uint32_t>(base) << 6));
  codec.Set(F::AlarmVfy0, Verification() == TNoYes::Yes ? kVerificationOn : 0);
  codec.Set(F::AlarmVfy1, Alt_Verification() == TNoYes::Yes ? kVerificationOn : 0);

  // Following the alarm is bit 7, with bit 5 added for verification or bit 6 for pre-alarm, giving
  // 0x80, 0xA0 and 0xC0. Bits 2 to 4 are used only above version 13; loadDetectorSettings applies
  // the same limit when reading.
  uint32_t local = 0;
  if (follow == foFollow_Alarm) local = 0x80;
  if (follow == foFollow_Alarm_Verify) local = 0x80 | 0x20;
  if (follow == foFollow_Alarm_PreAlarm) local = 0x80 | 0x40;
  if (version > 13) {
    if (follow == foFollow_Head) local |= 0x08;
    if (follow == foFollow_Riser) local |= 0x04;
    if (Latched() == TNoYes::Yes) local |= 0x10;
  } else if (follow == foFollow_Head) {
    local |= 0x80 | 0x20;
  }
  codec.Set(F::LocalCorrs, local);
  const bool followsAlarm =
      follow == foFollow_Alarm || follow == foFollow_Alarm_Verify || follow == foFollow_Alarm_PreAlarm;
  // Builds on the flags buildExpectedRecord stored, so they are combined and not replaced: type 5
  // in version 18 goes from 3 to 7.
  if (version > 17 && relaySounder && followsAlarm)
    codec.Set(F::CommCorrs, codec.Get(F::CommCorrs) | 0x04);

  codec.Set(F::AltSens0, encodeSensitivity(Sensitivity(), Pre_Alarm()));
  codec.Set(F::AltSens1, encodeSensitivity(Alt_Sensitivity(), Alt_Pre_Alarm()));

  uint32_t group = 0;
  // Above version 13 the field is a real output group, given only to a relay or sounder base whose
  // device counts as an output. Older records hold just 0 or 1: with follow byte 0xC0, for
  // example, it is 1 as soon as verification or a pre-alarm level is set in either the normal or
  // the alternate settings.
  if (version > 13) {
    if (relaySounder && GetIsOutput()) group = static_cast<uint32_t>(OutputGroup());
  } else {
    const bool verifies = Verification() == TNoYes::Yes || Alt_Verification() == TNoYes::Yes;
    const bool preAlarms = Pre_Alarm() != TDroskPreAlarm::paNone ||
                           Alt_Pre_Alarm() != TDroskPreAlarm::paNone;
    if (local == 0x80 || local == 0x81)
      group = verifies ? 1 : 0;
    else if (local == 0xC0 || local == 0xC2)
      group = verifies || preAlarms ? 1 : 0;
    else if (local == 0x20 || local == 0x40)
      group = 1;
  }
  codec.Set(F::Group, group);
  // Written only for versions and devices that have the setting. The loader makes the same two
  // checks, so the two conditions have to change together.
  if (version > 17 && FollowCOCmpatibility())
    codec.Set(F::DeviceBaseFollowCO, Follow_CO() == TNoYes::Yes ? 1 : 0);
  copyExpectedRecord(codec, aStream);
}

// Takes raw bytes so that the configured and the installed record, which have different field
// enumerations, share one decoder. FamilyType must be the full byte, since the base is in the two
// bits that the Family_Type property drops.
void TPropDetector::loadDetectorSettings(uint8_t FamilyType, uint8_t AlarmVfy0, uint8_t AlarmVfy1,
                                         uint8_t AltSens0, uint8_t AltSens1, uint8_t LocalCorrs,
                                         uint8_t BaseFollowCO, int version) {
  using enum TDroskBaseFollowOption;
  const auto base = static_cast<TDroskBaseType>(FamilyType >> 6);
  setBase(base);
  setVerification(AlarmVfy0 ? TNoYes::Yes : TNoYes::No);
  setAlt_Verification(AlarmVfy1 ? TNoYes::Yes : TNoYes::No);
  setSensitivity(decodeSensitivity(AltSens0));
  setPre_Alarm(decodePreAlarm(AltSens0));
  setAlt_Sensitivity(decodeSensitivity(AltSens1));
  setAlt_Pre_Alarm(decodePreAlarm(AltSens1));
  // The follow settings are cleared before the early return, so a detector without a relay or
  // sounder base does not keep those of an earlier load.
  setFollow_Option(foFollow_None);
  setLatched(TNoYes::No);
  setFollow_CO(TNoYes::No);
  if (base != TDroskBaseType::Relay && base != TDroskBaseType::Sounder) return;
  // Later tests override earlier ones, so their order is a ranking. 0xA0 first reads as
  // foFollow_Alarm and ends as foFollow_Alarm_Verify; above version 13 the head bit overrides
  // that, and the riser bit overrides the head.
  TDroskBaseFollowOption follow = foFollow_None;
  if (LocalCorrs & 0x80) follow = foFollow_Alarm;
  if (LocalCorrs & 0x40) follow = foFollow_Alarm_PreAlarm;
  if (LocalCorrs & 0x20) follow = foFollow_Alarm_Verify;
  if (version > 13) {
    if (LocalCorrs & 0x10) setLatched(TNoYes::Yes);
    if (LocalCorrs & 0x08) follow = foFollow_Head;
    if (LocalCorrs & 0x04) follow = foFollow_Riser;
  }
  if (follow != foFollow_None) setFollow_Option(follow);
  if (version > 17 && FollowCOCmpatibility() && (BaseFollowCO & 1)) setFollow_CO(TNoYes::Yes);
}

// The base load comes first because it sets the roles from the catalogue; run later, it would
// overwrite the output role set below.
void TPropDetector::LoadExpectedFromRecord(TConfiguredDevice& Data) {
  TPropDevice::LoadExpectedFromRecord(Data);
  const int version = Data.PanelDatabaseVersion();
  const auto byte = [&Data](F field) { return static_cast<uint8_t>(Data.Get(field)); };
  const uint8_t family = byte(F::FamilyType);
  // The field is read only where the version has it; older records pass 0, which means not
  // following.
  const uint8_t followCO = version > 17 ? byte(F::DeviceBaseFollowCO) : 0;
  loadDetectorSettings(family, byte(F::AlarmVfy0), byte(F::AlarmVfy1), byte(F::AltSens0),
                       byte(F::AltSens1), byte(F::LocalCorrs), followCO, version);
  const auto base = static_cast<TDroskBaseType>(family >> 6);
  if (base == TDroskBaseType::Relay || base == TDroskBaseType::Sounder) {
    setIsOutput(true);
    // An older record's groups go to the set of the item's role, and a relay or sounder base
    // is what makes a detector an output: read them again now that the base is known.
    if (version < 14) Data.LoadCorrelationData(*this);
  }
}

// The follow-CO byte is passed on for any version, because loadDetectorSettings ignores it up to
// version 17.
void TPropDetector::LoadActualFromRecord(const TActualDeviceRecord& Data) {
  TPropDevice::LoadActualFromRecord(Data);
  const auto byte = [&Data](A field) { return static_cast<uint8_t>(Data.Get(field)); };
  loadDetectorSettings(byte(A::FamilyType), byte(A::AlarmVfy0), byte(A::AlarmVfy1),
                       byte(A::AltSens0), byte(A::AltSens1), byte(A::LocalCorrs),
                       byte(A::DeviceBaseFollowCO), DatabaseVersion());
}

// The common values are taken over even if Expected is not a detector; the cast then gives null
// and the rest is skipped. A null Expected ends the same way.
void TPropDetector::AcceptActual(TPropDevice* Expected) {
  TPropDevice::AcceptActual(Expected);
  auto* e = dynamic_cast<TPropDetector*>(Expected);
  if (!e) return;
  const int version = DatabaseVersion();
  // For a restricted verified smoke the configured verification, sensitivity and pre-alarm stay as
  // they are, and a flag is raised on DisplayMsg instead. The base and follow settings below are
  // still handled.
  if (IsRestrictedVerifiedSmoke(version, Model(), Device_Type())) {
    DisplayMsg().SetShowVerifiedDeviceInfo(true);
  } else {
    e->setVerification(Verification());
    e->setAlt_Verification(Alt_Verification());
    e->setSensitivity(Sensitivity());
    // Asks for the configured device's type, which the base call has just updated. Below version
    // 20 supervisory smoke types get no pre-alarm, whatever level the installed detector reports.
    const bool supervisory = version < 20 && IsSupervisorySmokeType(e->Device_Type());
    e->setPre_Alarm(supervisory ? TDroskPreAlarm::paNone : Pre_Alarm());
    e->setAlt_Pre_Alarm(supervisory ? TDroskPreAlarm::paNone : Alt_Pre_Alarm());
    e->setAlt_Sensitivity(Alt_Sensitivity());
  }
  // One combination is held back: a configured sounder base stays when the installed detector
  // reports a relay base. In the opposite case, relay configured and sounder installed, the
  // installed base is taken.
  if (!(e->Base() == TDroskBaseType::Sounder && Base() == TDroskBaseType::Relay))
    e->setBase(Base());
  e->setFollow_Option(Follow_Option());
  e->setLatched(Latched());
  e->setFollow_CO(Follow_CO());
}

// ---- TPropModule ----

void TPropModule::SaveExpectedToStream(QByteArray& aStream) {
  // The verification bytes are set between building and copying; set any later, they would be
  // absent from the stream.
  TConfiguredDevice& codec = TConfiguredDevice::Instance();
  buildExpectedRecord(codec);
  codec.Set(F::AlarmVfy0, Verification() == TNoYes::Yes ? kVerificationOn : 0);
  codec.Set(F::AlarmVfy1, Alt_Verification() == TNoYes::Yes ? kVerificationOn : 0);
  copyExpectedRecord(codec, aStream);
}

void TPropModule::LoadExpectedFromRecord(TConfiguredDevice& Data) {
  TPropDevice::LoadExpectedFromRecord(Data);
  // Any non-zero byte counts as on, not just the value the save writes.
  setVerification(Data.Get(F::AlarmVfy0) ? TNoYes::Yes : TNoYes::No);
  setAlt_Verification(Data.Get(F::AlarmVfy1) ? TNoYes::Yes : TNoYes::No);
}

// Same reading as for the configured record, but from the installed record's own field
// enumeration.
void TPropModule::LoadActualFromRecord(const TActualDeviceRecord& Data) {
  TPropDevice::LoadActualFromRecord(Data);
  setVerification(Data.Get(A::AlarmVfy0) ? TNoYes::Yes : TNoYes::No);
  setAlt_Verification(Data.Get(A::AlarmVfy1) ? TNoYes::Yes : TNoYes::No);
}

// Verification is copied without the restricted-smoke check that detectors make. An Expected that
// is not a module still receives the common values.
void TPropModule::AcceptActual(TPropDevice* Expected) {
  TPropDevice::AcceptActual(Expected);
  auto* e = dynamic_cast<TPropModule*>(Expected);
  if (!e) return;
  e->setVerification(Verification());
  e->setAlt_Verification(Alt_Verification());
}
