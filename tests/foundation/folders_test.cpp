// Folder copy, delete and panel renames never lose or touch files they should not, and
// report every failure.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>

#include "common/ordinaryuser.h"
#include "common/temphome.h"
#include "foundation/files/folders.h"
#include "foundation/files/savefile.h"
#include "foundation/files/savestring.h"

namespace {

// Creates the parent folders first, so a test can name a deep path in one call. Opening for
// writing empties an existing file, and the file closes on return, so the content is on disk for
// the next step. A failed ASSERT leaves this helper only, not the calling test.
void writeFile(const QString& path, const QByteArray& content = "x") {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// A file that cannot be opened gives "(missing)", which keeps it apart from an empty file.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Hidden entries are listed too, so a dot file or a leftover beside a target shows up in the
// comparison. Sorting by name fixes the order the expected lists rely on.
QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                QDir::Name);
}

TEST(Folders, CopyFolderFilesCopiesFilesOnly) {
  TempHome home;
  writeFile(home.file("src/a.XML"), "new a");
  writeFile(home.file("src/.hidden"), "h");
  writeFile(home.file("src/sub/deep.XML"));
  // Opening a pipe without a writer for reading blocks, so a copy that treated it as a plain file
  // would hang here.
  ASSERT_EQ(mkfifo(QFile::encodeName(home.file("src/pipe")).constData(), 0600), 0);
  writeFile(home.file("dst/a.XML"), "old a");
  EXPECT_TRUE(CopyFolderFiles(home.file("src"), home.file("dst")));
  // The subfolder is left out, yet the call above counts as a success: skipping what is not a file
  // is no failure.
  EXPECT_EQ(entries(home.file("dst")), (QStringList{".hidden", "a.XML"}));
  EXPECT_EQ(readFile(home.file("dst/a.XML")), "new a");
  // A folder copied onto itself keeps its files.
  EXPECT_TRUE(CopyFolderFiles(home.file("dst"), home.file("dst/")));
  // The trailing slash makes the two paths differ as text, so comparing the strings alone would
  // not show that source and target are the same folder.
  EXPECT_EQ(entries(home.file("dst")), (QStringList{".hidden", "a.XML"}));
  EXPECT_EQ(readFile(home.file("dst/a.XML")), "new a");
}

TEST(Folders, CopyFolderFilesReportsAFailedFile) {
  TempHome home;
  writeFile(home.file("src/a.XML"), "a");
  writeFile(home.file("src/b.XML"), "b");
  QDir().mkpath(home.file("dst/a.XML"));  // a folder where the copy must go
  // One file that fails makes the result false but does not end the loop: b.XML is still copied,
  // as the next check shows.
  EXPECT_FALSE(CopyFolderFiles(home.file("src"), home.file("dst")));
  EXPECT_EQ(readFile(home.file("dst/b.XML")), "b");
  EXPECT_FALSE(CopyFolderFiles(home.file("missing"), home.file("dst2")));
  // The parent of the target folder does not exist either, and that is reported as a failure.
  EXPECT_FALSE(CopyFolderFiles(home.file("src"), home.file("no/such/dst")));
}

TEST(Folders, CopyFolderFilesKeepsTheOldFileWhenACopyFails) {
  TempHome home;
  writeFile(home.file("src/a.XML"), "new a");
  writeFile(home.file("src/b.XML"), "b");
  writeFile(home.file("dst/a.XML"), "old a");
  QFile::setPermissions(home.file("src/a.XML"), {});  // cannot be read
  // Root reads files whatever their permission bits say, so the copy has to run as an ordinary
  // user to fail. The result travels as 1 or 0, which leaves kNoOrdinaryUser free to mean that the
  // copy could not be tried.
  const int copied = asOrdinaryUser(home.path(), [&] {
    return CopyFolderFiles(home.file("src"), home.file("dst")) ? 1 : 0;
  });
  if (copied == kNoOrdinaryUser) GTEST_SKIP() << "root cannot become an ordinary user here";
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(readFile(home.file("dst/a.XML")), "old a");
  EXPECT_EQ(readFile(home.file("dst/b.XML")), "b");
  // Exactly these two names: the failed copy of a.XML leaves no partial file behind.
  EXPECT_EQ(entries(home.file("dst")), (QStringList{"a.XML", "b.XML"}));
}

