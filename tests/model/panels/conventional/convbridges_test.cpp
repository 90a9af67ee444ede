/*
 * Checks that a key and text value given to a conventional panel's Set method land in the expected
 * XML attribute in the expected form, and that the matching Get method returns the expected text.
 * The tests open a panel in a temporary project, write through a bridge or a property object,
 * serialise the owning document and look the attribute up by XPath. A Group value lets table rows
 * name a bridge, and writeThrough and readThrough turn it into the actual call. On Brell panels
 * the order of writes matters, because the dialer model decides which element later dialer writes
 * reach.
 */
#include <gtest/gtest.h>

#include "model/panels/conventional/convfixture.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"

namespace {

// Names the pair of Set and Get methods a table row exercises. A new enumerator needs a case in
// both writeThrough and readThrough: without one the write returns false and the read returns an
// empty string, which is exactly what the test of unmapped keys expects to see.
enum class Group {
  Panel,
  Contact,
  Dialer,
  // Goes through SetDialerConfig. On a Brell panel set to KorrDACT it reaches
  // KorrAdvancedConfiguration, the same element that KorrLineTiming writes under either model.
  LineTiming,
  Account,
  // Unlike Dialer, whose element follows the dialer model on a Brell panel, this group and the two
  // after it write below KorrDialer even when the model is BrellDACT.
  KorrDialer,
  KorrLineTiming,
  KorrAccount,
  NACZone,
  IDCZone,
  SystemEvent,
  Restore,
  Remote,
};

// A write and a read through one bridge of the panel, item `number` for numbered groups.
bool writeThrough(TPanelBase& panel, Group group, int number, const QString& key,
                  const QString& value) {
  // The concrete type decides which calls are possible. The cast that does not match yields null,
  // so brell doubles as the test for the panel family in the cases below.
  auto* brell = dynamic_cast<TConvPanel*>(&panel);
  auto* korr = dynamic_cast<TKorrPanel*>(&panel);
  switch (group) {
    case Group::Panel:
      return panel.SetPanel(nullptr, key, value);
    case Group::Contact:
      return panel.SetPanelContact(nullptr, key, value);
    case Group::Dialer:
      return panel.SetDialer(nullptr, key, value);
    case Group::LineTiming:
      return panel.SetDialerConfig(nullptr, key, value);
    case Group::Account:
      return panel.SetAccount(number, key, value);
    case Group::KorrDialer:
      return panel.SetConvKorrDialer(nullptr, key, value);
    case Group::KorrLineTiming:
      // Called on the Brell class alone, as is Restore, so rows using either group must name a
      // Brell panel type.
      return brell->SetConvKorrDialerConfig(nullptr, key, value);
    case Group::KorrAccount:
      return panel.SetConvKorrDialerAccount(number, key, value);
    case Group::NACZone:
      return panel.SetNACZone(number, key, value);
    case Group::IDCZone:
      // These methods are reached through the concrete classes, not through TPanelBase, so the
      // call is made on whichever cast succeeded.
      return brell ? brell->SetIDCZone(number, key, value) : korr->SetIDCZone(number, key, value);
    case Group::SystemEvent:
      return brell ? brell->SetSystemEvent(number, key, value)
                   : korr->SetSystemEvent(number, key, value);
    case Group::Restore:
      return brell->SetRestoreEvent(number, key, value);
    case Group::Remote:
      return brell ? brell->SetRemoteModule(nullptr, key, value)
                   : korr->SetRemoteModule(nullptr, key, value);
  }
  // Reached only by a value without a case; false then reads as a refused write.
  return false;
}

// Mirrors writeThrough case by case, with the same demand for a Brell panel in KorrLineTiming and
// Restore. The number counts from 1 where the group uses it and is ignored elsewhere.
QString readThrough(TPanelBase& panel, Group group, int number, const QString& key) {
  auto* brell = dynamic_cast<TConvPanel*>(&panel);
  auto* korr = dynamic_cast<TKorrPanel*>(&panel);
  switch (group) {
    case Group::Panel:
      return panel.GetPanel(nullptr, key);
    case Group::Contact:
      return panel.GetPanelContact(nullptr, key);
    case Group::Dialer:
      return panel.GetDialer(nullptr, key);
    case Group::LineTiming:
      return panel.GetDialerConfig(nullptr, key);
    case Group::Account:
      return panel.GetAccount(number, key);
    case Group::KorrDialer:
      return panel.GetConvKorrDialer(nullptr, key);
    case Group::KorrLineTiming:
      return brell->GetConvKorrDialerConfig(nullptr, key);
    case Group::KorrAccount:
      return panel.GetConvKorrDialerAccount(number, key);
    case Group::NACZone:
      return panel.GetNACZone(number, key);
    case Group::IDCZone:
      return brell ? brell->GetIDCZone(number, key) : korr->GetIDCZone(number, key);
    case Group::SystemEvent:
      return brell ? brell->GetSystemEvent(number, key) : korr->GetSystemEvent(number, key);
    case Group::Restore:
      return brell->GetRestoreEvent(number, key);
    case Group::Remote:
      return brell ? brell->GetRemoteModule(nullptr, key) : korr->GetRemoteModule(nullptr, key);
  }
  // An empty QString compares equal to "", the same result as reading a key that the group does
  // not map.
  return {};
}

// Serialises the whole document that holds the panel element. The result is a snapshot, so a test
// must call this again to see a later write.
QByteArray documentOf(TPanelBase& panel) {
  if (auto* brell = dynamic_cast<TConvPanel*>(&panel))
    return brell->XMLConvPanel().OwnerDocument().toBytes();
  // The static cast relies on every panel passed here being either a TConvPanel or a TKorrPanel; a
  // third kind of panel would need its own branch.
  return static_cast<TKorrPanel&>(panel).XMLKorrPanel().OwnerDocument().toBytes();
}

// A null pointer works as the marker because every other row stores a string literal, which is
// never null. The empty string is therefore an ordinary expected value: the row that writes an
// empty Old_Passcode is compared with "" and not treated as enciphered.
constexpr const char* kEnciphered = nullptr;

// One round trip. Written, stored and read-back texts are separate because they can differ:
// "as20Minutes" is stored as "20Minutes" and reads back with its prefix, while the comment
// "one\ntwo" is stored unchanged but reads back as "one\r\ntwo".
struct BridgeCase {
  TPanelType type;
  // Null leaves the dialer model as the new panel has it.
  const char* dialerModel;  // written first when given (Brell)
  Group group;
  // Matches the XPath index, which starts at 1: account 2 is looked up as Account[2]. Groups
  // without numbered items carry 0.
  int number;
  const char* key;
  const char* written;
  const char* xpath;
  const char* stored;  // kEnciphered: neither empty nor the written text
  const char* readBack;
};

TEST(ConventionalBridges, EachKeyReachesItsAttributeConvertedAndReadsBack) {
  const BridgeCase cases[] = {
      // Enumerations stored without their prefix, whatever its two characters.
      {TPanelType::Brell302, nullptr, Group::Panel, 0, "Auto_Signal_Silence", "as20Minutes",
       "/Panel/@autoSignalSilenceTimer", "20Minutes", "as20Minutes"},
      {TPanelType::Brell302, nullptr, Group::Panel, 0, "Reset_Inhibit", "ss1Minute",
       "/Panel/@ResetInhibit", "1Minute", "ss1Minute"},
      {TPanelType::Brell302, nullptr, Group::Panel, 0, "Marketplace", "CA", "/Panel/@MarketCode",
       "CA", "CA"},
      {TPanelType::Brell302, nullptr, Group::Dialer, 0, "AC_Fail_Delay", "ac15_hours",
       "/Panel/Dialer/@AC_Fail_Delay", "15_hours", "ac15_hours"},
      {TPanelType::Brell302, nullptr, Group::Account, 2, "Event_Format", "rf42",
       "/Panel/Dialer/Accounts/Account[2]/@Format", "42", "rf42"},
      // Pass codes enciphered; an empty one stays empty.
      {TPanelType::Brell302, nullptr, Group::Panel, 0, "Passcode", "7305", "/Panel/@AccessCode",
       kEnciphered, "7305"},
      {TPanelType::Brell302, nullptr, Group::Panel, 0, "Old_Passcode", "", "/Panel/@OldAccessCode",
       "", ""},
      {TPanelType::Korr302, nullptr, Group::Panel, 0, "Passcode", "1234", "/Panel/@AccessCode",
       kEnciphered, "1234"},
      // The comment reads with carriage returns before its line feeds.
      {TPanelType::Brell302, nullptr, Group::Contact, 0, "Comment", "one\ntwo",
       "/Panel/Comment/@Comment", "one\ntwo", "one\r\ntwo"},
      {TPanelType::Korr1004, nullptr, Group::Contact, 0, "Fax", "555-1", "/Panel/Contact/@FAX",
       "555-1", "555-1"},
      // The dialer model chooses the element of the shared dialer objects.
      {TPanelType::Brell302, "BrellDACT", Group::Dialer, 0, "Phone_Number", "5551",
       "/Panel/Dialer/@PhoneNumber", "5551", "5551"},
      {TPanelType::Brell302, "KorrDACT", Group::Dialer, 0, "Phone_Number", "5552",
       "/Panel/KorrDialer/@PhoneNumber", "5552", "5552"},
      {TPanelType::Brell302, "KorrDACT", Group::Account, 1, "Primary_Phone", "5553",
       "/Panel/KorrDialer/KorrAccounts/KorrAccount[1]/@PrimaryPhone", "5553", "5553"},
      {TPanelType::Brell302, "BrellDACT", Group::Account, 1, "Primary_Phone", "5554",
       "/Panel/Dialer/Accounts/Account[1]/@PrimaryPhone", "5554", "5554"},
      {TPanelType::Brell302, "KorrDACT", Group::LineTiming, 0, "Dial_Tone_TimeOut", "9",
       "/Panel/KorrDialer/KorrAdvancedConfiguration/@DialToneTimeOut", "9", "9"},
      // The Korr-kind dialer objects always use KorrDialer.
      {TPanelType::Brell302, "BrellDACT", Group::KorrDialer, 0, "Addr_AC_Fail_Delay", "fd3_hours",
       "/Panel/KorrDialer/@AC_Fail_Delay", "3_hours", "fd3_hours"},
      {TPanelType::Brell302, "BrellDACT", Group::KorrDialer, 0, "GROUND_FAULT", "Yes",
       "/Panel/KorrDialer/@GroundFault", "Yes", "Yes"},
      {TPanelType::Brell302, "BrellDACT", Group::KorrAccount, 2, "Retry_Count", "4",
       "/Panel/KorrDialer/KorrAccounts/KorrAccount[2]/@RetryCount", "4", "4"},
      {TPanelType::Brell302, "BrellDACT", Group::KorrLineTiming, 0, "Line_1_Cut_Duration", "30",
       "/Panel/KorrDialer/KorrAdvancedConfiguration/@LineCut1Duration", "30", "30"},
      // The restore codes; the restore event's name is the element itself.
      {TPanelType::Brell502, nullptr, Group::Restore, 1, "NAC_42_Restore_First_Digit", "C",
       "/Panel/Events/Restore/@NAC_Restore_Code", "C", "C"},
      {TPanelType::Brell1004, nullptr, Group::SystemEvent, 21, "Account", "Account_2",
       "/Panel/Events/System/SystemEvent[21]/@Dialer", "Account_2", "Account_2"},
      // The Brell template has no RRM3 modules: the write adds the attribute.
      {TPanelType::Brell302, nullptr, Group::Remote, 0, "RRM3_A", "Present",
       "/Panel/Peripherals/@RRM3_A", "Present", "Present"},
      {TPanelType::Korr302, nullptr, Group::Remote, 0, "RRM3_B", "Present",
       "/Panel/Peripherals/@RRM3_B", "Present", "Present"},
      // The Korr family's own prefixes and settings.
      {TPanelType::Korr302, nullptr, Group::IDCZone, 2, "Zone_Type", "ppCross_Zone_Alarm",
       "/Panel/IDCZones/IDCZone[2]/@ReportType", "Cross_Zone_Alarm", "ppCross_Zone_Alarm"},
      {TPanelType::Korr502, nullptr, Group::IDCZone, 5, "Coder3", "7",
       "/Panel/IDCZones/IDCZone[5]/@Coder3", "7", "7"},
      {TPanelType::Korr1004, nullptr, Group::NACZone, 4, "Output_Type", "ppSorvane_AV_Silence",
       "/Panel/NACZones/NACZone[4]/@NACType", "Sorvane_AV_Silence", "ppSorvane_AV_Silence"},
      {TPanelType::Korr1004, nullptr, Group::NACZone, 1, "NAC_Class", "ppB",
       "/Panel/NACZones/NACZone[1]/@NACClass", "B", "ppB"},
      {TPanelType::Korr302, nullptr, Group::Panel, 0, "WaterFlow_Delay", "wd15",
       "/Panel/@WaterFlowDelay", "15", "wd15"},
      {TPanelType::Korr302, nullptr, Group::Panel, 0, "Disable_Lockout", "loNone",
       "/Panel/@DisableLockOut", "None", "loNone"},
      {TPanelType::Korr302, nullptr, Group::Panel, 0, "AC_Fail_Delay", "12", "/Panel/@ACFailDelay",
       "12", "12"},
      {TPanelType::Korr302, nullptr, Group::Dialer, 0, "Transmission_Test_Frequency", "tfDaily",
       "/Panel/Dialer/@SelfCheckDelay", "Daily", "tfDaily"},
      {TPanelType::Korr302, nullptr, Group::Account, 2, "Account_ID", "1234",
       "/Panel/Dialer/Accounts/Account[2]/@AccountCode", "1234", "1234"},
      {TPanelType::Korr302, nullptr, Group::SystemEvent, 3, "Res_42_Digit_2", "F",
       "/Panel/Events/System/SystemEvent[3]/@Res_42_Digit_2", "F", "F"},
  };
  for (const BridgeCase& c : cases) {
    // Names the row in each failure message, since all rows share the same assertions.
    SCOPED_TRACE(std::string(c.key) + " on " + enumToStr(c.type).toStdString() + " " + c.xpath);
    // A new folder and panel for each row keep one row's writes, above all its dialer model, from
    // affecting the next.
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, c.type);
    if (c.dialerModel) {
      // Has to precede the write under test. With KorrDACT, Phone_Number goes to KorrDialer; with
      // BrellDACT, it goes to Dialer.
      ASSERT_TRUE(panel->SetPanel(nullptr, "Dialer_Model", c.dialerModel));
    }
    // A refused write ends the whole test here, leaving the remaining rows unrun, whereas the
    // EXPECT checks below let the loop go on.
    ASSERT_TRUE(writeThrough(*panel, c.group, c.number, c.key, c.written));
    const QString stored = StoredAt(documentOf(*panel), c.xpath);
    // Compares pointers, not text, so it is true only for rows that carry the marker.
    if (c.stored == kEnciphered) {
      EXPECT_FALSE(stored.isEmpty());
      EXPECT_NE(stored, c.written);
    } else {
      EXPECT_EQ(stored, c.stored);
    }
    // For enciphered rows this is the check that the stored text turns back into the pass code,
    // such as "7305".
    EXPECT_EQ(readThrough(*panel, c.group, c.number, c.key), c.readBack);
  }
}

