#include "model/panels/vexo/vexopanel.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

#include "foundation/common/globals.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelbridge.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/panels/vexo/vexostoredgroups.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/storedvalues.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/propvexozone.h"

TVexoPanel::TVexoPanel(QObject* owner) : TPanelBase(owner) {}

TVexoPanel::~TVexoPanel() {
  // The devices this panel holds as its children go with its other children: freed one by one
  // here, each would search the panel's children for itself, shift those after it and tell the
  // panel it left. Only a device held by another parent is freed here.
  for (TLoopDevices& loop : fDevices) {
    for (auto& [address, device] : loop)
      if (device->parent() != this) delete device;
    loop.clear();
  }
}

TConfiguredDevice& TVexoPanel::ReadRecords() {
  if (!fReadRecords) fReadRecords = std::make_unique<TConfiguredDevice>();
  return *fReadRecords;
}

// ---- Indexed objects ----

TPropVexoZone* TVexoPanel::GetPropZone(int aZoneNum) const {
  return itemAt(fPropZones, aZoneNum - 1);
}
TPropVexoNACZone* TVexoPanel::GetPropVexoNACZone(int ZoneNum) const {
  return static_cast<TPropVexoNACZone*>(GetPropNACZone(ZoneNum));
}
TPropVexoEvent* TVexoPanel::GetPropEvent(int EventID) const {
  return itemAt(PropEvents(), EventID - 1);
}
TPropVexoAnnunciator* TVexoPanel::GetPropAnnunciator(int LCRANum) const {
  return itemAt(fPropAnnunciators, LCRANum - 1);
}
TPropVexoLoop* TVexoPanel::GetPropLoop(int aLoop) { return itemAt(fPropLoops, aLoop - 1); }
TPropVexoIPDialer* TVexoPanel::GetPropVexoIPDialers(int LCRDNum) const {
  return itemAt(fPropIPDialers, LCRDNum - 1);
}
TPropVexoIPAccount* TVexoPanel::GetPropVexoIPAccounts(int LCRANum) const {
  return itemAt(fPropIPAccounts, LCRANum - 1);
}
TPropVexoCorrelation* TVexoPanel::GetCorrelation(int Idx) { return itemAt(correlations(), Idx); }
TPropUserKey* TVexoPanel::GetUserKey(int Idx) { return itemAt(fUserKeys, Idx); }

void TVexoPanel::TakeUnreadPointsFrom(TVexoPanel& aProject) {
  // Item by item as far as both panels have them (the lists raise beyond their ends).
  const auto takeEach = [](const auto& mine, const auto& theirs) {
    const size_t count = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < count; ++i)
      if (mine[i] && theirs[i]) mine[i]->Clone(*theirs[i]);
  };
  takeEach(fPropNACZones, aProject.fPropNACZones);
  takeEach(fPropZones, aProject.fPropZones);
  takeEach(fPropAnnunciators, aProject.fPropAnnunciators);
  takeEach(correlations(), aProject.correlations());
  if (fPropPrinter && aProject.fPropPrinter) fPropPrinter->Clone(*aProject.fPropPrinter);
}

// ---- Capacities ----

int TVexoPanel::GetNumOfLoop() {
  return (static_cast<int>(fPropPanel->Number_of_Loops()) & 0x7F) + 1;
}
int TVexoPanel::GetNumZones() { return 16; }
int TVexoPanel::GetNumCorrelation() { return fNumCorrelations; }

// ---- Devices ----

TVexoPanel::TLoopDevices& TVexoPanel::LoopDevices(int aLoop) {
  if (aLoop < 1 || aLoop >= static_cast<int>(fDevices.size()))
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(aLoop));
  return fDevices[static_cast<size_t>(aLoop)];
}

void TVexoPanel::ClearDevices() {
  ++fDeviceListChanges;
  for (TLoopDevices& loop : fDevices) {
    for (auto& [address, device] : loop) delete device;
    loop.clear();
  }
}

bool TVexoPanel::NextAddress(int, int&) { return false; }

