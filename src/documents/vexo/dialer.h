#pragma once

#include "documents/vexo/events.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// How the panel reports to monitoring stations: the telephone dialer with its accounts,
// the eight IP reporting paths, the off-premises defaults and the network receiver.
// Enumerated settings are stored as value names; "BytePool" holds record bytes the panel
// keeps but the program does not interpret, as hexadecimal text.

// Account n (from 1) of the telephone dialer is item n - 1; Number is its two digits.
class TXMLAccountType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Value)
  QUENBY_XML_ATTR(PrimaryPhone, Ansi, Text)
  QUENBY_XML_ATTR(SecondaryPhone, Ansi, Text)
  QUENBY_XML_ATTR(Format, Ansi, Text)
  QUENBY_XML_ATTR(AccountCode, Ansi, Text)
  QUENBY_XML_ATTR(RetryTime, Ansi, Value)
  QUENBY_XML_ATTR(RetryCount, Ansi, Value)
  QUENBY_XML_ATTR(AccountRestoration, Ansi, Text)
  QUENBY_XML_ATTR(AccountReporting, Ansi, Text)
};

class TXMLAccountsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Account, TXMLAccountType)
};

// The dialer's own AC_Fail_Delay is apart from the root's ACFailDelay; the names
// AdvanceConfiguration, DTML_Level and DTMT_Level are spelt as stored.
class TXMLDialerType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Mode, Ansi, Text)
  QUENBY_XML_ATTR(PhoneNumber, Ansi, Text)
  QUENBY_XML_ATTR(CallBackRequired, Ansi, Text)
  QUENBY_XML_ATTR(CallBackPhone, Ansi, Text)
  QUENBY_XML_ATTR(AnswerOnRingNumber, Ansi, Value)
  QUENBY_XML_ATTR(GUID, Ansi, Text)
  QUENBY_XML_ATTR(TransmissionTestFrequency, Ansi, Value)
  QUENBY_XML_ATTR(TransmissionTestTime, Ansi, Text)
  QUENBY_XML_ATTR(RingTypeToAnswer, Ansi, Text)
  QUENBY_XML_ATTR(Version, Ansi, Text)
  QUENBY_XML_ATTR(PulseDialing1, Ansi, Text)
  QUENBY_XML_ATTR(PulseDialing2, Ansi, Text)
  QUENBY_XML_ATTR(SwingerShutdown, Ansi, Value)
  QUENBY_XML_ATTR(AC_Fail_Delay, Ansi, Text)
  QUENBY_XML_ATTR(GroundFault, Ansi, Text)
  QUENBY_XML_ATTR(BlindCallDial, Ansi, Text)
  QUENBY_XML_ATTR(CallingPartyDisconnect, Ansi, Value)
  QUENBY_XML_ATTR(DialToneTimeOut, Ansi, Value)
  QUENBY_XML_ATTR(LineCut1Duration, Ansi, Value)
  QUENBY_XML_ATTR(LineCut2Duration, Ansi, Value)
  QUENBY_XML_ATTR(RefreshRate, Ansi, Value)
  QUENBY_XML_ATTR(BytePool, Ansi, Guarded)
  QUENBY_XML_ATTR(AdvanceConfiguration, Ansi, Value)
  QUENBY_XML_ATTR(DTML_Level, Ansi, Value)
  QUENBY_XML_ATTR(DTMT_Level, Ansi, Value)
  QUENBY_XML_CHILD(Accounts, TXMLAccountsType)
};

// IP reporting path n (from 1) is item n - 1 of the IP settings, dialer and account
// together. Their reads never fail; the network receiver reads the same names as values.
class TXMLIPDialerType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ReceiverType, Ansi, Text)
  QUENBY_XML_ATTR(ReceiverNumber, Ansi, Text)
  QUENBY_XML_ATTR(LineNumber, Ansi, Text)
  QUENBY_XML_ATTR(HelloTime, Ansi, Text)
  QUENBY_XML_ATTR(TimeOut, Ansi, Text)
  QUENBY_XML_ATTR(BytePool, Ansi, Text)
};

class TXMLIPAccountType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(IP, Ansi, Text)
  QUENBY_XML_ATTR(TCPIPPort, Ansi, Text)
  QUENBY_XML_ATTR(AccountRestoration, Ansi, Text)
  QUENBY_XML_ATTR(AccountReporting, Ansi, Text)
  QUENBY_XML_ATTR(Enabled, Ansi, Text)
};

class TXMLIPSettingType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(IPDialer, TXMLIPDialerType)
  QUENBY_XML_CHILD(IPAccount, TXMLIPAccountType)
};

class TXMLIPSettingsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(IPSetting, TXMLIPSettingType)
};

// Spelt SwingerShutDown here and SwingerShutdown in the dialer.
class TXMLOffPremisesDefaultType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(SwingerShutDown, Ansi, Value)
  QUENBY_XML_ATTR(BytePool, Ansi, Guarded)
  QUENBY_XML_CHILD(Events, TXMLEventsType)
};

// The port is TCPPort here and TCPIPPort in an IP account.
class TXMLReceiverType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ReceiverType, Ansi, Text)
  QUENBY_XML_ATTR(HelloTime, Ansi, Value)
  QUENBY_XML_ATTR(TimeOut, Ansi, Value)
  QUENBY_XML_ATTR(ReceiverNumber, Ansi, Value)
  QUENBY_XML_ATTR(LineNumber, Ansi, Value)
  QUENBY_XML_ATTR(AccountNumber, Ansi, Value)
  QUENBY_XML_ATTR(IP, Ansi, Text)
  QUENBY_XML_ATTR(TCPPort, Ansi, Value)
  QUENBY_XML_ATTR(AccountRestoration, Ansi, Text)
  QUENBY_XML_ATTR(AccountReporting, Ansi, Text)
};

}  // namespace vexodoc
