#include "foundation/files/savefile.h"

#include <unistd.h>

#include <cerrno>

#include <QSaveFile>

namespace {

// In the same words as the failures QSaveFile reports itself.
QString systemReason(int error) { return qt_error_string(error); }

}  // namespace

SaveFileCalls& saveFileCalls() {
  static SaveFileCalls calls{::write, ::fsync};
  return calls;
}

QString SaveFileReplacing(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  // Unbuffered: the bytes go straight to the descriptor below, so a short write is seen
  // with its reason here rather than lost in a flush.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  const SaveFileCalls& calls = saveFileCalls();
  const int fd = file.handle();
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t written = calls.write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that makes no progress without saying why is a full disk.
      const QString reason = systemReason(written < 0 ? errno : ENOSPC);
      file.cancelWriting();
      return reason;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  // The rename must never put a file in place whose content may not have reached the disk:
  // QSaveFile syncs too, but ignores a failure.
  if (calls.fsync(fd) != 0) {
    const QString reason = systemReason(errno);
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return {};
}
