/*
 * Points QUENBY_HOME at a temporary folder on construction and writes the saved value back on
 * destruction.
 */
#include "common/temphome.h"

#include <QFile>

TempHome::TempHome() : previous_(qgetenv("QUENBY_HOME")) {
  qputenv("QUENBY_HOME", dir_.path().toLocal8Bit());
}

TempHome::~TempHome() { qputenv("QUENBY_HOME", previous_); }

QByteArray TempHome::contents(const QString& relative) const {
  QFile content(file(relative));
  return content.open(QIODevice::ReadOnly) ? content.readAll() : QByteArray("(missing)");
}
