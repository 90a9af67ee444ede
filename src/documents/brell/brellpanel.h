#pragma once

#include <QString>

#include "documents/conventional/convelements.h"
#include "documents/xml/xmlelement.h"

// The configuration document of a panel of the Brell family (Brell302, Brell502,
// Brell1004), root "Panel". It holds the panel's built-in dialer and an attached dialer of
// the Korr kind side by side, each with its own accounts and event codes; Dialer_Model says
// which one the panel uses. Every attribute is 8-bit text read as stored (a missing one
// reads "" and is added, empty); every item is addressed by its position.
//
// The Korr panel document has the same root tag: which binding opens a panel file follows
// from the panel type recorded in the project, never from the file.
namespace brelldoc {

using convdoc::TXMLAccountsType;
using convdoc::TXMLAccountType;
using convdoc::TXMLAdvancedConfigurationType;
using convdoc::TXMLCommentType;
using convdoc::TXMLContactType;
using convdoc::TXMLNACZonesType;
using convdoc::TXMLNACZoneType;
using convdoc::TXMLPeripheralsType;

// The built-in dialer.
class TXMLDialerType : public convdoc::DialerAttributes {
 public:
  using DialerAttributes::DialerAttributes;
  QUENBY_XML_CHILD(AdvancedConfiguration, TXMLAdvancedConfigurationType)
  QUENBY_XML_CHILD(Accounts, TXMLAccountsType)
};

class TXMLKorrAdvancedConfigurationType : public TXMLAdvancedConfigurationType {
 public:
  using TXMLAdvancedConfigurationType::TXMLAdvancedConfigurationType;
};

class TXMLKorrAccountType : public TXMLAccountType {
 public:
  using TXMLAccountType::TXMLAccountType;
};

QUENBY_XML_LIST(TXMLKorrAccountsType, KorrAccount, TXMLKorrAccountType)

// The attached dialer of the Korr kind. Its AC_Fail_Delay holds a number of hours, or the
// panel's AC-fail delay when the panel reports through it; its SelfCheckDelay likewise a
// test frequency name or number.
class TXMLKorrDialerType : public convdoc::KorrDialerAttributes {
 public:
  using KorrDialerAttributes::KorrDialerAttributes;
  QUENBY_XML_CHILD(KorrAdvancedConfiguration, TXMLKorrAdvancedConfigurationType)
  QUENBY_XML_CHILD(KorrAccounts, TXMLKorrAccountsType)
};

class TXMLIDCZoneType : public convdoc::IDCZoneAttributes {
 public:
  using IDCZoneAttributes::IDCZoneAttributes;
};

QUENBY_XML_LIST(TXMLIDCZonesType, IDCZone, TXMLIDCZoneType)

// An event of the built-in dialer: its Contact ID code and one 4/2 code pair.
class TXMLIDCEventType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(CID, Ansi, Text)
  QUENBY_XML_ATTR(Event_Digit_1, Ansi, Text)
  QUENBY_XML_ATTR(Event_Digit_2, Ansi, Text)
};

class TXMLNACEventType : public TXMLIDCEventType {
 public:
  using TXMLIDCEventType::TXMLIDCEventType;
};

// A system event of the built-in dialer also names the account it is reported to.
class TXMLSystemEventType : public TXMLIDCEventType {
 public:
  using TXMLIDCEventType::TXMLIDCEventType;
  QUENBY_XML_ATTR(Dialer, Ansi, Text)
};

QUENBY_XML_LIST(TXMLSystemType, SystemEvent, TXMLSystemEventType)
QUENBY_XML_LIST(TXMLIDCType, IDCEvent, TXMLIDCEventType)

// Not a list: the built-in dialer has one NAC event, the first NACEvent child. Further
// NACEvent elements stay in the document, out of reach.
class TXMLNACType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(NACEvent, TXMLNACEventType)
};

// The first digit of the 4/2 restore code of each event class of the built-in dialer.
class TXMLRestoreType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(NAC_Restore_Code, Ansi, Text)
  QUENBY_XML_ATTR(IDC_Restore_Code, Ansi, Text)
  QUENBY_XML_ATTR(System_Restore_Code, Ansi, Text)
};

// The events of the attached dialer carry separate activation and restore codes.
using TXMLKorrSystemEventType = convdoc::TXMLActRestoreSystemEventType;
using TXMLKorrIDCEventType = convdoc::TXMLActRestoreEventType;
using TXMLKorrNACEventType = convdoc::TXMLActRestoreEventType;
QUENBY_XML_LIST(TXMLKorrSystemType, KorrSystemEvent, TXMLKorrSystemEventType)
QUENBY_XML_LIST(TXMLKorrIDCType, KorrIDCEvent, TXMLKorrIDCEventType)
QUENBY_XML_LIST(TXMLKorrNACType, KorrNACEvent, TXMLKorrNACEventType)

// The built-in dialer's events and restore codes, then the attached dialer's events.
class TXMLEventsType : public convdoc::EventLists<TXMLSystemType, TXMLIDCType, TXMLNACType> {
 public:
  using EventLists::EventLists;
  QUENBY_XML_CHILD(Restore, TXMLRestoreType)
  QUENBY_XML_CHILD(KorrSystem, TXMLKorrSystemType)
  QUENBY_XML_CHILD(KorrIDC, TXMLKorrIDCType)
  QUENBY_XML_CHILD(KorrNAC, TXMLKorrNACType)
};

// The root: what both families hold, the dialer the panel reports through, and both dialers.
class TXMLPanelType : public convdoc::PanelRoot<TXMLDialerType, TXMLIDCZonesType, TXMLEventsType> {
 public:
  using PanelRoot::PanelRoot;
  QUENBY_XML_ATTR(Dialer_Model, Ansi, Text)
  QUENBY_XML_CHILD(KorrDialer, TXMLKorrDialerType)
};

// Opens a Brell panel document; its root must be Panel. There is no new function: a new
// panel's document is written from its model's template text and then opened.
TXMLPanelType LoadConvPanel(const QString& fileName);

// The complete text of a new document of each model. The creation moment is read from the
// clock for StartDate and again for LastModified; the default access code is enciphered by
// a call of its own for AccessCode and for OldAccessCode. The Brell502 text keeps the blank
// its StartDate has always ended in.
QString NewBrell302PanelDocument();
QString NewBrell502PanelDocument();
QString NewBrell1004PanelDocument();

}  // namespace brelldoc
