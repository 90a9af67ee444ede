/*
 * Checks how the results of mapping a loop travel from the panel they were read into to the
 * project panel. The fixture holds both panels; installed devices go on the mapped one and
 * configured devices on the project one. The tests then follow the steps: short addresses are
 * resolved to device addresses, counterparts are found by serial number or address depending on
 * the channel, and the results are copied over. The rest covers the per-loop lookups, the
 * visibility of one property and the removal of handlers.
 */
#include <gtest/gtest.h>

#include "diagnostics/mapping/mappingfunctions.h"
#include "diagnostics/mapping/mappinginfo.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// Sets the top bit of a short address. The number 20 becomes 0x80000014, which is negative as an
// int, so marked values have to be compared whole.
constexpr int marked(int number) { return static_cast<int>(0x80000000u | number); }

// The project panel of the fixture and a mapped panel beside it.
class MappingResults : public MappingPanel {
 protected:
  MappingResults() { mapped.PropPanel()->setNumber_of_Loops(TNumLoop::nl4); }

  // The short address and next short address are numbers of the mapping, separate from the device
  // address; the next one names another device's short address, not its place on the loop.
  TPropDevice* installed(int address, const QString& serial, int shortAddress,
                         int nextShortAddress, int level) {
    TPropDevice* device = report(mapped, 1, {address, shortAddress, nextShortAddress, level});
    device->setSerial_Number(serial);
    return device;
  }
  TPropDevice* configured(int address, const QString& serial, int shortAddress) {
    TPropDevice* device = detector(1, address, shortAddress);
    device->setSerial_Number(serial);
    return device;
  }

  OpenedPanel mappedFile{folder, TPanelType::Olvar4, QStringLiteral("Panel1.AMP")};
  // Members are initialized in the order they are declared, so mappedFile has to stay above this
  // reference, which is bound to the panel it holds.
  TVexoPanel& mapped = *mappedFile.panel;
};

TEST(MatchMode, ChannelsWithoutSerialNumbersMatchByAddress) {
  const struct {
    TChannel channel;
    TMatchMode mode;
  } cases[] = {
      {TChannel::Vexo_Tarn, TMatchMode::mmByAddress},
      {TChannel::Vexo_Fennic, TMatchMode::mmByAddress},
      {TChannel::Vexo_Mavro, TMatchMode::mmBySerial},
      {TChannel::Vexo_Yorl, TMatchMode::mmBySerial},
      {TChannel::Harnel, TMatchMode::mmBySerial},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChannelMatchMode(c.channel), c.mode) << enumToStr(c.channel).toStdString();
}

TEST_F(MappingResults, NextShortAddressesBecomeDeviceAddressesOfTheSameLoop) {
  installed(1, QStringLiteral("2100000018"), 0, 0, 0);  // not mapped: no short address yet
  // Short address 10 sits at device address 3, so the next device's link to 10 has to come out as
  // 3.
  installed(3, QStringLiteral("2100000026"), 10, 0, 1);
  installed(4, QStringLiteral("2100000034"), 11, 10, 2);
  // No device on loop 1 has short address 99. The one on loop 2 does not count, so the link falls
  // back to 0.
  installed(5, QStringLiteral("2100000042"), 12, 99, 3);
  report(mapped, 2, {8, 99, 0, 1});  // short address 99 is on another loop
  TMappingInfoList list;
  list.InitializeLists(&mapped);
  ASSERT_EQ(list.DeviceList[0].size(), 4u);
  EXPECT_EQ(list.DeviceList[0][1]->Next_Address, 0);  // the panel, not the unmapped device
  EXPECT_EQ(list.DeviceList[0][2]->Next_Address, 3);
  EXPECT_EQ(list.DeviceList[0][3]->Next_Address, 0);
  EXPECT_EQ(list.DeviceList[0][3]->Serial_Number, QStringLiteral("2100000042"));
  EXPECT_EQ(list.DeviceList[0][3]->Level, 3);
  EXPECT_EQ(list.DeviceList[1].size(), 1u);
  EXPECT_TRUE(list.DeviceList[4].empty());

  TMappingInfoList none;
  // A missing panel has to give empty lists.
  none.InitializeLists(nullptr);
  EXPECT_TRUE(none.DeviceList[0].empty());
}

