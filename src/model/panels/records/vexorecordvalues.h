#pragma once

// Values as the addressable panel's fixed records hold them: dial digits, account IDs, times,
// the banner, byte-pool texts, and the checks every record builder and reader shares.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "foundation/enumtype.h"

namespace vexorecord {

// A phone or call-back number as 10 bytes of dial digits: characters 2k+1 and 2k+2 go into
// byte k, the first of the pair in the low nibble. Digits are themselves, "*" C, "#" D, ","
// E; every other character and every place past the text's end is F. Characters after the
// twentieth are not stored.
QByteArray StrToDialBytes(const QString& text);
// The reverse, low nibble first: 0-9 and C, D, E give characters, A, B and F nothing.
QString DialBytesToStr(const QByteArray& bytes);

// A reporting account's ID read as a hexadecimal number; FFFF when it is not one (or does not
// fit 16 bits).
uint16_t AccountIdToWord(const QString& text);
// An IP account's ID read as a hexadecimal number. Raises QuenbyError when it is not one, so
// that no record is built from it.
uint32_t IPAccountIdToValue(const QString& text);

// Two record bytes as the "HH:MM" text they were written from; bytes that are no BCD show
// their hexadecimal letters in capitals.
QString BCDBytesToTimeStr(uint8_t hours, uint8_t minutes);

// Refuses a byte-pool text that is not hexadecimal digit pairs: QuenbyError naming it. The
// records leave their byte pools zero; the text is only checked, so that a damaged document is
// not sent.
void CheckBytePool(const QString& text);

// Bytes as two capital hexadecimal digits each.
QString BytesToHexText(const QByteArray& bytes);

// The panel's database version as a whole number; QuenbyError when the text is not one.
int RequireWholeNumber(const QString& text);
// The same, 0 when the text is not a whole number.
int WholeNumberOrZero(const QString& text);

// The value of an enumeration whose ordinal a record holds; none when the number is not one.
template <typename E>
std::optional<E> RecordEnum(int64_t ordinal) {
  if (ordinal < 0 || ordinal >= enumType<E>().count()) return std::nullopt;
  return static_cast<E>(ordinal);
}

// Hands `set` the value of an enumeration whose ordinal a record holds; a number that is none
// of its values leaves the setting as it was.
template <typename E, typename Setter>
void SetRecordEnum(int64_t ordinal, Setter set) {
  if (const std::optional<E> value = RecordEnum<E>(ordinal)) set(*value);
}

}  // namespace vexorecord
