#pragma once

#include "documents/xml/xmlelement.h"

// How far an addressable panel has got in discovering each of its loops (".DLP"): one item per
// loop, in loop order, with the counts reached and expected. A new document's items carry
// `LastUpdate` "N/A"; an item gets its `DateTime` the first time its loop reports.
namespace loopprogressdoc {

class TXMLLoopProgressItemType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Loop, Int, Guarded)
  QUENBY_XML_ATTR(DateTime, Ansi, Text)
  QUENBY_XML_ATTR(ActDevices, Int, Guarded)
  QUENBY_XML_ATTR(ActSerial, Int, Guarded)
  QUENBY_XML_ATTR(actMapping, Int, Guarded)
  QUENBY_XML_ATTR(ActEOL, Int, Guarded)
  QUENBY_XML_ATTR(expDevices, Int, Guarded)
  QUENBY_XML_ATTR(expMapping, Int, Guarded)
  QUENBY_XML_ATTR(expEOL, Int, Guarded)
};

// The root <LoopProgress>: the moment of the last decoded reply ("N/A" before any).
class TXMLLoopProgressType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(LastUpdate, Ansi, Text)
  QUENBY_XML_ITEMS(LoopProgressItem, TXMLLoopProgressItemType)
};

// Opens a loop-progress document; a missing or unreadable file, or another root, raises.
TXMLLoopProgressType LoadLoopProgress(const QString& fileName);

}  // namespace loopprogressdoc
