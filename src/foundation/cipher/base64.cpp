/*
 * Encoding is left to Qt, while decoding works through groups of four characters, each turned into
 * a number before its bits are joined into one to three bytes. Any error leaves by exception, so
 * no partly decoded text is returned.
 */
#include "foundation/cipher/base64.h"

#include <cstdint>

#include "foundation/quenbyerror.h"

QByteArray Base64Encode(const QByteArray& input) { return input.toBase64(); }

namespace {

std::uint8_t characterValue(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c < '+' || c > 'z') throw QuenbyError(QStringLiteral("Invalid Base64 Character"));
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // Reached by "=" too, whose value goes unused in the third and fourth places because the decoder
  // tests the character itself there.
  return 127;
}

}  // namespace

QByteArray Base64Decode(const QByteArray& input) {
  QByteArray output;
  output.reserve(input.size() / 4 * 3 + 2);
  for (qsizetype pos = 0; pos < input.size(); pos += 4) {
    // A last group of fewer than four characters is read as if padded with "=".
    const qsizetype count = std::min<qsizetype>(4, input.size() - pos);
    const char ch[4] = {input[pos], count > 1 ? input[pos + 1] : '=',
                        count > 2 ? input[pos + 2] : '=', count > 3 ? input[pos + 3] : '='};
    std::uint8_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = characterValue(ch[i]);
    if (count == 1) break;  // a single character carries no whole byte
    // "TWFu" has the values 19, 22, 5, 46: 76 | 1 = 77 "M", then 352 | 1 cut to 8 bits = 97 "a",
    // then 320 | 46 cut to 110 "n".
    output.append(char((v[0] << 2) | (v[1] >> 4)));
    if (ch[2] != '=') {
      output.append(char((v[1] << 4) | (v[2] >> 2)));
      if (ch[3] != '=') output.append(char((v[2] << 6) | v[3]));
    }
  }
  return output;
}
