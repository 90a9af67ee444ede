#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Process-wide cache of name lists worked out once per class: under a class name the names
// of its properties, under "class-property" the display texts of hidden enumeration values.
// Keys are compared ignoring letter case; a key is stored once.
//
// The property objects do not fill or consult it: their property tables and metadata are
// built once per class (model/properties/proptable.h, propmeta.h) and serve what this cache
// held. It remains a plain keyed store for callers that keep lists of their own.
class TBasePropertyList {
 public:
  // Stores a copy of the list; false when the list is missing or the key is already there
  // (the stored list is kept).
  bool AddPropertyList(const QString& ClsNameStr, const QStringList* PropertyList);
  // The stored list, still owned by the cache, or nullptr.
  const QStringList* GetPropertyList(const QString& ClsNameStr) const;
  bool IsPropertyListPresent(const QString& ClsNameStr) const;

 private:
  QHash<QString, QStringList> lists_;  // by case-folded key
};

// The process-wide cache.
TBasePropertyList& BasePropertyList();
