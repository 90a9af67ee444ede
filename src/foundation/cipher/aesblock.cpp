#include "foundation/cipher/aesblock.h"

#include <openssl/evp.h>

#include "foundation/quenbyerror.h"

namespace {

const EVP_CIPHER* cipherForKey(qsizetype size) {
  switch (size) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      throw QuenbyError(QStringLiteral("Invalid key size"));
  }
}

}  // namespace

AesBlock::AesBlock(const QByteArray& key, bool encipher) : ctx_(EVP_CIPHER_CTX_new()) {
  const EVP_CIPHER* cipher = nullptr;
  try {
    cipher = cipherForKey(key.size());
  } catch (...) {
    EVP_CIPHER_CTX_free(ctx_);
    throw;
  }
  if (!ctx_ ||
      EVP_CipherInit_ex(ctx_, cipher, nullptr,
                        reinterpret_cast<const unsigned char*>(key.constData()), nullptr,
                        encipher ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx_, 0) != 1) {
    EVP_CIPHER_CTX_free(ctx_);
    throw QuenbyError(QStringLiteral("Cipher initialisation failed"));
  }
}

AesBlock::~AesBlock() { EVP_CIPHER_CTX_free(ctx_); }

void AesBlock::apply(std::uint8_t block[16]) {
  int written = 0;
  if (EVP_CipherUpdate(ctx_, block, &written, block, 16) != 1 || written != 16)
    throw QuenbyError(QStringLiteral("Cipher failure"));
}
