#pragma once

// The ZIP library's part of the project archives, a module of its own beside the program
// (src/app/zip), loaded on the first export or import: a start loads no ZIP library. What the
// archives hold and check (names, limits, the staging of an import) stays with the program;
// the module only writes and reads ZIP containers.

#include <QByteArray>
#include <QString>
#include <vector>

namespace projectarchive {

// A file to pack: its entry name, its path and its modification time (seconds since the epoch).
struct ZipInput {
  QString name;
  QString path;
  qint64 modified = 0;
};

// An archive opened read-only.
class ZipReader {
 public:
  virtual ~ZipReader() = default;
  // The archive comment, empty when it has none.
  virtual QString Comment() const = 0;
  // The number of entries; -1 when the directory cannot be read.
  virtual qint64 Count() const = 0;
  // The entry's name and its size (-1 when the archive gives none); false with the library's
  // reason when the entry cannot be read.
  virtual bool Stat(qint64 index, QString& name, qint64& size, QString& failure) const = 0;
  enum class Read { Whole, Failed, Damaged };
  // Reads the whole entry of `size` bytes: Failed with the library's reason, Damaged when it
  // holds fewer or more bytes than its size.
  virtual Read ReadEntry(qint64 index, qint64 size, QByteArray& bytes, QString& failure) const = 0;
};

// The module's entry, "quenby_zip_library", returns this table.
constexpr int kZipLibraryVersion = 1;
struct ZipLibrary {
  int version;
  // The archive of `files`, deflated, with their times and `comment`, as bytes; false with
  // the library's reason (naming the file it concerns).
  bool (*pack)(const std::vector<ZipInput>& files, const QByteArray& comment, QByteArray& bytes,
               QString& failure);
  // The archive at `path` opened read-only; nullptr with the library's reason.
  ZipReader* (*open)(const QByteArray& path, QString& failure);
};
inline constexpr char kZipLibraryModule[] = "libquenby_zip.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kZipLibraryEntry[] = "quenby_zip_library";

}  // namespace projectarchive
