#pragma once

// The embedded help topics the property objects ask for: every page the help pane beside the
// object inspector can be sent to by a property row. The help set carries one page for each,
// made from the same metadata when the program is built.

#include <QString>
#include <memory>
#include <vector>

#include "foundation/types.h"

class TPropBase;

struct TPropHelpTopic {
  // The page below the embedded topics' folder, "/"-separated ("Vexo/ZoneZone_Name.HTM").
  QString page;
  // The class that asks for it and the row it belongs to.
  const char* className = nullptr;
  QString propName;
  // The value an object holds when it asks for this page instead of its usual one (a model,
  // an event), empty for the usual page.
  QString conditionProp;
  QString conditionValue;
  // The help folder an owner gives the object instead of its class's, empty for the class's.
  QString helpFolder;
};

// The page of an embedded help address below "Embedded_Topics", "/"-separated; empty for an
// address of another kind.
QString EmbeddedTopicPage(const QString& address);

// Every topic of every property class, each page once (pages compared ignoring letter case;
// the first asker is kept). Asks fresh objects, with each enumeration value in turn where a
// value changes a row's topic.
std::vector<TPropHelpTopic> PropertyHelpTopics();

// A fresh object of a registered class holding the topic's condition value; nullptr for an
// unknown class.
std::unique_ptr<TPropBase> MakeTopicObject(const TPropHelpTopic& topic);

// An entry of a generated page that only some channels show is written
// `<li data-channels="Vexo_Tarn Vexo_Fennic">PD</li>` (or a `span`), naming the channels by
// their names in the channel table.
inline constexpr const char* kHelpChannelsMark = " data-channels=\"";
// The page as `channel` shows it: the marked entries of other channels left out.
QString HelpPageForChannel(const QString& html, TChannel channel);
