#pragma once

// The option interlocks of a Korr panel while it is edited. Zones and NACs pair as on a Brell
// panel (a class-A pair's even zone copies the odd one), and beyond that:
// - a cross-zone alarm zone takes its partner as a read-only copy that follows its later
//   edits, and leaving cross-zone gives the partner the new type, both editable again;
// - a monitor zone maps no NAC, and an IDC zone may map only NACs that are free (an even NAC
//   of a class-A or parallel pair is not);
// - a coder or city-tie NAC cannot be silenced, and a coder NAC enables the coder of every IDC
//   zone mapped to it;
// - the panel's operating mode and market place decide whether zones latch, and its RRM mode
//   whether zones choose a matrix relay.
//
// The rules hold no state: each call works on the panel's objects. Install gives the zones
// their handlers; the panel object's handler is the window's, which calls OnPanelUpdate.

#include <QString>
#include <functional>

class TKorrPanel;
class TPropBase;
class TPropKorrIDCZone;

class TKorrInterlocks {
 public:
  // Asks the window that shows the zones to show their values again.
  using Refresh = std::function<void()>;

  explicit TKorrInterlocks(TKorrPanel& panel, Refresh refresh = {});

  // Installs the IDC and NAC handlers on every zone of the panel.
  static void Install(TKorrPanel& panel, Refresh refresh);

  // The IDC handler, by the panel's zone count: 3 the Korr302's cross-zone pair (zones 1
  // and 2 only), 5 and 10 the class-A and cross-zone pairs (the last zone starts nothing).
  bool OnKorrIDCUpdate(TPropBase* Sender, const QString& PropName);
  // The NAC handler: every NAC's handler is detached while the pair is updated.
  bool OnKorrNACUpdate(TPropBase* Sender, const QString& PropName);
  // The panel object's settings that reach the zones: Panel_Operating_Mode, RRM_Mode and
  // Marketplace.
  void OnPanelUpdate(const QString& PropName);

  // The NAC-mapping display rules of IDC zone z: two mappings (Korr302, Korr502) or four
  // (Korr1004) by the panel's zone count.
  void ApplyIDCRules(int ZoneNum);
  // Enables Coder1 of every IDC zone mapped to NAC k when that NAC is a coder output; never
  // disables it.
  void EnableCodersForNAC(int k);
  void ApplyOperatingMode();
  void ApplyRRMMode();

 private:
  void korr302PairUpdate(int n, const QString& PropName);
  void pairUpdate(int n, const QString& PropName);
  void nacPairUpdate(int n, const QString& PropName);
  // Copies property P of an odd cross-zone zone to its partner.
  void followCrossZone(int n, const QString& PropName);
  void leaveCrossZone(TPropKorrIDCZone& zone, TPropKorrIDCZone& partner);
  bool nacTaken(int nac, bool parallelToo);
  void enableMappingByNAC(int zone, int nac, bool parallelToo);
  int mappings();
  void refresh();

  TKorrPanel& panel_;
  Refresh refresh_;
};
