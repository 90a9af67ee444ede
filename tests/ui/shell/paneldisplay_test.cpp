// Panel pages and the inspector on the real main window: which page and menus a selected
// panel brings, the migrate item, help links that select nodes, and renaming a panel or the
// project in the inspector.
#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <iostream>

#include "documents/activity/activities.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/proppanel.h"
#include "ui/editors/propsheetview.h"
#include "model/properties/users/users.h"
#include "projectfixture.h"
#include "ui/shell/frontpages/dialerpagecontrol.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propframeip.h"
#include "ui/widgets/childindex.h"

namespace {

QTabWidget* page(TFormZorvik& form, const char* name) {
  return form.findChild<QTabWidget*>(QLatin1String(name));
}

TEST(PanelDisplay, APanelBringsItsPageMenusAndObjects) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  EXPECT_EQ(panelShell(), static_cast<PanelShell*>(&form));
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("KORR", TPanelType::Korr502);
  shell.addPanel("VEXO", TPanelType::Pelm64);
  shell.addPanel("TARN", TPanelType::Tarn3);
  shell.addPanel("SUNDLE", TPanelType::Sundle1004);
  QTreeWidget& tree = shell.tree();

  tree.setCurrentItem(shell.node("KORR"));
  EXPECT_EQ(form.ShownPage(), page(form, "pcKorr502"));
  EXPECT_TRUE(page(form, "pcKorr502")->isVisible());
  EXPECT_TRUE(form.Item("mnuCommunication")->isVisible());
  EXPECT_FALSE(form.Item("mnuVexoCommunication")->isVisible());
  EXPECT_TRUE(form.Item("mnuReportPanelStatus")->isVisible());
  EXPECT_FALSE(form.Item("mnuReportPanelWalkTest")->isVisible());
  ASSERT_TRUE(form.Panel());
  EXPECT_EQ(form.Panel()->GetPanelName(), "KORR");
  EXPECT_EQ(HelpTopicFolder, "Brell_PLUS/");
  ASSERT_TRUE(form.ObjectInspector()->Prop());
  EXPECT_EQ(form.ObjectInspector()->Prop()->GetPropValue("Panel_Name"), "KORR");

  // A second node of the same panel does not open it again.
  TPanelBase* opened = form.Panel();
  tree.setCurrentItem(FindNodeByKind(shell.node("KORR"), 70));
  EXPECT_EQ(form.Panel(), opened);

  tree.setCurrentItem(shell.node("VEXO"));
  EXPECT_EQ(form.ShownPage(), page(form, "pcVexo"));
  EXPECT_TRUE(page(form, "pcVexo")->isVisible());
  EXPECT_FALSE(page(form, "pcKorr502")->isVisible());
  EXPECT_TRUE(form.Item("mnuVexoCommunication")->isVisible());
  EXPECT_FALSE(form.Item("mnuCommunication")->isVisible());
  EXPECT_EQ(form.Panel()->GetPanelName(), "VEXO");
  EXPECT_EQ(HelpTopicFolder, "Vexo/");

