// The conventional front pages lit from the status the panel last reported (window message
// WM_CONV_STATUS, posted after each status read): the common LEDs, each zone's one lamp, the
// NAC trouble LEDs, the zone and NAC disable buttons and the Korr pages' own LEDs. The same
// message on an addressable panel lights its page from the panel's LED word.
#include <QApplication>
#include <QLabel>

#include "model/panels/conventional/korrpanel.h"
#include "model/panels/conventional/status.h"
#include "model/panels/conventional/statuslights.h"
#include "ui/shell/frontpages/convpageclicks.h"
#include "ui/shell/messagetable.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/childindex.h"

namespace {

// A disable button's caption: red while its zone is disabled, else the caption colour.
void setDisableColour(QLabel* button, bool disabled) {
  // The arrays hold null where the lookup by name found no button, so such a zone is passed over.
  if (!button) return;
  QPalette palette = button->palette();
  // The button is a QLabel, which draws its text in the WindowText role; ButtonText only supplies
  // the ordinary colour.
  palette.setColor(QPalette::WindowText,
                   disabled ? QColor(Qt::red) : QApplication::palette().color(QPalette::ButtonText));
  // The palette edited above is a copy, so the label changes only when it is set back.
  button->setPalette(palette);
}

}  // namespace

// Finds the controls by the object names the page builders gave them and keeps the pointers, so
// that ShowConvStatus needs no search. The pages must therefore be built before this runs.
void TFormZorvik::buildConvControlArrays(const TChildIndex& controls) {
  for (int t = 0; t < kPanelTypeCount; ++t) {
    const auto type = static_cast<TPanelType>(t);
    TPanelType page;
    // The names come from the page's model but the slot from the panel type, so a type drawn on
    // another model's page still reaches its LEDs through its own index. A type without a
    // conventional page is skipped.
    if (!ConvPageModel(type, page)) continue;
    const QString model = enumToStr(page);
    // This is the same test that buildConvPanelTab uses to decide whether a page gets the Korr
    // LEDs.
    const bool korr = ConvPageKind(page) >= 6;
    const auto ledOf = [&controls, &model](const QString& name) {
      // The LED class has no meta-object of its own: found by name, checked by its type.
      return dynamic_cast<TALed*>(controls.find<QWidget*>(QStringLiteral("LED") + model + name));
    };
    const auto buttonOf = [&controls, &model](const QString& name) {
      return controls.find<QLabel*>(QStringLiteral("btn") + model + name);
    };
    // Each name must match the one in the table the page was built from, as it completes the
    // object name: "LED", the model and "Alarm", for instance.
    const struct {
      TLEDArray* array;
      const char* name;
      bool korrOnly;
    } leds[] = {
        {&fLEDAlarm, "Alarm", false},       {&fLEDTrouble, "Trouble", false},
        {&fLEDSupervisory, "Supervisory", false}, {&fLEDPower, "Power", false},
        {&fLEDDisable, "Disable", false},   {&fLEDGndFault, "GndFault", false},
        {&fLEDWalkTest, "WalkTest", false}, {&fLEDAlarmSilence, "AlarmSilence", false},
        {&fLEDAnnunTrouble, "AnnunTrouble", false}, {&fLEDBattTrouble, "BattTrouble", false},
        {&fLEDRemoteDisconnect, "RemoteDisconnect", true}, {&fLEDWaterFlow, "WaterFlow", true},
        {&fLEDServiceDetector, "ServiceDetector", true},
    };
    // On other pages the Korr entries are left unwritten, and ShowConvStatus returns before it
    // reads them.
    for (const auto& row : leds)
      if (korr || !row.korrOnly) (*row.array)[size_t(t)] = ledOf(QLatin1String(row.name));
    const struct {
      TButtonArray* array;
      const char* name;
    } buttons[] = {{&fBtnRemoteDisconnect, "RemoteDisconnect"}, {&fBtnWalkTest, "WalkTest"},
                   {&fBtnReset, "Reset"}, {&fBtnSignalSilence, "SignalSilence"},
                   {&fBtnPanelSilence, "PanelSilence"}};
    for (const auto& row : buttons) (*row.array)[size_t(t)] = buttonOf(QLatin1String(row.name));
    // Zones count from 1 in the object names and from 0 in the arrays: IDC10 goes to slot 9.
    for (int n = 1; n <= ConvIDCZones(page); ++n) {
      const QString zone = QStringLiteral("IDC%1").arg(n);
      fLEDIDCAlarm[size_t(t)][size_t(n - 1)] = ledOf(zone + "Alarm");
      fLEDIDCTrouble[size_t(t)][size_t(n - 1)] = ledOf(zone + "Trouble");
      fLEDIDCSupervisory[size_t(t)][size_t(n - 1)] = ledOf(zone + "Supervisory");
      fBtnIDCDisable[size_t(t)][size_t(n - 1)] = buttonOf(zone + "Disable");
    }
    // A NAC panel is built with a single lamp, Trouble, so it needs one LED array beside its
    // button.
    for (int n = 1; n <= ConvNACZones(page); ++n) {
      const QString nac = QStringLiteral("NAC%1").arg(n);
      fLEDNACTrouble[size_t(t)][size_t(n - 1)] = ledOf(nac + "Trouble");
      fBtnNACDisable[size_t(t)][size_t(n - 1)] = buttonOf(nac + "Disable");
    }
  }
  // The numbered parts of each model's page.
  const struct {
    const char* model;
    std::array<QLabel*, 2>* accounts;
    QWidget** idcs;
    // The counts bound the writes through the bare pointers, so neither may exceed the length of
    // its array.
    int idcCount;
    QWidget** nacs;
    int nacCount;
  } pages[] = {
      {"Brell302", &fImgBrell302Accounts, fPnlBrell302IDCs.data(), 3, fPnlBrell302NACs.data(), 2},
      {"Brell502", &fImgBrell502Accounts, fPnlBrell502IDCs.data(), 5, fPnlBrell502NACs.data(), 2},
      {"Brell1004", &fImgBrell1004Accounts, fPnlBrell1004IDCs.data(), 10, fPnlBrell1004NACs.data(), 4},
      {"Korr302", &fImgKorr302Accounts, fPnlKorr302IDCs.data(), 3, fPnlKorr302NACs.data(), 2},
      {"Korr502", &fImgKorr502Accounts, fPnlKorr502IDCs.data(), 5, fPnlKorr502NACs.data(), 2},
      {"Korr1004", &fImgKorr1004Accounts, fPnlKorr1004IDCs.data(), 10, fPnlKorr1004NACs.data(), 4},
  };
  // These arrays belong to a model, not a panel type, so they are filled once each, outside the
  // loop over types.
  for (const auto& page : pages) {
    const QString model = QLatin1String(page.model);
    for (int n = 1; n <= 2; ++n)
      (*page.accounts)[size_t(n - 1)] =
          controls.find<QLabel*>(QStringLiteral("img%1Account%2").arg(model).arg(n));
    for (int n = 1; n <= page.idcCount; ++n)
      page.idcs[n - 1] = controls.find<QWidget*>(QStringLiteral("pnl%1IDC%2").arg(model).arg(n));
    for (int n = 1; n <= page.nacCount; ++n)
      page.nacs[n - 1] = controls.find<QWidget*>(QStringLiteral("pnl%1NAC%2").arg(model).arg(n));
  }
}

