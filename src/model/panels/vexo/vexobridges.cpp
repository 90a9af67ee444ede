// The bridges of the addressable panel's setting groups: each finds the group's element of
// the panel document and reads or writes the one attribute its table gives for the name.
// Numbered groups are found at position number - 1; a number without its element raises the
// list index error, which the asking property object absorbs.

#include "model/panels/vexo/vexobridgetables.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/vexostoredgroups.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/propvexozone.h"

using namespace vexobridge;

namespace {

vexodoc::TXMLIPSettingType ipSetting(const vexodoc::TXMLVexoPanelType& panel, int index) {
  return panel.Get_IPSettings().Get_IPSetting(BridgeItem(index));
}

// The items of one tag under an element in their order, as a collection finds them (null
// for none): the one a bridge reads for item number n stands at n - 1.
class StoredItems {
 public:
  StoredItems(pugi::xml_node parent, const char* tag) {
    if (!parent) return;
    for (pugi::xml_node item = parent.child(tag); item; item = item.next_sibling(tag))
      items_.push_back(item);
  }
  pugi::xml_node number(int n) const {
    const int at = BridgeItem(n);
    return at >= 0 && at < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(at)]
                                                          : pugi::xml_node();
  }
  // Item n of a short list, found without listing them.
  static pugi::xml_node number(pugi::xml_node parent, const char* tag, int n) {
    pugi::xml_node item = n >= 1 ? parent.child(tag) : pugi::xml_node();
    for (int k = 1; k < n && item; ++k) item = item.next_sibling(tag);
    return item;
  }

 private:
  std::vector<pugi::xml_node> items_;
};

// The group object reads its values from the element at `node` (of class Element) through
// `table`: where the document holds no such element, the object is read as ever (a read that
// finds none adds it, or fails).
template <class Element>
void addGroup(TVexoStoredGroups& groups, const TPropBase* object, const XmlDocumentPtr& document,
              pugi::xml_node node, const TBridgeTable& table,
              const TBridgeTable* elsewhere = nullptr) {
  if (object && node)
    groups.Add(*object, Element(document, node), table, XmlAttributes<Element>(), elsewhere);
}

// The notifications an item has made (those made when first asked for are left so), each read
// from the Event item of its number in the list `eventsOf` gives for it.
template <class EventsOf>
void addNotifications(TVexoStoredGroups& groups, const TPropVexoNotifications& item,
                      const XmlDocumentPtr& document, EventsOf eventsOf) {
  if (!item.NotificationsMade()) return;
  for (const std::unique_ptr<TPropNotification>& notification : item.Event_Notifications())
    addGroup<vexodoc::TXMLEventType>(
        groups, notification.get(), document,
        StoredItems::number(eventsOf(*notification), "Event", notification->NotificationNum),
        kNotification);
}

}  // namespace

