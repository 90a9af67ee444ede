/*
 * Builds and reads chained AES texts on top of AesBlock, which handles one block at a time. Both
 * directions carry the previous enciphered block along and xor it with the plain block, before the
 * cipher when enciphering and after it when deciphering. The string form wraps the same path in
 * Base64. Errors from the key, the Base64 text or the layout pass through to the caller as
 * exceptions.
 */
#include "foundation/cipher/cipherstream.h"

#include <QRandomGenerator>
#include <cstdint>
#include <cstring>

#include "foundation/cipher/aesblock.h"
#include "foundation/cipher/base64.h"
#include "foundation/quenbyerror.h"

namespace {

constexpr int kBlock = 16;

using Block = std::uint8_t[kBlock];

void xorInto(Block target, const std::uint8_t* with) {
  for (int i = 0; i < kBlock; ++i) target[i] ^= with[i];
}

QByteArray encipher(const QByteArray& input, const QByteArray& key) {
  AesBlock aes(key, true);
  const qsizetype full = input.size() / kBlock;
  const int rest = int(input.size() % kBlock);
  QByteArray output;
  // Two blocks beyond the full ones: the random one in front and the final one. An input of 35
  // bytes has full = 2 and rest = 3 and gives 64 bytes.
  output.reserve((full + 2) * kBlock);

  // Only the chaining reads the first block, so any bytes will do; random ones make every
  // enciphering of a text different.
  quint32 noise[kBlock / 4];
  QRandomGenerator::system()->fillRange(noise);
  Block chain;
  std::memcpy(chain, noise, kBlock);
  aes.apply(chain);
  // The chain starts from the enciphered form of the random block, which is what the reader finds
  // at the start of the text.
  output.append(reinterpret_cast<const char*>(chain), kBlock);

  const auto* in = reinterpret_cast<const std::uint8_t*>(input.constData());
  for (qsizetype b = 0; b < full; ++b) {
    Block block;
    std::memcpy(block, in + b * kBlock, kBlock);
    xorInto(block, chain);
    aes.apply(block);
    std::memcpy(chain, block, kBlock);
    output.append(reinterpret_cast<const char*>(block), kBlock);
  }

  // Written even when rest is 0, since the reader takes its count from the last block; rest is at
  // most 15, so the input bytes never reach byte 15.
  Block last = {};
  std::memcpy(last, in + full * kBlock, rest);
  last[kBlock - 1] = std::uint8_t(rest);
  xorInto(last, chain);
  aes.apply(last);
  output.append(reinterpret_cast<const char*>(last), kBlock);
  return output;
}

QByteArray decipher(const QByteArray& input, const QByteArray& key) {
  const qsizetype blocks = input.size() / kBlock;  // bytes past the last whole block are not read
  if (blocks < 2) throw QuenbyError(QStringLiteral("Invalid file format"));
  AesBlock aes(key, false);
  const auto* in = reinterpret_cast<const std::uint8_t*>(input.constData());
  QByteArray output;
  output.reserve((blocks - 1) * kBlock);

  // The first block is used as it stands, without deciphering, because the writer chained on its
  // enciphered form.
  const std::uint8_t* chain = in;
  for (qsizetype b = 1; b < blocks; ++b) {
    const std::uint8_t* cipher = in + b * kBlock;
    Block plain;
    // The cipher works in place, so it gets a copy: the enciphered bytes are still needed as the
    // chain of the next block.
    std::memcpy(plain, cipher, kBlock);
    aes.apply(plain);
    xorInto(plain, chain);
    chain = cipher;
    if (b + 1 < blocks) {
      output.append(reinterpret_cast<const char*>(plain), kBlock);
    } else {
      const int count = plain[kBlock - 1];
      // A count larger than the block can only come from a damaged text or another key.
      if (count >= kBlock) throw QuenbyError(QStringLiteral("Invalid file format"));
      output.append(reinterpret_cast<const char*>(plain), count);
    }
  }
  return output;
}

}  // namespace

QByteArray CipherStreamCbc(const QByteArray& input, const QByteArray& key, bool encipher) {
  // The parameter hides the function of the same name, hence the leading "::".
  return encipher ? ::encipher(input, key) : decipher(input, key);
}

QByteArray CipherStringCbc(const QByteArray& text8, const QByteArray& key, bool encipher) {
  if (encipher) return Base64Encode(CipherStreamCbc(text8, key, true));
  return CipherStreamCbc(Base64Decode(text8), key, false);
}