void TFormZorvik::InstallConvStatusMessage() {
  // The handler ignores the event's contents; what is shown comes from the status the form holds
  // when the message arrives.
  fMessageTable->Install(WM_CONV_STATUS, [this](const WindowMessageEvent&) { ShowConvStatus(); });
}

void TFormZorvik::ShowConvStatus() {
  if (vexoPanel()) {
    UpdateVexoFacia();
    return;
  }
  TPanelType page;
  // The message is posted, so the form's state may have changed before it is handled; without a
  // status, a panel or a conventional page there is nothing to light.
  if (!fStatus || !fPanel || !ConvPageModel(fPanelType, page)) return;
  // This goes by the panel's class, while the Korr LED entries were filled by page kind; the two
  // must agree for the last three LEDs.
  const bool korr = dynamic_cast<TKorrPanel*>(fPanel.get()) != nullptr;
  // The smaller count keeps the loops within both the panel's zones and the drawn ones: 5 zones on
  // a page with 3 would light 3.
  const int idcs = std::min(fPanel->NumIDCZones(), ConvIDCZones(page));
  const int nacs = std::min(fPanel->NumNACZones(), ConvNACZones(page));
  const TConvStatusLights lights = ConvStatusLights(*fStatus, idcs, nacs, korr);
  // The index is the panel's own type, not the page's, as buildConvControlArrays filled the
  // arrays.
  const size_t t = size_t(fPanelType);
  SetLEDState(lights.Alarm, fLEDAlarm[t], clRed);
  SetLEDState(lights.Trouble, fLEDTrouble[t], clYellow);
  SetLEDState(lights.Supervisory, fLEDSupervisory[t], clYellow);
  SetLEDState(lights.Power, fLEDPower[t], clLime);
  // Enabled zones are passed too, so a red caption returns to the ordinary colour once its zone is
  // no longer disabled.
  for (int n = 0; n < idcs; ++n) setDisableColour(fBtnIDCDisable[t][size_t(n)], lights.ZoneDisabled[size_t(n)]);
  for (int n = 0; n < nacs; ++n) setDisableColour(fBtnNACDisable[t][size_t(n)], lights.NACDisabled[size_t(n)]);
  SetLEDState(lights.AnnunciatorTrouble, fLEDAnnunTrouble[t], clYellow);
  SetLEDState(lights.BatteryTrouble, fLEDBattTrouble[t], clYellow);
  SetLEDState(lights.Disable, fLEDDisable[t], clYellow);
  SetLEDState(lights.GroundFault, fLEDGndFault[t], clYellow);
  SetLEDState(lights.WalkTest, fLEDWalkTest[t], clYellow);
  SetLEDState(lights.AlarmSilence, fLEDAlarmSilence[t], clYellow);
  // Each zone lights one lamp at the most.
  using Lamp = TConvStatusLights::TZoneLamp;
  for (int n = 0; n < idcs; ++n) {
    // One value is compared with three lamps, so a change from Trouble to Alarm turns the first
    // off and the second on in the same pass.
    const Lamp lamp = lights.ZoneLamps[size_t(n)];
    SetLEDState(lamp == Lamp::Alarm, fLEDIDCAlarm[t][size_t(n)], clRed);
    SetLEDState(lamp == Lamp::Trouble, fLEDIDCTrouble[t][size_t(n)], clYellow);
    // This LED has two sources: the zone's Supervisory lamp and its separate service detector
    // flag.
    SetLEDState(lamp == Lamp::Supervisory || lights.ZoneServiceDetector[size_t(n)],
                fLEDIDCSupervisory[t][size_t(n)], clYellow);
  }
  for (int n = 0; n < nacs; ++n)
    SetLEDState(lights.NACTrouble[size_t(n)], fLEDNACTrouble[t][size_t(n)], clYellow);
  if (!korr) return;
  // A condition that has cleared puts its LED out again.
  SetLEDState(lights.WaterFlow, fLEDWaterFlow[t], clRed);
  SetLEDState(lights.RemoteDisconnect, fLEDRemoteDisconnect[t], clYellow);
  SetLEDState(lights.ServiceDetector, fLEDServiceDetector[t], clYellow);
}
