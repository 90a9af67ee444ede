#pragma once

#include "documents/xml/xmlelement.h"

// The ".STA" status document of a conventional (Brell or Korr) panel: what the panel last
// reported about its versions and download data, its system trouble conditions and the state
// of each NAC and IDC circuit. Values are the texts the status decoders write ("Yes"/"No" for
// the conditions).
namespace convstatusdoc {

class TXMLStatusPanelType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Version, Ansi, Text)
  QUENBY_XML_ATTR(DialerVersion, Ansi, Text)
  QUENBY_XML_ATTR(RevisionLevel, Ansi, Text)
  QUENBY_XML_ATTR(Jumper, Ansi, Text)
  // Written "UnattendedDownload"; a file written with "UnattendedDownLoad" is read too.
  QString Get_UnattendedDownload() const;
  void Set_UnattendedDownload(const QString& value) const;
  QUENBY_XML_ATTR(DownLoadDate, Ansi, Text)
  QUENBY_XML_ATTR(DownLoadTime, Ansi, Text)
};

class TXMLStatusSystemType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(XFRMR2Trouble, Ansi, Text)
  QUENBY_XML_ATTR(ACFailure, Ansi, Text)
  QUENBY_XML_ATTR(AnnunciatorSupervisionTrouble, Ansi, Text)
  QUENBY_XML_ATTR(InternalCommFailure, Ansi, Text)
  QUENBY_XML_ATTR(Drill, Ansi, Text)
  QUENBY_XML_ATTR(PanelSilenced, Ansi, Text)
  QUENBY_XML_ATTR(GroundFault, Ansi, Text)
  QUENBY_XML_ATTR(BatteryMissing, Ansi, Text)
  QUENBY_XML_ATTR(AnnunciatorCommunicationTrouble, Ansi, Text)
  QUENBY_XML_ATTR(AuxPowerTrouble, Ansi, Text)
  QUENBY_XML_ATTR(Reset, Ansi, Text)
  QUENBY_XML_ATTR(ChargerTrouble, Ansi, Text)
  QUENBY_XML_ATTR(BatteryBad, Ansi, Text)
  QUENBY_XML_ATTR(AnnunciatorDisabled, Ansi, Text)
  QUENBY_XML_ATTR(WalkTest, Ansi, Text)
  QUENBY_XML_ATTR(SignalSilenced, Ansi, Text)
  QUENBY_XML_ATTR(TroubleSilenced, Ansi, Text)
  QUENBY_XML_ATTR(LampTest, Ansi, Text)
  QUENBY_XML_ATTR(RemoteDisconnect, Ansi, Text)
};

class TXMLStatusNACType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(NACName, Ansi, Text)
  QUENBY_XML_ATTR(Disabled, Ansi, Text)
  QUENBY_XML_ATTR(OverCurrent, Ansi, Text)
  QUENBY_XML_ATTR(Shorted, Ansi, Text)
  QUENBY_XML_ATTR(Trouble, Ansi, Text)
};

class TXMLStatusIDCType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Number, Ansi, Text)
  QUENBY_XML_ATTR(IDCName, Ansi, Text)
  QUENBY_XML_ATTR(Disabled, Ansi, Text)
  QUENBY_XML_ATTR(Trouble, Ansi, Text)
  QUENBY_XML_ATTR(WaterFlow, Ansi, Text)
  QUENBY_XML_ATTR(Supervisory, Ansi, Text)
  QUENBY_XML_ATTR(Monitor, Ansi, Text)
  QUENBY_XML_ATTR(Alarm, Ansi, Text)
  QUENBY_XML_ATTR(ServiceDetector, Ansi, Text)
};

class TXMLStatusNACsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(StatusNAC, TXMLStatusNACType)
};

class TXMLStatusIDCsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(StatusIDC, TXMLStatusIDCType)
};

// The root <Status>; IXMLStatus is its interface name.
class TXMLStatusType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_CHILD(StatusPanel, TXMLStatusPanelType)
  QUENBY_XML_CHILD(StatusSystem, TXMLStatusSystemType)
  QUENBY_XML_CHILD(StatusNACs, TXMLStatusNACsType)
  QUENBY_XML_CHILD(StatusIDCs, TXMLStatusIDCsType)
  // Re-synchronises the handles after a change.
  void Resync() const { Refresh(); }
};
using IXMLStatus = TXMLStatusType;

TXMLStatusType LoadStatus(const QString& fileName);
// A new status document from the built-in template, to be saved as `fileName`.
TXMLStatusType NewStatus(const QString& fileName);

}  // namespace convstatusdoc
