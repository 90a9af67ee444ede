#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <cstring>

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

// One stored XML document: the parsed tree (declaration node included), the file it came
// from and the encoding its declaration names. pugixml holds the tree in UTF-8; a document
// declared ISO-8859-1 is converted from Latin-1 on loading and back to Latin-1 on saving,
// where a character beyond Latin-1 is written as a character reference. A document without
// a declared encoding, or declared UTF-8, is stored as UTF-8, and so is a document that
// opens with a UTF-8 byte-order mark, which it keeps, whatever its declaration names.
//
// Whitespace between elements is dropped on loading and nothing is indented on saving;
// comments, processing instructions and unknown elements and attributes are kept.
//
// Documents are shared: every element binding holds the document alive (xmlelement.h).
class XmlDocument {
 public:
  // Parses a file at once. A missing or unreadable file, a file that is not well-formed
  // (a character reference to no character included), a file whose declared encoding is
  // neither UTF-8 nor Latin-1 and a file without a root element fail with a QuenbyError carrying the parser's
  // reason, line and position. The document remembers the file name for saving.
  static std::shared_ptr<XmlDocument> load(const QString& fileName);
  // Only what comes before the root element's content: the declaration and the root's start
  // tag, read from the start of the file, as a document whose root holds its attributes and
  // nothing else. Reading a root attribute (a data version) then costs the bytes up to it, not
  // the whole file. A file whose start cannot be taken so (no root start tag, a document type
  // declaration with an internal subset, a fault in what was read) is loaded whole and fails
  // as `load` fails; a fault after the start tag is not seen here.
  static std::shared_ptr<XmlDocument> loadRootStartTag(const QString& fileName);
  // The same for the first bytes of a document: nullptr when they hold no whole root start tag
  // that can be taken alone; a fault in what they hold fails as `parse` fails.
  static std::shared_ptr<XmlDocument> parseRootStartTag(const QByteArray& bytes,
                                                        const QString& fileName = {});
  // The same for bytes in memory (a template text); `fileName` is only remembered.
  static std::shared_ptr<XmlDocument> parse(const QByteArray& bytes, const QString& fileName = {});
  // An empty document whose declaration reads version "1.0" and names no encoding.
  static std::shared_ptr<XmlDocument> create();

  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  const QString& fileName() const { return fileName_; }
  void setFileName(const QString& fileName) { fileName_ = fileName; }

  // Encoding named by the declaration, empty when it names none.
  QString encoding() const;
  // The document as stored on disk, in its declared encoding.
  QByteArray toBytes() const;
  // Writes the document through a temporary file that replaces the target only when
  // complete. An empty name means the file it was opened from; a document without a file
  // name fails.
  void saveToFile(const QString& fileName = {}) const;

  // The tree. Whoever may change it through this forgets the item hints below.
  pugi::xml_document& dom() {
    forgetItemHints();
    return dom_;
  }
  const pugi::xml_document& dom() const { return dom_; }

  // Where an item of a collection element was last found, and how many items it has:
  // reading a collection position after position, asking its count each time, then costs
  // one step per item, not a walk from the first item each time. The collections used most
  // recently keep their hint, so a walk over a list that reads each item's own lists (a
  // device list and each device's event list) keeps the hint of every level of the walk.
  // Every change that may move, add or remove an element forgets them all, except an item
  // appended through its collection, which is counted.
  struct ItemHint {
    pugi::xml_node parent;
    const char* tag = "";  // the item tag of a declaration table: a literal
    int index = 0;
    pugi::xml_node item;   // null when only the count is known
    int count = -1;        // -1 when not known
  };
  // The hint of the collection, or null when none is kept.
  ItemHint* findItemHint(pugi::xml_node parent, const char* tag);
  // The hint of the collection; when none is kept, the slot used least recently, cleared
  // and given to the collection.
  ItemHint& itemHint(pugi::xml_node parent, const char* tag);
  void forgetItemHints() {
    forgetItemHintsOnly();
    endTouchLog();
  }
  // The same for an item about to be removed from `parent` through the bindings: the touch
  // log below goes on, with the removal.
  void forgetItemHintsForRemoval(pugi::xml_node parent, pugi::xml_node item);

