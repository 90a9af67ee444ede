#pragma once

// Typed bindings of stored XML documents.
//
// A binding is a light handle on one element of a shared XmlDocument: it holds no state of
// its own, every getter reads the tree and every setter writes it, and it keeps its document
// alive. An element type is declared once, as a class whose body is a table:
//
//   class TXMLPanelType : public XmlElement {          // an element with three attributes
//    public:
//     using XmlElement::XmlElement;
//     //              name        type   read mode
//     QUENBY_XML_ATTR(Name,       Ansi,  Text)
//     QUENBY_XML_ATTR(StartDate,  Ansi,  Text | DecimalPoint)
//     QUENBY_XML_ATTR(Latched,    Ansi,  Defaulting("No"))
//     QUENBY_XML_ATTR(UserKey,    Ansi,  Defaulting("0") | EmptyWritesDefault)
//     QUENBY_XML_ATTR(Zone1,      Ansi,  Guarded | Zero)
//     QUENBY_XML_ATTR(Counter,    Int,   Value)
//     QUENBY_XML_ATTR(CU_ID,      Int,   ChildText)      // text of the child <CU_ID>
//     QUENBY_XML_CHILD(Contact,   TXMLContactType)       // Get_Contact(), child <Contact>
//   };
//
//   class TXMLSiteType : public XmlElement {           // a collection of <Panel> items
//    public:
//     using XmlElement::XmlElement;
//     QUENBY_XML_ATTR(Name, Ansi, Text)
//     QUENBY_XML_ITEMS(Panel, TXMLPanelType)            // Get_Panel(i), Add, Insert, Count,
//   };                                                  // Delete, Remove, Clear; Items()
//
//   TXMLSiteType LoadSite(const QString& file) { return loadDocument<TXMLSiteType>(file, "Site"); }
//   // a document made from a template text, to be saved as `file`:
//   bindRoot<TXMLSiteType>(XmlDocument::parse(text.toLatin1(), file), "Site");
//
// Elements that share attributes declare them once in a base class deriving from
// XmlElement (with `using Base::Base;` in each derived class); see the project document.
// This is the one way attributes are shared: a derived class's table lists its base's first.
//
// Each QUENBY_XML_ATTR line gives `Get_<name>()` and `Set_<name>(value)` and adds the
// attribute to the class's table: XmlAttributes<Element>() lists name, kind and read mode,
// GetAttribute(element, name) and SetAttribute(element, name, text) read and write one by
// name as text, as its getter and setter do. Value types:
//   Ansi  8-bit text, handed over as a QString holding Latin-1 characters only (a character
//         beyond Latin-1 becomes "?" on reading and on writing);
//   Wide  Unicode text, unchanged (a Latin-1 file stores what it cannot hold as a character
//         reference);
//   Int   32-bit integer, written as decimal digits.
// Read modes (every read first looks the attribute up, and a missing one is added, empty):
//   Text             the stored text, "" when missing; never fails.
//   Value            fails with the conversion error on a missing or empty attribute, and
//                    for Int on a text that is no number.
//   Defaulting("x")  a Value read whose failure writes "x" into the attribute and returns it.
//   Guarded          "" (Int: 0) when missing or empty, otherwise as a Value read.
//   ChildText        a Value read of the text of the child element named like the attribute;
//                    the setter writes that text. A child holding anything but one text
//                    fails with "Element does not contain a single text node".
// Fix-ups, added with "|", change the value read (never the stored text):
//   DecimalPoint  every "," becomes ".";   EvenLength  a "0" in front of an odd length;
//   Zero          an empty value reads "0".
// Setters write the value as given, creating the attribute when missing. One write rule,
// added with "|" to a defaulting read, changes that:
//   EmptyWritesDefault  an empty text is written as the default.
//
// Collections: the items are the child elements with the item tag, in document order, at
// 0-based positions; a position outside the items fails with "List index out of bounds (%d)".
// A child getter returns the first child with that tag, appending an empty one if none.
// Each document kind declares its classes in its own namespace, since tags repeat.

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "documents/xml/namehash.h"
#include "documents/xml/xmldocument.h"

enum class XmlReadMode { Text, Value, Defaulting, Guarded, ChildText };
enum class XmlFixUp : unsigned { DecimalPoint = 1, EvenLength = 2, Zero = 4 };
enum class XmlWriteRule : unsigned { EmptyWritesDefault = 1 };
enum class XmlKind { Ansi, Wide, Int };

// How a getter reads: its mode, its fix-ups and, for a defaulting read, the default; and
// the rules by which its setter writes.
struct XmlRead {
  XmlReadMode mode;
  unsigned fixUps = 0;
  const char* defaultText = nullptr;
  unsigned writeRules = 0;
};

constexpr XmlRead operator|(XmlRead read, XmlFixUp fixUp) {
  read.fixUps |= static_cast<unsigned>(fixUp);
  return read;
}