void TVexoPanel::AddStoredGroups(TVexoStoredGroups& groups) {
  using namespace vexodoc;
  if (fXMLVexoPanel.isNull()) return;
  // Each group as its bridge below reads it: the same element, the same table.
  const XmlDocumentPtr& document = fXMLVexoPanel.document();
  const pugi::xml_node root = fXMLVexoPanel.readNode();
  groups.Reserve(static_cast<qsizetype>(16 + fPropAccounts.size() + fPropIPDialers.size() +
                                        fPropIPAccounts.size() + fPropAnnunciators.size() +
                                        fPropLoops.size() + 8 * fPropNACZones.size() +
                                        fPropEvents.size() + fPropZones.size()));
  addGroup<TXMLVexoPanelType>(groups, fPropPanel, document, root, kPanel);
  const pugi::xml_node dialer = root.child("Dialer");
  addGroup<TXMLDialerType>(groups, fPropVexoDialer, document, dialer, kDialer);
  addGroup<TXMLModemType>(groups, fPropCUDialer, document, root.child("Modem"), kModem);
  const StoredItems accounts(dialer.child("Accounts"), "Account");
  for (const TPropAccount* account : fPropAccounts)
    addGroup<TXMLAccountType>(groups, account, document, accounts.number(account->AccountNum),
                              kAccount);
  const StoredItems ipSettings(root.child("IPSettings"), "IPSetting");
  for (const TPropVexoIPDialer* ipDialer : fPropIPDialers)
    addGroup<TXMLIPDialerType>(groups, ipDialer, document,
                               ipSettings.number(ipDialer->IPDialerIndex).child("IPDialer"),
                               kIPDialer);
  for (const TPropVexoIPAccount* ipAccount : fPropIPAccounts)
    addGroup<TXMLIPAccountType>(groups, ipAccount, document,
                                ipSettings.number(ipAccount->IPAccountIndex).child("IPAccount"),
                                kIPAccount);
  addGroup<TXMLTCPIPType>(groups, fPropTCPIP, document, root.child("TCPIP"), kTCPIP);
  addGroup<TXMLComPortType>(groups, fPropComPort, document, root.child("ComPort"), kComPort);
  addGroup<TXMLPrinterType>(groups, fPropPrinter, document, root.child("Printer"), kPrinter);
  const StoredItems annunciators(root.child("Annunciators"), "Annunciator");
  for (const TPropVexoAnnunciator* annunciator : fPropAnnunciators)
    addGroup<TXMLAnnunciatorType>(groups, annunciator, document,
                                  annunciators.number(annunciator->AnnunciatorNum), kAnnunciator);
  const StoredItems loops(root.child("Devices").child("Loops"), "Loop");
  for (const TPropVexoLoop* loop : fPropLoops)
    addGroup<TXMLLoopType>(groups, loop, document, loops.number(loop->LoopNum), kLoop);
  // A read of NAC zone 3 or 4 hides a row as well: those are read as ever. The notifications
  // of each are its element's Event items, found by their own parent number.
  const StoredItems nacZones(root.child("NACZones"), "NACZone");
  for (TPropBase* object : fPropNACZones) {
    const auto* zone = static_cast<const TPropVexoNACZone*>(object);
    if (zone->ZoneNum == 1 || zone->ZoneNum == 2)
      addGroup<TXMLNACZoneType>(groups, zone, document, nacZones.number(zone->ZoneNum), kNACZone);
    addNotifications(groups, *zone, document, [&](const TPropNotification& notification) {
      return nacZones.number(notification.ParentNum).child("Events");
    });
  }
  const StoredItems events(root.child("SystemEvents"), "SystemEvent");
  for (const TPropVexoEvent* event : fPropEvents)
    addGroup<TXMLSystemEventType>(groups, event, document, events.number(event->EventID), kEvent);
  const pugi::xml_node offPremises = root.child("OffPremisesDefault");
  addGroup<TXMLOffPremisesDefaultType>(groups, fPropOffPremiseDefaults, document, offPremises,
                                       kOffPremisesDefault);
  if (fPropOffPremiseDefaults)
    addNotifications(groups, *fPropOffPremiseDefaults, document,
                     [&](const TPropNotification&) { return offPremises.child("Events"); });
  // A zone's name is read from the extension document when one is bound.
  const StoredItems zones(root.child("Zones"), "Zone");
  for (const TPropVexoZone* zone : fPropZones)
    addGroup<TXMLZoneType>(groups, zone, document, zones.number(zone->ZoneNum), kZone,
                           &kZoneName);
}

// ---- Panel-wide settings ----

QString TVexoPanel::GetPanel(TPropBase*, const QString& PropName) {
  return kPanel.ReadText(fXMLVexoPanel, PropName);
}
bool TVexoPanel::SetPanel(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kPanel.Write(fXMLVexoPanel, PropName, PropValue);
}

