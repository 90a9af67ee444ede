#include "model/panels/base/panelbridge.h"

#include <QHash>
#include <QStringList>
#include <cstring>
#include <vector>

#include "foundation/cipher/stringcipher.h"
#include "foundation/common/panelvalues.h"
#include "foundation/quenbyerror.h"

struct TBridgeTable::Index {
  // The first entry of each key.
  QHash<QString, const TBridgeKey*> byKey;
  // Each entry's attribute name, in the order of the entries: every read and write of a
  // property names its attribute, and a loop map reads thousands.
  std::vector<QString> attributes;
};

TBridgeTable::~TBridgeTable() { delete index_.load(); }

const TBridgeTable::Index& TBridgeTable::index() const {
  if (const Index* made = index_.load(std::memory_order_acquire)) return *made;
  std::call_once(indexed_, [this] {
    auto* made = new Index;
    made->byKey.reserve(static_cast<qsizetype>(keys_.size()));
    made->attributes.reserve(keys_.size());
    for (const TBridgeKey& entry : keys_) {
      const QString key = QString::fromLatin1(entry.key);
      if (!made->byKey.contains(key)) made->byKey.insert(key, &entry);
      made->attributes.push_back(QString::fromLatin1(entry.attribute));
    }
    index_.store(made, std::memory_order_release);
  });
  return *index_.load(std::memory_order_acquire);
}

const TBridgeKey* TBridgeTable::Find(const QString& key) const {
  return index().byKey.value(key, nullptr);
}

const QString& TBridgeTable::attributeOf(const TBridgeKey& entry) const {
  return index().attributes[static_cast<size_t>(&entry - keys_.data())];
}

bool TBridgeTable::Read(const XmlElement& element, const XmlAttrTable& attributes,
                        const QString& key, QString& text) const {
  const TBridgeKey* entry = Find(key);
  if (!entry) return false;
  if (entry->conversion == TBridgeConversion::Fixed) {
    text = QLatin1String(entry->fixed);
    return true;
  }
  text = BridgeReadText(
      *entry, attributeByName(element, attributes, attributeOf(*entry)));
  return true;
}

bool TBridgeTable::Write(const XmlElement& element, const XmlAttrTable& attributes,
                         const QString& key, const QString& text) const {
  const TBridgeKey* entry = Find(key);
  bool handled = entry != nullptr;
  if (entry && entry->write != TBridgeWrite::Store) {
    handled = entry->write == TBridgeWrite::Accept;
  } else if (entry) {
    const QString& attribute = attributeOf(*entry);
    const QString stored =
        entry->conversion == TBridgeConversion::Octet
            ? SetAddressOctet(entry->octet, attributeByName(element, attributes, attribute), text)
            : BridgeStoredText(*entry, text);
    setAttributeByName(element, attributes, attribute, stored);
  }
  return handled;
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
      return QLatin1String(entry.prefix) + stored;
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
