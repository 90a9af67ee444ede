/*
 * Provides tables of the attributes of a stored detector and a stored module, each row joining a
 * name to pointers to its getter and setter. The lists are macros that apply another macro to each
 * entry, so one entry yields all three parts and compiles only if the device class has both
 * methods. Tests walk the tables to write and to compare, so the order of the entries is part of
 * the expected result.
 */
#pragma once

#include <vector>

#include "documents/vexo/devices.h"

// Every attribute of a stored detector and module, in the order in which a new device is
// written, with its getter and setter.
// clang-format off
#define DETECTOR_ATTRIBUTES(X) \
  X(Address) X(CorrelationIN1) X(CorrelationIN2) X(CorrelationOUT) X(TroubleCorrelation) \
  X(PreAlarmCorrelation) X(Zone) X(SecZone) X(Model) X(DeviceType) X(SerialNumber) \
  X(MessageLine1) X(MessageLine2) X(Sensitivity) X(AltSensitivity) X(PreAlarm) X(AltPreAlarm) \
  X(Verification) X(AltVerification) X(BaseType) X(FollowOption) X(Latched) X(DevTypeListID) \
  X(DependentAddress) X(NumberAddresses) X(PanelModelID) X(ModelID) X(IsInput) X(IsOutput) \
  X(FamilyType) X(HardwareType) X(Personality) X(InputType) X(TroubleType) X(Input2Type) \
  X(AltInputType) X(AltPersonality) X(AltInput3Type) X(Input3Type) X(ModTimers) X(Mapped) \
  X(Verified) X(NodeType) X(Balanced) X(EOLAnchor) X(NextAddr) X(level) X(MLinkId) X(CardAddr) \
  X(ProductionDate) X(MaintenanceDate) X(Dirty) X(CoLifeTime) X(Communicating) X(Programmed) \
  X(InternalTroubleBits) X(StateBits) X(ShortAddress) X(ParentAddress) X(ChildAddress) \
  X(StartAddress) X(Group) X(UserKey) X(UserKeyType) X(UserKeyFunction) X(MappingMessageCounter) \
  X(ResponseCurrent) X(DailyRetries) X(HourlyRetries) X(Coder1) X(Coder2) X(Coder3) X(Coder4) \
  X(BytePool) X(Operation) X(AltOperation) X(Follow_CO)

// Not simply a shorter detector list: the eight entries from Sensitivity to Follow_CO that only
// detectors have are left out, and AltOperation and Operation stand before Input3Type here instead
// of near the end.
#define MODULE_ATTRIBUTES(X) \
  X(Address) X(CorrelationIN1) X(CorrelationIN2) X(CorrelationOUT) X(TroubleCorrelation) \
  X(PreAlarmCorrelation) X(Zone) X(SecZone) X(Model) X(DeviceType) X(SerialNumber) \
  X(MessageLine1) X(MessageLine2) X(Verification) X(AltVerification) X(DevTypeListID) \
  X(DependentAddress) X(NumberAddresses) X(PanelModelID) X(ModelID) X(IsInput) X(IsOutput) \
  X(FamilyType) X(HardwareType) X(Personality) X(InputType) X(TroubleType) X(Input2Type) \
  X(AltInputType) X(AltPersonality) X(AltInput3Type) X(AltOperation) X(Operation) X(Input3Type) \
  X(ModTimers) X(Mapped) X(Verified) X(NodeType) X(Balanced) X(EOLAnchor) X(NextAddr) X(level) \
  X(MLinkId) X(CardAddr) X(ProductionDate) X(MaintenanceDate) X(Dirty) X(CoLifeTime) \
  X(Communicating) X(Programmed) X(InternalTroubleBits) X(StateBits) X(ShortAddress) \
  X(ParentAddress) X(ChildAddress) X(StartAddress) X(Group) X(UserKey) X(UserKeyType) \
  X(UserKeyFunction) X(MappingMessageCounter) X(ResponseCurrent) X(DailyRetries) \
  X(HourlyRetries) X(Coder1) X(Coder2) X(Coder3) X(Coder4) X(BytePool)
// clang-format on

template <class Device>
struct DeviceAttribute {
  // Points to a string literal made by the row macro, so it stays valid for the whole run.
  const char* name;
  QString (Device::*get)() const;
  // A const method, so it can be called on a const device: setting changes the document, not the
  // element object.
  void (Device::*set)(const QString&) const;
};

// For Address this gives "Address", Get_Address and Set_Address. The comma at the end lets the
// rows follow one another inside the braces.
#define DETECTOR_ROW(N) \
  {#N, &vexodoc::TXMLDetectorType::Get_##N, &vexodoc::TXMLDetectorType::Set_##N},
#define MODULE_ROW(N) {#N, &vexodoc::TXMLModuleType::Get_##N, &vexodoc::TXMLModuleType::Set_##N},
inline const std::vector<DeviceAttribute<vexodoc::TXMLDetectorType>>& detectorAttributes() {
  // Built on the first call, so a global in another source file can be initialised from it without
  // depending on the order of initialisation.
  static const std::vector<DeviceAttribute<vexodoc::TXMLDetectorType>> table{
      DETECTOR_ATTRIBUTES(DETECTOR_ROW)};
  return table;
}

inline const std::vector<DeviceAttribute<vexodoc::TXMLModuleType>>& moduleAttributes() {
  static const std::vector<DeviceAttribute<vexodoc::TXMLModuleType>> table{
      MODULE_ATTRIBUTES(MODULE_ROW)};
  return table;
}
