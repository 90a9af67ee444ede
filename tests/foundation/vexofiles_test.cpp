// Every name is rooted in the data folder of the moment and in the open version folder.
#include "foundation/files/vexofiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/errortext.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"

namespace {

// Checks the file names and folder operations of the process-wide VexoFiles() against a temporary
// data folder that each test gets afresh. SetUp drops any earlier instance, and a test that needs
// an open version hands in the address of a local FixedFolder. That address outlives a reset of
// the instance, so TearDown has to clear it separately.
class VexoFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { TVexoFiles::ResetInstance(); }
  void TearDown() override {
    // The test's own FixedFolder is already destroyed here, and ResetInstance alone would keep
    // pointing to it.
    VexoFiles().SetPropProject(nullptr);
    TVexoFiles::ResetInstance();
  }
  TempHome home;
};

TEST_F(VexoFilesTest, ProjectNames) {
  const QString data = home.path();
  struct Case {
    QString name;
    QString expected;
  } cases[] = {
      {VexoFiles().ProjFileName("Lab", "01_00_00"), data + "/Projects/Lab/01_00_00/Project.XML"},
      {VexoFiles().ProjectVersionPath("Lab", "01_00_00"), data + "/Projects/Lab/01_00_00/"},
      {VexoFiles().TemplateFileName("Korr", true), data + "/Template/Korr.EXT"},
      {VexoFiles().TemplateFileName("Korr", false), data + "/Template/Korr.XML"},
      {VexoFiles().MacroFileName("Intro"), data + "/Training/Intro.MAC"},
      {VexoFiles().InternalPointsFile(), data + "/InternatlPoints.XML"},
      {TVexoFiles::ExportFileName("Lab"), "Lab.Vexo"},
      {VexoFiles().HelpFile(), data + "/EN_US_Vexo_CU.CHM"},
  };
  // Version paths end in a slash, the export name has no folder at all, and the help file is named
  // in English even though the data folder holds none.
  for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

TEST_F(VexoFilesTest, FollowsTheDataFolderOfTheMoment) {
  const QString before = VexoFiles().UserFileName();
  // No reset follows, so the same instance has to look up the data folder at each call instead of
  // keeping the first one.
  TempHome other;
  EXPECT_EQ(VexoFiles().UserFileName(), other.path() + "/Users.XML");
  EXPECT_NE(before, VexoFiles().UserFileName());
}

TEST_F(VexoFilesTest, PanelNamesUseTheOpenVersionFolder) {
  EXPECT_EQ(errorText([] { VexoFiles().PanelFileName("Panel 1"); }), "No project version is open.");
  FixedFolder version(VexoFiles().ProjectVersionPath("Lab", "01_00_00"));
  VexoFiles().SetPropProject(&version);
  EXPECT_EQ(VexoFiles().PanelFileName("Panel 1"),
            home.path() + "/Projects/Lab/01_00_00/Panel 1.XML");
  EXPECT_EQ(VexoFiles().DiagDeviceStatusHistory("P"), home.path() + "/Projects/Lab/01_00_00/P.DSH");
  // The source survives a fresh instance.
  TVexoFiles::ResetInstance();
  // Compares addresses: the very object handed in is returned, not a copy of it.
  EXPECT_EQ(VexoFiles().PropProject(), &version);
}

TEST_F(VexoFilesTest, ProjectFolders) {
  QDir().mkpath(VexoFiles().ProjectsDir());
  VexoFiles().CreateNewProjFolder("Lab", "01_00_00");
  VexoFiles().CreateNewProjFolder("Lab", "02_00_00");
  // Opening for writing creates an empty project file, so the deletion below has to remove a
  // folder that is not empty.
  QFile(VexoFiles().ProjFileName("Lab", "01_00_00")).open(QIODevice::WriteOnly);
  EXPECT_TRUE(QFileInfo(VexoFiles().ProjectVersionPath("Lab", "02_00_00")).isDir());

  EXPECT_TRUE(VexoFiles().DeleteProjectDir("Lab", "01_00_00"));
  EXPECT_FALSE(QFileInfo::exists(VexoFiles().ProjectVersionPath("Lab", "01_00_00")));
  EXPECT_TRUE(QFileInfo::exists(VexoFiles().ProjectVersionPath("Lab", "02_00_00")));

  // A bad name never reaches the file system: it would delete every project.
  for (const char* bad : {"", ".", "..", "../Lab", "Lab/02_00_00"}) {
    // errorText gives "(no error)" when nothing is thrown, so any other text means the name was
    // refused.
    EXPECT_FALSE(errorText([&] { VexoFiles().DeleteProjectDir(bad); }).startsWith("(no")) << bad;
  }
  EXPECT_TRUE(QFileInfo::exists(VexoFiles().ProjectVersionPath("Lab", "02_00_00")));
  // Without a version the whole project goes, including its own folder, which leaves the projects
  // folder empty.
  EXPECT_TRUE(VexoFiles().DeleteProjectDir("Lab"));
  EXPECT_EQ(QDir(VexoFiles().ProjectsDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
}

TEST_F(VexoFilesTest, PanelFileExistAndRename) {
  // The folder is given with its closing slash, as ProjectVersionPath returns it.
  FixedFolder version(home.path() + "/v/");
  VexoFiles().SetPropProject(&version);
  QDir().mkpath(home.file("v"));
  QFile(home.file("v/Old.XML")).open(QIODevice::WriteOnly);
  QFile(home.file("v/Taken.XML")).open(QIODevice::WriteOnly);
  // Looked for in the version folder, not in the current directory.
  const QString saved = QDir::currentPath();
  QDir::setCurrent(home.file("v"));
  EXPECT_FALSE(VexoFiles().PanelFileExist("v/Old"));
  QDir::setCurrent(saved);
  EXPECT_TRUE(VexoFiles().PanelFileExist("Old"));
  // Both refusals, a name already taken and one leading out of the folder, must leave Old.XML in
  // place, since the rename after them still needs it.
  EXPECT_FALSE(VexoFiles().RenamePanelFile("Old", "Taken"));
  EXPECT_FALSE(VexoFiles().RenamePanelFile("Old", "../Out"));
  EXPECT_TRUE(VexoFiles().RenamePanelFile("Old", "New"));
  EXPECT_TRUE(VexoFiles().PanelFileExist("New"));
  EXPECT_FALSE(VexoFiles().PanelFileExist("Old"));
  // Old.XML has become New.XML by now, so a missing source gives false and not an error.
  EXPECT_FALSE(VexoFiles().RenamePanelFile("Old", "Again"));
}

}  // namespace
