/*
 * Provides in-memory devices and a factory so catalogue code can run without the real device
 * classes. A fake joins the property base and the device interface in one object, and PropObject()
 * hands back that same object, so tests can cast from the interface to the fake. Published
 * properties hold what the catalogue shows, hides or offers, while derived numbers land in plain
 * "...Value" fields that tests read directly. The factory picks the detector or module fake from a
 * flag.
 */
#pragma once

#include <QObject>

#include "model/properties/propbase.h"
#include "model/properties/vexo/cataloguedevice.h"

// Small stand-ins for the addressable device objects: the published properties the catalogue
// shows, hides and sets, and plain fields for the values it derives.
class FakeDevice : public TPropBase, public TCatalogueDevice {
 public:
  using TPropBase::TPropBase;
  // clang-format off
  QUENBY_PROPERTIES(FakeDevice, TPropBase,
      (TDeviceModel, Model),
      (TDeviceTypes, Device_Type),
      (int, Device_Address),
      (QString, Serial_Number),
      (TDeviceTypes, Operation),
      (TNoYes, AltOperation))
  // clang-format on

  TPropBase& PropObject() override { return *this; }

// The override ties each setter to one declared in the interface. The value is zero or false until
// the catalogue or a test sets it.
#define FAKE_DEVICE_VALUE(Type, Name) \
  Type Name##Value{};                 \
  void set##Name(Type value) override { Name##Value = value; }
// Adds a getter, for values the interface also reads back.
#define FAKE_DEVICE_READ_VALUE(Type, Name) \
  FAKE_DEVICE_VALUE(Type, Name)            \
  Type Name() override { return Name##Value; }
  FAKE_DEVICE_READ_VALUE(int, ModelID)
  FAKE_DEVICE_READ_VALUE(int, PanelModelID)
  FAKE_DEVICE_READ_VALUE(int, DevTypeListID)
  FAKE_DEVICE_READ_VALUE(int, NumberAddresses)
  FAKE_DEVICE_READ_VALUE(int, Start_Address)
  FAKE_DEVICE_VALUE(int, DependentAddress)
  FAKE_DEVICE_VALUE(int, Family_Type)
  FAKE_DEVICE_VALUE(int, Hardware_Type)
  FAKE_DEVICE_VALUE(int, Personality)
  FAKE_DEVICE_VALUE(int, Input_Type)
  FAKE_DEVICE_VALUE(int, Input_2_Type)
  FAKE_DEVICE_VALUE(int, Input_3_Type)
  FAKE_DEVICE_VALUE(int, Trouble_Type)
  FAKE_DEVICE_VALUE(int, Mod_Timers)
  FAKE_DEVICE_VALUE(int, Alt_Personality)
  FAKE_DEVICE_VALUE(int, Alt_Input_Type)
  FAKE_DEVICE_VALUE(int, Alt_Input_3_Type)
  FAKE_DEVICE_VALUE(bool, IsInput)
  FAKE_DEVICE_VALUE(bool, IsOutput)
#undef FAKE_DEVICE_READ_VALUE
#undef FAKE_DEVICE_VALUE
  int Parent_AddressValue = 0;
  // It has no setter, so a test that needs a parent address writes the field.
  int Parent_Address() override { return Parent_AddressValue; }
};

class FakeDetector : public FakeDevice {
 public:
  using FakeDevice::FakeDevice;
  // clang-format off
  QUENBY_PROPERTIES(FakeDetector, FakeDevice,
      (TDroskSensitivity, Sensitivity),
      (TDroskSensitivity, Alt_Sensitivity),
      (TDroskPreAlarm, Pre_Alarm),
      (TDroskPreAlarm, Alt_Pre_Alarm),
      (TNoYes, Verification),
      (TNoYes, Alt_Verification),
      (TDroskBaseType, Base))
  // clang-format on
  bool IsDetector() const override { return true; }
};

class FakeModule : public FakeDevice {
 public:
  using FakeDevice::FakeDevice;
  // clang-format off
  QUENBY_PROPERTIES(FakeModule, FakeDevice,
      (TNoYes, Verification),
      (TNoYes, Alt_Verification))
  // clang-format on
  bool IsDetector() const override { return false; }
};

class FakeDeviceFactory : public TCatalogueDeviceFactory {
 public:
  // The flag must agree with the IsDetector() of the class built. The new device belongs to the
  // owner given; with a null owner the caller must delete it.
  TCatalogueDevice* CreateDevice(bool detector, QObject* owner) override {
    ++created;
    if (detector) return new FakeDetector(owner);
    return new FakeModule(owner);
  }
  int created = 0;
};
