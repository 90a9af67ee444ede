// The start of an XML document read alone: the root's start tag taken from the first bytes and
// parsed as an empty root. Whatever the bytes, the reading ends with a document, nothing, or a
// refusal with a reason; and for every document that opens whole, the start read alone names
// the same root with the same attributes in the same order.

#include <cstring>

#include "documents/xml/xmldocument.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"

namespace {

bool sameRoot(pugi::xml_node a, pugi::xml_node b) {
  if (std::strcmp(a.name(), b.name()) != 0) return false;
  pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
  for (; x && y; x = x.next_attribute(), y = y.next_attribute())
    if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0)
      return false;
  return !x && !y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzzBytes(data, size);
  XmlDocumentPtr start;
  bool refused = false;
  try {
    start = XmlDocument::parseRootStartTag(bytes);
  } catch (const QuenbyError&) {
    refused = true;
  }
  XmlDocumentPtr whole;
  try {
    whole = XmlDocument::parse(bytes);
  } catch (const QuenbyError&) {
    return 0;  // refused whole: the start alone may read or be refused, as long as it ends
  }
  FUZZ_CHECK(!refused, "the start of a document that opens whole opens alone");
  if (!start) return 0;  // a start that cannot be taken alone is read whole by the loader
  FUZZ_CHECK(sameRoot(std::as_const(*start).dom().document_element(),
                      std::as_const(*whole).dom().document_element()),
             "the start read alone names the root and its attributes as the whole does");
  return 0;
}
