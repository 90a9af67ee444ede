#pragma once

// What a conventional panel's front page lights after a status read: the common LEDs, one
// lamp per IDC zone (alarm before trouble before supervisory), the NAC trouble lamps and the
// zone and NAC disable buttons, and the Korr pages' water-flow, remote-disconnect and
// service-detector LEDs. A condition holds when its status text reads "YES" ignoring case; the
// power LED is lit only when AC_Failure reads "NO", so an empty or unknown text lights nothing.

#include <vector>

class TStatus;

struct TConvStatusLights {
  // The lamp of one IDC zone: at most one of its three LEDs is lit.
  enum class TZoneLamp { None, Alarm, Trouble, Supervisory };

  bool Alarm = false;
  bool Trouble = false;
  bool Supervisory = false;
  bool Power = false;
  bool Disable = false;
  bool AnnunciatorTrouble = false;
  bool BatteryTrouble = false;
  bool GroundFault = false;
  bool WalkTest = false;
  bool AlarmSilence = false;
  // The Korr pages only; always false for a Brell panel.
  bool WaterFlow = false;
  bool RemoteDisconnect = false;
  bool ServiceDetector = false;

  // One entry per IDC zone (1 first) and per NAC of the model.
  std::vector<TZoneLamp> ZoneLamps;
  // A Korr zone whose service detector reports also lights its supervisory LED.
  std::vector<bool> ZoneServiceDetector;
  std::vector<bool> ZoneDisabled;
  std::vector<bool> NACTrouble;
  std::vector<bool> NACDisabled;
};

// The lights of a model with `idcZones` IDC zones and `nacZones` NACs (the status holds ten
// and four; the over-current and shorted NAC conditions always count all four).
TConvStatusLights ConvStatusLights(TStatus& status, int idcZones, int nacZones, bool korr);
