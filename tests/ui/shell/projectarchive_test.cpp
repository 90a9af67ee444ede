// The project archive on its own: what an export writes, what an import reads, and the
// archives an import refuses without writing anything.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <map>

#include "common/faultycalls.h"
#include "foundation/files/folders.h"
#include "foundation/files/stagedfolder.h"
#include "ui/shell/archive/projectarchive.h"
#include "filetree.h"
#include "zipbytes.h"

namespace {

using namespace projectarchive;

class ProjectArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = dir.filePath("Projects/alpha");
    writeFile(project + "/01_00_00/Project.XML", "<Project Name=\"alpha\"/>");
    writeFile(project + "/01_00_00/Panels/P1.XML", QByteArray(5000, 'x'));
    writeFile(project + "/02_00_00/Project.XML", "<Project Version=\"2\"/>");
    writeFile(project + QString::fromUtf8("/02_00_00/Notiz \xC3\xBC.txt"), "\x01\x02\xFF");
  }

  QString archiveOf(const QByteArray& bytes, const QString& name = "in.Vexo") {
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
  }

  QTemporaryDir dir;
  QString project;
};

TEST_F(ProjectArchiveTest, AnExportHoldsEveryVersionBelowTheProjectAndImportsByteForByte) {
  const QDateTime stamp(QDate(2021, 5, 17), QTime(10, 20, 30));
  {
    QFile file(project + "/01_00_00/Project.XML");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  const QString archive = dir.filePath("out/alpha.Vexo");
  QDir().mkpath(dir.filePath("out"));
  ASSERT_EQ(WriteProjectArchive(project, archive), "");

  QString comment;
  ASSERT_TRUE(ReadArchiveComment(archive, comment));
  EXPECT_EQ(comment, "8");
  const auto records = zipDirectory(readFile(archive));
  QStringList names;
  for (const ZipDirectoryRecord& record : records) {
    names << QString::fromUtf8(record.name);
    EXPECT_EQ(record.method, 8) << record.name.constData();  // deflate
    EXPECT_TRUE(record.flags & 0x0800) << record.name.constData();
    EXPECT_TRUE(record.localFlags & 0x0800) << record.name.constData();
    if (record.name == "01_00_00/Project.XML") {
      EXPECT_EQ(record.dosDate, ((2021 - 1980) << 9) | (5 << 5) | 17);
    }
  }
  names.sort();
  EXPECT_EQ(names, QStringList({"01_00_00/Panels/P1.XML", "01_00_00/Project.XML",
                                QString::fromUtf8("02_00_00/Notiz \xC3\xBC.txt"),
                                "02_00_00/Project.XML"}));

  const QString copy = dir.filePath("Projects/beta");
  ASSERT_EQ(ExtractProjectArchive(archive, copy), "");
  EXPECT_EQ(tree(copy), tree(project));
}

TEST_F(ProjectArchiveTest, AnArchiveSavedInsideTheProjectIsNotPackedIntoItself) {
  const QString archive = project + "/alpha.Vexo";
  ASSERT_EQ(WriteProjectArchive(project, archive), "");
  // Again, now that the first archive lies there.
  ASSERT_EQ(WriteProjectArchive(project, archive), "");
  QStringList names;
  ASSERT_TRUE(ArchiveEntryNames(archive, names));
  EXPECT_EQ(names.size(), 4);
  EXPECT_FALSE(names.contains("alpha.Vexo"));
}

TEST_F(ProjectArchiveTest, AFailedExportLeavesAnEarlierArchiveAsItWas) {
  const QString archive = dir.filePath("alpha.Vexo");
  writeFile(archive, "earlier");
  EXPECT_NE(WriteProjectArchive(dir.filePath("Projects/missing"), archive), "");
  EXPECT_EQ(readFile(archive), "earlier");
}

TEST(ArchiveVersionTest, TheCommentCountsAsADecimalNumberOrZero) {
  const std::vector<std::pair<QString, qint64>> cases = {
      {"8", 8}, {"9", 9}, {"12", 12}, {"", 0}, {"alpha", 0}, {"8a", 0}, {"0x9", 0}};
  for (const auto& [comment, version] : cases)
    EXPECT_EQ(ArchiveVersion(comment), version) << comment.toStdString();
}

TEST(SafeEntryPathTest, OnlyNamesBelowTheProjectFolderPass) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"01_00_00/Project.XML", "01_00_00/Project.XML"},
      {"./01_00_00//Project.XML", "01_00_00/Project.XML"},
      {"01_00_00\\Project.XML", "01_00_00/Project.XML"},
      {"01_00_00/", "01_00_00"},
      {"../x", ""},
      {"/x", ""},
      {"\\x", ""},
      {"a/../../x", ""},
      {"a\\..\\..\\x", ""},
      {"..", ""},
      {"", ""},
      {"./", ""},
      {QString("a") + QChar() + "b", ""},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(SafeEntryPath(name), path) << name.toStdString();
}

