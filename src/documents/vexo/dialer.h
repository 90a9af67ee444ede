#pragma once

#include "documents/vexo/events.h"
#include "documents/xml/xmlelement.h"

namespace vexodoc {

// How the panel reports to monitoring stations: the telephone dialer with its accounts,
// the eight IP reporting paths, the off-premises defaults and the network receiver.
// Only the element structure is declared so far; the attributes follow with their own
// tables.

class TXMLAccountType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

class TXMLAccountsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Account, TXMLAccountType)
};

class TXMLDialerType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(Accounts, TXMLAccountsType)
};

class TXMLIPDialerType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

class TXMLIPAccountType : public XmlElement {
 public:
  using XmlElement::XmlElement;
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

class TXMLOffPremisesDefaultType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(Events, TXMLEventsType)
};

class TXMLReceiverType : public XmlElement {
 public:
  using XmlElement::XmlElement;
};

}  // namespace vexodoc
