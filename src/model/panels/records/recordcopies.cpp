#include "model/panels/records/recordcopies.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <mutex>

#include "foundation/files/savefile.h"
#include "foundation/files/tracewriter.h"
#include "foundation/files/vexofiles.h"

namespace {

std::atomic<bool> recordCopiesKept{true};

// The copy folders this run has made or found: a copy into one of them goes straight to its
// save, without asking for the folder again. A save that fails there looks again, in case the
// folder went away since.
class CopyFolders {
 public:
  bool known(const QString& dir) {
    const std::lock_guard<std::mutex> guard(lock_);
    return folders_.contains(dir);
  }
  void remember(const QString& dir) {
    const std::lock_guard<std::mutex> guard(lock_);
    folders_.insert(dir);
  }
  void forget(const QString& dir) {
    const std::lock_guard<std::mutex> guard(lock_);
    folders_.remove(dir);
  }

 private:
  std::mutex lock_;
  QSet<QString> folders_;
};

CopyFolders& copyFolders() {
  static CopyFolders folders;
  return folders;
}

// The reason a copy was not written; empty when it was.
QString writeCopy(const QString& dir, const QString& fileName, const QByteArray& bytes) {
  const QString path = dir + u'/' + fileName;
  CopyFolders& folders = copyFolders();
  if (folders.known(dir)) {
    const QString reason = SaveFileRenamed(path, bytes);
    if (reason.isEmpty() || QFileInfo(dir).isDir()) return reason;
    folders.forget(dir);
  }
  if (!QDir().mkpath(dir)) return QStringLiteral("the folder cannot be created");
  folders.remember(dir);
  return SaveFileRenamed(path, bytes);
}

}  // namespace

void SetRecordCopiesKept(bool kept) { recordCopiesKept = kept; }

void KeepRecordCopy(const QString& folder, const QString& fileName, const QByteArray& bytes) {
  if (!recordCopiesKept) return;
  // A copy is a trace of what crossed the link, not the user's data: it is renamed into
  // place whole, so it is never torn, but without a sync of its own; the session syncs the
  // copies of an operation once when the operation ends (SyncRenamedFiles), and while the
  // operation runs they are written off its thread. Project files keep the full safe save.
  PostTraceWrite([dir = VexoFiles().AppPath() + folder, folder, fileName, bytes] {
    const QString reason = writeCopy(dir, fileName, bytes);
    if (reason.isEmpty()) return;
    qWarning("The copy %s/%s of a device record was not written: %s", qPrintable(folder),
             qPrintable(fileName), qPrintable(reason));
  });
}
