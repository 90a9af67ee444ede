#include "fuzzcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

QString fuzzFolder() {
  // Removed when the process ends: in /dev/shm a folder left behind would hold its memory
  // until the machine restarts, and every run would add one. The process number in its name
  // tells whose folder it is.
  static QTemporaryDir folder([] {
    // In memory where the system offers it: saving syncs every file to disk, which would
    // otherwise bound a run to a few executions a second.
    const QString shared = "/dev/shm";
    const QString base = QFileInfo(shared).isWritable() ? shared : QDir::tempPath();
    return QString("%1/quenby-fuzz-%2-XXXXXX").arg(base).arg(QCoreApplication::applicationPid());
  }());
  static const bool pointed = qputenv("QUENBY_HOME", folder.path().toLocal8Bit());
  FUZZ_CHECK(folder.isValid() && pointed, "the scratch folder exists");
  return folder.path();
}

QString fuzzFile(const QString& name, const QByteArray& bytes) {
  const QString path = fuzzFolder() + '/' + name;
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
  FUZZ_CHECK(file.write(bytes) == bytes.size(), "scratch file written");
  return path;
}
