#pragma once

// The elements of its panel's document that a device reads its stored properties from.

#include <map>
#include <pugixml.hpp>
#include <vector>

#include "documents/xml/xmlsweepahead.h"
#include "foundation/common/textroutines.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/properties/vexo/propdevice.h"

class QString;
class TPropDevice;
class XmlElement;

// Its element, only for reading through the tree; a null node where there is none.
pugi::xml_node StoredElement(TPropDevice& device);

// The stored elements of the devices (null ones passed over), for a sweep that reads them in
// this order.
XmlSweepAhead StoredElementsAhead(const std::vector<TPropDevice*>& devices);
// The same for the devices of a loop, in its order (by address).
XmlSweepAhead StoredElementsAhead(const std::map<int, TPropDevice*>& loop);

// The attribute each kind of device stores a property in, where its panel reads the property
// as that stored text alone (vexobridge::DeviceAttributeReadAsStored): two devices of one class
// storing one text there read one value. Looked up once, for the name the property is relayed
// by.
class TStoredAttribute {
 public:
  explicit TStoredAttribute(const QString& relay);
  // The device's stored text there; nullptr where the device reads from no panel's document,
  // where its kind reads the property otherwise, and where its element lacks the attribute.
  // With `itself`, only where the read answers the stored text itself (no prefix put back, no
  // fix-up).
  const char* textOf(TPropDevice& device, bool itself = false) const;

 private:
  vexobridge::TStoredDeviceRead reads_[2];  // of a module, of a detector
};

// Whether the text holds printable ASCII characters alone, which every reading of stored text
// gives back as they are.
bool IsPlainText(const char* text);

// The device's serial number as Serial_Number() reads it. Not read where the device holds the
// very text it stores, in printable ASCII, where its panel reads the stored text itself: the read
// would store the same text again and change nothing.
QString ReadSerialNumber(TPropDevice& device);

// A number of the device that its panel reads as the attribute's raw text, an empty text as 0
// (vexobridge::DeviceAttributeReadZeroIfEmpty), read by the device's getter `read`. Not read
// where the device stores the digits of the number it holds (`held`): the read would store the
// same number again and change nothing.
class TStoredNumber {
 public:
  TStoredNumber(const QString& relay, int (TPropDevice::*held)() const, int (TPropDevice::*read)());
  int read(TPropDevice& device) const;

 private:
  const char* attributes_[2];  // of a module, of a detector
  int (TPropDevice::*held_)() const;
  int (TPropDevice::*read_)();
};
// The device's short address and the address of its child, so read.
int ReadShortAddress(TPropDevice& device);
int ReadChildAddress(TPropDevice& device);
