#include "documents/xml/xmldocument.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "documents/xml/attributerecords.h"
#include "documents/xml/byteblocks.h"
#include "documents/xml/namehash.h"
#include "documents/xml/xmlprefetch.h"
#include "foundation/files/savefile.h"
#include "foundation/quenbyerror.h"

namespace {

enum class Charset { Utf8, Latin1 };

Charset charsetOf(const QString& encodingName) {
  static const QStringList latin1 = {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",
                                     "latin-1",    "l1",        "iso-ir-100", "cp819"};
  // Exactly the name: one with spaces or control characters around it is none we write.
  const QString name = encodingName.toLower();
  if (latin1.contains(name)) return Charset::Latin1;
  if (name.isEmpty() || name == "utf-8" || name == "utf8") return Charset::Utf8;
  throw QuenbyError(QString("Unsupported encoding \"%1\"").arg(encodingName));
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// The encoding named by the declaration that opens the raw file bytes (after a byte-order
// mark), read as the parser reads a declaration: a processing instruction whose target is
// "xml" in any letter case, then name="value" pairs. Empty when there is no declaration or
// it names no encoding. The parsed declaration is checked against this afterwards.
QString declaredEncoding(const QByteArray& bytes) {
  qsizetype i = bytes.startsWith(kUtf8Bom) ? 3 : 0;
  const qsizetype size = bytes.size();
  const auto space = [&](qsizetype at) {
    return at < size && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' ||
                         bytes[at] == '\n');
  };
  // "<?xml-stylesheet ...?>" or "<?xmlfoo?>" is another instruction, "<?xml?>" names nothing.
  if (bytes.mid(i, 5).toLower() != "<?xml" || !space(i + 5)) return {};
  i += 5;
  for (;;) {
    while (space(i)) ++i;
    const qsizetype name = i;
    while (i < size && !space(i) && bytes[i] != '=' && bytes[i] != '?' && bytes[i] != '"' &&
           bytes[i] != '\'')
      ++i;
    const QByteArray attribute = bytes.mid(name, i - name);
    while (space(i)) ++i;
    if (attribute.isEmpty() || i >= size || bytes[i] != '=') return {};
    ++i;
    while (space(i)) ++i;
    if (i >= size || (bytes[i] != '"' && bytes[i] != '\'')) return {};
    const qsizetype end = bytes.indexOf(bytes[i], i + 1);
    if (end < 0) return {};
    if (attribute == "encoding") return QString::fromLatin1(bytes.mid(i + 1, end - i - 1));
    i = end + 1;
  }
}

struct ByteWriter : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
  }
};

// Takes the tree's UTF-8 output (well-formed) as Latin-1 bytes while it is written, without
// a UTF-8 copy of the whole document: a character beyond Latin-1 becomes a character
// reference. A character the tree writes in two pieces is finished with the second.
struct Latin1Writer : pugi::xml_writer {
  QByteArray bytes;
  unsigned char pending[4] = {};
  size_t pendingSize = 0;

  static size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  }

  void character(const unsigned char* p, size_t length) {
    char32_t c = p[0];
    if (length > 1) {
      c &= 0x3F >> (length - 1);
      for (size_t i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3F);
    }
    if (c <= 0xFF) {
      bytes.append(static_cast<char>(c));
    } else {
      bytes.append("&#").append(QByteArray::number(static_cast<uint>(c))).append(';');
    }
  }

  void write(const void* data, size_t size) override {
    const auto* p = static_cast<const unsigned char*>(data);
    const auto* end = p + size;
    if (pendingSize > 0) {
      const size_t length = sequenceLength(pending[0]);
      while (pendingSize < length && p < end) pending[pendingSize++] = *p++;
      if (pendingSize < length) return;
      character(pending, length);
      pendingSize = 0;
    }
    // Latin-1 is never longer than the UTF-8 it comes from; only a reference is.
    qsizetype at = bytes.size();
    bytes.resize(at + (end - p));
    char* o = bytes.data() + at;
    while (p < end) {
      // Most of a document is ASCII, the same in Latin-1: copied a block at a time. What is
      // written stays behind what is read, within the room made above.
      if (end - p >= static_cast<ptrdiff_t>(byteblocks::kBlock)) {
        const unsigned high = byteblocks::copyBlock(p, reinterpret_cast<unsigned char*>(o));
        const unsigned ascii = high == 0 ? byteblocks::kBlock : byteblocks::firstOf(high);
        o += ascii;
        p += ascii;
        if (high == 0) continue;
      } else if (*p < 0x80) {
        *o++ = static_cast<char>(*p++);
        continue;
      }
      const size_t length = sequenceLength(*p);
      if (static_cast<size_t>(end - p) < length) {
        while (p < end) pending[pendingSize++] = *p++;
        break;
      }
      if (length == 2 && *p < 0xC4) {
        *o++ = static_cast<char>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      } else {
        at = o - bytes.data();
        bytes.truncate(at);
        character(p, length);
        at = bytes.size();
        bytes.resize(at + (end - p - static_cast<qsizetype>(length)));
        o = bytes.data() + at;
      }
      p += length;
    }
    bytes.truncate(o - bytes.data());
  }
};

// The UTF-8 of `size` Latin-1 bytes, written to `out`, which has room for `size` bytes and
// one more for each of them beyond ASCII.
void latin1ToUtf8(const unsigned char* in, size_t size, unsigned char* out) {
  size_t i = 0;
  // A block is copied whole and kept up to its first byte beyond ASCII, which becomes two.
  // What is written never runs past the room: it is ahead of what is read by the bytes beyond
  // ASCII read so far, and a block is read only while that many bytes are left.
  while (size - i >= byteblocks::kBlock) {
    const unsigned high = byteblocks::copyBlock(in + i, out);
    if (high == 0) {
      i += byteblocks::kBlock;
      out += byteblocks::kBlock;
      continue;
    }
    const unsigned ascii = byteblocks::firstOf(high);
    i += ascii;
    out += ascii;
    *out++ = static_cast<unsigned char>(0xC0 | (in[i] >> 6));
    *out++ = static_cast<unsigned char>(0x80 | (in[i] & 0x3F));
    ++i;
  }
  for (; i < size; ++i) {
    if (in[i] < 0x80) {
      *out++ = in[i];
    } else {
      *out++ = static_cast<unsigned char>(0xC0 | (in[i] >> 6));
      *out++ = static_cast<unsigned char>(0x80 | (in[i] & 0x3F));
    }
  }
}

