#include "model/panels/conventional/korrpanel.h"

#include <algorithm>

#include "foundation/files/vexofiles.h"
#include "model/panels/conventional/convbridgekeys.h"
#include "model/panels/conventional/convpanel.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/propstatus.h"

using namespace convbridge;

namespace {

constexpr TBridgeTable kPanel(kKorrPanelKeys);
constexpr TBridgeTable kLineTiming(kLineTimingKeys);
constexpr TBridgeTable kDialer(kKorrDialerKeys);
constexpr TBridgeTable kAccount(kAccountKeys);
constexpr TBridgeTable kNACZone(kKorrNACZoneKeys);
constexpr TBridgeTable kIDCZone(kKorrIDCZoneKeys);
constexpr TBridgeTable kEvent(kActRestoreEventKeys);
constexpr TBridgeTable kSystemEvent(kActRestoreSystemEventKeys);
constexpr TBridgeTable kRemoteModule(kRemoteModuleKeys);
const TConvFamilyTables kTables{kPanel, kNACZone, kIDCZone, kSystemEvent, kEvent, kRemoteModule,
                                ConvReportKind::KorrPanel, ConvReportKind::KorrPanelDiff,
                                /*panelReportWaits=*/true, /*statusReportWaits=*/true,
                                /*diffReportWaits=*/false, /*idcNamesInStatus=*/false};

}  // namespace

TKorrPanel::TKorrPanel(QObject* owner)
    : TConvFamily(owner, korrdoc::LoadKorrPanel, kTables, true) {}
TKorrPanel::~TKorrPanel() = default;

// The Korr panel's events are those of the Korr-kind dialer a Brell panel can carry.
const QStringList& TKorrPanel::SystemEventNames() { return TConvPanel::KorrSystemEventNames(); }
const QStringList& TKorrPanel::IDCEventNames() { return TConvPanel::KorrIDCEventNames(); }
const QStringList& TKorrPanel::NACEventNames() { return TConvPanel::KorrNACEventNames(); }

// ---- Numbered objects ----

TPropKorrIDCZone* TKorrPanel::GetPropIDCZone(int ZoneNum) const {
  return itemAt(fPropIDCZones, ZoneNum - 1);
}
TPropKorrSystemEvent* TKorrPanel::GetPropSystemEvent(int EventID) const {
  return itemAt(fPropSystemEvents, EventID - 1);
}
TPropKorrIDCEvent* TKorrPanel::GetPropIDCEvent(int EventID) const {
  return itemAt(fPropIDCEvents, EventID - 1);
}
TPropKorrNACEvent* TKorrPanel::GetPropNACEvent(int EventID) const {
  return itemAt(fPropNACEvents, EventID - 1);
}
TPropRestoreEvent* TKorrPanel::GetPropRestoreEvent(int EventID) const {
  return itemAt(fPropRestoreEvents, EventID - 1);
}

void TKorrPanel::SetOnUpdateIDC(const TOnUpdateProperty& handler) {
  for (TPropKorrIDCZone* zone : fPropIDCZones) zone->OnUpdate = handler;
}

// ---- Family operations ----

int TKorrPanel::GetNumIDCZones() { return static_cast<int>(fPropIDCZones.size()); }
TPropPanel* TKorrPanel::PanelObject() const { return fPropPanel; }

void TKorrPanel::Initialize() {
  TPanelBase::Initialize();
  CreatePropPanel();
  CreatePropIDCZones();
  CreatePropSystemEvents();
  CreatePropIDCEvents();
  CreatePropNACEvents();
  CreatePropRemoteModule();
}

void TKorrPanel::EnableUpdate(bool aEnable) {
  TPanelBase::EnableUpdate(aEnable);
  const auto enable = [aEnable](const auto& list) {
    for (TPropBase* object : list) object->EnableUpdate = aEnable;
  };
  enable(fPropIDCEvents);
  enable(fPropNACEvents);
  if (fPropPanel) fPropPanel->EnableUpdate = aEnable;
  if (fPropRemoteModule) fPropRemoteModule->EnableUpdate = aEnable;
  enable(fPropSystemEvents);
  // The zones of every model.
  enable(fPropIDCZones);
  enable(fPropNACZones);
}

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
  fPropDialer = new TPropKorrDialer(this);
  wireRelay<TPanelBase>(fPropDialer, this, &TPanelBase::GetDialer, &TPanelBase::SetDialer);
  for (const char* hidden :
       {"Addr_Transmission_Test_Frequency", "AC_Fail_Delay", "Addr_AC_Fail_Delay"})
    fPropDialer->Hidden(QLatin1String(hidden));
  fPropDialer->setObjectName(QStringLiteral("Dialer_Basic_Configuration"));
}