  // The models of the other brands are shown on the Korr page of their size.
  const struct {
    const char* name;
    const char* page;
  } others[] = {{"TARN", "pcKorr302"}, {"SUNDLE", "pcKorr1004"}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.name);
    tree.setCurrentItem(shell.node(other.name));
    EXPECT_EQ(form.ShownPage(), page(form, other.page));
    EXPECT_TRUE(page(form, other.page)->isVisible());
    EXPECT_FALSE(page(form, "pcVexo")->isVisible());
    ASSERT_TRUE(form.Panel());
    EXPECT_EQ(form.Panel()->GetPanelName(), other.name);
    ASSERT_TRUE(form.ObjectInspector()->Prop());
    EXPECT_EQ(form.ObjectInspector()->Prop()->GetPropValue("Panel_Name"), other.name);
  }

  // The project node hides the pages and both Communication menus.
  tree.setCurrentItem(shell.root());
  EXPECT_FALSE(page(form, "pcVexo")->isVisible());
  EXPECT_FALSE(form.Item("mnuCommunication")->isVisible());
  EXPECT_FALSE(form.Item("mnuVexoCommunication")->isVisible());
  EXPECT_EQ(form.Panel(), nullptr);
  EXPECT_EQ(form.ObjectInspector()->Prop(), form.PropProject());
  EXPECT_FALSE(form.Item("mnuReportPanel")->isEnabled());
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// The pages' controls are looked up by name through an index made with the pages, and the
// menu items through what the gate found when it took them, instead of a walk of the window:
// for every name a page carries, and for the types asked, and for every item, they must answer
// what the walk answers. Both families, the channel's own made at the logon and the other when
// first shown (a later sibling of the project pane and the channel's pages); and again after
// panels of both families were shown and left, which must make and drop no named control.
TEST(PanelDisplay, PageControlsAndItemsAreFoundAsByAWalkOfTheWindow) {
  using Family = TFormZorvik::TPanelFamily;
  const std::pair<Family, std::vector<const char*>> families[] = {
      {Family::Vexo, {"pcVexo"}},
      {Family::Conventional,
       {"pcBrell302", "pcBrell502", "pcBrell1004", "pcKorr302", "pcKorr502", "pcKorr1004"}}};
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(form.LoggedOn());
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("KORR", TPanelType::Korr502);
  shell.addPanel("VEXO", TPanelType::Pelm64);
  QTreeWidget& tree = shell.tree();
  EXPECT_EQ(form.frontControls(Family::Conventional), nullptr);
  tree.setCurrentItem(shell.node("KORR"));
  ASSERT_TRUE(form.FrontPagesBuilt(Family::Conventional));

  // The named objects of a family's pages, the pages included; not the ones Qt names inside
  // its widgets (viewports, tab scrollers), which repeat all over the window and are never
  // looked up.
  const auto namedControls = [&](const std::vector<const char*>& pages) {
    QList<QObject*> named;
    for (const char* name : pages) {
      QTabWidget* tabs = page(form, name);
      if (!tabs) continue;
      named << tabs;
      for (QObject* child : tabs->findChildren<QObject*>())
        if (ActionGate::IsOwnControl(child)) named << child;
    }
    return named;
  };
  const auto expectIndexAnswersAsWalk = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& [family, pages] : families) {
      const TChildIndex* index = form.frontControls(family);
      ASSERT_NE(index, nullptr);
      const QList<QObject*> named = namedControls(pages);
      ASSERT_GT(named.size(), 100);
      for (QObject* control : named) {
        const QString name = control->objectName();
        EXPECT_EQ(index->find<QObject*>(name), form.findChild<QObject*>(name)) << qPrintable(name);
        EXPECT_EQ(index->find<QWidget*>(name), form.findChild<QWidget*>(name)) << qPrintable(name);
        EXPECT_EQ(index->find<QLabel*>(name), form.findChild<QLabel*>(name)) << qPrintable(name);
      }
    }
    int items = 0;
    for (QAction* item : form.findChildren<QAction*>()) {
      if (!ActionGate::IsOwnControl(item)) continue;
      ++items;
      const QString name = item->objectName();
      EXPECT_EQ(form.Item(name), form.findChild<QAction*>(name)) << qPrintable(name);
    }
    EXPECT_GT(items, 100);
    // A name of a button, not of an item.
    EXPECT_EQ(form.Item("btnConnect"), nullptr);
  };
  expectIndexAnswersAsWalk("both families made");

  QList<QObject*> before;
  for (const auto& [family, pages] : families) before << namedControls(pages);
  tree.setCurrentItem(shell.node("VEXO"));
  for (int kind : {951, 952, 953}) tree.setCurrentItem(FindNodeByKind(shell.node("VEXO"), kind));
  tree.setCurrentItem(shell.node("KORR"));
  shell.selectRoot();
  QList<QObject*> after;
  for (const auto& [family, pages] : families) after << namedControls(pages);
  for (QObject* control : after)
    EXPECT_TRUE(before.contains(control)) << "made: " << qPrintable(control->objectName());
  for (QObject* control : before)
    EXPECT_TRUE(after.contains(control)) << "dropped";
  expectIndexAnswersAsWalk("panels of both families shown and left");
}

