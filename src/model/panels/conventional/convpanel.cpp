#include "model/panels/conventional/convpanel.h"

#include <algorithm>

#include "foundation/files/vexofiles.h"
#include "model/panels/conventional/convbridgekeys.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"

using namespace convbridge;

namespace {

constexpr TBridgeTable kPanel(kBrellPanelKeys);
constexpr TBridgeTable kLineTiming(kLineTimingKeys);
constexpr TBridgeTable kDialer(kBrellDialerKeys);
constexpr TBridgeTable kKorrDialer(kAttachedKorrDialerKeys);
constexpr TBridgeTable kAccount(kAccountKeys);
constexpr TBridgeTable kNACZone(kBrellNACZoneKeys);
constexpr TBridgeTable kIDCZone(kBrellIDCZoneKeys);
constexpr TBridgeTable kEvent(kEventKeys);
constexpr TBridgeTable kSystemEvent(kSystemEventKeys);
constexpr TBridgeTable kKorrEvent(kActRestoreEventKeys);
constexpr TBridgeTable kKorrSystemEvent(kActRestoreSystemEventKeys);
constexpr TBridgeTable kRestore(kRestoreKeys);
constexpr TBridgeTable kRemoteModule(kRemoteModuleKeys);
const TConvFamilyTables kTables{kPanel, kNACZone, kIDCZone, kSystemEvent, kEvent, kRemoteModule,
                                ConvReportKind::BrellPanel, ConvReportKind::BrellPanelDiff,
                                /*panelReportWaits=*/true, /*statusReportWaits=*/false,
                                /*diffReportWaits=*/true, /*idcNamesInStatus=*/true};

}  // namespace

TConvPanel::TConvPanel(QObject* owner)
    : TConvFamily(owner, brelldoc::LoadConvPanel, kTables, false) {}
TConvPanel::~TConvPanel() = default;

const QStringList& TConvPanel::SystemEventNames() {
  static const QStringList names{"AC_Failure",
                                 "Annunciator_Trouble",
                                 "Aux_Power_Trouble",
                                 "Battery_Bad",
                                 "Battery_Missing",
                                 "Charger_Trouble",
                                 "CMS_Test_Abnormal",
                                 "CMS_Test_Normal",
                                 "Dialer_Delivery_Failure",
                                 "Dialer_Disabled",
                                 "Drill",
                                 "Ground_Fault",
                                 "Internal_Comm_Trouble",
                                 "Phone_Line_1_Trouble",
                                 "Phone_Line_2_Trouble",
                                 "Program_Mode",
                                 "Reset_Mode",
                                 "Signal_Silenced",
                                 "Trouble_Silenced",
                                 "Walk_Test",
                                 "XFMR_2_Trouble"};
  return names;
}
const QStringList& TConvPanel::IDCEventNames() {
  static const QStringList names{"Alarm", "Monitor", "Supervisory", "Trouble", "WaterFlow"};
  return names;
}
const QStringList& TConvPanel::NACEventNames() {
  static const QStringList names{"Trouble"};
  return names;
}
const QStringList& TConvPanel::KorrSystemEventNames() {
  static const QStringList names{"AC_Failure",
                                 "Peripherals_Trouble",
                                 "Aux_Power_Trouble",
                                 "Low_Battery",
                                 "Missing_Battery",
                                 "Charger_Trouble",
                                 "CMS_Test_Abnormal",
                                 "CMS_Test_Normal",
                                 "Dialer_Delivery_Failure",
                                 "Dialer_Disabled",
                                 "Alarm_ON_Or_Drill",
                                 "Ground_Fault",
                                 "Internal_Comm_Trouble",
                                 "Phone_Line_1_Trouble",
                                 "Phone_Line_2_Trouble",
                                 "Program_Mode",
                                 "Panel_Reset",
                                 "RRM_Disable",
                                 "Signal_Silenced",
                                 "Panel_Silenced",
                                 "Walk_Test",
                                 "Transformer_2_Trouble"};
  return names;
}
const QStringList& TConvPanel::KorrIDCEventNames() {
  static const QStringList names{"Alarm",       "Disable", "Monitor",
                                 "Supervisory", "Trouble", "WaterFlow"};
  return names;
}
const QStringList& TConvPanel::KorrNACEventNames() {
  static const QStringList names{"Disable", "Trouble"};
  return names;
}

