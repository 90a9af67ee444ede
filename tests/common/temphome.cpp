#include "common/temphome.h"

TempHome::TempHome() : previous_(qgetenv("QUENBY_HOME")) {
  qputenv("QUENBY_HOME", dir_.path().toLocal8Bit());
}

TempHome::~TempHome() { qputenv("QUENBY_HOME", previous_); }