namespace {

template <class Items>
bool findByAddress(const Items& items, int aAddr, int& Index) {
  const int count = items.Count();
  for (int i = 0; i < count; ++i) {
    bool number = false;
    if (items.Get(i).Get_Address().trimmed().toInt(&number) == aAddr && number) {
      Index = i;
      return true;
    }
  }
  return false;
}

}  // namespace

bool TVexoPanel::FindStorageDetectorIndex(int aLoop, int aAddr, int& Index) const {
  const vexodoc::TXMLDetectorsType detectors =
      fXMLVexoPanel.Get_Devices().Get_Loops().Get_Loop(aLoop - 1).Get_Detectors();
  return findByAddress(detectors.Items(), aAddr, Index);
}

bool TVexoPanel::FindStorageModuleIndex(int aLoop, int aAddr, int& Index) const {
  const vexodoc::TXMLModulesType modules =
      fXMLVexoPanel.Get_Devices().Get_Loops().Get_Loop(aLoop - 1).Get_Modules();
  return findByAddress(modules.Items(), aAddr, Index);
}

bool TVexoPanel::IsDuplicateSerialNumber(TPropBase* aDevice, const QString& aSerialNum) {
  const int loops = GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : LoopDevices(loop)) {
      if (device != aDevice && device->Serial_Number() == aSerialNum) return true;
    }
  }
  return false;
}

// ---- Settings ----

int TVexoPanel::GetRefreshRate() {
  switch (fPropPanel->Connection_Type()) {
    case TConnectionType::ctModem:
      return fPropCUDialer->Refresh_Rate() * 1000;
    case TConnectionType::ctComPort:
      return fPropComPort->Refresh_Rate() * 1000;
    case TConnectionType::ctTcpIp:
      return fPropTCPIP->Refresh_Rate() * 1000;
  }
  return 3000;
}

int TVexoPanel::PackIPOctets(int Octet1, int Octet2, int Octet3, int Octet4) {
  const quint32 value = (static_cast<quint32>(Octet4) << 24) |
                        (static_cast<quint32>(Octet3) << 16) |
                        (static_cast<quint32>(Octet2) << 8) | static_cast<quint32>(Octet1);
  return static_cast<int>(value);
}

void TVexoPanel::UnpackIPOctets(int Value, int& Octet1, int& Octet2, int& Octet3, int& Octet4) {
  const auto value = static_cast<quint32>(Value);
  Octet1 = static_cast<int>(value & 0xFF);
  Octet2 = static_cast<int>((value >> 8) & 0xFF);
  Octet3 = static_cast<int>((value >> 16) & 0xFF);
  Octet4 = static_cast<int>((value >> 24) & 0xFF);
}

QString TVexoPanel::ZeroIfEmpty(const QString& text) {
  return text.isEmpty() ? QStringLiteral("0") : text;
}

// ---- Family operations ----

QString TVexoPanel::GetPanelName() { return fPropPanel->Panel_Name(); }
void TVexoPanel::SetPanelName(const QString& Value) {
  // The panel's name follows its file's, whoever is logged on.
  const TUserHold::OpeningPanel opening;
  fPropPanel->setPanel_Name(Value);
}
TPanelType TVexoPanel::Panel_Type() { return fPropPanel->Model(); }

void TVexoPanel::Initialize() {
  const TUserHold::OpeningPanel opening;
  fFilledIn = false;
  TPanelBase::Initialize();
  CreatePropPanel();
  CreatePropAnnunciators();
  CreatePropPrinter();
  CreatePropEvents();
  CreateCorrelations();
  CreateUserKeys();
  CreatePropTCPIP();
  CreatePropComPort();
  UpdateDefaultDevicesMarketplace();
  CreatePropLoops();
  CreatePropZones();
  CreatePropIPDialers();
  CreatePropIPAccounts();
  CreatePropOffPremiseDefaults();
  CreatePropCUDialer();
  fPropBanner->AddMaxLength(QStringLiteral("Line_1"), 20);
  fPropBanner->AddMaxLength(QStringLiteral("Line_2"), 20);
}