  // The element appended last through the bindings (an item or a child), while it holds only
  // attributes appended through them: their names are kept in a small hash table, so that
  // filling a new element in does not look for each new name among all it already holds.
  // Any access that may change the tree otherwise forgets it (forgetItemHints).
  void noteFreshElement(pugi::xml_node node);
  // For the fresh element, its attribute of that name, appended when it lacks one; null for
  // any other element (which is then searched as usual).
  pugi::xml_attribute freshAttribute(pugi::xml_node node, const char* name);

  // An index of the attribute names of an element of many attributes, for the reads and
  // writes that come in another order than the attributes are stored in (a property table's
  // order, a map reading a few properties of each device): the walk from where the last one
  // was found would pass over dozens of names each time. An element gets one once its long
  // searches have cost about what the index costs to make (as a rent is paid until it would
  // have bought the thing), so that the few reads of an element through a fresh handle never
  // pay for one, and an element read often pays at most about twice what it would with an
  // index from the start. A few elements keep theirs at a time. Attributes appended through
  // the bindings are added to it; any access that may remove or rename attributes forgets
  // every index (forgetItemHints).
  struct IndexedAttribute {
    bool indexed = false;  // false when the element has no index: search it
    pugi::xml_attribute attribute;  // null when the indexed element lacks the name
  };
  IndexedAttribute indexedAttribute(pugi::xml_node node, const char* name) const;
  // A search of the element passed over `steps` names.
  void noteSearch(pugi::xml_node node, unsigned steps);
  // The attribute just appended to the element through the bindings.
  void noteAttributeAppended(pugi::xml_node node, pugi::xml_attribute added);

  // Which elements of many attributes hold the same names in the same order, as the parse
  // found them: such elements share a number, and an element not known so reads 0 (an element
  // of few names, one whose names the parse found like no other's near it). A reader that
  // walked one element's names then knows another's without comparing them one by one. Kept
  // only while no name can have changed since the parse: the first access that may add,
  // remove or rename an attribute (an append through the bindings, dom(), an element's node())
  // forgets them all.
  unsigned parsedNames(pugi::xml_node node) const;

  // A number that changes with every change made through the bindings (an attribute written,
  // an item added or removed) and with every access that may change the tree (dom(), an
  // element's node()); it is never the same for two documents. Whoever keeps what it read
  // from the tree may keep it as long as the number stays.
  unsigned long long revision() const { return revision_; }
  void noteChange();

  // The bounds of the text the tree was parsed in, where they are known (both 0 else): a
  // reader may read a value of the tree found there past its end, a word at a time, up to the
  // end, without leaving the text.
  std::pair<std::uintptr_t, std::uintptr_t> parsedText() const {
    return {parsedBegin_, parsedEnd_};
  }

  // The touch log: what the bindings did to the elements since a mark, for whoever keeps a
  // lookup of the items of a list by one attribute (the devices of a loop by address) and
  // would otherwise read every item again after each change. Logged are the elements
  // appended, those whose attribute of the watched name was written or added and those
  // removed, each with the element it was a child of then. Any other change that may move
  // elements (an insertion, a list cleared, access past the bindings through dom() or
  // node()), the removal of a watched list or of an element holding
  // one, and a log grown long end the log: no mark from before it is then valid.
  struct Touch {
    enum Kind { Appended, Written, Removed };
    Kind kind;
    pugi::xml_node node;
    pugi::xml_node parent;
  };
  struct TouchMark {
    unsigned long long log = 0;  // never the same for two logs, 0 for none
    size_t position = 0;
  };
  // Starts logging for the attribute of that name under `list` (the name is a literal, and
  // one name is watched at a time: another ends the log).
  void watchList(pugi::xml_node list, const char* attributeName);
  TouchMark touchMark() const { return {touchLog_, touches_.size()}; }
  // The touches since the mark, in order, from `first`; false when the log cannot tell them.
  bool touchesSince(const TouchMark& mark, const Touch*& first, size_t& count) const;
  void noteAppended(pugi::xml_node parent, pugi::xml_node item) {
    if (touchLog_ != 0) logTouch({Touch::Appended, item, parent});
  }
  // A child appended by a getter: it might carry an item tag, so the item hints go; it is
  // logged as any element appended.
  void noteChildAppended(pugi::xml_node parent, pugi::xml_node child) {
    forgetItemHintsOnly();
    noteAppended(parent, child);
  }
  void noteWritten(pugi::xml_node node, const char* attributeName) {
    if (touchLog_ != 0 && *attributeName == *watchedName_ &&
        std::strcmp(attributeName, watchedName_) == 0)
      logTouch({Touch::Written, node, node.parent()});
  }

