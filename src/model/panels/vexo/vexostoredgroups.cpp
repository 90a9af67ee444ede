/*
 * Keeps, for each property object added, the document element and the bridge table its values are
 * read through. Add fills a hash keyed by the object's address, and the three lookups answer from
 * it; an object never added gives null or an empty answer. Tables are held by pointer, so they
 * must outlive this store.
 */
#include "model/panels/vexo/vexostoredgroups.h"

#include "model/panels/base/panelbridge.h"

void TVexoStoredGroups::Add(const TPropBase& object, XmlElement element,
                            const TBridgeTable& table, const XmlAttrTable& attributes,
                            const TBridgeTable* elsewhere) {
  groups_.insert(&object, Group{std::move(element), &table, &attributes, elsewhere});
}

const XmlElement* TVexoStoredGroups::StoredValueElement(TPropBase& object) {
  const auto found = groups_.constFind(&object);
  // This points into the hash, so it holds only until the next Add.
  return found == groups_.constEnd() ? nullptr : &found->element;
}

const void* TVexoStoredGroups::StoredValueSource(TPropBase& object) {
  const auto found = groups_.constFind(&object);
  return found == groups_.constEnd() ? nullptr : found->table;
}

TStoredValueAttribute TVexoStoredGroups::StoredValueAttribute(TPropBase& object,
                                                              const QString& relay) {
  const auto found = groups_.constFind(&object);
  if (found == groups_.constEnd()) return {};
  if (found->elsewhere && found->elsewhere->FindOnce(relay)) return {};
  const TBridgeKey* entry = found->table->FindOnce(relay);
  // A name the table lacks is read as nothing, the document untouched.
  if (!entry) return {.fixed = ""};
  return found->table->StoredAttribute(*entry, *found->attributes);
}
