#include "model/properties/project/projectversions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdio>
#include <map>

#include "common/faultycalls.h"
#include "common/temphome.h"
#include "documents/project/project.h"
#include "foundation/files/savestring.h"
#include "foundation/files/stagedfolder.h"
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

// Every file below `folder`, hidden ones too, by relative path, with its content.
std::map<QString, QByteArray> filesBelow(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    files[QDir(folder).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
  }
  return files;
}

// Project Lab, version 01_00_00 open, with two panel files and the temporary file a killed save
// of one of them left.
struct OpenLab {
  OpenLab() {
    EXPECT_TRUE(QDir().mkpath(VexoFiles().ProjectVersionPath("Lab", "01_00_00")));
    const QString file = VexoFiles().ProjFileName("Lab", "01_00_00");
    EXPECT_TRUE(SaveStringToFile(file, projectdoc::NewProjectDocument("Lab", "01_00_00").toLatin1()));
    const QString folder = VexoFiles().ProjectVersionPath("Lab", "01_00_00");
    EXPECT_TRUE(SaveStringToFile(folder + "North.XML", QByteArray(3000, 'x')));
    EXPECT_TRUE(SaveStringToFile(folder + "North.ACT", QByteArray(700, 'a')));
    EXPECT_TRUE(SaveStringToFile(folder + "North.XML.saving", QByteArray(100, 'h')));
    EXPECT_TRUE(project.OpenProject(file));
    project.setFolder(folder);
    project.setProject_Name("Lab");
    project.setVersion("01_00_00");
  }
  TPropProject project;
};

// A new version, of the same project or as a new one, is written whole or not at all: a full
// disk, a failing sync or a kill at any write or sync leaves every file of the projects as it
// was, lists no new version, and leaves the version number free for the next try.
TEST(SaveAsNewVersion, AllOrNothingUnderEveryFault) {
  using faultycalls::Fault;
  int cases = 0;
  for (const char* target : {"Lab", "Annex"}) {
    for (const Fault fault :
         {Fault::FullDisk, Fault::FailedSync, Fault::KilledAtWrite, Fault::KilledAtSync}) {
      for (int at = 0;; ++at) {
        SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(target, faultycalls::name(fault)).arg(at).toStdString());
        TempHome home;
        OpenLab lab;
        const auto before = filesBelow(VexoFiles().ProjectsDir());
        const faultycalls::Outcome outcome = faultycalls::run(fault, at, [&] {
          return WriteNewVersion(lab.project, target, "01_01_00", "more");
        });
        if (!outcome.struck) {
          // The operation makes fewer such calls: it went through, once per fault kind.
          EXPECT_EQ(outcome.failure.toStdString(), "");
          EXPECT_EQ(VersionFolders(target).last(), "01_01_00");
          break;
        }
        ++cases;
        const bool killed = fault == Fault::KilledAtWrite || fault == Fault::KilledAtSync;
        // What a kill left is removed at the next start (or Save As).
        if (killed) stagedfolder::RemoveStagingLeftovers(VexoFiles().ProjectsDir());
        auto now = filesBelow(VexoFiles().ProjectsDir());
        if (now == before) {
          EXPECT_TRUE(killed || !outcome.failure.isEmpty());
          EXPECT_EQ(VersionFolders("Lab"), QStringList{"01_00_00"});
          EXPECT_EQ(ProjectFolders(), QStringList{"Lab"});
          EXPECT_EQ(lab.project.Folder(), VexoFiles().ProjectVersionPath("Lab", "01_00_00"));
          // The version number is free.
          ASSERT_EQ(WriteNewVersion(lab.project, target, "01_01_00", "more").toStdString(), "");
          continue;
        }
        // A fault after the new version was renamed into place: it is there whole.
        EXPECT_EQ(outcome.failure.toStdString(), "");
        const QString added = QStringLiteral("%1/01_01_00/").arg(target);
        EXPECT_EQ(now[added + "North.XML"], before.at("Lab/01_00_00/North.XML"));
        EXPECT_EQ(now[added + "North.ACT"], before.at("Lab/01_00_00/North.ACT"));
        EXPECT_TRUE(now[added + "Project.XML"].contains("01_01_00"));
        for (const char* file : {"North.XML", "North.ACT", "Project.XML"})
          now.erase(added + file);
        EXPECT_EQ(now, before);
      }
    }
  }
  std::printf("%d faults injected into Save As: each left the projects as they were or the new version whole\n", cases);
}

TEST(SaveAsNewVersion, CopiesTheVersionWithoutTheTemporariesOfKilledSaves) {
  TempHome home;
  OpenLab lab;
  ASSERT_EQ(WriteNewVersion(lab.project, "Lab", "02_00_00", "next").toStdString(), "");
  const QString folder = VexoFiles().ProjectVersionPath("Lab", "02_00_00");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({"North.ACT", "North.XML", "Project.XML"}));
  EXPECT_EQ(lab.project.Folder(), folder);
  TPropProject written;
  ASSERT_TRUE(written.OpenProject(folder + "Project.XML"));
  EXPECT_EQ(written.Version(), "02_00_00");
  EXPECT_EQ(written.Changes(), "next");
  // The number is taken now.
  EXPECT_EQ(WriteNewVersion(lab.project, "Lab", "02_00_00", "again").toStdString(),
            "Version already exists, please choose another version number");
}

}  // namespace
