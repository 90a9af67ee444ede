#include "model/properties/proptable.h"

#include "foundation/common/textroutines.h"

const EnumType& booleanEnumType() {
  static const EnumType type("Boolean", "False, True");
  return type;
}

namespace proptext {

void refuse(const QString& text, const QString& typeName) {
  throw QuenbyError(QStringLiteral("'%1' is not a valid %2 value").arg(text, typeName));
}

qint64 toSigned(const QString& text, qint64 min, qint64 max, const char* typeName) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  if (!ok || value < min || value > max) refuse(text, QString::fromLatin1(typeName));
  return value;
}

quint64 toUnsigned(const QString& text, quint64 max, const char* typeName) {
  bool ok = false;
  const quint64 value = text.trimmed().startsWith('-') ? 0 : text.toULongLong(&ok, 10);
  if (!ok || value > max) refuse(text, QString::fromLatin1(typeName));
  return value;
}

int toOrdinal(const QString& text, const EnumType& type) {
  const int ordinal = type.ordinalOf(text);
  if (ordinal < 0) refuse(text, type.typeName());
  return ordinal;
}

}  // namespace proptext

TPropTable::TPropTable(const TPropTable& ancestors, std::initializer_list<TPropDesc> own)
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
  for (const TPropDesc& desc : entries_) {
    for (const QString& spelling : {desc.name, desc.relay}) {
      if (spelling.isEmpty() || exact_.contains(spelling)) continue;
      if (const TPropDesc* found = findIgnoringCase(spelling))
        exact_.insert(spelling, found - entries_.data());
    }
  }
}

const TPropDesc* TPropTable::find(const QString& name) const {
  const auto known = exact_.constFind(name);
  if (known != exact_.cend()) return &entries_[static_cast<size_t>(known.value())];
  return findIgnoringCase(name);
}

const TPropDesc* TPropTable::findIgnoringCase(const QString& name) const {
  const NoCaseKey key{name};
  auto found = byName_.constFind(key);
  if (found == byName_.cend()) {
    found = byRelay_.constFind(key);
    if (found == byRelay_.cend()) return nullptr;
  }
  return &entries_[static_cast<size_t>(found.value())];
}
