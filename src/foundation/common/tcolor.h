#pragma once

#include <QtGlobal>

// Colours as the panel pictures and their stored settings give them: Windows colour values,
// red in the low byte and blue in the high one (so 255 is red, not blue).
using TColor = quint32;

inline constexpr TColor clRed = 255;
inline constexpr TColor clYellow = 65535;
inline constexpr TColor clLime = 65280;
// An LED lit in silver reads as dark: its condition is off.
inline constexpr TColor clSilver = 12632256;

// The colour as 0xRRGGBB, the order the screen takes.
constexpr quint32 TColorToRgb(TColor colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The face of a status LED: its own colour while its condition holds, else silver.
constexpr TColor LedColour(bool on, TColor colour) { return on ? colour : clSilver; }
