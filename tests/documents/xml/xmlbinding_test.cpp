#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <QFile>

#include "common/temphome.h"
#include "documents/xml/xmlelement.h"
#include "foundation/quenbyerror.h"

namespace {

class TXMLItemType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
};

class TXMLSampleType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(Label, Wide, Text)
  QUENBY_XML_ATTR(Code, Ansi, Value)
  QUENBY_XML_ATTR(Number, Int, Value)
  QUENBY_XML_ATTR(Option, Ansi, Defaulting("No"))
  QUENBY_XML_ATTR(Level, Int, Defaulting("7"))
  QUENBY_XML_ATTR(Key, Ansi, Defaulting("17") | EmptyWritesDefault)
  QUENBY_XML_ATTR(Zone, Ansi, Guarded | Zero)
  QUENBY_XML_ATTR(Date, Ansi, Text | DecimalPoint)
  QUENBY_XML_ATTR(Mask, Ansi, Text | EvenLength)
  QUENBY_XML_ATTR(CU_ID, Int, ChildText)
  QUENBY_XML_ITEMS(Item, TXMLItemType)
};

// A list whose entries hold lists of their own, like devices with their event lists.
class TXMLEntryType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Item, TXMLItemType)
};

class TXMLListType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Entry, TXMLEntryType)
};

// Names of the items in order, joined by ",".
QString itemNames(const TXMLSampleType& root) {
  QStringList names;
  for (int i = 0; i < root.Count(); ++i) names << root.Get_Item(i).Get_Name();
  return names.join(',');
}

// A root with hundreds of attributes, the middle one given again last when `twice`, and two
// items sharing their names with each other.
const char* hundredsOfAttributes(bool twice) {
  static const std::array<std::string, 2> texts = [] {
    std::string distinct = "<Sample";
    for (int i = 0; i < 300; ++i) distinct += " A" + std::to_string(i) + "=\"\"";
    return std::array<std::string, 2>{
        distinct + R"(><Item Name="a"/><Item Name="b"/></Sample>)",
        distinct + R"( A150=""><Item Name="a"/></Sample>)"};
  }();
  return texts[twice].c_str();
}

struct Case {
  const char* what;
  const char* xml;                                   // the file as stored
  std::function<QString(const TXMLSampleType&)> act;  // what the caller does; its result
  const char* result;                                // the result, or "error: " and the text
  const char* after;                                 // the document saved afterwards
};

