#include "fuzzcheck.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

QString fuzzFolder() {
  static QTemporaryDir* folder = [] {
    // In memory where the system offers it: saving syncs every file to disk, which would
    // otherwise bound a run to a few executions a second.
    const QString shared = "/dev/shm";
    auto* dir = QFileInfo(shared).isWritable() ? new QTemporaryDir(shared + "/quenby-fuzz-XXXXXX")
                                               : new QTemporaryDir;
    qputenv("QUENBY_HOME", dir->path().toLocal8Bit());
    return dir;
  }();
  return folder->path();
}

QString fuzzFile(const QString& name, const QByteArray& bytes) {
  const QString path = fuzzFolder() + '/' + name;
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
  FUZZ_CHECK(file.write(bytes) == bytes.size(), "scratch file written");
  return path;
}
