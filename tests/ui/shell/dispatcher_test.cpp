// The node dispatcher and the opening of panels on the real main window: what each node brings
// forward and hands to the inspector, the four objects of an addressable panel opened, saved
// and freed together, the zone rules and the read-only view, and the conventional link's panel.
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "comm/conventional/communication.h"
#include "comm/conventional/convpanellink.h"
#include "foundation/common/displaymsg.h"
#include "foundation/files/savefile.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/conventional/status.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "ui/commwindows/formcommunication.h"

namespace {

QString panelFolder(const QString& project) {
  return VexoFiles().ProjectVersionPath(project, ShellProject::kVersion);
}

QString currentTab(TFormZorvik& form, const char* pageName) {
  auto* page = form.findChild<QTabWidget*>(QLatin1String(pageName));
  return page->currentWidget()->objectName();
}

// Whether every property the object shows but `except` is disabled.
bool allDisabledBut(TPropBase* object, const QString& except) {
  for (int i = 0; i < object->PropCount(); ++i) {
    const QString name = object->PropName(i);
    if ((name == except) == object->IsDisable(name)) return false;
  }
  return true;
}

// Every file of the folder whose name starts with `name`, with its bytes.
std::map<QString, QByteArray> folderBytes(const QString& folder, const QString& name) {
  std::map<QString, QByteArray> files;
  for (const QFileInfo& info : QDir(folder).entryInfoList({name + "*"}, QDir::Files | QDir::Hidden)) {
    QFile file(info.filePath());
    files[info.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  return files;
}

template <typename T>
std::vector<TPropBase*> objectsOf(const std::vector<T*>& list) {
  return {list.begin(), list.end()};
}

// A click (with modifiers) on a row of an event list, as the user makes it.
void clickRow(QListWidget& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QListWidgetItem* item = list.item(row);
  ASSERT_TRUE(item);
  list.scrollToItem(item);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                    list.visualItemRect(item).center());
}

// A write that fails once the upgrade writes documents of the current data version.
ssize_t failWritingCurrentVersion(int fd, const void* data, size_t size) {
  if (memmem(data, size, "CUDBVersion=\"8\"", 15)) {
    errno = EIO;
    return -1;
  }
  return ::write(fd, data, size);
}

TEST(Dispatcher, AnAddressablePanelOpensItsFourObjectsOnceAndFreesThemForAnother) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.newProject("Four");
  shell.addPanel("FIRST", TPanelType::Pelm500);
  shell.addPanel("SECOND", TPanelType::Pelm64);
  const QString folder = panelFolder("Four");
  // A panel never mapped has no mapped file; one never diagnosed has a damaged one here.
  ASSERT_TRUE(QFile::remove(folder + "FIRST.AMP"));
  ASSERT_TRUE(QFile::remove(folder + "FIRST.DIA"));

  shell.tree().setCurrentItem(shell.node("FIRST"));
  ASSERT_TRUE(form.Panel());
  ASSERT_TRUE(form.ActualPanel());
  ASSERT_TRUE(form.ActualMapPanel());
  EXPECT_EQ(form.DiagnosticPanel(), nullptr);
  EXPECT_TRUE(QFile::exists(folder + "FIRST.AMP"));
  EXPECT_EQ(form.ActualMapPanel()->Panel_Type(), TPanelType::Pelm500);
  EXPECT_EQ(shell.messages.shown.count(QStringLiteral("Cannot open panel: ") + folder + "FIRST"),
            1)
      << shell.messages.shown.join('\n').toStdString();
  EXPECT_EQ(HelpTopicFolder, "Vexo/");

  // A second node of the same panel opens nothing again.
  TPanelBase* configured = form.Panel();
  TVexoPanel* read = form.ActualPanel();
  shell.tree().setCurrentItem(FindNodeByKind(shell.node("FIRST"), 941));
  EXPECT_EQ(form.Panel(), configured);
  EXPECT_EQ(form.ActualPanel(), read);

  // Saving writes the configured, read and diagnostic documents, never the mapped one.
  for (const char* ext : {".XML", ".ACT", ".AMP"}) QFile::remove(folder + "FIRST" + ext);
  shell.tree().setCurrentItem(shell.root());
  EXPECT_TRUE(QFile::exists(folder + "FIRST.XML"));
  EXPECT_TRUE(QFile::exists(folder + "FIRST.ACT"));
  EXPECT_FALSE(QFile::exists(folder + "FIRST.AMP"));
  EXPECT_EQ(form.Panel(), nullptr);
  EXPECT_EQ(form.ActualPanel(), nullptr);
  // The mapped object stays until the panel objects are freed together.
  EXPECT_TRUE(form.ActualMapPanel());

  shell.tree().setCurrentItem(shell.node("SECOND"));
  ASSERT_TRUE(form.Panel());
  EXPECT_EQ(form.Panel()->GetPanelName(), "SECOND");
  for (TVexoPanel* other : {form.ActualPanel(), form.ActualMapPanel(), form.DiagnosticPanel()}) {
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetPanelName(), "SECOND");
    EXPECT_EQ(other->Panel_Type(), TPanelType::Pelm64);
  }
}

