// Numbers and dates in the fixed stored form, and the small text helpers.
#include <gtest/gtest.h>

#include <QLocale>

#include "common/errortext.h"
#include "common/localeguard.h"
#include "foundation/common/textroutines.h"

namespace {

const struct FloatCase {
  double value;
  const char* text;
} kFloatCases[] = {
    {43831.5, "43831.5"},   {0, "0"},          {-1.25, "-1.25"},
    {100, "100"},           {0.1 + 0.2, "0.3"}, {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},         {1e20, "1E20"},     {0.0001, "0.0001"},
    {0.00001, "0.00001"},   {0.000001, "1E-6"}, {-1.5e-7, "-1.5E-7"},
    {2.0 / 3.0, "0.666666666666667"},
};

TEST(TextRoutines, FloatToStrUS) {
  for (const FloatCase& c : kFloatCases) EXPECT_EQ(FloatToStrUS(c.value), c.text) << c.text;
}

// A user whose locale writes "," still stores and reads "." day counts.
TEST(TextRoutines, StoredNumbersIgnoreTheLocale) {
  const QDateTime noon(QDate(2000, 1, 1), QTime(12, 0));
  for (const char* name : kCommaDecimalLocales) {
    LocaleGuard locale(name);
    for (const FloatCase& c : kFloatCases)
      EXPECT_EQ(FloatToStrUS(c.value), c.text) << name << " " << c.text;
    EXPECT_EQ(FloatToStrUS(DateTimeToDayCount(noon)), "36526.5") << name;

    double value = 0;
    EXPECT_TRUE(StrToFloatUS("36526.5", &value)) << name;
    EXPECT_EQ(value, 36526.5) << name;
    EXPECT_FALSE(StrToFloatUS("36526,5", &value)) << name;
    EXPECT_EQ(FloatStrToDateTimeStr("36526.5", "yyyy-mm-dd hh.nn"), "2000-01-01 12.00") << name;
  }
}

// Formats with ":" and am/pm take the local separators and markers: the C locale's here.
TEST(TextRoutines, FloatStrToDateTimeStr) {
  LocaleGuard locale("C");
  struct Case {
    const char* value;
    const char* format;
    const char* text;
  } cases[] = {
      {"N/A", "", "N/A"},
      {"", "", "Conversion Error"},
      {"abc", "yyyy", "Conversion Error"},
      {"1,5", "yyyy", "Conversion Error"},  // stored numbers use "."
      {"43831.5", "yyyy-mm-dd hh:nn:ss", "2020-01-01 12:00:00"},
      {"36526.25", "dd.mm.yy h:mm", "01.01.00 6:00"},  // "m" after an hour is minutes
      {"36526.25", "h.mm", "6.00"},
      {"36526.25", "h 'h' m", "6 h 0"},
      {"36526.25", "h d m", "6 1 1"},
      {"0", "yyyy-mm-dd", "1899-12-30"},
      {"-1.25", "yyyy-mm-dd hh:nn", "1899-12-29 06:00"},
      {"43831.75", "h:nn am/pm", "6:00 pm"},
      {" 43831 ", "'Day' d, zzz", "Day 1, 000"},
      {"43831.99999999999", "yyyy-mm-dd hh:nn:ss", "2020-01-02 00:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatStrToDateTimeStr(c.value, c.format), c.text) << c.value << " " << c.format;
  EXPECT_EQ(FloatStrToDateStr("abc", ""), "Conversion Error");
  EXPECT_EQ(FloatStrToDateStr("43831.5", ""),
            QLocale().toString(QDate(2020, 1, 1), QLocale::ShortFormat));
}

TEST(TextRoutines, UsDates) {
  EXPECT_EQ(USDateStrToLocal("2/29/2000"),
            QLocale().toString(QDate(2000, 2, 29), QLocale::ShortFormat));
  for (const char* bad : {"2/30/2000", "13/1/2000", "29.2.2000", ""})
    EXPECT_EQ(errorText([&] { USDateStrToLocal(bad); }), QStringLiteral("'%1' is not a valid date").arg(bad));
}

TEST(TextRoutines, PaddingAndTrimming) {
  EXPECT_EQ(PadRight("ab", 4, u'*'), "ab**");
  EXPECT_EQ(PadLeft("ab", 4, u'0'), "00ab");
  EXPECT_EQ(PadLeft("abcde", 3), "abcde");
  struct Case {
    const char* tail;
    const char* text;
    const char* result;
  } cases[] = {{"  ", "x   ", "x "}, {"", "x ", "x "}, {"ab", "xabab", "x"}, {" ", "   ", ""}};
  for (const Case& c : cases) EXPECT_EQ(RemoveTrailing(c.tail, c.text), c.result) << c.text;
}

TEST(TextRoutines, NoYes) {
  EXPECT_EQ(NoYesToStr(TNoYes::Yes), "Yes");
  EXPECT_EQ(StrToNoYes("yes"), TNoYes::Yes);
  EXPECT_EQ(StrToNoYes("NO"), TNoYes::No);
  EXPECT_EQ(errorText([] { StrToNoYes("maybe"); }), "Invalid property element: maybe");
}

// Letter case is ignored as the general folding ignores it, also where a character outside
// ASCII folds to a plain letter.
TEST(TextRoutines, SameTextNoCase) {
  const struct {
    const char16_t* a;
    const char16_t* b;
    bool same;
  } cases[] = {
      {u"Zone_Type", u"ZONE_TYPE", true},  {u"Zone_Type", u"Zone_Typf", false},
      {u"Zone", u"Zon", false},            {u"", u"", true},
      {u"a1_@", u"A1_@", true},            {u"[", u"{", false},  // one letter case apart in ASCII, no letters
      {u"été", u"ÉTÉ", true}, {u"é", u"e", false},
      {u"K", u"k", true},            // the Kelvin sign folds to k
      {u"straße", u"STRASSE", false}, {u"𐐀x", u"𐐨X", true},
  };
  for (const auto& c : cases) {
    const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
    EXPECT_EQ(sameTextNoCase(a, b), c.same) << a.toStdString() << " / " << b.toStdString();
    EXPECT_EQ(sameTextNoCase(b, a), c.same) << b.toStdString() << " / " << a.toStdString();
    // The general comparison agrees wherever the lengths do.
    if (a.size() == b.size()) {
      EXPECT_EQ(a.compare(b, Qt::CaseInsensitive) == 0, c.same) << a.toStdString();
    }
  }
}

// Texts are ordered as the general comparison ignoring case orders them, also where a long
// beginning is the same, where only the letter case differs, and beyond ASCII, where a
// character folds to a plain letter or a pair of surrogates is one character.
TEST(TextRoutines, CompareTextNoCaseOrdersAsTheGeneralComparison) {
  const char16_t* texts[] = {
      u"",          u"Device_Type|dtSmoke", u"DEVICE_TYPE|DTSMOKE", u"Device_Type|dtSmok",
      u"Device_Type|dtSmokeX", u"Device_Type_X|a", u"Device_Type|", u"Model|Drosk_PS",
      u"[", u"{", u"_", u"|", u"a1_@", u"A1_@",
      u"été", u"ÉTÉ", u"éta", u"ez", u"K|x", u"k|x", u"l",
      u"a𐐀x", u"A𐐨X", u"a𐐀y", u"a\xd801", u"Device_Type|dtSmokeé", u"DEVICE_TYPE|DTSMOKEÉ",
      u"abcd𐐀x", u"ABCD𐐨X", u"abc𐐀x", u"ééééa", u"ÉÉÉÉb", u"xyz𐐀", u"xyz𐐨",
  };
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  for (const char16_t* x : texts) {
    for (const char16_t* y : texts) {
      const QString a = QString::fromUtf16(x), b = QString::fromUtf16(y);
      EXPECT_EQ(sign(compareTextNoCase(a, b)), sign(a.compare(b, Qt::CaseInsensitive)))
          << a.toStdString() << " / " << b.toStdString();
    }
  }
}

}  // namespace
