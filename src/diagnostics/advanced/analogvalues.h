#pragma once

#include "documents/loopstatus/analogstatus.h"

// What the Analog Status page plots of a sample: the stored hundredths shown as volts and
// milliamperes.
struct TAnalogValues {
  double acVolts = 0;          // AC / 100
  double batteryVolts = 0;     // BV / 100
  double chargeMilliamps = 0;  // CC / 100 x 1000
};

TAnalogValues AnalogValues(const analogstatusdoc::TXMLAnalogStatusItemType& aSample);

// The top of a chart's value axis: 1.1 times the largest value plotted. A chart whose values are
// all 0 (or none) gets 1, as an axis cannot scale over an empty range.
double AnalogAxisMaximum(double aLargestValue);

// Width and height of each of the page's four panels in a client area of that size: half of it
// less the gaps (10 across, 20 down), rounded to the even neighbour at one half.
struct TAnalogPanelSize {
  int width = 0;
  int height = 0;
};
TAnalogPanelSize AnalogPanelSize(int aClientWidth, int aClientHeight);