// Only the logged-on channel's panel family gets its front pages with the window; the other
// family's are made when one of its panels is first shown, and then behave as if made with
// the window: pictures, the logon's owner-drawn dialer tabs, elements that select their nodes.
TEST(PanelDisplay, TheOtherFamilysPagesAreMadeWhenFirstShown) {
  const char* const convPages[] = {"pcBrell302", "pcBrell502", "pcBrell1004",
                                   "pcKorr302",  "pcKorr502",  "pcKorr1004"};
  {
    SCOPED_TRACE("conventional channel");
    ShellProject shell(TChannel::Harnel);
    TFormZorvik& form = shell.window();
    ASSERT_TRUE(form.LoggedOn());
    for (const char* name : convPages) EXPECT_TRUE(page(form, name)) << name;
    EXPECT_EQ(page(form, "pcVexo"), nullptr);
    // The Communication menu's items that press the addressable page's buttons keep them.
    EXPECT_TRUE(form.IsHandled("VexoConnect"));
  }
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(form.LoggedOn());
  ASSERT_TRUE(page(form, "pcVexo"));
  EXPECT_TRUE(form.FrontPagesBuilt(TFormZorvik::TPanelFamily::Vexo));
  EXPECT_FALSE(form.FrontPagesBuilt(TFormZorvik::TPanelFamily::Conventional));
  for (const char* name : convPages) EXPECT_EQ(page(form, name), nullptr) << name;

  shell.showPanel("BRELL", TPanelType::Brell302);
  QTabWidget* brell = page(form, "pcBrell302");
  ASSERT_TRUE(brell);
  EXPECT_EQ(form.ShownPage(), brell);
  EXPECT_TRUE(brell->isVisible());
  EXPECT_FALSE(page(form, "pcVexo")->isVisible());
  for (const char* name : convPages) EXPECT_TRUE(page(form, name)) << name;
  EXPECT_FALSE(form.findChild<QLabel*>("imgBrell302Account1")->pixmap().isNull());
  EXPECT_TRUE(form.findChild<TDialerPageControl*>("pcBrell302Dialer")->OwnerDraw());
  // The banner shows on the new page's display lines.
  ASSERT_TRUE(form.Panel());
  form.Panel()->PropBanner()->SetPropValue("Line_1", "FIRE HALL 7");
  EXPECT_EQ(form.findChild<QLabel*>("fcLabelBrell302Display1")->text(), "FIRE HALL 7");
  // A press on an element selects its node.
  QWidget* zone = form.findChild<QWidget*>("pnlBrell302IDC1");
  ASSERT_TRUE(zone);
  QTest::mouseClick(zone, Qt::LeftButton, {}, {4, 4});
  EXPECT_EQ(NodeKind(shell.tree().currentItem()), 320);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// Closing or deleting the project leaves no panel: the Communication menu and the page's
// buttons go with it instead of offering commands that have nothing to reach.
TEST(PanelDisplay, NoProjectLeavesNoCommunicationCommands) {
  const struct {
    const char* how;
    std::function<void(TFormZorvik&)> leave;
  } ways[] = {
      {"closed", [](TFormZorvik& form) { form.Item("mnuClose")->trigger(); }},
      {"deleted", [](TFormZorvik& form) { form.OnProjectDeleted(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    ShellProject shell(TChannel::Vexo_Tarn);
    TFormZorvik& form = shell.window();
    ASSERT_TRUE(shell.showPanel("HALL", TPanelType::Tarn1000));
    ASSERT_TRUE(form.Item("mnuVexoCommunication")->isVisible());
    ASSERT_TRUE(form.Item("mnuVexoCommunication")->isEnabled());
    way.leave(form);
    EXPECT_EQ(form.Panel(), nullptr);
    for (const char* menu : {"mnuVexoCommunication", "mnuCommunication"}) {
      EXPECT_FALSE(form.Item(menu)->isVisible()) << menu;
      EXPECT_FALSE(form.Item(menu)->isEnabled()) << menu;
    }
    for (const char* button : {"btnConnect", "btnReadFromPanel", "btnWriteToPanel"})
      EXPECT_FALSE(form.findChild<QWidget*>(button)->isEnabled()) << button;
    // A panel selected again in a new project brings them back.
    shell.newProject("Next");
    shell.addPanel("ROOF", TPanelType::Tarn1000);
    shell.tree().setCurrentItem(shell.node("ROOF"));
    EXPECT_TRUE(form.Item("mnuVexoCommunication")->isVisible());
    EXPECT_TRUE(form.Item("mnuVexoCommunication")->isEnabled());
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  }
}

TEST(PanelDisplay, TheMigrateItemStandsByTheMiddleModelsOnly) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  const struct {
    const char* name;
    TPanelType type;
    bool migrate;
  } cases[] = {
      {"T64", TPanelType::Tarn64, false},   {"T254", TPanelType::Tarn254, true},
      {"Q250", TPanelType::Quarn250, false},  // never shown for a Quarn model
      {"P1000", TPanelType::Pelm1000, false}, {"Q64", TPanelType::Quarn64, false},
      {"P500", TPanelType::Pelm500, true},  {"O1", TPanelType::Olvar1, false},
      {"O2", TPanelType::Olvar2, true},
  };
  for (const auto& c : cases) shell.addPanel(c.name, c.type);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.tree().setCurrentItem(shell.node(c.name));
    EXPECT_EQ(shell.window().Item("PopUpChangePanelToBrell1000")->isVisible(), c.migrate);
    // A hidden item reads disabled; the administrator may use the item shown.
    EXPECT_EQ(shell.window().Item("PopUpChangePanelToBrell1000")->isEnabled(), c.migrate);
  }
}

TEST(PanelDisplay, AHelpLinkSelectsItsNodeOfThePanelShown) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("FIRST", TPanelType::Pelm500);
  shell.addPanel("SECOND", TPanelType::Pelm500);
  TFormWebHelp& help = *form.ObjectInspector()->FormWebHelp;

  // Without a panel page a link selects nothing.
  help.ShowHelp("its:Shortcut_topics\\941.HTM");
  EXPECT_EQ(shell.tree().currentItem(), shell.root());

  shell.tree().setCurrentItem(shell.node("SECOND"));
  help.ShowHelp("its:Shortcut_topics\\941.HTM");
  EXPECT_EQ(shell.tree().currentItem(), FindNodeByKind(shell.node("SECOND"), 941));
  EXPECT_EQ(form.SelectedNode(), shell.tree().currentItem());
}

TEST(PanelDisplay, APanelRenamedInTheInspectorTakesItsFilesAlong) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("PANEL1", TPanelType::Pelm500);
  shell.addPanel("PANEL2", TPanelType::Korr302);
  const QString folder = VexoFiles().ProjectVersionPath("Lab", ShellProject::kVersion);

  shell.tree().setCurrentItem(shell.node("PANEL1"));
  typeInInspector(*form.ObjectInspector(), "Panel_Name", "LOBBY");
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  for (const char* ext : {".XML", ".ACT", ".AMP", ".DIA", ".EXT"}) {
    EXPECT_FALSE(QFile::exists(folder + "PANEL1" + ext)) << ext;
    EXPECT_TRUE(QFile::exists(folder + "LOBBY" + ext)) << ext;
  }
  EXPECT_EQ(shell.project().GetPanelInfo(0, 0, 0, "ItemName"), "LOBBY");
  TPropProject reread;
  ASSERT_TRUE(reread.OpenProject(VexoFiles().ProjFileName("Lab", ShellProject::kVersion)));
  EXPECT_EQ(reread.GetPanelInfo(0, 0, 0, "ItemName"), "LOBBY");
  EXPECT_EQ(shell.tree().currentItem()->text(0), "LOBBY");
  EXPECT_EQ(activityTexts(shell.project()).first(), "Rename panel from PANEL1 to LOBBY");

  // A name another panel has is refused: the caption and the value stay.
  typeInInspector(*form.ObjectInspector(), "Panel_Name", "PANEL2");
  EXPECT_EQ(shell.messages.shown, QStringList{"Panel name must be unique"});
  EXPECT_EQ(shell.tree().currentItem()->text(0), "LOBBY");
  EXPECT_EQ(form.ObjectInspector()->Prop()->GetPropValue("Panel_Name"), "LOBBY");
  EXPECT_TRUE(QFile::exists(folder + "LOBBY.XML"));
  EXPECT_EQ(shell.project().GetPanelInfo(0, 0, 0, "ItemName"), "LOBBY");

  // The read, mapped and diagnostic objects follow their files: saving them on leaving the
  // panel brings no file of the old name back.
  ASSERT_TRUE(form.ActualPanel());
  shell.tree().setCurrentItem(shell.root());
  for (const char* ext : {".XML", ".ACT", ".AMP", ".DIA", ".EXT"}) {
    EXPECT_FALSE(QFile::exists(folder + "PANEL1" + ext)) << ext;
    EXPECT_TRUE(QFile::exists(folder + "LOBBY" + ext)) << ext;
  }
}

