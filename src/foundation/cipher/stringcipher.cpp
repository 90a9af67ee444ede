#include "foundation/cipher/stringcipher.h"

#include <exception>

#include "foundation/cipher/cipherstream.h"
#include "foundation/cipher/keydigest.h"

namespace {

// Every installation derives the same key from this phrase, so each reads what the others
// stored. Changing it makes every stored password unreadable.
constexpr char kPassPhrase[] = "Quiet lanterns guard the harbour through the fogs";
static_assert(sizeof(kPassPhrase) - 1 == 49);

const QByteArray& stringCipherKey() {
  static const QByteArray key = [] {
    QByteArray digest(32, '\0');
    KeyDigest(reinterpret_cast<std::uint8_t*>(digest.data()), digest.size(),
              reinterpret_cast<const std::uint8_t*>(kPassPhrase), sizeof(kPassPhrase) - 1);
    return digest;
  }();
  return key;
}

QString cipherString(const QString& text, bool encipher) {
  if (text.isEmpty()) return {};
  try {
    if (!encipher) {
      // Anything beyond Latin-1 would otherwise be folded into "?" and slip past the
      // decoder's range check.
      for (QChar ch : text)
        if (ch.unicode() > 0xFF) return {};
    }
    return QString::fromLatin1(CipherStringCbc(text.toLatin1(), stringCipherKey(), encipher));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

QString EncryptString(const QString& text) { return cipherString(text, true); }

QString DecryptString(const QString& text) { return cipherString(text, false); }