constexpr XmlRead operator|(XmlRead read, XmlWriteRule rule) {
  read.writeRules |= static_cast<unsigned>(rule);
  return read;
}

// Whether two tree names are the same text. Most names passed over in a search differ from
// the one sought in their first letter, which this tells without a call.
inline bool sameXmlName(const char* a, const char* b) {
  return *a == *b && std::strcmp(a, b) == 0;
}

// One attribute of an element class's table: its name, kind and read mode (with the rules its
// setter writes by).
struct XmlAttrSpec {
  const char* name;
  XmlKind kind;
  XmlRead read;
};

// The attributes of an element class, those of its base classes first, each in declaration
// order; built once per class by XmlAttributes<Element>().
class XmlAttrTable {
 public:
  explicit XmlAttrTable(std::vector<XmlAttrSpec> entries);
  const std::vector<XmlAttrSpec>& entries() const { return entries_; }
  // The attribute of that exact name (attribute names are case-sensitive); nullptr when none.
  const XmlAttrSpec* find(const QString& name) const;

 private:
  std::vector<XmlAttrSpec> entries_;
  // Bridges look attributes up by name on every read and write: the first entry of each name,
  // made on the first look-up (many tables are only walked).
  mutable std::once_flag indexed_;
  mutable QHash<QString, size_t> byName_;
};

// How QUENBY_XML_ATTR lines chain up into a table: each line declares one more overload of
// quenbyAttrChain whose rank is one higher and whose result type links the line's attribute
// to the chain found before it (in a derived class, first the base's chain). Overload
// resolution with the highest rank picks the last link.
inline constexpr int kXmlMaxAttributes = 160;
template <int N>
struct XmlAttrRank : XmlAttrRank<N - 1> {};
template <>
struct XmlAttrRank<0> {};
struct XmlAttrEnd {
  static constexpr int count = 0;
  static void collect(std::vector<XmlAttrSpec>&) {}
};
template <class Prev, XmlAttrSpec (*Spec)()>
struct XmlAttrLink {
  static constexpr int count = Prev::count + 1;
  static_assert(count < kXmlMaxAttributes, "too many attributes for one element class");
  static void collect(std::vector<XmlAttrSpec>& entries) {
    Prev::collect(entries);
    entries.push_back(Spec());
  }
};

class XmlElement {
 public:
  XmlElement() = default;
  XmlElement(XmlDocumentPtr document, pugi::xml_node node)
      : document_(std::move(document)), node_(node) {}

  bool isNull() const { return !node_; }
  // The element itself, for the node operations of the tree. Whoever removes attributes
  // through it must not read or write them through another handle of the element kept
  // from before; whoever moves or removes elements through it does so before the next
  // call of a binding of the document.
  pugi::xml_node node() const {
    hint_ = pugi::xml_attribute();
    hintPlace_ = kUnknownPlace;
    forgetItemHints();
    return node_;
  }
  // The element for reading through the tree alone: nothing kept is forgotten, so nothing
  // may be changed through it.
  pugi::xml_node readNode() const { return node_; }
  // The next attribute read or written is looked for first at `attribute`, one of the
  // element's own found through readNode(): a caller that walked the element already knows
  // where a name stands.
  void startSearchAt(pugi::xml_attribute attribute) const {
    hint_ = attribute;
    hintPlace_ = kUnknownPlace;
  }
  QString tagName() const { return QString::fromUtf8(node_.name()); }
  // The document the element belongs to: its file name and its saving.
  XmlDocument& OwnerDocument() const { return *document_; }
  const XmlDocumentPtr& document() const { return document_; }
  // Nothing but where items were last found is kept, and that is forgotten here; owners
  // call it after changes and before saving.
  void Refresh() const { forgetItemHints(); }

  friend bool operator==(const XmlElement& a, const XmlElement& b) { return a.node_ == b.node_; }

  // Names used in the declaration tables of derived classes.
  struct Ansi {
    using type = QString;
    static constexpr XmlKind kind = XmlKind::Ansi;
    // By value: a getter's text is moved through, not copied.
    static QString fromText(QString text) { return text; }
    static QString toText(const QString& value) { return value; }
  };
  struct Wide : Ansi {
    static constexpr XmlKind kind = XmlKind::Wide;
  };
  struct Int {
    using type = int;
    static constexpr XmlKind kind = XmlKind::Int;
    static int fromText(const QString& text) {
      int value = 0;
      return plainValue(text, value) ? value : text.trimmed().toInt();
    }
    static QString toText(int value) { return QString::number(value); }
    // A plain decimal, an optional "-" and one to nine ASCII digits with nothing around them,
    // as most stored integers are: read here without the general conversion, which gives it
    // the same value. False for any other text.
    static bool plainValue(QStringView text, int& value) {
      return plainDigits(text.utf16(), text.size(), value);
    }
    // The same of a Latin-1 text as the tree holds it, read without making a QString of it.
    static bool plainValue(std::string_view text, int& value) {
      return plainDigits(reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<qsizetype>(text.size()), value);
    }

