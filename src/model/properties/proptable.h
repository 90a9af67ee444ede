#pragma once

// The property table of a property-object class: one descriptor per published property
// (name, relayed name, kind, enumeration type, typed getter and setter behind text
// conversions), ancestors first, in declaration order, built once per class. Classes declare
// their properties with QUENBY_PROPERTIES; propbase.h shows how.

#include <QHash>
#include <QString>
#include <QStringList>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

#include "foundation/common/nocasekey.h"
#include "foundation/enumtype.h"
#include "foundation/quenbyerror.h"

class TPropBase;
class TPropClassMeta;
class TPropMetaBuilder;

// The metadata declaration of Class itself (QUENBY_DECLARES_META), not an inherited one;
// nullptr when it declares none.
using TPropMetaDeclare = void (*)(TPropMetaBuilder&);
template <class Class>
constexpr TPropMetaDeclare ownMetaDeclaration() {
  if constexpr (requires { typename Class::QuenbyMetaOf; }) {
    if constexpr (std::is_same_v<typename Class::QuenbyMetaOf, Class>) return &Class::DeclareMeta;
  }
  return nullptr;
}

// Binds an object to the metadata of the class whose members are being initialised. One type
// per class, so that the empty members of a class and its ancestors take no room.
void bindPropMeta(TPropBase* object, const TPropClassMeta& meta);
template <class Class>
struct TPropMetaBinding {
  TPropMetaBinding(TPropBase* object, const TPropClassMeta& meta) { bindPropMeta(object, meta); }
};

enum class TPropKind { Text, Integer, Boolean, Enumeration };

// Booleans cross as the value names "False" and "True".
const EnumType& booleanEnumType();

namespace proptext {
// Raises the conversion error of a text that is no value of the named type.
[[noreturn]] void refuse(const QString& text, const QString& typeName);
qint64 toSigned(const QString& text, qint64 min, qint64 max, const char* typeName);
quint64 toUnsigned(const QString& text, quint64 max, const char* typeName);
int toOrdinal(const QString& text, const EnumType& type);
// For each ordinal of the type, whether its name reads back as that ordinal (1) or not (0): a
// byte each, read for every copy of an enumeration value.
std::vector<unsigned char> namesGivingBack(const EnumType& type);
}  // namespace proptext

template <typename T>
concept QuenbyEnumeration = std::is_enum_v<T> && requires(T value) {
  { enumTypeOf(value) } -> std::same_as<const EnumType&>;
};

// Text conversion of one property type: `toText` gives the stored text, `fromText` the value
// of a text or the conversion error.
template <typename T>
struct TPropText {
  static_assert(sizeof(T) == 0, "a property must be text, an integer, bool or a QUENBY_ENUM");
};

template <>
struct TPropText<QString> {
  static constexpr TPropKind kind = TPropKind::Text;
  static const EnumType* enumeration() { return nullptr; }
  static QString toText(const QString& value) { return value; }
  static QString fromText(const QString& text) { return text; }
  static bool givesBack(const QString&) { return true; }
};

template <>
struct TPropText<bool> {
  static constexpr TPropKind kind = TPropKind::Boolean;
  static const EnumType* enumeration() { return &booleanEnumType(); }
  static QString toText(bool value) { return booleanEnumType().valueName(value ? 1 : 0); }
  static bool fromText(const QString& text) {
    return proptext::toOrdinal(text, booleanEnumType()) == 1;
  }
  static bool givesBack(bool) { return true; }
};

template <typename T>
requires std::integral<T>
struct TPropText<T> {
  static constexpr TPropKind kind = TPropKind::Integer;
  static const EnumType* enumeration() { return nullptr; }
  static QString toText(T value) { return QString::number(value); }
  static T fromText(const QString& text) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<T>(proptext::toSigned(text, std::numeric_limits<T>::min(),
                                               std::numeric_limits<T>::max(), "integer"));
    } else {
      return static_cast<T>(proptext::toUnsigned(text, std::numeric_limits<T>::max(), "integer"));
    }
  }  // Decimal text reads back as the same number in the type's range.
  static bool givesBack(T) { return true; }
};

template <QuenbyEnumeration T>
struct TPropText<T> {
  static constexpr TPropKind kind = TPropKind::Enumeration;
  static const EnumType* enumeration() { return &enumType<T>(); }
  static QString toText(T value) { return enumToStr(value); }
  static T fromText(const QString& text) {
    return static_cast<T>(proptext::toOrdinal(text, enumType<T>()));
  }  // Whether the value's name reads back as the value: not so for a value without a name (a
  // gap in the declaration or out of range), nor for a second name equal ignoring case.
  static bool givesBack(T value) {
    static const std::vector<unsigned char> named = proptext::namesGivingBack(enumType<T>());
    const auto ordinal = static_cast<size_t>(static_cast<int>(value));
    return ordinal < named.size() && named[ordinal] != 0;
  }
};