TEST_F(ProjectArchiveTest, HostileArchivesAreRefusedWithNothingWritten) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"climbs out", {{"01_00_00/Project.XML", "ok"}, {"../evil.txt", "evil"}}, "outside"},
      {"absolute", {{"01_00_00/Project.XML", "ok"}, {"/tmp/evil.txt", "evil"}}, "outside"},
      {"nested climb", {{"01_00_00/../../../evil.txt", "evil"}}, "outside"},
      {"huge", {{"01_00_00/Project.XML", "ok"}, {"big.bin", "x", kMaxEntrySize + 1}}, "too large"},
      {"too much in all",
       {{"a.bin", "x", kMaxEntrySize}, {"b.bin", "x", kMaxEntrySize},
        {"c.bin", "x", kMaxEntrySize}, {"d.bin", "x", kMaxEntrySize},
        {"e.bin", "x", kMaxEntrySize}},
       "too large"},
  };
  for (const Case& c : cases) {
    QTemporaryDir home;
    const QString target = home.filePath("Projects/gamma");
    const QString archive = archiveOf(zipArchive(c.entries), "hostile.zip");
    const QString failure = ExtractProjectArchive(archive, target);
    EXPECT_TRUE(failure.contains(c.reason)) << c.what << ": " << failure.toStdString();
    EXPECT_TRUE(tree(home.path()).empty()) << c.what;
    EXPECT_FALSE(QFile::exists(dir.filePath("evil.txt"))) << c.what;
    EXPECT_FALSE(QFile::exists("/tmp/evil.txt")) << c.what;
  }
}

TEST_F(ProjectArchiveTest, ALinkInsideTheProjectFolderDoesNotLeadTheExtractionOut) {
  const QString outside = dir.filePath("outside");
  const QString target = dir.filePath("Projects/gamma");
  QDir().mkpath(outside);
  QDir().mkpath(target);
  ASSERT_TRUE(QFile::link(outside, target + "/01_00_00"));
  const QString archive = archiveOf(zipArchive({{"01_00_00/Project.XML", "evil"}}));
  EXPECT_TRUE(ExtractProjectArchive(archive, target).contains("outside"));
  EXPECT_TRUE(tree(outside).empty());
}

TEST_F(ProjectArchiveTest, ImportIntoAnExistingProjectReplacesSameNamedFilesAndKeepsOthers) {
  const QString archive =
      archiveOf(zipArchive({{"01_00_00/Project.XML", "new"}, {"03_00_00/", ""}}, "8"));
  ASSERT_EQ(ExtractProjectArchive(archive, project), "");
  EXPECT_EQ(readFile(project + "/01_00_00/Project.XML"), "new");
  EXPECT_EQ(readFile(project + "/02_00_00/Project.XML"), "<Project Version=\"2\"/>");
  EXPECT_TRUE(QFileInfo(project + "/03_00_00").isDir());
}

