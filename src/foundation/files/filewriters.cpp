/*
 * Converts times to and from packed stamps and uses these to decide whether a file on disk must be
 * written again. The single-file writers go through WriteTextFile, while the batch writer saves
 * all its files, syncs once and only then gives them their final stamp. A stamp of 0 runs through
 * all of this as "unknown": it converts to an invalid moment, and setting it does nothing.
 */
#include "foundation/files/filewriters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QSet>

#include "foundation/files/savefile.h"
#include "foundation/files/savestring.h"
#include "foundation/quenbyerror.h"

uint32_t DateTimeToFileStamp(const QDateTime& moment) {
  if (!moment.isValid()) return 0;
  const QDateTime local = moment.toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  // The year has seven bits, and 2107 - 1980 = 127 is the most they hold.
  if (date.year() < 1980 || date.year() > 2107) return 0;
  // Larger units sit in higher bits, so comparing stamps as numbers compares the times. Odd
  // seconds are lost: 31 is stored as 15 and read back as 30.
  return (uint32_t(date.year() - 1980) << 25) | (uint32_t(date.month()) << 21) |
         (uint32_t(date.day()) << 16) | (uint32_t(time.hour()) << 11) |
         (uint32_t(time.minute()) << 5) | uint32_t(time.second() / 2);
}

QDateTime FileStampToDateTime(uint32_t stamp) {
  const QDate date(int(stamp >> 25) + 1980, int((stamp >> 21) & 0xF), int((stamp >> 16) & 0x1F));
  const QTime time(int((stamp >> 11) & 0x1F), int((stamp >> 5) & 0x3F), int(stamp & 0x1F) * 2);
  // The bit fields can hold values no calendar has, such as month 0 or 15 or second 62. Stamp 0
  // has month 0 and so ends here.
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time, Qt::LocalTime);
}

uint32_t FileStamp(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists()) return 0;
  return DateTimeToFileStamp(info.lastModified());
}

uint32_t ProgramFileStamp() {
  const QString program = QCoreApplication::applicationFilePath();
  return program.isEmpty() ? 0 : FileStamp(program);
}

bool IsNewerFileDate(uint32_t Stamp, uint32_t FileDate) {
  return FileDate == UINT32_MAX || Stamp > FileDate;
}

void WriteTextFile(const QString& FileName, const QString& Text) {
  if (!SaveStringToFile(FileName, Text.toLatin1()))
    throw QuenbyError(
        QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(FileName)));
}

namespace {

void setStamp(const QString& fileName, uint32_t stamp) {
  const QDateTime moment = FileStampToDateTime(stamp);
  if (!moment.isValid()) return;
  QFile file(fileName);
  // Setting the time needs an open file; read-only is enough and leaves the content alone.
  if (file.open(QIODevice::ReadOnly)) file.setFileTime(moment, QFileDevice::FileModificationTime);
}

}  // namespace

bool WriteFileIfMissing(const QString& FileName, const QString& Text) {
  if (QFileInfo::exists(FileName)) return false;
  WriteTextFile(FileName, Text);
  return true;
}

bool FileOlderThanStamp(const QString& FileName, uint32_t Stamp) {
  // A missing file is tested for first because its stamp is 0, which a Stamp of 0 would not
  // exceed.
  return !QFileInfo::exists(FileName) || IsNewerFileDate(Stamp, FileStamp(FileName));
}

bool WriteFileIfOlder(const QString& FileName, const QString& Text, uint32_t Stamp) {
  if (!FileOlderThanStamp(FileName, Stamp)) return false;
  WriteTextFile(FileName, Text);
  setStamp(FileName, Stamp);
  return true;
}

QStringList WriteFilesIfOlder(const QList<QPair<QString, QByteArray>>& Files, uint32_t Stamp) {
  // A moment before Stamp, 2 s being the stamps' step; none when the program's time is unknown.
  const QDateTime program = FileStampToDateTime(Stamp);
  // For a Stamp with 30 seconds the field goes from 15 to 14, so Stamp still counts as newer than
  // the file.
  const uint32_t before = program.isValid() ? DateTimeToFileStamp(program.addSecs(-2)) : 0;
  QStringList written;
  QSet<QString> folders;
  for (const auto& [name, bytes] : Files) {
    if (!FileOlderThanStamp(name, Stamp)) continue;
    const QString folder = QFileInfo(name).path();
    // Remembers folders already made, so a folder with many files costs one mkpath.
    if (!folders.contains(folder)) {
      QDir().mkpath(folder);
      folders.insert(folder);
    }
    if (!SaveFileRenamed(name, bytes).isEmpty())
      throw QuenbyError(
          QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(name)));
    // If a later file throws, those already written keep this earlier time and are written again
    // by the next call with the same Stamp.
    setStamp(name, before);
    written.append(name);
  }
  if (written.isEmpty()) return written;
  SyncRenamedFiles();
  for (const QString& name : std::as_const(written)) setStamp(name, Stamp);
  return written;
}
