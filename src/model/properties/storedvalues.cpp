#include "model/properties/storedvalues.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "documents/xml/attributerecords.h"
#include "documents/xml/xmlelement.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propbase.h"

bool TStoredValueOwner::StoredValueShared(TPropBase&, const QString&) { return false; }

std::optional<QString> TStoredValueOwner::StoredTextHeld(TPropBase&, const QString&) {
  return std::nullopt;
}

TStoredElementReads* TStoredValueOwner::StoredElementReadsOf(TPropBase& object) {
  return object.StoredElementReads();
}

namespace {

// ---- A new object of each class ----
//
// The values a class starts with, and an object to try conversions on (its fields change, its
// start values are kept apart). Made for a class when a check first needs it: a value to put
// back, or a number a property's own setter is to take.

struct Scratch {
  std::unique_ptr<TPropBase> object;
  QHash<QString, QString> startValues;  // published name -> text
};

class Scratches {
 public:
  // Whether the object's class is registered (PropClasses), so that a new object of it can be
  // made. Makes nothing.
  bool registered(const TPropBase& object) { return classOf(object).entry != nullptr; }

  // The new object of the object's class, made when first asked for; nullptr for a class
  // that is not registered.
  Scratch* of(const TPropBase& object) {
    Class& known = classOf(object);
    if (!known.made) {
      known.made = true;
      known.scratch = make(known.entry, object.Props());
    }
    return known.scratch.get();
  }

 private:
  struct Class {
    const TPropClassEntry* entry = nullptr;  // the registered class making objects of the table
    bool made = false;
    std::unique_ptr<Scratch> scratch;
  };

  Class& classOf(const TPropBase& object) {
    const TPropTable* table = &object.Props();
    auto [at, added] = byTable_.try_emplace(table);
    if (added) at->second.entry = entryOf(object);
    return at->second;
  }

  // The registered class whose new objects have the object's property table: the first in the
  // registry, as when a new object of every class was made to find it. Found by the name of
  // the object's class, then among the classes of the same metadata (a class that adds no
  // properties shares its table and metadata with its base) the first.
  static const TPropClassEntry* entryOf(const TPropBase& object) {
    const TPropClassMeta* meta = object.ClassMeta();
    if (!meta) return nullptr;
    const std::vector<TPropClassEntry>& classes = PropClasses();
    const TPropClassEntry* own = nullptr;
    for (const TPropClassEntry& entry : classes)
      if (meta->className() == QLatin1String(entry.name)) {
        own = &entry;
        break;
      }
    if (!own) return nullptr;
    for (const TPropClassEntry& entry : classes)
      if (entry.meta == own->meta) return &entry;
    return own;
  }

  static std::unique_ptr<Scratch> make(const TPropClassEntry* entry, const TPropTable& table) {
    std::unique_ptr<TPropBase> object = entry ? entry->make() : nullptr;
    if (object && &object->Props() != &table) object.reset();
    if (!object) {
      // Not the class its name says: every registered class is tried in turn.
      for (const TPropClassEntry& each : PropClasses()) {
        object = each.make();
        if (&object->Props() == &table) break;
        object.reset();
      }
    }
    if (!object) return nullptr;
    auto scratch = std::make_unique<Scratch>();
    scratch->object = std::move(object);
    for (const TPropDesc* desc : table.namedEntries()) {
      try {
        scratch->startValues.insert(desc->name, desc->read(*scratch->object));
      } catch (...) {
        // A property whose getter needs an owner (a fresh object has none) has no start
        // value to take: a value of it that must be put back takes its kind's own valid
        // value instead, so nothing is lost by leaving it out here.
      }
    }
    return scratch;
  }

