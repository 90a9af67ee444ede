/*
 * Connects property objects to the reported state of a conventional panel. Remote modules pass
 * reads and writes to two callbacks, while the status views work directly on the status document
 * in XMLStatus. Each view supplies a table that pairs a relayed name with a reader and a writer,
 * and the shared base code looks the name up and calls the matching function with the document and
 * the zone number. XMLStatus, and ZoneNum for the circuit views, must therefore be set before a
 * view is used.
 */
#include "model/properties/conv/propstatus.h"

using namespace convstatusdoc;

// ---- Remote modules ----

TPropRemoteModule::TPropRemoteModule(QObject* owner) : TPropBase(owner) {}

// clang-format off
QUENBY_PROPERTY_META(TPropRemoteModule, meta) {
  meta.Rows({
      {.name = "RSI_A", .disabled = true}, {.name = "RZI1_A", .disabled = true},
      {.name = "RZI2_A", .disabled = true}, {.name = "RRM1_A", .disabled = true},
      {.name = "RRM2_A", .disabled = true}, {.name = "RRM3_A", .disabled = true},
      {.name = "RRM4_A", .disabled = true}, {.name = "RSI_B", .disabled = true},
      {.name = "RZI1_B", .disabled = true}, {.name = "RZI2_B", .disabled = true},
      {.name = "RRM1_B", .disabled = true}, {.name = "RRM2_B", .disabled = true},
      {.name = "RRM3_B", .disabled = true}, {.name = "RRM4_B", .disabled = true},
  });
}
// clang-format on

bool TPropRemoteModule::FireGetProperty(const QString& propName, QString& value) {
  // False reports that nobody answered, and value is left untouched. With a handler the answer
  // counts even when its text is empty.
  if (!OnGetRemoteModule) return false;
  value = OnGetRemoteModule(this, propName);
  return true;
}

void TPropRemoteModule::FireSetProperty(const QString& propName) {
  // The handler receives the property's current text, so the field has to hold the new value
  // before this is called. Without a handler the change stays in the object.
  if (OnSetRemoteModule) OnSetRemoteModule(this, propName, relayText(propName));
}

// ---- Status views ----

const TPropStatusView::Attribute* TPropStatusView::attributeOf(const QString& relay) const {
  // The comparison is case-sensitive and uses the relayed name, not the property name:
  // Unattended_DownLoad is found as "Unattended_Download". The returned pointer stays valid after
  // the call because the tables are static.
  for (const Attribute& attribute : attributes()) {
    if (relay == QLatin1String(attribute.relay)) return &attribute;
  }
  // Null means the view has no row for this name; both callers test for it.
  return nullptr;
}

bool TPropStatusView::FireGetProperty(const QString& propName, QString& value) {
  const Attribute* attribute = attributeOf(propName);
  // The reader runs only when a row was found and the document is set; otherwise the text is
  // empty. The result is true in either case, so the caller sees the read as answered.
  value = attribute && !XMLStatus.isNull() ? attribute->read(XMLStatus, zoneNumber()) : QString();
  return true;
}

void TPropStatusView::FireSetProperty(const QString& propName) {
  // Leaving here keeps both the writer and the Resync below away from an unset document.
  if (XMLStatus.isNull()) return;
  if (const Attribute* attribute = attributeOf(propName)) {
    attribute->write(XMLStatus, zoneNumber(), relayText(propName));
  }
  // Resync follows the write so that it covers the new attribute value. It also runs when the name
  // had no row and nothing was written.
  XMLStatus.Resync();
}

namespace {

// Zones count from 1 and list items from 0, so zone 1 is item 0 and zone 4 is item 3. ZoneNum
// starts at 0, which would ask for item -1, so it needs a real zone number first.
TXMLStatusNACType nacOf(const IXMLStatus& status, int zoneNum) {
  return status.Get_StatusNACs().Get_StatusNAC(zoneNum - 1);
}

// Same shift as for the NAC circuits, on the separate IDC list.
TXMLStatusIDCType idcOf(const IXMLStatus& status, int zoneNum) {
  return status.Get_StatusIDCs().Get_StatusIDC(zoneNum - 1);
}

}  // namespace

// One row: the relayed name, and the attribute of the element that `Element(status, zoneNum)`
// reaches.
#define QUENBY_STATUS_ROW(Relay, Element, Attr)                                            \
  Attribute {                                                                              \
    Relay,                                                                                 \
        [](const IXMLStatus& status, [[maybe_unused]] int zoneNum) {                       \
          return Element.Get_##Attr();                                                     \
        },                                                                                 \
        [](const IXMLStatus& status, [[maybe_unused]] int zoneNum, const QString& value) { \
          Element.Set_##Attr(value);                                                       \
        }                                                                                  \
  }
// The element expression is pasted into both lambdas and evaluated at each call, so it must use
// their parameter names, status and zoneNum. The lambdas capture nothing, which lets them convert
// to the plain function pointers in Attribute. Attr is joined to Get_ and Set_, so the element
// needs both accessors under that name.
#define QUENBY_PANEL_ROW(Relay, Attr) QUENBY_STATUS_ROW(Relay, status.Get_StatusPanel(), Attr)
#define QUENBY_SYSTEM_ROW(Relay, Attr) QUENBY_STATUS_ROW(Relay, status.Get_StatusSystem(), Attr)
// Here zoneNum is really used; the panel and system rows ignore it, as there is one such element
// per document.
#define QUENBY_NAC_ROW(Relay, Attr) QUENBY_STATUS_ROW(Relay, nacOf(status, zoneNum), Attr)
#define QUENBY_IDC_ROW(Relay, Attr) QUENBY_STATUS_ROW(Relay, idcOf(status, zoneNum), Attr)

