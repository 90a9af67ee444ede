#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

#include "foundation/common/tcolor.h"
#include "foundation/enumtype.h"
#include "foundation/types.h"

// The status LEDs of an addressable panel's front page and how the LED word of the panel's
// newest loop status (TPanelStatus::LedStatus) lights them.
QUENBY_ENUM(TVexoFaciaLed, Trouble, ACPower, GroundFault, WalkTest, Supervisory, ServiceDetector,
            Disable, FireAlarm, SignalSilence, RemoteDisconnect, UserKey1, UserKey2, Monitor,
            Reset, PanelSilence, Drill)

struct TVexoFaciaLight {
  TVexoFaciaLed led;
  bool on;        // the LED's bit is set
  TColor colour;  // its face: its own colour when on, else silver
};

// Whether the channel's panels carry the Monitor, Reset, Panel Silence and Drill LEDs (and so
// read bits 0 to 3 of the LED word).
bool FaciaHasPanelKeyLeds(TChannel channel);

// The LEDs of the channel's front page, in the order they are lit.
std::vector<TVexoFaciaLed> VexoFaciaLeds(TChannel channel);

// Every LED of the channel's front page as the LED word lights it, in the same order: none is
// left as it was, a clear bit gives silver.
std::vector<TVexoFaciaLight> VexoFaciaLights(quint16 LedStatus, TChannel channel);

// The LED word of the selected panel's loop status; none while no loop-status history is bound
// (none made yet, or the panel's history could not be read), when no word can be trusted.
std::optional<quint16> BoundLedStatus();
