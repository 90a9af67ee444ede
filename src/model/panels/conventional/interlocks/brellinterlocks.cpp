/*
 * Turns one edit of an IDC or NAC zone into the follow-up writes on its partner and on the NAC
 * mappings. The installed handlers build a short-lived rule object for each edit, take the zone
 * number from the sender and pass it to the pair update, which copies to the partner or releases
 * it. Order matters: NAC classes are settled before the IDC rules read them, and a release enables
 * everything before the rules disable some of it.
 */
#include "model/panels/conventional/interlocks/brellinterlocks.h"

#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/interlocks/zonepairs.h"

using namespace zonepairs;

namespace {

const QString kA = QStringLiteral("A");
const QString kIDCClass = QStringLiteral("IDC_Class");
const QString kNACClass = QStringLiteral("NAC_Class");
const QString kZoneType = QStringLiteral("Zone_Type");

// Gives 0 for null or any other kind of object. Zones count from 1, so the handlers treat a number
// below 1 as nothing to do.
int zoneNumberOf(TPropBase* sender) {
  if (auto* idc = dynamic_cast<TPropIDCZone*>(sender)) return idc->ZoneNum;
  if (auto* nac = dynamic_cast<TPropNACZone*>(sender)) return nac->ZoneNum;
  return 0;
}

}  // namespace

TBrellInterlocks::TBrellInterlocks(TConvPanel& panel, Refresh refresh)
    : panel_(panel), refresh_(std::move(refresh)) {}

void TBrellInterlocks::Install(TConvPanel& panel, Refresh refresh) {
  const int zones = panel.NumIDCZones();
  if (zones != 5 && zones != 10) return;
  TConvPanel* target = &panel;
  panel.SetOnUpdateIDC([target, refresh](TPropBase* sender, const QString& name) {
    return TBrellInterlocks(*target, refresh).OnBrellIDCUpdate(sender, name);
  });
  panel.SetOnUpdateNAC([target, refresh](TPropBase* sender, const QString& name) {
    return TBrellInterlocks(*target, refresh).OnBrellNACUpdate(sender, name);
  });
}

void TBrellInterlocks::refresh() {
  // The callback defaults to empty, and calling an empty std::function would throw.
  if (refresh_) refresh_();
}

bool TBrellInterlocks::isNACClassA(int n) {
  // A number above the panel's NAC count is not class A; testing the count first keeps
  // GetPropNACZone from being asked for it.
  return n <= panel_.NumNACZones() && panel_.GetPropNACZone(n)->GetPropValue(kNACClass) == kA;
}

bool TBrellInterlocks::isIDCClassA(int n) {
  return panel_.GetPropIDCZone(n)->GetPropValue(kIDCClass) == kA;
}

void TBrellInterlocks::enableMappingByNAC(int zone, int nac) {
  TPropBase* idc = panel_.GetPropIDCZone(zone);
  if (isNACClassA(nac))
    idc->Disable(NACMapping(nac));
  else
    idc->Enable(NACMapping(nac));
}

// ---- Display rules ----

void TBrellInterlocks::ApplyBrell502IDCRules(int ZoneNum, const QString& PropName) {
  applyIDCRules(ZoneNum, PropName, 2);
}

void TBrellInterlocks::ApplyBrell1004IDCRules(int ZoneNum, const QString& PropName) {
  applyIDCRules(ZoneNum, PropName, 4);
}

void TBrellInterlocks::ApplyIDCRules(int ZoneNum, const QString& PropName) {
  if (panel_.NumIDCZones() == 5)
    ApplyBrell502IDCRules(ZoneNum, PropName);
  else if (panel_.NumIDCZones() == 10)
    ApplyBrell1004IDCRules(ZoneNum, PropName);
}

void TBrellInterlocks::applyIDCRules(int ZoneNum, const QString& PropName, int mappings) {
  TPropIDCZone* zone = panel_.GetPropIDCZone(ZoneNum);
  if (PropName == kZoneType) {
    // A monitor zone drives no NAC. Another type changes nothing until the zone is selected
    // again.
    if (zone->Zone_Type() != TZoneType::Monitor_nonLatching) return;
    for (int nac = 1; nac <= mappings; ++nac) {
      zone->SetPropValue(NACMapping(nac), QStringLiteral("No"));
      zone->Disable(NACMapping(nac));
    }
    refresh();
    return;
  }
  // An odd NAC is always free to map; an even one only while its pair is not class A.
  for (int nac = 1; nac <= mappings; ++nac) {
    // With four mappings and NAC 2 in class A but NAC 4 not, mappings 1, 3 and 4 end up enabled
    // and 2 disabled. The even-zone loop below has to come later, or this one would undo it.
    if (nac % 2)
      zone->Enable(NACMapping(nac));
    else
      enableMappingByNAC(ZoneNum, nac);
  }
  // The even zone of a class-A pair mirrors its partner.
  if (ZoneNum % 2 == 0 && isIDCClassA(ZoneNum))
    for (int nac = 1; nac <= mappings; ++nac) zone->Disable(NACMapping(nac));
}