// ---- Numbered objects ----

TPropIDCZone* TConvPanel::GetPropIDCZone(int ZoneNum) const {
  return itemAt(fPropIDCZones, ZoneNum - 1);
}
TPropSystemEvent* TConvPanel::GetPropSystemEvent(int EventID) const {
  return itemAt(fPropSystemEvents, EventID - 1);
}
TPropIDCEvent* TConvPanel::GetPropIDCEvent(int EventID) const {
  return itemAt(fPropIDCEvents, EventID - 1);
}
TPropNACEvent* TConvPanel::GetPropNACEvent(int EventID) const {
  return itemAt(fPropNACEvents, EventID - 1);
}
TPropRestoreEvent* TConvPanel::GetPropRestoreEvent(int EventID) const {
  return itemAt(fPropRestoreEvents, EventID - 1);
}
TPropKorrSystemEvent* TConvPanel::GetPropKorrSystemEvent(int EventID) const {
  return itemAt(fPropKorrSystemEvents, EventID - 1);
}
TPropKorrIDCEvent* TConvPanel::GetPropKorrIDCEvent(int EventID) const {
  return itemAt(fPropKorrIDCEvents, EventID - 1);
}
TPropKorrNACEvent* TConvPanel::GetPropKorrNACEvent(int EventID) const {
  return itemAt(fPropKorrNACEvents, EventID - 1);
}
TPropConvKorrDialerAccount* TConvPanel::GetPropKorrDialerAccount(int AccountNum) const {
  return itemAt(fPropConvKorrDialerAccounts, AccountNum - 1);
}

void TConvPanel::SetOnUpdateIDC(const TOnUpdateProperty& handler) {
  const int paired = GetNumIDCZones() - GetNumIDCZones() % 2;
  for (int n = 1; n <= paired; ++n) GetPropIDCZone(n)->OnUpdate = handler;
}

// ---- Family operations ----

int TConvPanel::GetNumIDCZones() { return static_cast<int>(fPropIDCZones.size()); }
TPropPanel* TConvPanel::PanelObject() const { return fPropPanel; }

void TConvPanel::Initialize() {
  TPanelBase::Initialize();
  CreatePropPanel();
  CreatePropIDCZones();
  CreatePropSystemEvents();
  CreatePropIDCEvents();
  CreatePropNACEvents();
  CreatePropRestoreEvents();
  CreatePropRemoteModule();
}

void TConvPanel::EnableUpdate(bool aEnable) {
  TPanelBase::EnableUpdate(aEnable);
  for (TPropConvKorrDialerAccount* account : fPropConvKorrDialerAccounts)
    account->EnableUpdate = aEnable;
  if (fPropConvKorrDialer) fPropConvKorrDialer->EnableUpdate = aEnable;
  if (fPropConvKorrDialerConfig) fPropConvKorrDialerConfig->EnableUpdate = aEnable;
  const auto enable = [aEnable](const auto& list) {
    for (TPropBase* object : list) object->EnableUpdate = aEnable;
  };
  enable(fPropIDCEvents);
  enable(fPropKorrIDCEvents);
  enable(fPropNACEvents);
  enable(fPropKorrNACEvents);
  if (fPropRemoteModule) fPropRemoteModule->EnableUpdate = aEnable;
  enable(fPropRestoreEvents);
  enable(fPropSystemEvents);
  enable(fPropKorrSystemEvents);
  // The zones of every model; the PANEL object keeps its own switch.
  enable(fPropIDCZones);
  enable(fPropNACZones);
}