// A project kept on another disk through a linked folder: the import writes where the project
// is and the link stays; a link that leads nowhere is refused by name; and a failure names the
// project's own files, never the hidden folder they were staged in.
TEST_F(ProjectArchiveTest, AnImportOverALinkedProjectWritesWhereTheProjectIs) {
  const QString kept = dir.filePath("disk/alpha");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("disk")));
  ASSERT_TRUE(QDir().rename(project, kept));
  ASSERT_TRUE(QFile::link(kept, project));
  const QString archive =
      archiveOf(zipArchive({{"01_00_00/Project.XML", "new"}, {"03_00_00/", ""}}, "8"));
  ASSERT_EQ(ExtractProjectArchive(archive, project), "");
  EXPECT_EQ(QFileInfo(project).symLinkTarget(), kept);
  EXPECT_EQ(readFile(kept + "/01_00_00/Project.XML"), "new");
  EXPECT_EQ(readFile(kept + "/02_00_00/Project.XML"), "<Project Version=\"2\"/>");
  EXPECT_TRUE(QFileInfo(kept + "/03_00_00").isDir());
  // Nothing staged is left on either side of the link.
  for (const QString& folder : {dir.filePath("Projects"), dir.filePath("disk")})
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              1)
        << folder.toStdString();

  const QString dangling = dir.filePath("Projects/gone");
  ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dangling));
  const QString refused = ExtractProjectArchive(archive, dangling);
  EXPECT_TRUE(refused.startsWith(dangling + ": ")) << refused.toStdString();
  EXPECT_TRUE(refused.contains("no folder")) << refused.toStdString();
  EXPECT_TRUE(QFileInfo(dangling).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));

  // A folder entry where the project holds a file cannot be made.
  const QString clash = archiveOf(zipArchive({{"02_00_00/Project.XML/inner.txt", "x"}}, "8"));
  const QString failure = ExtractProjectArchive(clash, project);
  EXPECT_TRUE(failure.contains(project + "/02_00_00/Project.XML")) << failure.toStdString();
  EXPECT_FALSE(failure.contains("staging")) << failure.toStdString();
  EXPECT_EQ(readFile(kept + "/02_00_00/Project.XML"), "<Project Version=\"2\"/>");
}

// A killed import over a linked project leaves its staging folder beside where the link leads,
// not in the projects folder: the start-up clean-up looks there too, for that folder's own
// staging folders only.
TEST_F(ProjectArchiveTest, AKilledImportOverALinkedProjectLeavesNothingAfterTheNextStart) {
  const QString kept = dir.filePath("disk/alpha");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("disk")));
  ASSERT_TRUE(QDir().rename(project, kept));
  ASSERT_TRUE(QFile::link(kept, project));
  writeFile(dir.filePath("disk/.other.staging/kept.txt"), "not ours");
  writeFile(dir.filePath("disk/notes.txt"), "beside");
  const QString archive = archiveOf(zipArchive({{"01_00_00/Project.XML", "new"}}, "8"));
  const auto before = tree(dir.path());
  const faultycalls::Outcome outcome = faultycalls::run(
      faultycalls::Fault::KilledAtWrite, 0, [&] { return ExtractProjectArchive(archive, project); });
  ASSERT_TRUE(outcome.struck);
  ASSERT_TRUE(QFileInfo(dir.filePath("disk/.alpha.staging")).isDir());
  stagedfolder::RemoveStagingLeftovers(dir.filePath("Projects"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("disk/.alpha.staging")));
  EXPECT_EQ(tree(dir.path()), before);
}

