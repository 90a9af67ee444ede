#pragma once

#include <QDate>

#include "documents/xml/xmlelement.h"

// The ".HST" event history of a conventional panel: the records read from the panel,
// newest read first.
namespace historydoc {

class TXMLEventHistoryType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Date, Ansi, Text)      // "mm/dd/yyyy"; empty when the panel sent no real date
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

// A record's date as it is written: "mm/dd/yyyy" with "/" whatever the locale; empty for a
// day that does not exist.
QString HistoryDateText(int month, int day, int year);
// Reads a record's date written "mm/dd/yyyy" with "/" or, as older files have it, with ".";
// an invalid QDate for anything else.
QDate ParseHistoryDate(const QString& text);

// The text of an empty history.
QString NewEventHistoriesDocument();

}  // namespace historydoc
