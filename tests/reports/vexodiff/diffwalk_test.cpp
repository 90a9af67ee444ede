/*
 * Checks how two data sets are reduced to their differences and how user-key documents are
 * prepared for comparison. Small sets built in memory go through CompareAndDropEqual, which edits
 * both sides in place: rows are paired by position, equal pairs disappear, and what remains is
 * what differs. User-key rows are instead written into an XML document per side, and each document
 * is then completed with the groups that only the other one names. Both documents must be built
 * before either is completed.
 */
#include <gtest/gtest.h>

#include "common/temphome.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/transforms/dataset.h"
#include "documents/xml/xmldocument.h"
#include "reports/vexodiff/diffuserkeys.h"
#include "reports/vexodiff/diffwalk.h"

namespace {

using userkeysdoc::TXMLUserKeysType;

// A set with plain text fields and, when given, a nested set named "Event" after them.
std::shared_ptr<const FieldDefs> fields(const QStringList& names,
                                        std::shared_ptr<const FieldDefs> events = {}) {
  auto defs = std::make_shared<FieldDefs>();
  for (const QString& name : names) defs->fields.push_back({name, FieldType::String, 0, {}});
  // The nested field goes last, so a row has to give its nested set after all its plain values.
  if (events) defs->fields.push_back({QStringLiteral("Event"), FieldType::Nested, 0, events});
  return defs;
}

Dataset rows(std::shared_ptr<const FieldDefs> defs, const std::vector<QStringList>& values) {
  Dataset set(defs);
  for (const QStringList& each : values) {
    Row row;
    // Values are matched to fields by position alone, so each list must follow the order of the
    // names given to fields().
    for (const QString& value : each) row.emplace_back(value);
    set.appendRow(std::move(row));
  }
  return set;
}

// Rows of Name and Value, each with a nested Event set of one field.
struct Side {
  QString name, value;
  QStringList events;
};
Dataset withEvents(const std::vector<Side>& sides) {
  const auto eventDefs = fields({"Text"});
  Dataset set(fields({"Name", "Value"}, eventDefs));
  for (const Side& side : sides) {
    // Each row gets an event set of its own, since the comparison removes events from it; only the
    // field definitions are shared.
    auto events = std::make_shared<Dataset>(eventDefs);
    for (const QString& text : side.events) events->appendRow({text});
    set.appendRow({side.name, side.value, events});
  }
  return set;
}

QStringList names(const Dataset& set) {
  QStringList out;
  for (int i = 0; i < set.recordCount(); ++i) out << set.record(i).text("Name");
  return out;
}

// Blanks are ignored at the ends only: "b " equals "b" and " " equals an empty text, but "a b" and
// "ab" differ. Text is not read as a number, so "1" and "01" differ too.
TEST(DiffWalk, APairIsDroppedOnlyWhenEveryFieldIsTheSameIgnoringBlanksAndCase) {
  struct Case {
    const char* actual;
    const char* expected;
    bool dropped;
  } cases[] = {
      {" a", "A", true},   {"b ", "b", true},  {"Yes", "YES", true},
      {"1", "01", false},  {"", " ", true},    {"a b", "ab", false},
  };
  for (const Case& c : cases) {
    Dataset actual = rows(fields({"Name", "Value"}), {{"n", c.actual}});
    Dataset expected = rows(fields({"Name", "Value"}), {{"n", c.expected}});
    const DropCount count = CompareAndDropEqual(actual, expected, "pair");
    EXPECT_EQ(count.deleted == 1, c.dropped) << c.actual << " / " << c.expected;
    EXPECT_EQ(actual.isEmpty(), c.dropped);
    EXPECT_EQ(expected.isEmpty(), c.dropped);
  }
}

// A correlation set is the same whatever leading zeros it is written with (a zone read back
// from its file holds "00" for the "0" it was saved with); any other field keeps "1" and
// "01" apart.
TEST(DiffWalk, CorrelationSetsCompareByTheirGroups) {
  // Only leading zeros are dropped: "00ff" equals "FF", while "100" and "1" stay different. An
  // empty set equals "0". The last case has the same kind of values in an ordinary field, where
  // the zeros count.
  struct Case {
    const char* field;
    const char* actual;
    const char* expected;
    bool dropped;
  } cases[] = {
      {"CorrelationIN1", "00", "0", true},     {"CorrelationIN2", "0", "", true},
      {"CorrelationOUT", "00ff", "FF", true},  {"CorrelationIN1", "01", "10", false},
      {"CorrelationIN1", "100", "1", false},   {"Value", "00", "0", false},
  };
  for (const Case& c : cases) {
    Dataset actual = rows(fields({"Name", c.field}), {{"n", c.actual}});
    Dataset expected = rows(fields({"Name", c.field}), {{"n", c.expected}});
    EXPECT_EQ(CompareAndDropEqual(actual, expected, "pair").deleted == 1, c.dropped)
        << c.field << " " << c.actual << " / " << c.expected;
    EXPECT_EQ(SameDiffValue(c.field, c.actual, c.expected), c.dropped);
  }
}

TEST(DiffWalk, NestedSetsAreReducedFirstAndADifferingNestedRowKeepsItsPair) {
  Dataset actual = withEvents({{"equal", "1", {"x", "y"}},
                               {"event differs", "1", {"x", "y"}},
                               {"value differs", "1", {"x"}}});
  Dataset expected = withEvents({{"equal", "1", {"x", "y"}},
                                 {"event differs", "1", {"x", "z"}},
                                 {"value differs", "2", {"x"}}});
  // The counts cover outer rows only. Four pairs of events are dropped on the way, two under
  // "equal" and one under each of the others, yet deleted is 1.
  const DropCount count = CompareAndDropEqual(actual, expected, "devices");
  EXPECT_EQ(count.deleted, 1);
  EXPECT_EQ(count.kept, 2);
  EXPECT_EQ(names(actual), QStringList({"event differs", "value differs"}));
  EXPECT_EQ(names(expected), QStringList({"event differs", "value differs"}));
  // The identical events went, the differing one stayed on both sides.
  ASSERT_EQ(actual.record(0).nested("Event").recordCount(), 1);
  EXPECT_EQ(actual.record(0).nested("Event").record(0).text("Text"), "y");
  EXPECT_EQ(expected.record(0).nested("Event").record(0).text("Text"), "z");
  // The nested set is walked even when a plain field differs.
  EXPECT_TRUE(actual.record(1).nested("Event").isEmpty());
}

// Row 0 is paired with row 0 and dropped; the rows past the end of the shorter set have no partner
// and stay, whichever side is longer.
TEST(DiffWalk, SurplusRowsOfEitherSideAreKeptAndNeverPairedWithAnotherRow) {
  Dataset actual = rows(fields({"Name"}), {{"a"}, {"b"}, {"c"}});
  Dataset expected = rows(fields({"Name"}), {{"a"}});
  CompareAndDropEqual(actual, expected, "surplus actual");
  EXPECT_EQ(names(actual), QStringList({"b", "c"}));
  EXPECT_TRUE(expected.isEmpty());

  Dataset fewer = rows(fields({"Name"}), {{"a"}});
  Dataset more = rows(fields({"Name"}), {{"a"}, {"b"}});
  CompareAndDropEqual(fewer, more, "surplus expected");
  EXPECT_TRUE(fewer.isEmpty());
  EXPECT_EQ(names(more), QStringList({"b"}));
}

// An event without a partner is enough to keep the parent rows on both sides, even though their
// plain fields are equal.
TEST(DiffWalk, APairWhoseNestedSetsDifferOnlyInLengthIsKept) {
  Dataset actual = withEvents({{"n", "1", {}}});
  Dataset expected = withEvents({{"n", "1", {"only expected"}}});
  CompareAndDropEqual(actual, expected, "pair");
  EXPECT_EQ(actual.recordCount(), 1);
  EXPECT_EQ(expected.record(0).nested("Event").recordCount(), 1);
}

TEST(DiffWalk, RowsNumberedByPositionNoLongerDifferInTheirOwnNumbers) {
  Dataset actual = rows(fields({"Host", "ID"}), {{"h", "3"}, {"k", "4"}});
  Dataset expected = rows(fields({"Host", "ID"}), {{"h", "5"}, {"other", "1"}});
  // Numbering has to come before the comparison: IDs 3 and 5 would keep the equal "h" rows apart,
  // but as 1 and 1 they are dropped. The surviving row keeps 2, its place in the full set.
  NumberByPosition(actual, "ID");
  NumberByPosition(expected, "ID");
  EXPECT_EQ(actual.record(0).text("ID"), "1");
  EXPECT_EQ(expected.record(0).text("ID"), "1");
  CompareAndDropEqual(actual, expected, "ip");
  ASSERT_EQ(actual.recordCount(), 1);
  EXPECT_EQ(actual.record(0).text("ID"), "2");

  // A set without the field gets it.
  Dataset bare = rows(fields({"Host"}), {{"h"}, {"k"}});
  NumberByPosition(bare, "ID");
  EXPECT_EQ(bare.record(1).number("ID"), 2);
}

// Stricter than the pair comparison on blanks, as "Name " and "Name" differ here, and looser on
// nested sets, as events "x" and "y" do not count. A set with no rows differs from one that has a
// row.
TEST(DiffWalk, RecordsDifferIgnoresCaseButNotBlanksAndSkipsNestedSets) {
  Dataset actual = withEvents({{"Name", "a", {"x"}}});
  EXPECT_FALSE(RecordsDiffer(actual, withEvents({{"NAME", "A", {"y"}}})));
  EXPECT_TRUE(RecordsDiffer(actual, withEvents({{"Name ", "a", {"x"}}})));
  EXPECT_TRUE(RecordsDiffer(actual, withEvents({})));
}

// ---- User-key documents ----

struct KeyEntry {
  // A correlation entry as the document holds it. option is "1" when the devices set names the
  // group, "2" for the groups set and "3" for both; exist is "1" for a group the side names itself
  // and "0" for one taken over from the other side.
  int number;
  QString option, exist;
  bool operator==(const KeyEntry&) const = default;
};
// Lets GoogleTest print entries readably when a comparison of vectors fails.
std::ostream& operator<<(std::ostream& out, const KeyEntry& e) {
  return out << e.number << "/" << e.option.toStdString() << "/" << e.exist.toStdString();
}

class UserKeyDocuments : public ::testing::Test {
 protected:
  // Parses the template anew on each call, so the actual and expected documents of a test share no
  // nodes.
  static TXMLUserKeysType document() {
    return bindRoot<TXMLUserKeysType>(XmlDocument::parse(NewUserKeysDocument().toLatin1(), "k.AUK"),
                                      "UserKeys");
  }
  static Dataset keys(const std::vector<QStringList>& values) {
    return rows(fields({"Id", "UserKeyFunction", "CorrelationGroups", "CorrelationDevices"}),
                values);
  }
  // key is the position from 0, not the Id. Entries keep their document order, so the tests also
  // pin where added groups end up.
  static std::vector<KeyEntry> entries(const TXMLUserKeysType& root, int key) {
    std::vector<KeyEntry> out;
    const auto list = root.Get_UserKey(key).Get_correlations();
    for (int i = 0; i < list.Count(); ++i) {
      const auto entry = list.Get_correlation(i);
      out.push_back({entry.Get_number(), entry.Get_option(), entry.Get_exist()});
    }
    return out;
  }
};

TEST_F(UserKeyDocuments, EachGroupEitherSetNamesIsListedWithTheSetsThatNameIt) {
  const TXMLUserKeysType root = document();
  // The sets are hexadecimal with group 1 in the lowest bit: 3 is 11, groups 1 and 2, and 12 is 1
  // 0010, groups 2 and 5. Group 2 is in both, hence option 3. Key 2 names no group but is still
  // written, with an empty list.
  Dataset rows = keys({{"1", "Enable", "3", "12"}, {"2", "Disable", "0", ""}});
  BuildUserKeyDocument(rows, root);
  ASSERT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Get_UserKey(0).Get_Id(), "1");
  EXPECT_EQ(root.Get_UserKey(0).Get_UserKeyFunction(), "Enable");
  // Groups 1 and 2 by the groups set, 2 and 5 by the devices set.
  EXPECT_EQ(entries(root, 0),
            (std::vector<KeyEntry>{{1, "2", "1"}, {2, "3", "1"}, {5, "1", "1"}}));
  EXPECT_TRUE(entries(root, 1).empty());
}