  std::map<const TPropTable*, Class> byTable_;
};

// ---- Judging a value read through the owner ----

bool storedTimeOfDay(const QString& text) {
  static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
  return time.match(text).hasMatch();
}

// Whether the property is one the check reads: a setter, and a kind it can judge.
bool storedValueJudged(TPropBase& object, const TPropDesc& desc) {
  if (desc.isReadOnly()) return false;
  if (desc.kind != TPropKind::Text) return true;
  return object.BaseType(desc.name) == TBaseType::btTime;
}

// Whether the text converts to a number of the property's type, as a write converts it. A
// property of a class that is not registered (no new object to try it on) is taken to convert
// any number; one whose setter is its own may refuse what its type takes, and is tried on the
// class's new object.
bool storedNumberConverts(TPropBase& object, const TPropDesc& desc, Scratches& scratches,
                          const QString& text) {
  if (!scratches.registered(object)) return true;
  if (desc.copyField) return desc.converts(text);
  Scratch* scratch = scratches.of(object);
  if (!scratch) return true;
  try {
    desc.write(*scratch->object, text);
  } catch (const QuenbyError&) {
    return false;
  }
  return true;
}

// Whether the text is a value the property can take; for an integer beyond a limit, the limit
// in `limit`.
bool storedValueTaken(TPropBase& object, const TPropDesc& desc, Scratches& scratches,
                      const QString& text, std::optional<int>& limit) {
  switch (desc.kind) {
    case TPropKind::Text:
      return storedTimeOfDay(text);
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
      return desc.enumeration && desc.enumeration->ordinalOf(text) >= 0;
    case TPropKind::Integer: {
      // The conversion of the property's own type decides what is a number of it.
      if (!storedNumberConverts(object, desc, scratches, text)) return false;
      bool ok = false;
      const qlonglong value = text.trimmed().toLongLong(&ok);
      if (!ok) return false;
      if (!object.CheckMinMax(desc.name)) return true;
      const int min = object.MinValue(desc.name), max = object.MaxValue(desc.name);
      if (value < min) limit = min;
      if (value > max) limit = max;
      return !limit;
    }
  }
  return true;
}

// A value of the property's kind when a new object's start value is none.
QString storedValueFallback(TPropBase& object, const TPropDesc& desc) {
  switch (desc.kind) {
    case TPropKind::Text:
      return QStringLiteral("00:00");
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
      return desc.enumeration ? desc.enumeration->valueName(0) : QString();
    case TPropKind::Integer:
      return QString::number(object.CheckMinMax(desc.name) ? object.MinValue(desc.name) : 0);
  }
  return {};
}

// ---- A look over a stored element ----
//
// What decides, for the properties of one class read from one source, whether a stored text is
// plainly one the property takes: each property's kind and type, the attribute its owner reads
// it from, and, under the limits and editor kinds of the metadata judged last, the texts found
// taken. Made once per class and source; a text it cannot vouch for is read and judged as ever.

// "HH:MM", 00:00 to 23:59: a text the check's time of day takes.
bool timeOfDay(const char* text) {
  const auto digit = [](char c, char last) { return c >= '0' && c <= last; };
  return ((digit(text[0], '1') && digit(text[1], '9')) || (text[0] == '2' && digit(text[1], '3'))) &&
         text[2] == ':' && digit(text[3], '5') && digit(text[4], '9') && text[5] == '\0';
}

// A decimal as a number is written (no sign but '-', no leading zero, no blank), of at most
// nine digits: what every reading of it reads as the same number.
bool plainDecimal(const char* text, long long& value) {
  const bool negative = *text == '-';
  if (negative) ++text;
  if (*text == '\0' || (*text == '0' && text[1] != '\0')) return false;
  long long n = 0;
  int digits = 0;
  for (; *text; ++text, ++digits) {
    if (*text < '0' || *text > '9' || digits == 9) return false;
    n = n * 10 + (*text - '0');
  }
  if (negative && n == 0) return false;
  value = negative ? -n : n;
  return true;
}

// Whether the stored text is the kept one.
inline bool sameText(const char* text, const std::string& kept) {
  const char* k = kept.data();
  const size_t size = kept.size();
  for (size_t i = 0; i < size; ++i)
    if (text[i] != k[i]) return false;
  return text[size] == '\0';
}

// A text kept to be compared with stored ones many times: also as 8-byte words, zeros past its
// end, with the bytes of its last word that count (its end included). A stored text that the
// document holds in the text it was parsed in, with bytes enough after it, is compared a word
// at a time; any other byte by byte.
class KeptText {
  static constexpr size_t kWords = 8;

 public:
  // The longest text kept; a longer one is judged each time.
  static constexpr size_t kLongest = 8 * kWords - 1;

  bool empty() const { return words_ == 0; }
  void clear() {
    words_ = 0;
    oneWord_ = false;
  }
  void assign(const char* text) {
    const size_t bytes = std::strlen(text) + 1;
    if (bytes > kLongest + 1) {
      clear();
      return;
    }
    words_ = (bytes + 7) / 8;
    oneWord_ = words_ == 1;
    std::memset(word_, 0, sizeof word_);
    std::memcpy(word_, text, bytes);
    unsigned char mask[8] = {};
    std::memset(mask, 0xFF, bytes - (words_ - 1) * 8);
    std::memcpy(&lastMask_, mask, sizeof lastMask_);
  }
  // Whether the stored text is this one, a short one kept compared a word at once. `begin`
  // bounds the text the document was parsed in, and `reach` how far past `begin` a word may
  // start in it (0 and 0: not known).
  bool same(const char* text, std::uintptr_t begin, std::uintptr_t reach) const {
    if (oneWord_ && reinterpret_cast<std::uintptr_t>(text) - begin < reach) {
      std::uint64_t word = 0;
      std::memcpy(&word, text, sizeof word);
      return (word & lastMask_) == word_[0];
    }
    return sameWords(text, begin, reach);
  }

 private:
  bool sameWords(const char* text, std::uintptr_t begin, std::uintptr_t reach) const {
    if (words_ == 0) return false;
    const auto at = reinterpret_cast<std::uintptr_t>(text) - begin;
    const size_t last = words_ - 1;
    if (at < reach && last * 8 < reach - at) {
      std::uint64_t word = 0;
      for (size_t i = 0; i < last; ++i) {
        std::memcpy(&word, text + i * 8, sizeof word);
        if (word != word_[i]) return false;
      }
      std::memcpy(&word, text + last * 8, sizeof word);
      return (word & lastMask_) == word_[last];
    }
    const char* kept = reinterpret_cast<const char*>(word_);
    for (size_t i = 0;; ++i) {
      if (text[i] != kept[i]) return false;
      if (text[i] == '\0') return true;
    }
  }

