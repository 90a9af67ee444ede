#pragma once

// Editing a saved panel file where the panel object cannot: stored texts of other series,
// attributes a test wants at odd values.

#include <gtest/gtest.h>

#include <QString>
#include <pugixml.hpp>

// Sets an attribute of every element the XPath selects in a saved document.
inline void EditSavedFile(const QString& file, const char* xpath, const char* attribute,
                          const char* value) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(file.toLocal8Bit().constData()));
  const pugi::xpath_node_set nodes = document.select_nodes(xpath);
  ASSERT_FALSE(nodes.empty()) << xpath;
  for (const pugi::xpath_node& node : nodes) {
    pugi::xml_node element = node.node();
    pugi::xml_attribute found = element.attribute(attribute);
    if (!found) found = element.append_attribute(attribute);
    found.set_value(value);
  }
  ASSERT_TRUE(document.save_file(file.toLocal8Bit().constData(), "  ", pugi::format_default,
                                 pugi::encoding_latin1));
}
