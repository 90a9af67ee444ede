#pragma once

#include <QByteArray>

// Base64 of the stored cipher texts: the standard alphabet with "=" padding and no line
// breaks. The decoder is tolerant: it accepts every character from "+" to "z", reading one
// that is not in the alphabet as the value 127, and throws QuenbyError("Invalid Base64
// Character") only for a character outside that range.
QByteArray Base64Encode(const QByteArray& input);
QByteArray Base64Decode(const QByteArray& input);
