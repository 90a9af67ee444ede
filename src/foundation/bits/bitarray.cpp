/*
 * Keeps numbered bits in a heap block whose byte count is fixed at construction, while the count
 * of reachable bits may change within it. Bit access is checked against the bit count and byte
 * access against the block, so GetByte can still show bits that GetBit refuses after a shrink.
 */
#include "foundation/bits/bitarray.h"

#include <cstdlib>
#include <cstring>

#include "foundation/quenbyerror.h"

namespace {
const char* const kAccessFault = "Array access fault.";
}

T_BitArray::T_BitArray(int NewArraySizeInBits) {
  if (NewArraySizeInBits <= 0 || NewArraySizeInBits > MaxSizeInBits)
    throw QuenbyError(QStringLiteral("Attempting to allocate bit array on heap."));
  sizeInBits_ = NewArraySizeInBits;
  // Rounds up to whole bytes: 12 bits take (12 + 7) / 8 = 2.
  sizeInBytes_ = static_cast<uint16_t>((NewArraySizeInBits + 7) / 8);
  bytes_ = std::make_unique<uint8_t[]>(sizeInBytes_);
  ClearArray();
}

void T_BitArray::ClearArray() { std::memset(bytes_.get(), 0, sizeInBytes_); }

int T_BitArray::checkedBitOffset(int BitOffset) const {
  const long offset = std::labs(static_cast<long>(BitOffset));
  if (offset >= sizeInBits_) throw QuenbyError(QString::fromLatin1(kAccessFault));
  return static_cast<int>(offset);
}

void T_BitArray::checkByteOffset(int ByteOffset) const {
  if (ByteOffset < 0 || ByteOffset >= sizeInBytes_)
    throw QuenbyError(QString::fromLatin1(kAccessFault));
}

void T_BitArray::SetBit(int BitOffset, bool NewValue) {
  const int offset = checkedBitOffset(BitOffset);
  // Bit 10 is byte 1, mask 1 << 2 = 4.
  const uint8_t mask = static_cast<uint8_t>(1u << (offset % 8));
  if (NewValue)
    bytes_[offset / 8] |= mask;
  else
    bytes_[offset / 8] &= static_cast<uint8_t>(~mask);
}

bool T_BitArray::GetBit(int BitOffset) const {
  const int offset = checkedBitOffset(BitOffset);
  return (bytes_[offset / 8] >> (offset % 8)) & 1u;
}

void T_BitArray::FillBits(int StartBitOffset, int EndBitOffset, bool NewBitValue) {
  // Each offset is checked as it is reached, so with 8 bits a fill from 6 to 9 writes bits 6 and 7
  // before 8 throws.
  for (int i = StartBitOffset; i <= EndBitOffset; ++i) SetBit(i, NewBitValue);
}

uint8_t T_BitArray::GetByte(int ByteOffset) const {
  checkByteOffset(ByteOffset);
  return bytes_[ByteOffset];
}

void T_BitArray::SetByte(int ByteOffset, uint8_t Value) {
  checkByteOffset(ByteOffset);
  bytes_[ByteOffset] = Value;
}

void T_BitArray::SetBitArraySizeInBits(int NewSizeInBits) {
  // The limit is the block and not the current size, so a shrunken array can grow back, and the
  // bits it regains hold whatever was left there.
  if (NewSizeInBits <= 0 || NewSizeInBits > sizeInBytes_ * 8)
    throw QuenbyError(QString::fromLatin1(kAccessFault));
  sizeInBits_ = NewSizeInBits;
}

bool T_BitArray::ORBits(const T_BitArray& aCompareArray) {
  if (aCompareArray.sizeInBits_ != sizeInBits_) return false;
  // Works on whole bytes: at 12 bits, positions 12 to 15 of byte 1 are combined too.
  for (int i = 0; i < usedBytes(); ++i) bytes_[i] |= aCompareArray.bytes_[i];
  return true;
}

bool T_BitArray::ANDBits(const T_BitArray& aCompareArray) {
  if (aCompareArray.sizeInBits_ != sizeInBits_) return false;
  for (int i = 0; i < usedBytes(); ++i) bytes_[i] &= aCompareArray.bytes_[i];
  return true;
}
