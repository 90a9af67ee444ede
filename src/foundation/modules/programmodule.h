#pragma once

// Parts of the program that need libraries a start does not (the spreadsheet writer, the ZIP
// archives, the sound and speech) are built as modules of their own beside the program and
// loaded on their first use: a start loads none of those libraries. A module has one entry
// function, `extern "C"`, that returns the address of its table of functions; the table begins
// with the version of its layout, which the caller checks.

#include <QString>
#include <QStringList>

// Where modules are looked for, in order: the program's folder, then the library folder of an
// installed program (lib/quenby beside bin). The program's folder is the running program's,
// whatever the current folder, with or without an application object.
QStringList ProgramModuleFolders();

// The failure of a module whose entry gives nothing: "the module <file> is not this program's".
QString ProgramModuleForeign(const QString& module);

// Finds the entry function `entry` of the module `fileName` in the first of `folders` that
// holds it and returns its address. nullptr when no folder holds it, it cannot be loaded or it
// has no such entry; `failure` then says so in words a user can pass on. A module is loaded
// once and never unloaded: what it makes lives until the program ends.
void* FindProgramModuleEntry(const char* fileName, const char* entry, QString& failure,
                             const QStringList& folders = ProgramModuleFolders());

// Loads the module and returns what its entry function, `const Result* entry()`, returns. The
// entry is called through its own type: a call through a pointer to a function of another type
// is undefined, and clang's sanitizer stops on it.
template <typename Result>
const Result* LoadProgramModule(const char* fileName, const char* entry, QString& failure,
                                const QStringList& folders = ProgramModuleFolders()) {
  using Entry = const Result* (*)();
  void* address = FindProgramModuleEntry(fileName, entry, failure, folders);
  if (!address) return nullptr;
  if (const Result* result = reinterpret_cast<Entry>(address)()) return result;
  failure = ProgramModuleForeign(QLatin1String(fileName));
  return nullptr;
}

// Loads a module whose table begins with `int version`, checking that version.
template <typename Table>
const Table* LoadProgramModuleTable(const char* fileName, const char* entry, int version,
                                    QString& failure,
                                    const QStringList& folders = ProgramModuleFolders()) {
  const Table* table = LoadProgramModule<Table>(fileName, entry, failure, folders);
  if (table && table->version != version) {
    failure = QStringLiteral("the module %1 is not this program's (version %2, this program's %3)")
                  .arg(QLatin1String(fileName))
                  .arg(table->version)
                  .arg(version);
    return nullptr;
  }
  return table;
}

// A module's table loaded on the first call and kept for the program's life, with the reason it
// could not be had (empty when loaded). One module per table type: later calls return the first
// call's result.
template <typename Table>
struct LoadedModuleTable {
  const Table* table = nullptr;
  QString failure;
};
template <typename Table>
const LoadedModuleTable<Table>& ProgramModuleTableOnce(const char* fileName, const char* entry,
                                                       int version) {
  static const LoadedModuleTable<Table> loaded = [&] {
    LoadedModuleTable<Table> made;
    made.table = LoadProgramModuleTable<Table>(fileName, entry, version, made.failure);
    return made;
  }();
  return loaded;
}
