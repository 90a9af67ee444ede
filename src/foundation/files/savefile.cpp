#include "foundation/files/savefile.h"

#include "foundation/files/tracewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// Creates the temporary file of a save, without following a link in its place. A temporary
// left by a save that was killed is removed first; an ordinary save finds none and pays for no
// removal.
int openTemporary(const QByteArray& temporaryPath, mode_t mode, QString& reason) {
  for (bool removed = false;; removed = true) {
    const int fd = ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST || removed) break;
    if (::unlink(temporaryPath.constData()) != 0 && errno != ENOENT) break;
  }
  reason = systemReason(errno);
  return -1;
}

// Whether the file `path` (as `old` describes it) holds `bytes` already, in which case it is
// only given the time of this save, as a replaced file would have. Reading a few hundred bytes
// costs far less than a new file and the removal of the old one: a panel read again mostly
// brings back the records its copies hold. Anything unexpected answers no, and the file is
// replaced as any other.
bool holdsAlready(const QByteArray& path, const struct stat& old, const QByteArray& bytes) {
  if (!S_ISREG(old.st_mode) || old.st_size != bytes.size()) return false;
  const Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.get() < 0) return false;
  QByteArray content(bytes.size() + 1, Qt::Uninitialized);
  qsizetype got = 0;
  while (got < content.size()) {
    const ssize_t n = ::read(file.get(), content.data() + got, static_cast<size_t>(content.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += n;
  }
  if (got != bytes.size() || std::memcmp(content.constData(), bytes.constData(), static_cast<size_t>(got)) != 0)
    return false;
  return ::futimens(file.get(), nullptr) == 0;
}

// The save of both kinds: `sync` syncs the temporary file before the rename. `replaced` is
// the file that was replaced: the target of a link in the name's place.
QString saveThroughTemporary(const QString& fileName, const QByteArray& bytes, bool sync,
                             QString* replaced = nullptr) {
  // One look at the name tells a plain file (or none) from a link; only a link needs its
  // chain followed.
  QString target = fileName;
  QByteArray targetPath = QFile::encodeName(target);
  struct stat old {};
  bool replacing = ::lstat(targetPath.constData(), &old) == 0;
  if (replacing && S_ISLNK(old.st_mode)) {
    target = finalName(fileName);
    targetPath = QFile::encodeName(target);
    replacing = ::stat(targetPath.constData(), &old) == 0;
  }
  if (replacing && S_ISDIR(old.st_mode)) return QStringLiteral("Filename refers to a directory");
  if (replacing && ::access(targetPath.constData(), W_OK) != 0)
    return QStringLiteral("Existing file %1 is not writable").arg(target);

  // The temporary file has one fixed name per file, so that one left by a save that was
  // killed is removed by the next save of that file instead of piling up beside it.
  const QByteArray temporaryPath = targetPath + ".saving";
  if (!sync && replacing && holdsAlready(targetPath, old, bytes) &&
      (::unlink(temporaryPath.constData()) == 0 || errno == ENOENT)) {
    if (replaced) *replaced = target;
    return {};
  }

  // Until the old file's permissions are copied, nobody else may read what is being written.
  QString reason;
  Descriptor file(openTemporary(temporaryPath, replacing ? 0600 : 0666, reason));
  if (file.get() < 0) return reason;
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
  if (::rename(temporaryPath.constData(), targetPath.constData()) != 0)
    return fail(systemReason(errno));
  if (replaced) *replaced = target;
  return {};
}

}  // namespace

bool IsSaveTemporary(const QString& fileName) {
  return fileName.endsWith(QLatin1String(".saving"));
}

QString SaveFileReplacing(const QString& fileName, const QByteArray& bytes) {
  return saveThroughTemporary(fileName, bytes, true);
}

QString SaveFileRenamed(const QString& fileName, const QByteArray& bytes) {
  QString written;
  const QString reason = saveThroughTemporary(fileName, bytes, false, &written);
  if (reason.isEmpty()) {
    const QString folder = QFileInfo(written).absolutePath();
    const std::lock_guard<std::mutex> guard(renamedFoldersLock());
    renamedFolders().insert(folder);
  }
  return reason;
}

namespace {

// Syncs, once each, the file systems of the folders SaveFileRenamed wrote into since the last
// sync, through `syncfs`.
void syncRenamedFolders(int (*syncfs)(int fd)) {
  QSet<QString> folders;
  {
    const std::lock_guard<std::mutex> guard(renamedFoldersLock());
    folders.swap(renamedFolders());
  }
  // One sync of each folder's file system covers every file renamed into it.
  for (const QString& folder : std::as_const(folders)) {
    const Descriptor directory(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder removed since (an operation that was stopped clears its copies) took its files
    // with it: nothing of it is left to sync.
    if (directory.get() < 0 && errno == ENOENT) continue;
    if (directory.get() < 0 || syncfs(directory.get()) != 0) {
      qWarning("The files written into %s were not synced: %s", qPrintable(folder),
               qPrintable(systemReason(errno)));
    }
  }
}

}  // namespace

void SyncRenamedFiles() {
  // Every trace the operation handed to the writer thread is renamed into place first.
  FinishTraceWrites();
  syncRenamedFolders(saveFileCalls().syncfs);
}

void SyncRenamedFilesLater() {
  // A file system's sync also waits for what other programs wrote to it, for as long as the
  // disk takes: the caller goes on at once, and the writer thread syncs after the traces.
  FinishTraceWritesLater([syncfs = saveFileCalls().syncfs] { syncRenamedFolders(syncfs); });
}