TEST_F(MappingResults, CopiesEveryMappingResultAndKeepsAMarkedShortAddress) {
  // This channel matches by serial number, which the device moved from address 4 or 3 to another
  // place depends on.
  ChannelScope channel(TChannel::Vexo_Mavro);
  TPropDevice* first = installed(3, QStringLiteral("2100000026"), 10, 0, 1);
  first->setMapped(TNoYes::Yes);
  first->setVerified(TNoYes::Yes);
  first->setNode_Type(2);
  first->setBalanced(TNoYes::Yes);
  first->setEol_Anchor(TNoYes::Yes);
  first->setM_Link_Id(4);
  installed(4, QStringLiteral("2100000034"), 11, 10, 2);

  // Matched by serial number, at another address.
  TPropDevice* moved = configured(7, QStringLiteral("2100000026"), 0);
  // The mark is in place before the copy, so the copy has to pass over this short address while it
  // still brings the other results.
  TPropDevice* markedDevice = configured(4, QStringLiteral("2100000034"), marked(20));
  TPropDevice* unknown = configured(9, QStringLiteral("2100000059"), 33);
  CopyMappingResults(&mapped, &panel);

  EXPECT_EQ(moved->Mapped(), TNoYes::Yes);
  EXPECT_EQ(moved->Verified(), TNoYes::Yes);
  EXPECT_EQ(moved->Node_Type(), 2);
  EXPECT_EQ(moved->Balanced(), TNoYes::Yes);
  EXPECT_EQ(moved->Eol_Anchor(), TNoYes::Yes);
  EXPECT_EQ(moved->Next_Address(), 0);
  EXPECT_EQ(moved->Level(), 1);
  EXPECT_EQ(moved->M_Link_Id(), 4);
  EXPECT_EQ(moved->Short_Address(), 10);

  EXPECT_EQ(markedDevice->Short_Address(), marked(20));
  // The link is the installed device's address: 11 points to short address 10, which the mapped
  // panel holds at 3, although the project has that serial at 7.
  EXPECT_EQ(markedDevice->Next_Address(), 3);
  EXPECT_EQ(markedDevice->Level(), 2);

  // No installed device has this serial number, so the short address stays at 33 and the level at
  // 0.
  EXPECT_EQ(unknown->Short_Address(), 33);
  EXPECT_EQ(unknown->Level(), 0);
}

TEST_F(MappingResults, MatchesByAddressInTheChannelsWithoutSerialNumbers) {
  installed(4, QStringLiteral("2100000034"), 11, 0, 1);
  for (TChannel c : {TChannel::Vexo_Tarn, TChannel::Vexo_Fennic, TChannel::Vexo_Yorl}) {
    SCOPED_TRACE(enumToStr(c).toStdString());
    ChannelScope channel(c);
    // One project device shares only the address with the installed one, the other only the serial
    // number. Whichever of them receives 11 shows which rule the channel used.
    TPropDevice* sameAddress = configured(4, QStringLiteral("0000000000"), 0);
    TPropDevice* sameSerial = configured(6, QStringLiteral("2100000034"), 0);
    CopyMappingResults(&mapped, &panel);
    const bool byAddress = c != TChannel::Vexo_Yorl;
    EXPECT_EQ(sameAddress->Short_Address(), byAddress ? 11 : 0);
    EXPECT_EQ(sameSerial->Short_Address(), byAddress ? 0 : 11);
    // The next channel needs both devices without the short address that this pass copied.
    panel.DeleteLoopDevices(1);
  }
}

TEST_F(MappingResults, FindsTheCounterpartOfADeviceInAnotherPanel) {
  TPropDevice* installedDevice = installed(4, QStringLiteral("2100000034"), 11, 0, 1);
  TPropDevice* bySerial = configured(6, QStringLiteral("2100000034"), 0);
  TPropDevice* byAddress = configured(4, QStringLiteral("2100000042"), 0);
  EXPECT_EQ(FindMatchingDevice(1, bySerial, &mapped, TMatchMode::mmBySerial), installedDevice);
  // Address 4 holds an installed device, but with another serial number; matching by serial does
  // not fall back to the address.
  EXPECT_EQ(FindMatchingDevice(1, byAddress, &mapped, TMatchMode::mmBySerial), nullptr);
  EXPECT_EQ(FindMatchingDevice(1, byAddress, &mapped, TMatchMode::mmByAddress), installedDevice);
  EXPECT_EQ(FindMatchingDevice(2, byAddress, &mapped, TMatchMode::mmByAddress), nullptr);
  EXPECT_EQ(FindMatchingDevice(1, byAddress, nullptr, TMatchMode::mmByAddress), nullptr);
}

