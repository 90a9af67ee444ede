/*
 * Creates the property objects that the Korr family adds or specialises and connects them to the
 * panel. Dialer, dialer configuration and banner objects are wired to the getters and setters of
 * TPanelBase, while NAC events are read and written by number in the document. The zone objects
 * themselves come from the models; the code here hands them a handler and locks cross-zone
 * partners.
 */
#include "model/panels/conventional/korrpanel.h"

TKorrPanel::TKorrPanel(QObject* owner)
    : TConvFamily(owner, korrdoc::LoadKorrPanel, KorrFamilyTables()) {}
TKorrPanel::~TKorrPanel() = default;

const QStringList& TKorrPanel::SystemEventNames() { return KorrFamilyTables().events.system; }
const QStringList& TKorrPanel::IDCEventNames() { return KorrFamilyTables().events.idc; }
const QStringList& TKorrPanel::NACEventNames() { return KorrFamilyTables().events.nac; }

// Reaches the zones that exist at the time of the call; zones created later need another call.
void TKorrPanel::SetOnUpdateIDC(const TOnUpdateProperty& handler) {
  for (TPropKorrIDCZone* zone : fPropIDCZones) zone->OnUpdate = handler;
}

// ---- Family operations ----

void TKorrPanel::EnableUpdate(bool aEnable) {
  TConvFamily::EnableUpdate(aEnable);
  // The panel object may not exist yet, hence the test.
  if (fPropPanel) fPropPanel->EnableUpdate = aEnable;
}

// Stopping below the count keeps z + 1 a real zone: 5 zones test 1 and 3, 10 zones test 1, 3, 5, 7
// and 9. It only disables, so a partner is not made editable again here.
void TKorrPanel::PairCrossZones() {
  const int count = GetNumIDCZones();
  for (int z = 1; z < count; z += 2) {
    if (GetPropIDCZone(z)->Zone_Type() == TKorrZoneType::ppCross_Zone_Alarm)
      GetPropIDCZone(z + 1)->DisableAll();
  }
}

// ---- Creation steps ----

void TKorrPanel::CreatePropAccounts() {
  CreateAccounts<TPropKorrAccount>();
  // The names use AccountNum, so this loop has to follow the creation of the accounts.
  for (TPropAccount* account : fPropAccounts)
    account->setObjectName(QStringLiteral("Korr_Account_%1").arg(account->AccountNum));
}

void TKorrPanel::CreatePropDialerConfig() {
  fPropDialerConfig = new TPropKorrDialerConfig(this);
  wireRelay<TPanelBase>(fPropDialerConfig, this, &TPanelBase::GetDialerConfig,
                        &TPanelBase::SetDialerConfig);
  fPropDialerConfig->setObjectName(QStringLiteral("Dialer_Advanced_Configuration"));
}

void TKorrPanel::CreatePropDialer() {
  fPropDialer = CreateKorrKindDialer<TPropKorrDialer, TPanelBase>(
      &TPanelBase::GetDialer, &TPanelBase::SetDialer, QStringLiteral("Dialer_Basic_Configuration"));
}

void TKorrPanel::CreatePropBanner() {
  fPropBanner = new TPropKorrBanner(this);
  wireNumbered<TPropBanner>(fPropBanner, &TPropBanner::OnGetLCD, &TPropBanner::OnSetLCD,
                            static_cast<TPanelBase*>(this), &TPanelBase::GetLCD,
                            &TPanelBase::SetLCD);
  fPropBanner->setObjectName(QStringLiteral("Banner"));
}

void TKorrPanel::CreatePropRestoreEvents() {
  // Emptying the list first keeps it at one event when the step is run again.
  fPropRestoreEvents.clear();
  auto* event = new TPropRestoreEvent(this);
  event->EventID = 1;
  event->setObjectName(QStringLiteral("Event_Restore_Restore"));
  event->setEvent(QStringLiteral("Restore"));
  fPropRestoreEvents.push_back(event);
}

// ---- Bridges ----

bool TKorrPanel::SetNACEvent(int EventID, const QString& PropName, const QString& PropValue) {
  // The items are the document's NAC events, but the field table is idcEvent, here and in
  // GetNACEvent, so a change to that table affects NAC events too.
  return WriteNumbered(Tables().idcEvent, Document().Get_Events().Get_NAC().Items(), EventID,
                       PropName, PropValue);
}
QString TKorrPanel::GetNACEvent(int EventID, const QString& PropName) {
  return ReadNumbered(Tables().idcEvent, Document().Get_Events().Get_NAC().Items(), EventID,
                      PropName);
}
