/*
 * Tests reading an XML document into a Dataset by way of a transformation, and then the Dataset
 * itself. The Dataset tests get their records through the same kZones text and readZones helper as
 * the transform tests, so a break in reading shows up in both groups. Refusals are checked by
 * comparing messages as text, which makes their wording part of what is tested. Sorting,
 * filtering, key search and cursor moves act on one set in sequence, so the order of the steps
 * within a test matters.
 */
#include "documents/transforms/xmltransform.h"

#include <gtest/gtest.h>

#include "common/errortext.h"
#include "documents/transforms/transformtexts.h"

namespace {

// A small transformation: one row per Zone of a Zones root, its Name and Number, the Kind of
// its first Setting, and its Events as a nested set.
const char* const kZones = R"(<XmlTransformation Version="1.0">
<Transform Direction="ToCds" DataEncoding="ISO-8859-1">
<SelectEach dest="DATAPACKET\ROWDATA\ROW" from="\Zones\Zone">
<Select dest="@Name" from="@Name"/>
<Select dest="@Number" from="@Number"/>
<Select dest="@Small" from="@Small"/>
<Select dest="@Kind" from="\Settings\Setting@Kind"/>
<SelectEach dest="Event\ROWEvent" from="\Events\Event"><Select dest="@Text" from="@Text"/></SelectEach>
</SelectEach>
</Transform>
<XmlSchema RootName="Zones"/><CdsSkeleton/><XslTransform/>
<Skeleton><![CDATA[<?xml version="1.0"?><DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="Name" fieldtype="string" WIDTH="3"/>
<FIELD attrname="Number" fieldtype="i4"/>
<FIELD attrname="Small" fieldtype="i2"/>
<FIELD attrname="Kind" fieldtype="string" WIDTH="5"/>
<FIELD attrname="Unfilled" fieldtype="string" WIDTH="5"/>
<FIELD attrname="Event" fieldtype="nested"><FIELDS><FIELD attrname="Text" fieldtype="string" WIDTH="9"/></FIELDS><PARAMS/></FIELD>
</FIELDS><PARAMS/></METADATA><ROWDATA/></DATAPACKET>]]></Skeleton>
</XmlTransformation>)";

// "Zones.xtr" is only a label here and no such file is opened; it comes back in brackets at the
// end of the number errors below.
Dataset readZones(const QByteArray& document) {
  return XmlTransform::parse(kZones, "Zones.xtr").read(*XmlDocument::parse(document));
}

TEST(XmlTransform, MakesOneRowPerReachedElementInDocumentOrder) {
  // The raw string is interrupted because \xE9 is an escape only in an ordinary literal. It puts
  // in the single byte that ISO-8859-1 reads as é.
  Dataset set = readZones(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<Zones><Zone Name="North wing" Number="-1" Small="7">
  <Settings><Setting/><Setting Kind="late"/></Settings>
  <Settings><Setting Kind="never"/></Settings>
  <Events><Event Text="a"/><Event Text="b"/></Events><Events><Event Text="c"/></Events>
</Zone><Other/><Zone Number="" Name="Caf)"
                          "\xE9"
                          R"("/></Zones>)");
  // The Other element between the two zones must not make a row.
  ASSERT_EQ(set.recordCount(), 2);
  // Whole texts, whatever the field's width; a negative number; the first Setting reached,
  // even without the attribute, gives the field.
  EXPECT_EQ(set.text("Name"), "North wing");
  EXPECT_EQ(set.number("Number"), -1);
  EXPECT_EQ(set.number("Small"), 7);
  // Neither "late" on the second Setting nor "never" in the second Settings may stand in for the
  // missing Kind.
  EXPECT_TRUE(set.isNull("Kind"));
  // The skeleton declares this field, but no Select fills it.
  EXPECT_TRUE(set.isNull("Unfilled"));
  // The nested set belongs to the current record, so it is read before the outer cursor moves. Its
  // three rows come from two Events elements, joined in document order.
  Dataset& events = set.nested("Event");
  QStringList texts;
  for (events.first(); !events.eof(); events.next()) texts << events.text("Text");
  EXPECT_EQ(texts, QStringList({"a", "b", "c"}));

  set.next();
  EXPECT_EQ(set.text("name"), QString::fromUtf8("Café"));  // names ignore case
  EXPECT_TRUE(set.isNull("Number"));                       // an empty number is null
  EXPECT_TRUE(set.isNull("Small"));                        // an absent attribute is null
  EXPECT_TRUE(set.nested("Event").isEmpty());
  set.next();
  EXPECT_TRUE(set.eof());
}

