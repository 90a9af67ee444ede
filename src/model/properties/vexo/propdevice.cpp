#include "model/properties/vexo/propdevice.h"

#include <QPointer>
#include <array>
#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "foundation/common/textroutines.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/propmeta.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/vexopanelowner.h"

namespace {

constexpr const char* kCoderMessage = "Value must be between %d and %d";
constexpr const char* kNoSerialNumber = "0000000000";
constexpr int kBytePoolLength = 96;

bool sameName(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool isOneOf(TDeviceTypes type, std::initializer_list<TDeviceTypes> types) {
  for (TDeviceTypes candidate : types) {
    if (candidate == type) return true;
  }
  return false;
}

bool inRange(TDeviceTypes type, TDeviceTypes first, TDeviceTypes last) {
  return static_cast<int>(type) >= static_cast<int>(first) &&
         static_cast<int>(type) <= static_cast<int>(last);
}

// The types that carry a second input set and a secondary zone no longer.
bool dropsSecondInput(TDeviceTypes type) {
  using enum TDeviceTypes;
  return isOneOf(type, {dtSmoke_Heat, dtSmoke_Verified, dtSupervisory_Latching,
                        dtSupervisory_Non_Latching});
}

QString boolText(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

bool textIsTrue(const QString& text) {
  return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// clang-format off
QUENBY_PROPERTY_META(TPropDevice, meta) {
  meta.Rows({
      {.name = "Model", .disabled = true},
      {.name = "Device_Address", .caption = "Device Address"},
      {.name = "Serial_Number", .editor = TBaseType::btSerialNumber, .minLength = 10,
       .maxLength = 10, .lengthMessage = "Serial number must be 10 digits",
       .duplicateMessage = "Duplicate Serial Number", .invalidMessage = "Invalid Serial Number"},
      {.name = "Message_Line_1", .maxLength = 20},
      {.name = "Message_Line_2", .maxLength = 20},
      {.name = "Coder1", .caption = "Coder", .editor = TBaseType::btCoder, .maxLength = 2,
       .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
      {.name = "Coder2", .maxLength = 2, .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
      {.name = "Coder3", .maxLength = 2, .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
      {.name = "Coder4", .maxLength = 2, .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
  });
  meta.Hide({"Coder2", "Coder3", "Coder4", "Byte_Pool"});
  meta.Sort({"Device_Type"});
}
// clang-format on

TPropDevice::TPropDevice(QObject* owner)
    : TPropVexoNotifications(owner, DeviceDefaultNotifications(), true) {
  HelpPrefix = QStringLiteral("Device_");
  // Shared by every new device until one changes them: a large panel makes thousands.
  static const QString noSerialNumber = QString::fromLatin1(kNoSerialNumber);
  static const QString emptyBytePool(kBytePoolLength, QLatin1Char('0'));
  fSerial_Number = noSerialNumber;
  fByte_Pool = emptyBytePool;
  // A panel adopts thousands of devices when it opens, and nothing listens for a child coming
  // or going there: the parent is not sent a child event for each (only QObject::childEvent
  // and event filters would see one).
  d_ptr->sendChildEvents = false;
}

// ---- Published properties with side effects ----

TDeviceTypes TPropDevice::Device_Type() {
  readDetached(OnBeforeDeviceTypeChange, QStringLiteral("Device_Type"));
  return fDevice_Type;
}

void TPropDevice::setDevice_Type(TDeviceTypes value) {
  setType(fDevice_Type, value, Relay::Device_Type());
}

TDeviceTypes TPropDevice::Operation() {
  readDetached(OnBeforeDeviceTypeChange, QStringLiteral("Operation"));
  return fOperation;
}

void TPropDevice::setOperation(TDeviceTypes value) {
  setType(fOperation, value, Relay::Operation());
}

void TPropDevice::setType(TDeviceTypes& field, TDeviceTypes value, const QString& propName) {
  if (!allowChange(OnBeforeDeviceTypeChange, value)) return;
  const TDeviceTypes old = field;
  field = value;
  AfterPropertyWrite(propName);
  if (old != value) DeviceTypeChanged(old, value);
}

void TPropDevice::setDevice_Address(int value) {
  OrigAddr = fDevice_Address;
  fDevice_Address = value;
  AfterPropertyWrite(QStringLiteral("Device_Address"));
}

void TPropDevice::DeviceTypeChanged(TDeviceTypes, TDeviceTypes NewType) {
  using enum TDeviceTypes;
  if (inRange(NewType, dtRemote_Reset, dtRemote_ACFail) || NewType == dtUnlatchOutputs) setZone(0);
}

// ---- Public values ----

bool TPropDevice::askOwner(const QString& key, QString& text) {
  // Without a handler there is no one to ask.
  if (!(IsDetector() ? OnGetDetector : OnGetModule)) return false;
  return FireGetProperty(key, text);
}

void TPropDevice::relay(const QString& key, const QString& text) {
  const TOnSetDevice& event = IsDetector() ? OnSetDetector : OnSetModule;
  if (event) event(this, LoopNum, fDevice_Address, key, text);
}

int TPropDevice::readInt(const QString& key, int& field, TNumberRule rule) {
  QString text;
  if (!askOwner(key, text)) return field;
  try {
    field = static_cast<int>(proptext::toSigned(text, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max(), "integer"));
  } catch (const QuenbyError&) {
    if (rule == TNumberRule::Raise) throw;
    if (rule == TNumberRule::Zero) field = 0;
  }
  return field;
}

quint32 TPropDevice::readBits(const QString& key, quint32& field) {
  QString text;
  if (!askOwner(key, text)) return field;
  // Read as a 64-bit number and kept to its low 32 bits.
  field = static_cast<quint32>(proptext::toSigned(text, std::numeric_limits<qint64>::min(),
                                                  std::numeric_limits<qint64>::max(), "integer"));
  return field;
}

void TPropDevice::setInternal_Trouble_Bits(quint32 value) {
  fInternal_Trouble_Bits = value;
  if (relays()) relay(QStringLiteral("Internal_Trouble_Bits"), QString::number(value));
}

void TPropDevice::setState_Bits(quint32 value) {
  fState_Bits = value;
  if (relays()) relay(QStringLiteral("State_Bits"), QString::number(value));
}

double TPropDevice::readDate(const QString& key, double& field) {
  QString text;
  if (!askOwner(key, text)) return field;
  double value = 0;
  if (!StrToFloatUS(text, &value)) proptext::refuse(text, QStringLiteral("floating point"));
  field = value;
  return field;
}

void TPropDevice::setProduction_Date(double value) {
  fProduction_Date = value;
  if (relays()) relay(QStringLiteral("Production_Date"), FloatToStrUS(value));
}

void TPropDevice::setMaintenance_Date(double value) {
  fMaintenance_Date = value;
  if (relays()) relay(QStringLiteral("Maintenance_Date"), FloatToStrUS(value));
}

TNoYes TPropDevice::readNoYes(const QString& key, TNoYes& field) {
  QString text;
  if (askOwner(key, text)) field = StrToNoYes(text);
  return field;
}

void TPropDevice::writeNoYes(const QString& key, TNoYes& field, TNoYes value) {
  field = value;
  if (relays()) relay(key, NoYesToStr(value));
}

namespace {

// Whether the stored text is what a read of the enumeration value's name takes: the name with
// the read's prefix taken off. A name is matched exactly, so the read finds that very value.
bool storesName(const TStoredDeviceText& stored, const QString& name) {
  if (!stored.text || name.isEmpty()) return false;
  const QLatin1StringView prefix(stored.prefix);
  return name.startsWith(prefix) &&
         QStringView(name).sliced(prefix.size()) == QLatin1StringView(stored.text);
}

// Whether the stored text is the number's digits as a number is written: what reads as it.
bool storesNumber(const TStoredDeviceText& stored, int number) {
  return stored.text && !*stored.prefix && IsTextOfNumber(stored.text, number);
}

// The panel that owns the device, where its owner is one. The devices of a panel are asked one
// after the other: the last owner found is kept (while it lives) rather than its class looked up
// again for each.
TVexoPanelOwner* panelOwning(QObject* owner) {
  thread_local QPointer<QObject> lastOwner;
  thread_local TVexoPanelOwner* lastPanel = nullptr;
  if (!owner) return nullptr;
  if (lastOwner.data() != owner) {
    lastPanel = dynamic_cast<TVexoPanelOwner*>(owner);
    lastOwner = owner;
  }
  return lastPanel;
}

}  // namespace

TCatalogueDevice::TKeys TPropDevice::ReadKeys() {
  // A bound device reads each from its stored element. Where its panel stores the very text of
  // the value the device holds, the read would take that value again and change nothing: the
  // value is taken as held. Any other is read as ever, and in the same order.
  TVexoPanelOwner* const panel = asksNoOne() ? nullptr : panelOwning(parent());
  const auto held = [&](const QString& relay, auto matches) {
    return panel && matches(panel->StoredDeviceText(*this, relay));
  };
  TKeys keys{};
  keys.model =
      held(QStringLiteral("Model"),
           [&](const TStoredDeviceText& text) { return storesName(text, enumToStr(fModel)); })
          ? fModel
          : Model();
  keys.deviceType =
      held(QStringLiteral("Device_Type"),
           [&](const TStoredDeviceText& text) { return storesName(text, enumToStr(fDevice_Type)); })
          ? fDevice_Type
          : Device_Type();
  keys.panelModel =
      held(QStringLiteral("PanelModelID"),
           [&](const TStoredDeviceText& text) { return storesNumber(text, fPanelModelID); })
          ? fPanelModelID
          : PanelModelID();
  return keys;
}

bool TPropDevice::IsInput() {
  if (asksNoOne()) return fIsInput;
  QString text;
  if (askOwner(QStringLiteral("IsInput"), text)) fIsInput = textIsTrue(text);
  return fIsInput;
}

void TPropDevice::setIsInput(bool value) {
  fIsInput = value;
  relay(QStringLiteral("IsInput"), boolText(value));
  showCoder(value);
}

void TPropDevice::showCoder(bool shown) {
  if (metaHeld()) return;  // Show would leave the lists as they are
  // Devices of one model share their lists, and lists that are shared are never changed (a
  // change detaches them first): that the row stands as asked already is found once for each
  // model's lists and kept, with a hold on them, so that the devices built from that model do
  // not look for it one by one. What a look finds changed goes the usual way.
  struct Known {
    QSharedDataPointer<TPropMetaData> meta;
    bool shown = false;
  };
  constexpr size_t kKept = 16;
  thread_local std::array<Known, kKept> known;
  thread_local size_t next = 0;
  const TPropMetaData* const lists = SharedMeta().constData();
  for (const Known& entry : known)
    if (entry.meta.constData() == lists && entry.shown == shown) return;
  const QString row = QStringLiteral("Coder1");
  if (IsHidden(row) == shown) {
    Show(row, shown);
    return;
  }
  known[next] = {SharedMeta(), shown};
  next = (next + 1) % kKept;
}

bool TPropDevice::GetIsOutput() {
  if (asksNoOne()) return fIsOutput;
  QString text;
  if (askOwner(QStringLiteral("Is_output"), text)) fIsOutput = textIsTrue(text);
  return fIsOutput;
}

void TPropDevice::setIsOutput(bool value) {
  fIsOutput = value;
  relay(QStringLiteral("Is_output"), boolText(value));
}

bool TPropDevice::IsLatchedOutput() {
  using enum TDeviceTypes;
  return inRange(Device_Type(), dtContinuous_Non_Silenceable_Latched,
                 dtRelay_Non_Silence_NC_Latched);
}

// ---- Notifications ----

void TPropDevice::placeNotifications() {
  // The address may be read from the bound document: read it once, not once a notification.
  const int address = Device_Address();
  for (int i = 1; i <= Event_Notification_Count(); ++i) {
    TPropNotification* notification = GetEventNotification(i);
    notification->LoopNum = LoopNum;
    notification->ParentNum = address;
    notification->NotificationNum = i;
  }
}

void TPropDevice::DefaultNotificationsMade() {
  // The defaults are numbered by their place; handlers given before they were made are
  // handed over now, with the loop and address the device has now.
  if (!fNotificationsWired) {
    for (int i = 1; i <= Event_Notification_Count(); ++i)
      GetEventNotification(i)->NotificationNum = i;
    return;
  }
  placeNotifications();
  for (const auto& notification : Event_Notifications()) {
    notification->OnGetProperty = fNotificationGetter;
    notification->OnSetProperty = fNotificationSetter;
  }
}

void TPropDevice::setOnGetNotification(const TGetProperty& handler) {
  fNotificationsWired = true;
  fNotificationGetter = handler;
  if (!NotificationsMade()) return;
  placeNotifications();
  for (const auto& notification : Event_Notifications()) notification->OnGetProperty = handler;
}

void TPropDevice::setOnSetNotification(const TSetProperty& handler) {
  fNotificationsWired = true;
  fNotificationSetter = handler;
  if (!NotificationsMade()) return;
  placeNotifications();
  for (const auto& notification : Event_Notifications()) notification->OnSetProperty = handler;
}

void TPropDevice::setNotificationHandlers(const TGetProperty& getter, const TSetProperty& setter) {
  fNotificationsWired = true;
  fNotificationGetter = getter;
  fNotificationSetter = setter;
  if (!NotificationsMade()) return;
  placeNotifications();
  for (const auto& notification : Event_Notifications()) {
    notification->OnGetProperty = getter;
    notification->OnSetProperty = setter;
  }
}

// ---- Relays ----

bool TPropDevice::FireGetProperty(const QString& propName, QString& value) {
  const TOnGetDevice& event = IsDetector() ? OnGetDetector : OnGetModule;
  if (!event) return false;
  value = event(this, LoopNum, fDevice_Address, propName);
  return true;
}

const XmlElement* TPropDevice::StoredValueElement() {
  TVexoPanelOwner* const panel = asksNoOne() ? nullptr : panelOwning(parent());
  return panel ? panel->StoredDeviceElement(*this) : nullptr;
}

const void* TPropDevice::StoredValueSource(TPropBase&) {
  // Every panel names a device's attributes alike, as the kind of its element says.
  static const char elementKinds[2] = {};
  return &elementKinds[IsDetector() ? 1 : 0];
}

TStoredValueAttribute TPropDevice::StoredValueAttribute(const QString& relay) {
  TVexoPanelOwner* const panel = asksNoOne() ? nullptr : panelOwning(parent());
  return panel ? panel->StoredDeviceAttribute(IsDetector(), relay) : TStoredValueAttribute{};
}

void TPropDevice::FireSetProperty(const QString& propName) {
  const TOnSetDevice& event = IsDetector() ? OnSetDetector : OnSetModule;
  if (event) event(this, LoopNum, fDevice_Address, propName, GetPropValue(propName));
}

bool TPropDevice::relaysAnything() const {
  return OnGetDetector || OnGetModule || OnSetDetector || OnSetModule || OnGetProperty ||
         OnSetProperty || (EnableUpdate && OnUpdate);
}

// ---- Operations ----

// A detector says so itself (TPropDetector): every relay asks, so no type look-up each time.
bool TPropDevice::IsDetector() const { return false; }

bool TPropDevice::IsModule() const { return false; }

bool TPropDevice::IsDuplicate(const QString& propName, const QString& value) {
  return sameName(propName, "Serial_Number") && IsDuplicateSerialNumber(value);
}

bool TPropDevice::IsDuplicateSerialNumber(const QString& SerialNumber) {
  return OnDuplicateSerialNumber && OnDuplicateSerialNumber(this, SerialNumber);
}

bool TPropDevice::ValidateSerialNumber() {
  try {
    const QString serial = Serial_Number();
    if (serial == QLatin1String(kNoSerialNumber)) return true;
    // Serial numbers carry the family as two digits: family 5 begins "05".
    return serial.left(2) == QStringLiteral("%1").arg(Family_Type(), 2, 10, QLatin1Char('0'));
  } catch (...) {
    return false;
  }
}

int SerialCheckDigit(const QString& S) {
  if (S.size() < 9) return 0;
  int sum = 0;
  for (int i = 0; i < 9; ++i) {
    const QChar c = S.at(i);
    const int digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
    sum += (i % 2 == 0) ? 3 * digit : digit;
  }
  const int remainder = sum % 10;
  return remainder == 0 ? 0 : 10 - remainder;
}

bool TPropDevice::IsDiff(TPropDevice& aProp, const QString& aPropName) {
  return GetPropValue(aPropName) != aProp.GetPropValue(aPropName);
}

QString TPropDevice::PropValue(const QString& aPropName) { return GetPropValue(aPropName); }

QString TPropDevice::PropValueDesc(const QString& aPropName) {
  return DisplayDesc(PropValue(aPropName));
}

void TPropDevice::Clone(TPropBase& aProp) {
  TPropVexoNotifications::Clone(aProp);
  // A device is most often cloned from one of its own class (its catalogue model): that needs
  // no search of the class tree.
  auto* source = typeid(aProp) == typeid(*this) ? static_cast<TPropDevice*>(&aProp)
                                                : dynamic_cast<TPropDevice*>(&aProp);
  if (!source) return;
  LoopNum = source->LoopNum;
  // Between two devices that relay nothing (a device made from its catalogue model, before a
  // panel binds it) the getter of a plain value answers its field and its setter only stores
  // it: those fields are copied as they stand. The others run their setters, in the same order.
  const bool quiet = !relaysAnything() && !source->relaysAnything();
#define QUENBY_CLONE(Name) set##Name(source->Name());
#define QUENBY_CLONE_PLAIN(Name) \
  if (quiet)                     \
    f##Name = source->f##Name;   \
  else                           \
    set##Name(source->Name());
  QUENBY_CLONE_PLAIN(DevTypeListID)
  QUENBY_CLONE_PLAIN(DependentAddress)
  QUENBY_CLONE_PLAIN(NumberAddresses)
  // Model and AltOperation are published: the copy above took them already, so between two
  // devices that relay nothing writing them again only names them as the last written.
  QUENBY_CLONE_PLAIN(Model)
  QUENBY_CLONE_PLAIN(PanelModelID)
  QUENBY_CLONE_PLAIN(ModelID)
  QUENBY_CLONE(IsInput)
  QUENBY_CLONE(IsOutput)
  QUENBY_CLONE_PLAIN(Family_Type)
  QUENBY_CLONE_PLAIN(Hardware_Type)
  QUENBY_CLONE_PLAIN(Personality)
  QUENBY_CLONE_PLAIN(Input_Type)
  QUENBY_CLONE_PLAIN(Trouble_Type)
  QUENBY_CLONE_PLAIN(Input_2_Type)
  QUENBY_CLONE_PLAIN(Input_3_Type)
  QUENBY_CLONE_PLAIN(Mod_Timers)
  QUENBY_CLONE_PLAIN(Mapped)
  QUENBY_CLONE_PLAIN(Verified)
  QUENBY_CLONE_PLAIN(Node_Type)
  QUENBY_CLONE_PLAIN(Balanced)
  QUENBY_CLONE_PLAIN(Eol_Anchor)
  QUENBY_CLONE_PLAIN(Next_Address)
  QUENBY_CLONE_PLAIN(Level)
  QUENBY_CLONE_PLAIN(M_Link_Id)
  QUENBY_CLONE_PLAIN(Card_Address)
  Group = source->Group;
  QUENBY_CLONE_PLAIN(Production_Date)
  QUENBY_CLONE_PLAIN(Maintenance_Date)
  QUENBY_CLONE_PLAIN(Dirty)
  QUENBY_CLONE_PLAIN(Communicating)
  QUENBY_CLONE_PLAIN(Programmed)
  QUENBY_CLONE_PLAIN(Internal_Trouble_Bits)
  QUENBY_CLONE_PLAIN(State_Bits)
  QUENBY_CLONE_PLAIN(Parent_Address)
  QUENBY_CLONE_PLAIN(Child_Address)
  QUENBY_CLONE_PLAIN(Short_Address)
  QUENBY_CLONE_PLAIN(AltOperation)
  QUENBY_CLONE_PLAIN(Alt_Personality)
  QUENBY_CLONE_PLAIN(CoLifeTime)
  QUENBY_CLONE_PLAIN(Alt_Input_Type)
  QUENBY_CLONE_PLAIN(Alt_Input_3_Type)
  if (quiet && !readingBack()) CurPropName = Relay::AltOperation();
#undef QUENBY_CLONE_PLAIN
#undef QUENBY_CLONE
}

QString TPropDevice::HelpFileName(const QString& aPropName) const {
  const bool deviceType = sameName(aPropName, "Device_Type");
  if (!deviceType && !sameName(aPropName, "Model")) {
    return TPropVexoNotifications::HelpFileName(aPropName);
  }
  // The shown text of the stored model; showing may note a reverse text, which changes no
  // value of the device.
  QString model =
      const_cast<TPropDevice*>(this)->DisplayValue(QStringLiteral("Model"), enumToStr(fModel));
  for (const QLatin1String prefix : {QLatin1String("Drosk_"), QLatin1String("Tarn_")}) {
    const int at = model.indexOf(prefix, 0, Qt::CaseInsensitive);
    if (at >= 0) model.remove(at, prefix.size());
  }
  if (deviceType && model == QLatin1String("T3T4")) model = QStringLiteral("TCDR");
  return QStringLiteral("its:") + VexoFiles().EmbbedTopic() + HelpFolder +
         QStringLiteral("Device_") + aPropName + QLatin1Char('_') + model + QStringLiteral(".HTM");
}

bool TPropDevice::IsRelaySounder() {
  auto* detector = dynamic_cast<TPropDetector*>(this);
  if (!detector) return false;
  const TDroskBaseType base = detector->Base();
  return base == TDroskBaseType::Relay || base == TDroskBaseType::Sounder;
}

int TPropDevice::CalcStartAddressForDual(int iDeviceAddress, int iParentAddress,
                                         int iChildAddress) {
  if (iParentAddress > 0 && iParentAddress < iDeviceAddress) return iParentAddress;
  if (iChildAddress > 0 && iChildAddress < iDeviceAddress) return iChildAddress;
  return iDeviceAddress;
}

void TPropDevice::RemoveCorrelationIN2DeviceType(TDeviceTypes NewValue) {
  if (dropsSecondInput(NewValue)) setCorrelation_IN2(QStringLiteral("0"));
}

void TPropDevice::RemoveSecondaryZoneDeviceType(TDeviceTypes NewValue) {
  if (dropsSecondInput(NewValue)) setSecZone(0);
}

QString TPropDevice::ReadBytePoolFromStream(QIODevice& S) {
  return QString::fromLatin1(S.readAll().toHex().toUpper());
}

void TPropDevice::WriteBytePoolToStream(QIODevice& S) {
  S.write(QByteArray::fromHex(Byte_Pool().toLatin1()));
}

const XmlElement* StoredBinding(TPropDevice& device) {
  // A detector and a module say what they are: their classes are not looked up (asked of every
  // device of a map and of an open several times over).
  if (device.IsDetector()) {
    auto& detector = static_cast<TPropDetector&>(device);
    return detector.OnGetDetector ? &detector.XMLDetector : nullptr;
  }
  if (device.IsModule()) {
    auto& module = static_cast<TPropModule&>(device);
    return module.OnGetModule ? &module.XMLModule : nullptr;
  }
  return nullptr;
}

TCatalogueDevice* TPropDeviceFactory::CreateDevice(bool detector, QObject* owner) {
  if (detector) return new TPropDetector(owner);
  return new TPropModule(owner);
}

// ---- Routines ----

bool IsSupervisorySmokeType(TDeviceTypes DeviceType) {
  using enum TDeviceTypes;
  return isOneOf(DeviceType, {dtSupervisory_Latching, dtSupervisory_Non_Latching}) ||
         inRange(DeviceType, dtSmokeSupvLatch_COAlarm, dtSmokeSupvNonLatch_COMonitorNonLatch);
}

bool IsVerifiedSmokeType(TDeviceTypes DeviceType) {
  using enum TDeviceTypes;
  return DeviceType == dtSmoke_Verified ||
         inRange(DeviceType, dtSmoke_Verified_COAlarm, dtSmoke_Verified_COMonitorNonLatch);
}

bool IsRestrictedVerifiedSmoke(int DatabaseVersion, TDeviceModel Model, TDeviceTypes DeviceType) {
  using enum TDeviceModel;
  const bool photoHeat = Model == Drosk_PHS || Model == Tarn_PHD || Model == Drosk2_PHCOS ||
                         Model == Tarn_PHCD;
  return DatabaseVersion < 20 && photoHeat && IsVerifiedSmokeType(DeviceType);
}

int TPropDevice::DatabaseVersion() {
  auto* panel = dynamic_cast<TVexoPanelOwner*>(parent());
  if (!panel || !panel->PropPanel()) return 0;
  bool ok = false;
  const int version = panel->PropPanel()->Database_Version().toInt(&ok);
  return ok ? version : 0;
}

void TPropDevice::AcceptActual(TPropDevice* Expected) {
  if (!Expected) return;
  TPropDevice& e = *Expected;
  if (e.Model() != Model()) {
    e.setModel(Model());
    e.setModelID(ModelID());
    e.setPanelModelID(PanelModelID());
    e.setDevice_Type(Device_Type());
    if (DefaultDevices) {
      const int index = Model() == TDeviceModel::Drosk_REL
                            ? std::abs(Device_Address() - Start_Address()) + 1
                            : (e.Parent_Address() != 0 ? 2 : 1);
      DefaultDevices->SetDeviceProperties(e, index);
    }
  }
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
