#pragma once

#include "documents/xml/xmlelement.h"

// The power-supply measurements of an addressable panel (".DAS"), newest first: mains and
// battery voltage and charge current in hundredths, and the ground-impedance reading written
// signed, as received.
namespace analogstatusdoc {

class TXMLAnalogStatusItemType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(DateTime, Ansi, Text)
  QUENBY_XML_ATTR(AC, Int, Guarded)
  QUENBY_XML_ATTR(BV, Int, Guarded)
  QUENBY_XML_ATTR(CC, Int, Guarded)
  QUENBY_XML_ATTR(GI, Int, Guarded)
};

// The root <AnalogStatus>: the moment of the last decoded reply ("N/A" before any).
class TXMLAnalogStatusType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(LastUpdate, Ansi, Text)
  QUENBY_XML_ITEMS(AnalogStatusItem, TXMLAnalogStatusItemType)
};

// Opens an analog-status document; a missing or unreadable file, or another root, raises.
TXMLAnalogStatusType LoadAnalogStatus(const QString& fileName);

}  // namespace analogstatusdoc
