#pragma once

// The session's texts in the user's language.

#include <QString>

#include "foundation/translation/resstrings.h"

inline QString sessionText(const char* english) {
  return TranslateString(QString::fromUtf8(english));
}

// The text in the user's language with its "%d" filled in.
inline QString sessionText(const char* english, int number) {
  QString text = sessionText(english);
  const qsizetype at = text.indexOf(QStringLiteral("%d"));
  if (at >= 0) text.replace(at, 2, QString::number(number));
  return text;
}
