#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/errortext.h"
#include "model/panels/conventional/convfixture.h"
#include "model/properties/conv/propkorr.h"

namespace {

// The zones of a model after Initialize, and what the editor may change of them.
struct ZoneRules {
  int idcZones;
  int nacZones;
  bool nacClassFixed;          // NAC_Class read-only on every NAC zone
  bool idcClassNeverEditable;  // permanently, on every IDC zone
  int lastZoneClassDisabled;   // 0: none; else only that zone's IDC_Class is disabled
  bool nac3And4Hidden;         // on every IDC zone
  int crossZoneHiddenOn;       // 0: every zone offers it (Korr only)
};

TEST(ConventionalModels, EachModelHasItsZonesAndRestrictions) {
  const struct {
    TPanelType type;
    ZoneRules rules;
  } cases[] = {
      {TPanelType::Brell302, {3, 2, true, true, 0, true, 0}},
      {TPanelType::Brell502, {5, 2, false, false, 5, true, 0}},
      {TPanelType::Brell1004, {10, 4, false, false, 0, false, 0}},
      {TPanelType::Korr302, {3, 2, true, true, 0, true, 3}},
      {TPanelType::Korr502, {5, 2, false, false, 5, true, 5}},
      {TPanelType::Korr1004, {10, 4, false, false, 0, false, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, c.type);
    const ZoneRules& r = c.rules;
    EXPECT_EQ(panel->NumIDCZones(), r.idcZones);
    EXPECT_EQ(panel->NumNACZones(), r.nacZones);
    EXPECT_EQ(panel->Panel_Type(), c.type);
    EXPECT_EQ(errorText([&] { panel->GetPropNACZone(r.nacZones + 1); }),
              QStringLiteral("List index out of bounds (%1)").arg(r.nacZones));

    for (int n = 1; n <= r.nacZones; ++n) {
      TPropBase* nac = panel->GetPropNACZone(n);
      EXPECT_EQ(nac->objectName(), QStringLiteral("NAC_Zone_%1").arg(n));
      EXPECT_EQ(nac->IsDisable("NAC_Class"), r.nacClassFixed) << n;
    }
    const bool korr = dynamic_cast<TKorrPanel*>(panel.get()) != nullptr;
    for (int n = 1; n <= r.idcZones; ++n) {
      SCOPED_TRACE(n);
      TPropBase* idc =
          korr ? static_cast<TPropBase*>(static_cast<TKorrPanel*>(panel.get())->GetPropIDCZone(n))
               : static_cast<TConvPanel*>(panel.get())->GetPropIDCZone(n);
      EXPECT_EQ(idc->objectName(), QStringLiteral("IDC_Zone_%1").arg(n));
      EXPECT_EQ(idc->IsPermanentDisable("IDC_Class"), r.idcClassNeverEditable);
      EXPECT_EQ(idc->IsDisable("IDC_Class"),
                r.idcClassNeverEditable || n == r.lastZoneClassDisabled);
      EXPECT_EQ(idc->IsHidden("NAC_Zone_3"), r.nac3And4Hidden);
      EXPECT_EQ(idc->IsHidden("NAC_Zone_4"), r.nac3And4Hidden);
      if (korr) {
        EXPECT_EQ(idc->IsEnumHidden("Zone_Type", "ppCross_Zone_Alarm"), n == r.crossZoneHiddenOn);
      }
    }
    // A permanent disable outlives enabling everything; an ordinary one does not.
    if (r.idcZones == 3) {
      TPropBase* zone1 = panel->findChild<TPropBase*>("IDC_Zone_1");
      zone1->EnableAll();
      EXPECT_TRUE(zone1->IsDisable("IDC_Class"));
    }
  }
}

// The zones read and write the zone elements in document order, whatever their Number says.
TEST(ConventionalModels, ZonesWorkOnTheDocumentsElementsByPosition) {
  ProjectFolder folder;
  const auto panel = OpenConvModel<TConvPanel>(
      folder, TPanelType::Brell1004, "Panel1", [](const QByteArray& text) {
        // Every zone numbered 1: a lookup by number would find the first element each time.
        return QString::fromLatin1(text)
            .replace(QRegularExpression(R"(Zone Number="\d+")"), R"(Zone Number="1")")
            .toLatin1();
      });
  panel->GetPropIDCZone(10)->setDescription("Stair 10");
  static_cast<TPropNACZone*>(panel->GetPropNACZone(4))->setDescription("Bells 4");
  const QByteArray saved = panel->XMLConvPanel().OwnerDocument().toBytes();
  EXPECT_EQ(StoredAt(saved, "/Panel/IDCZones/IDCZone[10]/@IDCName"), "Stair 10");
  EXPECT_EQ(StoredAt(saved, "/Panel/NACZones/NACZone[4]/@NACName"), "Bells 4");
  EXPECT_EQ(panel->GetPropIDCZone(1)->Description(),
            StoredAt(saved, "/Panel/IDCZones/IDCZone[1]/@IDCName"));
}

// Initialize names every event element after its event, whatever the file held: a Brell
// panel's own and Korr-kind events, a Korr panel's events.
TEST(ConventionalModels, InitializeRenamesEveryEventElement) {
  // Every element's name made another (the template's own names are partly old ones).
  const auto rename = [](QByteArray text) { return text.replace(" Name=\"", " Name=\"old "); };
  const struct {
    TPanelType type;
    const char* xpath;
    const char* name;
  } cases[] = {
      {TPanelType::Brell302, "/Panel/Events/KorrSystem/KorrSystemEvent[11]/@Name",
       "Alarm_ON_Or_Drill"},
      {TPanelType::Brell302, "/Panel/Events/System/SystemEvent[21]/@Name", "XFMR_2_Trouble"},
      {TPanelType::Brell302, "/Panel/Events/NAC/NACEvent[1]/@Name", "Trouble"},
      {TPanelType::Brell302, "/Panel/Events/KorrNAC/KorrNACEvent[2]/@Name", "Trouble"},
      {TPanelType::Korr1004, "/Panel/Events/System/SystemEvent[11]/@Name", "Alarm_ON_Or_Drill"},
      {TPanelType::Korr1004, "/Panel/Events/IDC/IDCEvent[6]/@Name", "WaterFlow"},
      {TPanelType::Korr1004, "/Panel/Events/NAC/NACEvent[2]/@Name", "Trouble"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xpath);
    ProjectFolder folder;
    const QByteArray before = NewPanelDocumentText(c.type, "Panel1").toLatin1();
    ASSERT_NE(StoredAt(rename(before), c.xpath), c.name);  // the fixture holds another name
    const auto panel = OpenConvModel(folder, c.type, "Panel1", rename);
    const QString file = folder.path("Panel1.XML");
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(StoredAt(folder.read("Panel1.XML"), c.xpath), c.name) << file.toStdString();
  }
}

TEST(ConventionalModels, EachFamilyCreatesItsEventObjects) {
  ProjectFolder folder;
  const auto brell = OpenConvModel<TConvPanel>(folder, TPanelType::Brell502, "B");
  EXPECT_EQ(brell->PropSystemEvents().size(), 21u);
  EXPECT_EQ(brell->PropIDCEvents().size(), 5u);
  EXPECT_EQ(brell->PropNACEvents().size(), 1u);
  EXPECT_EQ(brell->PropRestoreEvents().size(), 1u);
  EXPECT_EQ(brell->PropKorrSystemEvents().size(), 22u);
  EXPECT_EQ(brell->PropKorrIDCEvents().size(), 6u);
  EXPECT_EQ(brell->PropKorrNACEvents().size(), 2u);
  EXPECT_EQ(brell->GetPropKorrSystemEvent(11)->objectName(), "Korr_Event_System_Alarm_ON_Or_Drill");
  EXPECT_EQ(brell->GetPropIDCEvent(5)->objectName(), "Event_IDC_WaterFlow");
  EXPECT_EQ(brell->GetPropRestoreEvent(1)->objectName(), "Event_Restore_Restore");
  EXPECT_EQ(brell->GetPropKorrDialerAccount(2)->objectName(), "Korr_Account_2");
  EXPECT_EQ(errorText([&] { brell->GetPropSystemEvent(22); }), "List index out of bounds (21)");

  const auto korr = OpenConvModel<TKorrPanel>(folder, TPanelType::Korr502, "K");
  EXPECT_EQ(korr->PropSystemEvents().size(), 22u);
  EXPECT_EQ(korr->PropIDCEvents().size(), 6u);
  EXPECT_EQ(korr->PropNACEvents().size(), 2u);
  EXPECT_TRUE(korr->PropRestoreEvents().empty());
  EXPECT_EQ(korr->GetPropSystemEvent(18)->objectName(), "Event_System_RRM_Disable");
  EXPECT_EQ(korr->GetPropAccount(1)->objectName(), "Korr_Account_1");
  EXPECT_EQ(korr->findChild<QObject*>("Account_1"), nullptr);
  EXPECT_TRUE(korr->PropDialer()->IsHidden("AC_Fail_Delay"));
}

// Every property object of the panel, the zones of each model and the PANEL object of a Korr
// panel included; a Brell panel's PANEL object keeps its own switch.
TEST(ConventionalModels, EnableUpdateReachesEveryObject) {
  for (TPanelType type :
       {TPanelType::Brell1004, TPanelType::Brell302, TPanelType::Korr1004, TPanelType::Korr502}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, type);
    const bool korr = dynamic_cast<TKorrPanel*>(panel.get()) != nullptr;
    panel->EnableUpdate(false);
    for (TPropBase* object : panel->findChildren<TPropBase*>(Qt::FindDirectChildrenOnly)) {
      const bool keepsItsOwn = !korr && object->objectName() == "PANEL";
      EXPECT_EQ(object->EnableUpdate, keepsItsOwn) << object->objectName().toStdString();
    }
  }
}

// The main window's handler works on zone pairs on a Brell panel: the last zone of an odd
// count gets none. A Korr panel gives it to every zone.
TEST(ConventionalModels, IDCZoneHandlersGoToPairedZonesOnABrellPanel) {
  const struct {
    TPanelType type;
    int zones;
    int withHandler;
  } cases[] = {
      {TPanelType::Brell502, 5, 4},
      {TPanelType::Brell1004, 10, 10},
      {TPanelType::Korr502, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, c.type);
    const TOnUpdateProperty handler = [](TPropBase*, const QString&) { return true; };
    if (auto* brell = dynamic_cast<TConvPanel*>(panel.get()))
      brell->SetOnUpdateIDC(handler);
    else
      static_cast<TKorrPanel*>(panel.get())->SetOnUpdateIDC(handler);
    for (int n = 1; n <= c.zones; ++n) {
      TPropBase* zone = panel->findChild<TPropBase*>(QStringLiteral("IDC_Zone_%1").arg(n));
      EXPECT_EQ(static_cast<bool>(zone->OnUpdate), n <= c.withHandler) << n;
    }
  }
}

// Cross zones pair 1 with 2, 3 with 4, ...: an odd zone set to cross-zone alarm in the opened
// document makes every property of its even partner read-only; an even one changes nothing.
TEST(KorrModels, ACrossZoneDisablesItsEvenPartner) {
  const struct {
    TPanelType type;
    std::vector<int> crossZones;
    std::vector<int> disabledZones;
  } cases[] = {
      {TPanelType::Korr302, {1}, {2}},   {TPanelType::Korr502, {1, 3}, {2, 4}},
      {TPanelType::Korr1004, {9}, {10}}, {TPanelType::Korr1004, {2}, {}},
      {TPanelType::Korr1004, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString() + " " + std::to_string(c.crossZones.size()));
    ProjectFolder folder;
    const auto panel = OpenConvModel<TKorrPanel>(folder, c.type, "Panel1", [&](QByteArray text) {
      // Zone n's element is the n-th IDCZone; its ReportType is stored without "pp".
      QList<QByteArray> parts = text.split('\n');
      int zone = 0;
      for (QByteArray& line : parts) {
        if (!line.contains("<IDCZone ")) continue;
        ++zone;
        if (std::find(c.crossZones.begin(), c.crossZones.end(), zone) != c.crossZones.end())
          line.replace("ReportType=\"Alarm_unverified\"", "ReportType=\"Cross_Zone_Alarm\"");
      }
      return parts.join('\n');
    });
    for (int z : c.crossZones)
      ASSERT_EQ(panel->GetPropIDCZone(z)->Zone_Type(), TKorrZoneType::ppCross_Zone_Alarm) << z;
    for (int n = 1; n <= panel->NumIDCZones(); ++n) {
      TPropKorrIDCZone* zone = panel->GetPropIDCZone(n);
      const bool partner =
          std::find(c.disabledZones.begin(), c.disabledZones.end(), n) != c.disabledZones.end();
      EXPECT_EQ(zone->IsDisable("Description"), partner) << n;
      EXPECT_EQ(zone->IsDisable("Zone_Type"), partner) << n;
      EXPECT_EQ(zone->IsDisable("Non_Latching"), partner) << n;
    }
  }
}

}  // namespace
