// The main window's creation by channel, its failure path, the rights of the five user
// types and the exit.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <iostream>

#include "common/temphome.h"
#include "documents/activity/activities.h"
#include "foundation/common/globals.h"
#include "model/properties/vexo/defaultdevices.h"
#include "shellfixture.h"
#include "ui/shell/actiongate.h"
#include "ui/shell/addpaneltypes.h"
#include "ui/shell/zorvikform.h"

namespace {

QStringList captions(const TFormZorvik& form, const QStringList& names) {
  QStringList texts;
  for (const QString& name : names) {
    const QAction* item = form.Item(name);
    texts << (item && item->isVisible() ? item->text() : QStringLiteral("-"));
  }
  return texts;
}

const QStringList kMenuItems = {"mnuAddKorr302",   "mnuAddKorr502",   "mnuAddKorr1004",
                                "mnuAddVexoSmall", "mnuAddVexoLarge", "mnuAddVexoExtended"};
const QStringList kPopupItems = {"PopupKorr302",   "PopupKorr502",   "PopupKorr1004",
                                 "PopUpVexoSmall", "PopUpVexoLarge", "PopUpVexoExtended"};

struct ChannelCase {
  TChannel channel;
  QStringList addPanel;  // "-" for a hidden item
  QString migrate;
  const char* page;  // the addressable page shown, or nullptr
};

TEST(MainWindow, EveryChannelCreatesItsMenusFilesAndCatalogue) {
  const ChannelCase cases[] = {
      {TChannel::Harnel, {"Sundle302", "Sundle502", "Sundle1004", "-", "-", "-"},
       "Migrate to Tarn1000", nullptr},
      {TChannel::Mavro, {"Korr302", "Korr502", "Korr1004", "-", "-", "-"},
       "Migrate to Tarn1000", nullptr},
      {TChannel::Tarn, {"Tarn3", "Tarn5", "Tarn10", "-", "-", "-"}, "Migrate to Tarn1000",
       nullptr},
      {TChannel::Vexo_Tarn, {"Tarn3", "Tarn5", "Tarn10", "Tarn64", "Tarn254", "Tarn1000"},
       "Migrate to Tarn1000", "tsTarnPanel"},
      {TChannel::Vexo_Mavro, {"Korr302", "Korr502", "Korr1004", "Pelm64", "Pelm500", "Pelm1000"},
       "Migrate to Pelm1000", "tsMavroPanel"},
      {TChannel::Vexo_Yorl, {"Korr302", "Korr502", "Korr1004", "Olvar1", "Olvar2", "Olvar4"},
       "Migrate to Olvar4", "tsYorlPanel"},
      {TChannel::Vexo_Fennic,
       {"Sundle302", "Sundle502", "Sundle1004", "Quarn64", "Quarn250", "-"},
       "Migrate to Tarn1000", "tsFennicPanel"},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(qPrintable(enumToStr(c.channel)));
    TempHome home;
    seedUsers({{"admin", "pass"}});
    PromptRecorder messages;
    ModalScript script({logOnAs("admin", "pass")});
    TFormZorvik form(c.channel);
    ASSERT_TRUE(form.LoggedOn());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    EXPECT_EQ(CurrentChannel, c.channel);
    EXPECT_EQ(AppFolder, home.path() + '/');

    EXPECT_EQ(captions(form, kMenuItems), c.addPanel);
    EXPECT_EQ(captions(form, kPopupItems), c.addPanel);
    // Every Add Panel item offered adds the panel it names.
    for (const QString& name : kMenuItems + kPopupItems) {
      const QAction* item = form.Item(name);
      if (!item->isVisible()) continue;
      const std::optional<TPanelType> type = AddPanelTypeOf(item->data().toInt(), c.channel);
      EXPECT_TRUE(type && enumToStr(*type) == item->text()) << name.toStdString();
    }
    EXPECT_EQ(form.Item("PopUpChangePanelToBrell1000")->text(), c.migrate);
    const bool releasing =
        c.channel != TChannel::Vexo_Tarn && c.channel != TChannel::Vexo_Fennic;
    EXPECT_EQ(form.Item("mnuReportREL")->isVisible(), releasing);

    const bool addressable = c.page != nullptr;
    EXPECT_EQ(form.DefaultDevices() != nullptr, addressable);
    EXPECT_EQ(form.findChild<QObject*>("DefaultDevices") != nullptr, addressable);
    // The devices the program makes come from the window's catalogue while it lives.
    EXPECT_EQ(::DefaultDevices, form.DefaultDevices());
    // The addressable page is made with the window on the addressable channels only, with
    // the channel's own model tab.
    auto* pages = form.findChild<QTabWidget*>("pcVexo");
    ASSERT_EQ(pages != nullptr, addressable);
    for (const char* page : {"tsTarnPanel", "tsMavroPanel", "tsYorlPanel", "tsFennicPanel"}) {
      if (!pages) break;
      const int index = pages->indexOf(form.findChild<QWidget*>(page));
      EXPECT_EQ(pages->isTabVisible(index), qstrcmp(page, c.page) == 0) << page;
    }

    // The report transforms in every channel; the catalogue, lookup and internal-points
    // files only in the addressable ones.
    const QStringList transforms = QDir(home.path()).entryList({"*.xtr"}, QDir::Files | QDir::CaseSensitive);
    EXPECT_EQ(transforms.size(), 15) << transforms.join(' ').toStdString();
    for (const char* file : {"tblModels.XML", "tblPropertyValues.XML", "SystemStatus_Lookup.XML",
                             "InternatlPoints.XML", "LoopStatus_4Loop_Lookup_FromXML.XTR"})
      EXPECT_EQ(QFile::exists(home.file(file)), addressable) << file;
    for (const char* folder : {"Projects", "Template"})
      EXPECT_TRUE(QFileInfo(home.file(folder)).isDir()) << folder;

    auto* timer = form.findChild<QTimer*>("TimerModemLight");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(timer->isActive());
  }
  EXPECT_EQ(::DefaultDevices, nullptr);  // and no longer once it has gone
}

// The start ended with one error message, before any logon, and without a catalogue.
void expectEndedBeforeTheLogon(const TFormZorvik& form, const PromptRecorder& messages,
                               const ModalScript& script) {
  EXPECT_TRUE(form.TerminateRequested());
  ASSERT_EQ(messages.kinds.size(), 1u);
  EXPECT_EQ(messages.kinds[0], Prompt::Kind::Error);
  EXPECT_TRUE(script.shown().isEmpty());  // no logon
  EXPECT_EQ(form.DefaultDevices(), nullptr);
}

TEST(MainWindow, AFailedStepIsShownEndsTheProgramAndStillFinishesTheWindow) {
  TempHome home;
  QFile users(home.file("Users.XML"));
  ASSERT_TRUE(users.open(QIODevice::WriteOnly));
  users.write("<Users><User");
  users.close();
  PromptRecorder messages;
  ModalScript script({});
  TFormZorvik form(TChannel::Vexo_Mavro);

  // The steps after the failing one did not run.
  expectEndedBeforeTheLogon(form, messages, script);
  EXPECT_FALSE(QFile::exists(home.file("tblModels.XML")));
  // The two steps after the guard ran.
  EXPECT_NE(form.GarbageCollector(), nullptr);
  for (QFrame* frame : form.findChildren<QFrame*>()) {
    if (frame->objectName().startsWith("pnl")) {
      EXPECT_TRUE(frame->autoFillBackground()) << frame->objectName().toStdString();
    }
  }
}

// What the catalogue offers: each default detector and module by its listed text, with every
// property's value and whether it is hidden.
QStringList catalogueOffer(TDefaultDevices& catalogue) {
  std::vector<TDefaultDevices::ListedDevice> devices;
  catalogue.GetAllDetectors(devices);
  catalogue.GetAllModules(devices);
  QStringList offer;
  for (const TDefaultDevices::ListedDevice& listed : devices) {
    TPropBase& device = listed.device->PropObject();
    EXPECT_EQ(device.thread(), catalogue.thread()) << listed.text.toStdString();
    offer << listed.text;
    for (const QString& name : device.GetAllPropNames())
      offer << QStringLiteral("  %1=%2%3").arg(name, device.GetPropValue(name),
                                               device.IsHidden(name) ? " hidden" : "");
  }
  return offer;
}

// At a start whose catalogue tables are current the catalogue is made while the window is
// built; it is the one made after the tables were written at a first start, and belongs to
// the window's thread like the rest of the window.
TEST(MainWindow, TheCatalogueIsTheSameWhenItsTablesWereCurrent) {
  TempHome home;
  seedUsers({{"admin", "pass"}});
  QStringList firstOffer;
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first start" : "later start");
    ModalScript script({logOnAs("admin", "pass")});
    TFormZorvik form(TChannel::Vexo_Mavro);
    ASSERT_TRUE(form.LoggedOn());
    ASSERT_TRUE(form.DefaultDevices());
    EXPECT_EQ(form.DefaultDevices()->thread(), form.thread());
    EXPECT_EQ(form.DefaultDevices()->parent(), &form);
    const QStringList offer = catalogueOffer(*form.DefaultDevices());
    EXPECT_GT(offer.size(), 100);
    if (first) {
      firstOffer = offer;
    } else {
      EXPECT_EQ(offer, firstOffer);
    }
  }
}

