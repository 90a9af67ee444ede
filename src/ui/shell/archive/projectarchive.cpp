#include "ui/shell/archive/projectarchive.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "foundation/files/folders.h"
#include "foundation/files/savefile.h"
#include "foundation/files/stagedfolder.h"
#include "foundation/modules/programmodule.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/archive/ziplibrary.h"

namespace projectarchive {

namespace {

// General-purpose flag bit 11: the entry name is UTF-8.
constexpr quint16 kUtf8NameFlag = 0x0800;

// The ZIP module's table, or the reason it cannot be had, in the words an export or import
// shows.
const ZipLibrary* zipLibrary(QString& failure) {
  const auto& loaded = ProgramModuleTableOnce<ZipLibrary>(kZipLibraryModule,
                                                         kZipLibraryEntry, kZipLibraryVersion);
  if (!loaded.table)
    failure = QStringLiteral("Cannot read or write ZIP archives: ") + loaded.failure;
  return loaded.table;
}

std::unique_ptr<ZipReader> openArchive(const QString& archivePath, QString& failure) {
  const ZipLibrary* library = zipLibrary(failure);
  if (!library) return nullptr;
  return std::unique_ptr<ZipReader>(library->open(QFile::encodeName(archivePath), failure));
}

quint32 readLE(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<quint8>(bytes[at + i]);
  return value;
}

bool setFlag(QByteArray& bytes, qsizetype at, quint16 flag) {
  if (at < 0 || at + 2 > bytes.size()) return false;
  const quint16 flags = static_cast<quint16>(readLE(bytes, at, 2) | flag);
  bytes[at] = static_cast<char>(flags & 0xFF);
  bytes[at + 1] = static_cast<char>(flags >> 8);
  return true;
}

// Marks every entry name as UTF-8 in the central directory and in the local headers: the
// library sets the flag only for names outside ASCII, readers of other systems look for it on
// every entry. The archive is our own, just written: its end record is the last 22 bytes
// before the comment.
bool markNamesUtf8(QByteArray& bytes, qsizetype commentSize) {
  const qsizetype end = bytes.size() - 22 - commentSize;
  if (end < 0 || readLE(bytes, end, 4) != 0x06054b50) return false;
  const quint32 entries = readLE(bytes, end + 10, 2);
  qsizetype at = readLE(bytes, end + 16, 4);
  for (quint32 i = 0; i < entries; ++i) {
    if (at + 46 > end || readLE(bytes, at, 4) != 0x02014b50) return false;
    const qsizetype local = readLE(bytes, at + 42, 4);
    if (local + 30 > end || readLE(bytes, local, 4) != 0x04034b50) return false;
    if (!setFlag(bytes, at + 8, kUtf8NameFlag) || !setFlag(bytes, local + 6, kUtf8NameFlag))
      return false;
    at += 46 + readLE(bytes, at + 28, 2) + readLE(bytes, at + 30, 2) + readLE(bytes, at + 32, 2);
  }
  return true;
}

QString samePathKey(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// What a killed save or import left behind is no part of the project: the temporary file of a
// save and a staging folder.
bool isLeftover(const QString& relativePath) {
  const QStringList parts = relativePath.split(u'/');
  return IsSaveTemporary(parts.last()) ||
         std::any_of(parts.begin(), parts.end() - 1, stagedfolder::IsStagingName);
}

}  // namespace

QString WriteProjectArchive(const QString& projectFolder, const QString& archivePath,
                            const QString& comment) {
  const QDir root(projectFolder);
  if (!root.exists())
    return TranslateString(QStringLiteral("Project folder not found: ")) + projectFolder;

  // The files first, so that the archive about to be written is never one of them.
  const QString target = samePathKey(archivePath);
  QStringList files;
  QDirIterator it(projectFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString key = samePathKey(file);
    if (key == target || isLeftover(root.relativeFilePath(file))) continue;
    files << file;
  }
  files.sort();

  std::vector<ZipInput> inputs;
  for (const QString& file : files)
    inputs.push_back({root.relativeFilePath(file), file,
                      QFileInfo(file).lastModified().toSecsSinceEpoch()});
  QString failure;
  const ZipLibrary* library = zipLibrary(failure);
  if (!library) return failure;
  const QByteArray commentBytes = comment.toUtf8();
  QByteArray bytes;
  if (!library->pack(inputs, commentBytes, bytes, failure)) {
    if (!failure.isEmpty()) return failure;
    return TranslateString(QStringLiteral("Cannot write export file ")) + archivePath;
  }
  if (!markNamesUtf8(bytes, commentBytes.size()))
    return TranslateString(QStringLiteral("Cannot write export file ")) + archivePath;
  failure = SaveFileReplacing(archivePath, bytes);
  return failure.isEmpty() ? QString() : archivePath + QStringLiteral(": ") + failure;
}

bool ReadArchiveComment(const QString& archivePath, QString& comment) {
  QString failure;
  const std::unique_ptr<ZipReader> archive = openArchive(archivePath, failure);
  if (!archive) return false;
  comment = archive->Comment();
  return true;
}

qint64 ArchiveVersion(const QString& comment) {
  bool ok = false;
  const qint64 version = comment.toLongLong(&ok, 10);
  return ok ? version : 0;
}

QString SafeEntryPath(const QString& entryName) {
  if (entryName.contains(QChar()) || entryName.startsWith(u'/') || entryName.startsWith(u'\\'))
    return {};
  QStringList parts;
  for (const QString& part : QString(entryName).replace(u'\\', u'/').split(u'/')) {
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) return {};
    parts << part;
  }
  return parts.join(u'/');
}

namespace {

struct Entry {
  qint64 index;
  QString path;  // below the project folder
  bool folder;
  qint64 size;
};

// Every entry of the archive, checked; the reason of a refusal, or "".
QString checkedEntries(const ZipReader& archive, std::vector<Entry>& entries) {
  const qint64 count = archive.Count();
  if (count < 0 || count > kMaxEntries)
    return TranslateString(QStringLiteral("The archive holds too many entries"));
  qint64 total = 0;
  for (qint64 index = 0; index < count; ++index) {
    QString name, failure;
    qint64 size = -1;
    if (!archive.Stat(index, name, size, failure)) return failure;
    const QString path = SafeEntryPath(name);
    if (path.isEmpty())
      return TranslateString(QStringLiteral("The archive entry \"%1\" lies outside the project "
                                            "folder"))
          .arg(name);
    if (size < 0 || size > kMaxEntrySize || (total += size) > kMaxTotalSize)
      return TranslateString(QStringLiteral("The archive entry \"%1\" is too large")).arg(name);
    entries.push_back({index, path, name.endsWith(u'/') || name.endsWith(u'\\'), size});
  }
  return {};
}

// Whether `path` is the folder `root` or lies below it, links resolved.
bool staysInside(const QString& root, const QString& path) {
  const QString resolved = QFileInfo(path).canonicalFilePath();
  return !resolved.isEmpty() && (resolved == root || resolved.startsWith(root + u'/'));
}

QString extractEntry(const ZipReader& archive, const Entry& entry, QByteArray& bytes) {
  QString failure;
  switch (archive.ReadEntry(entry.index, entry.size, bytes, failure)) {
    case ZipReader::Read::Whole: return {};
    case ZipReader::Read::Failed: return failure;
    case ZipReader::Read::Damaged: break;
  }
  return TranslateString(QStringLiteral("The archive entry \"%1\" is damaged")).arg(entry.path);
}

}  // namespace

bool ArchiveEntryNames(const QString& archivePath, QStringList& names) {
  QString failure;
  const std::unique_ptr<ZipReader> archive = openArchive(archivePath, failure);
  if (!archive) return false;
  const qint64 count = archive->Count();
  for (qint64 index = 0; index < count; ++index) {
    QString name;
    qint64 size = -1;
    if (!archive->Stat(index, name, size, failure)) return false;
    names << name;
  }
  return true;
}

QString ExtractProjectArchive(const QString& archivePath, const QString& projectFolder) {
  QString reason;
  if (!zipLibrary(reason)) return reason;
  const std::unique_ptr<ZipReader> archive = openArchive(archivePath, reason);
  if (!archive) return archivePath + QStringLiteral(": ") + reason;
  std::vector<Entry> entries;
  if (QString refused = checkedEntries(*archive, entries); !refused.isEmpty()) return refused;

  // A project folder may be a link to where the project is kept (on another disk): the import
  // is written there, and the link stays. A link that leads to no folder is refused by name.
  QString project = QDir::cleanPath(projectFolder);
  if (const QFileInfo link(project); link.isSymLink()) {
    const QString target = link.canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isDir())
      return project + QStringLiteral(": ") +
             TranslateString(QStringLiteral("the project folder is a link to \"%1\", which is "
                                            "no folder"))
                 .arg(link.symLinkTarget());
    project = target;
  }

