#include "foundation/modules/programmodule.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The running program's folder. Without an application object (a fuzz target, a tool) Qt
// cannot say it and would answer the current folder: the kernel's link to the running program
// says it wherever the program is started from.
QString programFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

}  // namespace

QStringList ProgramModuleFolders() {
  const QDir program(programFolder());
  return {program.path(), QDir::cleanPath(program.filePath(QStringLiteral(QUENBY_MODULE_DIR)))};
}

QString ProgramModuleForeign(const QString& module) {
  return QStringLiteral("the module %1 is not this program's").arg(module);
}

void* FindProgramModuleEntry(const char* fileName, const char* entry, QString& failure,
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
    if (void* address = dlsym(module, entry)) return address;
    refused = ProgramModuleForeign(path);
  }
  failure = !refused.isEmpty()
                ? refused
                : QStringLiteral("the module %1 is missing (looked for %2)")
                      .arg(QLatin1String(fileName), tried.join(QStringLiteral(", ")));
  return nullptr;
}
