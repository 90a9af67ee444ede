#pragma once

// The session's texts in the user's language.

#include <QString>
#include <initializer_list>

#include "wire/commtext.h"

inline QString sessionText(const char* english) { return sysText(english); }

// The text in the user's language with its "%d" filled in.
inline QString sessionText(const char* english, int number) {
  QString text = sysText(english);
  const qsizetype at = text.indexOf(QStringLiteral("%d"));
  if (at >= 0) text.replace(at, 2, QString::number(number));
  return text;
}

// The text in the user's language with each "%d" filled in turn.
inline QString sessionText(const char* english, std::initializer_list<int> numbers) {
  QString text = sysText(english);
  qsizetype from = 0;
  for (const int number : numbers) {
    const qsizetype at = text.indexOf(QStringLiteral("%d"), from);
    if (at < 0) break;
    const QString digits = QString::number(number);
    text.replace(at, 2, digits);
    from = at + digits.size();
  }
  return text;
}