// A project folder where a disk is mounted cannot be exchanged with a staged copy: the import
// says so in words, with nothing copied or written. Run in a mount namespace of its own, where
// the test may mount a disk of memory; skipped where it may not.
TEST_F(ProjectArchiveTest, AnImportOverAMountPointIsRefusedInWords) {
  const QString mounted = dir.filePath("disk");
  ASSERT_TRUE(QDir().mkpath(mounted));
  const QString archive = archiveOf(zipArchive({{"01_00_00/Project.XML", "new"}}, "8"));
  const QString linked = dir.filePath("Projects/beta");
  ASSERT_TRUE(QFile::link(mounted, linked));
  const auto mount = [&] {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("quenby-test", QFile::encodeName(mounted).constData(), "tmpfs", 0, nullptr) == 0;
  };
  // Whether this test may mount at all, asked in a child that ends at once.
  const pid_t probe = ::fork();
  if (probe == 0) ::_exit(mount() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(probe, &status, 0), probe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EXIT(
      {
        if (!mount()) ::_exit(2);
        writeFile(mounted + "/01_00_00/Project.XML", "on the disk");
        for (const QString& target : {mounted, linked}) {
          const QString failure = ExtractProjectArchive(archive, target);
          std::fprintf(stderr, "%s\n", qPrintable(failure));
          if (failure != mounted + ": the folder is a mount point and cannot be replaced" ||
              readFile(mounted + "/01_00_00/Project.XML") != "on the disk" ||
              QFileInfo::exists(dir.filePath(".disk.staging")))
            ::_exit(1);
        }
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProjectArchiveTest, AFileThatIsNoArchiveCannotBeReadOrExtracted) {
  const QString junk = archiveOf("this is no archive at all", "junk.Vexo");
  QString comment;
  EXPECT_FALSE(ReadArchiveComment(junk, comment));
  EXPECT_FALSE(ReadArchiveComment(dir.filePath("missing.Vexo"), comment));
  EXPECT_NE(ExtractProjectArchive(junk, dir.filePath("Projects/junk")), "");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("Projects/junk/x")));
  // Reading leaves the file untouched.
  EXPECT_EQ(readFile(junk), "this is no archive at all");
}

TEST(ProjectNameFromArchiveTest, TheNameEndsAtTheFirstDot) {
  const std::vector<std::pair<QString, QString>> cases = {{"/x/alpha.Vexo", "alpha"},
                                                          {"/x/alpha.v2.zip", "alpha"},
                                                          {"/x/alpha", "alpha"},
                                                          {"/x/.x.Vexo", ""}};
  for (const auto& [path, name] : cases)
    EXPECT_EQ(ProjectNameFromArchive(path), name) << path.toStdString();
}

// An import is written whole or not at all, over an existing project as into a new one: a full
// disk, a failing sync or a kill at any write or sync leaves every file of the projects as it
// was (a kill's staging folder is removed at the next start), or the import is complete.
TEST_F(ProjectArchiveTest, AnImportIsAllOrNothingUnderEveryFault) {
  using faultycalls::Fault;
  const std::vector<ZipEntry> entries = {{"01_00_00/Project.XML", "new"},
                                         {"01_00_00/North.ACT", QByteArray(2000, 'a')},
                                         {"03_00_00/Project.XML", "three"}};
  const QString archive = archiveOf(zipArchive(entries, "8"));
  const QString projects = dir.filePath("Projects");
  // A save of alpha killed earlier left its temporary file: it is no part of the project.
  writeFile(project + "/01_00_00/Project.XML.saving", "half");
  int cases = 0;
  for (const char* name : {"alpha", "gamma"}) {
    const QString target = projects + "/" + name;
    for (const Fault fault :
         {Fault::FullDisk, Fault::FailedSync, Fault::KilledAtWrite, Fault::KilledAtSync}) {
      for (int at = 0;; ++at) {
        SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(name, faultycalls::name(fault)).arg(at).toStdString());
        const auto before = tree(projects);
        auto complete = before;
        for (const ZipEntry& entry : entries)
          complete[QStringLiteral("%1/%2").arg(name, QString::fromUtf8(entry.name))] = entry.data;
        complete.erase(QStringLiteral("%1/01_00_00/Project.XML.saving").arg(name));
        const faultycalls::Outcome outcome =
            faultycalls::run(fault, at, [&] { return ExtractProjectArchive(archive, target); });
        const bool killed = fault == Fault::KilledAtWrite || fault == Fault::KilledAtSync;
        if (killed) stagedfolder::RemoveStagingLeftovers(projects);
        const auto now = tree(projects);
        if (!outcome.struck || now == complete) {
          EXPECT_EQ(outcome.failure.toStdString(), "");
          EXPECT_EQ(now, complete);
        } else {
          ++cases;
          EXPECT_EQ(now, before);
          EXPECT_TRUE(killed || !outcome.failure.isEmpty());
          EXPECT_EQ(QFileInfo::exists(target), std::string(name) == "alpha");
        }
        // Back to the state before, for the next fault.
        stagedfolder::RemoveStagingLeftovers(projects);
        for (const auto& [path, bytes] : complete)
          if (!before.count(path)) QFile::remove(projects + "/" + path);
        for (const auto& [path, bytes] : before) writeFile(projects + "/" + path, bytes);
        if (std::string(name) == "gamma") DeleteFolderTree(target);
        QDir(project).rmdir("03_00_00");
        ASSERT_EQ(tree(projects), before);
        // The operation makes fewer such calls: it went through.
        if (!outcome.struck) break;
      }
    }
  }
  std::printf("%d faults injected into imports: each left the projects as they were or the import whole\n", cases);
}

TEST_F(ProjectArchiveTest, AnExportLeavesOutWhatKilledSavesLeft) {
  writeFile(project + "/01_00_00/Project.XML.saving", "half");
  writeFile(project + "/.03_00_00.staging/Project.XML", "staged");
  const QString archive = dir.filePath("alpha.Vexo");
  ASSERT_EQ(WriteProjectArchive(project, archive), "");
  QStringList names;
  ASSERT_TRUE(ArchiveEntryNames(archive, names));
  names.sort();
  EXPECT_EQ(names, QStringList({"01_00_00/Panels/P1.XML", "01_00_00/Project.XML",
                                QString::fromUtf8("02_00_00/Notiz \xC3\xBC.txt"),
                                "02_00_00/Project.XML"}));
}

}  // namespace