void TKorrPanel::CreatePropBanner() {
  fPropBanner = new TPropKorrBanner(this);
  wireNumbered<TPropBanner>(fPropBanner, &TPropBanner::OnGetLCD, &TPropBanner::OnSetLCD,
                            static_cast<TPanelBase*>(this), &TPanelBase::GetLCD,
                            &TPanelBase::SetLCD);
  fPropBanner->setObjectName(QStringLiteral("Banner"));
}

void TKorrPanel::CreatePropPanel() {
  fPropPanel = new TPropKorrPanel(this);
  wireRelay<TPanelBase>(fPropPanel, this, &TPanelBase::GetPanel, &TPanelBase::SetPanel);
  fPropPanel->setObjectName(QStringLiteral("PANEL"));
}

void TKorrPanel::CreatePropIDCZones() { fPropIDCZones.clear(); }

void TKorrPanel::CreateIDCZones(int count,
                                const std::function<void(TPropKorrIDCZone&, int)>& restrict) {
  CreateZones<TPropKorrIDCZone, TPropKorrIDCZone>(
      fPropIDCZones, count, "IDC_Zone_", &TPropKorrIDCZone::OnGetIDCZone,
      &TPropKorrIDCZone::OnSetIDCZone, &TKorrPanel::GetIDCZone, &TKorrPanel::SetIDCZone, restrict);
}

void TKorrPanel::CreateNACZones(int count,
                                const std::function<void(TPropKorrNACZone&, int)>& restrict) {
  CreateZones<TPropKorrNACZone, TPropKorrNACZone>(
      fPropNACZones, count, "NAC_Zone_", &TPropKorrNACZone::OnGetNACZone,
      &TPropKorrNACZone::OnSetNACZone, &TPanelBase::GetNACZone, &TPanelBase::SetNACZone, restrict);
}

void TKorrPanel::CreatePropSystemEvents() {
  CreateEvents(fPropSystemEvents, SystemEventNames(), QStringLiteral("Event_System_"),
               &TPropKorrSystemEvent::OnGetSystemEvent, &TPropKorrSystemEvent::OnSetSystemEvent,
               &TKorrPanel::GetSystemEvent, &TKorrPanel::SetSystemEvent);
}

void TKorrPanel::CreatePropIDCEvents() {
  CreateEvents(fPropIDCEvents, IDCEventNames(), QStringLiteral("Event_IDC_"),
               &TPropKorrIDCEvent::OnGetIDCEvent, &TPropKorrIDCEvent::OnSetIDCEvent,
               &TKorrPanel::GetIDCEvent, &TKorrPanel::SetIDCEvent);
}

void TKorrPanel::CreatePropNACEvents() {
  CreateEvents(fPropNACEvents, NACEventNames(), QStringLiteral("Event_NAC_"),
               &TPropKorrNACEvent::OnGetNACEvent, &TPropKorrNACEvent::OnSetNACEvent,
               &TKorrPanel::GetNACEvent, &TKorrPanel::SetNACEvent);
}

void TKorrPanel::CreatePropRestoreEvents() {
  fPropRestoreEvents.clear();
  auto* event = new TPropRestoreEvent(this);
  event->EventID = 1;
  event->setObjectName(QStringLiteral("Event_Restore_Restore"));
  event->setEvent(QStringLiteral("Restore"));
  fPropRestoreEvents.push_back(event);
}

// ---- Bridges ----

bool TKorrPanel::SetDialerConfig(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kLineTiming.Write(Document().Get_Dialer().Get_AdvancedConfiguration(), PropName,
                           PropValue);
}
QString TKorrPanel::GetDialerConfig(TPropBase*, const QString& PropName) {
  return kLineTiming.ReadText(Document().Get_Dialer().Get_AdvancedConfiguration(), PropName);
}

bool TKorrPanel::SetDialer(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kDialer.Write(Document().Get_Dialer(), PropName, PropValue);
}
QString TKorrPanel::GetDialer(TPropBase*, const QString& PropName) {
  const QString text = kDialer.ReadText(Document().Get_Dialer(), PropName);
  Document().Refresh();
  return text;
}

bool TKorrPanel::SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) {
  return kAccount.Write(NumberedItem(Document().Get_Dialer().Get_Accounts().Items(), AccountNum),
                        PropName, PropValue);
}
QString TKorrPanel::GetAccount(int AccountNum, const QString& PropName) {
  const QString text = kAccount.ReadText(
      NumberedItem(Document().Get_Dialer().Get_Accounts().Items(), AccountNum), PropName);
  Document().Refresh();
  return text;
}

bool TKorrPanel::SetNACEvent(int EventID, const QString& PropName, const QString& PropValue) {
  return kEvent.Write(NumberedItem(Document().Get_Events().Get_NAC().Items(), EventID), PropName,
                      PropValue);
}
QString TKorrPanel::GetNACEvent(int EventID, const QString& PropName) {
  return kEvent.ReadText(NumberedItem(Document().Get_Events().Get_NAC().Items(), EventID),
                         PropName);
}
