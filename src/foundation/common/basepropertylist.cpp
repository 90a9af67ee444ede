/*
 * Keeps string lists in one hash and folds the letter case of the key on every access, so adding
 * and finding agree; the shared instance is made on first use.
 */
#include "foundation/common/basepropertylist.h"

bool TBasePropertyList::AddPropertyList(const QString& ClsNameStr,
                                        const QStringList* PropertyList) {
  if (!PropertyList || IsPropertyListPresent(ClsNameStr)) return false;
  lists_.insert(ClsNameStr.toCaseFolded(), *PropertyList);
  return true;
}

const QStringList* TBasePropertyList::GetPropertyList(const QString& ClsNameStr) const {
  const auto it = lists_.constFind(ClsNameStr.toCaseFolded());
  // Points into the hash's own storage, which a later insertion may move, so do not hold it across
  // AddPropertyList.
  return it == lists_.constEnd() ? nullptr : &it.value();
}

bool TBasePropertyList::IsPropertyListPresent(const QString& ClsNameStr) const {
  return lists_.contains(ClsNameStr.toCaseFolded());
}

TBasePropertyList& BasePropertyList() {
  static TBasePropertyList instance;
  return instance;
}
