#pragma once

#include "documents/vexo/events.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// The attributes that detectors and modules store alike: the catalogue-derived ones from the
// device-type list to the alternate input types, then the state and reporting run.
class DeviceAttributes : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(DevTypeListID, Ansi, Value)
  QUENBY_XML_ATTR(DependentAddress, Ansi, Value)
  QUENBY_XML_ATTR(NumberAddresses, Ansi, Value)
  QUENBY_XML_ATTR(PanelModelID, Ansi, Value)
  QUENBY_XML_ATTR(ModelID, Ansi, Value)
  QUENBY_XML_ATTR(IsInput, Ansi, Text)
  QUENBY_XML_ATTR(IsOutput, Ansi, Text)
  QUENBY_XML_ATTR(FamilyType, Ansi, Value)
  QUENBY_XML_ATTR(HardwareType, Ansi, Value)
  QUENBY_XML_ATTR(Personality, Ansi, Value)
  QUENBY_XML_ATTR(InputType, Ansi, Value)
  QUENBY_XML_ATTR(TroubleType, Ansi, Value)
  QUENBY_XML_ATTR(Input2Type, Ansi, Value)
  QUENBY_XML_ATTR(AltInputType, Ansi, Value)
  QUENBY_XML_ATTR(AltPersonality, Ansi, Value)
  QUENBY_XML_ATTR(AltInput3Type, Ansi, Value)
  QUENBY_XML_ATTR(Input3Type, Ansi, Value)
  QUENBY_XML_ATTR(ModTimers, Ansi, Value)
  QUENBY_XML_ATTR(Mapped, Ansi, Text)
  QUENBY_XML_ATTR(Verified, Ansi, Text)
  QUENBY_XML_ATTR(NodeType, Ansi, Value)
  QUENBY_XML_ATTR(Balanced, Ansi, Text)
  QUENBY_XML_ATTR(EOLAnchor, Ansi, Text)
  QUENBY_XML_ATTR(NextAddr, Ansi, Value)
  QUENBY_XML_ATTR(level, Ansi, Value)
  QUENBY_XML_ATTR(MLinkId, Ansi, Value)
  QUENBY_XML_ATTR(CardAddr, Ansi, Value)
  QUENBY_XML_ATTR(ProductionDate, Ansi, Text)
  QUENBY_XML_ATTR(MaintenanceDate, Ansi, Text)
  QUENBY_XML_ATTR(Dirty, Ansi, Value)
  QUENBY_XML_ATTR(CoLifeTime, Ansi, Text)
  QUENBY_XML_ATTR(Communicating, Ansi, Text)
  QUENBY_XML_ATTR(Programmed, Ansi, Text)
  QUENBY_XML_ATTR(InternalTroubleBits, Ansi, Value)
  QUENBY_XML_ATTR(StateBits, Ansi, Value)
  QUENBY_XML_ATTR(ShortAddress, Ansi, Value)
  QUENBY_XML_ATTR(ParentAddress, Ansi, Value)
  QUENBY_XML_ATTR(ChildAddress, Ansi, Value)
  QUENBY_XML_ATTR(StartAddress, Ansi, Value)
  QUENBY_XML_ATTR(Group, Ansi, Value)
  QUENBY_XML_ATTR(UserKey, Ansi, Value)
  QUENBY_XML_ATTR(UserKeyType, Ansi, Text)
  QUENBY_XML_ATTR(UserKeyFunction, Ansi, Value)
  QUENBY_XML_ATTR(MappingMessageCounter, Ansi, Value)
  QUENBY_XML_ATTR(ResponseCurrent, Ansi, Value)
  QUENBY_XML_ATTR(DailyRetries, Ansi, Value)
  QUENBY_XML_ATTR(HourlyRetries, Ansi, Value)
  QUENBY_XML_ATTR(Coder1, Ansi, Value)
  QUENBY_XML_ATTR(Coder2, Ansi, Value)
  QUENBY_XML_ATTR(Coder3, Ansi, Value)
  QUENBY_XML_ATTR(Coder4, Ansi, Value)
  QUENBY_XML_ATTR(BytePool, Ansi, Guarded)
  QUENBY_XML_CHILD(Events, TXMLEventsType)
};

