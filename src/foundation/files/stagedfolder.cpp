#include "foundation/files/stagedfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/files/folders.h"
#include "foundation/files/savefile.h"

namespace stagedfolder {

namespace {

const QString kStagingSuffix = QStringLiteral(".staging");
// The old content of a folder while a swap without the one-step exchange is under way.
const QString kReplacedSuffix = QStringLiteral(".replaced");

// The path without a trailing "/", as a rename takes it.
QString withoutSlash(const QString& path) { return QDir::cleanPath(path); }

QString besideWithSuffix(const QString& destination, const QString& suffix) {
  const QFileInfo info(withoutSlash(destination));
  return info.path() + QStringLiteral("/.") + info.fileName() + suffix;
}

QByteArray encoded(const QString& path) { return QFile::encodeName(withoutSlash(path)); }

QString systemReason(int error) { return qt_error_string(error); }

// Syncs one folder's entries; the reason of a failure, or "".
QString syncFolder(const QString& folder) {
  const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return systemReason(errno);
  const int result = saveFileCalls().fsync(fd);
  const int error = errno;
  ::close(fd);
  return result == 0 ? QString() : systemReason(error);
}

// Syncs the entries of the folder and of every folder below it (the files themselves were
// synced by the saves that wrote them).
QString syncTree(const QString& folder) {
  for (const QFileInfo& entry :
       QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (entry.isSymLink()) continue;
    if (const QString reason = syncTree(entry.filePath()); !reason.isEmpty()) return reason;
  }
  return syncFolder(folder);
}

// Whether the folder is where a disk is mounted (the root included): such a folder cannot be
// renamed or exchanged, and a staging folder beside it lies on another disk.
bool isMountPoint(const QString& folder) {
  struct stat self {}, parent {};
  const QByteArray path = encoded(folder);
  if (::stat(path.constData(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
  if (::stat((path + "/..").constData(), &parent) != 0) return false;
  return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

bool unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

QString failed(const QString& destination, const QString& reason) {
  return withoutSlash(destination) + QStringLiteral(": ") + reason;
}

}  // namespace

QString StagingFolderFor(const QString& destination) {
  return besideWithSuffix(destination, kStagingSuffix);
}

bool IsStagingName(const QString& name) {
  return name.startsWith(u'.') && (name.endsWith(kStagingSuffix) || name.endsWith(kReplacedSuffix));
}

QString PrepareStagingFolder(const QString& destination, QString& staging) {
  if (isMountPoint(destination))
    return failed(destination, QStringLiteral("the folder is a mount point and cannot be replaced"));
  staging = StagingFolderFor(destination);
  if (QFileInfo::exists(staging) || QFileInfo(staging).isSymLink()) DeleteFolderTree(staging);
  if (!QDir().mkdir(staging))
    return failed(staging, QStringLiteral("the folder cannot be created"));
  return {};
}

QString PutInPlace(const QString& staging, const QString& destination) {
  if (const QString reason = syncTree(staging); !reason.isEmpty()) return failed(staging, reason);
  const QString parent = QFileInfo(withoutSlash(destination)).path();
  const QByteArray from = encoded(staging), to = encoded(destination);
  if (!QFileInfo::exists(withoutSlash(destination))) {
    // Never onto a folder that appeared meanwhile: an empty one would be replaced silently.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
      if (!unsupported(errno)) return failed(destination, systemReason(errno));
      if (QFileInfo::exists(withoutSlash(destination)))
        return failed(destination, systemReason(EEXIST));
      if (::rename(from.constData(), to.constData()) != 0)
        return failed(destination, systemReason(errno));
    }
  } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) ==
             0) {
    // The staging folder now holds the old content.
  } else {
    if (!unsupported(errno)) return failed(destination, systemReason(errno));
    // A file system without the exchange: the old folder is put aside under a name the next
    // start restores while its place is empty, so a kill between the renames loses nothing.
    const QString aside = besideWithSuffix(destination, kReplacedSuffix);
    DeleteFolderTree(aside);
    const QByteArray asidePath = encoded(aside);
    if (::rename(to.constData(), asidePath.constData()) != 0)
      return failed(destination, systemReason(errno));
    if (::rename(from.constData(), to.constData()) != 0) {
      const int error = errno;
      ::rename(asidePath.constData(), to.constData());
      return failed(destination, systemReason(error));
    }
    syncFolder(parent);
    DeleteFolderTree(aside);
    return {};
  }
  // The new name is on disk before anything of the old content goes.
  if (const QString reason = syncFolder(parent); !reason.isEmpty())
    qWarning("The folder %s was put in place but not synced: %s", qPrintable(parent),
             qPrintable(reason));
  if (QFileInfo::exists(staging) && !DeleteFolderTree(staging))
    qWarning("The old content left in %s could not all be deleted", qPrintable(staging));
  return {};
}

namespace {

// Removes the staging folder `name` of `dir` (or puts the old content of a swapped folder back
// where its place is empty).
void removeLeftover(const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (name.endsWith(kReplacedSuffix)) {
    const QString original = dir.filePath(name.mid(1, name.size() - 1 - kReplacedSuffix.size()));
    if (!QFileInfo::exists(original) && QFile::rename(path, original)) return;
  }
  if (!DeleteFolderTree(path))
    qWarning("A folder left by an interrupted save could not be deleted: %s", qPrintable(path));
}

void removeLeftovers(const QDir& dir) {
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    if (IsStagingName(name)) removeLeftover(dir, name);
}

}  // namespace

void RemoveStagingLeftovers(const QString& folder) {
  const QDir top(folder);
  removeLeftovers(top);
  for (const QFileInfo& entry :
       top.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (IsStagingName(entry.fileName())) continue;
    removeLeftovers(QDir(entry.filePath()));
    // A linked folder is staged beside where the link leads: only its own staging folders
    // are looked for there, whatever else that folder holds.
    if (!entry.isSymLink()) continue;
    // Where it leads may be gone aside itself, by a swap killed half-way.
    const QString resolved = entry.canonicalFilePath();
    const QFileInfo target(resolved.isEmpty() ? QDir::cleanPath(entry.symLinkTarget()) : resolved);
    if (target.fileName().isEmpty()) continue;
    const QDir beside = target.dir();
    for (const QString& suffix : {kStagingSuffix, kReplacedSuffix}) {
      const QString name = u'.' + target.fileName() + suffix;
      if (QFileInfo(beside.filePath(name)).isDir()) removeLeftover(beside, name);
    }
  }
}

}  // namespace stagedfolder
