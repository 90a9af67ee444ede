#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running program per data folder and release: a lock file "Zorvik_" + the first five
// characters of the program's version in the data folder. A lock left behind by a program
// that no longer runs is taken over.

// The path of the lock file.
QString InstanceLockFileName();

// The held lock, or nullptr when another running program holds it or the lock file cannot be
// made; `error`, when given, tells which (QLockFile::LockFailedError: another program holds
// it). The lock is released when the object ends.
std::unique_ptr<QLockFile> AcquireInstanceMutex(QLockFile::LockError* error = nullptr);
