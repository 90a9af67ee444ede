#pragma once

// TPropBase, the base of every property object.
//
// A property object publishes the editable fields of one configurable item. It keeps no
// configuration of its own: each read asks the owner for the current text first, each write
// hands the new text to the owner, and the owner keeps the values in its document. Beside the
// values it carries the metadata that drives the object inspector (captions, editor kind,
// limits, read-only and hidden rows, hidden enumeration values, row order, error texts, help
// topic).
//
// Declaring a property object: one entry per published property, in row order, inside the
// class body. An entry is (Type, Name), optionally (Type, Name, mode) or (Type, Name, mode,
// "RelayedName"). Type is QString, an integer type, bool or an enumeration declared with
// QUENBY_ENUM; the owner receives and answers texts (enumerations by value name, integers in
// decimal, bool as "False"/"True").
//
//   class TPropVexoZone : public TPropVexoNotifications {
//    public:
//     explicit TPropVexoZone(QObject* owner = nullptr);
//     // clang-format off
//     QUENBY_PROPERTIES(TPropVexoZone, TPropVexoNotifications,
//         (QString, Zone_Name),
//         (TVexoZoneType, Zone_Type),
//         (TCountry, Marketplace, plain, "MarketPlace"),   // relayed as "MarketPlace"
//         (TNoYes, Daylight_Saving_Time, custom_set),      // setter written by hand
//         (QString, DST, readonly))                        // no setter, never relayed
//     // clang-format on
//   };
//
// Each entry gives the protected field `fName` (value-initialised: empty text, 0, false, the
// first enumeration value; constructors assign other initial values to it directly), the
// public getter `Type Name()`, which runs the read relay and returns the field, and the public
// setter `void setName(Type)`, which stores the field and runs the write relay. Modes:
//   plain       both accessors generated (the default)
//   custom_get  getter declared only: define `Type Class::Name()` in the .cpp
//   custom_set  setter declared only: define `void Class::setName(Type value)`
//   custom      both declared only
//   readonly    getter returns the field without asking the owner; no setter, so writing by
//               name is refused
// Hand-written accessors keep the protocol: a getter calls BeforePropertyRead("Name") before
// it returns the field, a setter stores the field and calls AfterPropertyWrite("Name"), with
// its side effects before or after as the item needs. Accessors are virtual, so a subclass
// may override an inherited one.
//
// The property table of a class is its ancestors' entries followed by its own, built once.
// The macro leaves the class body in `public:` access; one table takes up to 250 entries, and a
// type must not contain a comma. The class's .cpp declares its metadata with
// QUENBY_PROPERTY_META (propmeta.h), also when it has none of its own: the metadata is built
// once per class and shared by its objects until one of them changes it. A constructor changes
// metadata only for what is decided at run time; calls that walk the visible rows there
// (HideAll, DisableAll, PropCount) see the properties declared up to the class being
// constructed. Hand-written accessors name their property by `Relay::Name()`. Repeated items
// relay with their number (numberedrelay.h).

#include <QObject>
#include <QScopedValueRollback>
#include <QString>
#include <initializer_list>
#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/quenbyerror.h"
#include "model/properties/propenums.h"
#include "model/properties/propmeta.h"
#include "model/properties/proptable.h"

class TPropBase;
class TEnumHideKeyCache;
class TStoredElementReads;
class TSharedRowChange;

// Owner's read handler: the property's current value as text ("" leaves the field as it is).
using TGetProperty = std::function<QString(TPropBase* sender, const QString& propName)>;
// Owner's write handler: receives the new value as text.
using TSetProperty =
    std::function<bool(TPropBase* sender, const QString& propName, const QString& propValue)>;
// Fired after a write has reached the owner.
using TOnUpdateProperty = std::function<bool(TPropBase* sender, const QString& propName)>;
using TNotifyEvent = std::function<void(TPropBase* sender)>;

