#pragma once

#include "documents/xml/xmlelement.h"

// The sensitivity (maintenance) data of an addressable panel's detectors (".SEN") as its
// report prints it: one Record per device, with its dirtiness, sensitivity and the months of
// CO sensor life left.
namespace sensitivityreportdoc {

class TXMLRecordType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Loop, Int, Guarded)
  QUENBY_XML_ATTR(Address, Int, Guarded)
  QUENBY_XML_ATTR(Dirty, Int, Guarded)
  QUENBY_XML_ATTR(Sensitivity, Ansi, Text)
  QUENBY_XML_ATTR(Message, Ansi, Text)
  QUENBY_XML_ATTR(COLifeTime, Ansi, Text)
  QUENBY_XML_ATTR(HardwareType, Int, Guarded)
};

// The root <Sensitivity>.
class TXMLSensitivityType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Record, TXMLRecordType)
};

// Opens a sensitivity report document; a missing or unreadable file, or another root, raises.
TXMLSensitivityType LoadSensitivity(const QString& fileName);

}  // namespace sensitivityreportdoc
