#pragma once

// How the loop map colours a device the panel found: against the device the project expects
// in its place, compared property by property as the user sees them.

#include <QString>

#include "diagnostics/mapping/matchmode.h"

class TPropDevice;
class TVexoPanel;

// Cell colours of the loop map, red in the low byte.
namespace mapcolor {
constexpr int Matched = 0xFFFFFF;
constexpr int Error = 0x0000FF;
constexpr int Warning = 0x00FFFF;
constexpr int Reconciled = 0xFF8000;
constexpr int Unconfigured = 0xFF00FF;
constexpr int CommFault = 0x808080;
constexpr int Releasing = 0x0080FF;
}  // namespace mapcolor

// The text a property is compared by: its display value, except where a device type makes a
// setting meaningless (AltOperation of the heat/supervisory smoke types, the verification of
// a verified smoke detector), which always compares as "No". "N/A" stays as it is. A property
// the device does not have compares as an empty text.
QString PropertyComparisonText(TPropDevice* Device, const QString& PropName);

// The colour of an installed device against its counterpart (nullptr: none). Serial numbers
// count only where the channel's devices carry them.
int MapDeviceColor(TPropDevice* Actual, TPropDevice* Expected, bool SerialNumbersSupported);

// The same, the counterpart looked up on the loop of the project panel.
int MapCellColor(int LoopNum, TPropDevice* Actual, TVexoPanel* ProjectPanel, TMatchMode MatchMode,
                 bool SerialNumbersSupported);