struct TPropDesc {
  QString name;   // the published name
  QString relay;  // the name handed to the owner
  TPropKind kind = TPropKind::Text;
  const EnumType* enumeration = nullptr;  // value names of enumerations and booleans
  QString (*read)(TPropBase&) = nullptr;  // runs the getter, gives the value as text
  // Converts the text (conversion error before anything is stored) and runs the setter;
  // nullptr for a property without a setter.
  void (*write)(TPropBase&, const QString&) = nullptr;
  // Whether the text converts to a value of the property's type, as `write` converts it before
  // it runs the setter; nullptr for a property without a setter.
  bool (*converts)(const QString&) = nullptr;
  // Runs the getter of the second object and hands its value to the setter of the first, the
  // objects being of the class the descriptor belongs to. The same as writing what read gives,
  // without making the text and reading it back, wherever the text gives back the value; for
  // a value without a text of its own it takes the way through the text, and fails as that
  // does. nullptr for a property without a setter.
  void (*copy)(TPropBase& to, TPropBase& from) = nullptr;
  // For a property whose getter only answers its field and whose setter only stores it besides
  // the relays (a plain property: those accessors cannot be overridden), copies the field of
  // the second object into the first, as a copy does between two objects that relay nothing.
  // False, having copied nothing, for a value without a text of its own (copy decides).
  // nullptr for any other property.
  bool (*copyField)(TPropBase& to, TPropBase& from) = nullptr;
  // For a plain property, whether the fields of two objects of the class hold one value, as
  // they stand (nothing is read); nullptr for any other property.
  bool (*sameField)(const TPropBase& a, const TPropBase& b) = nullptr;
  // For an integer, the numbers its type holds, which its conversion from text takes (the
  // highest kept within a long long); 0 and 0 for any other kind.
  long long lowest = 0;
  long long highest = 0;

  bool isReadOnly() const { return write == nullptr; }

  // Descriptor of a property of class C with getter `T (C::*)()` and setter `void (C::*)(T)`
  // (or nullptr); Field is the plain property's field `T C::*` (or nullptr).
  template <typename C, typename T, auto Get, auto Set, auto Field = nullptr>
  static TPropDesc make(const char* name, const char* relay) {
    TPropDesc desc;
    desc.name = QString::fromLatin1(name);
    desc.relay = QString::fromLatin1(relay);
    desc.kind = TPropText<T>::kind;
    desc.enumeration = TPropText<T>::enumeration();
    if constexpr (TPropText<T>::kind == TPropKind::Integer) {
      desc.lowest = static_cast<long long>(std::numeric_limits<T>::min());
      desc.highest = std::numeric_limits<T>::max() > std::numeric_limits<long long>::max()
                         ? std::numeric_limits<long long>::max()
                         : static_cast<long long>(std::numeric_limits<T>::max());
    }
    desc.read = [](TPropBase& object) -> QString {
      return TPropText<T>::toText((static_cast<C&>(object).*Get)());
    };
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
      desc.write = [](TPropBase& object, const QString& text) {
        const T value = TPropText<T>::fromText(text);
        (static_cast<C&>(object).*Set)(value);
      };
      desc.converts = [](const QString& text) {
        try {
          TPropText<T>::fromText(text);
          return true;
        } catch (const QuenbyError&) {
          return false;
        }
      };
      desc.copy = [](TPropBase& to, TPropBase& from) {
        T value = (static_cast<C&>(from).*Get)();
        if (!TPropText<T>::givesBack(value)) value = TPropText<T>::fromText(TPropText<T>::toText(value));
        (static_cast<C&>(to).*Set)(value);
      };
    }
    if constexpr (!std::is_same_v<decltype(Field), std::nullptr_t>) {
      desc.copyField = [](TPropBase& to, TPropBase& from) {
        const T& value = static_cast<C&>(from).*Field;
        if (!TPropText<T>::givesBack(value)) return false;
        static_cast<C&>(to).*Field = value;
        return true;
      };
      desc.sameField = [](const TPropBase& a, const TPropBase& b) {
        return static_cast<const C&>(a).*Field == static_cast<const C&>(b).*Field;
      };
    }
    return desc;
  }
};

