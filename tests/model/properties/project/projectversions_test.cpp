#include "model/properties/project/projectversions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/temphome.h"
#include "documents/project/project.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/project/propproject.h"

namespace {

using namespace projectversions;

TEST(ProjectVersions, ChangeNotesKeepTheirLineBreaksAsSixCharacters) {
  struct Case {
    const char* notes;
    const char* stored;
  };
  const Case cases[] = {
      {"one line", "one line"},
      {"first\r\nsecond", "first&#13;&#10;second"},
      {"first\nsecond", "first&#13;&#10;second"},
      {"a\rb\r\n\r\nc", "a&#13;&#10;b&#13;&#10;&#13;&#10;c"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_EQ(EncodeChangeNotes(QString::fromLatin1(c.notes)), QString::fromLatin1(c.stored));
  }
  EXPECT_EQ(DecodeChangeNotes("first&#13;&#10;second"), "first\r\nsecond");
  // Other character references are text of the notes and stay.
  EXPECT_EQ(DecodeChangeNotes("a&#10;b &amp; c"), "a&#10;b &amp; c");
}

TEST(ProjectVersions, OnlyTwoDigitTriplesAreVersions) {
  for (const char* name : {"01_00_00", "99_99_99", "00_00_00"}) EXPECT_TRUE(IsVersionName(name));
  for (const char* name : {"Backup", "1_00_00", "01_00_000", "01-00-00", "01_0a_00", ""})
    EXPECT_FALSE(IsVersionName(name)) << name;
}

TEST(ProjectVersions, FoldersSortByNameAndTheLatestIsTheLastVersion) {
  TempHome home;
  for (const char* version : {"01_10_00", "01_09_00", "backup", "Zeta"})
    ASSERT_TRUE(QDir().mkpath(VexoFiles().ProjectVersionPath("Lab", version)));
  EXPECT_EQ(VersionFolders("Lab"), QStringList({"01_09_00", "01_10_00", "backup", "Zeta"}));
  // A backup folder sorting after the versions is no version.
  EXPECT_EQ(LatestVersion("Lab"), "01_10_00");
  EXPECT_EQ(LatestVersion("Nothing"), QString());
  EXPECT_TRUE(VersionFolders("../Lab").isEmpty());
}

TEST(ProjectVersions, NotesWrittenByTheProjectComeBackAsLines) {
  TempHome home;
  ASSERT_TRUE(QDir().mkpath(VexoFiles().ProjectsDir()));
  VexoFiles().CreateNewProjFolder("Lab", "01_00_00");
  const QString file = VexoFiles().ProjFileName("Lab", "01_00_00");
  ASSERT_TRUE(SaveStringToFile(file,
                               projectdoc::NewProjectDocument("Lab", "01_00_00").toLatin1()));
  TPropProject project;
  ASSERT_TRUE(project.OpenProject(file));
  project.setChanges(EncodeChangeNotes("fixed zone 3\r\nnew dialer"));
  ASSERT_TRUE(project.SaveProjectAs(file));

  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_TRUE(raw.readAll().contains("fixed zone 3&amp;#13;&amp;#10;new dialer"));
  QString notes, error;
  ASSERT_TRUE(ReadChangeNotes("Lab", "01_00_00", notes, error)) << error.toStdString();
  EXPECT_EQ(notes, "fixed zone 3\r\nnew dialer");
  EXPECT_TRUE(VersionDate("Lab", "01_00_00").isValid());

  // A version without its document names the failure.
  ASSERT_TRUE(QDir().mkpath(VexoFiles().ProjectVersionPath("Lab", "01_01_00")));
  EXPECT_FALSE(ReadChangeNotes("Lab", "01_01_00", notes, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(VersionDate("Lab", "01_01_00").isValid());
}

}  // namespace