void TVexoPanel::EnableUpdate(bool aEnable) {
  if (fPropPanelContact) fPropPanelContact->EnableUpdate = aEnable;
  if (fPropDialerConfig) fPropDialerConfig->EnableUpdate = aEnable;
  if (fPropBanner) fPropBanner->EnableUpdate = aEnable;
  for (TPropAccount* account : fPropAccounts) account->EnableUpdate = aEnable;
  for (TPropBase* zone : fPropNACZones) zone->EnableUpdate = aEnable;
  if (fPropVexoDialer) fPropVexoDialer->EnableUpdate = aEnable;
  for (TPropVexoAnnunciator* annunciator : fPropAnnunciators)
    annunciator->EnableUpdate = aEnable;
  // The first 45 events are those the panel page shows.
  makePendingEvents();
  for (size_t i = 0; i < fPropEvents.size() && i < 45; ++i) fPropEvents[i]->EnableUpdate = aEnable;
  if (fPropTCPIP) fPropTCPIP->EnableUpdate = aEnable;
  if (fPropPanel) fPropPanel->EnableUpdate = aEnable;
  if (fPropPrinter) fPropPrinter->EnableUpdate = aEnable;
  for (TPropVexoIPDialer* dialer : fPropIPDialers) dialer->EnableUpdate = aEnable;
  for (TPropVexoIPAccount* account : fPropIPAccounts) account->EnableUpdate = aEnable;
}

// ---- Creation steps ----

void TVexoPanel::wireNotification(TPropNotification* notification, int parentNum, int position,
                                  TSenderGet get, TSenderSet set) {
  notification->ParentNum = parentNum;
  notification->NotificationNum = position;
  wireRelay(notification, this, get, set);
}

void TVexoPanel::wireNotifications(TPropVexoNotifications* item, int parentNum, TSenderGet get,
                                   TSenderSet set) {
  item->WireNotifications([this, parentNum, get, set](TPropNotification* notification,
                                                      int position) {
    wireNotification(notification, parentNum, position, get, set);
  });
}

void TVexoPanel::CreatePropAccounts() { CreateAccounts<TPropVexoAccount>(); }

void TVexoPanel::CreatePropDialer() {
  fPropVexoDialer = new TPropVexoDialer(this);
  wireRelay(fPropVexoDialer, this, &TVexoPanel::GetDialer, &TVexoPanel::SetDialer);
  fPropVexoDialer->setObjectName(QStringLiteral("TELCO_DIALER"));
}

void TVexoPanel::CreatePropNACZones() { CreateVexoNACZones(2); }

void TVexoPanel::CreateVexoNACZones(int count) {
  fPropNACZones.clear();
  for (int n = 1; n <= count; ++n) {
    auto* zone = new TPropVexoNACZone(this);
    wireNumbered(zone, &TPropVexoNACZone::OnGetNACZone, &TPropVexoNACZone::OnSetNACZone, this,
                 &TVexoPanel::GetNACZone, &TVexoPanel::SetNACZone);
    zone->ZoneNum = n;
    zone->setObjectName(QStringLiteral("NAC_Zone_%1").arg(n));
    zone->OnUpdate = [this](TPropBase*, const QString&) {
      if (PanelShell* shell = panelShell()) shell->DisplayPanel(Panel_Type());
      return true;
    };
    for (int position = 1; position <= zone->Event_Notification_Count(); ++position)
      wireNotification(zone->GetEventNotification(position), n, position,
                       &TVexoPanel::GetNACNotification, &TVexoPanel::SetNACNotification);
    fPropNACZones.push_back(zone);
  }
}

void TVexoPanel::CreatePropBanner() {
  TPanelBase::CreatePropBanner();
  fPropBanner->HelpFolder = QStringLiteral("Vexo\\");
}

void TVexoPanel::CreatePropPanel() {
  fPropPanel = new TPropVexoPanel(this);
  fPropPanel->ConnectOwner(this);
  fPropPanel->setObjectName(QStringLiteral("PANEL"));
}

void TVexoPanel::CreatePropAnnunciators() {
  fPropAnnunciators.clear();
  for (int n = 1; n <= 8; ++n) {
    auto* annunciator = new TPropVexoAnnunciator(this);
    wireNumbered(annunciator, &TPropVexoAnnunciator::OnGetAnnunciator,
                 &TPropVexoAnnunciator::OnSetAnnunciator, this, &TVexoPanel::GetAnnunciator,
                 &TVexoPanel::SetAnnunciator);
    annunciator->AnnunciatorNum = n;
    annunciator->setObjectName(QStringLiteral("Annunciator_%1").arg(n));
    fPropAnnunciators.push_back(annunciator);
  }
}

