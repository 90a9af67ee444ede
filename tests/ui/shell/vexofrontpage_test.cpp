// The addressable front page on the real main window: a press on a part of the panel selects
// its node (Ctrl adds accounts, dialers and annunciators to a selection), the NAC pictures the
// panel's wiring leaves, the loop settings of the Devices tab and its buttons, the Events list
// and the user's change of tab.
#include <QButtonGroup>
#include <QDir>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <iostream>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "projectfixture.h"
#include "ui/diagnostics/map/formmap.h"
#include "ui/editors/configform.h"
#include "ui/editors/eventnotificationform.h"

namespace {

// A window of the channel with the panel "P" of the type selected.
struct FrontPage {
  // The steps run in a fixed order: the window is shown, a project made, a panel of the asked type
  // added, and its node made current. The authority is set for the life of the window, so a test
  // of several users builds a FrontPage for each.
  FrontPage(TChannel channel, TPanelType type, TAuthority user = TAuthority::Administrator)
      : shell(channel, user) {
    shell.show();
    shell.newProject("Front");
    shell.addPanel("P", type);
    shell.tree().setCurrentItem(shell.node("P"));
    // Read only after the node is current, since the form is asked for its panel. The cast gives
    // null when that is no TVexoPanel, so the tests assert on panel before using it.
    panel = dynamic_cast<TVexoPanel*>(form().Panel());
  }
  TFormZorvik& form() { return shell.window(); }
  QTabWidget* page() { return form().findChild<QTabWidget*>("pcVexo"); }
  // Brings the tab holding the widget forward, as the dispatcher does, and returns the widget.
  template <typename W = QWidget>
  W* shown(const QString& name) {
    // A name that is not found, or is of another class than W, adds a failure and returns null.
    // press and clickButton then skip their click.
    auto* widget = form().findChild<W*>(name);
    if (!widget) {
      ADD_FAILURE() << "no " << name.toStdString();
      return nullptr;
    }
    // The walk starts at the widget itself, so a tab's own name such as tsVexoDevices works as
    // well as the name of a part deep inside it. indexOf gives -1 for each ancestor that is not a
    // page of pcVexo.
    for (QWidget* tab = widget; tab; tab = tab->parentWidget())
      if (page()->indexOf(tab) >= 0) page()->setCurrentWidget(tab);
    return widget;
  }
  // The point is in the widget's own coordinates, close to its top left corner, whatever the
  // widget's size.
  void press(const QString& name, Qt::KeyboardModifiers modifiers = {}) {
    if (QWidget* widget = shown(name)) QTest::mouseClick(widget, Qt::LeftButton, modifiers, QPoint(2, 2));
  }
  // Clicks a check box or radio button on its indicator, as a user does.
  void clickButton(const QString& name) {
    // Six pixels from the left edge at half height falls on the indicator. The centre, where QTest
    // clicks by default, can lie beyond the text of a wide button, and Qt ignores a click there.
    if (auto* button = shown<QAbstractButton>(name))
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  // Sorted because Qt promises no order for selectedItems. Expected lists must therefore be
  // written in ascending order, as in {9451, 9453}.
  QList<int> selectedKinds() {
    QList<int> kinds;
    for (QTreeWidgetItem* item : shell.tree().selectedItems()) kinds << NodeKind(item);
    std::sort(kinds.begin(), kinds.end());
    return kinds;
  }
  ShellProject shell;
  // Not owned here. The pointer is fetched once in the constructor and does not follow a later
  // change of the selected panel.
  TVexoPanel* panel = nullptr;
};

TEST(VexoFrontPage, APressOnAPartSelectsItsNode) {
  // Numbered parts carry their number in the last digit of the kind: annunciator 4 is 984, IP
  // dialer 8 is 9428 and receiver 5 is 9455. The accounts are shifted, 1 being 943 and 2 being
  // 944. Both display lines share node 91.
  const struct {
    const char* part;
    int kind;
  } parts[] = {
      {"imgTarnPanel", 9},
      {"pnlTarnGray", 90},
      {"fcLabelTarnDisplay1", 91},
      {"fcLabelTarnDisplay2", 91},
      {"imgVexoCMSDialer", 941},
      {"pnlVexoCMSDialer", 941},
      {"imgVexoCMSAccount1", 943},
      {"pnlVexoCMSAccount2", 944},
      {"imgVexoCMSOffPremiseDefaults", 946},
      {"imgVexoCMSIPDialer1", 9421},
      {"pnlVexoCMSIPDialer8", 9428},
      {"imgVexoCMSOHReceiver5", 9455},
      {"imgVexoPrinter", 97},
      {"imgVexoAnnunciator4", 984},
      {"pnlVexoAnnunciator7", 987},
      {"lblVexoAnnunciator1", 981},
      {"pnlVexoGrayAnnunciators", 98},
      {"pnlVexoGrayDevice", 99},
  };
  FrontPage front(TChannel::Vexo_Tarn, TPanelType::Tarn1000);
  ASSERT_TRUE(front.panel);
  // One window serves all the parts, so each press meets the selection left by the one before. The
  // exact one-element list also shows that the old node was dropped.
  for (const auto& part : parts) {
    SCOPED_TRACE(part.part);
    front.press(part.part);
    EXPECT_EQ(front.selectedKinds(), QList<int>{part.kind});
  }
  // The part's object is in the inspector, marked by its picture's panel.
  front.press("imgVexoCMSIPDialer3");
  // The cast gives both sides the type TPropBase*, so the same object is compared by the same base
  // address.
  EXPECT_EQ(front.form().ObjectInspector()->Prop(),
            static_cast<TPropBase*>(front.panel->GetPropVexoIPDialers(3)));
  EXPECT_TRUE(front.shell.messages.shown.isEmpty())
      << front.shell.messages.shown.join('\n').toStdString();
  // The pictures are for a person to look at: the test checks only that each could be saved, and
  // prints where. The whole window is grabbed, not just the tab.
  for (const char* tab : {"tsVexoCMS", "tsVexoDevices", "tsVexoAnnunciators", "tsVexoNACs"}) {
    const QString shot = QDir::temp().filePath(QStringLiteral("quenby-frontpage-%1.png").arg(tab));
    EXPECT_TRUE(front.shown(tab)->window()->grab().save(shot));
    std::cout << tab << ": " << shot.toStdString() << std::endl;
  }
}

// Ctrl adds accounts, dialers and annunciators to the selection; a plain press starts anew.
TEST(VexoFrontPage, CtrlAddsToTheSelectionAPlainPressReplacesIt) {
  FrontPage front(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  ASSERT_TRUE(front.panel);
  TFormObjectInspector& inspector = *front.form().ObjectInspector();
  front.press("imgVexoCMSOHReceiver1");
  front.press("imgVexoCMSOHReceiver3", Qt::ControlModifier);
  EXPECT_EQ(front.selectedKinds(), (QList<int>{9451, 9453}));
  // The tree and the inspector are checked separately, since a node could be selected without its
  // object being handed over.
  EXPECT_EQ(inspector.Props().size(), 2);
  EXPECT_TRUE(inspector.Props().contains(front.panel->GetPropVexoIPAccounts(1)));
  EXPECT_TRUE(inspector.Props().contains(front.panel->GetPropVexoIPAccounts(3)));

  front.press("imgVexoCMSOHReceiver2");
  EXPECT_EQ(front.selectedKinds(), QList<int>{9452});
  EXPECT_EQ(inspector.Props().size(), 1);

  front.press("imgVexoAnnunciator2");
  // The first press is on a picture and the second on a label, so both kinds of part have to
  // honour Ctrl.
  front.press("lblVexoAnnunciator6", Qt::ControlModifier);
  EXPECT_EQ(front.selectedKinds(), (QList<int>{982, 986}));
  // The panel picture never joins a selection.
  front.press("pnlMavroGray");
  front.press("ImgMavroPanel", Qt::ControlModifier);
  // Ctrl was held for the last press, yet node 9 stands alone: the panel picture replaces what was
  // selected before it.
  EXPECT_EQ(front.selectedKinds(), QList<int>{9});
}

// NAC 1 is paired with NAC 3, and NAC 2 with NAC 4. A first NAC of class A takes its partner out
// of use, while class B leaves the partner shown.
TEST(VexoFrontPage, NacThreeAndFourFollowTheirPartnersClass) {
  {
    SCOPED_TRACE("two NACs");
    // The inner block destroys this window before the second one is built.
    FrontPage front(TChannel::Vexo_Tarn, TPanelType::Tarn64);
    ASSERT_TRUE(front.panel);
    ASSERT_EQ(front.panel->NumNACZones(), 2);
    for (int n : {1, 2}) front.panel->GetPropVexoNACZone(n)->setCorrelation_OUT("5");
    // Selecting node 92 brings the NAC tab forward. isVisible is false for everything on a tab
    // that is behind, so the checks mean something only after this.
    front.form().SelectNodeByKind(92, false);
    for (int n : {3, 4})
      EXPECT_FALSE(front.form().findChild<QWidget*>(QStringLiteral("pnlVexoNAC%1").arg(n))->isVisible());
    // That NACs 1 and 2 are visible proves the tab is in front, so 3 and 4 are really hidden.
    // Their output "5" must survive the showing of the page.
    for (int n : {1, 2}) {
      EXPECT_TRUE(front.form().findChild<QWidget*>(QStringLiteral("pnlVexoNAC%1").arg(n))->isVisible());
      EXPECT_EQ(front.panel->GetPropVexoNACZone(n)->Correlation_OUT(), "5");
    }
  }
  SCOPED_TRACE("four NACs, NAC 1 class A");
  FrontPage front(TChannel::Vexo_Tarn, TPanelType::Tarn1000);
  ASSERT_TRUE(front.panel);
  ASSERT_EQ(front.panel->NumNACZones(), 4);
  // All four start at "3", so a "0" found later can only have been put there by the form or the
  // panel.
  for (int n = 1; n <= 4; ++n) front.panel->GetPropVexoNACZone(n)->setCorrelation_OUT("3");
  front.panel->GetPropVexoNACZone(1)->setNAC_Class(TClassType::A);
  front.panel->GetPropVexoNACZone(2)->setNAC_Class(TClassType::B);
  front.form().SelectNodeByKind(92, false);
  EXPECT_FALSE(front.form().findChild<QWidget*>("pnlVexoNAC3")->isVisible());
  EXPECT_FALSE(front.form().findChild<QWidget*>("lblVexoNAC3")->isVisible());
  EXPECT_TRUE(front.form().findChild<QWidget*>("pnlVexoNAC4")->isVisible());
  // Hiding NAC 3 also clears its output to "0", so no setting stays behind on a circuit that can't
  // be seen. NACs 1 and 4 keep their "3".
  EXPECT_EQ(front.panel->GetPropVexoNACZone(3)->Correlation_OUT(), "0");
  EXPECT_EQ(front.panel->GetPropVexoNACZone(4)->Correlation_OUT(), "3");
  EXPECT_EQ(front.panel->GetPropVexoNACZone(1)->Correlation_OUT(), "3");
}

// A NAC picture hands the NAC to the inspector (Ctrl adds it); users who may not change
// values get it read-only.
TEST(VexoFrontPage, ANacPictureShowsItsNacReadOnlyForOperatorsAndVisitors) {
  for (TAuthority user : {TAuthority::Administrator, TAuthority::auOperator, TAuthority::Visitor}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    FrontPage front(TChannel::Vexo_Mavro, TPanelType::Pelm500, user);
    ASSERT_TRUE(front.panel);
    TFormObjectInspector& inspector = *front.form().ObjectInspector();
    front.press("imgVexoNAC2");
    // press has already brought this tab forward, so the check is that handling the click did not
    // move to another one.
    EXPECT_EQ(front.page()->currentWidget()->objectName(), "tsVexoNACs");
    EXPECT_EQ(inspector.Prop(), front.panel->GetPropNACZone(2));
    front.press("lblVexoNAC1", Qt::ControlModifier);
    EXPECT_EQ(inspector.Props().size(), 2);
    const bool readOnly = user != TAuthority::Administrator;
    // NAC 1 is the one added by Ctrl, so the restriction is seen to reach added objects and not
    // only the first.
    EXPECT_EQ(front.panel->GetPropNACZone(1)->IsDisable("NAC_Type"), readOnly);
  }
}

TEST(VexoFrontPage, TheDevicesTabWritesEachLoopsSettingsAtOnce) {
  FrontPage front(TChannel::Vexo_Mavro, TPanelType::Pelm1000);
  ASSERT_TRUE(front.panel);
  // Done before the Devices tab is first shown, so that the controls of loops 3 and 4 are visible
  // and can be clicked.
  front.panel->PropPanel()->SetPropValue("Number_of_Loops", "nl4");
  TVexoPanel& panel = *front.panel;
  // The group names do not follow the loop numbers: rgVexoFGRPnl2 belongs to loop 4. Item0 means
  // gr1To25 for each of these loops, while Item1 differs, for example gr126To150 for loop 3.
  const struct {
    int loop;
    const char* ranges;
    TLoopFastGroupRange upper;
  } loops[] = {
      {2, "rgVexoFastGroupRange", TLoopFastGroupRange::gr101To125},
      {3, "rgVexoFastGroupRangeL3", TLoopFastGroupRange::gr126To150},
      {4, "rgVexoFGRPnl2", TLoopFastGroupRange::gr151To175},
  };
  for (const auto& loop : loops) {
    SCOPED_TRACE(loop.loop);
    TPropVexoLoop* settings = panel.GetPropLoop(loop.loop);
    front.shown("tsVexoDevices");
    auto* upper = front.shown<QRadioButton>(QLatin1String(loop.ranges) + "Item1");
    ASSERT_TRUE(upper->isVisible());
    front.clickButton(upper->objectName());
    // Read straight from the loop object after the click, with no save or change of tab in
    // between.
    EXPECT_EQ(settings->Fast_Group_Range(), loop.upper);
    // Shown again, the tab shows what the loop holds.
    front.page()->setCurrentIndex(0);
    front.shown("tsVexoDevices");
    EXPECT_TRUE(upper->isChecked());
    front.clickButton(QLatin1String(loop.ranges) + "Item0");
    EXPECT_EQ(settings->Fast_Group_Range(), TLoopFastGroupRange::gr1To25);
    // No range: neither item.
    settings->setFast_Group_Range(TLoopFastGroupRange::grNone);
    // Going to another tab and back makes the page load again. Bringing forward a tab that is
    // already in front changes nothing in Qt, so a value set in code would not appear.
    front.page()->setCurrentIndex(0);
    front.shown("tsVexoDevices");
    // Qt refuses to uncheck the checked button of an exclusive group by setChecked alone, which
    // makes an empty choice a case of its own when the tab is loaded.
    EXPECT_FALSE(upper->isChecked());
    EXPECT_FALSE(front.shown<QRadioButton>(QLatin1String(loop.ranges) + "Item0")->isChecked());
  }
  // Mapping and class of loop 3.
  TPropVexoLoop* third = panel.GetPropLoop(3);
  // A click on a check box only toggles it, so the start has to be known: mapping goes No, Yes, No
  // and the class goes B, A, B.
  third->setMapping(TNoYes::No);
  third->setLoop_Class(TClassType::B);
  front.page()->setCurrentIndex(0);
  auto* mapping = front.shown<QCheckBox>("cbVexoEnblMapLoop3");
  ASSERT_TRUE(mapping->isVisible());
  front.clickButton("cbVexoEnblMapLoop3");
  EXPECT_EQ(third->Mapping(), TNoYes::Yes);
  front.clickButton("cbVexoEnblMapLoop3");
  EXPECT_EQ(third->Mapping(), TNoYes::No);
  front.clickButton("rbVexoClsALoop3");
  EXPECT_EQ(third->Loop_Class(), TClassType::A);
  front.clickButton("rbVexoClsBLoop3");
  EXPECT_EQ(third->Loop_Class(), TClassType::B);
  // Two loops: loops 3 and 4 are not shown.
  front.panel->PropPanel()->SetPropValue("Number_of_Loops", "nl2");
  front.page()->setCurrentIndex(0);
  front.shown("tsVexoDevices");
  // Loop 2 being visible shows that the tab is in front, so the groups of loops 3 and 4 are hidden
  // by the loop count.
  EXPECT_TRUE(front.form().findChild<QGroupBox*>("gbVexoDeviceLoop2")->isVisible());
  EXPECT_FALSE(front.form().findChild<QGroupBox*>("gbVexoDeviceLoop3")->isVisible());
  EXPECT_FALSE(front.form().findChild<QGroupBox*>("gbVexoDeviceLoop4")->isVisible());
  EXPECT_FALSE(front.form().findChild<QCheckBox*>("cbVexoSeftiSeries")->isVisible());
}

// The Tarn and Fennic panels find their devices themselves: showing the tab maps no loop, and
// offers no mapping.
TEST(VexoFrontPage, OnPanelsThatFindTheirDevicesTheDevicesTabMapsNoLoop) {
  const struct {
    TChannel channel;
    TPanelType type;
  } panels[] = {{TChannel::Vexo_Tarn, TPanelType::Tarn1000}, {TChannel::Vexo_Fennic, TPanelType::Quarn250}};
  for (const auto& p : panels) {
    SCOPED_TRACE(enumToStr(p.type).toStdString());
    FrontPage front(p.channel, p.type);
    ASSERT_TRUE(front.panel);
    const int loops = int(front.panel->PropLoops().size());
    // Set to Yes first, so that the No expected below can only come from showing the tab.
    for (int loop = 1; loop <= loops; ++loop) front.panel->GetPropLoop(loop)->setMapping(TNoYes::Yes);
    front.shown("tsVexoDevices");
    for (int loop = 1; loop <= loops; ++loop)
      EXPECT_EQ(front.panel->GetPropLoop(loop)->Mapping(), TNoYes::No) << loop;
    for (const char* box : {"cbVexoLoop1EnableMapping", "cbVexoLoop2EnableMapping",
                            "cbVexoEnblMapLoop3", "cbVexoEnblMapLoop4"})
      EXPECT_FALSE(front.form().findChild<QCheckBox*>(box)->isVisible()) << box;
  }
}

TEST(VexoFrontPage, AVisitorChangesNoLoopSetting) {
  FrontPage front(TChannel::Vexo_Mavro, TPanelType::Pelm500, TAuthority::Visitor);
  ASSERT_TRUE(front.panel);
  TPropVexoLoop* second = front.panel->GetPropLoop(2);
  {
    // The settings are made in an inner block so that the raised authority ends with it. The
    // clicks below must come after the block, or they would not be a visitor's.
    const SetUpAsAdministrator setUp(TAuthority::Visitor);
    front.panel->PropPanel()->SetPropValue("Number_of_Loops", "nl2");
    second->setMapping(TNoYes::No);
    second->setLoop_Class(TClassType::B);
    second->setFast_Group_Range(TLoopFastGroupRange::gr1To25);
  }
  front.shown("tsVexoDevices");
  // Each control stands for the opposite of what was set above (mapping on, class A, the upper
  // range), so a click that got through would show in the loop.
  for (const char* name : {"cbVexoLoop2EnableMapping", "rbVexoLoop2ClassA", "rgVexoFastGroupRangeItem1"}) {
    auto* control = front.shown<QAbstractButton>(QLatin1String(name));
    // Visible but disabled: the visitor may see the settings, and the clicks fail because of the
    // disabling, not because the control is hidden.
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_FALSE(control->isEnabled()) << name;
    front.clickButton(QLatin1String(name));
  }
  EXPECT_EQ(second->Mapping(), TNoYes::No);
  EXPECT_EQ(second->Loop_Class(), TClassType::B);
  EXPECT_EQ(second->Fast_Group_Range(), TLoopFastGroupRange::gr1To25);
}

// The Devices tab's buttons open the loop configuration and the loop map on the panel shown.
TEST(VexoFrontPage, TheDevicesButtonsOpenTheLoopWindowsOnThePanelShown) {
  FrontPage front(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  ASSERT_TRUE(front.panel);
  TVexoPanel* configured = nullptr;
  TVexoPanel* expected = nullptr;
  TVexoPanel* actual = nullptr;
  // The handlers are used in the order the dialogs open, configuration first and map second. Each
  // must reject its dialog, because the click that opened it does not return until the modal loop
  // ends.
  ModalScript script({[&](QDialog* dialog) {
                        // If another kind of dialog opens, the pointer stays null and the
                        // comparison after the clicks fails.
                        if (auto* config = dynamic_cast<TFormConfig*>(dialog))
                          configured = config->Panel();
                        dialog->reject();
                      },
                      [&](QDialog* dialog) {
                        if (auto* map = dynamic_cast<TFormMap*>(dialog)) {
                          expected = map->ExpectedPanel();
                          actual = map->ActualPanel();
                        }
                        dialog->reject();
                      }});
  auto* configure = front.shown<QPushButton>("fcBtnVexoDevicesConfigure");
  ASSERT_TRUE(configure->isEnabled());
  QTest::mouseClick(configure, Qt::LeftButton);
  auto* map = front.shown<QPushButton>("fcBtnVexoDevicesMap");
  ASSERT_TRUE(map->isEnabled());
  QTest::mouseClick(map, Qt::LeftButton);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(configured, front.panel);
  EXPECT_EQ(expected, front.panel);
  EXPECT_EQ(actual, front.form().ActualMapPanel());
  // Without this, two null pointers would satisfy the comparison above.
  EXPECT_NE(actual, nullptr);
}

// The Events list hands every selected event to the inspector and the notifications of the one
// at the cursor to the notification window.
TEST(VexoFrontPage, TheEventsListShowsItsSelectedEvents) {
  FrontPage front(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  ASSERT_TRUE(front.panel);
  front.form().SelectNodeByKind(96, false);
  auto* list = front.form().findChild<QListWidget*>("lbVexoEvents");
  // Rows 0, 1 and 2 are clicked below, so fewer than three events would leave item() returning
  // null.
  ASSERT_GE(list->count(), 3);
  // The row is scrolled into view first, because visualItemRect is in viewport coordinates and a
  // row out of sight can't be clicked. The click goes to the viewport, which is where an item view
  // takes its mouse events.
  const auto clickRow = [list](int row, Qt::KeyboardModifiers modifiers = {}) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
  };
  // Each row carries its event object as a QObject pointer under Qt::UserRole. The downcast is not
  // checked, so this holds only while the rows store TPropBase objects.
  const auto objectAt = [list](int row) {
    return static_cast<TPropBase*>(list->item(row)->data(Qt::UserRole).value<QObject*>());
  };
  TFormObjectInspector& inspector = *front.form().ObjectInspector();
  clickRow(0);
  EXPECT_EQ(inspector.Props(), QList<TPropBase*>{objectAt(0)});
  EXPECT_TRUE(front.form().EventNotification()->isVisible());
  clickRow(2, Qt::ControlModifier);
  // The comparison is of ordered lists: the inspector must give row 0 before row 2.
  EXPECT_EQ(inspector.Props(), (QList<TPropBase*>{objectAt(0), objectAt(2)}));
  clickRow(1);
  EXPECT_EQ(inspector.Props(), QList<TPropBase*>{objectAt(1)});
}

// The user's own change of tab selects the tab's node; the dispatcher's do not.
TEST(VexoFrontPage, ChoosingATabSelectsItsNode) {
  FrontPage front(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  ASSERT_TRUE(front.panel);
  QTabBar* tabs = front.page()->tabBar();
  const int cms = front.page()->indexOf(front.form().findChild<QWidget*>("tsVexoCMS"));
  // A real click on the tab bar, unlike the setCurrentWidget used by shown, is what counts as the
  // user's own change. The index is looked up by name, so the tabs may be reordered.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(cms).center());
  EXPECT_EQ(front.page()->currentIndex(), cms);
  EXPECT_EQ(front.selectedKinds(), QList<int>{94});
  // A node of the tab selected in the tree keeps its own selection.
  front.form().SelectNodeByKind(9453, false);
  // Node 9453 lies on the CMS tab, which is already in front. The selection must not fall back to
  // 94, the node of the tab itself.
  EXPECT_EQ(front.selectedKinds(), QList<int>{9453});
  const int printer = front.page()->indexOf(front.form().findChild<QWidget*>("tsVexoPrinter"));
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(printer).center());
  EXPECT_EQ(front.selectedKinds(), QList<int>{97});
  EXPECT_EQ(front.form().ObjectInspector()->Prop(),
            static_cast<TPropBase*>(front.panel->PropPrinter()));
}

}  // namespace