QString TVexoPanel::GetPanelContact(TPropBase*, const QString& PropName) {
  QString text;
  if (!kContact.Read(fXMLVexoPanel.Get_Contact(), PropName, text))
    kComment.Read(fXMLVexoPanel.Get_Comment(), PropName, text);
  return text;
}
bool TVexoPanel::SetPanelContact(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kContact.Write(fXMLVexoPanel.Get_Contact(), PropName, PropValue) ||
         kComment.Write(fXMLVexoPanel.Get_Comment(), PropName, PropValue);
}

// The banner's two lines are attributes of the root element, chosen by the line number.
QString TVexoPanel::GetLCD(int LCDNum, const QString&) {
  switch (LCDNum) {
    case 1:
      return fXMLVexoPanel.Get_BannerLine1();
    case 2:
      return fXMLVexoPanel.Get_BannerLine2();
    default:
      return {};
  }
}
bool TVexoPanel::SetLCD(int LCDNum, const QString&, const QString& PropValue) {
  switch (LCDNum) {
    case 1:
      fXMLVexoPanel.Set_BannerLine1(PropValue);
      break;
    case 2:
      fXMLVexoPanel.Set_BannerLine2(PropValue);
      break;
    default:
      return false;
  }
  fXMLVexoPanel.Refresh();
  return true;
}

// ---- Dialers and accounts ----

QString TVexoPanel::GetDialer(TPropBase*, const QString& PropName) {
  return kDialer.ReadText(fXMLVexoPanel.Get_Dialer(), PropName);
}
bool TVexoPanel::SetDialer(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kDialer.Write(fXMLVexoPanel.Get_Dialer(), PropName, PropValue);
}

// The line timings of this family are settings of the dialer element itself.
QString TVexoPanel::GetDialerConfig(TPropBase*, const QString&) { return {}; }

QString TVexoPanel::GetCUDialer(TPropBase*, const QString& PropName) {
  return kModem.ReadText(fXMLVexoPanel.Get_Modem(), PropName);
}
bool TVexoPanel::SetCUDialer(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kModem.Write(fXMLVexoPanel.Get_Modem(), PropName, PropValue);
}

QString TVexoPanel::GetAccount(int AccountNum, const QString& PropName) {
  return kAccount.ReadText(
      fXMLVexoPanel.Get_Dialer().Get_Accounts().Get_Account(BridgeItem(AccountNum)), PropName);
}
bool TVexoPanel::SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) {
  return kAccount.Write(
      fXMLVexoPanel.Get_Dialer().Get_Accounts().Get_Account(BridgeItem(AccountNum)), PropName,
      PropValue);
}

QString TVexoPanel::GetIPDialer(int IPDialerIndex, TPropBase*, const QString& PropName) {
  return kIPDialer.ReadText(ipSetting(fXMLVexoPanel, IPDialerIndex).Get_IPDialer(), PropName);
}
// Every name is taken, also one that has no attribute.
bool TVexoPanel::SetIPDialer(int IPDialerIndex, TPropBase*, const QString& PropName,
                             const QString& PropValue) {
  kIPDialer.Write(ipSetting(fXMLVexoPanel, IPDialerIndex).Get_IPDialer(), PropName, PropValue);
  return true;
}

QString TVexoPanel::GetIPAccount(int IPAccountIndex, TPropBase*, const QString& PropName) {
  return kIPAccount.ReadText(ipSetting(fXMLVexoPanel, IPAccountIndex).Get_IPAccount(), PropName);
}
bool TVexoPanel::SetIPAccount(int IPAccountIndex, TPropBase*, const QString& PropName,
                              const QString& PropValue) {
  return kIPAccount.Write(ipSetting(fXMLVexoPanel, IPAccountIndex).Get_IPAccount(), PropName,
                          PropValue);
}

// ---- Connections and printer ----

QString TVexoPanel::GetTCPIP(TPropBase*, const QString& PropName) {
  return kTCPIP.ReadText(fXMLVexoPanel.Get_TCPIP(), PropName);
}
bool TVexoPanel::SetTCPIP(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kTCPIP.Write(fXMLVexoPanel.Get_TCPIP(), PropName, PropValue);
}

