#pragma once

#include "documents/xml/xmlelement.h"

// The ".HST" event history of a conventional panel: the records read from the panel,
// newest read first.
namespace historydoc {

class TXMLEventHistoryType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Date, Ansi, Text)      // month/day/year in the user's date separator
  QUENBY_XML_ATTR(Time, Ansi, Text)      // hh:mm
  QUENBY_XML_ATTR(State, Ansi, Text)     // "Activation" or "Restoration"
  QUENBY_XML_ATTR(Code, Ansi, Text)      // event name; left out for an unknown event kind
  QUENBY_XML_ATTR(ID, Int, Value)        // the record's number, 0 to 255
  QUENBY_XML_ATTR(Success, Ansi, Text)   // "None", "Account 1", "Account 2" or "Both"
  QUENBY_XML_ATTR(Delivery, Ansi, Text)  // the same four words
};

class TXMLEventHistoriesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(EventHistory, TXMLEventHistoryType)
};

// Opens a history; a missing history is written from its template by the owner first.
TXMLEventHistoriesType LoadEventHistories(const QString& fileName);

// The text of an empty history.
QString NewEventHistoriesDocument();

}  // namespace historydoc