// ---- Creation steps ----

void TConvPanel::CreatePropAccounts() {
  TPanelBase::CreatePropAccounts();
  fPropConvKorrDialerAccounts.clear();
  for (int n = 1; n <= 2; ++n) {
    auto* account = new TPropConvKorrDialerAccount(this);
    wireNumbered<TPropAccount>(account, &TPropAccount::OnGetAccount, &TPropAccount::OnSetAccount,
                               static_cast<TPanelBase*>(this),
                               &TPanelBase::GetConvKorrDialerAccount,
                               &TPanelBase::SetConvKorrDialerAccount);
    account->AccountNum = n;
    account->setObjectName(QStringLiteral("Korr_Account_%1").arg(n));
    fPropConvKorrDialerAccounts.push_back(account);
  }
}

void TConvPanel::CreatePropDialerConfig() {
  TPanelBase::CreatePropDialerConfig();
  fPropConvKorrDialerConfig = new TPropConvKorrDialerConfig(this);
  wireRelay(fPropConvKorrDialerConfig, this, &TConvPanel::GetConvKorrDialerConfig,
            &TConvPanel::SetConvKorrDialerConfig);
  fPropConvKorrDialerConfig->setObjectName(QStringLiteral("Korr_Dialer_Advanced_Configuration"));
}

void TConvPanel::CreatePropDialer() {
  TPanelBase::CreatePropDialer();
  fPropConvKorrDialer = new TPropConvKorrDialer(this);
  wireRelay<TPanelBase>(fPropConvKorrDialer, this, &TPanelBase::GetConvKorrDialer,
                        &TPanelBase::SetConvKorrDialer);
  for (const char* hidden :
       {"Addr_Transmission_Test_Frequency", "Addr_AC_Fail_Delay", "AC_Fail_Delay"})
    fPropConvKorrDialer->Hidden(QLatin1String(hidden));
  fPropConvKorrDialer->setObjectName(QStringLiteral("Korr_Dialer_Basic_Configuration"));
}

void TConvPanel::CreatePropPanel() {
  fPropPanel = new TPropPanel(this);
  wireRelay<TPanelBase>(fPropPanel, this, &TPanelBase::GetPanel, &TPanelBase::SetPanel);
  fPropPanel->setObjectName(QStringLiteral("PANEL"));
}

void TConvPanel::CreatePropIDCZones() { fPropIDCZones.clear(); }

void TConvPanel::CreateIDCZones(int count,
                                const std::function<void(TPropIDCZone&, int)>& restrict) {
  CreateZones<TPropIDCZone, TPropIDCZone>(
      fPropIDCZones, count, "IDC_Zone_", &TPropIDCZone::OnGetIDCZone, &TPropIDCZone::OnSetIDCZone,
      &TConvPanel::GetIDCZone, &TConvPanel::SetIDCZone, restrict);
}

void TConvPanel::CreatePropSystemEvents() {
  CreateEvents(fPropSystemEvents, SystemEventNames(), QStringLiteral("Event_System_"),
               &TPropSystemEvent::OnGetSystemEvent, &TPropSystemEvent::OnSetSystemEvent,
               &TConvPanel::GetSystemEvent, &TConvPanel::SetSystemEvent);
  CreateEvents(fPropKorrSystemEvents, KorrSystemEventNames(), QStringLiteral("Korr_Event_System_"),
               &TPropKorrSystemEvent::OnGetSystemEvent, &TPropKorrSystemEvent::OnSetSystemEvent,
               &TConvPanel::GetKorrSystemEvent, &TConvPanel::SetKorrSystemEvent);
}

