/*
 * Turns a 16-bit LED word into the lit or unlit state and colour of each front-page LED by walking
 * one table. The channel decides how many leading rows are read, so the LED list and the light
 * list for one channel always match index by index. The word comes from the panel status singleton
 * and may be absent, which a caller has to settle before asking for lights.
 */
#include "diagnostics/loopstatus/vexofacia.h"

#include "diagnostics/loopstatus/panelstatus.h"

namespace {

struct FaciaBit {
  int bit;
  TVexoFaciaLed led;
  TColor colour;
};

// clang-format off
// The LED word's bits in the order the page lights them; the last four only on the panels
// with the panel keys' LEDs.
const FaciaBit kFaciaBits[] = {
    {15, TVexoFaciaLed::Trouble,          clYellow},
    {14, TVexoFaciaLed::ACPower,          clLime},
    {13, TVexoFaciaLed::GroundFault,      clYellow},
    {12, TVexoFaciaLed::WalkTest,         clYellow},
    {11, TVexoFaciaLed::Supervisory,      clYellow},
    {6,  TVexoFaciaLed::ServiceDetector,  clYellow},
    {8,  TVexoFaciaLed::Disable,          clYellow},
    {7,  TVexoFaciaLed::FireAlarm,        clRed},
    {10, TVexoFaciaLed::SignalSilence,    clYellow},
    {9,  TVexoFaciaLed::RemoteDisconnect, clYellow},
    {5,  TVexoFaciaLed::UserKey1,         clYellow},
    {4,  TVexoFaciaLed::UserKey2,         clYellow},
    {0,  TVexoFaciaLed::Monitor,          clYellow},
    {3,  TVexoFaciaLed::Reset,            clYellow},
    {2,  TVexoFaciaLed::PanelSilence,     clYellow},
    {1,  TVexoFaciaLed::Drill,            clYellow},
};
// clang-format on
constexpr int kCommonBits = 12;

// Reads a prefix of the table: 12 rows, or all 16 with the panel key LEDs. A new common LED
// therefore belongs before the Monitor row, with kCommonBits raised to match.
int bitsOf(TChannel channel) {
  return FaciaHasPanelKeyLeds(channel) ? int(std::size(kFaciaBits)) : kCommonBits;
}

}  // namespace

bool FaciaHasPanelKeyLeds(TChannel channel) {
  return channel == TChannel::Vexo_Mavro || channel == TChannel::Vexo_Yorl;
}

std::vector<TVexoFaciaLed> VexoFaciaLeds(TChannel channel) {
  std::vector<TVexoFaciaLed> leds;
  for (int i = 0; i < bitsOf(channel); ++i) leds.push_back(kFaciaBits[i].led);
  return leds;
}

std::vector<TVexoFaciaLight> VexoFaciaLights(quint16 LedStatus, TChannel channel) {
  std::vector<TVexoFaciaLight> lights;
  for (int i = 0; i < bitsOf(channel); ++i) {
    const FaciaBit& row = kFaciaBits[i];
    // For example, 0x4000 has only bit 14 set, so ACPower turns lime and the other rows come out
    // unlit.
    const bool on = (LedStatus & (1u << row.bit)) != 0;
    lights.push_back({row.led, on, LedColour(on, row.colour)});
  }
  return lights;
}

// Uses Existing because Instance raises before the first Create. An empty result stays distinct
// from a word of 0, which means that all LEDs are off.
std::optional<quint16> BoundLedStatus() {
  const TPanelStatus* status = TPanelStatus::Existing();
  if (!status || status->FileName().isEmpty()) return std::nullopt;
  return status->LedStatus();
}
