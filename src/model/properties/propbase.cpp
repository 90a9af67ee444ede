#include "model/properties/propbase.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"

namespace {

constexpr int kNoMinLength = -2147483647;

int indexOfNoCase(const QStringList& list, const QString& name) {
  for (int i = 0; i < list.size(); ++i) {
    if (list[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool containsNoCase(const QStringList& list, const QString& name) {
  return indexOfNoCase(list, name) >= 0;
}

// Adds the name unless the list holds it already; true when added.
bool addOnce(QStringList& list, const QString& name) {
  if (containsNoCase(list, name)) return false;
  list.append(name);
  return true;
}

void removeNoCase(QStringList& list, const QString& name) {
  const int index = indexOfNoCase(list, name);
  if (index >= 0) list.removeAt(index);
}

QString enumKey(const QString& propName, const QString& enumName) {
  return propName + QLatin1Char('|') + enumName;
}

// Sets a flag for the lifetime of the guard and puts the previous state back on the way out,
// errors included, so relays of the same object may nest.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = previous_; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace

TPropBase::TPropBase(QObject* owner) : QObject(owner) {}

TPropBase::~TPropBase() = default;

const TPropTable& TPropBase::StaticProps() {
  static const TPropTable table;
  return table;
}

const TPropTable& TPropBase::Props() const { return StaticProps(); }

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
  storeText(desc, text);
  if (fRelayFailures != failuresBefore) throw TPropRelayError(fRelayFailureText);
}

bool TPropBase::HasProperty(const QString& propName) const {
  return Props().find(propName) != nullptr;
}

QStringList TPropBase::GetAllPropNames() const { return Props().names(); }

// ---- Relays ----

void TPropBase::FireSetProperty(const QString& propName) {
  if (!OnSetProperty) return;
  OnSetProperty(this, propName, GetPropValue(propName));
}

bool TPropBase::FireGetProperty(const QString& propName, QString& value) {
  if (!OnGetProperty) return false;
  value = OnGetProperty(this, propName);
  return true;
}

void TPropBase::recordRelayFailure(const QString& text) {
  ++fRelayFailures;
  fRelayFailureText = text;
}

bool TPropBase::AfterPropertyWrite(const QString& propName) {
  if (fGetting) return true;
  FlagGuard setting(fSetting);
  // The field keeps the new value whatever the owner or the handler do; a failure is noted
  // so that a write by name can report it.
  try {
    FireSetProperty(propName);
    return EnableUpdate ? FireUpdate(propName) : true;
  } catch (const QuenbyError& error) {
    recordRelayFailure(error.text());
  } catch (const std::exception& error) {
    recordRelayFailure(QString::fromUtf8(error.what()));
  } catch (...) {
    recordRelayFailure(QStringLiteral("The owner failed to store the value"));
  }
  return true;
}

void TPropBase::BeforePropertyRead(const QString& propName) {
  if (fSetting) return;
  // An owner that fails, answers "" or answers a text that is no value of the property
  // leaves the field as it was.
  try {
    QString text;
    if (!FireGetProperty(propName, text) || text.isEmpty()) return;
    const TPropDesc* desc = Props().find(propName);
    if (!desc || desc->isReadOnly()) return;
    FlagGuard getting(fGetting);
    desc->write(*this, text);
  } catch (...) {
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
    for (const QString& name : source.GetAllPropNames()) {
      try {
        const QString text = source.GetPropValue(name);
        const TPropDesc* desc = Props().find(name);
        if (desc && !desc->isReadOnly()) desc->write(*this, text);
      } catch (...) {
        // A property that cannot be transferred is skipped.
      }
    }
    const size_t count = std::max(source.fValueDisplayList.size(), source.fDescDisplayList.size());
    for (size_t i = 0; i < count; ++i) {
      if (i < source.fValueDisplayList.size()) {
        if (i < fValueDisplayList.size()) {
          fValueDisplayList[i] = source.fValueDisplayList[i];
        } else {
          fValueDisplayList.push_back(source.fValueDisplayList[i]);
        }
      }
      if (i < source.fDescDisplayList.size()) {
        if (i < fDescDisplayList.size()) {
          fDescDisplayList[i] = source.fDescDisplayList[i];
        } else {
          AddDescDisplayStr(source.fDescDisplayList[i].key, source.fDescDisplayList[i].text);
        }
      }
    }
    fDisableList = source.fDisableList;
    fHiddenList = source.fHiddenList;
    fEnumHiddenList = source.fEnumHiddenList;
    fPermanentDisables = source.fPermanentDisables;
    fSortList = source.fSortList;
    InitializePropNames();
  } catch (...) {
  }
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
  for (const ErrorEntry& entry : fErrors) {
    if (entry.errorType == errorType &&
        entry.propName.compare(propName, Qt::CaseInsensitive) == 0) {
      return entry.text;
    }
  }
  return QString();
}

// ---- Registration ----

void TPropBase::putText(std::vector<KeyText>& list, const QString& key, const QString& text) {
  for (KeyText& entry : list) {
    if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
      entry.text = text;
      return;
    }
  }
  list.push_back({key, text});
}

void TPropBase::putInt(std::vector<KeyInt>& list, const QString& key, int value) {
  for (KeyInt& entry : list) {
    if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
      entry.value = value;
      return;
    }
  }
  list.push_back({key, value});
}

const TPropBase::KeyInt* TPropBase::findInt(const std::vector<KeyInt>& list, const QString& key) {
  for (const KeyInt& entry : list) {
    if (entry.key.compare(key, Qt::CaseInsensitive) == 0) return &entry;
  }
  return nullptr;
}

void TPropBase::AddDescDisplayStr(const QString& propName, const QString& displayStr) {
  putText(fDescDisplayList, propName, displayStr);
}

void TPropBase::AddValueDisplayStr(const QString& propName, const QString& propValue,
                                   const QString& displayStr) {
  putText(fValueDisplayList, propName + QLatin1Char('-') + propValue, displayStr);
}

void TPropBase::AddBaseType(const QString& propName, TBaseType baseType) {
  putInt(fBaseTypes, propName, static_cast<int>(baseType));
}

void TPropBase::AddMaxLength(const QString& propName, int length) {
  putInt(fMaxLenList, propName, length);
}

void TPropBase::AddMinLength(const QString& propName, int length) {
  putInt(fMinLenList, propName, length);
}

void TPropBase::AddMinValue(const QString& propName, int value) {
  putInt(fMinValues, propName, value);
}

void TPropBase::AddMaxValue(const QString& propName, int value) {
  putInt(fMaxValues, propName, value);
}

void TPropBase::AddErrors(const QString& propName, TErrorType errorType, const QString& errorStr) {
  for (ErrorEntry& entry : fErrors) {
    if (entry.errorType == errorType && entry.propName == propName) {
      entry.text = errorStr;
      return;
    }
  }
  fErrors.push_back({propName, errorType, errorStr});
}

void TPropBase::Disable(const QString& propName) { addOnce(fDisableList, propName); }

void TPropBase::Enable(const QString& propName) { removeNoCase(fDisableList, propName); }

void TPropBase::DisableAll() {
  for (const QString& name : PropNames()) addOnce(fDisableList, name);
}

void TPropBase::EnableAll() {
  const QStringList visible = PropNames();
  for (const QString& name : visible) removeNoCase(fDisableList, name);
}

void TPropBase::PermanentDisable(const QString& propName) { addOnce(fPermanentDisables, propName); }

void TPropBase::fireVisibleUpdate() {
  if (OnVisibleUpdate) OnVisibleUpdate(this);
}

void TPropBase::Hidden(const QString& propName) {
  if (!addOnce(fHiddenList, propName)) return;
  InitializePropNames();
  fireVisibleUpdate();
}

void TPropBase::Show(const QString& propName, bool showIt) {
  if (!showIt) {
    Hidden(propName);
    return;
  }
  if (!containsNoCase(fHiddenList, propName)) return;
  removeNoCase(fHiddenList, propName);
  InitializePropNames();
  fireVisibleUpdate();
}

void TPropBase::HideAll() {
  const QStringList visible = PropNames();
  for (const QString& name : visible) addOnce(fHiddenList, name);
  InitializePropNames();
}

QString TPropBase::HideEnum(const QString& propName, const QString& enumName) {
  const QString key = enumKey(propName, enumName);
  const auto less = [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  };
  const auto at = std::lower_bound(fEnumHiddenList.begin(), fEnumHiddenList.end(), key, less);
  if (at != fEnumHiddenList.end() && at->compare(key, Qt::CaseInsensitive) == 0) {
    return QString();
  }
  fEnumHiddenList.insert(at, key);
  return key;
}

void TPropBase::ShowEnum(const QString& propName, const QString& enumName) {
  removeNoCase(fEnumHiddenList, enumKey(propName, enumName));
}

void TPropBase::HideAllEnum(const QString& propName) {
  const TPropDesc* desc = Props().find(propName);
  if (!desc || !desc->enumeration) return;
  for (const QString& name : desc->enumeration->names()) {
    if (!name.isEmpty()) HideEnum(propName, name);
  }
}

void TPropBase::Sort(const QString& propName, bool sorted) {
  if (sorted) {
    addOnce(fSortList, propName);
  } else {
    removeNoCase(fSortList, propName);
  }
}

void TPropBase::PropOrder(const QString& propName) { fPropOrder.append(propName); }

void TPropBase::InitializePropNames() { fPropNamesFor = nullptr; }

// ---- Queries ----

const QStringList& TPropBase::PropNames() const {
  const TPropTable& table = Props();
  if (fPropNamesFor == &table) return fPropNames;
  fPropNames.clear();
  if (!fPropOrder.isEmpty()) {
    for (const QString& name : fPropOrder) {
      if (!containsNoCase(fHiddenList, name)) fPropNames.append(name);
    }
  } else {
    for (const QString& name : table.names()) {
      if (!containsNoCase(fHiddenList, name)) fPropNames.append(name);
    }
  }
  fPropNamesFor = &table;
  return fPropNames;
}

int TPropBase::PropCount() const { return static_cast<int>(PropNames().size()); }

QString TPropBase::PropName(int index) const { return PropNames().value(index); }

QString TPropBase::DisplayDesc(const QString& propName) {
  for (const KeyText& entry : fDescDisplayList) {
    if (entry.key.compare(propName, Qt::CaseInsensitive) == 0) return entry.text;
  }
  QString caption = propName;
  caption.replace(QLatin1Char('_'), QLatin1Char(' '));
  if (caption != propName) AddDescDisplayStr(propName, caption);
  return caption;
}

QString TPropBase::DisplayValue(const QString& propName, const QString& propValue) {
  const QString key = propName + QLatin1Char('-') + propValue;
  QString text = propValue;
  for (const KeyText& entry : fValueDisplayList) {
    if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
      text = entry.text;
      break;
    }
  }
  if (CurrentChannel == TChannel::Vexo_Yorl && text == QLatin1String("TCDR")) {
    text = QStringLiteral("T3T4");
  }
  text = DeviceTypeNameForChannel(text);
  QString blanked = text;
  blanked.replace(QLatin1Char('_'), QLatin1Char(' '));
  if (blanked != text) AddValueDisplayStr(propName, text, blanked);
  return blanked;
}

QString TPropBase::Value(const QString& propName, const QString& displayValue) const {
  for (const KeyText& entry : fValueDisplayList) {
    const int dash = entry.key.indexOf(QLatin1Char('-'));
    if (dash < 0) continue;
    if (entry.key.left(dash) == propName && entry.text == displayValue) {
      return entry.key.mid(dash + 1);
    }
  }
  return displayValue;
}

TBaseType TPropBase::BaseType(const QString& propName) const {
  const KeyInt* entry = findInt(fBaseTypes, propName);
  return entry ? static_cast<TBaseType>(entry->value) : TBaseType::btNormal;
}

int TPropBase::MaxLength(const QString& propName, int defaultLength) const {
  const KeyInt* entry = findInt(fMaxLenList, propName);
  return entry ? entry->value : defaultLength;
}

int TPropBase::MinLength(const QString& propName) const {
  const KeyInt* entry = findInt(fMinLenList, propName);
  return entry ? entry->value : kNoMinLength;
}

int TPropBase::MinValue(const QString& propName) const {
  const KeyInt* entry = findInt(fMinValues, propName);
  return entry ? entry->value : 0;
}

int TPropBase::MaxValue(const QString& propName) const {
  const KeyInt* entry = findInt(fMaxValues, propName);
  return entry ? entry->value : 0;
}

bool TPropBase::CheckLength(const QString& propName) const {
  return findInt(fMaxLenList, propName) || findInt(fMinLenList, propName);
}

bool TPropBase::CheckMinMax(const QString& propName) const {
  return findInt(fMinValues, propName) || findInt(fMaxValues, propName);
}

bool TPropBase::IsDisable(const QString& propName) const {
  return IsPermanentDisable(propName) || containsNoCase(fDisableList, propName);
}

bool TPropBase::IsPermanentDisable(const QString& propName) const {
  return containsNoCase(fPermanentDisables, propName);
}

bool TPropBase::IsHidden(const QString& propName) const {
  return containsNoCase(fHiddenList, propName);
}

bool TPropBase::IsSorted(const QString& propName) const {
  return containsNoCase(fSortList, propName);
}

bool TPropBase::IsEnumHidden(const QString& propName, const QString& enumName) const {
  return containsNoCase(fEnumHiddenList, enumKey(propName, enumName));
}

// ---- Module routines ----

QString AuthorityToStr(TAuthority authority) { return enumToStr(authority); }

TPanelType StrToPanelType(const QString& text) { return TPropText<TPanelType>::fromText(text); }
