#include "ui/shell/archive/projectarchive.h"

#include <zip.h>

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
#include "foundation/translation/resstrings.h"

namespace projectarchive {

namespace {

// General-purpose flag bit 11: the entry name is UTF-8.
constexpr quint16 kUtf8NameFlag = 0x0800;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

QString errorText(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

QString errorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  QString text = errorText(&error);
  zip_error_fini(&error);
  return text;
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

// The whole content of a source the library has written.
bool sourceBytes(zip_source_t* source, QByteArray& bytes) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) return false;
  if (zip_source_open(source) < 0) return false;
  bytes.resize(static_cast<qsizetype>(stat.size));
  const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
  zip_source_close(source);
  return read == static_cast<zip_int64_t>(stat.size);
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

  zip_error_t error;
  zip_error_init(&error);
  SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return errorText(&error);
  zip_source_keep(buffer.get());
  ArchivePtr archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    const QString text = errorText(&error);
    zip_error_fini(&error);
    return text;
  }
  zip_error_fini(&error);

  for (const QString& file : files) {
    const QString name = root.relativeFilePath(file);
    const QByteArray path = QFile::encodeName(file);
    zip_source_t* source = zip_source_file(archive.get(), path.constData(), 0, -1);
    if (!source) return QString::fromUtf8(zip_strerror(archive.get())) + QStringLiteral(": ") + file;
    const zip_int64_t index = zip_file_add(archive.get(), name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      return QString::fromUtf8(zip_strerror(archive.get())) + QStringLiteral(": ") + file;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    const time_t modified = QFileInfo(file).lastModified().toSecsSinceEpoch();
    if (zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, 0) < 0 ||
        zip_file_set_mtime(archive.get(), at, modified, 0) < 0)
      return QString::fromUtf8(zip_strerror(archive.get())) + QStringLiteral(": ") + file;
  }
  const QByteArray commentBytes = comment.toUtf8();
  if (zip_set_archive_comment(archive.get(), commentBytes.constData(),
                              static_cast<zip_uint16_t>(commentBytes.size())) < 0)
    return QString::fromUtf8(zip_strerror(archive.get()));
  if (zip_close(archive.get()) < 0) return QString::fromUtf8(zip_strerror(archive.get()));
  (void)archive.release();  // closed: the library has freed it

  QByteArray bytes;
  if (!sourceBytes(buffer.get(), bytes) || !markNamesUtf8(bytes, commentBytes.size()))
    return TranslateString(QStringLiteral("Cannot write export file ")) + archivePath;
  const QString failure = SaveFileReplacing(archivePath, bytes);
  return failure.isEmpty() ? QString() : archivePath + QStringLiteral(": ") + failure;
}

bool ReadArchiveComment(const QString& archivePath, QString& comment) {
  int code = 0;
  ArchivePtr archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
  if (!archive) return false;
  int size = 0;
  const char* text = zip_get_archive_comment(archive.get(), &size, ZIP_FL_ENC_GUESS);
  comment = text ? QString::fromUtf8(text, size) : QString();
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
  zip_uint64_t index;
  QString path;  // below the project folder
  bool folder;
  qint64 size;
};

// Every entry of the archive, checked; the reason of a refusal, or "".
QString checkedEntries(zip_t* archive, std::vector<Entry>& entries) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || count > kMaxEntries)
    return TranslateString(QStringLiteral("The archive holds too many entries"));
  qint64 total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) < 0 || !stat.name)
      return QString::fromUtf8(zip_strerror(archive));
    const QString name = QString::fromUtf8(stat.name);
    const QString path = SafeEntryPath(name);
    if (path.isEmpty())
      return TranslateString(QStringLiteral("The archive entry \"%1\" lies outside the project "
                                            "folder"))
          .arg(name);
    const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : -1;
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

QString extractEntry(zip_t* archive, const Entry& entry, QByteArray& bytes) {
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, entry.index, 0),
                                                          &zip_fclose);
  if (!file) return QString::fromUtf8(zip_strerror(archive));
  bytes.resize(static_cast<qsizetype>(entry.size));
  qint64 done = 0;
  while (done < entry.size) {
    const zip_int64_t read = zip_fread(file.get(), bytes.data() + done,
                                       static_cast<zip_uint64_t>(entry.size - done));
    if (read < 0) return QString::fromUtf8(zip_file_strerror(file.get()));
    if (read == 0) break;
    done += read;
  }
  char extra;
  if (done != entry.size || zip_fread(file.get(), &extra, 1) != 0)
    return TranslateString(QStringLiteral("The archive entry \"%1\" is damaged")).arg(entry.path);
  return {};
}

}  // namespace

bool ArchiveEntryNames(const QString& archivePath, QStringList& names) {
  int code = 0;
  ArchivePtr archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
  if (!archive) return false;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) return false;
    names << QString::fromUtf8(name);
  }
  return true;
}

QString ExtractProjectArchive(const QString& archivePath, const QString& projectFolder) {
  int code = 0;
  ArchivePtr archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
  if (!archive) return archivePath + QStringLiteral(": ") + errorText(code);
  std::vector<Entry> entries;
  if (QString refused = checkedEntries(archive.get(), entries); !refused.isEmpty()) return refused;

  // The project is built whole beside its place, from a copy of what it holds now, and put in
  // place in one step: a failure or a kill leaves it as it was.
  const QString projectsFolder = QFileInfo(QDir::cleanPath(projectFolder)).path();
  if (!QDir().mkpath(projectsFolder))
    return TranslateString(QStringLiteral("Cannot create folder ")) + projectsFolder;
  QString staging;
  if (QString failure = stagedfolder::PrepareStagingFolder(projectFolder, staging);
      !failure.isEmpty())
    return failure;
  const auto fail = [&staging](const QString& failure) {
    DeleteFolderTree(staging);
    return failure;
  };
  QStringList failures;
  if (QFileInfo(projectFolder).isDir() && !CopyFolderTree(projectFolder, staging, &failures))
    return fail(TranslateString(QStringLiteral("Cannot copy the project's files:")) +
                QStringLiteral("\n") + failures.join(u'\n'));
  const QString root = QFileInfo(staging).canonicalFilePath();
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
    if (QString failure = extractEntry(archive.get(), entry, bytes); !failure.isEmpty())
      return fail(failure);
    if (QString failure = SaveFileReplacing(target, bytes); !failure.isEmpty())
      return fail(QDir(projectFolder).filePath(entry.path) + QStringLiteral(": ") + failure);
  }
  if (QString failure = stagedfolder::PutInPlace(staging, projectFolder); !failure.isEmpty())
    return fail(failure);
  return {};
}

QString ProjectNameFromArchive(const QString& archivePath) {
  return QFileInfo(archivePath).fileName().section(u'.', 0, 0);
}

}  // namespace projectarchive
