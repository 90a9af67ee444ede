#include "model/properties/enumhidekeys.h"

#include <QMutex>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "foundation/common/textroutines.h"

namespace {

// The ordinals of an enumeration's named values in the order of the hidden list (ignoring case,
// declared order among names equal ignoring case), worked out once per enumeration: keys that
// share the property name sort as their value names do. Enumerations live as long as the program.
const std::vector<int>& orderIgnoringCase(const EnumType& enumeration) {
  static QMutex mutex;
  static std::unordered_map<const EnumType*, std::vector<int>> orders;
  const QMutexLocker lock(&mutex);
  auto [place, added] = orders.try_emplace(&enumeration);
  if (added) {
    const QStringList& names = enumeration.names();
    std::vector<int>& order = place->second;
    for (int i = 0; i < names.size(); ++i) {
      if (!names[i].isEmpty()) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return compareTextNoCase(names[a], names[b]) < 0;
    });
  }
  return place->second;
}

}  // namespace

QString joinedKey(const QString& propName, QLatin1Char separator, const QString& value) {
  QString key;
  key.reserve(propName.size() + 1 + value.size());
  key.append(propName).append(separator).append(value);
  return key;
}

QStringList enumHideKeys(const QString& propName, const EnumType& enumeration) {
  const QStringList& names = enumeration.names();
  const std::vector<int>& order = orderIgnoringCase(enumeration);
  QStringList keys;
  keys.reserve(static_cast<qsizetype>(order.size()));
  for (const int ordinal : order) {
    QString key = enumHideKey(propName, names[ordinal]);
    // A later name equal ignoring case to the one before it is its twin.
    if (!keys.isEmpty() && compareTextNoCase(keys.constLast(), key) == 0) continue;
    keys.append(std::move(key));
  }
  return keys;
}

const QStringList& TEnumHideKeyCache::keys(const QString& propName, const EnumType& enumeration) {
  auto [place, added] = made_.try_emplace({&enumeration, propName});
  if (added) place->second = enumHideKeys(propName, enumeration);
  return place->second;
}