// Latin-1 bytes as UTF-8 text. Most documents are plain ASCII and need no copy.
QByteArray latin1ToUtf8(const QByteArray& latin1) {
  const auto* in = reinterpret_cast<const unsigned char*>(latin1.constData());
  const size_t size = static_cast<size_t>(latin1.size());
  const size_t high = byteblocks::countHigh(in, size);
  if (high == 0) return latin1;
  QByteArray out(static_cast<qsizetype>(size + high), Qt::Uninitialized);
  latin1ToUtf8(in, size, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

// What the text holds that decides how it is read, found in one pass over its bytes: the
// characters some step of the parser is there for, whether a character reference may start
// ("&#"), and how many bytes lie beyond ASCII (none: the text reads the same as UTF-8 and as
// Latin-1, and is well-formed UTF-8).
struct TextScan {
  bool carriageReturn = false;
  bool lineFeed = false;
  bool tab = false;
  bool ampersand = false;
  bool reference = false;
  size_t high = 0;
};

// Notes the characters of `bytes[from, to)` in the scan (not the bytes beyond ASCII).
void noteCharacters(const unsigned char* bytes, size_t size, size_t from, size_t to,
                    TextScan& scan) {
  for (size_t i = from; i < to; ++i) {
    switch (bytes[i]) {
      case '\r': scan.carriageReturn = true; break;
      case '\n': scan.lineFeed = true; break;
      case '\t': scan.tab = true; break;
      case '&':
        scan.ampersand = true;
        if (i + 1 < size && bytes[i + 1] == '#') scan.reference = true;
        break;
      default: break;
    }
  }
}

TextScan scanText(const QByteArray& text) {
  TextScan scan;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
  const size_t size = static_cast<size_t>(text.size());
  size_t i = 0;
#if defined(__SSE2__)
  // Stored documents are written on one line, without references: a block of 64 bytes is
  // looked at closer only when it holds a control character or an ampersand.
  constexpr size_t kChunk = 4 * byteblocks::kBlock;
  const __m128i zero = _mm_setzero_si128();
  const __m128i control = _mm_set1_epi8(0x1F);
  const __m128i ampersand = _mm_set1_epi8('&');
  while (size - i >= kChunk) {
    // Each lane counts at most 4 bytes a chunk, and 63 chunks before the lanes are summed.
    __m128i lanes = zero;
    for (int n = 0; n < 63 && size - i >= kChunk; ++n, i += kChunk) {
      __m128i marked = zero;
      for (size_t k = 0; k < kChunk; k += byteblocks::kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + k));
        lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(block, zero));
        marked = _mm_or_si128(marked, _mm_cmpeq_epi8(_mm_min_epu8(block, control), block));
        marked = _mm_or_si128(marked, _mm_cmpeq_epi8(block, ampersand));
      }
      if (_mm_movemask_epi8(marked) != 0) noteCharacters(bytes, size, i, i + kChunk, scan);
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    scan.high += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  noteCharacters(bytes, size, i, size, scan);
  for (; i < size; ++i) scan.high += bytes[i] >> 7;
  return scan;
}

// A parser's error text: the reason and where in the text it was found.
QString parseError(const QString& reason, ptrdiff_t offset, const QByteArray& utf8) {
  const QByteArray before = utf8.left(static_cast<qsizetype>(offset));
  const int line = static_cast<int>(before.count('\n')) + 1;
  const int column = static_cast<int>(
      QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
  return QString("%1 (line %2, position %3)").arg(reason).arg(line).arg(column);
}

struct Fault {
  QString reason;  // empty when there is none
  ptrdiff_t offset = 0;
};

// Offset of the first byte that is not part of well-formed UTF-8, or -1.
ptrdiff_t invalidUtf8At(const char* text, size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < size;) {
    const unsigned char lead = bytes[i];
    int length = 1;
    char32_t code = lead, lowest = 0;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, lowest = 0x10000;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, lowest = 0x800;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, lowest = 0x80;
    else if (lead >= 0x80) return static_cast<ptrdiff_t>(i);
    if (i + length > size) return static_cast<ptrdiff_t>(i);
    for (int k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return static_cast<ptrdiff_t>(i);
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return static_cast<ptrdiff_t>(i);
    i += length;
  }
  return -1;
}

// The parser ends a declaration at the first "?>" of the text, wherever it lies, and then reads
// it as a start tag: one closed early with "/>" would end there, and the "?>" found further on,
// in an attribute or in text, would be rewritten as "/>" (saved so). A declaration is whole only
// when its name="value" pairs, quoted values read as quoted, end at that first "?>". `start` is
// where the text begins after a byte-order mark; the fault lies where the declaration goes wrong.
Fault declarationCloseFault(const QByteArray& bytes, qsizetype start) {
  const qsizetype size = bytes.size();
  const auto space = [&](qsizetype at) {
    return at < size && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' ||
                         bytes[at] == '\n');
  };
  // "<?xml?>" is closed at once; "<?xmlfoo" is another instruction.
  if (bytes.mid(start, 5).toLower() != "<?xml" || !space(start + 5)) return {};
  const qsizetype firstClose = bytes.indexOf("?>", start + 5);
  char quote = 0;
  qsizetype at = start + 5;
  for (; at < size; ++at) {
    const char c = bytes[at];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '?' || c == '/' || c == '>' || c == '<') {
      break;
    }
  }
  if (at == firstClose) return {};
  return {"Error parsing document declaration/processing instruction",
          static_cast<ptrdiff_t>(firstClose >= 0 ? std::min(at, firstClose) : at)};
}

