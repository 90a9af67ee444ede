#include "model/panels/base/panelbridge.h"

#include <QStringBuilder>
#include <QStringList>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/cipher/stringcipher.h"
#include "foundation/common/panelvalues.h"
#include "foundation/quenbyerror.h"

struct TBridgeTable::Index {
  // The first entry of each key, by a hash of the key's text (open addressing, at most half
  // full): every read of a property finds its key, a device's often in two tables, and this
  // hash costs less than the general one of a string.
  std::vector<const TBridgeKey*> byKey;
  std::uint32_t mask = 0;
  // Each entry's key, compared with the key looked up.
  std::vector<QString> keys;
  // Each entry's attribute name, in the order of the entries: every read and write of a
  // property names its attribute, and a loop map reads thousands.
  std::vector<QString> attributes;
  // Each entry's place in an element class's attribute table, for the first few tables the
  // keys are read through (a group's keys are read through one or two): a read then goes from
  // the key straight to the attribute's binding without hashing its name again. A slot is
  // filled under the lock and published by its table's address. A place is taken only while
  // the table still holds the entry's name there, so a table made and freed at a reused
  // address reads no other attribute; any doubt is settled by the look-up by name, which also
  // raises the error of a name the table lacks.
  static constexpr std::uint32_t kByName = UINT32_MAX;
  struct Resolved {
    std::atomic<const XmlAttrTable*> table{nullptr};
    std::vector<std::uint32_t> places;
  };
  static constexpr size_t kResolvedTables = 4;
  mutable std::array<Resolved, kResolvedTables> resolved;
  mutable std::mutex resolving;

  // The entries' places in `table`; nullptr once every slot holds another table.
  const std::vector<std::uint32_t>* placesIn(const XmlAttrTable& table,
                                             std::span<const TBridgeKey> keys) const;
  // The attribute of entry `at` in `table`; nullptr when it is to be looked up by name.
  const XmlAttrSpec* specOf(size_t at, const XmlAttrTable& table,
                            std::span<const TBridgeKey> keys) const {
    const std::vector<std::uint32_t>* places = placesIn(table, keys);
    if (!places) return nullptr;
    const std::uint32_t place = (*places)[at];
    const std::vector<XmlAttrSpec>& entries = table.entries();
    if (place >= entries.size() || !sameXmlName(entries[place].name, keys[at].attribute))
      return nullptr;
    return &entries[place];
  }
};

namespace {

// The length and five characters spread over the key: the keys of one table differ in one of
// these nearly always, and a key that shares them with another costs one more comparison.
std::uint32_t bridgeKeyHash(QStringView key) {
  const auto n = static_cast<std::uint32_t>(key.size());
  if (n == 0) return 0;
  const char16_t* c = key.utf16();
  std::uint32_t hash = n;
  for (const std::uint32_t at : {0u, n / 4, n / 2, n - 1 - n / 4, n - 1})
    hash = hash * 31u + c[at];
  hash *= 0x9E3779B1u;
  return hash ^ (hash >> 16);
}

// The attribute read through its binding where the place is known, else by its name (looked
// up only then).
QString readBound(const XmlElement& element, const XmlAttrTable& attributes,
                  const XmlAttrSpec* spec, const QString& attribute) {
  return spec ? element.readAttribute(*spec) : attributeByName(element, attributes, attribute);
}

}  // namespace

const std::vector<std::uint32_t>* TBridgeTable::Index::placesIn(
    const XmlAttrTable& table, std::span<const TBridgeKey> keys) const {
  for (const Resolved& slot : resolved) {
    const XmlAttrTable* held = slot.table.load(std::memory_order_acquire);
    if (held == &table) return &slot.places;
    if (!held) break;
  }
  const std::lock_guard lock(resolving);
  for (Resolved& slot : resolved) {
    const XmlAttrTable* held = slot.table.load(std::memory_order_relaxed);
    if (held == &table) return &slot.places;
    if (held) continue;
    slot.places.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      const XmlAttrSpec* spec =
          keys[i].conversion == TBridgeConversion::Fixed ? nullptr : table.find(attributes[i]);
      slot.places.push_back(spec ? static_cast<std::uint32_t>(spec - table.entries().data())
                                 : kByName);
    }
    slot.table.store(&table, std::memory_order_release);
    return &slot.places;
  }
  return nullptr;
}

