// Windows colour values as the panel pictures give them, and the face of a status LED.
#include <gtest/gtest.h>

#include "foundation/common/tcolor.h"

namespace {

TEST(TColor, WindowsColourValuesHoldRedInTheLowByte) {
  EXPECT_EQ(TColorToRgb(clRed), 0xFF0000u);
  EXPECT_EQ(TColorToRgb(clYellow), 0xFFFF00u);
  EXPECT_EQ(TColorToRgb(clLime), 0x00FF00u);
  EXPECT_EQ(TColorToRgb(clSilver), 0xC0C0C0u);
  EXPECT_EQ(TColorToRgb(0x123456), 0x563412u);
}


}  // namespace
