// The device elements of the panel document: reading and writing their attributes through the
// device tables, writing a new device's element with its notifications, and building the device
// objects of every loop from the document.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <QFileInfo>

#include "documents/xml/xmlsweepahead.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propnotification.h"

using vexobridge::kDetectorOnly;
using vexobridge::kDevice;
using vexobridge::kNotification;

namespace {

// The device table's entries that a read treats apart, found once: every read of a device's
// property looks its key up, and then tells these by their entry alone.
struct DeviceReadRules {
  // Addresses a file may leave empty.
  std::array<const TBridgeKey*, 4> zeroIfEmpty;
  // The operation follows the device type.
  const TBridgeKey* operation;
  const TBridgeKey* deviceType;
  const TBridgeKey* followCO;  // of the detector-only table

  bool readsZeroIfEmpty(const TBridgeKey* entry) const {
    return std::find(zeroIfEmpty.begin(), zeroIfEmpty.end(), entry) != zeroIfEmpty.end();
  }
};

const DeviceReadRules& deviceReadRules() {
  static const DeviceReadRules rules = [] {
    const auto device = [](const char* key) {
      const TBridgeKey* entry = kDevice.Find(QString::fromLatin1(key));
      Q_ASSERT(entry);
      return entry;
    };
    return DeviceReadRules{{device("Short_Address"), device("Parent_Address"),
                            device("Child_Address"), device("Start_Address")},
                           device("Operation"),
                           device("Device_Type"),
                           kDetectorOnly.Find(QStringLiteral("Follow_CO"))};
  }();
  return rules;
}

// The entry a detector reads or writes a name through: that of the detector's own table where
// it holds the name, else that of the table both kinds share. Every read of a detector's
// property asks, most of them for names of the shared table: one look-up answers rather than a
// miss in the own table and a second look-up.
struct DetectorEntry {
  const TBridgeKey* entry = nullptr;  // nullptr: neither table holds the name
  bool own = false;                   // of kDetectorOnly
};

DetectorEntry detectorEntry(const QString& name) {
  struct Both {
    static std::vector<TBridgeKey> joinedKeys() {
      std::vector<TBridgeKey> keys(kDetectorOnly.Keys().begin(), kDetectorOnly.Keys().end());
      keys.insert(keys.end(), kDevice.Keys().begin(), kDevice.Keys().end());
      return keys;
    }
    // The own table's first: a name of both is the own table's, as a look-up finds the first.
    const std::vector<TBridgeKey> keys = joinedKeys();
    const TBridgeTable table{keys};
  };
  static const Both both;
  const TBridgeKey* found = both.table.Find(name);
  if (!found) return {};
  const auto at = static_cast<std::size_t>(found - both.keys.data());
  const std::size_t own = kDetectorOnly.Keys().size();
  return at < own ? DetectorEntry{&kDetectorOnly.Keys()[at], true}
                  : DetectorEntry{&kDevice.Keys()[at - own], false};
}

// Only the models whose base can follow CO keep Follow_CO: those of the element's ModelID
// attribute (`modelID`, null when the element has none).
bool keepsFollowCO(const pugi::xml_attribute& modelID) {
  switch (modelID.as_int(-1)) {
    case 80: case 82: case 83: case 84: case 88: case 89: case 90: case 91:
      return true;
    default:
      return false;
  }
}

bool keepsFollowCO(const vexodoc::TXMLDetectorType& element) {
  return keepsFollowCO(element.existingAttribute("ModelID"));
}

QString rawAttribute(const XmlElement& element, const char* attribute) {
  return QString::fromLatin1(element.existingAttribute(attribute).value());
}

// A read through an entry of the table both kinds share.
template <class Element>
QString readDevice(const Element& element, const TBridgeKey& entry) {
  const DeviceReadRules& rules = deviceReadRules();
  if (rules.readsZeroIfEmpty(&entry))
    return TVexoPanel::ZeroIfEmpty(rawAttribute(element, entry.attribute));
  return kDevice.ReadEntry(element, &entry == rules.operation ? *rules.deviceType : entry);
}

}  // namespace

QString TVexoPanel::GetXMLDetector(const vexodoc::TXMLDetectorType& aXMLDetector,
                                   const QString& aPropName) {
  const DetectorEntry found = detectorEntry(aPropName);
  if (!found.entry) return QString();
  if (!found.own) return readDevice(aXMLDetector, *found.entry);
  if (found.entry == deviceReadRules().followCO && !keepsFollowCO(aXMLDetector)) return QString();
  return kDetectorOnly.ReadEntry(aXMLDetector, *found.entry);
}

QString TVexoPanel::GetXMLModule(const vexodoc::TXMLModuleType& aXMLModule,
                                 const QString& aPropName) {
  const TBridgeKey* entry = kDevice.Find(aPropName);
  return entry ? readDevice(aXMLModule, *entry) : QString();
}

bool TVexoPanel::SetXMLDetector(const vexodoc::TXMLDetectorType& aXMLDetector,
                                const QString& aPropName, const QString& aPropValue) {
  const DetectorEntry found = detectorEntry(aPropName);
  if (!found.entry) return false;
  if (!found.own) return kDevice.WriteEntry(aXMLDetector, *found.entry, aPropValue);
  if (found.entry == deviceReadRules().followCO && !keepsFollowCO(aXMLDetector)) return true;
  return kDetectorOnly.WriteEntry(aXMLDetector, *found.entry, aPropValue);
}

bool TVexoPanel::SetXMLModule(const vexodoc::TXMLModuleType& aXMLModule, const QString& aPropName,
                              const QString& aPropValue) {
  return kDevice.Write(aXMLModule, aPropName, aPropValue);
}

namespace {
vexobridge::TStoredDeviceRead entryReadAsStored(bool detector, const TBridgeKey* entry);
}  // namespace

vexobridge::TStoredDeviceRead vexobridge::DeviceAttributeReadAsStored(bool detector,
                                                                      const QString& name) {
  const DeviceReadRules& rules = deviceReadRules();
  const TBridgeKey* const deviceEntry = kDevice.Find(name);
  // The names GetXMLDetector and readDevice read otherwise.
  if (rules.readsZeroIfEmpty(deviceEntry) || (deviceEntry && deviceEntry == rules.operation) ||
      name == QLatin1String("Follow_CO"))
    return {};
  const TBridgeKey* entry = detector ? kDetectorOnly.Find(name) : nullptr;
  return entryReadAsStored(detector, entry ? entry : deviceEntry);
}

namespace {

// How a device reads through the entry (DeviceAttributeReadAsStored), whatever its name.
vexobridge::TStoredDeviceRead entryReadAsStored(bool detector, const TBridgeKey* entry) {
  if (!entry || (entry->conversion != TBridgeConversion::Plain &&
                 entry->conversion != TBridgeConversion::Prefix))
    return {};
  const XmlAttrTable& attributes = detector ? XmlAttributes<vexodoc::TXMLDetectorType>()
                                            : XmlAttributes<vexodoc::TXMLModuleType>();
  const XmlAttrSpec* spec = attributes.find(QString::fromLatin1(entry->attribute));
  if (!spec) return {};
  // A plain text read without fix-ups, where an empty text passes, answers an empty text.
  const bool storedText = entry->conversion == TBridgeConversion::Plain && spec->read.fixUps == 0;
  const bool emptyReadsEmpty = storedText && spec->read.mode != XmlReadMode::Value;
  const char* const prefix =
      entry->conversion == TBridgeConversion::Prefix && spec->read.fixUps == 0 ? entry->prefix
                                                                               : nullptr;
  switch (spec->read.mode) {
    case XmlReadMode::Text:
      return {entry->attribute, false, emptyReadsEmpty, storedText, prefix};
    case XmlReadMode::Value:
    case XmlReadMode::Guarded:
      return {entry->attribute, spec->kind == XmlKind::Int, emptyReadsEmpty, storedText, prefix};
    case XmlReadMode::Defaulting:
    case XmlReadMode::ChildText:
      break;
  }
  return {};
}

}  // namespace

