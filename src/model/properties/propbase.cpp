#include "model/properties/propbase.h"

#include <QScopedValueRollback>
#include <QStringBuilder>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "foundation/common/globals.h"
#include "foundation/common/textroutines.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/enumhidekeys.h"
#include "model/properties/sharedrowchange.h"
#include "model/properties/userhold.h"

namespace {

constexpr int kNoMinLength = -2147483647;

int indexOfNoCase(const QStringList& list, const QString& name) {
  for (int i = 0; i < list.size(); ++i) {
    if (sameTextNoCase(list[i], name)) return i;
  }
  return -1;
}

bool containsNoCase(const QStringList& list, const QString& name) {
  return indexOfNoCase(list, name) >= 0;
}

void removeNoCase(QStringList& list, const QString& name) {
  const int index = indexOfNoCase(list, name);
  if (index >= 0) list.removeAt(index);
}

// The table entry a row name names (the entry's own name, letter case ignored); -1 for none.
qsizetype namedEntry(const TPropTable& table, const QString& name) {
  const TPropDesc* desc = table.find(name);
  const bool named = desc && (desc->name == name || sameTextNoCase(desc->name, name));
  return named ? desc - table.entries().data() : -1;
}

// The rows laid out (data.propNames) after the row `name` was hidden or shown (data.hidden says
// so already), made from the rows as they were: the row taken out or put back at its place
// rather than every row laid out anew, as the map hides and shows a row of every device of two
// panels. Only where the rows follow the table's order and are its names, each row the very
// text of its entry (as laying them out makes them); false, nothing changed, otherwise.
bool layOutOneRow(TPropMetaData& data, const TPropTable& table, const QString& name, bool shown) {
  if (!data.order.isEmpty()) return false;
  const qsizetype entry = namedEntry(table, name);
  // A row still hidden under another spelling stays hidden.
  if (entry < 0 || (shown && containsNoCase(data.hidden, name))) return false;
  const QStringList& names = table.names();
  QStringList& rows = data.propNames;
  // Read through a constant view: each non-constant access would check the list is its own.
  const QStringList& laid = rows;
  qsizetype at = -1, row = 0;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const bool laidOut = row < laid.size() && laid[row].size() == names[i].size() &&
                         laid[row].constData() == names[i].constData();
    if (i == entry) {
      if (laidOut == shown) return false;
      at = row;
    }
    if (laidOut) ++row;
  }
  if (row != rows.size() || at < 0) return false;
  if (shown)
    rows.insert(at, names[entry]);
  else
    rows.removeAt(at);
  return true;
}

int findKey(const auto& list, const QString& key) {
  for (int i = 0; i < list.size(); ++i) {
    if (sameTextNoCase(list[i].key, key)) return i;
  }
  return -1;
}

const TPropMetaData::Int* findInt(const QList<TPropMetaData::Int>& list, const QString& key) {
  const int index = findKey(list, key);
  return index < 0 ? nullptr : &list[index];
}

// Fills the "%d" places of a message in order.
QString filled(QString text, const TPropMetaData::Error& error) {
  for (int i = 0; i < error.fillCount; ++i) {
    const qsizetype at = text.indexOf(QStringLiteral("%d"));
    if (at < 0) break;
    text.replace(at, 2, QString::number(error.fill[i]));
  }
  return text;
}

// Sets a flag for the lifetime of the guard and puts the previous state back on the way out,
// errors included, so relays of the same object may nest.
struct FlagGuard : QScopedValueRollback<bool> {
  explicit FlagGuard(bool& flag) : QScopedValueRollback<bool>(flag, true) {}
};

}  // namespace

TPropBase::TPropBase(QObject* owner)
    : QObject(owner), fMeta(StaticMeta().data()), fClassMeta(&StaticMeta()) {}

TPropBase::~TPropBase() = default;

const TPropTable& TPropBase::StaticProps() {
  static const TPropTable table;
  return table;
}

