/*
 * Exercises the Vexo panel models against real files: a test writes a panel document into a
 * project folder, opens and initializes it, then checks both the live property objects and the
 * document read back from disk. Initializing fills in missing zones, groups and user keys and
 * saves them, which is why many tests reload the file. An extension file has to be written before
 * its panel is opened, because opening is what binds it. Further tests cover saving, renaming,
 * device addresses, ownership and redisplay, with recorders standing in for prompts and the shell.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/errortext.h"
#include "common/localeguard.h"
#include "foundation/common/globals.h"
#include "foundation/common/textroutines.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexopanelfixture.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// In this table the loop count is hidden exactly for the models with 64 devices, 16 zones and two
// NAC zones. Their choices still read "nl1 nl2", since hiding the property and hiding single
// choices are separate settings.
TEST(VexoModels, EachModelOpensFromANewDocumentWithItsCapacities) {
  const struct {
    TPanelType type;
    int maxDevices, zones, nacs;
    bool loopsHidden;
    const char* loopChoices;
  } cases[] = {
      {TPanelType::Tarn64, 64, 16, 2, true, "nl1 nl2"},
      {TPanelType::Tarn254, 127, 32, 4, false, "nl1 nl2"},
      {TPanelType::Tarn1000, 125, 32, 4, false, "nl1 nl2 nl3 nl4"},
      {TPanelType::Pelm64, 64, 16, 2, true, "nl1 nl2"},
      {TPanelType::Pelm500, 250, 32, 4, false, "nl1 nl2"},
      {TPanelType::Pelm1000, 250, 32, 4, false, "nl1 nl2 nl3 nl4"},
      {TPanelType::Olvar1, 64, 16, 2, true, "nl1 nl2"},
      {TPanelType::Olvar2, 250, 32, 4, false, "nl1 nl2"},
      {TPanelType::Olvar4, 250, 32, 4, false, "nl1 nl2 nl3 nl4"},
      {TPanelType::Quarn64, 64, 16, 2, true, "nl1 nl2"},
      {TPanelType::Quarn250, 127, 32, 4, false, "nl1 nl2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    ProjectFolder folder;
    OpenedPanel opened(folder, c.type);
    TVexoPanel& panel = *opened.panel;
    EXPECT_EQ(panel.MaxDevicePerLoop(), c.maxDevices);
    EXPECT_EQ(panel.NumZones(), c.zones);
    EXPECT_EQ(panel.NumNACZones(), c.nacs);
    // Asking for the highest number proves that lookups count from one: the last NAC zone of a
    // model with four is number 4 and named NAC_Zone_4.
    EXPECT_EQ(panel.GetPropVexoNACZone(c.nacs)->objectName(),
              QStringLiteral("NAC_Zone_%1").arg(c.nacs));
    EXPECT_EQ(panel.GetPropZone(c.zones)->objectName(), QStringLiteral("Zone_%1").arg(c.zones));
    EXPECT_EQ(panel.PropPanel()->IsHidden("Number_of_Loops"), c.loopsHidden);
    // Collects the choices in the order of the enumeration, so the comparison below fixes their
    // order as well as their presence.
    QStringList offered;
    for (const QString& name : enumType<TNumLoop>().names())
      if (!panel.PropPanel()->IsEnumHidden("Number_of_Loops", name)) offered << name;
    EXPECT_EQ(offered.join(' '), c.loopChoices);

    // Initializing saved the document with the zones and groups it lacked; a 64-device
    // model keeps two of the template's four NAC zones.
    const auto saved = vexodoc::LoadVexoPanel(opened.file);
    EXPECT_EQ(saved.Get_Zones().Count(), c.zones);
    EXPECT_EQ(saved.Get_NACZones().Count(), c.nacs);
    EXPECT_EQ(saved.Get_Correlations().Count(), 200);
  }
}

// Checks the ends of each list, where a mix-up between numbers counted from one and indexes
// counted from zero would show.
TEST(VexoPanel, InitializeCreatesEveryGroupNumberedAndNamed) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;

  ASSERT_EQ(panel.PropEvents().size(), 112u);
  EXPECT_EQ(panel.GetPropEvent(1)->objectName(), "Event_Loop_1_Initializing");
  EXPECT_EQ(panel.GetPropEvent(112)->EventID, 112);
  for (TPropVexoEvent* event : panel.PropEvents())
    EXPECT_FALSE(event->objectName().contains(u' ')) << event->objectName().toStdString();

  // The count is 199 although indexes 0 to 199 all answer, so 200 groups exist. The last one is
  // hidden from the user, and a loop that runs below this count skips it.
  EXPECT_EQ(panel.GetNumCorrelation(), 199);
  EXPECT_EQ(panel.GetCorrelation(0)->Correlation_Num, 1);
  EXPECT_EQ(panel.GetCorrelation(199)->Correlation_Num, 200);
  EXPECT_EQ(errorText([&] { panel.GetCorrelation(200); }), "List index out of bounds (200)");
  // Like groups, user keys are fetched by an index from zero but carry a number one higher, so
  // index 1 holds key 2.
  EXPECT_EQ(panel.GetUserKey(1)->UserKeyNumber, 2);
  EXPECT_EQ(errorText([&] { panel.GetUserKey(2); }), "List index out of bounds (2)");
  // Zones are fetched by number, yet the error names the list index: zone 33 of 32 is reported as
  // 32.
  EXPECT_EQ(errorText([&] { panel.GetPropZone(33); }), "List index out of bounds (32)");

  // Every notification knows its item and its place in the item's list, defaults too.
  const auto placeOf = [](TPropVexoNotifications* item, int position) {
    // Gives "item/position", so "32/7" is the seventh notification of zone 32. The off-premises
    // defaults belong to no numbered item and carry 0 as their parent.
    const TPropNotification* n = item->GetEventNotification(position);
    return QStringLiteral("%1/%2").arg(n->ParentNum).arg(n->NotificationNum);
  };
  EXPECT_EQ(placeOf(panel.GetPropZone(32), 7), "32/7");
  EXPECT_EQ(placeOf(panel.GetPropVexoNACZone(4), 1), "4/1");
  EXPECT_EQ(placeOf(panel.GetCorrelation(199), 1), "200/1");
  EXPECT_EQ(placeOf(panel.GetPropEvent(3), 1), "3/1");
  EXPECT_EQ(placeOf(panel.PropOffPremiseDefaults(), 2), "0/2");
  EXPECT_EQ(panel.PropOffPremiseDefaults()->objectName(), "Off_Premises_Defaults");

  EXPECT_EQ(panel.GetPropLoop(4)->objectName(), "Loop_4");
  EXPECT_EQ(panel.GetPropVexoIPAccounts(8)->Account_Index(), 8);
  // The IP dialer on its own is the same object as number 8 of the list, so a change through one
  // shows through the other.
  EXPECT_EQ(panel.PropIPDialer(), panel.GetPropVexoIPDialers(8));
  EXPECT_EQ(panel.PropDialer()->objectName(), "TELCO_DIALER");
  EXPECT_EQ(panel.PropCUDialer()->objectName(), "Modem");
  EXPECT_EQ(panel.PropBanner()->MaxLength("Line_1", 0), 20);
  EXPECT_EQ(panel.PropBanner()->MaxLength("Line_2", 0), 20);
}

// The events and correlation groups are made when first asked for (a panel opened only to be
// compared never asks); every way in finds them made, whichever comes first.
TEST(VexoPanel, EventsAndGroupsNotAskedForYetAnswerEveryWayIn) {
  ProjectFolder folder;
  // Each block needs a panel nobody has asked for events or groups yet, so each opens its own file
  // under its own name.
  const auto fresh = [&](const char* name) {
    return std::make_unique<OpenedPanel>(folder, TPanelType::Tarn254, QString::fromLatin1(name));
  };
  {
    const auto opened = fresh("Made.XML");
    TVexoPanel& panel = *opened->panel;
    // The argument is a null pointer used only to pass the type to count. Walking the panel's
    // children finds the objects without calling a getter, which would itself create them.
    const auto count = [&]<class Kind>(const Kind*) {
      int n = 0;
      for (QObject* child : panel.children()) n += dynamic_cast<const Kind*>(child) != nullptr;
      return n;
    };
    const TPropVexoCorrelation* const group = nullptr;
    const TPropVexoEvent* const event = nullptr;
    EXPECT_EQ(count(group), 0);
    EXPECT_EQ(count(event), 0);
    // Asking for a single group makes all 200 at once, and the events below behave alike with 112.
    EXPECT_EQ(panel.GetCorrelation(7)->Correlation_Num, 8);
    EXPECT_EQ(count(group), 200);
    EXPECT_EQ(panel.GetPropEvent(112)->EventID, 112);
    EXPECT_EQ(count(event), 112);
  }
  {
    // Switching updates off reaches the events the panel page shows.
    const auto opened = fresh("Updates.XML");
    // This is the first call on the panel that concerns its events. If it skipped those not made
    // yet, event 45 would later appear with updates still on.
    opened->panel->EnableUpdate(false);
    EXPECT_FALSE(opened->panel->GetPropEvent(45)->EnableUpdate);
    EXPECT_TRUE(opened->panel->GetPropEvent(46)->EnableUpdate);
  }
  {
    const auto opened = fresh("Found.XML");
    const int id = opened->panel->GetPropEvent(3)->ID().toInt();
    // The id comes from one panel and is looked up in another, because reading it from the same
    // panel would already have made the events there.
    const auto other = fresh("FoundOther.XML");
    ASSERT_NE(other->panel->FindPropEventByID(id), nullptr);
    EXPECT_EQ(other->panel->FindPropEventByID(id)->EventID, 3);
  }
  {
    // The test image has a point for each group, the input counts reach the groups.
    const auto opened = fresh("Image.XML");
    // Counts the points of category 10 and compares them with the group count of 199, so the
    // hidden 200th group gets no point.
    int groupPoints = 0;
    for (const TVexoPanel::TLoop0Point& point : opened->panel->TestImagePoints())
      groupPoints += point.Category == 10;
    EXPECT_EQ(groupPoints, opened->panel->GetNumCorrelation());
    const auto counted = fresh("Counted.XML");
    // Input "4" on event 1 is counted at index 2, which is the group numbered 3. Keep this offset
    // in mind when setting inputs by text.
    counted->panel->GetPropEvent(1)->setCorrelation_IN1(QStringLiteral("4"));
    counted->panel->CalcCorrelationInputCount();
    EXPECT_EQ(counted->panel->GetCorrelation(2)->InputCount(), 1);
  }
  {
    // A panel that made no groups yet takes those of another.
    const auto source = fresh("Source.XML");
    const auto target = fresh("Target.XML");
    // Only the source has its groups made, by this very call. The target must make its own before
    // it can take the flag over.
    source->panel->GetCorrelation(4)->setInSuite_Signal_Silence(true);
    target->panel->TakeUnreadPointsFrom(*source->panel);
    EXPECT_TRUE(target->panel->GetCorrelation(4)->InSuite_Signal_Silence());
  }
}

TEST(VexoPanel, ThePropertyObjectsReachTheirPanelAsTheirOwner) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn64);
  TVexoPanel& panel = *opened.panel;
  // Property objects know their panel only through this interface, reached by their QObject
  // parent. Giving them another parent would cut them off from it.
  auto* owner = dynamic_cast<TVexoPanelOwner*>(panel.PropPanel()->parent());
  ASSERT_EQ(owner, &panel);
  EXPECT_EQ(owner->GetNumUserKey(), 2);
  EXPECT_EQ(owner->GetPropLoop(2), panel.GetPropLoop(2));

  // Switching the in-suite timer off clears in-suite silencing in every group the user sees;
  // the hidden 200th is none of them.
  panel.GetCorrelation(4)->setInSuite_Signal_Silence(true);
  panel.GetCorrelation(199)->setInSuite_Signal_Silence(true);
  panel.PropPanel()->setIn_Suite_Auto_Signal_Silence_Timer(TVexoInSuiteAutoSignalSilenceTimer::isssOff);
  EXPECT_FALSE(panel.GetCorrelation(4)->InSuite_Signal_Silence());
  EXPECT_TRUE(panel.GetCorrelation(199)->InSuite_Signal_Silence());
}

TEST(VexoPanel, EventsAndTheirNotificationsFollowTheDocument) {
  ProjectFolder folder;
  // The first name holds two spaces in a row, and each becomes its own underscore in the object
  // name: "AC Power  Fail" gives "Event_AC_Power__Fail". The second event has no notification list
  // at all, which must count as zero.
  const QString file = folder.write(
      "Small.XML",
      R"(<?xml version="1.0"?><VexoPanel Model="Tarn64"><SystemEvents>)"
      R"(<SystemEvent ID="1001" Name="AC Power  Fail"><Events><Event/><Event/></Events></SystemEvent>)"
      R"(<SystemEvent ID="1002" Name="Ground"/></SystemEvents></VexoPanel>)");
  TPanelTarn64 panel;
  ASSERT_TRUE(panel.OpenPanel(file));
  panel.Initialize();
  // The events come from the document, so two elements give two events and the list is not filled
  // up to 112 as zones are to their number.
  ASSERT_EQ(panel.PropEvents().size(), 2u);
  EXPECT_EQ(panel.GetPropEvent(1)->objectName(), "Event_AC_Power__Fail");
  EXPECT_EQ(panel.GetPropEvent(1)->Event_Notification_Count(), 2);
  EXPECT_EQ(panel.GetPropEvent(2)->Event_Notification_Count(), 0);
  // The document also lacked its user keys: both were added.
  const auto keys = vexodoc::LoadVexoPanel(file).Get_UserKeys();
  ASSERT_EQ(keys.Count(), 2);
  EXPECT_EQ(keys.Get_UserKey(1).Get_Id(), "2");
  EXPECT_EQ(keys.Get_UserKey(1).Get_UserKeyFunction(), "None");
}

TEST(VexoPanel, AnEmptyZoneListFillsWithDefaultZonesAndTheExtensionWithTheirNames) {
  ProjectFolder folder;
  // Has to exist before the panel is opened, otherwise no extension is bound and the names have
  // nowhere to go.
  folder.write("Panel1.EXT", vexoextdoc::NewVexoPanelExtensionDocument().toLatin1());
  OpenedPanel opened(folder, TPanelType::Tarn64);
  ASSERT_FALSE(opened.panel->XMLVexoPanelExt().isNull());

  const auto zones = vexodoc::LoadVexoPanel(opened.file).Get_Zones();
  ASSERT_EQ(zones.Count(), 16);
  // Document lists are indexed from zero, so index 4 is the zone numbered 5.
  const auto zone = zones.Get_Zone(4);
  EXPECT_EQ(zone.Get_Number(), "5");
  EXPECT_EQ(zone.Get_ZoneName(), "Zone 5");
  EXPECT_EQ(zone.Get_MessageLine1(), "Zone 5");
  EXPECT_EQ(zone.Get_ZoneType(), "Alarm");
  EXPECT_EQ(zone.Get_UserKeyType(), "Devices");
  EXPECT_EQ(zone.Get_BytePool(), QString(96, u'0'));
  QStringList events;
  for (int i = 0; i < zone.Get_Events().Count(); ++i) {
    const auto e = zone.Get_Events().Get_Event(i);
    // One line per event as name, IP account, account and CID. Pre Alarm and Alarm Verify are the
    // two that start without an account, shown as "0|None".
    events << QStringList{e.Get_Name(), e.Get_IPAccount(), e.Get_Account(), e.Get_CID()}.join('|');
  }
  EXPECT_EQ(events, QStringList({"Active|255|Account_1|110", "Trouble|255|Account_1|373",
                                 "Disable|255|Account_1|570", "Pre Alarm|0|None|118",
                                 "Alarm Verify|0|None|118", "Maintenance Alert|255|Account_1|393",
                                 "Test|255|Account_1|614"}));

  // Read back from disk rather than from the open panel, so this also shows that initializing
  // saved the extension.
  const auto extension = vexoextdoc::LoadVexoPanelExtension(folder.path("Panel1.EXT"));
  ASSERT_EQ(extension.Get_Zones().Count(), 16);
  EXPECT_EQ(extension.Get_Zones().Get_Zone(15).Get_ZoneName(), "Zone 16");
  EXPECT_EQ(extension.Get_Correlations().Count(), 200);
  EXPECT_EQ(extension.Get_Correlations().Get_Correlation(199).Get_Description(),
            "Correlation 200");
}

TEST(VexoPanel, ZonesAlreadyThereAreKept) {
  ProjectFolder folder;
  const QString file = folder.writePanel(TPanelType::Tarn64, "Panel1.XML");
  {
    // The zone is added and saved before the panel opens, and the panel then reads it as part of
    // its own document.
    auto panel = vexodoc::LoadVexoPanel(file);
    panel.Get_Zones().Add().Set_ZoneName("Lobby");
    panel.OwnerDocument().saveToFile();
  }
  TPanelTarn64 panel;
  ASSERT_TRUE(panel.OpenPanel(file));
  panel.Initialize();
  const auto zones = vexodoc::LoadVexoPanel(file).Get_Zones();
  ASSERT_EQ(zones.Count(), 16);
  // The 15 added zones follow the existing one and are named by their place, so the second is
  // "Zone 2" and no name starts over at "Zone 1".
  EXPECT_EQ(zones.Get_Zone(0).Get_ZoneName(), "Lobby");
  EXPECT_EQ(zones.Get_Zone(1).Get_ZoneName(), "Zone 2");
}

// ---- Files ----

TEST(VexoPanelFiles, TheExtensionIsBoundOnlyBesideAnExactXMLFile) {
  ProjectFolder folder;
  const QByteArray extension = vexoextdoc::NewVexoPanelExtensionDocument().toLatin1();
  // Binding needs the exact ending .XML: both .ACT and a lower-case .xml leave the extension
  // unbound even though the file lies beside the panel.
  const struct {
    const char* panelFile;
    const char* extensionFile;
    bool bound;
  } cases[] = {
      {"Panel1.XML", "Panel1.EXT", true},
      {"Panel1.ACT", "Panel1.EXT", false},
      {"lower/panel1.xml", "lower/panel1.EXT", false},
      {"Site.XML/Panel1.XML", "Site.XML/Panel1.EXT", true},  // only the file's own extension
      {"Alone.XML", "Other.EXT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panelFile);
    folder.write(c.extensionFile, extension);
    const QString file = folder.writePanel(TPanelType::Tarn64, c.panelFile);
    TPanelTarn64 panel;
    ASSERT_TRUE(panel.OpenPanel(file));
    EXPECT_EQ(!panel.XMLVexoPanelExt().isNull(), c.bound);
    // A failed expectation above does not stop the test, so the null check keeps the next lines
    // from reading an extension that is not there.
    if (c.bound && !panel.XMLVexoPanelExt().isNull()) {
      EXPECT_EQ(panel.XMLVexoPanelExt().OwnerDocument().fileName(),
                folder.path(c.extensionFile));
    }
  }
  // This path would come from replacing .XML in the folder name too, instead of only at the end of
  // the file name.
  EXPECT_FALSE(QFileInfo::exists(folder.path("Site.EXT/Panel1.EXT")));
}

TEST(VexoPanelFiles, OpenFailuresAnswerFalseAndSayWhy) {
  ProjectFolder folder;
  PromptRecorder prompt;
  {
    TPanelTarn64 panel;
    EXPECT_FALSE(panel.OpenPanel(folder.path("Missing.XML")));
    // The leading space is part of the text, and the prompt shows the same string as the last
    // error.
    EXPECT_EQ(panel.GetLastError(), " File does not exist!");
    EXPECT_EQ(prompt.shown, QStringList({" File does not exist!"}));
    EXPECT_TRUE(panel.XMLVexoPanel().isNull());
  }
  // Emptied so that the size check below counts only the prompt of the broken file.
  prompt.shown.clear();
  {
    TPanelTarn64 panel;
    EXPECT_FALSE(panel.OpenPanel(folder.write("Broken.XML", "<VexoPanel><Zones></VexoPanel>")));
    // The last error is a fixed text while the user sees the parser's own message, whose wording
    // is not pinned down here.
    EXPECT_EQ(panel.GetLastError(), "Cannot parse data");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_FALSE(prompt.shown[0].isEmpty());
  }
}

// A panel whose device storage fails on the second loop after building a device.
class FailingStoragePanel : public TPanelTarn254 {
 public:
  void LoadDevicesFromStorage() override {
    // The device is stored before the exception, so the failed open has a half-loaded loop to
    // clean up.
    LoopDevices(1)[7] = new TPropDetector(this);
    throw QuenbyError("Loop 2, address 12: unknown model Drosk_None");
  }
};

TEST(VexoPanelFiles, DevicesThatCannotBeLoadedFailTheOpen) {
  ProjectFolder folder;
  PromptRecorder prompt;
  FailingStoragePanel panel;
  EXPECT_FALSE(panel.OpenPanel(folder.writePanel(TPanelType::Tarn254, "Panel1.XML")));
  // The prompt carries the exception's text, naming loop and address, while the last error stays
  // the general one.
  EXPECT_EQ(prompt.shown, QStringList({"Loop 2, address 12: unknown model Drosk_None"}));
  EXPECT_EQ(panel.GetLastError(), "Cannot parse data");
  // The device placed on loop 1 before the failure must be gone, so a failed open leaves no partly
  // filled loop behind.
  EXPECT_EQ(panel.GetNumDevices(1), 0);

  // With false as the second argument the device storage is not read, so the same file opens
  // although loading would throw.
  FailingStoragePanel withoutDevices;
  EXPECT_TRUE(withoutDevices.OpenPanel(folder.path("Panel1.XML"), false));
}

TEST(VexoPanelFiles, LastModifiedIsWrittenWithADecimalPointInAnyLocale) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn64);
  for (const char* locale : kCommaDecimalLocales) {
    SCOPED_TRACE(locale);
    LocaleGuard guard(locale);
    // The times taken before and after the save bracket the stamp, so no fixed clock is needed.
    const double before = DateTimeToDayCount(QDateTime::currentDateTime());
    ASSERT_TRUE(opened.panel->SavePanel());
    const double after = DateTimeToDayCount(QDateTime::currentDateTime());
    const QString stamp = vexodoc::LoadVexoPanel(opened.file).Get_LastModified();
    // A comma from the locale would fail this pattern: the stamp must be digits, a point and
    // digits.
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+$)").match(stamp).hasMatch()) << stamp.toStdString();
    double value = 0;
    ASSERT_TRUE(StrToFloatUS(stamp, &value));
    // The stamp is in days, so 1e-9 is about 0.09 milliseconds, enough to absorb rounding in the
    // text without hiding a wrong time.
    EXPECT_GE(value, before - 1e-9);
    EXPECT_LE(value, after + 1e-9);
  }
}

TEST(VexoPanelFiles, SaveAsWritesACopyAndItsExtensionButKeepsTheOwnFile) {
  ProjectFolder folder;
  folder.write("Panel1.EXT", vexoextdoc::NewVexoPanelExtensionDocument().toLatin1());
  OpenedPanel opened(folder, TPanelType::Tarn64);
  // Writing a file there makes the subfolder exist before the copy is saved into it.
  folder.write("other/.keep", "");

  ASSERT_TRUE(opened.panel->SavePanelAs(folder.path("other/Copy.XML")));
  EXPECT_TRUE(QFileInfo::exists(folder.path("other/Copy.XML")));
  EXPECT_EQ(vexoextdoc::LoadVexoPanelExtension(folder.path("other/Copy.EXT"))
                .Get_Zones()
                .Count(),
            16);
  // Saving a copy must not move the panel to it, or the next plain save would go to the wrong
  // file.
  EXPECT_EQ(opened.panel->XMLVexoPanel().OwnerDocument().fileName(), opened.file);

  TPanelTarn64 unopened;
  // Without an open document both ways of saving answer false instead of writing an empty file.
  EXPECT_FALSE(unopened.SavePanelAs(folder.path("other/None.XML")));
  EXPECT_FALSE(unopened.SavePanel());
}

TEST(VexoPanelFiles, RenameRefusesATakenOrBlankName) {
  ProjectFolder folder;
  folder.writePanel(TPanelType::Tarn64, "Taken.XML", "Taken");
  OpenedPanel opened(folder, TPanelType::Tarn64);
  QStringList errors;
  // Renaming reports through this handler, so the test collects the texts here.
  opened.panel->OnShowError = [&](TPanelBase*, const QString& text) { errors << text; };
  // A refused rename must leave the folder exactly as it was, so the file list is compared
  // afterwards.
  const QStringList before = folder.files();

  EXPECT_FALSE(opened.panel->RenamePanel("Panel1", "Taken"));
  // A name of three spaces counts as blank, so an empty string is not the only one refused.
  EXPECT_FALSE(opened.panel->RenamePanel("Panel1", "   "));
  EXPECT_EQ(errors, QStringList({"Panel name must be unique", "Panel Name Cannot be Blank"}));
  EXPECT_EQ(folder.files(), before);
}

TEST(VexoPanelFiles, RenameMovesEveryCompanionAndKeepsUnsavedChanges) {
  ProjectFolder folder;
  folder.write("Panel1.EXT", vexoextdoc::NewVexoPanelExtensionDocument().toLatin1());
  folder.writePanel(TPanelType::Tarn64, "Panel1.ACT");
  folder.write("Panel1.HST", "<EventHistories/>");
  OpenedPanel opened(folder, TPanelType::Tarn64);
  // Changed only in memory and not saved. The value must survive the rename, so the panel may not
  // simply drop its document and read the moved file again.
  opened.panel->XMLVexoPanel().Get_Contact().Set_City("Unsaved");

  ASSERT_TRUE(opened.panel->RenamePanel("Panel1", "Lobby"));
  // The list is complete, so it proves both that all four files have the new name and that none is
  // left under the old one.
  EXPECT_EQ(folder.files(), QStringList({"Lobby.ACT", "Lobby.EXT", "Lobby.HST", "Lobby.XML"}));
  EXPECT_EQ(opened.panel->XMLVexoPanel().OwnerDocument().fileName(), folder.path("Lobby.XML"));
  EXPECT_EQ(opened.panel->XMLVexoPanel().Get_Contact().Get_City(), "Unsaved");
  // The extension must follow as well, or later saves would bring back a file with the old name.
  EXPECT_EQ(opened.panel->XMLVexoPanelExt().OwnerDocument().fileName(), folder.path("Lobby.EXT"));
}

TEST(VexoPanelFiles, NewStatusCopiesTheNACNames) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn64);
  // Index 1 is the second NAC zone. Its name is changed in the open document without saving, so
  // the new status takes it from memory.
  opened.panel->XMLVexoPanel().Get_NACZones().Get_NACZone(1).Set_NACName("Bells");
  ASSERT_TRUE(opened.panel->NewStatus(folder.path("Panel1.STA")));
  const auto nacs = opened.panel->XMLStauts().Get_StatusNACs();
  EXPECT_EQ(nacs.Get_StatusNAC(1).Get_NACName(), "Bells");
  EXPECT_EQ(nacs.Get_StatusNAC(2).Get_NACName(), "NAC Zone 3");  // the model has two
}

// ---- Devices and addresses ----

TEST(VexoModels, NextAddressProposesTheAddressAfterTheHighest) {
  // The result says whether the proposal lies beyond the model's last address: with 127 devices
  // per loop, 127 leads to 128 and true, while 126 leads to 127 and false. Gaps are not filled, so
  // 3 and 10 give 11. The last three models propose nothing and leave the caller's address alone.
  const struct {
    TPanelType type;
    std::vector<int> addresses;
    int expected;
    bool beyond;
  } cases[] = {
      {TPanelType::Tarn64, {}, 1, false},
      {TPanelType::Tarn254, {5, 127}, 128, true},
      {TPanelType::Tarn254, {126}, 127, false},
      {TPanelType::Tarn1000, {125}, 126, true},
      {TPanelType::Tarn1000, {3, 10}, 11, false},
      {TPanelType::Tarn64, {64}, 65, true},
      {TPanelType::Pelm500, {3, 10}, 42, false},
      {TPanelType::Olvar2, {}, 42, false},
      {TPanelType::Quarn250, {127}, 42, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    auto panel = CreateVexoPanel(c.type);
    // Created without a file, the panel still accepts devices on loop 2. They are its children and
    // are freed with it.
    for (int address : c.addresses) panel->LoopDevices(2)[address] = new TPropModule(panel.get());
    // 42 is a marker that is still there afterwards if the call does not write an address.
    int address = 42;
    EXPECT_EQ(panel->NextAddress(2, address), c.beyond);
    EXPECT_EQ(address, c.expected);
  }
}

TEST(VexoPanel, ADuplicateSerialNumberIsFoundOnEveryLoopButTheDeviceItself) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn1000);
  TVexoPanel& panel = *opened.panel;
  // Three loops in use out of four, so a serial number on loop 4 must be ignored.
  panel.PropPanel()->setNumber_of_Loops(TNumLoop::nl3);
  const auto add = [&](int loop, int address, const char* serial) {
    auto* device = new TPropDetector(&panel);
    device->setSerial_Number(serial);
    panel.LoopDevices(loop)[address] = device;
    return device;
  };
  TPropDevice* asking = add(1, 5, "140000017");
  TPropDevice* sameAddress = add(2, 5, "140000025");
  add(3, 9, "140000033");
  add(4, 1, "140000041");  // loop 4 is not in use

  // The asking device itself holds this number, and without leaving it out every device would be
  // its own duplicate.
  EXPECT_FALSE(panel.IsDuplicateSerialNumber(asking, "140000017"));
  // Leaving out the asking device by address alone would miss this one, since both sit at address
  // 5 on different loops.
  EXPECT_TRUE(panel.IsDuplicateSerialNumber(asking, "140000025"));  // same address, loop 2
  EXPECT_TRUE(panel.IsDuplicateSerialNumber(asking, "140000033"));
  EXPECT_FALSE(panel.IsDuplicateSerialNumber(asking, "140000041"));
  // Asked from loop 2, the search must also look back to loop 1 and not only at later loops.
  EXPECT_TRUE(panel.IsDuplicateSerialNumber(sameAddress, "140000017"));
}

// The devices go with the panel: those it holds as its children, one without a parent and one
// another object holds.
TEST(VexoPanel, FreeingThePanelFreesEveryDeviceOfItsLoops) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn1000);
  QObject elsewhere;
  QStringList freed;
  const auto add = [&](int loop, int address, QObject* parent) {
    auto* device = new TPropDetector(parent);
    device->setObjectName(QStringLiteral("%1.%2").arg(loop).arg(address));
    // The name is copied into the handler, so it does not have to be read from a device that is
    // already being destroyed.
    QObject::connect(device, &QObject::destroyed, [&freed, name = device->objectName()] {
      freed.append(name);
    });
    opened.panel->LoopDevices(loop)[address] = device;
  };
  add(1, 5, opened.panel.get());
  add(4, 250, opened.panel.get());
  add(2, 7, nullptr);
  add(3, 9, &elsewhere);
  // Freed here by hand so the handlers run while the list they write to still exists.
  opened.panel.reset();
  // Sorted because the order in which the devices are freed is not part of the rule.
  freed.sort();
  EXPECT_EQ(freed, QStringList({"1.5", "2.7", "3.9", "4.250"}));
  // A device freed by the panel leaves its other parent's children, so that parent will not free
  // it a second time.
  EXPECT_TRUE(elsewhere.children().isEmpty());
}

// ---- Settings ----

TEST(VexoPanel, RefreshRateFollowsTheConnectionType) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn64);
  TVexoPanel& panel = *opened.panel;
  // Three different rates, so the result tells which connection's setting was read. It comes back
  // a thousand times larger: 7 gives 7000.
  panel.PropCUDialer()->setRefresh_Rate(7);
  panel.PropComPort()->setRefresh_Rate(9);
  panel.PropTCPIP()->setRefresh_Rate(5);
  const struct {
    int connection;
    // Values outside the three known connections, here 3 and -1, fall back to 3000.
    int expected;
  } cases[] = {{0, 7000}, {1, 9000}, {2, 5000}, {3, 3000}, {-1, 3000}};
  for (const auto& c : cases) {
    panel.PropPanel()->setConnection_Type(static_cast<TConnectionType>(c.connection));
    EXPECT_EQ(panel.GetRefreshRate(), c.expected) << c.connection;
  }
}

TEST(VexoPanel, IPOctetsPackWithTheFirstOctetLowest) {
  // The octets 10, 1, 2, 3 become 0A, 01, 02, 03 from the lowest byte up, hence 0x0302010A.
  EXPECT_EQ(TVexoPanel::PackIPOctets(10, 1, 2, 3), 0x0302010A);
  int a = 0, b = 0, c = 0, d = 0;
  // The top bit makes this a negative int. The last octet must still come out as 255, so the sign
  // may not spread into it when shifting.
  TVexoPanel::UnpackIPOctets(static_cast<int>(0xFFFE0A01u), a, b, c, d);
  EXPECT_EQ(QList<int>({a, b, c, d}), QList<int>({1, 10, 254, 255}));
  EXPECT_EQ(TVexoPanel::ZeroIfEmpty(""), "0");
  EXPECT_EQ(TVexoPanel::ZeroIfEmpty("12"), "12");
}

TEST(VexoPanel, NACZoneChangesRedisplayThePanelWhileUpdatesAreOn) {
  ProjectFolder folder;
  RecordingShell shell;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;

  panel.EnableUpdate(false);
  // All four NAC zones and the first 45 events take the switch; event 46 and the zones do not.
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(panel.GetPropVexoNACZone(n)->EnableUpdate);
  EXPECT_FALSE(panel.GetPropEvent(45)->EnableUpdate);
  EXPECT_TRUE(panel.GetPropEvent(46)->EnableUpdate);  // beyond the first 45
  EXPECT_TRUE(panel.GetPropZone(1)->EnableUpdate);     // zones keep their switch
  panel.GetPropVexoNACZone(3)->setNAC_Class(TClassType::A);
  // The class does change here, but with updates off the shell must hear nothing.
  EXPECT_TRUE(shell.calls.isEmpty());

  panel.EnableUpdate(true);
  // Going back from A to B is a real change again, and it must cause exactly one redisplay.
  panel.GetPropVexoNACZone(3)->setNAC_Class(TClassType::B);
  ASSERT_EQ(shell.calls.size(), 1);
  EXPECT_TRUE(shell.calls[0].startsWith("display:"));
}

}  // namespace

namespace {

// Addresses are compared as numbers, so "007" matches 7 and " 12 " matches 12. The "x" is not
// taken for 0: asking for 0 finds nothing.
TEST(VexoPanelFiles, DeviceElementsAreFoundByTheirAddressAsANumber) {
  ProjectFolder folder;
  const QString file = folder.write(
      "Panel1.XML",
      R"(<?xml version="1.0"?><VexoPanel><Devices><Loops>)"
      R"(<Loop Num="1"><Detectors><Detector Address="x"/><Detector Address="3"/><Detector Address="007"/></Detectors></Loop>)"
      R"(<Loop Num="2"><Modules><Module Address=" 12 "/></Modules></Loop>)"
      R"(</Loops></Devices></VexoPanel>)");
  TPanelTarn254 panel;
  ASSERT_TRUE(panel.OpenPanel(file, false));
  const struct {
    bool module;
    int loop, address;
    bool found;
    int index;
  } cases[] = {
      {false, 1, 7, true, 2}, {false, 1, 3, true, 1}, {false, 1, 0, false, -5},
      {true, 1, 7, false, -5}, {true, 2, 12, true, 0}, {false, 2, 12, false, -5},
  };
  for (const auto& c : cases) {
    // Stays at -5 when nothing is found, so callers may read the index only after a true result.
    // Found detectors and modules are indexed within their own list, with "007" third at index 2.
    int index = -5;
    const bool found = c.module ? panel.FindStorageModuleIndex(c.loop, c.address, index)
                                : panel.FindStorageDetectorIndex(c.loop, c.address, index);
    EXPECT_EQ(found, c.found) << c.loop << "/" << c.address;
    EXPECT_EQ(index, c.index) << c.loop << "/" << c.address;
  }
  int index = 0;
  // A loop the document does not have is an error and not a plain miss: loop 3 becomes list index
  // 2, beyond the two loops present.
  EXPECT_EQ(errorText([&] { panel.FindStorageDetectorIndex(3, 1, index); }),
            "List index out of bounds (2)");
}

}  // namespace
