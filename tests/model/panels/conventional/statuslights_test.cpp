#include "model/panels/conventional/statuslights.h"

#include <gtest/gtest.h>

#include "model/panels/conventional/convfixture.h"
#include "model/panels/conventional/status.h"
#include "model/properties/conv/propstatus.h"

namespace {

// The lit common LEDs as letters: Alarm, Trouble, Supervisory, Power, Disable, aNnunciator,
// Battery, Ground fault, Walk test, alarm siLence, water Flow, Remote disconnect, serVice
// detector; then "|" and one letter per zone (- none, a alarm, t trouble, s supervisory, with
// v after a zone whose service detector reports), "|" and the NACs (t trouble, d disabled).
std::string summary(const TConvStatusLights& l) {
  std::string text;
  const std::pair<bool, char> common[] = {
      {l.Alarm, 'A'},       {l.Trouble, 'T'},      {l.Supervisory, 'S'},
      {l.Power, 'P'},       {l.Disable, 'D'},      {l.AnnunciatorTrouble, 'N'},
      {l.BatteryTrouble, 'B'}, {l.GroundFault, 'G'}, {l.WalkTest, 'W'},
      {l.AlarmSilence, 'L'}, {l.WaterFlow, 'F'},   {l.RemoteDisconnect, 'R'},
      {l.ServiceDetector, 'V'}};
  for (const auto& [lit, letter] : common)
    if (lit) text += letter;
  text += '|';
  for (size_t i = 0; i < l.ZoneLamps.size(); ++i) {
    text += "-ats"[int(l.ZoneLamps[i])];
    if (l.ZoneServiceDetector[i]) text += 'v';
  }
  text += '|';
  for (size_t i = 0; i < l.NACTrouble.size(); ++i)
    text += l.NACDisabled[i] ? 'd' : l.NACTrouble[i] ? 't' : '-';
  return text;
}

struct Setting {
  const char* part;  // "system", "idcN" or "nacN"
  const char* name;
  const char* value;
};

TEST(ConvStatusLights, EachStatusLightsItsLEDs) {
  const struct {
    TPanelType type;
    std::vector<Setting> settings;
    const char* lit;
  } cases[] = {
      {TPanelType::Brell302, {}, "P|---|--"},
      {TPanelType::Brell302, {{"system", "AC_Failure", "YES"}}, "T|---|--"},
      {TPanelType::Brell302, {{"system", "AC_Failure", ""}}, "|---|--"},
      {TPanelType::Brell302, {{"system", "AC_Failure", "maybe"}, {"idc1", "Alarm", "maybe"}},
       "|---|--"},
      // A zone in alarm and in trouble lights only its alarm lamp.
      {TPanelType::Brell302, {{"idc2", "Alarm", "Yes"}, {"idc2", "Trouble", "yes"}}, "ATP|-a-|--"},
      {TPanelType::Brell302, {{"idc3", "Disabled", "YES"}}, "TPD|--t|--"},
      {TPanelType::Brell302, {{"idc1", "Supervisory", "YES"}}, "SP|s--|--"},
      {TPanelType::Brell502, {{"idc5", "WaterFlow", "YES"}}, "AP|----a|--"},
      // The service detector and the water-flow LED are the Korr pages'.
      {TPanelType::Brell502, {{"idc4", "Service_Detector", "YES"}}, "P|-----|--"},
      {TPanelType::Korr502, {{"idc4", "Service_Detector", "YES"}}, "PV|----v-|--"},
      {TPanelType::Korr1004, {{"idc10", "WaterFlow", "YES"}}, "APF|---------a|----"},
      {TPanelType::Korr302, {{"system", "Remote_Disconnect", "YES"}}, "TPR|---|--"},
      {TPanelType::Brell302, {{"system", "Remote_Disconnect", "YES"}}, "TP|---|--"},
      // A fault of NAC 4 is a trouble whatever the model's NAC count.
      {TPanelType::Brell302, {{"nac4", "Shorted", "YES"}}, "TP|---|--"},
      {TPanelType::Korr1004, {{"nac2", "Over_Current", "YES"}, {"nac3", "Disabled", "YES"}},
       "TPD|----------|-td-"},
      {TPanelType::Brell302,
       {{"system", "Annunciator_Communication_Trouble", "YES"},
        {"system", "Battery_Bad", "YES"},
        {"system", "Ground_Fault", "YES"},
        {"system", "Walk_Test", "YES"},
        {"system", "Signal_Silenced", "YES"}},
       "TPNBGWL|---|--"},
      {TPanelType::Brell302, {{"system", "Annunciator_Disabled", "YES"}}, "TPD|---|--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lit);
    ProjectFolder folder;
    TStatus status;
    setPanelStatusModel(&status);
    const auto panel = OpenConvModel(folder, c.type);
    ASSERT_TRUE(panel->NewStatus(folder.path("Panel1.STA")));
    for (const Setting& s : c.settings) {
      const QString part = QLatin1String(s.part);
      TPropBase* object = status.System();
      if (part.startsWith("idc")) object = status.GetStatusIDC(part.mid(3).toInt());
      if (part.startsWith("nac")) object = status.GetStatusNAC(part.mid(3).toInt());
      object->SetPropValue(QLatin1String(s.name), QLatin1String(s.value));
    }
    const bool korr = dynamic_cast<TKorrPanel*>(panel.get()) != nullptr;
    EXPECT_EQ(summary(ConvStatusLights(status, panel->NumIDCZones(), panel->NumNACZones(), korr)),
              c.lit);
    setPanelStatusModel(nullptr);
  }
}

}  // namespace
