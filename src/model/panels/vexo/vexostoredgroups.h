#pragma once

// The setting groups of an addressable panel (its own settings, dialer, accounts, IP receivers
// and accounts, connections, printer, annunciators, loops, NAC zones, system events, zones and
// off-premises defaults), as the check of stored values on opening looks over their elements:
// for each group object, the element of the panel document its reads find, and the bridge
// table they go through. Filled by the panel, for the objects and elements it holds now.

#include <QHash>

#include "documents/xml/xmlelement.h"
#include "model/properties/storedvalues.h"

class TBridgeTable;
class TPropBase;

class TVexoStoredGroups : public TStoredElementReads {
 public:
  // The object reads its values from `element` through `table`, the attributes of the element
  // being those of `attributes`; names `elsewhere` holds it reads another way.
  void Add(const TPropBase& object, XmlElement element, const TBridgeTable& table,
           const XmlAttrTable& attributes, const TBridgeTable* elsewhere = nullptr);
  bool Holds(const TPropBase& object) const { return groups_.contains(&object); }
  void Reserve(qsizetype groups) { groups_.reserve(groups); }

  const XmlElement* StoredValueElement(TPropBase& object) override;
  // The bridge table: one table reads one kind of element, and the names alike.
  const void* StoredValueSource(TPropBase& object) override;
  TStoredValueAttribute StoredValueAttribute(TPropBase& object, const QString& relay) override;

 private:
  struct Group {
    XmlElement element;
    const TBridgeTable* table = nullptr;
    const XmlAttrTable* attributes = nullptr;
    const TBridgeTable* elsewhere = nullptr;
  };
  QHash<const TPropBase*, Group> groups_;
};
