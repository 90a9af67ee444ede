#pragma once

#include <sys/types.h>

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

// The system calls by which a save writes and syncs its temporary file. Tests replace them
// to make a save fail as a full disk or a failing disk would.
struct SaveFileCalls {
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
};
SaveFileCalls& saveFileCalls();
