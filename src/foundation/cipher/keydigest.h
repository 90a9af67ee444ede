#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The key digest turns a pass phrase of any length into key material. It is a digest of
// this system's own: a 256-byte buffer seeded with the hexadecimal digits of pi takes the
// input bytes, a running 16-byte key is stirred every eight bytes, and at the end the whole
// buffer is enciphered with the mix cipher under that running key.

struct KeyDigestState {
  std::uint32_t BufferPos = 0;
  std::array<std::uint8_t, 256> Buffer{};
  std::uint32_t KeyPos = 0;
  std::array<std::uint32_t, 4> KeyWords{};
};

void InitKeyDigest(KeyDigestState& state);
void UpdateKeyDigest(KeyDigestState& state, const std::uint8_t* data, std::size_t length);
// Writes min(256, digestSize) bytes to digest.
void FinalKeyDigest(KeyDigestState& state, std::uint8_t* digest, std::size_t digestSize);
void KeyDigest(std::uint8_t* digest, std::size_t digestSize, const std::uint8_t* data,
               std::size_t length);