const Case kCases[] = {
    {"root without attributes: text reads are empty and add the attribute", "<Sample/>",
     [](auto& r) {
       const QString name = r.Get_Name();
       return name + "|" + r.Get_Label();
     }, "|",
     R"(<Sample Name="" Label=""/>)"},
    {"root of another tag", "<Other/>", [](auto&) { return QString(); },
     "error: The file holds a \"Other\" document, not the \"Sample\" document expected here",
     nullptr},
    {"not well-formed", "<Sample>\n  <Item></Sample>", [](auto&) { return QString(); },
     "error: Start-end tags mismatch (line 2, position 11)", nullptr},
    {"no root element", "<?xml version=\"1.0\"?>", [](auto&) { return QString(); },
     "error: No document element found (line 1, position 22)", nullptr},
    {"an attribute given twice", "<Sample>\n<Item Name=\"a\" Name=\"b\"/></Sample>",
     [](auto&) { return QString(); }, "error: Duplicate attribute \"Name\" (line 2, position 2)",
     nullptr},
    {"an attribute given twice among many",
     "<Sample A1=\"\" A2=\"\" A3=\"\" A4=\"\" A5=\"\" A6=\"\" A7=\"\" A8=\"\" A9=\"\" "
     "B1=\"\" B2=\"\" B3=\"\" B4=\"\" B5=\"\" B6=\"\" B7=\"\" B8=\"\" B9=\"\" A5=\"\"/>",
     [](auto&) { return QString(); }, "error: Duplicate attribute \"A5\" (line 1, position 2)",
     nullptr},
    // Long names alike at both ends, differing only in the middle, none of them twice
    // until the last.
    {"long names alike at both ends, the last given twice",
     "<Sample ZoneLinkAxxDelayRun=\"\" ZoneLinkBxxDelayRun=\"\" ZoneLinkCxxDelayRun=\"\" "
     "ZoneLinkDxxDelayRun=\"\" ZoneLinkExxDelayRun=\"\">\n"
     "<Item ZoneLinkAxxDelayRun=\"\" ZoneLinkBxxDelayRun=\"\" ZoneLinkBxxDelayRun=\"\"/>"
     "</Sample>",
     [](auto&) { return QString(); },
     "error: Duplicate attribute \"ZoneLinkBxxDelayRun\" (line 2, position 2)", nullptr},
    // Names alike but for one character, in the middle: none of them is given twice until
    // the last.
    {"names alike but for one character",
     "<Sample Zone1Delay=\"\" Zone2Delay=\"\" Zone3Delay=\"\" Zone4Delay=\"\">\n"
     "<Item Zone1Delay=\"\" Zone2Delay=\"\" Zone3Delay=\"\" Zone1Delay=\"\"/></Sample>",
     [](auto&) { return QString(); },
     "error: Duplicate attribute \"Zone1Delay\" (line 2, position 2)", nullptr},
    {"hundreds of attributes, none twice", hundredsOfAttributes(false),
     [](auto&) { return QString(); }, "", hundredsOfAttributes(false)},
    {"an attribute given twice among hundreds", hundredsOfAttributes(true),
     [](auto&) { return QString(); }, "error: Duplicate attribute \"A150\" (line 1, position 2)",
     nullptr},
    // Elements alike in their names are compared with those checked before them: a name
    // given twice is found however far the element follows the names of another.
    {"an element with the names of the one before it and one of them again",
     "<Sample><Item A=\"\" B=\"\" C=\"\"/><Item A=\"\" B=\"\" C=\"\" A=\"\"/></Sample>",
     [](auto&) { return QString(); }, "error: Duplicate attribute \"A\" (line 1, position 32)",
     nullptr},
    {"an element with a name of the one before it given twice in place of another",
     "<Sample><Item A=\"\" B=\"\" C=\"\"/><Item A=\"\" B=\"\" B=\"\"/></Sample>",
     [](auto&) { return QString(); }, "error: Duplicate attribute \"B\" (line 1, position 32)",
     nullptr},
    {"elements of five kinds taking turns, the last of the first kind given a name twice",
     "<Sample><Item A=\"\" B=\"\"/><Item C=\"\" D=\"\"/><Item E=\"\" F=\"\"/>"
     "<Item G=\"\" H=\"\"/><Item J=\"\" K=\"\"/><Item A=\"\" B=\"\"/><Item C=\"\" D=\"\"/>"
     "<Item A=\"\" B=\"\" B=\"\"/></Sample>",
     [](auto&) { return QString(); }, "error: Duplicate attribute \"B\" (line 1, position 129)",
     nullptr},
    {"a name given twice that begins with the names of the element before",
     "<Sample><Item A=\"\" Ab=\"\"/><Item Abc=\"\" Abc=\"\"/></Sample>",
     [](auto&) { return QString(); }, "error: Duplicate attribute \"Abc\" (line 1, position 28)",
     nullptr},
    {"a long name given twice where the element before held a longer one that begins alike",
     "<Sample><Item ZoneLinkAxxDelayRunLong=\"\" ZoneLinkAxxDelayRunLonger=\"\"/>"
     "<Item ZoneLinkAxxDelayRunLong=\"\" ZoneLinkAxxDelayRunLong=\"\"/></Sample>",
     [](auto&) { return QString(); },
     "error: Duplicate attribute \"ZoneLinkAxxDelayRunLong\" (line 1, position 73)", nullptr},
    {"elements holding the first names of the one before them, and then more",
     "<Sample><Item A=\"\" B=\"\" C=\"\"/><Item A=\"\" B=\"\"/><Item A=\"\"/><Item/>"
     "<Item A=\"\" B=\"\" C=\"\" D=\"\"/></Sample>",
     [](auto&) { return QString(); }, "",
     "<Sample><Item A=\"\" B=\"\" C=\"\"/><Item A=\"\" B=\"\"/><Item A=\"\"/><Item/>"
     "<Item A=\"\" B=\"\" C=\"\" D=\"\"/></Sample>"},
    {"line breaks inside tags before an attribute given twice",
     "<Sample\nLabel=\"x\">\n<Item\nName=\"a\"\nName=\"b\"/></Sample>",
     [](auto&) { return QString(); }, "error: Duplicate attribute \"Name\" (line 3, position 2)",
     nullptr},
    {"a comment holding a double hyphen, which would be saved as another text",
     "<Sample><!-- a -- b --></Sample>", [](auto&) { return QString(); },
     "error: A comment must not hold \"--\" nor end in \"-\" (line 1, position 13)", nullptr},
    {"a comment ending in a hyphen", "<!--a--->\n<Sample/>", [](auto&) { return QString(); },
     "error: A comment must not hold \"--\" nor end in \"-\" (line 1, position 5)", nullptr},
    {"a second top-level element", "<Sample/><Sample/>", [](auto&) { return QString(); },
     "error: Only one top level element is allowed (line 1, position 11)", nullptr},
    {"a declaration that does not open the text",
     "\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Sample/>", [](auto&) { return QString(); },
     "error: XML declaration allowed only at the start of the document (line 2, position 3)",
     nullptr},
    {"a declaration closed as an element, a \"?>\" further on that would be saved as \"/>\"",
     "<?xml /><Sample Name=\"a?>b\"/>", [](auto&) { return QString(); },
     "error: Error parsing document declaration/processing instruction (line 1, position 7)",
     nullptr},
    {"a byte that is not UTF-8 where no encoding is declared", "<Sample Name=\"caf\xE9\"/>",
     [](auto&) { return QString(); }, "error: Invalid UTF-8 byte sequence (line 1, position 18)",
     nullptr},
    {"value read of an empty integer fails and keeps the attribute", R"(<Sample Number=""/>)",
     [](auto& r) { return QString::number(r.Get_Number()); },
     "error: Could not convert variant of type (Null) into type (Integer)",
     R"(<Sample Number=""/>)"},
    {"value read of a missing integer fails and adds the attribute", "<Sample/>",
     [](auto& r) { return QString::number(r.Get_Number()); },
     "error: Could not convert variant of type (Null) into type (Integer)",
     R"(<Sample Number=""/>)"},
    {"value read of an integer that is no number fails", R"(<Sample Number="12a"/>)",
     [](auto& r) { return QString::number(r.Get_Number()); },
     "error: Could not convert variant of type (String) into type (Integer)",
     R"(<Sample Number="12a"/>)"},
    {"value read of decimal digits", R"(<Sample Number="-42"/>)",
     [](auto& r) { return QString::number(r.Get_Number()); }, "-42",
     R"(<Sample Number="-42"/>)"},
    {"value read of a missing text fails", "<Sample/>", [](auto& r) { return r.Get_Code(); },
     "error: Could not convert variant of type (Null) into type (String)",
     R"(<Sample Code=""/>)"},
    {"defaulting read writes its default", "<Sample/>",
     [](auto& r) {
       const QString option = r.Get_Option();
       return option + "|" + QString::number(r.Get_Level());
     }, "No|7",
     R"(<Sample Option="No" Level="7"/>)"},
    {"defaulting read of a stored value writes nothing", R"(<Sample Option="Yes" Level="3"/>)",
     [](auto& r) {
       const QString option = r.Get_Option();
       return option + "|" + QString::number(r.Get_Level());
     }, "Yes|3",
     R"(<Sample Option="Yes" Level="3"/>)"},
    {"defaulting read of an integer that is no number", R"(<Sample Level="x"/>)",
     [](auto& r) { return QString::number(r.Get_Level()); }, "7", R"(<Sample Level="7"/>)"},
    {"an empty text is written as the default only where the declaration says so",
     R"(<Sample Option="Yes" Key="5"/>)",
     [](auto& r) {
       r.Set_Option("");
       r.Set_Key("");
       const QString emptied = r.Get_Key();
       r.Set_Key(" ");
       return emptied + "|" + r.Get_Key() + "|" + r.Get_Option();
     }, "17| |No", R"(<Sample Option="No" Key=" "/>)"},
    {"guarded read with zero fix of a missing value: \"0\" read, nothing written", "<Sample/>",
     [](auto& r) { return r.Get_Zone(); }, "0", R"(<Sample Zone=""/>)"},
    {"guarded read of a value", R"(<Sample Zone="12"/>)", [](auto& r) { return r.Get_Zone(); },
     "12", R"(<Sample Zone="12"/>)"},
    {"decimal-point fix reads a point and leaves the comma stored",
     R"(<Sample Date="36526,5"/>)", [](auto& r) { return r.Get_Date(); }, "36526.5",
     R"(<Sample Date="36526,5"/>)"},
    {"even-length fix of three characters", R"(<Sample Mask="ABC"/>)",
     [](auto& r) { return r.Get_Mask(); }, "0ABC", R"(<Sample Mask="ABC"/>)"},
    {"even-length fix of four characters", R"(<Sample Mask="ABCD"/>)",
     [](auto& r) { return r.Get_Mask(); }, "ABCD", R"(<Sample Mask="ABCD"/>)"},
    {"child-text read", "<Sample><CU_ID>5</CU_ID></Sample>",
     [](auto& r) { return QString::number(r.Get_CU_ID()); }, "5",
     "<Sample><CU_ID>5</CU_ID></Sample>"},
    {"child-text read of a missing child fails and adds it", "<Sample/>",
     [](auto& r) { return QString::number(r.Get_CU_ID()); },
     "error: Could not convert variant of type (Null) into type (Integer)",
     "<Sample><CU_ID/></Sample>"},
    {"child-text write into a child holding an element fails", "<Sample><CU_ID><x/></CU_ID></Sample>",
     [](auto& r) { r.Set_CU_ID(3); return QString(); },
     "error: Element does not contain a single text node", "<Sample><CU_ID><x/></CU_ID></Sample>"},
    {"child-text write creates the child", "<Sample/>",
     [](auto& r) { r.Set_CU_ID(12); return QString::number(r.Get_CU_ID()); }, "12",
     "<Sample><CU_ID>12</CU_ID></Sample>"},
    {"Add on an empty collection", "<Sample/>",
     [](auto& r) { r.Add().Set_Name("a"); return QString::number(r.Count()); }, "1",
     R"(<Sample><Item Name="a"/></Sample>)"},
    {"Insert at 0 of two puts the new item first", R"(<Sample><Item Name="a"/><Item Name="b"/></Sample>)",
     [](auto& r) { r.Insert(0).Set_Name("n"); return itemNames(r); }, "n,a,b",
     R"(<Sample><Item Name="n"/><Item Name="a"/><Item Name="b"/></Sample>)"},
    {"Insert at Count appends after the last item", R"(<Sample><Item Name="a"/><!--end--></Sample>)",
     [](auto& r) { r.Insert(1).Set_Name("n"); return itemNames(r); }, "a,n",
     R"(<Sample><Item Name="a"/><Item Name="n"/><!--end--></Sample>)"},
    {"Insert beyond Count fails and changes nothing", R"(<Sample><Item Name="a"/></Sample>)",
     [](auto& r) { r.Insert(2); return QString(); }, "error: List index out of bounds (2)",
     R"(<Sample><Item Name="a"/></Sample>)"},
    {"item accessor at Count fails", R"(<Sample><Item Name="a"/></Sample>)",
     [](auto& r) { return r.Get_Item(1).Get_Name(); }, "error: List index out of bounds (1)",
     R"(<Sample><Item Name="a"/></Sample>)"},
    {"item accessor at -1 fails", R"(<Sample><Item Name="a"/></Sample>)",
     [](auto& r) { return r.Get_Item(-1).Get_Name(); }, "error: List index out of bounds (-1)",
     R"(<Sample><Item Name="a"/></Sample>)"},
    {"items skip other children", R"(<Sample><CU_ID>1</CU_ID><Item Name="a"/><x/><Item Name="b"/></Sample>)",
     [](auto& r) { return r.Get_Item(1).Get_Name(); }, "b",
     R"(<Sample><CU_ID>1</CU_ID><Item Name="a"/><x/><Item Name="b"/></Sample>)"},
    {"Delete, Remove and Clear", R"(<Sample><Item Name="a"/><Item Name="b"/><Item Name="c"/></Sample>)",
     [](auto& r) {
       r.Delete(0);
       const int removed = r.Remove(r.Get_Item(1));
       const QString left = itemNames(r);
       r.Clear();
       return QString("%1 %2 %3").arg(removed).arg(left).arg(r.Count());
     },
     "1 b 0", "<Sample/>"},
    {"items read last to first and out of order", R"(<Sample><Item Name="a"/><x/><Item Name="b"/>)"
     R"(<Item Name="c"/><CU_ID>1</CU_ID><Item Name="d"/><Item Name="e"/></Sample>)",
     [](auto& r) {
       QStringList seen;
       for (const int i : {4, 3, 2, 1, 0, 2, 4, 1, 3, 0}) seen << r.Get_Item(i).Get_Name();
       return seen.join(',');
     }, "e,d,c,b,a,c,e,b,d,a", nullptr},
    {"items found again after changes through another handle of the collection",
     R"(<Sample><Item Name="a"/><Item Name="b"/><Item Name="c"/><Item Name="d"/></Sample>)",
     [](auto& r) {
       const TXMLSampleType other = r;
       QStringList seen;
       const auto look = [&](int i) {
         seen << r.Get_Item(i).Get_Name() + QString::number(r.Count());
       };
       look(3);
       other.Delete(1);  // a c d
       look(2);
       other.Insert(2).Set_Name("n");  // a c n d
       look(2);
       look(3);
       other.Remove(other.Get_Item(0));  // c n d
       look(0);
       look(2);
       other.Add().Set_Name("e");  // c n d e
       look(3);
       other.Clear();
       other.Add().Set_Name("z");
       look(0);
       other.node().append_child("Item");  // z and an item added past the bindings
       look(1);
       return seen.join(',');
     }, "d4,d3,n4,d4,c3,d3,e4,z1,2", R"(<Sample><Item Name="z"/><Item Name=""/></Sample>)"},
    {"Delete at Count fails", R"(<Sample><Item Name="a"/></Sample>)",
     [](auto& r) { r.Delete(1); return QString(); }, "error: List index out of bounds (1)",
     R"(<Sample><Item Name="a"/></Sample>)"},
};

