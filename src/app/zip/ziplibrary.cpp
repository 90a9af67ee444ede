// The ZIP container of the project archives, a module of its own that the program loads on the
// first export or import (ui/shell/archive/ziplibrary.h): a start loads no ZIP library.
#include <zip.h>

#include <QFile>
#include <memory>

#include "ui/shell/archive/ziplibrary.h"

namespace {

using projectarchive::ZipInput;
using projectarchive::ZipLibrary;
using projectarchive::ZipReader;

// Discarding frees the archive without writing anything, so an early return from pack drops the
// half-built archive, and a reader leaves its file untouched.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Gives up one reference only; the source lives on while an archive still holds another.
struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

QString errorText(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

// The text is copied into a QString before zip_error_fini, which may free the string the error
// owns.
QString errorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  QString text = errorText(&error);
  zip_error_fini(&error);
  return text;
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
  // A short read counts as failure, so the caller gets either the whole archive or false.
  return read == static_cast<zip_int64_t>(stat.size);
}

// Builds the archive in a memory buffer and copies it to bytes after zip_close has written it. The
// archive is declared after the buffer, so on an early return it is discarded before the buffer's
// own reference goes.
bool pack(const std::vector<ZipInput>& files, const QByteArray& comment, QByteArray& bytes,
          QString& failure) {
  zip_error_t error;
  zip_error_init(&error);
  SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) {
    failure = errorText(&error);
    zip_error_fini(&error);
    return false;
  }
  // The archive takes one reference; the other keeps the bytes readable after zip_close.
  zip_source_keep(buffer.get());
  ArchivePtr archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    failure = errorText(&error);
    zip_error_fini(&error);
    zip_source_free(buffer.get());  // the reference the archive would have taken
    return false;
  }
  zip_error_fini(&error);

  const auto fail = [&](const QString& file) {
    failure = QString::fromUtf8(zip_strerror(archive.get()));
    if (!file.isEmpty()) failure += QStringLiteral(": ") + file;
    return false;
  };
  for (const ZipInput& file : files) {
    const QString& path = file.path;
    // This only describes the file: its content is read during zip_close, so the file must stay in
    // place until then, and a read error shows up there.
    zip_source_t* source =
        zip_source_file(archive.get(), QFile::encodeName(path).constData(), 0, -1);
    if (!source) return fail(path);
    // With the overwrite flag, a second input of the same name replaces the first instead of
    // failing. Once added, the source belongs to the archive; only after a failed add is it freed
    // here.
    const zip_int64_t index = zip_file_add(archive.get(), file.name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      return fail(path);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, 0) < 0 ||
        zip_file_set_mtime(archive.get(), at, static_cast<time_t>(file.modified), 0) < 0)
      return fail(path);
  }
  if (zip_set_archive_comment(archive.get(), comment.constData(),
                              static_cast<zip_uint16_t>(comment.size())) < 0)
    return fail({});
  // A failed close leaves the archive open, so fail can still read its error and ArchivePtr then
  // discards it.
  if (zip_close(archive.get()) < 0) return fail({});
  (void)archive.release();  // closed: the library has freed it
  if (!sourceBytes(buffer.get(), bytes)) {
    failure.clear();  // the caller says the archive could not be written
    return false;
  }
  return true;
}

class LibraryReader : public ZipReader {
 public:
  // Takes ownership of the archive, which stays open as long as the reader lives.
  explicit LibraryReader(zip_t* archive) : archive_(archive) {}

  QString Comment() const override {
    int size = 0;
    const char* text = zip_get_archive_comment(archive_.get(), &size, ZIP_FL_ENC_GUESS);
    return text ? QString::fromUtf8(text, size) : QString();
  }

  qint64 Count() const override { return zip_get_num_entries(archive_.get(), 0); }

  bool Stat(qint64 index, QString& name, qint64& size, QString& failure) const override {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS,
                       &stat) < 0 ||
        !stat.name) {
      failure = QString::fromUtf8(zip_strerror(archive_.get()));
      return false;
    }
    name = QString::fromUtf8(stat.name);
    // A size the archive does not state is given as -1, distinct from an empty entry's 0.
    size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : -1;
    return true;
  }

  // Reads an entry that must hold exactly size bytes. The buffer follows the caller's size, so an
  // entry that unpacks to more cannot grow it. Failed sets a reason; Damaged leaves failure as it
  // was.
  Read ReadEntry(qint64 index, qint64 size, QByteArray& bytes, QString& failure) const override {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file) {
      failure = QString::fromUtf8(zip_strerror(archive_.get()));
      return Read::Failed;
    }
    bytes.resize(static_cast<qsizetype>(size));
    qint64 done = 0;
    while (done < size) {
      const zip_int64_t read =
          zip_fread(file.get(), bytes.data() + done, static_cast<zip_uint64_t>(size - done));
      if (read < 0) {
        failure = QString::fromUtf8(zip_file_strerror(file.get()));
        return Read::Failed;
      }
      if (read == 0) break;
      done += read;
    }
    char extra;
    // One more read must find the end. With size 10, an entry of 8 bytes stops at done = 8, and
    // one of 12 still yields an extra byte: both are Damaged. Reaching the end also makes the
    // library check the CRC, whose mismatch returns -1 here.
    if (done != size || zip_fread(file.get(), &extra, 1) != 0) return Read::Damaged;
    return Read::Whole;
  }

 private:
  ArchivePtr archive_;
};

// The caller owns the returned reader; on failure it gets null and the reason. Opened read-only,
// the archive file is never changed.
ZipReader* open(const QByteArray& path, QString& failure) {
  int code = 0;
  zip_t* archive = zip_open(path.constData(), ZIP_RDONLY, &code);
  if (!archive) {
    failure = errorText(code);
    return nullptr;
  }
  return new LibraryReader(archive);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZipLibrary* quenby_zip_library() {
  static const ZipLibrary table{projectarchive::kZipLibraryVersion, pack, open};
  return &table;
}