TEST(Dispatcher, AddressableNodesBringTheirTabAndObjects) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Nodes");
  shell.addPanel("TARN", TPanelType::Tarn1000);
  shell.tree().setCurrentItem(shell.node("TARN"));
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);

  const struct {
    int code;
    const char* tab;
    TPropBase* object;  // nullptr: the inspector is emptied
  } cases[] = {
      {9, "tsTarnPanel", panel->PropPanel()},
      {90, "tsTarnPanel", panel->PropPanelContact()},
      {91, "tsTarnPanel", panel->PropBanner()},
      {92, "tsVexoNACs", nullptr},
      {94, "tsVexoCMS", nullptr},
      {941, "tsVexoCMS", panel->PropDialer()},
      {944, "tsVexoCMS", panel->GetPropAccount(2)},
      {946, "tsVexoCMS", panel->PropOffPremiseDefaults()},
      {9423, "tsVexoCMS", panel->GetPropVexoIPDialers(3)},
      {9458, "tsVexoCMS", panel->GetPropVexoIPAccounts(8)},
      {951, "tsVexoCommunication", panel->PropCUDialer()},
      {952, "tsVexoCommunication", panel->PropComPort()},
      {953, "tsVexoCommunication", panel->PropTCPIP()},
      {97, "tsVexoPrinter", panel->PropPrinter()},
      {98, "tsVexoAnnunciators", nullptr},
      {985, "tsVexoAnnunciators", panel->GetPropAnnunciator(5)},
      {99, "tsVexoDevices", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    form.SelectNodeByKind(c.code, false);
    EXPECT_EQ(NodeKind(shell.tree().currentItem()), c.code);
    EXPECT_EQ(currentTab(form, "pcVexo"), c.tab);
    EXPECT_EQ(form.ObjectInspector()->Prop(), c.object);
    EXPECT_EQ(form.Panel(), panel);
  }
  // An IP account tells the inspector the panel it belongs to.
  form.SelectNodeByKind(9451, false);
  EXPECT_EQ(form.ObjectInspector()->VexoPanel, panel);

  // The events node lists the panel's events and shows the first.
  form.SelectNodeByKind(96, false);
  EXPECT_EQ(currentTab(form, "pcVexo"), "tsVexoEvents");
  auto* events = form.findChild<QListWidget*>("lbVexoEvents");
  ASSERT_GT(events->count(), 0);
  EXPECT_EQ(events->currentRow(), 0);
  ASSERT_TRUE(form.ObjectInspector()->Prop());
  EXPECT_EQ(form.ObjectInspector()->Prop()->GetPropValue("Event"),
            events->item(0)->text());

  // The opened page, as the user sees it.
  form.SelectNodeByKind(91, false);
  const QString png = QDir::temp().filePath(QStringLiteral("quenby_opened_panel_page.png"));
  EXPECT_TRUE(form.grab().save(png));
  std::printf("opened page screenshot: %s\n", qPrintable(png));
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

TEST(Dispatcher, APartnerOfAClassAPairShowsOnlyItsDescription) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.newProject("Zones");
  shell.addPanel("KORR", TPanelType::Korr502);
  shell.tree().setCurrentItem(shell.node("KORR"));
  auto* korr = dynamic_cast<TKorrPanel*>(form.Panel());
  ASSERT_TRUE(korr);
  korr->GetPropIDCZone(3)->SetPropValue("IDC_Class", "A");
  korr->PropPanel()->SetPropValue("RRM_Mode", "Matrix");

  form.SelectNodeByKind(723, false);  // IDC 4
  TPropBase* zone4 = korr->GetPropIDCZone(4);
  ASSERT_EQ(form.ObjectInspector()->Prop(), zone4);
  EXPECT_TRUE(allDisabledBut(zone4, "Description"));
  EXPECT_EQ(currentTab(form, "pcKorr502"), "tsKorr502Panel");
  // Zone 3 itself stays editable.
  form.SelectNodeByKind(722, false);
  EXPECT_FALSE(korr->GetPropIDCZone(3)->IsDisable("Zone_Type"));
  EXPECT_FALSE(korr->GetPropIDCZone(3)->IsDisable("Matrix_RRM_Relay"));

  // A common alarm relay leaves no relay to choose per zone.
  korr->PropPanel()->SetPropValue("RRM_Mode", "Common_Alarm");
  form.SelectNodeByKind(720, false);
  EXPECT_TRUE(korr->GetPropIDCZone(1)->IsDisable("Matrix_RRM_Relay"));
  EXPECT_FALSE(korr->GetPropIDCZone(1)->IsDisable("Zone_Type"));
}