TEST_F(UserKeyDocuments, EachSideIsCompletedWithTheGroupsOnlyTheOtherNames) {
  const TXMLUserKeysType actual = document(), expected = document();
  Dataset actualRows = keys({{"1", "Enable", "8", ""}});     // group 4
  Dataset expectedRows = keys({{"1", "Enable", "40", ""}});  // group 7
  BuildUserKeyDocument(actualRows, actual);
  BuildUserKeyDocument(expectedRows, expected);
  // The first argument is completed from the second. After this call actual also lists 7, marked
  // "0"; the reverse call then adds only 4 to expected, which already has its own 7. Additions go
  // at the end, so the list is not sorted by number.
  AddMissingCorrelations(actual, expected);
  AddMissingCorrelations(expected, actual);
  EXPECT_EQ(entries(actual, 0), (std::vector<KeyEntry>{{4, "2", "1"}, {7, "2", "0"}}));
  EXPECT_EQ(entries(expected, 0), (std::vector<KeyEntry>{{7, "2", "1"}, {4, "2", "0"}}));
  EXPECT_TRUE(HasCorrelationNumber(actual.Get_UserKey(0), 7));
  EXPECT_FALSE(HasCorrelationNumber(actual.Get_UserKey(0), 5));
}

TEST_F(UserKeyDocuments, UnequalKeyCountsCompleteOnlyTheKeysBothSidesHave) {
  const TXMLUserKeysType actual = document(), expected = document();
  Dataset actualRows = keys({{"1", "Enable", "1", ""}, {"2", "Enable", "2", ""}});
  Dataset expectedRows = keys({{"1", "Enable", "4", ""}});
  BuildUserKeyDocument(actualRows, actual);
  BuildUserKeyDocument(expectedRows, expected);
  // Key 1 is completed on both sides with groups 1 and 3. The second key exists only in actual, so
  // it keeps its single entry and no key is created in expected.
  AddMissingCorrelations(actual, expected);
  AddMissingCorrelations(expected, actual);
  EXPECT_EQ(expected.Count(), 1);
  EXPECT_EQ(entries(expected, 0), (std::vector<KeyEntry>{{3, "2", "1"}, {1, "2", "0"}}));
  EXPECT_EQ(entries(actual, 1), (std::vector<KeyEntry>{{2, "2", "1"}}));
}

TEST(UserKeyOptionText, NamesTheSetsThatNameTheGroup) {
  EXPECT_EQ(UserKeyOptionText(1), "Members");
  EXPECT_EQ(UserKeyOptionText(2), "Group");
  EXPECT_EQ(UserKeyOptionText(3), "Members + Group");
  // Options act as the sum of 1 for members and 2 for group; values outside 1 to 3 give an empty
  // text.
  EXPECT_EQ(UserKeyOptionText(0), "");
  EXPECT_EQ(UserKeyOptionText(4), "");
}

}  // namespace
