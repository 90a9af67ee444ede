/*
 * Checks how a setting travels between a panel's property objects and the attributes of its XML
 * document, in both directions. The first test compares the key tables with the attributes of
 * their elements. The others open a new panel in a project folder of their own, write on one side
 * and look at the other, so no state passes from test to test. Property objects are mostly driven
 * through SetPropValue and GetPropValue, while the panel's own Set and Get methods are called
 * directly where their result matters. Numbers need care throughout: most property objects count
 * from 1 and document items from 0, but user groups and user keys use the same index on both
 * sides.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "common/errortext.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

using namespace vexobridge;

// Every table names attributes its element really has, and no key twice: a misspelt
// attribute would fail only when its property is first read.
TEST(VexoBridgeTables, EveryKeyIsUniqueAndNamesAnAttributeOfItsElement) {
  using namespace vexodoc;
  // Pairs each table with the attribute list of the element it is used on. The zone name and
  // correlation name tables are listed twice because the same keys must resolve both in the panel
  // document and in its extension; an attribute renamed in one of the two would otherwise go
  // unseen.
  const struct {
    const char* name;
    const TBridgeTable& table;
    const XmlAttrTable& attributes;
  } tables[] = {
      {"panel", kPanel, XmlAttributes<TXMLVexoPanelType>()},
      {"contact", kContact, XmlAttributes<TXMLContactType>()},
      {"comment", kComment, XmlAttributes<TXMLCommentType>()},
      {"dialer", kDialer, XmlAttributes<TXMLDialerType>()},
      {"modem", kModem, XmlAttributes<TXMLModemType>()},
      {"account", kAccount, XmlAttributes<TXMLAccountType>()},
      {"IP dialer", kIPDialer, XmlAttributes<TXMLIPDialerType>()},
      {"IP account", kIPAccount, XmlAttributes<TXMLIPAccountType>()},
      {"TCP/IP", kTCPIP, XmlAttributes<TXMLTCPIPType>()},
      {"COM port", kComPort, XmlAttributes<TXMLComPortType>()},
      {"printer", kPrinter, XmlAttributes<TXMLPrinterType>()},
      {"annunciator", kAnnunciator, XmlAttributes<TXMLAnnunciatorType>()},
      {"loop", kLoop, XmlAttributes<TXMLLoopType>()},
      {"NAC zone", kNACZone, XmlAttributes<TXMLNACZoneType>()},
      {"event", kEvent, XmlAttributes<TXMLSystemEventType>()},
      {"off-premises", kOffPremisesDefault, XmlAttributes<TXMLOffPremisesDefaultType>()},
      {"zone", kZone, XmlAttributes<TXMLZoneType>()},
      {"zone name", kZoneName, XmlAttributes<TXMLZoneType>()},
      {"zone name (extension)", kZoneName, XmlAttributes<vexoextdoc::TXMLZoneType>()},
      {"correlation", kCorrelation, XmlAttributes<TXMLCorrelationType>()},
      {"correlation name", kCorrelationName, XmlAttributes<TXMLCorrelationType>()},
      {"correlation name (extension)", kCorrelationName,
       XmlAttributes<vexoextdoc::TXMLCorrelationType>()},
      {"user key", kUserKey, XmlAttributes<TXMLUserKeyType>()},
      {"notification", kNotification, XmlAttributes<TXMLEventType>()},
  };
  for (const auto& t : tables) {
    // Started afresh for each table, since two tables may share a key. The comparison heeds letter
    // case, so keys that differ in case alone count as two.
    QSet<QString> keys;
    for (const TBridgeKey& entry : t.table.Keys()) {
      EXPECT_FALSE(keys.contains(entry.key)) << t.name << ": " << entry.key << " twice";
      keys.insert(entry.key);
      // A fixed entry answers without an attribute, so there is no name to look up. The skip comes
      // after the duplicate check, which fixed keys must pass as well.
      if (entry.conversion == TBridgeConversion::Fixed) continue;
      EXPECT_NE(t.attributes.find(QString::fromLatin1(entry.attribute)), nullptr)
          << t.name << ": " << entry.key << " -> " << entry.attribute;
    }
  }
  // The 58 settings of the round trip below plus Date. A key added to the panel table changes this
  // number and also needs a value in that test.
  EXPECT_EQ(kPanel.Keys().size(), 59u);
}

// Each PANEL key but Date (no property carries it) written by name through the panel's
// property object, saved, and read by a fresh object from the saved file.
TEST(VexoBridges, EveryPanelSettingRoundTripsThroughItsDocument) {
  // Each value must differ from what a new panel holds, or the loop that writes them fails. The
  // four parts of an address differ from one another, as do the passwords, so that two keys
  // crossed in the table give a wrong value instead of passing unnoticed.
  const QHash<QString, QString> values = {
      {"Panel_Name", "Hall B"},
      {"Model", "Quarn250"},
      {"Version", "2.1.0"},
      {"Start_Date", "45000.25"},
      {"Last_Modified", "45001.5"},
      {"MarketPlace", "Canada"},
      {"Language", "FR_CA"},
      {"AC_Fail_Delay", "sa5_hours"},
      {"Zone_Resound", "No"},
      {"Reset_inhibit", "ri1_Minute"},
      {"Auto_Signal_Silence", "si12"},
      {"Day_Start", "07:30"},
      {"Night_Start", "19:45"},
      {"Password", "7C5E"},
      {"Old_Password", "1D2F"},
      {"Event_Notification", "enZone"},
      {"Number_of_Loops", "nl2"},
      {"Connection_Type", "ctTcpIp"},
      {"Level_1_Password", "3A4B"},
      {"Level_2_Password", "5C6D"},
      {"Positive_Alarm", "No"},
      {"Annunciator_Class", "A"},
      {"Daylight_Saving_Time", "Yes"},
      {"DST_ADjustment", "30"},
      {"DST_Start_Month", "April"},
      {"DST_End_Month", "October"},
      {"DST_Start_Week", "Third"},
      {"DST_End_Week", "Last"},
      {"DST_Start_Weekday", "Monday"},
      {"DST_End_Weekday", "Friday"},
      {"DST_Start_Hour", "3"},
      {"DST_End_Hour", "4"},
      {"IP1", "10"},
      {"IP2", "1"},
      {"IP3", "2"},
      {"IP4", "4"},
      {"Gateway1", "11"},
      {"Gateway2", "12"},
      {"Gateway3", "13"},
      {"Gateway4", "14"},
      {"SubNetMask1", "128"},
      {"SubNetMask2", "192"},
      {"SubNetMask3", "224"},
      {"SubNetMask4", "240"},
      {"Firmware_Version", "1.2.3"},
      {"Database_Version", "15"},
      {"Annunciator_Password", "9182"},
      {"User_Key_1_Type", "Zones"},
      {"User_Key_2_Type", "NACs"},
      {"Aux_Reset", "No"},
      {"User_Key_1_Enabled", "Yes"},
      {"User_Key_2_Enabled", "Yes"},
      {"PANEL_LOCK_REMOTE_READ", "Yes"},
      {"Voltage", "vo230"},
      {"Byte_Pool", "ABCDEF"},
      {"CUDBVersion", "7"},
      {"In_Suite_Auto_Signal_Silence_Timer", "isss5"},
      {"StandAlone", "Yes"},
  };
  // The values cover the table exactly.
  QSet<QString> keys;
  // The sets are compared both ways: a table key without a value here fails, and so does a value
  // whose key has left the table.
  for (const TBridgeKey& entry : kPanel.Keys()) keys.insert(entry.key);
  keys.remove("Date");
  EXPECT_EQ(keys, QSet<QString>(values.keyBegin(), values.keyEnd()));

  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TPropVexoPanel& written = *opened.panel->PropPanel();
  // A QSet has no fixed order, so the settings are written in an order that can change from run to
  // run. They must therefore not depend on each other, not even IP1 to IP4, which are parts of a
  // single attribute.
  for (const QString& key : keys) {
    // The new panel holds another value: the round trip below proves a change.
    EXPECT_NE(written.GetPropValue(key), values[key]) << key.toStdString();
    written.SetPropValue(key, values[key]);
  }
  // Saved as it stands: saving the panel would stamp Last_Modified.
  opened.panel->XMLVexoPanel().OwnerDocument().saveToFile();

  // A second panel object shares no memory with the first, so whatever it answers must have come
  // from the file.
  TVexoPanel fresh;
  ASSERT_TRUE(fresh.OpenPanel(opened.file, false));
  // The property object has to be created before PropPanel() is used below.
  fresh.CreatePropPanel();
  for (const QString& key : keys)
    EXPECT_EQ(fresh.PropPanel()->GetPropValue(key), values[key]) << key.toStdString();

  // No password is stored as it was typed. Each stored text is compared whole: a ciphered
  // text holds random bytes, so it (or the file) may hold a typed text by chance.
  for (const char* key : {"Password", "Old_Password", "Level_1_Password", "Level_2_Password",
                          "Annunciator_Password"}) {
    // The table is searched for the key's entry because the attribute may be named differently
    // from the key. The search compares the characters, not the pointers.
    const TBridgeKey* entry = nullptr;
    for (const TBridgeKey& candidate : kPanel.Keys())
      if (QLatin1String(candidate.key) == QLatin1String(key)) entry = &candidate;
    // Stops the test here if the key is not in the table, as the entry is dereferenced next.
    ASSERT_NE(entry, nullptr) << key;
    const QString stored =
        GetAttribute(fresh.XMLVexoPanel(), QString::fromLatin1(entry->attribute));
    // Checked on its own, because an empty text would also pass the comparison below, and a
    // password that was dropped would look like one that was enciphered.
    EXPECT_FALSE(stored.isEmpty()) << key;
    EXPECT_NE(stored.compare(values[key], Qt::CaseInsensitive), 0) << key;
  }
}

// Enumerated settings are stored without their type's prefix; stored names are read back
// whatever their letter case.
TEST(VexoBridges, EnumeratedValuesAreStoredWithoutTheirPrefix) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  // A handle onto the live element, not a snapshot: what the property objects write later shows up
  // in it, and its setters change the document although the handle is const.
  const vexodoc::TXMLVexoPanelType document = panel.XMLVexoPanel();

  // The attribute is held as a function so that it is read after the write and not while the table
  // is built. Loops, zones and notifications are one lower in the document, so loop 2 is
  // Get_Loop(1), while user key 1 is Get_UserKey(1).
  const struct {
    TPropBase* object;
    const char* property;
    const char* written;
    const char* stored;
    std::function<QString()> attribute;
  } writes[] = {
      {panel.PropPanel(), "AC_Fail_Delay", "sa3_hours", "3_hours",
       [&] { return document.Get_ACFailDelay(); }},
      {panel.PropPanel(), "In_Suite_Auto_Signal_Silence_Timer", "isss10", "10",
       [&] { return document.Get_InSuiteAutoSignalSilenceTimer(); }},
      {panel.PropPanel(), "Reset_inhibit", "ri1_Minute", "1_Minute",
       [&] { return document.Get_ResetInhibit(); }},
      {panel.PropDialer(), "DTML_Level", "ml7", "7",
       [&] { return document.Get_Dialer().Get_DTML_Level(); }},
      {panel.GetPropLoop(2), "Fast_Group_Range", "gr126To150", "126To150",
       [&] { return document.Get_Devices().Get_Loops().Get_Loop(1).Get_FastGroupRange(); }},
      {panel.GetPropZone(2), "Zone_Type", "szWaterFlow", "WaterFlow",
       [&] { return document.Get_Zones().Get_Zone(1).Get_ZoneType(); }},
      {panel.GetUserKey(1), "User_Key_Function", "ufUnlatch", "Unlatch",
       [&] { return document.Get_UserKeys().Get_UserKey(1).Get_UserKeyFunction(); }},
      {panel.GetPropZone(1)->GetEventNotification(2), "Telco_Account", "atAccount_1_2",
       "Account_1_2",
       [&] { return document.Get_Zones().Get_Zone(0).Get_Events().Get_Event(1).Get_Account(); }},
  };
  // Each row goes the whole way round: "sa3_hours" is written, the attribute must hold "3_hours",
  // and reading the property must put the prefix back.
  for (const auto& w : writes) {
    SCOPED_TRACE(w.property);
    w.object->SetPropValue(w.property, w.written);
    EXPECT_EQ(w.attribute(), w.stored);
    EXPECT_EQ(w.object->GetPropValue(w.property), w.written);
  }

  // The new document's own spellings.
  document.Set_ACFailDelay("3_Hours");
  // The answer has the enumeration's own spelling. Merely putting the prefix before the stored
  // text would give "sa3_Hours".
  EXPECT_EQ(panel.PropPanel()->GetPropValue("AC_Fail_Delay"), "sa3_hours");
  // These three read what the new document came with, without any write before them.
  EXPECT_EQ(panel.GetPropZone(5)->GetPropValue("Zone_Type"), "szAlarm");
  EXPECT_EQ(panel.GetUserKey(0)->GetPropValue("User_Key_Function"), "ufNone");
  EXPECT_EQ(panel.PropDialer()->GetPropValue("Dialer_Mode"), "sdDual_Line");
}

// Covers both directions of a password. The typed text must not reach the file, and a stored text
// that cannot be deciphered must not wipe the value the property object already has.
TEST(VexoBridges, PasswordsAreEncipheredAndAnUnreadableOneKeepsTheValue) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  TPropVexoPanel& settings = *panel.PropPanel();

  settings.SetPropValue("Level_1_Password", "4D2E");
  // The password is looked for in the file, so the panel has to be saved first.
  panel.SavePanel();
  EXPECT_FALSE(folder.read("Panel1.XML").contains("4D2E"));
  // Rules out that the typed text is missing from the file merely because nothing was stored.
  EXPECT_NE(panel.XMLVexoPanel().Get_Level1Password(), "");
  EXPECT_EQ(settings.GetPropValue("Level_1_Password"), "4D2E");

  panel.XMLVexoPanel().Set_Level1Password("not a cipher");
  // The two reads differ on purpose: the panel's own method answers with an empty text for the
  // unreadable cipher, while the property object goes on giving the last value it knew.
  EXPECT_EQ(panel.GetPanel(&settings, "Level_1_Password"), "");
  EXPECT_EQ(settings.GetPropValue("Level_1_Password"), "4D2E");
}

TEST(VexoBridges, OctetsOfADottedAddress) {
  const struct {
    const char* address;
    int octet;
    const char* read;
    const char* written;  // the address after writing "20" into the octet
  } cases[] = {
      {"10.1.2.3", 4, "3", "10.1.2.20"}, {"10.1.2.3", 3, "2", "10.1.20.3"},
      {"10.1.2.3", 1, "10", "20.1.2.3"}, {"", 2, "0", "0.20.0.0"},
      {"10.1.2", 4, "0", "10.1.2.20"},   {"10.1.2", 3, "2", "10.1.20.0"},
      {"10", 1, "10", "20.0.0.0"},       {"1.2.3.4.5", 4, "4.5", "1.2.3.20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " octet " + std::to_string(c.octet));
    EXPECT_EQ(GetAddressOctet(c.octet, c.address), c.read);
    EXPECT_EQ(SetAddressOctet(c.octet, c.address, "20"), c.written);
  }

  // Through the property objects: the panel's, the TCP/IP link's and an IP account's.
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  const vexodoc::TXMLVexoPanelType document = panel.XMLVexoPanel();
  document.Set_IP("10.1.2.3");
  // The address was set in the document behind the property object's back, so this passes only if
  // the octet is taken from the document on reading.
  EXPECT_EQ(panel.PropPanel()->IP4(), 3);
  panel.PropPanel()->setIP3(20);
  EXPECT_EQ(document.Get_IP(), "10.1.20.3");

  document.Get_TCPIP().Set_IP("");
  panel.PropTCPIP()->SetPropValue("IP1", "10");
  panel.PropTCPIP()->SetPropValue("IP2", "1");
  EXPECT_EQ(document.Get_TCPIP().Get_IP(), "10.1.0.0");

  // Account 3 is item 2 in the document. Only the text from the fourth part on is compared, so the
  // check does not depend on the address a new document starts with.
  TPropVexoIPAccount* account = panel.GetPropVexoIPAccounts(3);
  account->SetPropValue("IP4", "77");
  EXPECT_EQ(document.Get_IPSettings().Get_IPSetting(2).Get_IPAccount().Get_IP().section('.', 3),
            "77");
}

// Names a bridge does not take change nothing; the few fixed ones answer as they always do.
TEST(VexoBridges, UnhandledAndFixedNamesLeaveTheDocumentAlone) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  XmlDocument& document = panel.XMLVexoPanel().OwnerDocument();
  // The whole document is compared byte for byte, so a stray attribute or an added element shows
  // up wherever it is.
  const QByteArray before = document.toBytes();
  TPropBase* dialer = panel.PropDialer();
  TPropBase* modem = panel.PropCUDialer();
  TPropBase* offPremises = panel.PropOffPremiseDefaults();
  TPropBase* zone = panel.GetPropZone(1);
  TPropBase* userKey = panel.GetUserKey(0);

  // The expected result tells whether the name is accepted, not whether something was stored: the
  // two refused-looking off-premises names and Dialer_Index answer true and still write nothing.
  // Account_Index, by contrast, answers false. "DST" shows that a name must match in full, since
  // it is just the beginning of several panel keys.
  const struct {
    const char* what;
    std::function<bool()> write;
    bool result;
  } writes[] = {
      {"dialer Ground_Fault", [&] { return panel.SetDialer(dialer, "Ground_Fault", "No"); }, false},
      {"dialer AC_Fail_Delay", [&] { return panel.SetDialer(dialer, "AC_Fail_Delay", "x"); },
       false},
      {"modem Dialer_Mode", [&] { return panel.SetCUDialer(modem, "Dialer_Mode", "sdX"); }, false},
      {"off-premises Correlation_IN1",
       [&] { return panel.SetOffPremiseDefaults(offPremises, "Correlation_IN1", "5"); }, true},
      {"off-premises Message_Line_1",
       [&] { return panel.SetOffPremiseDefaults(offPremises, "Message_Line_1", "x"); }, true},
      {"off-premises Zone", [&] { return panel.SetOffPremiseDefaults(offPremises, "Zone", "1"); },
       false},
      {"zone Zone", [&] { return panel.SetZone(zone, "Zone", "3"); }, false},
      {"zone Byte_Pool", [&] { return panel.SetZone(zone, "Byte_Pool", "FF"); }, false},
      {"user key Id", [&] { return panel.SetUserKeyData(userKey, "Id", "9"); }, false},
      {"IP dialer Dialer_Index", [&] { return panel.SetIPDialer(1, nullptr, "Dialer_Index", "4"); },
       true},
      {"IP account Account_Index",
       [&] { return panel.SetIPAccount(1, nullptr, "Account_Index", "4"); }, false},
      {"TCP/IP Hello_Time", [&] { return panel.SetTCPIP(nullptr, "Hello_Time", "4"); }, false},
      {"banner line 3", [&] { return panel.SetLCD(3, "Line_3", "x"); }, false},
      {"panel Date-like DST", [&] { return panel.SetPanel(nullptr, "DST", "Yes"); }, false},
  };
  // The snapshot is never renewed, so once one write changes the document, all later rows fail
  // too; the first row reported is the one to look at.
  for (const auto& w : writes) {
    EXPECT_EQ(w.write(), w.result) << w.what;
    EXPECT_EQ(document.toBytes(), before) << w.what;
  }

  // Still "0" although "5" was accepted for this name above. The zone number below likewise reads
  // "0" for zone 1.
  EXPECT_EQ(panel.GetOffPremiseDefaults(offPremises, "Correlation_IN1"), "0");
  EXPECT_EQ(panel.GetOffPremiseDefaults(offPremises, "User_Key_Type"), "NACs");
  EXPECT_EQ(panel.GetOffPremiseDefaults(offPremises, "Message_Line_2"), "");
  EXPECT_EQ(panel.GetZone(zone, "Zone"), "0");
  // Names heed letter case: this spelling is unknown and reads as empty, while the one in capitals
  // has an answer.
  EXPECT_EQ(panel.GetDialer(dialer, "Ground_Fault"), "");
  EXPECT_EQ(panel.GetDialer(dialer, "GROUND_FAULT"), "Yes");
}

// Each write uses a number above 1 where there is a choice, so that an index off by one lands on a
// different item and is noticed.
TEST(VexoBridges, SettingsOfNumberedGroupsReachTheirOwnItem) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  const vexodoc::TXMLVexoPanelType document = panel.XMLVexoPanel();

  panel.GetPropAnnunciator(3)->SetPropValue("Message_Line_1", "Lobby");
  panel.GetPropVexoNACZone(2)->SetPropValue("Message_Line_1", "Horns");
  // Takes the zone's number instead of a property object. Description ends up in the NAC name, a
  // different attribute from the message line written just before.
  EXPECT_TRUE(panel.SetNACZone(4, "Description", "Strobes"));
  panel.GetPropEvent(4)->SetPropValue("Description", "Fourth");
  // User groups are not shifted: GetCorrelation(6) is Get_Correlation(6) in the document.
  panel.GetCorrelation(6)->SetPropValue("Delay", "12");
  panel.GetPropVexoIPDialers(5)->SetPropValue("Hello_Time", "42");
  panel.PropBanner()->SetPropValue("Line_2", "Welcome");
  // Both numbers are shifted here: notification 4 of zone 3 is event 3 of zone item 2.
  panel.GetPropZone(3)->GetEventNotification(4)->SetPropValue("CID", "119");

  EXPECT_EQ(document.Get_Annunciators().Get_Annunciator(2).Get_LabelLine1(), "Lobby");
  // Item 3 is where the text would land if the annunciator's number were used without subtracting
  // one.
  EXPECT_NE(document.Get_Annunciators().Get_Annunciator(3).Get_LabelLine1(), "Lobby");
  EXPECT_EQ(document.Get_NACZones().Get_NACZone(1).Get_MessageLine1(), "Horns");
  EXPECT_EQ(document.Get_NACZones().Get_NACZone(3).Get_NACName(), "Strobes");
  EXPECT_EQ(document.Get_SystemEvents().Get_SystemEvent(3).Get_Description(), "Fourth");
  EXPECT_EQ(document.Get_Correlations().Get_Correlation(6).Get_Delay(), "12");
  EXPECT_EQ(document.Get_IPSettings().Get_IPSetting(4).Get_IPDialer().Get_HelloTime(), "42");
  EXPECT_EQ(document.Get_BannerLine2(), "Welcome");
  EXPECT_EQ(document.Get_Zones().Get_Zone(2).Get_Events().Get_Event(3).Get_CID(), "119");

  // NAC zones 3 and 4 show no class once read.
  TPropVexoNACZone* third = panel.GetPropVexoNACZone(3);
  EXPECT_FALSE(third->IsHidden("NAC_Class"));
  // The value is thrown away; what counts is that reading a setting, whichever it is here, hides
  // the class as a side effect. Before the first read the row is still shown, as the check above
  // proves.
  third->GetPropValue("Message_Line_2");
  EXPECT_TRUE(third->IsHidden("NAC_Class"));
  // The counter-check: the same read on zone 2 must leave the class visible.
  panel.GetPropVexoNACZone(2)->GetPropValue("Message_Line_2");
  EXPECT_FALSE(panel.GetPropVexoNACZone(2)->IsHidden("NAC_Class"));

  // The contact comment reads with carriage returns.
  document.Get_Comment().Set_Comment("one\ntwo");
  EXPECT_EQ(panel.GetPanelContact(nullptr, "Comment"), "one\r\ntwo");
}

// A notification's IP accounts are stored as the membership byte, in decimal.
TEST(VexoBridges, NotificationIPAccountsAreStoredAsTheirByte) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  // Group 4 is item 4 in the document, but its notification 1 is event 0.
  TPropNotification* notification = panel.GetCorrelation(4)->GetEventNotification(1);
  const vexodoc::TXMLEventType stored =
      panel.XMLVexoPanel().Get_Correlations().Get_Correlation(4).Get_Events().Get_Event(0);

  // A new notification belongs to all eight accounts.
  EXPECT_EQ(notification->GetPropValue("IP_Account"), "1,2,3,4,5,6,7,8");
  notification->SetPropValue("IP_Account", "1,3");
  // Account 1 is the highest bit of the byte and account 8 the lowest, so accounts 1 and 3 give
  // 128 + 32 = 160.
  EXPECT_EQ(stored.Get_IPAccount(), "160");
  EXPECT_EQ(notification->GetPropValue("IP_Account"), "1,3");
  notification->SetPropValue("IP_Account", "None");
  EXPECT_EQ(stored.Get_IPAccount(), "0");
  EXPECT_EQ(notification->GetPropValue("IP_Account"), "None");

  // A stored text that is no number fails the read; the property keeps what it had.
  stored.Set_IPAccount("");
  // The panel's method reports the bad text as an error, whereas reading through the property
  // object below does not fail and gives the last good value, "None".
  EXPECT_EQ(errorText([&] { panel.GetCorrelationNotification(notification, "IP_Account"); }),
            "'' is not a valid integer value");
  EXPECT_EQ(notification->GetPropValue("IP_Account"), "None");

  // Each owner kind finds its own list.
  const vexodoc::TXMLVexoPanelType document = panel.XMLVexoPanel();
  // The owner and notification numbers vary from row to row, so a notification that resolves to
  // the wrong owner or the wrong place in its list misses the element checked.
  const struct {
    const char* owner;
    TPropNotification* notification;
    std::function<vexodoc::TXMLEventType()> element;
  } owners[] = {
      {"zone 2", panel.GetPropZone(2)->GetEventNotification(3),
       [&] { return document.Get_Zones().Get_Zone(1).Get_Events().Get_Event(2); }},
      {"NAC zone 2", panel.GetPropVexoNACZone(2)->GetEventNotification(2),
       [&] { return document.Get_NACZones().Get_NACZone(1).Get_Events().Get_Event(1); }},
      {"event 5", panel.GetPropEvent(5)->GetEventNotification(1),
       [&] { return document.Get_SystemEvents().Get_SystemEvent(4).Get_Events().Get_Event(0); }},
      {"off-premises", panel.PropOffPremiseDefaults()->GetEventNotification(2),
       [&] { return document.Get_OffPremisesDefault().Get_Events().Get_Event(1); }},
  };
  for (const auto& o : owners) {
    // Account 2 alone is the second highest bit, 64. LCD is written afterwards as a setting stored
    // just as it is given.
    o.notification->SetPropValue("IP_Account", "2");
    EXPECT_EQ(o.element().Get_IPAccount(), "64") << o.owner;
    o.notification->SetPropValue("LCD", "No");
    EXPECT_EQ(o.element().Get_LCD(), "No") << o.owner;
  }
}

TEST(VexoBridges, NamesOfZonesAndGroupsLiveInTheExtensionWhenItIsBound) {
  ProjectFolder folder;
  // The extension has to be in the folder before the panel is opened, since the panel is expected
  // to have it bound straight after opening.
  folder.write("Panel1.EXT", vexoextdoc::NewVexoPanelExtensionDocument().toLatin1());
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  ASSERT_FALSE(panel.XMLVexoPanelExt().isNull());
  const auto zones = panel.XMLVexoPanel().Get_Zones();
  const auto names = panel.XMLVexoPanelExt().Get_Zones();

  panel.GetPropZone(3)->SetPropValue("ZoneName", "Kitchen");
  EXPECT_EQ(names.Get_Zone(2).Get_ZoneName(), "Kitchen");
  // A zone name goes to the extension alone; the panel document keeps the name it was created
  // with. This differs from group names, which are written to both.
  EXPECT_EQ(zones.Get_Zone(2).Get_ZoneName(), "Zone 3");
  EXPECT_EQ(names.Get_Zone(3).Get_ZoneName(), "Zone 4");
  // Changed in the extension alone, so the read that follows shows which document a zone name is
  // taken from.
  names.Get_Zone(3).Set_ZoneName("Stairs");
  EXPECT_EQ(panel.GetPropZone(4)->GetPropValue("ZoneName"), "Stairs");

  // A group's name is written to both documents and read from the extension.
  TPropVexoCorrelation* group = panel.GetCorrelation(1);
  group->SetPropValue("Correlation_Name", "Doors");
  EXPECT_EQ(panel.XMLVexoPanel().Get_Correlations().Get_Correlation(1).Get_Description(), "Doors");
  EXPECT_EQ(panel.XMLVexoPanelExt().Get_Correlations().Get_Correlation(1).Get_Description(),
            "Doors");
  // From here the two documents disagree, "Doors" in the panel's and "Gates" in the extension,
  // which shows that the extension wins on reading.
  panel.XMLVexoPanelExt().Get_Correlations().Get_Correlation(1).Set_Description("Gates");
  EXPECT_EQ(group->GetPropValue("Correlation_Name"), "Gates");

  // Without the extension (a copy read from the panel) the panel document holds the names.
  OpenedPanel copy(folder, TPanelType::Tarn254, "Panel1.ACT");
  // Panel1.EXT lies in the same folder, yet it is not bound to this file.
  ASSERT_TRUE(copy.panel->XMLVexoPanelExt().isNull());
  copy.panel->GetPropZone(3)->SetPropValue("ZoneName", "Hall");
  EXPECT_EQ(copy.panel->XMLVexoPanel().Get_Zones().Get_Zone(2).Get_ZoneName(), "Hall");
  copy.panel->XMLVexoPanel().Get_Correlations().Get_Correlation(0).Set_Description("Lift");
  EXPECT_EQ(copy.panel->GetCorrelation(0)->GetPropValue("Correlation_Name"), "Lift");
}

TEST(VexoBridges, SwitchingTheInSuiteTimerOffClearsEveryUserGroup) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  const auto groups = panel.XMLVexoPanel().Get_Correlations();
  // Set directly in the document for all 200 groups, the hidden one included, so that each group
  // has something to lose.
  for (int i = 0; i < 200; ++i) groups.Get_Correlation(i).Set_InSuiteSignalSilence("True");
  // Also set directly, which leaves the groups alone. The timer is now off while the groups are
  // still on, so a read that cleared them would change the document.
  panel.XMLVexoPanel().Set_InSuiteAutoSignalSilenceTimer("Off");

  // Reading the timer writes nothing.
  const QByteArray before = panel.XMLVexoPanel().OwnerDocument().toBytes();
  EXPECT_EQ(panel.PropPanel()->GetPropValue("In_Suite_Auto_Signal_Silence_Timer"), "isssOff");
  EXPECT_EQ(panel.XMLVexoPanel().OwnerDocument().toBytes(), before);

  // The stored timer is Off already. Writing the same value must clear the groups all the same, so
  // this write may not be skipped as no change.
  panel.PropPanel()->SetPropValue("In_Suite_Auto_Signal_Silence_Timer", "isssOff");
  EXPECT_EQ(panel.XMLVexoPanel().Get_InSuiteAutoSignalSilenceTimer(), "Off");
  // Items 0 to 198 are the groups a user sees as 1 to 199, hence the number printed on failure.
  for (int i = 0; i < 199; ++i)
    EXPECT_EQ(groups.Get_Correlation(i).Get_InSuiteSignalSilence(), "False") << i + 1;
  // The hidden group of every latched output is no user's group.
  EXPECT_EQ(groups.Get_Correlation(199).Get_InSuiteSignalSilence(), "True");
}

TEST(VexoCorrelationInputs, EachMembershipOfAnInputSetCountsOnce) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  // Zone 1 feeds groups 1 and 3 by its first set and group 3 by its second; event 2 feeds
  // group 199 (the last a user sees); NAC zones are no inputs.
  panel.GetPropZone(1)->SetPropValue("Correlation_IN1", "5");
  // The sets are hexadecimal with group 1 as the lowest bit: "5" is binary 101, groups 1 and 3,
  // and "4" is binary 100, group 3 again.
  panel.GetPropZone(1)->SetPropValue("Correlation_IN2", "4");
  // Fifty hexadecimal digits make 200 bits. The first digit covers bits 196 to 199, and 4 sets the
  // third of these, bit 198, which is group 199.
  panel.GetPropEvent(2)->SetPropValue("Correlation_IN1", "4" + QString(49, u'0'));  // bit 198
  panel.GetPropVexoNACZone(1)->SetPropValue("Correlation_IN1", "2");
  panel.GetCorrelation(1)->setInputCount(9);  // a stale count

  panel.CalcCorrelationInputCount();
  EXPECT_EQ(panel.GetCorrelation(0)->InputCount(), 1);
  // Zero proves two things at once: the stale 9 was reset, and the NAC zone's "2", which is the
  // bit of this very group, was not counted.
  EXPECT_EQ(panel.GetCorrelation(1)->InputCount(), 0);
  // Two from a single zone, because memberships are counted for each set and not for each device
  // or zone.
  EXPECT_EQ(panel.GetCorrelation(2)->InputCount(), 2);
  EXPECT_EQ(panel.GetCorrelation(198)->InputCount(), 1);
  EXPECT_EQ(panel.GetCorrelation(199)->InputCount(), 0);

  // Counting again starts from zero.
  panel.CalcCorrelationInputCount();
  EXPECT_EQ(panel.GetCorrelation(2)->InputCount(), 2);
}

}  // namespace