class TPropTable {
 public:
  // Copies every value of one object of the class into another as Clone's walk over the
  // entries does between objects that relay nothing (each plain property by its copyField,
  // every other by its copy, a read-only one only read), the fields named in the code rather
  // than reached through the descriptors one by one: a large panel copies thousands of devices
  // from their catalogue models when it opens.
  using QuietCopy = void (*)(TPropBase& to, TPropBase& from);

  TPropTable() = default;
  TPropTable(const TPropTable& ancestors, std::initializer_list<TPropDesc> own,
             QuietCopy quietCopy = nullptr);

  const std::vector<TPropDesc>& entries() const { return entries_; }
  // Every published name, in table order.
  const QStringList& names() const { return names_; }
  // The property of a name, compared ignoring case with the published names first and the
  // relayed names second; nullptr when none.
  const TPropDesc* find(const QString& name) const;
  // What find answers for each published name, in table order.
  const std::vector<const TPropDesc*>& namedEntries() const { return named_; }
  // The class's quiet copy; nullptr where a walk over namedEntries is not a walk over the
  // entries (a name that finds an earlier entry of that name), which the copy is.
  QuietCopy quietCopy() const { return quietCopy_; }

 private:
  const TPropDesc* findIgnoringCase(const QString& name) const;

  std::vector<TPropDesc> entries_;
  QStringList names_;
  // What find answers for each name and relayed name exactly as declared: setters and most
  // callers pass those spellings, every write of every property object asks, and a large
  // panel makes hundreds of thousands of writes when it opens. An open-addressed table hashed
  // by the length and three characters of the spelling: cheaper than hashing every character,
  // and the spellings of one class differ there nearly always (the text decides a clash).
  struct ExactSlot {
    QString spelling;  // empty: a free slot
    qsizetype index = -1;
  };
  static size_t exactHash(QStringView spelling);
  std::vector<ExactSlot> exact_;
  size_t exactMask_ = 0;
  std::vector<const TPropDesc*> named_;
  QuietCopy quietCopy_ = nullptr;
  // The first entry of each published name and of each relayed name, compared ignoring case:
  // other spellings, and names the table does not hold, are answered in one step too.
  QHash<NoCaseKey, qsizetype> byName_;
  QHash<NoCaseKey, qsizetype> byRelay_;
};

// ---- Declaration macros (see propbase.h for their use) ----

#define QUENBY_PP_PARENS ()
#define QUENBY_PP_EXPAND(...) \
  QUENBY_PP_EXPAND4(QUENBY_PP_EXPAND4(QUENBY_PP_EXPAND4(QUENBY_PP_EXPAND4(__VA_ARGS__))))
#define QUENBY_PP_EXPAND4(...) \
  QUENBY_PP_EXPAND3(QUENBY_PP_EXPAND3(QUENBY_PP_EXPAND3(QUENBY_PP_EXPAND3(__VA_ARGS__))))
#define QUENBY_PP_EXPAND3(...) \
  QUENBY_PP_EXPAND2(QUENBY_PP_EXPAND2(QUENBY_PP_EXPAND2(QUENBY_PP_EXPAND2(__VA_ARGS__))))
#define QUENBY_PP_EXPAND2(...) \
  QUENBY_PP_EXPAND1(QUENBY_PP_EXPAND1(QUENBY_PP_EXPAND1(QUENBY_PP_EXPAND1(__VA_ARGS__))))
#define QUENBY_PP_EXPAND1(...) __VA_ARGS__
// QUENBY_PP_FOR_EACH(m, data, a, b, ...) gives m(data, a) m(data, b) ...
#define QUENBY_PP_FOR_EACH(m, data, ...) \
  __VA_OPT__(QUENBY_PP_EXPAND(QUENBY_PP_FOR_EACH_STEP(m, data, __VA_ARGS__)))
#define QUENBY_PP_FOR_EACH_STEP(m, data, first, ...) \
  m(data, first) __VA_OPT__(QUENBY_PP_FOR_EACH_AGAIN QUENBY_PP_PARENS(m, data, __VA_ARGS__))
#define QUENBY_PP_FOR_EACH_AGAIN() QUENBY_PP_FOR_EACH_STEP
#define QUENBY_PP_CAT(a, b) QUENBY_PP_CAT_(a, b)
#define QUENBY_PP_CAT_(a, b) a##b
#define QUENBY_PP_FIRST(first, ...) first
#define QUENBY_PP_SECOND(first, second, ...) second

