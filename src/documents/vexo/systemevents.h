#pragma once

#include "documents/vexo/events.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// The panel's fixed system events (loop, power, dialer, receiver, NAC, printer,
// annunciator and firmware conditions), each with its event list. System event k (from 1)
// of the panel is item k - 1, whatever its ID says.
//
// The correlation sets are hexadecimal bit sets read exactly as stored (unlike a zone's).
// A user-key membership or function that is missing or empty reads as its default and is
// stored so; an empty text written to either stores the default too.
class TXMLSystemEventType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ID, Ansi, Value)
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(Description, Ansi, Text)
  QUENBY_XML_ATTR(CorrelationIN1, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationIN2, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationOUT, Ansi, Value)
  QUENBY_XML_ATTR(TroubleCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(PreAlarmCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(Zone, Ansi, Value)
  QUENBY_XML_CHILD(Events, TXMLEventsType)
  QUENBY_XML_ATTR(BytePool, Ansi, Guarded)
  QUENBY_XML_ATTR(UserKey, Ansi, Defaulting("0") | EmptyWritesDefault)
  QUENBY_XML_ATTR(UserKeyFunction, Ansi, Defaulting("17") | EmptyWritesDefault)
};

class TXMLSystemEventsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(SystemEvent, TXMLSystemEventType)
};

}  // namespace vexodoc
