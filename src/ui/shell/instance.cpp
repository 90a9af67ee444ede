#include "ui/shell/instance.h"

#include <QDir>

#include "foundation/common/globals.h"
#include "foundation/settings/datafolder.h"

QString InstanceLockFileName() {
  return QuenbyDataFolder() + QStringLiteral("/Zorvik_") + GetExeFileVersion().left(5);
}

std::unique_ptr<QLockFile> AcquireInstanceMutex() {
  QDir().mkpath(QuenbyDataFolder());
  auto lock = std::make_unique<QLockFile>(InstanceLockFileName());
  // Never stale by age: only a lock whose program is gone is taken over.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}
