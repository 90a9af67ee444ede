#pragma once

#include <functional>
#include <vector>

// The system events of an addressable panel that relations take as inputs, by their position
// (1-based) in the panel's event list. The loop events are offered only for loops the panel
// has and the caller has selected; the others always.
std::vector<int> OfferedRelationEvents(int loopCount, const std::function<bool(int)>& loopSelected);
