#pragma once

// A project moved between installations as one ZIP archive: every file of the project folder
// and its version folders, named relative to that folder with "/" (the project's own name is
// not stored; it comes from the archive's file name), deflated, with the files' times, and the
// database version of this release as the archive comment.
//
// Archives come from outside: reading opens them read-only, and an entry whose name is
// absolute, climbs out with "..", or is larger than the limits below refuses the whole import
// before anything is written; nothing is ever written outside the project folder.

#include <QString>
#include <QStringList>

namespace projectarchive {

// The database version of this release, written as the archive comment.
inline constexpr int kDatabaseVersion = 8;

// What an import accepts at most.
inline constexpr qint64 kMaxEntrySize = qint64(256) * 1024 * 1024;
inline constexpr qint64 kMaxTotalSize = qint64(1024) * 1024 * 1024;
inline constexpr qint64 kMaxEntries = 100000;

// Writes the archive of `projectFolder` to `archivePath` with `comment`, in one pass, through a
// temporary file that replaces an existing archive only once complete. An archive path inside
// the project folder is not packed into itself, nor what killed saves left (their temporary
// files, staging folders). Returns the reason of a failure, or "".
QString WriteProjectArchive(const QString& projectFolder, const QString& archivePath,
                            const QString& comment = QString::number(kDatabaseVersion));

// The archive comment, the archive opened read-only; false when the file cannot be opened or
// read as a ZIP archive.
bool ReadArchiveComment(const QString& archivePath, QString& comment);

// The version a comment stands for: the comment read as a decimal integer, 0 when empty or not
// a number.
qint64 ArchiveVersion(const QString& comment);

// The path below the project folder that an entry name stands for ("\" read as "/", empty
// parts and "." dropped); empty when the name is absolute, climbs out with "..", holds a NUL
// or names nothing.
QString SafeEntryPath(const QString& entryName);

// The entry names of an archive, in archive order; false when it cannot be read.
bool ArchiveEntryNames(const QString& archivePath, QStringList& names);

// Extracts every entry into `projectFolder` (created when missing), creating folders as
// needed; files of the same name are replaced, other files stay. Every entry is checked first:
// an unsafe name or a size over the limits refuses the archive with nothing written. All or
// nothing: the project is built in a staging folder beside it (from a copy of its present
// files), synced and put in place in one step, so a failure or a kill leaves the project
// folder as it was, or absent when it was. Returns the reason of a failure, or "".
QString ExtractProjectArchive(const QString& archivePath, const QString& projectFolder);

// The project name an archive file stands for: its file name up to the first ".".
QString ProjectNameFromArchive(const QString& archivePath);

}  // namespace projectarchive
