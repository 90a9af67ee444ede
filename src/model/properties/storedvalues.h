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
//
// A panel of a thousand devices holds some fifty thousand values, nearly all of them the same
// few texts. Where the owner says from which attribute of a stored element it reads a value
// (TStoredElementReads), the check looks over that element's attributes at once and vouches
// for each text its property plainly takes, each text judged once and then known; only the
// values it cannot vouch for are read through the owner and judged as above. What the look
// vouches for is exactly what that read would find no fault in.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPropBase;
class XmlElement;
namespace pugi {
class xml_attribute;
}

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

// How an owner reads one value of an object from a stored element.
struct TStoredValueAttribute {
  // The attribute whose stored text, when the element holds it once and not empty, the read
  // answers with `prefix` in front, changing nothing (no fix-up, no default written, no other
  // conversion); nullptr for a value read any other way.
  const char* name = nullptr;
  const char* prefix = "";
  // Where no attribute is read: the text the read answers whatever the element holds, changing
  // nothing ("" for a read that answers nothing); nullptr for a value read any other way.
  const char* fixed = nullptr;
  // For a value the reads of some elements pass over: the attribute that tells them, and
  // whether, by that attribute's text alone (a null attribute where the element lacks it), the
  // read answers nothing and changes nothing whatever the element holds. nullptr: never. An
  // element holding the attribute twice is read as ever.
  const char* condition = nullptr;
  bool (*passedOver)(const pugi::xml_attribute& condition) = nullptr;
  // For a value read from the attribute as something made of its text: what the read answers
  // (the prefix in front) for a stored text, changing nothing. nullptr: the text itself.
  QString (*derived)(const char* stored) = nullptr;
};

// Where an owner reads the values of some of its objects from: for each, one stored element,
// most values from one attribute each. An owner says so only where its read of such a value is
// the attribute's text as above, and where its held text (TStoredTextHeld) says nothing of an
// attribute that is there and not empty.
class TStoredElementReads {
 public:
  virtual ~TStoredElementReads() = default;
  // The element the owner reads the object's values from; nullptr when it reads them otherwise.
  // Reads nothing and changes nothing.
  virtual const XmlElement* StoredValueElement(TPropBase& object) = 0;
  // What names the attributes the object's values are read from: objects of one property table
  // and one source read their values alike (StoredValueAttribute is asked once for them all).
  virtual const void* StoredValueSource(TPropBase& object) = 0;
  // How the value of the property relayed as `relay` is read (TStoredValueAttribute); nothing
  // for a value read any other way.
  virtual TStoredValueAttribute StoredValueAttribute(TPropBase& object, const QString& relay) = 0;
};

// The owner of the objects a check goes over (a panel): what it says of their stored values.
class TStoredValueOwner {
 public:
  virtual ~TStoredValueOwner() = default;
  // Whether a property's stored text belongs to another property as well: left alone.
  virtual bool StoredValueShared(TPropBase& object, const QString& propName);
  // What the owner holds under the relayed name when it reads as something else
  // (TStoredTextHeld); none by default.
  virtual std::optional<QString> StoredTextHeld(TPropBase& object, const QString& relay);
  // Where the owner reads the object's values from; nullptr where it reads them one by one.
  // By default what the object says of itself.
  virtual TStoredElementReads* StoredElementReadsOf(TPropBase& object);
};

// A check of the objects of one owner, one after the other, while it lives (one thread at a
// time: a second check waits). What it learns of a class (its limits, the texts its values
// take, where an element holds them) serves the next object of the class, in this check and
// in the next.
class TStoredValueCheck {
 public:
  explicit TStoredValueCheck(TStoredValueOwner& owner);
  ~TStoredValueCheck();
  TStoredValueCheck(const TStoredValueCheck&) = delete;
  TStoredValueCheck& operator=(const TStoredValueCheck&) = delete;

  // Checks every published property of the object with a setter; puts back and returns each
  // one the object cannot take. A put-back the owner refuses stays in the list with putBack
  // empty. A property the owner says is shared is left alone; a value it says it holds as
  // something else is put back as one the property cannot take.
  std::vector<TStoredValueFault> PutBack(TPropBase& object);
  // Whether an object like `like` (of its class, with its metadata) that read its values from
  // `element`, as `reads` says of `like`, would hold none its properties cannot take: PutBack
  // of such an object would find nothing. False where the look over the element cannot tell;
  // nothing is read through an owner.
  bool Vouches(TPropBase& like, const XmlElement& element, TStoredElementReads& reads);

  // Whether checks look over stored elements at all (true, the default) or read every value
  // through its owner: the two find the same faults, and a test compares them.
  static void SetElementLooks(bool enabled);

 private:
  struct Session;
  std::unique_ptr<Session> session_;
};

// "AC Fail Delay \"99_hours\" is not one of its values; set to \"Off\"": one fault in words, the
// property by its caption and the values as the object shows them.
QString StoredValueFaultText(TPropBase& object, const TStoredValueFault& fault);
