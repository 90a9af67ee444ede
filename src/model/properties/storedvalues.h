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