// A catalogue table that cannot be read stops the start where the catalogue is taken, whether
// it was made while the window was built (its tables current) or after the start-up files were
// written (one of them missing): the error is shown, no logon runs, the start is not recorded
// and the window keeps no catalogue.
TEST(MainWindow, AnUnreadableCatalogueEndsTheStartBeforeTheLogon) {
  const struct {
    const char* name;
    const char* missing;  // a start-up file deleted before the start
  } cases[] = {{"tables current", nullptr}, {"a start-up file to write", "SystemStatus_Lookup.XML"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    seedUsers({{"admin", "pass"}});
    {
      // The first start writes the start-up files.
      ModalScript script({logOnAs("admin", "pass")});
      TFormZorvik form(TChannel::Vexo_Mavro);
      ASSERT_TRUE(form.LoggedOn());
    }
    // Newer than the program: kept as it is.
    QFile models(home.file("tblModels.XML"));
    ASSERT_TRUE(models.open(QIODevice::WriteOnly | QIODevice::Truncate));
    models.write("<tblModels><Model");
    models.close();
    if (c.missing) {
      ASSERT_TRUE(QFile::remove(home.file(c.missing)));
    }
    const int recorded = activitydoc::LoadActivities(home.file("Activity.XML")).Count();

    PromptRecorder messages;
    ModalScript script({logOnAs("admin", "pass")});
    TFormZorvik form(TChannel::Vexo_Mavro);
    expectEndedBeforeTheLogon(form, messages, script);
    EXPECT_EQ(::DefaultDevices, nullptr);
    EXPECT_EQ(activitydoc::LoadActivities(home.file("Activity.XML")).Count(), recorded);
    if (c.missing) {
      EXPECT_TRUE(QFile::exists(home.file(c.missing)));
    }
  }
}

TEST(MainWindow, ExitClosesTheWindowAndRecordsTheUser) {
  TempHome home;
  seedUsers({{"admin", "pass"}});
  {
    ModalScript script({logOnAs("admin", "pass")});
    TFormZorvik form(TChannel::Harnel);
    ASSERT_TRUE(form.LoggedOn());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Item("mnuExit")->trigger();
    EXPECT_FALSE(form.isVisible());
  }
  const auto log = activitydoc::LoadActivities(home.file("Activity.XML"));
  ASSERT_GE(log.Count(), 3);
  EXPECT_EQ(log.Get_Activity(0).Get_Action(), "Exiting Application");
  EXPECT_EQ(log.Get_Activity(0).Get_UserName(), "admin");
  EXPECT_EQ(log.Get_Activity(1).Get_Action(), "User Logon");
  EXPECT_EQ(log.Get_Activity(2).Get_Action(), "Application Started");
}

// Gives every named menu item and button of the window a handler that does nothing.
void handleEverything(TFormZorvik& form) {
  for (QAction* action : form.findChildren<QAction*>())
    if (ActionGate::IsOwnControl(action) && !action->menu<QMenu*>())
      form.Handle(action->objectName(), [] {});
  for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
    if (ActionGate::IsOwnControl(button)) form.Handle(button->objectName(), [] {});
}

// The names of the visible, enabled items and buttons of the window that do nothing.
QStringList enabledWithoutHandler(const TFormZorvik& form) {
  QStringList idle;
  for (QAction* action : form.findChildren<QAction*>())
    if (ActionGate::IsOwnControl(action) && !action->menu<QMenu*>() && action->isEnabled() &&
        action->isVisible() && !form.IsHandled(action->objectName()))
      idle << action->objectName();
  for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
    if (ActionGate::IsOwnControl(button) && button->isEnabled() &&
        !form.IsHandled(button->objectName()))
      idle << button->objectName();
  return idle;
}

// Whatever the rights allow, an item or button of a feature not built yet stays disabled, and
// a submenu is enabled only while one of its items does something.
TEST(MainWindow, NoItemIsEnabledThatDoesNothing) {
  TempHome home;
  seedUsers({{"admin", "pass"}});
  ModalScript script({logOnAs("admin", "pass")});
  TFormZorvik form(TChannel::Vexo_Mavro);
  ASSERT_TRUE(form.LoggedOn());
  for (auto family : {TFormZorvik::TPanelFamily::None, TFormZorvik::TPanelFamily::Vexo,
                      TFormZorvik::TPanelFamily::Conventional}) {
    form.SetShownPanelFamily(family);
    form.UpdateMenusForUserAndPanel();
    EXPECT_EQ(enabledWithoutHandler(form), QStringList()) << int(family);
  }
  EXPECT_TRUE(form.Item("mnuExit")->isEnabled());
  EXPECT_TRUE(form.Item("mnuAbout")->isEnabled());

  EXPECT_FALSE(form.Handle("noSuchItem", [] {}));
}

// The letters underlined in a menu: each opens one item only. Items that the panel shown
// hides count too; of the menu bar, every menu it holds (it takes the letter of a hidden menu
// as a key as well), which are the menus that show together.
TEST(MainWindow, NoTwoItemsOfAMenuShareAnUnderlinedLetter) {
  TempHome home;
  seedUsers({{"admin", "pass"}});
  ModalScript script({logOnAs("admin", "pass")});
  TFormZorvik form(TChannel::Vexo_Mavro);
  ASSERT_TRUE(form.LoggedOn());
  const auto letterOf = [](const QString& caption) {
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper() : QChar();
  };
  const auto duplicates = [&](const QList<QAction*>& items, bool visibleOnly) {
    QMap<QChar, QStringList> users;
    for (const QAction* item : items) {
      const QChar letter = letterOf(item->text());
      if (letter.isNull() || item->isSeparator() || (visibleOnly && !item->isVisible())) continue;
      users[letter] << item->text();
    }
    QStringList clashes;
    for (auto each = users.cbegin(); each != users.cend(); ++each)
      if (each.value().size() > 1) clashes << each.value().join(" / ");
    return clashes;
  };
  for (const QMenu* menu : form.findChildren<QMenu*>())
    EXPECT_EQ(duplicates(menu->actions(), false), QStringList()) << menu->title().toStdString();
  for (auto family : {TFormZorvik::TPanelFamily::Vexo, TFormZorvik::TPanelFamily::Conventional}) {
    form.SetShownPanelFamily(family);
    form.UpdateMenusForUserAndPanel();
    EXPECT_EQ(duplicates(form.menuBar()->actions(), false), QStringList()) << int(family);
    for (const QAction* menu : form.menuBar()->actions())
      EXPECT_TRUE(menu->isVisible()) << menu->text().toStdString();
  }
}

// The gate on a window of its own: what is wanted shows only once handled, and a submenu
// opens only while one of its items does something.
TEST(ActionGateTest, ItemsFollowWhatIsWantedOnceHandled) {
  QWidget window;
  auto* menu = new QMenu(&window);
  menu->setObjectName("mnuTop");
  QAction* open = menu->addAction("Open");
  open->setObjectName("mnuOpen");
  auto* sub = new QMenu("More", menu);
  QAction* subItem = menu->addMenu(sub);
  subItem->setObjectName("mnuMore");
  QAction* first = sub->addAction("First");
  first->setObjectName("mnuFirst");
  QAction* second = sub->addAction("Second");
  second->setObjectName("mnuSecond");
  auto* button = new QPushButton("Go", &window);
  button->setObjectName("btnGo");
  ActionGate gate(&window);
  gate.Close();
  EXPECT_FALSE(open->isEnabled());
  EXPECT_FALSE(subItem->isEnabled());
  EXPECT_FALSE(button->isEnabled());

  int opened = 0;
  ASSERT_TRUE(gate.Handle("mnuOpen", [&opened] { ++opened; }));
  EXPECT_TRUE(open->isEnabled());
  open->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(gate.SetWanted("mnuOpen", false));
  EXPECT_FALSE(open->isEnabled());
  EXPECT_FALSE(gate.IsWanted("mnuOpen"));

  ASSERT_TRUE(gate.Handle("mnuSecond", [] {}));
  EXPECT_TRUE(subItem->isEnabled());
  EXPECT_TRUE(second->isEnabled());
  EXPECT_FALSE(first->isEnabled());
  gate.SetWanted("mnuMore", false);
  EXPECT_FALSE(subItem->isEnabled());
  gate.SetWanted("mnuMore", true);
  EXPECT_TRUE(subItem->isEnabled());

  EXPECT_TRUE(gate.SetWanted("btnGo", true));
  EXPECT_FALSE(button->isEnabled());
  ASSERT_TRUE(gate.Handle("btnGo", [] {}));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(gate.Handle("noSuchItem", [] {}));
  EXPECT_FALSE(gate.SetWanted("noSuchItem", true));

  // The gate finds its controls once when it closes: one deleted since is not reached, and
  // another of its name made since is found instead.
  delete button;
  EXPECT_TRUE(gate.SetWanted("btnGo", false));
  EXPECT_FALSE(gate.Handle("btnGo", [] {}));
  auto* again = new QPushButton("Go", &window);
  again->setObjectName("btnGo");
  int pressed = 0;
  ASSERT_TRUE(gate.Handle("btnGo", [&pressed] { ++pressed; }));
  EXPECT_TRUE(gate.SetWanted("btnGo", true));
  EXPECT_TRUE(again->isEnabled());
  again->click();
  EXPECT_EQ(pressed, 1);
}

// Handlers given while the window is still being built are connected when the gate closes, to
// the controls made by then, in the order given; a name nothing carries by then is dropped.
TEST(ActionGateTest, HandlersGivenBeforeClosingRunOnceClosed) {
  QWidget window;
  ActionGate gate(&window);
  QStringList ran;
  EXPECT_TRUE(gate.Handle("btnLater", [&ran] { ran << "first"; }));
  EXPECT_TRUE(gate.Handle("mnuLater", [&ran] { ran << "item"; }));
  EXPECT_TRUE(gate.Handle("btnLater", [&ran] { ran << "second"; }));
  EXPECT_TRUE(gate.Handle("btnNever", [&ran] { ran << "never"; }));
  // Made after their handlers were given: a button, and an item beside a button of its name
  // (the item takes the handler, as it would once the gate is closed).
  auto* button = new QPushButton("Later", &window);
  button->setObjectName("btnLater");
  auto* menu = new QMenu(&window);
  QAction* item = menu->addAction("Later");
  item->setObjectName("mnuLater");
  auto* twin = new QPushButton("Twin", &window);
  twin->setObjectName("mnuLater");
  gate.Close();

  EXPECT_TRUE(gate.IsHandled("btnLater"));
  EXPECT_TRUE(gate.IsHandled("mnuLater"));
  EXPECT_FALSE(gate.IsHandled("btnNever"));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(item->isEnabled());
  button->click();
  item->trigger();
  twin->click();
  EXPECT_EQ(ran, QStringList({"first", "second", "item"}));
  EXPECT_FALSE(gate.Handle("btnNever", [] {}));
}

// A part of the window made after the gate closed (front pages made when first shown):
// handlers given while it is made wait for Adopt, which takes its buttons under the gate;
// names the gate kept before keep what was wanted of them.
TEST(ActionGateTest, APartMadeAfterClosingIsTakenUnderTheGate) {
  QWidget window;
  auto* kept = new QPushButton("Kept", &window);
  kept->setObjectName("btnKept");
  ActionGate gate(&window);
  gate.Close();
  EXPECT_TRUE(gate.SetWanted("btnKept", false));

  gate.Reopen();
  auto* part = new QWidget(&window);
  auto* later = new QPushButton("Later", part);
  later->setObjectName("btnLater");
  auto* idle = new QPushButton("Idle", part);
  idle->setObjectName("btnIdle");
  int pressed = 0;
  EXPECT_TRUE(gate.Handle("btnLater", [&pressed] { ++pressed; }));
  // A handler for a control outside the part is connected too.
  EXPECT_TRUE(gate.Handle("btnKept", [] {}));
  EXPECT_FALSE(gate.IsHandled("btnLater"));
  gate.Adopt({part});

  EXPECT_TRUE(gate.IsHandled("btnLater"));
  EXPECT_TRUE(gate.IsHandled("btnKept"));
  EXPECT_TRUE(later->isEnabled());
  EXPECT_FALSE(idle->isEnabled());
  EXPECT_FALSE(kept->isEnabled());
  later->click();
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(gate.SetWanted("btnLater", false));
  EXPECT_FALSE(later->isEnabled());
  EXPECT_TRUE(gate.SetWanted("btnKept", true));
  EXPECT_TRUE(kept->isEnabled());
}

// The rights of each user type, as the menus show them after the logon and with a panel.
struct RightsCase {
  TAuthority type;
  bool configure, save, manage, communicate;
  bool addInMenu;   // the Configure menu's Add items (the menu itself follows `configure`)
  bool addInPopup;  // the tree pop-up's Add items
};

TEST(MainWindow, TheMenusFollowTheRightsOfTheUserType) {
  const RightsCase cases[] = {
      // type                configure save   manage communicate addInMenu addInPopup
      {TAuthority::Administrator, true, true, true, true, true, true},
      {TAuthority::Owner, true, true, false, true, true, true},
      {TAuthority::Editor, false, true, false, true, false, false},
      {TAuthority::auOperator, false, false, false, true, false, false},
      {TAuthority::Visitor, false, false, false, false, false, false},
  };
  for (const RightsCase& c : cases) {
    SCOPED_TRACE(qPrintable(enumToStr(c.type)));
    TempHome home;
    seedUsers({{"someone", "pw", c.type}});
    ModalScript script({logOnAs("someone", "pw")});
    TFormZorvik form(TChannel::Vexo_Mavro);
    ASSERT_TRUE(form.LoggedOn());
    // As if every feature were built: the rights alone decide.
    handleEverything(form);
    auto enabled = [&form](const char* name) { return form.Item(name)->isEnabled(); };

    EXPECT_EQ(enabled("MnuConfigure"), c.configure);
    EXPECT_EQ(enabled("mnuDeleteTemplate"), c.configure);
    EXPECT_EQ(enabled("PopupDelete"), c.configure);
    // Save and Save As wait for a project (below).
    EXPECT_FALSE(enabled("mnuSave"));
    // A hidden item reads disabled; its state shows once it is shown.
    form.Item("mnuDeleteProject")->setVisible(true);
    for (const char* name : {"mnuNewProject", "mnuDeleteProject", "mnuImport", "mnuExport",
                             "mnuReportSystem", "mnuReportSystemUser"})
      EXPECT_EQ(enabled(name), c.manage) << name;
    // Only an administrator migrates a panel to the larger model.
    EXPECT_EQ(enabled("PopUpChangePanelToBrell1000"), c.type == TAuthority::Administrator);
    EXPECT_EQ(form.Item("mnuManagement")->isVisible(), c.manage);
    for (const char* name : {"mnuAddRegion", "MnuAddSite", "mnuAddPanel"})
      EXPECT_EQ(enabled(name), c.addInMenu) << name;
    for (const char* name : {"PopupAddRegion", "PopupAddSite", "PopupAddPanel"})
      EXPECT_EQ(enabled(name), c.addInPopup) << name;
    // Deleting is done from the tree's pop-up only.
    EXPECT_FALSE(form.Item("mnuDelete")->isVisible());

    // No panel: neither Communication menu; then each family shows its own.
    EXPECT_FALSE(form.Item("mnuCommunication")->isVisible());
    EXPECT_FALSE(form.Item("mnuVexoCommunication")->isVisible());
    form.SetShownPanelFamily(TFormZorvik::TPanelFamily::Vexo);
    form.UpdateMenusForUserAndPanel();
    EXPECT_TRUE(form.Item("mnuVexoCommunication")->isVisible());
    EXPECT_FALSE(form.Item("mnuCommunication")->isVisible());
    EXPECT_TRUE(form.Item("mnuTool")->isVisible());
    EXPECT_EQ(enabled("mnuVexoCommunication"), c.communicate);
    for (const char* button : {"btnReadFromPanel", "btnWriteToPanel"})
      EXPECT_EQ(form.findChild<QWidget*>(button)->isEnabled(), c.communicate) << button;
    // Connecting is communicating: no Visitor connects.
    EXPECT_EQ(form.findChild<QWidget*>("btnConnect")->isEnabled(), c.communicate);
    EXPECT_EQ(enabled("mnuSaveAsTemplate"), c.configure);

    form.SetShownPanelFamily(TFormZorvik::TPanelFamily::Conventional);
    form.UpdateMenusForUserAndPanel();
    EXPECT_TRUE(form.Item("mnuCommunication")->isVisible());
    EXPECT_TRUE(form.Item("mnuReadPanelDialer")->isVisible());
    EXPECT_FALSE(form.Item("mnuVexoCommunication")->isVisible());
    EXPECT_FALSE(form.Item("mnuTool")->isVisible());
    EXPECT_EQ(enabled("mnuCommunication"), c.communicate);

    // With a project shown, the right decides Save and Save As.
    form.ShowProjectView();
    EXPECT_EQ(enabled("mnuSave"), c.save);
    EXPECT_EQ(enabled("mnuSaveAs"), c.save);
  }
}

// Pictures of the main window after the logon, for a person to look at.
TEST(MainWindow, PicturesAfterLogon) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-main-window-XXXXXX");
  pictures.setAutoRemove(false);
  ASSERT_TRUE(pictures.isValid());
  for (TChannel channel : {TChannel::Vexo_Mavro, TChannel::Mavro}) {
    TempHome home;
    seedUsers({{"admin", "pass"}});
    ModalScript script({logOnAs("admin", "pass")});
    TFormZorvik form(channel);
    ASSERT_TRUE(form.LoggedOn());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString file = pictures.filePath("main-" + enumToStr(channel) + ".png");
    ASSERT_TRUE(form.grab().save(file)) << file.toStdString();
  }
  std::cout << "Main window pictures: " << pictures.path().toStdString() << std::endl;
}

}  // namespace