 private:
  XmlDocument() = default;
  void forgetItemHintsOnly() {
    forgetParsedNames();
    itemHints_.fill({});
    lastUse_.fill(0);
    fresh_.node = pugi::xml_node();
    if (++indexGeneration_ == 0) dropAttributeIndexes();
    noteChange();
  }
  void dropAttributeIndexes();
  // Elements and their numbers, as parsedNames() answers them.
  struct NamedElement {
    const void* node = nullptr;  // the element's tree record; null for an empty slot
    unsigned names = 0;
  };
  // Keeps the numbers of the elements (their tree records) the parse found.
  void keepParsedNames(const std::vector<std::pair<const void*, unsigned>>& elements);
  void forgetParsedNames() {
    if (!parsedNames_.empty()) std::vector<NamedElement>().swap(parsedNames_);
  }
  static size_t namedSlot(const void* node, size_t mask);
  void logTouch(const Touch& touch);
  void endTouchLog();
  // `parse`, and `load` for bytes read from the file: those are parsed in place and kept.
  static std::shared_ptr<XmlDocument> parseText(QByteArray bytes, const QString& fileName,
                                                bool fromFile);

  // The text the tree was parsed in, when it was parsed in place (before the tree, which
  // points into it).
  QByteArray text_;
  // The bounds of the text the tree was parsed in, where they are known (0 and 0 else): the
  // bytes kept above, or the tree's own copy.
  std::uintptr_t parsedBegin_ = 0;
  std::uintptr_t parsedEnd_ = 0;
  pugi::xml_document dom_;
  QString fileName_;
  bool byteOrderMark_ = false;
  std::array<ItemHint, 8> itemHints_;
  std::array<unsigned long long, 8> lastUse_{};  // when each hint was last asked for
  unsigned long long uses_ = 0;
  unsigned long long revision_ = 0;
  // A power of two of slots, at most two thirds of them used; empty when nothing is known.
  std::vector<NamedElement> parsedNames_;
  struct FreshElement {
    static constexpr unsigned kSlots = 256;  // a power of two, twice the names kept at most
    pugi::xml_node node;
    unsigned stamp = 0;  // a slot holds a name of the fresh element while it bears this stamp
    unsigned names = 0;
    struct Slot {
      unsigned stamp = 0;
      pugi::xml_attribute attribute;
    };
    std::array<Slot, kSlots> table{};
  } fresh_;
  // The elements indexed, at a place given by the element: one per place, a newcomer taking
  // the place of whichever was there. An entry is valid while it bears the current generation.
  struct AttributeIndex {
    static constexpr unsigned kPlaces = 64;  // a power of two
    static constexpr unsigned kLongSearch = 16;  // names passed over in a long search
    // An index costs about as much as this many steps of a search per name it holds.
    static constexpr unsigned kStepsPerName = 4;
    struct Slot {
      std::uint32_t hash = 0;
      pugi::xml_attribute attribute;  // null for an empty slot
    };
    struct Entry {
      pugi::xml_node node;
      unsigned generation = 0;
      unsigned walked = 0;   // names passed over in the long searches while not built
      unsigned longest = 0;  // the longest of those searches
      bool built = false;
      unsigned names = 0;
      std::vector<Slot> table;  // a power of two, at least twice the names while built
    };
    std::array<Entry, kPlaces> entries;
    // Of the last index made: elements of one document look alike.
    size_t tableSize = 32;
    unsigned names = 0;
  };
  static unsigned indexPlace(pugi::xml_node node);
  static std::uint32_t nameHash(const char* name);
  static bool insertIndexed(AttributeIndex::Entry& entry, std::uint32_t hash,
                            pugi::xml_attribute attribute);
  void buildAttributeIndex(AttributeIndex::Entry& entry);
  std::unique_ptr<AttributeIndex> attributeIndex_;  // made at the first long search
  unsigned indexGeneration_ = 1;
  unsigned long long touchLog_ = 0;  // 0 while nothing is logged
  const char* watchedName_ = "";
  std::vector<pugi::xml_node> watchedLists_;
  std::vector<Touch> touches_;
};

using XmlDocumentPtr = std::shared_ptr<XmlDocument>;
