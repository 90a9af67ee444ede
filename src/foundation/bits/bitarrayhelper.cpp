/*
 * Holds a set of bits both as hexadecimal text and as a bit array, and carries changes from one to
 * the other. A new text passes through InitBitArray, which allocates the block, and SetHexText,
 * which stores the text, adjusts an automatic size and loads the bits. Changing a bit goes the
 * other way first: the bits are written out as text, and that text is loaded again through
 * SetHexText.
 */
#include "foundation/bits/bitarrayhelper.h"

#include <algorithm>

#include "foundation/bits/hextext.h"
#include "foundation/quenbyerror.h"

TBitArrayHelper::TBitArrayHelper(const QString& AHexStr, int BitSize) {
  InitBitArray(AHexStr, BitSize);
}

void TBitArrayHelper::Reset(const QString& AHexValue, int BitSize) {
  InitBitArray(AHexValue, BitSize);
}

int TBitArrayHelper::HexDigitsToBitSize(const QString& hex) {
  const int digits = static_cast<int>(StripLeadingZeros(hex).size());
  // "1FF" gives 12 bits, while "F" would give 4 and is raised to 8.
  return 4 * digits > 4 ? 4 * digits : 8;
}

void TBitArrayHelper::InitBitArray(const QString& hex, int BitSize) {
  const bool autoBitSize = BitSize == 0;
  // The block is sized from the text as given; blanks around it are trimmed only afterwards.
  if (autoBitSize) BitSize = HexDigitsToBitSize(hex);
  // A refused size leaves the set as it was.
  fBitArray = std::make_unique<T_BitArray>(BitSize);
  // Must be set before SetHexText, which reads it to decide whether to resize.
  fAutoBitSize = autoBitSize;
  SetHexText(hex);
}

void TBitArrayHelper::SetHexText(const QString& hex) {
  fHexValue = hex.trimmed();
  if (fHexValue.isEmpty()) fHexValue = QStringLiteral("0");
  if (fAutoBitSize) {
    // The size may not pass the block allocated earlier, or the array would throw; hence the
    // minimum.
    fBitArray->SetBitArraySizeInBits(
        std::min(HexDigitsToBitSize(fHexValue), fBitArray->GetBitArraySizeInBytes() * 8));
  }
  LoadBitsFromHex();
}

void TBitArrayHelper::LoadBitsFromHex() {
  const QString bin = ToBinary();
  const int count = std::min(SizeInBits(), static_cast<int>(bin.size()));
  // The last binary digit is bit 0: "1A" becomes 00011010, so bits 1, 3 and 4 are set. Digits
  // beyond the size are ignored, and bits beyond the text keep their value.
  for (int i = 0; i < count; ++i) fBitArray->SetBit(i, bin[bin.size() - 1 - i] == u'1');
}

QString TBitArrayHelper::BitsToHex() const {
  QString bin;
  bin.reserve(SizeInBits());
  for (int i = SizeInBits() - 1; i >= 0; --i) bin.append(fBitArray->GetBit(i) ? u'1' : u'0');
  return BinToHex(bin);
}

QString TBitArrayHelper::HexValue() const { return StripLeadingZeros(fHexValue); }

void TBitArrayHelper::SetBit(int BitOffset, bool ABitState) {
  fBitArray->SetBit(BitOffset, ABitState);
  // With an automatic size, clearing bit 8 of "1FF" leaves "FF" and shrinks the set from 12 bits
  // to 8, after which offset 8 is out of range.
  SetHexText(BitsToHex());
}

QString TBitArrayHelper::ToBinary() const { return HexToBin(fHexValue); }

int64_t TBitArrayHelper::ToInt() const {
  if (SizeInBits() > 32) throw QuenbyError(QStringLiteral("Out of range"));
  int64_t value = 0;
  // Goes from the highest bit down, doubling each time; 64 bits hold a full 32-bit set without
  // turning negative.
  for (int i = SizeInBits() - 1; i >= 0; --i) value = value * 2 + (fBitArray->GetBit(i) ? 1 : 0);
  return value;
}

QString TBitArrayHelper::GetBytes(int NumBytes) const {
  const QString hex = HexValue();
  const qsizetype count = std::min<qsizetype>(SizeInBits(), 2 * static_cast<qsizetype>(NumBytes));
  // A negative NumBytes yields an empty text, since the count is raised to 0.
  return count >= hex.size() ? hex : hex.right(std::max<qsizetype>(count, 0));
}

QString TBitArrayHelper::LogicizeBits(const TBitArrayHelper& aBitArrayHelper,
                                      TLogicOperation LogicOperation) {
  if (LogicOperation == TLogicOperation::logOR)
    fBitArray->ORBits(*aBitArrayHelper.fBitArray);
  else
    fBitArray->ANDBits(*aBitArrayHelper.fBitArray);
  return BitsToHex();
}

QString LogicizeHexBits(const QString& HexA, const QString& HexB, TLogicOperation LogicOperation,
                        int BitSize) {
  // Two texts of different length would get different automatic sizes, and sets of
  // different sizes do not combine: give both the larger size.
  if (BitSize == 0) {
    // For "F" and "1FF" the sizes are 8 and 12, so both sets get 12 bits.
    BitSize = std::max(TBitArrayHelper::HexDigitsToBitSize(HexA.trimmed()),
                       TBitArrayHelper::HexDigitsToBitSize(HexB.trimmed()));
  }
  TBitArrayHelper a(HexA, BitSize);
  const TBitArrayHelper b(HexB, BitSize);
  return a.LogicizeBits(b, LogicOperation);
}
