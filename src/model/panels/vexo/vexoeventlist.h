#pragma once

// Which system events of an addressable panel its event list offers: an event that the
// panel's loops, NAC zones, database version or NAC classes leave without meaning is not
// listed.

#include <vector>

class TPropVexoEvent;
class TVexoPanel;

struct VexoEventListing {
  int loops = 1;
  int nacZones = 4;
  // The panel's database version; a version that is no number counts as current, which
  // offers every event.
  int version = 0;
  bool versionKnown = false;
  bool nac1ClassA = false;
  bool nac2ClassA = false;
};

// Whether the event with this ID is listed (an ID that is no number is 0).
bool VexoEventListed(int id, const VexoEventListing& panel);
// The panel's listing facts, read from its property objects.
VexoEventListing VexoEventListingOf(TVexoPanel& panel);
// The panel's listed events, in the panel's event order.
std::vector<TPropVexoEvent*> ListedVexoEvents(TVexoPanel& panel);