// A path that leads nowhere is no error. The Zone under Areas is not reached, because the path
// starts at a root named Zones.
TEST(XmlTransform, RootWithoutRowsOrAnotherRootGivesNoRows) {
  EXPECT_TRUE(readZones("<Zones/>").isEmpty());
  EXPECT_TRUE(readZones("<Areas><Zone Name=\"x\"/></Areas>").isEmpty());
}

// The limits are those of signed 32-bit and 16-bit integers: 2147483648 and 32768 are each one too
// many, while -32768 is the lowest i2 and passes. Spaces around a number, as in " 42 ", are
// accepted, but trailing letters are not.
TEST(XmlTransform, RefusesNumbersOutsideTheirField) {
  struct Case {
    const char* zone;
    const char* error;
  } cases[] = {
      {R"(<Zone Number="12a"/>)",
       "'12a' is not a valid integer value for field 'Number' (Zones.xtr)"},
      {R"(<Zone Number="2147483648"/>)",
       "'2147483648' is not a valid integer value for field 'Number' (Zones.xtr)"},
      {R"(<Zone Small="32768"/>)",
       "'32768' is not a valid integer value for field 'Small' (Zones.xtr)"},
      {R"(<Zone Small="-32768" Number=" 42 "/>)", "(no error)"},
  };
  for (const Case& c : cases) {
    const QByteArray document = QByteArray("<Zones>") + c.zone + "</Zones>";
    EXPECT_EQ(errorText([&] { readZones(document); }).toStdString(), c.error) << c.zone;
  }
}

TEST(XmlTransform, RefusesFilesThatDoNotDescribeAReadableDataset) {
  const QByteArray zones(kZones);
  // Works on a copy, so each case differs from kZones by one edit. All occurrences are replaced:
  // "METADATA>" matches the opening and the closing tag, which keeps the skeleton well formed. A
  // pattern that no longer occurs in kZones would leave the text valid, and its case would then
  // fail with "(no error)".
  auto replaced = [&](const QByteArray& from, const QByteArray& to) {
    return QByteArray(zones).replace(from, to);
  };
  // Both members own their text, since the cases are built from temporaries and one message is put
  // together at run time.
  struct Case {
    QByteArray text;
    std::string error;
  } cases[] = {
      {"<Transform/>",
       "Invalid transformation file \"t\": the root element is not \"XmlTransformation\""},
      {DeviceStatusToXMLTransformDocument().toLatin1(),
       "Invalid transformation file \"t\": it does not read a document into a dataset"},
      {replaced("METADATA>", "META>"),
       "Invalid transformation file \"t\": its skeleton holds no data-packet description"},
      {replaced("dest=\"@Kind\"", "dest=\"@Sort\""),
       "Invalid transformation file \"t\": the skeleton has no field \"Sort\""},
      {replaced("dest=\"Event\\ROWEvent\"", "dest=\"Name\\ROWName\""),
       "Invalid transformation file \"t\": the skeleton has no nested field \"Name\""},
      {replaced("from=\"\\Zones\\Zone\"", "from=\"Zones\\Zone\""),
       "Invalid transformation file \"t\": the path \"Zones\\Zone\" does not begin with \"\\\""},
      {replaced("fieldtype=\"i2\"", "fieldtype=\"r8\""),
       "Invalid transformation file \"t\": the field type \"r8\" is not supported"},
      {replaced("attrname=\"Kind\"", "attrname=\"name\""),
       "Invalid transformation file \"t\": the field \"name\" is declared twice"},
      {replaced("from=\"\\Zones\\Zone\"", "from=\"" + QByteArray("\\Z").repeated(33) + "\""),
       "Invalid transformation file \"t\": the path \"" +
           QByteArray("\\Z").repeated(33).toStdString() + "\" is too long"},
      {replaced("<FIELD attrname=\"Unfilled\" fieldtype=\"string\" WIDTH=\"5\"/>",
                QByteArray("<FIELD attrname=\"N\" fieldtype=\"nested\"><FIELDS>").repeated(17) +
                    QByteArray("</FIELDS></FIELD>").repeated(17)),
       "Invalid transformation file \"t\": its fields nest too deeply"},
  };
  for (const Case& c : cases) {
    // Parsing alone must refuse the text, before there is any document to read.
    EXPECT_EQ(errorText([&] { XmlTransform::parse(c.text, "t"); }).toStdString(), c.error)
        << c.text.left(80).data();
  }
  // For a file that cannot be opened, only the mention of its path is checked, not the whole
  // message.
  EXPECT_TRUE(errorText([] {
                XmlTransform::load("/nonexistent/Zones.xtr");
              }).contains("/nonexistent/Zones.xtr"));
}