   private:
    template <class Char>
    static bool plainDigits(const Char* text, qsizetype size, int& value) {
      const qsizetype sign = size > 0 && text[0] == '-' ? 1 : 0;
      const qsizetype digits = size - sign;
      if (digits < 1 || digits > 9) return false;
      int magnitude = 0;
      for (qsizetype i = sign; i < size; ++i) {
        const Char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
      }
      value = sign ? -magnitude : magnitude;
      return true;
    }
  };
  static constexpr XmlRead Text{XmlReadMode::Text};
  static constexpr XmlRead Value{XmlReadMode::Value};
  static constexpr XmlRead Guarded{XmlReadMode::Guarded};
  static constexpr XmlRead ChildText{XmlReadMode::ChildText};
  static constexpr XmlRead Defaulting(const char* defaultText) {
    return {XmlReadMode::Defaulting, 0, defaultText};
  }
  static constexpr XmlFixUp DecimalPoint = XmlFixUp::DecimalPoint;
  static constexpr XmlFixUp EvenLength = XmlFixUp::EvenLength;
  static constexpr XmlFixUp Zero = XmlFixUp::Zero;
  static constexpr XmlWriteRule EmptyWritesDefault = XmlWriteRule::EmptyWritesDefault;

  // Reading and writing an attribute of the element's table as text, by its read mode and
  // write rules (see GetAttribute and SetAttribute).
  QString readAttribute(const XmlAttrSpec& spec) const {
    return readAttribute(spec.name, spec.kind, spec.read);
  }
  void writeAttribute(const XmlAttrSpec& spec, const QString& text) const {
    writeAttribute(spec.name, spec.kind, spec.read, text);
  }

  // The start of every attribute chain.
  static XmlAttrEnd quenbyAttrChain(XmlAttrRank<0>);

 protected:
  // The value read by `how`, as text; for Int it is known to convert.
  QString readAttribute(const char* name, XmlKind kind, XmlRead how) const;
  void writeAttribute(const char* name, XmlKind kind, XmlRead how, const QString& text) const;

  template <class Child>
  Child child(const char* tag) const {
    return Child(document_, childNode(tag));
  }
  pugi::xml_node childNode(const char* tag) const;
  // The attribute, appended empty when missing.
  pugi::xml_attribute findAttribute(const char* name) const;

 public:
  // The attribute found by the same search, null when the element lacks it: nothing is
  // appended or written (the element is only read).
  pugi::xml_attribute existingAttribute(const char* name) const;

 protected:

  int countItems(const char* tag) const;
  pugi::xml_node itemNode(const char* tag, int index) const;
  pugi::xml_node addItem(const char* tag) const;
  pugi::xml_node insertItem(const char* tag, int index) const;
  void deleteItem(const char* tag, int index) const;
  int removeItem(const char* tag, pugi::xml_node item) const;
  // Removes the item without counting its position (nothing when it is no child).
  void dropItem(pugi::xml_node item) const;
  void clearItems(const char* tag) const;

 private:
  template <class Item>
  friend class XmlItemList;

  void forgetItemHints() const {
    if (document_) document_->forgetItemHints();
  }
  void noteChange() const {
    if (document_) document_->noteChange();
  }
  void forgetItemHintsForRemoval(pugi::xml_node item) const {
    if (document_) document_->forgetItemHintsForRemoval(node_, item);
  }
  // The attribute appended, the element being known to lack it.
  pugi::xml_attribute appendAttribute(const char* name) const;
  // The search of findAttribute without the append: null when the element lacks the name.
  pugi::xml_attribute searchAttribute(const char* name) const;
  // The search's hint moves just behind `found`, the attribute of `name`, which stands at
  // `place` (kUnknownPlace when that is not known); a known place is kept for the tag.
  void foundAt(const char* name, const pugi::xml_attribute& found, std::uint32_t place) const;
  // The hash of the element's tag, made once for the handle.
  std::uint32_t tagHash() const {
    if (tagHash_ == 0) tagHash_ = xmlname::hash(node_.name());
    return tagHash_;
  }
  void noteWritten(const char* name) const {
    if (document_) document_->noteWritten(node_, name);
  }