// Takes the place of fsync. It sets errno as the real call does, because the reported reason is
// taken from there.
int failingSync(int) {
  errno = EIO;
  return -1;
}

// A copy is saved as every file is: a sync that fails keeps the old file and names the
// reason, and what a killed copy left beside its target goes with the next copy.
TEST(Folders, CopyFolderFilesSyncsEachCopyAndClearsWhatAKilledCopyLeft) {
  TempHome home;
  writeFile(home.file("src/a.XML"), "new a");
  writeFile(home.file("dst/a.XML"), "old a");
  QStringList failures;
  {
    // The table of calls is shared, so the change reaches the save code inside CopyFolderFiles.
    // The copy in `saved` puts it back before the second half of the test, which needs a working
    // sync. The check between is an EXPECT, so its failure does not skip the restore.
    SaveFileCalls& calls = saveFileCalls();
    const SaveFileCalls saved = calls;
    calls.fsync = failingSync;
    EXPECT_FALSE(CopyFolderFiles(home.file("src"), home.file("dst"), &failures));
    calls = saved;
  }
  // Each failure reads as the target's path, a colon and the system's text for the error; the
  // source path is not named.
  EXPECT_EQ(failures, QStringList{home.file("dst/a.XML") + ": " + qt_error_string(EIO)});
  EXPECT_EQ(readFile(home.file("dst/a.XML")), "old a");
  EXPECT_EQ(entries(home.file("dst")), QStringList{"a.XML"});

  // The target's name plus ".saving" is where an unfinished copy stays. The next copy must neither
  // fail on it nor leave it there.
  writeFile(home.file("dst/a.XML.saving"), "half of a killed cop");
  failures.clear();
  EXPECT_TRUE(CopyFolderFiles(home.file("src"), home.file("dst"), &failures));
  EXPECT_EQ(failures, QStringList());
  EXPECT_EQ(readFile(home.file("dst/a.XML")), "new a");
  EXPECT_EQ(entries(home.file("dst")), QStringList{"a.XML"});
}

TEST(Folders, DeleteFolderTreeStaysInsideTheFolder) {
  TempHome home;
  writeFile(home.file("outside/keep.XML"));
  writeFile(home.file("tree/a.XML"));
  writeFile(home.file("tree/sub/b.XML"));
  // The first argument is what the link points to, the second the link itself. Following this one
  // while deleting would empty the folder outside the tree.
  ASSERT_TRUE(QFile::link(home.file("outside"), home.file("tree/sub/link")));
  ASSERT_TRUE(QFile::link(home.file("outside/keep.XML"), home.file("tree/filelink")));
  ASSERT_TRUE(QFile::link(home.file("outside"), home.file("toplink")));

  EXPECT_TRUE(DeleteFolderTree(home.file("tree")));
  EXPECT_FALSE(QFileInfo::exists(home.file("tree")));
  // A folder given as a link loses the link only.
  EXPECT_TRUE(DeleteFolderTree(home.file("toplink")));
  // Asks about the link itself; an exists() check would follow it and answer for the folder behind
  // it.
  EXPECT_FALSE(QFileInfo(home.file("toplink")).isSymLink());
  EXPECT_EQ(entries(home.file("outside")), QStringList{"keep.XML"});
}

// The empty name matters most: QDir takes an empty path as the current folder, so it has to be
// refused before anything is listed or deleted.
TEST(Folders, DeleteFolderTreeRefusesWhatIsNoFolder) {
  TempHome home;
  writeFile(home.file("file.XML"));
  for (const QString& name : {QString(), home.file("missing"), home.file("file.XML")})
    EXPECT_FALSE(DeleteFolderTree(name)) << name.toStdString();
  EXPECT_TRUE(QFileInfo::exists(home.file("file.XML")));
}