const char* vexobridge::DeviceAttributeReadZeroIfEmpty(bool detector, const QString& name) {
  // A detector reads a name of its own table through that table (GetXMLDetector).
  if (detector && kDetectorOnly.Find(name)) return nullptr;
  const TBridgeKey* entry = kDevice.Find(name);
  return entry && deviceReadRules().readsZeroIfEmpty(entry) ? entry->attribute : nullptr;
}

namespace {

// How each kind of device reads the property relayed as `relay` (DeviceAttributeReadAsStored),
// of a module and of a detector. Asked for a few names many times over: each name is looked up
// once on a thread, and kept while it is asked.
std::array<vexobridge::TStoredDeviceRead, 2> storedReadsOf(const QString& relay) {
  struct Known {
    QString relay;
    std::array<vexobridge::TStoredDeviceRead, 2> reads;
  };
  thread_local std::array<Known, 8> known;
  thread_local std::size_t next = 0;
  for (const Known& entry : known)
    if (!entry.relay.isNull() && entry.relay == relay) return entry.reads;
  Known& slot = known[next];
  next = (next + 1) % known.size();
  slot = {relay,
          {vexobridge::DeviceAttributeReadAsStored(false, relay),
           vexobridge::DeviceAttributeReadAsStored(true, relay)}};
  return slot.reads;
}

}  // namespace

const XmlElement* TVexoPanel::StoredDeviceElement(TPropDevice& device) {
  // Only a device of this panel, reading through its handlers, reads its element's attributes
  // (GetDetectorFromStorage, GetModuleFromStorage).
  if (device.parent() != this) return nullptr;
  const XmlElement* element = StoredBinding(device);
  return element && !element->isNull() ? element : nullptr;
}

namespace {
// How a device reads through the entry found for its name, besides the addresses read as zero
// when empty (StoredDeviceAttribute).
TStoredValueAttribute storedDeviceAttribute(bool detector, const DetectorEntry& found,
                                            const DeviceReadRules& rules);
}  // namespace

TStoredValueAttribute TVexoPanel::StoredDeviceAttribute(bool detector, const QString& relay) {
  // As GetXMLDetector and GetXMLModule read: the detector's own table first. An address read
  // as zero when empty reads its text otherwise; the operation reads the device type; Follow_CO
  // reads its text or nothing, as the model keeps it.
  const DeviceReadRules& rules = deviceReadRules();
  const DetectorEntry found =
      detector ? detectorEntry(relay) : DetectorEntry{kDevice.Find(relay), false};
  if (!found.entry) return {};
  if (!found.own && rules.readsZeroIfEmpty(found.entry)) return {found.entry->attribute, ""};
  TStoredValueAttribute stored = storedDeviceAttribute(detector, found, rules);
  // A model whose base cannot follow CO reads nothing there (GetXMLDetector).
  if (found.own && found.entry == rules.followCO) {
    stored.condition = "ModelID";
    stored.passedOver = [](const pugi::xml_attribute& modelID) { return !keepsFollowCO(modelID); };
  }
  return stored;
}

namespace {

TStoredValueAttribute storedDeviceAttribute(bool detector, const DetectorEntry& found,
                                            const DeviceReadRules& rules) {
  const TBridgeKey* entry =
      !found.own && found.entry == rules.operation ? rules.deviceType : found.entry;
  // A key without an attribute is no device's.
  if (entry->conversion == TBridgeConversion::Fixed) return {};
  return (found.own ? kDetectorOnly : kDevice)
      .StoredAttribute(*entry, detector ? XmlAttributes<vexodoc::TXMLDetectorType>()
                                        : XmlAttributes<vexodoc::TXMLModuleType>());
}

}  // namespace

TStoredDeviceText TVexoPanel::StoredDeviceText(TPropDevice& device, const QString& relay) {
  const XmlElement* element = StoredDeviceElement(device);
  if (!element) return {};
  const bool detector = device.IsDetector();
  const vexobridge::TStoredDeviceRead read = storedReadsOf(relay)[detector ? 1 : 0];
  if (!read.attribute || !(read.readsStoredText || read.prefix)) return {};
  const pugi::xml_attribute found = element->existingAttribute(read.attribute);
  if (!found) return {};
  return {found.value(), read.prefix ? read.prefix : ""};
}

std::optional<QString> TVexoPanel::StoredDeviceTextHeld(TPropDevice& device, const QString& relay) {
  if (device.parent() != this) return std::nullopt;
  const XmlElement* element = StoredBinding(device);
  if (!element || element->isNull()) return std::nullopt;
  const DeviceReadRules& rules = deviceReadRules();
  const TBridgeKey* entry = nullptr;
  if (device.IsDetector()) {
    const DetectorEntry found = detectorEntry(relay);
    // A model whose base cannot follow CO reads nothing there.
    if (found.entry == rules.followCO && !keepsFollowCO(element->existingAttribute("ModelID")))
      return std::nullopt;
    entry = found.entry;
  } else {
    entry = kDevice.Find(relay);
  }
  // The addresses a file may leave empty read as 0; the operation is read from the type.
  if (!entry || !entry->attribute || entry->conversion == TBridgeConversion::Fixed ||
      rules.readsZeroIfEmpty(entry) || entry == rules.operation)
    return std::nullopt;
  const pugi::xml_attribute stored = element->existingAttribute(entry->attribute);
  // An attribute the element lacks keeps the device's value quietly, as on the panel.
  if (!stored || *stored.value() != '\0') return std::nullopt;
  return QString();
}

QString TVexoPanel::GetDetectorFromStorage(TPropBase* Sender, int, int, const QString& PropName) {
  return GetXMLDetector(static_cast<TPropDetector*>(Sender)->XMLDetector, PropName);
}

QString TVexoPanel::GetModuleFromStorage(TPropBase* Sender, int, int, const QString& PropName) {
  return GetXMLModule(static_cast<TPropModule*>(Sender)->XMLModule, PropName);
}

bool TVexoPanel::SetDetectorToStorage(TPropBase* Sender, int, int, const QString& PropName,
                                      const QString& PropValue) {
  if (PropName == u"Next_Address") ++fNextAddressWrites;
  return SetXMLDetector(static_cast<TPropDetector*>(Sender)->XMLDetector, PropName, PropValue);
}

bool TVexoPanel::SetModuleToStorage(TPropBase* Sender, int, int, const QString& PropName,
                                    const QString& PropValue) {
  if (PropName == u"Next_Address") ++fNextAddressWrites;
  return SetXMLModule(static_cast<TPropModule*>(Sender)->XMLModule, PropName, PropValue);
}