// A key the group does not map writes nothing and reads "": the Korr keys of a Brell panel,
// the Brell dialer model of a Korr panel, keys compared with their letter case.
TEST(ConventionalBridges, AKeyTheGroupDoesNotMapChangesNothing) {
  const struct {
    TPanelType type;
    Group group;
    int number;
    const char* key;
  } cases[] = {
      {TPanelType::Brell302, Group::Panel, 0, "WaterFlow_Delay"},
      {TPanelType::Brell302, Group::Panel, 0, "panel_name"},
      {TPanelType::Brell302, Group::Dialer, 0, "GROUND_FAULT"},  // only on KorrDialer
      {TPanelType::Brell302, Group::Dialer, 0, "Conv_Korr_AC_Fail_Delay"},
      {TPanelType::Brell302, Group::Account, 1, "Account_Reporting"},
      {TPanelType::Brell302, Group::IDCZone, 1, "Coder1"},
      {TPanelType::Brell302, Group::Restore, 1, "Event"},
      {TPanelType::Korr302, Group::Panel, 0, "Dialer_Model"},
      {TPanelType::Korr302, Group::Dialer, 0, "AC_Fail_Delay"},
      {TPanelType::Korr302, Group::Dialer, 0, "Conv_Korr_AC_Fail_Delay"},
      {TPanelType::Korr302, Group::SystemEvent, 1, "_42_Event_Digit_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " on " + enumToStr(c.type).toStdString());
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, c.type);
    // Taken before the write so that the comparison covers the whole document, not just one
    // attribute; a stray write to another element would show too.
    const QByteArray before = documentOf(*panel);
    EXPECT_FALSE(writeThrough(*panel, c.group, c.number, c.key, "x"));
    EXPECT_EQ(documentOf(*panel), before);
    // The restore event's Event key refuses writes but still reads as the element's name, so the
    // empty read does not apply to it. The std::string makes this a comparison of text instead of
    // pointers.
    if (std::string(c.key) != "Event") {
      EXPECT_EQ(readThrough(*panel, c.group, c.number, c.key), "");
    }
  }
}