const TPropTable& TPropBase::Props() const { return StaticProps(); }

const TPropClassMeta& TPropBase::StaticMeta() {
  static const TPropClassMeta meta("TPropBase", StaticProps(), nullptr, nullptr);
  return meta;
}

void bindPropMeta(TPropBase* object, const TPropClassMeta& meta) {
  // A change made by an ancestor's constructor would be lost here: metadata known when the
  // class is declared belongs in its table.
  if (!object->SharesClassMeta()) {
    throw QuenbyError(QStringLiteral("%1: metadata changed before the class table of %2 applied")
                          .arg(object->fClassMeta->className(), meta.className()));
  }
  object->fMeta = meta.data();
  object->fClassMeta = &meta;
}

bool TPropBase::SharesClassMeta() const {
  return fMeta.constData() == fClassMeta->data().constData();
}

QString TPropBase::translated(const TPropMetaData::Text& entry) const {
  return entry.translate ? TranslateString(entry.text) : entry.text;
}

// ---- Reading and writing by name ----

const TPropDesc& TPropBase::descOf(const QString& propName) const {
  const TPropDesc* desc = Props().find(propName);
  if (!desc) throw QuenbyError(QStringLiteral("Unknown property: '%1'").arg(propName));
  return *desc;
}

QString TPropBase::GetPropValue(const QString& propName) { return descOf(propName).read(*this); }

void TPropBase::storeText(const TPropDesc& desc, const QString& text) {
  if (desc.isReadOnly()) {
    throw QuenbyError(QStringLiteral("Property %1 is read-only").arg(desc.name));
  }
  desc.write(*this, text);
}

void TPropBase::SetPropValue(const QString& propName, const QString& text) {
  const TPropDesc& desc = descOf(propName);
  const int failuresBefore = fRelayFailures;
  const int refusalsBefore = fHeldRefusals;
  storeText(desc, text);
  if (fHeldRefusals != refusalsBefore) throw THeldChangeRefused(fRelayFailureText);
  if (fRelayFailures != failuresBefore) throw TPropRelayError(fRelayFailureText);
}

bool TPropBase::HasProperty(const QString& propName) const {
  return Props().find(propName) != nullptr;
}

QStringList TPropBase::GetAllPropNames() const { return Props().names(); }

// ---- Relays ----

void TPropBase::FireSetProperty(const QString& propName) {
  if (!OnSetProperty) return;
  OnSetProperty(this, propName, relayText(propName));
}

bool TPropBase::FireGetProperty(const QString& propName, QString& value) {
  if (!OnGetProperty) return false;
  value = OnGetProperty(this, propName);
  return true;
}

void TPropBase::recordCurrentFailure() {
  ++fRelayFailures;
  try {
    throw;
  } catch (const QuenbyError& error) {
    fRelayFailureText = error.text();
  } catch (const std::exception& error) {
    fRelayFailureText = QString::fromUtf8(error.what());
  } catch (...) {
    fRelayFailureText = QStringLiteral("The owner failed to store the value");
  }
}

bool TPropBase::AfterPropertyWrite(const QString& propName) {
  if (fGetting) return true;
  // Whatever window, report or command tried it, a user who may not change values changes
  // none: the owner and the update handler hear nothing of it. What goes in all the same, the
  // program's own records and the loop group boxes, is drawn in TUserHold.
  if (!TUserHold::ValuesMayChange() && heldByUserRights() && changesHeldValue(propName)) {
    refuseHeldWrite(propName);
    return false;
  }
  // Hand-written setters pass the relayed name; the published name is kept.
  const TPropDesc* desc = Props().find(propName);
  CurPropName = desc ? desc->name : propName;
  FlagGuard setting(fSetting);
  // The field keeps the new value whatever the owner or the handler do; a failure is noted
  // so that a write by name can report it.
  try {
    FireSetProperty(propName);
    return EnableUpdate ? FireUpdate(propName) : true;
  } catch (...) {
    recordCurrentFailure();
  }
  return true;
}