TEST(Dispatcher, ABrellPanelWithAKorrDialerShowsTheKorrTypeObjects) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Dialers");
  shell.addPanel("BRELL", TPanelType::Brell302);
  shell.tree().setCurrentItem(shell.node("BRELL"));
  auto* brell = dynamic_cast<TConvPanel*>(form.Panel());
  ASSERT_TRUE(brell);

  // With its own dialer the account is the panel's, the restore events have their tab.
  form.SelectNodeByKind(3422, false);
  EXPECT_EQ(form.ObjectInspector()->Prop(), brell->GetPropAccount(2));
  EXPECT_EQ(currentTab(form, "pcBrell302Dialer"), "tsBrell302DialerAccounts");
  form.SelectNodeByKind(3434, false);
  EXPECT_EQ(currentTab(form, "pcBrell302Dialer"), "tsBrell302DialerEventsRestore");

  brell->PropPanel()->SetPropValue("Dialer_Model", "KorrDACT");
  form.SelectNodeByKind(3411, false);
  EXPECT_EQ(form.ObjectInspector()->Prop(), brell->PropKorrDialer());
  form.SelectNodeByKind(3422, false);
  EXPECT_EQ(form.ObjectInspector()->Prop(), brell->GetPropKorrDialerAccount(2));
  EXPECT_EQ(currentTab(form, "pcBrell302"), "tsBrell302Dialer");
  // The restore node brings no tab forward and shows nothing.
  form.SelectNodeByKind(3431, false);
  form.SelectNodeByKind(3434, false);
  EXPECT_EQ(currentTab(form, "pcBrell302Dialer"), "tsBrell302DialerEventsSystem");
  EXPECT_EQ(form.ObjectInspector()->Prop(), nullptr);
}

