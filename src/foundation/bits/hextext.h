#pragma once

#include <QString>

// Conversions between binary text ("0"/"1" digits) and hexadecimal text.

// Binary text to upper-case hexadecimal text, grouped in fours from the right end; throws
// QuenbyError "Not a binary" for any character other than "0" or "1". "" gives "".
QString BinToHex(const QString& bin);

// Each hexadecimal digit (either letter case) becomes its four binary digits; a character
// that is no hexadecimal digit contributes nothing.
QString HexToBin(const QString& hex);

// Removes leading "0" characters as long as more than one character remains.
QString StripLeadingZeros(const QString& text);
