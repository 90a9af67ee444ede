#pragma once

// The bridge between a group of property objects and the attributes of a panel document.
//
// A property object keeps no value of its own: each read asks the panel for the stored text
// and each write hands the new text to the panel at once. The panel finds the key in the
// group's fixed table (keys compared exactly, letter case included), converts the text as the
// table says and reads or writes the one attribute the key stands for. A key the table does
// not hold reads as "" and writes nothing (false). Repeated items are addressed by their
// number from 1: item n is position n - 1 of its collection.
//
//   constexpr TBridgeKey kContactKeys[] = {
//       {"Contact_Name", "Name"},
//       {"Comment", "Comment", TBridgeConversion::Comment},
//       {"Passcode", "AccessCode", TBridgeConversion::Cipher},
//       {"Reset_Inhibit", "ResetInhibit", TBridgeConversion::Prefix, "ss"},
//   };
//   const TBridgeTable kContact(kContactKeys);
//   kContact.Read(contactElement, XmlAttributes<TXMLContactType>(), name, text);

#include <QString>
#include <atomic>
#include <mutex>
#include <span>

#include "documents/xml/xmlelement.h"
#include "model/properties/storedvalues.h"

enum class TBridgeConversion {
  Plain,       // the text as it is
  Prefix,      // enumeration value names stored without their type prefix: the prefix's length
               // of characters is dropped on write (whatever they are) and the prefix put back
               // in front on read
  Cipher,      // passwords and access codes: stored enciphered (Base64), read deciphered
  Comment,     // free text read with every line break as carriage return and line feed
  Octet,       // octet `octet` (1 to 4) of a dotted address ("10.1.2.3"); a write replaces that
               // octet alone
  IPAccounts,  // the IP-account membership byte stored as a decimal number, handed over as
               // the list of accounts it holds ("1,3", "None"); a stored text that is no
               // number fails the read
  Fixed,       // no attribute behind the key: a read gives `fixed`, a write stores nothing
};

// What a write of a key does besides converting.
enum class TBridgeWrite {
  Store,   // stores the attribute: true
  Refuse,  // read-only key: nothing stored, false
  Accept,  // accepted and dropped: nothing stored, true
};

struct TBridgeKey {
  const char* key;        // the property name the object relays
  const char* attribute;  // the attribute of the group's element
  TBridgeConversion conversion = TBridgeConversion::Plain;
  const char* prefix = "";
  int octet = 0;
  const char* fixed = "";
  TBridgeWrite write = TBridgeWrite::Store;
};

class TBridgeTable {
 public:
  explicit constexpr TBridgeTable(std::span<const TBridgeKey> keys) : keys_(keys) {}
  ~TBridgeTable();
  TBridgeTable(const TBridgeTable&) = delete;
  TBridgeTable& operator=(const TBridgeTable&) = delete;

  std::span<const TBridgeKey> Keys() const { return keys_; }

  // The entry of exactly that key; nullptr when the table does not hold it.
  const TBridgeKey* Find(const QString& key) const;
  // The same for a key looked up once (the check of stored values asks each name of a class
  // once): a table not indexed yet is looked through rather than indexed.
  const TBridgeKey* FindOnce(const QString& key) const;

  // The stored text of the key's attribute, converted for the property object; false (and
  // `text` untouched) for a key the table does not hold. A read the attribute's binding
  // refuses raises its error.
  bool Read(const XmlElement& element, const XmlAttrTable& attributes, const QString& key,
            QString& text) const;
  // Stores the converted text in the key's attribute; false, with the document unchanged, for
  // a key the table does not hold. A write changes one attribute and moves no element, so
  // where the document last found its items stays right.
  bool Write(const XmlElement& element, const XmlAttrTable& attributes, const QString& key,
             const QString& text) const;

  // The same for an entry of this table that Find gave: a caller that looks the key up
  // anyway (to pick its table or a rule of its own) does not look it up twice.
  QString ReadEntry(const XmlElement& element, const XmlAttrTable& attributes,
                    const TBridgeKey& entry) const;

  bool WriteEntry(const XmlElement& element, const XmlAttrTable& attributes,
                  const TBridgeKey& entry, const QString& text) const;

  // How a read through one of this table's entries takes its text from an element of that
  // attribute table, for the check of stored values: the attribute's stored text, the entry's
  // prefix in front, where the read takes it as it stands and changes nothing (a plain or
  // prefixed key whose attribute the element class reads without a fix-up, a conversion or a
  // default written in place of a text that is there); the fixed text of a key without an
  // attribute; nothing for any other read.
  TStoredValueAttribute StoredAttribute(const TBridgeKey& entry,
                                        const XmlAttrTable& attributes) const;

  // The same for an element class's own attribute table.
  template <class Element>
  bool WriteEntry(const Element& element, const TBridgeKey& entry, const QString& text) const {
    return WriteEntry(element, XmlAttributes<Element>(), entry, text);
  }
  template <class Element>
  QString ReadEntry(const Element& element, const TBridgeKey& entry) const {
    return ReadEntry(element, XmlAttributes<Element>(), entry);
  }
  template <class Element>
  bool Read(const Element& element, const QString& key, QString& text) const {
    return Read(element, XmlAttributes<Element>(), key, text);
  }
  // The text alone: "" for a key the table does not hold.
  template <class Element>
  QString ReadText(const Element& element, const QString& key) const {
    QString text;
    Read(element, XmlAttributes<Element>(), key, text);
    return text;
  }
  template <class Element>
  bool Write(const Element& element, const QString& key, const QString& text) const {
    return Write(element, XmlAttributes<Element>(), key, text);
  }

 private:
  struct Index;
  const Index& index() const;
  // The attribute name of one of this table's entries.
  const QString& attributeOf(const TBridgeKey& entry) const;

  std::span<const TBridgeKey> keys_;
  // Every read and write of a property finds its key: the keys by name, made on the first
  // look-up (the tables are constants made before any code runs).
  mutable std::once_flag indexed_;
  // Owned; once made, found without the once-guard.
  mutable std::atomic<const Index*> index_{nullptr};
};

// The text as stored and as read back under each conversion.
QString BridgeStoredText(const TBridgeKey& entry, const QString& text);
QString BridgeReadText(const TBridgeKey& entry, const QString& stored);

// Octet n (1 to 4) of a dotted address, and the address with octet n replaced. An address
// short of fields is read and written as if padded with "0" fields ("" as "0.0.0.0", "10.1.2"
// as "10.1.2.0"), so that every octet keeps its own field; text beyond the third dot belongs
// to octet 4.
QString GetAddressOctet(int n, const QString& address);
QString SetAddressOctet(int n, const QString& address, const QString& octet);

// The collection position of item `number` (from 1).
inline int BridgeItem(int number) { return number - 1; }
