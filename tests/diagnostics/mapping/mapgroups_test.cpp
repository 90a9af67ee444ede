/*
 * Checks the lists that group relay and multi-point modules, and the lookups made in them. Each
 * test sets the panel's database version, places modules with serial numbers and lets the builder
 * fill two string lists. Entries read as serial, position in the group, then the serial again, and
 * the lookups turn a serial into a list index and an index plus offset back into a serial.
 */
#include <gtest/gtest.h>

#include "diagnostics/mapping/mapgroups.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// The fixture's panel as the mapped panel, at the database version each test gives it.
class MapGroups : public MappingPanel {
 protected:
  void version(const char* v) { panel.PropPanel()->setDatabase_Version(QLatin1String(v)); }
  void add(int loop, int address, TDeviceModel model, const QString& serial) {
    TPropDevice* d = place(panel, loop, address, model, address);
    ASSERT_NE(d, nullptr);
    d->setSerial_Number(serial);
  }
  // Both lists start with an entry, so a list that was left alone can be told from one that was
  // emptied.
  QStringList rel{QStringLiteral("kept")}, rzi{QStringLiteral("kept")};
};

TEST_F(MapGroups, RelaysAreSortedBySerialAndGroupedBySix) {
  version("15");
  // Placed at descending addresses, so that only the sorting puts them in serial order.
  for (int i = 0; i < 7; ++i)
    add(1, 60 - i, TDeviceModel::Drosk_REL, QStringLiteral("43000000%1").arg(i, 2, 10, QChar('0')));
  add(1, 10, TDeviceModel::Drosk_PS, QStringLiteral("2100000018"));
  BuildMapGroupLists(&panel, rel, rzi);
  ASSERT_EQ(rel.size(), 7);
  // Positions restart after six, so the seventh relay, at index 6, opens the second group with
  // position 1.
  const int positions[] = {1, 2, 3, 4, 5, 6, 1};
  for (int i = 0; i < 7; ++i) {
    const QString serial = QStringLiteral("43000000%1").arg(i, 2, 10, QChar('0'));
    EXPECT_EQ(rel[i], QStringLiteral("%1-%2=%1").arg(serial).arg(positions[i]));
  }
  EXPECT_TRUE(rzi.isEmpty());
  EXPECT_EQ(MapGroupStart(rel, QStringLiteral("4300000000")), 0);
  EXPECT_EQ(MapGroupStart(rel, QStringLiteral("4300000006")), 6);
  // This relay is in the list, but at position 2, and only the first of a group gives a start.
  EXPECT_EQ(MapGroupStart(rel, QStringLiteral("4300000001")), -1);
  EXPECT_EQ(MapGroupMember(rel, 0, 5), QStringLiteral("4300000005"));
  // A group cut short: its missing members are none, not a read past the list.
  EXPECT_EQ(MapGroupMember(rel, 6, 1), QString());
  EXPECT_EQ(MapGroupMember(rel, -1, 0), QString());
}

TEST_F(MapGroups, MultiPointModulesKeepLoopOrder) {
  version("16");
  // Placed out of order: the list runs by loop and then address (1/3, 1/9, 2/5), where sorting by
  // serial would put 7300000001 first.
  add(2, 5, TDeviceModel::Drosk_RZI_IPT, QStringLiteral("7300000001"));
  add(1, 9, TDeviceModel::Drosk_RZI_OPT, QStringLiteral("7900000002"));
  add(1, 3, TDeviceModel::Drosk_RZI_NAC, QStringLiteral("7800000003"));
  BuildMapGroupLists(&panel, rel, rzi);
  EXPECT_EQ(rzi, (QStringList{QStringLiteral("7800000003-1=7800000003"),
                              QStringLiteral("7900000002-2=7900000002"),
                              QStringLiteral("7300000001-3=7300000001")}));
  EXPECT_TRUE(rel.isEmpty());
}

TEST_F(MapGroups, OlderDatabasesLeaveTheListsAlone) {
  add(1, 40, TDeviceModel::Drosk_REL, QStringLiteral("4300000001"));
  // A version below 15, an empty one and one that is no number all count as too old.
  for (const char* v : {"14", "", "x"}) {
    SCOPED_TRACE(v);
    version(v);
    BuildMapGroupLists(&panel, rel, rzi);
    EXPECT_EQ(rel, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(rzi, QStringList{QStringLiteral("kept")});
  }
}

}  // namespace
