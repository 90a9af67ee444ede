#include "diagnostics/mapping/mapcolors.h"

#include <QStringLiteral>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "diagnostics/mapping/baserowsasread.h"
#include "diagnostics/mapping/mappingfunctions.h"
#include "diagnostics/mapping/storedelement.h"
#include "documents/xml/attributerecords.h"
#include "documents/xml/xmldocument.h"
#include "documents/xml/xmlelement.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/properties/propmeta.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

namespace {

bool isOneOf(TDeviceTypes type, std::initializer_list<TDeviceTypes> types) {
  for (TDeviceTypes t : types)
    if (t == type) return true;
  return false;
}

// Told by the length first: a comparison asks this of every row of every device, and a text
// of another length never equals the name, letter case ignored or not.
bool is(const QString& name, QLatin1String what) {
  return name.size() == what.size() && name.compare(what, Qt::CaseInsensitive) == 0;
}

// Properties whose difference makes the identity of the device differ.
bool isIdentity(const QString& name) {
  return is(name, QLatin1String("Device_Address")) || is(name, QLatin1String("Model")) ||
         is(name, QLatin1String("Device_Type"));
}

// A device's type, read when first asked for and then kept for the rest of one comparison: a
// map compares every property of every device, and only a few names depend on the type. With
// values the pass read already (`known`), the type read there is taken as read.
class DeviceTypeOnce {
 public:
  explicit DeviceTypeOnce(TPropDevice& device, const TMapKnownReads* known = nullptr)
      : device_(device), known_(known) {
    if (known && known->picture && known->picture->typeRead) {
      type_ = known->picture->type;
      read_ = true;
    }
  }
  TDeviceTypes get() {
    if (!read_) {
      type_ = device_.Device_Type();
      read_ = true;
    }
    return type_;
  }
  const TMapKnownReads* known() const { return known_; }