void TVexoPanel::CreatePropPrinter() {
  fPropPrinter = new TPropVexoPrinter(this);
  wireRelay(fPropPrinter, this, &TVexoPanel::GetPrinter, &TVexoPanel::SetPrinter);
}

void TVexoPanel::CreatePropEvents() {
  fPropEvents.clear();
  fEventsToMake = fXMLVexoPanel.Get_SystemEvents();
}

void TVexoPanel::makeEvents() {
  const vexodoc::TXMLSystemEventsType events = std::exchange(fEventsToMake, {});
  const int count = events.Count();
  for (int p = 0; p < count; ++p) {
    const vexodoc::TXMLSystemEventType element = events.Get_SystemEvent(p);
    auto* event = new TPropVexoEvent(this);
    event->EventID = p + 1;
    wireNumbered(event, &TPropVexoEvent::OnGetEvent, &TPropVexoEvent::OnSetEvent, this,
                 &TVexoPanel::GetEvent, &TVexoPanel::SetEvent);
    event->setObjectName(QStringLiteral("Event_") +
                         element.Get_Name().replace(u' ', u'_'));
    // One notification for each the document holds, made when first asked for.
    event->AddEventNotificationsWhenAsked(element.Get_Events().Count());
    wireNotifications(event, p + 1, &TVexoPanel::GetSystemEventNotification,
                      &TVexoPanel::SetSystemEventNotification);
    fPropEvents.push_back(event);
  }
}

void TVexoPanel::CreatePropIPAccounts() {
  fPropIPAccounts.clear();
  for (int n = 1; n <= 8; ++n) {
    auto* account = new TPropVexoIPAccount(this);
    account->setAccount_Index(n);
    account->IPAccountIndex = n;
    account->OnSetIPAccount = [this](int index, TPropBase* sender, const QString& name,
                                     const QString& value) {
      return SetIPAccount(index, sender, name, value);
    };
    account->OnGetIPAccount = [this](int index, TPropBase* sender, const QString& name) {
      return GetIPAccount(index, sender, name);
    };
    account->setObjectName(QStringLiteral("IP_Account_%1").arg(n));
    fPropIPAccounts.push_back(account);
  }
}

void TVexoPanel::CreatePropTCPIP() {
  fPropTCPIP = new TPropTCPIP(this);
  wireRelay(fPropTCPIP, this, &TVexoPanel::GetTCPIP, &TVexoPanel::SetTCPIP);
  fPropTCPIP->setObjectName(QStringLiteral("TCPIP"));
}

void TVexoPanel::CreatePropComPort() {
  fPropComPort = new TPropVexoComPort(this);
  wireRelay(fPropComPort, this, &TVexoPanel::GetComPort, &TVexoPanel::SetComPort);
  fPropComPort->setObjectName(QStringLiteral("ComPort"));
}

void TVexoPanel::UpdateDefaultDevicesMarketplace() {
  if (!DefaultDevices) return;
  const TCountry marketplace = fPropPanel->Marketplace();
  if (DefaultDevices->MarketPlace == marketplace) return;
  DefaultDevices->SetChannel(CurrentChannel);
  DefaultDevices->MarketPlace = marketplace;
  DefaultDevices->LoadModel();
}

void TVexoPanel::CreatePropLoops() {
  fPropLoops.clear();
  for (int n = 1; n <= 4; ++n) {
    auto* loop = new TPropVexoLoop(this);
    loop->LoopNum = n;
    // Set before the relay is bound: the value shown while the document holds none.
    loop->setFast_Group_Range(n == 1 ? TLoopFastGroupRange::grNone
                                     : TLoopFastGroupRange::gr1To25);
    wireRelay(loop, this, &TVexoPanel::GetLoop, &TVexoPanel::SetLoop);
    loop->setObjectName(QStringLiteral("Loop_%1").arg(n));
    fPropLoops.push_back(loop);
  }
}