TBridgeTable::~TBridgeTable() { delete index_.load(); }

const TBridgeTable::Index& TBridgeTable::index() const {
  if (const Index* made = index_.load(std::memory_order_acquire)) return *made;
  std::call_once(indexed_, [this] {
    auto* made = new Index;
    size_t places = 2;
    while (places < 2 * keys_.size()) places *= 2;
    made->byKey.assign(places, nullptr);
    made->mask = static_cast<std::uint32_t>(places - 1);
    made->keys.reserve(keys_.size());
    made->attributes.reserve(keys_.size());
    for (const TBridgeKey& entry : keys_) {
      made->keys.push_back(QString::fromLatin1(entry.key));
      made->attributes.push_back(QString::fromLatin1(entry.attribute));
      const QString& key = made->keys.back();
      for (std::uint32_t i = bridgeKeyHash(key) & made->mask;; i = (i + 1) & made->mask) {
        const TBridgeKey*& slot = made->byKey[i];
        if (!slot) {
          slot = &entry;
          break;
        }
        if (made->keys[static_cast<size_t>(slot - keys_.data())] == key) break;  // not the first
      }
    }
    index_.store(made, std::memory_order_release);
  });
  return *index_.load(std::memory_order_acquire);
}

const TBridgeKey* TBridgeTable::Find(const QString& key) const {
  const Index& made = index();
  for (std::uint32_t i = bridgeKeyHash(key) & made.mask;; i = (i + 1) & made.mask) {
    const TBridgeKey* entry = made.byKey[i];
    if (!entry) return nullptr;
    const QString& held = made.keys[static_cast<size_t>(entry - keys_.data())];
    if (held.size() == key.size() &&
        std::memcmp(held.constData(), key.constData(),
                    static_cast<size_t>(key.size()) * sizeof(QChar)) == 0)
      return entry;
  }
}

const TBridgeKey* TBridgeTable::FindOnce(const QString& key) const {
  if (index_.load(std::memory_order_acquire)) return Find(key);
  for (const TBridgeKey& entry : keys_)
    if (key == QLatin1StringView(entry.key)) return &entry;
  return nullptr;
}

const QString& TBridgeTable::attributeOf(const TBridgeKey& entry) const {
  return index().attributes[static_cast<size_t>(&entry - keys_.data())];
}

bool TBridgeTable::Read(const XmlElement& element, const XmlAttrTable& attributes,
                        const QString& key, QString& text) const {
  const TBridgeKey* entry = Find(key);
  if (!entry) return false;
  text = ReadEntry(element, attributes, *entry);
  return true;
}

QString TBridgeTable::ReadEntry(const XmlElement& element, const XmlAttrTable& attributes,
                                const TBridgeKey& entry) const {
  if (entry.conversion == TBridgeConversion::Fixed) return QLatin1String(entry.fixed);
  const XmlAttrSpec* spec =
      index().specOf(static_cast<size_t>(&entry - keys_.data()), attributes, keys_);
  return BridgeReadText(entry, readBound(element, attributes, spec, attributeOf(entry)));
}

bool TBridgeTable::Write(const XmlElement& element, const XmlAttrTable& attributes,
                         const QString& key, const QString& text) const {
  const TBridgeKey* entry = Find(key);
  return entry && WriteEntry(element, attributes, *entry, text);
}

bool TBridgeTable::WriteEntry(const XmlElement& element, const XmlAttrTable& attributes,
                              const TBridgeKey& entry, const QString& text) const {
  if (entry.write != TBridgeWrite::Store) return entry.write == TBridgeWrite::Accept;
  const QString& attribute = attributeOf(entry);
  const XmlAttrSpec* spec =
      index().specOf(static_cast<size_t>(&entry - keys_.data()), attributes, keys_);
  const QString stored =
      entry.conversion == TBridgeConversion::Octet
          ? SetAddressOctet(entry.octet, readBound(element, attributes, spec, attribute), text)
          : BridgeStoredText(entry, text);
  if (spec)
    element.writeAttribute(*spec, stored);
  else
    setAttributeByName(element, attributes, attribute, stored);
  return true;
}

namespace {

// Octet n of a stored dotted address, as the read of an octet key gives it.
template <int N>
QString storedOctet(const char* stored) {
  return GetAddressOctet(N, QString::fromUtf8(stored));
}
constexpr QString (*kStoredOctets[])(const char*) = {storedOctet<1>, storedOctet<2>,
                                                     storedOctet<3>, storedOctet<4>};

}  // namespace

