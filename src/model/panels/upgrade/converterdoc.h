#pragma once

// What the converter steps share: reading and changing attributes without adding any that
// are missing, the notification and system-event rows they append, and the walks over the
// elements that carry correlation sets, user keys and notifications.

#include <QString>
#include <functional>
#include <pugixml.hpp>
#include <vector>

#include "documents/vexo/vexopanel.h"

namespace vexoupgrade {

// The attribute's text; "" when the element has no such attribute.
QString attr(pugi::xml_node element, const char* name);
bool hasAttr(pugi::xml_node element, const char* name);
// Writes the attribute, appending it when missing.
void setAttr(pugi::xml_node element, const char* name, const QString& value);
void removeAttr(pugi::xml_node element, const char* name);
// The attribute as a decimal integer; raises naming the element and attribute when it is
// missing or no number.
int intAttr(pugi::xml_node element, const char* name);
// The same, 0 when it is missing or no number.
int intAttrOrZero(pugi::xml_node element, const char* name);

// The child elements with this tag, in document order.
std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* tag);

// One notification row: Name, LCD, Printer, IPAccount, Account, CID.
struct Notification {
  const char* name;
  const char* lcd;
  const char* printer;
  const char* ipAccount;
  const char* account;
  const char* cid;
};
void appendNotification(const vexodoc::TXMLEventsType& events, const Notification& row);
// The Events list of a zone, event, group or device element, made when it has none.
vexodoc::TXMLEventsType eventsOf(const vexodoc::TXMLVexoPanelType& panel, pugi::xml_node owner);

// A new system event at `position` (appended when -1): the ID, the text as its name and
// description, every correlation set and the zone "0", an empty byte pool of 96 "0", no user
// key (function 17) and the notifications in the order given. A position beyond the list
// raises the list index error.
void insertSystemEvent(const vexodoc::TXMLVexoPanelType& panel, int position, const QString& id,
                       const QString& text, const std::vector<Notification>& notifications);

// The loops of the device list, by position.
std::vector<pugi::xml_node> loops(const vexodoc::TXMLVexoPanelType& panel);
std::vector<pugi::xml_node> detectors(pugi::xml_node loop);
std::vector<pugi::xml_node> modules(pugi::xml_node loop);

// Every Event element of the zones, NAC zones, the off-premises defaults, system events,
// correlations and the devices of every loop.
std::vector<pugi::xml_node> allNotifications(const vexodoc::TXMLVexoPanelType& panel);

// "TRUE" in any letter case: the module drives an output.
bool isOutputModule(pugi::xml_node module);

}  // namespace vexoupgrade
