#pragma once

// One row shown or hidden in many property objects in turn (the loop map hides a row of every
// device of two panels while it is open, and shows it again when it closes). Objects of one
// kind mostly share their metadata, or hold copies of it that read the same; changed one by
// one, each would make or change a copy of its own and lay out its rows again. Here the first
// object of each metadata makes the change, and every later object holding that metadata, or
// metadata that reads the same, takes the result, shared: the same lists the change would have
// made of it (the change depends on nothing but the metadata, the class's table and whether
// the rows were laid out). Objects that held copies alike come out sharing one.

#include <QSharedDataPointer>
#include <QString>
#include <vector>

#include "model/properties/propmeta.h"

class TPropTable;

class TSharedRowChange {
 public:
  TSharedRowChange(QString propName, bool showIt) : name_(std::move(propName)), show_(showIt) {}

  const QString& propName() const { return name_; }
  bool showIt() const { return show_; }

 private:
  friend class TPropBase;

  struct Made {
    // Held, so that no other metadata takes its place in memory while it is compared with.
    QSharedDataPointer<TPropMetaData> before, after;
    const TPropTable* table;
    bool staleBefore, staleAfter;
  };
  // The change made of this very metadata, or else of metadata that reads the same; nullptr
  // for none.
  const Made* find(const TPropMetaData& before, const TPropTable* table, bool stale) const {
    for (const Made& made : made_)
      if (made.before.constData() == &before && made.table == table && made.staleBefore == stale)
        return &made;
    for (const Made& made : made_)
      if (made.table == table && made.staleBefore == stale && *made.before == before)
        return &made;
    return nullptr;
  }
  void remember(Made made) {
    // A few kinds of object take turns; objects of metadata of their own would only fill it.
    if (made_.size() >= kKept) made_.erase(made_.begin());
    made_.push_back(std::move(made));
  }

  static constexpr size_t kKept = 16;
  QString name_;
  bool show_;
  std::vector<Made> made_;
};
