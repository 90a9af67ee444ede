#include "model/properties/storedvalues.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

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

}  // namespace

std::vector<TStoredValueFault> PutBackStoredValues(
    TPropBase& object, const std::function<bool(const QString&)>& unchecked,
    const TStoredTextHeld& held) {
  std::vector<TStoredValueFault> faults;
  const std::lock_guard<std::recursive_mutex> guard(storedValueScratchLock());
  StoredValueScratch* scratch = storedValueScratches().of(object);
  for (const TPropDesc* desc : object.Props().namedEntries()) {
    if (!storedValueJudged(object, *desc)) continue;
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
