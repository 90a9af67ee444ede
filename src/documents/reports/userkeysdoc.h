#pragma once

#include <QString>

#include "documents/xml/xmlelement.h"

// The user-key work documents (".AUK" for the keys as read from the panel, ".EUK" for the
// project's) that the difference report fills with the correlation groups each user key
// acts on. Letter case is part of the format: the lower-case `correlations` and
// `correlation` are not the elements of the correlations document.
namespace userkeysdoc {

// A group a key acts on. `number` is the group number (1 to 199) and reads as an integer:
// a missing or non-numeric text fails. `option` says how the key reaches the group ("1"
// through its devices set, "2" through its groups set, "3" through both); `exist` is "1"
// when this side's key has the group and "0" when only the other side's has it.
class TXMLCorrelationType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(number, Int, Value)
  QUENBY_XML_ATTR(option, Ansi, Text)
  QUENBY_XML_ATTR(exist, Ansi, Text)
};

class TXMLCorrelationsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(correlation, TXMLCorrelationType)
};

// One user key; UserKeyFunction is the function's value name without its prefix.
class TXMLUserKeyType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Id, Ansi, Text)
  QUENBY_XML_ATTR(UserKeyFunction, Ansi, Text)
  QUENBY_XML_CHILD(correlations, TXMLCorrelationsType)
};

class TXMLUserKeysType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(UserKey, TXMLUserKeyType)
};

// Opens a user-key document; its root must be UserKeys.
TXMLUserKeysType LoadUserKeys(const QString& fileName);

}  // namespace userkeysdoc
