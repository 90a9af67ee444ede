// An element's attributes read straight from the parsed tree's records. Whatever the bytes,
// wherever the records can be read, every element of the tree reads, record by record, the
// names, values, next and previous attributes its accessors answer, forwards from the first
// and backwards from the last, parsed from a copy and in place, and again after attributes
// were removed and added (one of them without a value).

#include "documents/xml/attributerecords.h"

#include <cstring>
#include <pugixml.hpp>
#include <vector>

#include "fuzzcheck.h"

namespace {

void checkElement(pugi::xml_node element) {
  AttributeRecords::Record record = AttributeRecords::first(element);
  FUZZ_CHECK(record == element.first_attribute().internal_object(),
             "the first record is the first attribute");
  for (pugi::xml_attribute at = element.first_attribute(); at; at = at.next_attribute()) {
    FUZZ_CHECK(record == at.internal_object(), "the records follow the attributes");
    FUZZ_CHECK(std::strcmp(AttributeRecords::name(record), at.name()) == 0,
               "a record names its attribute as the accessor does");
    FUZZ_CHECK(std::strcmp(AttributeRecords::value(record), at.value()) == 0,
               "a record holds its attribute's value as the accessor answers it");
    record = AttributeRecords::next(record);
  }
  FUZZ_CHECK(record == nullptr, "the records end with the attributes");
  record = AttributeRecords::last(element);
  FUZZ_CHECK(record == element.last_attribute().internal_object(),
             "the last record is the last attribute");
  for (pugi::xml_attribute at = element.last_attribute(); at; at = at.previous_attribute()) {
    FUZZ_CHECK(record == at.internal_object(), "the records lead back through the attributes");
    record = AttributeRecords::previous(record);
  }
  FUZZ_CHECK(record == nullptr, "no record comes before the first attribute");
}

// Every node of the document that holds attributes (elements and the declaration), in
// document order.
std::vector<pugi::xml_node> nodesWithAttributes(const pugi::xml_document& document) {
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node node = document.first_child(); node;) {
    if (node.type() == pugi::node_element || node.type() == pugi::node_declaration)
      nodes.push_back(node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return nodes;
}

void checkTree(const pugi::xml_document& document) {
  for (pugi::xml_node node : nodesWithAttributes(document)) checkElement(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!AttributeRecords::readable()) return 0;  // the walk steps through the accessors then
  const unsigned options = pugi::parse_default | pugi::parse_declaration;
  pugi::xml_document copied;
  if (!copied.load_buffer(data, size, options)) return 0;
  checkTree(copied);
  std::vector<char> text(data, data + size);
  pugi::xml_document inPlace;
  if (!inPlace.load_buffer_inplace(text.data(), text.size(), options)) return 0;
  checkTree(inPlace);
  // Names the tree made itself beside names parsed in place, and a record let go between two.
  for (pugi::xml_node element : nodesWithAttributes(inPlace)) {
    pugi::xml_attribute first = element.first_attribute();
    if (first && first.next_attribute()) element.remove_attribute(first.next_attribute());
    element.append_attribute("a name the tree holds apart from the text") = 1;
    element.prepend_attribute("z") = 2;
    element.append_attribute("an attribute without a value");
  }
  checkTree(inPlace);
  return 0;
}
