#pragma once

#include "documents/xml/xmlelement.h"

// "InternatlPoints.XML": how the panel numbers the internal points that the configuration
// names by category and position. Each row maps CU_ID (category x 1000 + position, both
// from 1) to the panel's own number PANEL_ID; rows stand in no required order.
namespace internalpointsdoc {

class TXMLInternalPointType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(CU_ID, Int, ChildText)
  QUENBY_XML_ATTR(PANEL_ID, Int, ChildText)
};

class TXMLInternalPointsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(InternalPoint, TXMLInternalPointType)
};

// Opens the table; there is no new function: whoever must create the file writes
// DefaultInternalPointsDocument first.
TXMLInternalPointsType LoadInternalPoints(const QString& fileName);

// The built-in table: 112 rows in the category order 1, 2, 12, 13, 3, 4, 5, 6, 14, 7, 8, 9,
// numbered by the panel from 0 to 111 without a gap.
QString DefaultInternalPointsDocument();

}  // namespace internalpointsdoc
