#include "documents/xml/attributerecords.h"

#include <cstring>

bool AttributeRecords::readable() {
  static const bool answer = checkLayout();
  return answer;
}

bool AttributeRecords::checkLayout() {
#if defined(PUGIXML_COMPACT) || defined(PUGIXML_WCHAR_MODE)
  return false;
#else
  // Names parsed in place and names the tree made itself, an attribute removed between two,
  // a long name and the last attribute's end.
  pugi::xml_document probe;
  if (!probe.load_string("<e a=\"1\" bc=\"2\" removed=\"3\" d=\"4\"/>")) return false;
  pugi::xml_node element = probe.first_child();
  element.remove_attribute("removed");
  element.append_attribute("a name long enough to be a string of its own") = 5;
  element.prepend_attribute("z") = 6;
  element.append_attribute("no value");
  int count = 0;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++count) {
    const Record record = a.internal_object();
    // An attribute without a value answers an empty text of the library's own, not this one.
    const bool sameValue =
        *a.value() ? value(record) == a.value() : std::strcmp(value(record), "") == 0;
    if (name(record) != a.name() || !sameValue ||
        next(record) != a.next_attribute().internal_object() ||
        previous(record) != a.previous_attribute().internal_object())
      return false;
  }
  return count == 6 && first(element) == element.first_attribute().internal_object() &&
         last(element) == element.last_attribute().internal_object() &&
         !last(element.append_child("empty")) && std::strcmp(value(nullptr), "") == 0;
#endif
}
