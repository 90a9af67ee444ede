// Which system events the addressable panel's event list offers.
#include <gtest/gtest.h>

#include "model/panels/vexo/vexoeventlist.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

TEST(VexoEventList, EventsWithoutMeaningForThePanelAreLeftOut) {
  // The baseline has four loops, four NAC zones, a known version 20 and neither of the first two
  // NACs in class A. None of the ids checked is left out for it, so an exclusion in a later row
  // comes from that row's change alone.
  const VexoEventListing current{4, 4, 20, true, false, false};
  // Each row changes its own copy, so nothing carries over into the next row.
  const auto with = [&current](auto change) {
    VexoEventListing listing = current;
    change(listing);
    return listing;
  };
  // The ids sit on both sides of the range edges: one loop drops 2000 and 2999 but keeps 1999 and
  // 3000. Version 17 drops 14001 and 3029, version 18 only 3029, while a version 0 marked unknown
  // drops neither: the flag decides before the number does.
  const struct {
    const char* why;
    VexoEventListing panel;
    std::vector<int> out;  // left out
    std::vector<int> in;   // listed
  } cases[] = {
      {"four loops, current", current, {}, {2000, 2999, 12001, 13010, 7003, 7004, 14001, 3029}},
      {"one loop", with([](auto& p) { p.loops = 1; }), {2000, 2500, 2999, 12001, 12010, 13001, 13010},
       {1999, 3000, 12000, 12011, 13011}},
      {"two loops", with([](auto& p) { p.loops = 2; }), {12001, 12010, 13001, 13010}, {2000, 2999}},
      {"three loops", with([](auto& p) { p.loops = 3; }), {13001, 13010}, {12001, 12010}},
      {"two NACs", with([](auto& p) { p.nacZones = 2; }), {7003, 7004}, {7002, 7005}},
      {"version 17", with([](auto& p) { p.version = 17; }), {14001, 14004, 3029}, {14005, 3028}},
      {"version 18", with([](auto& p) { p.version = 18; }), {3029}, {14001, 14004}},
      {"unreadable version", with([](auto& p) { p.version = 0, p.versionKnown = false; }), {},
       {14001, 3029}},
      {"NAC 1 class A", with([](auto& p) { p.nac1ClassA = true; }), {7003}, {7004}},
      {"NAC 2 class A", with([](auto& p) { p.nac2ClassA = true; }), {7004}, {7003}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const int id : c.out) EXPECT_FALSE(VexoEventListed(id, c.panel)) << id;
    for (const int id : c.in) EXPECT_TRUE(VexoEventListed(id, c.panel)) << id;
  }
}

TEST(VexoEventList, APanelsListFollowsItsLoopsVersionAndNACClasses) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Pelm1000);
  TVexoPanel& panel = *opened.panel;
  panel.PropPanel()->SetPropValue("Number_of_Loops", "nl1");
  panel.PropPanel()->SetPropValue("Database_Version", "17");
  panel.GetPropVexoNACZone(1)->SetPropValue("NAC_Class", "A");
  const VexoEventListing listing = VexoEventListingOf(panel);
  EXPECT_EQ(listing.loops, 1);
  EXPECT_EQ(listing.nacZones, 4);
  EXPECT_TRUE(listing.versionKnown);
  EXPECT_EQ(listing.version, 17);
  EXPECT_TRUE(listing.nac1ClassA);
  EXPECT_FALSE(listing.nac2ClassA);

  const std::vector<TPropVexoEvent*> listed = ListedVexoEvents(panel);
  ASSERT_FALSE(listed.empty());
  // One loop and version 17 must each take events out, so a list as long as the full set would
  // mean that nothing was filtered.
  EXPECT_LT(listed.size(), panel.PropEvents().size());
  for (TPropVexoEvent* event : listed) EXPECT_TRUE(VexoEventListed(event->ID().toInt(), listing));

  // Text that is no number makes the version unknown, and the listing then stops filtering by
  // version.
  panel.PropPanel()->SetPropValue("Database_Version", "x");
  EXPECT_FALSE(VexoEventListingOf(panel).versionKnown);
}

}  // namespace
