// Status types are matched by name ignoring letter case and shown through fixed images.
#include "diagnostics/common/statustype.h"

#include <gtest/gtest.h>

TEST(StatusType, NamesGiveTheirImageIgnoringCase) {
  const struct {
    const char* name;
    int image;
  } cases[] = {{"Active", 2}, {"TROUBLE", 3}, {"fault", 4}, {"Normal", 5},
               {"undef", -1}, {"Undef", -1}, {"Spare", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(StatusTypeImageIndex(c.name), c.image) << c.name;
  EXPECT_EQ(strToEnum("UNDEF", TStatusType::Normal), TStatusType::Undef);
}
