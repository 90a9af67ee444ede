#pragma once

// Blocks of text bytes moved whole. Stored documents are mostly ASCII, which reads the same in
// Latin-1, UTF-8 and UTF-16: the converters between them copy or widen a block of bytes at a
// time and look closer only at a block that holds a byte beyond ASCII. Each function below
// reads and writes the whole block and returns the bytes of it beyond ASCII as a bit mask
// (bit k for byte k); the caller keeps what it wrote up to the first of them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace byteblocks {

inline constexpr size_t kBlock = 16;

// Copies kBlock bytes from `in` to `out`.
inline unsigned copyBlock(const unsigned char* in, unsigned char* out) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
  return static_cast<unsigned>(_mm_movemask_epi8(block));
#else
  std::memcpy(out, in, kBlock);
  unsigned high = 0;
  for (size_t k = 0; k < kBlock; ++k)
    if (in[k] & 0x80) high |= 1u << k;
  return high;
#endif
}

// Widens kBlock bytes from `in` to as many UTF-16 units at `out`.
inline unsigned widenBlock(const unsigned char* in, char16_t* out) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
  return static_cast<unsigned>(_mm_movemask_epi8(block));
#else
  unsigned high = 0;
  for (size_t k = 0; k < kBlock; ++k) {
    out[k] = in[k];
    if (in[k] & 0x80) high |= 1u << k;
  }
  return high;
#endif
}

// Widens kBlock / 2 bytes from `in` to as many UTF-16 units at `out`.
inline unsigned widenHalfBlock(const unsigned char* in, char16_t* out) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
  return static_cast<unsigned>(_mm_movemask_epi8(block)) & 0xFFu;
#else
  unsigned high = 0;
  for (size_t k = 0; k < kBlock / 2; ++k) {
    out[k] = in[k];
    if (in[k] & 0x80) high |= 1u << k;
  }
  return high;
#endif
}

// The position of the lowest bit of a mask that is not zero.
inline unsigned firstOf(unsigned mask) { return static_cast<unsigned>(__builtin_ctz(mask)); }

// How many of the `size` bytes at `in` are beyond ASCII.
inline size_t countHigh(const unsigned char* in, size_t size) {
  size_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (size - i >= kBlock) {
    // Each lane counts to at most 255 before the lanes are summed.
    __m128i lanes = zero;
    for (int n = 0; n < 255 && size - i >= kBlock; ++n, i += kBlock) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(block, zero));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < size; ++i) count += in[i] >> 7;
  return count;
}

}  // namespace byteblocks