// ---- Notifications of a device ----

namespace {

const TPropNotification& notificationOf(TPropBase* sender) {
  return *static_cast<TPropNotification*>(sender);
}

vexodoc::TXMLEventsType eventsOf(TPropDevice& device) {
  if (auto* detector = dynamic_cast<TPropDetector*>(&device)) return detector->XMLDetector.Get_Events();
  return static_cast<TPropModule&>(device).XMLModule.Get_Events();
}

}  // namespace

QString TVexoPanel::GetDeviceNotification(TPropBase* Sender, const QString& PropName) {
  const TPropNotification& n = notificationOf(Sender);
  TPropDevice* device = nullptr;
  if (!FindDevice(n.LoopNum, n.ParentNum, device)) return QString();
  return kNotification.ReadText(eventsOf(*device).Get_Event(BridgeItem(n.NotificationNum)),
                                PropName);
}

bool TVexoPanel::SetDeviceNotification(TPropBase* Sender, const QString& PropName,
                                       const QString& PropValue) {
  const TPropNotification& n = notificationOf(Sender);
  TPropDevice* device = nullptr;
  if (!FindDevice(n.LoopNum, n.ParentNum, device)) return true;
  return kNotification.Write(eventsOf(*device).Get_Event(BridgeItem(n.NotificationNum)),
                             PropName, PropValue);
}

void TVexoPanel::bindDevice(TPropDevice* aDevice) {
  aDevice->OnGetDetector = [this](TPropBase* s, int l, int a, const QString& p) {
    return GetDetectorFromStorage(s, l, a, p);
  };
  aDevice->OnGetModule = [this](TPropBase* s, int l, int a, const QString& p) {
    return GetModuleFromStorage(s, l, a, p);
  };
  aDevice->OnSetDetector = [this](TPropBase* s, int l, int a, const QString& p,
                                  const QString& v) { return SetDetectorToStorage(s, l, a, p, v); };
  aDevice->OnSetModule = [this](TPropBase* s, int l, int a, const QString& p, const QString& v) {
    return SetModuleToStorage(s, l, a, p, v);
  };
  aDevice->setNotificationHandlers(
      [this](TPropBase* s, const QString& p) { return GetDeviceNotification(s, p); },
      [this](TPropBase* s, const QString& p, const QString& v) {
        return SetDeviceNotification(s, p, v);
      });
}

// ---- A new device's element ----

namespace {

using TText = std::function<QString(TPropDevice&)>;

QString noYes(TNoYes value) { return value == TNoYes::Yes ? QStringLiteral("Yes") : QStringLiteral("No"); }

// The texts of the device values an element stores, by property name; a name not listed is
// a published property and written as its property text.
const std::map<QString, TText>& valueTexts() {
  static const std::map<QString, TText> texts = [] {
    std::map<QString, TText> m;
    const auto number = [&](const char* name, int (TPropDevice::*get)()) {
      m[QString::fromLatin1(name)] = [get](TPropDevice& d) { return QString::number((d.*get)()); };
    };
    number("DevTypeListID", &TPropDevice::DevTypeListID);
    number("DependentAddress", &TPropDevice::DependentAddress);
    number("NumberAddresses", &TPropDevice::NumberAddresses);
    number("PanelModelID", &TPropDevice::PanelModelID);
    number("ModelID", &TPropDevice::ModelID);
    number("Family_Type", &TPropDevice::Family_Type);
    number("Hardware_Type", &TPropDevice::Hardware_Type);
    number("Personality", &TPropDevice::Personality);
    number("Input_Type", &TPropDevice::Input_Type);
    number("Trouble_Type", &TPropDevice::Trouble_Type);
    number("Input_2_Type", &TPropDevice::Input_2_Type);
    number("Input_3_Type", &TPropDevice::Input_3_Type);
    number("Mod_Timers", &TPropDevice::Mod_Timers);
    number("Alt_Input_Type", &TPropDevice::Alt_Input_Type);
    number("Alt_Input_3_Type", &TPropDevice::Alt_Input_3_Type);
    number("Alt_Personality", &TPropDevice::Alt_Personality);
    number("Node_Type", &TPropDevice::Node_Type);
    number("Next_Address", &TPropDevice::Next_Address);
    number("Level", &TPropDevice::Level);
    number("M_Link_Id", &TPropDevice::M_Link_Id);
    number("Card_Address", &TPropDevice::Card_Address);
    number("Dirty", &TPropDevice::Dirty);
    number("CoLifeTime", &TPropDevice::CoLifeTime);
    number("Mapping_Message_Counter", &TPropDevice::Mapping_Message_Counter);
    number("Response_Current", &TPropDevice::Response_Current);
    number("Daily_Retries", &TPropDevice::Daily_Retries);
    number("Hourly_Retries", &TPropDevice::Hourly_Retries);
    number("Parent_Address", &TPropDevice::Parent_Address);
    number("Child_Address", &TPropDevice::Child_Address);
    number("Start_Address", &TPropDevice::Start_Address);
    number("Short_Address", &TPropDevice::Short_Address);
    const auto flag = [&](const char* name, TNoYes (TPropDevice::*get)()) {
      m[QString::fromLatin1(name)] = [get](TPropDevice& d) { return noYes((d.*get)()); };
    };
    flag("Mapped", &TPropDevice::Mapped);
    flag("Verified", &TPropDevice::Verified);
    flag("Balanced", &TPropDevice::Balanced);
    flag("EOL_Anchor", &TPropDevice::Eol_Anchor);
    flag("Communicating", &TPropDevice::Communicating);
    flag("Programmed", &TPropDevice::Programmed);
    m[QStringLiteral("IsInput")] = [](TPropDevice& d) { return BooleanToStr(d.IsInput()); };
    m[QStringLiteral("Is_output")] = [](TPropDevice& d) { return BooleanToStr(d.IsOutput()); };
    m[QStringLiteral("Production_Date")] = [](TPropDevice& d) {
      return FloatToStrUS(d.Production_Date());
    };
    m[QStringLiteral("Maintenance_Date")] = [](TPropDevice& d) {
      return FloatToStrUS(d.Maintenance_Date());
    };
    m[QStringLiteral("Internal_Trouble_Bits")] = [](TPropDevice& d) {
      return QString::number(d.Internal_Trouble_Bits());
    };
    m[QStringLiteral("State_Bits")] = [](TPropDevice& d) { return QString::number(d.State_Bits()); };
    return m;
  }();
  return texts;
}

QString valueText(TPropDevice& device, const QString& name) {
  const auto& texts = valueTexts();
  const auto it = texts.find(name);
  return it != texts.end() ? it->second(device) : device.PropValue(name);
}

// The state and reporting run both kinds write alike.
#define QUENBY_STATE_RUN                                                                       \
  "Mapped", "Verified", "Node_Type", "Balanced", "EOL_Anchor", "Next_Address", "Level",        \
      "M_Link_Id", "Card_Address", "Production_Date", "Maintenance_Date", "Dirty", "CoLifeTime", \
      "Communicating", "Programmed", "Internal_Trouble_Bits", "State_Bits",                    \
      "Mapping_Message_Counter", "Response_Current", "Daily_Retries", "Hourly_Retries",        \
      "Parent_Address", "Child_Address", "Start_Address", "Short_Address"

constexpr const char* kDetectorWriteOrder[] = {
    "DevTypeListID", "DependentAddress", "NumberAddresses", "PanelModelID", "ModelID", "IsInput",
    "Family_Type", "Hardware_Type", "Personality", "Input_Type", "Trouble_Type", "Input_2_Type",
    "Input_3_Type", "Mod_Timers", QUENBY_STATE_RUN, "Device_Address", "Model", "Device_Type",
    "Serial_Number", "Correlation_IN1", "Correlation_IN2", "Correlation_OUT",
    "Trouble_Correlation", "Pre_Alarm_Correlation", "Zone", "SecZone", "Message_Line_1",
    "Message_Line_2", "Sensitivity", "Alt_Sensitivity", "Pre_Alarm", "Alt_Pre_Alarm",
    "Verification", "Alt_Verification", "Base", "Operation", "AltOperation", "Alt_Input_Type",
    "Alt_Input_3_Type", "Alt_Personality", "Latched", "Follow_CO", "Follow_Option", "User_Key",
    "User_Key_Type", "User_Key_Function", "Coder1", "Coder2", "Coder3", "Coder4", "Byte_Pool",
};

constexpr const char* kModuleWriteOrder[] = {
    "DevTypeListID", "DependentAddress", "NumberAddresses", "PanelModelID", "ModelID", "IsInput",
    "Is_output", "Family_Type", "Hardware_Type", "Personality", "Input_Type", "Trouble_Type",
    "Input_2_Type", "Input_3_Type", "Mod_Timers", "Alt_Input_Type", "Alt_Input_3_Type",
    "Alt_Personality", "Operation", "AltOperation", QUENBY_STATE_RUN, "Device_Address", "Model",
    "Device_Type", "Serial_Number", "Correlation_IN1", "Correlation_IN2", "Correlation_OUT",
    "Trouble_Correlation", "Pre_Alarm_Correlation", "Zone", "SecZone", "Message_Line_1",
    "Message_Line_2", "Verification", "Alt_Verification", "User_Key", "User_Key_Type",
    "User_Key_Function", "Coder1", "Coder2", "Coder3", "Coder4", "Byte_Pool",
};
#undef QUENBY_STATE_RUN

// The eight notifications of a new element: the event and the kind of its defaults (-1: the
// defaults of the device type).
constexpr struct {
  const char* event;
  int kind;
} kNewNotifications[] = {
    {"Active", -1},   {"Alarm Verify", 1}, {"Disable", 2}, {"Maintenance Alert", 3},
    {"Pre Alarm", 5}, {"Test", 7},         {"Trouble", 8}, {"Active3", 9},
};

// Smoke, heat and CO combinations that report their second element like the first.
bool reportsBothElements(int type) {
  return type == 103 || type == 104 || (type >= 110 && type <= 129) ||
         (type >= 132 && type <= 146);
}

void addNotifications(const vexodoc::TXMLEventsType& events, bool detector, int deviceType) {
  for (int n = 1; n <= 8; ++n) {
    TEventNotificationRec rec;
    const int kind = kNewNotifications[n - 1].kind;
    if (kind < 0)
      DefaultNotificationForDeviceType(deviceType, rec);
    else
      DefaultNotificationForKind(kind, rec);
    const bool reportsLikeFirst = detector && reportsBothElements(deviceType);
    if (reportsLikeFirst && (n == 1 || n == 8)) {
      rec.Account = "Account_1";
      rec.IPAccount = "255";
    } else if (n == 8 && detector && deviceType == 106) {
      rec.Account = "Account_1";
      rec.IPAccount = "255";
      rec.Printer = "Yes";
      rec.CID = "200";
    } else if (n == 8) {
      rec.Account = "None";
      rec.IPAccount = "0";
      rec.Printer = "No";
      rec.CID = "000";
    }
    const vexodoc::TXMLEventType event = events.Add();
    event.Set_Name(QString::fromLatin1(kNewNotifications[n - 1].event));
    event.Set_Account(QString::fromLatin1(rec.Account));
    event.Set_IPAccount(QString::fromLatin1(rec.IPAccount));
    event.Set_Printer(QString::fromLatin1(rec.Printer));
    event.Set_LCD(QString::fromLatin1(rec.LCD));
    event.Set_CID(QString::fromLatin1(rec.CID));
  }
}

}  // namespace

