#include "model/properties/storedvalues.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "documents/xml/xmlelement.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propbase.h"

namespace {

// A new object of each registered class: the values a class starts with, read once, and an
// object to try conversions on (its fields change, its start values are kept apart).
struct StoredValueScratch {
  std::unique_ptr<TPropBase> object;
  QHash<QString, QString> startValues;  // published name -> text
};

class StoredValueScratches {
 public:
  // The scratch of the object's class; nullptr for a class that is not registered.
  StoredValueScratch* of(const TPropBase& object) {
    const TPropTable* table = &object.Props();
    if (auto it = byTable_.find(table); it != byTable_.end()) return &it->second;
    if (!built_) {
      built_ = true;
      for (const TPropClassEntry& entry : PropClasses()) {
        StoredValueScratch scratch;
        scratch.object = entry.make();
        const TPropTable* own = &scratch.object->Props();
        if (byTable_.count(own)) continue;
        for (const TPropDesc* desc : own->namedEntries()) {
          try {
            scratch.startValues.insert(desc->name, desc->read(*scratch.object));
          } catch (...) {
            // A property whose getter needs an owner (a fresh object has none) has no start
            // value to take: a value of it that must be put back takes its kind's own valid
            // value instead, so nothing is lost by leaving it out here.
          }
        }
        byTable_.emplace(own, std::move(scratch));
      }
    }
    auto it = byTable_.find(table);
    return it == byTable_.end() ? nullptr : &it->second;
  }

