// The bridges of zones, correlation groups, user keys and the notification lists, and the
// count of the inputs that feed each correlation group.

#include <algorithm>

#include "foundation/bits/bitarrayhelper.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexozone.h"

using namespace vexobridge;

namespace {

// The cast is unchecked: the sender has to be a TPropVexoZone, as CreatePropZones wires it.
// ZoneNum counts from 1.
int zoneItem(TPropBase* sender) { return BridgeItem(static_cast<TPropVexoZone*>(sender)->ZoneNum); }
// Correlation_Num counts from 1 as well, given by makeCorrelations.
int correlationItem(TPropBase* sender) {
  return BridgeItem(static_cast<TPropVexoCorrelation*>(sender)->Correlation_Num);
}
const TPropNotification& notificationOf(TPropBase* sender) {
  return *static_cast<TPropNotification*>(sender);
}
// The second half of each notification lookup: the callers below find the owner's event list, and
// this picks the entry in it.
vexodoc::TXMLEventType notificationItem(const vexodoc::TXMLEventsType& events, TPropBase* sender) {
  return events.Get_Event(BridgeItem(notificationOf(sender).NotificationNum));
}

}  // namespace

// ---- Zones ----

// A zone's name lives in one place: the extension document when it is bound, else the zone
// element.
QString TVexoPanel::GetZone(TPropBase* Sender, const QString& PropName) {
  const int item = zoneItem(Sender);
  QString text;
  // The name table is asked first, since a name may live in the other document while the rest of a
  // zone's values are in the panel document.
  if (kZoneName.Find(PropName)) {
    // Only one document is consulted. With the extension bound, an empty name there is returned as
    // it is, without a look at the zone element.
    if (!fXMLVexoPanelExt.isNull())
      kZoneName.Read(fXMLVexoPanelExt.Get_Zones().Get_Zone(item), PropName, text);
    else
      kZoneName.Read(fXMLVexoPanel.Get_Zones().Get_Zone(item), PropName, text);
    return text;
  }
  kZone.Read(fXMLVexoPanel.Get_Zones().Get_Zone(item), PropName, text);
  return text;
}

bool TVexoPanel::SetZone(TPropBase* Sender, const QString& PropName, const QString& PropValue) {
  const int item = zoneItem(Sender);
  if (kZoneName.Find(PropName)) {
    // Has to choose the document by the same test as GetZone, or a name just written would not be
    // read back.
    if (!fXMLVexoPanelExt.isNull())
      return kZoneName.Write(fXMLVexoPanelExt.Get_Zones().Get_Zone(item), PropName, PropValue);
    return kZoneName.Write(fXMLVexoPanel.Get_Zones().Get_Zone(item), PropName, PropValue);
  }
  return kZone.Write(fXMLVexoPanel.Get_Zones().Get_Zone(item), PropName, PropValue);
}

// ---- Correlation groups ----

// A group's name is read from the extension document when it is bound, else from the group
// element; it is written to the group element, and to the extension as well when bound.
QString TVexoPanel::GetCorrelationData(TPropBase* Sender, const QString& PropName) {
  const int item = correlationItem(Sender);
  QString text;
  // Three cases: a name with the extension bound comes from there; otherwise the name table is
  // tried on the group element; when that table does not answer, the property is read through
  // kCorrelation.
  if (kCorrelationName.Find(PropName) && !fXMLVexoPanelExt.isNull())
    kCorrelationName.Read(fXMLVexoPanelExt.Get_Correlations().Get_Correlation(item), PropName,
                          text);
  else if (!kCorrelationName.Read(fXMLVexoPanel.Get_Correlations().Get_Correlation(item), PropName,
                                  text))
    kCorrelation.Read(fXMLVexoPanel.Get_Correlations().Get_Correlation(item), PropName, text);
  return text;
}

bool TVexoPanel::SetCorrelationData(TPropBase* Sender, const QString& PropName,
                                    const QString& PropValue) {
  const int item = correlationItem(Sender);
  // One handle on the group element serves both the name table and the general table below.
  const vexodoc::TXMLCorrelationType group = fXMLVexoPanel.Get_Correlations().Get_Correlation(item);
  // A false answer sends the property on to kCorrelation, so the name table has to be tried first.
  if (kCorrelationName.Write(group, PropName, PropValue)) {
    // GetCorrelationData reads the name from the extension when it is bound, so without this
    // second write the old name would still show.
    if (!fXMLVexoPanelExt.isNull())
      kCorrelationName.Write(fXMLVexoPanelExt.Get_Correlations().Get_Correlation(item), PropName,
                             PropValue);
    return true;
  }
  return kCorrelation.Write(group, PropName, PropValue);
}

// ---- User keys ----

QString TVexoPanel::GetUserKeyData(TPropBase* Sender, const QString& PropName) {
  // UserKeyNumber counts from 1, as set in CreateUserKeys; BridgeItem turns it into the item of
  // the list.
  const int number = static_cast<TPropUserKey*>(Sender)->UserKeyNumber;
  return kUserKey.ReadText(fXMLVexoPanel.Get_UserKeys().Get_UserKey(BridgeItem(number)), PropName);
}
bool TVexoPanel::SetUserKeyData(TPropBase* Sender, const QString& PropName,
                                const QString& PropValue) {
  const int number = static_cast<TPropUserKey*>(Sender)->UserKeyNumber;
  return kUserKey.Write(fXMLVexoPanel.Get_UserKeys().Get_UserKey(BridgeItem(number)), PropName,
                        PropValue);
}

