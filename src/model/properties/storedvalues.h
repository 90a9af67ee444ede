#pragma once

// What an owner holds for a property object, checked against what the property can take.
//
// A file edited by hand, damaged or written by another program can hold a value its property
// cannot take: a name that is none of its enumeration's values, an integer beyond its limits
// (an address octet of 300), a time of day of "25:99", or no readable value at all. The
// object's read relay leaves its field as it was for such a text, so the object shows one value
// while the file keeps another, and whatever sends the file on (a write to a panel) sends what
// the file holds. The check reads each property's stored text from the owner, and each that
// its property cannot take is put back, through the object, to a value it can: an integer
// beyond a limit to that limit, anything else to the value a new object of its class holds.
// Each put-back is reported, so that the user hears of it.
//
// Only what the property metadata and the property's type say is checked: the kind of each
// property (enumeration, Boolean, integer, text), its registered minimum and maximum, and its
// editor kind for times of day. Texts of other kinds, empty texts (an owner that stores
// nothing under the name) and values the owner cannot read are left as they are.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TPropBase;
class XmlElement;

struct TStoredValueFault {
  QString propName;  // the published name
  QString stored;    // the owner's text, or the owner's error when it could not be read
  QString putBack;   // the value written in its place
  bool unreadable = false;  // (kept false: a value the owner cannot read is left alone)
  bool outOfRange = false;  // an integer beyond a registered limit; else no value of its kind
  int min = 0, max = 0;     // the limits, for outOfRange
};

// What the owner holds under a relayed name when it reads as something else: an empty text
// the owner stores as such (read as empty, which is taken for nothing stored), or a dotted
// address short of a number (read as 0). Empty: the owner holds what it reads.
using TStoredTextHeld = std::function<std::optional<QString>(const QString& relay)>;

// Where an owner reads a value of an object straight from one attribute of a stored element.
struct TStoredValueAttribute {
  const char* name = nullptr;  // nullptr: the value is read any other way
  const char* prefix = "";     // what the read puts in front of the stored text
};

// An object whose owner reads most of its values each from one attribute of a stored element.
// The check looks over that element's attributes once and reads through the owner only the
// values whose stored text is not plainly one their property takes; a panel of a thousand
// devices is otherwise read one value at a time, through the owner, twenty-odd times a device.
class TStoredElementReads {
 public:
  virtual ~TStoredElementReads() = default;
  // The element the owner reads the object's values from; nullptr when it reads them otherwise.
  // Reads nothing and changes nothing.
  virtual const XmlElement* StoredValueElement() = 0;
  // The attribute of that element whose stored text, when not empty, the owner's read of the
  // property relayed as `relay` answers with the prefix in front, or answers nothing for (no
  // fix-up, no other conversion); none for a value read any other way. The same for every
  // object of one property table that has an element; asked once per table.
  virtual TStoredValueAttribute StoredValueAttribute(const QString& relay) = 0;
};

// Checks every published property with a setter; puts back and returns each one the object
// cannot take. A put-back the owner refuses stays in the list with putBack empty. A property
// `unchecked` names (one whose stored text belongs to another property as well) is left alone;
// a value `held` names is put back as one the property cannot take.
std::vector<TStoredValueFault> PutBackStoredValues(
    TPropBase& object, const std::function<bool(const QString&)>& unchecked = {},
    const TStoredTextHeld& held = {});

// "AC Fail Delay \"99_hours\" is not one of its values; set to \"Off\"": one fault in words, the
// property by its caption and the values as the object shows them.
QString StoredValueFaultText(TPropBase& object, const TStoredValueFault& fault);
