#pragma once

#include "documents/vexo/events.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// An initiating zone. Zone n is item n - 1 of the zone list, whatever its Number says.
// The three correlation sets are hexadecimal bit sets ("0" for none); a set stored with an
// odd number of digits reads with a "0" in front, so callers always get whole bytes.
class TXMLZoneType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Value)
  QUENBY_XML_ATTR(ZoneName, Ansi, Text)
  QUENBY_XML_ATTR(ZoneType, Ansi, Text)
  QUENBY_XML_ATTR(CorrelationIN1, Ansi, Value | EvenLength)
  QUENBY_XML_ATTR(CorrelationIN2, Ansi, Value | EvenLength)
  QUENBY_XML_ATTR(CorrelationOUT, Ansi, Value | EvenLength)
  QUENBY_XML_ATTR(TroubleCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(PreAlarmCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(UserKey, Ansi, Value)
  QUENBY_XML_ATTR(UserKeyType, Ansi, Text)
  QUENBY_XML_ATTR(UserKeyFunction, Ansi, Value)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
  QUENBY_XML_ATTR(Coder1, Ansi, Value)
  QUENBY_XML_ATTR(Coder2, Ansi, Value)
  QUENBY_XML_ATTR(Coder3, Ansi, Value)
  QUENBY_XML_ATTR(Coder4, Ansi, Value)
  QUENBY_XML_CHILD(Events, TXMLEventsType)
  QUENBY_XML_ATTR(BytePool, Ansi, Guarded)
};

class TXMLZonesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Zone, TXMLZoneType)
};

// A notification-appliance circuit; NAC zone n is item n - 1. Unlike a zone's, its
// correlation sets read exactly as stored.
class TXMLNACZoneType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationIN1, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationIN2, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationOUT, Ansi, Value)
  QUENBY_XML_ATTR(TroubleCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(PreAlarmCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(Zone, Ansi, Value)
  QUENBY_XML_ATTR(NACName, Ansi, Text)
  QUENBY_XML_ATTR(NACType, Ansi, Text)
  QUENBY_XML_ATTR(NACClass, Ansi, Text)
  QUENBY_XML_ATTR(Silenceable, Ansi, Text)
  QUENBY_XML_ATTR(CMS_Trouble_Reporting, Ansi, Text)
  QUENBY_XML_ATTR(UserKey, Ansi, Value)
  QUENBY_XML_ATTR(UserKeyType, Ansi, Text)
  QUENBY_XML_ATTR(UserKeyFunction, Ansi, Value)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
  QUENBY_XML_ATTR(BytePool, Ansi, Text)
  QUENBY_XML_CHILD(Events, TXMLEventsType)
};

class TXMLNACZonesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(NACZone, TXMLNACZoneType)
};

}  // namespace vexodoc