TEST(Dispatcher, DialerEventListsShowTheEventsOfTheDialerAndAClickHandsThemOn) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lists");
  shell.addPanel("BRELL", TPanelType::Brell502);
  shell.addPanel("KORR", TPanelType::Korr302);
  shell.tree().setCurrentItem(shell.node("BRELL"));
  auto* brell = dynamic_cast<TConvPanel*>(form.Panel());
  ASSERT_TRUE(brell);

  const struct {
    const char* dialerModel;
    int code;
    const char* list;
    std::vector<TPropBase*> events;
  } cases[] = {
      {"BrellDACT", 4431, "lbBrell502EventsSystem", objectsOf(brell->PropSystemEvents())},
      {"BrellDACT", 4432, "lbBrell502EventsIDC", objectsOf(brell->PropIDCEvents())},
      {"BrellDACT", 4433, "lbBrell502EventsNAC", objectsOf(brell->PropNACEvents())},
      {"BrellDACT", 4434, "lbBrell502EventsRestore", objectsOf(brell->PropRestoreEvents())},
      {"KorrDACT", 4431, "lbBrell502EventsSystem", objectsOf(brell->PropKorrSystemEvents())},
      {"KorrDACT", 4432, "lbBrell502EventsIDC", objectsOf(brell->PropKorrIDCEvents())},
      {"KorrDACT", 4433, "lbBrell502EventsNAC", objectsOf(brell->PropKorrNACEvents())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dialerModel) + " " + std::to_string(c.code));
    brell->PropPanel()->SetPropValue("Dialer_Model", c.dialerModel);
    form.SelectNodeByKind(c.code, false);
    auto* list = form.findChild<QListWidget*>(c.list);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->isVisible());
    // One row per event object, named after it; the system events read without "_".
    ASSERT_EQ(list->count(), int(c.events.size()));
    QString name = c.events.back()->GetPropValue("Event");
    if (c.code == 4431) name.replace('_', ' ');
    EXPECT_EQ(list->item(list->count() - 1)->text(), name);
    clickRow(*list, 0);
    EXPECT_EQ(form.ObjectInspector()->Props(), QList<TPropBase*>{c.events.front()});
    if (c.events.size() > 1) {
      clickRow(*list, int(c.events.size()) - 1, Qt::ControlModifier);
      EXPECT_EQ(form.ObjectInspector()->Props(),
                (QList<TPropBase*>{c.events.front(), c.events.back()}));
    }
  }
  // The NAC and restore lists never hold a selection together.
  brell->PropPanel()->SetPropValue("Dialer_Model", "BrellDACT");
  form.SelectNodeByKind(4433, false);
  auto* nacs = form.findChild<QListWidget*>("lbBrell502EventsNAC");
  clickRow(*nacs, 0);
  form.SelectNodeByKind(4434, false);
  clickRow(*form.findChild<QListWidget*>("lbBrell502EventsRestore"), 0);
  EXPECT_TRUE(nacs->selectedItems().isEmpty());

  // Another dialer model chosen while its list is shown: the Korr dialer's 22 system events
  // at once, and no restore tab then.
  form.SelectNodeByKind(4431, false);
  auto* dialerTabs = form.findChild<QTabWidget*>("pcBrell502Dialer");
  const auto restoreTabShown = [dialerTabs] {
    return dialerTabs->isTabVisible(
        dialerTabs->indexOf(dialerTabs->findChild<QWidget*>("tsBrell502DialerEventsRestore")));
  };
  EXPECT_TRUE(restoreTabShown());
  brell->PropPanel()->SetPropValue("Dialer_Model", "KorrDACT");
  EXPECT_EQ(form.findChild<QListWidget*>("lbBrell502EventsSystem")->count(), 22);
  EXPECT_FALSE(restoreTabShown());
  brell->PropPanel()->SetPropValue("Dialer_Model", "BrellDACT");
  EXPECT_EQ(form.findChild<QListWidget*>("lbBrell502EventsSystem")->count(), 21);
  EXPECT_TRUE(restoreTabShown());
  // A new name captions the panel's node as it is written.
  brell->PropPanel()->SetPropValue("Panel_Name", "Lobby");
  EXPECT_EQ(shell.node("Lobby"), FindPanelNode(shell.tree().currentItem()));
  brell->PropPanel()->SetPropValue("Panel_Name", "BRELL");

  // A Korr page's lists are fixed; a row stands for the panel's own event of that place.
  shell.tree().setCurrentItem(shell.node("KORR"));
  auto* korr = dynamic_cast<TKorrPanel*>(form.Panel());
  ASSERT_TRUE(korr);
  const struct {
    int code;
    const char* list;
    std::vector<TPropBase*> events;
    const char* firstRow;
  } korrCases[] = {
      {6431, "lbKorr302EventsSystem", objectsOf(korr->PropSystemEvents()), "AC_Failure"},
      {6432, "lbKorr302EventsIDC", objectsOf(korr->PropIDCEvents()), "Alarm"},
      {6433, "lbKorr302EventsNAC", objectsOf(korr->PropNACEvents()), "Disable"},
  };
  for (const auto& c : korrCases) {
    SCOPED_TRACE(c.code);
    form.SelectNodeByKind(c.code, false);
    auto* list = form.findChild<QListWidget*>(c.list);
    ASSERT_EQ(list->count(), int(c.events.size()));
    EXPECT_EQ(list->item(0)->text(), c.firstRow);
    clickRow(*list, list->count() - 1);
    EXPECT_EQ(form.ObjectInspector()->Prop(), c.events.back());
    // Shown again, the node hands on the row chosen.
    form.SelectNodeByKind(6, false);
    form.SelectNodeByKind(c.code, false);
    EXPECT_EQ(form.ObjectInspector()->Prop(), c.events.back());
  }
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

