/*
 * Sets up the zone objects of the three Brell models: each override gives a zone count and, where
 * needed, a zone type or callback that narrows editing.
 */
#include "model/panels/conventional/brellmodels.h"

namespace {

void hideNAC3And4(TPropBase& zone) {
  zone.Hidden(QStringLiteral("NAC_Zone_3"));
  zone.Hidden(QStringLiteral("NAC_Zone_4"));
}

}  // namespace

void TPanelBrell302::CreatePropIDCZones() {
  CreateIDCZones(3, [](TPropIDCZone& zone, int) {
    zone.PermanentDisable(QStringLiteral("IDC_Class"));
    hideNAC3And4(zone);
  });
}

void TPanelBrell302::CreatePropNACZones() { CreateNACZones<TPropNAC3Zone>(2); }

void TPanelBrell502::CreatePropIDCZones() {
  CreateIDCZones(5, [](TPropIDCZone& zone, int n) {
    hideNAC3And4(zone);
    // `n` counts from 1, so 5 is the last zone.
    if (n == 5) zone.Disable(QStringLiteral("IDC_Class"));
  });
}

void TPanelBrell1004::CreatePropIDCZones() { CreateIDCZones(10); }

void TPanelBrell1004::CreatePropNACZones() { CreateNACZones<TPropNACZone>(4); }