TEST(Folders, DeleteFolderTreeReportsAFileThatStays) {
  TempHome home;
  writeFile(home.file("tree/locked/a.XML"));
  writeFile(home.file("tree/b.XML"));
  // Without write permission the folder can be listed and entered, but nothing in it can be
  // removed. That binds only an ordinary user, hence the switch below.
  QFile::setPermissions(home.file("tree/locked"), QFile::ReadOwner | QFile::ExeOwner);
  const int deleted =
      asOrdinaryUser(home.path(), [&] { return DeleteFolderTree(home.file("tree")) ? 1 : 0; });
  if (deleted == kNoOrdinaryUser) GTEST_SKIP() << "root cannot become an ordinary user here";
  EXPECT_EQ(deleted, 0);
  // The deletion goes on past what it cannot remove, so b.XML is gone although the result is
  // false.
  EXPECT_FALSE(QFileInfo::exists(home.file("tree/b.XML")));
  EXPECT_TRUE(QFileInfo::exists(home.file("tree/locked/a.XML")));
  // Write permission comes back so that the tree can be removed afterwards.
  QFile::setPermissions(home.file("tree/locked"), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner);
}

TEST(Folders, RenamePanelFilesMatchesOnlyThatPanel) {
  TempHome home;
  const QString folder = home.path() + '/';
  for (const char* name : {"A.XML", "a.ACT", "A.DIA", "A.B.XML", "A.B.ACT", "AB.XML", "A",
                           "A.", "Other.XML"})
    writeFile(folder + name);
  // The name is compared ignoring case and must be all that stands before the last dot: a.ACT
  // becomes Z.ACT, while A.B.XML belongs to panel "A.B". "A" and "A." have no extension and stay.
  EXPECT_TRUE(RenamePanelFiles(folder, "A", "Z"));
  EXPECT_EQ(entries(folder), (QStringList{"A", "A.", "A.B.ACT", "A.B.XML", "AB.XML",
                                          "Other.XML", "Z.ACT", "Z.DIA", "Z.XML"}));
}

TEST(Folders, DeletePanelFilesTakesTheNameLiterally) {
  TempHome home;
  const QString folder = home.path() + '/';
  for (const char* name : {"A.XML", "a.ACT", "A.B.XML", "AB.XML", "A", "A*.XML", "A?.EXT",
                           "Other.XML"})
    writeFile(folder + name);
  EXPECT_TRUE(DeletePanelFiles(folder, "A"));
  EXPECT_EQ(entries(folder), (QStringList{"A", "A*.XML", "A.B.XML", "A?.EXT", "AB.XML",
                                          "Other.XML"}));
  // A panel named like a pattern deletes only its own files.
  EXPECT_TRUE(DeletePanelFiles(folder, "A*"));
  // An empty name matches no file here, and having nothing to delete is a success.
  EXPECT_TRUE(DeletePanelFiles(folder, ""));
  EXPECT_EQ(entries(folder), (QStringList{"A", "A.B.XML", "A?.EXT", "AB.XML", "Other.XML"}));
}

TEST(Folders, RenamePanelFilesKeepsAFileWhoseTargetExists) {
  TempHome home;
  const QString folder = home.path() + '/';
  writeFile(folder + "A.XML", "a");
  writeFile(folder + "A.ACT", "a");
  writeFile(folder + "Z.XML", "z");
  // Files are handled one by one: A.XML stays because Z.XML exists, A.ACT still becomes Z.ACT, and
  // the result is false for the one that stayed.
  EXPECT_FALSE(RenamePanelFiles(folder, "A", "Z"));
  EXPECT_EQ(readFile(folder + "Z.XML"), "z");
  EXPECT_EQ(readFile(folder + "A.XML"), "a");
  EXPECT_TRUE(QFileInfo::exists(folder + "Z.ACT"));
  // A new name that would move the files out of the folder moves nothing.
  EXPECT_FALSE(RenamePanelFiles(folder, "A", "../A"));
  EXPECT_EQ(readFile(folder + "A.XML"), "a");
}

TEST(Folders, SaveStringToFile) {
  TempHome home;
  // The length is given as 10 bytes. The lone E9 byte is not valid UTF-8 and the line end is CR
  // LF, so any text conversion on the way would change the content.
  const QByteArray latin1("caf\xE9\r\n<a/>", 10);
  EXPECT_TRUE(SaveStringToFile(home.file("t.XML"), latin1));
  EXPECT_EQ(readFile(home.file("t.XML")), latin1);
  // The shorter content replaces the longer one whole, with no old bytes left at the end.
  EXPECT_TRUE(SaveStringToFile(home.file("t.XML"), "b"));
  EXPECT_EQ(readFile(home.file("t.XML")), "b");
  EXPECT_FALSE(SaveStringToFile(home.file("no/such/folder/t.XML"), "x"));
}

}  // namespace
