#pragma once

// The session's texts in the user's language.

#include <QString>

#include "comm/commtext.h"

inline QString sessionText(const char* english) { return sysText(english); }

// The text in the user's language with its "%d" filled in.
inline QString sessionText(const char* english, int number) {
  QString text = sysText(english);
  const qsizetype at = text.indexOf(QStringLiteral("%d"));
  if (at >= 0) text.replace(at, 2, QString::number(number));
  return text;
}