// A sample element whose Name and Label both hold `stored`.
TXMLSampleType sampleNamedAndLabelled(const char* stored) {
  return bindRoot<TXMLSampleType>(
      XmlDocument::parse(QByteArray("<Sample Name=\"") + stored + "\" Label=\"" + stored + "\"/>"),
      "Sample");
}

TEST(XmlBinding, ReadModesFixUpsAndCollections) {
  // Each text parsed in memory, and stored in a file and opened from there: the same result,
  // a fault worded with the file's name in front.
  TempHome home;
  const QString file = home.file("Sample.xml");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write(c.xml);
    stored.close();
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(fromFile ? "opened from a file" : "parsed in memory");
      XmlDocumentPtr doc;
      QString result;
      try {
        doc = fromFile ? XmlDocument::load(file) : XmlDocument::parse(c.xml);
        result = c.act(bindRoot<TXMLSampleType>(doc, "Sample"));
      } catch (const QuenbyError& e) {
        result = "error: " + e.text();
      }
      if (fromFile && doc) {
        EXPECT_EQ(doc->fileName(), file);
      }
      EXPECT_EQ(result.replace(file + ": ", "").replace(file + " holds", "The file holds")
                    .toStdString(),
                c.result);
      if (c.after) {
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->toBytes().toStdString(), c.after);
      }
    }
  }
}

