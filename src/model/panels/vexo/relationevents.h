#pragma once

#include <functional>
#include <vector>

// The objects of an addressable panel that relations offer besides devices and zones.

// The system events of an addressable panel that relations take as inputs, by their position
// (1-based) in the panel's event list. The loop events are offered only for loops the panel
// has and the caller has selected; the others always.
std::vector<int> OfferedRelationEvents(int loopCount, const std::function<bool(int)>& loopSelected);

// The NACs (1 ... nacCount) that relations offer and list. A class-A circuit takes its partner
// two numbers up with it: with NAC 1 of class A there is no NAC 3, with NAC 2 none NAC 4.
std::vector<int> OfferedRelationNACs(int nacCount, const std::function<bool(int)>& isClassA);
