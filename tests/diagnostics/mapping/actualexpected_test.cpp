/*
 * Checks the operations that bring one installed device, found on the mapped panel, into the
 * project panel. The fixture points a single TActualExpected at both panels and records the short
 * addresses it reports for repainting. Tests place devices first, build the group lists where
 * relay or multi-point modules matter, and then accept a device or choose its counterpart. They
 * judge the result by the project panel's addresses, the reconciled flag on the mapped device and
 * the recorded cells.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/mapping/actualexpected.h"
#include "diagnostics/mapping/mapcolors.h"
#include "diagnostics/mapping/mapdeviceupdate.h"
#include "diagnostics/mapping/mapgroups.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "diagnostics/mapping/shortaddress.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// The project panel, the panel its loop 1 was mapped into, and the operations over both.
class ActualExpected : public MappedLoopPanel {
 protected:
  // The operations keep plain pointers to the fixture's panels, and the callback captures the
  // fixture, so none of them may be used after the test object is gone.
  ActualExpected() {
    mapped.PropPanel()->setDatabase_Version(QStringLiteral("17"));
    ops.Scope.ProjectPanel = &panel;
    ops.Scope.MappedPanel = &mapped;
    ops.OnUpdateCellColor = [this](int shortAddress) { cells.push_back(shortAddress); };
  }

  // Call this after the modules are placed on the mapped panel, because the lists are filled from
  // what stands there at that moment.
  void buildGroups() {
    BuildMapGroupLists(&mapped, ops.Scope.RelModules, ops.Scope.RZIModules);
  }
  // Six relay modules of one group on every other address from 40, serials ascending.
  std::vector<TPropDevice*> relayGroup(TVexoPanel& on, int first = 40) {
    std::vector<TPropDevice*> relays;
    for (int k = 0; k < 6; ++k) {
      TPropDevice* r = place(on, 1, first + 2 * k, TDeviceModel::Drosk_REL, first + 2 * k);
      // The serials run from 4300000000 to 4300000050 in steps of 10. They exceed a 32-bit int, so
      // the sum has to be done in 64 bits.
      r->setSerial_Number(QString::number(4300000000LL + 10 * k));
      // Each relay carries the start and size of the whole group: with first at 40, the twelve
      // addresses are 40 to 51 and the relays sit on 40, 42 and so on up to 50.
      r->setStart_Address(first);
      r->setNumberAddresses(12);
      relays.push_back(r);
    }
    return relays;
  }

  TActualExpected ops;
  std::vector<int> cells;
};

TEST_F(ActualExpected, WhichCommandsADeviceAllows) {
  TPropDevice* head = found(3, TDeviceModel::Drosk_PS, "2100000018");
  TPropDevice* second = found(21, TDeviceModel::Drosk_UM, "2100000026");
  // A parent address marks this device as the further address of the module at 20. That alone
  // rules out both commands, though no device is placed at 20.
  second->setParent_Address(20);
  std::vector<TPropDevice*> relays = relayGroup(mapped);
  TPropDevice* block = found(60, TDeviceModel::Drosk_RZI_IPT, "8500000010");
  TPropDevice* blockInput = found(61, TDeviceModel::Drosk_RZI_IPT, "8500000028");
  buildGroups();
  const struct {
    const char* what;
    TPropDevice* device;
    bool accept;
    bool select;
  } cases[] = {
      {"no device", nullptr, false, false},
      {"detector", head, true, true},
      {"further address of a two-address module", second, false, false},
      {"first relay of its group", relays[0], false, true},
      {"second relay of its group", relays[1], false, false},
      {"first input of a multi-point module", block, true, true},
      {"second input of a multi-point module", blockInput, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The two commands are decided separately. A relay is never accepted singly, but the first of
    // its group can have a counterpart chosen. Both inputs of a multi-point module can be
    // accepted, while only the first allows choosing.
    const TActualExpectedCommands commands =
        ActualExpectedCommands(c.device, ops.Scope.RelModules, ops.Scope.RZIModules);
    EXPECT_EQ(commands.AcceptActual, c.accept);
    EXPECT_EQ(commands.SelectExpected, c.select);
  }
}

TEST_F(ActualExpected, AcceptingWithoutCounterpartAddsTheInstalledDevice) {
  TPropDevice* actual = found(9, TDeviceModel::Drosk_PS, "2100000018");
  actual->setMessage_Line_1(QStringLiteral("LOBBY"));
  TPropDevice* expected = ops.AcceptActual(actual, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 9), expected);
  EXPECT_EQ(expected->Model(), TDeviceModel::Drosk_PS);
  EXPECT_EQ(expected->Serial_Number(), "2100000018");
  EXPECT_EQ(expected->Message_Line_1(), "LOBBY");
  EXPECT_TRUE(actual->Reconciled());
  EXPECT_EQ(MapCellColor(1, actual, &panel, TMatchMode::mmBySerial, true), mapcolor::Reconciled);
  // Accepting repaints exactly one cell, and the callback receives 0 for it, not the address 9.
  EXPECT_EQ(cells, std::vector<int>{0});
}

TEST_F(ActualExpected, ACounterpartMovesToTheInstalledAddressOnlyWhenItIsFree) {
  const struct {
    const char* what;
    bool taken;
    int address;
  } cases[] = {{"free", false, 7}, {"taken", true, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both rounds share the fixture's panels, so the devices at 4 and 7 from the round before must
    // go first, or the free case and the taken case would mix.
    panel.DeleteLoopDevices(1);
    mapped.DeleteLoopDevices(1);
    TPropDevice* configured = detector(1, 4, 4);
    configured->setSerial_Number(QStringLiteral("2100000026"));
    // The occupant has a different serial, so it is in the way at 7 without being a match for the
    // found device.
    if (c.taken) detector(1, 7, 7)->setSerial_Number(QStringLiteral("2100000034"));
    TPropDevice* actual = found(7, TDeviceModel::Drosk_PS, "2100000026");
    actual->setMessage_Line_1(QStringLiteral("STAIRS"));

    EXPECT_EQ(ops.AcceptActual(actual, configured), configured);
    EXPECT_EQ(configured->Device_Address(), c.address);
    EXPECT_EQ(panel.GetDeviceByAddr(1, c.address), configured);
    EXPECT_EQ(configured->Message_Line_1(), "STAIRS");
    EXPECT_TRUE(actual->Reconciled());
  }
}

TEST_F(ActualExpected, AnAddedDeviceFirstClearsEveryAddressOfTheModuleThere) {
  // A four-input multi-point module from 10 owns 10 to 15 with its output pair.
  TPropDevice* block = place(panel, 1, 10, TDeviceModel::Drosk_RZI_IPT, 10);
  block->setNumberAddresses(4);
  block->setStart_Address(10);
  for (int a = 11; a <= 16; ++a) detector(1, a, a);
  TPropDevice* actual = found(10, TDeviceModel::Drosk_PS, "2100000018");

  TPropDevice* added = ops.AcceptActual(actual, nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->IsDetector());
  EXPECT_EQ(panel.GetDeviceByAddr(1, 10), added);
  for (int a = 11; a <= 15; ++a) EXPECT_EQ(panel.GetDeviceByAddr(1, a), nullptr) << a;
  EXPECT_NE(panel.GetDeviceByAddr(1, 16), nullptr);
}

TEST_F(ActualExpected, ADetectorIsNeverAcceptedIntoAModule) {
  // The module shares the detector's serial and address, so only the difference in kind can cause
  // the refusal. It must hold both when the module is merely found at the address and when it is
  // passed as the counterpart, and a refusal leaves no trace: no reconciled flag and no repainted
  // cell.
  module(1, 5, 5)->setSerial_Number(QStringLiteral("2100000018"));
  TPropDevice* actual = found(5, TDeviceModel::Drosk_PS, "2100000018");
  EXPECT_EQ(ops.AcceptActual(actual, nullptr), nullptr);
  EXPECT_EQ(ops.AcceptActual(actual, panel.GetDeviceByAddr(1, 5)), nullptr);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 5)->Model(), TDeviceModel::Drosk_MM1);
  EXPECT_FALSE(actual->Reconciled());
  EXPECT_TRUE(cells.empty());
}

TEST_F(ActualExpected, AcceptingATwoAddressModuleTakesItsFurtherAddressAlong) {
  TPropDevice* first = found(20, TDeviceModel::Drosk_UM, "2100000018");
  TPropDevice* further = found(21, TDeviceModel::Drosk_UM, "2100000026");
  // The pair is linked in both directions: the first address names its child 21, and the further
  // one names its parent 20.
  first->setNumberAddresses(2);
  first->setChild_Address(21);
  further->setParent_Address(20);
  further->setMessage_Line_1(QStringLiteral("SECOND"));
  TMapDeviceUpdate update(&panel);
  // The operations only borrow this local object, so it has to outlive the accept call below.
  ops.DeviceUpdate = &update;

  TPropDevice* expected = ops.AcceptActual(first, nullptr);
  ASSERT_NE(expected, nullptr);
  TPropDevice* pair = panel.GetDeviceByAddr(1, 21);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Serial_Number(), "2100000026");
  EXPECT_EQ(pair->Message_Line_1(), "SECOND");
  EXPECT_TRUE(further->Reconciled());
  EXPECT_EQ(cells, (std::vector<int>{0, 21}));
  // The handler of edits is on the accepted device.
  EXPECT_TRUE(expected->OnUpdate);
}

TEST_F(ActualExpected, ChoosingTheCounterpartReconcilesTheGroupAsFarAsItIsKnown) {
  std::vector<TPropDevice*> relays = relayGroup(mapped);
  TPropDevice* detectorFound = found(5, TDeviceModel::Drosk_PS, "2100000018");
  buildGroups();
  // The group list misses its third entry; its device is then left alone.
  ops.Scope.RelModules.removeAt(2);
  // With the third entry gone, the list holds relays 0, 1, 3, 4 and 5. Offsets 0, 2 and 4
  // therefore hit relays 0, 3 and 5, and the larger offsets lie past the end of the list and must
  // be skipped.
  ops.ReconcileSelection(relays[0]);
  // Offsets 0, 2, 4 of the list below twelve addresses: the devices named there.
  const bool reconciled[] = {true, false, false, true, false, true};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(relays[size_t(k)]->Reconciled(), reconciled[k]) << k;

  ops.ReconcileSelection(detectorFound);
  EXPECT_TRUE(detectorFound->Reconciled());
  EXPECT_EQ(cells.back(), 5);
}

}  // namespace
