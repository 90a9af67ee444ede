// The option interlocks of the conventional zones, on panels opened from their models' new-panel
// documents with the handlers a shown panel gets.
#include <gtest/gtest.h>

#include "model/panels/conventional/convfixture.h"
#include "model/panels/conventional/interlocks/brellinterlocks.h"
#include "model/panels/conventional/interlocks/korrinterlocks.h"
#include "model/panels/conventional/interlocks/remotemodules.h"
#include "model/properties/conv/propkorr.h"

namespace {

// The rows of an object that are read-only.
QStringList disabledRows(TPropBase& object) {
  // The rows come out in PropNames order, so the result can be compared directly with a list taken
  // from PropNames.
  QStringList rows;
  for (const QString& name : object.PropNames())
    if (object.IsDisable(name)) rows << name;
  return rows;
}

// Each entry is "name=value", so two objects compare equal only when they agree on every listed
// property, and a failure shows which one differs.
QStringList valuesOf(TPropBase& object, const QStringList& names) {
  QStringList values;
  for (const QString& name : names) values << name + "=" + object.GetPropValue(name);
  return values;
}

// A Brell panel of the model with the interlocks a shown panel gets; `refreshes` counts the
// inspector refreshes asked for.
struct BrellPanel {
  // The initializer writes the document into `folder`, and the refresh callback holds `this`, so a
  // BrellPanel must stay where it was built.
  explicit BrellPanel(TPanelType type) : panel(OpenConvModel<TConvPanel>(folder, type)) {
    TBrellInterlocks::Install(*panel, [this] { ++refreshes; });
  }
  TPropIDCZone* idc(int n) { return panel->GetPropIDCZone(n); }
  TPropBase* nac(int n) { return panel->GetPropNACZone(n); }
  // The order of these members matters: `folder` has to exist before `panel` is opened from it,
  // and the panel is destroyed before its folder.
  ProjectFolder folder;
  std::unique_ptr<TConvPanel> panel;
  int refreshes = 0;
};

// The Korr counterpart of BrellPanel, with the same member order for the same reason. Install
// alone does not cover edits of the panel object here, so the constructor adds that handler
// itself.
struct KorrPanel {
  explicit KorrPanel(TPanelType type) : panel(OpenConvModel<TKorrPanel>(folder, type)) {
    TKorrInterlocks::Install(*panel, [this] { ++refreshes; });
    // The window's handler of the panel object hands its edits on.
    TKorrPanel* target = panel.get();
    // Builds the interlocks anew for each edit, from the panel alone. The capture is the raw panel
    // pointer, since the handler sits on an object that belongs to that panel.
    panel->PropPanel()->OnUpdate = [target](TPropBase*, const QString& name) {
      TKorrInterlocks(*target).OnPanelUpdate(name);
      return true;
    };
  }
  TPropKorrIDCZone* idc(int n) { return panel->GetPropIDCZone(n); }
  TPropKorrNACZone* nac(int n) { return static_cast<TPropKorrNACZone*>(panel->GetPropNACZone(n)); }
  ProjectFolder folder;
  std::unique_ptr<TKorrPanel> panel;
  int refreshes = 0;
};

// Only two NAC mappings are listed because the Brell502 these are compared on has two NAC zones
// and hides NAC_Zone_3 and NAC_Zone_4. IDC_Class is checked separately.
const QStringList kBrellCopied = {"Zone_Type", "Act_Reporting", "Trbl_Reporting", "NAC_Zone_1",
                                  "NAC_Zone_2"};

TEST(BrellInterlocks, AClassAPairMakesItsEvenZoneAReadOnlyCopyUntilClassB) {
  BrellPanel brell(TPanelType::Brell502);
  TPropIDCZone* first = brell.idc(1);
  TPropIDCZone* second = brell.idc(2);
  first->SetPropValue("Zone_Type", "WaterFlow_Retard");
  first->SetPropValue("Act_Reporting", "Account_2");
  first->SetPropValue("Trbl_Reporting", "None");
  first->SetPropValue("NAC_Zone_1", "No");
  first->SetPropValue("NAC_Zone_2", "Yes");
  // The zones must differ before the class changes; otherwise the equality below would hold
  // without any copying.
  ASSERT_NE(valuesOf(*second, kBrellCopied), valuesOf(*first, kBrellCopied));

  // This one edit copies the values set earlier and locks the even zone, while the odd zone stays
  // fully editable as the place to edit the pair.
  first->SetPropValue("IDC_Class", "A");
  EXPECT_EQ(valuesOf(*second, kBrellCopied), valuesOf(*first, kBrellCopied));
  EXPECT_EQ(second->IDC_Class(), TClassType::A);
  // Description is the one row of the copy that stays editable, so each zone of a pair can keep
  // its own text.
  QStringList allButDescription = second->PropNames();
  allButDescription.removeAll("Description");
  EXPECT_EQ(disabledRows(*second), allButDescription);
  EXPECT_TRUE(disabledRows(*first).isEmpty()) << disabledRows(*first).join(",").toStdString();
  // Later edits of the odd zone reach its copy.
  first->SetPropValue("Trbl_Reporting", "Account_1");
  EXPECT_EQ(second->GetPropValue("Trbl_Reporting"), "Account_1");

  // Going back to class B on the odd zone passes the class on and unlocks every row of the even
  // zone.
  first->SetPropValue("IDC_Class", "B");
  EXPECT_EQ(second->IDC_Class(), TClassType::B);
  EXPECT_TRUE(disabledRows(*first).isEmpty());
  EXPECT_TRUE(disabledRows(*second).isEmpty()) << disabledRows(*second).join(",").toStdString();
  // Another pair is left alone.
  EXPECT_TRUE(disabledRows(*brell.idc(4)).isEmpty());
}

// The copy runs from whichever zone was set to class A, here from 4 to 3, but the lock does not
// follow that direction: the even zone becomes read-only even though it was the source.
TEST(BrellInterlocks, TheEvenZoneSetToClassACopiesItselfToItsPartner) {
  BrellPanel brell(TPanelType::Brell1004);
  brell.idc(4)->SetPropValue("Zone_Type", "Supervisory_Latching");
  brell.idc(4)->SetPropValue("NAC_Zone_4", "Yes");
  brell.idc(4)->SetPropValue("IDC_Class", "A");
  EXPECT_EQ(brell.idc(3)->Zone_Type(), TZoneType::Supervisory_Latching);
  EXPECT_EQ(brell.idc(3)->NAC_Zone_4(), TNoYes::Yes);
  EXPECT_EQ(brell.idc(3)->IDC_Class(), TClassType::A);
  EXPECT_FALSE(brell.idc(4)->IsDisable("Description"));
  EXPECT_TRUE(brell.idc(4)->IsDisable("Zone_Type"));
  EXPECT_TRUE(disabledRows(*brell.idc(3)).isEmpty());
}

// The last zone is 5 on a Brell502, which has no partner, and 10 on a Brell1004, which does pair
// with 9. In both cases setting it to class A must leave the zone before it alone.
TEST(BrellInterlocks, TheLastZoneStartsNoPairing) {
  for (TPanelType type : {TPanelType::Brell502, TPanelType::Brell1004}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    BrellPanel brell(type);
    const int last = brell.panel->NumIDCZones();
    TPropIDCZone* zone = brell.idc(last);
    zone->setIDC_Class(TClassType::A);
    // The interlock is called directly, so the check does not depend on the zone having a handler;
    // SetOnUpdateIDC, for one, gives none to zone 5 of a Brell502.
    TBrellInterlocks(*brell.panel).OnBrellIDCUpdate(zone, "IDC_Class");
    // The neighbour checked is zone 4 or zone 9; it keeps class B and no row of it gets locked.
    EXPECT_EQ(brell.idc(last - 1)->IDC_Class(), TClassType::B);
    EXPECT_TRUE(disabledRows(*brell.idc(last - 1)).isEmpty());
  }
}

TEST(BrellInterlocks, AMonitorZoneMapsNoNACAtOnce) {
  const struct {
    TPanelType type;
    int zone;
    // Equals the number of NAC zones of the model: 2 on a Brell502, 4 on a Brell1004.
    int mappings;
  } cases[] = {{TPanelType::Brell502, 3, 2}, {TPanelType::Brell1004, 8, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    BrellPanel brell(c.type);
    TPropIDCZone* zone = brell.idc(c.zone);
    // All mappings start as Yes, so a No found later can only come from the change to a monitor
    // type.
    for (int n = 1; n <= c.mappings; ++n) zone->SetPropValue(QStringLiteral("NAC_Zone_%1").arg(n), "Yes");
    // Read after the setup edits, because those may ask for refreshes too; only the growth caused
    // by the type change counts.
    const int before = brell.refreshes;
    zone->SetPropValue("Zone_Type", "Monitor_nonLatching");
    for (int n = 1; n <= c.mappings; ++n) {
      const QString mapping = QStringLiteral("NAC_Zone_%1").arg(n);
      EXPECT_EQ(zone->GetPropValue(mapping), "No") << n;
      EXPECT_TRUE(zone->IsDisable(mapping)) << n;
    }
    EXPECT_GT(brell.refreshes, before);
    // Back to another type the mappings stay read-only until the zone is selected again.
    zone->SetPropValue("Zone_Type", "Alarm_verified");
    EXPECT_TRUE(zone->IsDisable("NAC_Zone_1"));
    // Applying the rules by zone number works the read-only state out again from the present type,
    // which is no longer a monitor type, so the mappings open up.
    TBrellInterlocks(*brell.panel).ApplyIDCRules(c.zone, "Zone Type");
    EXPECT_FALSE(zone->IsDisable("NAC_Zone_1"));
  }
}

// A class A NAC pair has two effects: NAC 2 becomes a locked copy of NAC 1, and every IDC zone
// loses the choice of NAC 2, since it no longer acts on its own. Class B undoes both.
TEST(BrellInterlocks, AClassANACPairTakesTheEvenNACFromEveryZone) {
  BrellPanel brell(TPanelType::Brell502);
  TPropBase* first = brell.nac(1);
  TPropBase* second = brell.nac(2);
  first->SetPropValue("Output_Type", "Temporal");
  first->SetPropValue("Silenceable", "No");
  first->SetPropValue("Trbl_Reporting", "Account_2");
  first->SetPropValue("NAC_Class", "A");
  const QStringList copied = {"Output_Type", "Silenceable", "Trbl_Reporting", "NAC_Class"};
  EXPECT_EQ(valuesOf(*second, copied), valuesOf(*first, copied));
  EXPECT_FALSE(second->IsDisable("Description"));
  EXPECT_TRUE(second->IsDisable("Output_Type"));
  // All five IDC zones of the model are checked; the mapping to NAC 1, the odd one of the pair,
  // has to stay open.
  for (int zone = 1; zone <= 5; ++zone) {
    EXPECT_TRUE(brell.idc(zone)->IsDisable("NAC_Zone_2")) << zone;
    EXPECT_FALSE(brell.idc(zone)->IsDisable("NAC_Zone_1")) << zone;
  }
  first->SetPropValue("NAC_Class", "B");
  EXPECT_EQ(second->GetPropValue("NAC_Class"), "B");
  EXPECT_FALSE(second->IsDisable("Output_Type"));
  for (int zone = 1; zone <= 5; ++zone) EXPECT_FALSE(brell.idc(zone)->IsDisable("NAC_Zone_2")) << zone;
}

// On this model the classes of both zone kinds are read-only, so no edit in the inspector can form
// a class A pair, and Install leaves the zones without handlers.
TEST(BrellInterlocks, ABrell302GetsNoHandlers) {
  BrellPanel brell(TPanelType::Brell302);
  EXPECT_FALSE(brell.idc(1)->OnUpdate);
  EXPECT_FALSE(brell.nac(1)->OnUpdate);
}

// ---- Korr ----

TEST(KorrInterlocks, ACoderNACCannotBeSilencedAndEnablesTheCodersOfItsZones) {
  KorrPanel korr(TPanelType::Korr1004);
  // New zones map every NAC: only zones 2 and 7 map NAC 3 here.
  for (int zone = 1; zone <= 10; ++zone) {
    // Every Coder1 starts disabled, so one found enabled later was enabled by the interlock.
    korr.idc(zone)->Disable("Coder1");
    for (int nac = 1; nac <= 4; ++nac)
      korr.idc(zone)->SetPropValue(QStringLiteral("NAC_Zone_%1").arg(nac), "No");
  }
  korr.idc(2)->SetPropValue("NAC_Zone_3", "Yes");
  korr.idc(7)->SetPropValue("NAC_Zone_3", "Yes");
  // Zone 4 maps NAC 1 only: it must stay untouched by the coder on NAC 3, and it is the zone that
  // would show a wrong effect of the city tie on NAC 1.
  korr.idc(4)->SetPropValue("NAC_Zone_1", "Yes");
  korr.nac(3)->SetPropValue("Silenceable", "Yes");
  const int before = korr.refreshes;
  // This one edit forces Silenceable from Yes to No, locks that row, and enables Coder1 on zones 2
  // and 7, the ones that map NAC 3.
  korr.nac(3)->SetPropValue("Output_Type", "ppCoder");
  EXPECT_EQ(korr.nac(3)->Silenceable(), TNoYes::No);
  EXPECT_TRUE(korr.nac(3)->IsDisable("Silenceable"));
  EXPECT_GT(korr.refreshes, before);
  for (int zone = 1; zone <= 10; ++zone)
    EXPECT_EQ(korr.idc(zone)->IsDisable("Coder1"), zone != 2 && zone != 7) << zone;
  // Another output makes it silenceable again; the coders stay as they are.
  korr.nac(3)->SetPropValue("Output_Type", "ppTemporal");
  EXPECT_FALSE(korr.nac(3)->IsDisable("Silenceable"));
  EXPECT_FALSE(korr.idc(2)->IsDisable("Coder1"));
  // A city tie cannot be silenced either, and enables no coder.
  korr.nac(1)->SetPropValue("Output_Type", "ppCity_Tie");
  EXPECT_TRUE(korr.nac(1)->IsDisable("Silenceable"));
  EXPECT_TRUE(korr.idc(4)->IsDisable("Coder1"));
}

TEST(KorrInterlocks, OperatingModeAndMarketPlaceDecideLatching) {
  KorrPanel korr(TPanelType::Korr502);
  // Zones 2 and 3 get the types the operating modes treat differently; zones 1, 4 and 5 keep the
  // type of a new panel.
  korr.idc(2)->SetPropValue("Zone_Type", "ppMonitor");
  korr.idc(3)->SetPropValue("Zone_Type", "ppSupervisory");
  // Gives one letter per zone, zone 1 first, from the start of its Non_Latching value: "NYNNN"
  // means that only zone 2 is non-latching.
  const auto latching = [&korr] {
    QString flags;
    for (int zone = 1; zone <= 5; ++zone) flags += korr.idc(zone)->GetPropValue("Non_Latching")[0];
    return flags;
  };
  korr.panel->PropPanel()->SetPropValue("Panel_Operating_Mode", "FACom");
  EXPECT_EQ(latching(), "YYYYY");
  korr.panel->PropPanel()->SetPropValue("Marketplace", "Canada");
  EXPECT_EQ(latching(), "NNNNN");

  // FACom sets all five flags to Yes, so each mode that follows starts from "YYYYY".
  // Sprinkler_Supervisory then ends with No on the supervisory zone 3 alone.
  korr.panel->PropPanel()->SetPropValue("Panel_Operating_Mode", "FACom");
  korr.panel->PropPanel()->SetPropValue("Panel_Operating_Mode", "Sprinkler_Supervisory");
  EXPECT_EQ(latching(), "YYNYY");
  korr.panel->PropPanel()->SetPropValue("Panel_Operating_Mode", "FACom");
  // From the same start, FACP ends with Yes on the monitor zone 2 alone.
  korr.panel->PropPanel()->SetPropValue("Panel_Operating_Mode", "FACP");
  EXPECT_EQ(latching(), "NYNNN");
  // Another market place changes nothing.
  korr.panel->PropPanel()->SetPropValue("Panel_Operating_Mode", "FACom");
  korr.panel->PropPanel()->SetPropValue("Marketplace", "US");
  EXPECT_EQ(latching(), "YYYYY");
}

// Matrix leaves the relay choice of all three zones editable; Common_Alarm locks it on all of
// them. The panel object's handler set in KorrPanel brings the mode to the zones.
TEST(KorrInterlocks, TheRRMModeDecidesWhetherZonesChooseAMatrixRelay) {
  KorrPanel korr(TPanelType::Korr302);
  korr.panel->PropPanel()->SetPropValue("RRM_Mode", "Matrix");
  for (int zone = 1; zone <= 3; ++zone) EXPECT_FALSE(korr.idc(zone)->IsDisable("Matrix_RRM_Relay"));
  korr.panel->PropPanel()->SetPropValue("RRM_Mode", "Common_Alarm");
  for (int zone = 1; zone <= 3; ++zone) EXPECT_TRUE(korr.idc(zone)->IsDisable("Matrix_RRM_Relay"));
}

TEST(KorrInterlocks, ACrossZoneMakesItsPartnerACopyThatFollowsIt) {
  for (TPanelType type : {TPanelType::Korr302, TPanelType::Korr502, TPanelType::Korr1004}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    KorrPanel korr(type);
    TPropKorrIDCZone* first = korr.idc(1);
    TPropKorrIDCZone* second = korr.idc(2);
    // These two edits come before the pairing, so finding them on zone 2 shows that the type
    // change copies the values already there and not just later edits.
    first->SetPropValue("Act_Reporting", "Account_2");
    first->SetPropValue("Coder2", "7");
    first->SetPropValue("Zone_Type", "ppCross_Zone_Alarm");
    EXPECT_EQ(second->Zone_Type(), TKorrZoneType::ppCross_Zone_Alarm);
    EXPECT_EQ(second->GetPropValue("Act_Reporting"), "Account_2");
    EXPECT_EQ(second->GetPropValue("Coder2"), "7");
    EXPECT_TRUE(second->IsDisable("Zone_Type"));
    EXPECT_FALSE(second->IsDisable("Description"));
    // Any later edit of zone 1 reaches zone 2.
    first->SetPropValue("Trbl_Reporting", "None");
    first->SetPropValue("Service_Detector_Enable", "Yes");
    EXPECT_EQ(second->GetPropValue("Trbl_Reporting"), "None");
    EXPECT_EQ(second->GetPropValue("Service_Detector_Enable"), "Yes");
    // Another type for zone 1: zone 2 takes it and both are editable.
    first->SetPropValue("Zone_Type", "ppSupervisory");
    EXPECT_EQ(second->Zone_Type(), TKorrZoneType::ppSupervisory);
    EXPECT_FALSE(second->IsDisable("Zone_Type"));
    EXPECT_FALSE(first->IsDisable("Zone_Type"));
    first->SetPropValue("Trbl_Reporting", "Account_1");
    EXPECT_EQ(second->GetPropValue("Trbl_Reporting"), "None");
  }
}

TEST(KorrInterlocks, AClassAPairCopiesTheWholeZone) {
  KorrPanel korr(TPanelType::Korr1004);
  TPropKorrIDCZone* odd = korr.idc(5);
  TPropKorrIDCZone* even = korr.idc(6);
  // New zones map every NAC, so No here differs from what zone 6 starts with.
  odd->SetPropValue("NAC_Zone_4", "No");
  odd->SetPropValue("Coder1", "9");
  odd->SetPropValue("Non_Latching", "Yes");
  // The class is set last, so this single edit has to carry over everything set on zone 5 before
  // it, coder and latching included.
  odd->SetPropValue("IDC_Class", "A");
  const QStringList copied = {"Zone_Type", "IDC_Class", "NAC_Zone_4", "Coder1", "Non_Latching"};
  EXPECT_EQ(valuesOf(*even, copied), valuesOf(*odd, copied));
  EXPECT_TRUE(even->IsDisable("Coder1"));
  EXPECT_FALSE(even->IsDisable("Description"));
  // Class B reaches the even zone as well and makes its rows editable again.
  odd->SetPropValue("IDC_Class", "B");
  EXPECT_EQ(even->IDC_Class(), TClassType::B);
  EXPECT_FALSE(even->IsDisable("Coder1"));
}

TEST(KorrInterlocks, AMonitorZoneAndTakenNACsLimitTheMappings) {
  KorrPanel korr(TPanelType::Korr1004);
  // A parallel class pairs NAC 3 with NAC 4 and locks the even one, as class A does on a Brell
  // panel.
  korr.nac(3)->SetPropValue("NAC_Class", "ppParallel");
  // NAC 4 is the even NAC of a parallel pair now.
  EXPECT_TRUE(korr.nac(4)->IsDisable("Output_Type"));
  TKorrInterlocks rules(*korr.panel);
  // Zone 1 takes up the state of the NACs when its rules are applied: the mapping to the taken NAC
  // 4 is locked, the one to NAC 2 is not.
  rules.ApplyIDCRules(1);
  EXPECT_TRUE(korr.idc(1)->IsDisable("NAC_Zone_4"));
  EXPECT_FALSE(korr.idc(1)->IsDisable("NAC_Zone_2"));
  korr.idc(1)->SetPropValue("NAC_Zone_1", "Yes");
  // The type is set through its own setter and the rules are applied by hand, so this checks the
  // rules themselves. The mapping set to Yes just before has to be cleared and locked.
  korr.idc(1)->setZone_Type(TKorrZoneType::ppMonitor);
  rules.ApplyIDCRules(1);
  EXPECT_EQ(korr.idc(1)->GetPropValue("NAC_Zone_1"), "No");
  EXPECT_TRUE(korr.idc(1)->IsDisable("NAC_Zone_1"));
}

// ---- Remote modules ----

TEST(RemoteModules, AnIndicatorShowsWhileItsModuleIsPresent) {
  ProjectFolder folder;
  const auto panel = OpenConvModel<TConvPanel>(folder, TPanelType::Brell1004);
  TPropRemoteModule* modules = panel->PropRemoteModule();
  // Every module is first made absent, so that whatever the new-panel document holds cannot add an
  // indicator to the list.
  for (const QString& name : modules->PropNames()) modules->SetPropValue(name, "Not_Present");
  modules->SetPropValue("RZI2_B", "Present");
  QStringList shown;
  // Joins name, group and caption, so one comparison checks all three and also that no other
  // indicator shows. RZI2_B belongs to group 2 and the upper zones, 6 to 10.
  for (const TRemoteModuleIndicator& indicator : RemoteModuleIndicators(TPanelType::Brell1004))
    if (RemoteModuleShown(*modules, indicator))
      shown << indicator.name + " " + QString::number(indicator.group) + " " + indicator.caption;
  EXPECT_EQ(shown, QStringList{"pnlBrell1004Group2RZI6_10 2 RZI 6-10"});
}

TEST(RemoteModules, EachPageHasItsIndicators) {
  const struct {
    TPanelType model;
    // Indicators in each of the two groups, so the whole list holds twice this number: 12 for a
    // Brell1004, 14 for a Korr1004.
    int perGroup;
    const char* someName;
    // The module names read differently by family. In the Brell1004 row RZI1_B is group 1, zones 6
    // to 10; in the Korr1004 row the same place is RZI2_A, with the letter giving the group.
    const char* itsModule;
  } cases[] = {
      {TPanelType::Brell302, 4, "pnlBrell302Group1RSI", "RSI_A"},
      {TPanelType::Brell502, 4, "pnlBrell502Group2RRM1_5", "RRM2_A"},
      {TPanelType::Brell1004, 6, "pnlBrell1004Group1RZI6_10", "RZI1_B"},
      {TPanelType::Korr302, 5, "pnlKorr302Group2RRMCommon", "RRM4_B"},
      {TPanelType::Korr502, 5, "pnlKorr502Group1RRMMatrix", "RRM3_A"},
      {TPanelType::Korr1004, 7, "pnlKorr1004Group1RZI6_10", "RZI2_A"},
      {TPanelType::Tarn3, 0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.model).toStdString());
    const auto indicators = RemoteModuleIndicators(c.model);
    EXPECT_EQ(indicators.size(), size_t(2 * c.perGroup));
    // A type with no indicators has no name to look for; going on would compare against a null
    // pointer.
    if (!c.someName) continue;
    const auto at = std::find_if(indicators.begin(), indicators.end(),
                                 [&c](const auto& row) { return row.name == c.someName; });
    // Has to stop the test on a miss, as the next line dereferences the iterator.
    ASSERT_NE(at, indicators.end());
    EXPECT_EQ(at->module, c.itsModule);
  }
}

}  // namespace
