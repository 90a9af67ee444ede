/*
 * Expands a 16-byte key into sixteen pairs of round keys and runs a block through 4 to 16 Feistel
 * rounds. Set-up alone decides the direction, by the order in which it leaves the round keys; the
 * block function is the same for both. Words are assembled from bytes least significant first, so
 * results do not depend on the host's byte order.
 */
#include "foundation/cipher/mixcipher.h"

#include <algorithm>
#include <utility>

// The statements run strictly in order, each using words the earlier ones changed, and sums wrap
// at 32 bits. Reordering them changes every digest and cipher text made with them.
void MixWords(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) {
  // clang-format off
  a += d; d += a; a ^= a >> 7;
  b += a; a += b; b ^= b << 13;
  c += b; b += c; c ^= c >> 17;
  d += c; c += d; d ^= d << 9;
  a += d; d += a; a ^= a >> 3;
  b += a; a += b; b ^= b << 7;
  c += b; b += c; c ^= d >> 15;  // D, not C, is shifted here
  d += c; c += d; d ^= d << 11;
  // clang-format on
}

namespace {

std::uint32_t getWord(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

void putWord(std::uint8_t* p, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(w >> (8 * i));
}

}  // namespace

MixCipherState MixCipherInit(const std::uint8_t key[16], int count, bool encipher) {
  MixCipherState state;
  state.RoundCount = std::clamp(count, 4, 16);
  state.Enciphering = encipher;

  const std::uint32_t k[4] = {getWord(key), getWord(key + 4), getWord(key + 8), getWord(key + 12)};
  static constexpr std::uint32_t kGroupConstant[4] = {0x55555555u, 0xAAAAAAAAu, 0x33333333u,
                                                      0xCCCCCCCCu};
  // Each group mixes the same four key words with a constant of its own and yields four round
  // keys. All sixteen are made whatever the round count is.
  for (int group = 0; group < 4; ++group) {
    const std::uint32_t s = kGroupConstant[group];
    std::uint32_t a = k[0], b = s, c = k[1], d = s, e = k[2], f = s, g = k[3], h = s;
    // clang-format off
    for (int pass = 0; pass < 8; ++pass) {
      a ^= b << 11; d += a; b += c;
      b ^= c >> 2;  e += b; c += d;
      c ^= d << 8;  f += c; d += e;
      d ^= e >> 16; g += d; e += f;
      e ^= f << 10; h += e; f += g;
      f ^= g >> 4;  a += f; g += h;
      g ^= h << 8;  b += g; h += a;
      h ^= a >> 9;  c += h; a += b;
    }
    // clang-format on
    state.RoundKeys[4 * group + 0] = {a, b};
    state.RoundKeys[4 * group + 1] = {c, d};
    state.RoundKeys[4 * group + 2] = {e, f};
    state.RoundKeys[4 * group + 3] = {g, h};
  }
  // Deciphering uses the keys last to first, and only those in use may be turned round: with 8
  // rounds, keys 7 to 0 come first and 8 to 15 stay where they are.
  if (!encipher) std::reverse(state.RoundKeys.begin(), state.RoundKeys.begin() + state.RoundCount);
  return state;
}

void MixCipherBlock(const MixCipherState& state, std::uint8_t block[16]) {
  // The right half is read from the first eight bytes, yet the left half is written there at the
  // end. This exchange lets the same loop undo itself once the keys are reversed.
  std::uint32_t r0 = getWord(block), r1 = getWord(block + 4);
  std::uint32_t l0 = getWord(block + 8), l1 = getWord(block + 12);
  for (int round = 0; round < state.RoundCount; ++round) {
    std::uint32_t a = r0, b = state.RoundKeys[round][0], c = r1, d = state.RoundKeys[round][1];
    MixWords(a, b, c, d);
    // The second mixing sees the words as c, d, a, b, so each pair takes the other's place in the
    // uneven pattern of shifts.
    std::swap(a, c);
    std::swap(b, d);
    MixWords(a, b, c, d);
    // Folding four words into two cannot be undone, and need not be: deciphering computes the same
    // value again from the unchanged half and xors it away.
    const std::uint32_t n0 = l0 ^ a ^ b, n1 = l1 ^ c ^ d;
    l0 = r0;
    l1 = r1;
    r0 = n0;
    r1 = n1;
  }
  putWord(block, l0);
  putWord(block + 4, l1);
  putWord(block + 8, r0);
  putWord(block + 12, r1);
}
