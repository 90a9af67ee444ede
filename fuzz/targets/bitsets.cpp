// Hexadecimal bit sets as documents store them: any text with any size builds a set or is
// refused, and the conversions between binary and hexadecimal text agree.

#include "foundation/bits/bitarrayhelper.h"
#include "foundation/bits/hextext.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // The first bytes choose a size (0: automatic) and an offset, the rest is the text.
  const int bits = (data[0] << 8 | data[1]) % 700;
  const int offset = static_cast<int>(data[2]) * 4 - 64;
  const QByteArray bytes = fuzzBytes(data + 3, size - 3);
  const QString hex = QString::fromLatin1(bytes);

  try {
    TBitArrayHelper set(hex, bits);
    set.HexValue();
    set.ToBinary();
    set.GetBytes(offset);
    try {
      set.ToInt();
    } catch (const QuenbyError&) {
    }
    try {
      const bool bit = set.GetBit(offset);
      set.SetBit(offset, !bit);
      FUZZ_CHECK(set.GetBit(offset) == !bit, "a bit set reads back");
    } catch (const QuenbyError&) {
    }
    TBitArrayHelper other(hex.left(hex.size() / 2), bits);
    set.LogicizeBits(other, TLogicOperation::logOR);
    set.Reset(hex.right(hex.size() / 2), bits / 2);
  } catch (const QuenbyError&) {
  }
  try {
    LogicizeHexBits(hex, hex.left(hex.size() / 2), TLogicOperation::logAND, bits);
  } catch (const QuenbyError&) {
  }

  // Every hexadecimal digit becomes four binary digits and back, in capitals.
  QString digits;
  for (const QChar c : hex)
    if (c.isDigit() || (c.toUpper() >= 'A' && c.toUpper() <= 'F' && c.unicode() < 0x80))
      digits += c.toUpper();
  FUZZ_CHECK(BinToHex(HexToBin(hex)) == digits, "binary text gives back the hexadecimal digits");
  try {
    BinToHex(hex);
  } catch (const QuenbyError&) {
  }
  return 0;
}
