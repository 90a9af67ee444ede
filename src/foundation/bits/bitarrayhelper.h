#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "foundation/bits/bitarray.h"

enum class TLogicOperation { logOR, logAND };

// A bit set kept in step with its hexadecimal text (most significant digit first, the last
// digit holding bits 0 to 3). This is how membership sets of zones, correlation groups and
// user keys are stored in documents.
class TBitArrayHelper {
 public:
  // A BitSize of 0 lets the size follow the text (AutoBitSize): four bits per significant
  // digit, never fewer than 8.
  TBitArrayHelper(const QString& AHexStr, int BitSize);
  TBitArrayHelper(const TBitArrayHelper&) = delete;
  TBitArrayHelper& operator=(const TBitArrayHelper&) = delete;

  // Starts again from a new text and size; a size that is refused throws and leaves the set
  // as it was.
  void Reset(const QString& AHexValue, int BitSize);

  // The stored text without leading zeros.
  QString HexValue() const;
  bool AutoBitSize() const { return fAutoBitSize; }
  void SetAutoBitSize(bool value) { fAutoBitSize = value; }
  int SizeInBits() const { return fBitArray->GetBitArraySizeInBits(); }
  uint16_t SizeInBytes() const { return fBitArray->GetBitArraySizeInBytes(); }

  bool GetBit(int BitOffset) const { return fBitArray->GetBit(BitOffset); }
  uint8_t GetByte(int ByteOffset) const { return fBitArray->GetByte(ByteOffset); }
  // Changes one bit and rewrites the text from all bits; with AutoBitSize the size then
  // follows the new text.
  void SetBit(int BitOffset, bool ABitState);

  // The four binary digits of every hexadecimal digit of the stored text.
  QString ToBinary() const;
  // The bits as an unsigned number; throws "Out of range" above 32 bits.
  int64_t ToInt() const;
  // The last min(SizeInBits, 2 * NumBytes) characters of HexValue.
  QString GetBytes(int NumBytes) const;
  // Combines the other set into this one (sizes must match, else nothing changes) and
  // returns the hexadecimal text of the bits. The stored text is left as it was: a caller
  // that goes on using this object resets it with the returned text.
  QString LogicizeBits(const TBitArrayHelper& aBitArrayHelper, TLogicOperation LogicOperation);

  const T_BitArray& bits() const { return *fBitArray; }

  // Size in bits that automatic sizing gives a text.
  static int HexDigitsToBitSize(const QString& hex);

 private:
  void InitBitArray(const QString& hex, int BitSize);
  void SetHexText(const QString& hex);
  void LoadBitsFromHex();
  QString BitsToHex() const;

  std::unique_ptr<T_BitArray> fBitArray;
  QString fHexValue;
  bool fAutoBitSize = false;
};

// Builds two sets of BitSize bits from the texts, combines the second into the first and
// returns the result. With BitSize 0 both sets take the larger of the two automatic sizes.
QString LogicizeHexBits(const QString& HexA, const QString& HexB, TLogicOperation LogicOperation,
                        int BitSize);