// An entry is (Type, Name[, mode[, "Relayed name"]]).
#define QUENBY_PROP_MODE(...) QUENBY_PP_FIRST(__VA_ARGS__ __VA_OPT__(, ) plain)
#define QUENBY_PROP_RELAY(Name, ...) QUENBY_PROP_RELAY_(#Name, __VA_ARGS__)
#define QUENBY_PROP_RELAY_(own, ...) QUENBY_PP_SECOND(__VA_ARGS__ __VA_OPT__(, ) own, own)

#define QUENBY_PROP_DECLARE(Class, entry) QUENBY_PROP_DECLARE_ entry
#define QUENBY_PROP_DECLARE_(Type, Name, ...)                       \
  QUENBY_PP_CAT(QUENBY_PROP_ACCESS_, QUENBY_PROP_MODE(__VA_ARGS__)) \
  (Type, Name, QUENBY_PROP_RELAY(Name, __VA_ARGS__))

#define QUENBY_PROP_FIELD(Type, Name) \
 protected:                           \
  Type f##Name{};                     \
                                      \
 public:
// The generated accessors; the trailing arguments are the function's specifiers.
#define QUENBY_PROP_GETTER(Type, Name, Relay, ...) \
  virtual Type Name() __VA_ARGS__ {                \
    BeforePropertyRead(QStringLiteral(Relay));     \
    return f##Name;                                \
  }
#define QUENBY_PROP_SETTER(Type, Name, Relay, ...)   \
  virtual void set##Name(Type value) __VA_ARGS__ {   \
    f##Name = value;                                 \
    AfterPropertyWrite(QStringLiteral(Relay));       \
  }
// A plain property's accessors are final: a copy takes its field as it stands (copyField).
// A property whose accessors do more is declared custom.
#define QUENBY_PROP_ACCESS_plain(Type, Name, Relay) \
  QUENBY_PROP_FIELD(Type, Name)                     \
  QUENBY_PROP_GETTER(Type, Name, Relay, final)      \
  QUENBY_PROP_SETTER(Type, Name, Relay, final)
#define QUENBY_PROP_ACCESS_custom_get(Type, Name, Relay) \
  QUENBY_PROP_FIELD(Type, Name)                          \
  virtual Type Name();                                   \
  QUENBY_PROP_SETTER(Type, Name, Relay)
#define QUENBY_PROP_ACCESS_custom_set(Type, Name, Relay) \
  QUENBY_PROP_FIELD(Type, Name)                          \
  QUENBY_PROP_GETTER(Type, Name, Relay)                  \
  virtual void set##Name(Type value);
#define QUENBY_PROP_ACCESS_custom(Type, Name, Relay) \
  QUENBY_PROP_FIELD(Type, Name)                      \
  virtual Type Name();                               \
  virtual void set##Name(Type value);
