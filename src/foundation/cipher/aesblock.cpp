#include "foundation/cipher/aesblock.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include "foundation/quenbyerror.h"

namespace {

#define QUENBY_STRINGIFY2(x) #x
#define QUENBY_STRINGIFY(x) QUENBY_STRINGIFY2(x)
// The library of the OpenSSL release the program was built against, by its run-time name.
constexpr char kCryptoLibrary[] = "libcrypto.so." QUENBY_STRINGIFY(OPENSSL_SHLIB_VERSION);
#undef QUENBY_STRINGIFY
#undef QUENBY_STRINGIFY2

// The cipher functions, from the library loaded on the first cipher made instead of at start:
// the window a start shows deciphers nothing, and the library is among the largest the program
// uses. Loaded once, never unloaded; `failure` says why it could not be had.
struct CryptoLibrary {
  decltype(&EVP_aes_128_ecb) aes128 = nullptr;
  decltype(&EVP_aes_192_ecb) aes192 = nullptr;
  decltype(&EVP_aes_256_ecb) aes256 = nullptr;
  decltype(&EVP_CIPHER_CTX_new) newContext = nullptr;
  decltype(&EVP_CIPHER_CTX_free) freeContext = nullptr;
  decltype(&EVP_CipherInit_ex) init = nullptr;
  decltype(&EVP_CIPHER_CTX_set_padding) setPadding = nullptr;
  decltype(&EVP_CipherUpdate) update = nullptr;
  QString failure;
};

template <typename Function>
bool resolveCryptoFunction(void* library, const char* name, Function& function, QString& failure) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function && failure.isEmpty())
    failure = QStringLiteral("%1 has no function %2")
                  .arg(QLatin1String(kCryptoLibrary), QLatin1String(name));
  return function != nullptr;
}

CryptoLibrary loadCryptoLibrary() {
  CryptoLibrary functions;
  void* library = dlopen(kCryptoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    functions.failure = QString::fromLocal8Bit(dlerror());
    return functions;
  }
  QString& failure = functions.failure;
  resolveCryptoFunction(library, "EVP_aes_128_ecb", functions.aes128, failure);
  resolveCryptoFunction(library, "EVP_aes_192_ecb", functions.aes192, failure);
  resolveCryptoFunction(library, "EVP_aes_256_ecb", functions.aes256, failure);
  resolveCryptoFunction(library, "EVP_CIPHER_CTX_new", functions.newContext, failure);
  resolveCryptoFunction(library, "EVP_CIPHER_CTX_free", functions.freeContext, failure);
  resolveCryptoFunction(library, "EVP_CipherInit_ex", functions.init, failure);
  resolveCryptoFunction(library, "EVP_CIPHER_CTX_set_padding", functions.setPadding, failure);
  resolveCryptoFunction(library, "EVP_CipherUpdate", functions.update, failure);
  return functions;
}

const CryptoLibrary& cryptoLibrary() {
  static const CryptoLibrary functions = loadCryptoLibrary();
  return functions;
}

// The functions, or the reason they cannot be had as an error.
const CryptoLibrary& cryptoFunctions() {
  const CryptoLibrary& functions = cryptoLibrary();
  if (!functions.failure.isEmpty())
    throw QuenbyError(QStringLiteral("Cipher library not available: %1").arg(functions.failure));
  return functions;
}

const EVP_CIPHER* cipherForKey(qsizetype size) {
  switch (size) {
    case 16:
      return cryptoFunctions().aes128();
    case 24:
      return cryptoFunctions().aes192();
    case 32:
      return cryptoFunctions().aes256();
    default:
      throw QuenbyError(QStringLiteral("Invalid key size"));
  }
}

}  // namespace

AesBlock::AesBlock(const QByteArray& key, bool encipher) {
  const EVP_CIPHER* cipher = cipherForKey(key.size());
  const CryptoLibrary& functions = cryptoFunctions();
  ctx_ = functions.newContext();
  if (!ctx_ ||
      functions.init(ctx_, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                     nullptr, encipher ? 1 : 0) != 1 ||
      functions.setPadding(ctx_, 0) != 1) {
    functions.freeContext(ctx_);
    throw QuenbyError(QStringLiteral("Cipher initialisation failed"));
  }
}

// A block was made: the library is there.
AesBlock::~AesBlock() { cryptoLibrary().freeContext(ctx_); }

void AesBlock::apply(std::uint8_t block[16]) {
  int written = 0;
  if (cryptoFunctions().update(ctx_, block, &written, block, 16) != 1 || written != 16)
    throw QuenbyError(QStringLiteral("Cipher failure"));
}
