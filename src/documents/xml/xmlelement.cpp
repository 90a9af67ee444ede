#include "documents/xml/xmlelement.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "documents/xml/byteblocks.h"
#include "documents/xml/namehash.h"
#include "foundation/quenbyerror.h"

namespace {

const char* typeName(XmlKind kind) {
  switch (kind) {
    case XmlKind::Ansi: return "String";
    case XmlKind::Wide: return "UnicodeString";
    case XmlKind::Int: return "Integer";
  }
  return "";
}

[[noreturn]] void conversionError(const char* found, XmlKind wanted) {
  throw QuenbyError(QString("Could not convert variant of type (%1) into type (%2)")
                        .arg(QString::fromLatin1(found), QString::fromLatin1(typeName(wanted))));
}

[[noreturn]] void listError(int index) {
  throw QuenbyError(QString("List index out of bounds (%1)").arg(index));
}

// The character U+0080 to U+00FF whose two UTF-8 bytes start at `p`, or -1 when they are
// no such character. `left` is how many bytes there are from `p`.
inline int latin1Pair(const unsigned char* p, size_t left) {
  if ((p[0] != 0xC2 && p[0] != 0xC3) || left < 2 || (p[1] & 0xC0) != 0x80) return -1;
  return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
}

// The tree's UTF-8 text as a QString. Most values are short and hold no character beyond
// U+00FF: those are widened here in one pass, plain ASCII sixteen or eight bytes at a time,
// straight into the string's one block of memory, at a fraction of the cost of the general
// decoder's set-up, and `narrow` is set. Any other text goes to the general decoder.
QString fromTreeText(const char* text, bool& narrow) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t size = std::strlen(text);
  narrow = false;
  if (size == 0) return QString::fromUtf8(text);
  // Room for as many units as there are bytes: a character read here takes one byte or two
  // and is one unit. The length is set once the text is converted (the block always has room
  // for the terminating null); a text handed to the general decoder frees the block.
  QString::DataPointer block(QTypedArrayData<char16_t>::allocate(static_cast<qsizetype>(size)));
  if (!block.data()) throw std::bad_alloc();
  char16_t* const start = block.data();
  char16_t* out = start;
  size_t i = 0;
  // Blocks of bytes, each widened and stored whole, then kept up to its first byte beyond
  // ASCII. Nothing is written past the room: what is written stays behind what is read, and
  // a block is read only while that many bytes are left.
  while (size - i >= byteblocks::kBlock / 2) {
    const size_t block = size - i >= byteblocks::kBlock ? byteblocks::kBlock : byteblocks::kBlock / 2;
    const unsigned high = block == byteblocks::kBlock ? byteblocks::widenBlock(bytes + i, out)
                                                      : byteblocks::widenHalfBlock(bytes + i, out);
    if (high == 0) {
      i += block;
      out += block;
      continue;
    }
    const unsigned ascii = byteblocks::firstOf(high);
    i += ascii;
    out += ascii;
    const int c = latin1Pair(bytes + i, size - i);
    if (c < 0) return QString::fromUtf8(text, static_cast<qsizetype>(size));
    *out++ = static_cast<char16_t>(c);
    i += 2;
  }
  while (i < size) {
    if (bytes[i] < 0x80) {
      *out++ = bytes[i++];
      continue;
    }
    const int c = latin1Pair(bytes + i, size - i);
    if (c < 0) return QString::fromUtf8(text, static_cast<qsizetype>(size));
    *out++ = static_cast<char16_t>(c);
    i += 2;
  }
  block.size = out - start;
  *out = u'\0';
  narrow = true;
  return QString(std::move(block));
}

// An 8-bit text holds Latin-1 characters only; the others become "?".
QString toCodePage(QString text) {
  for (const QChar c : std::as_const(text))
    if (c.unicode() > 0xFF) return QString::fromLatin1(text.toLatin1());
  return text;
}

// Whether the tree's text `stored` is `text`, told for a text of ASCII characters alone (the
// same bytes in the tree); false for any other text.
bool holdsAsciiText(const char* stored, const QString& text) {
  const qsizetype size = text.size();
  const QChar* units = text.constData();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i].unicode();
    if (unit == 0 || unit >= 0x80 || static_cast<unsigned char>(stored[i]) != unit) return false;
  }
  return stored[size] == '\0';
}