// Only a write that would change what the owner holds is one: an object that no owner answers
// (a catalogue's model, an item being made) holds nothing, and the program's writes of the value
// stored already (an item's number, its name kept in step) change nothing.
bool TPropBase::changesHeldValue(const QString& propName) {
  if (!relaysAnything()) return false;
  // The getter gives the new value, not the owner's.
  FlagGuard setting(fSetting);
  try {
    QString stored;
    if (!FireGetProperty(propName, stored)) return false;
    return stored.compare(relayText(propName), Qt::CaseInsensitive) != 0;
  } catch (...) {
    // What the owner holds cannot be read: the write is taken as a change, and so refused for
    // a held user, rather than let through unchecked.
    return true;
  }
}

void TPropBase::refuseHeldWrite(const QString& propName) {
  ++fRelayFailures;
  ++fHeldRefusals;
  TUserHold::NoteRefusal();
  fRelayFailureText = TranslateString(QStringLiteral("Your user type may not change values"));
  qWarning("A change of %s of %s was refused: the user may not change values",
           qPrintable(propName), qPrintable(objectName()));
  // The field shows the owner's value again.
  BeforePropertyRead(propName);
}

void TPropBase::BeforePropertyRead(const QString& propName) {
  if (fSetting) return;
  // An owner that fails, answers "" or answers a text that is no value of the property
  // leaves the field as it was (a row whose empty text is a value takes ""); a failure is noted.
  try {
    QString text;
    if (!FireGetProperty(propName, text)) return;
    if (text.isEmpty() && !containsNoCase(meta().emptyValues, propName)) return;
    const TPropDesc* desc = Props().find(propName);
    if (!desc || desc->isReadOnly()) return;
    FlagGuard getting(fGetting);
    desc->write(*this, text);
  } catch (...) {
    recordCurrentFailure();
  }
}

bool TPropBase::FireUpdate(const QString& propName) {
  if (fGetting) return true;
  if (!OnUpdate) return true;
  // Detached while it runs, so a write made by the handler does not fire it again.
  TOnUpdateProperty handler = std::exchange(OnUpdate, nullptr);
  struct Reattach {
    TOnUpdateProperty& slot;
    TOnUpdateProperty& handler;
    ~Reattach() {
      if (!slot) slot = std::move(handler);
    }
  } reattach{OnUpdate, handler};
  return handler(this, propName);
}

void TPropBase::ConnectOwner(TPropOwner* owner) {
  if (!owner) {
    OnGetProperty = nullptr;
    OnSetProperty = nullptr;
    return;
  }
  OnGetProperty = [owner](TPropBase* sender, const QString& name) {
    return owner->GetProperty(sender, name);
  };
  OnSetProperty = [owner](TPropBase* sender, const QString& name, const QString& value) {
    return owner->SetProperty(sender, name, value);
  };
}

// ---- Copy, duplicates, help, errors ----