// Relays of repeated items carry the item's number first; the owner finds the item by it.
using TGetNumberedProperty = std::function<QString(int number, const QString& propName)>;
using TSetNumberedProperty =
    std::function<bool(int number, const QString& propName, const QString& propValue)>;
using TGetAccountProperty = TGetNumberedProperty;
using TSetAccountProperty = TSetNumberedProperty;
using TGetIDCZoneProperty = TGetNumberedProperty;
using TSetIDCZoneProperty = TSetNumberedProperty;
using TGetNACZoneProperty = TGetNumberedProperty;
using TSetNACZoneProperty = TSetNumberedProperty;
using TGetIDCEventProperty = TGetNumberedProperty;
using TSetIDCEventProperty = TSetNumberedProperty;
using TGetSystemEventProperty = TGetNumberedProperty;
using TSetSystemEventProperty = TSetNumberedProperty;
using TGetNACEventProperty = TGetNumberedProperty;
using TSetNACEventProperty = TSetNumberedProperty;
using TGetRestoreEventProperty = TGetNumberedProperty;
using TSetRestoreEventProperty = TSetNumberedProperty;
using TGetLCDProperty = TGetNumberedProperty;
using TSetLCDProperty = TSetNumberedProperty;
using TGetUserProperty = TGetNumberedProperty;
using TSetUserProperty = TSetNumberedProperty;
using TGetAnnunciatorProperty = TGetNumberedProperty;
using TSetAnnunciatorProperty = TSetNumberedProperty;
// A user's project: the user's number, then the project's.
using TGetUserProjProperty =
    std::function<QString(int userNum, int projNum, const QString& propName)>;
using TSetUserProjProperty = std::function<bool(int userNum, int projNum, const QString& propName,
                                                const QString& propValue)>;
// IP dialers and accounts pass their index before the sender.
using TGetIPDialerProperty =
    std::function<QString(int index, TPropBase* sender, const QString& propName)>;
using TSetIPDialerProperty = std::function<bool(int index, TPropBase* sender,
                                                const QString& propName, const QString& propValue)>;
using TGetIPAccountProperty = TGetIPDialerProperty;
using TSetIPAccountProperty = TSetIPDialerProperty;

// What a property object needs of its owner (a panel, the project, the user list).
class TPropOwner {
 public:
  virtual ~TPropOwner() = default;
  virtual QString GetProperty(TPropBase* sender, const QString& propName) = 0;
  virtual bool SetProperty(TPropBase* sender, const QString& propName,
                           const QString& propValue) = 0;
};

// Raised by SetPropValue when the value was stored but the owner or the update handler failed
// while taking it: the caller restores the previous value.
class TPropRelayError : public QuenbyError {
 public:
  using QuenbyError::QuenbyError;
};

// Raised by SetPropValue when the logged-on user may not change the value (TUserHold): nothing
// was stored, and the object shows the stored value again. The window the user changed it in
// catches it and says it; it never leaves an event handler.
class THeldChangeRefused : public TPropRelayError {
 public:
  using TPropRelayError::TPropRelayError;
};

class TPropBase : public QObject {
 public:
  explicit TPropBase(QObject* owner = nullptr);
  ~TPropBase() override;

  static const TPropTable& StaticProps();
  // The property table of the object's class.
  virtual const TPropTable& Props() const;
  static const TPropClassMeta& StaticMeta();
  // Whether the object still shares its class's metadata (it changed nothing of it).
  bool SharesClassMeta() const;
  // The metadata of the object's class, as it was built for the class.
  const TPropClassMeta* ClassMeta() const { return fClassMeta; }

  // ---- Reading and writing by name (names ignore case) ----
  // The value as text; the read relay runs. Raises QuenbyError for an unknown name.
  QString GetPropValue(const QString& propName);
  // Converts and stores the text; the write relay runs. Raises QuenbyError for an unknown or
  // read-only name and for a text that is no value of the property's type (nothing stored
  // then), TPropRelayError when the value was stored but the owner or the update handler
  // failed, and THeldChangeRefused when the user logged on may not change it.
  void SetPropValue(const QString& propName, const QString& text);
  bool HasProperty(const QString& propName) const;
  // Every published name of the class, ancestors first (hidden ones included).
  QStringList GetAllPropNames() const;

