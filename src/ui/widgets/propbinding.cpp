/*
 * Keeps a set of objects, one property name and the values they had at binding, matched by index.
 * A single object is put in a list of its own, so that writing and restoring have one path for
 * both kinds of binding.
 */
#include "ui/widgets/propbinding.h"

#include <exception>

#include "model/properties/propbase.h"

void TPropBinding::bindOne(TPropBase* object, const QString& propName) {
  if (!object) {
    unbind();
    return;
  }
  ownList_ = {object};
  objects_ = &ownList_;
  first_ = object;
  propName_ = propName;
  readOldValues();
}

void TPropBinding::bindList(const TPropList& objects, const QString& propName) {
  if (objects.isEmpty()) {
    unbind();
    return;
  }
  objects_ = &objects;
  first_ = objects.first();
  propName_ = propName;
  readOldValues();
}

void TPropBinding::unbind() {
  first_ = nullptr;
  ownList_.clear();
  // Pointing at the emptied own list leaves commit and restore nothing to loop over. The property
  // name stays for a later binding.
  objects_ = &ownList_;
  oldValues_.clear();
}

void TPropBinding::readOldValues() {
  oldValues_.clear();
  for (TPropBase* object : *objects_) oldValues_ << object->GetPropValue(propName_);
}

void TPropBinding::commit(const QString& value) const {
  std::exception_ptr unrestored;
  const TPropList& list = *objects_;
  for (qsizetype i = 0; i < list.size(); ++i) {
    try {
      list[i]->SetPropValue(propName_, value);
    } catch (const std::exception&) {
      try {
        // The caller's list is read live and may have grown since binding.
        if (i >= oldValues_.size()) throw QuenbyError(QStringLiteral("no value to restore"));
        list[i]->SetPropValue(propName_, oldValues_[i]);
      } catch (const std::exception&) {
        // Only the first such failure is kept, and the loop goes on.
        if (!unrestored) unrestored = std::current_exception();
      }
    }
  }
  if (unrestored) std::rethrow_exception(unrestored);
}

void TPropBinding::restore() const {
  const TPropList& list = *objects_;
  for (qsizetype i = 0; i < list.size() && i < oldValues_.size(); ++i) {
    try {
      list[i]->SetPropValue(propName_, oldValues_[i]);
    } catch (const std::exception&) {
    }
  }
}
