/*
 * Turns stored analog samples into chart units and works out the axis top and panel sizes, keeping
 * no state between calls.
 */
#include "diagnostics/advanced/analogvalues.h"

#include <cfenv>
#include <cmath>

namespace {

// Rounds halves to the even neighbour whatever rounding mode the process runs in.
int roundHalfEven(double value) {
  // nearbyint follows the thread's current rounding mode, so that mode is set for the call and put
  // back afterwards.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(saved);
  return static_cast<int>(rounded);
}

}  // namespace

TAnalogValues AnalogValues(const analogstatusdoc::TXMLAnalogStatusItemType& aSample) {
  TAnalogValues values;
  values.acVolts = aSample.Get_AC() / 100.0;
  values.batteryVolts = aSample.Get_BV() / 100.0;
  // A stored 125 is 1.25 A and gives 1250.
  values.chargeMilliamps = aSample.Get_CC() / 100.0 * 1000.0;
  return values;
}

double AnalogAxisMaximum(double aLargestValue) {
  const double top = 1.1 * aLargestValue;
  return top > 0 ? top : 1.0;
}

TAnalogPanelSize AnalogPanelSize(int aClientWidth, int aClientHeight) {
  // A width of 825 gives 402.5 and becomes 402; 823 gives 401.5 and also becomes 402.
  return {roundHalfEven(aClientWidth / 2.0 - 10), roundHalfEven(aClientHeight / 2.0 - 20)};
}
