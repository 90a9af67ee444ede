#include "foundation/files/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include <QFile>
#include <QFileInfo>
#include <QSet>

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

namespace {

std::mutex& renamedFoldersLock() {
  static std::mutex lock;
  return lock;
}

QSet<QString>& renamedFolders() {
  static QSet<QString> folders;
  return folders;
}

// The save of both kinds: `sync` syncs the temporary file before the rename.
QString saveThroughTemporary(const QString& fileName, const QByteArray& bytes, bool sync) {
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
  // A safe save never renames a file into place whose content may not have reached the disk;
  // a trace is renamed without, and synced with the others of its operation at its end.
  if (sync && calls.fsync(file.get()) != 0) return fail(systemReason(errno));
  if (const QString reason = file.close(); !reason.isEmpty()) return fail(reason);
  if (::rename(temporaryPath.constData(), QFile::encodeName(target).constData()) != 0)
    return fail(systemReason(errno));
  return {};
}

}  // namespace

QString SaveFileReplacing(const QString& fileName, const QByteArray& bytes) {
  return saveThroughTemporary(fileName, bytes, true);
}

QString SaveFileRenamed(const QString& fileName, const QByteArray& bytes) {
  const QString reason = saveThroughTemporary(fileName, bytes, false);
  if (reason.isEmpty()) {
    const std::lock_guard<std::mutex> guard(renamedFoldersLock());
    renamedFolders().insert(QFileInfo(finalName(fileName)).absolutePath());
  }
  return reason;
}

void SyncRenamedFiles() {
  QSet<QString> folders;
  {
    const std::lock_guard<std::mutex> guard(renamedFoldersLock());
    folders.swap(renamedFolders());
  }
  // One sync of each folder's file system covers every file renamed into it.
  for (const QString& folder : std::as_const(folders)) {
    const Descriptor directory(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::syncfs(directory.get()) != 0) {
      qWarning("The files written into %s were not synced: %s", qPrintable(folder),
               qPrintable(systemReason(errno)));
    }
  }
}