void TVexoPanel::CreatePropIPDialers() {
  fPropIPDialers.clear();
  for (int n = 1; n <= 8; ++n) {
    auto* dialer = new TPropVexoIPDialer(this);
    dialer->IPDialerIndex = n;
    dialer->OnSetIPDialer = [this](int index, TPropBase* sender, const QString& name,
                                   const QString& value) {
      return SetIPDialer(index, sender, name, value);
    };
    dialer->OnGetIPDialer = [this](int index, TPropBase* sender, const QString& name) {
      return GetIPDialer(index, sender, name);
    };
    dialer->setObjectName(QStringLiteral("IP_Dialer_%1").arg(n));
    fPropIPDialers.push_back(dialer);
    fPropIPDialer = dialer;
  }
}

void TVexoPanel::CreatePropOffPremiseDefaults() {
  fPropOffPremiseDefaults = new TPropVexoOffPremiseDefaults(this);
  wireRelay(fPropOffPremiseDefaults, this, &TVexoPanel::GetOffPremiseDefaults,
            &TVexoPanel::SetOffPremiseDefaults);
  fPropOffPremiseDefaults->setObjectName(QStringLiteral("Off_Premises_Defaults"));
  const int count = fPropOffPremiseDefaults->Event_Notification_Count();
  for (int position = 1; position <= count; ++position)
    wireNotification(fPropOffPremiseDefaults->GetEventNotification(position), 0, position,
                     &TVexoPanel::GetOffPremiseDefaultsNotification,
                     &TVexoPanel::SetOffPremiseDefaultsNotification);
}

void TVexoPanel::CreatePropCUDialer() {
  fPropCUDialer = new TPropVexoCUDialer(this);
  wireRelay(fPropCUDialer, this, &TVexoPanel::GetCUDialer, &TVexoPanel::SetCUDialer);
  fPropCUDialer->setObjectName(QStringLiteral("Modem"));
}

// ---- The PANEL object's relay ----

QString TVexoPanel::GetProperty(TPropBase* sender, const QString& propName) {
  return GetPanel(sender, propName);
}

bool TVexoPanel::SetProperty(TPropBase* sender, const QString& propName,
                             const QString& propValue) {
  return SetPanel(sender, propName, propValue);
}

namespace {

template <class Object>
int indexOf(const std::vector<Object*>& objects, const TPropBase& object) {
  const auto at = std::find(objects.begin(), objects.end(), &object);
  return at == objects.end() ? -1 : int(at - objects.begin());
}

// The panel document a new panel starts with, read once on each thread that asks.
const vexodoc::TXMLVexoPanelType& newPanelDocument() {
  thread_local const vexodoc::TXMLVexoPanelType document = bindRoot<vexodoc::TXMLVexoPanelType>(
      XmlDocument::parse(vexodoc::NewVexoPanelDocument(QString(), QString()).toLatin1()),
      "VexoPanel");
  return document;
}

// Four fields of at most nine digits each and nothing else: what wholeAddress takes at once
// (nearly every stored address is written so).
bool plainWholeAddress(const char* text) {
  for (int field = 0; field < 4; ++field) {
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text) ++digits;
    if (digits == 0 || digits > 9) return false;
    if (field < 3 && *text++ != '.') return false;
  }
  return *text == '\0';
}

// Four numbers between dots, as a whole address is written; the range of each is the check's.
bool wholeAddress(const QString& text) {
  const QStringList fields = text.split(u'.');
  if (fields.size() != 4) return false;
  for (const QString& field : fields) {
    bool number = false;
    field.trimmed().toInt(&number);
    if (!number) return false;
  }
  return true;
}

// The published name of the property an object relays as `relay`.
QString publishedName(TPropBase& object, const char* relay) {
  for (const TPropDesc* desc : object.Props().namedEntries())
    if (desc->relay == QLatin1String(relay)) return desc->name;
  return QString();
}

// Puts a value back through the object as the check on opening does: no edit, so the handlers
// that answer an edit are not run.
void putBack(TPropBase& object, const QString& propName, const QString& value) {
  const QScopedValueRollback<bool> quiet(object.EnableUpdate, false);
  object.SetPropValue(propName, value);
}

}  // namespace

