#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

// Writers of the built-in files, and the packed file stamps they compare.
//
// A file stamp is a file's last-write time in the packed form: local time, year - 1980 in
// bits 25 to 31, month in bits 21 to 24, day in bits 16 to 20, hour in bits 11 to 15, minute
// in bits 5 to 10, seconds / 2 in bits 0 to 4. 0 stands for "unknown".

// The packed form of a local moment; 0 for a moment before 1980 or after 2107, or invalid.
uint32_t DateTimeToFileStamp(const QDateTime& moment);
// The local moment of a packed stamp; invalid when the stamp names no real date and time.
QDateTime FileStampToDateTime(uint32_t stamp);
// The file's last-write time packed; 0 when the file does not exist or its time cannot be
// read.
uint32_t FileStamp(const QString& fileName);
// The running program file's stamp; 0 when it cannot be read.
uint32_t ProgramFileStamp();

// Whether a file stamped FileDate is to be replaced by a text stamped Stamp: always for a
// FileDate of all bits set, otherwise when Stamp is the later, compared as unsigned numbers
// (so a stamp from 2044 on, top bit set, is later than any without it).
bool IsNewerFileDate(uint32_t Stamp, uint32_t FileDate);

// Both writers store the text as 8-bit Latin-1 text (a character beyond it becomes "?"),
// without a byte-order mark or added line break, and throw QuenbyError when the file cannot
// be written; an existing file is replaced only by a complete new one.

// Writes the file when no file of that name exists (a link counts as the file it points to).
// True when it wrote.
bool WriteFileIfMissing(const QString& FileName, const QString& Text);

// Whether the "if older" writers below would write the file: it does not exist, or
// IsNewerFileDate(Stamp, its stamp). Lets a caller make the bytes only for those files.
bool FileOlderThanStamp(const QString& FileName, uint32_t Stamp);

// Writes the file when it does not exist or when IsNewerFileDate(Stamp, its stamp), and then
// sets its last-write time to Stamp. A missing file is written even with a Stamp of 0 (the
// program's own time unknown); its time is then left as written. A failure to set the time
// is ignored: the file keeps the time it was written at. True when it wrote.
bool WriteFileIfOlder(const QString& FileName, const QString& Text, uint32_t Stamp);

// Writes each of `Files` (name and bytes, stored as given) as WriteFileIfOlder does, for a set
// of many files written at once, such as the help set at the first start: one sync of the file
// system covers them all instead of one sync each. Until that sync is done, a written file
// carries a time just before Stamp, so that a file a crash tore is older than the program and
// written again at the next start; after it, each gets Stamp. Folders are created as needed.
// Returns the files written; throws QuenbyError, as WriteTextFile, for the first file that
// cannot be written.
QStringList WriteFilesIfOlder(const QList<QPair<QString, QByteArray>>& Files, uint32_t Stamp);

// The plain writer: creates or replaces the file with the text whatever is there, as the
// writers above do; throws QuenbyError when the file cannot be written.
void WriteTextFile(const QString& FileName, const QString& Text);
