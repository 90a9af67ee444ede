/*
 * Finds the timers by walking the owner's direct children, so a timer nested deeper is neither
 * stopped nor counted.
 */
#include "foundation/common/ownedtimers.h"

#include <QTimer>

void StopOwnedTimers(QObject& owner) {
  for (QTimer* timer : owner.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) timer->stop();
}

int RunningOwnedTimers(const QObject& owner) {
  int running = 0;
  for (const QTimer* timer : owner.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
    running += timer->isActive() ? 1 : 0;
  return running;
}
