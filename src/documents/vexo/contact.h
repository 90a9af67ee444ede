#pragma once

#include "documents/xml/xmlelement.h"

namespace vexodoc {

// The panel owner's contact data.
class TXMLContactType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(CompanyName, Ansi, Text)
  QUENBY_XML_ATTR(Address1, Ansi, Text)
  QUENBY_XML_ATTR(Address2, Ansi, Text)
  QUENBY_XML_ATTR(City, Ansi, Text)
  QUENBY_XML_ATTR(State, Ansi, Text)
  QUENBY_XML_ATTR(PostalCode, Ansi, Text)
  QUENBY_XML_ATTR(Country, Ansi, Text)
  QUENBY_XML_ATTR(Phone, Ansi, Text)
  QUENBY_XML_ATTR(FAX, Ansi, Text)
  QUENBY_XML_ATTR(Email, Ansi, Text)
};

// The panel's comment, held as an attribute of an element of the same name.
class TXMLCommentType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Comment, Ansi, Text)
};

}  // namespace vexodoc