TStoredValueAttribute TBridgeTable::StoredAttribute(const TBridgeKey& entry,
                                                    const XmlAttrTable& attributes) const {
  if (entry.conversion == TBridgeConversion::Fixed) return {.fixed = entry.fixed};
  const bool octet = entry.conversion == TBridgeConversion::Octet && entry.octet >= 1 &&
                     entry.octet <= 4;
  if (entry.conversion != TBridgeConversion::Plain &&
      entry.conversion != TBridgeConversion::Prefix && !octet)
    return {};
  // The first of that name, as a look-up by name finds it; looked for once for each class.
  const XmlAttrSpec* spec = nullptr;
  for (const XmlAttrSpec& each : attributes.entries())
    if (sameXmlName(each.name, entry.attribute)) {
      spec = &each;
      break;
    }
  if (!spec || spec->read.fixUps != 0) return {};
  switch (spec->read.mode) {
    case XmlReadMode::Text:
    case XmlReadMode::Value:
    case XmlReadMode::Guarded:
      break;
    case XmlReadMode::Defaulting:
      // A number's default is written in place of any text that is no number.
      if (spec->kind == XmlKind::Int) return {};
      break;
    case XmlReadMode::ChildText:
      return {};
  }
  if (octet) return {.name = entry.attribute, .derived = kStoredOctets[entry.octet - 1]};
  return {entry.attribute, entry.conversion == TBridgeConversion::Prefix ? entry.prefix : ""};
}

QString BridgeStoredText(const TBridgeKey& entry, const QString& text) {
  switch (entry.conversion) {
    case TBridgeConversion::Prefix:
      return text.mid(static_cast<qsizetype>(std::strlen(entry.prefix)));
    case TBridgeConversion::Cipher:
      return EncryptString(text);
    case TBridgeConversion::IPAccounts:
      return QString::number(StrToIPAccountBits(text));
    case TBridgeConversion::Plain:
    case TBridgeConversion::Comment:
    case TBridgeConversion::Octet:
    case TBridgeConversion::Fixed:
      break;
  }
  return text;
}

QString BridgeReadText(const TBridgeKey& entry, const QString& stored) {
  switch (entry.conversion) {
    case TBridgeConversion::Prefix:
      // Made in one piece: every enumeration a device shows is read this way.
      return QLatin1String(entry.prefix) % stored;
    case TBridgeConversion::Cipher:
      return DecryptString(stored);
    case TBridgeConversion::Comment: {
      // A line feed becomes CR LF; one already preceded by its carriage return stays, so a
      // comment read and written back does not gain a carriage return each time.
      QString text;
      text.reserve(stored.size() + 16);
      for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'\n' && (i == 0 || stored[i - 1] != u'\r')) text += u'\r';
        text += stored[i];
      }
      return text;
    }
    case TBridgeConversion::Octet:
      return GetAddressOctet(entry.octet, stored);
    case TBridgeConversion::IPAccounts: {
      bool number = false;
      const int bits = stored.trimmed().toInt(&number);
      if (!number)
        throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(stored));
      return IPAccountBitsToStr(static_cast<uint8_t>(bits));
    }
    case TBridgeConversion::Fixed:
      return QLatin1String(entry.fixed);
    case TBridgeConversion::Plain:
      break;
  }
  return stored;
}

namespace {

// The four fields of a dotted address, missing ones as "0"; what follows the third dot is the
// fourth field whole.
QStringList addressFields(const QString& address) {
  QStringList fields = address.split(u'.');
  if (address.isEmpty()) fields.clear();
  while (fields.size() < 4) fields.append(QStringLiteral("0"));
  if (fields.size() > 4) fields = fields.mid(0, 3) << QStringList(fields.mid(3)).join(u'.');
  return fields;
}

}  // namespace

QString GetAddressOctet(int n, const QString& address) {
  if (n < 1 || n > 4) return {};
  return addressFields(address).at(n - 1);
}

QString SetAddressOctet(int n, const QString& address, const QString& octet) {
  if (n < 1 || n > 4) return address;
  QStringList fields = addressFields(address);
  fields[n - 1] = octet;
  return fields.join(u'.');
}