TEST(PanelDisplay, APasswordOfTheWrongLengthIsToldAndPutBack) {
  ShellProject shell(TChannel::Vexo_Mavro);
  ASSERT_TRUE(shell.showPanel("LOBBY", TPanelType::Pelm500));
  TFormObjectInspector& inspector = *shell.window().ObjectInspector();
  TPropBase* panel = inspector.Prop();
  ASSERT_TRUE(panel);
  const struct {
    const char* row;
    TPropBaseEditor* editor;
  } cases[] = {
      {"Password", inspector.fPropHexEditor},
      {"Level_1_Password", inspector.fPropHexEditor},
      {"Level_2_Password", inspector.fPropHexEditor},
      {"Annunciator_Password", inspector.fPropCIDEditor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    shell.messages.shown.clear();
    const QString before = panel->GetPropValue(c.row);
    typeInInspector(inspector, c.row, "12", c.editor);
    EXPECT_EQ(shell.messages.shown, QStringList{"Password must be 4 digits long"});
    EXPECT_EQ(panel->GetPropValue(c.row), before);
  }
}

TEST(PanelDisplay, PasswordsShowMaskedAndOnlyAnAdministratorReadsOneInClear) {
  const struct {
    const char* panel;
    TPanelType type;
    const char* row;
    const char* value;
    const char* retyped;
  } panels[] = {
      {"VEXO", TPanelType::Pelm500, "Level_1_Password", "1234", "4321"},
      {"VEXO", TPanelType::Pelm500, "Annunciator_Password", "5678", "8765"},
      {"BRELL", TPanelType::Brell1004, "Passcode", "1234567", "7654321"},
      {"KORR", TPanelType::Korr502, "Passcode", "2468", "8642"},
  };
  const struct {
    TAuthority user;
    bool retypes;
    bool reveals;
  } users[] = {{TAuthority::Administrator, true, true},
               {TAuthority::Editor, true, false},
               {TAuthority::auOperator, false, false}};
  for (const auto& u : users) {
    ShellProject shell(TChannel::Vexo_Mavro, u.user);
    shell.show();
    shell.newProject("Lab");
    shell.addPanel("VEXO", TPanelType::Pelm500);
    shell.addPanel("BRELL", TPanelType::Brell1004);
    shell.addPanel("KORR", TPanelType::Korr502);
    for (const auto& p : panels) {
      SCOPED_TRACE(QStringLiteral("%1 %2 as %3")
                       .arg(enumToStr(p.type), p.row, enumToStr(u.user))
                       .toStdString());
      shell.tree().setCurrentItem(shell.node(p.panel));
      TFormObjectInspector& inspector = *shell.window().ObjectInspector();
      TPropBase* shown = inspector.Prop();
      ASSERT_TRUE(shown);
      {
        const SetUpAsAdministrator setUp(u.user);
        shown->SetPropValue(p.row, p.value);
      }
      const int row = InspectorRow(inspector, p.row);
      ASSERT_GE(row, 0);
      inspector.setRow(row);
      EXPECT_EQ(InspectorCellText(inspector, p.row), "********");

      QLineEdit* box = InspectorOpenBox(inspector);
      ASSERT_EQ(box != nullptr, u.retypes);
      EXPECT_EQ(inspector.ButtonInvoke->isVisible(), u.reveals);
      if (!box) continue;
      EXPECT_EQ(box->echoMode(), QLineEdit::Password);

      if (u.reveals) {
        QTest::mouseClick(inspector.ButtonInvoke, Qt::LeftButton);
        EXPECT_EQ(InspectorCellText(inspector, p.row), p.value);
        EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
        // Leaving the row masks it again.
        inspector.setRow(row + 1 < inspector.PropCount() ? row + 1 : row - 1);
        inspector.setRow(InspectorRow(inspector, p.row));
        EXPECT_EQ(InspectorCellText(inspector, p.row), "********");
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
      }

      // Retyped blind, and kept.
      box->selectAll();
      QTest::keyClicks(box, p.retyped);
      inspector.ValidateValues();
      QCoreApplication::sendPostedEvents();
      EXPECT_EQ(shown->GetPropValue(p.row), p.retyped);
      EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
    }
  }
}

TEST(PanelDisplay, AnIPAccountGivenTheAddressOfAnotherIsWarnedAbout) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  TVexoPanel* panel = shell.showPanel("LOBBY", TPanelType::Pelm500);
  ASSERT_TRUE(panel);
  TPropVexoIPAccount* second = panel->GetPropVexoIPAccounts(2);
  second->setIP1(10);
  second->setIP2(0);
  second->setIP3(0);
  second->setIP4(5);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const struct {
    const char* last;  // the last octet typed for account 1
    bool warned;
  } cases[] = {{"6", false}, {"5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    shell.messages.shown.clear();
    form.SelectNodeByKind(9451, false);
    ASSERT_EQ(form.ObjectInspector()->Prop(), panel->GetPropVexoIPAccounts(1));
    typeAddressInInspector(form, "IP1", {"10", "0", "0", c.last});
    EXPECT_EQ(shell.messages.shown,
              c.warned ? QStringList{TPropFrameIP::kDuplicateAddress} : QStringList{});
    EXPECT_EQ(panel->GetPropVexoIPAccounts(1)->IP4(), QString(c.last).toInt());
  }
}

// The panel's address in the inspector: a click on an octet edits that octet, and the editor
// hides the value the sheet drew under it.
TEST(PanelDisplay, TheAddressEditorEditsTheOctetClickedOverAClearGround) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  TVexoPanel* panel = shell.showPanel("HALL", TPanelType::Tarn1000);
  ASSERT_TRUE(panel);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.SelectNodeByKind(953, false);
  TFormObjectInspector& inspector = *form.ObjectInspector();
  ASSERT_EQ(inspector.Prop(), panel->PropTCPIP());
  const int ipRow = InspectorRow(inspector, "IP1");
  const int portRow = InspectorRow(inspector, "TCP_IP_Port");
  ASSERT_GE(ipRow, 0);
  ASSERT_GE(portRow, 0);
  TPropFrameIP* frame = inspector.fPropFrameIP;
  QWidget* cells = inspector.GridProps->viewport();
  // The fields are as wide as three digits of the font need.
  const int field = TPropFrameIP::FieldWidth(frame->edCoders[0]->fontMetrics());
  for (int octet = 0; octet < 4; ++octet) {
    SCOPED_TRACE(octet);
    inspector.setRow(portRow);
    ASSERT_TRUE(frame->isHidden());
    const QRect value =
        inspector.GridProps->visualRect(inspector.GridProps->model()->index(ipRow, 1));
    ASSERT_GE(value.width(), 4 * field + 3 * 8);
    // The middle of the octet's field, as the frame will lay it over the cell.
    const QPoint at(value.left() + octet * (field + 8) + field / 2,
                    value.center().y());
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    ASSERT_FALSE(frame->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), frame->edCoders[size_t(octet)]);
  }

  // Between the fields, above the dot, nothing of the sheet's text shows through.
  QCoreApplication::processEvents();
  const QImage shown = cells->grab(frame->geometry()).toImage();
  const QColor ground = frame->palette().color(QPalette::Base);
  int stray = 0;
  for (int dot = 0; dot < 3; ++dot) {
    const int left = (dot + 1) * field + dot * 8;
    for (int x = left + 1; x < left + 6; ++x)
      for (int y = 1; y < frame->edCoders[0]->height() - 8; ++y)  // above the dot
        stray += shown.pixelColor(x, y) != ground;
  }
  EXPECT_EQ(stray, 0);
}

