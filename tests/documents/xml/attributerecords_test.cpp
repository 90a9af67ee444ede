/*
 * Checks that attributes read straight from pugixml's records match those read through the
 * library's own accessors. Two helpers walk a tree in the same order, one by each way, and return
 * flat lists of strings that can be compared directly. The test compares them on a freshly parsed
 * tree and again after changes, for text parsed from a copy and in place. It first requires the
 * record layout to be readable, since the comparison depends on it.
 */
#include "documents/xml/attributerecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

// Each element's attribute names, in order, as the accessors give them and as the records do;
// then each attribute's name and value again, walked back from the last.
std::vector<std::string> namesThroughAccessors(pugi::xml_node node) {
  std::vector<std::string> names;
  for (pugi::xml_node each = node; each; each = each.next_sibling()) {
    // The marks keep the entries apart: an element One with Name="x" gives "<One", "Name" and
    // "~Name=x".
    names.push_back("<" + std::string(each.name()));
    for (pugi::xml_attribute a = each.first_attribute(); a; a = a.next_attribute())
      names.emplace_back(a.name());
    for (pugi::xml_attribute a = each.last_attribute(); a; a = a.previous_attribute())
      names.push_back("~" + std::string(a.name()) + "=" + a.value());
    // An element's children follow its own attributes, and the recursion ends at an element
    // without children, where the first child is null.
    for (const std::string& name : namesThroughAccessors(each.first_child())) names.push_back(name);
  }
  return names;
}

std::vector<std::string> namesThroughRecords(pugi::xml_node node) {
  std::vector<std::string> names;
  for (pugi::xml_node each = node; each; each = each.next_sibling()) {
    names.push_back("<" + std::string(each.name()));
    AttributeRecords::Record record = AttributeRecords::first(each);
    // The forward walk stops at an empty name, which a null record also gives, so the check after
    // it tells the real end from a nameless attribute.
    for (; *AttributeRecords::name(record); record = AttributeRecords::next(record))
      names.emplace_back(AttributeRecords::name(record));
    EXPECT_EQ(record, nullptr) << "an attribute without a name before the last, in " << each.name();
    for (record = AttributeRecords::last(each); record; record = AttributeRecords::previous(record))
      names.push_back("~" + std::string(AttributeRecords::name(record)) + "=" +
                      AttributeRecords::value(record));
    for (const std::string& name : namesThroughRecords(each.first_child())) names.push_back(name);
  }
  return names;
}

// The tree's records are read as its accessors read them, in trees as parsed and as changed
// after: names parsed in place and copied, attributes added at either end, inserted, removed
// and renamed, elements of none, one and hundreds of attributes.
TEST(AttributeRecords, ReadAsTheAccessorsRead) {
  ASSERT_TRUE(AttributeRecords::readable()) << "the build's pugixml lays its records out "
                                               "otherwise: every walk goes through the accessors";
  std::string many = "<Many";
  for (int i = 0; i < 300; ++i) many += " A" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  many += "/>";
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- c --><Root R=\"1\">"
      "<None/><One Name=\"x\"/><Two A=\"1\" B=\"&amp;\">text</Two>" +
      many + "</Root>";
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "parsed in place" : "parsed from a copy");
    // Parsing in place changes this buffer and the tree keeps pointing into it. Each round
    // therefore takes a fresh copy, declared before the document so that it outlives it.
    std::string buffer = text;
    pugi::xml_document doc;
    ASSERT_TRUE(inPlace ? doc.load_buffer_inplace(buffer.data(), buffer.size(), pugi::parse_full)
                        : doc.load_string(text.c_str(), pugi::parse_full));
    EXPECT_EQ(namesThroughRecords(doc.first_child()), namesThroughAccessors(doc.first_child()));

    pugi::xml_node root = doc.child("Root");
    // None had no attributes, so the new one is both its first and its last.
    root.child("None").append_attribute("Added");  // without a value
    root.child("One").prepend_attribute("First");
    pugi::xml_node two = root.child("Two");
    two.insert_attribute_after("Between", two.attribute("A"));
    // B was the last attribute, so the one just inserted takes over the end where the backward
    // walk starts.
    two.remove_attribute("B");
    two.attribute("A").set_name("A name long enough to be kept apart from the text");
    // Taking away A0 and A299 moves both ends of the long list.
    root.child("Many").remove_attribute("A0");
    root.child("Many").remove_attribute("A299");
    const std::vector<std::string> changed = namesThroughAccessors(doc.first_child());
    EXPECT_EQ(namesThroughRecords(doc.first_child()), changed);
    // Makes sure the changes took effect, as two walks over an unchanged tree would agree as well.
    EXPECT_NE(std::find(changed.begin(), changed.end(), "Between"), changed.end());
  }
  EXPECT_STREQ(AttributeRecords::name(nullptr), "");
  EXPECT_EQ(AttributeRecords::next(nullptr), nullptr);
  EXPECT_STREQ(AttributeRecords::value(nullptr), "");
  EXPECT_EQ(AttributeRecords::previous(nullptr), nullptr);
  EXPECT_EQ(AttributeRecords::last(pugi::xml_node()), nullptr);
}

}  // namespace
