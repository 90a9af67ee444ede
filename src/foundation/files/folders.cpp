/*
 * Copies, deletes and renames files by folder, going on past single failures where it can and
 * reporting them through the result and an optional list of reasons. CopyFolderTree lets
 * CopyFolderFiles do the files of one level, then sets their times and calls itself for the
 * subfolders. The panel functions share one loop that picks files by PanelFileExtension, so
 * renaming and deleting agree on which files belong to a panel.
 */
#include "foundation/files/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>

#include "foundation/files/savefile.h"
#include "foundation/files/stagedfolder.h"

namespace {
// Hidden and system entries, which on Unix include broken links and pipes, must be listed too: one
// left behind would make the final rmdir fail.
constexpr auto kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

}  // namespace

QString CopyFileReplacing(const QString& sourceName, const QString& target) {
  const QFileInfo source(sourceName);
  QFile in(source.filePath());
  if (!in.open(QIODevice::ReadOnly)) return in.errorString();
  const QByteArray bytes = in.readAll();
  // readAll returns what it got even when reading broke off, so only the error state tells a short
  // read from a complete one.
  if (in.error() != QFileDevice::NoError) return in.errorString();
  QFile link(target);
  // A link at the target is removed first, so the copy takes the link's place and the file it
  // points to stays as it is.
  if (QFileInfo(target).isSymLink() && !link.remove()) return link.errorString();
  if (const QString reason = SaveFileReplacing(target, bytes); !reason.isEmpty()) return reason;
  if (!QFile::setPermissions(target, source.permissions()))
    return QStringLiteral("the permissions of the copy cannot be set");
  return {};
}


bool CopyFolderFiles(const QString& Source, const QString& Dest, QStringList* Failures) {
  const QDir source(Source);
  if (!QFileInfo(Source).isDir()) return false;
  // mkdir makes one level only, so the parent of Dest must exist.
  if (!QFileInfo(Dest).isDir() && !QDir().mkdir(Dest)) return false;
  const QDir dest(Dest);
  bool ok = true;
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Hidden)) {
    // Regular files only: opening a pipe or a device would wait or read without end. What a
    // killed save left is no file of the folder.
    if (!entry.isFile() || IsSaveTemporary(entry.fileName())) continue;
    const QString target = dest.filePath(entry.fileName());
    if (const QString reason = CopyFileReplacing(entry.filePath(), target); !reason.isEmpty()) {
      ok = false;
      if (Failures) *Failures << QStringLiteral("%1: %2").arg(target, reason);
    }
  }
  return ok;
}

bool CopyFolderTree(const QString& Source, const QString& Dest, QStringList* Failures) {
  // A failed file ends the copy of this folder before its subfolders are entered; a calling level
  // still goes on with its other folders.
  if (!CopyFolderFiles(Source, Dest, Failures)) return false;
  bool ok = true;
  const QDir source(Source), dest(Dest);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Hidden)) {
    if (!entry.isFile() || IsSaveTemporary(entry.fileName())) continue;
    // The copy keeps the original's time: a version's date is its project document's.
    struct stat original {};
    const QByteArray target = QFile::encodeName(dest.filePath(entry.fileName()));
    // Done after the copy, because writing the file set a new time. stat follows links, so a
    // linked file's copy gets the time of the file whose bytes it holds.
    if (::stat(QFile::encodeName(entry.filePath()).constData(), &original) == 0) {
      const timespec times[2] = {original.st_atim, original.st_mtim};
      ::utimensat(AT_FDCWD, target.constData(), times, 0);
    }
  }
  for (const QFileInfo& entry :
       source.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (stagedfolder::IsStagingName(entry.fileName())) continue;
    const QString target = dest.filePath(entry.fileName());
    // Tested before the recursion, which would otherwise copy the linked folder's content and
    // could run in circles.
    if (entry.isSymLink()) {
      // A link stays a link: whatever checks the copy finds it where it was.
      if (QFile::link(entry.symLinkTarget(), target)) continue;
      ok = false;
      if (Failures) *Failures << QStringLiteral("%1: the link cannot be made").arg(target);
      continue;
    }
    if (CopyFolderTree(entry.filePath(), target, Failures)) continue;
    ok = false;
    // The nested call lists failed files and links itself but gives no reason when it cannot make
    // its own folder, so that one is added here.
    if (Failures && !QFileInfo(target).isDir())
      *Failures << QStringLiteral("%1: the folder cannot be created").arg(target);
  }
  return ok;
}

bool DeleteFolderTree(const QString& Folder) {
  // QDir takes an empty path as the current folder, so an empty name is refused before anything is
  // listed.
  if (Folder.isEmpty()) return false;
  const QString path = QDir::cleanPath(Folder);
  const QFileInfo info(path);
  // Only the link goes; the folder it points to keeps its content.
  if (info.isSymLink()) return QFile::remove(path);
  if (!info.isDir()) return false;
  bool ok = true;
  for (const QFileInfo& entry : QDir(path).entryInfoList(kEveryEntry)) {
    if (entry.isDir() && !entry.isSymLink()) {
      if (!DeleteFolderTree(entry.filePath())) ok = false;
    } else if (!QFile::remove(entry.filePath())) {
      ok = false;
    }
  }
  // rmdir stands first so that it is tried even after a failure below; it removes only an empty
  // folder.
  return QDir().rmdir(path) && ok;
}

QString PanelFileExtension(const QString& FileName, const QString& PanelName) {
  if (PanelName.isEmpty() || !FileName.startsWith(PanelName, Qt::CaseInsensitive)) return {};
  const QString extension = FileName.mid(PanelName.size());
  // For panel "A1", "A1.dat" gives ".dat"; "A10.dat" leaves "0.dat" and is refused, as are "A1."
  // and "A1.x.y".
  if (extension.size() < 2 || extension[0] != u'.' || extension.indexOf(u'.', 1) >= 0) return {};
  return extension;
}

namespace {

// Runs `action` on the name and "." + extension of every file of the panel in Folder; false
// when any action failed.
template <typename Action>
bool forEachPanelFile(const QString& Folder, const QString& PanelName, Action action) {
  const QDir folder(Folder);
  bool ok = true;
  // The names are listed in full before the first action, so renaming or removing files does not
  // disturb the loop.
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString extension = PanelFileExtension(name, PanelName);
    if (!extension.isEmpty() && !action(folder, name, extension)) ok = false;
  }
  return ok;
}

}  // namespace

bool RenamePanelFiles(const QString& Folder, const QString& OldName, const QString& NewName) {
  if (OldName.isEmpty()) return true;
  if (NewName.isEmpty() || NewName.contains(u'/')) return false;  // would leave the folder
  return forEachPanelFile(Folder, OldName,
                          [&](const QDir& folder, const QString& name, const QString& extension) {
                            // QFile::rename does not overwrite, so a file already under the new
                            // name stays and the result is false. The extension keeps its own
                            // letter case.
                            return QFile::rename(folder.filePath(name),
                                                 folder.filePath(NewName + extension));
                          });
}

bool DeletePanelFiles(const QString& Folder, const QString& PanelName) {
  // An empty PanelName matches no file, so nothing is deleted and the result is true.
  return forEachPanelFile(Folder, PanelName, [](const QDir& folder, const QString& name, const QString&) {
    return QFile::remove(folder.filePath(name));
  });
}