// The Communication tab's Help button shows a picture of its own, whatever the desktop's icon
// theme holds: drawn at every size a button asks for.
TEST(PanelDisplay, TheCommunicationTabsHelpButtonHasAPicture) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(shell.showPanel("HALL", TPanelType::Tarn1000));
  auto* help = form.findChild<QPushButton*>("BitBtnHelp");
  ASSERT_TRUE(help);
  for (const int size : {16, 24, 32}) {
    SCOPED_TRACE(size);
    const QImage picture = help->icon().pixmap(size, size).toImage();
    ASSERT_FALSE(picture.isNull());
    int ground = 0, mark = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, y);
        if (colour.alpha() < 255) continue;
        if (colour.blue() > 150 && colour.red() < 80) ++ground;
        if (colour == Qt::white) ++mark;
      }
    // A filled round ground with a readable mark on it.
    EXPECT_GT(ground, picture.width() * picture.height() / 3);
    EXPECT_GT(mark, 3);
  }
}

TEST(PanelDisplay, TheProjectRenamedInTheInspectorMovesItsFolderOrIsRefused) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("PANEL1", TPanelType::Pelm64);
  ASSERT_TRUE(form.Users()->AddUserProj(0, "Lab"));
  ASSERT_TRUE(QDir().mkpath(VexoFiles().ProjectPath("Other")));
  const QString projects = VexoFiles().ProjectsDir();
  shell.selectRoot();
  TFormObjectInspector& inspector = *form.ObjectInspector();
  ASSERT_EQ(inspector.Prop(), form.PropProject());
  // The project's name row is read-only: the rename is what its name editor would call.
  const auto rename = [&inspector](const QString& typed) {
    QString oldName = "Lab", newName = typed;
    ASSERT_TRUE(static_cast<bool>(inspector.OnExitName));
    inspector.OnExitName(oldName, newName);
    QCoreApplication::sendPostedEvents();
  };

  const struct {
    const char* typed;
    const char* message;
  } refused[] = {
      {"OTHER", "Duplicated Project: OTHER"},
      {"LAB", "Duplicated Project: LAB"},
      {"..", "Invalid project name: .."},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    shell.messages.shown.clear();
    rename(r.typed);
    EXPECT_EQ(shell.messages.shown, QStringList{r.message});
    EXPECT_EQ(shell.root()->text(0), "Lab");
    EXPECT_EQ(form.PropProject()->Project_Name(), "Lab");
    EXPECT_TRUE(QFile::exists(projects + "Lab/01_00_00/Project.XML"));
    EXPECT_TRUE(QFile::exists(projects + "Other"));
  }

  shell.messages.shown.clear();
  rename("Annex");
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  EXPECT_FALSE(QFile::exists(projects + "Lab"));
  EXPECT_TRUE(QFile::exists(projects + "Annex/01_00_00/PANEL1.XML"));
  TPropProject reread;
  ASSERT_TRUE(reread.OpenProject(VexoFiles().ProjFileName("Annex", ShellProject::kVersion)));
  EXPECT_EQ(reread.Project_Name(), "Annex");
  EXPECT_EQ(form.PropProject()->Folder(), projects + "Annex/01_00_00/");
  EXPECT_EQ(shell.root()->text(0), "Annex");
  EXPECT_EQ(form.Users()->GetUserProj(0, 0, "Project_Name"), "Annex");
  EXPECT_EQ(activityTexts(shell.project()).first(), "Project Renamed: Lab -> Annex");
  // The renamed project's panels open from the new folder.
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  ASSERT_TRUE(form.Panel());
  EXPECT_EQ(form.Panel()->GetPanelName(), "PANEL1");
}