  // ---- Relays ----
  virtual void FireSetProperty(const QString& propName);
  virtual bool FireGetProperty(const QString& propName, QString& value);
  virtual bool AfterPropertyWrite(const QString& propName);
  virtual void BeforePropertyRead(const QString& propName);
  virtual bool FireUpdate(const QString& propName);
  // Binds OnGetProperty and OnSetProperty to an owner (nullptr unbinds them).
  void ConnectOwner(TPropOwner* owner);
  // The object as one whose owner reads its values from a stored element's attributes
  // (storedvalues.h); nullptr for most.
  virtual TStoredElementReads* StoredElementReads() { return nullptr; }

  // While one lives, showing or hiding a row or a value (Show, Hidden, ShowEnum, HideEnum)
  // leaves the object's metadata as it is: for a caller whose object holds metadata that shows
  // already what those would make of it, so that they need not look.
  class HeldMeta {
   public:
    explicit HeldMeta(TPropBase& object) : held_(object.fMetaHeld, true) {}

   private:
    QScopedValueRollback<bool> held_;
  };

  // Copies values (through both relays) and display metadata from an object of the same class.
  // A value that cannot be transferred is skipped and recorded (RelayFailures).
  virtual void Clone(TPropBase& source);
  virtual bool CheckDuplicate(const QString& propName);
  virtual bool IsDuplicate(const QString& propName, const QString& value);
  virtual QString HelpFileName(const QString& propName) const;
  virtual QString ErrorStr(const QString& propName, TErrorType errorType) const;