TEST(XmlBinding, TextsReadAsStored) {
  // Values of a UTF-8 file read back as the characters stored, wide text whole and 8-bit
  // text with "?" for each UTF-16 unit beyond Latin-1.
  const struct {
    const char* what;
    const char* stored;  // the attribute's bytes in the file
    const char16_t* wide;
    const char16_t* ansi;
  } cases[] = {
      {"empty", "", u"", u""},
      {"plain", "Zone 12", u"Zone 12", u"Zone 12"},
      {"the ends of Latin-1", "\xC2\x80-\xC3\xBF", u"\u0080-\u00ff", u"\u0080-\u00ff"},
      {"just beyond Latin-1", "\xC3\xA9\xC4\x80", u"\u00e9\u0100", u"\u00e9?"},
      {"three bytes", "a\xE2\x82\xAC" "b", u"a\u20acb", u"a?b"},
      {"beyond the BMP", "\xC3\xA9\xF0\x9F\x94\xA5", u"\u00e9\U0001F525", u"\u00e9??"},
      // Long runs of plain letters, broken by a character first in an eight-byte word and
      // by one last in a word.
      {"long runs and Latin-1", "Detector\xC3\xA9t\xC3\xA9 and a long tail",
       u"Detector\u00e9t\u00e9 and a long tail", u"Detector\u00e9t\u00e9 and a long tail"},
      {"long runs and beyond Latin-1", "Loop 1 detector\xC4\x80 and a tail",
       u"Loop 1 detector\u0100 and a tail", u"Loop 1 detector? and a tail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto root = sampleNamedAndLabelled(c.stored);
    EXPECT_EQ(root.Get_Label(), QString::fromUtf16(c.wide));
    EXPECT_EQ(root.Get_Name(), QString::fromUtf16(c.ansi));
    EXPECT_FALSE(root.Get_Name().isNull());
    EXPECT_FALSE(root.Get_Label().isNull());
  }
}

// A write stores exactly the text written, whether the attribute held that text already, a
// part of it or more, and whatever characters it holds; every write is noted as a change.
TEST(XmlBinding, AWriteStoresItsTextWhateverTheAttributeHeld) {
  const struct {
    const char* what;
    const char* stored;  // the attribute's bytes before
    QString written;
    const char* ansi;  // the bytes after writing the 8-bit text
    const char* wide;  // and after writing the wide text
  } cases[] = {
      {"the same", "TRUE", QStringLiteral("TRUE"), "TRUE", "TRUE"},
      {"shorter", "TRUE", QStringLiteral("TRU"), "TRU", "TRU"},
      {"longer", "TRU", QStringLiteral("TRUE"), "TRUE", "TRUE"},
      {"emptied", "7", QString(), "", ""},
      {"empty again", "", QString(), "", ""},
      {"the same Latin-1", "\xC3\xA9t\xC3\xA9", QStringLiteral(u"\u00e9t\u00e9"),
       "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"beyond Latin-1 over its 8-bit text", "a?", QStringLiteral(u"a\u0100"), "a?",
       "a\xC4\x80"},
      {"a null character ends it", "a", QString::fromUtf16(u"a\0b", 3), "a", "a"},
      {"the text up to a null character", "ab", QString::fromUtf16(u"a\0b", 3), "a", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto root = sampleNamedAndLabelled(c.stored);
    const XmlDocument& document = root.OwnerDocument();
    unsigned long long revision = document.revision();
    root.Set_Name(c.written);
    EXPECT_NE(document.revision(), revision);
    revision = document.revision();
    root.Set_Label(c.written);
    EXPECT_NE(document.revision(), revision);
    EXPECT_STREQ(root.readNode().attribute("Name").value(), c.ansi);
    EXPECT_STREQ(root.readNode().attribute("Label").value(), c.wide);
  }
}

TEST(XmlBinding, TextTypesAndLatin1Files) {
  // "é" stored as the single byte 0xE9 under an ISO-8859-1 declaration.
  const QByteArray stored = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                            "<Sample Name=\"caf\xE9\"/>";
  const XmlDocumentPtr doc = XmlDocument::parse(stored);
  const auto root = bindRoot<TXMLSampleType>(doc, "Sample");
  EXPECT_EQ(root.Get_Name(), QString::fromUtf8("caf\u00e9"));
  EXPECT_EQ(doc->toBytes(), stored);

  // Wide text keeps what Latin-1 cannot hold, as a character reference in the file;
  // 8-bit text cannot hold it at all.
  root.Set_Label(QString::fromUtf8("\u20ac\u00e9"));
  root.Set_Name(QString::fromUtf8("\u20ac\u00e9"));
  EXPECT_EQ(root.Get_Name(), QString::fromUtf8("?\u00e9"));
  const QByteArray saved = doc->toBytes();
  EXPECT_TRUE(saved.contains("Label=\"&#8364;\xE9\"")) << saved.constData();
  EXPECT_TRUE(saved.contains("Name=\"?\xE9\"")) << saved.constData();
  EXPECT_EQ(bindRoot<TXMLSampleType>(XmlDocument::parse(saved), "Sample").Get_Label(),
            QString::fromUtf8("\u20ac\u00e9"));

  // A long text of all three kinds of character, each kind at every distance from the
  // start, so that wherever the tree cuts its output into pieces a character is cut too.
  QString wide;
  QByteArray latin1;
  for (int i = 0; i < 30000; ++i) {
    const int kind = (i * 7 + i / 3) % 4;
    wide += kind == 0 ? QChar(u'a') : kind == 1 ? QChar(u'\u00e9') : kind == 2 ? QChar(u'\u20ac')
                                                                               : QChar(u'\u0101');
    latin1 += kind == 0 ? QByteArray("a") : kind == 1 ? QByteArray("\xE9")
                                          : kind == 2 ? QByteArray("&#8364;") : QByteArray("&#257;");
  }
  root.Set_Label(wide);
  const QByteArray long_ = doc->toBytes();
  EXPECT_TRUE(long_.contains("Label=\"" + latin1 + '"'));
  EXPECT_EQ(bindRoot<TXMLSampleType>(XmlDocument::parse(long_), "Sample").Get_Label(), wide);

  // Runs of plain letters of every length up to a few words, each ended by one of the other
  // kinds, so that a character beyond the plain run falls at every place within a word.
  wide.clear();
  latin1.clear();
  for (int run = 0; run < 40; ++run) {
    const int kind = run % 3;
    for (int i = 0; i < run; ++i) {
      wide += QChar(char16_t(u'a' + i % 26));
      latin1 += char('a' + i % 26);
    }
    wide += kind == 0 ? QChar(u'\u00ff') : kind == 1 ? QChar(u'\u20ac') : QChar(u'\u0080');
    latin1 += kind == 0 ? QByteArray("\xFF") : kind == 1 ? QByteArray("&#8364;")
                                               : QByteArray("\x80");
  }
  root.Set_Label(wide);
  const QByteArray runs = doc->toBytes();
  EXPECT_TRUE(runs.contains("Label=\"" + latin1 + '"')) << runs.constData();
  EXPECT_EQ(bindRoot<TXMLSampleType>(XmlDocument::parse(runs), "Sample").Get_Label(), wide);

  // A byte-order mark means UTF-8 whatever the declaration names; an encoding that is
  // neither Latin-1 nor UTF-8 is refused rather than misread.
  const auto marked = XmlDocument::parse(
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Sample Name=\"\xC3\xA9\"/>");
  EXPECT_EQ(bindRoot<TXMLSampleType>(marked, "Sample").Get_Name(), QString::fromUtf8("\u00e9"));
  EXPECT_THROW(XmlDocument::parse("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Sample/>"),
               QuenbyError);
}

// The tree as the parser writes it, in UTF-8.
std::string treeText(const pugi::xml_document& dom) {
  std::ostringstream out;
  dom.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

TEST(XmlBinding, CharactersAtEveryPlaceOfLongAndShortTexts) {
  // A character beyond ASCII after a plain run of every length, at every place relative to
  // the blocks that text is read, converted and saved in, between runs long and short. A
  // Latin-1 file opens to exactly the tree the parser's own Latin-1 reading gives, reads
  // back the characters stored and saves to its own bytes; in a UTF-8 file, a character
  // beyond Latin-1 reads whole as wide text and as "?" as 8-bit text.
  const struct {
    const char* what;
    QByteArray latin1;  // empty: none
    QByteArray utf8;
    QString character;
    QString ansi;       // as 8-bit text
  } kinds[] = {
      {"e acute", "\xE9", "\xC3\xA9", QString(QChar(0xE9)), QString(QChar(0xE9))},
      {"the first beyond ASCII", "\x80", "\xC2\x80", QString(QChar(0x80)), QString(QChar(0x80))},
      {"the last of Latin-1", "\xFF", "\xC3\xBF", QString(QChar(0xFF)), QString(QChar(0xFF))},
      {"two in a row", "\xE9\xE8", "\xC3\xA9\xC3\xA8", QString::fromUtf16(u"\u00e9\u00e8"),
       QString::fromUtf16(u"\u00e9\u00e8")},
      {"the euro sign", {}, "\xE2\x82\xAC", QString(QChar(0x20AC)), "?"},
      {"just beyond Latin-1", {}, "\xC4\x80", QString(QChar(0x100)), "?"},
      {"beyond the BMP", {}, "\xF0\x9F\x94\xA5", QString::fromUtf16(u"\U0001F525"), "??"},
  };
  const auto plain = [](int length) {
    QByteArray run;
    for (int i = 0; i < length; ++i) run += char('a' + i % 26);
    return run;
  };
  for (const auto& kind : kinds) {
    for (int before = 0; before <= 40; ++before) {
      for (const int after : {0, 1, 7, 8, 15, 16, 17, 33}) {
        SCOPED_TRACE(QString("%1, %2 before, %3 after").arg(kind.what).arg(before).arg(after)
                         .toStdString());
        const QByteArray head = plain(before);
        const QByteArray tail = plain(after);
        const QString expected = QString::fromLatin1(head) + kind.character + QString::fromLatin1(tail);
        const QString expectedAnsi = QString::fromLatin1(head) + kind.ansi + QString::fromLatin1(tail);
        for (const bool latin1 : {true, false}) {
          if (latin1 && kind.latin1.isEmpty()) continue;
          const QByteArray value = head + (latin1 ? kind.latin1 : kind.utf8) + tail;
          const QByteArray stored =
              (latin1 ? "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" : "") +
              QByteArray("<Sample Name=\"") + value + "\" Label=\"" + value + "\">" + value +
              "<Item Name=\"" + value + "\"/></Sample>";
          const XmlDocumentPtr doc = XmlDocument::parse(stored);
          if (latin1) {
            pugi::xml_document own;
            ASSERT_TRUE(own.load_buffer(stored.constData(), size_t(stored.size()), pugi::parse_full,
                                        pugi::encoding_latin1));
            EXPECT_EQ(treeText(std::as_const(*doc).dom()), treeText(own));
          }
          const auto root = bindRoot<TXMLSampleType>(doc, "Sample");
          EXPECT_EQ(root.Get_Label(), expected);
          EXPECT_EQ(root.Get_Name(), expectedAnsi);
          EXPECT_EQ(root.Get_Item(0).Get_Name(), expectedAnsi);
          EXPECT_EQ(doc->toBytes(), stored);
        }
      }
    }
  }
}

TEST(XmlBinding, ALatin1TextWithoutMemoryToOpenInIsRefusedWithTheReason) {
  // Every block of the tree's from a size on is refused, as a machine out of memory would.
  static size_t limit;
  struct Allocation {
    pugi::allocation_function allocate = pugi::get_memory_allocation_function();
    pugi::deallocation_function deallocate = pugi::get_memory_deallocation_function();
    Allocation() {
      pugi::set_memory_management_functions(
          [](size_t size) { return size >= limit ? nullptr : std::malloc(size); }, std::free);
    }
    ~Allocation() { pugi::set_memory_management_functions(allocate, deallocate); }
  };
  limit = 50000;
  const QByteArray stored = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Sample Name=\"" +
                            QByteArray(60000, '\xE9') + "\"/>";
  QString error;
  {
    const Allocation failing;
    try {
      XmlDocument::parse(stored);
    } catch (const QuenbyError& e) {
      error = e.text();
    }
  }
  EXPECT_TRUE(error.startsWith("Could not allocate memory")) << error.toStdString();
  EXPECT_EQ(bindRoot<TXMLSampleType>(XmlDocument::parse(stored), "Sample").Get_Name().size(), 60000);
}

TEST(XmlBinding, EncodingDecidedOnceFromTheRealDeclaration) {
  // Each text either opens, reads Name as "é" and saves to exactly the same bytes (or to
  // `saved`, which then saves unchanged), or is refused on opening.
  const struct {
    const char* what;
    QByteArray stored;
    const char* error;  // nullptr when it opens
    QByteArray saved = {};
  } cases[] = {
      {"an attribute that merely ends in \"encoding\"",
       "<?xml version=\"1.0\" xencoding=\"ISO-8859-1\"?><Sample Name=\"\xC3\xA9\"/>", nullptr},
      {"an instruction whose name starts with \"xml\" is no declaration",
       "<?xml-stylesheet encoding=\"ISO-8859-1\"?><Sample Name=\"\xC3\xA9\"/>", nullptr},
      {"a declaration in capitals", "<?XML version=\"1.0\" encoding=\"latin1\"?><Sample Name=\"\xE9\"/>",
       nullptr},
      {"spaces and single quotes in the declaration",
       "<?xml version='1.0'  encoding = 'latin1' ?><Sample Name=\"\xE9\"/>", nullptr,
       "<?xml version=\"1.0\" encoding=\"latin1\"?><Sample Name=\"\xE9\"/>"},
      {"a mark and a Latin-1 declaration: UTF-8, the mark kept",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Sample Name=\"\xC3\xA9\"/>",
       nullptr},
      {"a mark and an encoding we do not write",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><Sample Name=\"\xC3\xA9\"/>",
       nullptr},
      {"a mark without declaration", "\xEF\xBB\xBF<Sample Name=\"\xC3\xA9\"/>", nullptr},
      {"a reference to a surrogate", "<Sample Name=\"&#xD800;\"/>",
       "Character reference to an invalid character (line 1, position 2)"},
      {"a reference beyond U+10FFFF under a UTF-8 declaration",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Sample>&#1114112;</Sample>",
       "Character reference to an invalid character (line 2, position 9)"},
      {"a reference to a surrogate in a Latin-1 text",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Sample Name=\"&#xDFFF;\"/>",
       "Character reference to an invalid character (line 1, position 45)"},
      {"a reference to character 0, which would cut the text short",
       "<Sample Name=\"\xC3\xA9\">\n<!-- &#0; --><![CDATA[&#0;]]>x&#x00;y</Sample>",
       "Character reference to an invalid character (line 2, position 31)"},
      // What opens markup in content is plain text inside a quoted value: the reference after
      // it is still one, whether in text or in a value, and whether that markup closes or not.
      {"a reference to character 0 after \"<?\" in a value",
       "<Sample Note=\"a<?b\"><C>Hall&#0;Annex</C></Sample>",
       "Character reference to an invalid character (line 1, position 28)"},
      {"a reference to character 0 after \"<!--\" in a value",
       "<Sample Note=\"a<!--b\"><C>Hall&#0;Annex</C></Sample>",
       "Character reference to an invalid character (line 1, position 30)"},
      {"a reference to character 0 after \"<![CDATA[\" in a value",
       "<Sample Note=\"<![CDATA[\"><C>Hall&#0;Annex</C></Sample>",
       "Character reference to an invalid character (line 1, position 33)"},
      {"a reference to character 0 after \"<!DOCTYPE\" in a value",
       "<Sample Note=\"<!DOCTYPE\"><C>Hall&#0;Annex</C></Sample>",
       "Character reference to an invalid character (line 1, position 33)"},
      {"a value holding a reference to character 0 after \"<?\" in another value",
       "<Sample Note=\"<?\" Label=\"Hall&#x0;Annex\"/>",
       "Character reference to an invalid character (line 1, position 30)"},
      {"\"<?\" and its close \"?>\" in two values around the reference",
       "<Sample Note=\"<?\"><C Label=\"&#0;\" Tag=\"?>\"/></Sample>",
       "Character reference to an invalid character (line 1, position 29)"},
      {"a double quote inside a single-quoted value",
       "<Sample Note='\"<?'><C>Hall&#0;Annex</C></Sample>",
       "Character reference to an invalid character (line 1, position 27)"},
      {"a carriage return referenced in element text, which saving would turn into a line feed",
       "<Sample Name=\"\xC3\xA9\">x&#13;y</Sample>",
       "Character reference to a carriage return in element text (line 1, position 18)"},
      {"white space referenced alone in element text, which saving writes and reopening drops",
       "<Sample Name=\"\xC3\xA9\"><C>&#9;&#32;</C></Sample>",
       "Character reference making element text of white space alone (line 1, position 21)"},
      {"a carriage return referenced in an attribute, which saving keeps as a reference",
       "<Sample Name=\"\xC3\xA9\" Label=\"x&#13;y\"/>", nullptr},
      {"what looks like a reference to character 0 outside markup",
       "<!DOCTYPE Sample><?pi &#0;?><Sample Name=\"\xC3\xA9\"><!-- &#0; --><![CDATA[&#0;]]></Sample>",
       nullptr},
      {"an encoding name with a control character after it",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\f\"?><Sample/>",
       "Unsupported encoding \"ISO-8859-1\f\""},
      {"a declared encoding that is neither UTF-8 nor Latin-1",
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Sample/>", "Unsupported encoding \"UTF-16\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString error;
    try {
      const XmlDocumentPtr doc = XmlDocument::parse(c.stored);
      EXPECT_EQ(bindRoot<TXMLSampleType>(doc, "Sample").Get_Name(), QString::fromUtf8("\u00e9"));
      const QByteArray saved = c.saved.isNull() ? c.stored : c.saved;
      EXPECT_EQ(doc->toBytes(), saved);
      EXPECT_EQ(XmlDocument::parse(saved)->toBytes(), saved);
    } catch (const QuenbyError& e) {
      error = e.text();
    }
    EXPECT_EQ(error.toStdString(), c.error ? c.error : "");
  }
}

TEST(XmlBinding, AFileWhoseReferenceToCharacterZeroFollowsMarkupInAValueIsRefused) {
  // Opened from a file, as the program opens a panel document: the text after the reference
  // would have been lost at the first save.
  TempHome home;
  const QByteArray texts[] = {
      "<V e=\"<?\">&#0;</V>",
      "<VexoPanel Note=\"a<?b\"><Name>Hall&#0;Annex</Name></VexoPanel>",
      "<VexoPanel Note=\"a<!--b\" Name=\"Hall&#0;Annex\"/>",
  };
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QString file = home.file("Panel.XML");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
    out.close();
    try {
      XmlDocument::load(file);
      ADD_FAILURE() << "opened";
    } catch (const QuenbyError& e) {
      EXPECT_TRUE(e.text().contains("Character reference to an invalid character"))
          << e.text().toStdString();
    }
  }
}

TEST(XmlBinding, NewDocumentsAndSaving) {
  TempHome home;
  const XmlDocumentPtr doc = XmlDocument::create();
  const auto root = bindRoot<TXMLSampleType>(doc, "Sample");
  root.Set_Label(QString::fromUtf8("\u00e9"));
  EXPECT_EQ(doc->toBytes(), QByteArray("<?xml version=\"1.0\"?><Sample Label=\"\xC3\xA9\"/>"));

  // A document without a file name cannot be saved until it is given one.
  EXPECT_THROW(doc->saveToFile(), QuenbyError);
  const QString file = home.file("Sample.XML");
  doc->saveToFile(file);
  EXPECT_TRUE(doc->fileName().isEmpty());

  const auto loaded = loadDocument<TXMLSampleType>(file, "Sample");
  EXPECT_EQ(loaded.OwnerDocument().fileName(), file);
  loaded.Set_Name("saved");
  loaded.OwnerDocument().saveToFile();
  EXPECT_EQ(loadDocument<TXMLSampleType>(file, "Sample").Get_Name(), "saved");

  EXPECT_THROW(loadDocument<TXMLSampleType>(home.file("missing.XML"), "Sample"), QuenbyError);
  EXPECT_THROW(doc->saveToFile(home.file("no/such/folder/Sample.XML")), QuenbyError);
}

TEST(XmlBinding, NestedWalkKeepsWhereTheOuterListStands) {
  // Reading each entry's own items must not make the outer list forget where it stands;
  // otherwise every next entry is searched from the first one and the walk turns quadratic.
  constexpr int kEntries = 300;
  QByteArray xml = "<List>";
  for (int i = 0; i < kEntries; ++i)
    xml += "<Entry><Item Name=\"" + QByteArray::number(i) + "\"/><Item Name=\"b\"/></Entry>";
  xml += "</List>";
  const XmlDocumentPtr doc = XmlDocument::parse(xml);
  const auto list = bindRoot<TXMLListType>(doc, "List");
  const pugi::xml_node listNode = std::as_const(*doc).dom().document_element();

  QStringList names, lost;
  for (int i = 0, count = list.Count(); i < count; ++i) {
    const auto entry = list.Get_Entry(i);
    for (int k = 0, items = entry.Count(); k < items; ++k) names << entry.Get_Item(k).Get_Name();
    const XmlDocument::ItemHint* hint = doc->findItemHint(listNode, "Entry");
    if (!hint || hint->index != i || hint->count != kEntries) lost << QString::number(i);
  }
  EXPECT_EQ(lost.join(QChar(',')).toStdString(), "");
  EXPECT_EQ(names.size(), 2 * kEntries);
  EXPECT_EQ(names.value(2 * 123), "123");
}

// An element read by attribute names chosen at run time.
class TXMLAnyType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  using XmlElement::readAttribute;
};

// The attributes a0="v0" a1="v1" ... of a start tag, `count` of them.
QByteArray numberedAttributes(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i)
    text += " a" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "\"";
  return text;
}

// Attributes are read in whatever order the callers choose, the same one again, one before the
// last, or one the element does not hold yet (read as empty and added): each read gives the
// value of its own attribute.
TEST(XmlBinding, AttributesAreFoundInAnyOrder) {
  constexpr int kAttributes = 12;
  const XmlDocumentPtr doc = XmlDocument::parse("<Root" + numberedAttributes(kAttributes) + "/>");
  const auto root = bindRoot<TXMLAnyType>(doc, "Root");
  const std::vector<int> orders[] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
      {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
      {5, 5, 4, 4, 6, 3, 7, 2, 8, 1, 9, 0, 10, 11, 11, 0},
      {-1, 0, 11, -2, 6, -1, 11, 5},  // negative: an attribute the element lacks
  };
  for (const auto& order : orders) {
    for (int i : order) {
      const QByteArray name = i >= 0 ? "a" + QByteArray::number(i) : "new" + QByteArray::number(-i);
      const QString expected = i >= 0 ? "v" + QString::number(i) : QString();
      EXPECT_EQ(root.readAttribute(name.constData(), XmlKind::Ansi, {XmlReadMode::Text}), expected)
          << name.constData();
    }
  }
  // The attributes read but missing were added once each.
  int count = 0;
  for (pugi::xml_attribute a = std::as_const(*doc).dom().document_element().first_attribute(); a;
       a = a.next_attribute())
    ++count;
  EXPECT_EQ(count, kAttributes + 2);
}

// Each element read through a handle of its own, as a list of devices is read: a name is found
// wherever the element holds it, whatever place it had in the element of its tag read before,
// and one the element lacks is added to it alone.
TEST(XmlBinding, FreshHandlesFindEachNameWhereverItStands) {
  const XmlDocumentPtr doc = XmlDocument::parse(
      R"(<Root><Item a="1" b="2" c="3" d="4"/><Item d="5" c="6" b="7" a="8"/><Item a="9"/>)"
      R"(<Item x="1" y="2" z="3" d="q"/><Other c="o" d="p"/><Item/><Item a="10" b="11" c="12" d="13"/>)"
      R"(</Root>)");
  const pugi::xml_node root = std::as_const(*doc).dom().document_element();
  QStringList reads;
  for (int pass = 0; pass < 2; ++pass) {
    for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
      QStringList values;
      for (const char* name : {"d", "c", "a"})
        values << TXMLAnyType(doc, item).readAttribute(name, XmlKind::Ansi, {XmlReadMode::Text});
      reads << values.join(',');
    }
  }
  const QString once = "4,3,1|5,6,8|,,9|q,,|p,o,|,,|13,12,10";
  EXPECT_EQ(reads.join('|'), once + '|' + once);
  EXPECT_EQ(doc->toBytes().toStdString(),
            R"(<Root><Item a="1" b="2" c="3" d="4"/><Item d="5" c="6" b="7" a="8"/>)"
            R"(<Item a="9" d="" c=""/><Item x="1" y="2" z="3" d="q" c="" a=""/>)"
            R"(<Other c="o" d="p" a=""/><Item d="" c="" a=""/><Item a="10" b="11" c="12" d="13"/>)"
            R"(</Root>)");
}

