#pragma once

#include <QString>

#include "documents/xml/xmlelement.h"

// The extension file of an addressable panel (".EXT", beside its ".XML"): the user's names
// of the correlation groups and software zones, which the panel itself does not store.
// Entries are found by position, correlation n and zone n at item n - 1, never by their
// Number, so the order of the items is part of the format.
namespace vexoextdoc {

class TXMLCorrelationType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(Description, Ansi, Text)
};

class TXMLCorrelationsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Correlation, TXMLCorrelationType)
};

class TXMLZoneType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(ZoneName, Ansi, Text)
};

class TXMLZonesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Zone, TXMLZoneType)
};

class TXMLVexoPanelExtensionType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(Correlations, TXMLCorrelationsType)
  QUENBY_XML_CHILD(Zones, TXMLZonesType)
};

// Opens an extension file; its root must be VexoPanelExtension. Nothing here creates,
// saves or renames a file: a new one is written from NewVexoPanelExtensionDocument.
TXMLVexoPanelExtensionType LoadVexoPanelExtension(const QString& fileName);

// The text of an empty extension file: the declaration, then the root holding an empty
// Correlations and an empty Zones element, each on its own line indented by a tab, lines
// separated by CR LF and no line break after the last.
QString NewVexoPanelExtensionDocument();

}  // namespace vexoextdoc
