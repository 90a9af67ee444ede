#pragma once

#include "documents/xml/xmlelement.h"

// "Activity.XML": the log of significant user actions, newest first.
namespace activitydoc {

class TXMLActivityType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Date, Ansi, Text)      // month/day/year in the user's date separator
  QUENBY_XML_ATTR(Time, Ansi, Text)      // the user's long time format
  QUENBY_XML_ATTR(UserName, Ansi, Text)  // plain text
  QUENBY_XML_ATTR(Action, Ansi, Text)
};

class TXMLActivitiesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Activity, TXMLActivityType)
};

// Opens the log; a missing log is written from its template by the owner first.
TXMLActivitiesType LoadActivities(const QString& fileName);

// The text of an empty log.
QString NewActivitiesDocument();

}  // namespace activitydoc
