#pragma once

#include <QObject>

#include "model/properties/deviceenums.h"

class TPropBase;

// What the device catalogue needs of an addressable device (a detector or a module): the
// property object itself, for its visibility operations, value texts and values by name, and
// the typed values the catalogue reads and sets. The device property objects implement it;
// their published and public values of these names and types are the ones meant.
class TCatalogueDevice {
 public:
  virtual ~TCatalogueDevice() = default;

  virtual TPropBase& PropObject() = 0;
  // A detector (sensor); otherwise a module.
  virtual bool IsDetector() const = 0;

  virtual TDeviceModel Model() = 0;
  virtual void setModel(TDeviceModel value) = 0;
  virtual TDeviceTypes Device_Type() = 0;
  virtual void setDevice_Type(TDeviceTypes value) = 0;
  virtual void setOperation(TDeviceTypes value) = 0;
  virtual int Device_Address() = 0;
  virtual void setDevice_Address(int value) = 0;

  virtual int ModelID() = 0;
  virtual void setModelID(int value) = 0;
  virtual int PanelModelID() = 0;
  virtual void setPanelModelID(int value) = 0;
  virtual int DevTypeListID() = 0;
  virtual void setDevTypeListID(int value) = 0;
  virtual void setDependentAddress(int value) = 0;
  virtual int NumberAddresses() = 0;
  virtual void setNumberAddresses(int value) = 0;
  virtual int Start_Address() = 0;
  virtual void setStart_Address(int value) = 0;
  virtual int Parent_Address() = 0;
  virtual void setFamily_Type(int value) = 0;
  virtual void setHardware_Type(int value) = 0;
  virtual void setPersonality(int value) = 0;
  virtual void setInput_Type(int value) = 0;
  virtual void setInput_2_Type(int value) = 0;
  virtual void setInput_3_Type(int value) = 0;
  virtual void setTrouble_Type(int value) = 0;
  virtual void setMod_Timers(int value) = 0;
  virtual void setAlt_Personality(int value) = 0;
  virtual void setAlt_Input_Type(int value) = 0;
  virtual void setAlt_Input_3_Type(int value) = 0;
  virtual void setIsInput(bool value) = 0;
  virtual void setIsOutput(bool value) = 0;

  // What the catalogue's settings of a device are chosen by.
  struct TKeys {
    TDeviceModel model;
    TDeviceTypes deviceType;
    int panelModel;
  };
  // Model(), Device_Type() and PanelModelID(), read in this order, with what each read does.
  virtual TKeys ReadKeys() { return {Model(), Device_Type(), PanelModelID()}; }
};

// Makes the device objects the catalogue creates: its default devices (without owner, owned
// by the catalogue) and the linked modules of multi-address devices (owned by `owner`).
class TCatalogueDeviceFactory {
 public:
  virtual ~TCatalogueDeviceFactory() = default;
  virtual TCatalogueDevice* CreateDevice(bool detector, QObject* owner) = 0;
};
