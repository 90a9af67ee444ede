/*
 * Runs AcceptAllDevices on loop 1 with a panel of configured devices and a mapped panel of
 * installed ones, matching by serial number. The tests place devices, make the call, and then look
 * up addresses in the configured panel to see what was added, moved, cleared or left out.
 */
#include <gtest/gtest.h>

#include "diagnostics/mapping/acceptall.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

class AcceptAll : public MappedLoopPanel {};

TEST_F(AcceptAll, AnUnmatchedDeviceReplacesAMultiPointModuleWithItsOutputPair) {
  TPropDevice* block = place(panel, 1, 10, TDeviceModel::Drosk_RZI_IPT, 10);
  ASSERT_NE(block, nullptr);
  block->setNumberAddresses(4);
  block->setStart_Address(10);
  // Only empty addresses get a detector, so anything the module already occupies stays in place.
  // Addresses 16 and 17 lie beyond its reach.
  for (int a = 11; a <= 17; ++a)
    if (!panel.GetDeviceByAddr(1, a)) detector(1, a, a);
  TPropDevice* head = found(10, TDeviceModel::Drosk_PS, QStringLiteral("2100000018"));
  TPropDevice* relay = found(30, TDeviceModel::Drosk_REL, QStringLiteral("4300000001"));
  ASSERT_TRUE(head && relay);

  int steps = 0;
  EXPECT_TRUE(AcceptAllDevices(1, &mapped, &panel, TMatchMode::mmBySerial, [&] { ++steps; }));

  EXPECT_EQ(steps, 1);  // the relay module is no step
  TPropDevice* added = panel.GetDeviceByAddr(1, 10);
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->IsDetector());
  EXPECT_EQ(added->Model(), TDeviceModel::Drosk_PS);
  EXPECT_EQ(added->Serial_Number(), QStringLiteral("2100000018"));
  // Four inputs from 10 take 10 to 13 and the output pair takes 14 and 15, so 16 is the first
  // address that keeps its device.
  for (int a = 11; a <= 15; ++a) EXPECT_EQ(panel.GetDeviceByAddr(1, a), nullptr) << a;
  EXPECT_NE(panel.GetDeviceByAddr(1, 16), nullptr);
  EXPECT_TRUE(head->Reconciled());
  EXPECT_FALSE(relay->Reconciled());
  EXPECT_EQ(panel.GetDeviceByAddr(1, 30), nullptr);
}

TEST_F(AcceptAll, AMatchedDeviceMovesToItsInstalledAddressWhenFree) {
  TPropDevice* configured = detector(1, 4, 4);
  configured->setSerial_Number(QStringLiteral("2100000026"));
  found(7, TDeviceModel::Drosk_PS, QStringLiteral("2100000026"))
      ->setMessage_Line_1(QStringLiteral("STAIRS"));

  EXPECT_FALSE(AcceptAllDevices(1, &mapped, &panel, TMatchMode::mmBySerial));

  EXPECT_EQ(panel.GetDeviceByAddr(1, 4), nullptr);
  TPropDevice* moved = panel.GetDeviceByAddr(1, 7);
  // The configured object itself is moved, not replaced by a copy, so the old pointer still names
  // it.
  ASSERT_EQ(moved, configured);
  EXPECT_EQ(moved->Message_Line_1(), QStringLiteral("STAIRS"));
}

TEST_F(AcceptAll, NothingWithoutBothPanels) {
  found(7, TDeviceModel::Drosk_PS, QStringLiteral("2100000026"));
  EXPECT_FALSE(AcceptAllDevices(1, &mapped, nullptr, TMatchMode::mmBySerial));
  EXPECT_FALSE(AcceptAllDevices(1, nullptr, &panel, TMatchMode::mmBySerial));
  EXPECT_EQ(panel.GetDeviceByAddr(1, 7), nullptr);
}

}  // namespace
