#pragma once

#include <sys/types.h>
#include <time.h>

#include <optional>

#include <QByteArray>

// What tells one state of a file from another: which file it is (device and inode), its size,
// and its modification and change times. A file whose stamp is the same holds what it held, so
// what was made of it can be used again instead of reading it anew.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;  // nanoseconds
  long long changed = 0;

  bool operator==(const FileStamp&) const = default;

  // The stamp of the file at `path` (in the system's encoding) now; nullopt when the system
  // cannot tell it.
  static std::optional<FileStamp> Of(const QByteArray& path);
  // The same for a regular file about to be read, `readAt` being the real-time clock's time
  // taken before: nullopt as well when the stamp cannot vouch for the content. The system
  // stamps a change with a clock that moves in ticks, so two changes within one tick bear the
  // same time: a file changed within the tick before it was read could change again after the
  // read and keep every stamp, its size included.
  static std::optional<FileStamp> BeforeReading(const QByteArray& path, const timespec& readAt);
};
