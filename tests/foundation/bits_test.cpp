// Hexadecimal bit sets: the text and the bits stay in step, and automatic sizing follows the
// significant digits.
#include <gtest/gtest.h>

#include <functional>

#include "common/errortext.h"
#include "foundation/bits/bitarray.h"
#include "foundation/bits/bitarrayhelper.h"
#include "foundation/bits/hextext.h"

namespace {

// Lists the positions of the set bits in ascending order, parted by spaces: "1A" is 0001 1010 and
// gives "1 3 4". A set with no bit on gives the empty text.
QString setBits(const TBitArrayHelper& set) {
  QString bits;
  for (int i = 0; i < set.SizeInBits(); ++i)
    if (set.GetBit(i)) bits += QString::number(i) + ' ';
  return bits.trimmed();
}

// A size of 0 asks for automatic sizing; any other size here is fixed. The text is kept apart from
// the bits: "1FF" at 8 bits still reads back as "1FF" although bit 8 does not exist, and in "1g"
// the 1 lands on bit 0, not bit 4, because the g takes up no position.
TEST(BitArrayHelper, CreatesFromText) {
  struct Case {
    const char* hex;
    int size;
    const char* hexValue;
    int sizeInBits;
    int sizeInBytes;
    const char* bits;
  } cases[] = {
      {"1A", 0, "1A", 8, 1, "1 3 4"},
      {"00F", 16, "F", 16, 2, "0 1 2 3"},
      // The block is sized from the untrimmed text (three characters), the size from "5".
      {" 5 ", 0, "5", 8, 2, "0 2"},
      {"", 0, "0", 8, 1, ""},
      {"0", 0, "0", 8, 1, ""},
      {"abc", 0, "abc", 12, 2, "2 3 4 5 7 9 11"},
      // Digits beyond a fixed size are ignored.
      {"1FF", 8, "1FF", 8, 1, "0 1 2 3 4 5 6 7"},
      // A character that is no hexadecimal digit contributes nothing.
      {"1g", 0, "1g", 8, 1, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    TBitArrayHelper set(QString::fromLatin1(c.hex), c.size);
    EXPECT_EQ(set.HexValue(), c.hexValue);
    EXPECT_EQ(set.SizeInBits(), c.sizeInBits);
    // Bytes are checked apart from bits because the two need not agree: " 5 " has 8 bits in a
    // block of 2 bytes.
    EXPECT_EQ(set.SizeInBytes(), c.sizeInBytes);
    EXPECT_EQ(setBits(set), c.bits);
  }
}

TEST(BitArrayHelper, ReadsAsNumberAndBytes) {
  TBitArrayHelper set("00F", 16);
  EXPECT_EQ(set.ToInt(), 15);
  // GetBytes takes bytes from the low end, so two bytes of 12345678 are "5678"; the single byte 0F
  // reads as "F", without its leading zero.
  EXPECT_EQ(set.GetBytes(1), "F");
  TBitArrayHelper wide("12345678", 32);
  EXPECT_EQ(wide.ToInt(), 0x12345678);
  EXPECT_EQ(wide.GetBytes(2), "5678");
  EXPECT_EQ(wide.ToBinary(), "00010010001101000101011001111000");
  // With bit 31 set the number must stay positive, so the result has to be wider than a signed
  // 32-bit integer.
  TBitArrayHelper top("80000000", 0);
  EXPECT_EQ(top.ToInt(), 0x80000000LL);
}

// Setting bit 7 of 1A adds 80 and gives 9A. Clearing bits 8 to 11 of F00 leaves "0", and the
// automatic size falls from 12 to 8. A negative index counts by its magnitude, so -3 sets bit 3
// and gives "8".
TEST(BitArrayHelper, SettingBitsRewritesTheText) {
  struct Case {
    const char* hex;
    int size;
    std::function<void(TBitArrayHelper&)> change;
    const char* hexValue;
    int sizeInBits;
  } cases[] = {
      {"1A", 0, [](TBitArrayHelper& s) { s.SetBit(7, true); }, "9A", 8},
      {"F00", 0, [](TBitArrayHelper& s) { for (int b = 8; b <= 11; ++b) s.SetBit(b, false); },
       "0", 8},
      {"0", 0, [](TBitArrayHelper& s) { s.SetBit(-3, true); }, "8", 8},
      {"0", 16, [](TBitArrayHelper& s) { s.SetBit(15, true); }, "8000", 16},
      // A fixed size keeps its size when the high digits clear.
      {"F00", 12, [](TBitArrayHelper& s) { s.SetBit(11, false); }, "700", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    TBitArrayHelper set(QString::fromLatin1(c.hex), c.size);
    c.change(set);
    EXPECT_EQ(set.HexValue(), c.hexValue);
    EXPECT_EQ(set.SizeInBits(), c.sizeInBits);
  }
}

// Once the automatic size has dropped to 8, bit 8 lies past the end, and SetBit throws instead of
// growing the set again. Only Reset with a longer text brings the 12 bits back.
TEST(BitArrayHelper, ShrunkSetRefusesItsOldHighBits) {
  TBitArrayHelper set("F00", 0);
  for (int b = 8; b <= 11; ++b) set.SetBit(b, false);
  EXPECT_EQ(errorText([&] { set.SetBit(8, true); }), "Array access fault.");
  set.Reset("F00", 0);
  EXPECT_EQ(set.SizeInBits(), 12);
  EXPECT_TRUE(set.GetBit(11));
}

TEST(BitArrayHelper, RefusedResetKeepsTheSet) {
  TBitArrayHelper set("1A", 0);
  for (int size : {-8, T_BitArray::MaxSizeInBits + 1}) {
    EXPECT_EQ(errorText([&] { set.Reset("F", size); }),
              "Attempting to allocate bit array on heap.")
        << size;
  }
  // The refused sizes were not 0, so this shows that the automatic mode survived as well as the
  // text and bits: 1A with bit 0 set is 1B.
  EXPECT_TRUE(set.AutoBitSize());
  set.SetBit(0, true);
  EXPECT_EQ(set.HexValue(), "1B");
  EXPECT_EQ(set.SizeInBits(), 8);
}

// Size 0 is an error for the bare array, although the helper takes it as automatic. Bit -8 is
// refused because its magnitude, 8, is one past the last bit of an 8-bit array.
TEST(BitArray, Errors) {
  T_BitArray eight(8);
  // Nine digits of four bits make 36 bits, which ToInt refuses.
  TBitArrayHelper wide("123456789", 0);
  struct Case {
    const char* what;
    std::function<void()> action;
    const char* error;
  } cases[] = {
      {"size 0", [] { T_BitArray a(0); }, "Attempting to allocate bit array on heap."},
      {"size above the limit", [] { T_BitArray a(T_BitArray::MaxSizeInBits + 1); },
       "Attempting to allocate bit array on heap."},
      {"largest size", [] { T_BitArray a(T_BitArray::MaxSizeInBits); }, "(no error)"},
      {"bit past the end", [&] { eight.SetBit(8, true); }, "Array access fault."},
      {"negative bit past the end", [&] { eight.GetBit(-8); }, "Array access fault."},
      {"byte past the end", [&] { eight.GetByte(1); }, "Array access fault."},
      {"byte written past the end", [&] { eight.SetByte(1, 0xFF); }, "Array access fault."},
      {"negative byte", [&] { eight.GetByte(-1); }, "Array access fault."},
      {"not binary", [] { BinToHex("12"); }, "Not a binary"},
      {"number of 36 bits", [&] { wide.ToInt(); }, "Out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorText(c.action), c.error) << c.what;
}

TEST(BitArray, CombinesOnlyEqualSizes) {
  T_BitArray a(8), b(16), c(8);
  a.SetByte(0, 0x0F);
  b.SetByte(0, 0xF0);
  c.SetByte(0, 0x3C);
  // Arrays of different sizes are not combined: the call returns false and the target keeps its
  // 0F. With equal sizes, 0F or 3C is 3F, and 3F and 3C is 3C.
  EXPECT_FALSE(a.ORBits(b));
  EXPECT_EQ(a.GetByte(0), 0x0F);
  EXPECT_TRUE(a.ORBits(c));
  EXPECT_EQ(a.GetByte(0), 0x3F);
  EXPECT_TRUE(a.ANDBits(c));
  EXPECT_EQ(a.GetByte(0), 0x3C);
  a.FillBits(0, 7, false);
  // A range whose first bit lies above its last is empty, so nothing is set and the byte stays 0.
  a.FillBits(5, 4, true);
  EXPECT_EQ(a.GetByte(0), 0);
}

// BinToHex groups digits from the right, so 111110000 splits as 1 1111 0000 and gives "1F0".
// HexToBin writes four bits for each digit and skips other characters. StripLeadingZeros leaves
// one zero of "000" but adds none to an empty text.
TEST(HexText, Conversions) {
  struct Case {
    const char* bin;
    const char* hex;
  } toHex[] = {{"", ""}, {"101", "5"}, {"10011010", "9A"}, {"1", "1"}, {"111110000", "1F0"}};
  for (const Case& c : toHex) EXPECT_EQ(BinToHex(c.bin), c.hex) << c.bin;

  struct BinCase {
    const char* hex;
    const char* bin;
  } toBin[] = {{"1g", "0001"}, {"aF", "10101111"}, {"", ""}, {" 5", "0101"}};
  for (const BinCase& c : toBin) EXPECT_EQ(HexToBin(c.hex), c.bin) << c.hex;

  struct StripCase {
    const char* in;
    const char* out;
  } strip[] = {{"", ""}, {"0", "0"}, {"000", "0"}, {"00F0", "F0"}, {"F", "F"}};
  for (const StripCase& c : strip) EXPECT_EQ(StripLeadingZeros(c.in), c.out) << c.in;
}

// The result keeps leading zeros up to the full width of the set, unlike HexValue: 3 or 5 at 8
// bits is "07". With automatic sizes, "1" alone would take 8 bits and "100" 12, and ORBits refuses
// unequal sizes.
TEST(LogicizeHexBits, CombinesTwoTexts) {
  struct Case {
    const char* a;
    const char* b;
    TLogicOperation op;
    int size;
    const char* result;
  } cases[] = {
      {"3", "5", TLogicOperation::logOR, 8, "07"},
      {"3", "5", TLogicOperation::logAND, 8, "01"},
      {"F0F", "0FF", TLogicOperation::logAND, 0, "00F"},
      // Automatic sizes of different length: both sets take the larger size, so the
      // second is not silently dropped.
      {"1", "100", TLogicOperation::logOR, 0, "101"},
      {"100", "1", TLogicOperation::logOR, 0, "101"},
      {"FFF", "1", TLogicOperation::logAND, 0, "001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogicizeHexBits(c.a, c.b, c.op, c.size), c.result) << c.a << " " << c.b;
  }
}

}  // namespace