// The lookups made once for a pass over a loop answer as the searches they stand for, where
// serial numbers and short addresses repeat, are empty, or belong to another loop.
TEST_F(MappingResults, TheLoopLookupsFindWhatTheSearchesFind) {
  // Serial 2100000034 is held at 2 and 3, the empty serial at 5 and 9, short address 11 at 2 and
  // 5, and 12 at 3 and 12. With such repeats a lookup that kept the last holder would differ from
  // a search that stops at the first.
  const struct {
    int address;
    const char* serial;
    int shortAddress;
  } loop1[] = {
      {2, "2100000034", 11}, {3, "2100000034", 12}, {5, "", 11},
      {7, "2100000042", 0},  {9, "", 0},            {12, "2100000059", 12},
  };
  for (const auto& d : loop1) installed(d.address, QLatin1String(d.serial), d.shortAddress, 0, 1);
  report(mapped, 2, {4, 13, 0, 1})->setSerial_Number(QStringLiteral("2100000067"));
  // Devices of the project to pair: a serial held twice, one held once, one on loop 2 only,
  // an empty one (held twice), and an address on loop 1 and one only on loop 2.
  const struct {
    int address;
    const char* serial;
  } probes[] = {{3, "2100000034"}, {6, "2100000059"}, {4, "2100000067"}, {9, ""}, {20, "2100000075"}};
  for (const TMatchMode mode : {TMatchMode::mmBySerial, TMatchMode::mmByAddress}) {
    // Loop 3 has no devices on the mapped panel, so it covers a matcher built over nothing.
    for (int loop : {1, 2, 3}) {
      const TLoopMatcher matcher(loop, &mapped, mode);
      for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " loop " << loop
                                        << " address " << p.address);
        TPropDevice* probe = configured(p.address, QLatin1String(p.serial), 0);
        EXPECT_EQ(matcher.Find(probe), FindMatchingDevice(loop, probe, &mapped, mode));
        // The longer form takes the address and serial as arguments; given the probe's own values
        // it has to find the same device.
        EXPECT_EQ(matcher.Find(probe, p.address, QLatin1String(p.serial)), matcher.Find(probe));
      }
      EXPECT_EQ(matcher.Find(nullptr), nullptr);
      EXPECT_EQ(matcher.Find(nullptr, 3, QStringLiteral("2100000034")), nullptr);
      // The probe at address 3 was placed by the loop above. With no panel to search, even a real
      // device finds nothing.
      EXPECT_EQ(TLoopMatcher(loop, nullptr, mode).Find(panel.GetDeviceByAddr(1, 3)), nullptr);
    }
  }
  for (int loop : {1, 2, 3}) {
    const QHash<int, TPropDevice*> byShortAddress = DevicesByShortAddress(&mapped, loop);
    // The range takes in 0, held by the devices at 7 and 9, 13, which is only on loop 2, and 14,
    // which no device has.
    for (int shortAddress = 0; shortAddress <= 14; ++shortAddress)
      EXPECT_EQ(byShortAddress.value(shortAddress),
                mapped.GetDeviceByShortAddr(loop, shortAddress))
          << "loop " << loop << " short address " << shortAddress;
  }
  // The first of two holders is the one found, as the search finds it.
  EXPECT_EQ(DevicesByShortAddress(&mapped, 1).value(11), mapped.GetDeviceByAddr(1, 2));
  EXPECT_EQ(TLoopMatcher(1, &mapped, TMatchMode::mmBySerial).Find(panel.GetDeviceByAddr(1, 3)),
            mapped.GetDeviceByAddr(1, 2));
  EXPECT_TRUE(DevicesByShortAddress(nullptr, 1).isEmpty());
}

TEST_F(MappingPanel, Coder1IsShownOnInputsOnlyAndHiddenOnAll) {
  TPropDevice* input = detector(1, 1, 0);
  // The output sits on another loop than the input, so the call has to go through more than one
  // loop.
  TPropDevice* output = module(2, 1, 0);
  input->setIsInput(true);
  output->setIsInput(false);
  ShowPanelCoder1(&panel, false);
  EXPECT_TRUE(input->IsHidden(QStringLiteral("Coder1")));
  EXPECT_TRUE(output->IsHidden(QStringLiteral("Coder1")));
  ShowPanelCoder1(&panel, true);
  EXPECT_FALSE(input->IsHidden(QStringLiteral("Coder1")));
  EXPECT_TRUE(output->IsHidden(QStringLiteral("Coder1")));
  // Neither call may fail when there is no panel or device.
  ShowPanelCoder1(nullptr, true);
  ShowDeviceCoder1(nullptr, false);
}

TEST_F(MappingPanel, DetachingLeavesNoDeviceAHandler) {
  // Loops 1 and 4 are the first and last of the panel, so detaching has to reach both ends.
  TPropDevice* devices[] = {detector(1, 1, 0), module(4, 9, 0)};
  int calls = 0;
  for (TPropDevice* device : devices) {
    device->OnUpdate = [&](TPropBase*, const QString&) { return ++calls > 0; };
    device->OnVisibleUpdate = [&](TPropBase*) { ++calls; };
  }
  DetachDeviceEvents(&panel);
  for (TPropDevice* device : devices) {
    EXPECT_FALSE(device->OnUpdate);
    EXPECT_FALSE(device->OnVisibleUpdate);
  }
  DetachDeviceEvents(nullptr);
}

}  // namespace