  std::uint64_t word_[kWords] = {};
  std::uint64_t lastMask_ = 0;
  size_t words_ = 0;
  bool oneWord_ = false;
};

std::atomic<bool> elementLooks{true};

bool recordsReadable() {
  static const bool readable = AttributeRecords::readable();
  return readable;
}

class Look {
 public:

  struct Entry {
    const TPropDesc* desc = nullptr;
    TStoredValueAttribute stored;
    // An integer whose setter is its own: each number is tried on a new object of the class.
    bool tried = false;
    // The texts found taken last, as stored, under the judging made last; and of a number
    // tried, each one tried and taken, up to a bound.
    std::array<std::string, 2> taken;
    unsigned nextTaken = 0;
    std::vector<bool> triedTaken;  // by the number, 0 to kTriedKept - 1
  };
  struct Judging {
    bool judged = false;  // a kind the check judges (a text only as a time of day)
    bool limited = false;
    int min = 0, max = 0;
  };

  explicit Look(const TPropTable& table) {
    entries.reserve(table.namedEntries().size());
    for (const TPropDesc* desc : table.namedEntries()) {
      if (desc->isReadOnly()) continue;
      Entry entry;
      entry.desc = desc;
      entry.tried = desc->kind == TPropKind::Integer && !desc->copyField;
      entries.push_back(std::move(entry));
    }
    marks_.assign(entries.size(), 0);
  }

  std::vector<Entry> entries;

  // Each entry the last look vouched for, marked with the look's stamp: a look starts with
  // none marked, without clearing each.
  bool vouched(size_t i) const { return marks_[i] == stamp_; }
  void clearMarks() {
    if (++stamp_ == 0) {
      std::fill(marks_.begin(), marks_.end(), 0);
      stamp_ = 1;
    }
  }

  // The judging of the object's metadata: made again only when the limits or editor kinds it
  // holds are not those judged last (objects of a class mostly share them, though many hold
  // metadata of their own for rows shown or hidden).
  const std::vector<Judging>& judgingOf(TPropBase& object) {
    const TPropMetaData* data = object.SharedMeta().constData();
    if (data == meta_.constData() && judgedOnce_) return judging_;
    // The metadata judged last is kept: its lists are these.
    if (judgedOnce_ && sameLists(*data, *meta_)) return judging_;
    meta_ = object.SharedMeta();
    std::vector<Judging> judging(entries.size());
    judgedCount_ = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      const TPropDesc& desc = *entries[i].desc;
      Judging& judge = judging[i];
      judge.judged = storedValueJudged(object, desc);
      if (judge.judged) ++judgedCount_;
      if (desc.kind != TPropKind::Integer || !object.CheckMinMax(desc.name)) continue;
      judge.limited = true;
      judge.min = object.MinValue(desc.name);
      judge.max = object.MaxValue(desc.name);
    }
    const bool changed = !judgedOnce_ || !sameJudging(judging, judging_);
    judging_ = std::move(judging);
    judgedOnce_ = true;
    if (changed) {
      for (Entry& entry : entries) {
        for (std::string& text : entry.taken) text.clear();
        entry.triedTaken.clear();
      }
      judgeAttributes();
    }
    return judging_;
  }
  size_t judgedCount() const { return judgedCount_; }

