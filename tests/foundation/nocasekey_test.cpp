#include <gtest/gtest.h>

#include <QHash>

#include "foundation/common/nocasekey.h"
#include "foundation/common/textroutines.h"

namespace {

// Keys equal ignoring case are equal and hash alike under any seed, so that a table finds a
// key under any spelling; keys that differ are told apart, also where they hash alike.
TEST(NoCaseKey, KeysEqualIgnoringCaseAreEqualAndHashAlike) {
  const struct {
    const char16_t* a;
    const char16_t* b;
  } cases[] = {
      {u"Device_Type-dtSmoke", u"DEVICE_TYPE-DTSMOKE"}, {u"", u""}, {u"été", u"ÉTÉ"},
      {u"K", u"k"}, {u"𐐀x", u"𐐨X"}, {u"Zone|a", u"Zone|b"}, {u"Zone", u"Zon"},
      {u"é", u"e"}, {u"[", u"{"},
  };
  for (const auto& c : cases) {
    const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
    const bool same = sameTextNoCase(a, b);
    EXPECT_EQ(NoCaseKey{a} == NoCaseKey{b}, same) << a.toStdString() << " / " << b.toStdString();
    if (!same) continue;
    for (size_t seed : {size_t{0}, size_t{1}, size_t{0x9e3779b97f4a7c15ULL}}) {
      EXPECT_EQ(qHash(NoCaseKey{a}, seed), qHash(NoCaseKey{b}, seed)) << a.toStdString();
      EXPECT_EQ(qHash(NoCaseKey{a}, seed), hashNoCase(b, seed)) << a.toStdString();
    }
  }
  // The seed changes the hash, so that it decides which keys share a bucket.
  EXPECT_NE(hashNoCase(u"Device_Type", 1), hashNoCase(u"Device_Type", 2));

  QHash<NoCaseKey, int> table;
  table.insert(NoCaseKey{QStringLiteral("Operation-dtHeat")}, 1);
  table.insert(NoCaseKey{QStringLiteral("OPERATION-DTHEAT")}, 2);
  table.insert(NoCaseKey{QStringLiteral("Operation-dtHeat2")}, 3);
  EXPECT_EQ(table.size(), 2);
  EXPECT_EQ(table.value(NoCaseKey{QStringLiteral("operation-dtheat")}), 2);
  EXPECT_EQ(table.constFind(NoCaseKey{QStringLiteral("operation-dtheat")}).key().text(),
            "Operation-dtHeat");  // the key keeps its first spelling
}

}  // namespace
