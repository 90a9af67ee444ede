#pragma once

// Small helpers the panel links share: their texts through the translation, and the packing
// of digit texts (passwords, passcodes, account numbers) into bytes.

#include <QByteArray>
#include <QString>

#include "foundation/translation/resstrings.h"

// A text of the links in the user's language.
inline QString sysText(const char* english) {
  return TranslateString(QString::fromUtf8(english));
}

// One byte per complete pair of characters: the first in the low nibble, the second in the
// high nibble, each read as a hexadecimal digit (anything else as 0); an odd last character
// is not packed.
QByteArray PackDigitPairs(const QString& text);
