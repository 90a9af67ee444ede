#include "ui/shell/instance.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

#include "foundation/common/globals.h"
#include "foundation/settings/datafolder.h"

QString InstanceLockFileName() {
  return QuenbyDataFolder() + QStringLiteral("/Zorvik_") + GetExeFileVersion().left(5);
}

std::unique_ptr<QLockFile> AcquireInstanceMutex(QLockFile::LockError* error) {
  QDir().mkpath(QuenbyDataFolder());
  auto lock = std::make_unique<QLockFile>(InstanceLockFileName());
  // Never stale by age: only a lock whose program is gone is taken over.
  lock->setStaleLockTime(0);
  const bool held = lock->tryLock(0);
  if (error) {
    *error = held ? QLockFile::NoError : lock->error();
    // The lock of a program that has gone, in a folder that takes no file, cannot be taken
    // over: that is a folder the program cannot write, not another program running.
    if (*error == QLockFile::LockFailedError && !QFileInfo(QuenbyDataFolder()).isWritable()) {
      qint64 pid = 0;
      QString host, application;
      if (lock->getLockInfo(&pid, &host, &application) && pid > 0 &&
          host == QSysInfo::machineHostName() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        *error = QLockFile::PermissionError;
    }
  }
  if (!held) return nullptr;
  return lock;
}
