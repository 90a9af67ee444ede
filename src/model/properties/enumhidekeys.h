#pragma once

// The keys "Prop|Value" with which a property object's list of hidden enumeration values
// hides every named value of a property's enumeration: in the list's order (ignoring case),
// and of names equal ignoring case only the first declared, as hiding the names one by one
// in their declared order would leave them.

#include <QString>
#include <QStringList>
#include <map>
#include <utility>

#include "foundation/enumtype.h"

// A metadata key: "name", the separator and "value" in one allocation (the catalogue makes
// such keys by the thousand at start).
QString joinedKey(const QString& propName, QLatin1Char separator, const QString& value);
// The key of one value.
inline QString enumHideKey(const QString& propName, const QString& enumName) {
  return joinedKey(propName, QLatin1Char('|'), enumName);
}
QStringList enumHideKeys(const QString& propName, const EnumType& enumeration);

// The keys made once per property name and enumeration, for a caller that hides every value
// of the same properties of many objects (the catalogue fits out dozens of devices alike):
// the objects' lists then share one copy of each text.
class TEnumHideKeyCache {
 public:
  const QStringList& keys(const QString& propName, const EnumType& enumeration);

 private:
  std::map<std::pair<const EnumType*, QString>, QStringList> made_;
};
