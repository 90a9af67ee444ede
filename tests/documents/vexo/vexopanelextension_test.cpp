/*
 * Checks the extension document, a root with a list of correlations and a list of zones. The tests
 * pin the exact text of a new document, then how lists add, insert, count and find entries, and
 * finally what happens when a list, the file or the right root is missing. Edits go through list
 * and item handles into the document behind them, and are then checked after saving and opening
 * again.
 */
#include "documents/vexo/vexopanelextension.h"

#include <gtest/gtest.h>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/vexotestfiles.h"

using namespace vexoextdoc;

namespace {

// Uses one file name, so a second call in the same home writes over the first file; a document
// opened earlier stays usable from memory.
TXMLVexoPanelExtensionType openExtension(const TempHome& home, const QByteArray& xml) {
  return LoadVexoPanelExtension(writeFile(home, "Panel.EXT", xml));
}

}  // namespace

TEST(VexoPanelExtension, NewDocument) {
  // Exact to the character: lines end in CR LF, the indents are tabs and nothing follows the
  // closing root tag.
  EXPECT_EQ(NewVexoPanelExtensionDocument(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<VexoPanelExtension>\r\n"
            "\t<Correlations>\r\n\t</Correlations>\r\n\t<Zones>\r\n\t</Zones>\r\n"
            "</VexoPanelExtension>");

  TempHome home;
  auto extension = openExtension(home, NewVexoPanelExtensionDocument().toLatin1());
  EXPECT_EQ(extension.Get_Correlations().Count(), 0);
  EXPECT_EQ(extension.Get_Zones().Count(), 0);
  EXPECT_EQ(extension.OwnerDocument().encoding(), "ISO-8859-1");

  // An added item reads empty and keeps the attributes its reads created.
  const auto correlation = extension.Get_Correlations().Add();
  EXPECT_EQ(correlation.Get_Description(), "");
  EXPECT_TRUE(correlation.node().attribute("Description"));
  // The ampersand has to be escaped and the accented letter stored in Latin-1 for this name to
  // come back equal below.
  extension.Get_Zones().Add().Set_ZoneName("Caf\u00e9 & bar");
  extension = LoadVexoPanelExtension(saved(extension));
  EXPECT_EQ(childTags(extension.node()), QStringList({"Correlations", "Zones"}));
  // The entry was read but given no children, so it has to come back without any.
  EXPECT_EQ(childTags(extension.Get_Correlations().Get_Correlation(0).node()), QStringList());
  EXPECT_STREQ(
      extension.Get_Correlations().Get_Correlation(0).node().attribute("Description").value(), "");
  EXPECT_EQ(extension.Get_Zones().Get_Zone(0).Get_ZoneName(), "Caf\u00e9 & bar");
}

// Entries are found by position, whatever their Number says; what the schema does not
// know stays in the file.
TEST(VexoPanelExtension, ItemsByPosition) {
  TempHome home;
  auto extension = openExtension(
      home,
      R"(<VexoPanelExtension Kept="1"><Correlations><Correlation Number="2" Description="Second"/>)"
      R"(<Correlation Number="1" Description="First"/><Other/></Correlations>)"
      R"(<Zones><Zone Number="7" ZoneName="Lobby"/></Zones></VexoPanelExtension>)");
  const auto correlations = extension.Get_Correlations();
  // The list has three child elements, but the one named Other is not counted. Position 0 holds
  // the entry whose Number is 2.
  ASSERT_EQ(correlations.Count(), 2);
  EXPECT_EQ(correlations.Get_Correlation(0).Get_Description(), "Second");
  EXPECT_EQ(correlations.Get_Correlation(1).Get_Number(), "1");
  EXPECT_EQ(extension.Get_Zones().Get_Zone(0).Get_ZoneName(), "Lobby");
  EXPECT_EQ(errorText([&] { correlations.Get_Correlation(2); }), "List index out of bounds (2)");
  // A negative position is refused with the same message, not counted from the end.
  EXPECT_EQ(errorText([&] { extension.Get_Zones().Get_Zone(-1); }),
            "List index out of bounds (-1)");

  // The list handle was taken before this edit, yet the new entry shows up in the saved document.
  // It takes position 0 and moves Second to 1 and First to 2.
  correlations.Insert(0).Set_Description("Inserted");
  extension = LoadVexoPanelExtension(saved(extension));
  EXPECT_STREQ(extension.node().attribute("Kept").value(), "1");
  EXPECT_EQ(childTags(extension.Get_Correlations().node()),
            QStringList({"Correlation", "Correlation", "Correlation", "Other"}));
  EXPECT_EQ(extension.Get_Correlations().Get_Correlation(0).Get_Description(), "Inserted");
  EXPECT_EQ(extension.Get_Correlations().Get_Correlation(2).Get_Description(), "First");
}

TEST(VexoPanelExtension, OpenAndMissingLists) {
  TempHome home;
  // A file holding only Zones gets its Correlations appended behind them on first access.
  const auto zonesOnly =
      openExtension(home, R"(<VexoPanelExtension><Zones><Zone/></Zones></VexoPanelExtension>)");
  // This read is what adds the missing list, so it must come before the look at the child names.
  EXPECT_EQ(zonesOnly.Get_Correlations().Count(), 0);
  EXPECT_EQ(childTags(zonesOnly.node()), QStringList({"Zones", "Correlations"}));
  EXPECT_EQ(zonesOnly.Get_Zones().Count(), 1);

  // Only the end of the message is pinned; the text in front of it is left open.
  EXPECT_TRUE(errorText([&] { openExtension(home, "<VexoPanel/>"); })
                  .endsWith(" holds a \"VexoPanel\" document, not the \"VexoPanelExtension\" "
                            "document expected here"));
  // For a missing file and for a root that is not closed, some error is required but its wording
  // is not.
  EXPECT_NE(errorText([&] { LoadVexoPanelExtension(home.file("Missing.EXT")); }), "(no error)");
  EXPECT_NE(errorText([&] { openExtension(home, "<VexoPanelExtension>"); }), "(no error)");
}
