#pragma once

#include <QByteArray>
#include <cstdint>

struct evp_cipher_ctx_st;

// One AES block at a time (no padding, no chaining) under a 16, 24 or 32-byte key; the
// chaining of the stored texts is done by the caller.
class AesBlock {
 public:
  AesBlock(const QByteArray& key, bool encipher);
  ~AesBlock();
  AesBlock(const AesBlock&) = delete;
  AesBlock& operator=(const AesBlock&) = delete;

  // Enciphers or deciphers 16 bytes in place.
  void apply(std::uint8_t block[16]);

 private:
  evp_cipher_ctx_st* ctx_;
};
