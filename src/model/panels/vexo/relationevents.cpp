#include "model/panels/vexo/relationevents.h"

#include <array>

namespace {

struct TOfferedEvent {
  int position;
  int loop;  // the loop the event belongs to; 0 for a panel-wide event
};

// Loops 1 to 4 take positions 1 to 40 of the event list, ten each.
constexpr std::array<TOfferedEvent, 16> kOfferedEvents{{
    {5, 1},   // Loop 1 Unconfigured Alarm
    {15, 2},  // Loop 2 Unconfigured Alarm
    {25, 3},  // Loop 3 Unconfigured Alarm
    {35, 4},  // Loop 4 Unconfigured Alarm
    {43, 0},  // Reset
    {46, 0},  // Signal Silence
    {47, 0},  // Drill
    {53, 0},  // Common Disable
    {54, 0},  // Common Trouble
    {59, 0},  // AC Power
    {60, 0},  // Auxiliary Power 1
    {61, 0},  // Auxiliary Power 2
    {62, 0},  // System AC Power
    {63, 0},  // Common Alarm
    {64, 0},  // Common Supervisory
    {65, 0},  // Common Monitor
}};

}  // namespace

std::vector<int> OfferedRelationEvents(int loopCount,
                                       const std::function<bool(int)>& loopSelected) {
  std::vector<int> positions;
  for (const TOfferedEvent& event : kOfferedEvents) {
    if (event.loop != 0 && (event.loop > loopCount || !loopSelected(event.loop))) continue;
    positions.push_back(event.position);
  }
  return positions;
}

std::vector<int> OfferedRelationNACs(int nacCount, const std::function<bool(int)>& isClassA) {
  std::vector<int> numbers;
  for (int nac = 1; nac <= nacCount; ++nac) {
    if ((nac == 3 || nac == 4) && isClassA(nac - 2)) continue;
    numbers.push_back(nac);
  }
  return numbers;
}
