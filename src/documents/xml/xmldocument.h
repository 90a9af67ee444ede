#pragma once

#include <array>
#include <memory>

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
    itemHints_.fill({});
    lastUse_.fill(0);
    noteChange();
  }

  // A number that changes with every change made through the bindings (an attribute written,
  // an item added or removed) and with every access that may change the tree (dom(), an
  // element's node()); it is never the same for two documents. Whoever keeps what it read
  // from the tree may keep it as long as the number stays.
  unsigned long long revision() const { return revision_; }
  void noteChange();

 private:
  XmlDocument() = default;

  pugi::xml_document dom_;
  QString fileName_;
  bool byteOrderMark_ = false;
  std::array<ItemHint, 8> itemHints_;
  std::array<unsigned long long, 8> lastUse_{};  // when each hint was last asked for
  unsigned long long uses_ = 0;
  unsigned long long revision_ = 0;
};

using XmlDocumentPtr = std::shared_ptr<XmlDocument>;