 private:
  TPropDevice& device_;
  const TMapKnownReads* known_;
  bool read_ = false;
  TDeviceTypes type_{};
};

// The names whose text the comparison adjusts to the device's type; told once per name, and
// used for both devices of a pair.
enum class TypeAdjustment { None, AltOperation, Verification };

TypeAdjustment adjustmentOf(const QString& PropName) {
  if (is(PropName, QLatin1String("AltOperation"))) return TypeAdjustment::AltOperation;
  if (is(PropName, QLatin1String("Verification")) ||
      is(PropName, QLatin1String("Alt_Verification")))
    return TypeAdjustment::Verification;
  return TypeAdjustment::None;
}

// Whether the device's type makes the setting meaningless, so that it reads "No".
bool adjusts(DeviceTypeOnce& type, TypeAdjustment adjustment) {
  switch (adjustment) {
    case TypeAdjustment::None:
      break;
    case TypeAdjustment::AltOperation:
      return isOneOf(type.get(), {TDeviceTypes::dtHeat_Supv_Smoke_Latching,
                                  TDeviceTypes::dtHeat_Supv_Smoke_Non_Latching});
    case TypeAdjustment::Verification:
      return type.get() == TDeviceTypes::dtSmoke_Verified;
  }
  return false;
}

// Whether the types of both devices adjust the text alike; a name no type adjusts asks neither
// device its type.
bool adjustAlike(DeviceTypeOnce& actualType, DeviceTypeOnce& expectedType,
                 TypeAdjustment adjustment) {
  return adjustment == TypeAdjustment::None ||
         adjusts(actualType, adjustment) == adjusts(expectedType, adjustment);
}

QString comparisonAdjustedFor(DeviceTypeOnce& type, TypeAdjustment adjustment,
                              const QString& Text) {
  return adjusts(type, adjustment) ? QStringLiteral("No") : Text;
}

// The reads of the values a pass may know already, each found once: a property whose read is
// one of them reads that value. The device type's row and the names adjusted to the type so
// share one read of it in a comparison.
struct KnownValueReads {
  using Read = decltype(TPropDesc::read);
  Read deviceType, base, deviceAddress;
};
const KnownValueReads& knownValueReads() {
  static const KnownValueReads reads = [] {
    const auto readOf = [](const TPropTable& table, const char* name) {
      return table.find(QLatin1String(name))->read;
    };
    return KnownValueReads{readOf(TPropDevice::StaticProps(), "Device_Type"),
                           readOf(TPropDetector::StaticProps(), "Base"),
                           readOf(TPropDevice::StaticProps(), "Device_Address")};
  }();
  return reads;
}

// The value of a property the comparison knows without reading it as a text: the device's
// type (read once for the comparison), and its base and address where the pass read them.
struct KnownValue {
  enum Kind { None, Type, Base, Address } kind = None;
  int value = 0;
  // The text the property's read would give: the value's.
  QString text() const {
    switch (kind) {
      case None:
        break;
      case Type:
        return TPropText<TDeviceTypes>::toText(static_cast<TDeviceTypes>(value));
      case Base:
        return TPropText<TDroskBaseType>::toText(static_cast<TDroskBaseType>(value));
      case Address:
        return TPropText<int>::toText(value);
    }
    return {};
  }
};
KnownValue knownValueOf(DeviceTypeOnce& type, const TPropDesc& property) {
  const KnownValueReads& reads = knownValueReads();
  if (property.read == reads.deviceType)
    return {KnownValue::Type, static_cast<int>(type.get())};
  if (const TMapKnownReads* known = type.known()) {
    if (known->picture && known->picture->baseRead && property.read == reads.base)
      return {KnownValue::Base, static_cast<int>(known->picture->base)};
    if (known->addressRead && property.read == reads.deviceAddress)
      return {KnownValue::Address, known->address};
  }
  return {};
}

// The stored text of a property the device has, as the property reads it; a value the pass
// read already is taken as read.
QString storedTextOf(TPropDevice& Device, DeviceTypeOnce& type, const TPropDesc& property) {
  const KnownValue known = knownValueOf(type, property);
  return known.kind != KnownValue::None ? known.text() : property.read(Device);
}

QString comparisonTextOf(TPropDevice* Device, DeviceTypeOnce* type, const QString& PropName,
                         TypeAdjustment adjustment) {
  // The property found once, for whether the device has it and to read it by name.
  const TPropDesc* property = Device ? Device->Props().find(PropName) : nullptr;
  if (!property) return {};
  return comparisonAdjustedFor(*type, adjustment,
                               Device->DisplayValue(PropName, storedTextOf(*Device, *type, *property)));
}

// The texts a property of a device and its counterpart are compared by, as comparisonTextOf
// makes each; `alike` when they are known to be equal without being made. A value stored alike
// in both is shown alike when both show values from one list of value texts, and compares
// alike when the types of both adjust it alike: most properties of most pairs on a loop are
// so, and making their texts is most of the cost of colouring a map.
struct TextPair {
  QString actual, expected;
  bool alike = false;
};
TextPair comparisonTextsOf(TPropDevice& Actual, DeviceTypeOnce& actualType, TPropDevice& Expected,
                           DeviceTypeOnce& expectedType, const QString& PropName,
                           const TPropDesc* actualProperty, TypeAdjustment adjustment) {
  const TPropDesc* expectedProperty = &Expected.Props() == &Actual.Props()
                                          ? actualProperty
                                          : Expected.Props().find(PropName);
  TextPair texts;
  // Values the pass knows are compared as values where they are equal: equal values of one
  // kind have one text. The reads stay in their order, the installed device's first.
  const KnownValue actualKnown =
      actualProperty ? knownValueOf(actualType, *actualProperty) : KnownValue();
  QString actualStored = actualProperty && actualKnown.kind == KnownValue::None
                             ? actualProperty->read(Actual)
                             : QString();
  const KnownValue expectedKnown =
      expectedProperty ? knownValueOf(expectedType, *expectedProperty) : KnownValue();
  QString expectedStored = expectedProperty && expectedKnown.kind == KnownValue::None
                               ? expectedProperty->read(Expected)
                               : QString();
  const bool sameValue = actualKnown.kind != KnownValue::None &&
                         actualKnown.kind == expectedKnown.kind &&
                         actualKnown.value == expectedKnown.value;
  // The texts of the known values, made where they are compared or shown.
  const auto knownTexts = [&] {
    if (actualKnown.kind != KnownValue::None) actualStored = actualKnown.text();
    if (expectedKnown.kind != KnownValue::None) expectedStored = expectedKnown.text();
  };
  if (!sameValue) knownTexts();
  if (actualProperty && expectedProperty && (sameValue || expectedStored == actualStored) &&
      Expected.SharedMeta()->valueTexts.sharesEntriesWith(Actual.SharedMeta()->valueTexts) &&
      adjustAlike(actualType, expectedType, adjustment)) {
    texts.alike = true;
    return texts;
  }
  if (sameValue) knownTexts();
  if (actualProperty)
    texts.actual = comparisonAdjustedFor(actualType, adjustment,
                                         Actual.DisplayValue(PropName, actualStored));
  if (expectedProperty)
    texts.expected = comparisonAdjustedFor(expectedType, adjustment,
                                           Expected.DisplayValue(PropName, expectedStored));
  return texts;
}

}  // namespace