// The views register no metadata of their own.
TPropStatusPanel::TPropStatusPanel(QObject* owner) : TPropStatusView(owner) {}
QUENBY_PROPERTY_META(TPropStatusPanel, meta) {}

const std::vector<TPropStatusView::Attribute>& TPropStatusPanel::attributes() const {
  // Built once, on the first call, and shared by all objects of the class. The two names in a row
  // may differ, as in Download_Date and DownLoadDate: the first must equal the relayed name, the
  // second the document's accessor.
  static const std::vector<Attribute> rows = {
      QUENBY_PANEL_ROW("Version", Version),
      QUENBY_PANEL_ROW("Dialer_Version", DialerVersion),
      QUENBY_PANEL_ROW("Revision_Level", RevisionLevel),
      QUENBY_PANEL_ROW("Jumper", Jumper),
      QUENBY_PANEL_ROW("Unattended_Download", UnattendedDownload),
      QUENBY_PANEL_ROW("Download_Date", DownLoadDate),
      QUENBY_PANEL_ROW("Download_Time", DownLoadTime),
  };
  return rows;
}

TPropStatusSystem::TPropStatusSystem(QObject* owner) : TPropStatusView(owner) {}
QUENBY_PROPERTY_META(TPropStatusSystem, meta) {}

const std::vector<TPropStatusView::Attribute>& TPropStatusSystem::attributes() const {
  // A property added to the class needs a row here too. Without one its reads give empty text and
  // its writes never reach the document.
  static const std::vector<Attribute> rows = {
      QUENBY_SYSTEM_ROW("XFRMR2_Trouble", XFRMR2Trouble),
      QUENBY_SYSTEM_ROW("AC_Failure", ACFailure),
      QUENBY_SYSTEM_ROW("Annunciator_Supervision_Trouble", AnnunciatorSupervisionTrouble),
      QUENBY_SYSTEM_ROW("Internal_Comm_Failure", InternalCommFailure),
      QUENBY_SYSTEM_ROW("Drill", Drill),
      QUENBY_SYSTEM_ROW("Panel_Silenced", PanelSilenced),
      QUENBY_SYSTEM_ROW("Ground_Fault", GroundFault),
      QUENBY_SYSTEM_ROW("Battery_Missing", BatteryMissing),
      QUENBY_SYSTEM_ROW("Annunciator_Communication_Trouble", AnnunciatorCommunicationTrouble),
      QUENBY_SYSTEM_ROW("Aux_Power_Trouble", AuxPowerTrouble),
      QUENBY_SYSTEM_ROW("Reset", Reset),
      QUENBY_SYSTEM_ROW("Charger_Trouble", ChargerTrouble),
      QUENBY_SYSTEM_ROW("Battery_Bad", BatteryBad),
      QUENBY_SYSTEM_ROW("Annunciator_Disabled", AnnunciatorDisabled),
      QUENBY_SYSTEM_ROW("Walk_Test", WalkTest),
      QUENBY_SYSTEM_ROW("Signal_Silenced", SignalSilenced),
      // The document has these two conditions; the status the panel reports fills them too.
      QUENBY_SYSTEM_ROW("Trouble_Silenced", TroubleSilenced),
      QUENBY_SYSTEM_ROW("Remote_Disconnect", RemoteDisconnect),
      QUENBY_SYSTEM_ROW("Lamp_Test", LampTest),
  };
  return rows;
}

TPropStatusNAC::TPropStatusNAC(QObject* owner) : TPropStatusView(owner) {}
QUENBY_PROPERTY_META(TPropStatusNAC, meta) {}

const std::vector<TPropStatusView::Attribute>& TPropStatusNAC::attributes() const {
  // The rows hold no zone, so one table serves every circuit. With ZoneNum 3, reading Shorted
  // calls Get_StatusNAC(2) and then Get_Shorted.
  static const std::vector<Attribute> rows = {
      QUENBY_NAC_ROW("Disabled", Disabled),
      QUENBY_NAC_ROW("Over_Current", OverCurrent),
      QUENBY_NAC_ROW("Shorted", Shorted),
      QUENBY_NAC_ROW("Trouble", Trouble),
  };
  return rows;
}

TPropStatusIDC::TPropStatusIDC(QObject* owner) : TPropStatusView(owner) {}
QUENBY_PROPERTY_META(TPropStatusIDC, meta) {}

const std::vector<TPropStatusView::Attribute>& TPropStatusIDC::attributes() const {
  // Several names also occur in the NAC table, but these rows go through idcOf. Writing Alarm with
  // ZoneNum 2 calls Set_Alarm on IDC item 1, followed by the Resync in the base class.
  static const std::vector<Attribute> rows = {
      QUENBY_IDC_ROW("Disabled", Disabled),
      QUENBY_IDC_ROW("Trouble", Trouble),
      QUENBY_IDC_ROW("WaterFlow", WaterFlow),
      QUENBY_IDC_ROW("Supervisory", Supervisory),
      QUENBY_IDC_ROW("Monitor", Monitor),
      QUENBY_IDC_ROW("Alarm", Alarm),
      QUENBY_IDC_ROW("Service_Detector", ServiceDetector),
  };
  return rows;
}