bool TVexoPanel::AddDeviceToStorage(int aLoop, int aAddr, TPropDevice* aDevice) {
  Q_UNUSED(aAddr);
  const vexodoc::TXMLLoopType loop = fXMLVexoPanel.Get_Devices().Get_Loops().Get_Loop(aLoop - 1);
  auto* detector = dynamic_cast<TPropDetector*>(aDevice);
  auto* module = detector ? nullptr : static_cast<TPropModule*>(aDevice);
  vexodoc::TXMLDetectorType addedDetector;
  vexodoc::TXMLModuleType addedModule;
  try {
    if (detector) {
      addedDetector = loop.Get_Detectors().Add();
      for (const char* name : kDetectorWriteOrder) {
        const QString key = QString::fromLatin1(name);
        SetXMLDetector(addedDetector, key, valueText(*aDevice, key));
      }
      addNotifications(addedDetector.Get_Events(), true, static_cast<int>(aDevice->Device_Type()));
    } else {
      addedModule = loop.Get_Modules().Add();
      for (const char* name : kModuleWriteOrder) {
        const QString key = QString::fromLatin1(name);
        SetXMLModule(addedModule, key, valueText(*aDevice, key));
      }
      addNotifications(addedModule.Get_Events(), false, static_cast<int>(aDevice->Device_Type()));
    }
  } catch (const QuenbyError& error) {
    // A half-written element would be read back as a broken device: take it out again.
    if (!addedDetector.isNull()) loop.Get_Detectors().Remove(addedDetector);
    if (!addedModule.isNull()) loop.Get_Modules().Remove(addedModule);
    fError = error.text();
    return false;
  }
  if (detector)
    detector->XMLDetector = addedDetector;
  else
    module->XMLModule = addedModule;
  bindDevice(aDevice);
  return true;
}

// ---- Building the devices from the document ----

