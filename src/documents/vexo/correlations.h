#pragma once

#include "documents/vexo/events.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// The panel's correlation groups; correlation n is item n - 1. Members are not listed here:
// each member carries its groups in its own correlation sets. Only the element structure
// is declared so far; the attributes follow with their own table.

class TXMLCorrelationType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(Events, TXMLEventsType)
};

class TXMLCorrelationsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Correlation, TXMLCorrelationType)
};

}  // namespace vexodoc
