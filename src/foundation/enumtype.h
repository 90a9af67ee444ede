#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/common/nocasekey.h"

// Run-time description of an enumeration: its type name and the names of its values by
// ordinal. The value names are the texts stored in documents: written exactly as declared,
// matched ignoring letter case when read.
class EnumType {
 public:
  // `declaration` is the enumerator list as written in the source ("No, Yes" or
  // "A = 0, B, C = 5"); gaps between explicit values get empty names.
  EnumType(const char* typeName, const char* declaration);

  const QString& typeName() const { return typeName_; }
  // Number of ordinals, highest ordinal + 1.
  int count() const { return static_cast<int>(names_.size()); }
  // Name of an ordinal; empty for an ordinal out of range or in a gap.
  QString valueName(int ordinal) const;
  // Ordinal of a value name compared ignoring letter case; -1 when no value has that name.
  int ordinalOf(const QString& name) const;
  // All value names in ordinal order (gaps as empty texts).
  const QStringList& names() const { return names_; }

 private:
  QString typeName_;
  QStringList names_;
  // Each name, ignoring letter case, to its first ordinal: documents are read value by value,
  // hundreds of thousands of them when a large panel opens.
  QHash<NoCaseKey, int> ordinals_;
};

// Declares `enum class Name : int { values }` together with its EnumType, reached through
// `enumTypeOf(Name{})` (found by argument-dependent look-up) or `enumType<Name>()`.
#define QUENBY_ENUM(Name, ...)                                  \
  enum class Name : int { __VA_ARGS__ };                        \
  inline const EnumType& enumTypeOf(Name) {                     \
    static const EnumType type(#Name, #__VA_ARGS__);            \
    return type;                                                \
  }

template <typename E>
const EnumType& enumType() {
  return enumTypeOf(E{});
}

// Stored name of a value.
template <typename E>
QString enumToStr(E value) {
  return enumType<E>().valueName(static_cast<int>(value));
}

// Value of a stored name (letter case ignored); `ok` tells whether the name was known, and
// `fallback` is returned when it was not.
template <typename E>
E strToEnum(const QString& name, E fallback, bool* ok = nullptr) {
  const int ordinal = enumType<E>().ordinalOf(name);
  if (ok) *ok = ordinal >= 0;
  return ordinal >= 0 ? static_cast<E>(ordinal) : fallback;
}
