/*
 * Moves property values between the objects of a Brell panel and its XML document, adding to the
 * family's shared code an attached dialer of the Korr kind, that dialer's events and the restore
 * event. The creation steps run the inherited step first, then create the extra objects and wire
 * each to a Get/Set pair below, which finds the document element and reads or writes it through a
 * key table. The bridges for the dialer, its line timing and its accounts first ask the document
 * which dialer model is chosen. Since the values live in the document, one must be bound before a
 * bridge runs.
 */
#include "model/panels/conventional/convpanel.h"

#include "model/panels/conventional/convbridgekeys.h"

using namespace convbridge;

namespace {

// The groups only a Brell panel's document has: the attached dialer of the Korr kind with its
// events, and the restore event. The attached dialer's line timing and accounts are keyed as
// the panel's own (the family's tables).
constinit const TBridgeTable kKorrDialer(kAttachedKorrDialerKeys);
// Serves both the IDC and the NAC events of the attached dialer; the bridges tell them apart by
// the collection they pass. The system events have a key table of their own.
constinit const TBridgeTable kKorrEvent(kActRestoreEventKeys);
constinit const TBridgeTable kKorrSystemEvent(kActRestoreSystemEventKeys);
constinit const TBridgeTable kRestore(kRestoreKeys);

}  // namespace

// The base keeps a reference to the tables, not a copy, so they must outlive the panel.
TConvPanel::TConvPanel(QObject* owner)
    : TConvFamily(owner, brelldoc::LoadConvPanel, BrellFamilyTables()) {}
TConvPanel::~TConvPanel() = default;

// The order of these names is the event numbering: the n-th name belongs to event n, so moving a
// name ties it to another item of the document.
const QStringList& TConvPanel::SystemEventNames() { return BrellFamilyTables().events.system; }
const QStringList& TConvPanel::IDCEventNames() { return BrellFamilyTables().events.idc; }
const QStringList& TConvPanel::NACEventNames() { return BrellFamilyTables().events.nac; }
// The attached dialer's events are those of the Korr family.
const QStringList& TConvPanel::KorrSystemEventNames() { return KorrFamilyTables().events.system; }
const QStringList& TConvPanel::KorrIDCEventNames() { return KorrFamilyTables().events.idc; }
const QStringList& TConvPanel::KorrNACEventNames() { return KorrFamilyTables().events.nac; }

// ---- Numbered objects ----

TPropKorrSystemEvent* TConvPanel::GetPropKorrSystemEvent(int EventID) const {
  // Event numbers start at 1 and the list at 0: event 1 is index 0, and number 0 becomes index -1,
  // which raises.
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
  // Leaves out the last zone of an odd count: with 7 zones, 7 - 1 = 6 get the handler and zone 7
  // gets none; with no zones the loop does not run. The zones must exist already, since the
  // handler is set on the objects themselves.
  const int paired = GetNumIDCZones() - GetNumIDCZones() % 2;
  for (int n = 1; n <= paired; ++n) GetPropIDCZone(n)->OnUpdate = handler;
}

// ---- Family operations ----

void TConvPanel::CreateFamilyObjects() { CreatePropRestoreEvents(); }

void TConvPanel::EnableUpdate(bool aEnable) {
  TConvFamily::EnableUpdate(aEnable);
  EnableAll(fPropConvKorrDialerAccounts, aEnable);
  // The dialer objects are single pointers, so they are tested before use; the lists need no test,
  // as an empty one is simply passed over.
  if (fPropConvKorrDialer) fPropConvKorrDialer->EnableUpdate = aEnable;
  if (fPropConvKorrDialerConfig) fPropConvKorrDialerConfig->EnableUpdate = aEnable;
  EnableAll(fPropKorrIDCEvents, aEnable);
  EnableAll(fPropKorrNACEvents, aEnable);
  EnableAll(fPropRestoreEvents, aEnable);
  EnableAll(fPropKorrSystemEvents, aEnable);
}

// ---- Creation steps ----

