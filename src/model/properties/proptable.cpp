/*
 * Converts property texts to values with range checks, and builds and searches the property table
 * of a class. The constructor puts the class's descriptors after the ancestors', indexes them
 * ignoring case, then fills the exact-spelling table from those indexes, so its steps must keep
 * their order. A search tries the exact table first and falls back to the indexes. Failed
 * conversions throw QuenbyError.
 */
#include "model/properties/proptable.h"

#include <cstring>

#include "documents/xml/xmlelement.h"
#include "foundation/common/textroutines.h"

const EnumType& booleanEnumType() {
  // The order matters: TPropText<bool> takes ordinal 0 for False and 1 for True.
  static const EnumType type("Boolean", "False, True");
  return type;
}

namespace proptext {

void refuse(const QString& text, const QString& typeName) {
  throw QuenbyError(QStringLiteral("'%1' is not a valid %2 value").arg(text, typeName));
}

qint64 toSigned(const QString& text, qint64 min, qint64 max, const char* typeName) {
  // Nearly every stored integer is a plain decimal, which the general conversion reads alike.
  bool ok = false;
  qint64 value = 0;
  if (int plain = 0; XmlElement::Int::plainValue(text, plain)) {
    value = plain;
    ok = true;
  } else {
    value = text.toLongLong(&ok, 10);
  }
  // Both ways of reading meet this check, so "300" for a signed char is refused before fromText
  // could narrow it.
  if (!ok || value < min || value > max) refuse(text, QString::fromLatin1(typeName));
  return value;
}

quint64 toUnsigned(const QString& text, quint64 max, const char* typeName) {
  bool ok = false;
  // A leading minus leaves ok false, so the 0 is refused below and not returned; "-0" is refused
  // too.
  const quint64 value = text.trimmed().startsWith('-') ? 0 : text.toULongLong(&ok, 10);
  if (!ok || value > max) refuse(text, QString::fromLatin1(typeName));
  return value;
}

int toOrdinal(const QString& text, const EnumType& type) {
  const int ordinal = type.ordinalOf(text);
  if (ordinal < 0) refuse(text, type.typeName());
  return ordinal;
}

std::vector<unsigned char> namesGivingBack(const EnumType& type) {
  std::vector<unsigned char> named(static_cast<size_t>(type.count()));
  for (int ordinal = 0; ordinal < type.count(); ++ordinal)
    named[static_cast<size_t>(ordinal)] = type.ordinalOf(type.valueName(ordinal)) == ordinal;
  return named;
}

}  // namespace proptext

TPropTable::TPropTable(const TPropTable& ancestors, std::initializer_list<TPropDesc> own,
                       QuietCopy quietCopy)
    : entries_(ancestors.entries_), names_(ancestors.names_) {
  for (const TPropDesc& desc : own) {
    entries_.push_back(desc);
    names_.append(desc.name);
  }
  for (qsizetype i = 0; i < static_cast<qsizetype>(entries_.size()); ++i) {
    const TPropDesc& desc = entries_[static_cast<size_t>(i)];
    if (!byName_.contains(NoCaseKey{desc.name})) byName_.insert(NoCaseKey{desc.name}, i);
    if (!byRelay_.contains(NoCaseKey{desc.relay})) byRelay_.insert(NoCaseKey{desc.relay}, i);
  }
  // At most half the slots taken, so that a search meets a free slot soon.
  size_t capacity = 8;
  while (capacity < 4 * entries_.size()) capacity *= 2;
  exact_.resize(capacity);
  // The capacity is a power of two, so masking wraps a slot number. Five entries have at most 10
  // spellings and get 32 slots.
  exactMask_ = capacity - 1;
  for (const TPropDesc& desc : entries_) {
    for (const QString& spelling : {desc.name, desc.relay}) {
      if (spelling.isEmpty()) continue;
      // The slot takes this answer, not the loop's own entry, so both routes of find agree when
      // names clash.
      const TPropDesc* found = findIgnoringCase(spelling);
      if (!found) continue;
      size_t slot = exactHash(spelling) & exactMask_;
      while (!exact_[slot].spelling.isEmpty() && exact_[slot].spelling != spelling)
        slot = (slot + 1) & exactMask_;
      if (exact_[slot].spelling.isEmpty()) exact_[slot] = {spelling, found - entries_.data()};
    }
  }
  named_.reserve(entries_.size());
  // These pointers lead into entries_, which must not grow from here on.
  for (const QString& name : std::as_const(names_)) named_.push_back(find(name));
  bool eachNamesItsOwn = true;
  // A property that redeclares an ancestor's name finds the ancestor's entry instead, and the
  // quiet copy is then withheld.
  for (size_t i = 0; i < named_.size(); ++i) eachNamesItsOwn &= named_[i] == &entries_[i];
  if (eachNamesItsOwn) quietCopy_ = quietCopy;
}

size_t TPropTable::exactHash(QStringView spelling) {
  const qsizetype size = spelling.size();
  if (size == 0) return 0;
  size_t hash = static_cast<size_t>(size);
  hash = hash * 131 + spelling[0].unicode();
  // For "Parity" the characters read are P, i and y.
  hash = hash * 131 + spelling[size / 2].unicode();
  hash = hash * 131 + spelling[size - 1].unicode();
  return hash ^ (hash >> 7);
}

const TPropDesc* TPropTable::find(const QString& name) const {
  // An empty spelling marks a free slot, and a default-constructed table has no slots to probe, so
  // both cases skip the loop.
  if (!name.isEmpty() && !exact_.empty()) {
    for (size_t slot = exactHash(name) & exactMask_;; slot = (slot + 1) & exactMask_) {
      const ExactSlot& each = exact_[slot];
      if (each.spelling.isEmpty()) break;
      if (each.spelling.size() == name.size() &&
          std::memcmp(each.spelling.constData(), name.constData(),
                      static_cast<size_t>(name.size()) * sizeof(QChar)) == 0)
        return &entries_[static_cast<size_t>(each.index)];
    }
  }
  return findIgnoringCase(name);
}

const TPropDesc* TPropTable::findIgnoringCase(const QString& name) const {
  const NoCaseKey key{name};
  auto found = byName_.constFind(key);
  if (found == byName_.cend()) {
    // Relayed names come second: if one entry relays as Zone and a later one is published as Zone,
    // the later one is found.
    found = byRelay_.constFind(key);
    if (found == byRelay_.cend()) return nullptr;
  }
  return &entries_[static_cast<size_t>(found.value())];
}
