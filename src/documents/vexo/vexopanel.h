#pragma once

#include <QString>

#include "documents/vexo/connections.h"
#include "documents/vexo/contact.h"
#include "documents/vexo/correlations.h"
#include "documents/vexo/devices.h"
#include "documents/vexo/dialer.h"
#include "documents/vexo/systemevents.h"
#include "documents/vexo/userkeys.h"
#include "documents/vexo/zones.h"
#include "documents/xml/xmlelement.h"

// The configuration document of an addressable panel. One layout serves the panel's
// project configuration and its copies as read from the panel, as mapped, for diagnostics
// and as kept (.XML, .ACT, .AMP, .DIA, .ORG).
namespace vexodoc {

// The root. Numbers are stored as decimal text; enumerated settings as value names without
// their lower-case type prefix; the three moments as day counts since 30 December 1899
// with a decimal point; the five passwords only in their enciphered form.
//
// CUDBVersion is the data version of the layout: a document without it is of version 1
// (the first read writes "1"), documents made now are of version "8".
class TXMLVexoPanelType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PanelName, Ansi, Text)
  QUENBY_XML_ATTR(Model, Ansi, Text)
  QUENBY_XML_ATTR(Version, Ansi, Text)
  QUENBY_XML_ATTR(StartDate, Ansi, Text)
  QUENBY_XML_ATTR(LastModified, Ansi, Text)
  QUENBY_XML_ATTR(MarketPlace, Ansi, Text)
  QUENBY_XML_ATTR(Language, Ansi, Text)
  QUENBY_XML_ATTR(ACFailDelay, Ansi, Text)
  QUENBY_XML_ATTR(ZoneResound, Ansi, Text)
  QUENBY_XML_ATTR(ResetInhibit, Ansi, Text)
  QUENBY_XML_ATTR(AutoSignalSilence, Ansi, Text)
  QUENBY_XML_ATTR(AuxPowerReset, Ansi, Text)
  QUENBY_XML_ATTR(DayStart, Ansi, Text)
  QUENBY_XML_ATTR(NightStart, Ansi, Text)
  QUENBY_XML_ATTR(Date, Ansi, Text)
  QUENBY_XML_ATTR(Password, Ansi, Value)
  QUENBY_XML_ATTR(EventNotification, Ansi, Text)
  QUENBY_XML_ATTR(NumberOfLoop, Ansi, Value)
  QUENBY_XML_ATTR(BannerLine1, Ansi, Text)
  QUENBY_XML_ATTR(BannerLine2, Ansi, Text)
  QUENBY_XML_ATTR(OldPassword, Ansi, Text)
  QUENBY_XML_ATTR(PanelFirmwareVersion, Ansi, Text)
  QUENBY_XML_ATTR(DatabaseVersion, Ansi, Text)
  QUENBY_XML_ATTR(Connection, Ansi, Text)
  QUENBY_XML_ATTR(Level1Password, Ansi, Value)
  QUENBY_XML_ATTR(Level2Password, Ansi, Value)
  QUENBY_XML_ATTR(AnnunciatorPassword, Ansi, Value)
  QUENBY_XML_ATTR(AnnunciatorClass, Ansi, Text)
  QUENBY_XML_ATTR(PositiveAlarm, Ansi, Text)
  QUENBY_XML_ATTR(DaylightSavings, Ansi, Text)
  QUENBY_XML_ATTR(DSTAdjustment, Ansi, Value)
  QUENBY_XML_ATTR(DSTStartMonth, Ansi, Text)
  QUENBY_XML_ATTR(DSTEndMonth, Ansi, Text)
  QUENBY_XML_ATTR(DSTStartWeek, Ansi, Text)
  QUENBY_XML_ATTR(DSTEndWeek, Ansi, Text)
  QUENBY_XML_ATTR(DSTStartDay, Ansi, Text)
  QUENBY_XML_ATTR(DSTEndDay, Ansi, Text)
  QUENBY_XML_ATTR(DSTStartHour, Ansi, Value)
  QUENBY_XML_ATTR(DSTEndHour, Ansi, Value)
  QUENBY_XML_ATTR(RefreshRate, Ansi, Value)
  QUENBY_XML_ATTR(IP, Ansi, Text)
  QUENBY_XML_ATTR(Gateway, Ansi, Text)
  QUENBY_XML_ATTR(SubNetMask, Ansi, Text)
  QUENBY_XML_ATTR(UnattendedDownload, Ansi, Text)
  QUENBY_XML_ATTR(DateFormat, Ansi, Text)
  QUENBY_XML_ATTR(UserKey1Type, Ansi, Text)
  QUENBY_XML_ATTR(UserKey2Type, Ansi, Text)
  QUENBY_XML_ATTR(AuxReset, Ansi, Text)
  QUENBY_XML_ATTR(UserKey1Enabled, Ansi, Text)
  QUENBY_XML_ATTR(UserKey2Enabled, Ansi, Text)
  QUENBY_XML_ATTR(BytePool, Ansi, Guarded)
  QUENBY_XML_ATTR(PanelLockRemoteRead, Ansi, Value)
  QUENBY_XML_ATTR(Voltage, Ansi, Value)
  QUENBY_XML_CHILD(Contact, TXMLContactType)
  QUENBY_XML_CHILD(Comment, TXMLCommentType)
  QUENBY_XML_CHILD(Zones, TXMLZonesType)
  QUENBY_XML_CHILD(NACZones, TXMLNACZonesType)
  QUENBY_XML_CHILD(Dialer, TXMLDialerType)
  QUENBY_XML_CHILD(IPSettings, TXMLIPSettingsType)
  QUENBY_XML_CHILD(OffPremisesDefault, TXMLOffPremisesDefaultType)
  QUENBY_XML_CHILD(Modem, TXMLModemType)
  QUENBY_XML_CHILD(TCPIP, TXMLTCPIPType)
  QUENBY_XML_CHILD(ComPort, TXMLComPortType)
  QUENBY_XML_CHILD(Receiver, TXMLReceiverType)
  QUENBY_XML_CHILD(Printer, TXMLPrinterType)
  QUENBY_XML_CHILD(SystemEvents, TXMLSystemEventsType)
  QUENBY_XML_CHILD(Annunciators, TXMLAnnunciatorsType)
  QUENBY_XML_CHILD(Correlations, TXMLCorrelationsType)
  QUENBY_XML_CHILD(UserKeys, TXMLUserKeysType)
  QUENBY_XML_CHILD(Devices, TXMLDevicesType)
  QUENBY_XML_ATTR(CUDBVersion, Ansi, Defaulting("1"))
  QUENBY_XML_ATTR(InSuiteAutoSignalSilenceTimer, Ansi, Value)
  QUENBY_XML_ATTR(VexoExtended, Wide, Text)
  QUENBY_XML_ATTR(StandAlone, Ansi, Text)
};

// Opens a panel document; its root must be VexoPanel. There is no new function: a new
// panel's document is written from NewVexoPanelDocument and then opened.
TXMLVexoPanelType LoadVexoPanel(const QString& fileName);
// Only the root of a panel document with its attributes (the data version), read from the start
// of the file without the rest; see XmlDocument::loadRootStartTag.
TXMLVexoPanelType LoadVexoPanelRoot(const QString& fileName);

// The complete text of a new panel document, with the panel's name and model text (a
// panel type name such as "Tarn64"). The current moment is taken once for the start date,
// the last change and the panel date; each default password is enciphered by a call of
// its own. The name and model are escaped, so any text gives a well-formed document.
QString NewVexoPanelDocument(const QString& panelName, const QString& model);

// The data version that documents made now carry; an older document is upgraded before
// use.
inline constexpr const char* kCurrentDataVersion = "8";

// The receiver address a new panel document gives its IP accounts (a private address).
inline constexpr const char* kDefaultReceiverAddress = "192.168.1.254";

// Whether the document is of the current data version.
bool PanelXmlIsUpdated(const TXMLVexoPanelType& panel);

}  // namespace vexodoc
