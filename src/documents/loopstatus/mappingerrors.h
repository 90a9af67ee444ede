#pragma once

#include "documents/xml/xmlelement.h"

// The mapping errors an addressable panel reported for its loops (".DME"): eight entries per
// reply, in the order decoded, each with the time of its reply.
namespace mappingerrorsdoc {

class TXMLMappingErrorType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(DateTime, Ansi, Text)
  QUENBY_XML_ATTR(Loop, Int, Guarded)
  QUENBY_XML_ATTR(Error, Int, Guarded)
  QUENBY_XML_ATTR(Data1, Int, Guarded)
  QUENBY_XML_ATTR(Data2, Int, Guarded)
};

// The root <MappingErrors>: the moment of the last decoded reply ("N/A" before any).
class TXMLMappingErrorsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(LastUpdate, Ansi, Text)
  QUENBY_XML_ITEMS(MappingError, TXMLMappingErrorType)
};

// Opens a mapping-error document; a missing or unreadable file, or another root, raises.
TXMLMappingErrorsType LoadMappingErrors(const QString& fileName);

}  // namespace mappingerrorsdoc