std::optional<TVexoPanel::TSettingGroup> TVexoPanel::SettingGroupOf(
    TPropBase& object, const vexodoc::TXMLVexoPanelType& document) {
  using namespace vexobridge;
  if (document.isNull()) return std::nullopt;
  // Every setting group whose attributes a write sends.
  try {
    if (&object == fPropPanel) return TSettingGroup{&kPanel, document};
    if (&object == fPropVexoDialer) return TSettingGroup{&kDialer, document.Get_Dialer()};
    if (&object == fPropCUDialer) return TSettingGroup{&kModem, document.Get_Modem()};
    if (&object == fPropTCPIP) return TSettingGroup{&kTCPIP, document.Get_TCPIP()};
    if (&object == fPropComPort) return TSettingGroup{&kComPort, document.Get_ComPort()};
    if (&object == fPropPrinter) return TSettingGroup{&kPrinter, document.Get_Printer()};
    if (const int n = indexOf(fPropAccounts, object); n >= 0)
      return TSettingGroup{&kAccount, document.Get_Dialer().Get_Accounts().Get_Account(
                                          BridgeItem(fPropAccounts[n]->AccountNum))};
    if (const int n = indexOf(fPropIPDialers, object); n >= 0)
      return TSettingGroup{&kIPDialer,
                           document.Get_IPSettings()
                               .Get_IPSetting(BridgeItem(fPropIPDialers[n]->IPDialerIndex))
                               .Get_IPDialer()};
    if (const int n = indexOf(fPropIPAccounts, object); n >= 0)
      return TSettingGroup{&kIPAccount,
                           document.Get_IPSettings()
                               .Get_IPSetting(BridgeItem(fPropIPAccounts[n]->IPAccountIndex))
                               .Get_IPAccount()};
  } catch (const std::exception&) {
    // An item the document does not hold has nothing stored.
  }
  return std::nullopt;
}

QStringList TVexoPanel::PutBackStoredValues(const QString& fileName) {
  const QString file = QFileInfo(fileName).fileName();
  QStringList said;
  {
    // Putting back is the opening's own doing, whoever is logged on.
    const TUserHold::OpeningPanel opening;
    said += PutBackModel(file);
    said += PutBackAddresses(file);
    said += PutBackLoopCount(file);
  }
  // The system events not made yet are looked over in their elements as made ones would be,
  // and made (to be checked as every object is) only where that cannot tell them sound.
  if (!PendingEventsVouched()) makePendingEvents();
  // The groups' elements as the document holds them now, for this check alone.
  struct Groups {
    explicit Groups(TVexoPanel& panel) : held(panel.fStoredGroups) {
      held = std::make_unique<TVexoStoredGroups>();
      panel.AddStoredGroups(*held);
    }
    ~Groups() { held.reset(); }
    std::unique_ptr<TVexoStoredGroups>& held;
  } groups(*this);
  return said + TPanelBase::PutBackStoredValues(fileName);
}

bool TVexoPanel::PendingEventsVouched() {
  if (fEventsToMake.isNull()) return true;
  // Each is made from its item of the list, read through the bridge of the events, as the
  // class makes a new one.
  const pugi::xml_node list = fEventsToMake.readNode();
  if (fXMLVexoPanel.isNull() || list != fXMLVexoPanel.readNode().child("SystemEvents"))
    return false;
  const int count = fEventsToMake.Count();
  if (count == 0) return true;
  TPropVexoEvent like;
  TVexoStoredGroups reads;
  TStoredValueCheck check(*this);
  int made = 0;
  for (pugi::xml_node item = list.child("SystemEvent"); item && made < count;
       item = item.next_sibling("SystemEvent"), ++made) {
    const vexodoc::TXMLSystemEventType element(fEventsToMake.document(), item);
    if (made == 0)
      reads.Add(like, element, vexobridge::kEvent, XmlAttributes<vexodoc::TXMLSystemEventType>());
    if (!check.Vouches(like, element, reads)) return false;
  }
  return made == count;
}

