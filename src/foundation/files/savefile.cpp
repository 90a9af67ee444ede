#include "foundation/files/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QFileInfo>

namespace {

QString systemReason(int error) { return qt_error_string(error); }

// The file a save writes: a link is followed to the file it names, so the link stays a link.
QString finalName(const QString& fileName) {
  QFileInfo info(fileName);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? fileName : info.filePath();
}

// Closes the descriptor once, whatever path the save takes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // The close's own failure, a reason; empty when it closed.
  QString close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? QString() : systemReason(errno);
  }

 private:
  int fd_;
};

}  // namespace

SaveFileCalls& saveFileCalls() {
  static SaveFileCalls calls{::write, ::fsync};
  return calls;
}

QString SaveFileReplacing(const QString& fileName, const QByteArray& bytes) {
  const QString target = finalName(fileName);
  const QFileInfo existing(target);
  if (existing.isDir()) return QStringLiteral("Filename refers to a directory");
  if (existing.exists() && !existing.isWritable())
    return QStringLiteral("Existing file %1 is not writable").arg(target);

  // The temporary file has one fixed name per file, so that one left by a save that was
  // killed is removed by the next save of that file instead of piling up beside it.
  const QByteArray temporaryPath = QFile::encodeName(target + QStringLiteral(".saving"));
  if (::unlink(temporaryPath.constData()) != 0 && errno != ENOENT) return systemReason(errno);
  struct stat old {};
  const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
  // Until the old file's permissions are copied, nobody else may read what is being written.
  Descriptor file(::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         replacing ? 0600 : 0666));
  if (file.get() < 0) return systemReason(errno);
  const auto fail = [&temporaryPath](const QString& reason) {
    ::unlink(temporaryPath.constData());
    return reason;
  };

  const SaveFileCalls& calls = saveFileCalls();
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t written = calls.write(file.get(), data, left);
    if (written < 0 && errno == EINTR) continue;
    // A write that makes no progress without saying why is a full disk.
    if (written <= 0) return fail(systemReason(written < 0 ? errno : ENOSPC));
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (replacing && ::fchmod(file.get(), old.st_mode & 07777) != 0) return fail(systemReason(errno));
  // The rename must never put a file in place whose content may not have reached the disk.
  if (calls.fsync(file.get()) != 0) return fail(systemReason(errno));
  if (const QString reason = file.close(); !reason.isEmpty()) return fail(reason);
  if (::rename(temporaryPath.constData(), QFile::encodeName(target).constData()) != 0)
    return fail(systemReason(errno));
  return {};
}
