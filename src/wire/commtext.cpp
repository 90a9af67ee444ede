/*
 * Packs digit text two characters to a byte, low nibble first: "1234" becomes 0x21 0x43, "123"
 * gives 0x21 alone, and "1x" gives 0x01.
 */
#include "wire/commtext.h"

namespace {
int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return 0;
}
}  // namespace

QByteArray PackDigitPairs(const QString& text) {
  QByteArray out;
  for (qsizetype i = 0; i + 1 < text.size(); i += 2)
    out.append(static_cast<char>(hexDigit(text[i]) | (hexDigit(text[i + 1]) << 4)));
  return out;
}
