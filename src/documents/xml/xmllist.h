#pragma once

#include "documents/xml/xmlelement.h"

// Declares a list element that holds the items of one tag and nothing else: item n is
// position n - 1.
//
//   QUENBY_XML_LIST(TXMLZonesType, Zone, TXMLZoneType)
#define QUENBY_XML_LIST(Class, Tag, Item) \
  class Class : public XmlElement {       \
   public:                                \
    using XmlElement::XmlElement;         \
    QUENBY_XML_ITEMS(Tag, Item)           \
  };