// pugixml accepts some texts that are not well-formed XML. Any XML parser refuses them, and
// so do we: a declaration that does not open the text (its encoding would go unseen), a
// second top-level element or text beside the document element, an attribute given twice
// in one element (only the first would be read, both saved), a comment holding "--". `start` is where the text
// begins after a byte-order mark.
Fault topLevelFault(pugi::xml_document& dom, ptrdiff_t start) {
  bool element = false;
  for (const pugi::xml_node node : dom.children()) {
    switch (node.type()) {
      case pugi::node_declaration:
        if (node != dom.first_child() || node.offset_debug() != start + 2)
          return {"XML declaration allowed only at the start of the document",
                  node.offset_debug()};
        break;
      case pugi::node_element:
        if (element) return {"Only one top level element is allowed", node.offset_debug()};
        element = true;
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        return {"Text is not allowed outside the document element", node.offset_debug()};
      default:
        break;
    }
  }
  return {};
}

// The faults of the tree below the top level, found in one walk: the first fault of
// well-formedness (a duplicate attribute, a comment holding "--"), which ends the walk, and,
// when the text holds character references, the first value a reference made invalid.
struct TreeFaults : pugi::xml_tree_walker {
  explicit TreeFaults(bool references) : checkReferences(references) {}

  bool checkReferences;
  // An element's names are read straight from the tree's records where they can be: a walk
  // through the accessors spends more in their calls than in the names (attributerecords.h).
  const bool records = AttributeRecords::readable();
  struct AccessorAttributes {
    pugi::xml_attribute at;
    const char* name() const { return at.name(); }
    void next() { at = at.next_attribute(); }
  };
  struct RecordAttributes {
    AttributeRecords::Record at;
    const char* name() const { return AttributeRecords::name(at); }
    void next() { at = AttributeRecords::next(at); }
  };
  Fault wellFormedness;
  Fault reference;

  // Each name of an element is looked at once, as it comes, in a table of 256 slots: a
  // name is compared only with the names before it of the same hash, chained from its slot.
  // A slot belongs to the element of its stamp, so that the table is never cleared. An
  // element of more names than are kept here has them put into a larger table made for it,
  // reused from element to element, as a set of strings per element would allocate for
  // every attribute.
  static constexpr size_t kFewNames = 128;
  static constexpr unsigned kNone = ~0u;
  struct Name {
    const char* text;
    std::uint64_t hash;
    unsigned before;  // the name before it of the same slot, or kNone
  };
  struct Slot {
    unsigned stamp = 0;
    unsigned name = 0;  // the last name of the slot
  };
  std::array<Name, kFewNames> few;
  std::array<Slot, 256> slotTable{};
  unsigned stamp = 0;
  std::vector<Name> many;
  std::vector<const char*> table;

