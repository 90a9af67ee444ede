#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <pugixml.hpp>

// An element's attributes read straight from the tree's records. Every step through the tree's
// accessors (a name, the next attribute) is a call into the library, and a walk over every
// name of a large document spends most of its time in those calls rather than in what it
// looks at. A record holds the name and the next attribute at fixed places, read here with a
// load each. That layout is the library's own, not part of its interface: it is checked once,
// on a small tree, against what the accessors answer, and where the records are laid out
// otherwise (another build of the library) they are not read here: `readable()` says so, and
// the caller steps through the accessors.
class AttributeRecords {
 public:
  // An attribute's record; null past the last attribute.
  using Record = const void*;

  // Whether the records can be read as below; checked once.
  static bool readable();

  static Record first(pugi::xml_node node) { return node.first_attribute().internal_object(); }
  // As the accessor answers: "" past the last attribute and for an attribute without a name.
  static const char* name(Record record) {
    if (!record) return "";
    const char* text = field<const char*>(record, offsetof(Layout, name));
    return text ? text : "";
  }
  static Record next(Record record) {
    return record ? field<Record>(record, offsetof(Layout, next)) : nullptr;
  }
  // The same for a record known to be there (not null): a walk to a place the element is known
  // to hold.
  static Record nextHeld(Record record) { return field<Record>(record, offsetof(Layout, next)); }
  static const char* valueHeld(Record record) {
    const char* text = field<const char*>(record, offsetof(Layout, value));
    return text ? text : "";
  }
  // As the accessor answers: "" for no attribute and for an attribute without a value.
  static const char* value(Record record) {
    if (!record) return "";
    const char* text = field<const char*>(record, offsetof(Layout, value));
    return text ? text : "";
  }
  // The element's last attribute; null where it has none. The first record's previous is the
  // last one: the records are a ring that way.
  static Record last(pugi::xml_node node) {
    const Record first = AttributeRecords::first(node);
    return first ? field<Record>(first, offsetof(Layout, previous)) : nullptr;
  }
  // The attribute before; null before the first, and past either end. The first is told by
  // its previous, the last, having no next.
  static Record previous(Record record) {
    if (!record) return nullptr;
    const Record before = field<Record>(record, offsetof(Layout, previous));
    return field<Record>(before, offsetof(Layout, next)) ? before : nullptr;
  }

 private:
  // A record as the library lays it out.
  struct Layout {
    std::uintptr_t header;
    const char* name;
    const char* value;
    const void* previous;
    const void* next;
  };
  // The field's bytes, copied: the record is the library's own type, not this one.
  template <class Field>
  static Field field(Record record, size_t offset) {
    Field value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
  }
  static bool checkLayout();
};