  void askAttributes(TStoredElementReads& reads, TPropBase& object) {
    asked_ = true;
    attributes_.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& entry = entries[i];
      entry.stored = reads.StoredValueAttribute(object, entry.desc->relay);
      const int index = static_cast<int>(i);
      if (entry.stored.condition && entry.stored.passedOver)
        attributeNamed(entry.stored.condition).conditioned.push_back(index);
      if (entry.stored.name)
        attributeNamed(entry.stored.name).entries.push_back(index);
      else if (entry.stored.fixed)
        fixed_.push_back(index);
    }
    for (size_t a = 0; a < attributes_.size(); ++a)
      if (!attributes_[a].conditioned.empty()) conditions_.push_back(static_cast<std::uint32_t>(a));
    std::sort(byName_.begin(), byName_.end());
    judgeAttributes();
  }
  bool asked() const { return asked_; }

  // Marks in `marks` each entry the element's stored text makes plainly one its property
  // takes; returns how many. An element whose names the parse found alike with those of an
  // element looked over before is looked over by the places of its names alone; one holding,
  // one by one, the names another held where that one's were looked at, and as many, by those
  // places after each name is confirmed; any other name by name.
  size_t lookOver(const XmlElement& element, TPropBase& object, const std::vector<Judging>& judge,
                  Scratches& scratches) {
    clearMarks();
    Walk walk{object, judge, scratches};
    size_t vouched = 0;
    for (const int i : fixed_) {
      const auto at = static_cast<size_t>(i);
      const char* text = entries[at].stored.fixed;
      // A read that answers nothing has nothing to judge.
      if (*text == '\0') {
        if (!judge[at].judged) continue;
        marks_[at] = stamp_;
        ++vouched;
      } else {
        vouched += vouchFor(i, text, walk);
      }
    }
    const XmlDocument* const document = element.document().get();
    if (document) {
      const auto [begin, end] = document->parsedText();
      walk.textBegin = begin;
      walk.textReach = end - begin >= 8 ? end - begin - 7 : 0;
    }
    const pugi::xml_node node = element.readNode();
    const unsigned parsed = document ? document->parsedNames(node) : 0;
    if (parsed != 0) {
      const unsigned long long revision = document->revision();
      for (const Shape& shape : shapes_)
        if (shape.parsed == parsed && shape.revision == revision)
          return vouched + lookByPlaces(node, shape, walk);
    }
    if (recordsReadable()) {
      for (size_t k = 0; k < shapes_.size() && shapes_[k].learned; ++k) {
        const size_t found = lookByConfirmedPlaces(node, shapes_[k], walk);
        if (found == kNotAlike) continue;
        if (k != 0) std::rotate(shapes_.begin(), shapes_.begin() + static_cast<std::ptrdiff_t>(k),
                                shapes_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return vouched + found;
      }
    }
    const size_t named = lookByNames(node, parsed, document, walk);
    return named == kReadAll ? kReadAll : vouched + named;
  }

 private:
  // What the look over one element judges by.
  struct Walk {
    TPropBase& object;
    const std::vector<Judging>& judge;
    Scratches& scratches;
    // The text the element's document was parsed in, and how far into it a word may start
    // (0 and 0: not known).
    std::uintptr_t textBegin = 0, textReach = 0;
  };
  // An attribute looked at: the entries read from it, those judged under the judging made
  // last (the one, where there is one alone), and those whose reads it may pass over; and the
  // text last found to be one every judged entry takes.
  struct Attribute {
    KeptText vouched;
    int single = -1;
    std::vector<int> judged;
    std::vector<int> entries;
    std::vector<int> conditioned;
    bool looked = false;
    // The condition's text last looked at, and whether it passed over each conditioned entry.
    KeptText conditionText;
    std::vector<char> passed;
  };
  // Where the attributes looked at stood in an element looked over name by name (each the
  // records after the one before), with their names, and how many names it held; the
  // attributes telling reads passed over that it lacked; and the names alike the parse found
  // it to hold, with the document's revision then.
  struct Place {
    std::uint32_t skip;
    std::uint32_t attribute;
  };
  // A place as the look by places steps to it: the attribute, and the one entry it judges
  // where a text it took marks that entry alone (kSeveral where it marks several, kMixed where
  // it also tells reads passed over).
  static constexpr int kSeveral = -1, kMixed = -2;
  struct HotPlace {
    std::uint32_t skip;
    int single;
    Attribute* attribute;
    // The one judged entry where it is a number each element holds its own of, judged without
    // a text kept; -1 otherwise.
    int number;
  };
  struct Shape {
    bool learned = false;
    unsigned parsed = 0;  // 0: not known
    unsigned long long revision = 0;
    std::vector<Place> places;
    std::vector<HotPlace> hot;
    std::vector<KeptText> names;  // of the places
    std::uint32_t count = 0;
    std::vector<std::uint32_t> absentConditions;
  };
  static constexpr size_t kNotAlike = ~size_t(0);

 public:
  // What lookOver answers for an element to be read as ever, every value (none vouched for,
  // not even one read from no attribute).
  static constexpr size_t kReadAll = ~size_t(0) - 1;

 private:

  // Under the judging made last: the entries judged of each attribute, and whether it is
  // looked at at all (one judged, or one telling reads passed over). The places learned are
  // those of the attributes looked at: learned again.
  void judgeAttributes() {
    if (!judgedOnce_) return;
    for (Attribute& attribute : attributes_) {
      attribute.vouched.clear();
      attribute.judged.clear();
      for (const int i : attribute.entries)
        if (judging_[static_cast<size_t>(i)].judged) attribute.judged.push_back(i);
      attribute.single = attribute.judged.size() == 1 ? attribute.judged.front() : -1;
      attribute.looked = !attribute.judged.empty() || !attribute.conditioned.empty();
    }
    for (Shape& shape : shapes_) shape = Shape();
  }

  // While the attributes are asked (byName_ not sorted yet).
  Attribute& attributeNamed(const char* name) {
    const std::string_view text(name);
    for (const auto& [known, at] : byName_)
      if (known == text) return attributes_[static_cast<size_t>(at)];
    byName_.push_back({text, static_cast<int>(attributes_.size())});
    return attributes_.emplace_back();
  }
  // The attribute of that name, -1 for none.
  int indexOfName(std::string_view name) const {
    const auto at = std::lower_bound(byName_.begin(), byName_.end(), name,
                                     [](const auto& known, std::string_view text) {
                                       return known.first < text;
                                     });
    return at != byName_.end() && at->first == name ? at->second : -1;
  }

  static bool sameLists(const TPropMetaData& a, const TPropMetaData& b) {
    const auto same = [](const QList<TPropMetaData::Int>& x, const QList<TPropMetaData::Int>& y) {
      return x.size() == y.size() && x.constData() == y.constData();
    };
    return same(a.baseTypes, b.baseTypes) && same(a.minValues, b.minValues) &&
           same(a.maxValues, b.maxValues);
  }
  static bool sameJudging(const std::vector<Judging>& a, const std::vector<Judging>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].judged != b[i].judged || a[i].limited != b[i].limited || a[i].min != b[i].min ||
          a[i].max != b[i].max)
        return false;
    return true;
  }

  static pugi::xml_attribute attributeOf(AttributeRecords::Record record) {
    return pugi::xml_attribute(
        static_cast<pugi::xml_attribute_struct*>(const_cast<void*>(record)));
  }

  // Marks what the text at a place of a shape makes plainly taken; how many.
  size_t vouchAt(const HotPlace& place, AttributeRecords::Record record, Walk& walk,
                 std::uintptr_t textBegin, std::uintptr_t textReach) {
    const char* text = AttributeRecords::valueHeld(record);
    // A number each element holds its own of (an address) is judged at once, as takes does.
    if (place.number >= 0) {
      const auto at = static_cast<size_t>(place.number);
      if (!takesNumber(entries[at], walk.judge[at], text, walk)) return 0;
      unsigned& mark = marks_[at];
      const size_t newly = mark != stamp_;
      mark = stamp_;
      return newly;
    }
    // Most elements of a kind hold the same text in most places: one the judged entries took
    // is known at once.
    Attribute& attribute = *place.attribute;
    if (place.single != kMixed && attribute.vouched.same(text, textBegin, textReach)) {
      if (place.single < 0) {
        size_t vouched = 0;
        for (const int i : attribute.judged) vouched += mark(i);
        return vouched;
      }
      unsigned& mark = marks_[static_cast<size_t>(place.single)];
      const size_t newly = mark != stamp_;
      mark = stamp_;
      return newly;
    }
    return vouchFor(attribute, text, attributeOf(record), walk);
  }

  // The element is known to hold the shape's names.
  size_t lookByPlaces(pugi::xml_node node, const Shape& shape, Walk& walk) {
    size_t vouched = 0;
    if (recordsReadable()) {
      // Kept in locals: the marks written meanwhile could be anything to the compiler.
      const std::uintptr_t textBegin = walk.textBegin, textReach = walk.textReach;
      AttributeRecords::Record record = AttributeRecords::first(node);
      for (const HotPlace& place : shape.hot) {
        for (std::uint32_t k = place.skip; k != 0; --k) record = AttributeRecords::nextHeld(record);
        vouched += vouchAt(place, record, walk, textBegin, textReach);
      }
    } else {
      pugi::xml_attribute record = node.first_attribute();
      for (const Place& place : shape.places) {
        for (std::uint32_t k = place.skip; k != 0; --k) record = record.next_attribute();
        vouched += vouchFor(attributes_[place.attribute], record.value(), record, walk);
      }
    }
    for (const std::uint32_t attribute : shape.absentConditions)
      vouched += passOver(attributes_[attribute], pugi::xml_attribute(), walk);
    return vouched;
  }

  // The same where each name is first confirmed at its place, and the element holds as many
  // names as the shape's; kNotAlike (the marks cleared) where it does not.
  size_t lookByConfirmedPlaces(pugi::xml_node node, const Shape& shape, Walk& walk) {
    size_t vouched = 0;
    std::uint32_t count = 0;
    AttributeRecords::Record record = AttributeRecords::first(node);
    for (size_t k = 0; k < shape.hot.size(); ++k) {
      const HotPlace& place = shape.hot[k];
      for (std::uint32_t step = place.skip; step != 0 && record; --step, ++count)
        record = AttributeRecords::next(record);
      if (!record || !shape.names[k].same(AttributeRecords::name(record), walk.textBegin,
                                          walk.textReach)) {
        clearMarks();
        return kNotAlike;
      }
      vouched += vouchAt(place, record, walk, walk.textBegin, walk.textReach);
    }
    for (; record; ++count) record = AttributeRecords::next(record);
    if (count != shape.count) {
      clearMarks();
      return kNotAlike;
    }
    for (const std::uint32_t attribute : shape.absentConditions)
      vouched += passOver(attributes_[attribute], pugi::xml_attribute(), walk);
    return vouched;
  }

  // Every name looked up. An element holding an attribute twice (which no parse gives, only a
  // hand's change of the tree) is read as ever, every value through the owner in turn: which
  // of the two a read finds depends on where the reads before it found theirs. An element
  // holding each name once teaches the look where they stand.
  size_t lookByNames(pugi::xml_node node, unsigned parsed, const XmlDocument* document,
                     Walk& walk) {
    seen_.assign(attributes_.size(), 0);
    Shape learned;
    std::vector<pugi::xml_attribute> found;
    std::uint32_t at = 0, last = 0;
    bool doubled = false;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute(), ++at) {
      const int named = indexOfName(a.name());
      if (named < 0 || !attributes_[static_cast<size_t>(named)].looked) continue;
      const auto attribute = static_cast<std::uint32_t>(named);
      if (seen_[attribute]++) doubled = true;
      // Counted from the first record, then from the one before.
      learned.places.push_back({found.empty() ? at : at - last, attribute});
      learned.names.emplace_back();
      learned.names.back().assign(a.name());
      found.push_back(a);
      last = at;
    }
    learned.count = at;
    if (doubled) {
      clearMarks();
      return kReadAll;
    }
    size_t vouched = 0;
    for (size_t k = 0; k < found.size(); ++k) {
      const std::uint32_t attribute = learned.places[k].attribute;
      vouched += vouchFor(attributes_[attribute], found[k].value(), found[k], walk);
    }
    for (const std::uint32_t attribute : conditions_) {
      if (seen_[attribute] != 0) continue;
      learned.absentConditions.push_back(attribute);
      vouched += passOver(attributes_[attribute], pugi::xml_attribute(), walk);
    }
    {
      learned.learned = true;
      for (const Place& place : learned.places) {
        Attribute& attribute = attributes_[place.attribute];
        const int single = !attribute.conditioned.empty() ? kMixed
                           : attribute.single >= 0       ? attribute.single
                                                         : kSeveral;
        const bool number = single >= 0 && entries[static_cast<size_t>(single)].tried &&
                            !entries[static_cast<size_t>(single)].stored.derived;
        learned.hot.push_back({place.skip, single, &attribute, number ? single : -1});
      }
      if (parsed != 0) {
        learned.parsed = parsed;
        learned.revision = document->revision();
      }
      std::rotate(shapes_.begin(), shapes_.end() - 1, shapes_.end());
      shapes_.front() = std::move(learned);
    }
    return vouched;
  }

  size_t vouchFor(Attribute& attribute, const char* text, const pugi::xml_attribute& found,
                  Walk& walk) {
    size_t vouched = 0;
    if (!attribute.judged.empty()) {
      if (!attribute.vouched.empty() &&
          attribute.vouched.same(text, walk.textBegin, walk.textReach)) {
        for (const int i : attribute.judged) vouched += mark(i);
      } else {
        bool all = true;
        for (const int i : attribute.judged) {
          const auto at = static_cast<size_t>(i);
          if (!takes(entries[at], walk.judge[at], text, walk)) {
            all = false;
            continue;
          }
          vouched += mark(i);
        }
        // A number each element holds its own of (an address) is not kept as the text.
        if (all && !(attribute.single >= 0 && entries[static_cast<size_t>(attribute.single)].tried))
          attribute.vouched.assign(text);
      }
    }
    if (!attribute.conditioned.empty()) vouched += passOver(attribute, found, walk);
    return vouched;
  }

  size_t mark(int i) {
    unsigned& mark = marks_[static_cast<size_t>(i)];
    if (mark == stamp_) return 0;
    mark = stamp_;
    return 1;
  }

  // Marks each value a read passes over by the condition's attribute: it answers nothing. What
  // the text the attribute held last told is known for the same text.
  size_t passOver(Attribute& attribute, const pugi::xml_attribute& condition, const Walk& walk) {
    const char* text = condition ? condition.value() : nullptr;
    const bool known = text && !attribute.conditionText.empty() &&
                       attribute.conditionText.same(text, walk.textBegin, walk.textReach);
    if (!known) {
      attribute.passed.clear();
      for (const int i : attribute.conditioned)
        attribute.passed.push_back(entries[static_cast<size_t>(i)].stored.passedOver(condition));
      if (text)
        attribute.conditionText.assign(text);
      else
        attribute.conditionText.clear();
    }
    size_t vouched = 0;
    for (size_t k = 0; k < attribute.conditioned.size(); ++k) {
      const int i = attribute.conditioned[k];
      if (walk.judge[static_cast<size_t>(i)].judged && attribute.passed[k]) vouched += mark(i);
    }
    return vouched;
  }

  // Marks the entry vouched for when the text, the read's prefix in front, is plainly one its
  // property takes; whether it did.
  size_t vouchFor(int i, const char* text, Walk& walk) {
    const auto at = static_cast<size_t>(i);
    if (!walk.judge[at].judged || !takes(entries[at], walk.judge[at], text, walk)) return 0;
    return mark(i);
  }

  static constexpr size_t kTriedKept = 4096;  // numbers tried kept: 0 to 4095

  // Whether the text, the read's prefix in front, is plainly one the entry's property takes.
  bool takes(Entry& entry, const Judging& judge, const char* text, Walk& walk) {
    // An empty text may be held as something else (TStoredTextHeld): read as ever.
    if (*text == '\0') return false;
    const TPropDesc& desc = *entry.desc;
    if (desc.kind == TPropKind::Integer && !entry.stored.derived)
      return takesNumber(entry, judge, text, walk);
    for (const std::string& kept : entry.taken)
      if (!kept.empty() && sameText(text, kept)) return true;
    // A time of day as it is written ("07:30") is one at once; any other text is judged as a
    // read is.
    if (desc.kind == TPropKind::Text && !entry.stored.derived && !*entry.stored.prefix)
      return timeOfDay(text);
    const QString read =
        QString::fromUtf8(entry.stored.prefix) +
        (entry.stored.derived ? entry.stored.derived(text) : QString::fromUtf8(text));
    std::optional<int> limit;
    if (!storedValueTaken(walk.object, desc, walk.scratches, read, limit) || limit) return false;
    entry.taken[entry.nextTaken] = text;
    entry.nextTaken = (entry.nextTaken + 1) % entry.taken.size();
    return true;
  }

  // The same for a number read as it is stored.
  bool takesNumber(Entry& entry, const Judging& judge, const char* text, Walk& walk) {
    // A number has nothing in front of it.
    long long value = 0;
    if (*text == '\0' || *entry.stored.prefix || !plainDecimal(text, value)) return false;
    const TPropDesc& desc = *entry.desc;
    if (entry.tried && registered(walk)) {
      const bool kept = value >= 0 && value < static_cast<long long>(kTriedKept);
      if (!kept || entry.triedTaken.empty() || !entry.triedTaken[static_cast<size_t>(value)]) {
        // The text is a plain decimal of at most ten characters: made here, not allocated.
        char16_t digits[12];
        qsizetype size = 0;
        for (const char* c = text; *c; ++c) digits[size++] = static_cast<char16_t>(*c);
        if (!storedNumberConverts(walk.object, desc, walk.scratches,
                                  QString::fromRawData(reinterpret_cast<const QChar*>(digits), size)))
          return false;
        if (kept) {
          entry.triedTaken.resize(kTriedKept);
          entry.triedTaken[static_cast<size_t>(value)] = true;
        }
      }
    } else if (value < desc.lowest || value > desc.highest) {
      return false;
    }
    return !judge.limited || (value >= judge.min && value <= judge.max);
  }

  // Whether the class is registered: every object of the look's table is of one class.
  bool registered(Walk& walk) {
    if (registered_ < 0) registered_ = walk.scratches.registered(walk.object) ? 1 : 0;
    return registered_ == 1;
  }

  std::vector<unsigned> marks_;
  unsigned stamp_ = 1;
  int registered_ = -1;
  bool asked_ = false;
  std::vector<Attribute> attributes_;
  // By the names the reads give, which live as long as the program; sorted once asked.
  std::vector<std::pair<std::string_view, int>> byName_;
  std::vector<int> fixed_;                  // entries read as a fixed text
  std::vector<std::uint32_t> conditions_;  // attributes telling reads passed over
  std::array<Shape, 4> shapes_;
  std::vector<unsigned> seen_;
  // The metadata judged last, held so that its lists cannot change or be freed while kept.
  QSharedDataPointer<TPropMetaData> meta_;
  bool judgedOnce_ = false;
  std::vector<Judging> judging_;
  size_t judgedCount_ = 0;
};

