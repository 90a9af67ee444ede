/*
 * Carries an edit of a Korr zone over to its partner and to the options that depend on it, and
 * applies panel-wide settings to the IDC zones. IDC edits are routed by zone count, and the pair
 * updates handle two separate ties, class A and cross zone, which can hold at once. Writes made by
 * a rule can start a handler again, so each path either detaches handlers first or relies on tests
 * that stop the second pass. Install hooks up the IDC and NAC handlers only; OnPanelUpdate has to
 * be called by whoever handles the panel object's changes.
 */
#include "model/panels/conventional/interlocks/korrinterlocks.h"

#include "model/panels/conventional/interlocks/zonepairs.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/propkorr.h"

using namespace zonepairs;

namespace {

const QString kIDCClass = QStringLiteral("IDC_Class");
const QString kNACClass = QStringLiteral("NAC_Class");
const QString kZoneType = QStringLiteral("Zone_Type");
const QString kOutputType = QStringLiteral("Output_Type");
const QString kSilenceable = QStringLiteral("Silenceable");
const QString kNonLatching = QStringLiteral("Non_Latching");

int zoneNumberOf(TPropBase* sender) {
  if (auto* idc = dynamic_cast<TPropKorrIDCZone*>(sender)) return idc->ZoneNum;
  if (auto* nac = dynamic_cast<TPropKorrNACZone*>(sender)) return nac->ZoneNum;
  return 0;
}

// The cast is unchecked, so it relies on a TKorrPanel holding its NACs as TPropKorrNACZone
// objects.
TPropKorrNACZone* nacZone(TKorrPanel& panel, int n) {
  return static_cast<TPropKorrNACZone*>(panel.GetPropNACZone(n));
}

bool isCross(TPropKorrIDCZone& zone) {
  return zone.Zone_Type() == TKorrZoneType::ppCross_Zone_Alarm;
}

bool paired(TKorrClassType value) {
  return value == TKorrClassType::ppA || value == TKorrClassType::ppParallel;
}

}  // namespace

TKorrInterlocks::TKorrInterlocks(TKorrPanel& panel, Refresh refresh)
    : panel_(panel), refresh_(std::move(refresh)) {}

void TKorrInterlocks::Install(TKorrPanel& panel, Refresh refresh) {
  // The zone count is not tested here, because OnKorrIDCUpdate chooses the rules by it on each
  // edit.
  TKorrPanel* target = &panel;
  panel.SetOnUpdateIDC([target, refresh](TPropBase* sender, const QString& name) {
    return TKorrInterlocks(*target, refresh).OnKorrIDCUpdate(sender, name);
  });
  panel.SetOnUpdateNAC([target, refresh](TPropBase* sender, const QString& name) {
    return TKorrInterlocks(*target, refresh).OnKorrNACUpdate(sender, name);
  });
}

void TKorrInterlocks::refresh() {
  if (refresh_) refresh_();
}

int TKorrInterlocks::mappings() { return panel_.NumIDCZones() == 10 ? 4 : 2; }

// Tells whether a NAC's class closes its mapping. A ppParallel NAC counts as taken only when
// parallelToo is set, a ppA one either way. A number above the panel's NAC count is never taken,
// so its mapping stays enabled.
bool TKorrInterlocks::nacTaken(int nac, bool parallelToo) {
  if (nac > panel_.NumNACZones()) return false;
  const TKorrClassType value = nacZone(panel_, nac)->NAC_Class();
  return parallelToo ? paired(value) : value == TKorrClassType::ppA;
}

void TKorrInterlocks::enableMappingByNAC(int zone, int nac, bool parallelToo) {
  TPropBase* idc = panel_.GetPropIDCZone(zone);
  if (nacTaken(nac, parallelToo))
    idc->Disable(NACMapping(nac));
  else
    idc->Enable(NACMapping(nac));
}

// ---- Display rules ----

