/*
 * Finds the data root, cleaning the path on both branches so that callers can append "/name"
 * directly.
 */
#include "foundation/files/datafolder.h"

#include <QDir>
#include <QStandardPaths>

QString DataFolder() {
  const QString home = qEnvironmentVariable("QUENBY_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Quenby"));
}