// A detector on a loop. Its identity is its loop, its kind and its Address; addresses are
// not kept unique, and a look-up takes the first device in document order.
// Enumerated values are stored without their two-letter type prefix; dates are day counts
// since 30 December 1899 written with a decimal point. A correlation set that is missing or
// empty reads as "0" (the empty set) without being written.
class TXMLDetectorType : public DeviceAttributes {
 public:
  using DeviceAttributes::DeviceAttributes;
  QUENBY_XML_ATTR(Address, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationIN1, Ansi, Guarded | Zero)
  QUENBY_XML_ATTR(CorrelationIN2, Ansi, Guarded | Zero)
  QUENBY_XML_ATTR(CorrelationOUT, Ansi, Guarded | Zero)
  QUENBY_XML_ATTR(TroubleCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(PreAlarmCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(Zone, Ansi, Value)
  QUENBY_XML_ATTR(SecZone, Ansi, Value)
  QUENBY_XML_ATTR(Model, Ansi, Text)
  QUENBY_XML_ATTR(DeviceType, Ansi, Text)
  QUENBY_XML_ATTR(SerialNumber, Ansi, Value)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
  QUENBY_XML_ATTR(Sensitivity, Ansi, Text)
  QUENBY_XML_ATTR(AltSensitivity, Ansi, Text)
  QUENBY_XML_ATTR(PreAlarm, Ansi, Text)
  QUENBY_XML_ATTR(AltPreAlarm, Ansi, Text)
  QUENBY_XML_ATTR(Verification, Ansi, Text)
  QUENBY_XML_ATTR(AltVerification, Ansi, Text)
  QUENBY_XML_ATTR(BaseType, Ansi, Text)
  QUENBY_XML_ATTR(FollowOption, Ansi, Defaulting("Follow_Head"))
  QUENBY_XML_ATTR(Latched, Ansi, Defaulting("No"))
  QUENBY_XML_ATTR(Operation, Ansi, Value)
  QUENBY_XML_ATTR(AltOperation, Ansi, Value)
  QUENBY_XML_ATTR(Follow_CO, Ansi, Defaulting("No"))
};

// A module on a loop: the detector's attributes less the sensor settings. Its correlation
// sets are plain value reads: an empty one fails.
class TXMLModuleType : public DeviceAttributes {
 public:
  using DeviceAttributes::DeviceAttributes;
  QUENBY_XML_ATTR(Address, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationIN1, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationIN2, Ansi, Value)
  QUENBY_XML_ATTR(CorrelationOUT, Ansi, Value)
  QUENBY_XML_ATTR(TroubleCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(PreAlarmCorrelation, Ansi, Value)
  QUENBY_XML_ATTR(Zone, Ansi, Value)
  QUENBY_XML_ATTR(SecZone, Ansi, Value)
  QUENBY_XML_ATTR(Model, Ansi, Text)
  QUENBY_XML_ATTR(DeviceType, Ansi, Text)
  QUENBY_XML_ATTR(SerialNumber, Ansi, Value)
  QUENBY_XML_ATTR(MessageLine1, Ansi, Text)
  QUENBY_XML_ATTR(MessageLine2, Ansi, Text)
  QUENBY_XML_ATTR(Verification, Ansi, Text)
  QUENBY_XML_ATTR(AltVerification, Ansi, Text)
  QUENBY_XML_ATTR(AltOperation, Ansi, Value)
  QUENBY_XML_ATTR(Operation, Ansi, Value)
};

class TXMLDetectorsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Detector, TXMLDetectorType)
};

class TXMLModulesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Module, TXMLModuleType)
};

// Loop n is item n - 1 of the loop list.
class TXMLLoopType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Num, Ansi, Value)
  QUENBY_XML_ATTR(Mapping, Ansi, Text)
  QUENBY_XML_ATTR(LoopClass, Ansi, Text)
  QUENBY_XML_ATTR(FastGroupRange, Ansi, Text)
  QUENBY_XML_CHILD(Detectors, TXMLDetectorsType)
  QUENBY_XML_CHILD(Modules, TXMLModulesType)
};

class TXMLLoopsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Loop, TXMLLoopType)
};

class TXMLDevicesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(Loops, TXMLLoopsType)
};

}  // namespace vexodoc
