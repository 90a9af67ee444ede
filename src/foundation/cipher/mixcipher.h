#pragma once

#include <array>
#include <cstdint>

// A 16-byte Feistel block cipher built on MixWords; the key digest uses it to finish.

// Stirs four words: the round function of the cipher, which the key digest uses as well.
void MixWords(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d);

struct MixCipherState {
  bool Enciphering = true;
  int RoundCount = 0;  // 4 to 16
  std::array<std::array<std::uint32_t, 2>, 16> RoundKeys{};
};

// Count is limited to 4..16 rounds.
MixCipherState MixCipherInit(const std::uint8_t key[16], int count, bool encipher);
// Enciphers or deciphers one 16-byte block in place, as the state was set up.
void MixCipherBlock(const MixCipherState& state, std::uint8_t block[16]);