void TConvPanel::CreatePropAccounts() {
  TPanelBase::CreatePropAccounts();
  // Empties the list of pointers without deleting the accounts they point to.
  fPropConvKorrDialerAccounts.clear();
  for (int n = 1; n <= 2; ++n) {
    auto* account = new TPropConvKorrDialerAccount(this);
    // Wired to the attached dialer's own pair rather than to GetAccount and SetAccount, so these
    // objects reach the attached accounts whichever dialer model is chosen.
    wireNumbered<TPropAccount>(account, &TPropAccount::OnGetAccount, &TPropAccount::OnSetAccount,
                               static_cast<TPanelBase*>(this),
                               &TPanelBase::GetConvKorrDialerAccount,
                               &TPanelBase::SetConvKorrDialerAccount);
    // The number handed to the bridge pair, which selects the account in the document; it matches
    // the list place plus 1, as GetPropKorrDialerAccount expects.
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
  fPropConvKorrDialer = CreateKorrKindDialer<TPropConvKorrDialer, TPanelBase>(
      &TPanelBase::GetConvKorrDialer, &TPanelBase::SetConvKorrDialer,
      QStringLiteral("Korr_Dialer_Basic_Configuration"));
}

void TConvPanel::CreatePropSystemEvents() {
  TConvFamily::CreatePropSystemEvents();
  // Creating the events also writes to the document: each object gets its number, then its Event
  // is set, which goes through SetKorrSystemEvent to the item of that number. A document must
  // therefore be bound by now.
  CreateEvents(fPropKorrSystemEvents, KorrSystemEventNames(), QStringLiteral("Korr_Event_System_"),
               &TPropKorrSystemEvent::OnGetSystemEvent, &TPropKorrSystemEvent::OnSetSystemEvent,
               &TConvPanel::GetKorrSystemEvent, &TConvPanel::SetKorrSystemEvent);
}

void TConvPanel::CreatePropIDCEvents() {
  TConvFamily::CreatePropIDCEvents();
  CreateEvents(fPropKorrIDCEvents, KorrIDCEventNames(), QStringLiteral("Korr_Event_IDC_"),
               &TPropKorrIDCEvent::OnGetIDCEvent, &TPropKorrIDCEvent::OnSetIDCEvent,
               &TConvPanel::GetKorrIDCEvent, &TConvPanel::SetKorrIDCEvent);
}

void TConvPanel::CreatePropNACEvents() {
  TConvFamily::CreatePropNACEvents();
  CreateEvents(fPropKorrNACEvents, KorrNACEventNames(), QStringLiteral("Korr_Event_NAC_"),
               &TPropKorrNACEvent::OnGetNACEvent, &TPropKorrNACEvent::OnSetNACEvent,
               &TConvPanel::GetKorrNACEvent, &TConvPanel::SetKorrNACEvent);
}

void TConvPanel::CreatePropRestoreEvents() {
  // A list of one name gives one object, number 1, named "Event_Restore_Restore".
  CreateEvents(fPropRestoreEvents, {QStringLiteral("Restore")}, QStringLiteral("Event_Restore_"),
               &TPropRestoreEvent::OnGetRestoreEvent, &TPropRestoreEvent::OnSetRestoreEvent,
               &TConvPanel::GetRestoreEvent, &TConvPanel::SetRestoreEvent);
}

// ---- Dialers ----

bool TConvPanel::UsesKorrDialer() const {
  // Read as the PANEL object reads it: the value's name, letter case ignored ("BrellDact").
  return Document().Get_Dialer_Model().compare(QLatin1String("KorrDACT"), Qt::CaseInsensitive) == 0;
}

bool TConvPanel::SetDialerConfig(TPropBase* Sender, const QString& PropName,
                                 const QString& PropValue) {
  // The model is read again at each call, so once the document's dialer model changes, the same
  // object reaches the other dialer's element at its next read or write. "korrdact" matches as
  // well; any other text, an empty one included, leads to the built-in dialer.
  if (UsesKorrDialer()) return SetConvKorrDialerConfig(Sender, PropName, PropValue);
  return TConvFamily::SetDialerConfig(Sender, PropName, PropValue);
}
QString TConvPanel::GetDialerConfig(TPropBase* Sender, const QString& PropName) {
  if (UsesKorrDialer()) return GetConvKorrDialerConfig(Sender, PropName);
  return TConvFamily::GetDialerConfig(Sender, PropName);
}
bool TConvPanel::SetConvKorrDialerConfig(TPropBase*, const QString& PropName,
                                         const QString& PropValue) {
  // Does not look at the dialer model, so the attached dialer's timing can be edited while the
  // built-in one is chosen.
  return Tables().lineTiming.Write(Document().Get_KorrDialer().Get_KorrAdvancedConfiguration(),
                                   PropName, PropValue);
}
QString TConvPanel::GetConvKorrDialerConfig(TPropBase*, const QString& PropName) {
  return Tables().lineTiming.ReadText(Document().Get_KorrDialer().Get_KorrAdvancedConfiguration(),
                                      PropName);
}

bool TConvPanel::SetDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue) {
  if (UsesKorrDialer()) return SetConvKorrDialer(Sender, PropName, PropValue);
  return TConvFamily::SetDialer(Sender, PropName, PropValue);
}
QString TConvPanel::GetDialer(TPropBase* Sender, const QString& PropName) {
  if (UsesKorrDialer()) return GetConvKorrDialer(Sender, PropName);
  return TConvFamily::GetDialer(Sender, PropName);
}
bool TConvPanel::SetConvKorrDialer(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kKorrDialer.Write(Document().Get_KorrDialer(), PropName, PropValue);
}
QString TConvPanel::GetConvKorrDialer(TPropBase*, const QString& PropName) {
  // The text is taken into a local before the refresh, so the caller gets what the document held
  // before it.
  const QString text = kKorrDialer.ReadText(Document().Get_KorrDialer(), PropName);
  Document().Refresh();
  return text;
}