void TPropBase::Clone(TPropBase& source) {
  try {
    // An object of the source's own class finds each name where the source found it, and
    // takes each value as it is rather than through its text.
    const TPropTable& table = source.Props();
    if (&table == &Props()) {
      // Between two objects that relay nothing (a device made from its catalogue model, before
      // a panel binds it) each read would ask no one and each write tell no one: the relays
      // are skipped, as they are while an owner's answer is stored. What the getters and
      // setters do beside the relays still happens.
      const bool quiet = !relaysAnything() && !source.relaysAnything();
      // Such a copy ends sharing the source's metadata when it may: it takes it first, so
      // that what the setters change of it on the way (rows shown or hidden, values offered
      // as the source's values require) finds it done, rather than making metadata of its
      // own only to drop it at the end. (Not with a visibility handler, which is told of
      // each row the setters show or hide.)
      bool heldMeta = false;
      if (quiet && !OnVisibleUpdate) {
        if (fMeta.constData() != source.fMeta.constData() && canShareMetaOf(source)) {
          fMeta = source.fMeta;
          rowsChanged();
        }
        heldMeta = fMeta.constData() == source.fMeta.constData();
      }
      bool unused = false;
      FlagGuard sourceQuiet(quiet ? source.fSetting : unused);
      FlagGuard quietHere(quiet ? fGetting : unused);
      // A copy holding its source's metadata ends with the source's rows and values whatever
      // the setters show or hide on the way (see below): they are not looked for.
      FlagGuard metaHeld(heldMeta ? fMetaHeld : unused);
      if (quiet && table.quietCopy()) {
        table.quietCopy()(*this, source);
      } else {
        for (const TPropDesc* desc : table.namedEntries()) {
          try {
            if (desc->isReadOnly())
              desc->read(source);  // the getter runs all the same
            else if (!quiet || !desc->copyField || !desc->copyField(*this, source))
              desc->copy(*this, source);
          } catch (...) {
            // A property that cannot be transferred is skipped.
            recordCurrentFailure();
          }
        }
      }
    } else {
      for (const QString& name : source.GetAllPropNames()) {
        try {
          const QString text = source.descOf(name).read(source);
          const TPropDesc* desc = Props().find(name);
          if (desc && !desc->isReadOnly()) desc->write(*this, text);
        } catch (...) {
          recordCurrentFailure();
        }
      }
    }
    // Objects that share their metadata have nothing to copy.
    if (fMeta.constData() == source.fMeta.constData()) return;
    const TPropMetaData& from = source.meta();
    if (canShareMetaOf(source)) {
      fMeta = source.fMeta;
      rowsChanged();
      return;
    }
    // Position by position; the source's further value texts are appended as they stand,
    // its further captions put under their keys.
    if (!from.valueTexts.isEmpty()) own().valueTexts.overlay(from.valueTexts, false);
    if (!from.captions.isEmpty()) own().captions.overlay(from.captions, true);
    if (meta().disabled != from.disabled) own().disabled = from.disabled;
    if (meta().hidden != from.hidden) own().hidden = from.hidden;
    if (meta().enumHidden != from.enumHidden) own().enumHidden = from.enumHidden;
    if (meta().permanentDisables != from.permanentDisables)
      own().permanentDisables = from.permanentDisables;
    if (meta().sorted != from.sorted) own().sorted = from.sorted;
    rowsChanged();
  } catch (...) {
    recordCurrentFailure();
  }
}

void TPropBase::quietCopyEntry(const TPropDesc& desc, TPropBase& to, TPropBase& from) {
  try {
    if (desc.isReadOnly())
      desc.read(from);
    else
      desc.copy(to, from);
  } catch (...) {
    to.recordCurrentFailure();
  }
}

bool TPropBase::canShareMetaOf(const TPropBase& source) const {
  if (fClassMeta != source.fClassMeta) return false;
  const TPropMetaData& mine = meta();
  const TPropMetaData& from = source.meta();
  // Lists are compared by their shared data, which they keep until either side changes them.
  const auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() && (a.isEmpty() || a.constData() == b.constData());
  };
  return mine.valueTexts.size() <= from.valueTexts.size() &&
         mine.captions.size() <= from.captions.size() && same(mine.baseTypes, from.baseTypes) &&
         same(mine.maxLengths, from.maxLengths) && same(mine.minLengths, from.minLengths) &&
         same(mine.minValues, from.minValues) && same(mine.maxValues, from.maxValues) &&
         same(mine.errors, from.errors) && same(mine.order, from.order);
}

bool TPropBase::CheckDuplicate(const QString&) { return false; }

bool TPropBase::IsDuplicate(const QString&, const QString&) { return false; }

QString TPropBase::HelpFileName(const QString& propName) const {
  QString name = propName;
  name.replace(QLatin1Char(' '), QLatin1Char('_'));
  return QStringLiteral("its:") + VexoFiles().EmbbedTopic() + HelpFolder + HelpPrefix + name +
         QStringLiteral(".HTM");
}

