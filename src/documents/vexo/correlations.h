#pragma once

#include "documents/vexo/events.h"
#include "documents/vexo/vexopanelextension.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// The panel's correlation groups; correlation n is item n - 1, whatever its Number says.
// Members are not listed here: each member carries its groups in its own correlation sets.
// The group's name is kept a second time in the panel's extension file.
//
// InSuiteSignalSilence is "True" or "False". ResetOption has no content the program
// defines: it is neither written nor read, and a stored value is carried unchanged.
class TXMLCorrelationType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Value)
  QUENBY_XML_ATTR(Description, Ansi, Text)
  QUENBY_XML_ATTR(ActivationCount, Ansi, Value)
  QUENBY_XML_ATTR(Delay, Ansi, Value)
  QUENBY_XML_ATTR(InSuiteSignalSilence, Ansi, Value)
  QUENBY_XML_CHILD(Events, TXMLEventsType)
  QUENBY_XML_ATTR(ResetOption, Ansi, Value)
};

class TXMLCorrelationsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Correlation, TXMLCorrelationType)
};

// Appends the groups the list lacks up to `count` (a list of 3 gets groups 4 to count),
// each with its number, the default name "Correlation n" in the current language, an
// activation count of 1, no delay, in-suite silencing off and one Disable event reported
// to every account. Items already there, and items past `count`, are left alone.
void FillCorrelations(const TXMLCorrelationsType& correlations, int count);

// The same for the names in the extension file: the number and the default name.
void FillCorrelations(const vexoextdoc::TXMLCorrelationsType& names, int count);

}  // namespace vexodoc
