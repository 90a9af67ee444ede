#include <gtest/gtest.h>

#include "foundation/types.h"

namespace {
QUENBY_ENUM(TGapped, First, Second = 5, Third)
QUENBY_ENUM(TCaseTwins, Alpha, ALPHA, beta = 4, Gamma)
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

// A name is found whatever its letter case, and a name declared twice apart from letter case
// reads as the first; gaps and the empty text name nothing.
TEST(EnumType, NamesAreFoundIgnoringCaseFirstDeclaredFirst) {
  const EnumType& type = enumType<TCaseTwins>();
  const struct {
    const char* name;
    int ordinal;
  } cases[] = {{"Alpha", 0}, {"ALPHA", 0}, {"alpha", 0}, {"Beta", 4}, {"GAMMA", 5},
               {"", -1},     {"Alph", -1}, {"Alphas", -1}};
  for (const auto& c : cases) EXPECT_EQ(type.ordinalOf(c.name), c.ordinal) << c.name;
  // Every value of a long enumeration is found by its own name in either case.
  const EnumType& panels = enumType<TPanelType>();
  for (int i = 0; i < panels.count(); ++i) {
    EXPECT_EQ(panels.ordinalOf(panels.valueName(i).toUpper()), i);
    EXPECT_EQ(panels.ordinalOf(panels.valueName(i).toLower()), i);
  }
}
