#pragma once

// A text used as a hash key compared ignoring letter case, the way sameTextNoCase compares:
// texts equal ignoring case hash alike, so a table keyed this way finds in one step what a
// search comparing the text with every entry would find.

#include <QHash>
#include <QString>
#include <QStringView>
#include <utility>

// A hash of the text's characters folded to one letter case, character by character, mixed
// with the seed: foldedHashNoCase's hash mixed by seededHashNoCase.
size_t hashNoCase(QStringView text, size_t seed = 0) noexcept;
// The same without the seed; worked out once, it serves every seed.
size_t foldedHashNoCase(QStringView text) noexcept;
// Mixes a folded hash with a table's seed, so that the seed decides which keys share a bucket.
inline size_t seededHashNoCase(size_t folded, size_t seed) noexcept {
  // The finishing mix of MurmurHash3: every bit of the result depends on every bit of both.
  size_t h = folded ^ seed;
  h ^= h >> 33;
  h *= static_cast<size_t>(0xff51afd7ed558ccdULL);
  h ^= h >> 33;
  h *= static_cast<size_t>(0xc4ceb9fe1a85ec53ULL);
  h ^= h >> 33;
  return h;
}

class NoCaseKey {
 public:
  // The folded hash is worked out here, once: a key kept in a table is not hashed again when
  // the table grows, and a key made once may be put into many tables.
  explicit NoCaseKey(QString text = QString())
      : text_(std::move(text)), folded_(foldedHashNoCase(text_)) {}

  const QString& text() const { return text_; }

  // Keys of different hashes differ; others are compared by sameTextNoCase, out of line, so
  // that the enumeration types below the text routines can key their names this way.
  friend bool operator==(const NoCaseKey& a, const NoCaseKey& b);
  friend size_t qHash(const NoCaseKey& key, size_t seed = 0) noexcept {
    return seededHashNoCase(key.folded_, seed);
  }

 private:
  QString text_;
  size_t folded_;
};
