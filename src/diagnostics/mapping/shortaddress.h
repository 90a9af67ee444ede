#pragma once

#include <cstdint>

// Bit 31 of a stored short address marks a device that is to receive a new number at the next
// allocation; the low 31 bits keep its old number.
constexpr uint32_t kShortAddressMark = 0x80000000u;

constexpr bool IsMarkedShortAddress(int shortAddress) {
  return (static_cast<uint32_t>(shortAddress) & kShortAddressMark) != 0;
}

// The number of a stored short address, without the mark.
constexpr int ShortAddressNumber(int shortAddress) {
  return static_cast<int>(static_cast<uint32_t>(shortAddress) & ~kShortAddressMark);
}