namespace {

// Whether the element holds the attribute, searched from `cursor` on and then from the start:
// an element this program wrote holds its names in the order they are asked for here, so each
// is most often the next one. `cursor` moves past the one found. (Not the document library's
// search from a hint: the library as installed checks that the hint belongs to the element,
// which walks the element's attributes on every search.)
bool holdsAttribute(const pugi::xml_node& node, pugi::xml_attribute& cursor, const char* name) {
  for (pugi::xml_attribute a = cursor; a; a = a.next_attribute()) {
    if (sameXmlName(a.name(), name)) {
      cursor = a.next_attribute();
      return true;
    }
  }
  for (pugi::xml_attribute a = node.first_attribute(); a != cursor; a = a.next_attribute()) {
    if (sameXmlName(a.name(), name)) {
      cursor = a.next_attribute();
      return true;
    }
  }
  return false;
}

// The attributes of a write order an element is to hold: each name's table entry (null for a
// name no table knows), and for each place the first place naming the same attribute.
template <std::size_t N>
struct OrderedNames {
  std::array<const TBridgeKey*, N> entries{};
  std::array<std::size_t, N> first{};
  std::size_t distinct = 0;           // attributes named, each counted once
  std::size_t model = N, address = N;  // the places naming Model and Address
  // The places naming Parent_Address, Start_Address and NumberAddresses.
  std::size_t parent = N, start = N, count = N;
  std::size_t modelID = N;  // the place naming ModelID
  // The place naming Follow_CO, which a detector of most models does not take.
  std::size_t followCO = N;
};

// What one walk over a stored element found: the attributes of its write order it holds (by
// their first place in the order), and its Model and Address attributes (null when missing:
// reading one then appends it, and what the walk found no longer tells what the element holds).
template <std::size_t N>
struct ElementWalk {
  std::bitset<N> held;
  pugi::xml_attribute model, address;
  // A module's parent address, start address and number of addresses (null when missing).
  pugi::xml_attribute parent, start, count;
  pugi::xml_attribute modelID;  // null when missing
  bool current = false;
  // The attribute found just before the first place of the order not found in its turn (null
  // when that place is the first, or when it was not looked for): where a name missing there
  // would stand, and so where completing the element looks first for the names it holds.
  pugi::xml_attribute beforeGap;
};

// Walks the element's attributes once. An element this program wrote holds its names in
// the order they are written, so each is the one expected next, or one of the next few when
// a name is missing; any other is looked for in the whole order. (A name is never empty, and
// the empty name is that of no attribute: the names alone tell the end.)
template <std::size_t N>
ElementWalk<N> walkElement(pugi::xml_node node, const OrderedNames<N>& names) {
  ElementWalk<N> walk;
  bool model = false, address = false, gap = false;
  std::size_t next = 0;  // the place of the order expected next
  pugi::xml_attribute last;
  for (pugi::xml_attribute a = node.first_attribute();; a = a.next_attribute()) {
    const char* name = a.name();
    if (!*name) break;
    std::size_t at = N;
    std::size_t passed = 0;  // places of the order passed over to find it
    for (std::size_t i = next; i < N && passed < 3; ++i) {
      if (!names.entries[i]) continue;
      if (sameXmlName(name, names.entries[i]->attribute)) {
        at = i;
        break;
      }
      ++passed;
    }
    if (at == N) {
      for (std::size_t i = 0; i < N && at == N; ++i)
        if (names.entries[i] && sameXmlName(name, names.entries[i]->attribute)) at = i;
      if (at == N) continue;  // no name of the order
      passed = 1;
    }
    if (passed && !gap) {
      gap = true;
      walk.beforeGap = last;
    }
    walk.held.set(names.first[at]);
    next = at + 1;
    last = a;
    if (names.first[at] == names.model) {
      walk.model = a;
      model = true;
    } else if (names.first[at] == names.address) {
      walk.address = a;
      address = true;
    } else if (names.first[at] == names.parent) {
      walk.parent = a;
    } else if (names.first[at] == names.start) {
      walk.start = a;
    } else if (names.first[at] == names.count) {
      walk.count = a;
    } else if (names.first[at] == names.modelID) {
      walk.modelID = a;
    }
  }
  if (!gap) walk.beforeGap = last;
  walk.current = model && address;
  return walk;
}

// The walks of the last few elements of one kind, each kept by the names its element holds:
// the elements of a kind (the detectors of a panel, its modules) hold the same names in the same
// order nearly always, and a walk depends on nothing but those names. An element whose names
// are those of a kept walk is found to hold what that one held, at the same places: a
// comparison a name instead of a search of the write order. Kept for one reading of one
// document, never shared.
//
// The document tells the elements whose names its parse found alike (XmlDocument::parsedNames):
// an element alike with the one a walk was kept from needs no comparison at all, only the steps
// to the attributes the walk found.
template <std::size_t N>
class KeptWalks {
 public:
  // Asks the processor to bring in what the walk of the element after `current` and the
  // reads that follow it will look at, while `current` is built: a document of some megabytes
  // is far from the cache, and a walk from record to record, or a read of a value, would wait
  // for each in turn. `found` is what the walk of `current` found. Brought in are the next
  // element's attribute records, as far as the walk used last steps into its element (the
  // parser lays an element's records out one after the other, each of two names' pointers,
  // two links and a header), its values at the places `current` holds them, and the record
  // and name of the node after it. Where an element's values lie is only estimated from the
  // one before: a wrong estimate brings in a line for nothing. Only addresses are formed here;
  // nothing is read from them.
  void prefetch(pugi::xml_node current, pugi::xml_node next, const ElementWalk<N>& found) const {
    if (!next) return;
    const auto at = [](std::uintptr_t address) {
      __builtin_prefetch(reinterpret_cast<const void*>(address));
    };
    const auto address = [](const void* pointer) {
      return reinterpret_cast<std::uintptr_t>(pointer);
    };
    if (kept_.front().valid) {
      if (const pugi::xml_attribute first = next.first_attribute()) {
        constexpr std::size_t kRecordBytes = 5 * sizeof(void*);
        PrefetchRun(first.internal_object(),
                    static_cast<std::ptrdiff_t>(kept_.front().reach * kRecordBytes));
      }
    }
    // Elements of one kind are alike and lie one after the other in the text: a value lies
    // about as far into the next element as into this one, and the next element's successor
    // about as far on as the next element is from this one.
    const std::uintptr_t from = address(current.name());
    const std::uintptr_t to = address(next.name());
    constexpr std::uintptr_t kNear = 1 << 16;
    for (const pugi::xml_attribute& value :
         {found.model, found.address, found.parent, found.start, found.count}) {
      if (!value) continue;
      const std::uintptr_t offset = address(value.value()) - from;
      if (offset < kNear) at(to + offset);
    }
    if (const pugi::xml_node after = next.next_sibling()) at(address(after.internal_object()));
    if (to > from && to - from < kNear) {
      at(to + (to - from));
      at(to + (to - from) + kXmlCacheLine);
    }
  }

  ElementWalk<N> walk(pugi::xml_node node, const OrderedNames<N>& names,
                      const XmlDocument* document) {
    const unsigned parsed = document ? document->parsedNames(node) : 0;
    if (parsed != 0) {
      for (std::size_t k = 0; k < kKept && kept_[k].valid; ++k) {
        if (kept_[k].parsed != parsed) continue;
        ElementWalk<N> walk;
        placeNames(node, kept_[k], walk);
        use(k);
        return walk;
      }
    }
    for (std::size_t k = 0; k < kKept && kept_[k].valid; ++k) {
      ElementWalk<N> walk;
      if (!sameNames(node, kept_[k], walk)) continue;
      use(k);
      return walk;
    }
    const ElementWalk<N> walk = walkElement(node, names);
    keep(node, walk, parsed);
    return walk;
  }

 private:
  static constexpr std::size_t kKept = 4;
  // Which of a walk's attributes a name is, as bits: one name may be two of them (the
  // attribute before the first gap is also, say, the address).
  enum Place : std::uint8_t {
    kModel = 1,
    kAddress = 2,
    kParent = 4,
    kStart = 8,
    kCount = 16,
    kBeforeGap = 32,
    kModelID = 64
  };
  struct Name {
    std::size_t start;  // in Kept::text
    std::uint8_t places;
  };
  struct Kept {
    bool valid = false;
    std::string text;         // every name the element held, each with its null
    std::vector<Name> names;  // in the element's order
    ElementWalk<N> walk;      // what was found, its attributes left null
    unsigned parsed = 0;      // the element's number of names alike, 0 when not known
    // The names up to the last that is one of the walk's attributes other than the one before
    // the first gap.
    std::size_t reach = 0;
  };