bool TConvPanel::SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) {
  // The account number keeps its meaning across the switch: account 2 is the second account of
  // whichever dialer is chosen.
  if (UsesKorrDialer()) return SetConvKorrDialerAccount(AccountNum, PropName, PropValue);
  return TConvFamily::SetAccount(AccountNum, PropName, PropValue);
}
QString TConvPanel::GetAccount(int AccountNum, const QString& PropName) {
  if (UsesKorrDialer()) return GetConvKorrDialerAccount(AccountNum, PropName);
  return TConvFamily::GetAccount(AccountNum, PropName);
}
bool TConvPanel::SetConvKorrDialerAccount(int AccountNum, const QString& PropName,
                                          const QString& PropValue) {
  // The attached accounts share the key table of the built-in ones; what differs is the
  // collection, fetched from the document at each call.
  return WriteNumbered(Tables().account, Document().Get_KorrDialer().Get_KorrAccounts().Items(),
                       AccountNum, PropName, PropValue);
}
QString TConvPanel::GetConvKorrDialerAccount(int AccountNum, const QString& PropName) {
  const QString text =
      ReadNumbered(Tables().account, Document().Get_KorrDialer().Get_KorrAccounts().Items(),
                   AccountNum, PropName);
  Document().Refresh();
  return text;
}

// ---- Events ----

// The built-in dialer has one NAC event, whatever the number.
bool TConvPanel::SetNACEvent(int, const QString& PropName, const QString& PropValue) {
  // The number is dropped, so writes for different event numbers land on the same element and the
  // last one stays. The IDC event keys serve here too.
  return Tables().idcEvent.Write(Document().Get_Events().Get_NAC().Get_NACEvent(), PropName,
                                 PropValue);
}
QString TConvPanel::GetNACEvent(int, const QString& PropName) {
  return Tables().idcEvent.ReadText(Document().Get_Events().Get_NAC().Get_NACEvent(), PropName);
}

bool TConvPanel::SetRestoreEvent(int, const QString& PropName, const QString& PropValue) {
  return kRestore.Write(Document().Get_Events().Get_Restore(), PropName, PropValue);
}
QString TConvPanel::GetRestoreEvent(int, const QString& PropName) {
  // The restore event is not stored by name: it is the element itself.
  if (PropName == QLatin1String("Event")) return QStringLiteral("Restore");
  // Properties other than Event come from the element through the restore keys; the event number
  // plays no part.
  return kRestore.ReadText(Document().Get_Events().Get_Restore(), PropName);
}

bool TConvPanel::SetKorrSystemEvent(int EventID, const QString& PropName,
                                    const QString& PropValue) {
  return WriteNumbered(kKorrSystemEvent, Document().Get_Events().Get_KorrSystem().Items(), EventID,
                       PropName, PropValue);
}
QString TConvPanel::GetKorrSystemEvent(int EventID, const QString& PropName) {
  return ReadNumbered(kKorrSystemEvent, Document().Get_Events().Get_KorrSystem().Items(), EventID,
                      PropName);
}

bool TConvPanel::SetKorrIDCEvent(int EventID, const QString& PropName, const QString& PropValue) {
  // Number 3 reaches the third item of the attached dialer's IDC collection, apart from the
  // built-in dialer's IDC events.
  return WriteNumbered(kKorrEvent, Document().Get_Events().Get_KorrIDC().Items(), EventID, PropName,
                       PropValue);
}
QString TConvPanel::GetKorrIDCEvent(int EventID, const QString& PropName) {
  return ReadNumbered(kKorrEvent, Document().Get_Events().Get_KorrIDC().Items(), EventID, PropName);
}

bool TConvPanel::SetKorrNACEvent(int EventID, const QString& PropName, const QString& PropValue) {
  // Unlike SetNACEvent, the number counts here: the attached dialer's NAC events are separate
  // items, stored under the same keys as its IDC events.
  return WriteNumbered(kKorrEvent, Document().Get_Events().Get_KorrNAC().Items(), EventID, PropName,
                       PropValue);
}
QString TConvPanel::GetKorrNACEvent(int EventID, const QString& PropName) {
  return ReadNumbered(kKorrEvent, Document().Get_Events().Get_KorrNAC().Items(), EventID, PropName);
}