void TKorrInterlocks::ApplyIDCRules(int ZoneNum) {
  TPropKorrIDCZone* zone = panel_.GetPropIDCZone(ZoneNum);
  const int count = mappings();
  // The type decides here, whatever property changed. A monitor zone must return early, since the
  // loop below would enable its mappings again.
  if (zone->Zone_Type() == TKorrZoneType::ppMonitor) {
    for (int nac = 1; nac <= count; ++nac) {
      zone->SetPropValue(NACMapping(nac), QStringLiteral("No"));
      zone->Disable(NACMapping(nac));
    }
    return;
  }
  for (int nac = 1; nac <= count; ++nac) {
    if (nac % 2)
      zone->Enable(NACMapping(nac));
    else
      enableMappingByNAC(ZoneNum, nac, true);
  }
  if (ZoneNum % 2 == 0 && zone->IDC_Class() == TClassType::A)
    for (int nac = 1; nac <= count; ++nac) zone->Disable(NACMapping(nac));
}

// ---- IDC zones ----

bool TKorrInterlocks::OnKorrIDCUpdate(TPropBase* Sender, const QString& PropName) {
  const int n = zoneNumberOf(Sender);
  if (n < 1) return true;
  // The three-zone update handles cross zones only and has no class branch; the other two sizes
  // share one that handles both.
  switch (panel_.NumIDCZones()) {
    case 3: korr302PairUpdate(n, PropName); break;
    case 5:
    case 10: pairUpdate(n, PropName); break;
    default: break;
  }
  return true;
}

void TKorrInterlocks::followCrossZone(int n, const QString& PropName) {
  TPropKorrIDCZone* zone = panel_.GetPropIDCZone(n);
  // Stopping at even zones also ends the second pass when the partner still has its handler:
  // writing zone 2 comes back here with n = 2 and returns. Callers have already turned away a last
  // zone without a partner.
  if (n % 2 == 0 || !isCross(*zone)) return;
  TPropKorrIDCZone* partner = panel_.GetPropIDCZone(Partner(n));
  partner->SetPropValue(PropName, zone->GetPropValue(PropName));
}

void TKorrInterlocks::leaveCrossZone(TPropKorrIDCZone& zone, TPropKorrIDCZone& partner) {
  // A partner that is still a cross zone shows that the pair was one until this edit. If zone 1
  // leaves, zone 2 takes its new type; should zone 2's handler then run, it finds zone 1 no longer
  // a cross zone and stops at this test.
  if (!isCross(partner)) return;
  partner.SetPropValue(kZoneType, zone.GetPropValue(kZoneType));
  zone.EnableAll();
  partner.EnableAll();
}

void TKorrInterlocks::korr302PairUpdate(int n, const QString& PropName) {
  // Zone 3 has no partner.
  if (n > 2) return;
  // The partner keeps its handler: its own type change is a cross-zone change too.
  TPropKorrIDCZone* zone = panel_.GetPropIDCZone(n);
  TPropKorrIDCZone* partner = panel_.GetPropIDCZone(Partner(n));
  if (PropName == kZoneType) {
    if (isCross(*zone)) {
      CopyZone(kCopyKorr502IDCZone, *zone, *partner);
      MarkEvenZone(*panel_.GetPropIDCZone(EvenZone(n)));
    } else {
      leaveCrossZone(*zone, *partner);
    }
  }
  followCrossZone(n, PropName);
}

