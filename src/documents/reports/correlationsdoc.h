#pragma once

#include <QString>

#include "documents/xml/xmlelement.h"
#include "documents/xml/xmllist.h"

// The correlations work document (".COR") that the panel configuration report fills with
// every correlation group of an addressable panel and the devices, zones, NACs and system
// events that belong to it, and then reads back through its transformation. Every attribute
// is 8-bit text read as stored; numbers are decimal text.
namespace correlationsdoc {

class TXMLDetectorType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Loop, Ansi, Text)
  QUENBY_XML_ATTR(Address, Ansi, Text)
  QUENBY_XML_ATTR(DeviceType, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
  QUENBY_XML_ATTR(Model, Ansi, Text)
};

class TXMLModuleType : public TXMLDetectorType {
 public:
  using TXMLDetectorType::TXMLDetectorType;
};

class TXMLZoneType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(ZoneName, Ansi, Text)
  QUENBY_XML_ATTR(ZoneType, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
};

class TXMLNACZoneType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(NacType, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
};

class TXMLSystemEventType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ID, Ansi, Text)
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(Description, Ansi, Text)
};

QUENBY_XML_LIST(TXMLDetectorsType, Detector, TXMLDetectorType)

QUENBY_XML_LIST(TXMLModulesType, Module, TXMLModuleType)

QUENBY_XML_LIST(TXMLZonesType, Zone, TXMLZoneType)

QUENBY_XML_LIST(TXMLNACZonesType, NACZone, TXMLNACZoneType)

QUENBY_XML_LIST(TXMLSystemEventsType, SystemEvent, TXMLSystemEventType)

// The inputs ("Input") or the outputs ("Output") of a group. A member list is created on
// its first access, so the lists stand in the order they were first reached.
class TXMLMembersType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(MemberType, Ansi, Text)
  QUENBY_XML_CHILD(Detectors, TXMLDetectorsType)
  QUENBY_XML_CHILD(Modules, TXMLModulesType)
  QUENBY_XML_CHILD(Zones, TXMLZonesType)
  QUENBY_XML_CHILD(NACZones, TXMLNACZonesType)
  QUENBY_XML_CHILD(SystemEvents, TXMLSystemEventsType)
};

// One correlation group: group n is item n - 1 of the root. Its first Members item holds
// the inputs, its second the outputs.
class TXMLCorrelationType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(Description, Ansi, Text)
  QUENBY_XML_ATTR(ActivationCount, Ansi, Text)
  QUENBY_XML_ATTR(Delay, Ansi, Text)
  QUENBY_XML_ATTR(InSuiteSignalSilence, Ansi, Text)
  QUENBY_XML_ITEMS(Members, TXMLMembersType)
};

QUENBY_XML_LIST(TXMLCorrelationsType, Correlation, TXMLCorrelationType)

// Opens a correlations document; its root must be Correlations.
TXMLCorrelationsType LoadCorrelations(const QString& fileName);

}  // namespace correlationsdoc
