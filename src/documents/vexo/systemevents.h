#pragma once

#include "documents/vexo/events.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// The panel's fixed system events (loop, power, dialer, receiver, NAC, printer,
// annunciator and firmware conditions), each with its event list. Only the element
// structure is declared so far; the attributes follow with their own table.

class TXMLSystemEventType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(Events, TXMLEventsType)
};

class TXMLSystemEventsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(SystemEvent, TXMLSystemEventType)
};

}  // namespace vexodoc
