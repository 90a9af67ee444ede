#pragma once

#include <QString>
#include <functional>

#include "foundation/types.h"

// The process-wide facts that the shown texts and help addresses of property objects depend
// on. The shell sets them at start-up; until then the defaults hold (channel Harnel, device
// type names unchanged, no embedded help prefix).
struct TPropServices {
  // The product channel of the running program.
  std::function<TChannel()> currentChannel;
  // The channel's short name of a device-type text (unchanged outside the renaming channel).
  std::function<QString(const QString&)> deviceTypeNameForChannel;
  // The prefix of every help topic address after "its:".
  std::function<QString()> embeddedTopic;
};

TPropServices& propServices();