// ---- Stored texts read side by side ----
//
// A device bound to its panel's document reads a plain property by asking the panel for the
// stored text and keeping the value it converts to; where the read is the attribute's text
// alone (vexobridge::DeviceAttributeReadAsStored), two devices of one class storing one text
// that converts read one value, and so show and compare alike without either being read.
// (A named namespace: the state of a pass holds these.)
namespace mapcolouring {

// Where the properties of one device class are stored in one element kind: each attribute a
// plain property reads alone gets a slot. Made once per class and kind; never changes.
struct StoredSlots {
  std::vector<int> slotOfEntry;  // by property table entry; -1: read otherwise
  // By property table entry: whether a stored text may fail to read back as its value (a
  // number or a value name). A text property read without a check of the number takes any
  // text that is not empty.
  std::vector<bool> mayRefuse;
  // By property table entry: whether an empty stored text reads as the value the property
  // holds, so that two devices storing it hold the values they held, compared as they stand.
  std::vector<bool> emptyKeepsValue;
  std::unordered_map<std::string_view, int> slotOfAttribute;
  std::vector<const char*> nameOfSlot;
  // The slots of the attributes the device type, the device address and a detector's base are
  // read from as stored; -1 where they are read otherwise. Their reads change the device (a
  // type change, the address replaced, rows shown), so they are never taken alike; a
  // counterpart found holding what its read would give need not be read
  // (TMapColouring::Learned::expectedKnown).
  int deviceTypeSlot = -1;
  int deviceAddressSlot = -1;
  int baseSlot = -1;
  // The slots of the Communicating and Dirty values (Learned::communicating, reconciled).
  int communicatingSlot = -1;
  int dirtySlot = -1;

  StoredSlots(const TPropTable& table, bool detector) {
    const std::vector<TPropDesc>& entries = table.entries();
    slotOfEntry.assign(entries.size(), -1);
    mayRefuse.assign(entries.size(), true);
    emptyKeepsValue.assign(entries.size(), false);
    const KnownValueReads& known = knownValueReads();
    for (size_t i = 0; i < entries.size(); ++i) {
      const TPropDesc& desc = entries[i];
      const bool typeOrAddress = desc.read == known.deviceType ||
                                 desc.read == known.deviceAddress || desc.read == known.base;
      // A plain property's getter answers its field once the read stored the text there; the
      // read stores it in the property its relayed name finds.
      if ((!desc.copyField && !typeOrAddress) || table.find(desc.relay) != &desc) continue;
      const vexobridge::TStoredDeviceRead read =
          vexobridge::DeviceAttributeReadAsStored(detector, desc.relay);
      if (!read.attribute) continue;
      const int slot = slotFor(read.attribute);
      if (typeOrAddress) {
        (desc.read == known.deviceType      ? deviceTypeSlot
         : desc.read == known.deviceAddress ? deviceAddressSlot
                                            : baseSlot) = slot;
        continue;
      }
      slotOfEntry[i] = slot;
      mayRefuse[i] = read.refusesNonNumbers || desc.kind != TPropKind::Text;
      emptyKeepsValue[i] = read.emptyReadsEmpty && desc.sameField;
    }
    communicatingSlot = valueSlot(detector, "Communicating");
    dirtySlot = valueSlot(detector, "Dirty");
  }
  size_t count() const { return slotOfAttribute.size(); }

  // The slot of the attribute, made for it when it has none.
  int slotFor(const char* attribute) {
    const auto [at, added] = slotOfAttribute.try_emplace(std::string_view(attribute),
                                                         static_cast<int>(slotOfAttribute.size()));
    if (added) nameOfSlot.push_back(attribute);
    return at->second;
  }
  // The slot of a value the device keeps outside its table, where its read answers the stored
  // text itself; -1 otherwise.
  int valueSlot(bool detector, const char* name) {
    const vexobridge::TStoredDeviceRead read =
        vexobridge::DeviceAttributeReadAsStored(detector, QLatin1String(name));
    return read.attribute && read.readsStoredText ? slotFor(read.attribute) : -1;
  }