// Handles kept for elements of one tag, as devices keep theirs, read again and again in
// several orders, one name at a time across all elements and one element at a time: where one
// element holds a name tells nothing sure of the next, whose names may come in another order,
// be shifted by a name before them or lack one. Each read gives its own element's value; a name
// an element lacks is added to it alone, once.
TEST(XmlBinding, KeptHandlesFindNamesWhereverTheirElementHoldsThem) {
  const char* const elements[] = {
      R"(<Item a="0a" b="0b" c="0c" d="0d" e="0e" f="0f" g="0g" h="0h"/>)",
      R"(<Item h="1h" g="1g" f="1f" e="1e" d="1d" c="1c" b="1b" a="1a"/>)",
      R"(<Item x="1x" a="2a" b="2b" c="2c" d="2d" e="2e" f="2f" g="2g" h="2h"/>)",
      R"(<Item a="3a" b="3b" c="3c" e="3e" f="3f" g="3g" h="3h"/>)",
      R"(<Item a="4a" b="4b" c="4c" d="4d" e="4e" f="4f" g="4g" h="4h"/>)",
      R"(<Item c="5c" a="5a" b="5b" e="5e" d="5d" h="5h" g="5g" f="5f"/>)",
  };
  QByteArray text = "<Root>";
  for (const char* element : elements) text += element;
  const XmlDocumentPtr doc = XmlDocument::parse(text + "</Root>");
  std::vector<TXMLAnyType> handles;
  for (pugi::xml_node item = std::as_const(*doc).dom().document_element().first_child(); item;
       item = item.next_sibling()) {
    handles.emplace_back(doc, item);
    // Some start where a walk left them, as a device's handle does.
    if (handles.size() % 2 == 0) handles.back().startSearchAt(item.attribute("c"));
  }
  const auto expected = [](size_t element, char name) {
    return element == 3 && name == 'd' ? QString() : QString::number(element) + name;
  };
  const std::string orders[] = {"abcdefgh", "fbhaecgd", "hgfedcba", "ddaahhcg", "gcdfbhea"};
  QStringList wrong;
  const auto check = [&](size_t element, char name) {
    // Names passed as the bindings pass them: one literal each.
    static const char* const literals[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    const QString read = handles[element].readAttribute(literals[name - 'a'], XmlKind::Ansi,
                                                        {XmlReadMode::Text});
    if (read != expected(element, name))
      wrong << QStringLiteral("%1%2=%3").arg(element).arg(QChar(name)).arg(read);
  };
  for (const std::string& order : orders) {
    for (char name : order)
      for (size_t element = 0; element < handles.size(); ++element) check(element, name);
    for (size_t element = handles.size(); element-- > 0;)
      for (char name : order) check(element, name);
  }
  EXPECT_EQ(wrong.join(' ').toStdString(), "");
  // Only the element that lacked "d" changed, by that one name.
  QByteArray after = "<Root>";
  for (const char* element : elements) after += element;
  after.replace(R"(h="3h"/>)", R"(h="3h" d=""/>)");
  EXPECT_EQ(doc->toBytes().toStdString(), (after + "</Root>").toStdString());
}

// Elements of many names read through kept handles, a name far from where the last read left
// off standing last in some (as one a write added to an element lacking it does) and elsewhere
// in others, or nowhere: each read gives its own element's value, whichever element of the tag
// was read before; only the element lacking the name gains it.
TEST(XmlBinding, AFarNameIsFoundWhereverItsElementHoldsIt) {
  const auto element = [](int names, int outAt) {
    QByteArray text = "<Item";
    for (int i = 0; i < names; ++i) {
      if (i == outAt) text += " out=\"o" + QByteArray::number(names) + "\"";
      text += " x" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    }
    if (outAt == names) text += " out=\"o" + QByteArray::number(names) + "\"";
    return text + "/>";
  };
  struct Case {
    int names;
    int outAt;  // -1: the element lacks it
  };
  const Case cases[] = {{20, 20}, {21, 2}, {22, 22}, {23, -1}, {30, 30}, {24, 17}, {25, 25}};
  QByteArray text = "<Root>";
  for (const Case& c : cases) text += element(c.names, c.outAt);
  const XmlDocumentPtr doc = XmlDocument::parse(text + "</Root>");
  const QByteArray before = doc->toBytes();
  std::vector<TXMLAnyType> handles;
  for (pugi::xml_node item = std::as_const(*doc).dom().document_element().first_child(); item;
       item = item.next_sibling())
    handles.emplace_back(doc, item);
  QStringList wrong;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t e = 0; e < handles.size(); ++e) {
      for (const char* name : {"x1", "out", "x15", "out", "x0", "x19", "out"}) {
        const QString read = handles[e].readAttribute(name, XmlKind::Ansi, {XmlReadMode::Text});
        const bool out = std::strcmp(name, "out") == 0;
        const QString expected = !out                  ? QString::fromLatin1(name + 1)
                                 : cases[e].outAt < 0 ? QString()
                                                      : "o" + QString::number(cases[e].names);
        if (read != expected) wrong << QStringLiteral("%1:%2=%3").arg(e).arg(name, read);
      }
    }
  }
  EXPECT_EQ(wrong.join(' ').toStdString(), "");
  QByteArray after = before;
  after.replace(R"(x22="22"/>)", R"(x22="22" out=""/>)");
  EXPECT_EQ(doc->toBytes().toStdString(), after.toStdString());
}

