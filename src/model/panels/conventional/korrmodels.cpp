/*
 * Sets up the zones of each Korr model by passing the base class a zone count and, where needed, a
 * function that restricts each zone. Initialize runs the family's steps first and then pairs the
 * cross zones.
 */
#include "model/panels/conventional/korrmodels.h"

#include "model/properties/conv/propkorr.h"

namespace {

void hideNAC3And4(TPropBase& zone) {
  zone.Hidden(QStringLiteral("NAC_Zone_3"));
  zone.Hidden(QStringLiteral("NAC_Zone_4"));
}

void hideCrossZone(TPropBase& zone) {
  zone.HideEnum(QStringLiteral("Zone_Type"), QStringLiteral("ppCross_Zone_Alarm"));
}

}  // namespace

// PairCrossZones reads the zone objects, so it must follow the base call. Korr502 inherits this
// method.
void TPanelKorr302::Initialize() {
  TKorrPanel::Initialize();
  PairCrossZones();
}

void TPanelKorr302::CreatePropIDCZones() {
  CreateIDCZones(3, [](TPropKorrIDCZone& zone, int n) {
    zone.PermanentDisable(QStringLiteral("IDC_Class"));
    hideNAC3And4(zone);
    // Zone 3 would need a zone 4 as its partner.
    if (n == 3) hideCrossZone(zone);
  });
}

void TPanelKorr302::CreatePropNACZones() {
  CreateNACZones(2, [](TPropKorrNACZone& zone, int) { zone.Disable(QStringLiteral("NAC_Class")); });
}

void TPanelKorr502::CreatePropIDCZones() {
  CreateIDCZones(5, [](TPropKorrIDCZone& zone, int n) {
    hideNAC3And4(zone);
    // Zones 1 to 4 form two pairs; zone 5 is left over, so it loses both pair options.
    if (n == 5) {
      zone.Disable(QStringLiteral("IDC_Class"));
      hideCrossZone(zone);
    }
  });
}

void TPanelKorr502::CreatePropNACZones() { CreateNACZones(2); }

void TPanelKorr1004::Initialize() {
  TKorrPanel::Initialize();
  PairCrossZones();
}

void TPanelKorr1004::CreatePropIDCZones() { CreateIDCZones(10); }

void TPanelKorr1004::CreatePropNACZones() { CreateNACZones(4); }