  // A hash of the length and of the first, middle and last bytes of a name (not empty): the
  // names of one element differ there nearly always, and an equal hash only costs a
  // comparison.
  static std::uint64_t hash(const char* name) {
    const size_t length = std::strlen(name);
    const auto byte = [name](size_t at) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(name[at]));
    };
    std::uint64_t h = length | byte(0) << 16 | byte(length / 2) << 24 | byte(length - 1) << 32;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  }
  static bool invalid(const char* text) { return invalidUtf8At(text, std::strlen(text)) >= 0; }
  static bool whiteSpaceAlone(const char* text) {
    return *text && text[std::strspn(text, " \t\n\r")] == '\0';
  }

  // Elements of one kind (the devices of a panel, the entries of their lists) carry the same
  // names in the same order. An element whose names are, one by one, the first names of an
  // element already found free of repeats is free of them too: that costs a comparison per
  // name, where the table below costs a hash, a look into the table and an entry. The name
  // lists of the few elements checked last are kept (they point into the tree walked), the
  // one matched last tried first.
  struct KeptName {
    const char* text;
    size_t size;  // with its terminating null
  };
  static constexpr size_t kShapes = 4;
  std::array<std::vector<KeptName>, kShapes> shapes;
  // Each kept shape's number, given when it is kept (never 0), and the elements of many names
  // found to hold a kept shape's names, all of them, each with its number (for
  // XmlDocument::parsedNames). `element` is the one being looked at.
  static constexpr size_t kManyNames = 16;
  std::array<unsigned, kShapes> shapeNumbers{};
  unsigned lastShapeNumber = 0;
  std::vector<std::pair<const void*, unsigned>> shaped;
  const void* element = nullptr;

  // The text the tree was parsed in, when known: names within it are compared a word at a
  // time, reading past the end of a shorter name but never past the text.
  const char* textBegin = nullptr;
  const char* textEnd = nullptr;

  template <class Word>
  static Word word(const char* at) {
    Word w;
    std::memcpy(&w, at, sizeof w);
    return w;
  }
  // Whether the `size` bytes at `a` and `b` are the same (size >= 2).
  static bool sameBytes(const char* a, const char* b, size_t size) {
    if (size >= 8) {
      for (size_t i = 0; i + 8 < size; i += 8)
        if (word<std::uint64_t>(a + i) != word<std::uint64_t>(b + i)) return false;
      return word<std::uint64_t>(a + size - 8) == word<std::uint64_t>(b + size - 8);
    }
    if (size >= 4)
      return word<std::uint32_t>(a) == word<std::uint32_t>(b) &&
             word<std::uint32_t>(a + size - 4) == word<std::uint32_t>(b + size - 4);
    return word<std::uint16_t>(a) == word<std::uint16_t>(b) && a[size - 1] == b[size - 1];
  }
  bool sameName(const char* name, const KeptName& kept) const {
    // The kept name and its null, compared with as many bytes of the name: equal only when
    // the name ends where the kept one does.
    if (name >= textBegin && name + kept.size <= textEnd)
      return sameBytes(name, kept.text, kept.size);
    return std::strcmp(name, kept.text) == 0;
  }

  template <class Attributes>
  bool knownShape(Attributes first) {
    // A shape whose first names are all the element's (kShapes: none yet). Only an element of
    // all a shape's names holds the shape; one of its first names only is free of repeats all
    // the same, and another shape may still be the element's own.
    size_t prefix = kShapes;
    for (size_t s = 0; s < kShapes && !shapes[s].empty(); ++s) {
      const KeptName* kept = shapes[s].data();
      const KeptName* const end = kept + shapes[s].size();
      Attributes a = first;
      const char* name = a.name();
      for (; *name; a.next(), name = a.name(), ++kept)
        if (kept == end || !sameName(name, *kept)) break;
      if (*name) continue;
      if (kept == end) {
        if (shapes[s].size() >= kManyNames) shaped.push_back({element, shapeNumbers[s]});
        useShape(s);
        return true;
      }
      if (prefix == kShapes) prefix = s;
    }
    if (prefix == kShapes) return false;
    useShape(prefix);
    return true;
  }

  void useShape(size_t s) {
    // Elements of two kinds taking turns (a device and the entries of its lists) swap the
    // first two shapes at each turn; the one matched last is tried first.
    if (s == 0) return;
    if (s == 1) {
      std::swap(shapes[0], shapes[1]);
      std::swap(shapeNumbers[0], shapeNumbers[1]);
      return;
    }
    const auto at = static_cast<ptrdiff_t>(s);
    std::rotate(shapes.begin(), shapes.begin() + at, shapes.begin() + at + 1);
    std::rotate(shapeNumbers.begin(), shapeNumbers.begin() + at, shapeNumbers.begin() + at + 1);
  }

  // Keeps the names of an element just found free of repeats, in place of those used least
  // recently. An element of a name or none has nothing to compare.
  void keepShape(const Name* names, size_t count) {
    if (count < 2) return;
    std::rotate(shapes.begin(), shapes.end() - 1, shapes.end());
    std::rotate(shapeNumbers.begin(), shapeNumbers.end() - 1, shapeNumbers.end());
    std::vector<KeptName>& kept = shapes.front();
    kept.clear();
    for (size_t i = 0; i < count; ++i)
      kept.push_back({names[i].text, std::strlen(names[i].text) + 1});
    shapeNumbers.front() = ++lastShapeNumber;
    if (count >= kManyNames) shaped.push_back({element, lastShapeNumber});
  }

  // The first of the element's names that one before it repeats, or nullptr.
  template <class Attributes>
  const char* repeatedName(Attributes a) {
    if (knownShape(a)) return nullptr;
    return repeatedNameInTable(a);
  }

  // The same, each name looked for among those before it. Parsed names are never empty; the
  // empty name is that of no attribute, past the last.
  template <class Attributes>
  const char* repeatedNameInTable(Attributes a) {
    if (++stamp == 0) {  // after four thousand million elements, the stamps start again
      slotTable.fill({});
      stamp = 1;
    }
    for (unsigned count = 0;; a.next(), ++count) {
      const char* text = a.name();
      if (!*text) {
        keepShape(few.data(), count);
        return nullptr;
      }
      if (count == kFewNames) return repeatedNameOfMany(a);
      const std::uint64_t h = hash(text);
      Slot& slot = slotTable[h >> 56];
      unsigned before = kNone;
      if (slot.stamp == stamp) {
        before = slot.name;
        for (unsigned k = before; k != kNone; k = few[k].before)
          if (few[k].hash == h && std::strcmp(few[k].text, text) == 0) return text;
      }
      few[count] = {text, h, before};
      slot = {stamp, count};
    }
  }

  // The same for an element of many names, the first kFewNames of which are in `few` and
  // distinct; `a` is the next.
  template <class Attributes>
  const char* repeatedNameOfMany(Attributes a) {
    many.assign(few.begin(), few.end());
    for (const char* text = a.name(); *text; a.next(), text = a.name())
      many.push_back({text, hash(text), kNone});
    size_t size = 16;
    while (size < 2 * many.size()) size *= 2;
    table.assign(size, nullptr);
    for (const Name& name : many) {
      size_t slot = static_cast<size_t>(name.hash) & (size - 1);
      for (; table[slot]; slot = (slot + 1) & (size - 1))
        if (std::strcmp(table[slot], name.text) == 0) return name.text;
      table[slot] = name.text;
    }
    keepShape(many.data(), many.size());
    return nullptr;
  }

  bool for_each(pugi::xml_node& node) override {
    // The tree would save such a comment with "- -" in place of "--": another text.
    if (node.type() == pugi::node_comment) {
      const char* text = node.value();
      const size_t length = std::strlen(text);
      if (std::strstr(text, "--") || (length > 0 && text[length - 1] == '-')) {
        wellFormedness = {"A comment must not hold \"--\" nor end in \"-\"", node.offset_debug()};
        return false;
      }
      return true;
    }
    if (checkReferences && reference.reason.isEmpty()) referenceFault(node);
    element = node.internal_object();
    const char* const name = records ? repeatedName(RecordAttributes{AttributeRecords::first(node)})
                                     : repeatedName(AccessorAttributes{node.first_attribute()});
    if (name) {
      wellFormedness = {QString("Duplicate attribute \"%1\"").arg(QString::fromUtf8(name)),
                        node.offset_debug()};
      return false;
    }
    return true;
  }

  // A character reference is turned into UTF-8 by the parser whatever character it names;
  // one to a surrogate or beyond U+10FFFF yields bytes that are no UTF-8, and a file saved
  // with them could never be opened again.
  void referenceFault(const pugi::xml_node& node) {
    const bool text = node.type() == pugi::node_pcdata;
    // A carriage return in element text can only come from a reference (the parser turns
    // a literal one into a line feed); the tree saves it as a literal byte, so the next
    // opening would read a line feed: the text would change with every save.
    if (text && std::strchr(node.value(), '\r')) {
      reference = {"Character reference to a carriage return in element text", node.offset_debug()};
      return;
    }
    // Element text of white space alone can only come from references too (the parser drops
    // such text as written); the tree saves it as literal white space, which the next opening
    // drops: the text would be lost at the second save.
    if (text && whiteSpaceAlone(node.value())) {
      reference = {"Character reference making element text of white space alone",
                   node.offset_debug()};
      return;
    }
    bool bad = text && invalid(node.value());
    for (pugi::xml_attribute a = node.first_attribute(); a && !bad; a = a.next_attribute())
      bad = invalid(a.value());
    if (bad) reference = {"Character reference to an invalid character", node.offset_debug()};
  }
};

