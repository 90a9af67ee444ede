/*
 * Checks the project document: regions within a project, sites within a region, and how start
 * dates and counters are read. Each test builds a small project text, writes it as Project.XML in
 * a temporary home and loads it through the binding. Some reads change the document: a missing
 * attribute is added as empty, and a later save writes it. Dates that are present are read without
 * altering what is stored.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/temphome.h"
#include "documents/project/project.h"
#include "documents/vexotestfiles.h"
#include "foundation/quenbyerror.h"

using namespace projectdoc;

namespace {

// A project as the project template writes it, with `extra` inside the root.
QByteArray projectText(const QByteArray& attributes, const QByteArray& content = {}) {
  // Without content the root closes itself; with content it gets a separate end tag. The
  // attributes follow Name and Version.
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Project Name=\"Mall\" "
         "Version=\"01_00_00\" " + attributes + (content.isEmpty() ? "/>" : ">" + content + "</Project>");
}

// Always uses the name Project.XML, so a second call in the same home replaces the file. The QFile
// closes when the function returns, which puts the bytes on disk before the caller loads them.
QString writeFile(const TempHome& home, const QByteArray& bytes) {
  const QString name = home.file("Project.XML");
  QFile file(name);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return name;
}

const QByteArray kNewProject =
    R"(StartDate="43831.5" ContactName="" Address1="" Address2="" City="" State="" )"
    R"(PostalCode="" Country="US" Phone="" FAX="" EMail="" Comment="" Changes="" )"
    R"(RegionCounter="1" SiteCounter="1" PanelCounter="1" )";

}  // namespace

TEST(ProjectDocument, SiteDirectlyUnderTheProjectIsStoredAsAnUnnamedRegion) {
  TempHome home;
  const QString file = writeFile(home, projectText(kNewProject));
  const TXMLProjectType project = LoadProject(file);
  EXPECT_EQ(project.Get_PanelCounter(), 1);
  EXPECT_EQ(project.Count(), 0);
  // Uses try and catch instead of EXPECT_THROW because the message is compared too; ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    project.Get_Region(0);
    ADD_FAILURE() << "a new project has no region";
  } catch (const QuenbyError& e) {
    EXPECT_EQ(e.text(), "List index out of bounds (0)");
  }

  // The site "North" placed directly under the project.
  const TXMLRegionType holder = project.Insert(0);
  // The empty name marks the region as a mere holder for the site. The country is copied from the
  // project, here "US", and Name is set before Country because the saved bytes show that order.
  holder.Set_Name("");
  holder.Set_Country(project.Get_Country());
  holder.Add().Set_Name("North");
  project.OwnerDocument().saveToFile();

  const QByteArray saved = readFile(file);
  EXPECT_TRUE(saved.endsWith(R"(<Region Name="" Country="US"><Site Name="North"/></Region></Project>)"))
      << saved.constData();
  const TXMLProjectType reread = LoadProject(file);
  ASSERT_EQ(reread.Count(), 1);
  EXPECT_EQ(reread.Get_Region(0).Get_Name(), "");
  ASSERT_EQ(reread.Get_Region(0).Count(), 1);
  EXPECT_EQ(reread.Get_Region(0).Get_Site(0).Get_Name(), "North");
}

TEST(ProjectDocument, OnlyRegionAndSiteStartDatesReadWithADecimalPoint) {
  TempHome home;
  const QByteArray stored = projectText(
      R"(StartDate="43831,5")",
      R"(<Region Name="East" StartDate="43832,25"><Site Name="" StartDate="43833,75"/></Region>)");
  const QString file = writeFile(home, stored);
  const TXMLProjectType project = LoadProject(file);
  // The project's own date keeps its comma, while the two getters below turn "43832,25" into
  // "43832.25" and "43833,75" into "43833.75".
  EXPECT_EQ(project.Get_StartDate(), "43831,5");
  EXPECT_EQ(project.Get_Region(0).Get_StartDate(), "43832.25");
  EXPECT_EQ(project.Get_Region(0).Get_Site(0).Get_StartDate(), "43833.75");
  // The reads change nothing that is stored.
  EXPECT_EQ(project.OwnerDocument().toBytes(), QByteArray(stored).replace("\r\n", ""));
}

TEST(ProjectDocument, MissingCounterFailsAndMissingTextsReadEmpty) {
  TempHome home;
  const QString file = writeFile(home, projectText(R"(RegionCounter="2" SiteCounter="abc")"));
  const TXMLProjectType project = LoadProject(file);
  EXPECT_EQ(project.Get_RegionCounter(), 2);
  // Text that is not a number fails just as a missing counter does, instead of reading as 0.
  EXPECT_THROW(project.Get_SiteCounter(), QuenbyError);
  try {
    project.Get_PanelCounter();
    ADD_FAILURE() << "a missing PanelCounter must fail";
  } catch (const QuenbyError& e) {
    // The message names Null, for the attribute is absent at this point.
    EXPECT_EQ(e.text(), "Could not convert variant of type (Null) into type (Integer)");
  }
  EXPECT_EQ(project.Get_Changes(), "");
  project.OwnerDocument().saveToFile();
  // Both missing attributes are now stored as empty, in the order they were read: PanelCounter,
  // although its read failed, then Changes. The unreadable "abc" is kept as it was.
  EXPECT_TRUE(readFile(file).endsWith(R"(SiteCounter="abc" PanelCounter="" Changes=""/>)"));
}
