/*
 * Checks how FillCorrelations brings a group list up to a wanted count, for a panel and for its
 * extension, and how the attributes of a group read. Filling only appends: groups already there,
 * and lists that have reached the count, must stay as they are. That is checked on stored text or
 * on the bytes of the whole document, so a changed attribute order would show as well. Some
 * getters alter the document, which is why the moment at which a snapshot is taken matters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/vexo/correlations.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexotestfiles.h"

using namespace vexodoc;

namespace {

// The element as stored, without indentation.
std::string stored(const XmlElement& element) {
  // Raw format also leaves out line breaks, so an element can be compared with a one-line literal,
  // attribute order included.
  std::ostringstream text;
  element.node().print(text, "", pugi::format_raw);
  return text.str();
}

// A list of `count` groups of the user's own, numbered from 1.
QByteArray ownGroups(const char* root, int count) {
  // Delay "9", ActivationCount "3" and ResetOption "x" differ from what filling writes, so a group
  // that was overwritten could not pass for an untouched one. The root name is a parameter because
  // both kinds of document are built from this text.
  QByteArray xml = QByteArray("<") + root + "><Correlations>";
  for (int n = 1; n <= count; ++n)
    xml += QByteArray(R"(<Correlation Number=")") + QByteArray::number(n) +
           R"(" Description="Mine" ActivationCount="3" Delay="9" ResetOption="x"/>)";
  return xml + "</Correlations></" + root + ">";
}

}  // namespace

// A panel document of three groups gets groups 4 to 200, the three left as they were.
TEST(VexoPanelCorrelations, FillAppendsTheMissingGroups) {
  TempHome home;
  const auto panel = LoadVexoPanel(writeFile(home, "Panel.XML", ownGroups("VexoPanel", 3)));
  const auto correlations = panel.Get_Correlations();
  // Holds copies of the text, which the filling cannot change afterwards.
  std::vector<std::string> before;
  for (int i = 0; i < 3; ++i) before.push_back(stored(correlations.Get_Correlation(i)));

  FillCorrelations(correlations, 200);
  ASSERT_EQ(correlations.Count(), 200);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stored(correlations.Get_Correlation(i)), before[i]);
  // Position 3 is the first appended group. Numbering goes on from the three present, so it is
  // number 4, and it comes with one complete event.
  EXPECT_EQ(
      stored(correlations.Get_Correlation(3)),
      R"(<Correlation Number="4" Description="Correlation 4" ActivationCount="1" )"
      R"(Delay="0" InSuiteSignalSilence="False"><Events><Event Name="Disable" LCD="Yes" )"
      R"(Printer="Yes" IPAccount="255" Account="Account_1" CID="570"/></Events></Correlation>)");
  for (int i = 3; i < 200; ++i) {
    const auto correlation = correlations.Get_Correlation(i);
    EXPECT_EQ(correlation.Get_Number(), QString::number(i + 1));
    EXPECT_EQ(correlation.Get_Description(), QString("Correlation %1").arg(i + 1));
    EXPECT_EQ(correlation.Get_Events().Count(), 1);
  }

  // ResetOption is never written: its read fails, then finds it empty, then what was set.
  const auto last = correlations.Get_Correlation(199);
  // Absence has to be checked before the first read, because that read leaves an empty attribute
  // behind.
  EXPECT_FALSE(last.node().attribute("ResetOption"));
  EXPECT_EQ(errorText([&] { last.Get_ResetOption(); }),
            "Could not convert variant of type (Null) into type (String)");
  ASSERT_TRUE(last.node().attribute("ResetOption"));
  EXPECT_STREQ(last.node().attribute("ResetOption").value(), "");
  last.Set_ResetOption("Manual");
  EXPECT_EQ(last.Get_ResetOption(), "Manual");

  // A full list is left as it is; so is what the owner saved.
  const QByteArray full = panel.OwnerDocument().toBytes();
  // The snapshot was taken after the ResetOption steps, so a difference could come only from this
  // second call.
  FillCorrelations(correlations, 200);
  EXPECT_EQ(panel.OwnerDocument().toBytes(), full);
  // The reloaded panel is a temporary, gone at the end of this statement, so the list relies on
  // the element keeping its document alive.
  const auto again = LoadVexoPanel(saved(panel)).Get_Correlations();
  EXPECT_EQ(again.Count(), 200);
  // The first group still has the user's own value after filling, saving and loading.
  EXPECT_EQ(again.Get_Correlation(0).Get_ResetOption(), "x");
  EXPECT_EQ(again.Get_Correlation(199).Get_InSuiteSignalSilence(), "False");
}

// With 201 groups the list is one over the count of 200, and filling must not cut it back.
TEST(VexoPanelCorrelations, ItemsPastTheCountAreLeftAlone) {
  TempHome home;
  const auto panel = LoadVexoPanel(writeFile(home, "Panel.XML", ownGroups("VexoPanel", 201)));
  const auto extension = vexoextdoc::LoadVexoPanelExtension(
      writeFile(home, "Panel.EXT", ownGroups("VexoPanelExtension", 201)));
  // Both snapshots come before the lists are first asked for, so getting an existing list must not
  // change the document either.
  const QByteArray panelBefore = panel.OwnerDocument().toBytes();
  const QByteArray extensionBefore = extension.OwnerDocument().toBytes();
  FillCorrelations(panel.Get_Correlations(), 200);
  FillCorrelations(extension.Get_Correlations(), 200);
  EXPECT_EQ(panel.OwnerDocument().toBytes(), panelBefore);
  EXPECT_EQ(extension.OwnerDocument().toBytes(), extensionBefore);
}

TEST(VexoPanelCorrelations, ExtensionFillsAlike) {
  TempHome home;
  const auto extension = vexoextdoc::LoadVexoPanelExtension(
      writeFile(home, "Panel.EXT", ownGroups("VexoPanelExtension", 3)));
  const auto names = extension.Get_Correlations();
  const std::string first = stored(names.Get_Correlation(0));
  FillCorrelations(names, 200);
  ASSERT_EQ(names.Count(), 200);
  EXPECT_EQ(stored(names.Get_Correlation(0)), first);
  // In an extension an appended group carries only its number and description, without the values
  // and events that a panel group gets.
  EXPECT_EQ(stored(names.Get_Correlation(3)),
            R"(<Correlation Number="4" Description="Correlation 4"/>)");
  EXPECT_EQ(names.Get_Correlation(199).Get_Description(), "Correlation 200");

  // A new extension file, holding only zone names, gets its group names behind them.
  const auto zonesOnly = vexoextdoc::LoadVexoPanelExtension(writeFile(
      home, "Zones.EXT", R"(<VexoPanelExtension><Zones><Zone/></Zones></VexoPanelExtension>)"));
  FillCorrelations(zonesOnly.Get_Correlations(), 200);
  // The order of the tags is compared too: the new list has to come after Zones, not before it.
  EXPECT_EQ(childTags(zonesOnly.node()), QStringList({"Zones", "Correlations"}));
  EXPECT_EQ(zonesOnly.Get_Correlations().Count(), 200);
  EXPECT_EQ(zonesOnly.Get_Zones().Count(), 1);
}

// The attributes' read modes: the description never fails, the values do when empty.
TEST(VexoPanelCorrelations, ReadModes) {
  TempHome home;
  // Only Description is present, and empty; the attributes read below are missing altogether.
  const auto panel = LoadVexoPanel(writeFile(
      home, "Panel.XML",
      R"(<VexoPanel><Correlations><Correlation Description=""/></Correlations></VexoPanel>)"));
  const auto correlation = panel.Get_Correlations().Get_Correlation(0);
  EXPECT_EQ(correlation.Get_Description(), "");
  const std::function<QString()> failing[] = {
      [&] { return correlation.Get_Number(); },
      [&] { return correlation.Get_ActivationCount(); },
      [&] { return correlation.Get_Delay(); },
      [&] { return correlation.Get_InSuiteSignalSilence(); },
  };
  for (const auto& read : failing)
    EXPECT_EQ(errorText(read), "Could not convert variant of type (Null) into type (String)");
  correlation.Set_Delay("5");
  EXPECT_EQ(correlation.Get_Delay(), "5");
  // Setting "" keeps the attribute with an empty value instead of removing it, and the next read
  // then fails as it would for a missing one.
  correlation.Set_Delay("");
  EXPECT_STREQ(correlation.node().attribute("Delay").value(), "");
  EXPECT_NE(errorText([&] { correlation.Get_Delay(); }), "(no error)");

  // A group without an event list gets an empty one on first access.
  EXPECT_EQ(correlation.Get_Events().Count(), 0);
  // Asking for the event list was enough to change the document.
  EXPECT_EQ(childTags(correlation.node()), QStringList{"Events"});
}