// Offset of the first reference to character 0, or -1. The parser ends the value there,
// silently dropping the rest of it. The text is walked as the parser walks it: in content,
// comments, CDATA sections, processing instructions and the document type hold no references
// and are skipped; inside a tag every character is looked at, and its quoted values hold what
// would open such markup elsewhere ("<?", "<!--") as ordinary text. Markup left open is not
// well-formed and the parse refuses it; its text is looked at all the same.
ptrdiff_t nullReferenceAt(const QByteArray& text) {
  static const struct {
    QByteArrayView open;
    QByteArrayView close;
  } kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!DOCTYPE", ">"}};
  const QByteArrayView all(text);
  const qsizetype size = all.size();
  bool inTag = false;
  char quote = 0;  // the quote of the attribute value the walk stands in, if any
  for (qsizetype i = 0; i < size; ++i) {
    const char c = all[i];
    if (inTag) {
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        inTag = false;
      }
    } else if (c == '<') {
      inTag = true;
      for (const auto& skipped : kSkipped) {
        if (!all.sliced(i).startsWith(skipped.open)) continue;
        const qsizetype end = all.indexOf(skipped.close, i + skipped.open.size());
        if (end >= 0) {
          inTag = false;
          i = end + skipped.close.size() - 1;
        }
        break;
      }
      continue;
    }
    if (c == '&' && i + 1 < size && all[i + 1] == '#') {
      qsizetype k = i + 2;
      if (k < size && all[k] == 'x') ++k;
      const qsizetype digits = k;
      while (k < size && all[k] == '0') ++k;
      if (k > digits && k < size && all[k] == ';') return i;
    }
  }
  return -1;
}

// What the parser is asked to do with the text. Every document is read in full (declaration,
// document type, comments, processing instructions, CDATA sections, references, line ends);
// the steps that can change nothing in this text are left out, since each costs the parser a
// look at every character of every value: references where no "&" is, line ends where no
// carriage return is, and the turning of line breaks and tabs in values into spaces where
// there are none. Stored documents are written on one line, without references.
unsigned parseOptions(const TextScan& scan) {
  unsigned options = pugi::parse_full;
  if (!scan.carriageReturn) options &= ~pugi::parse_eol;
  if (!scan.carriageReturn && !scan.lineFeed && !scan.tab)
    options &= ~pugi::parse_wconv_attribute;
  if (!scan.ampersand) options &= ~pugi::parse_escapes;
  return options;
}

// Where the tree's texts lie, when they lie in a buffer of known bounds.
struct ParsedText {
  const char* begin = nullptr;
  const char* end = nullptr;
};

// Parses the text into `dom`. Latin-1 text is converted to UTF-8 here, a block of ASCII at a
// time, into a buffer the tree then parses in place and keeps: the tree holds exactly what
// the parser's own Latin-1 reading gives, at a fraction of its cost. Text that needs no
// conversion is parsed where it is when `inPlace` is true (the bytes then hold the tree's
// texts and must live as long as it does), and copied for the tree otherwise; `inPlace` is
// left true only when the tree was made in the bytes. `text` tells the buffer the tree was made
// in, when it is one whose bounds are known here.
pugi::xml_parse_result loadTree(pugi::xml_document& dom, QByteArray& bytes, const TextScan& scan,
                                bool latin1, bool& inPlace, ParsedText& text) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
  const size_t size = static_cast<size_t>(bytes.size());
  const unsigned options = parseOptions(scan);
  // ASCII text is the same in both encodings.
  const size_t high = latin1 ? scan.high : 0;
  // With its terminating null, as the parser's own copy is made: the parse, and every offset
  // it reports, are the same.
  if (high == 0 && inPlace) {
    text = {bytes.constData(), bytes.constData() + size + 1};
    return dom.load_buffer_inplace(bytes.data(), size + 1, options, pugi::encoding_utf8);
  }
  inPlace = false;
  if (high == 0) return dom.load_buffer(in, size, options, pugi::encoding_utf8);
  const size_t length = size + high;
  auto* utf8 = static_cast<unsigned char*>(pugi::get_memory_allocation_function()(length));
  // Without the room, the parser's own reading fails as it always has, with its own reason.
  if (!utf8) return dom.load_buffer(in, size, pugi::parse_full, pugi::encoding_latin1);
  latin1ToUtf8(in, size, utf8);
  text = {reinterpret_cast<const char*>(utf8), reinterpret_cast<const char*>(utf8) + length};
  // The tree owns the buffer from here, whatever the parse finds.
  return dom.load_buffer_inplace_own(utf8, length, options, pugi::encoding_utf8);
}

// The file's bytes in a block of their own size. readAll() sizes its block for growth (the
// next power of two: 4 MiB for a 2.2 MB panel file), and a document parsed in place keeps
// that block as long as it is open.
QByteArray documentFileBytes(QFile& file) {
  const qint64 size = file.size();
  if (size <= 0 || file.isSequential()) return file.readAll();
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  const qint64 read = file.read(bytes.data(), size);
  if (read <= 0) return {};
  bytes.truncate(static_cast<qsizetype>(read));
  return bytes;
}

}  // namespace

std::shared_ptr<XmlDocument> XmlDocument::load(const QString& fileName) {
  // A prefetch alive now may have parsed the file already: its document is the same, and its
  // fault is thrown here (xmlprefetch.h).
  if (std::shared_ptr<XmlDocument> prefetched = XmlPrefetch::take(fileName)) return prefetched;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw QuenbyError(QString("Cannot open \"%1\": %2").arg(fileName, file.errorString()));
  return parseText(documentFileBytes(file), fileName, true);
}