  // The project is built whole beside its place, from a copy of what it holds now, and put in
  // place in one step: a failure or a kill leaves it as it was.
  const QString projectsFolder = QFileInfo(project).path();
  if (!QDir().mkpath(projectsFolder))
    return TranslateString(QStringLiteral("Cannot create folder ")) + projectsFolder;
  QString staging;
  // A failure names the project's own files, never the hidden folder they were staged in.
  QString root;
  const auto named = [&](QString failure) {
    if (!root.isEmpty()) failure.replace(root, projectFolder);
    if (!staging.isEmpty()) failure.replace(QDir::cleanPath(staging), projectFolder);
    return failure;
  };
  if (QString failure = stagedfolder::PrepareStagingFolder(project, staging); !failure.isEmpty())
    return named(failure);
  const auto fail = [&](const QString& failure) {
    DeleteFolderTree(staging);
    return named(failure);
  };
  QStringList failures;
  if (QFileInfo(project).isDir() && !CopyFolderTree(project, staging, &failures))
    return fail(TranslateString(QStringLiteral("Cannot copy the project's files:")) +
                QStringLiteral("\n") + failures.join(u'\n'));
  root = QFileInfo(staging).canonicalFilePath();
  for (const Entry& entry : entries) {
    const QString target = root + u'/' + entry.path;
    const QString folder = entry.folder ? target : QFileInfo(target).path();
    if (!QDir().mkpath(folder))
      return fail(TranslateString(QStringLiteral("Cannot create folder ")) + folder);
    // A link already in the project folder must not lead the extraction elsewhere.
    if (!staysInside(root, folder) || QFileInfo(target).isSymLink())
      return fail(TranslateString(QStringLiteral("The archive entry \"%1\" lies outside the "
                                                 "project folder"))
                      .arg(entry.path));
    if (entry.folder) continue;
    QByteArray bytes;
    if (QString failure = extractEntry(*archive, entry, bytes); !failure.isEmpty())
      return fail(failure);
    if (QString failure = SaveFileReplacing(target, bytes); !failure.isEmpty())
      return fail(QDir(projectFolder).filePath(entry.path) + QStringLiteral(": ") + failure);
  }
  if (QString failure = stagedfolder::PutInPlace(staging, project); !failure.isEmpty())
    return fail(failure);
  return {};
}

QString ProjectNameFromArchive(const QString& archivePath) {
  return QFileInfo(archivePath).fileName().section(u'.', 0, 0);
}

}  // namespace projectarchive