  static const StoredSlots& of(const TPropTable& table, bool detector) {
    static std::mutex guard;
    static std::map<std::pair<const TPropTable*, bool>, std::unique_ptr<StoredSlots>> made;
    const std::lock_guard lock(guard);
    std::unique_ptr<StoredSlots>& layoutSlots = made[{&table, detector}];
    if (!layoutSlots) layoutSlots = std::make_unique<StoredSlots>(table, detector);
    return *layoutSlots;
  }
};

// What a pass learns of one device class in one element kind: where its elements keep the
// slots' attributes (the elements of a document mostly keep one order, so the places are
// learned from one element and only confirmed by name in the next, or not at all in an
// element its document's parse found alike with one confirmed), and the stored texts known to
// read back as values.
class StoredLayout {
 public:
  explicit StoredLayout(const StoredSlots& layoutSlots)
      : layoutSlots_(layoutSlots),
        reading_(layoutSlots.count()),
        lastReading_(layoutSlots.count()) {}

  // The stored text of each slot in the element of the document: nullptr where the element
  // lacks it.
  void read(pugi::xml_node element, const XmlDocument* document,
            std::vector<const char*>& texts) {
    texts.assign(layoutSlots_.count(), nullptr);
    const Alike alike{document, document ? document->parsedNames(element) : 0};
    if (!places_.empty()) {
      if (alike.names != 0 && std::find(confirmed_.begin(), confirmed_.end(), alike) !=
                                  confirmed_.end()) {
        readAtPlaces<false>(element, texts);
        return;
      }
      if (readAtPlaces<true>(element, texts)) {
        if (alike.names != 0) confirmed_.push_back(alike);
        return;
      }
    }
    std::vector<std::pair<unsigned, int>> places;
    unsigned at = 0;
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute(), ++at) {
      const auto found = layoutSlots_.slotOfAttribute.find(std::string_view(attribute.name()));
      if (found == layoutSlots_.slotOfAttribute.end()) continue;
      texts[static_cast<size_t>(found->second)] = attribute.value();
      places.emplace_back(at, found->second);
    }
    // Only an element holding every slot's attribute tells where the next ones keep them:
    // counted from the end the attributes are nearer to, as they are then found.
    if (places.empty() || places.size() != layoutSlots_.count()) return;
    fromEnd_ = at - 1 - places.front().first < places.back().first;
    if (fromEnd_) {
      for (auto& place : places) place.first = at - 1 - place.first;
      std::reverse(places.begin(), places.end());
    }
    places_ = std::move(places);
    confirmed_.clear();
    if (alike.names != 0) confirmed_.push_back(alike);
  }

  int slotOf(const TPropDesc& desc, const TPropTable& table) const {
    return layoutSlots_.slotOfEntry[entryOf(desc, table)];
  }
  bool mayRefuse(const TPropDesc& desc, const TPropTable& table) const {
    return layoutSlots_.mayRefuse[entryOf(desc, table)];
  }
  bool emptyKeepsValue(const TPropDesc& desc, const TPropTable& table) const {
    return layoutSlots_.emptyKeepsValue[entryOf(desc, table)];
  }
  const StoredSlots& layoutSlots() const { return layoutSlots_; }
  // The devices of a loop mostly store one text in a slot: the last one known there is told
  // before any look-up.
  bool knownToRead(int slot, const char* text) {
    const auto at = static_cast<size_t>(slot);
    if (lastReading_[at] && std::strcmp(lastReading_[at], text) == 0) return true;
    const auto found = reading_[at].find(std::string_view(text));
    if (found == reading_[at].end()) return false;
    lastReading_[at] = found->c_str();
    return true;
  }
  void noteReads(int slot, const char* text) {
    const auto at = static_cast<size_t>(slot);
    lastReading_[at] = reading_[at].emplace(text).first->c_str();
  }

 private:
  static size_t entryOf(const TPropDesc& desc, const TPropTable& table) {
    return static_cast<size_t>(&desc - table.entries().data());
  }

