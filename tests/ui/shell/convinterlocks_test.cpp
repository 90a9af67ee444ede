// The option interlocks of the conventional panels on the real main window: the handlers a
// shown panel gets, the rules a zone node's selection applies, the Peripherals tab's
// remote-module indicators, and the captions that follow edits of a region or site.
#include <QTabWidget>
#include <QTreeWidget>

#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"
#include "projectfixture.h"

namespace {

// A window with one conventional panel of the type, shown.
struct ShownPanel {
  // The node is selected last because selection is what makes the window show the panel;
  // form().Panel() is read by the tests straight after construction.
  ShownPanel(TPanelType type, TChannel channel = TChannel::Vexo_Mavro) : shell(channel) {
    shell.newProject("Interlocks");
    shell.addPanel("PANEL", type);
    shell.tree().setCurrentItem(shell.node("PANEL"));
  }
  TFormZorvik& form() { return shell.window(); }
  ShellProject shell;
};

// Each block builds its own window, so the edits made for one model cannot reach the next. Only
// zone 1 is edited; whatever zone 2 then holds was carried over by the handlers the shown panel
// got.
TEST(ConvInterlocks, AShownPanelKeepsItsPairsConsistentAsItIsEdited) {
  {
    ShownPanel shown(TPanelType::Brell502);
    auto* brell = dynamic_cast<TConvPanel*>(shown.form().Panel());
    ASSERT_TRUE(brell);
    brell->GetPropIDCZone(1)->SetPropValue("Zone_Type", "Supervisory_Latching");
    brell->GetPropIDCZone(1)->SetPropValue("IDC_Class", "A");
    EXPECT_EQ(brell->GetPropIDCZone(2)->Zone_Type(), TZoneType::Supervisory_Latching);
    EXPECT_TRUE(brell->GetPropIDCZone(2)->IsDisable("Zone_Type"));
    // The zone's node keeps it so.
    shown.form().SelectNodeByKind(421, false);
    // Confirms that code 421 landed on zone 2's node, without which the two checks below would say
    // nothing about selection.
    EXPECT_EQ(shown.form().ObjectInspector()->Prop(), brell->GetPropIDCZone(2));
    EXPECT_TRUE(brell->GetPropIDCZone(2)->IsDisable("NAC_Zone_1"));
    EXPECT_FALSE(brell->GetPropIDCZone(2)->IsDisable("Description"));
  }
  {
    // A Brell302's classes are fixed: nothing pairs.
    ShownPanel shown(TPanelType::Brell302);
    auto* brell = dynamic_cast<TConvPanel*>(shown.form().Panel());
    ASSERT_TRUE(brell);
    // An empty OnUpdate means no handler was attached to zone 1, so there is nothing through which
    // its edits could reach zone 2.
    EXPECT_FALSE(brell->GetPropIDCZone(1)->OnUpdate);
  }
  {
    ShownPanel shown(TPanelType::Korr302);
    auto* korr = dynamic_cast<TKorrPanel*>(shown.form().Panel());
    ASSERT_TRUE(korr);
    // The zone type comes first because it forms the pair; the account set next is then copied
    // from zone 1 to zone 2.
    korr->GetPropIDCZone(1)->SetPropValue("Zone_Type", "ppCross_Zone_Alarm");
    korr->GetPropIDCZone(1)->SetPropValue("Act_Reporting", "Account_2");
    EXPECT_EQ(korr->GetPropIDCZone(2)->GetPropValue("Act_Reporting"), "Account_2");
    // Selected, the copy stays read-only but for its description.
    shown.form().SelectNodeByKind(621, false);
    EXPECT_TRUE(korr->GetPropIDCZone(2)->IsDisable("NAC_Zone_1"));
    EXPECT_FALSE(korr->GetPropIDCZone(2)->IsDisable("Description"));
    // The panel object's settings reach the zones, and its name its node.
    korr->PropPanel()->SetPropValue("Panel_Operating_Mode", "FACom");
    for (int zone = 1; zone <= 3; ++zone)
      EXPECT_EQ(korr->GetPropIDCZone(zone)->Non_Latching(), TNoYes::Yes) << zone;
    // Marketplace is the only setting changed between the two loops, so the turn from Yes to No
    // comes from it. The first loop also proves the zones were not already at No.
    korr->PropPanel()->SetPropValue("Marketplace", "Canada");
    for (int zone = 1; zone <= 3; ++zone)
      EXPECT_EQ(korr->GetPropIDCZone(zone)->Non_Latching(), TNoYes::No) << zone;
    korr->PropPanel()->SetPropValue("Panel_Name", "Lobby");
    // The current item is still the zone node selected above, so the panel's node is looked up
    // from it before its caption is read.
    EXPECT_EQ(FindPanelNode(shown.shell.tree().currentItem())->text(0), "Lobby");
  }
}

TEST(ConvInterlocks, AKorrMonitorZoneNodeMapsNoNAC) {
  ShownPanel shown(TPanelType::Korr1004);
  auto* korr = dynamic_cast<TKorrPanel*>(shown.form().Panel());
  ASSERT_TRUE(korr);
  TPropKorrIDCZone* zone = korr->GetPropIDCZone(7);
  // Set before the node is selected, since selection is the step that applies the rule being
  // tested.
  zone->SetPropValue("Zone_Type", "ppMonitor");
  shown.form().SelectNodeByKind(826, false);
  ASSERT_EQ(shown.form().ObjectInspector()->Prop(), zone);
  for (int nac = 1; nac <= 4; ++nac) {
    // Both halves matter: a mapping that was merely disabled could still hold Yes, and one merely
    // set to No could be edited back.
    EXPECT_EQ(zone->GetPropValue(QStringLiteral("NAC_Zone_%1").arg(nac)), "No") << nac;
    EXPECT_TRUE(zone->IsDisable(QStringLiteral("NAC_Zone_%1").arg(nac))) << nac;
  }
}

TEST(ConvInterlocks, ThePeripheralsTabShowsTheModulesPresent) {
  // Each row gives the node code to select, the one module to mark present and the object name of
  // the one frame that should then be visible.
  const struct {
    TPanelType type;
    int code;
    const char* module;
    const char* indicator;
  } cases[] = {
      {TPanelType::Brell1004, 55, "RZI2_B", "pnlBrell1004Group2RZI6_10"},
      {TPanelType::Korr302, 65, "RRM3_A", "pnlKorr302Group1RRMMatrix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    ShownPanel shown(c.type);
    // Qt's isVisible() is false for any child of a window that is not shown, so without this the
    // list of visible frames would be empty.
    shown.shell.show();
    TPanelBase* panel = shown.form().Panel();
    TPropRemoteModule* modules = nullptr;
    // The two panel classes each have their own PropRemoteModule(), hence a cast for each; the
    // assertion below stops the case if neither supplies an object.
    if (auto* brell = dynamic_cast<TConvPanel*>(panel)) modules = brell->PropRemoteModule();
    if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) modules = korr->PropRemoteModule();
    ASSERT_TRUE(modules);
    // Clearing every module first makes the result independent of a new panel's defaults.
    for (const QString& name : modules->PropNames()) modules->SetPropValue(name, "Not_Present");
    modules->SetPropValue(c.module, "Present");
    shown.form().SelectNodeByKind(c.code, false);
    auto* page = shown.form().ShownPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentWidget()->objectName(),
              QStringLiteral("ts%1Peripherals").arg(enumToStr(c.type)));
    QStringList visible;
    for (QFrame* frame : page->currentWidget()->findChildren<QFrame*>())
      if (frame->objectName().contains("Group") && frame->isVisible()) visible << frame->objectName();
    // Comparing the whole list checks two things at once: the expected indicator is visible, and
    // no other frame with "Group" in its name is.
    EXPECT_EQ(visible, QStringList{c.indicator});
  }
}

TEST(ConvInterlocks, ARegionRenamedInTheInspectorRenamesItsNode) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Names");
  ASSERT_TRUE(shell.project().AddRegion(0, "North"));
  // The region was added to the project directly, so the tree is rebuilt before its node is looked
  // up by caption.
  shell.window().BuildProjectTree("Names");
  shell.tree().setCurrentItem(shell.node("North"));
  TPropBase* region = shell.window().ObjectInspector()->Prop();
  ASSERT_EQ(region, shell.window().PropRegion());
  region->SetPropValue("ItemName", "South");
  EXPECT_EQ(shell.tree().currentItem()->text(0), "South");
  // A blank name is refused and the node keeps its caption.
  region->SetPropValue("ItemName", "");
  EXPECT_EQ(shell.tree().currentItem()->text(0), "South");
}

}  // namespace
