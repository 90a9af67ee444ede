// The bridges of the addressable panel's groups. The groups' key tables come with the
// bridges themselves; until then no key is known: a read answers "" (the property object
// keeps its own value) and a write answers false and changes nothing.

#include "model/panels/vexo/vexopanel.h"

#define QUENBY_NO_KEYS_SET(Name, ...) \
  bool TVexoPanel::Name(__VA_ARGS__) { return false; }
#define QUENBY_NO_KEYS_GET(Name, ...) \
  QString TVexoPanel::Name(__VA_ARGS__) { return {}; }

using Sender = TPropBase*;
using Text = const QString&;

QUENBY_NO_KEYS_SET(SetPanel, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetPanelContact, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetDialer, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetAccount, int, Text, Text)
QUENBY_NO_KEYS_SET(SetNACZone, int, Text, Text)
QUENBY_NO_KEYS_SET(SetLCD, int, Text, Text)
QUENBY_NO_KEYS_GET(GetPanel, Sender, Text)
QUENBY_NO_KEYS_GET(GetPanelContact, Sender, Text)
QUENBY_NO_KEYS_GET(GetDialerConfig, Sender, Text)
QUENBY_NO_KEYS_GET(GetDialer, Sender, Text)
QUENBY_NO_KEYS_GET(GetAccount, int, Text)
QUENBY_NO_KEYS_GET(GetNACZone, int, Text)
QUENBY_NO_KEYS_GET(GetLCD, int, Text)

QUENBY_NO_KEYS_SET(SetEvent, int, Text, Text)
QUENBY_NO_KEYS_SET(SetZone, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetZoneNotification, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetCorrelationNotification, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetNACNotification, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetAnnunciator, int, Text, Text)
QUENBY_NO_KEYS_SET(SetTCPIP, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetComPort, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetPrinter, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetLoop, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetOffPremiseDefaults, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetOffPremiseDefaultsNotification, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetCUDialer, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetCorrelationData, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetUserKeyData, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetSystemEventNotification, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetIPDialer, int, Sender, Text, Text)
QUENBY_NO_KEYS_SET(SetIPAccount, int, Sender, Text, Text)
QUENBY_NO_KEYS_GET(GetEvent, int, Text)
QUENBY_NO_KEYS_GET(GetZone, Sender, Text)
QUENBY_NO_KEYS_GET(GetZoneNotification, Sender, Text)
QUENBY_NO_KEYS_GET(GetCorrelationNotification, Sender, Text)
QUENBY_NO_KEYS_GET(GetNACNotification, Sender, Text)
QUENBY_NO_KEYS_GET(GetAnnunciator, int, Text)
QUENBY_NO_KEYS_GET(GetTCPIP, Sender, Text)
QUENBY_NO_KEYS_GET(GetComPort, Sender, Text)
QUENBY_NO_KEYS_GET(GetPrinter, Sender, Text)
QUENBY_NO_KEYS_GET(GetLoop, Sender, Text)
QUENBY_NO_KEYS_GET(GetOffPremiseDefaults, Sender, Text)
QUENBY_NO_KEYS_GET(GetOffPremiseDefaultsNotification, Sender, Text)
QUENBY_NO_KEYS_GET(GetCUDialer, Sender, Text)
QUENBY_NO_KEYS_GET(GetCorrelationData, Sender, Text)
QUENBY_NO_KEYS_GET(GetUserKeyData, Sender, Text)
QUENBY_NO_KEYS_GET(GetSystemEventNotification, Sender, Text)
QUENBY_NO_KEYS_GET(GetIPDialer, int, Sender, Text)
QUENBY_NO_KEYS_GET(GetIPAccount, int, Sender, Text)

// The device objects are built from the document by the device storage, which comes with
// its bridges; until then the loops stay empty.
void TVexoPanel::LoadDevicesFromStorage() {}
