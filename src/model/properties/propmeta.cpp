/*
 * Builds the inspector metadata of each property class and keeps the registry of those classes. A
 * class starts from its base's lists, adds the value texts of its enumeration types, lets its
 * declaration change the lists through the builder, and last works out the visible rows. The
 * builder checks names against the property table and throws QuenbyError at the first mismatch, so
 * a wrong declaration makes the whole construction fail. Registration stores only function
 * pointers; no metadata is built until a class is asked for it.
 */
#include "model/properties/propmeta.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propbase.h"
#include "model/properties/valuetexts.h"

QString SystemText(const char* english) { return TranslateString(QString::fromUtf8(english)); }

namespace {

template <class Entry>
Entry* findKey(QList<Entry>& list, const QString& key) {
  for (Entry& entry : list) {
    if (entry.key.compare(key, Qt::CaseInsensitive) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace

void TPropMetaData::putInt(QList<Int>& list, const QString& key, int value) {
  if (auto* entry = findKey(list, key)) {
    entry->value = value;
    return;
  }
  list.append({key, value});
}

void TPropMetaData::putError(QList<Error>& list, const Error& error) {
  for (auto& entry : list) {
    if (entry.errorType == error.errorType && entry.propName == error.propName) {
      entry = error;
      return;
    }
  }
  list.append(error);
}

namespace {

bool containsNoCase(const QStringList& list, const QString& name) {
  return std::any_of(list.begin(), list.end(), [&name](const QString& each) {
    return sameTextNoCase(each, name);
  });
}

void addOnce(QStringList& list, const QString& name) {
  if (!containsNoCase(list, name)) list.append(name);
}

// Every value text of the property's enumeration type, under "Prop-Value".
void addTypeTexts(TPropMetaData& data, const TPropDesc& desc) {
  // Booleans carry an enumeration too; text and integer properties stop here.
  if (!desc.enumeration) return;
  const std::vector<TPropValueText>* texts = EnumValueTexts(*desc.enumeration);
  if (!texts) return;
  for (const TPropValueText& entry : *texts) {
    const QString key = desc.name + QLatin1Char('-') + QString::fromLatin1(entry.value);
    data.valueTexts.put(key, QString::fromUtf8(entry.text), entry.translated);
  }
}

QStringList visibleRows(const TPropMetaData& data, const QStringList& allNames) {
  QStringList rows;
  // An explicit order replaces the table order and drops the rows it does not name, and hidden
  // still applies to it. With the order Parity, Refresh_Rate, Byte_Pool and Byte_Pool hidden, the
  // rows are Parity, Refresh_Rate.
  for (const QString& name : data.order.isEmpty() ? allNames : data.order) {
    if (!containsNoCase(data.hidden, name)) rows.append(name);
  }
  return rows;
}

}  // namespace

// ---- Class metadata ----

TPropClassMeta::TPropClassMeta(const char* className, const TPropTable& table,
                               const TPropClassMeta* base, Declare declare)
    : className_(QString::fromLatin1(className)),
      data_(base ? base->data() : QSharedDataPointer<TPropMetaData>(new TPropMetaData)) {
  TPropMetaData& data = *data_;  // detaches from the base's lists
  // The type texts of enumeration properties without texts yet (the ancestors' properties
  // have theirs from the base already).
  for (const TPropDesc& desc : table.entries()) {
    bool hasTexts = false;
    // The hyphen ends the prefix, so the texts of a property named Zone_Type do not count as those
    // of Zone.
    const QString prefix = desc.name + QLatin1Char('-');
    for (const auto& entry : std::as_const(data.valueTexts)) {
      if (entry.key.startsWith(prefix, Qt::CaseInsensitive)) {
        hasTexts = true;
        break;
      }
    }
    // A base may have replaced the type's texts through ValueTexts. Without this test a derived
    // class would put the type's texts over them again.
    if (!hasTexts) addTypeTexts(data, desc);
  }
  if (declare) {
    TPropMetaBuilder builder(className_, table, data);
    declare(builder);
  }
  // Has to follow the declaration, which may change order and hidden. The list copied from the
  // base is overwritten, as it lacks the class's own properties.
  data.propNames = visibleRows(data, table.names());
}

// ---- Builder ----

TPropMetaBuilder::TPropMetaBuilder(const QString& className, const TPropTable& table,
                                   TPropMetaData& data)
    : className_(className), table_(table), data_(data) {}

void TPropMetaBuilder::refuse(const QString& what) const {
  throw QuenbyError(QStringLiteral("%1: %2").arg(className_, what));
}

void TPropMetaBuilder::checkProperty(const char* name, const char* what) const {
  if (!table_.find(QString::fromLatin1(name)))
    refuse(QStringLiteral("%1 '%2' names no property of the class")
               .arg(QString::fromLatin1(what), QString::fromLatin1(name)));
}

void TPropMetaBuilder::Rows(std::initializer_list<TPropMetaRow> rows) {
  for (const TPropMetaRow& row : rows) {
    checkProperty(row.name, "metadata row");
    const QString name = QString::fromLatin1(row.name);
    // One builder serves one class, so a row repeated within the class is refused, while a derived
    // class may declare an ancestor's row again. What that row leaves unset keeps its inherited
    // value.
    if (containsNoCase(rowsSeen_, name))
      refuse(QStringLiteral("metadata row '%1' is declared twice").arg(name));
    rowsSeen_.append(name);

    if (row.caption)
      data_.captions.put(name, QString::fromUtf8(row.caption), true);
    if (row.editor) TPropMetaData::putInt(data_.baseTypes, name, static_cast<int>(*row.editor));
    if (row.minLength) TPropMetaData::putInt(data_.minLengths, name, *row.minLength);
    if (row.maxLength) TPropMetaData::putInt(data_.maxLengths, name, *row.maxLength);
    const std::pair<const char*, TErrorType> messages[] = {{row.lengthMessage, TErrorType::Len},
                                                            {row.duplicateMessage, TErrorType::Dup},
                                                            {row.invalidMessage, TErrorType::NoValid}};
    for (const auto& [message, kind] : messages) {
      if (!message) continue;
      TPropMetaData::putError(data_.errors,
                              {name, kind, QString::fromUtf8(message), true, {0, 0}, 0});
    }
    if (row.minValue) TPropMetaData::putInt(data_.minValues, name, *row.minValue);
    if (row.maxValue) TPropMetaData::putInt(data_.maxValues, name, *row.maxValue);
    if (row.rangeMessage) {
      const QString message = QString::fromUtf8(row.rangeMessage);
      const int places = static_cast<int>(message.count(QStringLiteral("%d")));
      // Two places need both limits, one place needs the maximum, and a message without places
      // needs at least one limit. Three or more places never fit.
      const bool fits = (places == 2 && row.minValue && row.maxValue) ||
                        (places == 1 && row.maxValue) ||
                        (places == 0 && (row.minValue || row.maxValue));
      if (!fits) {
        refuse(QStringLiteral("the range message of metadata row '%1' holds %2 \"%d\", which "
                              "does not fit its limits")
                   .arg(name)
                   .arg(places));
      }
      // The check above ensures that each limit shown in a message is set, so the fallback 0 never
      // appears in a text.
      const int minimum = row.minValue.value_or(0);
      const int maximum = row.maxValue.value_or(0);
      // Limits 3 and 30 with "between %d and %d" give a MinVal and a MaxVal entry, both filled
      // with 3 and 30, so the message names the full range whichever limit is broken.
      if (places == 2) {
        TPropMetaData::putError(data_.errors,
                                {name, TErrorType::MinVal, message, true, {minimum, maximum}, 2});
        TPropMetaData::putError(data_.errors,
                                {name, TErrorType::MaxVal, message, true, {minimum, maximum}, 2});
      } else {
        TPropMetaData::putError(data_.errors,
                                {name, TErrorType::MaxVal, message, true, {maximum, 0}, places});
      }
    }
    // The three flags only add names. A false flag does not lift what the base has set, because
    // its lists were copied.
    if (row.disabled) addOnce(data_.disabled, name);
    if (row.hidden) addOnce(data_.hidden, name);
    if (row.emptyIsValue) addOnce(data_.emptyValues, name);
  }
}

void TPropMetaBuilder::ValueTexts(std::initializer_list<TPropValueTexts> properties) {
  for (const TPropValueTexts& property : properties) {
    checkProperty(property.name, "value texts");
    // Not null here: checkProperty has already thrown for an unknown name.
    const TPropDesc& desc = *table_.find(QString::fromLatin1(property.name));
    const QString name = QString::fromLatin1(property.name);
    if (!desc.enumeration)
      refuse(QStringLiteral("value texts '%1' name no enumeration property").arg(name));
    if (containsNoCase(valueTextsSeen_, name))
      refuse(QStringLiteral("value texts '%1' are declared twice").arg(name));
    valueTextsSeen_.append(name);
    // The class's texts replace those of the type (or of an ancestor) for this property.
    const QString prefix = name + QLatin1Char('-');
    // Clearing them all first means that a value left out of the declaration ends up without a
    // text: if Parity lists just prNone and prOdd, its other values lose the texts of the type.
    data_.valueTexts.removeIf([&prefix](const TPropMetaData::Text& entry) {
      return entry.key.startsWith(prefix, Qt::CaseInsensitive);
    });
    for (const TPropValueText& entry : property.texts) {
      const QString value = QString::fromLatin1(entry.value);
      if (desc.enumeration->ordinalOf(value) < 0) {
        refuse(QStringLiteral("value text '%1' of '%2' names no value of %3")
                   .arg(value, name, desc.enumeration->typeName()));
      }
      const QString key = prefix + value;
      // The old entries are gone by now, so a hit can only come from this same declaration. That
      // is also why a plain append is enough below.
      if (data_.valueTexts.find(key))
        refuse(QStringLiteral("value text '%1' of '%2' is declared twice").arg(value, name));
      data_.valueTexts.append({key, QString::fromUtf8(entry.text), entry.translated});
    }
  }
}

void TPropMetaBuilder::Hide(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    checkProperty(name, "hidden row");
    addOnce(data_.hidden, QString::fromLatin1(name));
  }
}

void TPropMetaBuilder::Sort(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    checkProperty(name, "sorted row");
    addOnce(data_.sorted, QString::fromLatin1(name));
  }
}

void TPropMetaBuilder::Order(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    checkProperty(name, "ordered row");
    // Names go behind any order inherited from the base; they do not replace it.
    data_.order.append(QString::fromLatin1(name));
  }
}

// ---- Registry ----

namespace {
// A function-local static, because RegisterPropClass runs from static initialisers in other source
// files, possibly before a namespace-scope vector here would be constructed.
std::vector<TPropClassEntry>& classes() {
  static std::vector<TPropClassEntry> list;
  return list;
}
}  // namespace

bool RegisterPropClass(const TPropClassEntry& entry) {
  auto& list = classes();
  const bool known = std::any_of(list.begin(), list.end(), [&entry](const TPropClassEntry& each) {
    // Compared as text, since equal names may sit at different addresses.
    return std::string_view(each.name) == entry.name;
  });
  if (!known) list.push_back(entry);
  // The value lets QUENBY_PROPERTY_META initialise a static bool, which is what runs the
  // registration.
  return true;
}

// The sequence follows static initialisation, which is not fixed across source files, so callers
// must not rely on an entry's position.
const std::vector<TPropClassEntry>& PropClasses() { return classes(); }

bool TPropMetaData::operator==(const TPropMetaData& other) const {
  // The lists read in place before any is compared entry by entry: metadata of one kind mostly
  // differs, where it differs, in how long its lists are.
  const auto sizes = [](const TPropMetaData& d) {
    // A list added to TPropMetaData must join this array, with its count raised, and the chain of
    // comparisons below. Left out of both, it could differ while the two objects still compare
    // equal.
    return std::array<qsizetype, 16>{
        d.propNames.size(),  d.captions.size(),  d.valueTexts.size(), d.baseTypes.size(),
        d.maxLengths.size(), d.minLengths.size(), d.minValues.size(), d.maxValues.size(),
        d.errors.size(),     d.disabled.size(),  d.hidden.size(),     d.enumHidden.size(),
        d.permanentDisables.size(), d.order.size(), d.sorted.size(), d.emptyValues.size()};
  };
  return sizes(*this) == sizes(other) && propNames == other.propNames &&
         hidden == other.hidden && disabled == other.disabled && enumHidden == other.enumHidden &&
         permanentDisables == other.permanentDisables && order == other.order &&
         sorted == other.sorted && emptyValues == other.emptyValues &&
         baseTypes == other.baseTypes &&
         maxLengths == other.maxLengths && minLengths == other.minLengths &&
         minValues == other.minValues && maxValues == other.maxValues && errors == other.errors &&
         captions == other.captions && valueTexts == other.valueTexts;
}
