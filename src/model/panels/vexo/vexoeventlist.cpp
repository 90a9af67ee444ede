/*
 * Builds a panel's event list by exclusion: an ID that no test rejects is listed. ListedVexoEvents
 * gathers the panel's facts once through VexoEventListingOf, then puts the ID of each event to
 * VexoEventListed, which looks at nothing but that ID and those facts.
 */
#include "model/panels/vexo/vexoeventlist.h"

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

bool inRange(int id, int first, int last) { return id >= first && id <= last; }

}  // namespace

bool VexoEventListed(int id, const VexoEventListing& panel) {
  // Points of loops the panel does not have.
  const bool loop2 = inRange(id, 2000, 2999) || inRange(id, 12001, 12010);
  // 12001 to 12010 count in both flags: ID 12005 is hidden with one loop or two and listed with
  // three, while 13005 is still hidden with three.
  const bool loop3 = inRange(id, 12001, 12010) || inRange(id, 13001, 13010);
  if (panel.loops == 1 && (loop2 || loop3)) return false;
  if (panel.loops == 2 && loop3) return false;
  if (panel.loops == 3 && inRange(id, 13001, 13010)) return false;
  // NAC circuits 3 and 4 of a two-NAC panel, or taken by a class-A pair.
  if (panel.nacZones == 2 && (id == 7003 || id == 7004)) return false;
  if ((panel.nac1ClassA && id == 7003) || (panel.nac2ClassA && id == 7004)) return false;
  // Events of later database versions.
  if (panel.versionKnown && panel.version < 18 && inRange(id, 14001, 14004)) return false;
  if (panel.versionKnown && panel.version < 19 && id == 3029) return false;
  return true;
}

VexoEventListing VexoEventListingOf(TVexoPanel& panel) {
  VexoEventListing listing;
  listing.loops = panel.NumOfLoop();
  listing.nacZones = panel.NumNACZones();
  listing.version = panel.PropPanel()->Database_Version().trimmed().toInt(&listing.versionKnown);
  // The zone count is tested first, so that no zone object beyond the panel's own is asked for.
  const auto classA = [&panel](int zone) {
    return zone <= panel.NumNACZones() &&
           panel.GetPropVexoNACZone(zone)->NAC_Class() == TClassType::A;
  };
  listing.nac1ClassA = classA(1);
  listing.nac2ClassA = classA(2);
  return listing;
}

std::vector<TPropVexoEvent*> ListedVexoEvents(TVexoPanel& panel) {
  const VexoEventListing listing = VexoEventListingOf(panel);
  std::vector<TPropVexoEvent*> listed;
  for (TPropVexoEvent* event : panel.PropEvents()) {
    bool numeric = false;
    const int id = event->ID().trimmed().toInt(&numeric);
    // 0 lies in no rejected range, so an event without a numeric ID is listed on every panel.
    if (VexoEventListed(numeric ? id : 0, listing)) listed.push_back(event);
  }
  return listed;
}
