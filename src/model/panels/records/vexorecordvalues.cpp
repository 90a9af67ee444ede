/*
 * Converts between texts and the bytes and numbers of the panel's fixed records. Dial texts go
 * both ways through a pair of nibble mappings that must stay each other's inverse. Both account ID
 * conversions share one strict hexadecimal parser and differ only in their answer to a bad text: a
 * filler value or an exception. No function keeps state between calls.
 */
#include "model/panels/records/vexorecordvalues.h"

#include "foundation/quenbyerror.h"

namespace vexorecord {

namespace {

constexpr int kDialBytes = 10;

uint8_t dialNibble(QChar c) {
  if (c >= u'0' && c <= u'9') return static_cast<uint8_t>(c.unicode() - u'0');
  if (c == u'*') return 0xC;
  if (c == u'#') return 0xD;
  if (c == u',') return 0xE;
  // An unknown character still takes up a nibble, so later digits keep their places: "12-3" is
  // stored as 21 3F and reads back as "123".
  return 0xF;
}

void appendDialChar(QString& text, uint8_t nibble) {
  if (nibble <= 9)
    text += QChar(u'0' + nibble);
  else if (nibble == 0xC)
    text += u'*';
  else if (nibble == 0xD)
    text += u'#';
  else if (nibble == 0xE)
    text += u',';
}

bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A hexadecimal number of 1 to 8 digits, as "$" + text reads in the panel's conventions.
std::optional<uint32_t> hexNumber(const QString& text) {
  // Eight digits are at most 32 bits, so the conversion below cannot overflow.
  if (text.isEmpty() || text.size() > 8) return std::nullopt;
  // Checked by hand because toUInt in base 16 would also accept a sign, surrounding spaces or a
  // "0x" prefix.
  for (QChar c : text)
    if (!isHexDigit(c)) return std::nullopt;
  return text.toUInt(nullptr, 16);
}

}  // namespace

QByteArray StrToDialBytes(const QString& text) {
  QByteArray bytes(kDialBytes, '\0');
  for (int k = 0; k < kDialBytes; ++k) {
    const qsizetype first = 2 * k, second = 2 * k + 1;
    const uint8_t low = first < text.size() ? dialNibble(text[first]) : 0xF;
    const uint8_t high = second < text.size() ? dialNibble(text[second]) : 0xF;
    // "5*" gives low 5 and high C, so the byte is C5.
    bytes[k] = static_cast<char>(low | (high << 4));
  }
  return bytes;
}

QString DialBytesToStr(const QByteArray& bytes) {
  QString text;
  for (char byte : bytes) {
    // Made unsigned before the shift: a negative char would carry its sign bits into the high
    // nibble.
    const auto value = static_cast<uint8_t>(byte);
    appendDialChar(text, value & 0x0F);
    appendDialChar(text, value >> 4);
  }
  return text;
}

uint16_t AccountIdToWord(const QString& text) {
  const std::optional<uint32_t> value = hexNumber(text);
  // "1F" gives 001F and "12345" gives FFFF; an ID of "FFFF" gives the same word as an invalid one.
  return value && *value <= 0xFFFF ? static_cast<uint16_t>(*value) : 0xFFFF;
}

uint32_t IPAccountIdToValue(const QString& text) {
  const std::optional<uint32_t> value = hexNumber(text);
  if (!value) throw QuenbyError(QStringLiteral("'%1' is not a valid hexadecimal account ID").arg(text));
  return *value;
}

QString BCDBytesToTimeStr(uint8_t hours, uint8_t minutes) {
  // Base 16 prints BCD digits as they stand: hours 0x23 show as "23", where decimal would show 35.
  return QStringLiteral("%1:%2")
      .arg(hours, 2, 16, QChar(u'0'))
      .arg(minutes, 2, 16, QChar(u'0'))
      .toUpper();
}

void CheckBytePool(const QString& text) {
  for (QChar c : text)
    if (!isHexDigit(c))
      throw QuenbyError(QStringLiteral("'%1' is not a valid byte pool: hexadecimal digit pairs "
                                       "are expected")
                            .arg(text));
}

QString BytesToHexText(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex()).toUpper();
}

int RequireWholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok) throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

int WholeNumberOrZero(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

}  // namespace vexorecord