// Whether `text` is a value of `kind`: not empty and, for integers, a number.
bool convertible(const QString& text, XmlKind kind) {
  if (text.isEmpty()) return false;
  if (kind != XmlKind::Int) return true;
  int plain = 0;
  if (XmlElement::Int::plainValue(text, plain)) return true;
  bool ok = false;
  text.trimmed().toInt(&ok, 10);
  return ok;
}

// The conversion error of a value read, unless `text` is a value.
void checkValue(const QString& text, XmlKind kind) {
  if (!convertible(text, kind)) conversionError(text.isEmpty() ? "Null" : "String", kind);
}

// The one text node an element used as a value holds; null when it holds nothing, and a
// failure when it holds anything else.
pugi::xml_node singleTextNode(pugi::xml_node element) {
  const pugi::xml_node first = element.first_child();
  if (!first) return {};
  if (first.next_sibling() ||
      (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
    throw QuenbyError("Element does not contain a single text node");
  return first;
}

void applyFixUps(QString& value, unsigned fixUps) {
  if (fixUps & static_cast<unsigned>(XmlFixUp::DecimalPoint)) value.replace(',', '.');
  if ((fixUps & static_cast<unsigned>(XmlFixUp::EvenLength)) && value.size() % 2 != 0)
    value.prepend('0');
  if ((fixUps & static_cast<unsigned>(XmlFixUp::Zero)) && value.isEmpty()) value = "0";
}

}  // namespace

QString XmlElement::readAttribute(const char* name, XmlKind kind, XmlRead how) const {
  // Every read here is on the path of every getter, so the value is built once and moved.
  pugi::xml_attribute attribute;
  QString value;
  bool narrow = false;  // no character beyond Latin-1, so none for an 8-bit text to replace
  if (how.mode == XmlReadMode::ChildText) {
    value = fromTreeText(singleTextNode(childNode(name)).value(), narrow);
  } else {
    attribute = findAttribute(name);
    value = fromTreeText(attribute.value(), narrow);
  }

  switch (how.mode) {
    case XmlReadMode::Text:
      break;
    case XmlReadMode::Value:
    case XmlReadMode::ChildText:
      checkValue(value, kind);
      break;
    case XmlReadMode::Guarded:
      if (!value.isEmpty()) checkValue(value, kind);
      break;
    case XmlReadMode::Defaulting:
      if (!convertible(value, kind)) {
        value = QString::fromUtf8(how.defaultText);
        narrow = false;
        attribute.set_value(how.defaultText);
        noteChange();
        noteWritten(name);
      }
      break;
  }
  if (how.fixUps != 0) {
    applyFixUps(value, how.fixUps);
    narrow = false;
  }
  if (kind == XmlKind::Ansi && !narrow) value = toCodePage(std::move(value));
  return value;
}

void XmlElement::writeAttribute(const char* name, XmlKind kind, XmlRead how,
                                const QString& text) const {
  noteChange();
  if ((how.writeRules & static_cast<unsigned>(XmlWriteRule::EmptyWritesDefault)) &&
      text.isEmpty() && how.defaultText) {
    findAttribute(name).set_value(how.defaultText);
    noteWritten(name);
    return;
  }
  const QString written = kind == XmlKind::Ansi ? toCodePage(text) : text;
  if (how.mode == XmlReadMode::ChildText) {
    pugi::xml_node element = childNode(name);
    pugi::xml_node textNode = singleTextNode(element);
    if (!textNode) textNode = element.append_child(pugi::node_pcdata);
    textNode.set_value(written.toUtf8().constData());
    return;
  }
  pugi::xml_attribute attribute = findAttribute(name);
  // Many writes store the text the attribute holds already (a panel that opens applies its
  // catalogue's role to every device): such a text is left in place rather than made again.
  // The change is noted all the same.
  if (!holdsAsciiText(attribute.value(), written))
    attribute.set_value(written.toUtf8().constData());
  noteWritten(name);
}

namespace {

// Where a name stood when it was last found at a known place: elements of one tag hold their
// names in one order, so the next element of the tag, or the same element read again, most
// often holds it at the same place, reached by steps that compare no names. A place is a
// guess, kept by the address of the name (the bindings pass literals) and the tag, and taken
// only when the name found there is the one asked for: an element whose names come in
// another order, or that lacks the name, is searched as before. Each thread keeps its own.
struct NamePlace {
  const char* name;
  std::uint32_t tag;
  std::uint32_t place;
};
constexpr size_t kNamePlaces = 256;  // a power of two
thread_local std::array<NamePlace, kNamePlaces> namePlaces{};

NamePlace& namePlaceSlot(const char* name, std::uint32_t tag) {
  const auto address = reinterpret_cast<std::uintptr_t>(name) ^ tag;
  return namePlaces[static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> 56) &
                    (kNamePlaces - 1)];
}

}  // namespace