  // Each slot's text where the last element holding them all kept them, each attribute's name
  // confirmed where `Confirm` (a document holds a name once); false, with `texts` emptied
  // again, where the element keeps one elsewhere. Unconfirmed, only for an element known to
  // hold the names where the places were learned.
  template <bool Confirm>
  bool readAtPlaces(pugi::xml_node element, std::vector<const char*>& texts) const {
    // The walk steps over some fifty attributes a pair: read from the records, where they can
    // be, each step is a load rather than a call into the library.
    if (AttributeRecords::readable())
      return fromEnd_ ? readAtPlacesFrom<true, Confirm, RecordSteps>(element, texts)
                      : readAtPlacesFrom<false, Confirm, RecordSteps>(element, texts);
    return fromEnd_ ? readAtPlacesFrom<true, Confirm, AccessorSteps>(element, texts)
                    : readAtPlacesFrom<false, Confirm, AccessorSteps>(element, texts);
  }
  // The steps of the walk through the tree's accessors, and through its records.
  struct AccessorSteps {
    using At = pugi::xml_attribute;
    static At first(pugi::xml_node element) { return element.first_attribute(); }
    static At last(pugi::xml_node element) { return element.last_attribute(); }
    static At next(At at) { return at.next_attribute(); }
    static At previous(At at) { return at.previous_attribute(); }
    static const char* name(At at) { return at.name(); }
    static const char* value(At at) { return at.value(); }
  };
  struct RecordSteps {
    using At = AttributeRecords::Record;
    static At first(pugi::xml_node element) { return AttributeRecords::first(element); }
    static At last(pugi::xml_node element) { return AttributeRecords::last(element); }
    static At next(At at) { return AttributeRecords::next(at); }
    static At previous(At at) { return AttributeRecords::previous(at); }
    static const char* name(At at) { return AttributeRecords::name(at); }
    static const char* value(At at) { return AttributeRecords::value(at); }
  };
  // The same, the places counted in one direction. A step from the null attribute gives the
  // null attribute, whose name is empty and so never a slot's: an element holding fewer
  // attributes is told at the name, not at each step.
  template <bool FromEnd, bool Confirm, class Steps>
  bool readAtPlacesFrom(pugi::xml_node element, std::vector<const char*>& texts) const {
    typename Steps::At attribute = FromEnd ? Steps::last(element) : Steps::first(element);
    unsigned at = 0;
    for (const auto& [place, slot] : places_) {
      for (; at < place; ++at)
        attribute = FromEnd ? Steps::previous(attribute) : Steps::next(attribute);
      if (Confirm && std::strcmp(Steps::name(attribute),
                                 layoutSlots_.nameOfSlot[static_cast<size_t>(slot)]) != 0) {
        std::fill(texts.begin(), texts.end(), nullptr);
        return false;
      }
      texts[static_cast<size_t>(slot)] = Steps::value(attribute);
    }
    return true;
  }

  const StoredSlots& layoutSlots_;
  // (place in the element, slot), by place; empty until an element held every slot. Places
  // count from the last attribute back where `fromEnd_`.
  std::vector<std::pair<unsigned, int>> places_;
  bool fromEnd_ = false;
  // The elements whose names were confirmed at the places, by their documents and the numbers
  // their parse gave the elements alike with them (XmlDocument::parsedNames, never 0 here).
  struct Alike {
    const XmlDocument* document;
    unsigned names;
    bool operator==(const Alike&) const = default;
  };
  std::vector<Alike> confirmed_;
  // By slot, the stored texts known to read back as values; looked up by the text as stored.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::vector<std::unordered_set<std::string, TextHash, std::equal_to<>>> reading_;
  // By slot, one of those texts (its copy in the set); nullptr before any.
  std::vector<const char*> lastReading_;
};

}  // namespace mapcolouring

struct TMapColouring::Learned {
  std::map<const mapcolouring::StoredSlots*, mapcolouring::StoredLayout> layouts;
  // The layout of each device class and element kind met in the pass, found without a lock.
  struct LayoutOf {
    const TPropTable* table;
    bool detector;
    mapcolouring::StoredLayout* layout;
  };
  std::vector<LayoutOf> layoutsOf;
  mapcolouring::StoredLayout& layoutOf(const TPropTable& table, bool detector) {
    for (const LayoutOf& known : layoutsOf)
      if (known.table == &table && known.detector == detector) return *known.layout;
    const auto& layoutSlots = mapcolouring::StoredSlots::of(table, detector);
    mapcolouring::StoredLayout& made = layouts.try_emplace(&layoutSlots, layoutSlots).first->second;
    layoutsOf.push_back({&table, detector, &made});
    return made;
  }

