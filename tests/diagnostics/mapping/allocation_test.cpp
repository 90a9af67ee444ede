/*
 * Checks how short addresses are handed out, first on the two number tables alone and then on the
 * devices of a panel. Detectors draw numbers from 1 up and modules from 129 up, from separate
 * tables for each loop. The panel tests give devices their old numbers, run AllocateShortAddresses
 * once, and compare the numbers afterwards. An old number may be valid, zero, a duplicate, out of
 * range or marked by its top bit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/mapping/allocationtable.h"
#include "diagnostics/mapping/mappingfunctions.h"
#include "diagnostics/mapping/mappingfixture.h"

namespace {

// Setting the top bit makes the int negative but keeps the number in the lower bits: marked(9) is
// -2147483639, and clearing the bit gives 9 back.
constexpr int marked(int number) { return static_cast<int>(0x80000000u | number); }

TEST(AllocationTable, HandsOutTheSmallestFreeNumberOfItsRange) {
  TAllocationTable detectors;
  detectors.setMaxCount(3);
  TModuleSAAllocationTable modules;
  modules.setMaxCount(3);
  EXPECT_EQ(detectors.NextItem(), 1);
  EXPECT_EQ(modules.NextItem(), 129);
  detectors.Allocate(1);
  detectors.Allocate(3);
  modules.Allocate(129);
  EXPECT_EQ(detectors.NextItem(), 2);
  EXPECT_EQ(modules.NextItem(), 130);
  EXPECT_TRUE(modules.IsAllocated(129));
  EXPECT_FALSE(detectors.IsAllocated(129));
  detectors.Allocate(2);
  // With a maximum of 3 and numbers 1 to 3 all taken, -1 reports that nothing is free.
  EXPECT_EQ(detectors.NextItem(), -1);
  detectors.Deallocate(3);
  EXPECT_EQ(detectors.NextItem(), 3);
  detectors.Clear();
  EXPECT_EQ(detectors.NextItem(), 1);
}

TEST(AllocationTable, NumbersOutsideTheTableAreNeverTaken) {
  TAllocationTable detectors;
  detectors.setMaxCount(127);
  TModuleSAAllocationTable modules;
  modules.setMaxCount(127);
  for (int number : {0, -5, 501, 600, marked(9)}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(detectors.InRange(number));
    detectors.Allocate(number);
    EXPECT_FALSE(detectors.IsAllocated(number));
  }
  for (int number : {0, 7, 128, 629, marked(130)}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(modules.InRange(number));
    modules.Allocate(number);
    EXPECT_FALSE(modules.IsAllocated(number));
  }
  // The maximum of 127 limits what is handed out, not what a table can record. Both tables cover
  // 500 numbers, 1 to 500 and 129 to 628, so a device may keep 250.
  EXPECT_TRUE(detectors.InRange(500));
  EXPECT_TRUE(modules.InRange(628));
  EXPECT_EQ(detectors.NextItem(), 1);
  EXPECT_EQ(modules.NextItem(), 129);
}

// One device before and after the allocation.
struct Placed {
  int loop;
  int address;
  bool isModule;
  int before;
  int after;
};

struct AllocationCase {
  // The name becomes part of the test name, so it must be unique and made of letters and digits.
  const char* name;
  std::vector<Placed> devices;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

class Allocation : public MappingPanel, public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(Allocation, GivesEveryDeviceAUniqueNumberOfItsKind) {
  std::vector<TPropDevice*> devices;
  for (const Placed& d : GetParam().devices)
    devices.push_back(d.isModule ? module(d.loop, d.address, d.before)
                                 : detector(d.loop, d.address, d.before));
  // All devices must stand on the panel before this single call, because numbers already held
  // count before new ones are given. With 7, 7 and 1 on a loop, the second device gets 2, since
  // the third still holds 1.
  AllocateShortAddresses(&panel);
  for (size_t i = 0; i < devices.size(); ++i) {
    const Placed& d = GetParam().devices[i];
    EXPECT_EQ(devices[i]->Short_Address(), d.after)
        << "loop " << d.loop << " address " << d.address;
  }
}

// Fills 1 to 8 at addresses 101 to 108, so the search for a free number starts at 9. If 9 is
// marked at address 2, address 1 gets 10, address 2 moves to 11, and only then can address 3 take
// the released 9.
std::vector<Placed> numbersOneToEightThen(std::vector<Placed> rest) {
  std::vector<Placed> devices;
  for (int n = 1; n <= 8; ++n) devices.push_back({1, 100 + n, false, n, n});
  devices.insert(devices.end(), rest.begin(), rest.end());
  return devices;
}

// Devices are listed per loop in address order: the order they are handed out in.
INSTANTIATE_TEST_SUITE_P(
    Cases, Allocation,
    ::testing::Values(
        AllocationCase{"NextFreeNumber",
                       {{1, 1, false, 1, 1}, {1, 2, false, 2, 2}, {1, 3, false, 3, 3},
                        {1, 4, false, 4, 4}, {1, 5, false, 5, 5}, {1, 6, false, 0, 6},
                        {1, 10, true, 129, 129}, {1, 11, true, 130, 130},
                        {1, 12, true, 0, 131}}},
        AllocationCase{"LaterDuplicateLosesItsNumber",
                       {{1, 1, false, 7, 7}, {1, 2, false, 7, 2}, {1, 3, false, 1, 1},
                        {2, 1, false, 7, 7}, {1, 20, false, 130, 130},
                        {1, 21, true, 130, 130}}},
        AllocationCase{"MarkedNumberIsFreeOnlyAfterItsDeviceMoved",
                       numbersOneToEightThen({{1, 1, false, 0, 10},
                                              {1, 2, false, marked(9), 11},
                                              {1, 3, false, 0, 9}})},
        AllocationCase{"MarkedDuplicateGetsANewNumber",
                       {{1, 1, false, 4, 4}, {1, 2, false, marked(4), 1}}},
        AllocationCase{"NumbersOutsideTheTablesGetFreeOnes",
                       {{1, 1, false, 1, 1}, {1, 2, false, 600, 2}, {1, 3, false, 3, 3},
                        {1, 4, false, -5, 4}, {1, 5, false, 250, 250},
                        {1, 6, true, 129, 129}, {1, 7, true, 700, 130}, {1, 8, true, 7, 131},
                        {1, 9, false, marked(0), 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MappingPanel, ATableOf127NumbersLeavesThe128thDetectorWithoutOne) {
  for (int address = 1; address <= 128; ++address) detector(1, address, 0);
  AllocateShortAddresses(&panel);
  for (int address = 1; address <= 127; ++address)
    ASSERT_EQ(panel.GetDeviceByAddr(1, address)->Short_Address(), address) << address;
  // The device left over ends with 0, which stands for no number, not with the table's -1.
  EXPECT_EQ(panel.GetDeviceByAddr(1, 128)->Short_Address(), 0);
}

TEST_F(MappingPanel, AFullTableLeavesAMarkedDeviceItsOldNumberUnmarked) {
  // Numbers 1 to 127 are all held, 5 by the marked device; nobody may take 5 from it.
  TPropDevice* movedDevice = detector(1, 1, marked(5));
  int number = 1;
  for (int address = 2; address <= 127; ++address, ++number) {
    // Skipping 5 gives the 126 devices at addresses 2 to 127 the numbers 1 to 4 and 6 to 127, so
    // the marked device's own number is the only one not held by another.
    if (number == 5) ++number;
    detector(1, address, number);
  }
  TPropDevice* late = detector(1, 128, 0);
  AllocateShortAddresses(&panel);
  EXPECT_EQ(movedDevice->Short_Address(), 5);
  EXPECT_EQ(late->Short_Address(), 0);
}

TEST_F(MappingPanel, AllocationWritesTheNumbersIntoThePanelDocument) {
  detector(1, 4, 0);
  AllocateShortAddresses(&panel);
  // The number is read back through the loop's document element, not the device object, to show
  // that it was stored there as text.
  EXPECT_EQ(loopElement(1).Get_Detectors().Get_Detector(0).Get_ShortAddress(), QStringLiteral("1"));
}

}  // namespace