void XmlElement::foundAt(const char* name, const pugi::xml_attribute& found,
                         std::uint32_t place) const {
  hint_ = found.next_attribute();
  hintPlace_ = place == kUnknownPlace || !hint_ ? kUnknownPlace : place + 1;
  if (place == kUnknownPlace) return;
  const std::uint32_t tag = tagHash();
  namePlaceSlot(name, tag) = {name, tag, place};
}

pugi::xml_attribute XmlElement::findAttribute(const char* name) const {
  // The attribute read next is most often the one after the last (the hint), else one whose
  // place the elements of the tag keep (reached by counting steps), else one a few places
  // before or after the last. An element just appended and being filled in would pass over
  // every name it holds at each new one; its names are kept by the document, which tells a
  // name it lacks at once. An element of many names read out of their order is searched far
  // each time: once those searches have cost what an index of its names costs, the document
  // keeps one.
  if (sameXmlName(hint_.name(), name)) {  // a null hint's name is empty
    const pugi::xml_attribute found = hint_;
    foundAt(name, found, hintPlace_);
    return found;
  }
  if (document_) {
    if (const pugi::xml_attribute found = document_->freshAttribute(node_, name)) {
      foundAt(name, found, kUnknownPlace);
      return found;
    }
    if (const XmlDocument::IndexedAttribute indexed = document_->indexedAttribute(node_, name);
        indexed.indexed) {
      if (indexed.attribute) {
        foundAt(name, indexed.attribute, kUnknownPlace);
        return indexed.attribute;
      }
      return appendAttribute(name);
    }
  }
  if (const pugi::xml_attribute found = searchAttribute(name)) return found;
  return appendAttribute(name);
}

pugi::xml_attribute XmlElement::existingAttribute(const char* name) const {
  if (sameXmlName(hint_.name(), name)) {
    const pugi::xml_attribute found = hint_;
    foundAt(name, found, hintPlace_);
    return found;
  }
  if (document_) {
    // A fresh element's names are not looked up here: that look-up appends a missing one.
    if (const XmlDocument::IndexedAttribute indexed = document_->indexedAttribute(node_, name);
        indexed.indexed) {
      if (indexed.attribute) foundAt(name, indexed.attribute, kUnknownPlace);
      return indexed.attribute;
    }
  }
  return searchAttribute(name);
}