  // What a row of a device's table is to the colouring: its property (nullptr: the table has
  // none of that name) and how its text is adjusted to the type. Found once per name and table
  // in a pass.
  struct Row {
    QString name;
    const TPropDesc* property;
    TypeAdjustment adjustment;
  };
  std::deque<Row> rowsMade;
  std::map<std::pair<const TPropTable*, QString>, const Row*> rowsByName;
  // The same rows under the address of the name's text, tried first: every device of a kind
  // walks the same names, which the rows share with their table. A row found there is taken
  // only where its name is the text's.
  struct RowKeyHash {
    size_t operator()(const std::pair<const TPropTable*, const QChar*>& key) const {
      return std::hash<const void*>()(key.first) ^ (std::hash<const void*>()(key.second) << 1);
    }
  };
  std::unordered_map<std::pair<const TPropTable*, const QChar*>, const Row*, RowKeyHash>
      rowsByText;

  const Row& rowOf(const TPropTable& table, const QString& name) {
    const auto [byText, added] = rowsByText.try_emplace({&table, name.constData()}, nullptr);
    if (!added && byText->second->name == name) return *byText->second;
    const auto [byName, made] = rowsByName.try_emplace({&table, name}, nullptr);
    if (made)
      byName->second = &rowsMade.emplace_back(Row{name, table.find(name), adjustmentOf(name)});
    byText->second = byName->second;
    return *byName->second;
  }
  // The rows of a table at each place of the devices' lists of names, each with the name it was
  // found by. The name is kept, so that its text stays as it was (a change detaches it): a
  // name at the same address and of the same length is the same text, and takes the row
  // without a look-up.
  struct Placed {
    QString name;
    const Row* row = nullptr;
  };
  std::map<const TPropTable*, std::vector<Placed>> placedRows;

  std::vector<Placed>& placesOf(const TPropTable& table) { return placedRows[&table]; }
  const Row& rowAt(std::vector<Placed>& places, const TPropTable& table, int place,
                   const QString& name) {
    if (static_cast<size_t>(place) >= places.size()) places.resize(static_cast<size_t>(place) + 1);
    Placed& placed = places[static_cast<size_t>(place)];
    if (placed.row && placed.name.constData() == name.constData() &&
        placed.name.size() == name.size())
      return *placed.row;
    const Row& row = rowOf(table, name);
    placed = {name, &row};
    return row;
  }

  // The pair being coloured: its layout (nullptr: each property is read) and stored texts.
  mapcolouring::StoredLayout* layout = nullptr;
  const TPropTable* table = nullptr;  // of both devices, where `layout` is set
  TPropDevice* actual = nullptr;
  TPropDevice* expected = nullptr;
  std::vector<const char*> actualTexts, expectedTexts;

  // The pair's stored texts read side by side, where both devices are of one class, each reads
  // from its panel's document, and both show values from one list of value texts.
  void beginPair(TPropDevice& Actual, TPropDevice& Expected) {
    layout = nullptr;
    actual = &Actual;
    expected = &Expected;
    if (&Actual.Props() != &Expected.Props() || typeid(Actual) != typeid(Expected) ||
        !Expected.SharedMeta()->valueTexts.sharesEntriesWith(Actual.SharedMeta()->valueTexts))
      return;
    const XmlElement* actualBinding = StoredBinding(Actual);
    const XmlElement* expectedBinding = StoredBinding(Expected);
    if (!actualBinding || !expectedBinding || actualBinding->isNull() ||
        expectedBinding->isNull())
      return;
    layout = &layoutOf(Actual.Props(), Actual.IsDetector());
    table = &Actual.Props();
    layout->read(actualBinding->readNode(), actualBinding->document().get(), actualTexts);
    layout->read(expectedBinding->readNode(), expectedBinding->document().get(), expectedTexts);
  }

  // Without a counterpart of the installed device's class nothing is read side by side.
  void noPair() { layout = nullptr; }

