#pragma once

#include "documents/xml/xmlelement.h"

namespace vexodoc {

// How the program reaches the panel (dial-up, network, serial cable) and the peripherals
// the panel drives. Only the element structure is declared so far; the attributes follow
// with their own tables.

class TXMLModemType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

class TXMLTCPIPType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

class TXMLComPortType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

class TXMLPrinterType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

class TXMLAnnunciatorType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

class TXMLAnnunciatorsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Annunciator, TXMLAnnunciatorType)
};

}  // namespace vexodoc