pugi::xml_attribute XmlElement::searchAttribute(const char* name) const {
  // First where the elements of the tag hold the name, counted from the hint or from the first
  // attribute, whichever is nearer (past either end the steps stay on the null attribute,
  // whose name is empty).
  const std::uint32_t tag = tagHash();
  if (const NamePlace& kept = namePlaceSlot(name, tag); kept.name == name && kept.tag == tag) {
    const std::uint32_t place = kept.place;
    pugi::xml_attribute at;
    std::uint32_t steps = place;
    const bool fromHint = hint_ && hintPlace_ != kUnknownPlace &&
                          (place >= hintPlace_ ? place - hintPlace_ : hintPlace_ - place) < place;
    if (fromHint) steps = place >= hintPlace_ ? place - hintPlace_ : hintPlace_ - place;
    // A name far from where the steps would start is often the element's last, as one that a
    // write added to an element lacking it is: that one is looked at first, one record away,
    // rather than every record up to it. An element holds each name once, so the last
    // holding the name is the one; its place is not known without the steps.
    constexpr std::uint32_t kFewSteps = 8;
    if (steps > kFewSteps) {
      const pugi::xml_attribute last = node_.last_attribute();
      if (sameXmlName(last.name(), name)) {
        foundAt(name, last, kUnknownPlace);
        return last;
      }
    }
    if (fromHint) {
      at = hint_;
      if (place >= hintPlace_) {
        steps = place - hintPlace_;
        for (std::uint32_t step = 0; step < steps; ++step) at = at.next_attribute();
      } else {
        steps = hintPlace_ - place;
        for (std::uint32_t step = 0; step < steps; ++step) at = at.previous_attribute();
      }
    } else {
      at = node_.first_attribute();
      for (std::uint32_t step = 0; step < place; ++step) at = at.next_attribute();
    }
    if (sameXmlName(at.name(), name)) {
      if (document_) document_->noteSearch(node_, steps);
      foundAt(name, at, place);
      return at;
    }
  }
  // A hint given from outside (startSearchAt) is placed here, by the steps back to the first
  // attribute, so that the places found from it are kept: a handle kept for an element, as a
  // device keeps its own, is searched again and again.
  if (hint_ && hintPlace_ == kUnknownPlace) {
    std::uint32_t place = 0;
    for (pugi::xml_attribute at = hint_.previous_attribute(); at; at = at.previous_attribute())
      ++place;
    hintPlace_ = place;
  }
  // A name is never empty, and the empty name is that of no attribute, past either end: the
  // names alone tell where the walk stands, with one call of the tree per step. An element
  // holds each name once (a document with a duplicate is refused), so the order of the search
  // decides nothing but its length.
  pugi::xml_attribute ahead = hint_ ? hint_.next_attribute() : node_.first_attribute();
  pugi::xml_attribute behind = hint_ ? hint_.previous_attribute() : pugi::xml_attribute();
  const char* aheadName = ahead.name();
  const char* behindName = hint_ ? behind.name() : "";
  // Places ahead count from the hint's next (or the first attribute), behind from its previous.
  const std::uint32_t aheadFrom = hint_ ? hintPlace_ + 1 : 0;
  const std::uint32_t behindFrom = hint_ ? hintPlace_ - 1 : 0;
  std::uint32_t aheadSteps = 0;
  std::uint32_t behindSteps = 0;
  const auto found = [&](const pugi::xml_attribute& attribute, std::uint32_t place) {
    if (document_) document_->noteSearch(node_, aheadSteps + behindSteps);
    foundAt(name, attribute, place);
    return attribute;
  };
  while (*aheadName || *behindName) {
    if (*aheadName) {
      if (sameXmlName(aheadName, name)) return found(ahead, aheadFrom + aheadSteps);
      ahead = ahead.next_attribute();
      aheadName = ahead.name();
      ++aheadSteps;
    }
    if (*behindName) {
      if (sameXmlName(behindName, name)) return found(behind, behindFrom - behindSteps);
      behind = behind.previous_attribute();
      behindName = behind.name();
      ++behindSteps;
    }
  }
  if (document_) document_->noteSearch(node_, aheadSteps + behindSteps);
  return {};
}

pugi::xml_attribute XmlElement::appendAttribute(const char* name) const {
  hint_ = pugi::xml_attribute();
  hintPlace_ = kUnknownPlace;
  const pugi::xml_attribute added = node_.append_attribute(name);
  if (document_) document_->noteAttributeAppended(node_, added);
  noteWritten(name);
  return added;
}

pugi::xml_node XmlElement::childNode(const char* tag) const {
  if (const pugi::xml_node found = node_.child(tag)) return found;
  const pugi::xml_node added = node_.append_child(tag);
  if (document_) {
    document_->noteChildAppended(node_, added);
    document_->noteFreshElement(added);
  }
  return added;
}

int XmlElement::countItems(const char* tag) const {
  if (!node_) return 0;
  XmlDocument::ItemHint& hint = document_->itemHint(node_, tag);
  if (hint.count >= 0) return hint.count;
  int count = 0;
  for (pugi::xml_node item = node_.child(tag); item; item = item.next_sibling(tag)) ++count;
  hint.count = count;
  return count;
}

pugi::xml_node XmlElement::itemNode(const char* tag, int index) const {
  if (index < 0 || !node_) listError(index);
  // Walk from the item found last in this collection when that is nearer than the first.
  XmlDocument::ItemHint& hint = document_->itemHint(node_, tag);
  pugi::xml_node item;
  if (hint.item && index >= hint.index) {
    item = hint.item;
    for (int position = hint.index; item && position < index; ++position)
      item = item.next_sibling(tag);
  } else if (hint.item && hint.index - index < index) {
    item = hint.item;
    for (int position = hint.index; position > index; --position)
      item = item.previous_sibling(tag);
  } else {
    item = node_.child(tag);
    for (int position = 0; item && position < index; ++position) item = item.next_sibling(tag);
  }
  if (!item) listError(index);
  hint.index = index;
  hint.item = item;
  return item;
}