void TKorrInterlocks::pairUpdate(int n, const QString& PropName) {
  const int zones = panel_.NumIDCZones();
  if (n >= zones) return;
  const bool tenZones = zones == 10;
  const ZoneCopy& copy = tenZones ? kCopyKorr1004IDCZone : kCopyKorr502IDCZone;
  const int m = Partner(n);
  TPropKorrIDCZone* zone = panel_.GetPropIDCZone(n);
  TPropKorrIDCZone* partner = panel_.GetPropIDCZone(m);
  const DetachedUpdate detached(partner);
  // Only the odd zone of a class-A pair passes its edits on: true for zone 3 in class A, false for
  // zone 4.
  const bool oddClassA = n % 2 && zone->IDC_Class() == TClassType::A;
  if (PropName == kIDCClass) {
    if (zone->IDC_Class() == TClassType::A) {
      MarkEvenZone(*panel_.GetPropIDCZone(EvenZone(n)));
      CopyZone(copy, *zone, *partner);
      ApplyIDCRules(EvenZone(n));
    } else {
      partner->EnableAll();
      zone->EnableAll();
      partner->SetPropValue(kIDCClass, QStringLiteral("B"));
      if (tenZones) {
        enableMappingByNAC(n, 2, false);
        enableMappingByNAC(n, 4, false);
      }
      ApplyIDCRules(m);
    }
  } else if (PropName == kZoneType) {
    if (isCross(*zone)) {
      CopyZone(copy, *zone, *partner);
      MarkEvenZone(*panel_.GetPropIDCZone(EvenZone(n)));
    } else {
      leaveCrossZone(*zone, *partner);
    }
    // Leaving a cross zone enables both zones, but the even zone of a class-A pair must stay a
    // read-only copy. So it is copied and disabled again, after the cross-zone step.
    if (oddClassA) {
      CopyZone(copy, *zone, *partner);
      partner->DisableAll();
    }
  } else {
    ApplyIDCRules(n);
    if (oddClassA) CopyZone(copy, *zone, *partner);
  }
  // This runs after every branch, so the partner of an odd cross zone gets the changed property
  // even when the pair is class B.
  followCrossZone(n, PropName);
}

// ---- NACs ----

bool TKorrInterlocks::OnKorrNACUpdate(TPropBase* Sender, const QString& PropName) {
  const int n = zoneNumberOf(Sender);
  if (n < 1) return true;
  // The handler the NACs get back is a fresh one over the same panel and refresh.
  panel_.SetOnUpdateNAC({});
  // The NACs have no handler during this call, since it writes to the edited NAC as well as to its
  // partner and either write could start the rules again. This object's own refresh_ copy is what
  // the new handler is built from.
  nacPairUpdate(n, PropName);
  TKorrPanel* target = &panel_;
  const Refresh refresh = refresh_;
  panel_.SetOnUpdateNAC([target, refresh](TPropBase* sender, const QString& name) {
    return TKorrInterlocks(*target, refresh).OnKorrNACUpdate(sender, name);
  });
  return true;
}

void TKorrInterlocks::nacPairUpdate(int n, const QString& PropName) {
  TPropKorrNACZone* nac = nacZone(panel_, n);
  const int m = Partner(n);
  // Null when the partner's number is above the panel's NAC count; the pairing steps are then
  // skipped, but the output type rules still run.
  TPropKorrNACZone* partner = m <= panel_.NumNACZones() ? nacZone(panel_, m) : nullptr;
  if (PropName == kNACClass) {
    if (partner) {
      // Any class other than ppB ties the pair, so ppParallel also copies the edited NAC to its
      // partner at this point.
      if (nac->NAC_Class() == TKorrClassType::ppB) {
        partner->EnableAll();
        nac->EnableAll();
        partner->SetPropValue(kNACClass, QStringLiteral("ppB"));
      } else {
        MarkEvenZone(*nacZone(panel_, EvenZone(n)));
        CopyZone(kCopyKorrNACZone, *nac, *partner);
      }
    }
    if (n == 2 || n == 4)
      for (int zone = 1; zone <= panel_.NumIDCZones(); ++zone)
        panel_.GetPropIDCZone(zone)->Enable(NACMapping(n));
  } else if (partner && n % 2 && nac->NAC_Class() == TKorrClassType::ppA) {
    // Since n is odd here, the partner is the even zone to mark. Later edits are copied under ppA
    // only, not under ppParallel.
    CopyZone(kCopyKorrNACZone, *nac, *partner);
    MarkEvenZone(*partner);
  }
  if (PropName != kOutputType) return;
  EnableCodersForNAC(n);
  const TKorrOutputType output = nac->Output_Type();
  // A coder or city tie output cannot be silenced, so the value is set to No before the option is
  // locked. Another output type unlocks it only on an unpaired NAC; a paired one keeps the state
  // it has.
  if (output == TKorrOutputType::ppCoder || output == TKorrOutputType::ppCity_Tie) {
    nac->SetPropValue(kSilenceable, QStringLiteral("No"));
    nac->Disable(kSilenceable);
  } else if (!paired(nac->NAC_Class())) {
    nac->Enable(kSilenceable);
  }
  refresh();
}

