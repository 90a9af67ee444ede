#pragma once

#include <QString>

#include "foundation/quenbyerror.h"

// Runs `action` and returns the text of the QuenbyError it throws, or "(no error)" when it
// throws nothing, so a table of cases can compare error texts directly.
template <typename Action>
QString errorText(Action&& action) {
  try {
    action();
  } catch (const QuenbyError& error) {
    return error.text();
  }
  return QStringLiteral("(no error)");
}
