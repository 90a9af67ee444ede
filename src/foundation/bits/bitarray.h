#pragma once

#include <cstdint>
#include <memory>

// A fixed number of bits in a block of bytes. Bit n lives in byte n / 8 at bit position n % 8,
// so bit 0 is the least significant bit of byte 0.
class T_BitArray {
 public:
  static constexpr int MaxSizeInBits = 524224;  // 65,528 bytes: the byte count fits 16 bits

  // Throws QuenbyError for a size of 0 or less, or above MaxSizeInBits.
  explicit T_BitArray(int NewArraySizeInBits);
  T_BitArray(const T_BitArray&) = delete;
  T_BitArray& operator=(const T_BitArray&) = delete;

  void ClearArray();
  // A negative offset counts as its absolute value; an offset not below the size in bits
  // throws "Array access fault.".
  void SetBit(int BitOffset, bool NewValue);
  bool GetBit(int BitOffset) const;
  // SetBit for every offset from start to end inclusive; nothing when end < start.
  void FillBits(int StartBitOffset, int EndBitOffset, bool NewBitValue);
  // One byte of the block; an offset outside the block throws "Array access fault.".
  uint8_t GetByte(int ByteOffset) const;
  void SetByte(int ByteOffset, uint8_t Value);

  int GetBitArraySizeInBits() const { return sizeInBits_; }
  uint16_t GetBitArraySizeInBytes() const { return sizeInBytes_; }
  // Changes the number of reachable bits without touching the block; the new size must fit
  // the block that was allocated.
  void SetBitArraySizeInBits(int NewSizeInBits);

  // When both arrays have the same size in bits, combines every byte of the other array into
  // this one and returns true; otherwise changes nothing and returns false.
  bool ORBits(const T_BitArray& aCompareArray);
  bool ANDBits(const T_BitArray& aCompareArray);

  uint8_t* data() { return bytes_.get(); }

 private:
  int checkedBitOffset(int BitOffset) const;
  void checkByteOffset(int ByteOffset) const;
  int usedBytes() const { return (sizeInBits_ + 7) / 8; }

  std::unique_ptr<uint8_t[]> bytes_;
  int sizeInBits_;
  uint16_t sizeInBytes_;
};