// ---- IDC pairs ----

bool TBrellInterlocks::OnBrellIDCUpdate(TPropBase* Sender, const QString& PropName) {
  const int zones = panel_.NumIDCZones();
  const int n = zoneNumberOf(Sender);
  if ((zones == 5 || zones == 10) && n >= 1) idcPairUpdate(n, PropName);
  return true;
}

void TBrellInterlocks::idcPairUpdate(int n, const QString& PropName) {
  const int zones = panel_.NumIDCZones();
  // With five zones, Partner(5) would be 6, which does not exist.
  if (n >= zones) return;
  const bool tenZones = zones == 10;
  const ZoneCopy& copy = tenZones ? kCopyBrell1004IDCZone : kCopyBrell502IDCZone;
  const int m = Partner(n);
  TPropIDCZone* zone = panel_.GetPropIDCZone(n);
  TPropIDCZone* partner = panel_.GetPropIDCZone(m);
  // The guard lasts until the function returns, so it also covers the partner writes made inside
  // ApplyIDCRules.
  const DetachedUpdate detached(partner);
  if (PropName == kIDCClass) {
    // The copy starts from the edited zone, whichever side it is: n = 3 copies zone 3 to 4, n = 4
    // copies zone 4 to 3. The mark and the rules go to zone 4 both times.
    if (zone->IDC_Class() == TClassType::A) {
      MarkEvenZone(*panel_.GetPropIDCZone(EvenZone(n)));
      CopyZone(copy, *zone, *partner);
      ApplyIDCRules(EvenZone(n), PropName);
    } else {
      // EnableAll comes first because it would undo a Disable made by the partner's mapping rules.
      // Writing class B to the partner makes both zones leave the pair together.
      partner->EnableAll();
      zone->EnableAll();
      partner->SetPropValue(kIDCClass, QStringLiteral("B"));
      if (tenZones) {
        enableMappingByNAC(n, 2);
        enableMappingByNAC(n, 4);
      }
      ApplyIDCRules(m, PropName);
    }
    return;
  }
  ApplyIDCRules(n, PropName);
  // Edits other than the class flow from odd to even only. The copy comes after the rules so that
  // it starts from the values they leave.
  if (n % 2 && zone->IDC_Class() == TClassType::A) CopyZone(copy, *zone, *partner);
}

// ---- NAC pairs ----

bool TBrellInterlocks::OnBrellNACUpdate(TPropBase* Sender, const QString& PropName) {
  const int n = zoneNumberOf(Sender);
  if (n < 1) return true;
  // This has to finish before the IDC rules run. When NAC 1 goes back to class B, it writes B to
  // NAC 2, and only then do the rules find NAC 2 free to map.
  nacPairUpdate(n, PropName);
  if (PropName == kNACClass)
    for (int zone = 1; zone <= panel_.NumIDCZones(); ++zone) ApplyIDCRules(zone, PropName);
  return true;
}

void TBrellInterlocks::nacPairUpdate(int n, const QString& PropName) {
  const int m = Partner(n);
  if (m > panel_.NumNACZones()) return;
  TPropBase* nac = panel_.GetPropNACZone(n);
  TPropBase* partner = panel_.GetPropNACZone(m);
  const DetachedUpdate detached(partner);
  if (PropName == kNACClass) {
    if (isNACClassA(n)) {
      MarkEvenZone(*panel_.GetPropNACZone(EvenZone(n)));
      CopyZone(kCopyBrellNACZone, *nac, *partner);
    } else {
      partner->EnableAll();
      nac->EnableAll();
      partner->SetPropValue(kNACClass, QStringLiteral("B"));
    }
    // The display rules that follow take the mapping away again where a NAC is class A.
    if (n == 2 || n == 4)
      for (int zone = 1; zone <= panel_.NumIDCZones(); ++zone)
        panel_.GetPropIDCZone(zone)->Enable(NACMapping(n));
    return;
  }
  // An edit of the even NAC is not copied back to the odd one.
  if (n % 2 && isNACClassA(n)) CopyZone(kCopyBrellNACZone, *nac, *partner);
}