QString TPropBase::ErrorStr(const QString& propName, TErrorType errorType) const {
  for (const TPropMetaData::Error& entry : meta().errors) {
    if (entry.errorType == errorType &&
        entry.propName.compare(propName, Qt::CaseInsensitive) == 0) {
      return filled(entry.translate ? TranslateString(entry.text) : entry.text, entry);
    }
  }
  return QString();
}

// ---- Registration ----

void TPropBase::AddDescDisplayStr(const QString& propName, const QString& displayStr) {
  own().captions.put(propName, displayStr, false);
}

void TPropBase::AddValueDisplayStr(const QString& propName, const QString& propValue,
                                   const QString& displayStr) {
  own().valueTexts.put(joinedKey(propName, QLatin1Char('-'), propValue), displayStr, false);
}

TPropTextList::Prepared TPropBase::PreparedValueDisplayStr(const QString& propName,
                                                           const QString& propValue,
                                                           const QString& displayStr) {
  return {NoCaseKey{joinedKey(propName, QLatin1Char('-'), propValue)}, displayStr, false};
}

void TPropBase::AddValueDisplayStrs(const std::vector<TPropTextList::Prepared>& texts) {
  if (!texts.empty()) own().valueTexts.putAll(texts);
}

void TPropBase::AddBaseType(const QString& propName, TBaseType baseType) {
  TPropMetaData::putInt(own().baseTypes, propName, static_cast<int>(baseType));
}

void TPropBase::AddMaxLength(const QString& propName, int length) {
  TPropMetaData::putInt(own().maxLengths, propName, length);
}

void TPropBase::AddMinLength(const QString& propName, int length) {
  TPropMetaData::putInt(own().minLengths, propName, length);
}

void TPropBase::AddMinValue(const QString& propName, int value) {
  TPropMetaData::putInt(own().minValues, propName, value);
}

void TPropBase::AddMaxValue(const QString& propName, int value) {
  TPropMetaData::putInt(own().maxValues, propName, value);
}

void TPropBase::AddErrors(const QString& propName, TErrorType errorType, const QString& errorStr) {
  TPropMetaData::putError(own().errors, {propName, errorType, errorStr, false, {0, 0}, 0});
}

void TPropBase::Disable(const QString& propName) {
  if (!containsNoCase(meta().disabled, propName)) own().disabled.append(propName);
}

void TPropBase::Enable(const QString& propName) {
  if (containsNoCase(meta().disabled, propName)) removeNoCase(own().disabled, propName);
}

void TPropBase::DisableAll() {
  const QStringList visible = PropNames();
  for (const QString& name : visible) Disable(name);
}

void TPropBase::EnableAll() {
  const QStringList visible = PropNames();
  for (const QString& name : visible) Enable(name);
}

void TPropBase::PermanentDisable(const QString& propName) {
  if (!containsNoCase(meta().permanentDisables, propName)) own().permanentDisables.append(propName);
}

void TPropBase::fireVisibleUpdate() {
  if (OnVisibleUpdate) OnVisibleUpdate(this);
}

void TPropBase::Hidden(const QString& propName) {
  if (showRow(propName, false)) fireVisibleUpdate();
}

void TPropBase::Show(const QString& propName, bool showIt) {
  if (showRow(propName, showIt)) fireVisibleUpdate();
}

bool TPropBase::showRow(const QString& propName, bool showIt) {
  if (fMetaHeld) return false;
  if (showIt) {
    // Found once: the detached list holds the name at the same place.
    const int index = indexOfNoCase(meta().hidden, propName);
    if (index < 0) return false;
    own().hidden.removeAt(index);
  } else {
    if (containsNoCase(meta().hidden, propName)) return false;
    own().hidden.append(propName);
  }
  if (rowsStale_ || !layOutOneRow(own(), Props(), propName, showIt)) rowsChanged();
  return true;
}

