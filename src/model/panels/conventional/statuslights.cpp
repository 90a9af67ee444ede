/*
 * Reduces the status texts of a panel to the lights of its front page. ConvStatusLights goes
 * through the IDC zones, then the model's NACs, then all NAC parts, gathering per-zone entries and
 * running totals. The totals are combined with the system flags at the end, so the common LEDs
 * must be set after the loops. It only reads the status and returns a fresh result.
 */
#include "model/panels/conventional/statuslights.h"

#include <algorithm>

#include "model/panels/conventional/status.h"
#include "model/properties/conv/propstatus.h"

namespace {

bool yes(const QString& text) { return text.toUpper() == QLatin1String("YES"); }

}  // namespace

TConvStatusLights ConvStatusLights(TStatus& status, int idcZones, int nacZones, bool korr) {
  // Without the limits a larger count would make GetStatusIDC or GetStatusNAC raise; 12 IDC zones
  // become 10, and a negative count becomes 0 and gives empty lists.
  idcZones = std::clamp(idcZones, 0, TStatus::kIDCParts);
  nacZones = std::clamp(nacZones, 0, TStatus::kNACParts);
  TConvStatusLights lights;
  TPropStatusSystem& system = *status.System();
  const auto flag = [&system](const char* name) {
    return yes(system.GetPropValue(QLatin1String(name)));
  };

  bool zoneAlarm = false, zoneTrouble = false, zoneDisabled = false, zoneSupervisory = false;
  for (int n = 1; n <= idcZones; ++n) {
    TPropStatusIDC& idc = *status.GetStatusIDC(n);
    const bool alarm = yes(idc.Alarm()), waterFlow = yes(idc.WaterFlow());
    const bool trouble = yes(idc.Trouble()), disabled = yes(idc.Disabled());
    const bool supervisory = yes(idc.Supervisory());
    // Water flow counts as an alarm for both families; only the separate water-flow LED is kept to
    // Korr.
    zoneAlarm = zoneAlarm || alarm || waterFlow;
    zoneTrouble = zoneTrouble || trouble;
    zoneDisabled = zoneDisabled || disabled;
    zoneSupervisory = zoneSupervisory || supervisory;
    using Lamp = TConvStatusLights::TZoneLamp;
    // The first match wins, so a zone with both trouble and supervisory shows Trouble, while the
    // common Supervisory LED still lights from the totals. A disabled zone shows as Trouble too.
    lights.ZoneLamps.push_back(alarm || waterFlow       ? Lamp::Alarm
                               : trouble || disabled    ? Lamp::Trouble
                               : supervisory            ? Lamp::Supervisory
                                                        : Lamp::None);
    lights.ZoneDisabled.push_back(disabled);
    // For a Brell panel the test ends at korr, so the text is not read and the entry is false.
    const bool serviceDetector = korr && yes(idc.Service_Detector());
    lights.ZoneServiceDetector.push_back(serviceDetector);
    lights.ServiceDetector = lights.ServiceDetector || serviceDetector;
    lights.WaterFlow = lights.WaterFlow || (korr && waterFlow);
  }
  bool nacTrouble = false, nacDisabled = false;
  for (int n = 1; n <= nacZones; ++n) {
    TPropStatusNAC& nac = *status.GetStatusNAC(n);
    const bool trouble = yes(nac.Trouble()), disabled = yes(nac.Disabled());
    nacTrouble = nacTrouble || trouble;
    nacDisabled = nacDisabled || disabled;
    // A disabled NAC lights its trouble lamp even with no fault reported.
    lights.NACTrouble.push_back(trouble || disabled || yes(nac.Over_Current()) ||
                                yes(nac.Shorted()));
    lights.NACDisabled.push_back(disabled);
  }
  bool nacFault = false;
  // Runs over all four parts whatever nacZones is: with two NACs, a short reported on NAC 3 lights
  // the common Trouble LED although no NAC lamp stands for it.
  for (int n = 1; n <= TStatus::kNACParts; ++n) {
    TPropStatusNAC& nac = *status.GetStatusNAC(n);
    nacFault = nacFault || yes(nac.Over_Current()) || yes(nac.Shorted());
  }

  const bool annunciatorTrouble =
      flag("Annunciator_Supervision_Trouble") || flag("Annunciator_Communication_Trouble");
  const bool annunciatorDisabled = flag("Annunciator_Disabled");
  lights.Alarm = zoneAlarm;
  // Disabled zones, NACs or annunciators and a walk test also count as trouble. Remote_Disconnect
  // counts for both families, though its own LED below is for Korr only.
  lights.Trouble = annunciatorTrouble || flag("XFRMR2_Trouble") || flag("Aux_Power_Trouble") ||
                   flag("Charger_Trouble") || flag("Walk_Test") || flag("Remote_Disconnect") ||
                   flag("AC_Failure") || flag("Ground_Fault") || flag("Battery_Missing") ||
                   flag("Battery_Bad") || zoneTrouble || nacTrouble || zoneDisabled ||
                   nacDisabled || annunciatorDisabled || nacFault;
  lights.Supervisory = zoneSupervisory;
  // Not the reverse of the AC_Failure flag above: an empty text lights neither Power nor, by
  // itself, Trouble.
  lights.Power = system.AC_Failure().toUpper() == QLatin1String("NO");
  lights.AnnunciatorTrouble = annunciatorTrouble;
  lights.BatteryTrouble = flag("Battery_Missing") || flag("Battery_Bad");
  lights.Disable = zoneDisabled || nacDisabled || annunciatorDisabled;
  lights.GroundFault = flag("Ground_Fault");
  lights.WalkTest = flag("Walk_Test");
  lights.AlarmSilence = flag("Signal_Silenced");
  lights.RemoteDisconnect = korr && flag("Remote_Disconnect");
  return lights;
}
