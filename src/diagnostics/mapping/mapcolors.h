#pragma once

// How the loop map colours a device the panel found: against the device the project expects
// in its place, compared property by property as the user sees them.

#include <QString>
#include <memory>

#include "diagnostics/mapping/mappicture.h"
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

// A text shown for a property of the device, as it is compared: where the device type makes a
// setting meaningless (AltOperation of the heat/supervisory smoke types, the verification of
// a verified smoke detector) it reads "No", whatever is stored or shown ("N/A" included), so
// that such a setting never counts as a difference; any other text stays as it is.
QString ComparisonAdjusted(TPropDevice* Device, const QString& PropName, const QString& Text);

// The text a property is compared by: its display value, adjusted as above. A property the
// device does not have compares as an empty text.
QString PropertyComparisonText(TPropDevice* Device, const QString& PropName);

// How much a difference of one property between an installed device and its counterpart
// weighs, from the two comparison texts.
enum class TPropertyDifference {
  None,          // the same, or a relay base found where a sounder base is configured
  Identity,      // Device_Address, Model or Device_Type
  SerialNumber,  // counts only where the devices carry serial numbers
  Setting,       // any other property
};
TPropertyDifference ComparePropertyTexts(const QString& PropName, const QString& ActualText,
                                         const QString& ExpectedText);

// The colour of an installed device against its counterpart (nullptr: none). Serial numbers
// count only where the channel's devices carry them.
int MapDeviceColor(TPropDevice* Actual, TPropDevice* Expected, bool SerialNumbersSupported);

// Values of an installed device that a pass over the map read already, each such that reading
// it again, with nothing written meanwhile, would store the same value and change nothing else:
// what drawing its picture read, and the device address where the device's OrigAddr already
// holds it. The colouring takes them rather than reading again.
struct TMapKnownReads {
  const TMapPictureReads* picture = nullptr;
  bool addressRead = false;
  int address = 0;
};

// The same for every device of a pass over a map: what colouring one pair learns of where the
// panels' device elements keep their attributes, and of which stored texts read back as their
// values, serves the next pairs. Colours are those MapDeviceColor gives.
class TMapColouring {
 public:
  TMapColouring();
  ~TMapColouring();
  TMapColouring(const TMapColouring&) = delete;
  TMapColouring& operator=(const TMapColouring&) = delete;

  int DeviceColor(TPropDevice* Actual, TPropDevice* Expected, bool SerialNumbersSupported,
                  const TMapKnownReads* ActualReads = nullptr);

 private:
  struct Learned;
  std::unique_ptr<Learned> learned_;
};

// The same, the counterpart looked up on the loop of the project panel.
int MapCellColor(int LoopNum, TPropDevice* Actual, TVexoPanel* ProjectPanel, TMatchMode MatchMode,
                 bool SerialNumbersSupported);
