#pragma once

#include "documents/xml/xmlelement.h"

// The event history (".HST") or walk test (".WAT") of an addressable panel as its report
// prints it: one Record per event and trouble named, in the order decoded. An attribute the
// decoder did not reach is absent.
namespace historyreportdoc {

class TXMLRecordType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Date, Ansi, Text)
  QUENBY_XML_ATTR(Time, Ansi, Text)
  QUENBY_XML_ATTR(Message, Ansi, Text)
  QUENBY_XML_ATTR(Status, Ansi, Text)
  QUENBY_XML_ATTR(State, Ansi, Text)
  QUENBY_XML_ATTR(Loop, Int, Guarded)
  QUENBY_XML_ATTR(Address, Int, Guarded)
};

// The root <History>.
class TXMLHistoryType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Record, TXMLRecordType)
};

// Opens a history report document; a missing or unreadable file, or another root, raises.
TXMLHistoryType LoadHistory(const QString& fileName);

}  // namespace historyreportdoc
