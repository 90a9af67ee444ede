#pragma once

#include "documents/vexo/devices.h"
#include "model/properties/vexo/propdevice.h"

// A module: an input, an output or both. A change of its type moves its correlation
// membership between the input and the output set as the catalogue says the types differ.
class TPropModule : public TPropDevice {
 public:
  explicit TPropModule(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropModule, TPropDevice,
      (TNoYes, Verification),
      (TNoYes, Alt_Verification))
  // clang-format on
  QUENBY_DECLARES_META(TPropModule)

  bool IsModule() const override { return true; }
  void DeviceTypeChanged(TDeviceTypes OldType, TDeviceTypes NewType) override;
  void AcceptActual(TPropDevice* Expected) override;

  // The module element of the panel document, for the owner's bridges.
  vexodoc::TXMLModuleType XMLModule;
};
