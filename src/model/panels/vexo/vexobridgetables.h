#pragma once

// The key tables of the addressable panel's bridges: for each group of settings, the names
// its property objects relay and the attribute of the group's element each stands for.

#include "model/panels/base/panelbridge.h"

namespace vexobridge {

// Attributes of the root element (the PANEL object).
extern const TBridgeTable kPanel;
// The Contact element, and the Comment element's one attribute.
extern const TBridgeTable kContact;
extern const TBridgeTable kComment;
// The Dialer element (TELCO_DIALER) and the Modem element: one list of names, each element
// taking only its own.
extern const TBridgeTable kDialer;
extern const TBridgeTable kModem;
// An Account item of the Dialer element.
extern const TBridgeTable kAccount;
// The IPDialer and IPAccount children of an IPSetting item.
extern const TBridgeTable kIPDialer;
extern const TBridgeTable kIPAccount;
extern const TBridgeTable kTCPIP;
extern const TBridgeTable kComPort;
extern const TBridgeTable kPrinter;
extern const TBridgeTable kAnnunciator;
// A Loop item of the Devices element.
extern const TBridgeTable kLoop;
extern const TBridgeTable kNACZone;
// A SystemEvent item.
extern const TBridgeTable kEvent;
// The OffPremisesDefault element: its relation settings are fixed, whatever is written.
extern const TBridgeTable kOffPremisesDefault;

// A Zone item of the panel document; its name has a table of its own, since it lives in the
// extension document when one is bound.
extern const TBridgeTable kZone;
extern const TBridgeTable kZoneName;
// A Correlation item of the panel document; its name likewise.
extern const TBridgeTable kCorrelation;
extern const TBridgeTable kCorrelationName;
extern const TBridgeTable kUserKey;
// An Event item of a notification list.
extern const TBridgeTable kNotification;

// A Detector or Module item of a loop: what both kinds store, and the sensor settings only a
// detector stores.
extern const TBridgeTable kDevice;
extern const TBridgeTable kDetectorOnly;

// The attribute of a detector's (or module's) element that the device property relayed as
// `name` is read from, where the panel's read is that attribute's stored text alone, converted
// as its key says, and changes nothing: two elements storing one text there read one text.
// `attribute` is nullptr for a name read any other way (following another attribute or the
// model, a default written back, an empty text read as zero) and for a name the element lacks.
struct TStoredDeviceRead {
  const char* attribute = nullptr;
  bool refusesNonNumbers = false;  // the read fails on a stored text that is no number
  // An empty stored text reads as the empty text, which leaves the property's value as it was.
  bool emptyReadsEmpty = false;
  // The read answers the stored text itself: no prefix put back, no fix-up.
  bool readsStoredText = false;
  // The read answers the stored text with this put in front and no fix-up; nullptr otherwise.
  const char* prefix = nullptr;
};
TStoredDeviceRead DeviceAttributeReadAsStored(bool detector, const QString& name);
// The attribute the device property relayed as `name` is read from as its raw text, an empty
// text read as "0" (the addresses a file may leave empty); nullptr for any other name.
const char* DeviceAttributeReadZeroIfEmpty(bool detector, const QString& name);

}  // namespace vexobridge