void TConvPanel::CreatePropIDCEvents() {
  CreateEvents(fPropIDCEvents, IDCEventNames(), QStringLiteral("Event_IDC_"),
               &TPropIDCEvent::OnGetIDCEvent, &TPropIDCEvent::OnSetIDCEvent,
               &TConvPanel::GetIDCEvent, &TConvPanel::SetIDCEvent);
  CreateEvents(fPropKorrIDCEvents, KorrIDCEventNames(), QStringLiteral("Korr_Event_IDC_"),
               &TPropKorrIDCEvent::OnGetIDCEvent, &TPropKorrIDCEvent::OnSetIDCEvent,
               &TConvPanel::GetKorrIDCEvent, &TConvPanel::SetKorrIDCEvent);
}

void TConvPanel::CreatePropNACEvents() {
  CreateEvents(fPropNACEvents, NACEventNames(), QStringLiteral("Event_NAC_"),
               &TPropNACEvent::OnGetNACEvent, &TPropNACEvent::OnSetNACEvent,
               &TConvPanel::GetNACEvent, &TConvPanel::SetNACEvent);
  CreateEvents(fPropKorrNACEvents, KorrNACEventNames(), QStringLiteral("Korr_Event_NAC_"),
               &TPropKorrNACEvent::OnGetNACEvent, &TPropKorrNACEvent::OnSetNACEvent,
               &TConvPanel::GetKorrNACEvent, &TConvPanel::SetKorrNACEvent);
}

void TConvPanel::CreatePropRestoreEvents() {
  CreateEvents(fPropRestoreEvents, {QStringLiteral("Restore")}, QStringLiteral("Event_Restore_"),
               &TPropRestoreEvent::OnGetRestoreEvent, &TPropRestoreEvent::OnSetRestoreEvent,
               &TConvPanel::GetRestoreEvent, &TConvPanel::SetRestoreEvent);
}

// ---- Bridges ----

bool TConvPanel::UsesKorrDialer() const {
  // Read as the PANEL object reads it: the value's name, letter case ignored ("BrellDact").
  return Document().Get_Dialer_Model().compare(QLatin1String("KorrDACT"), Qt::CaseInsensitive) == 0;
}

bool TConvPanel::SetDialerConfig(TPropBase* Sender, const QString& PropName,
                                 const QString& PropValue) {
  if (UsesKorrDialer()) return SetConvKorrDialerConfig(Sender, PropName, PropValue);
  return kLineTiming.Write(Document().Get_Dialer().Get_AdvancedConfiguration(), PropName,
                           PropValue);
}
QString TConvPanel::GetDialerConfig(TPropBase* Sender, const QString& PropName) {
  if (UsesKorrDialer()) return GetConvKorrDialerConfig(Sender, PropName);
  return kLineTiming.ReadText(Document().Get_Dialer().Get_AdvancedConfiguration(), PropName);
}
bool TConvPanel::SetConvKorrDialerConfig(TPropBase*, const QString& PropName,
                                         const QString& PropValue) {
  return kLineTiming.Write(Document().Get_KorrDialer().Get_KorrAdvancedConfiguration(), PropName,
                           PropValue);
}
QString TConvPanel::GetConvKorrDialerConfig(TPropBase*, const QString& PropName) {
  return kLineTiming.ReadText(Document().Get_KorrDialer().Get_KorrAdvancedConfiguration(),
                              PropName);
}

bool TConvPanel::SetDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue) {
  if (UsesKorrDialer()) return SetConvKorrDialer(Sender, PropName, PropValue);
  return kDialer.Write(Document().Get_Dialer(), PropName, PropValue);
}
QString TConvPanel::GetDialer(TPropBase* Sender, const QString& PropName) {
  if (UsesKorrDialer()) return GetConvKorrDialer(Sender, PropName);
  const QString text = kDialer.ReadText(Document().Get_Dialer(), PropName);
  Document().Refresh();
  return text;
}
bool TConvPanel::SetConvKorrDialer(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kKorrDialer.Write(Document().Get_KorrDialer(), PropName, PropValue);
}
QString TConvPanel::GetConvKorrDialer(TPropBase*, const QString& PropName) {
  const QString text = kKorrDialer.ReadText(Document().Get_KorrDialer(), PropName);
  Document().Refresh();
  return text;
}

