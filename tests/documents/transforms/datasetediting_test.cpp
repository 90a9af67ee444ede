#include <gtest/gtest.h>


#include "common/errortext.h"
#include "documents/transforms/dataset.h"

namespace {

// Rows of a Name (text), Count (i2) and Events (nested Text) set, in this order.
struct RowSpec {
  const char* name;
  int count;
  QStringList events;
};

std::shared_ptr<const FieldDefs> zoneDefs() {
  auto nested = std::make_shared<FieldDefs>();
  nested->fields = {{"Text", FieldType::String, 9, nullptr}};
  auto defs = std::make_shared<FieldDefs>();
  defs->fields = {{"Name", FieldType::String, 10, nullptr},
                  {"Count", FieldType::I2, 0, nullptr},
                  {"Events", FieldType::Nested, 0, nested}};
  return defs;
}

Dataset makeSet(const std::vector<RowSpec>& rows) {
  Dataset set(zoneDefs());
  for (const RowSpec& spec : rows) {
    auto events = std::make_shared<Dataset>(set.fieldDefs().fields[2].nested);
    for (const QString& text : spec.events) events->appendRow({text});
    set.appendRow({QString::fromLatin1(spec.name), int32_t(spec.count), events});
  }
  return set;
}

// The names, and each row's events after a "/", in view order.
QStringList dump(Dataset& set) {
  QStringList out;
  for (set.first(); !set.eof(); set.next()) {
    QString line = set.text("Name") + "=" + set.text("Count");
    Dataset& events = set.nested("Events");
    QStringList texts;
    for (events.first(); !events.eof(); events.next()) texts << events.text("Text");
    if (!texts.isEmpty()) line += "/" + texts.join(",");
    out << line;
  }
  return out;
}

const std::vector<RowSpec> kRows = {
    {"a", 1, {"a1", "a2"}}, {"b", 2, {}}, {"c", 3, {"c1"}}, {"d", 4, {}}};

// A walk over every row that deletes the rows a rule picks and edits the others, as the
// reports do with their data before printing.
struct WalkCase {
  const char* what;
  std::function<bool(const Dataset&)> remove;
  QStringList expected;
};

TEST(DatasetEditing, DeletesAndEditsWhileWalkingAndNestedRowsGoWithTheirs) {
  const std::vector<WalkCase> cases = {
      {"no row deleted", [](const Dataset&) { return false; },
       {"a=10/a1,a2", "b=20", "c=30/c1", "d=40"}},
      {"every row deleted", [](const Dataset&) { return true; }, {}},
      {"first row", [](const Dataset& s) { return s.text("Name") == "a"; },
       {"b=20", "c=30/c1", "d=40"}},
      {"last row", [](const Dataset& s) { return s.text("Name") == "d"; },
       {"a=10/a1,a2", "b=20", "c=30/c1"}},
      {"two rows in a row", [](const Dataset& s) { return s.number("Count") % 4 >= 2; },
       {"a=10/a1,a2", "d=40"}},
      {"rows with events", [](const Dataset& s) { return !s.nested("Events").isEmpty(); },
       {"b=20", "d=40"}},
  };
  for (const WalkCase& each : cases) {
    SCOPED_TRACE(each.what);
    Dataset set = makeSet(kRows);
    int visited = 0;
    for (set.first(); !set.eof(); ++visited) {
      if (each.remove(set)) {
        set.deleteCurrent();
      } else {
        set.setText("Count", QString::number(set.number("Count") * 10));
        set.next();
      }
    }
    EXPECT_EQ(visited, 4);  // every row seen once, none twice
    EXPECT_EQ(set.recordCount(), each.expected.size());
    EXPECT_EQ(dump(set), each.expected);
  }
}

TEST(DatasetEditing, KeepsOrderAndFilterTrueAfterAnEdit) {
  Dataset set = makeSet(kRows);
  set.setKeyField("Count");
  ASSERT_TRUE(set.findKey(2));
  set.setText("Count", "9");  // b moves to the end of the key order; the cursor follows it
  EXPECT_EQ(set.text("Name"), "b");
  EXPECT_EQ(set.recNo(), 3);
  EXPECT_TRUE(set.findKey(9));
  EXPECT_FALSE(set.findKey(2));

  set.setFilter([](const Record& r) { return r.number("Count") < 5; });
  ASSERT_TRUE(set.findKey(3));
  set.setText("Count", "7");  // c leaves the filter: the cursor stays where c was, on d
  EXPECT_EQ(set.recordCount(), 2);
  EXPECT_EQ(set.text("Name"), "d");
}

TEST(DatasetEditing, RefusesWhatCannotBeStored) {
  Dataset set = makeSet(kRows);
  EXPECT_EQ(errorText([&] { set.setText("Count", "x"); }), "'x' is not a valid integer value");
  EXPECT_EQ(errorText([&] { set.setText("Count", "40000"); }), "'40000' is not a valid integer value");
  EXPECT_EQ(errorText([&] { set.setText("Events", "x"); }), "Field 'Events' cannot be modified");
  EXPECT_EQ(errorText([&] { set.setText("Nope", "x"); }), "Field 'Nope' not found");
  EXPECT_EQ(set.text("Count"), "1");  // nothing changed by the refusals
  set.setNull("Name");
  EXPECT_TRUE(set.isNull("Name"));

  Dataset empty = makeSet({});
  EXPECT_EQ(errorText([&] { empty.deleteCurrent(); }), "Cannot perform this operation on an empty dataset");
  EXPECT_EQ(errorText([&] { empty.setText("Name", "x"); }), "Cannot perform this operation on an empty dataset");
}

}  // namespace