TStoredElementReads* TVexoPanel::StoredElementReadsOf(TPropBase& object) {
  if (TStoredElementReads* own = object.StoredElementReads()) return own;
  return fStoredGroups && fStoredGroups->Holds(object) ? fStoredGroups.get() : nullptr;
}

QStringList TVexoPanel::PutBackModel(const QString& file) {
  // Put back as any enumeration, a model would become the first panel type of all, and the
  // panel would then refuse every write as another model: it is the model it was made as.
  if (!fCreatedAs || fXMLVexoPanel.isNull()) return {};
  const QString stored = QString::fromLatin1(fXMLVexoPanel.existingAttribute("Model").value());
  const TPropDesc* desc = fPropPanel->Props().find(QStringLiteral("Model"));
  if (!desc || !desc->enumeration || desc->enumeration->ordinalOf(stored) >= 0) return {};
  TStoredValueFault fault;
  fault.propName = desc->name;
  fault.stored = stored;
  fault.putBack = enumToStr(*fCreatedAs);
  putBack(*fPropPanel, fault.propName, fault.putBack);
  return {QStringLiteral("%1: %2: %3").arg(file, ItemName(*fPropPanel),
                                           StoredValueFaultText(*fPropPanel, fault))};
}

std::vector<TPropBase*> TVexoPanel::SettingGroupObjects() {
  std::vector<const QObject*> groups = {fPropPanel,  fPropVexoDialer, fPropCUDialer,
                                        fPropTCPIP,  fPropComPort,    fPropPrinter};
  groups.insert(groups.end(), fPropAccounts.begin(), fPropAccounts.end());
  groups.insert(groups.end(), fPropIPDialers.begin(), fPropIPDialers.end());
  groups.insert(groups.end(), fPropIPAccounts.begin(), fPropIPAccounts.end());
  std::erase(groups, nullptr);
  std::sort(groups.begin(), groups.end(), std::less<>());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  const auto isGroup = [&](const QObject* object) {
    return std::binary_search(groups.begin(), groups.end(), object, std::less<>());
  };
  // Each is one of the panel's own children, which a walk over every object of the panel
  // finds in their order: only those are looked at, not the devices among them.
  std::vector<TPropBase*> ordered;
  for (QObject* child : children())
    if (isGroup(child)) ordered.push_back(static_cast<TPropBase*>(child));
  if (ordered.size() == groups.size()) return ordered;
  ordered.clear();
  for (TPropBase* object : findChildren<TPropBase*>())
    if (isGroup(object)) ordered.push_back(object);
  return ordered;
}

QStringList TVexoPanel::PutBackAddresses(const QString& file) {
  // An address short of a number, empty or not made of numbers would be sent (and connected
  // to) with its missing numbers as 0: the whole address a new panel holds there goes in its
  // place. A number beyond an octet's range is the check's, as any integer beyond its limit.
  QStringList said;
  for (TPropBase* object : SettingGroupObjects()) {
    const std::optional<TSettingGroup> group = SettingGroupOf(*object, fXMLVexoPanel);
    if (!group) continue;
    std::optional<TSettingGroup> fresh;
    for (const TBridgeKey& key : group->table->Keys()) {
      if (key.conversion != TBridgeConversion::Octet || key.octet != 1) continue;
      const pugi::xml_attribute stored = group->element.existingAttribute(key.attribute);
      if (!stored || plainWholeAddress(stored.value())) continue;
      const QString text = QString::fromLatin1(stored.value());
      if (wholeAddress(text)) continue;
      if (!fresh) fresh = SettingGroupOf(*object, newPanelDocument());
      QString address =
          fresh ? QString::fromLatin1(fresh->element.existingAttribute(key.attribute).value())
                : QString();
      if (!wholeAddress(address)) address = QStringLiteral("0.0.0.0");
      const QStringList octets = address.split(u'.');
      for (const TBridgeKey& part : group->table->Keys())
        if (part.conversion == TBridgeConversion::Octet &&
            qstrcmp(part.attribute, key.attribute) == 0 && part.octet >= 1 && part.octet <= 4)
          putBack(*object, publishedName(*object, part.key), octets.at(part.octet - 1).trimmed());
      said << QStringLiteral("%1: %2: %3")
                  .arg(file, ItemName(*object),
                       TranslateString(QStringLiteral("%1 \"%2\" is not a whole address; set to "
                                                      "\"%3\""))
                           .arg(object->DisplayDesc(publishedName(*object, key.key)), text,
                                address));
    }
  }
  return said;
}