bool TConvPanel::SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) {
  if (UsesKorrDialer()) return SetConvKorrDialerAccount(AccountNum, PropName, PropValue);
  return kAccount.Write(NumberedItem(Document().Get_Dialer().Get_Accounts().Items(), AccountNum),
                        PropName, PropValue);
}
QString TConvPanel::GetAccount(int AccountNum, const QString& PropName) {
  if (UsesKorrDialer()) return GetConvKorrDialerAccount(AccountNum, PropName);
  const QString text = kAccount.ReadText(
      NumberedItem(Document().Get_Dialer().Get_Accounts().Items(), AccountNum), PropName);
  Document().Refresh();
  return text;
}
bool TConvPanel::SetConvKorrDialerAccount(int AccountNum, const QString& PropName,
                                          const QString& PropValue) {
  return kAccount.Write(
      NumberedItem(Document().Get_KorrDialer().Get_KorrAccounts().Items(), AccountNum), PropName,
      PropValue);
}
QString TConvPanel::GetConvKorrDialerAccount(int AccountNum, const QString& PropName) {
  const QString text = kAccount.ReadText(
      NumberedItem(Document().Get_KorrDialer().Get_KorrAccounts().Items(), AccountNum), PropName);
  Document().Refresh();
  return text;
}

// ---- Events ----

// The built-in dialer has one NAC event, whatever the number.
bool TConvPanel::SetNACEvent(int, const QString& PropName, const QString& PropValue) {
  return kEvent.Write(Document().Get_Events().Get_NAC().Get_NACEvent(), PropName, PropValue);
}
QString TConvPanel::GetNACEvent(int, const QString& PropName) {
  return kEvent.ReadText(Document().Get_Events().Get_NAC().Get_NACEvent(), PropName);
}

bool TConvPanel::SetRestoreEvent(int, const QString& PropName, const QString& PropValue) {
  return kRestore.Write(Document().Get_Events().Get_Restore(), PropName, PropValue);
}
QString TConvPanel::GetRestoreEvent(int, const QString& PropName) {
  // The restore event is not stored by name: it is the element itself.
  if (PropName == QLatin1String("Event")) return QStringLiteral("Restore");
  return kRestore.ReadText(Document().Get_Events().Get_Restore(), PropName);
}

bool TConvPanel::SetKorrSystemEvent(int EventID, const QString& PropName,
                                    const QString& PropValue) {
  return kKorrSystemEvent.Write(
      NumberedItem(Document().Get_Events().Get_KorrSystem().Items(), EventID), PropName, PropValue);
}
QString TConvPanel::GetKorrSystemEvent(int EventID, const QString& PropName) {
  return kKorrSystemEvent.ReadText(
      NumberedItem(Document().Get_Events().Get_KorrSystem().Items(), EventID), PropName);
}

bool TConvPanel::SetKorrIDCEvent(int EventID, const QString& PropName, const QString& PropValue) {
  return kKorrEvent.Write(NumberedItem(Document().Get_Events().Get_KorrIDC().Items(), EventID),
                          PropName, PropValue);
}
QString TConvPanel::GetKorrIDCEvent(int EventID, const QString& PropName) {
  return kKorrEvent.ReadText(NumberedItem(Document().Get_Events().Get_KorrIDC().Items(), EventID),
                             PropName);
}

bool TConvPanel::SetKorrNACEvent(int EventID, const QString& PropName, const QString& PropValue) {
  return kKorrEvent.Write(NumberedItem(Document().Get_Events().Get_KorrNAC().Items(), EventID),
                          PropName, PropValue);
}
QString TConvPanel::GetKorrNACEvent(int EventID, const QString& PropName) {
  return kKorrEvent.ReadText(NumberedItem(Document().Get_Events().Get_KorrNAC().Items(), EventID),
                             PropName);
}
