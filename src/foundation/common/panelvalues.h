#pragma once

// Values as panel records hold them: byte order, serial numbers, packed dates, BCD codes and
// the user-key association byte.

#include <cstdint>

#include <QDate>
#include <QString>

// Bit (bit mod 32) of the value; bit 0 is the least significant.
bool TestBit(uint32_t value, int bit);
void SetFlagBits(uint8_t& value, uint8_t mask);

uint16_t Swap16(uint16_t value);
uint32_t Swap32(uint32_t value);

// A device serial number as read from a record (still in record byte order): two digits of
// family, at least seven digits of number, then a check digit over the first nine digits.
// A number of 10,000,000 or more gives eleven characters.
QString SerialNumberToStr(uint32_t value);

// The date packed as day in bits 0-4, year 1990 + 16 * bits 5-7 + bits 8-11, month in bits
// 12-15; 0 or a date that does not exist gives 1 January 1980.
QDate PackedDateToDateTime(uint16_t value);

// "HH:MM" as the BCD value 0xHHMM, byte-swapped so the hours come first in record order;
// characters that are no digits count 0.
uint16_t TimeStrToBCD(const QString& text);
// Four hexadecimal characters as one 16-bit value, byte-swapped; others count 0.
uint16_t BCDStrToWord(const QString& text);

// Splits the association byte of an older device record into the user keys it belongs to
// (bit 0: key 1, bit 1: key 2) and the user-key function.
void DecodeUserKeyAssociation(uint8_t association, int64_t& userKey, int64_t& userKeyFunction);

// The serial-number key of a record, in record byte order: the first two characters as the
// family in the high byte, characters 3 to 9 as the number in the low 24 bits; the check
// digit is not read. An empty text gives 0; parts that are no decimal numbers throw
// QuenbyError.
uint32_t SerialNumberToKey(const QString& SerialNumber);
// HighByte in the high byte OR-ed with Number, in record byte order.
uint32_t MakeSerialKey(uint8_t HighByte, uint32_t Number);
// The serial number of the other address of a two-address device: the number with bit 0
// inverted, with its own check digit. Throws as SerialNumberToKey.
QString PartnerSerialNumber(const QString& SerialNumber);

// The IP-account membership byte as the account numbers it holds, bit 7 being account 1 and
// bit 0 account 8, joined by "," ("1,3"); "None" when no bit is set.
QString IPAccountBitsToStr(uint8_t Bits);
// The reverse: "None" gives 0; every comma-separated number 1 to 8 sets its bit, anything
// else is ignored.
uint8_t StrToIPAccountBits(const QString& Text);
// The bit of the first account number of the text (up to its first ","): 1 gives 128, 2 gives
// 64 ... 8 gives 1; anything else 0.
uint8_t IPAccountNumberToBit(const QString& Text);