TEST(Dispatcher, ABrellZoneNodeShowsOnlyTheNACMappingsItMayChange) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.newProject("Mappings");
  shell.addPanel("BRELL", TPanelType::Brell1004);
  shell.tree().setCurrentItem(shell.node("BRELL"));
  auto* brell = dynamic_cast<TConvPanel*>(form.Panel());
  ASSERT_TRUE(brell);
  brell->GetPropNACZone(3)->SetPropValue("NAC_Class", "A");  // an odd NAC's class is no bar
  brell->GetPropNACZone(4)->SetPropValue("NAC_Class", "A");
  // A class-A pair, as the zone editing leaves it: zone 4 mirrors zone 3.
  brell->GetPropIDCZone(3)->SetPropValue("IDC_Class", "A");
  brell->GetPropIDCZone(4)->SetPropValue("IDC_Class", "A");

  const struct {
    int zone;
    const char* enabled;  // one letter per NAC_Zone_1..4: e enabled, d disabled
  } cases[] = {
      {1, "eeed"},  // NAC 4 is the even zone of a class-A pair
      {3, "eeed"},
      {4, "dddd"},  // the even zone of a class-A IDC pair maps nothing of its own
      {10, "eeed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    TPropBase* zone = brell->GetPropIDCZone(c.zone);
    zone->DisableAll();  // what an earlier selection left is put right
    zone->Enable("Description");
    form.SelectNodeByKind(500 + 19 + c.zone, false);
    ASSERT_EQ(form.ObjectInspector()->Prop(), zone);
    for (int nac = 1; nac <= 4; ++nac)
      EXPECT_EQ(zone->IsDisable(QStringLiteral("NAC_Zone_%1").arg(nac)), c.enabled[nac - 1] == 'd')
          << nac;
  }
  // NAC 4 back to class B frees its mapping on the next selection.
  brell->GetPropNACZone(4)->SetPropValue("NAC_Class", "B");
  form.SelectNodeByKind(520, false);
  EXPECT_FALSE(brell->GetPropIDCZone(1)->IsDisable("NAC_Zone_4"));
}