QString TVexoPanel::GetComPort(TPropBase*, const QString& PropName) {
  return kComPort.ReadText(fXMLVexoPanel.Get_ComPort(), PropName);
}
bool TVexoPanel::SetComPort(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kComPort.Write(fXMLVexoPanel.Get_ComPort(), PropName, PropValue);
}

QString TVexoPanel::GetPrinter(TPropBase*, const QString& PropName) {
  return kPrinter.ReadText(fXMLVexoPanel.Get_Printer(), PropName);
}
bool TVexoPanel::SetPrinter(TPropBase*, const QString& PropName, const QString& PropValue) {
  return kPrinter.Write(fXMLVexoPanel.Get_Printer(), PropName, PropValue);
}

// ---- Annunciators, loops, NAC zones, events, off-premises defaults ----

QString TVexoPanel::GetAnnunciator(int AnnunciatorNum, const QString& PropName) {
  return kAnnunciator.ReadText(
      fXMLVexoPanel.Get_Annunciators().Get_Annunciator(BridgeItem(AnnunciatorNum)), PropName);
}
bool TVexoPanel::SetAnnunciator(int AnnunciatorNum, const QString& PropName,
                                const QString& PropValue) {
  return kAnnunciator.Write(
      fXMLVexoPanel.Get_Annunciators().Get_Annunciator(BridgeItem(AnnunciatorNum)), PropName,
      PropValue);
}

namespace {

vexodoc::TXMLLoopType loopElement(const vexodoc::TXMLVexoPanelType& panel, TPropBase* sender) {
  const int loop = static_cast<TPropVexoLoop*>(sender)->LoopNum;
  return panel.Get_Devices().Get_Loops().Get_Loop(BridgeItem(loop));
}

}  // namespace

QString TVexoPanel::GetLoop(TPropBase* Sender, const QString& PropName) {
  return kLoop.ReadText(loopElement(fXMLVexoPanel, Sender), PropName);
}
bool TVexoPanel::SetLoop(TPropBase* Sender, const QString& PropName, const QString& PropValue) {
  return kLoop.Write(loopElement(fXMLVexoPanel, Sender), PropName, PropValue);
}

// Only NAC zones 1 and 2 have a class: any read of zone 3 or 4 hides its NAC_Class.
QString TVexoPanel::GetNACZone(int ZoneNum, const QString& PropName) {
  const QString text =
      kNACZone.ReadText(fXMLVexoPanel.Get_NACZones().Get_NACZone(BridgeItem(ZoneNum)), PropName);
  if (ZoneNum == 3 || ZoneNum == 4)
    GetPropVexoNACZone(ZoneNum)->Hidden(QStringLiteral("NAC_Class"));
  return text;
}
bool TVexoPanel::SetNACZone(int ZoneNum, const QString& PropName, const QString& PropValue) {
  return kNACZone.Write(fXMLVexoPanel.Get_NACZones().Get_NACZone(BridgeItem(ZoneNum)), PropName,
                        PropValue);
}

QString TVexoPanel::GetEvent(int EventID, const QString& PropName) {
  return kEvent.ReadText(fXMLVexoPanel.Get_SystemEvents().Get_SystemEvent(BridgeItem(EventID)),
                         PropName);
}
bool TVexoPanel::SetEvent(int EventID, const QString& PropName, const QString& PropValue) {
  return kEvent.Write(fXMLVexoPanel.Get_SystemEvents().Get_SystemEvent(BridgeItem(EventID)),
                      PropName, PropValue);
}

QString TVexoPanel::GetOffPremiseDefaults(TPropBase*, const QString& PropName) {
  return kOffPremisesDefault.ReadText(fXMLVexoPanel.Get_OffPremisesDefault(), PropName);
}
bool TVexoPanel::SetOffPremiseDefaults(TPropBase*, const QString& PropName,
                                       const QString& PropValue) {
  return kOffPremisesDefault.Write(fXMLVexoPanel.Get_OffPremisesDefault(), PropName, PropValue);
}

