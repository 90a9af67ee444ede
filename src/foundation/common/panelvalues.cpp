/*
 * Converts the numbers, dates and flag bytes of panel records to and from texts. Serial numbers
 * pass through a 32-bit key in record byte order: the text functions swap it to reach the family
 * and number, and swap again before handing a key back. Fixed-position digit readers serve the
 * time, BCD and check-digit code and count what they can't read as 0, while the serial-number
 * parser throws instead.
 */
#include "foundation/common/panelvalues.h"

#include <QStringList>

#include "foundation/quenbyerror.h"

namespace {

int digitAt(const QString& text, int position) {  // position counts from 1
  if (position > text.size()) return 0;
  const QChar c = text[position - 1];
  return c >= u'0' && c <= u'9' ? c.unicode() - '0' : 0;
}

// Accepts either letter case; parsing one character at a time keeps a bad one from spoiling its
// neighbours.
int hexDigitAt(const QString& text, int position) {
  if (position > text.size()) return 0;
  bool ok = false;
  const int value = QString(text[position - 1]).toInt(&ok, 16);
  return ok ? value : 0;
}

}  // namespace

// The mask keeps the shift below 32, as a wider one is undefined: bit 33 tests bit 1.
bool TestBit(uint32_t value, int bit) { return (value >> (static_cast<unsigned>(bit) & 31u)) & 1u; }

void SetFlagBits(uint8_t& value, uint8_t mask) { value |= mask; }

uint16_t Swap16(uint16_t value) { return static_cast<uint16_t>((value << 8) | (value >> 8)); }

uint32_t Swap32(uint32_t value) {
  return (static_cast<uint32_t>(Swap16(static_cast<uint16_t>(value))) << 16) |
         Swap16(static_cast<uint16_t>(value >> 16));
}

// Family 1 and number 2 give "010000002"; odd positions weigh 3 and even ones 1, so the sum is 1 +
// 2 * 3 = 7 and the check digit 3.
QString SerialNumberToStr(uint32_t value) {
  const uint32_t v = Swap32(value);
  const uint32_t family = (v >> 24) & 0x3F;
  const uint32_t number = v & 0xFFFFFF;
  const QString text = QStringLiteral("%1%2")
                           .arg(family, 2, 10, QChar(u'0'))
                           .arg(number, 7, 10, QChar(u'0'));
  int sum = 0;
  for (int position = 1; position <= 9; ++position)
    sum += digitAt(text, position) * (position % 2 == 1 ? 3 : 1);
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
  return text + QString::number((10 - sum % 10) % 10);
}

// For example 0x3A41 holds day 1, year 1990 + 16 * 2 + 10 = 2032 and month 3.
QDate PackedDateToDateTime(uint16_t value) {
  const QDate fallback(1980, 1, 1);
  if (value == 0) return fallback;
  const int day = value & 0x1F;
  const int year = 1990 + 16 * ((value >> 5) & 0x7) + ((value >> 8) & 0xF);
  const int month = (value >> 12) & 0xF;
  if (month < 1 || month > 12 || day == 0) return fallback;
  const QDate date(year, month, day);
  return date.isValid() ? date : fallback;
}

// Position 3 is skipped whatever it holds: "12:34" gives 0x1234, returned as 0x3412.
uint16_t TimeStrToBCD(const QString& text) {
  const int w = digitAt(text, 1) * 4096 + digitAt(text, 2) * 256 + digitAt(text, 4) * 16 +
                digitAt(text, 5);
  return Swap16(static_cast<uint16_t>(w));
}

uint16_t BCDStrToWord(const QString& text) {
  const int w = hexDigitAt(text, 1) * 4096 + hexDigitAt(text, 2) * 256 + hexDigitAt(text, 3) * 16 +
                hexDigitAt(text, 4);
  return Swap16(static_cast<uint16_t>(w));
}

// For example 0xA0 belongs to key 1: the function starts at 17, gains bit 5 (49) and loses bit 4
// through 0x20, which leaves 33.
void DecodeUserKeyAssociation(uint8_t association, int64_t& userKey, int64_t& userKeyFunction) {
  userKey = 0;
  if (association & 0x80) userKey |= 1;
  if (association & 0x40) userKey |= 2;
  userKeyFunction = 17;  // bits 0 and 4
  if (userKey & 1) {
    userKeyFunction |= 1 << 5;
    if (association & 0x20) userKeyFunction &= ~int64_t{1 << 4};
  }
  if (userKey & 2) {
    userKeyFunction |= 1 << 1;
    if (association & 0x10) userKeyFunction &= ~int64_t{1};
  }
}

namespace {

uint32_t decimalPart(const QString& text) {
  // An empty part must fail too, so a serial number of only two characters throws for its missing
  // number.
  bool digits = !text.isEmpty();
  for (const QChar c : text) digits = digits && c >= u'0' && c <= u'9';
  if (!digits) throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return text.toUInt();
}

}  // namespace

uint32_t SerialNumberToKey(const QString& SerialNumber) {
  if (SerialNumber.isEmpty()) return 0;
  const uint32_t family = decimalPart(SerialNumber.mid(0, 2));
  const uint32_t number = decimalPart(SerialNumber.mid(2, 7));
  // Seven digits reach at most 9,999,999, which fits the low 24 bits, so the number can't run into
  // the family.
  return Swap32((family << 24) | number);
}

uint32_t MakeSerialKey(uint8_t HighByte, uint32_t Number) {
  return Swap32((static_cast<uint32_t>(HighByte) << 24) | Number);
}

QString PartnerSerialNumber(const QString& SerialNumber) {
  // The key is swapped so that bit 0 is the number's lowest bit, then swapped back for the text.
  return SerialNumberToStr(Swap32(Swap32(SerialNumberToKey(SerialNumber)) ^ 1u));
}

QString IPAccountBitsToStr(uint8_t Bits) {
  QStringList accounts;
  for (int account = 1; account <= 8; ++account)
    if (Bits & (0x80u >> (account - 1))) accounts.append(QString::number(account));
  return accounts.isEmpty() ? QStringLiteral("None") : accounts.join(u',');
}

uint8_t IPAccountNumberToBit(const QString& Text) {
  bool ok = false;
  const int account = Text.section(u',', 0, 0).toInt(&ok);
  return ok && account >= 1 && account <= 8 ? static_cast<uint8_t>(0x80u >> (account - 1)) : 0;
}

uint8_t StrToIPAccountBits(const QString& Text) {
  if (Text == QLatin1String("None")) return 0;
  uint8_t bits = 0;
  for (const QString& part : Text.split(u',')) bits |= IPAccountNumberToBit(part);
  return bits;
}
