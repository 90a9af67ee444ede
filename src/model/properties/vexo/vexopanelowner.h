#pragma once

// What the property objects ask of their owner, the addressable panel object, beyond the
// property relay: the panel's settings, correlation groups, user keys and loops. The panel
// object is the QObject parent of its property objects and implements this interface.

#include "model/properties/propbase.h"
#include "model/properties/storedvalues.h"

class TPropDevice;
class TPropUserKey;
class TPropVexoCorrelation;
class TPropVexoLoop;
class TPropVexoPanel;

// A device property's text as the panel stores it, where the device's read of the property takes
// that text alone and puts no more than `prefix` in front of it.
struct TStoredDeviceText {
  const char* text = nullptr;  // nullptr: the read is anything else, or nothing is stored
  const char* prefix = "";
};

class TVexoPanelOwner : public TPropOwner {
 public:
  // The number of correlation groups a user sees: 199. The panel holds one group object more;
  // GetCorrelation(199) is that hidden group (every latched output).
  virtual int GetNumCorrelation() = 0;
  // The group object at 0-based Idx (0..GetNumCorrelation()).
  virtual TPropVexoCorrelation* GetCorrelation(int Idx) = 0;
  // The number of user keys of the panel: 2.
  virtual int GetNumUserKey() = 0;
  // The user-key object at 0-based Idx.
  virtual TPropUserKey* GetUserKey(int Idx) = 0;
  // The loop object of 1-based aLoop; a loop the panel does not have raises an error.
  // Devices of loops 2 to 4 read loop 2's Fast_Group_Range.
  virtual TPropVexoLoop* GetPropLoop(int aLoop) = 0;
  // The panel settings object (its Database_Version decides the device record rules).
  virtual TPropVexoPanel* PropPanel() = 0;
  // The stored text the device's read of the property relayed as `relay` takes, where the
  // device reads its properties from this panel's document. No text where it reads them from
  // elsewhere, where the read takes anything else (another attribute, a default, a fix-up, a
  // conversion) and where nothing is stored. Asking reads nothing and changes nothing.
  virtual TStoredDeviceText StoredDeviceText(TPropDevice& device, const QString& relay) {
    (void)device;
    (void)relay;
    return {};
  }
  // The element the device reads its properties from in this panel's document; nullptr where it
  // reads them from elsewhere. And where a device of that kind reads the property relayed as
  // `relay` from one of its element's attributes alone (TStoredElementReads).
  virtual const XmlElement* StoredDeviceElement(TPropDevice& device) {
    (void)device;
    return nullptr;
  }
  virtual TStoredValueAttribute StoredDeviceAttribute(bool detector, const QString& relay) {
    (void)detector;
    (void)relay;
    return {};
  }
};
