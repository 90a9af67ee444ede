#include <gtest/gtest.h>

#include "foundation/types.h"

namespace {
QUENBY_ENUM(TGapped, First, Second = 5, Third)
}

TEST(EnumType, NamesAndOrdinals) {
  EXPECT_EQ(enumToStr(TChannel::Vexo_Yorl), "Vexo_Yorl");
  EXPECT_EQ(static_cast<int>(TChannel::Vexo_Yorl), 5);
  EXPECT_EQ(enumToStr(static_cast<TPanelType>(22)), "Quarn250");
  EXPECT_EQ(enumType<TPanelType>().count(), 23);

  bool ok = false;
  EXPECT_EQ(strToEnum("vexo_yorl", TChannel::Harnel, &ok), TChannel::Vexo_Yorl);
  EXPECT_TRUE(ok);
  EXPECT_EQ(strToEnum("Vexo Yorl", TChannel::Harnel, &ok), TChannel::Harnel);
  EXPECT_FALSE(ok);
  EXPECT_EQ(strToEnum("", TNoYes::Yes, &ok), TNoYes::Yes);
  EXPECT_FALSE(ok);
}

TEST(EnumType, ExplicitValuesLeaveGaps) {
  const EnumType& type = enumType<TGapped>();
  EXPECT_EQ(type.count(), 7);
  EXPECT_EQ(type.valueName(5), "Second");
  EXPECT_EQ(type.valueName(6), "Third");
  EXPECT_EQ(type.valueName(3), "");
  EXPECT_EQ(type.ordinalOf("third"), 6);
  EXPECT_EQ(type.valueName(99), "");
}