namespace {

// The length of the bytes up to and including the '>' that ends the root element's start tag;
// 0 when the bytes hold no whole start tag, or a document type declaration with an internal
// subset (whose brackets this does not follow).
qsizetype rootStartTagEnd(const QByteArray& bytes) {
  const auto after = [&](qsizetype from, const char* end) -> qsizetype {
    const qsizetype at = bytes.indexOf(end, from);
    return at < 0 ? 0 : at + qsizetype(std::strlen(end));
  };
  qsizetype at = 0;
  for (;;) {
    at = bytes.indexOf('<', at);
    if (at < 0 || at + 1 >= bytes.size()) return 0;
    const char next = bytes[at + 1];
    if (next == '?') {
      at = after(at + 2, "?>");
    } else if (bytes.mid(at, 4) == "<!--") {
      at = after(at + 4, "-->");
    } else if (next == '!') {
      // A document type declaration ends at the first '>' outside quoted text. One with an
      // internal subset, or markup of any kind within it, is left to the whole parser.
      char quote = 0;
      qsizetype end = -1;
      for (qsizetype i = at + 2; i < bytes.size() && end < 0; ++i) {
        const char c = bytes[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[' || c == '<') {
          return 0;
        } else if (c == '>') {
          end = i;
        }
      }
      if (end < 0) return 0;
      at = end + 1;
    } else {
      char quote = 0;
      for (qsizetype i = at + 1; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          return i + 1;
        }
      }
      return 0;
    }
    if (at == 0) return 0;
  }
}

}  // namespace

std::shared_ptr<XmlDocument> XmlDocument::parseRootStartTag(const QByteArray& bytes,
                                                            const QString& fileName) {
  const qsizetype end = rootStartTagEnd(bytes);
  if (end == 0) return nullptr;
  // The start tag closed as an empty element: a document of the root and its attributes.
  QByteArray start = bytes.left(end);
  if (!start.endsWith("/>")) start.insert(end - 1, '/');
  return parse(start, fileName);
}

std::shared_ptr<XmlDocument> XmlDocument::loadRootStartTag(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return load(fileName);
  // Declarations and start tags are short: the file is read in growing pieces until the start
  // tag is whole.
  QByteArray bytes;
  for (qint64 piece = 4096; !file.atEnd(); piece *= 4) {
    const QByteArray more = file.read(piece);
    if (more.isEmpty()) break;
    bytes += more;
    if (rootStartTagEnd(bytes) == 0) continue;
    try {
      if (std::shared_ptr<XmlDocument> start = parseRootStartTag(bytes, fileName)) return start;
    } catch (const QuenbyError&) {
    }
    break;
  }
  return load(fileName);
}

std::shared_ptr<XmlDocument> XmlDocument::parse(const QByteArray& bytes, const QString& fileName) {
  return parseText(bytes, fileName, false);
}

std::shared_ptr<XmlDocument> XmlDocument::parseText(QByteArray bytes, const QString& fileName,
                                                    bool fromFile) {
  // A byte-order mark says UTF-8 whatever the declaration says, on opening and on saving.
  const bool mark = bytes.startsWith(kUtf8Bom);
  const Charset charset = mark ? Charset::Utf8 : charsetOf(declaredEncoding(bytes));
  const bool latin1 = charset == Charset::Latin1;
  std::shared_ptr<XmlDocument> doc(new XmlDocument);
  doc->noteChange();
  doc->byteOrderMark_ = mark;
  // A file's bytes are read for this document alone: the tree is made in them rather than in
  // a copy, and they are kept with it. The parser then writes into them, so that a fault is
  // worded from the file read again.
  bool inPlace = fromFile && bytes.isDetached();
  bool parsed = false;
  const auto original = [&]() -> QByteArray {
    if (!parsed || !inPlace) return bytes;
    QFile file(fileName);
    QByteArray again;
    if (file.open(QIODevice::ReadOnly)) again = file.readAll();
    return again.size() == bytes.size() ? again : bytes;
  };
  // The parser turns Latin-1 into UTF-8 as it copies the text in; offsets it reports are in
  // that UTF-8 text, which is made here only to word a fault.
  const auto utf8 = [&] { return latin1 ? latin1ToUtf8(original()) : original(); };
  const TextScan scan = scanText(bytes);
  Fault fault;
  if (const ptrdiff_t invalid = latin1 || scan.high == 0
                                    ? -1
                                    : invalidUtf8At(bytes.constData(),
                                                    static_cast<size_t>(bytes.size()));
      invalid >= 0) {
    fault = {"Invalid UTF-8 byte sequence", invalid};
  } else {
    const bool references = scan.reference;
    // Seen in the text as read, before the parser writes into it.
    const ptrdiff_t nullReference = references ? nullReferenceAt(utf8()) : -1;
    const Fault declaration = declarationCloseFault(bytes, mark ? 3 : 0);
    ParsedText text;
    const pugi::xml_parse_result result = loadTree(doc->dom_, bytes, scan, latin1, inPlace, text);
    parsed = true;
    if (!result) {
      fault = {QString::fromUtf8(result.description()), result.offset};
    } else {
      fault = declaration.reason.isEmpty() ? topLevelFault(doc->dom_, mark ? 3 : 0) : declaration;
      TreeFaults tree(references);
      tree.textBegin = text.begin;
      tree.textEnd = text.end;
      if (fault.reason.isEmpty()) {
        doc->dom_.traverse(tree);
        fault = tree.wellFormedness;
        if (fault.reason.isEmpty()) doc->keepParsedNames(tree.shaped);
      }
      doc->parsedBegin_ = reinterpret_cast<std::uintptr_t>(text.begin);
      doc->parsedEnd_ = reinterpret_cast<std::uintptr_t>(text.end);
      // Saving encodes by the parsed declaration: it must say what the text was read as.
      if (fault.reason.isEmpty() && !mark && charsetOf(doc->encoding()) != charset)
        fault = {"The encoding declaration cannot be read", 0};
      if (fault.reason.isEmpty() && references) {
        if (nullReference >= 0)
          fault = {"Character reference to an invalid character", nullReference};
        else
          fault = tree.reference;
      }
    }
  }
  if (!fault.reason.isEmpty()) {
    const QString reason = parseError(fault.reason, fault.offset, utf8());
    throw QuenbyError(fileName.isEmpty() ? reason : QString("%1: %2").arg(fileName, reason));
  }
  doc->fileName_ = fileName;
  if (inPlace) doc->text_ = std::move(bytes);
  return doc;
}

