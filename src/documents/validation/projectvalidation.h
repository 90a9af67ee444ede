#pragma once

#include <QString>

#include "documents/xml/xmlelement.h"

// The ".VAL" document of a panel: the findings of its last project validation, in the order
// they were made. The validation empties it before every run; the validation report reads it.
namespace validationdoc {

// One finding: its kind (0 to 9) and the whole text shown for it.
class TXMLRecordType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ErrorType, Int, Value)
  QUENBY_XML_ATTR(Description, Ansi, Text)
};

class TXMLProjectValidationType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Record, TXMLRecordType)
};

// Opens a validation document; its root must be ProjectValidation.
TXMLProjectValidationType LoadProjectValidation(const QString& FileName);

}  // namespace validationdoc
