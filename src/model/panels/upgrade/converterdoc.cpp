/*
 * Gives the converter steps their shared reading, writing and walking of a panel document's XML.
 * The pugixml nodes passed around are handles into the loaded tree, so each change is made in
 * place and a node is usable only while its document lives. The walks are all built on one child
 * lookup and return lists of such handles. Nothing here saves the document.
 */
#include "model/panels/upgrade/converterdoc.h"

#include "foundation/quenbyerror.h"

namespace vexoupgrade {

QString attr(pugi::xml_node element, const char* name) {
  // A missing attribute, or a null element, yields an empty value in pugixml, so no check is
  // needed first.
  return QString::fromUtf8(element.attribute(name).value());
}

bool hasAttr(pugi::xml_node element, const char* name) {
  return static_cast<bool>(element.attribute(name));
}

void setAttr(pugi::xml_node element, const char* name, const QString& value) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) attribute = element.append_attribute(name);
  attribute.set_value(value.toUtf8().constData());
}

void removeAttr(pugi::xml_node element, const char* name) { element.remove_attribute(name); }

int intAttr(pugi::xml_node element, const char* name) {
  bool ok = false;
  const int value = attr(element, name).trimmed().toInt(&ok);
  // The flag tells a real "0" from a failure, which toInt also returns as 0. Spaces around the
  // number are accepted, but the message quotes the text untrimmed.
  if (!ok) {
    throw QuenbyError(QStringLiteral("'%1' is not a valid integer value (%2 of %3)")
                          .arg(attr(element, name), QString::fromLatin1(name),
                               QString::fromUtf8(element.name())));
  }
  return value;
}

int intAttrOrZero(pugi::xml_node element, const char* name) {
  return attr(element, name).trimmed().toInt();
}

// The handles are collected before the caller uses them, so it can add or remove siblings while
// going through the list. A null parent gives an empty list.
std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* tag) {
  std::vector<pugi::xml_node> result;
  for (pugi::xml_node child = parent.child(tag); child; child = child.next_sibling(tag))
    result.push_back(child);
  return result;
}

void appendNotification(const vexodoc::TXMLEventsType& events, const Notification& row) {
  // The row is added to the tree first and filled through its handle. Its texts are read as
  // Latin-1, so a UTF-8 literal beyond ASCII would come out garbled.
  const vexodoc::TXMLEventType event = events.Add();
  event.Set_Name(QString::fromLatin1(row.name));
  event.Set_LCD(QString::fromLatin1(row.lcd));
  event.Set_Printer(QString::fromLatin1(row.printer));
  event.Set_IPAccount(QString::fromLatin1(row.ipAccount));
  event.Set_Account(QString::fromLatin1(row.account));
  event.Set_CID(QString::fromLatin1(row.cid));
}

vexodoc::TXMLEventsType eventsOf(const vexodoc::TXMLVexoPanelType& panel, pugi::xml_node owner) {
  pugi::xml_node events = owner.child("Events");
  // Calling this changes the document when the list is missing; use a plain child lookup where
  // only reading is meant.
  if (!events) events = owner.append_child("Events");
  return vexodoc::TXMLEventsType(panel.document(), events);
}

void insertSystemEvent(const vexodoc::TXMLVexoPanelType& panel, int position, const QString& id,
                       const QString& text, const std::vector<Notification>& notifications) {
  const vexodoc::TXMLSystemEventsType list = panel.Get_SystemEvents();
  // Any negative position appends, while 0 puts the event before all others.
  const vexodoc::TXMLSystemEventType event = position < 0 ? list.Add() : list.Insert(position);
  const QString zero = QStringLiteral("0");
  event.Set_ID(id);
  event.Set_Name(text);
  event.Set_Description(text);
  event.Set_CorrelationIN1(zero);
  event.Set_CorrelationIN2(zero);
  event.Set_CorrelationOUT(zero);
  event.Set_TroubleCorrelation(zero);
  event.Set_PreAlarmCorrelation(zero);
  event.Set_Zone(zero);
  event.Set_BytePool(QString(96, u'0'));
  event.Set_UserKey(zero);
  event.Set_UserKeyFunction(QStringLiteral("17"));
  const vexodoc::TXMLEventsType events = event.Get_Events();
  for (const Notification& row : notifications) appendNotification(events, row);
}

std::vector<pugi::xml_node> loops(const vexodoc::TXMLVexoPanelType& panel) {
  // A missing Devices or Loops element gives a null node, whose children are none, so the result
  // is simply empty.
  return children(panel.node().child("Devices").child("Loops"), "Loop");
}

std::vector<pugi::xml_node> detectors(pugi::xml_node loop) {
  return children(loop.child("Detectors"), "Detector");
}

std::vector<pugi::xml_node> modules(pugi::xml_node loop) {
  return children(loop.child("Modules"), "Module");
}

// Works in two passes: first the owners are gathered, then the events of each. The result is
// therefore grouped by kind of owner in the order below, not by place in the document.
std::vector<pugi::xml_node> allNotifications(const vexodoc::TXMLVexoPanelType& panel) {
  const pugi::xml_node root = panel.node();
  std::vector<pugi::xml_node> owners;
  auto add = [&owners](const std::vector<pugi::xml_node>& more) {
    owners.insert(owners.end(), more.begin(), more.end());
  };
  add(children(root.child("Zones"), "Zone"));
  add(children(root.child("NACZones"), "NACZone"));
  // These elements are direct children of the root, without a list element around them as the
  // other kinds have.
  add(children(root, "OffPremisesDefault"));
  add(children(root.child("SystemEvents"), "SystemEvent"));
  add(children(root.child("Correlations"), "Correlation"));
  for (const pugi::xml_node loop : loops(panel)) {
    add(detectors(loop));
    add(modules(loop));
  }
  std::vector<pugi::xml_node> events;
  for (const pugi::xml_node owner : owners) {
    // An owner without an Events list adds nothing and gets none made. A zone with two events and
    // a module with one give three nodes, the zone's first.
    const std::vector<pugi::xml_node> more = children(owner.child("Events"), "Event");
    events.insert(events.end(), more.begin(), more.end());
  }
  return events;
}

bool isOutputModule(pugi::xml_node module) {
  // A missing attribute reads as empty and so counts as no output, as does any other text, "1"
  // included.
  return attr(module, "IsOutput").compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

}  // namespace vexoupgrade
