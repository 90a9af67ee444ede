#pragma once

#include "documents/xml/xmlelement.h"

namespace vexodoc {

// One of the panel's two user keys (key k is item k - 1). The function is a user-key
// function name without its "uf" prefix; the two sets are hexadecimal bit sets over the
// correlation numbers, "0" for none. Whether a key is enabled, and what it targets, are
// attributes of the panel root.
class TXMLUserKeyType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Id, Ansi, Value)
  QUENBY_XML_ATTR(UserKeyFunction, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationGroups, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationDevices, Ansi, Value)
};

class TXMLUserKeysType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(UserKey, TXMLUserKeyType)
};

}  // namespace vexodoc
