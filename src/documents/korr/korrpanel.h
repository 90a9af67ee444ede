#pragma once

#include <QString>

#include "documents/conventional/convelements.h"
#include "documents/xml/xmlelement.h"

// The configuration document of a Korr panel (Korr302, Korr502, Korr1004; the new-panel
// templates of the other three-, five- and ten-zone conventional models share it), root
// "Panel". Every attribute is 8-bit text read as stored (a missing one reads "" and is
// added, empty); every item is addressed by its position.
//
// The Brell panel document has the same root tag and opens through this binding without
// error, its Korr-only attributes reading "": the caller tells the two apart by the panel
// type recorded in the project.
namespace korrdoc {

using convdoc::TXMLAccountsType;
using convdoc::TXMLAccountType;
using convdoc::TXMLAdvancedConfigurationType;
using convdoc::TXMLCommentType;
using convdoc::TXMLContactType;
using convdoc::TXMLNACZonesType;
using convdoc::TXMLNACZoneType;
using convdoc::TXMLPeripheralsType;

// The panel's dialer. SelfCheckDelay holds a test frequency name or the numeric test
// frequency; AC_Fail_Delay a delay name or a number of hours.
class TXMLDialerType : public convdoc::KorrDialerAttributes {
 public:
  using KorrDialerAttributes::KorrDialerAttributes;
  QUENBY_XML_CHILD(AdvancedConfiguration, TXMLAdvancedConfigurationType)
  QUENBY_XML_CHILD(Accounts, TXMLAccountsType)
};

// An initiating-device circuit, with the relay and coder settings of this family.
class TXMLIDCZoneType : public convdoc::IDCZoneAttributes {
 public:
  using IDCZoneAttributes::IDCZoneAttributes;
  QUENBY_XML_ATTR(MatrixRRMRelay, Ansi, Text)
  QUENBY_XML_ATTR(NonLatching, Ansi, Text)
  QUENBY_XML_ATTR(ServiceDetectorEnable, Ansi, Text)
  QUENBY_XML_ATTR(Coder1, Ansi, Text)
  QUENBY_XML_ATTR(Coder2, Ansi, Text)
  QUENBY_XML_ATTR(Coder3, Ansi, Text)
  QUENBY_XML_ATTR(Coder4, Ansi, Text)
};

QUENBY_XML_LIST(TXMLIDCZonesType, IDCZone, TXMLIDCZoneType)

using TXMLSystemEventType = convdoc::TXMLActRestoreSystemEventType;
using TXMLIDCEventType = convdoc::TXMLActRestoreEventType;
using TXMLNACEventType = convdoc::TXMLActRestoreEventType;
QUENBY_XML_LIST(TXMLSystemType, SystemEvent, TXMLSystemEventType)
QUENBY_XML_LIST(TXMLIDCType, IDCEvent, TXMLIDCEventType)
// Unlike the Brell document's, a list of NAC events.
QUENBY_XML_LIST(TXMLNACType, NACEvent, TXMLNACEventType)

using TXMLEventsType = convdoc::EventLists<TXMLSystemType, TXMLIDCType, TXMLNACType>;

// The root: what both families hold, then the panel settings of this family.
class TXMLPanelType : public convdoc::PanelRoot<TXMLDialerType, TXMLIDCZonesType, TXMLEventsType> {
 public:
  using PanelRoot::PanelRoot;
  QUENBY_XML_ATTR(ACFailDelay, Ansi, Text)
  QUENBY_XML_ATTR(PanelOperatingMode, Ansi, Text)
  QUENBY_XML_ATTR(EnablePasscode, Ansi, Text)
  QUENBY_XML_ATTR(AutoNACSilence, Ansi, Text)
  QUENBY_XML_ATTR(RRMCommonMode, Ansi, Text)
  QUENBY_XML_ATTR(WaterFlowDelay, Ansi, Text)
  QUENBY_XML_ATTR(DisableLockOut, Ansi, Text)
};

// Opens a Korr panel document; its root must be Panel.
TXMLPanelType LoadKorrPanel(const QString& fileName);

}  // namespace korrdoc
