#pragma once

// A text used as a hash key compared ignoring letter case, the way sameTextNoCase compares:
// texts equal ignoring case hash alike, so a table keyed this way finds in one step what a
// search comparing the text with every entry would find.

#include <QHash>
#include <QString>
#include <QStringView>

// A hash of the text's characters folded to one letter case, character by character.
size_t hashNoCase(QStringView text, size_t seed = 0) noexcept;

struct NoCaseKey {
  QString text;

  // sameTextNoCase; out of line, so that the enumeration types below the text routines can
  // key their names this way.
  friend bool operator==(const NoCaseKey& a, const NoCaseKey& b);
  friend size_t qHash(const NoCaseKey& key, size_t seed = 0) noexcept {
    return hashNoCase(key.text, seed);
  }
};
