#pragma once

// The option interlocks of a Brell panel's zones while they are edited: a class-A IDC or NAC
// pair makes its even zone a read-only copy of the odd one, a monitor zone drives no NAC, and
// an IDC zone may map only NACs that are free (an even NAC of a class-A pair is not).
//
// The rules hold no state: each call works on the panel's zone objects. Install gives the
// zones of a Brell502 or Brell1004 handlers that run them on every edit; a Brell302 (its
// classes are fixed) gets none. The display rules also run when a zone is selected.

#include <QString>
#include <functional>

class TConvPanel;
class TPropBase;

class TBrellInterlocks {
 public:
  // Asks the window that shows the zones to show their values again.
  using Refresh = std::function<void()>;

  explicit TBrellInterlocks(TConvPanel& panel, Refresh refresh = {});

  // Installs the IDC and NAC handlers on a 5- or 10-zone panel; other panels get none.
  static void Install(TConvPanel& panel, Refresh refresh);

  // The IDC handler: pairs zone n with its partner after a change of PropName. The last zone
  // (5 of 5, 10 of 10) and other zone counts start nothing.
  bool OnBrellIDCUpdate(TPropBase* Sender, const QString& PropName);
  // The NAC handler: pairs NAC n with its partner; a new class re-runs every IDC zone's
  // display rules, since the NACs an IDC zone may map follow it.
  bool OnBrellNACUpdate(TPropBase* Sender, const QString& PropName);

  // The NAC-mapping display rules of IDC zone z after a change of PropName, with the model's
  // two (Brell502) or four (Brell1004) mappings: a zone set to Monitor_nonLatching maps no NAC
  // and cannot; any other name (the node selection passes one that is no property) enables
  // the mappings of the NACs that are free.
  void ApplyBrell502IDCRules(int ZoneNum, const QString& PropName);
  void ApplyBrell1004IDCRules(int ZoneNum, const QString& PropName);
  // The rules of the panel's own model (by its zone count); nothing for another count.
  void ApplyIDCRules(int ZoneNum, const QString& PropName);

 private:
  void applyIDCRules(int ZoneNum, const QString& PropName, int mappings);
  void idcPairUpdate(int n, const QString& PropName);
  void nacPairUpdate(int n, const QString& PropName);
  bool isNACClassA(int n);
  bool isIDCClassA(int n);
  // Sets a mapping of zone n enabled unless NAC `nac` of a class-A pair takes it.
  void enableMappingByNAC(int zone, int nac);
  void refresh();

  TConvPanel& panel_;
  Refresh refresh_;
};
