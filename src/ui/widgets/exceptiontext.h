#pragma once

#include <QString>
#include <exception>

#include "foundation/quenbyerror.h"

// The message of an exception as the user is shown it.
inline QString ExceptionText(const std::exception& error) {
  const auto* quenby = dynamic_cast<const QuenbyError*>(&error);
  return quenby ? quenby->text() : QString::fromLocal8Bit(error.what());
}
