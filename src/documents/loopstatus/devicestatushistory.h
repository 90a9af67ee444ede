#pragma once

#include "documents/xml/xmlelement.h"

// The condition of every device the diagnostics window has shown for a panel (".DSH"): one
// entry per serial number, in the order first recorded, each with its samples oldest first.
// Every attribute is text.
namespace devicestatushistorydoc {

// One sample: its time (a day count with a decimal point), percentage dirty, state bits and
// internal trouble bits (unsigned decimal), quality and CO running days.
class TXMLValueType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(DT, Ansi, Text)
  QUENBY_XML_ATTR(D, Ansi, Text)
  QUENBY_XML_ATTR(SB, Ansi, Text)
  QUENBY_XML_ATTR(TB, Ansi, Text)
  QUENBY_XML_ATTR(Q, Ansi, Text)
  QUENBY_XML_ATTR(L, Ansi, Text)
};

// One device, found by the exact text of its `Serial`.
class TXMLDeviceStatusType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Model, Ansi, Text)
  QUENBY_XML_ATTR(Serial, Ansi, Text)
  QUENBY_XML_ATTR(S, Ansi, Text)
  QUENBY_XML_ATTR(M1, Ansi, Text)
  QUENBY_XML_ATTR(M2, Ansi, Text)
  QUENBY_XML_ATTR(PD, Ansi, Text)
  QUENBY_XML_ATTR(Loop, Ansi, Text)
  QUENBY_XML_ATTR(Device, Ansi, Text)
  QUENBY_XML_ATTR(IsSensor, Ansi, Text)
  QUENBY_XML_ATTR(IsModule, Ansi, Text)
  QUENBY_XML_ATTR(Comments, Ansi, Text)
  QUENBY_XML_ITEMS(Value, TXMLValueType)
};

class TXMLDeviceStatusHistoryType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(DeviceStatus, TXMLDeviceStatusType)
};

// Opens a device status history; a missing or unreadable file, or another root, raises.
TXMLDeviceStatusHistoryType LoadDeviceStatusHistory(const QString& fileName);

}  // namespace devicestatushistorydoc
