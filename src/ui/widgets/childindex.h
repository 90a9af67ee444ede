#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The named descendants of an object, gathered in one walk, answering look-ups by name as
// `findChild` would: the first match in `findChild`'s own search order (an object's direct
// children first, then each child's descendants in turn). A window that looks hundreds of
// its controls up by name walks its tree once instead of once per name. A snapshot: what is
// made or renamed after it is not seen, and unnamed objects are not indexed; an object deleted
// after it is no longer found.
class TChildIndex {
 public:
  explicit TChildIndex(const QObject* root);
  // Siblings of one parent (in the order the parent holds them) and their descendants, as
  // findChild from that parent finds them when none of its other children carry their names:
  // the siblings themselves first, then each one's descendants in turn.
  explicit TChildIndex(const QList<QObject*>& siblings);

  template <class T>
  T find(const QString& name) const {
    const auto named = byName_.constFind(name);
    if (named == byName_.cend()) return nullptr;
    for (const QPointer<QObject>& object : *named)
      if (T found = qobject_cast<T>(object.data())) return found;
    return nullptr;
  }

 private:
  void gather(const QObject* parent);

  QHash<QString, QList<QPointer<QObject>>> byName_;
};
