#include "foundation/files/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr auto kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

bool CopyFolderFiles(const QString& Source, const QString& Dest) {
  const QDir source(Source);
  if (!QFileInfo(Source).isDir()) return false;
  if (!QFileInfo(Dest).isDir() && !QDir().mkdir(Dest)) return false;
  const QDir dest(Dest);
  bool ok = true;
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString target = dest.filePath(entry.fileName());
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) QFile::remove(target);
    if (!QFile::copy(entry.filePath(), target)) ok = false;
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

bool RenamePanelFiles(const QString& Folder, const QString& OldName, const QString& NewName) {
  if (OldName.isEmpty()) return true;
  if (NewName.isEmpty() || NewName.contains(u'/')) return false;  // would leave the folder
  const QDir folder(Folder);
  bool ok = true;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!name.startsWith(OldName, Qt::CaseInsensitive)) continue;
    const QString extension = name.mid(OldName.size());  // "." + extension
    if (extension.size() < 2 || extension[0] != u'.' || extension.indexOf(u'.', 1) >= 0)
      continue;
    if (!QFile::rename(folder.filePath(name), folder.filePath(NewName + extension))) ok = false;
  }
  return ok;
}
