#include "foundation/modules/programmodule.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QStringList ProgramModuleFolders() {
  const QDir program(QCoreApplication::applicationDirPath());
  return {program.path(), QDir::cleanPath(program.filePath(QStringLiteral(QUENBY_MODULE_DIR)))};
}

const void* LoadProgramModule(const char* fileName, const char* entry, QString& failure,
                              const QStringList& folders) {
  QStringList tried;
  QString refused;
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(QLatin1String(fileName));
    if (!QFile::exists(path)) {
      tried << path;
      continue;
    }
    // RTLD_NOW: a module that cannot be bound fails here, where it is asked for, rather than
    // halfway through its work.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      refused = QStringLiteral("the module %1 cannot be loaded: %2")
                    .arg(path, QString::fromLocal8Bit(dlerror()));
      continue;
    }
    using Entry = const void* (*)();
    if (const auto function = reinterpret_cast<Entry>(dlsym(module, entry)))
      if (const void* table = function()) return table;
    refused = QStringLiteral("the module %1 is not this program's").arg(path);
  }
  failure = !refused.isEmpty()
                ? refused
                : QStringLiteral("the module %1 is missing (looked for %2)")
                      .arg(QLatin1String(fileName), tried.join(QStringLiteral(", ")));
  return nullptr;
}
