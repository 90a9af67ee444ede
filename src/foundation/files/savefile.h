#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of `fileName` through a temporary file beside it
// (the name with ".saving" added), which is written completely, synced to disk and only then
// renamed over the target: the old file stays intact whatever fails and whenever the
// program is killed, and the temporary file a killed save left is replaced by the next save
// of that file. A link is followed: the file it names is replaced. Returns the reason of a
// failure, the system's own words ("No space left on device", "Permission denied", ...), or
// an empty text on success. Nothing is thrown; nothing is left behind on failure.
QString SaveFileReplacing(const QString& fileName, const QByteArray& bytes);

// Whether a file name is the temporary file of a save (a save that was killed may leave one):
// copies and archives of a folder leave such files out.
bool IsSaveTemporary(const QString& fileName);

// The same save without the sync: the target is never torn (a complete temporary file is
// renamed over it), but the system may lose the newest content in a crash. For best-effort
// traces only (the record copies of a panel read or write) and for built-in files synced
// together before they are stamped (WriteFilesIfOlder), never for what the user keeps.
// A file that holds `bytes` already is left in place and only given the time of the save:
// rewriting it would change nothing but that. The folder is noted for SyncRenamedFiles.
QString SaveFileRenamed(const QString& fileName, const QByteArray& bytes);
// Waits for the trace writes still queued (see DeferTraceWrites), then syncs, once each, the
// file systems of the folders SaveFileRenamed wrote into since the last call: the operation
// that wrote the traces calls it when it ends. A folder that cannot be
// synced is logged with the reason; one removed since (its files gone with it) is passed over.
void SyncRenamedFiles();
// The same sync on the trace writer thread, after the trace writes still queued, without
// waiting for it: for an operation's traces, whose sync must not hold up the window (a file
// system's sync waits for all that was written to it). FinishTraceWrites waits for it.
void SyncRenamedFilesLater();

// The system calls by which a save writes and syncs its temporary file, and by which the
// traces' folders are synced. Tests replace them to make a save fail as a full disk or a
// failing disk would, or to see what is synced.
struct SaveFileCalls {
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*syncfs)(int fd) = ::syncfs;
};
SaveFileCalls& saveFileCalls();
