#pragma once

// The texts of one metadata list of a property object (its captions, its value texts), in
// the order they were added, each under a key compared ignoring case. Finding a key takes one
// step however long the list grows: the catalogue gives a device's model and property lists
// thousands of value texts, each added with a look-up for the same key first.
//
// The list may hold a key twice (an entry appended or replaced at a position as it stands);
// a look-up then answers the first, as a search from the front would.

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

#include "foundation/common/nocasekey.h"

class TPropTextList {
 public:
  struct Text {
    QString key;
    QString text;
    bool translate = false;
    bool operator==(const Text&) const = default;
  };
  using const_iterator = QList<Text>::const_iterator;
  // A text made to be put into many lists alike, its key hashed once.
  struct Prepared {
    NoCaseKey key;
    QString text;
    bool translate = false;
  };

  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  const_iterator begin() const { return entries_.cbegin(); }
  const_iterator end() const { return entries_.cend(); }
  const Text& operator[](qsizetype i) const { return entries_[i]; }

  // Whether the two lists are copies of one list that neither has changed since: then they
  // hold the same entries. (Lists that became alike apart may answer false.)
  // The same entries in the same order (the index of keys follows from them).
  bool operator==(const TPropTextList& other) const { return entries_ == other.entries_; }
  bool sharesEntriesWith(const TPropTextList& other) const {
    return entries_.constData() == other.entries_.constData();
  }

  // The first entry of the key, compared ignoring case; nullptr when none.
  const Text* find(const QString& key) const;
  // Replaces the first entry of the key, which takes the new spelling, or appends one.
  void put(const QString& key, const QString& text, bool translate);
  void put(const NoCaseKey& key, const QString& text, bool translate);
  // Puts each text in turn, as put does, with room made for all of them at once.
  void putAll(const std::vector<Prepared>& texts);
  // Appends an entry, even one whose key the list holds already.
  void append(const Text& entry);
  // Takes `from`'s entries at the positions both lists have, then `from`'s further entries
  // either put (replacing an entry of the same key) or appended.
  void overlay(const TPropTextList& from, bool putFurther);
  // Removes every entry for which `remove(entry)` holds.
  template <class Pred>
  void removeIf(Pred remove) {
    if (entries_.removeIf(remove) > 0) reindex();
  }

 private:
  void reindex();
  // Notes the key's position unless an earlier entry holds the key.
  void index(const QString& key, qsizetype position);

  QList<Text> entries_;
  QHash<NoCaseKey, qsizetype> first_;  // the position of each key's first entry
};
