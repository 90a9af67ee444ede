#include "foundation/common/nocasekey.h"

#include <QChar>

#include "foundation/common/textroutines.h"

size_t foldedHashNoCase(QStringView text) noexcept {
  // FNV-1a over the folded characters. A comparison ignoring case folds whole characters, so
  // a surrogate pair is folded as the one character it encodes.
  size_t hash = static_cast<size_t>(14695981039346656037ULL);
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    char32_t c = text[i].unicode();
    if (c < 0x80) {
      if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    } else {
      if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[i + 1].unicode());
        ++i;
      }
      c = QChar::toCaseFolded(c);
    }
    hash = (hash ^ c) * static_cast<size_t>(1099511628211ULL);
  }
  return hash;
}

size_t hashNoCase(QStringView text, size_t seed) noexcept {
  return seededHashNoCase(foldedHashNoCase(text), seed);
}

bool operator==(const NoCaseKey& a, const NoCaseKey& b) {
  return a.folded_ == b.folded_ && sameTextNoCase(a.text_, b.text_);
}
