#pragma once

#include "documents/xml/xmlelement.h"

namespace vexodoc {

// How the program reaches the panel (dial-up, network, serial cable) and the peripherals
// the panel drives. The root's Connection chooses which of the three connections is used;
// each has its own status polling interval in seconds.

class TXMLModemType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PhoneNumber, Ansi, Text)
  QUENBY_XML_ATTR(CallBackEnable, Ansi, Text)
  QUENBY_XML_ATTR(CallBackNumber, Ansi, Text)
  QUENBY_XML_ATTR(RefreshRate, Ansi, Value)
};

// The panel's IP address as a dotted quad and its TCP port.
class TXMLTCPIPType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(IP, Ansi, Text)
  QUENBY_XML_ATTR(TCPIPPort, Ansi, Value)
  QUENBY_XML_ATTR(RefreshRate, Ansi, Value)
};

// The serial port is stored by its name ("COM1"); only the parity may be empty.
class TXMLComPortType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ComPortNumber, Ansi, Value)
  QUENBY_XML_ATTR(Baud, Ansi, Value)
  QUENBY_XML_ATTR(DataBits, Ansi, Value)
  QUENBY_XML_ATTR(Parity, Ansi, Text)
  QUENBY_XML_ATTR(StopBits, Ansi, Value)
  QUENBY_XML_ATTR(RefreshRate, Ansi, Value)
};

// Unlike most, the printer's and the annunciators' byte pools are plain text reads.
class TXMLPrinterType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PrinterType, Ansi, Text)
  QUENBY_XML_ATTR(BytePool, Ansi, Text)
};

// Annunciator n (1 to 8) is item n - 1; Number is its two digits.
class TXMLAnnunciatorType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Value)
  QUENBY_XML_ATTR(LCRAClass, Ansi, Text)
  QUENBY_XML_ATTR(AnnunciatorType, Ansi, Text)
  QUENBY_XML_ATTR(Expanders, Ansi, Value)
  QUENBY_XML_ATTR(LabelLine1, Ansi, Text)
  QUENBY_XML_ATTR(LabelLine2, Ansi, Text)
  QUENBY_XML_ATTR(BytePool, Ansi, Text)
};

class TXMLAnnunciatorsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Annunciator, TXMLAnnunciatorType)
};

}  // namespace vexodoc
