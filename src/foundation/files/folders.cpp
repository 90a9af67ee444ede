#include "foundation/files/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr auto kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Copies one file through a temporary file beside the target, so an existing target is
// replaced only by a complete copy (a failed copy leaves it as it was, and a folder copied
// onto itself keeps its files). A link at the target is replaced, never written through.
bool copyFileReplacing(const QFileInfo& source, const QString& target) {
  QFile in(source.filePath());
  if (!in.open(QIODevice::ReadOnly)) return false;
  if (QFileInfo(target).isSymLink() && !QFile::remove(target)) return false;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  char buffer[64 * 1024];
  for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;) {
    if (n < 0 || out.write(buffer, n) != n) {
      out.cancelWriting();
      return false;
    }
  }
  if (!out.commit()) return false;
  QFile::setPermissions(target, source.permissions());
  return true;
}

}  // namespace

bool CopyFolderFiles(const QString& Source, const QString& Dest) {
  const QDir source(Source);
  if (!QFileInfo(Source).isDir()) return false;
  if (!QFileInfo(Dest).isDir() && !QDir().mkdir(Dest)) return false;
  const QDir dest(Dest);
  bool ok = true;
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Hidden)) {
    // Regular files only: opening a pipe or a device would wait or read without end.
    if (!entry.isFile()) continue;
    if (!copyFileReplacing(entry, dest.filePath(entry.fileName()))) ok = false;
  }
  return ok;
}

bool DeleteFolderTree(const QString& Folder) {
  if (Folder.isEmpty()) return false;
  const QString path = QDir::cleanPath(Folder);
  const QFileInfo info(path);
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
  return QDir().rmdir(path) && ok;
}

QString PanelFileExtension(const QString& FileName, const QString& PanelName) {
  if (PanelName.isEmpty() || !FileName.startsWith(PanelName, Qt::CaseInsensitive)) return {};
  const QString extension = FileName.mid(PanelName.size());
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
                            return QFile::rename(folder.filePath(name),
                                                 folder.filePath(NewName + extension));
                          });
}

bool DeletePanelFiles(const QString& Folder, const QString& PanelName) {
  return forEachPanelFile(Folder, PanelName, [](const QDir& folder, const QString& name, const QString&) {
    return QFile::remove(folder.filePath(name));
  });
}