TEST(Dispatcher, OperatorsAndVisitorsGetReadOnlyObjects) {
  for (const TAuthority user : {TAuthority::auOperator, TAuthority::Visitor, TAuthority::Editor}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    ShellProject shell(TChannel::Vexo_Mavro, user);
    TFormZorvik& form = shell.window();
    shell.newProject("Rights");
    shell.addPanel("VEXO", TPanelType::Pelm500);
    shell.tree().setCurrentItem(shell.node("VEXO"));
    form.SelectNodeByKind(941, false);
    TPropBase* dialer = form.ObjectInspector()->Prop();
    ASSERT_TRUE(dialer);
    const bool readOnly = user != TAuthority::Editor;
    EXPECT_EQ(allDisabledBut(dialer, QString()), readOnly);
  }
}

TEST(Dispatcher, ACodeThatIsNoNumberIsReportedAndTheMenusStillFollow) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.newProject("Broken");
  shell.addPanel("VEXO", TPanelType::Pelm500);
  QTreeWidgetItem* contact = FindNodeByKind(shell.node("VEXO"), 90);
  contact->setData(0, projecttree::kKindRole, QStringLiteral("9x"));
  // A family set behind the menus' back: only a refresh shows its Communication menu.
  form.SetShownPanelFamily(TFormZorvik::TPanelFamily::Vexo);
  ASSERT_FALSE(form.Item("mnuVexoCommunication")->isVisible());
  shell.tree().setCurrentItem(contact);
  ASSERT_EQ(shell.messages.shown.size(), 1);
  EXPECT_TRUE(shell.messages.shown.first().startsWith("Navigate "))
      << shell.messages.shown.first().toStdString();
  EXPECT_EQ(form.SelectedNode(), contact);
  EXPECT_TRUE(form.Item("mnuVexoCommunication")->isVisible());
}

TEST(Dispatcher, AConventionalPanelIsTheLinksPanelAndItsBannerTheDisplay) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  ASSERT_TRUE(form.Status());
  EXPECT_EQ(panelStatusModel(), static_cast<PanelStatusModel*>(form.Status()));
  EXPECT_EQ(::DefaultDevices, form.DefaultDevices());
  ASSERT_TRUE(form.Communication());
  shell.newProject("Link");
  shell.addPanel("BRELL", TPanelType::Brell502);
  shell.addPanel("GONE", TPanelType::Brell502);
  shell.addPanel("GONEKORR", TPanelType::Korr502);
  ASSERT_TRUE(QFile::remove(panelFolder("Link") + "GONE.XML"));
  ASSERT_TRUE(QFile::remove(panelFolder("Link") + "GONEKORR.XML"));

  shell.tree().setCurrentItem(shell.node("BRELL"));
  ASSERT_TRUE(form.Panel());
  ASSERT_TRUE(form.PanelLink());
  EXPECT_EQ(form.Communication()->Panel, form.PanelLink());
  EXPECT_EQ(form.PanelLink()->panel(), form.Panel());
  EXPECT_EQ(form.Communication()->MemoryMap, form.PanelLink()->MemoryMap());

  // A banner line edited in the inspector shows on the page's display at once.
  form.SelectNodeByKind(41, false);
  ASSERT_EQ(form.ObjectInspector()->Prop(), form.Panel()->PropBanner());
  typeInInspector(*form.ObjectInspector(), "Line_1", "LOBBY EAST",
                  form.ObjectInspector()->fPropStringEditor);
  EXPECT_EQ(form.findChild<QLabel*>("fcLabelBrell502Display1")->text(), "LOBBY EAST");

  // A panel whose file is missing says so and leaves the link without a panel.
  shell.tree().setCurrentItem(shell.node("GONE"));
  EXPECT_EQ(shell.messages.shown, QStringList{" File does not exist!"});
  EXPECT_EQ(form.Panel(), nullptr);
  EXPECT_EQ(form.Communication()->Panel, nullptr);
  EXPECT_EQ(form.Communication()->MemoryMap, nullptr);

  // A Korr panel tells a missing file itself; the opener does not tell it again.
  shell.messages.shown.clear();
  shell.tree().setCurrentItem(shell.node("GONEKORR"));
  EXPECT_EQ(shell.messages.shown, QStringList{" File does not exist!"});
  EXPECT_EQ(form.Panel(), nullptr);
}