bool TPropBase::Show(TSharedRowChange& change) {
  if (fMetaHeld) return false;
  const TPropTable* table = &Props();
  if (const TSharedRowChange::Made* made = change.find(meta(), table, rowsStale_)) {
    if (made->after.constData() == made->before.constData()) return false;
    fMeta = made->after;
    rowsStale_ = made->staleAfter;
    fireVisibleUpdate();
    return true;
  }
  // Held by the change, the metadata as it was stays for later objects to be compared with.
  TSharedRowChange::Made made{fMeta, {}, table, rowsStale_, false};
  const bool changed = showRow(change.propName(), change.showIt());
  made.after = fMeta;
  made.staleAfter = rowsStale_;
  change.remember(std::move(made));
  if (changed) fireVisibleUpdate();
  return changed;
}

void TPropBase::Show(std::initializer_list<QString> propNames) { showNames(propNames); }

void TPropBase::Show(const QStringList& propNames) { showNames(propNames); }

template <class Names>
void TPropBase::showNames(const Names& propNames) {
  bool changed = false;
  for (const QString& name : propNames) {
    const int index = indexOfNoCase(meta().hidden, name);
    if (index < 0) continue;
    own().hidden.removeAt(index);
    changed = true;
  }
  if (!changed) return;
  rowsChanged();
  fireVisibleUpdate();
}

void TPropBase::HideAll() {
  const QStringList visible = PropNames();
  for (const QString& name : visible) {
    if (!containsNoCase(meta().hidden, name)) own().hidden.append(name);
  }
  rowsChanged();
}

namespace {

// Where the key stands, or would stand, in a list sorted ignoring case.
qsizetype sortedPlace(const QStringList& sorted, const QString& key) {
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), key,
                                   [](const QString& a, const QString& b) {
                                     return compareTextNoCase(a, b) < 0;
                                   });
  return at - sorted.begin();
}

bool holdsAt(const QStringList& sorted, qsizetype place, const QString& key) {
  return place < sorted.size() && compareTextNoCase(sorted[place], key) == 0;
}

}  // namespace

QString TPropBase::HideEnum(const QString& propName, const QString& enumName) {
  if (fMetaHeld) return QString();
  const QString key = enumHideKey(propName, enumName);
  const qsizetype place = sortedPlace(meta().enumHidden, key);
  if (holdsAt(meta().enumHidden, place, key)) return QString();
  own().enumHidden.insert(place, key);
  return key;
}

void TPropBase::ShowEnum(const QString& propName, const QString& enumName) {
  if (fMetaHeld) return;
  const QString key = enumHideKey(propName, enumName);
  const qsizetype place = sortedPlace(meta().enumHidden, key);
  if (holdsAt(meta().enumHidden, place, key)) own().enumHidden.removeAt(place);
}

QString TPropBase::EnumKey(const QString& propName, const QString& enumName) {
  return enumHideKey(propName, enumName);
}

void TPropBase::ShowEnumKeys(const QStringList& keys) {
  const QStringList& hidden = meta().enumHidden;
  std::vector<qsizetype> places;
  for (const QString& key : keys) {
    const qsizetype place = sortedPlace(hidden, key);
    if (holdsAt(hidden, place, key)) places.push_back(place);
  }
  if (places.empty()) return;
  // Removed in one pass, not each moving the list's tail.
  std::sort(places.begin(), places.end());
  QStringList& list = own().enumHidden;
  QString* const data = list.data();
  qsizetype kept = places.front();
  auto next = places.cbegin();
  for (qsizetype i = places.front(); i < list.size(); ++i) {
    if (next != places.cend() && *next == i) {
      while (next != places.cend() && *next == i) ++next;  // a key given twice
      continue;
    }
    data[kept++] = std::move(data[i]);
  }
  list.resize(kept);
}