namespace {
// Counted across every document, so that a number kept from one document never matches
// another that took its place.
std::atomic<unsigned long long> documentChanges{0};
}  // namespace

void XmlDocument::noteChange() { revision_ = ++documentChanges; }

size_t XmlDocument::namedSlot(const void* node, size_t mask) {
  // Tree records lie some tens of bytes apart: the bits above the lowest few tell them apart.
  const auto address = reinterpret_cast<std::uintptr_t>(node);
  const std::uint64_t h = static_cast<std::uint64_t>(address >> 4) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 32) & mask;
}

void XmlDocument::keepParsedNames(const std::vector<std::pair<const void*, unsigned>>& elements) {
  forgetParsedNames();
  if (elements.empty()) return;
  size_t size = 16;
  while (size < elements.size() + elements.size() / 2) size *= 2;
  parsedNames_.assign(size, {});
  for (const auto& [node, names] : elements) {
    size_t slot = namedSlot(node, size - 1);
    while (parsedNames_[slot].node) slot = (slot + 1) & (size - 1);
    parsedNames_[slot] = {node, names};
  }
}

unsigned XmlDocument::parsedNames(pugi::xml_node node) const {
  if (parsedNames_.empty() || !node) return 0;
  const void* const record = node.internal_object();
  const size_t mask = parsedNames_.size() - 1;
  for (size_t slot = namedSlot(record, mask);; slot = (slot + 1) & mask) {
    if (parsedNames_[slot].node == record) return parsedNames_[slot].names;
    if (!parsedNames_[slot].node) return 0;
  }
}

void XmlDocument::watchList(pugi::xml_node list, const char* attributeName) {
  if (touchLog_ == 0 || std::strcmp(attributeName, watchedName_) != 0) {
    endTouchLog();
    watchedName_ = attributeName;
    touchLog_ = ++documentChanges;
  }
  if (std::find(watchedLists_.begin(), watchedLists_.end(), list) == watchedLists_.end())
    watchedLists_.push_back(list);
}

bool XmlDocument::touchesSince(const TouchMark& mark, const Touch*& first, size_t& count) const {
  first = nullptr;
  count = 0;
  if (touchLog_ == 0 || mark.log != touchLog_ || mark.position > touches_.size()) return false;
  first = touches_.data() + mark.position;
  count = touches_.size() - mark.position;
  return true;
}

void XmlDocument::logTouch(const Touch& touch) {
  // Kept short: a lookup catches up at its next use, and one that is no longer used should
  // not make the log grow with every change.
  constexpr size_t kLongest = 4096;
  // An attribute added and then written is one touch.
  if (touch.kind == Touch::Written && !touches_.empty() && touches_.back().kind == Touch::Written &&
      touches_.back().node == touch.node)
    return;
  if (touches_.size() == kLongest) {
    endTouchLog();
    return;
  }
  touches_.push_back(touch);
}

void XmlDocument::endTouchLog() {
  touchLog_ = 0;
  watchedName_ = "";
  watchedLists_.clear();
  touches_.clear();
}

void XmlDocument::forgetItemHintsForRemoval(pugi::xml_node parent, pugi::xml_node item) {
  forgetItemHintsOnly();
  if (touchLog_ == 0) return;
  // A watched list that goes, or goes with the item, takes the lookups of its items along.
  for (const pugi::xml_node list : watchedLists_) {
    for (pugi::xml_node each = list; each; each = each.parent()) {
      if (each == item) {
        endTouchLog();
        return;
      }
    }
  }
  logTouch({Touch::Removed, item, parent});
}

void XmlDocument::noteFreshElement(pugi::xml_node node) {
  if (++fresh_.stamp == 0) {  // after four thousand million elements, the stamps start again
    fresh_.table.fill({});
    fresh_.stamp = 1;
  }
  fresh_.node = node;
  fresh_.names = 0;
}

pugi::xml_attribute XmlDocument::freshAttribute(pugi::xml_node node, const char* name) {
  if (!node || node != fresh_.node) return {};
  unsigned hash = 2166136261u;  // FNV-1a
  for (const char* c = name; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  constexpr unsigned mask = FreshElement::kSlots - 1;
  for (unsigned i = hash & mask;; i = (i + 1) & mask) {
    FreshElement::Slot& slot = fresh_.table[i];
    if (slot.stamp != fresh_.stamp) {
      const pugi::xml_attribute added = node.append_attribute(name);
      forgetParsedNames();
      noteWritten(node, name);
      slot = {fresh_.stamp, added};
      // A table kept at most half full stays quick; an element with more names is searched.
      if (++fresh_.names >= FreshElement::kSlots / 2) fresh_.node = pugi::xml_node();
      return added;
    }
    if (std::strcmp(slot.attribute.name(), name) == 0) return slot.attribute;
  }
}

unsigned XmlDocument::indexPlace(pugi::xml_node node) {
  const auto address = reinterpret_cast<std::uintptr_t>(node.internal_object());
  // Tree nodes lie some tens of bytes apart: the bits above the lowest few tell them apart.
  const std::uint64_t h = static_cast<std::uint64_t>(address >> 4) * 0x9E3779B97F4A7C15ull;
  return static_cast<unsigned>(h >> 58) & (AttributeIndex::kPlaces - 1);
}

std::uint32_t XmlDocument::nameHash(const char* name) { return xmlname::hash(name); }

bool XmlDocument::insertIndexed(AttributeIndex::Entry& entry, std::uint32_t hash,
                                pugi::xml_attribute attribute) {
  const size_t mask = entry.table.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    AttributeIndex::Slot& slot = entry.table[i];
    if (!slot.attribute) {
      slot = {hash, attribute};
      ++entry.names;
      return true;
    }
    // Of two attributes of one name (a tree changed past the bindings), the first stays.
    if (slot.hash == hash && std::strcmp(slot.attribute.name(), attribute.name()) == 0)
      return false;
  }
}

