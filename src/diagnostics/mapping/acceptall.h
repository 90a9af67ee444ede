#pragma once

// Taking every device the panel found on a loop into the project at once.

#include <functional>

#include "diagnostics/mapping/matchmode.h"

class TCoder1Rows;
class TVexoPanel;

// For each installed device of the loop, in panel order, except relay modules (which are
// taken over as a group, one by one): the counterpart in the project panel, or a new device
// of its model at its address when there is none (whatever the project has at that address
// is deleted first with all the addresses it occupies), is moved to the installed address
// when that is free, given what was installed and its catalogue property lists again. The
// installed device is marked reconciled; Step runs after each device taken. The Coder1 rows of
// both are hidden, kept in Coder1Rows when given.
// True when a device was added to the project. Raises QuenbyError when the project panel
// refuses a new device; what was taken until then stays taken.
bool AcceptAllDevices(int LoopNum, TVexoPanel* ActualPanel, TVexoPanel* ProjectPanel,
                      TMatchMode MatchMode, const std::function<void()>& Step = {},
                      TCoder1Rows* Coder1Rows = nullptr);
