#pragma once

// The session's texts in the user's language.

#include <QString>
#include <QStringList>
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

// The text in the user's language with each place marked `marker` filled in turn.
inline QString sessionTextFilled(const char* english, const QString& marker,
                                 const QStringList& fillers) {
  QString text = sysText(english);
  qsizetype from = 0;
  for (const QString& filler : fillers) {
    const qsizetype at = text.indexOf(marker, from);
    if (at < 0) break;
    text.replace(at, marker.size(), filler);
    from = at + filler.size();
  }
  return text;
}

// The text in the user's language with each "%d" filled in turn.
inline QString sessionText(const char* english, std::initializer_list<int> numbers) {
  QStringList digits;
  for (const int number : numbers) digits << QString::number(number);
  return sessionTextFilled(english, QStringLiteral("%d"), digits);
}

// The text in the user's language with each "%s" filled in turn.
inline QString sessionText(const char* english, std::initializer_list<QString> texts) {
  return sessionTextFilled(english, QStringLiteral("%s"), QStringList(texts));
}
