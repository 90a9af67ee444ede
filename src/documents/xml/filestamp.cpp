/*
 * Turns the system's stat results into file stamps, withholding one before a read when the file
 * changed too recently.
 */
#include "documents/xml/filestamp.h"

#include <sys/stat.h>

namespace {

long long nanoseconds(const timespec& time) {
  return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

FileStamp stampOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
          nanoseconds(status.st_ctim)};
}

// Goes by the change time, since programs can set the modification time. With a 4 ms tick, a
// change at 10.000 s is late for a read at 10.003 s, not at 10.004 s.
bool changedLately(const struct stat& status, const timespec& readAt) {
  timespec tick{};
  // If the tick is unknown, a whole second is assumed, which refuses more stamps rather than
  // fewer.
  if (clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0) tick = {1, 0};
  return nanoseconds(status.st_ctim) + nanoseconds(tick) > nanoseconds(readAt);
}

}  // namespace

std::optional<FileStamp> FileStamp::Of(const QByteArray& path) {
  struct stat status {};
  if (::stat(path.constData(), &status) != 0) return std::nullopt;
  return stampOf(status);
}

std::optional<FileStamp> FileStamp::BeforeReading(const QByteArray& path, const timespec& readAt) {
  struct stat status {};
  if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
      changedLately(status, readAt))
    return std::nullopt;
  return stampOf(status);
}
