#pragma once

#include "documents/xml/xmlelement.h"

// The device status of an addressable panel (".ADS") as its report prints it: one Record per
// active state of a device. Not the status document of a conventional panel, which shares the
// root tag.
namespace statusreportdoc {

class TXMLRecordType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Loop, Int, Guarded)
  QUENBY_XML_ATTR(Address, Int, Guarded)
  QUENBY_XML_ATTR(State, Ansi, Text)
  QUENBY_XML_ATTR(Message, Ansi, Text)
};

// The root <Status>.
class TXMLStatusType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Record, TXMLRecordType)
};

// Opens a device status report document; a missing or unreadable file, or another root, raises.
TXMLStatusType LoadReportStatus(const QString& fileName);

}  // namespace statusreportdoc