  void use(std::size_t k) {
    std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(k),
                kept_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  }

  static void place(ElementWalk<N>& walk, std::uint8_t places, const pugi::xml_attribute& a) {
    if (places & kModel) walk.model = a;
    if (places & kAddress) walk.address = a;
    if (places & kParent) walk.parent = a;
    if (places & kStart) walk.start = a;
    if (places & kCount) walk.count = a;
    if (places & kModelID) walk.modelID = a;
    if (places & kBeforeGap) walk.beforeGap = a;
  }

  // The kept walk for an element known to hold its names: its attributes found by steps. The
  // attribute before the first gap is left null: it only tells completing the element where
  // to look first for the names it holds (completeElement), and completing looks from the
  // first name then.
  static void placeNames(pugi::xml_node node, const Kept& kept, ElementWalk<N>& walk) {
    walk = kept.walk;
    if (kept.reach == 0) return;
    pugi::xml_attribute a = node.first_attribute();
    for (std::size_t i = 0;; a = a.next_attribute()) {
      const auto places = static_cast<std::uint8_t>(kept.names[i].places & ~kBeforeGap);
      if (places) place(walk, places, a);
      if (++i == kept.reach) return;
    }
  }

  static bool sameNames(pugi::xml_node node, const Kept& kept, ElementWalk<N>& walk) {
    walk = kept.walk;
    const std::size_t count = kept.names.size();
    std::size_t i = 0;
    for (pugi::xml_attribute a = node.first_attribute();; a = a.next_attribute(), ++i) {
      const char* name = a.name();
      if (!*name) return i == count;
      if (i == count) return false;
      const Name& known = kept.names[i];
      if (!sameXmlName(name, kept.text.data() + known.start)) return false;
      if (const std::uint8_t places = known.places) place(walk, places, a);
    }
  }

  // Keeps the walk just made in place of the one used least recently.
  void keep(pugi::xml_node node, const ElementWalk<N>& walk, unsigned parsed) {
    std::rotate(kept_.begin(), kept_.end() - 1, kept_.end());
    Kept& kept = kept_.front();
    kept.text.clear();
    kept.names.clear();
    kept.parsed = parsed;
    kept.reach = 0;
    for (pugi::xml_attribute a = node.first_attribute();; a = a.next_attribute()) {
      const char* name = a.name();
      if (!*name) break;
      std::uint8_t places = 0;
      if (a == walk.model) places |= kModel;
      if (a == walk.address) places |= kAddress;
      if (a == walk.parent) places |= kParent;
      if (a == walk.start) places |= kStart;
      if (a == walk.count) places |= kCount;
      if (a == walk.modelID) places |= kModelID;
      if (a == walk.beforeGap) places |= kBeforeGap;
      kept.names.push_back({kept.text.size(), places});
      kept.text.append(name, std::strlen(name) + 1);
      if ((places & ~kBeforeGap) != 0) kept.reach = kept.names.size();
    }
    kept.walk = walk;
    kept.walk.model = kept.walk.address = kept.walk.parent = kept.walk.start = kept.walk.count =
        kept.walk.modelID =
        kept.walk.beforeGap = pugi::xml_attribute();
    kept.valid = true;
  }

  std::array<Kept, kKept> kept_;
};

// Gives a stored element the attributes it lacks, from the device its model made: an element
// written by an early data version has none of those added since, and the readers of a device
// (the catalogue, the reports, a write to the panel) expect every one. What the element holds
// is never changed, so an element this program wrote stays as it is. Up to the first name
// written, what the element holds is known from the walk; from then on (a write may add other
// names too) the element itself is asked. A write the element does not take (a detector keeps
// Follow_CO only for some models) changes nothing the walk found; `refuses` tells such a name
// by its place, asked where the write would be made, and its value is then not made at all.
template <class Element, class Write, class Refuses, std::size_t N>
void completeElement(const Element& element, TPropDevice& device, const char* const (&order)[N],
                     const OrderedNames<N>& names, const ElementWalk<N>& walk, Write write,
                     Refuses refuses) {
  bool written = !walk.current;
  if (!written) {
    const std::size_t held = walk.held.count();
    if (held == names.distinct) return;
    // Lacking only Follow_CO, which the element does not take, it lacks nothing.
    if (held + 1 == names.distinct && names.followCO < N &&
        !walk.held.test(names.first[names.followCO]) && refuses(names.followCO))
      return;
  }
  // Only read here: each write below goes through the element's binding, which keeps the
  // document's account of its names.
  const pugi::xml_node node = element.readNode();
  pugi::xml_attribute cursor =
      walk.current && walk.beforeGap ? walk.beforeGap.next_attribute() : node.first_attribute();
  const XmlDocument* document = element.document().get();
  for (std::size_t i = 0; i < N; ++i) {
    if (!names.entries[i]) continue;
    if (written ? holdsAttribute(node, cursor, names.entries[i]->attribute)
                : walk.held.test(names.first[i]))
      continue;
    if (refuses(i)) continue;
    const unsigned long long revision = document ? document->revision() : 0;
    const QString key = QString::fromLatin1(order[i]);
    write(element, key, valueText(device, key));
    if (!document || document->revision() != revision) written = true;
  }
}

// Reads a device element's Model or Address through its binding, the search for it starting
// where the walk found it (the binding's own search would start from the element's first).
template <class Element, class Read>
auto readFound(const Element& element, const pugi::xml_attribute& found, Read read) {
  if (found) element.startSearchAt(found);
  return (element.*read)();
}

// The table entry of each name of a write order: the tables are constant, so they are found
// once rather than for every element.
template <std::size_t N>
OrderedNames<N> orderedNames(const char* const (&order)[N]) {
  OrderedNames<N> names;
  for (std::size_t i = 0; i < N; ++i) {
    const QString key = QString::fromLatin1(order[i]);
    names.entries[i] = kDevice.Find(key);
    if (!names.entries[i]) names.entries[i] = kDetectorOnly.Find(key);
    names.first[i] = i;
    if (!names.entries[i]) continue;
    const char* attribute = names.entries[i]->attribute;
    for (std::size_t k = 0; k < i; ++k)
      if (names.entries[k] && sameXmlName(names.entries[k]->attribute, attribute)) {
        names.first[i] = k;
        break;
      }
    if (names.first[i] != i) continue;
    ++names.distinct;
    if (sameXmlName(attribute, "Model")) names.model = i;
    if (sameXmlName(attribute, "Address")) names.address = i;
    if (sameXmlName(attribute, "ParentAddress")) names.parent = i;
    if (sameXmlName(attribute, "StartAddress")) names.start = i;
    if (sameXmlName(attribute, "NumberAddresses")) names.count = i;
    if (sameXmlName(attribute, "ModelID")) names.modelID = i;
    if (names.entries[i] == deviceReadRules().followCO) names.followCO = i;
  }
  return names;
}

}  // namespace

