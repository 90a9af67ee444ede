// Stored cipher texts and their Base64: deciphering any text fails cleanly or gives bytes,
// and what is enciphered deciphers to itself.

#include "foundation/cipher/base64.h"
#include "foundation/cipher/cipherstream.h"
#include "foundation/cipher/stringcipher.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzzBytes(data, size);
  const QString text = QString::fromLatin1(bytes);

  DecryptString(text);
  DecryptString(QString::fromUtf8(bytes));
  try {
    Base64Decode(bytes);
  } catch (const QuenbyError&) {
  }
  try {
    CipherStreamCbc(bytes, QByteArray(32, 'k'), false);
  } catch (const QuenbyError&) {
  }

  FUZZ_CHECK(Base64Decode(Base64Encode(bytes)) == bytes, "Base64 gives back what it encoded");
  FUZZ_CHECK(DecryptString(EncryptString(text)) == text, "a stored text deciphers to itself");
  return 0;
}
