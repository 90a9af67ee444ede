/*
 * Checks the two lists FindDeviceMismatches makes from a mapped loop and the project's panel:
 * devices found but not configured, and devices configured but not installed. The tests place
 * devices on one or both sides, then compare headers, rows and totals. The channel decides what
 * counts as a counterpart.
 */
#include <gtest/gtest.h>

#include "diagnostics/mapping/devicemismatches.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

class DeviceMismatches : public MappedLoopPanel {
 protected:

  // Puts a detector at the address on both sides and returns the configured one. Only that one
  // gets HALL, which shows that uninstalled rows come from the configured device.
  TPropDevice* onBoth(int address, const char* actualSerial, const char* expectedSerial) {
    place(mapped, 1, address, TDeviceModel::Drosk_PS, address)
        ->setSerial_Number(QLatin1String(actualSerial));
    TPropDevice* e = detector(1, address, address);
    e->setSerial_Number(QLatin1String(expectedSerial));
    e->setMessage_Line_1(QStringLiteral("HALL"));
    return e;
  }
};

TEST_F(DeviceMismatches, CounterpartsFollowTheChannel) {
  onBoth(3, "2100000018", "2100000018");
  onBoth(7, "2100000026", "2100000034");
  const struct {
    TChannel channel;
    QStringList unconfiguredHeader;
    QList<QStringList> unconfigured;
    QList<QStringList> uninstalled;
  } cases[] = {
      {TChannel::Vexo_Mavro,
       {"Address", "Model", "Serial Number"},
       {{"007", "PS", "2100000026"}},
       {{"007", "2100000034", "HALL", ""}}},
      {TChannel::Vexo_Tarn, {"Address", "Model"}, {}, {}},
      {TChannel::Vexo_Fennic, {"Address", "Model", "Serial Number"}, {}, {}},
      {TChannel::Harnel,
       {"Address", "Model", "Serial Number"},
       {{"003", "PS", "2100000018"}, {"007", "PS", "2100000026"}},
       {{"003", "2100000018", "HALL", ""}, {"007", "2100000034", "HALL", ""}}},
  };
  // Only the serial numbers at 7 differ. Mavro lists that pair on both sides, Tarn and Fennic
  // accept the shared address, and Harnel lists even the agreeing pair at 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.channel).toStdString());
    const TDeviceMismatches lists = FindDeviceMismatches(&mapped, &panel, 1, c.channel);
    EXPECT_EQ(lists.UnconfiguredHeader, c.unconfiguredHeader);
    EXPECT_EQ(lists.UninstalledHeader.contains("Serial Number"),
              c.channel != TChannel::Vexo_Tarn);
    EXPECT_EQ(lists.Unconfigured, c.unconfigured);
    EXPECT_EQ(lists.Uninstalled, c.uninstalled);
  }
}

TEST_F(DeviceMismatches, TotalsInThreeDigits) {
  EXPECT_EQ(FindDeviceMismatches(&mapped, &panel, 1, TChannel::Vexo_Mavro).UnconfiguredTotal(),
            "Total = 000");
  // None of these twelve has a configured twin, so they count on the unconfigured side alone.
  for (int a = 1; a <= 12; ++a)
    place(mapped, 1, a, TDeviceModel::Drosk_PS, a)->setSerial_Number(QString::number(2100000000 + a));
  const TDeviceMismatches lists = FindDeviceMismatches(&mapped, &panel, 1, TChannel::Vexo_Mavro);
  EXPECT_EQ(lists.UnconfiguredTotal(), "Total = 012");
  EXPECT_EQ(lists.UninstalledTotal(), "Total = 000");
  // Without a loop nothing is listed.
  EXPECT_TRUE(FindDeviceMismatches(&mapped, &panel, 0, TChannel::Vexo_Mavro).Unconfigured.isEmpty());
}

}  // namespace
