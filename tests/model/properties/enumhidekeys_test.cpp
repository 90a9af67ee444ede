#include <gtest/gtest.h>

#include "model/properties/enumhidekeys.h"

namespace {

// The keys are the named values (gaps left out) in the order ignoring case, under the
// property name as given; of names equal ignoring case only the first declared is kept.
TEST(EnumHideKeys, SortedIgnoringCaseWithTheFirstOfEachTwin) {
  const EnumType twins("TTwins", "beta, Alpha, zeta = 4, ALPHA, Beta2, alpha");
  EXPECT_EQ(enumHideKeys("Kind", twins),
            (QStringList{"Kind|Alpha", "Kind|beta", "Kind|Beta2", "Kind|zeta"}));

  // A cache answers the same keys, once made, for the same name and enumeration only: another
  // spelling of the name is another set of keys.
  TEnumHideKeyCache cache;
  const QStringList& first = cache.keys("Kind", twins);
  EXPECT_EQ(first, enumHideKeys("Kind", twins));
  EXPECT_EQ(&cache.keys("Kind", twins), &first);
  EXPECT_EQ(cache.keys("KIND", twins).constFirst(), "KIND|Alpha");
  const EnumType other("TOther", "One, Two");
  EXPECT_EQ(cache.keys("Kind", other), (QStringList{"Kind|One", "Kind|Two"}));
}

}  // namespace