// The inspector's captions read whole beside their values: the panel's, and a zone's two
// message lines told apart; a caption too long for the column still has its whole text as its
// tip, and the values keep room for an address. The picture is for a person to look at.
TEST(PanelDisplay, TheInspectorShowsTheCaptionsWhole) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(shell.showPanel("HALL", TPanelType::Tarn1000));
  TFormObjectInspector& inspector = *form.ObjectInspector();
  const auto check = [&](const char* object, const QStringList& whole) {
    SCOPED_TRACE(object);
    QCoreApplication::processEvents();
    const QAbstractItemModel& model = *inspector.GridProps->model();
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex caption = model.index(row, 0);
      shown << caption.data().toString();
      EXPECT_EQ(caption.data(Qt::ToolTipRole).toString(), shown.last());
    }
    const QFontMetrics metrics(inspector.GridProps->font());
    const int room = inspector.GridProps->columnWidth(0) - 4;
    for (const QString& caption : whole) {
      EXPECT_TRUE(shown.contains(caption)) << caption.toStdString();
      EXPECT_LE(metrics.horizontalAdvance(caption), room) << caption.toStdString();
    }
    EXPECT_GE(inspector.GridProps->viewport()->width() - inspector.GridProps->columnWidth(0),
              TPropFrameIP::FramedWidth(inspector.fPropFrameIP->edCoders[0]->fontMetrics()));
  };
  check("panel", {"Firmware Version", "Level 1 Password", "Level 2 Password", "Panel Name"});
  const QString picture = QDir::temp().filePath("quenby-inspector.png");
  ASSERT_TRUE(inspector.grab().save(picture));
  std::cout << "Inspector picture: " << picture.toStdString() << std::endl;

  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  inspector.setProp(panel->GetPropZone(1));
  check("zone", {"Message Line 1", "Message Line 2"});
}