TEST(Dispatcher, AConventionalChannelHasNoCatalogue) {
  ShellProject shell(TChannel::Harnel);
  EXPECT_EQ(shell.window().DefaultDevices(), nullptr);
  EXPECT_EQ(::DefaultDevices, nullptr);
  EXPECT_EQ(panelStatusModel(), static_cast<PanelStatusModel*>(shell.window().Status()));
}


TEST(Dispatcher, TheUpgradeNoticeShowsOnceAndAFailedUpgradeOpensNothing) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Old");
  shell.addPanel("Panel1", TPanelType::Tarn254);
  shell.addPanel("Panel2", TPanelType::Tarn254);
  const QString folder = panelFolder("Old");
  // Both panels as data version 7 kept them: a photo-heat detector typed verified smoke.
  for (const QString& name : {QStringLiteral("Panel1"), QStringLiteral("Panel2")}) {
    SetFourLoopPanel(TPanelType::Tarn254);
    std::unique_ptr<TVexoPanel> old = CreateVexoPanel(TPanelType::Tarn254);
    ASSERT_TRUE(old->OpenPanel(folder + name + ".XML"));
    old->Initialize();
    TPropDevice* detector = old->AddDevice(1, 5, TDeviceModel::Tarn_PHD, true, 1);
    ASSERT_TRUE(detector);
    detector->SetPropValue("Device_Type", "dtSmoke_Verified");
    ASSERT_TRUE(old->SavePanel());
    QFile file(folder + name + ".XML");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("CUDBVersion=\"8\""));
    text.replace("CUDBVersion=\"8\"", "CUDBVersion=\"7\"");
    ASSERT_TRUE(SaveStringToFile(folder + name + ".XML", text));
  }
  DisplayMsg().SetShowVerifiedDeviceInfo(false);

  // Brought up to date on its first open: the notice once, and not on the next open. The
  // upgrade stores an Alt Operation its setting cannot take: put back, and said, once.
  shell.tree().setCurrentItem(shell.node("Panel1"));
  ASSERT_TRUE(form.Panel()) << shell.messages.shown.join('\n').toStdString();
  ASSERT_EQ(shell.messages.shown.size(), 2) << shell.messages.shown.join('\n').toStdString();
  EXPECT_TRUE(shell.messages.shown[0].contains("Alt Operation \"None\""));
  const QString notice = shell.messages.shown[1];
  EXPECT_TRUE(notice.startsWith("To comply with UL 864")) << notice.toStdString();
  shell.tree().setCurrentItem(shell.root());
  shell.tree().setCurrentItem(shell.node("Panel1"));
  EXPECT_EQ(shell.messages.shown.size(), 2) << shell.messages.shown.join('\n').toStdString();
  shell.messages.shown.clear();

  // An upgrade that cannot write its files: its error, nothing opened, the files as they were,
  // and the project still shown, its node selected again.
  shell.tree().setCurrentItem(shell.root());
  const auto before = folderBytes(folder, "Panel2");
  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {failWritingCurrentVersion, ::fsync};
  shell.tree().setCurrentItem(shell.node("Panel2"));
  saveFileCalls() = saved;
  ASSERT_EQ(shell.messages.shown.size(), 1) << shell.messages.shown.join('\n').toStdString();
  EXPECT_TRUE(shell.messages.shown.last().contains("Panel2")) << shell.messages.shown.last().toStdString();
  EXPECT_EQ(form.Panel(), nullptr);
  EXPECT_EQ(form.ActualPanel(), nullptr);
  EXPECT_EQ(form.ActualMapPanel(), nullptr);
  EXPECT_EQ(form.DiagnosticPanel(), nullptr);
  EXPECT_TRUE(waitUntil([&] { return shell.tree().currentItem() == shell.root(); }));
  EXPECT_TRUE(form.findChild<QWidget*>("pnlProject")->isVisible());
  EXPECT_EQ(shell.messages.shown.size(), 1) << shell.messages.shown.join('\n').toStdString();
  EXPECT_EQ(folderBytes(folder, "Panel2"), before);
}