QStringList TVexoPanel::PutBackLoopCount(const QString& file) {
  // A loop count no setting takes builds no loop when the file is opened. Put back as the
  // first count of all, the loops beyond it would be sent to the panel empty and a write would
  // delete their devices there: it is put back to the loops that hold devices in the file, as
  // far as the model has loops, and those loops are built. A count of more loops than the
  // model has (four on a two-loop panel) would build and send loops the panel lacks: it is put
  // back the same way.
  if (fXMLVexoPanel.isNull()) return {};
  const QString name = QStringLiteral("Number_of_Loops");
  const TPropDesc* desc = fPropPanel->Props().find(name);
  const TBridgeKey* key = vexobridge::kPanel.Find(name);
  if (!desc || !desc->enumeration || !key) return {};
  const pugi::xml_attribute attribute = fXMLVexoPanel.existingAttribute(key->attribute);
  if (!attribute) return {};
  const QString text = QString::fromLatin1(attribute.value());
  const QString stored = text.isEmpty() ? text : QLatin1String(key->prefix) + text;
  // The counts the model has: one loop on a model whose setting is hidden, else two or four.
  const int most = fPropPanel->IsHidden(name) ? 1 : IsFourLoopModel(Panel_Type()) ? 4 : 2;
  const auto offered = [&](int n) {
    return n >= 1 && n <= most &&
           desc->enumeration->ordinalOf(QLatin1String(key->prefix) + QString::number(n)) >= 0;
  };
  bool number = false;
  const int counted = text.toInt(&number);
  if (desc->enumeration->ordinalOf(stored) >= 0 && number && offered(counted)) return {};
  const vexodoc::TXMLLoopsType loops = fXMLVexoPanel.Get_Devices().Get_Loops();
  int count = 1;
  for (int k = loops.Count() - 1; k >= 1; --k) {
    const vexodoc::TXMLLoopType loop = loops.Get_Loop(k);
    if (loop.Get_Detectors().Count() > 0 || loop.Get_Modules().Count() > 0) {
      count = k + 1;
      break;
    }
  }
  while (count > 1 && !offered(count)) --count;
  TStoredValueFault fault;
  fault.propName = desc->name;
  fault.stored = stored;
  fault.putBack = QLatin1String(key->prefix) + QString::number(count);
  putBack(*fPropPanel, fault.propName, fault.putBack);
  LoadDevicesFromStorage();
  return {QStringLiteral("%1: %2: %3").arg(file, ItemName(*fPropPanel),
                                           StoredValueFaultText(*fPropPanel, fault))};
}

std::optional<QString> TVexoPanel::StoredTextHeld(TPropBase& object, const QString& relay) {
  if (auto* device = dynamic_cast<TPropDevice*>(&object))
    return StoredDeviceTextHeld(*device, relay);
  const std::optional<TSettingGroup> group = SettingGroupOf(object, fXMLVexoPanel);
  if (!group) return std::nullopt;
  const TBridgeKey* entry = group->table->Find(relay);
  if (!entry || entry->conversion == TBridgeConversion::Fixed || !entry->attribute)
    return std::nullopt;
  // An attribute the file lacks (an earlier data version) keeps the object's value quietly;
  // one that is there but empty is read as nothing stored, and would be sent as 0.
  const pugi::xml_attribute stored = group->element.existingAttribute(entry->attribute);
  if (!stored || *stored.value() != '\0') return std::nullopt;
  return QString();
}

QString TVexoPanel::ItemName(TPropBase& object) {
  if (auto* device = dynamic_cast<TPropDevice*>(&object))
    return QStringLiteral("%1 at loop %2 address %3")
        .arg(device->IsDetector() ? QStringLiteral("detector") : QStringLiteral("module"))
        .arg(device->LoopNum)
        .arg(device->HeldDevice_Address());
  return TPanelBase::ItemName(object);
}
