// What the Analog Status page makes of a sample and of its client area, without the window.
#include <gtest/gtest.h>

#include "diagnostics/advanced/analogvalues.h"

namespace {

TEST(AnalogValues, HundredthsBecomeVoltsAndMilliamperes) {
  const auto root = bindRoot<analogstatusdoc::TXMLAnalogStatusType>(
      XmlDocument::parse("<AnalogStatus LastUpdate=\"N/A\"><AnalogStatusItem DateTime=\"1\" "
                         "AC=\"12050\" BV=\"2710\" CC=\"35\" GI=\"0\"/></AnalogStatus>",
                         "a.DAS"),
      "AnalogStatus");
  const TAnalogValues values = AnalogValues(root.Get_AnalogStatusItem(0));
  EXPECT_DOUBLE_EQ(values.acVolts, 120.5);
  EXPECT_DOUBLE_EQ(values.batteryVolts, 27.1);
  EXPECT_DOUBLE_EQ(values.chargeMilliamps, 350);
  EXPECT_DOUBLE_EQ(AnalogAxisMaximum(values.acVolts), 132.55);
  EXPECT_DOUBLE_EQ(AnalogAxisMaximum(0), 1);  // an axis needs a range
}

TEST(AnalogValues, PanelSizesRoundHalvesToEven) {
  struct Case {
    int width, height, panelWidth, panelHeight;
  };
  const Case cases[] = {
      {961, 601, 470, 280},  // 470.5 and 280.5 down to the even neighbour
      {963, 603, 472, 282},  // 471.5 and 281.5 up
      {960, 600, 470, 280},
  };
  for (const Case& c : cases) {
    const TAnalogPanelSize size = AnalogPanelSize(c.width, c.height);
    EXPECT_EQ(size.width, c.panelWidth) << c.width;
    EXPECT_EQ(size.height, c.panelHeight) << c.height;
  }
}

}  // namespace