// Panels kept by early data versions open with every device once brought up to date, their
// modules at the address positions their start addresses give.
TEST(Dispatcher, APanelOfAnEarlyDataVersionOpensWithItsDevices) {
  // Devices of a model the channel's brand does not have get no object.
  const struct {
    const char* fixture;
    TChannel channel;
    int configured;  // the project's devices, brought into line with the device rules
    int read;        // the panel's copy keeps what the panel holds
  } cases[] = {
      {"Panel1_v1.XML", TChannel::Vexo_Mavro, 5, 6},
      {"Panel1_v4.XML", TChannel::Vexo_Tarn, 2, 2},
  };
  for (const auto& c : cases) {
    const char* fixture = c.fixture;
    SCOPED_TRACE(fixture);
    ShellProject shell(c.channel);
    TFormZorvik& form = shell.window();
    shell.newProject("Early");
    shell.addPanel("Panel1", TPanelType::Tarn254);
    QFile old(QStringLiteral(QUENBY_FIXTURES "/upgrade/") + fixture);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray bytes = old.readAll();
    for (const char* ext : {".XML", ".ACT"})
      ASSERT_TRUE(SaveStringToFile(panelFolder("Early") + "Panel1" + ext, bytes));
    DisplayMsg().SetShowVerifiedDeviceInfo(false);

    shell.tree().setCurrentItem(shell.node("Panel1"));
    auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
    ASSERT_TRUE(panel) << shell.messages.shown.join('\n').toStdString();
    ASSERT_TRUE(form.ActualPanel());
    // What the upgrade tells of its changes may be shown; no failure is.
    for (const QString& shown : shell.messages.shown) {
      EXPECT_FALSE(shown.contains("Could not convert")) << shown.toStdString();
      EXPECT_FALSE(shown.contains("Cannot open panel")) << shown.toStdString();
    }
    EXPECT_EQ(panel->GetNumDevices(1) + panel->GetNumDevices(2), c.configured);
    TVexoPanel* read = form.ActualPanel();
    EXPECT_EQ(read->GetNumDevices(1) + read->GetNumDevices(2), c.read);
    // The dependent address of a two-address module is its second position.
    if (TPropDevice* second = panel->GetDeviceByAddr(1, 11)) {
      EXPECT_EQ(second->Parent_Address(), 10);
      EXPECT_EQ(second->Start_Address(), 10);
    }
    // Saved, the elements hold what they held and what the readers need besides; they open
    // again alike.
    shell.tree().setCurrentItem(shell.root());
    QFile saved(panelFolder("Early") + "Panel1.XML");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_EQ(text.count("PanelModelID="), c.configured);
    EXPECT_TRUE(text.contains("DeviceType=\"Smoke\"")) << text.toStdString();
    shell.messages.shown.clear();
    shell.tree().setCurrentItem(shell.node("Panel1"));
    ASSERT_TRUE(form.Panel());
    auto* again = dynamic_cast<TVexoPanel*>(form.Panel());
    EXPECT_EQ(again->GetNumDevices(1) + again->GetNumDevices(2), c.configured);
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
  }
}

TEST(Dispatcher, AConnectionMethodNodeChoosesThatMethod) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Methods");
  shell.addPanel("VEXO", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("VEXO"));
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  form.SelectNodeByKind(953, false);
  EXPECT_EQ(panel->PropPanel()->Connection_Type(), TConnectionType::ctTcpIp);
  form.SelectNodeByKind(951, false);
  EXPECT_EQ(panel->PropPanel()->Connection_Type(), TConnectionType::ctModem);
  EXPECT_EQ(NodeKind(shell.tree().currentItem()), 951);
  EXPECT_EQ(form.ObjectInspector()->Prop(), panel->PropCUDialer());
  EXPECT_EQ(currentTab(form, "pcVexo"), "tsVexoCommunication");
}

}  // namespace