// What every check keeps to the end of the process: the objects outlive every caller.
struct Kept {
  // Recursive: a put-back runs the owner's handlers, which may check another object.
  std::recursive_mutex lock;
  Scratches scratches;
  std::map<std::pair<const TPropTable*, const void*>, std::unique_ptr<Look>> looks;
};

Kept& kept() {
  static auto* all = new Kept;
  return *all;
}

}  // namespace

struct TStoredValueCheck::Session {
  explicit Session(TStoredValueOwner& checkedOwner)
      : all(kept()), guard(all.lock), owner(checkedOwner) {}

  // The objects of a panel come in runs of a few classes taking turns (a detector, a module):
  // the looks used last are kept at hand.
  Look& lookOf(const TPropTable& table, const void* source) {
    for (size_t k = 0; k < recent.size(); ++k) {
      Look* const look = recent[k].look;
      if (look && recent[k].table == &table && recent[k].source == source) {
        if (k != 0) std::swap(recent[k], recent[k - 1]);
        return *look;
      }
    }
    std::unique_ptr<Look>& look = all.looks[{&table, source}];
    if (!look) look = std::make_unique<Look>(table);
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    recent.front() = {look.get(), &table, source};
    return *look;
  }

  Kept& all;
  std::lock_guard<std::recursive_mutex> guard;
  TStoredValueOwner& owner;
  struct Recent {
    Look* look = nullptr;
    const TPropTable* table = nullptr;
    const void* source = nullptr;
  };
  std::array<Recent, 4> recent;
};

