#pragma once

#include <QByteArray>

// The stored form of a cipher text, for an input of n bytes:
//   a first block of random bytes, enciphered alone; it only seeds the chaining, so two
//     encipherings of one text differ;
//   the n / 16 full input blocks in cipher-block chaining;
//   a final block with the n % 16 remaining bytes, zeros, and the count n % 16 in byte 15.
// Deciphering throws QuenbyError("Invalid file format") for a text shorter than two blocks
// or whose final count does not fit its block. There is no integrity check: a text made
// with another key deciphers into other bytes.
QByteArray CipherStreamCbc(const QByteArray& input, const QByteArray& key, bool encipher);

// Enciphering: CipherStreamCbc, then Base64. Deciphering: Base64, then CipherStreamCbc.
QByteArray CipherStringCbc(const QByteArray& text8, const QByteArray& key, bool encipher);