namespace {

int storedNumber(const QString& text) {
  // Most stored numbers are plain decimals, which the general conversion reads alike.
  if (int plain = 0; XmlElement::Int::plainValue(text, plain)) return plain;
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

// The same of an attribute's text as the tree holds it.
int storedNumber(const char* text) {
  if (int plain = 0; XmlElement::Int::plainValue(std::string_view(text), plain)) return plain;
  return storedNumber(QString::fromLatin1(text));
}

// A stored number the devices are built from; a text that is no number names its attribute.
template <class Text>
int attributeNumber(const char* attribute, const Text& text) {
  try {
    return storedNumber(text);
  } catch (const QuenbyError& error) {
    throw QuenbyError(QStringLiteral("the %1 attribute \"%2\" is not a number")
                          .arg(QLatin1String(attribute), QString(text)),
                      error.code());
  }
}

// The address position of a stored module within its model: version-8 documents keep no
// position, so it follows from the start address. A module element brought up from an early
// data version may lack the number of addresses (the position then follows from the start
// address alone, which gives the same for a pair) or even the start address (the first
// position, as in an older document); a text that is there must be a number.
// `address` is the element's Address, already read by the caller; `walk` what the walk over the
// element, unchanged since, found of its start address and number of addresses.
template <std::size_t N>
int moduleAddressPosition(const vexodoc::TXMLModuleType& module, int address, bool version8,
                          const ElementWalk<N>& walk) {
  if (!version8) return 1;
  const char* const startText = walk.start.value();  // "" when missing
  if (!*startText) return 1;
  const int start = attributeNumber("StartAddress", startText);
  const char* const addresses = walk.count.value();
  if (*addresses && attributeNumber("NumberAddresses", addresses) == 2)
    return start == attributeNumber("ParentAddress", module.Get_ParentAddress()) ? 2 : 1;
  return std::abs(start - address) + 1;
}

// A bound module's parent address, as reading it through the binding gives it (a missing or
// empty attribute reads 0, a text that is no number raises), from the attribute the walk found
// rather than looked for again in the element. Without one the binding reads it.
template <std::size_t N>
int parentAddress(TPropModule& module, const ElementWalk<N>& walk) {
  if (!walk.parent) return module.Parent_Address();
  // A plain decimal, as nearly every stored one is, reads alike without a text made of it.
  if (int plain = 0; XmlElement::Int::plainValue(std::string_view(walk.parent.value()), plain))
    return plain;
  const QString text = TVexoPanel::ZeroIfEmpty(QString::fromLatin1(walk.parent.value()));
  try {
    return static_cast<int>(proptext::toSigned(text, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max(), "integer"));
  } catch (const QuenbyError& error) {
    throw QuenbyError(
        QStringLiteral("the ParentAddress attribute \"%1\" is not a number").arg(text),
        error.code());
  }
}

// The model a stored Model text names, the text of the last element asked for kept with its
// model: the elements of a loop name a few models, mostly the same one after another. Kept for
// one reading of one document, never shared.
class LastModel {
 public:
  TDeviceModel of(const QString& text) {
    if (!known_ || text != text_) {
      try {
        model_ = StrToDeviceModel(text);
      } catch (const QuenbyError& error) {
        throw QuenbyError(
            QStringLiteral("the Model attribute \"%1\" is not a device model").arg(text),
            error.code());
      }
      text_ = text;
      known_ = true;
      stored_.clear();
      storedKnown_ = false;
    }
    return model_;
  }

  // The model of the element's Model attribute, `found` by the walk (null when missing), read
  // through the binding `read`. A text as the tree holds it that is the last one read names
  // the same model: the binding's read, which gives the same text for the same stored text, is
  // then left out, and the element's search goes on from behind the attribute as after it.
  template <class Element, class Read>
  TDeviceModel of(const Element& element, const pugi::xml_attribute& found, Read read) {
    if (found && storedKnown_ && stored_ == found.value()) {
      element.startSearchAt(found.next_attribute());
      return model_;
    }
    if (!found && !element.readNode().attribute("Model"))
      throw QuenbyError(QStringLiteral("the Model attribute is missing"));
    const TDeviceModel model = of(readFound(element, found, read));
    if (found) {
      stored_ = found.value();
      storedKnown_ = true;
    }
    return model;
  }

 private:
  QString text_;
  TDeviceModel model_{};
  bool known_ = false;
  std::string stored_;  // the tree's text of text_, when known
  bool storedKnown_ = false;
};

// A device element's Address as a number, as its binding reads it (a missing or empty one, or
// one that is no number, fails alike). A plain decimal the walk `found` is taken as the tree
// holds it, the element's search going on from behind it as after the binding's read.
template <class Element, class Read>
int storedAddress(const Element& element, const pugi::xml_attribute& found, Read read) {
  if (found) {
    if (int plain = 0; XmlElement::Int::plainValue(std::string_view(found.value()), plain)) {
      element.startSearchAt(found.next_attribute());
      return plain;
    }
  }
  return storedNumber(readFound(element, found, read));
}

QString deviceKind(TPropDevice& device) {
  return QStringLiteral("%1 %2")
      .arg(device.IsDetector() ? QStringLiteral("detector") : QStringLiteral("module"),
           enumToStr(device.Model()));
}

}  // namespace

bool TVexoPanel::loadedInPlaceOf(int aLoop, int aAddr, TDeviceModel aModel, bool aDetector,
                                 QStringList& clashes) {
  TPropDevice* earlier = GetDeviceByAddr(aLoop, aAddr);
  if (!earlier) return true;
  // The later element is loaded, as a file with one element per address loads its last; the
  // earlier keeps its element in the document, so nothing of the file is lost by opening
  // and saving it.
  TCatalogueDevice* prototype = DefaultDevices ? DefaultDevices->GetDefaultDevice(aModel) : nullptr;
  if (!prototype) return false;
  clashes << QStringLiteral("Loop %1 address %2: %3 and %4")
                 .arg(aLoop)
                 .arg(aAddr, 3, 10, QChar(u'0'))
                 .arg(deviceKind(*earlier),
                      QStringLiteral("%1 %2").arg(aDetector ? QStringLiteral("detector")
                                                            : QStringLiteral("module"),
                                                  enumToStr(aModel)));
  LoopDevices(aLoop).erase(aAddr);
  ++fDeviceListChanges;
  delete earlier;
  return true;
}

int TVexoPanel::StoredLoopCount() const {
  // A document without a loop count has no loops to build. A count that is no number of
  // loops (none, or not a number) builds none either: opening the panel puts it back, with a
  // word, and then builds the loops of the count put back.
  const QString loopCount = rawAttribute(fXMLVexoPanel, "NumberOfLoop");
  bool number = false;
  const int loops = loopCount.trimmed().toInt(&number);
  if (!number || loops < 1) return 0;
  // More loops than the file holds cannot be built: the file is refused, saying where.
  const int held = fXMLVexoPanel.Get_Devices().Get_Loops().Count();
  if (loops > held)
    throw QuenbyError(
        QStringLiteral("%1: PANEL: the NumberOfLoop attribute \"%2\" counts more loops than the "
                       "file holds (%3)")
            .arg(QFileInfo(fXMLVexoPanel.OwnerDocument().fileName()).fileName(), loopCount)
            .arg(held));
  return loops;
}

void TVexoPanel::LoadDevicesFromStorage() {
  ClearDevices();
  const int loops = StoredLoopCount();
  const bool version8 = fXMLVexoPanel.Get_CUDBVersion() == u"8";
  static const auto detectorNames = orderedNames(kDetectorWriteOrder);
  static const auto moduleNames = orderedNames(kModuleWriteOrder);
  KeptWalks<std::size(kDetectorWriteOrder)> detectorWalks;
  KeptWalks<std::size(kModuleWriteOrder)> moduleWalks;
  LastModel detectorModels, moduleModels;
  const XmlDocument* const document = fXMLVexoPanel.document().get();
  QStringList clashes;
  // A fault of the file is told by the file, the element and what is wrong with it, so the
  // technician knows what to mend; the panel is not opened with a part of its devices.
  const QString fileName = QFileInfo(fXMLVexoPanel.OwnerDocument().fileName()).fileName();
  // What is being read: the loop alone (kind null) or an element of it.
  const char* kind = nullptr;
  int whereLoop = 0;
  const auto at = [&](const char* elementKind, int loopNum) {
    kind = elementKind;
    whereLoop = loopNum;
  };
  // The address of a device element: present, a number, and one the model has.
  const auto checkedAddress = [&](const pugi::xml_node node, const pugi::xml_attribute& found,
                                  const auto& read) {
    if (!found && !node.attribute("Address"))
      throw QuenbyError(QStringLiteral("the Address attribute is missing"));
    const auto refused = [&] {
      return QuenbyError(QStringLiteral("the Address attribute \"%1\" is not an address of this "
                                        "model")
                             .arg(QString::fromUtf8(node.attribute("Address").value())));
    };
    int address = 0;
    try {
      address = read();
    } catch (const QuenbyError&) {
      throw refused();
    }
    if (!IsDeviceAddress(address, kind && kind[0] == 'd')) throw refused();
    return address;
  };
  try {
  for (int k = 0; k < loops; ++k) {
    const int loopNum = k + 1;
    at(nullptr, loopNum);
    const vexodoc::TXMLLoopType loop = fXMLVexoPanel.Get_Devices().Get_Loops().Get_Loop(k);
    const vexodoc::TXMLDetectorsType detectors = loop.Get_Detectors();
    const vexodoc::TXMLModulesType modules = loop.Get_Modules();
    // The elements are taken one after the other from the tree rather than by their place in
    // their list: reading an element's attributes below makes the document forget where its
    // lists were read last, and each place would be counted from the first element again.
    // Nor are they counted first: that would be one more walk over a loop's elements, each
    // far from the last in memory. Building the devices adds, moves and removes no element,
    // so the n-th of each list is taken in the n-th round, as by its place.
    pugi::xml_node detectorNode = detectors.readNode().child("Detector");
    pugi::xml_node moduleNode = modules.readNode().child("Module");
    // The runs of multi-point blocks start again on every loop, so that a block cut at the
    // end of one loop lends nothing to the next.
    int outputRun = 1;
    int inputRun = 1;
    int start = 0;
    while (detectorNode || moduleNode) {
      if (detectorNode) {
        at("detector", loopNum);
        const vexodoc::TXMLDetectorType element(detectors.document(), detectorNode);
        detectorNode = detectorNode.next_sibling("Detector");
        const auto walk = detectorWalks.walk(element.readNode(), detectorNames, document);
        detectorWalks.prefetch(element.readNode(), detectorNode, walk);
        const TDeviceModel model =
            detectorModels.of(element, walk.model, &vexodoc::TXMLDetectorType::Get_Model);
        const int address = checkedAddress(element.readNode(), walk.address, [&] {
          return storedAddress(element, walk.address, &vexodoc::TXMLDetectorType::Get_Address);
        });
        auto* device = loadedInPlaceOf(loopNum, address, model, true, clashes)
                           ? dynamic_cast<TPropDetector*>(AddDevice(loopNum, address, model, false, 1))
                           : nullptr;
        if (device) {
          // The device's handle is taken before the element is completed (completing starts
          // the element's attribute search over): binding reads the address through it, and
          // it still knows where the address was read.
          device->XMLDetector = element;
          completeElement(element, *device, kDetectorWriteOrder, detectorNames, walk,
                          &SetXMLDetector, [&](std::size_t place) {
                            // The walk found the element's ModelID, if it holds one.
                            return place == detectorNames.followCO &&
                                   !(walk.modelID ? keepsFollowCO(walk.modelID)
                                                  : keepsFollowCO(element));
                          });
          bindDevice(device);
        }
      }
      if (moduleNode) {
        at("module", loopNum);
        const vexodoc::TXMLModuleType element(modules.document(), moduleNode);
        moduleNode = moduleNode.next_sibling("Module");
        const auto walk = moduleWalks.walk(element.readNode(), moduleNames, document);
        moduleWalks.prefetch(element.readNode(), moduleNode, walk);
        const TDeviceModel model =
            moduleModels.of(element, walk.model, &vexodoc::TXMLModuleType::Get_Model);
        const int address = checkedAddress(element.readNode(), walk.address, [&] {
          return storedAddress(element, walk.address, &vexodoc::TXMLModuleType::Get_Address);
        });
        if (!loadedInPlaceOf(loopNum, address, model, false, clashes)) continue;
        auto* device = dynamic_cast<TPropModule*>(
            AddDevice(loopNum, address, model, false, moduleAddressPosition(element, address, version8, walk)));
        if (!device) continue;
        device->XMLModule = element;
        completeElement(element, *device, kModuleWriteOrder, moduleNames, walk, &SetXMLModule,
                        [](std::size_t) { return false; });
        bindDevice(device);
        if (IsMultiPointInputModel(model)) {
          if (inputRun > 16) inputRun = 1;
          if (inputRun == 1)
            start = address;
          else
            device->Disable(QStringLiteral("Serial_Number"));
          device->setStart_Address(start);
          ++inputRun;
        } else if (IsMultiPointModel(model)) {
          device->Disable(QStringLiteral("Serial_Number"));
          if (outputRun > 2) outputRun = 1;
          if (outputRun == 1) start = address;
          device->setStart_Address(start);
          ++outputRun;
        } else if (parentAddress(*device, walk) != 0) {
          device->Disable(QStringLiteral("Serial_Number"));
        }
      }
    }
  }
  } catch (const QuenbyError& error) {
    const QString where = kind ? QStringLiteral("%1 at loop %2").arg(QLatin1String(kind)).arg(whereLoop)
                               : QStringLiteral("loop %1").arg(whereLoop);
    throw QuenbyError(QStringLiteral("%1: %2: %3").arg(fileName, where, error.text()),
                      error.code());
  }
  if (!clashes.isEmpty()) {
    const QString text =
        TranslateString(QStringLiteral("Devices of this panel file share an address. The second "
                                       "of each pair is shown; the first stays in the file as it "
                                       "is:")) +
        u'\n' + clashes.join(u'\n');
    qWarning("%s", qPrintable(text));
    prompt().warning(text);
  }
}

bool TVexoPanel::IsDeviceAddress(int aAddr, bool) const {
  return fMaxDevicePerLoop <= 0 || (aAddr >= 1 && aAddr <= fMaxDevicePerLoop);
}