// What the document does not store: the restore event's name is its element's; a remote
// module the new-panel document lacks reads "", and the object keeps the value it had.
TEST(ConventionalBridges, ValuesTheDocumentDoesNotStore) {
  ProjectFolder folder;
  const auto panel = OpenConvModel<TConvPanel>(folder, TPanelType::Brell302);
  EXPECT_EQ(panel->GetPropRestoreEvent(1)->Event(), "Restore");
  EXPECT_EQ(panel->GetRestoreEvent(1, "Event"), "Restore");

  // Establishes the starting point: "(none)" is what the lookup gives for the absent attribute. If
  // new Brell documents gained it, the two checks below would no longer concern a missing value.
  ASSERT_EQ(StoredAt(documentOf(*panel), "/Panel/Peripherals/@RRM3_A"), "(none)");
  EXPECT_EQ(panel->GetRemoteModule(nullptr, "RRM3_A"), "");
  EXPECT_EQ(panel->PropRemoteModule()->RRM3_A(), TRemoteModule{});
}

// On the Korr-kind dialer one attribute serves two keys: the test frequency's name and its
// plain number (likewise the AC fail delay); whichever was written last is what both read.
TEST(ConventionalBridges, TwoKeysShareAnAttributeOfTheKorrKindDialer) {
  ProjectFolder folder;
  const auto panel = OpenConvModel<TConvPanel>(folder, TPanelType::Brell302);
  TPropConvKorrDialer* dialer = panel->PropKorrDialer();
  // The number is stored bare as "12", and the enumeration key then puts its prefix in front of
  // whatever is stored, giving "tf12". In the other direction tfMonthly is stored as "Monthly",
  // which the number's key returns as it stands.
  dialer->setAddr_Transmission_Test_Frequency(12);
  EXPECT_EQ(StoredAt(documentOf(*panel), "/Panel/KorrDialer/@SelfCheckDelay"), "12");
  EXPECT_EQ(panel->GetConvKorrDialer(nullptr, "Transmission_Test_Frequency"), "tf12");
  dialer->setTransmission_Test_Frequency(TTransmissionTestFrequency::tfMonthly);
  EXPECT_EQ(panel->GetConvKorrDialer(nullptr, "Addr_Transmission_Test_Frequency"), "Monthly");

  // Here the roles of the names are swapped: the Addr_ key carries the prefix "fd" and the
  // Conv_Korr_ key is the plain number, while for the test frequency the Addr_ key is the plain
  // one.
  dialer->setConv_Korr_AC_Fail_Delay(6);
  EXPECT_EQ(StoredAt(documentOf(*panel), "/Panel/KorrDialer/@AC_Fail_Delay"), "6");
  EXPECT_EQ(panel->GetConvKorrDialer(nullptr, "Addr_AC_Fail_Delay"), "fd6");
}