// What the inspector shows for a new region, site and panel holds no placeholder: the name
// rows have their captions, a new panel's comment is empty.
TEST(PanelDisplay, NoPlaceholderTextShowsForANewRegionSiteOrPanel) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  ASSERT_TRUE(shell.project().AddRegion(0, "North"));
  ASSERT_TRUE(shell.project().AddSite(0, 0, "Hall"));
  shell.addPanel("BRELL", TPanelType::Brell1004);
  shell.addPanel("KORR", TPanelType::Korr502);
  TFormObjectInspector& inspector = *shell.window().ObjectInspector();
  const QAbstractItemModel* sheet = inspector.GridProps->model();
  const std::pair<const char*, const char*> names[] = {{"North", "Region Name"},
                                                       {"Hall", "Site Name"}};
  for (const auto& [node, caption] : names) {
    SCOPED_TRACE(node);
    ASSERT_TRUE(shell.node(node));
    shell.tree().setCurrentItem(shell.node(node));
    const int row = InspectorRow(inspector, "ItemName");
    ASSERT_GE(row, 0);
    EXPECT_EQ(sheet->data(sheet->index(row, 0)).toString(), caption);
    EXPECT_EQ(InspectorCellText(inspector, "ItemName"), node);
  }
  for (const char* panel : {"BRELL", "KORR"}) {
    SCOPED_TRACE(panel);
    QTreeWidgetItem* contact = shell.node(panel) ? shell.node(panel)->child(0) : nullptr;
    ASSERT_TRUE(contact);
    shell.tree().setCurrentItem(contact);
    ASSERT_EQ(inspector.Prop(), shell.window().Panel()->PropPanelContact());
    ASSERT_GE(InspectorRow(inspector, "Comment"), 0);
    EXPECT_EQ(inspector.Prop()->GetPropValue("Comment"), "");
  }
}

