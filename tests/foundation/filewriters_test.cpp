// The built-in file writers: a file is written when missing or older than the program, keeps
// the program's stamp, and is left alone when it is as new or newer.
#include "foundation/files/filewriters.h"

#include <cerrno>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/errortext.h"
#include "common/logcapture.h"
#include "common/temphome.h"
#include "foundation/files/savefile.h"

namespace {

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

uint32_t stampOf(int year, int month, int day, int hour, int minute, int second) {
  return DateTimeToFileStamp(
      QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime));
}

}  // namespace

TEST(FileWriters, IsNewerFileDate) {
  const uint32_t stamps[] = {0, 1, 0x5021A000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
  for (uint32_t s : stamps) {
    EXPECT_TRUE(IsNewerFileDate(s, 0xFFFFFFFF)) << s;
    EXPECT_EQ(IsNewerFileDate(s, 0), s != 0) << s;
    EXPECT_EQ(IsNewerFileDate(s, s), s == 0xFFFFFFFF) << s;  // the same time is not newer
  }
  // A stamp from 2044 on sets the top bit and is later than any stamp without it.
  const uint32_t in2044 = stampOf(2044, 1, 1, 0, 0, 0);
  EXPECT_EQ(in2044 & 0x80000000u, 0x80000000u);
  EXPECT_TRUE(IsNewerFileDate(in2044, stampOf(2043, 12, 31, 23, 59, 58)));
  EXPECT_TRUE(IsNewerFileDate(in2044, 0x7FFFFFFF));
  EXPECT_FALSE(IsNewerFileDate(0x7FFFFFFF, in2044));
}

TEST(FileWriters, PacksLocalTimeTwoSecondsAtATime) {
  // 2020-01-20 12:34:57: year 40, month 1, day 20, 12:34, 28 double seconds.
  const uint32_t packed = (40u << 25) | (1u << 21) | (20u << 16) | (12u << 11) | (34u << 5) | 28u;
  EXPECT_EQ(stampOf(2020, 1, 20, 12, 34, 57), packed);
  EXPECT_EQ(FileStampToDateTime(packed),
            QDateTime(QDate(2020, 1, 20), QTime(12, 34, 56), Qt::LocalTime));
  EXPECT_EQ(stampOf(2107, 12, 31, 23, 59, 59) >> 25, 127u);
  EXPECT_EQ(stampOf(1979, 12, 31, 23, 59, 59), 0u);
  EXPECT_EQ(stampOf(2108, 1, 1, 0, 0, 0), 0u);
  EXPECT_EQ(DateTimeToFileStamp(QDateTime()), 0u);
  // Stamps that name no real moment: 0, month 13, 30 February, hour 24.
  for (uint32_t bad :
       {0u, (40u << 25) | (13u << 21) | (1u << 16), (40u << 25) | (2u << 21) | (30u << 16),
        (40u << 25) | (1u << 21) | (1u << 16) | (24u << 11)})
    EXPECT_FALSE(FileStampToDateTime(bad).isValid()) << bad;
}

TEST(FileWriters, WriteFileIfMissingLeavesAnExistingFileAlone) {
  TempHome home;
  const QString name = home.file("Users.XML");
  EXPECT_TRUE(WriteFileIfMissing(name, QStringLiteral("caf\u00e9\r\n")));
  EXPECT_EQ(readFile(name), "caf\xe9\r\n");  // 8-bit, no mark, nothing added
  EXPECT_FALSE(WriteFileIfMissing(name, QStringLiteral("other")));
  EXPECT_EQ(readFile(name), "caf\xe9\r\n");
  // A link counts as the file it points to.
  ASSERT_TRUE(QFile::link(name, home.file("link.XML")));
  EXPECT_FALSE(WriteFileIfMissing(home.file("link.XML"), QStringLiteral("other")));
  EXPECT_EQ(readFile(name), "caf\xe9\r\n");
}

TEST(FileWriters, WriteFileIfOlderComparesStamps) {
  TempHome home;
  const QString name = home.file("LoopStatus_Lookup.XML");
  const uint32_t program = stampOf(2021, 6, 1, 10, 0, 0);

  EXPECT_TRUE(WriteFileIfOlder(name, QStringLiteral("first"), program));
  EXPECT_EQ(readFile(name), "first");
  EXPECT_EQ(FileStamp(name), program);

  // Then started again by ...
  struct Case {
    const char* what;
    uint32_t stamp;
    bool writes;
  } cases[] = {
      {"the same program", program, false},
      {"an older program", stampOf(2020, 6, 1, 10, 0, 0), false},
      {"a program whose time is unknown", 0, false},
      {"a newer program", stampOf(2022, 6, 1, 10, 0, 0), true},
  };
  for (const Case& c : cases) {
    QFile::remove(name);
    ASSERT_TRUE(WriteFileIfOlder(name, QStringLiteral("first"), program));
    EXPECT_EQ(WriteFileIfOlder(name, QString::fromLatin1(c.what), c.stamp), c.writes) << c.what;
    EXPECT_EQ(readFile(name), c.writes ? QByteArray(c.what) : QByteArray("first")) << c.what;
    EXPECT_EQ(FileStamp(name), c.writes ? c.stamp : program) << c.what;
  }

  // A file the user edited after the program was installed is newer, and kept.
  QFile edited(name);
  ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
  edited.write("edited");
  edited.close();
  EXPECT_FALSE(WriteFileIfOlder(name, QStringLiteral("built-in"), program));
  EXPECT_EQ(readFile(name), "edited");
}

TEST(FileWriters, WriteFileIfOlderWritesAMissingFileEvenWithoutAProgramTime) {
  TempHome home;
  const QString name = home.file("InternatlPoints.XML");
  EXPECT_TRUE(WriteFileIfOlder(name, QStringLiteral("points"), 0));
  EXPECT_EQ(readFile(name), "points");
  EXPECT_NE(FileStamp(name), 0u);  // its time is the moment of writing
  EXPECT_FALSE(WriteFileIfOlder(name, QStringLiteral("again"), 0));
  EXPECT_EQ(readFile(name), "points");
}

TEST(FileWriters, AFileThatCannotBeWrittenFails) {
  TempHome home;
  const QString name = home.file("no/such/folder/Project.xtr");
  const QString expected = QStringLiteral("Cannot create file \"%1\"").arg(name);
  EXPECT_EQ(errorText([&] { WriteFileIfMissing(name, QStringLiteral("x")); }), expected);
  EXPECT_EQ(errorText([&] { WriteFileIfOlder(name, QStringLiteral("x"), 1); }), expected);
  EXPECT_FALSE(QFileInfo::exists(name));
}

namespace {

int syncs = 0;
int countedSync(int fd) {
  ++syncs;
  return ::fsync(fd);
}
ssize_t fullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

}  // namespace

// A trace is renamed into place whole without a sync of its own, where a safe save syncs; a
// trace that cannot be written says why and leaves the old file and nothing else behind.
TEST(FileWriters, ATraceIsRenamedIntoPlaceWithoutItsOwnSync) {
  TempHome home;
  const QString name = home.file("Panel.bin");
  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {::write, countedSync};
  syncs = 0;
  EXPECT_EQ(SaveFileRenamed(name, "first"), "");
  EXPECT_EQ(syncs, 0);
  EXPECT_EQ(readFile(name), "first");
  EXPECT_EQ(SaveFileReplacing(name, "second"), "");
  EXPECT_EQ(syncs, 1);

  saveFileCalls() = {fullDisk, countedSync};
  EXPECT_EQ(SaveFileRenamed(name, "third"), "No space left on device");
  saveFileCalls() = saved;
  EXPECT_EQ(readFile(name), "second");
  EXPECT_EQ(QDir(home.file("")).entryList(QDir::Files | QDir::Hidden), QStringList{"Panel.bin"});
  SyncRenamedFiles();  // the folder written into is synced; nothing to report
}

// Files renamed into a folder that is removed before the sync (a stopped operation clears its
// copies) leave nothing to sync and nothing to warn about; a folder that cannot be synced for
// another reason is still named.
TEST(FileWriters, AFolderRemovedBeforeTheSyncIsNoFailure) {
  TempHome home;
  ASSERT_TRUE(QDir(home.file("")).mkpath("Uploaded"));
  ASSERT_TRUE(QDir(home.file("")).mkpath("Kept"));
  EXPECT_EQ(SaveFileRenamed(home.file("Uploaded/Panel.bin"), "bytes"), "");
  EXPECT_EQ(SaveFileRenamed(home.file("Kept/Panel.bin"), "bytes"), "");
  ASSERT_TRUE(QDir(home.file("Uploaded")).removeRecursively());
  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls().syncfs = [](int) {
    errno = EIO;
    return -1;
  };
  LogCapture log;
  SyncRenamedFiles();
  saveFileCalls() = saved;
  EXPECT_TRUE(log.containing("Uploaded").isEmpty()) << log.warnings.join('|').toStdString();
  EXPECT_EQ(log.containing("were not synced").size(), 1) << log.warnings.join('|').toStdString();
  EXPECT_EQ(log.containing("Kept").size(), 1);
}

// A trace whose file holds its bytes already is not written again, but it looks as if it had
// been: the same content, the save's time, and no temporary file left from a killed save.
// Bytes that differ, even of the same length, replace the file.
TEST(FileWriters, ATraceAlreadyOnDiskIsOnlyGivenTheSavesTime) {
  TempHome home;
  const QString name = home.file("Device_1_005.bin");
  const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
  struct Case {
    const char* before;
    const char* saved;
  } cases[] = {{"ABCD", "ABCD"}, {"ABCD", "ABCE"}, {"ABCD", "ABC"}, {"", ""}, {"", "A"}};
  for (const Case& c : cases) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.before);
    ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    file.close();
    QFile leftover(name + ".saving");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    EXPECT_EQ(SaveFileRenamed(name, c.saved), "") << c.saved;
    EXPECT_EQ(readFile(name), c.saved);
    EXPECT_GT(QFileInfo(name).lastModified(), longAgo.addDays(2)) << c.saved;
    EXPECT_EQ(QDir(home.file("")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Device_1_005.bin"})
        << c.saved;
  }
  // A link keeps pointing at the file it names.
  ASSERT_TRUE(QFile::link(name, home.file("link.bin")));
  EXPECT_EQ(SaveFileRenamed(home.file("link.bin"), "A"), "");
  EXPECT_TRUE(QFileInfo(home.file("link.bin")).isSymLink());
  EXPECT_EQ(SaveFileRenamed(home.file("link.bin"), "B"), "");
  EXPECT_TRUE(QFileInfo(home.file("link.bin")).isSymLink());
  EXPECT_EQ(readFile(name), "B");
}

namespace {

// What the files of a batch looked like when their file system was synced.
QStringList batchFiles;
uint32_t batchProgram = 0;
QStringList olderAtSync;
int countedSyncFs(int fd) {
  ++syncs;
  for (const QString& name : std::as_const(batchFiles))
    if (QFileInfo::exists(name) && IsNewerFileDate(batchProgram, FileStamp(name))) olderAtSync << name;
  return ::syncfs(fd);
}

}  // namespace

// Many built-in files written at once (the help set) take one sync of the file system, not one
// each, and follow the rule of WriteFileIfOlder file by file. Until that sync, a written file
// is older than the program, so that one a crash tore before it is written again at the next
// start; after it, each has the program's stamp.
TEST(FileWriters, FilesWrittenTogetherAreSyncedOnceAndStampedAfterTheSync) {
  TempHome home;
  batchProgram = stampOf(2022, 6, 1, 10, 0, 0);
  const QString missing = home.file("Help/index.HTM");
  const QString older = home.file("Help/Vexo/TPropDevice.HTM");
  const QString kept = home.file("Sound/Ding.wav");
  ASSERT_TRUE(QDir().mkpath(home.file("Help/Vexo")) && QDir().mkpath(home.file("Sound")));
  ASSERT_TRUE(WriteFileIfOlder(older, QStringLiteral("old page"), stampOf(2020, 1, 1, 0, 0, 0)));
  ASSERT_TRUE(WriteFileIfOlder(kept, QStringLiteral("user's sound"), stampOf(2023, 1, 1, 0, 0, 0)));
  batchFiles = {missing, older, kept};

  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {::write, countedSync, countedSyncFs};
  syncs = 0;
  olderAtSync.clear();
  const QStringList written = WriteFilesIfOlder(
      {{missing, "index"}, {older, "new page"}, {kept, QByteArray("\x00\xFF", 2)}}, batchProgram);
  saveFileCalls() = saved;

  EXPECT_EQ(written, (QStringList{missing, older}));
  EXPECT_EQ(syncs, 2);  // the two folders written into, each synced once; no file synced alone
  EXPECT_EQ(olderAtSync, (QStringList{missing, older, missing, older}));
  EXPECT_EQ(readFile(missing), "index");
  EXPECT_EQ(readFile(older), "new page");
  EXPECT_EQ(readFile(kept), "user's sound");
  EXPECT_EQ(FileStamp(missing), batchProgram);
  EXPECT_EQ(FileStamp(older), batchProgram);
  EXPECT_TRUE(WriteFilesIfOlder({{missing, "again"}}, batchProgram).isEmpty());

  const QString blocked = home.file("Help/index.HTM/page.HTM");  // a file stands as its folder
  EXPECT_EQ(errorText([&] { WriteFilesIfOlder({{blocked, "x"}}, batchProgram); }),
            QStringLiteral("Cannot create file \"%1\"").arg(blocked));
}