// An element whose items are elements read and written by names chosen at run time.
class TXMLAnyItemsType : public TXMLAnyType {
 public:
  using TXMLAnyType::TXMLAnyType;
  using XmlElement::childNode;
  using XmlElement::writeAttribute;
  QUENBY_XML_ITEMS(Item, TXMLAnyItemsType)
};

// The element's attributes as "a=1,b=2".
QString attributesOf(pugi::xml_node node) {
  QStringList texts;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    texts << QString::fromUtf8(a.name()) + '=' + QString::fromUtf8(a.value());
  return texts.join(',');
}

// Looking a name up only reads: a name the element lacks is not added, also not to an element
// just appended and being filled in, and the element's own names are found as a read finds them.
TEST(XmlBinding, LookingANameUpAddsNothing) {
  const XmlDocumentPtr doc = XmlDocument::parse(R"(<Root><Item a="1" b="2" c="3"/></Root>)");
  const auto root = bindRoot<TXMLAnyItemsType>(doc, "Root");
  const TXMLAnyItemsType item = root.Get_Item(0);
  EXPECT_STREQ(item.existingAttribute("c").value(), "3");
  EXPECT_STREQ(item.existingAttribute("a").value(), "1");
  EXPECT_TRUE(item.existingAttribute("z").empty());
  const TXMLAnyItemsType added = root.Add();
  added.writeAttribute("b", XmlKind::Ansi, {XmlReadMode::Text}, QStringLiteral("9"));
  EXPECT_TRUE(added.existingAttribute("a").empty());
  EXPECT_STREQ(added.existingAttribute("b").value(), "9");
  EXPECT_EQ(doc->toBytes().toStdString(), R"(<Root><Item a="1" b="2" c="3"/><Item b="9"/></Root>)");
}