#define QUENBY_PROP_ACCESS_readonly(Type, Name, Relay) \
  QUENBY_PROP_FIELD(Type, Name)                        \
  virtual Type Name() { return f##Name; }

#define QUENBY_PROP_DESCRIBE(Class, entry) \
  QUENBY_PROP_DESCRIBE_2(Class, QUENBY_PROP_DESCRIBE_ARGS entry)
#define QUENBY_PROP_DESCRIBE_ARGS(...) __VA_ARGS__
#define QUENBY_PROP_DESCRIBE_2(...) QUENBY_PROP_DESCRIBE_3(__VA_ARGS__)
#define QUENBY_PROP_DESCRIBE_3(Class, Type, Name, ...)                                    \
  TPropDesc::make<Class, Type, &Class::Name,                                              \
                  QUENBY_PP_CAT(QUENBY_PROP_SETTER_OF_, QUENBY_PROP_MODE(__VA_ARGS__))(   \
                      Class, Name),                                                       \
                  QUENBY_PP_CAT(QUENBY_PROP_FIELD_OF_, QUENBY_PROP_MODE(__VA_ARGS__))(    \
                      Class, Name)>(#Name, QUENBY_PROP_RELAY(Name, __VA_ARGS__)),
#define QUENBY_PROP_SETTER_OF_plain(Class, Name) &Class::set##Name
#define QUENBY_PROP_SETTER_OF_custom_get(Class, Name) &Class::set##Name
#define QUENBY_PROP_SETTER_OF_custom_set(Class, Name) &Class::set##Name
#define QUENBY_PROP_SETTER_OF_custom(Class, Name) &Class::set##Name
#define QUENBY_PROP_SETTER_OF_readonly(Class, Name) nullptr
#define QUENBY_PROP_FIELD_OF_plain(Class, Name) &Class::f##Name
#define QUENBY_PROP_FIELD_OF_custom_get(Class, Name) nullptr
#define QUENBY_PROP_FIELD_OF_custom_set(Class, Name) nullptr
#define QUENBY_PROP_FIELD_OF_custom(Class, Name) nullptr
#define QUENBY_PROP_FIELD_OF_readonly(Class, Name) nullptr

// One entry's part of the class's quiet copy (TPropTable::QuietCopy); `entry` walks the table.
#define QUENBY_PROP_QUIET_COPY(Class, entry) \
  QUENBY_PROP_QUIET_COPY_2(Class, QUENBY_PROP_DESCRIBE_ARGS entry)
#define QUENBY_PROP_QUIET_COPY_2(...) QUENBY_PROP_QUIET_COPY_3(__VA_ARGS__)
#define QUENBY_PROP_QUIET_COPY_3(Class, Type, Name, ...) \
  QUENBY_PP_CAT(QUENBY_PROP_QUIET_COPY_OF_, QUENBY_PROP_MODE(__VA_ARGS__))(Class, Name)
#define QUENBY_PROP_QUIET_COPY_OF_plain(Class, Name) \
  quietCopyField(&Class::f##Name, to, from, *entry++);
#define QUENBY_PROP_QUIET_COPY_OF_custom_get(Class, Name) quietCopyEntry(*entry++, to, from);
#define QUENBY_PROP_QUIET_COPY_OF_custom_set(Class, Name) quietCopyEntry(*entry++, to, from);
#define QUENBY_PROP_QUIET_COPY_OF_custom(Class, Name) quietCopyEntry(*entry++, to, from);
#define QUENBY_PROP_QUIET_COPY_OF_readonly(Class, Name) quietCopyEntry(*entry++, to, from);

// The relay name of one entry, as a static function of the class's nested `Relay`.
#define QUENBY_PROP_RELAY_NAME(Class, entry) QUENBY_PROP_RELAY_NAME_ entry
#define QUENBY_PROP_RELAY_NAME_(Type, Name, ...) \
  static QString Name() { return QStringLiteral(QUENBY_PROP_RELAY(Name, __VA_ARGS__)); }

// Declares the published properties of Class (derived from Base), its property table and its
// metadata: the base's, with the class's own when the class declares it (QUENBY_DECLARES_META
// in the class body, QUENBY_PROPERTY_META in its .cpp; propmeta.h). Hand-written accessors
// name their property by `Relay::Name()`. Leaves the class body in `public:` access.
#define QUENBY_PROPERTIES(Class, Base, ...)                                                       \
 public:                                                                                          \
  QUENBY_PP_FOR_EACH(QUENBY_PROP_DECLARE, Class, __VA_ARGS__)                                     \
  static const TPropTable& StaticProps() {                                                        \
    static const TPropTable table(Base::StaticProps(),                                            \
                                  {QUENBY_PP_FOR_EACH(QUENBY_PROP_DESCRIBE, Class, __VA_ARGS__)}, \
                                  &quietCopyAll);                                                 \
    return table;                                                                                 \
  }                                                                                               \
  /* The quiet copy of the class's entries after its ancestors'; `entry` walks the table. */      \
  static void quietCopy(TPropBase& to, TPropBase& from, const TPropDesc*& entry) {                \
    Base::quietCopy(to, from, entry);                                                             \
    QUENBY_PP_FOR_EACH(QUENBY_PROP_QUIET_COPY, Class, __VA_ARGS__)                                \
  }                                                                                               \
  static void quietCopyAll(TPropBase& to, TPropBase& from) {                                      \
    const TPropDesc* entry = StaticProps().entries().data();                                      \
    quietCopy(to, from, entry);                                                                   \
  }                                                                                               \
  const TPropTable& Props() const override { return StaticProps(); }                              \
  static const TPropClassMeta& StaticMeta() {                                                     \
    static const TPropClassMeta meta(#Class, StaticProps(), &Base::StaticMeta(),                  \
                                     ownMetaDeclaration<Class>());                                \
    return meta;                                                                                  \
  }                                                                                               \
  struct Relay {                                                                                  \
    QUENBY_PP_FOR_EACH(QUENBY_PROP_RELAY_NAME, Class, __VA_ARGS__)                                \
  };                                                                                              \
                                                                                                  \
 private:                                                                                         \
  /* Puts the class's metadata in place before the constructor body runs. */                      \
  [[no_unique_address]] TPropMetaBinding<Class> quenbyMetaBinding_{this, StaticMeta()};           \
                                                                                                  \
 public:
