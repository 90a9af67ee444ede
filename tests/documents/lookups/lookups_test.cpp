// The built-in lookup tables and the internal-points table: their rows, keys and the rules
// that tie a status bit to its row.
#include "documents/lookups/lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/internalpoints/internalpoints.h"
#include "documents/vexotestfiles.h"
#include "documents/xml/xmldocument.h"

using namespace internalpointsdoc;

namespace {

// What one built-in table must look like; the test walks a list of these and applies the same
// checks to each.
struct Table {
  std::function<QString()> text;
  // Also gives the row name, which is this text with "Item" added.
  const char* root;
  QStringList attributes;  // of every row, in order
  int rows;
  // The attribute whose integer value identifies a row.
  const char* key;
  int firstKey;  // keys run from here without a gap
};

const QStringList kBits{"BitPosition", "Type", "Description"};
const QStringList kTroubles{"BitPosition", "Name", "Description"};
const QStringList kLoopStatus{"ID", "StatusType", "Byte", "Bit", "Loop", "Description"};

const Table kTables[] = {
    {DefaultDeviceStateBitsLookupDocument, "DeviceStateBits_Lookup", kBits, 32, "BitPosition", 0},
    {DefaultDeviceStateBits4LoopLookupDocument, "DeviceStateBits_Lookup", kBits, 32, "BitPosition",
     0},
    {DefaultInternalSensorTroubleBitsLookupDocument, "InternalSensorTroubleBits_Lookup", kTroubles,
     32, "BitPosition", 0},
    {DefaultInternalModuleTroubleBitsLookupDocument, "InternalModuleTroubleBits_Lookup", kTroubles,
     32, "BitPosition", 0},
    {DefaultLoopStatusLookupDocument, "LoopStatus_Lookup", kLoopStatus, 64, "ID", 1},
    {DefaultLoopStatus4LoopLookupDocument, "LoopStatus_Lookup", kLoopStatus, 168, "ID", 1},
    {DefaultMappingErrorsLookupDocument,
     "MappingError_Lookup",
     {"Value", "MapError", "Description", "Data1", "Data2", "Sol"},
     24,
     "Value",
     0},
    {DefaultMessageCountersLookupDocument,
     "MessageCounters_lookup",
     {"Value", "DisplayMsg", "Msg"},
     76,
     "Value",
     0},
    {DefaultSystemStatusLookupDocument,
     "SystemStatus_Lookup",
     {"ID", "Byte", "Bit", "Description"},
     24,
     "ID",
     1},
};

// Keeps the stored order, so comparing the result with an expected list checks the order as well
// as the names.
QStringList attributeNames(pugi::xml_node node) {
  QStringList names;
  for (pugi::xml_attribute a : node.attributes()) names << QString::fromUtf8(a.name());
  return names;
}

// The rows of a table by key, with the document that holds them.
struct Rows {
  // Must be kept beside the map: pugixml nodes are handles into the document's memory and dangle
  // once the document is gone.
  XmlDocumentPtr document;
  std::map<int, pugi::xml_node> byKey;
  // map::at throws for an unknown key, so a missing row stops the test instead of passing on an
  // empty node.
  pugi::xml_node at(int key) const { return byKey.at(key); }
};

Rows rowsByKey(const QString& text, const char* key) {
  Rows rows{XmlDocument::parse(text.toLatin1()), {}};
  // A row without the key attribute would be filed under 0, and of two rows with the same key the
  // later one would stay. The test of rows and keys rules out duplicates and gaps for the built-in
  // tables.
  for (pugi::xml_node row : rows.document->dom().document_element().children())
    rows.byKey[row.attribute(key).as_int()] = row;
  return rows;
}

// A missing attribute reads as an empty text, the same as one stored empty.
QString value(pugi::xml_node row, const char* attribute) {
  return QString::fromUtf8(row.attribute(attribute).value());
}

}  // namespace