void TKorrInterlocks::EnableCodersForNAC(int k) {
  if (k < 1 || k > 4 || k > panel_.NumNACZones()) return;
  if (nacZone(panel_, k)->Output_Type() != TKorrOutputType::ppCoder) return;
  // Coder1 opens only on IDC zones already mapped to this NAC. With NAC 2 as coder, a zone whose
  // mapping 2 is No is left as it is.
  for (int zone = 1; zone <= panel_.NumIDCZones(); ++zone) {
    TPropKorrIDCZone* idc = panel_.GetPropIDCZone(zone);
    if (idc->GetPropValue(NACMapping(k)) == QLatin1String("Yes"))
      idc->Enable(QStringLiteral("Coder1"));
  }
}

// ---- The panel object ----

void TKorrInterlocks::OnPanelUpdate(const QString& PropName) {
  // The branches read the new value from the panel object, so it must be stored there before this
  // is called.
  if (PropName == QLatin1String("Panel_Operating_Mode")) {
    ApplyOperatingMode();
  } else if (PropName == QLatin1String("RRM_Mode")) {
    ApplyRRMMode();
  } else if (PropName == QLatin1String("Marketplace") &&
             panel_.PropPanel()->Marketplace() == TCountry::Canada) {
    // Zones latch in Canada.
    for (int zone = 1; zone <= panel_.NumIDCZones(); ++zone)
      panel_.GetPropIDCZone(zone)->SetPropValue(kNonLatching, QStringLiteral("No"));
  }
}

void TKorrInterlocks::ApplyOperatingMode() {
  const TPanelOperatingMode mode = panel_.PropPanel()->Panel_Operating_Mode();
  for (int n = 1; n <= panel_.NumIDCZones(); ++n) {
    TPropKorrIDCZone* zone = panel_.GetPropIDCZone(n);
    const TKorrZoneType type = zone->Zone_Type();
    // False means leave the zone alone, not make it non-latching. In FACP mode a ppSupervisory
    // zone is set to No while a ppMonitor zone keeps its value; in FACom mode every zone gets Yes,
    // and false keeps the write after the switch from undoing that.
    bool latching = false;
    switch (mode) {
      case TPanelOperatingMode::FACP:
        latching = type == TKorrZoneType::ppAlarm_unverified ||
                   type == TKorrZoneType::ppAlarm_verified ||
                   type == TKorrZoneType::ppWaterFlow_Retard_with_Supervisory ||
                   type == TKorrZoneType::ppWaterFlow_with_Supervisory ||
                   type == TKorrZoneType::ppSupervisory;
        break;
      case TPanelOperatingMode::FACom:
        zone->SetPropValue(kNonLatching, QStringLiteral("Yes"));
        break;
      case TPanelOperatingMode::Sprinkler_Supervisory:
        latching = type == TKorrZoneType::ppSupervisory;
        break;
    }
    if (latching) zone->SetPropValue(kNonLatching, QStringLiteral("No"));
  }
}

void TKorrInterlocks::ApplyRRMMode() {
  // The mode only opens or closes the relay option; no value is written to it here.
  const bool matrix = panel_.PropPanel()->RRM_Mode() == TRRMCommonMode::Matrix;
  for (int n = 1; n <= panel_.NumIDCZones(); ++n) {
    TPropKorrIDCZone* zone = panel_.GetPropIDCZone(n);
    if (matrix)
      zone->Enable(QStringLiteral("Matrix_RRM_Relay"));
    else
      zone->Disable(QStringLiteral("Matrix_RRM_Relay"));
  }
}