void XmlDocument::buildAttributeIndex(AttributeIndex::Entry& entry) {
  // One walk over the names, into a table the size of the last one made; a table that fills
  // past half is doubled and filled again.
  for (size_t size = attributeIndex_->tableSize;; size *= 2) {
    entry.table.assign(size, {});
    entry.names = 0;
    pugi::xml_attribute a = entry.node.first_attribute();
    for (; a && 2 * (entry.names + 1) <= size; a = a.next_attribute())
      insertIndexed(entry, nameHash(a.name()), a);
    if (!a) break;
  }
  attributeIndex_->tableSize = entry.table.size();
  attributeIndex_->names = entry.names;
  entry.built = true;
}

XmlDocument::IndexedAttribute XmlDocument::indexedAttribute(pugi::xml_node node,
                                                            const char* name) const {
  if (!attributeIndex_) return {};
  const AttributeIndex::Entry& entry = attributeIndex_->entries[indexPlace(node)];
  if (!entry.built || entry.generation != indexGeneration_ || entry.node != node) return {};
  const std::uint32_t hash = nameHash(name);
  const size_t mask = entry.table.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const AttributeIndex::Slot& slot = entry.table[i];
    if (!slot.attribute) return {true, {}};
    if (slot.hash == hash && std::strcmp(slot.attribute.name(), name) == 0)
      return {true, slot.attribute};
  }
}

void XmlDocument::noteSearch(pugi::xml_node node, unsigned steps) {
  if (steps < AttributeIndex::kLongSearch) return;
  if (!attributeIndex_) attributeIndex_ = std::make_unique<AttributeIndex>();
  AttributeIndex::Entry& entry = attributeIndex_->entries[indexPlace(node)];
  if (entry.generation != indexGeneration_ || entry.node != node) {
    entry.node = node;
    entry.generation = indexGeneration_;
    entry.walked = 0;
    entry.longest = 0;
    entry.built = false;
  }
  if (entry.built) return;
  entry.walked += steps;
  entry.longest = std::max(entry.longest, steps);
  // The element holds at least as many names as its longest search passed over; most hold as
  // many as the one indexed last.
  const unsigned names = std::max(entry.longest, attributeIndex_->names);
  if (entry.walked >= AttributeIndex::kStepsPerName * names) buildAttributeIndex(entry);
}

void XmlDocument::noteAttributeAppended(pugi::xml_node node, pugi::xml_attribute added) {
  forgetParsedNames();
  if (!attributeIndex_) return;
  AttributeIndex::Entry& entry = attributeIndex_->entries[indexPlace(node)];
  if (!entry.built || entry.generation != indexGeneration_ || entry.node != node) return;
  // Kept at most half full; an element that outgrows its index is indexed again when searched.
  if (2 * (entry.names + 1) > entry.table.size()) {
    entry.generation = 0;
    return;
  }
  insertIndexed(entry, nameHash(added.name()), added);
}

void XmlDocument::dropAttributeIndexes() {
  indexGeneration_ = 1;
  if (attributeIndex_)
    for (AttributeIndex::Entry& entry : attributeIndex_->entries) entry.generation = 0;
}

std::shared_ptr<XmlDocument> XmlDocument::create() {
  std::shared_ptr<XmlDocument> doc(new XmlDocument);
  doc->noteChange();
  doc->dom_.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
  return doc;
}

XmlDocument::ItemHint* XmlDocument::findItemHint(pugi::xml_node parent, const char* tag) {
  for (size_t i = 0; i < itemHints_.size(); ++i) {
    ItemHint& hint = itemHints_[i];
    if (hint.parent == parent && std::strcmp(hint.tag, tag) == 0) {
      lastUse_[i] = ++uses_;
      return &hint;
    }
  }
  return nullptr;
}

XmlDocument::ItemHint& XmlDocument::itemHint(pugi::xml_node parent, const char* tag) {
  if (ItemHint* hint = findItemHint(parent, tag)) return *hint;
  const size_t oldest =
      static_cast<size_t>(std::min_element(lastUse_.begin(), lastUse_.end()) - lastUse_.begin());
  lastUse_[oldest] = ++uses_;
  itemHints_[oldest] = {parent, tag, 0, {}, -1};
  return itemHints_[oldest];
}

QString XmlDocument::encoding() const {
  const pugi::xml_node first = dom_.first_child();
  if (first.type() != pugi::node_declaration) return {};
  return QString::fromUtf8(first.attribute("encoding").value());
}

QByteArray XmlDocument::toBytes() const {
  const unsigned flags = pugi::format_raw | pugi::format_no_declaration;
  if (!byteOrderMark_ && charsetOf(encoding()) == Charset::Latin1) {
    Latin1Writer writer;
    dom_.save(writer, "", flags, pugi::encoding_utf8);
    return writer.bytes;
  }
  ByteWriter writer;
  if (byteOrderMark_) writer.bytes = kUtf8Bom;
  dom_.save(writer, "", flags, pugi::encoding_utf8);
  return writer.bytes;
}

void XmlDocument::saveToFile(const QString& fileName) const {
  const QString target = fileName.isEmpty() ? fileName_ : fileName;
  if (target.isEmpty()) throw QuenbyError("The document has no file name");
  const QByteArray bytes = toBytes();
  if (const QString reason = SaveFileReplacing(target, bytes); !reason.isEmpty())
    throw QuenbyError(QString("Cannot save \"%1\": %2").arg(target, reason));
}