// New elements are filled in by name without duplicates, whichever handles write them, however
// writes to several new elements interleave, and however many names an element gets.
TEST(XmlBinding, NewElementsAreFilledInOnceByName) {
  const XmlDocumentPtr doc = XmlDocument::parse("<Root/>");
  const auto root = bindRoot<TXMLAnyItemsType>(doc, "Root");
  const auto set = [](const TXMLAnyItemsType& e, const char* name, const char* value) {
    e.writeAttribute(name, XmlKind::Ansi, {XmlReadMode::Text}, QString::fromLatin1(value));
  };
  const TXMLAnyItemsType first = root.Add();
  set(first, "a", "1");
  set(first, "b", "2");
  set(first, "a", "3");
  const TXMLAnyItemsType second = root.Add();
  set(second, "a", "x");
  // Back to the first through another handle, after a child was appended to it.
  const TXMLAnyItemsType again = root.Get_Item(0);
  set(again, "c", "4");
  set(first, "b", "5");
  first.childNode("Child");
  set(first, "d", "6");
  set(again, "d", "7");
  EXPECT_EQ(root.readAttribute("new", XmlKind::Ansi, {XmlReadMode::Text}), "");
  const TXMLAnyItemsType inserted = root.Insert(0);
  set(inserted, "z", "0");
  set(inserted, "z", "9");

  // An element given more names than the document keeps for it.
  const TXMLAnyItemsType wide = root.Add();
  QStringList expected;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 300; ++i) {
      const QByteArray name = "n" + QByteArray::number(i);
      set(wide, name.constData(), QByteArray::number(i + round).constData());
      if (round == 1) expected << QString::fromLatin1(name) + '=' + QString::number(i + 1);
    }

  pugi::xml_node items = std::as_const(*doc).dom().document_element();
  EXPECT_EQ(attributesOf(items), "new=");
  QStringList shown;
  for (pugi::xml_node item = items.first_child(); item; item = item.next_sibling())
    shown << attributesOf(item);
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown[0], "z=9");
  EXPECT_EQ(shown[1], "a=3,b=5,c=4,d=7");
  EXPECT_EQ(shown[2], "a=x");
  EXPECT_EQ(shown[3], expected.join(','));
}

// Reads and writes by name on elements of many and of few attributes stay right while names
// are added, removed and renamed between them, through the bindings and past them, through
// one handle kept and through a new handle for every step, and after an element is deleted
// and another added in its place. Names differ in letter case as they do in the file: "a3"
// and "A3" are two attributes. Checked against a plain list of the names and values.
TEST(XmlBinding, AttributeLookupFollowsEveryChangeOfTheNames) {
  enum Op { Read, Write, RemovePast, RenamePast, Replace };
  struct Step {
    Op op;
    const char* name;
    const char* other;  // the new name of a rename, the value of a write
  };
  // Far-apart reads first, so that an element of many names is searched far (and indexed).
  const std::vector<Step> script = {
      {Read, "a39", nullptr},  {Read, "a0", nullptr},    {Read, "a39", nullptr},
      {Read, "a0", nullptr},   {Read, "a39", nullptr},   {Read, "a0", nullptr},
      {Read, "a39", nullptr},  {Read, "a0", nullptr},    {Read, "a38", nullptr},
      {Read, "a1", nullptr},   {Read, "a20", nullptr},   {Read, "A3", nullptr},
      {Read, "a3", nullptr},   {Write, "new1", "n1"},    {Read, "a37", nullptr},
      {Read, "new1", nullptr}, {RemovePast, "a2", nullptr},   {Read, "a36", nullptr},
      {Read, "a2", nullptr},   {RenamePast, "a4", "b4"}, {Read, "a35", nullptr},
      {Read, "a4", nullptr},   {Read, "b4", nullptr},    {Write, "a30", "w30"},
      {Read, "a0", nullptr},   {Read, "a30", nullptr},   {RemovePast, "A3", nullptr},
      {Read, "a39", nullptr},  {Read, "A3", nullptr},    {Replace, nullptr, nullptr},
      {Read, "a39", nullptr},  {Read, "a0", nullptr},    {Read, "a38", nullptr},
      {Read, "a5", nullptr},   {Read, "a39", nullptr},
  };
  for (const int attributes : {40, 6}) {
    for (const bool newHandles : {false, true}) {
      SCOPED_TRACE(QString("%1 attributes, %2")
                       .arg(attributes)
                       .arg(newHandles ? "new handles" : "one handle")
                       .toStdString());
      const XmlDocumentPtr doc =
          XmlDocument::parse("<Root><Item" + numberedAttributes(attributes) + "/></Root>");
      const auto root = bindRoot<TXMLAnyItemsType>(doc, "Root");
      std::vector<std::pair<QString, QString>> expected;
      for (int i = 0; i < attributes; ++i)
        expected.emplace_back("a" + QString::number(i), "v" + QString::number(i));
      const auto at = [&expected](const QString& name) {
        return std::find_if(expected.begin(), expected.end(),
                            [&name](const auto& each) { return each.first == name; });
      };
      TXMLAnyItemsType kept = root.Get_Item(0);
      for (size_t k = 0; k < script.size(); ++k) {
        const Step& step = script[k];
        const TXMLAnyItemsType item = newHandles ? root.Get_Item(0) : kept;
        const QString name = QString::fromLatin1(step.name);
        if (step.op == Read || step.op == Write) {
          if (at(name) == expected.end()) expected.emplace_back(name, QString());
        }
        switch (step.op) {
          case Read:
            EXPECT_EQ(item.readAttribute(step.name, XmlKind::Ansi, {XmlReadMode::Text}),
                      at(name)->second)
                << "step " << k << " " << step.name;
            break;
          case Write:
            item.writeAttribute(step.name, XmlKind::Ansi, {XmlReadMode::Text},
                                QString::fromLatin1(step.other));
            at(name)->second = QString::fromLatin1(step.other);
            break;
          case RemovePast:
            item.node().remove_attribute(step.name);
            expected.erase(at(name));
            break;
          case RenamePast:
            item.node().attribute(step.name).set_name(step.other);
            at(name)->first = QString::fromLatin1(step.other);
            break;
          case Replace: {
            // The element goes and a new one with the same names takes its place, maybe in
            // its memory.
            root.Delete(0);
            const TXMLAnyItemsType added = root.Add();
            for (int i = 0; i < attributes; ++i) {
              const QByteArray each = "a" + QByteArray::number(i);
              added.writeAttribute(each.constData(), XmlKind::Ansi, {XmlReadMode::Text},
                                   "r" + QString::number(i));
            }
            expected.clear();
            for (int i = 0; i < attributes; ++i)
              expected.emplace_back("a" + QString::number(i), "r" + QString::number(i));
            kept = root.Get_Item(0);
            break;
          }
        }
      }
      QStringList texts;
      for (const auto& [name, value] : expected) texts << name + '=' + value;
      EXPECT_EQ(attributesOf(std::as_const(*doc).dom().document_element().first_child()),
                texts.join(','));
    }
  }
}

// Elements whose names the parse found alike share a number, and only those: the same names
// in another order, one more or one fewer, or one of them another, make another number; an
// element of few names has none. The numbers hold while the names cannot have changed, and go
// with the first access that may change them.
TEST(XmlBinding, ElementsParsedWithTheSameNamesShareANumberWhileNoNameChanges) {
  // Twenty names n0..n19, changed as a case says.
  const auto names = [](int count, const char* changed = nullptr, const char* to = nullptr) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
      QByteArray name = "n" + QByteArray::number(i);
      if (changed && name == changed) name = to;
      text += " " + name + "=\"" + QByteArray::number(i) + "\"";
    }
    return text;
  };
  const struct {
    const char* what;
    QByteArray attributes;
    char kind;  // elements of one kind share a number; '-' for none
  } elements[] = {
      {"twenty names", names(20), 'a'},
      {"the same names", names(20), 'a'},
      {"the first nineteen of them", names(19), '-'},
      {"one more", names(20) + " x=\"\"", 'b'},
      {"the twenty again", names(20), 'a'},
      {"two of them swapped", " n1=\"\" n0=\"\"" + names(20).mid(names(2).size()), 'c'},
      {"few names", names(5), '-'},
      {"one of them another", names(20, "n10", "m10"), 'd'},
      {"one more again", names(20) + " x=\"1\"", 'b'},
      {"the same names with other values", names(20).replace("\"1", "\"9"), 'a'},
  };
  QByteArray text = "<Root>";
  for (const auto& e : elements) text += "<Item" + e.attributes + "><Note/></Item>";
  text += "</Root>";

  enum Change { None, Read, AppendThroughBinding, NodeAccess, TreeAccess };
  for (const Change change : {None, Read, AppendThroughBinding, NodeAccess, TreeAccess}) {
    SCOPED_TRACE(change);
    const XmlDocumentPtr doc = XmlDocument::parse(text);
    const auto root = bindRoot<TXMLAnyItemsType>(doc, "Root");
    const TXMLAnyItemsType item = root.Get_Item(6);
    switch (change) {
      case None: break;
      case Read:
        EXPECT_EQ(item.readAttribute("n3", XmlKind::Ansi, {XmlReadMode::Text}), "3");
        break;
      case AppendThroughBinding:
        item.writeAttribute("n7", XmlKind::Ansi, {XmlReadMode::Text}, "7");
        break;
      case NodeAccess: item.node(); break;
      case TreeAccess: doc->dom(); break;
    }
    const bool kept = change == None || change == Read;
    std::map<char, unsigned> numbers;
    std::set<unsigned> used;
    for (int i = 0; i < static_cast<int>(std::size(elements)); ++i) {
      SCOPED_TRACE(elements[i].what);
      const unsigned number = doc->parsedNames(root.Get_Item(i).readNode());
      if (!kept || elements[i].kind == '-') {
        EXPECT_EQ(number, 0u);
        continue;
      }
      EXPECT_NE(number, 0u);
      if (const auto known = numbers.find(elements[i].kind); known != numbers.end()) {
        EXPECT_EQ(number, known->second);
      } else {
        EXPECT_TRUE(used.insert(number).second) << "the number of another kind";
        numbers[elements[i].kind] = number;
      }
    }
    EXPECT_EQ(doc->parsedNames(root.readNode()), 0u);
    EXPECT_EQ(doc->parsedNames(pugi::xml_node()), 0u);
  }
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The root's name and attributes as "Name a=1 b=2".
QString rootText(const XmlDocument& doc) {
  const pugi::xml_node root = doc.dom().document_element();
  QString text = QString::fromUtf8(root.name());
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
    text += ' ' + QString::fromUtf8(a.name()) + '=' + QString::fromUtf8(a.value());
  return text;
}