  XmlDocumentPtr document_;
  // A binding is a handle: a const handle still reads and changes the tree it points at.
  mutable pugi::xml_node node_;
  // Where the search for the next attribute starts: attributes are mostly read and written
  // in the order they are stored, so a search from just behind the last one found is short.
  // Only ever an attribute of node_, which bindings never remove.
  mutable pugi::xml_attribute hint_;
  // The place of hint_ among the element's attributes (from 0), when known: a name whose
  // place the elements of the tag keep is then reached by counting steps from here or from
  // the first attribute, whichever is nearer, without comparing the names on the way.
  static constexpr std::uint32_t kUnknownPlace = 0xFFFFFFFFu;
  mutable std::uint32_t hintPlace_ = kUnknownPlace;
  mutable std::uint32_t tagHash_ = 0;  // 0 until made
};

#define QUENBY_XML_ATTR(Name, Type, Read)                                             \
  Type::type Get_##Name() const {                                                     \
    return Type::fromText(readAttribute(#Name, Type::kind, Read));                    \
  }                                                                                   \
  void Set_##Name(const Type::type& value) const {                                    \
    writeAttribute(#Name, Type::kind, Read, Type::toText(value));                     \
  }                                                                                   \
  static XmlAttrSpec quenbyAttr_##Name() { return {#Name, Type::kind, Read}; }        \
  static XmlAttrLink<decltype(quenbyAttrChain(XmlAttrRank<kXmlMaxAttributes>{})),     \
                     &quenbyAttr_##Name>                                              \
      quenbyAttrChain(                                                                \
          XmlAttrRank<decltype(quenbyAttrChain(XmlAttrRank<kXmlMaxAttributes>{}))::count + 1>);

#define QUENBY_XML_CHILD(Tag, Class) \
  Class Get_##Tag() const { return child<Class>(#Tag); }

// The items with one tag under an element, at 0-based positions: the one collection of every
// document. A light handle like the element it is taken from.
template <class Item>
class XmlItemList {
 public:
  XmlItemList(const XmlElement& parent, const char* tag) : parent_(parent), tag_(tag) {}

  Item Get(int index) const { return Item(parent_.document(), parent_.itemNode(tag_, index)); }
  Item Add() const { return Item(parent_.document(), parent_.addItem(tag_)); }
  Item Insert(int index) const {
    return Item(parent_.document(), parent_.insertItem(tag_, index));
  }
  int Count() const { return parent_.countItems(tag_); }
  void Delete(int index) const { parent_.deleteItem(tag_, index); }
  // The position the item had, -1 when it is none of the items.
  int Remove(const Item& item) const { return parent_.removeItem(tag_, item.readNode()); }
  // Removes the item of this node without counting its position.
  void Drop(pugi::xml_node item) const { parent_.dropItem(item); }
  void Clear() const { parent_.clearItems(tag_); }

 private:
  const XmlElement& parent_;
  const char* tag_;
};

// The collection of the element's items with this tag, under the names the documents use.
#define QUENBY_XML_ITEMS(Tag, Class)                                                    \
  XmlItemList<Class> Items() const { return XmlItemList<Class>(*this, #Tag); }          \
  Class Get_##Tag(int index) const { return Items().Get(index); }                       \
  Class Add() const { return Items().Add(); }                                           \
  Class Insert(int index) const { return Items().Insert(index); }                       \
  int Count() const { return Items().Count(); }                                         \
  void Delete(int index) const { Items().Delete(index); }                               \
  int Remove(const Class& item) const { return Items().Remove(item); }                  \
  void Clear() const { Items().Clear(); }

// The attribute table of an element class.
template <class Element>
const XmlAttrTable& XmlAttributes() {
  static const XmlAttrTable table = [] {
    std::vector<XmlAttrSpec> entries;
    decltype(Element::quenbyAttrChain(XmlAttrRank<kXmlMaxAttributes>{}))::collect(entries);
    return XmlAttrTable(std::move(entries));
  }();
  return table;
}

// The attribute `name` of the element's table read as text, as its getter reads it; raises
// QuenbyError for a name the table does not hold.
QString attributeByName(const XmlElement& element, const XmlAttrTable& table,
                        const QString& name);
void setAttributeByName(const XmlElement& element, const XmlAttrTable& table,
                        const QString& name, const QString& text);
template <class Element>
QString GetAttribute(const Element& element, const QString& name) {
  return attributeByName(element, XmlAttributes<Element>(), name);
}
// Writes the text as the attribute's setter does.
template <class Element>
void SetAttribute(const Element& element, const QString& name, const QString& text) {
  setAttributeByName(element, XmlAttributes<Element>(), name, text);
}

// The root element of `document` bound as `Root`. A document without a root element gets
// one with `tag`; a root of another tag fails with a text naming the file and both tags.
pugi::xml_node rootNode(XmlDocument& document, const char* tag);

template <class Root>
Root bindRoot(const XmlDocumentPtr& document, const char* tag) {
  return Root(document, rootNode(*document, tag));
}

// The open function of a document kind: parse the file, then bind its root.
template <class Root>
Root loadDocument(const QString& fileName, const char* tag) {
  return bindRoot<Root>(XmlDocument::load(fileName), tag);
}