TEST(Lookups, EveryTableHasItsRowsAndKeys) {
  int total = 0;
  for (const Table& t : kTables) {
    const QString text = t.text();
    EXPECT_TRUE(text.startsWith(QStringLiteral(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)")));
    const auto document = XmlDocument::parse(text.toLatin1());
    const pugi::xml_node root = document->dom().document_element();
    EXPECT_STREQ(root.name(), t.root);
    // For example, DeviceStateBits_Lookup holds rows named DeviceStateBits_LookupItem.
    const std::string item = std::string(t.root) + "Item";
    std::set<int> keys;
    int rows = 0;
    for (pugi::xml_node row : root.children()) {
      ++rows;
      EXPECT_EQ(row.name(), item);
      // Rows carry their data in attributes alone, without text or child elements.
      EXPECT_FALSE(row.first_child()) << t.root;
      // A copy for each row, because one row drops a name from the list and the next must start
      // from the full list again.
      QStringList expected = t.attributes;
      if (QLatin1String(t.root) == "MappingError_Lookup" && value(row, "Value") == "19")
        expected.removeAll("Data1");  // the one row that carries no first datum
      EXPECT_EQ(attributeNames(row), expected) << t.root << " row " << rows;
      keys.insert(row.attribute(t.key).as_int());
    }
    EXPECT_EQ(rows, t.rows) << t.root;
    // The set drops duplicates, so these three checks together prove an unbroken run of keys. With
    // 168 rows from key 1 there must be 168 different keys, the smallest 1 and the largest 168,
    // which leaves no room for a gap.
    EXPECT_EQ(int(keys.size()), t.rows) << t.root;
    EXPECT_EQ(*keys.begin(), t.firstKey) << t.root;
    EXPECT_EQ(*keys.rbegin(), t.firstKey + t.rows - 1) << t.root;
    total += rows;
  }
  // Four tables of 32 rows, then 64, 168, 24, 76 and 24, make 484.
  EXPECT_EQ(total, 484);
}

TEST(Lookups, StatusBitIds) {
  // IDs count from 1, byte by byte, with bit 7 first in each byte: id = byte * 8 + (7 - bit) + 1.
  // Byte 1 bit 0 gives 8 + 7 + 1 = 16, and byte 20 bit 0 gives 160 + 7 + 1 = 168. The two reverse
  // functions are checked on the same cases.
  struct Case {
    int byte, bit, id;
  } cases[] = {{0, 7, 1}, {0, 0, 8}, {1, 7, 9}, {1, 0, 16}, {7, 0, 64}, {20, 0, 168}};
  for (const Case& c : cases) {
    EXPECT_EQ(LoopStatusBitId(c.byte, c.bit), c.id);
    EXPECT_EQ(LoopStatusBitByte(c.id), c.byte);
    EXPECT_EQ(LoopStatusBitBit(c.id), c.bit);
  }
  // Every stored Byte and Bit agrees with its ID.
  for (const auto& text :
       {DefaultLoopStatusLookupDocument(), DefaultLoopStatus4LoopLookupDocument(),
        DefaultSystemStatusLookupDocument()}) {
    const auto document = XmlDocument::parse(text.toLatin1());
    // The system status table follows the same numbering as the loop status tables, so its 24 rows
    // are checked with the same function.
    for (pugi::xml_node row : document->dom().document_element().children())
      EXPECT_EQ(LoopStatusBitId(row.attribute("Byte").as_int(), row.attribute("Bit").as_int()),
                row.attribute("ID").as_int());
  }
}

TEST(Lookups, FourLoopTablesFromDatabaseVersion18) {
  // The four-loop tables apply from 18 upwards. The whole text must be a number: "18a" does not
  // count as 18, and empty, non-numeric or negative texts fall back to the other tables.
  struct Case {
    const char* version;
    bool fourLoop;
  } cases[] = {{"17", false},  {"18", true},   {"25", true}, {"", false},
               {"abc", false}, {"18a", false}, {"0", false}, {"-18", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(UsesFourLoopLookups(c.version), c.fourLoop) << c.version;
    // Both lookup names must follow the same decision, or the status bits and the device bits
    // would be read from tables of different variants.
    EXPECT_EQ(LoopStatusLookupName(c.version),
              c.fourLoop ? "LoopStatus_4Loop_Lookup" : "LoopStatus_Lookup");
    EXPECT_EQ(DeviceStateBitsLookupName(c.version),
              c.fourLoop ? "DeviceStateBits_4Loop_Lookup" : "DeviceStateBits_Lookup");
  }
  // The two device-state variants disagree from bit 4 on, so the choice must come first.
  const Rows two = rowsByKey(DefaultDeviceStateBitsLookupDocument(), "BitPosition");
  // Both tables have the same root name and the same keys 0 to 31, so a lookup in the wrong one
  // still finds a row. For bit 4 it would give "Dirty Alert" of type Trouble where "Active3" of
  // type Fault is meant.
  const Rows four = rowsByKey(DefaultDeviceStateBits4LoopLookupDocument(), "BitPosition");
  EXPECT_EQ(value(two.at(4), "Description"), "Dirty Alert");
  EXPECT_EQ(value(two.at(4), "Type"), "Trouble");
  EXPECT_EQ(value(four.at(4), "Description"), "Active3");
  EXPECT_EQ(value(four.at(4), "Type"), "Fault");
}

TEST(Lookups, RowsThatStandOut) {
  const Rows loops = rowsByKey(DefaultLoopStatusLookupDocument(), "ID");
  const Rows loops4 = rowsByKey(DefaultLoopStatus4LoopLookupDocument(), "ID");
  // Picks rows by ID, which stands for a byte and a bit: 17 is byte 2 bit 7, and 20 is byte 2 bit
  // 4. The texts are compared exactly, including the different spellings "undef" and "Undef" and
  // the loop values "0" and "-1".
  struct Case {
    // Refers to the tables declared above, which have to outlive the cases.
    const Rows& table;
    int id;
    const char* loop;
    const char* type;
    const char* description;
  } cases[] = {
      {loops, 1, "0", "undef", "Undefined"},
      {loops, 3, "2", "Fault", "Lim Fault"},
      {loops, 24, "1", "Normal", "Aux Reset"},
      {loops, 61, "2", "Normal", "Loop 2 Available"},
      {loops, 63, "-1", "Undef", "Undefined"},
      {loops, 64, "-1", "Undef", "Undefined"},
      {loops4, 17, "1", "Fault", "Lim Fault"},
      {loops4, 20, "4", "Fault", "Lim Fault"},
      {loops4, 136, "4", "Fault", "Lim Fault"},
      {loops4, 138, "0", "Fault",
       "Loops (1,2,3,4) has a device ground fault or a System Ground Fault"},
      {loops4, 152, "0", "Fault", "System Ground Fault"},
      {loops4, 168, "4", "Fault", "Spare"},
  };
  for (const Case& c : cases) {
    const pugi::xml_node row = c.table.at(c.id);
    EXPECT_EQ(value(row, "Loop"), c.loop) << c.id;
    EXPECT_EQ(value(row, "StatusType"), c.type) << c.id;
    EXPECT_EQ(value(row, "Description"), c.description) << c.id;
  }

  // The internal-trouble tables are stored byte by byte, most significant bit first.
  const Rows sensor = rowsByKey(DefaultInternalSensorTroubleBitsLookupDocument(), "BitPosition");
  // Reads the order from the document itself, because the map in Rows is sorted by key and would
  // hide it. Within each group of eight the positions fall: the ninth row starts the second byte
  // at 15, and the last row is the lowest bit of the fourth byte, 24.
  QStringList order;
  for (pugi::xml_node row : sensor.document->dom().document_element().children())
    order << value(row, "BitPosition");
  EXPECT_EQ(order.mid(0, 9).join(u','), "7,6,5,4,3,2,1,0,15");
  EXPECT_EQ(order.last(), "24");
  EXPECT_EQ(value(sensor.at(5), "Description"),
            "Max. quiescent value threshold Optical sensor exceed  - dirtied.");

  const Rows system = rowsByKey(DefaultSystemStatusLookupDocument(), "ID");
  // The tab inside this text and the three spaces in the one for ID 7 belong to the stored
  // description and must survive parsing.
  EXPECT_EQ(value(system.at(3), "Description"), "charger trouble 'charger\ttroub'");
  EXPECT_EQ(value(system.at(7), "Description"), "aux power overcurrent 'AUX   Power troub'");
  const Rows counters = rowsByKey(DefaultMessageCountersLookupDocument(), "Value");
  EXPECT_EQ(value(counters.at(0), "Msg"), "Query new Status Command");
  EXPECT_EQ(value(counters.at(34), "Msg"), "Not Used");
  // 75 is the last key of this table.
  EXPECT_EQ(value(counters.at(75), "Msg"), "LIM Query Signal Status");
  const Rows errors = rowsByKey(DefaultMappingErrorsLookupDocument(), "Value");
  // Row 19 is the one without Data1; its Data2 is still there and is found by name, not by
  // position.
  EXPECT_EQ(value(errors.at(19), "Data2"), "Offset into the chain that we are adding the device");
  EXPECT_EQ(value(errors.at(23), "MapError"), "MAP CFG CHAIN TBL ERROR");
  EXPECT_EQ(value(errors.at(5), "Sol"), "TODO");
}

TEST(InternalPoints, DefaultTable) {
  TempHome home;
  const TXMLInternalPointsType points = LoadInternalPoints(
      writeFile(home, "InternatlPoints.XML", DefaultInternalPointsDocument().toLatin1()));
  // Stops here on a wrong count, since the positions read below go up to 111.
  ASSERT_EQ(points.Count(), 112);
  QList<int> categories;
  for (int i = 0; i < points.Count(); ++i) {
    const TXMLInternalPointType point = points.Get_InternalPoint(i);
    // The panel number equals the position in the table, starting at 0.
    EXPECT_EQ(point.Get_PANEL_ID(), i);
    // The thousands of CU_ID form the category: 1001 belongs to 1, and 12001 would belong to 12.
    const int category = point.Get_CU_ID() / 1000;
    // A change of category must start again at 001; otherwise the ID is one more than that of the
    // row before. A category that came back later would be listed twice and fail the comparison
    // after the loop.
    if (categories.isEmpty() || categories.last() != category) {
      categories << category;
      EXPECT_EQ(point.Get_CU_ID() % 1000, 1) << i;
    } else {
      EXPECT_EQ(point.Get_CU_ID(), points.Get_InternalPoint(i - 1).Get_CU_ID() + 1) << i;
    }
  }
  // The categories are not in ascending order: 12 and 13 follow 2, and 14 stands between 6 and 7.
  // Sorting the rows by CU_ID would therefore break the link between position and panel number.
  EXPECT_EQ(categories, (QList<int>{1, 2, 12, 13, 3, 4, 5, 6, 14, 7, 8, 9}));
  EXPECT_EQ(points.Get_InternalPoint(0).Get_CU_ID(), 1001);
  EXPECT_EQ(points.Get_InternalPoint(111).Get_CU_ID(), 9008);
  // Checks the raw text, with its line breaks and indentation. Category 1 fills the positions 0 to
  // 9, so 2001 has panel number 10 and 2003 has 12.
  EXPECT_TRUE(DefaultInternalPointsDocument().contains(
      "\r\n  <InternalPoint>\r\n     <CU_ID>2003</CU_ID>\r\n     <PANEL_ID>12</PANEL_ID>\r\n"));
}

TEST(InternalPoints, RowsAreRebuiltAndSaved) {
  TempHome home;
  const QString name =
      writeFile(home, "InternatlPoints.XML", DefaultInternalPointsDocument().toLatin1());

  const TXMLInternalPointsType points = LoadInternalPoints(name);
  // Empties the loaded table, so the saved file must hold the new row and none of the 112
  // defaults.
  points.Clear();
  const TXMLInternalPointType point = points.Add();
  // The children are stored in the order they are set, CU_ID before PANEL_ID, as the bytes below
  // expect.
  point.Set_CU_ID(3001);
  point.Set_PANEL_ID(41);
  // The edits live in memory until this call; the loads that follow read the file.
  points.OwnerDocument().saveToFile();
  EXPECT_TRUE(XmlDocument::load(name)->toBytes().contains(
      "<InternalPoints><InternalPoint><CU_ID>3001</CU_ID><PANEL_ID>41</PANEL_ID></InternalPoint>"
      "</InternalPoints>"));

  const TXMLInternalPointsType reread = LoadInternalPoints(name);
  ASSERT_EQ(reread.Count(), 1);
  EXPECT_EQ(reread.Get_InternalPoint(0).Get_CU_ID(), 3001);
  EXPECT_EQ(reread.Get_InternalPoint(0).Get_PANEL_ID(), 41);

  // A row without its panel number fails when read.
  reread.Add().Set_CU_ID(3002);
  // The row at position 1 was just added with a CU_ID alone. The check asks that some error is
  // raised and leaves its wording open.
  EXPECT_NE(errorText([&] { reread.Get_InternalPoint(1).Get_PANEL_ID(); }), "(no error)");
}