  // The installed device's Communicating value and whether it is reconciled (Dirty 1), as
  // their reads give them: where the pair's stored text is the text of the value the device
  // holds, the read would store that value again and change nothing, and is not made.
  TNoYes communicating(TPropDevice& Actual) const {
    const TNoYes held = Actual.HeldCommunicating();
    const char* heldText = held == TNoYes::Yes ? "Yes" : held == TNoYes::No ? "No" : nullptr;
    const char* text = actualText(layout ? layout->layoutSlots().communicatingSlot : -1);
    if (text && heldText && std::strcmp(text, heldText) == 0) return held;
    return Actual.Communicating();
  }
  bool reconciled(TPropDevice& Actual) const {
    const int held = Actual.HeldDirty();
    if (const char* text = actualText(layout ? layout->layoutSlots().dirtySlot : -1)) {
      char digits[16];
      const auto written = std::to_chars(digits, digits + sizeof digits - 1, held);
      *written.ptr = 0;
      if (std::strcmp(text, digits) == 0) return held == 1;
    }
    return Actual.Reconciled();
  }

  // What the counterpart's reads of its device type, base and address would give, where that
  // is known without them: it stores the text the installed device stores (not empty), which
  // the installed device's read took cleanly (so the counterpart's converts it alike), and it
  // holds that value already (its address replaced by itself, its rows laid out for its base),
  // so that its read would store what it holds and change nothing. `picture` receives the type
  // and the base; the rest stays unknown.
  TMapKnownReads expectedKnown(const TMapKnownReads* actualReads, TMapPictureReads& picture) {
    TMapKnownReads known;
    if (!layout || !actualReads) return known;
    const mapcolouring::StoredSlots& layoutSlots = layout->layoutSlots();
    const auto sameText = [&](int slot) {
      if (slot < 0) return false;
      const char* text = actualTexts[static_cast<size_t>(slot)];
      const char* counterpart = expectedTexts[static_cast<size_t>(slot)];
      return text && counterpart && *text && std::strcmp(text, counterpart) == 0;
    };
    if (actualReads->picture && actualReads->picture->typeRead &&
        sameText(layoutSlots.deviceTypeSlot) &&
        expected->HeldDevice_Type() == actualReads->picture->type) {
      picture.typeRead = true;
      picture.type = actualReads->picture->type;
      known.picture = &picture;
    }
    if (actualReads->picture && actualReads->picture->baseRead && sameText(layoutSlots.baseSlot))
      if (auto* detector =
              expected->IsDetector() ? static_cast<TPropDetector*>(expected) : nullptr;
          detector && baseRows.held(*detector, actualReads->picture->base)) {
        picture.baseRead = true;
        picture.base = actualReads->picture->base;
        known.picture = &picture;
      }
    if (actualReads->addressRead && sameText(layoutSlots.deviceAddressSlot) &&
        expected->HeldDevice_Address() == actualReads->address &&
        expected->OrigAddr == actualReads->address) {
      known.addressRead = true;
      known.address = actualReads->address;
    }
    return known;
  }

  TBaseRowsAsRead baseRows;

  // The installed device's stored text in the slot; nullptr where the element lacks it or
  // the slot is none.
  const char* actualText(int slot) const {
    return slot < 0 ? nullptr : actualTexts[static_cast<size_t>(slot)];
  }

  // The property reads one value in both devices of the pair, known without reading the
  // counterpart: both store one text, which reads back as a value. Whether a text does, where
  // it may not, is learned by reading it once in the device found (one that does not leaves
  // each device's value as it was, and those may differ). Where both store an empty text that
  // leaves the values as they were, the values they hold are compared instead.
  bool readsAlike(const TPropDesc& desc) {
    if (!layout) return false;
    const int slot = layout->slotOf(desc, *table);
    if (slot < 0) return false;
    const char* text = actualTexts[static_cast<size_t>(slot)];
    const char* counterpart = expectedTexts[static_cast<size_t>(slot)];
    if (!text || !counterpart || std::strcmp(text, counterpart) != 0) return false;
    if (!*text) return layout->emptyKeepsValue(desc, *table) && desc.sameField(*actual, *expected);
    if (!layout->mayRefuse(desc, *table) || layout->knownToRead(slot, text)) return true;
    const int failures = actual->RelayFailures();
    desc.read(*actual);
    if (actual->RelayFailures() != failures) return false;
    layout->noteReads(slot, text);
    return true;
  }
};

QString ComparisonAdjusted(TPropDevice* Device, const QString& PropName, const QString& Text) {
  if (!Device) return Text;
  DeviceTypeOnce type(*Device);
  return comparisonAdjustedFor(type, adjustmentOf(PropName), Text);
}

QString PropertyComparisonText(TPropDevice* Device, const QString& PropName) {
  if (!Device) return {};
  DeviceTypeOnce type(*Device);
  return comparisonTextOf(Device, &type, PropName, adjustmentOf(PropName));
}