// A set of numbers and texts to move about in.
Dataset sample() {
  // The values are chosen for the tests below: "a" occurs twice, the third zone has no Name and so
  // a null, and the numbers sort differently as texts, where "10" would come before "2".
  Dataset set = readZones(R"(<Zones>
<Zone Name="b" Number="10"/><Zone Name="a" Number="9"/><Zone Number="2"/><Zone Name="a" Number="-3"/>
</Zones>)");
  return set;
}

// Follows the set's current order and filter, and leaves the cursor past the end. A null is shown
// as the word "null".
QStringList column(Dataset& set, const QString& field) {
  QStringList values;
  for (set.first(); !set.eof(); set.next())
    values << (set.isNull(field) ? "null" : set.text(field));
  return values;
}

TEST(Dataset, CursorStopsAtBothEnds) {
  Dataset set = sample();
  EXPECT_FALSE(set.bof() || set.eof());
  EXPECT_EQ(set.recNo(), 0);
  // Standing on the first record is not yet bof; only the attempt to go before it sets the flag,
  // and the record stays current.
  set.prior();
  EXPECT_TRUE(set.bof());
  EXPECT_EQ(set.text("Number"), "10");
  set.last();
  // Likewise, eof is set by stepping past the last record, while recNo stays at 3, the last of
  // four counted from 0.
  set.next();
  EXPECT_TRUE(set.eof());
  EXPECT_EQ(set.recNo(), 3);
  set.setRecNo(1);
  EXPECT_EQ(set.text("Number"), "9");
  EXPECT_EQ(errorText([&] { set.setRecNo(4); }), "Record 4 out of range");

  // An empty set is at both ends at once and has no record number, so reading a field fails before
  // any value is sought.
  Dataset empty = readZones("<Zones/>");
  EXPECT_TRUE(empty.bof() && empty.eof());
  EXPECT_EQ(empty.recNo(), -1);
  EXPECT_EQ(errorText([&] { empty.text("Name"); }),
            "Cannot perform this operation on an empty dataset");
  EXPECT_EQ(errorText([&] { set.text("Missing"); }), "Field 'Missing' not found");
}

TEST(Dataset, SortsFiltersAndGoesBackToDocumentOrder) {
  Dataset set = sample();
  set.sortBy({"Number"});
  EXPECT_EQ(column(set, "Number"), QStringList({"-3", "2", "9", "10"}));  // by value
  // Descending applies to both keys: "b" with 10, then the two "a" records with 9 and -3, then the
  // null name with 2.
  set.sortBy({"Name", "Number"}, true);
  EXPECT_EQ(column(set, "Number"), QStringList({"10", "9", "-3", "2"}));  // null last backwards
  // The filter keeps the sort order, so 9 still comes before -3.
  set.setFilter([](const Record& r) { return r.text("Name") == "a"; });
  EXPECT_EQ(column(set, "Number"), QStringList({"9", "-3"}));
  // An empty function removes the filter, and an empty field list brings back document order.
  set.setFilter({});
  set.sortBy({});
  EXPECT_EQ(column(set, "Name"), QStringList({"b", "a", "null", "a"}));
  EXPECT_EQ(errorText([&] { set.sortBy({"Nothing"}); }), "Field 'Nothing' not found");
}

TEST(Dataset, FindsByKeyAndLocatesByText) {
  Dataset set = sample();
  EXPECT_FALSE(set.findKey(9));  // no key yet
  // Choosing a key field also sorts the set by it, as the next check shows.
  set.setKeyField("Number");
  EXPECT_EQ(column(set, "Number"), QStringList({"-3", "2", "9", "10"}));
  for (int key : {10, -3, 2, 9}) {
    ASSERT_TRUE(set.findKey(key)) << key;
    EXPECT_EQ(set.number("Number"), key);
  }
  // Puts the cursor at a known place, so that the two failed searches can be seen not to move it.
  set.setRecNo(1);
  EXPECT_FALSE(set.findKey(11));
  EXPECT_FALSE(set.findKey("x"));
  EXPECT_EQ(set.recNo(), 1);  // a failed search leaves the cursor

  set.setKeyField("Name");  // a text key searches texts
  ASSERT_TRUE(set.findKey("b"));
  EXPECT_EQ(set.number("Number"), 10);
  // Event holds a nested set, which has no value to order or search by.
  EXPECT_EQ(errorText([&] { set.setKeyField("Event"); }), "Field 'Event' cannot be a key");

  // In document order the first "a" is the second zone, with 9, and not the last one, with -3.
  set.sortBy({});
  ASSERT_TRUE(set.locate("Name", "a"));
  EXPECT_EQ(set.number("Number"), 9);    // the first in the current order
  EXPECT_FALSE(set.locate("Name", ""));  // a null is no empty text
}

}  // namespace