pugi::xml_node XmlElement::addItem(const char* tag) const {
  if (!node_) return {};
  // Appending moves no item, so a hint stays right; only its count grows.
  if (XmlDocument::ItemHint* hint = document_->findItemHint(node_, tag); hint && hint->count >= 0)
    ++hint->count;
  noteChange();
  const pugi::xml_node added = node_.append_child(tag);
  document_->noteFreshElement(added);
  document_->noteAppended(node_, added);
  return added;
}

pugi::xml_node XmlElement::insertItem(const char* tag, int index) const {
  const int count = countItems(tag);
  if (index < 0 || index > count) listError(index);
  pugi::xml_node item;
  if (index < count)
    item = node_.insert_child_before(tag, itemNode(tag, index));
  else if (count > 0)
    item = node_.insert_child_after(tag, itemNode(tag, count - 1));
  else
    item = node_.append_child(tag);
  forgetItemHints();
  document_->noteFreshElement(item);
  return item;
}

void XmlElement::deleteItem(const char* tag, int index) const {
  const pugi::xml_node item = itemNode(tag, index);
  forgetItemHintsForRemoval(item);
  node_.remove_child(item);
}

int XmlElement::removeItem(const char* tag, pugi::xml_node item) const {
  int position = 0;
  for (pugi::xml_node each = node_.child(tag); each; each = each.next_sibling(tag), ++position) {
    if (each == item) {
      forgetItemHintsForRemoval(each);
      node_.remove_child(each);
      return position;
    }
  }
  return -1;
}

void XmlElement::dropItem(pugi::xml_node item) const {
  if (item.parent() != node_) return;
  forgetItemHintsForRemoval(item);
  node_.remove_child(item);
}

void XmlElement::clearItems(const char* tag) const {
  while (const pugi::xml_node item = node_.child(tag)) node_.remove_child(item);
  forgetItemHints();
}

XmlAttrTable::XmlAttrTable(std::vector<XmlAttrSpec> entries) : entries_(std::move(entries)) {}

const XmlAttrSpec* XmlAttrTable::find(const QString& name) const {
  std::call_once(indexed_, [this] {
    for (size_t i = 0; i < entries_.size(); ++i) {
      const QString spelled = QString::fromUtf8(entries_[i].name);
      if (!byName_.contains(spelled)) byName_.insert(spelled, i);
    }
  });
  const auto found = byName_.constFind(name);
  return found == byName_.cend() ? nullptr : &entries_[found.value()];
}

namespace {
const XmlAttrSpec& specOf(const XmlElement& element, const XmlAttrTable& table,
                          const QString& name) {
  const XmlAttrSpec* spec = table.find(name);
  if (!spec) {
    throw QuenbyError(
        QString("Element %1 has no attribute '%2'").arg(element.tagName(), name));
  }
  return *spec;
}
}  // namespace

QString attributeByName(const XmlElement& element, const XmlAttrTable& table,
                        const QString& name) {
  return element.readAttribute(specOf(element, table, name));
}

void setAttributeByName(const XmlElement& element, const XmlAttrTable& table,
                        const QString& name, const QString& text) {
  element.writeAttribute(specOf(element, table, name), text);
}

pugi::xml_node rootNode(XmlDocument& document, const char* tag) {
  // Found without dom()'s forgetting: the root is only read here.
  const pugi::xml_node root = std::as_const(document).dom().document_element();
  if (!root) return document.dom().append_child(tag);
  if (std::strcmp(root.name(), tag) != 0) {
    // Said so that a technician who picked or copied the wrong file knows what went wrong.
    const QString what = QString("holds a \"%1\" document, not the \"%2\" document expected here")
                             .arg(QString::fromUtf8(root.name()), QString::fromUtf8(tag));
    throw QuenbyError(document.fileName().isEmpty()
                          ? QStringLiteral("The file ") + what
                          : QString("%1 %2").arg(document.fileName(), what));
  }
  return root;
}