TPropertyDifference ComparePropertyTexts(const QString& PropName, const QString& ActualText,
                                         const QString& ExpectedText) {
  if (ActualText == ExpectedText) return TPropertyDifference::None;
  // A relay base found where a sounder base is configured is the same hardware.
  if (is(PropName, QLatin1String("Base")) && ActualText == QStringLiteral("Relay") &&
      ExpectedText == QStringLiteral("Sounder"))
    return TPropertyDifference::None;
  if (is(PropName, QLatin1String("Serial_Number"))) return TPropertyDifference::SerialNumber;
  return isIdentity(PropName) ? TPropertyDifference::Identity : TPropertyDifference::Setting;
}

int MapDeviceColor(TPropDevice* Actual, TPropDevice* Expected, bool SerialNumbersSupported) {
  TMapColouring colouring;
  return colouring.DeviceColor(Actual, Expected, SerialNumbersSupported);
}

TMapColouring::TMapColouring() : learned_(std::make_unique<Learned>()) {}
TMapColouring::~TMapColouring() = default;

int TMapColouring::DeviceColor(TPropDevice* Actual, TPropDevice* Expected,
                               bool SerialNumbersSupported, const TMapKnownReads* ActualReads) {
  if (!Actual) return mapcolor::Matched;
  // A pair of one kind has its stored texts read side by side first (reading the elements
  // changes nothing): the installed device's state is told from them where it can be.
  if (Expected && Actual->IsDetector() == Expected->IsDetector())
    learned_->beginPair(*Actual, *Expected);
  else
    learned_->noPair();
  int color = mapcolor::Matched;
  if (learned_->communicating(*Actual) == TNoYes::No) color = mapcolor::CommFault;
  if (learned_->reconciled(*Actual)) color = mapcolor::Reconciled;
  if (color != mapcolor::Matched) return color;

  if (!Expected)
    return Actual->Model() == TDeviceModel::Drosk_REL ? mapcolor::Releasing
                                                      : mapcolor::Unconfigured;
  if (Actual->IsDetector() != Expected->IsDetector()) return mapcolor::Error;

  TMapPictureReads expectedPicture;
  const TMapKnownReads expectedReads = learned_->expectedKnown(ActualReads, expectedPicture);
  DeviceTypeOnce actualType(*Actual, ActualReads), expectedType(*Expected, &expectedReads);
  const TPropTable& table = Actual->Props();
  std::vector<Learned::Placed>& places = learned_->placesOf(table);
  // The rows as TPropBase::PropName gives them, each from the device's list as it stands when
  // the row is compared (a read may change the rows), their count as it stood at the start.
  // The list is held: one standing at the address of the one held is the same list.
  QStringList names = Actual->PropNames();
  const int count = static_cast<int>(names.size());
  const QString none;
  for (int i = 0; i < count && color != mapcolor::Error; ++i) {
    if (const QStringList& now = Actual->PropNames();
        now.constData() != names.constData() || now.size() != names.size())
      names = now;
    const QString& name = i < names.size() ? names.at(i) : none;
    const Learned::Row& row = learned_->rowAt(places, table, i, name);
    const TypeAdjustment adjustment = row.adjustment;
    if (const TPropDesc* property = row.property;
        property && learned_->readsAlike(*property) &&
        adjustAlike(actualType, expectedType, adjustment))
      continue;
    const TextPair texts = comparisonTextsOf(*Actual, actualType, *Expected, expectedType, name,
                                             row.property, adjustment);
    if (texts.alike) continue;
    switch (ComparePropertyTexts(name, texts.actual, texts.expected)) {
      case TPropertyDifference::None:
        break;
      case TPropertyDifference::SerialNumber:
        if (SerialNumbersSupported) color = mapcolor::Error;
        break;
      case TPropertyDifference::Identity:
        color = mapcolor::Error;
        break;
      case TPropertyDifference::Setting:
        color = mapcolor::Warning;
        break;
    }
  }
  return color;
}

int MapCellColor(int LoopNum, TPropDevice* Actual, TVexoPanel* ProjectPanel, TMatchMode MatchMode,
                 bool SerialNumbersSupported) {
  if (!Actual) return mapcolor::Matched;
  return MapDeviceColor(Actual, FindMatchingDevice(LoopNum, Actual, ProjectPanel, MatchMode),
                        SerialNumbersSupported);
}