TEST(PanelDisplay, TheProjectPaneStaysLeftAndTheInspectorShowsFromTheOpening) {
  ShellProject shell(TChannel::Harnel);
  TFormZorvik& form = shell.window();
  shell.show();
  // Room for the page beside the pane: a narrower window takes the page's room from the pane.
  form.resize(1400, 700);
  shell.newProject("Lab");
  QCoreApplication::processEvents();
  auto* dock = form.findChild<QDockWidget*>("dockProperties");
  ASSERT_TRUE(dock);
  // The opened project shows in the inspector at once, without a click on its node.
  EXPECT_TRUE(dock->isVisible());
  EXPECT_EQ(form.ObjectInspector()->Prop(), &shell.project());

  QWidget* pane = form.findChild<QWidget*>("pnlProject");
  ASSERT_TRUE(pane && pane->isVisible());
  const int opened = pane->mapTo(&form, QPoint(0, 0)).x();
  const int openedWidth = pane->width();
  EXPECT_LE(opened, 12);
  shell.addPanel("HALL", TPanelType::Brell1004);
  shell.tree().setCurrentItem(shell.node("HALL"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(form.ShownPage() && form.ShownPage()->isVisible());
  EXPECT_EQ(pane->mapTo(&form, QPoint(0, 0)).x(), opened);
  // Nor does it change its width, with a page beside it or without.
  EXPECT_EQ(pane->width(), openedWidth);
  // The page takes the room beside the pane: no gap between them.
  EXPECT_LE(form.ShownPage()->mapTo(&form, QPoint(0, 0)).x() - (opened + pane->width()), 12);
  // A picture of the main window with a panel selected, for a person to look at.
  const QString file = QDir::temp().filePath("quenby-main-window-panel-selected.png");
  EXPECT_TRUE(form.grab().save(file));
  std::cout << "Main window picture: " << file.toStdString() << std::endl;
  shell.tree().setCurrentItem(shell.tree().topLevelItem(0));
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.ShownPage() && form.ShownPage()->isVisible());
  EXPECT_EQ(pane->width(), openedWidth);
}

// A picture of a project of two panels, for a person to look at.
TEST(PanelDisplay, PictureOfATwoPanelTree) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-project-tree-XXXXXX");
  pictures.setAutoRemove(false);
  ASSERT_TRUE(pictures.isValid());
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("LOBBY", TPanelType::Pelm500);
  shell.addPanel("GARAGE", TPanelType::Korr502);
  shell.node("LOBBY")->setExpanded(true);
  FindNodeByKind(shell.node("LOBBY"), 94)->setExpanded(true);
  shell.tree().setCurrentItem(FindNodeByKind(shell.node("LOBBY"), 943));
  shell.tree().setCurrentItem(shell.node("LOBBY"));
  QCoreApplication::processEvents();
  const QString file = pictures.filePath("project-tree.png");
  ASSERT_TRUE(form.grab().save(file));
  std::cout << "Project tree picture: " << file.toStdString() << std::endl;
}

}  // namespace

// The project pane fills the client area from its caption bar down at every size of the
// window: the tree starts right under the caption bar after the window, activated while small,
// is maximised, made larger still and restored.
TEST(PanelDisplay, TheTreeStartsUnderTheProjectCaptionAtEverySize) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  form.resize(1024, 400);
  ASSERT_TRUE(shell.showPanel("HALL", TPanelType::Pelm500));
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* pane = form.findChild<QWidget*>(QStringLiteral("pnlProject"));
  auto* caption = form.findChild<QWidget*>(QStringLiteral("pnlProjectDesc"));
  ASSERT_TRUE(pane && caption);
  QTreeWidget& tree = shell.tree();
  const auto check = [&](const char* size, int least) {
    SCOPED_TRACE(size);
    QTRY_VERIFY_WITH_TIMEOUT(form.height() >= least, 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(caption->height(), caption->sizeHint().height());
    EXPECT_EQ(tree.mapTo(pane, QPoint(0, 0)).y(), caption->height());
    // The tree reaches the pane's foot: no room is left under it either.
    EXPECT_EQ(tree.mapTo(pane, QPoint(0, tree.height())).y(), pane->height());
  };
  check("small", 0);
  const int small = form.height();
  form.showMaximized();
  check("maximised", small + 100);
  form.resize(form.width(), form.height() + 300);
  check("larger", small + 400);
  form.showNormal();
  check("restored", 0);
}
