#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "documents/xml/xmldocument.h"
#include "documents/xml/xmlsweepahead.h"

namespace {

// Elements of many names, as a parse lays them out, and elements of every other layout a sweep
// may meet: none, one without attributes, one whose last value is empty, one grown after the
// parse and one made after it. Asking ahead for them all, and past the end, leaves the document
// as it was, down to what its parse knew of its alike elements.
TEST(XmlSweepAhead, AsksAheadForAnyLayoutAndChangesNothing) {
  QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Loop>";
  for (int i = 0; i < 6; ++i) {
    text += "<Device Address=\"" + QByteArray::number(i) + "\"";
    for (int a = 0; a < 20; ++a) text += " A" + QByteArray::number(a) + "=\"text\"";
    text += i == 5 ? " Last=\"\"/>" : "/>";
  }
  text += "<Bare/></Loop>";
  const auto document = XmlDocument::parse(text);
  pugi::xml_node loop = document->dom().child("Loop");
  // dom() above was for building the layouts below; the parse's numbers are taken after it.
  pugi::xml_node grown = loop.find_child_by_attribute("Device", "Address", "4");
  grown.append_attribute("Grown") = "1";
  pugi::xml_node made = loop.append_child("Device");
  made.append_attribute("Address") = "9";

  const auto reparsed = XmlDocument::parse(document->toBytes());
  const QByteArray before = reparsed->toBytes();
  std::vector<pugi::xml_node> elements{pugi::xml_node()};
  const XmlDocument& reading = *reparsed;  // its tree only read: nothing is forgotten
  for (pugi::xml_node element : reading.dom().child("Loop").children())
    elements.push_back(element);
  elements.push_back(pugi::xml_node());
  elements.push_back(made);  // of another document: only asked for
  const pugi::xml_node alike = elements[3];
  const unsigned number = reparsed->parsedNames(alike);
  ASSERT_NE(number, 0u);

  XmlSweepAhead sweep(elements);
  for (size_t i = 0; i < elements.size() + 2; ++i) sweep.before(i);
  XmlSweepAhead records(elements);
  for (size_t i = 0; i < elements.size() + 2; ++i) records.recordBefore(i);
  XmlSweepAhead empty;
  empty.before(0);

  EXPECT_EQ(reparsed->toBytes(), before);
  EXPECT_EQ(reparsed->parsedNames(alike), number);
  EXPECT_EQ(document->toBytes(), reparsed->toBytes());
}

}  // namespace
