#include "model/panels/base/panelbridge.h"

#include <cstring>

#include "foundation/cipher/stringcipher.h"

const TBridgeKey* TBridgeTable::Find(const QString& key) const {
  for (const TBridgeKey& entry : keys_)
    if (key == QLatin1String(entry.key)) return &entry;
  return nullptr;
}

bool TBridgeTable::Read(const XmlElement& element, const XmlAttrTable& attributes,
                        const QString& key, QString& text) const {
  const TBridgeKey* entry = Find(key);
  if (!entry) return false;
  text = BridgeReadText(*entry, attributeByName(element, attributes,
                                                QString::fromLatin1(entry->attribute)));
  return true;
}

bool TBridgeTable::Write(const XmlElement& element, const XmlAttrTable& attributes,
                         const QString& key, const QString& text) const {
  const TBridgeKey* entry = Find(key);
  if (!entry) return false;
  setAttributeByName(element, attributes, QString::fromLatin1(entry->attribute),
                     BridgeStoredText(*entry, text));
  element.Refresh();
  return true;
}

QString BridgeStoredText(const TBridgeKey& entry, const QString& text) {
  switch (entry.conversion) {
    case TBridgeConversion::Prefix:
      return text.mid(static_cast<qsizetype>(std::strlen(entry.prefix)));
    case TBridgeConversion::Cipher:
      return EncryptString(text);
    case TBridgeConversion::Plain:
    case TBridgeConversion::Comment:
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
    case TBridgeConversion::Plain:
      break;
  }
  return stored;
}
