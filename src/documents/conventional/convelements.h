#pragma once

#include "documents/xml/xmlelement.h"
#include "documents/xml/xmllist.h"

// The elements that the documents of the two conventional panel families (brelldoc and
// korrdoc) store alike. Every attribute is 8-bit text read as stored: the panel classes
// give numbers as decimal text, enumerated settings as value names (some without their
// two-letter type prefix) and moments as day counts; nothing here converts a value.
namespace convdoc {

// The site's contact address.
class TXMLContactType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(Address1, Ansi, Text)
  QUENBY_XML_ATTR(Address2, Ansi, Text)
  QUENBY_XML_ATTR(City, Ansi, Text)
  QUENBY_XML_ATTR(State, Ansi, Text)
  QUENBY_XML_ATTR(PostalCode, Ansi, Text)
  QUENBY_XML_ATTR(Country, Ansi, Text)
  QUENBY_XML_ATTR(Phone, Ansi, Text)
  QUENBY_XML_ATTR(FAX, Ansi, Text)
  QUENBY_XML_ATTR(Email, Ansi, Text)
};

// The panel's free comment, held as an attribute of an element of the same name.
class TXMLCommentType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Comment, Ansi, Text)
};

// The line timing of a dialer.
class TXMLAdvancedConfigurationType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(CallingPartyDisconnect, Ansi, Text)
  QUENBY_XML_ATTR(DialToneTimeOut, Ansi, Text)
  QUENBY_XML_ATTR(LineCut1Duration, Ansi, Text)
  QUENBY_XML_ATTR(LineCut2Duration, Ansi, Text)
};

// One reporting account of a dialer. Account n is item n - 1 of its list, whatever its
// Number says.
class TXMLAccountType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(PrimaryPhone, Ansi, Text)
  QUENBY_XML_ATTR(SecondaryPhone, Ansi, Text)
  QUENBY_XML_ATTR(Format, Ansi, Text)
  QUENBY_XML_ATTR(AccountCode, Ansi, Text)
  QUENBY_XML_ATTR(RetryTime, Ansi, Text)
  QUENBY_XML_ATTR(RetryCount, Ansi, Text)
  QUENBY_XML_ATTR(EventRestore, Ansi, Text)
};

QUENBY_XML_LIST(TXMLAccountsType, Account, TXMLAccountType)

// The settings every conventional dialer has.
class DialerAttributes : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PhoneNumber, Ansi, Text)
  QUENBY_XML_ATTR(CallBackRequired, Ansi, Text)
  QUENBY_XML_ATTR(CallBackPhone, Ansi, Text)
  QUENBY_XML_ATTR(AnswerOnRingNumber, Ansi, Text)
  QUENBY_XML_ATTR(GUID, Ansi, Text)
  QUENBY_XML_ATTR(SelfCheckDelay, Ansi, Text)
  QUENBY_XML_ATTR(SelfCheckTimeOfDay, Ansi, Text)
  QUENBY_XML_ATTR(RingTypeToAnswer, Ansi, Text)
  QUENBY_XML_ATTR(Version, Ansi, Text)
  QUENBY_XML_ATTR(PulseDialing1, Ansi, Text)
  QUENBY_XML_ATTR(PulseDialing2, Ansi, Text)
  QUENBY_XML_ATTR(Mode, Ansi, Text)
  QUENBY_XML_ATTR(SwingerShutdown, Ansi, Text)
  QUENBY_XML_ATTR(AC_Fail_Delay, Ansi, Text)
};

// The settings of a dialer of the Korr kind: those of every dialer, then restore
// reporting, ground fault, blind dialling, test messages and its own daylight-saving rules.
class KorrDialerAttributes : public DialerAttributes {
 public:
  using DialerAttributes::DialerAttributes;
  QUENBY_XML_ATTR(Account1Restore, Ansi, Text)
  QUENBY_XML_ATTR(Account2Restore, Ansi, Text)
  QUENBY_XML_ATTR(GroundFault, Ansi, Text)
  QUENBY_XML_ATTR(BlindCallDial, Ansi, Text)
  QUENBY_XML_ATTR(TestMessageFrequency, Ansi, Text)
  QUENBY_XML_ATTR(DSTAdjustment, Ansi, Text)
  QUENBY_XML_ATTR(DSTStartMonth, Ansi, Text)
  QUENBY_XML_ATTR(DSTEndMonth, Ansi, Text)
  QUENBY_XML_ATTR(DSTStartWeek, Ansi, Text)
  QUENBY_XML_ATTR(DSTEndWeek, Ansi, Text)
  QUENBY_XML_ATTR(DSTStartDay, Ansi, Text)
  QUENBY_XML_ATTR(DSTEndDay, Ansi, Text)
  QUENBY_XML_ATTR(DSTStartHour, Ansi, Text)
  QUENBY_XML_ATTR(DSTEndHour, Ansi, Text)
};

// A notification-appliance circuit; NAC zone n is item n - 1.
class TXMLNACZoneType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(NACName, Ansi, Text)
  QUENBY_XML_ATTR(NACType, Ansi, Text)
  QUENBY_XML_ATTR(NACClass, Ansi, Text)
  QUENBY_XML_ATTR(Silenceable, Ansi, Text)
  QUENBY_XML_ATTR(CMS_Trouble_Reporting, Ansi, Text)
};

QUENBY_XML_LIST(TXMLNACZonesType, NACZone, TXMLNACZoneType)