// The property objects relay through the bridges: a value set on the object is in the
// document, and a value in the document is what the object reads.
TEST(ConventionalBridges, PropertyObjectsReadAndWriteTheDocument) {
  ProjectFolder folder;
  const auto panel = OpenConvModel<TConvPanel>(folder, TPanelType::Brell302);
  // Set before the phone number, because the dialer object's write follows the model in force at
  // that moment.
  panel->PropPanel()->setDialer_Model(TDialerModel::KorrDACT);
  panel->PropDialer()->setPhone_Number("5550100");
  const QByteArray document = documentOf(*panel);
  EXPECT_EQ(StoredAt(document, "/Panel/@Dialer_Model"), "KorrDACT");
  EXPECT_EQ(StoredAt(document, "/Panel/KorrDialer/@PhoneNumber"), "5550100");
  // Shows that the number went to the chosen element alone and was not copied to the Brell dialer
  // as well.
  EXPECT_NE(StoredAt(document, "/Panel/Dialer/@PhoneNumber"), "5550100");

  const auto korr = OpenConvModel<TKorrPanel>(folder, TPanelType::Korr302, "K");
  // Tests the opposite direction: the text goes in through the bridge, is stored without "wd", and
  // the object must turn it into the enumerator wd30.
  korr->SetPanel(nullptr, "WaterFlow_Delay", "wd30");
  EXPECT_EQ(korr->PropPanel()->WaterFlow_Delay(), TppWaterFlowDelay::wd30);
  korr->PropBanner()->setLine_1("Main hall");
  EXPECT_EQ(StoredAt(documentOf(*korr), "/Panel/@LCDMessage1"), "Main hall");
  // Checks the refusal for number 3 by the return value only; the document is not compared.
  EXPECT_FALSE(korr->SetLCD(3, "Line_1", "x"));
}

}  // namespace