void TPropBase::HideAllEnum(const QString& propName, TEnumHideKeyCache* keyCache) {
  const TPropDesc* desc = Props().find(propName);
  if (!desc || !desc->enumeration) return;
  QStringList made;
  const QStringList& keys = keyCache ? keyCache->keys(propName, *desc->enumeration)
                                     : (made = enumHideKeys(propName, *desc->enumeration));
  if (keys.isEmpty()) return;
  // The whole enumeration is merged into the sorted list in one pass: inserted one by one, each
  // name moved the list's tail (the catalogue hides every device type of every model at start).
  // Only the entries between the first and the last key are compared with the keys; those
  // before and after are taken as they stand. A key already hidden is left out.
  const auto less = [](const QString& a, const QString& b) { return compareTextNoCase(a, b) < 0; };
  const QStringList& hidden = meta().enumHidden;
  const auto from = std::lower_bound(hidden.cbegin(), hidden.cend(), keys.constFirst(), less);
  const auto to = std::upper_bound(from, hidden.cend(), keys.constLast(), less);
  // Runs of old entries and of keys are copied whole.
  QStringList merged;
  merged.reserve(hidden.size() + keys.size());
  merged.append(hidden.cbegin(), from);
  qsizetype added = 0;
  auto old = from;
  auto key = keys.cbegin();
  while (key != keys.cend()) {
    const auto olds = old;
    while (old != to && less(*old, *key)) ++old;
    merged.append(olds, old);
    if (old != to && !less(*key, *old)) {  // hidden already
      ++key;
      continue;
    }
    const auto news = key;
    for (++key; key != keys.cend() && (old == to || less(*key, *old));) ++key;
    merged.append(news, key);
    added += key - news;
  }
  if (added == 0) return;
  merged.append(old, hidden.cend());
  own().enumHidden = std::move(merged);
}

void TPropBase::Sort(const QString& propName, bool sorted) {
  if (sorted) {
    if (!containsNoCase(meta().sorted, propName)) own().sorted.append(propName);
  } else if (containsNoCase(meta().sorted, propName)) {
    removeNoCase(own().sorted, propName);
  }
}

void TPropBase::PropOrder(const QString& propName) {
  // A new order takes effect when the rows are next laid out after it, as it always has: rows
  // laid out late must not see it early.
  if (rowsStale_) InitializePropNames();
  own().order.append(propName);
}

const QStringList& TPropBase::PropNames() const {
  if (rowsStale_) const_cast<TPropBase*>(this)->InitializePropNames();
  return meta().propNames;
}

void TPropBase::InitializePropNames() {
  rowsStale_ = false;
  const TPropMetaData& data = meta();
  const TPropTable& table = Props();
  // Hidden names are marked on the table once, so that each row is not compared with every
  // hidden name: objects are built by the thousand when a large panel opens.
  const auto indexOf = [&table](const QString& name) { return namedEntry(table, name); };
  std::vector<bool> hiddenRows(table.entries().size());
  for (const QString& name : data.hidden) {
    const qsizetype index = indexOf(name);
    if (index >= 0) hiddenRows[static_cast<size_t>(index)] = true;
  }
  // Without an order of its own the rows are the table's names, each at its entry's place.
  const bool tableOrder = data.order.isEmpty();
  const QStringList& names = tableOrder ? table.names() : data.order;
  QStringList rows;
  rows.reserve(names.size());
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString& name = names[i];
    const qsizetype index = tableOrder ? i : indexOf(name);
    const bool hidden =
        index >= 0 ? hiddenRows[static_cast<size_t>(index)] : containsNoCase(data.hidden, name);
    if (!hidden) rows.append(name);
  }
  if (rows != data.propNames) own().propNames = std::move(rows);
}

// ---- Queries ----

int TPropBase::PropCount() const { return static_cast<int>(PropNames().size()); }

QString TPropBase::PropName(int index) const { return PropNames().value(index); }

std::vector<TPropBase::KeyText> TPropBase::DescDisplayList() const {
  std::vector<KeyText> list;
  for (const auto& entry : meta().captions) list.push_back({entry.key, translated(entry)});
  return list;
}

