#include <gtest/gtest.h>

#include "common/temphome.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexotestfiles.h"
#include "foundation/quenbyerror.h"

using namespace vexodoc;

namespace {

TXMLVexoPanelType openPanel(const TempHome& home, const QByteArray& xml) {
  return LoadVexoPanel(writeFile(home, "Panel.XML", xml));
}

}  // namespace

// A zone's correlation sets read as whole bytes; a NAC zone's exactly as stored. Both fail
// on an empty set, which is stored as "0".
TEST(VexoPanelZones, CorrelationSets) {
  const struct {
    const char* stored;
    const char* zone;     // nullptr: the read fails
    const char* nacZone;  // nullptr: the read fails
  } cases[] = {
      {"ABC", "0ABC", "ABC"}, {"AB", "AB", "AB"}, {"0", "00", "0"}, {"", nullptr, nullptr}};
  TempHome home;
  const auto panel = openPanel(home, "<VexoPanel/>");
  const auto zone = panel.Get_Zones().Add();
  const auto nacZone = panel.Get_NACZones().Add();
  for (const auto& c : cases) {
    zone.Set_CorrelationIN1(c.stored);
    zone.Set_CorrelationIN2(c.stored);
    zone.Set_CorrelationOUT(c.stored);
    nacZone.Set_CorrelationIN1(c.stored);
    nacZone.Set_CorrelationIN2(c.stored);
    nacZone.Set_CorrelationOUT(c.stored);
    if (c.zone) {
      EXPECT_EQ(zone.Get_CorrelationIN1(), c.zone) << c.stored;
      EXPECT_EQ(zone.Get_CorrelationIN2(), c.zone) << c.stored;
      EXPECT_EQ(zone.Get_CorrelationOUT(), c.zone) << c.stored;
      EXPECT_STREQ(zone.node().attribute("CorrelationIN1").value(), c.stored);
    } else {
      EXPECT_THROW(zone.Get_CorrelationIN1(), QuenbyError);
      EXPECT_THROW(zone.Get_CorrelationOUT(), QuenbyError);
    }
    if (c.nacZone) {
      EXPECT_EQ(nacZone.Get_CorrelationIN1(), c.nacZone) << c.stored;
      EXPECT_EQ(nacZone.Get_CorrelationOUT(), c.nacZone) << c.stored;
    } else {
      EXPECT_THROW(nacZone.Get_CorrelationIN2(), QuenbyError);
    }
  }
}

// Reads of a zone, a NAC zone and an event stored bare: the byte pools never fail, the
// numbers and the event code do, and every read leaves its attribute behind.
TEST(VexoPanelZones, BareItems) {
  TempHome home;
  const auto panel = openPanel(home, R"(<VexoPanel><Zones><Zone Number="1"><Extra/></Zone></Zones>)"
                                     R"(<NACZones><NACZone/></NACZones></VexoPanel>)");
  const auto zone = panel.Get_Zones().Get_Zone(0);
  const auto nacZone = panel.Get_NACZones().Get_NACZone(0);
  EXPECT_EQ(zone.Get_Number(), "1");
  EXPECT_EQ(zone.Get_BytePool(), "");
  EXPECT_EQ(nacZone.Get_BytePool(), "");
  EXPECT_TRUE(zone.node().attribute("BytePool"));
  EXPECT_TRUE(nacZone.node().attribute("BytePool"));
  EXPECT_THROW(nacZone.Get_Zone(), QuenbyError);
  EXPECT_THROW(zone.Get_Coder4(), QuenbyError);
  EXPECT_THROW(panel.Get_Zones().Get_Zone(1), QuenbyError);

  // The event list is appended behind the zone's other children.
  const auto events = zone.Get_Events();
  EXPECT_STREQ(zone.node().last_child().name(), "Events");
  const auto event = events.Add();
  EXPECT_EQ(events.Count(), 1);
  EXPECT_EQ(event.Get_Name(), "");
  EXPECT_THROW(event.Get_CID(), QuenbyError);
  EXPECT_TRUE(event.node().attribute("CID"));
}