// Reading the start of a file gives the root and its attributes as the whole file has them,
// however the prolog and the start tag are written; a start that cannot be taken alone is
// read whole, and a fault in the start is refused as a whole read refuses it.
TEST(XmlBinding, TheRootStartTagAloneGivesTheRootsAttributes) {
  TempHome home;
  const QByteArray longValue(20000, 'x');  // beyond the first piece read
  const struct {
    const char* what;
    QByteArray text;
  } cases[] = {
      {"latin-1 with references",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Root a=\"\xe9t\xe9\" b='&lt;&amp;&#8364;'>"
       "<Child x=\"1\"/></Root>"},
      {"comment, instruction and doctype first",
       "<?xml version=\"1.0\"?><!-- <Fake a=\"1\"> --><?pi <Fake?><!DOCTYPE Root>"
       "<Root v=\"8\"><C/></Root>"},
      {"'>' and '/>' inside values", "<Root a=\"x>y\" b='/>' c=\"\"><C/></Root>"},
      {"self-closing, spaced", "<Root  a = \"1\"\n/>"},
      {"start tag beyond the first piece", "<Root big=\"" + longValue + "\" v=\"3\"></Root>"},
      {"internal subset: read whole",
       "<!DOCTYPE Root [<!ENTITY e \"ent\">]><Root a=\"&e;\"><C/></Root>"},
      {"utf-8 mark", "\xef\xbb\xbf<Root a=\"\xc3\xa9\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = home.file("start.xml");
    writeFile(file, c.text);
    const XmlDocumentPtr whole = XmlDocument::load(file);
    const XmlDocumentPtr start = XmlDocument::loadRootStartTag(file);
    EXPECT_EQ(rootText(*start), rootText(*whole));
    EXPECT_EQ(start->fileName(), file);
  }

  // Faults in the start are refused with the reason a whole read gives; a fault after the
  // start tag is not looked at.
  const QByteArray refused[] = {
      "<Root a=\"1\" a=\"2\"><C/></Root>",
      "<Root a=\"1><C/></Root>",
      "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><Root a=\"1\"/>",
      "no markup at all",
  };
  for (const QByteArray& text : refused) {
    SCOPED_TRACE(text.constData());
    const QString file = home.file("bad.xml");
    writeFile(file, text);
    QString wholeReason, startReason;
    try {
      XmlDocument::load(file);
    } catch (const QuenbyError& e) {
      wholeReason = e.text();
    }
    try {
      XmlDocument::loadRootStartTag(file);
    } catch (const QuenbyError& e) {
      startReason = e.text();
    }
    EXPECT_FALSE(wholeReason.isEmpty());
    EXPECT_EQ(startReason, wholeReason);
  }
  const QString brokenBody = home.file("body.xml");
  writeFile(brokenBody, "<Root v=\"8\"><C></Root>");
  EXPECT_THROW(XmlDocument::load(brokenBody), QuenbyError);
  EXPECT_EQ(rootText(*XmlDocument::loadRootStartTag(brokenBody)), "Root v=8");
  EXPECT_THROW(XmlDocument::loadRootStartTag(home.file("missing.xml")), QuenbyError);
}

// The touches logged since `mark`, each as "<kind> <parent>/<element>" by the names given to
// the elements in `names`, or "ended". Nothing of a touched element is read: it may be gone.
std::string touchesOf(const XmlDocument& doc, const XmlDocument::TouchMark& mark,
                      const QHash<const void*, QString>& names) {
  const XmlDocument::Touch* touches = nullptr;
  size_t count = 0;
  if (!doc.touchesSince(mark, touches, count)) return "ended";
  static const char* const kinds[] = {"appended", "written", "removed"};
  QStringList texts;
  for (size_t i = 0; i < count; ++i) {
    const XmlDocument::Touch& t = touches[i];
    texts << QString("%1 %2/%3").arg(kinds[t.kind], names.value(t.parent.internal_object(), "?"),
                                     names.value(t.node.internal_object(), "?"));
  }
  return texts.join(',').toStdString();
}

// A lookup of the items of a list by one attribute is told what the bindings did to them;
// anything it cannot be told ends the log, and no mark from before is valid afterwards.
TEST(XmlBinding, TheTouchLogTellsALookupWhatChangedItsList) {
  const char* kText = R"(<Sample><Item Name="a"/><Item Name="b"/></Sample>)";
  {
    const XmlDocumentPtr doc = XmlDocument::parse(kText);
    const auto root = bindRoot<TXMLSampleType>(doc, "Sample");
    QHash<const void*, QString> names;
    names.insert(root.readNode().internal_object(), "list");
    names.insert(root.readNode().parent().internal_object(), "document");
    names.insert(root.Get_Item(0).readNode().internal_object(), "a");
    names.insert(root.Get_Item(1).readNode().internal_object(), "b");
    doc->watchList(root.readNode(), "Name");
    const XmlDocument::TouchMark mark = doc->touchMark();
    EXPECT_EQ(touchesOf(*doc, mark, names), "");
    const auto c = root.Add();
    names.insert(c.readNode().internal_object(), "c");
    c.Set_Name("c");
    root.Get_Item(0).Set_Name("A");
    root.Set_Label("another name: not logged");
    root.Delete(1);
    root.Remove(root.Get_Item(0));
    root.Set_Name("list");  // the list's own name, logged with its parent
    root.Set_CU_ID(4);      // a child made by a getter
    EXPECT_EQ(touchesOf(*doc, mark, names),
              "appended list/c,written list/c,written list/a,removed list/b,removed list/a,"
              "written document/list,appended list/?");
    const XmlDocument::TouchMark later = doc->touchMark();
    root.Get_Item(0).Set_Name("C");
    EXPECT_EQ(touchesOf(*doc, later, names), "written list/c");
    // Another document's marks never match.
    const XmlDocumentPtr other = XmlDocument::parse(kText);
    other->watchList(std::as_const(*other).dom().document_element(), "Name");
    EXPECT_EQ(touchesOf(*other, mark, names), "ended");
  }
  const struct {
    const char* what;
    std::function<void(XmlDocument&, const TXMLSampleType&)> change;
  } enders[] = {
      {"the tree reached past the bindings",
       [](XmlDocument& doc, const TXMLSampleType&) { doc.dom(); }},
      {"an element reached past the bindings",
       [](XmlDocument&, const TXMLSampleType& root) { root.Get_Item(0).node(); }},
      {"an item inserted", [](XmlDocument&, const TXMLSampleType& root) { root.Insert(0); }},
      {"the list cleared", [](XmlDocument&, const TXMLSampleType& root) { root.Clear(); }},
      {"the watched list removed",
       [](XmlDocument& doc, const TXMLSampleType& root) {
         const auto inner = root.Get_Item(0);
         doc.watchList(inner.readNode(), "Name");
         root.Delete(0);
       }},
      {"another name watched",
       [](XmlDocument& doc, const TXMLSampleType& root) { doc.watchList(root.readNode(), "Label"); }},
  };
  for (const auto& ender : enders) {
    SCOPED_TRACE(ender.what);
    const XmlDocumentPtr doc = XmlDocument::parse(kText);
    const auto root = bindRoot<TXMLSampleType>(doc, "Sample");
    doc->watchList(root.readNode(), "Name");
    const XmlDocument::TouchMark mark = doc->touchMark();
    ender.change(*doc, root);
    EXPECT_EQ(touchesOf(*doc, mark, {}), "ended");
    // Watched again: a new log, which the old mark does not read.
    doc->watchList(root.readNode(), "Name");
    EXPECT_EQ(touchesOf(*doc, mark, {}), "ended");
    EXPECT_EQ(touchesOf(*doc, doc->touchMark(), {}), "");
  }
}

}  // namespace