std::vector<TPropBase::KeyText> TPropBase::ValueDisplayList() const {
  std::vector<KeyText> list;
  for (const auto& entry : meta().valueTexts) list.push_back({entry.key, translated(entry)});
  return list;
}

QString TPropBase::DisplayDesc(const QString& propName) {
  if (const auto* entry = meta().captions.find(propName)) return translated(*entry);
  QString caption = propName;
  caption.replace(QLatin1Char('_'), QLatin1Char(' '));
  if (caption != propName) AddDescDisplayStr(propName, caption);
  return caption;
}

QString TPropBase::DisplayValue(const QString& propName, const QString& propValue) {
  // Asked for every shown value of every row (a loop map compares thousands): the key is made
  // in one piece, copied in at once, and a text without underscores is handed back as it is.
  const QString key = propName % QLatin1Char('-') % propValue;
  const auto* entry = meta().valueTexts.find(key);
  QString text = entry ? translated(*entry) : propValue;
  if (CurrentChannel == TChannel::Vexo_Yorl && text == QLatin1String("TCDR")) {
    text = QStringLiteral("T3T4");
  }
  text = DeviceTypeNameForChannel(text);
  if (!text.contains(QLatin1Char('_'))) return text;
  QString blanked = text;
  blanked.replace(QLatin1Char('_'), QLatin1Char(' '));
  AddValueDisplayStr(propName, text, blanked);
  return blanked;
}

QString TPropBase::Value(const QString& propName, const QString& displayValue) const {
  for (const auto& entry : meta().valueTexts) {
    const int dash = entry.key.indexOf(QLatin1Char('-'));
    if (dash < 0) continue;
    if (entry.key.left(dash) == propName && translated(entry) == displayValue) {
      return entry.key.mid(dash + 1);
    }
  }
  return displayValue;
}

TBaseType TPropBase::BaseType(const QString& propName) const {
  const auto* entry = findInt(meta().baseTypes, propName);
  return entry ? static_cast<TBaseType>(entry->value) : TBaseType::btNormal;
}

int TPropBase::MaxLength(const QString& propName, int defaultLength) const {
  const auto* entry = findInt(meta().maxLengths, propName);
  return entry ? entry->value : defaultLength;
}

int TPropBase::MinLength(const QString& propName) const {
  const auto* entry = findInt(meta().minLengths, propName);
  return entry ? entry->value : kNoMinLength;
}

int TPropBase::MinValue(const QString& propName) const {
  const auto* entry = findInt(meta().minValues, propName);
  return entry ? entry->value : 0;
}

int TPropBase::MaxValue(const QString& propName) const {
  const auto* entry = findInt(meta().maxValues, propName);
  return entry ? entry->value : 0;
}

bool TPropBase::CheckLength(const QString& propName) const {
  return findInt(meta().maxLengths, propName) || findInt(meta().minLengths, propName);
}

bool TPropBase::CheckMinMax(const QString& propName) const {
  return findInt(meta().minValues, propName) || findInt(meta().maxValues, propName);
}

bool TPropBase::IsDisable(const QString& propName) const {
  return IsPermanentDisable(propName) || containsNoCase(meta().disabled, propName);
}

bool TPropBase::IsPermanentDisable(const QString& propName) const {
  return containsNoCase(meta().permanentDisables, propName);
}

bool TPropBase::IsHidden(const QString& propName) const {
  return containsNoCase(meta().hidden, propName);
}

bool TPropBase::IsSorted(const QString& propName) const {
  return containsNoCase(meta().sorted, propName);
}

bool TPropBase::IsEnumHidden(const QString& propName, const QString& enumName) const {
  const QString key = enumHideKey(propName, enumName);
  return holdsAt(meta().enumHidden, sortedPlace(meta().enumHidden, key), key);
}

// ---- Module routines ----

QString AuthorityToStr(TAuthority authority) { return enumToStr(authority); }

TPanelType StrToPanelType(const QString& text) { return TPropText<TPanelType>::fromText(text); }
