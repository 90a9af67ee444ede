/*
 * Checks how a loop's reported devices become a map: a tree of wired cells in TEnabledMap, a plain
 * grid in TDisabledMap. Tests report devices by address, short address, parent's short address and
 * level, then make the map and look up cells, connector codes or the reads kept from the making.
 * Devices must be reported and set up before the map is made. Objects stand on odd rows and
 * columns, with the wire in between. Malformed loops, such as devices that name each other as
 * parent, must still give a finished map.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/mapping/disabledmap.h"
#include "diagnostics/mapping/enabledmap.h"
#include "diagnostics/mapping/mappingfixture.h"

namespace {

// A grid position counted from 1, row first. Several map lookups take the column first, so mind
// the order when passing values between them.
struct Cell {
  int row;
  int col;
  bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "row " << c.row << " col " << c.col;
}

// Loop 1 of the fixture's panel as the mapped loop.
class LoopMap : public MappingPanel {
 protected:
  TPropDevice* at(const Reported& r) { return report(panel, 1, r); }

  // Makes the tree from what has been reported so far. The loop number and panel are set first
  // because the making works from them.
  TEnabledMap& build() {
    map.LoopNumber = 1;
    map.ActualPanel = &panel;
    map.CreateMapObjects();
    return map;
  }
  // Finds a device by short address, not by its address on the loop. A miss is recorded as a
  // failure but does not stop the test.
  Cell cellOf(int shortAddress) {
    Cell cell{0, 0};
    EXPECT_TRUE(map.FindDeviceOnMap(shortAddress, cell.col, cell.row)) << shortAddress;
    return cell;
  }
  // The codes of a row's cells from column 1 to column last; -1 where no connector is.
  std::vector<int> codes(int row, int last) {
    std::vector<int> result;
    for (int col = 1; col <= last; ++col) {
      int code = -1;
      result.push_back(map.FindConnector(col, row, code) ? code : -1);
    }
    return result;
  }

  TEnabledMap map;
};

TEST_F(LoopMap, AnEmptyLoopIsThePanelAlone) {
  build();
  ASSERT_EQ(map.MapObjCount(), 1);
  const TMapObj* panelObject = map.GetMapObj(0);
  EXPECT_EQ(panelObject->Addr, 0);
  EXPECT_EQ(panelObject->Parent, -1);
  EXPECT_EQ((Cell{panelObject->Row, panelObject->Col}), (Cell{1, 1}));
  EXPECT_EQ(map.MaxRow, 1);
  EXPECT_EQ(map.MaxCol, 1);
  EXPECT_TRUE(map.Connectors().empty());
  EXPECT_EQ(map.NumTTap(), 0);

  // Even with no panel assigned, the tree keeps its one panel object; the plain grid makes none in
  // that case.
  TEnabledMap withoutPanel;
  withoutPanel.CreateMapObjects();
  EXPECT_EQ(withoutPanel.MapObjCount(), 1);
}

// Level 1 stands in row 3, with siblings at columns 1, 3 and 5. The wire in row 2 spans columns 1
// to 5, so three siblings need five connectors and count two taps.
TEST_F(LoopMap, SiblingsStandTwoColumnsApartUnderOneRunOfWire) {
  at({1, 1, 0, 1});
  at({2, 2, 0, 1});
  at({3, 10, 0, 1});
  build();
  EXPECT_EQ(cellOf(0), (Cell{1, 1}));
  EXPECT_EQ(cellOf(1), (Cell{3, 1}));
  EXPECT_EQ(cellOf(2), (Cell{3, 3}));
  EXPECT_EQ(cellOf(10), (Cell{3, 5}));
  EXPECT_EQ(codes(2, 6), (std::vector<int>{5, 1, 2, 1, 8, -1}));
  EXPECT_EQ(map.MaxRow, 3);
  EXPECT_EQ(map.MaxCol, 5);
  EXPECT_EQ(map.NumTTap(), 2);

  // Keys compare as text.
  ASSERT_EQ(map.MapObjCount(), 4);
  // As text, 10 sorts before 2, so the objects run 0, 1, 10, 2 although device 2 was reported
  // earlier.
  EXPECT_EQ(map.GetMapObj(2)->Addr, 10);
  EXPECT_EQ(map.GetMapObj(3)->Addr, 2);
  EXPECT_EQ(map.GetMapObj(4), nullptr);

  TMapObj* found = nullptr;
  ASSERT_TRUE(map.FindColRow(3, 3, found));
  EXPECT_EQ(found->Addr, 2);
  EXPECT_TRUE(found->IsDetector);
  // Row 2 holds wire, not objects. A miss must also clear the pointer, which still holds the
  // device from the lookup before.
  EXPECT_FALSE(map.FindColRow(2, 2, found));
  EXPECT_EQ(found, nullptr);
  TConnector* first = nullptr;
  // The number is not an index: the loop has five connectors, yet 1 finds none. 0 is the panel's
  // short address, and its connector leads to device 1.
  ASSERT_TRUE(map.FindConnector(0, first));
  EXPECT_EQ(first->Child(), 1);
  EXPECT_EQ(first->GetPropValue(QStringLiteral("WireStyle")), QStringLiteral("5"));
  EXPECT_FALSE(map.FindConnector(1, first));

  // Building again starts afresh.
  map.CreateMapObjects();
  EXPECT_EQ(map.Connectors().size(), 5u);
  EXPECT_EQ(codes(2, 5), (std::vector<int>{5, 1, 2, 1, 8}));
}

TEST_F(LoopMap, BalancedEndOfLinePathsMarkTheTapsTheyPass) {
  at({1, 1, 0, 1, true});
  TPropDevice* middle = at({2, 2, 0, 1});
  middle->setEol_Anchor(TNoYes::Yes);  // an anchor of an unbalanced end of line is no path
  at({3, 3, 0, 1, true});
  build();
  // Without anchors this run reads 5 1 2 1 8. The marked paths turn 5 into 7 and 2 into 4, while
  // the straight pieces and the last tap keep their codes.
  EXPECT_EQ(codes(2, 5), (std::vector<int>{7, 1, 4, 1, 8}));
}

// A device of level n stands in row 2n + 1, so levels 1 to 3 take rows 3, 5 and 7. A first child
// keeps its parent's column and the next stands two further right. The anchor at 5 marks the
// branch in row 4 as 7, but the single wire above it stays 0.
TEST_F(LoopMap, ChildrenStandInTheRowsOfTheirLevels) {
  at({1, 1, 0, 1});
  at({2, 4, 1, 2});
  at({3, 5, 1, 2, true});
  at({4, 6, 4, 3});
  build();
  EXPECT_EQ(cellOf(1), (Cell{3, 1}));
  EXPECT_EQ(cellOf(4), (Cell{5, 1}));
  EXPECT_EQ(cellOf(6), (Cell{7, 1}));
  EXPECT_EQ(cellOf(5), (Cell{5, 3}));
  EXPECT_EQ(codes(2, 3), (std::vector<int>{0, -1, -1}));
  EXPECT_EQ(codes(4, 3), (std::vector<int>{7, 1, 8}));
  EXPECT_EQ(codes(6, 3), (std::vector<int>{0, -1, -1}));
  EXPECT_EQ((Cell{map.MaxRow, map.MaxCol}), (Cell{7, 3}));
}

TEST_F(LoopMap, TheAddressesOfOneDeviceAreLinked) {
  at({1, 1, 0, 1})->setChild_Address(2);
  at({2, 2, 1, 2});
  at({3, 3, 2, 3})->setChild_Address(40);  // no device at 40: nothing to link
  build();
  EXPECT_EQ(codes(4, 1), (std::vector<int>{9}));
  // The panel's only child is a main address, not a further address of the panel.
  EXPECT_EQ(codes(2, 1), (std::vector<int>{0}));
  // Device 2 names no child address, so its wire to 3 is a plain 0, unlike the 9 between the
  // linked devices 1 and 2.
  EXPECT_EQ(codes(6, 1), (std::vector<int>{0}));
  TMapObj* object = nullptr;
  // The column comes first here: column 1, row 3 is device 1, with its linked device 2 in row 5
  // and the unlinked device 3 in row 7.
  ASSERT_TRUE(map.FindColRow(1, 3, object));
  EXPECT_TRUE(object->IsMultiLinkModule());
  ASSERT_TRUE(map.FindColRow(1, 5, object));
  EXPECT_TRUE(object->IsSubModule());
  EXPECT_EQ(object->SubModule, 1);
  ASSERT_TRUE(map.FindColRow(1, 7, object));
  EXPECT_EQ(object->SubModule, -1);
}

struct BadLoopCase {
  const char* name;
  std::vector<MappingPanel::Reported> devices;
  // Where objects end up, by short address.
  std::vector<std::pair<int, Cell>> cells;
};

void PrintTo(const BadLoopCase& c, std::ostream* os) { *os << c.name; }

// LoopMap already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class BadLoop : public LoopMap, public ::testing::WithParamInterface<BadLoopCase> {};

// Each builds and marks its anchors' paths to the end, every object in one place.
TEST_P(BadLoop, EndsWithEveryObjectInOnePlace) {
  for (const Reported& r : GetParam().devices) at(r);
  build();
  for (const auto& [shortAddress, cell] : GetParam().cells)
    EXPECT_EQ(cellOf(shortAddress), cell) << "short address " << shortAddress;
}

// With 5 reported twice, one cell answers for it and its child 7 still hangs below. A device
// reported at 0 is found in its own level 2 row, (5, 1), instead of the panel's cell. Devices
// whose parents form a circle, name themselves or do not exist never connect to the panel, and
// stay at (1, 1). GoogleTest allows only letters, digits and underscores in the case names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLoop,
    ::testing::Values(
        BadLoopCase{"OneShortAddressTwice",
                    {{1, 5, 0, 1}, {2, 5, 0, 1, true}, {3, 7, 5, 2}},
                    {{0, {1, 1}}, {5, {3, 1}}, {7, {5, 1}}}},
        BadLoopCase{"DeviceAtThePanelsShortAddress",
                    {{1, 1, 0, 1}, {2, 0, 1, 2, true}},
                    {{0, {5, 1}}, {1, {3, 1}}}},
        BadLoopCase{"DevicesNamingEachOtherNext",
                    {{1, 5, 6, 1, true}, {2, 6, 5, 2, true}, {3, 8, 8, 1, true},
                     {4, 7, 40, 2}},
                    {{0, {1, 1}}, {5, {1, 1}}, {6, {1, 1}}, {8, {1, 1}}, {7, {1, 1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each device is the child of the one before, so device 250 stands in row 2 * 250 + 1 = 501, with
// one connector per device.
TEST_F(LoopMap, ALongChainStandsInOneColumn) {
  for (int i = 1; i <= 250; ++i) at({i, i, i - 1, i});
  build();
  for (int i = 1; i <= 250; ++i) ASSERT_EQ(cellOf(i), (Cell{2 * i + 1, 1})) << i;
  EXPECT_EQ((Cell{map.MaxRow, map.MaxCol}), (Cell{501, 1}));
  EXPECT_EQ(map.Connectors().size(), 250u);
}

TEST_F(LoopMap, ThePlainGridFillsRowsInAddressOrder) {
  for (int address : {3, 10, 100, 2, 25, 7, 50, 8, 9}) at({address, 200 + address, 0, 1});
  TDisabledMap grid;
  grid.LoopNumber = 1;
  grid.ActualPanel = &panel;
  grid.setColsPerRow(4);
  grid.CreateMapObjects();
  const int inOrder[] = {2, 3, 7, 8, 9, 10, 25, 50, 100};
  ASSERT_EQ(grid.MapObjCount(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(inOrder[i]);
    const TMapObj* object = grid.GetMapObj(i);
    EXPECT_EQ(object->Addr, 200 + inOrder[i]);
    // The index alone gives the cell. With four per row, index 5 (address 10) stands at row 2 * 1
    // + 1 = 3, column 2 * 1 + 1 = 3.
    EXPECT_EQ((Cell{object->Row, object->Col}), (Cell{2 * (i / 4) + 1, 2 * (i % 4) + 1}));
  }
  QStringList keys;
  for (const auto& [key, object] : grid.MapObjs()) keys << key;
  // Keys are padded to three digits, so their text order is also the address order, unlike in the
  // tree.
  EXPECT_EQ(keys.join(u' '), QStringLiteral("002 003 007 008 009 010 025 050 100"));
  // The extent includes the gap after the last cell: nine devices in rows of four take three rows,
  // giving 6 by 8.
  EXPECT_EQ((Cell{grid.MaxRow, grid.MaxCol}), (Cell{6, 8}));

  // Zero is raised to one column, so the nine devices take nine rows, giving 18 by 2.
  grid.setColsPerRow(0);
  EXPECT_EQ(grid.ColsPerRow(), 1);
  grid.CreateMapObjects();
  EXPECT_EQ((Cell{grid.MaxRow, grid.MaxCol}), (Cell{18, 2}));

  TDisabledMap withoutPanel;
  withoutPanel.CreateMapObjects();
  EXPECT_EQ(withoutPanel.MapObjCount(), 0);
}

}  // namespace

// The orders a pass may ask for what the making read of each device, by place in the loop.
struct ReadsOrderCase {
  const char* name;
  // Zero-based places in the chain of five devices that the test builds.
  std::vector<int> order;
};

void PrintTo(const ReadsOrderCase& c, std::ostream* os) { *os << c.name; }

class MadeReads : public LoopMap, public ::testing::WithParamInterface<ReadsOrderCase> {};

// Whatever order a pass asks in, each device of the loop gets what was read of it, and of
// nothing else; both kinds of map alike.
TEST_P(MadeReads, EachDeviceGetsItsOwnReadsInAnyOrder) {
  std::vector<TPropDevice*> devices;
  // Builds a chain with short addresses 11 to 15. The first hangs from the panel and each other
  // one from its predecessor: the third is {3, 13, 12, 3}.
  for (int i = 1; i <= 5; ++i) devices.push_back(at({i, 10 + i, i == 1 ? 0 : 10 + i - 1, i}));
  // The devices of the loop differ in type, so that one device's reads taken for another show.
  const TDeviceTypes types[] = {TDeviceTypes::dtSmoke, TDeviceTypes::dtHeat,
                                TDeviceTypes::dtSmoke_Heat, TDeviceTypes::dtSmoke_Verified,
                                TDeviceTypes::dtHeat_ROR};
  for (size_t i = 0; i < devices.size(); ++i) devices[i]->setDevice_Type(types[i]);
  // Has address 1 like the first device but stands on loop 2, so a lookup by address alone would
  // wrongly find it.
  TPropDevice* elsewhere = report(panel, 2, {1, 1, 0, 1});

  TDisabledMap grid;
  grid.LoopNumber = 1;
  grid.ActualPanel = &panel;
  build();
  grid.CreateMapObjects();
  for (TMap* made : {static_cast<TMap*>(&map), static_cast<TMap*>(&grid)}) {
    SCOPED_TRACE(made == &map ? "mapped" : "plain");
    TMapReads reads = made->TakeReads();
    for (int place : GetParam().order) {
      SCOPED_TRACE(place);
      const TMapDeviceReads* found = reads.find(devices[size_t(place)]);
      ASSERT_NE(found, nullptr);
      EXPECT_TRUE(found->picture.typeRead);
      EXPECT_EQ(found->picture.type, types[place]);
    }
    EXPECT_EQ(reads.find(elsewhere), nullptr);
    // A failed search must not spoil the next one: a device of the loop is still found after the
    // miss.
    EXPECT_NE(reads.find(devices[2]), nullptr);
    // Handed over once.
    EXPECT_EQ(made->TakeReads().find(devices[0]), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, MadeReads,
                         ::testing::Values(ReadsOrderCase{"InOrder", {0, 1, 2, 3, 4}},
                                           ReadsOrderCase{"Reversed", {4, 3, 2, 1, 0}},
                                           ReadsOrderCase{"SkipsAndReturns", {0, 2, 4, 1, 3}},
                                           ReadsOrderCase{"OneTwice", {1, 1, 2, 0, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });
