#pragma once

// Inspector metadata of a property-object class: captions, editor kinds, limits, messages,
// rows hidden or read-only from the start, sorted drop-downs, hidden values, row order and
// value texts. It is declared once per class beside the class's property table and built
// once, the ancestors' metadata first; every object of the class shares it until the object
// changes something at run time (a row hidden or disabled later, a caption a model sets).
//
// The header declares the properties with QUENBY_PROPERTIES and QUENBY_DECLARES_META (every
// class of the library does, even with no metadata of its own, so that it joins the
// registry); the .cpp declares the metadata:
//
//   QUENBY_PROPERTY_META(TPropVexoComPort, meta) {
//     meta.Rows({
//         {.name = "Com_Port_Number", .caption = "Com Port Number"},
//         {.name = "Refresh_Rate", .minValue = 3, .maxValue = 30,
//          .rangeMessage = "Refresh rate must be between %d and %d"},
//     });
//     meta.ValueTexts({{"Parity", {{"prNone", "None"}, {"prOdd", "Odd"}}}});
//     meta.Hide({"Byte_Pool"});
//     meta.Sort({"Parity"});
//   }
//
// The value texts of an enumeration type are declared once for the type (valuetexts.cpp)
// and apply to every property of that type; ValueTexts replaces them for one property.
//
// The tables check themselves when they are built: a row, value text, hidden, sorted or
// ordered name that names no property of the class, a value that its enumeration does not
// have, a row declared twice or a range message whose "%d" count does not fit its limits
// raises QuenbyError naming the class and the row. Every class declared this way joins the
// registry of PropClasses(), so one test builds them all.
//
// Texts (captions, value texts, messages) are the system's English texts. The tables keep
// them in English and the object translates them when it is asked, so they follow the
// language active at that moment.

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/enumtype.h"
#include "model/properties/proptextlist.h"

class TPropBase;
class TPropTable;
class TPropMetaBuilder;

// The editor kind of a property.
QUENBY_ENUM(TBaseType, btNormal, btMemo, btPhone, btModemPhone, btHex, btDate, btTime, btCoder,
            btIP, btSubnetMask, btCorrelationZone, btZone, btCID, btCenter, btDaylightSaving,
            btCheckBox, btName, btSerialNumber, btIPAddress)

// The kind of an input error: length, below the minimum, above the maximum, duplicate, invalid.
QUENBY_ENUM(TErrorType, Len, MinVal, MaxVal, Dup, NoValid)

struct TPropMetaRow {
  const char* name;
  const char* caption = nullptr;
  std::optional<TBaseType> editor = std::nullopt;
  std::optional<int> minLength = std::nullopt;
  std::optional<int> maxLength = std::nullopt;
  const char* lengthMessage = nullptr;  // kind Len
  std::optional<int> minValue = std::nullopt;
  std::optional<int> maxValue = std::nullopt;
  // Kind MaxVal when it holds one "%d" (filled with the maximum); kinds MinVal and MaxVal when
  // it holds two (filled with the minimum and the maximum).
  const char* rangeMessage = nullptr;
  const char* duplicateMessage = nullptr;  // kind Dup
  const char* invalidMessage = nullptr;    // kind NoValid
  bool hidden = false;
  bool disabled = false;
  // An empty text the owner holds is the value, not a gap that leaves the object's default.
  bool emptyIsValue = false;
};

// The text shown for one value of an enumeration property.
struct TPropValueText {
  const char* value;
  const char* text;
  bool translated = true;  // false for fixed texts such as digits
};

struct TPropValueTexts {
  const char* name;
  std::initializer_list<TPropValueText> texts;
};

// A translatable text of the system, in the active language.
QString SystemText(const char* english);

// The metadata lists of one object, or of a class before any object changes them. Keys are
// compared ignoring case. Texts marked `translate` are English and are translated when read.
struct TPropMetaData : QSharedData {
  using Text = TPropTextList::Text;
  struct Int {
    QString key;
    int value;
    bool operator==(const Int&) const = default;
  };
  struct Error {
    QString propName;
    TErrorType errorType;
    QString text;
    bool translate = false;
    // The numbers that fill the message's "%d" places, in order.
    int fill[2] = {0, 0};
    int fillCount = 0;
    bool operator==(const Error&) const = default;
  };

  QStringList propNames;  // the visible rows, in display order
  TPropTextList captions;
  TPropTextList valueTexts;  // key "Prop-Value"
  QList<Int> baseTypes;
  QList<Int> maxLengths;
  QList<Int> minLengths;
  QList<Int> minValues;
  QList<Int> maxValues;
  QList<Error> errors;
  QStringList disabled;
  QStringList hidden;
  QStringList enumHidden;  // "Prop|Value", sorted ignoring case, no duplicates
  QStringList permanentDisables;
  QStringList order;
  QStringList sorted;
  QStringList emptyValues;  // rows whose owner's empty text is their value

  // Every list the same (lists sharing their data compare at once).
  bool operator==(const TPropMetaData& other) const;

  // Each replaces an entry of the same key (errors: same name and kind) or appends one; texts
  // are put with TPropTextList::put.
  static void putInt(QList<Int>& list, const QString& key, int value);
  static void putError(QList<Error>& list, const Error& error);
};

// The metadata of one class, built once.
class TPropClassMeta {
 public:
  using Declare = void (*)(TPropMetaBuilder&);

  // The metadata of the base class (nullptr: none) with the class's own declaration applied.
  TPropClassMeta(const char* className, const TPropTable& table, const TPropClassMeta* base,
                 Declare declare);

  const QString& className() const { return className_; }
  const QSharedDataPointer<TPropMetaData>& data() const { return data_; }

 private:
  QString className_;
  QSharedDataPointer<TPropMetaData> data_;
};

// Applies a class's declaration to the metadata inherited from its base, checking each entry.
class TPropMetaBuilder {
 public:
  TPropMetaBuilder(const QString& className, const TPropTable& table, TPropMetaData& data);

  void Rows(std::initializer_list<TPropMetaRow> rows);
  // Replaces the texts of the type's values for these properties.
  void ValueTexts(std::initializer_list<TPropValueTexts> properties);
  // Rows hidden from the start, in this order.
  void Hide(std::initializer_list<const char*> names);
  // Enumeration properties whose drop-down is shown sorted.
  void Sort(std::initializer_list<const char*> names);
  // The explicit row order: only these rows are shown, in this order.
  void Order(std::initializer_list<const char*> names);

 private:
  [[noreturn]] void refuse(const QString& what) const;
  void checkProperty(const char* name, const char* what) const;

  QString className_;
  const TPropTable& table_;
  TPropMetaData& data_;
  QStringList rowsSeen_;
  QStringList valueTextsSeen_;
};

// Every property-object class declared with QUENBY_PROPERTY_META.
struct TPropClassEntry {
  const char* name;
  const TPropClassMeta& (*meta)();
  std::unique_ptr<TPropBase> (*make)();
};
// Adds a class once (a second entry of the same name is ignored); always true.
bool RegisterPropClass(const TPropClassEntry& entry);
const std::vector<TPropClassEntry>& PropClasses();

// In the body of a class declared with QUENBY_PROPERTIES: the class declares metadata of its
// own, defined in its .cpp with QUENBY_PROPERTY_META.
#define QUENBY_DECLARES_META(Class) \
  using QuenbyMetaOf = Class;       \
  static void DeclareMeta(TPropMetaBuilder& meta);

// Defines the metadata of Class and adds the class to the registry; the block that follows is
// the declaration, with `meta` the builder.
#define QUENBY_PROPERTY_META(Class, meta)                                                  \
  [[maybe_unused]] static const bool quenbyPropClass_##Class = RegisterPropClass(          \
      {#Class, &Class::StaticMeta, [] { return std::unique_ptr<TPropBase>(new Class); }}); \
  void Class::DeclareMeta([[maybe_unused]] TPropMetaBuilder& meta)