  // ---- Registration ----
  void AddDescDisplayStr(const QString& propName, const QString& displayStr);
  void AddValueDisplayStr(const QString& propName, const QString& propValue,
                          const QString& displayStr);
  // A value text made once to be added to many objects: AddValueDisplayStrs adds such texts,
  // in turn, as AddValueDisplayStr adds each.
  static TPropTextList::Prepared PreparedValueDisplayStr(const QString& propName,
                                                         const QString& propValue,
                                                         const QString& displayStr);
  void AddValueDisplayStrs(const std::vector<TPropTextList::Prepared>& texts);
  void AddBaseType(const QString& propName, TBaseType baseType);
  void AddMaxLength(const QString& propName, int length);
  void AddMinLength(const QString& propName, int length);
  void AddMinValue(const QString& propName, int value);
  void AddMaxValue(const QString& propName, int value);
  void AddErrors(const QString& propName, TErrorType errorType, const QString& errorStr);
  void Disable(const QString& propName);
  void Enable(const QString& propName);
  void DisableAll();
  void EnableAll();
  void PermanentDisable(const QString& propName);
  void Hidden(const QString& propName);
  void Show(const QString& propName, bool showIt);
  // Shows or hides the change's row as Show does, taking the result an earlier object of the
  // same metadata got from the change where there is one (see TSharedRowChange). Whether the
  // row changed.
  bool Show(TSharedRowChange& change);
  // Asks the processor for what Show(TSharedRowChange&) reads and writes of the object: a row
  // changed in thousands of objects in turn (the loop map's) finds each far from the cache,
  // and waiting for each in turn costs more than the change. Only addresses are formed; nothing
  // is read or changed.
  void prefetchRowChange() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&OnVisibleUpdate);
    __builtin_prefetch(&fMeta);
  }
  // The same for the object's QObject state, which a guarding pointer to it (QPointer) reads:
  // reads where that state lies, so it is asked for once prefetchRowChange has brought the
  // object in.
  void prefetchGuard() const {
    const char* const state = reinterpret_cast<const char*>(d_ptr.data());
    __builtin_prefetch(state);
    __builtin_prefetch(state + 64);
  }
  // Shows several rows at once: the rows are laid out again once, not once a row.
  void Show(std::initializer_list<QString> propNames);
  void Show(const QStringList& propNames);
  void HideAll();
  // The key "Prop|Value" when it was newly hidden, else "".
  QString HideEnum(const QString& propName, const QString& enumName);
  void ShowEnum(const QString& propName, const QString& enumName);
  // The key "Prop|Value" of a value in the hidden list, made once to show the value of many
  // objects: ShowEnumKeys shows the values of several keys, as ShowEnum shows each.
  static QString EnumKey(const QString& propName, const QString& enumName);
  void ShowEnumKeys(const QStringList& keys);
  // Hides every named value of the property's enumeration. A caller that does so for many
  // objects passes a cache, and the objects share the keys it made once.
  void HideAllEnum(const QString& propName, TEnumHideKeyCache* keyCache = nullptr);
  void Sort(const QString& propName, bool sorted);
  void PropOrder(const QString& propName);
  void InitializePropNames();

  // ---- Queries ----
  int PropCount() const;
  QString PropName(int index) const;
  QString DisplayDesc(const QString& propName);
  QString DisplayValue(const QString& propName, const QString& propValue);
  QString Value(const QString& propName, const QString& displayValue) const;
  TBaseType BaseType(const QString& propName) const;
  int MaxLength(const QString& propName, int defaultLength) const;
  int MinLength(const QString& propName) const;
  int MinValue(const QString& propName) const;
  int MaxValue(const QString& propName) const;
  bool CheckLength(const QString& propName) const;
  bool CheckMinMax(const QString& propName) const;
  bool IsDisable(const QString& propName) const;
  bool IsPermanentDisable(const QString& propName) const;
  bool IsHidden(const QString& propName) const;
  bool IsSorted(const QString& propName) const;
  bool IsEnumHidden(const QString& propName, const QString& enumName) const;

  // A caption or value text under its key ("Prop" or "Prop-Value"), in registration order,
  // in the active language.
  struct KeyText {
    QString key;
    QString text;
  };
  // The visible rows, in display order.
  const QStringList& PropNames() const;
  std::vector<KeyText> DescDisplayList() const;
  std::vector<KeyText> ValueDisplayList() const;
  const QStringList& DisableList() const { return meta().disabled; }
  const QStringList& HiddenList() const { return meta().hidden; }
  const QStringList& EnumHiddenList() const { return meta().enumHidden; }
  const QStringList& PermanentDisables() const { return meta().permanentDisables; }
  const QStringList& SortList() const { return meta().sorted; }
  // The metadata (rows hidden, values hidden, texts, limits) as a shared handle: an object
  // given another's handle reads the same lists, and detaches them when it changes one. So
  // many objects of one kind share what they were given alike.
  const QSharedDataPointer<TPropMetaData>& SharedMeta() const { return fMeta; }
  void ShareMeta(const QSharedDataPointer<TPropMetaData>& meta) {
    fMeta = meta;
    rowsChanged();
  }

  // Failures of the owner, the update handler or a transfer that the relays and Clone
  // absorbed: how many so far and the text of the last one.
  int RelayFailures() const { return fRelayFailures; }
  const QString& LastRelayFailure() const { return fRelayFailureText; }

  // ---- Events and settings ----
  TSetProperty OnSetProperty;
  TGetProperty OnGetProperty;
  TOnUpdateProperty OnUpdate;
  TNotifyEvent OnVisibleUpdate;
  // Whether a write also fires OnUpdate (switched by the owning panel).
  bool EnableUpdate = true;
  // The published name of the property written last, set before the owner hears of the write;
  // an update handler that serves several properties reads it.
  QString CurPropName;
  QString HelpFolder;
  QString HelpPrefix;

 protected:
  // The text handed to the owner for a write: the value as text.
  virtual QString relayText(const QString& propName) { return GetPropValue(propName); }
  // Whether the object holds values of the project that only a user who may change values
  // changes (TUserHold): most do. Settings and records of the program's own (the user list, the
  // port settings, what a status or history upload holds) answer false.
  virtual bool heldByUserRights() const { return true; }
  // Whether a read of the object may ask anyone or a write tell anyone (an owner, an update
  // handler). A copy between two objects that relay nothing skips the relays' work for each
  // value. A class that relays through handlers of its own answers for all of them; any other
  // is taken to relay.
  virtual bool relaysAnything() const { return true; }
  // The parts of a class's quiet copy (TPropTable::QuietCopy, made by QUENBY_PROPERTIES): a
  // plain property's field as it stands, or through its descriptor where the value has no text
  // of its own; any other property through its descriptor, a read-only one only read. A failure
  // is recorded on `to` and the copy goes on, as in Clone's walk.
  static void quietCopy(TPropBase&, TPropBase&, const TPropDesc*&) {}
  template <class C, typename T>
  static void quietCopyField(T C::*field, TPropBase& to, TPropBase& from, const TPropDesc& desc) {
    const T& value = static_cast<C&>(from).*field;
    if (TPropText<T>::givesBack(value))
      static_cast<C&>(to).*field = value;
    else
      quietCopyEntry(desc, to, from);
  }
  static void quietCopyEntry(const TPropDesc& desc, TPropBase& to, TPropBase& from);
  // Whether a setter runs to take the value the owner answered for a read: the value is the
  // owner's already, so a setter then changes no other value of its own.
  bool readingBack() const { return fGetting; }
  // Whether showing or hiding a row leaves the metadata as it is (see HeldMeta).
  bool metaHeld() const { return fMetaHeld; }

 private:
  friend void bindPropMeta(TPropBase* object, const TPropClassMeta& meta);

  const TPropDesc& descOf(const QString& propName) const;
  void storeText(const TPropDesc& desc, const QString& text);
  // Notes the failure being handled (inside a catch block).
  void recordCurrentFailure();
  // Whether the write just stored changes what the owner holds of the property.
  bool changesHeldValue(const QString& propName);
  // A write a user may not make: noted as a failure, and the field takes the owner's value back.
  void refuseHeldWrite(const QString& propName);
  void fireVisibleUpdate();
  // Shows or hides the row without telling the visibility handler; whether it changed.
  bool showRow(const QString& propName, bool showIt);
  // The hidden rows changed: the visible rows are laid out again when they are next read, not
  // at every change (a large panel builds thousands of objects whose rows are shown and hidden
  // many times before any window reads them).
  void rowsChanged() { rowsStale_ = true; }
  template <class Names>
  void showNames(const Names& propNames);
  // Whether a clone of `source` may simply share its metadata: the same class, every list a
  // clone does not copy the same in both, and no more texts here than the source has (those
  // are overwritten one for one, so the clone ends with the source's lists).
  bool canShareMetaOf(const TPropBase& source) const;
  // The metadata to read; own() detaches it from the class's before a change.
  const TPropMetaData& meta() const { return *fMeta; }
  TPropMetaData& own() { return *fMeta; }
  QString translated(const TPropMetaData::Text& entry) const;

  QSharedDataPointer<TPropMetaData> fMeta;
  const TPropClassMeta* fClassMeta = nullptr;  // the class whose metadata fMeta started from
  bool fSetting = false;
  bool fGetting = false;
  bool fMetaHeld = false;  // see HeldMeta
  bool rowsStale_ = false;
  // Failures of the owner or the update handler absorbed by the write relay.
  int fRelayFailures = 0;
  // Of those, the changes the user's rights refused.
  int fHeldRefusals = 0;
  QString fRelayFailureText;
};

// The stored name of an authority.
QString AuthorityToStr(TAuthority authority);
// The panel type of a name (letter case ignored); raises QuenbyError for an unknown name.
TPanelType StrToPanelType(const QString& text);
