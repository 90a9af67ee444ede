#include "model/properties/proptextlist.h"

#include <algorithm>

const TPropTextList::Text* TPropTextList::find(const QString& key) const {
  const auto found = first_.constFind(NoCaseKey{key});
  return found == first_.cend() ? nullptr : &entries_[found.value()];
}

void TPropTextList::put(const QString& key, const QString& text, bool translate) {
  put(NoCaseKey{key}, text, translate);
}

void TPropTextList::put(const NoCaseKey& key, const QString& text, bool translate) {
  // One look-up finds the key or makes its slot: the catalogue puts thousands of texts at start.
  const qsizetype before = first_.size();
  qsizetype& first = first_[key];
  if (first_.size() == before) {
    entries_[first] = {key.text(), text, translate};
    return;
  }
  first = entries_.size();
  entries_.append({key.text(), text, translate});
}

void TPropTextList::putAll(const std::vector<Prepared>& texts) {
  // Room for every text at once: the table is not rebuilt at each doubling on the way. The
  // list still grows by doubling, so that many small blocks do not copy it for each.
  const qsizetype needed = entries_.size() + static_cast<qsizetype>(texts.size());
  first_.reserve(needed);
  if (entries_.capacity() < needed) entries_.reserve(std::max(needed, 2 * entries_.size()));
  for (const Prepared& each : texts) put(each.key, each.text, each.translate);
}

void TPropTextList::append(const Text& entry) {
  index(entry.key, entries_.size());
  entries_.append(entry);
}

void TPropTextList::overlay(const TPropTextList& from, bool putFurther) {
  const qsizetype shared = std::min(size(), from.size());
  for (qsizetype i = 0; i < shared; ++i) entries_[i] = from.entries_[i];
  if (shared > 0) reindex();
  for (qsizetype i = shared; i < from.size(); ++i) {
    const Text& entry = from.entries_[i];
    if (putFurther)
      put(entry.key, entry.text, entry.translate);
    else
      append(entry);
  }
}

void TPropTextList::reindex() {
  first_.clear();
  first_.reserve(entries_.size());
  for (qsizetype i = 0; i < entries_.size(); ++i) index(entries_[i].key, i);
}

void TPropTextList::index(const QString& key, qsizetype position) {
  const qsizetype before = first_.size();
  qsizetype& first = first_[NoCaseKey{key}];
  if (first_.size() != before) first = position;
}
