#pragma once

#include "documents/xml/xmlelement.h"

namespace vexodoc {

// One event kind of a zone, NAC zone, system event, correlation, device or of the
// off-premises defaults: whether the panel shows it, prints it and reports it, and the
// Contact ID code it reports under ("000" where nothing is reported).
class TXMLEventType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(LCD, Ansi, Text)
  QUENBY_XML_ATTR(Printer, Ansi, Text)
  QUENBY_XML_ATTR(IPAccount, Ansi, Text)
  QUENBY_XML_ATTR(Account, Ansi, Text)
  QUENBY_XML_ATTR(CID, Ansi, Value)
};

class TXMLEventsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Event, TXMLEventType)
};

}  // namespace vexodoc
