#include "ui/shell/shipped/shippedfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"

// The embedded pages are compiled into this static library by a step of their own, which
// nothing else refers to. (Outside any namespace, as the resource's functions are.)
static void initResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(helpembedded);
    return true;
  }();
  (void)done;
}

namespace {

// The resource folders whose trees are laid out as in the data folder.
const char* const kRoots[] = {":/help", ":/shipped"};

template <typename Each>
void forEachShipped(Each each) {
  initResources();
  for (const char* root : kRoots) {
    const QString base = QLatin1String(root);
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString resource = it.next();
      each(resource, resource.mid(base.size() + 1));
    }
  }
}

}  // namespace

QStringList ShippedFiles() {
  QStringList files;
  forEachShipped([&files](const QString&, const QString& relative) { files.append(relative); });
  files.sort();
  return files;
}

QStringList WriteShippedFiles(uint32_t stamp) {
  return WriteShippedFiles(VexoFiles().AppPath(), stamp);
}

QStringList WriteShippedFiles(const QString& folder, uint32_t stamp) {
  QList<QPair<QString, QByteArray>> files;
  forEachShipped([&](const QString& resource, const QString& relative) {
    // Only the files to write are read out of the program: at most starts, none.
    const QString name = folder + relative;
    if (!FileOlderThanStamp(name, stamp)) return;
    QFile file(resource);
    file.open(QIODevice::ReadOnly);
    files.append({name, file.readAll()});
  });
  // A thousand files at the first start: synced together, not one by one.
  return WriteFilesIfOlder(files, stamp);
}