 private:
  bool built_ = false;
  std::map<const TPropTable*, StoredValueScratch> byTable_;
};

// Recursive: a put-back runs the owner's handlers, which may check another object.
std::recursive_mutex& storedValueScratchLock() {
  static std::recursive_mutex lock;
  return lock;
}
// Kept to the end of the process: the objects outlive every caller.
StoredValueScratches& storedValueScratches() {
  static auto* all = new StoredValueScratches;
  return *all;
}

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

// Whether the text is a value the property can take; for an integer beyond a limit, the limit
// in `limit`.
bool storedValueTaken(TPropBase& object, const TPropDesc& desc, StoredValueScratch* scratch, const QString& text,
           std::optional<int>& limit) {
  switch (desc.kind) {
    case TPropKind::Text:
      return storedTimeOfDay(text);
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
      return desc.enumeration && desc.enumeration->ordinalOf(text) >= 0;
    case TPropKind::Integer: {
      // The conversion of the property's own type decides what is a number of it.
      if (scratch) {
        try {
          desc.write(*scratch->object, text);
        } catch (const QuenbyError&) {
          return false;
        }
      }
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
// What decides, for the properties of one class, whether a stored text is plainly one the
// property takes: each property's kind, its value names, the numbers its type holds, and the
// attribute its owner reads it from. Made once per class; the limits and the time-of-day mark,
// which live in an object's metadata (shared by the objects of a class until one of them
// changes it), once per metadata. A text it cannot vouch for is read and judged as ever.

bool timeOfDay(std::string_view text) {
  const auto digit = [](char c, char last) { return c >= '0' && c <= last; };
  return text.size() == 5 && text[2] == ':' &&
         ((digit(text[0], '1') && digit(text[1], '9')) || (text[0] == '2' && digit(text[1], '3'))) &&
         digit(text[3], '5') && digit(text[4], '9');
}

// A decimal as a number is written (no sign but '-', no leading zero, no blank), of at most
// nine digits: what every reading of it reads as the same number.
bool plainDecimal(std::string_view text, long long& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1)) return false;
  long long n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (negative && n == 0) return false;
  value = negative ? -n : n;
  return true;
}

// Value names looked up by the stored text as it stands, no copy made.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

struct StoredLook {
  // What the look found of each value: not found, plainly taken, or to be read as ever.
  static constexpr char kUnseen = 0, kTaken = 1, kRead = 2;

  struct Entry {
    const TPropDesc* desc = nullptr;
    TStoredValueAttribute stored;
    // Enumerations and Booleans: the value names the stored text may be, the prefix taken off.
    NameSet names;
    // Integers: the numbers a conversion of the property's type surely takes; for a property
    // whose setter is its own (it may refuse what the type takes), each is tried on the
    // class's new object, as a value read is.
    bool converts = false;
    bool tried = false;
    long long lowest = 0, highest = 0;
    // The last stored text found taken under the metadata judged last; empty for none. And,
    // of a property tried on the new object, the texts tried and taken.
    std::string taken;
    NameSet triedTaken;
  };
  // What the metadata says of each entry.
  struct Judging {
    bool judged = false;  // a kind the check judges (a text only as a time of day)
    bool limited = false;
    int min = 0, max = 0;
  };

  std::vector<Entry> entries;
  bool attributesAsked = false;
  // The entries each attribute stands for, by the attribute's name; and the names in the order
  // the last element held them (the elements of a document mostly keep one order, so a name is
  // mostly confirmed where it stood in the last rather than looked up).
  std::unordered_map<std::string, std::vector<int>> byAttribute;
  std::vector<std::pair<std::string, const std::vector<int>*>> lastOrder;
  // The metadata judged last, held so that it cannot change in place or be freed while kept.
  QSharedDataPointer<TPropMetaData> meta;
  std::vector<Judging> judging;

  StoredLook(TPropBase& object, StoredValueScratch* scratch) {
    for (const TPropDesc* desc : object.Props().namedEntries()) {
      if (desc->isReadOnly()) continue;
      Entry entry;
      entry.desc = desc;
      if (desc->kind == TPropKind::Integer) rangeOf(entry, scratch);
      entries.push_back(std::move(entry));
    }
  }

  // The numbers a conversion takes, tried at the bounds of the integer types; a plain
  // property's setter converts and stores, nothing more.
  static void rangeOf(Entry& entry, StoredValueScratch* scratch) {
    if (!scratch) {
      entry.converts = true;
      entry.lowest = -999999999;
      entry.highest = 999999999;
      return;
    }
    if (!entry.desc->copyField) {
      entry.tried = true;
      return;
    }
    const auto takes = [&](long long value) {
      try {
        entry.desc->write(*scratch->object, QString::number(value));
        return true;
      } catch (const QuenbyError&) {
        return false;
      }
    };
    if (!takes(0)) return;
    entry.converts = true;
    for (const long long bound : {2147483647LL, 65535LL, 32767LL, 255LL, 127LL})
      if (takes(bound)) {
        entry.highest = bound;
        break;
      }
    for (const long long bound : {-2147483648LL, -32768LL, -128LL})
      if (takes(bound)) {
        entry.lowest = bound;
        break;
      }
  }

  void askAttributes(TStoredElementReads& reads) {
    attributesAsked = true;
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& entry = entries[i];
      entry.stored = reads.StoredValueAttribute(entry.desc->relay);
      if (!entry.stored.name) continue;
      if (entry.desc->enumeration) {
        const EnumType& type = *entry.desc->enumeration;
        const QLatin1String prefix(entry.stored.prefix);
        for (int ordinal = 0; ordinal < type.count(); ++ordinal) {
          const QString name = type.valueName(ordinal);
          if (name.startsWith(prefix) && type.ordinalOf(name) >= 0)
            entry.names.insert(name.mid(prefix.size()).toStdString());
        }
      }
      byAttribute[entry.stored.name].push_back(static_cast<int>(i));
    }
  }

  const std::vector<Judging>& judgingOf(TPropBase& object) {
    if (meta.constData() == object.SharedMeta().constData() && !judging.empty()) return judging;
    meta = object.SharedMeta();
    judging.assign(entries.size(), {});
    for (Entry& entry : entries) {
      entry.taken.clear();
      entry.triedTaken.clear();
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      const TPropDesc& desc = *entries[i].desc;
      Judging& judge = judging[i];
      judge.judged = storedValueJudged(object, desc);
      if (desc.kind != TPropKind::Integer || !object.CheckMinMax(desc.name)) continue;
      judge.limited = true;
      judge.min = object.MinValue(desc.name);
      judge.max = object.MaxValue(desc.name);
    }
    return judging;
  }

  // Whether the stored text, the read's prefix in front, is plainly one the property takes. The
  // devices of a panel mostly hold the same few values: the last text found taken is kept, and
  // the same text again is taken without judging it again.
  static bool takes(Entry& entry, const Judging& judge, const char* stored,
                    StoredValueScratch* scratch) {
    if (!entry.taken.empty() && std::strcmp(entry.taken.c_str(), stored) == 0) return true;
    // A number tried on the new object (a device's address) differs from device to device:
    // each one tried and taken is kept, up to a bound.
    const std::string_view text = stored;
    if (entry.tried && entry.triedTaken.find(text) != entry.triedTaken.end()) return true;
    if (!judged(entry, judge, text, scratch)) return false;
    entry.taken = text;
    if (entry.tried && entry.triedTaken.size() < kTriedKept) entry.triedTaken.emplace(text);
    return true;
  }
  static constexpr size_t kTriedKept = 4096;

  static bool judged(const Entry& entry, const Judging& judge, std::string_view text,
                     StoredValueScratch* scratch) {
    // An empty text may be held as something else (TStoredTextHeld): read as ever.
    if (text.empty()) return false;
    // The value names are kept without the prefix; a number or a time has none in front.
    if (!entry.desc->enumeration && *entry.stored.prefix) return false;
    switch (entry.desc->kind) {
      case TPropKind::Text:
        return timeOfDay(text);
      case TPropKind::Boolean:
      case TPropKind::Enumeration:
        return entry.names.find(text) != entry.names.end();
      case TPropKind::Integer: {
        long long value = 0;
        if (!plainDecimal(text, value)) return false;
        if (entry.tried) {
          try {
            entry.desc->write(*scratch->object,
                              QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
          } catch (const QuenbyError&) {
            return false;
          }
        } else if (!entry.converts || value < entry.lowest || value > entry.highest) {
          return false;
        }
        return !judge.limited || (value >= judge.min && value <= judge.max);
      }
    }
    return false;
  }

  // Marks in `plain` each entry whose stored text in the element is plainly one its property
  // takes (kTaken): those need no reading through the owner.
  //
  // An element that keeps the last one's order is stepped over, its names confirmed only where
  // the last held an attribute looked at; an attribute looked at standing where the last held
  // none is missed, and its value read as ever. So an element whose look missed one is looked
  // over again, every name looked up, and its order learned.
  void lookOver(const XmlElement& element, const std::vector<Judging>& judge,
                std::vector<char>& plain, StoredValueScratch* scratch) {
    // An element whose names the parse found alike with those of the element learned last
    // holds them in the same order: its attributes are found by their places alone.
    const XmlDocument* const document = element.document().get();
    const pugi::xml_node node = element.readNode();
    const unsigned parsed = document ? document->parsedNames(node) : 0;
    if (learned_ && parsed != 0 && parsed == learnedParsed_ &&
        document->revision() == learnedRevision_) {
      pugi::xml_attribute attribute = node.first_attribute();
      for (size_t place = 0; place < reach_; ++place, attribute = attribute.next_attribute())
        if (const std::vector<int>* standsFor = lastOrder[place].second)
          judgeStored(*standsFor, attribute.value(), judge, plain, scratch);
      return;
    }
    const size_t seen = learned_ ? lookOver(element, judge, plain, scratch, false) : 0;
    if (!learned_ || seen != expected_) {
      learned_ = true;
      std::fill(plain.begin(), plain.end(), kUnseen);
      expected_ = lookOver(element, judge, plain, scratch, true);
      learnedParsed_ = parsed;
      learnedRevision_ = document ? document->revision() : 0;
      reach_ = lastOrder.size();
      while (reach_ > 0 && !lastOrder[reach_ - 1].second) --reach_;
    }
  }

  size_t lookOver(const XmlElement& element, const std::vector<Judging>& judge,
                  std::vector<char>& plain, StoredValueScratch* scratch, bool learn) {
    size_t place = 0;
    size_t seen = 0;
    for (pugi::xml_attribute attribute = element.readNode().first_attribute(); attribute;
         attribute = attribute.next_attribute(), ++place) {
      const std::vector<int>* standsFor = nullptr;
      if (!learn) {
        if (place >= lastOrder.size() || !lastOrder[place].second) continue;
        if (std::strcmp(lastOrder[place].first.c_str(), attribute.name()) != 0) continue;
        standsFor = lastOrder[place].second;
      } else {
        const char* name = attribute.name();
        const auto found = byAttribute.find(name);
        standsFor = found == byAttribute.end() ? nullptr : &found->second;
        if (place >= lastOrder.size()) lastOrder.resize(place + 1);
        lastOrder[place] = {name, standsFor};
      }
      if (!standsFor) continue;
      ++seen;
      judgeStored(*standsFor, attribute.value(), judge, plain, scratch);
    }
    if (learn) lastOrder.resize(place);
    return seen;
  }

  // Marks the entries an attribute stands for by its stored text.
  void judgeStored(const std::vector<int>& standsFor, const char* text,
                   const std::vector<Judging>& judge, std::vector<char>& plain,
                   StoredValueScratch* scratch) {
    for (const int i : standsFor) {
      const auto at = static_cast<size_t>(i);
      // An attribute a hand gave twice is read as the owner finds it, not judged here.
      if (plain[at] != kUnseen) {
        plain[at] = kRead;
        continue;
      }
      plain[at] = judge[at].judged && takes(entries[at], judge[at], text, scratch) ? kTaken : kRead;
    }
  }

 private:
  // How many attributes looked at the last element learned held.
  bool learned_ = false;
  size_t expected_ = 0;
  // The number of names alike the element learned last bore (0 for none), in the document as
  // it was then; and the places up to the last attribute looked at.
  unsigned learnedParsed_ = 0;
  unsigned long long learnedRevision_ = 0;
  size_t reach_ = 0;
};

class StoredLooks {
 public:
  StoredLook& of(TPropBase& object, StoredValueScratch* scratch) {
    const TPropTable* table = &object.Props();
    auto it = byTable_.find(table);
    if (it == byTable_.end())
      it = byTable_.emplace(table, std::make_unique<StoredLook>(object, scratch)).first;
    return *it->second;
  }

 private:
  std::map<const TPropTable*, std::unique_ptr<StoredLook>> byTable_;
};

// Kept to the end of the process, beside the scratches.
StoredLooks& storedLooks() {
  static auto* all = new StoredLooks;
  return *all;
}

}  // namespace

std::vector<TStoredValueFault> PutBackStoredValues(
    TPropBase& object, const std::function<bool(const QString&)>& unchecked,
    const TStoredTextHeld& held) {
  std::vector<TStoredValueFault> faults;
  const std::lock_guard<std::recursive_mutex> guard(storedValueScratchLock());
  StoredValueScratch* scratch = storedValueScratches().of(object);
  StoredLook& look = storedLooks().of(object, scratch);
  // Which values are plainly ones their properties take, from a look over the stored element.
  std::vector<char> plain(look.entries.size(), StoredLook::kUnseen);
  const std::vector<StoredLook::Judging>* judging = nullptr;
  if (TStoredElementReads* reads = object.StoredElementReads()) {
    const XmlElement* element = reads->StoredValueElement();
    if (element && !element->isNull()) {
      if (!look.attributesAsked) look.askAttributes(*reads);
      judging = &look.judgingOf(object);
      look.lookOver(*element, *judging, plain, scratch);
    }
  }
  // A value put back may change others of the object, or its metadata: every value after it
  // is read and judged as ever.
  bool putBackOne = false;
  for (size_t i = 0; i < look.entries.size(); ++i) {
    const TPropDesc* desc = look.entries[i].desc;
    if (!putBackOne && plain[i] == StoredLook::kTaken) continue;
    if (judging && !putBackOne ? !(*judging)[i].judged : !storedValueJudged(object, *desc))
      continue;
    if (unchecked && unchecked(desc->name)) continue;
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
    const std::optional<QString> heldText = held ? held(desc->relay) : std::nullopt;
    if (!heldText && (!read || text.isEmpty())) continue;
    std::optional<int> limit;
    if (!heldText && !fault.unreadable && storedValueTaken(object, *desc, scratch, text, limit))
      continue;
    fault.stored = heldText.value_or(text);
    if (limit) {
      fault.outOfRange = true;
      fault.min = object.MinValue(desc->name);
      fault.max = object.MaxValue(desc->name);
      fault.putBack = QString::number(*limit);
    } else {
      fault.putBack = scratch ? scratch->startValues.value(desc->name) : QString();
      std::optional<int> none;
      if (fault.putBack.isEmpty() || !storedValueTaken(object, *desc, scratch, fault.putBack, none) || none)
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
