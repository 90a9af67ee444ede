#pragma once

#include <QString>

#include "documents/xml/xmlelement.h"
#include "documents/xml/xmllist.h"

// The loops work documents (".ADV" for the devices as read from the panel, ".EDV" for the
// project's) that the difference report fills address by address with the display values
// of each device. Every attribute is 8-bit text read as stored, except a loop's Num (a
// missing or empty one fails) and the three correlation sets (an odd number of digits
// reads with a "0" in front).
namespace loopsdoc {

// One event notification of a device.
class TXMLEventType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(LCD, Ansi, Text)
  QUENBY_XML_ATTR(Printer, Ansi, Text)
  QUENBY_XML_ATTR(Account, Ansi, Text)
  QUENBY_XML_ATTR(IPAccount, Ansi, Text)
  QUENBY_XML_ATTR(CID, Ansi, Text)
  QUENBY_XML_ATTR(Act42, Ansi, Text)
  QUENBY_XML_ATTR(Res42, Ansi, Text)
};

QUENBY_XML_LIST(TXMLEventsType, Event, TXMLEventType)

// One address of a loop: Kind is "Detector", "Module" or "None" (no device there).
class TXMLDeviceType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Kind, Ansi, Text)
  QUENBY_XML_ATTR(Address, Ansi, Text)
  QUENBY_XML_ATTR(Model, Ansi, Text)
  QUENBY_XML_ATTR(DeviceType, Ansi, Text)
  QUENBY_XML_ATTR(SerialNumber, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
  QUENBY_XML_ATTR(Sensitivity, Ansi, Text)
  QUENBY_XML_ATTR(AltSensitivity, Ansi, Text)
  QUENBY_XML_ATTR(PreAlarm, Ansi, Text)
  QUENBY_XML_ATTR(AltPreAlarm, Ansi, Text)
  QUENBY_XML_ATTR(Verification, Ansi, Text)
  QUENBY_XML_ATTR(AltVerification, Ansi, Text)
  QUENBY_XML_ATTR(BaseType, Ansi, Text)
  QUENBY_XML_ATTR(Operation, Ansi, Text)
  QUENBY_XML_ATTR(AltOperation, Ansi, Text)
  QUENBY_XML_ATTR(FollowOption, Ansi, Text)
  QUENBY_XML_ATTR(Latched, Ansi, Text)
  QUENBY_XML_ATTR(Coder1, Ansi, Text)
  QUENBY_XML_ATTR(Coder2, Ansi, Text)
  QUENBY_XML_ATTR(Coder3, Ansi, Text)
  QUENBY_XML_ATTR(Coder4, Ansi, Text)
  QUENBY_XML_ATTR(CorrelationIN1, Ansi, Text | EvenLength)
  QUENBY_XML_ATTR(CorrelationIN2, Ansi, Text | EvenLength)
  QUENBY_XML_ATTR(CorrelationOUT, Ansi, Text | EvenLength)
  QUENBY_XML_ATTR(TroubleCorrelation, Ansi, Text)
  QUENBY_XML_ATTR(PreAlarmCorrelation, Ansi, Text)
  QUENBY_XML_ATTR(Zone, Ansi, Text)
  QUENBY_XML_ATTR(SecZone, Ansi, Text)
  QUENBY_XML_ATTR(UserKey, Ansi, Text)
  QUENBY_XML_ATTR(UserKeyType, Ansi, Text)
  QUENBY_XML_ATTR(UserKeyFunction, Ansi, Text)
  QUENBY_XML_CHILD(Events, TXMLEventsType)
  QUENBY_XML_ATTR(Follow_CO, Ansi, Text)
};

QUENBY_XML_LIST(TXMLDevicesType, Device, TXMLDeviceType)

// One loop with one Device per address of the panel model.
class TXMLLoopType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Num, Ansi, Value)
  QUENBY_XML_ATTR(Mapping, Ansi, Text)
  QUENBY_XML_ATTR(LoopClass, Ansi, Text)
  QUENBY_XML_CHILD(Devices, TXMLDevicesType)
  QUENBY_XML_ATTR(FastGroupRange, Ansi, Text)
};

QUENBY_XML_LIST(TXMLLoopsType, Loop, TXMLLoopType)

// Opens a loops document; its root must be Loops.
TXMLLoopsType LoadLoops(const QString& fileName);

}  // namespace loopsdoc