// What every initiating-device circuit stores; IDC zone n is item n - 1. NAC3 and NAC4
// exist only on panels with four NAC zones.
class IDCZoneAttributes : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(IDCName, Ansi, Text)
  QUENBY_XML_ATTR(IDCClass, Ansi, Text)
  QUENBY_XML_ATTR(NAC1, Ansi, Text)
  QUENBY_XML_ATTR(NAC2, Ansi, Text)
  QUENBY_XML_ATTR(NAC3, Ansi, Text)
  QUENBY_XML_ATTR(NAC4, Ansi, Text)
  QUENBY_XML_ATTR(ReportType, Ansi, Text)
  QUENBY_XML_ATTR(Act_Reporting, Ansi, Text)
  QUENBY_XML_ATTR(Trbl_Reporting, Ansi, Text)
};

// An event reported with a Contact ID code and separate 4/2 codes for its activation and
// its restore. Event n of a list is item n - 1, whatever its Name says.
class ActRestoreEventAttributes : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(CID, Ansi, Text)
  QUENBY_XML_ATTR(Act_42_Digit_1, Ansi, Text)
  QUENBY_XML_ATTR(Act_42_Digit_2, Ansi, Text)
  QUENBY_XML_ATTR(Res_42_Digit_1, Ansi, Text)
  QUENBY_XML_ATTR(Res_42_Digit_2, Ansi, Text)
};

// A system event of that kind also names the account it is reported to.
class ActRestoreSystemEventAttributes : public ActRestoreEventAttributes {
 public:
  using ActRestoreEventAttributes::ActRestoreEventAttributes;
  QUENBY_XML_ATTR(Dialer, Ansi, Text)
};

// The Korr family's events, and those of the dialer of the Korr kind a Brell panel carries.
using TXMLActRestoreSystemEventType = ActRestoreSystemEventAttributes;
using TXMLActRestoreEventType = ActRestoreEventAttributes;

// Whether each remote module is present, on the panel's sides A and B.
class TXMLPeripheralsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(RSI_A, Ansi, Text)
  QUENBY_XML_ATTR(RZI1_A, Ansi, Text)
  QUENBY_XML_ATTR(RZI2_A, Ansi, Text)
  QUENBY_XML_ATTR(RRM1_A, Ansi, Text)
  QUENBY_XML_ATTR(RRM2_A, Ansi, Text)
  QUENBY_XML_ATTR(RRM3_A, Ansi, Text)
  QUENBY_XML_ATTR(RRM4_A, Ansi, Text)
  QUENBY_XML_ATTR(RSI_B, Ansi, Text)
  QUENBY_XML_ATTR(RZI1_B, Ansi, Text)
  QUENBY_XML_ATTR(RZI2_B, Ansi, Text)
  QUENBY_XML_ATTR(RRM1_B, Ansi, Text)
  QUENBY_XML_ATTR(RRM2_B, Ansi, Text)
  QUENBY_XML_ATTR(RRM3_B, Ansi, Text)
  QUENBY_XML_ATTR(RRM4_B, Ansi, Text)
};

// What the root ("Panel") of both families' documents holds alike. StartDate and LastModified
// are day counts since 30 December 1899 with a decimal point; AccessCode and OldAccessCode
// only ever hold the enciphered code.
class PanelAttributes : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PanelName, Ansi, Text)
  QUENBY_XML_ATTR(Model, Ansi, Text)
  QUENBY_XML_ATTR(StartDate, Ansi, Text)
  QUENBY_XML_ATTR(LastModified, Ansi, Text)
  QUENBY_XML_ATTR(Phone, Ansi, Text)
  QUENBY_XML_ATTR(ResetInhibit, Ansi, Text)
  QUENBY_XML_ATTR(autoSignalSilenceTimer, Ansi, Text)
  QUENBY_XML_ATTR(auxPowerReset, Ansi, Text)
  QUENBY_XML_ATTR(Version, Ansi, Text)
  QUENBY_XML_ATTR(Dialer_Version, Ansi, Text)
  QUENBY_XML_ATTR(Revision_Level, Ansi, Text)
  QUENBY_XML_ATTR(LCDMessage1, Ansi, Text)
  QUENBY_XML_ATTR(LCDMessage2, Ansi, Text)
  QUENBY_XML_ATTR(MarketCode, Ansi, Text)
  QUENBY_XML_ATTR(Validated, Ansi, Text)
  QUENBY_XML_ATTR(DST, Ansi, Text)
  QUENBY_XML_ATTR(AccessCode, Ansi, Text)
  QUENBY_XML_ATTR(OldAccessCode, Ansi, Text)
  QUENBY_XML_CHILD(Contact, TXMLContactType)
  QUENBY_XML_CHILD(Comment, TXMLCommentType)
  QUENBY_XML_CHILD(NACZones, TXMLNACZonesType)
  QUENBY_XML_CHILD(Peripherals, TXMLPeripheralsType)
};

// The root with the family's own dialer, IDC zones and event lists.
template <class Dialer, class IDCZones, class Events>
class PanelRoot : public PanelAttributes {
 public:
  using PanelAttributes::PanelAttributes;
  QUENBY_XML_CHILD(Dialer, Dialer)
  QUENBY_XML_CHILD(IDCZones, IDCZones)
  QUENBY_XML_CHILD(Events, Events)
};

// The event lists both families hold under Events, of the family's own list elements.
template <class SystemList, class IDCList, class NACList>
class EventLists : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(System, SystemList)
  QUENBY_XML_CHILD(IDC, IDCList)
  QUENBY_XML_CHILD(NAC, NACList)
};

}  // namespace convdoc
