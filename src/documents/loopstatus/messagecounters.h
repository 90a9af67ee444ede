#pragma once

#include "documents/xml/xmlelement.h"

// The message and error counts an addressable panel keeps per loop and message kind (".DMC"):
// four entries per reply, in the order decoded. `Count` is the panel's unsigned 32-bit count
// written signed, so counts from 2^31 up read negative.
namespace messagecountersdoc {

class TXMLMessageCounterType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ID, Int, Guarded)
  QUENBY_XML_ATTR(Loop, Int, Guarded)
  QUENBY_XML_ATTR(Count, Int, Guarded)
  QUENBY_XML_ATTR(Error, Int, Guarded)
};

// The root <MessageCounters>: the moment of the last decoded reply ("N/A" before any).
class TXMLMessageCountersType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(LastUpdate, Ansi, Text)
  QUENBY_XML_ITEMS(MessageCounter, TXMLMessageCounterType)
};

// Opens a message-counter document; a missing or unreadable file, or another root, raises.
TXMLMessageCountersType LoadMessageCounters(const QString& fileName);

}  // namespace messagecountersdoc
