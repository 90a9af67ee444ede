#include "ui/shell/instance.h"

#include <QDir>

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
  if (error) *error = held ? QLockFile::NoError : lock->error();
  if (!held) return nullptr;
  return lock;
}
