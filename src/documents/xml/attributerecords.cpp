#include "documents/xml/attributerecords.h"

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
  int count = 0;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++count) {
    const Record record = a.internal_object();
    if (name(record) != a.name() || next(record) != a.next_attribute().internal_object())
      return false;
  }
  return count == 5 && first(element) == element.first_attribute().internal_object();
#endif
}