TStoredValueCheck::TStoredValueCheck(TStoredValueOwner& owner)
    : session_(std::make_unique<Session>(owner)) {}

TStoredValueCheck::~TStoredValueCheck() = default;

void TStoredValueCheck::SetElementLooks(bool enabled) { elementLooks = enabled; }

bool TStoredValueCheck::Vouches(TPropBase& like, const XmlElement& element,
                                TStoredElementReads& reads) {
  if (!elementLooks || element.isNull()) return false;
  Session& session = *session_;
  Look& look = session.lookOf(like.Props(), reads.StoredValueSource(like));
  const std::vector<Look::Judging>& judging = look.judgingOf(like);
  if (!look.asked()) look.askAttributes(reads, like);
  const size_t vouched = look.lookOver(element, like, judging, session.all.scratches);
  return vouched != Look::kReadAll && vouched == look.judgedCount();
}

std::vector<TStoredValueFault> TStoredValueCheck::PutBack(TPropBase& object) {
  Session& session = *session_;
  Scratches& scratches = session.all.scratches;
  TStoredElementReads* reads = elementLooks ? session.owner.StoredElementReadsOf(object) : nullptr;
  const XmlElement* element = reads ? reads->StoredValueElement(object) : nullptr;
  if (element && element->isNull()) element = nullptr;
  Look& look = session.lookOf(object.Props(), element ? reads->StoredValueSource(object) : nullptr);
  const std::vector<Look::Judging>& judging = look.judgingOf(object);
  // Which values are plainly ones their properties take, from a look over the stored element.
  size_t vouched = 0;
  if (element) {
    if (!look.asked()) look.askAttributes(*reads, object);
    vouched = look.lookOver(*element, object, judging, scratches);
    if (vouched == look.judgedCount()) return {};
    if (vouched == Look::kReadAll) look.clearMarks();
  } else {
    look.clearMarks();
  }
  // The rest is read through the owner; the marks are kept apart from the look's, which a
  // check the owner's handlers start may use.
  std::vector<char> marks(look.entries.size());
  for (size_t i = 0; i < marks.size(); ++i) marks[i] = look.vouched(i);
  const std::vector<Look::Judging> judged = judging;
  std::vector<TStoredValueFault> faults;
  // A value put back may change others of the object, or its metadata: every value after it
  // is read and judged as ever.
  bool putBackOne = false;
  for (size_t i = 0; i < look.entries.size(); ++i) {
    const TPropDesc* desc = look.entries[i].desc;
    if (!putBackOne && marks[i]) continue;
    if (!putBackOne ? !judged[i].judged : !storedValueJudged(object, *desc)) continue;
    if (session.owner.StoredValueShared(object, desc->name)) continue;
    TStoredValueFault fault;
    fault.propName = desc->name;
    QString text;
    // An owner that cannot read a value (an attribute a file of an earlier data version lacks)
    // leaves the object's own value, as it always has: only a value held is judged.
    bool read = true;
    try {
      if (!object.FireGetProperty(desc->relay, text)) continue;
    } catch (const std::exception&) {
      read = false;
    }
    // What the owner says it holds instead is judged all the same: an empty number its
    // binding cannot read would otherwise reach the panel as 0 without a word.
    const std::optional<QString> heldText = session.owner.StoredTextHeld(object, desc->relay);
    if (!heldText && (!read || text.isEmpty())) continue;
    std::optional<int> limit;
    if (!heldText && !fault.unreadable &&
        storedValueTaken(object, *desc, scratches, text, limit))
      continue;
    fault.stored = heldText.value_or(text);
    if (limit) {
      fault.outOfRange = true;
      fault.min = object.MinValue(desc->name);
      fault.max = object.MaxValue(desc->name);
      fault.putBack = QString::number(*limit);
    } else {
      const Scratch* scratch = scratches.of(object);
      fault.putBack = scratch ? scratch->startValues.value(desc->name) : QString();
      std::optional<int> none;
      if (fault.putBack.isEmpty() ||
          !storedValueTaken(object, *desc, scratches, fault.putBack, none) || none)
        fault.putBack = storedValueFallback(object, *desc);
    }
    putBackOne = true;
    try {
      // A value put back while the file is opened is no edit: the handlers that answer an
      // edit (which may show or open things) are not run for it.
      const QScopedValueRollback<bool> quiet(object.EnableUpdate, false);
      object.SetPropValue(desc->name, fault.putBack);
    } catch (const std::exception&) {
      // An owner with no place for the value (an item its file does not hold) had none to
      // read either: nothing to put back, and nothing is said.
      if (fault.unreadable) continue;
      fault.putBack.clear();
    }
    faults.push_back(fault);
  }
  return faults;
}

QString StoredValueFaultText(TPropBase& object, const TStoredValueFault& fault) {
  const QString caption = object.DisplayDesc(fault.propName);
  const QString shown = object.DisplayValue(fault.propName, fault.putBack);
  QString what;
  if (fault.unreadable)
    what = TranslateString(QStringLiteral("%1 cannot be read (%2)")).arg(caption, fault.stored);
  else if (fault.outOfRange)
    what = TranslateString(QStringLiteral("%1 \"%2\" is not between %3 and %4"))
               .arg(caption, fault.stored)
               .arg(fault.min)
               .arg(fault.max);
  else
    what = TranslateString(QStringLiteral("%1 \"%2\" is not one of its values"))
               .arg(caption, fault.stored);
  if (fault.putBack.isEmpty())
    return what + TranslateString(QStringLiteral("; it could not be put back"));
  return what + TranslateString(QStringLiteral("; set to \"%1\"")).arg(shown);
}
