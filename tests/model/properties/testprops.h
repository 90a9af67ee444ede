#pragma once

#include "model/properties/propbase.h"

// A small family of property objects: a base item and a derived one with every kind of
// property and every accessor mode. Writing Armed shows or hides the DST row.
class TPropTestItem : public TPropBase {
 public:
  using TPropBase::TPropBase;
  // clang-format off
  QUENBY_PROPERTIES(TPropTestItem, TPropBase,
                    (QString, Description),
                    (int, Delay),
                    (TNoYes, Latched))
  // clang-format on
};

class TPropTestZone : public TPropTestItem {
 public:
  explicit TPropTestZone(QObject* owner = nullptr) : TPropTestItem(owner) {
    fCounter = 7;
    HelpFolder = QStringLiteral("Vexo\\");
    HelpPrefix = QStringLiteral("Zone_");
  }
  // clang-format off
  QUENBY_PROPERTIES(TPropTestZone, TPropTestItem,
                    (TZoneType, Zone_Type),
                    (TCountry, Marketplace, plain, "MarketPlace"),
                    (bool, Armed, custom_set),
                    (qint64, Counter),
                    (quint16, Wait),
                    (QString, DST, readonly))
  // clang-format on
};

inline void TPropTestZone::setArmed(bool value) {
  fArmed = value;
  AfterPropertyWrite(QStringLiteral("Armed"));
  Show(QStringLiteral("DST"), value);
}
