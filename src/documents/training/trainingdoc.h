#pragma once

#include <QString>

#include "documents/xml/xmlelement.h"

// A training macro file (".MAC"): an ordered list of commands, each a command word, the
// name of the control it concerns and an ordered list of parameters. The macro player reads
// parameters by position, never by their Name label.
namespace trainingdoc {

// One parameter; its value is stored under the lower-case attribute `value`.
class TXMLParamType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(value, Ansi, Text)
};

class TXMLCommandType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(ControlName, Ansi, Text)
  QUENBY_XML_ITEMS(Param, TXMLParamType)
};

class TXMLTrainingType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Command, TXMLCommandType)
};

// Opens a macro file; its root must be Training.
TXMLTrainingType LoadTraining(const QString& fileName);

}  // namespace trainingdoc
