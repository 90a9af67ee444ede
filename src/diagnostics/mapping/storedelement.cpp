/*
 * Reads device properties from the panel document's stored elements, and skips a device's own
 * getter where the stored text already proves its answer. StoredElement and StoredElementsAhead
 * hand out the nodes behind devices, singly or as a list for a sweep. ReadSerialNumber,
 * ReadShortAddress and ReadChildAddress compare the stored text with the value the device holds
 * and return that value on a match; any doubt sends them to the getter. The attribute names they
 * need are looked up once for modules and once for detectors.
 */
#include "diagnostics/mapping/storedelement.h"

#include <QString>

#include "documents/xml/xmlelement.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propmodule.h"

pugi::xml_node StoredElement(TPropDevice& device) {
  const XmlElement* binding = StoredBinding(device);
  return binding ? binding->readNode() : pugi::xml_node();
}

namespace {

// The stored elements of the devices `deviceOf` gives for each item of `items`, in their order.
template <typename Items, typename DeviceOf>
XmlSweepAhead elementsAhead(const Items& items, DeviceOf deviceOf) {
  // Keeps one entry per item, a null node standing in for a null device, so the nodes stay in the
  // order and number of the items.
  std::vector<pugi::xml_node> elements;
  elements.reserve(items.size());
  for (const auto& item : items) {
    TPropDevice* device = deviceOf(item);
    elements.push_back(device ? StoredElement(*device) : pugi::xml_node());
  }
  return XmlSweepAhead(std::move(elements));
}

}  // namespace

XmlSweepAhead StoredElementsAhead(const std::vector<TPropDevice*>& devices) {
  return elementsAhead(devices, [](TPropDevice* device) { return device; });
}

XmlSweepAhead StoredElementsAhead(const std::map<int, TPropDevice*>& loop) {
  return elementsAhead(loop, [](const auto& entry) { return entry.second; });
}

namespace {

// The text of the attribute in the device's stored element; nullptr where the device reads from
// no panel's document or its element lacks the attribute.
const char* storedText(TPropDevice& device, const char* attribute) {
  const XmlElement* binding = StoredBinding(device);
  // The binding can exist without an element behind it, so both are tested before the attribute is
  // looked up.
  if (!binding || binding->isNull()) return nullptr;
  const pugi::xml_attribute found = binding->existingAttribute(attribute);
  return found ? found.value() : nullptr;
}

}  // namespace

TStoredAttribute::TStoredAttribute(const QString& relay)
    : reads_{vexobridge::DeviceAttributeReadAsStored(false, relay),
             vexobridge::DeviceAttributeReadAsStored(true, relay)} {}

const char* TStoredAttribute::textOf(TPropDevice& device, bool itself) const {
  // Index 0 is the module entry and 1 the detector entry, the order in which the constructor fills
  // the array.
  const vexobridge::TStoredDeviceRead& read = reads_[device.IsDetector() ? 1 : 0];
  if (!read.attribute || (itself && !read.readsStoredText)) return nullptr;
  return storedText(device, read.attribute);
}

bool IsPlainText(const char* text) {
  // Bytes above 0x7F fail whether char is signed (negative, below 0x20) or unsigned (above 0x7E).
  // An empty text passes, so a caller that cares tests for it; a null pointer must not come in.
  for (; *text; ++text)
    if (*text < 0x20 || *text > 0x7E) return false;
  return true;
}

QString ReadSerialNumber(TPropDevice& device) {
  // Built at the first call and shared by all devices, so the relay name is looked up once.
  static const TStoredAttribute stored(QStringLiteral("Serial_Number"));
  const char* text = stored.textOf(device, true);
  // The order matters: null and empty texts drop out before the scan, and the Latin-1 comparison
  // is made only on text known to be ASCII. An empty stored text goes to the getter.
  if (text && *text && IsPlainText(text) && device.HeldSerial_Number() == QLatin1String(text))
    return device.HeldSerial_Number();
  return device.Serial_Number();
}

TStoredNumber::TStoredNumber(const QString& relay, int (TPropDevice::*held)() const,
                             int (TPropDevice::*read)())
    : attributes_{vexobridge::DeviceAttributeReadZeroIfEmpty(false, relay),
                  vexobridge::DeviceAttributeReadZeroIfEmpty(true, relay)},
      held_(held),
      read_(read) {}

int TStoredNumber::read(TPropDevice& device) const {
  const int held = (device.*held_)();
  // A null attribute name means this kind of device does not read the property as raw text, so the
  // getter decides. With 12 held, a stored "12" returns 12 at once, while a stored "15" falls
  // through to the getter.
  if (const char* attribute = attributes_[device.IsDetector() ? 1 : 0])
    if (const char* text = storedText(device, attribute); text && IsTextOfNumber(text, held))
      return held;
  return (device.*read_)();
}

int ReadShortAddress(TPropDevice& device) {
  static const TStoredNumber number(QStringLiteral("Short_Address"),
                                    &TPropDevice::HeldShort_Address, &TPropDevice::Short_Address);
  return number.read(device);
}

int ReadChildAddress(TPropDevice& device) {
  static const TStoredNumber number(QStringLiteral("Child_Address"),
                                    &TPropDevice::HeldChild_Address, &TPropDevice::Child_Address);
  return number.read(device);
}