// ---- Notifications ----
// A notification is the Event item NotificationNum of the Events list of its owner's element
// (item ParentNum of the owner's list).

namespace {

// ParentNum picks the zone and NotificationNum the event in its list: 3 and 2 lead to event 2 of
// zone 3. The NAC, system event and correlation lookups work the same way on their own lists.
vexodoc::TXMLEventType zoneNotification(const vexodoc::TXMLVexoPanelType& panel, TPropBase* s) {
  return notificationItem(
      panel.Get_Zones().Get_Zone(BridgeItem(notificationOf(s).ParentNum)).Get_Events(), s);
}
vexodoc::TXMLEventType nacNotification(const vexodoc::TXMLVexoPanelType& panel, TPropBase* s) {
  return notificationItem(
      panel.Get_NACZones().Get_NACZone(BridgeItem(notificationOf(s).ParentNum)).Get_Events(), s);
}
vexodoc::TXMLEventType eventNotification(const vexodoc::TXMLVexoPanelType& panel, TPropBase* s) {
  return notificationItem(panel.Get_SystemEvents()
                              .Get_SystemEvent(BridgeItem(notificationOf(s).ParentNum))
                              .Get_Events(),
                          s);
}
vexodoc::TXMLEventType correlationNotification(const vexodoc::TXMLVexoPanelType& panel,
                                               TPropBase* s) {
  return notificationItem(panel.Get_Correlations()
                              .Get_Correlation(BridgeItem(notificationOf(s).ParentNum))
                              .Get_Events(),
                          s);
}
vexodoc::TXMLEventType offPremisesNotification(const vexodoc::TXMLVexoPanelType& panel,
                                               TPropBase* s) {
  // There is a single set of off-premises defaults, so ParentNum plays no part here.
  return notificationItem(panel.Get_OffPremisesDefault().Get_Events(), s);
}

}  // namespace

// Defines the getter and setter of one kind of notification. Owner is pasted into the method
// names, and find is the lookup that leads from the panel document and the sender to the event
// element. The lookup runs again on each call, so no element is kept between calls.
#define QUENBY_NOTIFICATION_BRIDGE(Owner, find)                                              \
  QString TVexoPanel::Get##Owner##Notification(TPropBase* Sender, const QString& PropName) { \
    return kNotification.ReadText(find(fXMLVexoPanel, Sender), PropName);                    \
  }                                                                                          \
  bool TVexoPanel::Set##Owner##Notification(TPropBase* Sender, const QString& PropName,      \
                                            const QString& PropValue) {                      \
    return kNotification.Write(find(fXMLVexoPanel, Sender), PropName, PropValue);            \
  }

// Zone gives GetZoneNotification and SetZoneNotification, which CreatePropZones wires to each
// zone. The lines take no semicolon, as they expand to whole function definitions.
QUENBY_NOTIFICATION_BRIDGE(Zone, zoneNotification)
QUENBY_NOTIFICATION_BRIDGE(NAC, nacNotification)
QUENBY_NOTIFICATION_BRIDGE(SystemEvent, eventNotification)
QUENBY_NOTIFICATION_BRIDGE(Correlation, correlationNotification)
QUENBY_NOTIFICATION_BRIDGE(OffPremiseDefaults, offPremisesNotification)

// ---- Input counts of the correlation groups ----

void TVexoPanel::UpdateCorrelationInputCount(TPropRelation* ARelation) {
  // Bit k of an input set, counted from the lowest, stands for group k + 1.
  const int groups = GetNumCorrelation();
  // The counts are added to what the groups already hold, so a caller has to zero them before the
  // first relation of a new count.
  const TBitArrayHelper in1(ARelation->Correlation_IN1(), groups);
  const TBitArrayHelper in2(ARelation->Correlation_IN2(), groups);
  // The smallest of the three sizes bounds the loop, so neither set is read past its end and no
  // group past the last is asked for. With 10 groups and sets of 16 and 8 bits, 8 bits are looked
  // at.
  const int bits = std::min({groups, in1.SizeInBits(), in2.SizeInBits()});
  for (int k = 0; k < bits; ++k) {
    // A group named in both sets counts twice. With the lowest bits 101 in the first set and 100
    // in the second, group 1 gains 1 and group 3 gains 2.
    const int added = int(in1.GetBit(k)) + int(in2.GetBit(k));
    if (added == 0) continue;
    // GetCorrelation takes the index from 0, so k goes in unchanged although it stands for group k
    // + 1.
    TPropVexoCorrelation* group = GetCorrelation(k);
    // The sum is made as int and then narrowed to 16 bits, so it keeps its value up to 65535.
    group->setInputCount(static_cast<quint16>(group->InputCount() + added));
  }
}

void TVexoPanel::CalcCorrelationInputCount() {
  // Zeroed first, so that running the count again gives the same totals instead of doubling them.
  for (TPropVexoCorrelation* group : correlations()) group->setInputCount(0);
  const int loops = GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop)
    for (const auto& [address, device] : LoopDevices(loop)) UpdateCorrelationInputCount(device);
  // Zones and system events feed groups too, so they are counted after the loop devices; the order
  // does not change the sums.
  for (TPropVexoZone* zone : fPropZones) UpdateCorrelationInputCount(zone);
  for (TPropVexoEvent* event : PropEvents()) UpdateCorrelationInputCount(event);
}
