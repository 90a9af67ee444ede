/*
 * Checks the property objects of the panel, its TCP/IP and serial connections and its loops. Most
 * tests connect a recording owner, put values in its store to act as the document, and compare the
 * names and values written back. Two panel settings have effects beyond their own value and get
 * tests of their own: daylight saving hides or shows a row, and the in-suite timer clears a flag
 * on the correlation groups. The loop choices depend on a process-wide flag that must be set
 * before a panel is constructed.
 */
#include <gtest/gtest.h>

#include "foundation/common/globals.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/vexofakes.h"

namespace {

// Sets the process-wide four-loop flag for one test and puts it back afterwards.
class FourLoopScope {
 public:
  // The old value is saved in the initialiser list, before the body overwrites the flag; the other
  // way round the destructor would restore the test's own value.
  explicit FourLoopScope(bool value) : previous_(FourLoopPanel) { FourLoopPanel = value; }
  ~FourLoopScope() { FourLoopPanel = previous_; }

 private:
  bool previous_;
};

TEST(VexoPanel, PublishesItsRowsInOrderAndRelaysTheOddNames) {
  TPropVexoPanel panel;
  const QStringList names = panel.GetAllPropNames();
  // This counts all published names, hidden ones included; the visible rows checked further down
  // are only 31.
  ASSERT_EQ(names.size(), 59);
  EXPECT_EQ(names.first(), "Model");
  EXPECT_EQ(names.mid(13, 3), QStringList({"Daylight_Saving_Time", "DST", "DST_ADjustment"}));
  EXPECT_EQ(names.last(), "StandAlone");

  RecordingOwner owner;
  panel.ConnectOwner(&owner);
  panel.setMarketplace(TCountry::Canada);
  panel.setReset_Inhibit(TVexoResetInhibit::riOff);
  panel.setPanel_Lock_Remote_Read(TNoYes::Yes);
  panel.setIP3(192);
  panel.setEvent_Notification(TEventNotification::enDevice);
  // The names written differ in case from the setters: setMarketplace writes MarketPlace and
  // setReset_Inhibit writes Reset_inhibit. Tidying the spelling would change what the owner
  // receives.
  EXPECT_EQ(owner.writes,
            QStringList({"MarketPlace=Canada", "Reset_inhibit=riOff", "PANEL_LOCK_REMOTE_READ=Yes",
                         "IP3=192", "Event_Notification=enDevice"}));
  EXPECT_EQ(panel.DisplayDesc("Marketplace"), "Market Place");
  EXPECT_EQ(panel.DisplayDesc("Panel_Lock_Remote_Read"), "Panel Lock Remote Read");
  EXPECT_EQ(panel.DisplayDesc("Database_Version"), "DataBase Version");
}

TEST(VexoPanel, ValuesShownBeforeTheOwnerAnswers) {
  TPropVexoPanel panel;
  RecordingOwner owner;
  panel.ConnectOwner(&owner);
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"AC_Fail_Delay", "15 hours"},
      {"Auto_Signal_Silence", "30 Minutes"},
      {"In_Suite_Auto_Signal_Silence_Timer", "10 Minutes"},
      {"Reset_Inhibit", "1 Minute"},
      {"Zone_Resound", "Yes"},
      {"Event_Notification", "Zone/Device"},
      {"Day_Start", "06:00"},
      {"Night_Start", "00:01"},
      {"Version", "1"},
      {"Language", "English"},
      {"Voltage", "120"},
      {"Number_of_Loops", "1"},
      {"Annunciator_Class", "B"},
      {"Connection_Type", "Modem"},  // as the Communication window names it
      {"DST_Start_Month", "January"},
      {"Model", "Brell302"},
  };
  for (const auto& c : cases) {
    // The owner has nothing stored, so GetPropValue returns the stored form of the default, and
    // DisplayValue turns that into the text a user sees. One comparison covers both the default
    // and its text.
    EXPECT_EQ(panel.DisplayValue(c.name, panel.GetPropValue(c.name)), c.shown) << c.name;
  }
}

TEST(VexoPanel, DeviceOnlyNotificationKeepsItsTrailingBlank) {
  TPropVexoPanel panel;
  EXPECT_EQ(panel.DisplayValue("Event_Notification", "enDevice"), "Device ");
  EXPECT_EQ(panel.Value("Event_Notification", "Device "), "enDevice");
  // The lookup is exact: without the blank no text matches, and the input comes back unchanged
  // instead of raising an error.
  EXPECT_EQ(panel.Value("Event_Notification", "Device"), "Device");
}

TEST(VexoPanel, DaylightSavingRowFollowsTheSetting) {
  TPropVexoPanel panel;
  RecordingOwner owner;
  panel.ConnectOwner(&owner);
  EXPECT_FALSE(panel.IsHidden("DST"));
  panel.setDaylight_Saving_Time(TNoYes::No);
  EXPECT_TRUE(panel.IsHidden("DST"));
  owner.stored["Daylight_Saving_Time"] = "Yes";
  // Reading the setting also refreshes the row: the getter picks up the stored "Yes" and DST
  // becomes visible again, without any setter call.
  EXPECT_EQ(panel.Daylight_Saving_Time(), TNoYes::Yes);
  EXPECT_FALSE(panel.IsHidden("DST"));
  owner.stored["Daylight_Saving_Time"] = "no";
  // Called for its effect only, so the result is dropped. The lower-case "no" has to count as No
  // and hide the row again.
  panel.Daylight_Saving_Time();
  EXPECT_TRUE(panel.IsHidden("DST"));
  // The rule rows are edited through the dialog of the DST row only.
  for (const char* rule : {"DST_ADjustment", "DST_Start_Month", "DST_End_Hour"})
    EXPECT_TRUE(panel.IsHidden(rule)) << rule;

  // Earlier reads of Daylight_Saving_Time are in the log and must go, so that an empty log proves
  // DST never asks the document. It answers No even though "Yes" is stored, and setting it by name
  // throws.
  owner.reads.clear();
  owner.stored["DST"] = "Yes";
  EXPECT_EQ(panel.DST(), TNoYes::No);
  EXPECT_EQ(panel.GetPropValue("DST"), "No");
  EXPECT_TRUE(owner.reads.isEmpty());
  EXPECT_THROW(panel.SetPropValue("DST", "Yes"), QuenbyError);
}

TEST(VexoPanel, InSuiteTimerOffClearsSignalSilenceOfEveryGroup) {
  FakeVexoPanel owner;
  auto* panel = new TPropVexoPanel(&owner);
  panel->ConnectOwner(&owner);
  // Every group is switched on first, so that clearing one is a real change, and the writes this
  // causes are then removed from the log. What follows counts only writes made by the timer.
  for (TPropVexoCorrelation* group : owner.correlations) group->setInSuite_Signal_Silence(true);
  owner.groupDocument.writes.clear();

  panel->setIn_Suite_Auto_Signal_Silence_Timer(TVexoInSuiteAutoSignalSilenceTimer::isss3);
  EXPECT_TRUE(owner.groupDocument.writes.isEmpty());

  panel->setIn_Suite_Auto_Signal_Silence_Timer(TVexoInSuiteAutoSignalSilenceTimer::isssOff);
  // The user's groups 1 to 199; the hidden group 200 is no user's group.
  ASSERT_EQ(owner.groupDocument.writes.size(), 199);
  EXPECT_EQ(owner.groupDocument.writes.first(), "1.InSuite_Signal_Silence=False");
  EXPECT_EQ(owner.groupDocument.writes.last(), "199.InSuite_Signal_Silence=False");
  EXPECT_EQ(owner.panelDocument.writes.last(), "In_Suite_Auto_Signal_Silence_Timer=isssOff");

  // Reading Off from the document is no change of the setting: the groups keep theirs.
  owner.correlations[4]->setInSuite_Signal_Silence(true);
  owner.groupDocument.writes.clear();
  // The object still holds Off from the setter above. Reading another value first makes the next
  // read a real change to Off, which would expose any clearing done on a read.
  owner.panelDocument.stored["In_Suite_Auto_Signal_Silence_Timer"] = "isss5";
  EXPECT_EQ(panel->In_Suite_Auto_Signal_Silence_Timer(), TVexoInSuiteAutoSignalSilenceTimer::isss5);
  owner.panelDocument.stored["In_Suite_Auto_Signal_Silence_Timer"] = "isssOff";
  EXPECT_EQ(panel->GetPropValue("In_Suite_Auto_Signal_Silence_Timer"), "isssOff");
  EXPECT_TRUE(owner.groupDocument.writes.isEmpty());
  EXPECT_TRUE(owner.correlations[4]->InSuite_Signal_Silence());

  // Without a panel object as owner there are no groups to clear.
  TPropVexoPanel loose;
  // The setter must cope with having no owner: it skips the groups and still keeps the new value.
  loose.setIn_Suite_Auto_Signal_Silence_Timer(TVexoInSuiteAutoSignalSilenceTimer::isssOff);
  EXPECT_EQ(loose.In_Suite_Auto_Signal_Silence_Timer(),
            TVexoInSuiteAutoSignalSilenceTimer::isssOff);
}

TEST(VexoPanel, ThreeAndFourLoopsOnlyForFourLoopModels) {
  for (const bool fourLoops : {false, true}) {
    FourLoopScope scope(fourLoops);
    TPropVexoPanel panel;
    // Flipping the flag after construction proves that the panel works from the value it read
    // then. The scope still restores the flag as it was before the test, whatever is assigned
    // here.
    FourLoopPanel = !fourLoops;  // read once, at construction
    EXPECT_FALSE(panel.IsEnumHidden("Number_of_Loops", "nl2"));
    EXPECT_EQ(panel.IsEnumHidden("Number_of_Loops", "nl3"), !fourLoops);
    EXPECT_EQ(panel.IsEnumHidden("Number_of_Loops", "nl4"), !fourLoops);
  }
}

TEST(VexoPanel, LimitsAndMessagesOfTheEditors) {
  TPropVexoPanel panel;
  TPropTCPIP tcpip;
  TPropVexoComPort comPort;
  struct Case {
    // A pointer to the common base lets the panel, TCP/IP and serial port objects share one table
    // and one loop.
    TPropBase* object;
    const char* name;
    int minLength, maxLength, minValue, maxValue;
    TErrorType kind;
    const char* message;
  };
  // The answer of MinLength when a property has no minimum length. It is one above the smallest
  // 32-bit integer, so comparing with INT_MIN would fail.
  const int none = -2147483647;
  const Case cases[] = {
      {&panel, "Panel_Name", none, 32, 0, 0, TErrorType::Len,
       "Panel name must be less than 33 characters"},
      {&panel, "Password", 4, 4, 0, 0, TErrorType::Len, "Password must be 4 digits long"},
      {&panel, "Annunciator_Password", 4, 4, 0, 0, TErrorType::Len,
       "Password must be 4 digits long"},
      {&panel, "DST_Start_Hour", none, 0, 0, 23, TErrorType::MinVal,
       "value must be between 0 and 23"},
      {&panel, "DST_End_Hour", none, 0, 0, 23, TErrorType::MaxVal,
       "value must be between 0 and 23"},
      {&panel, "DST_ADjustment", none, 0, 0, 255, TErrorType::MaxVal,
       "Adjustment value must be from 0 to 255"},
      {&panel, "DST_ADjustment", none, 0, 0, 255, TErrorType::MinVal, ""},
      {&panel, "SubNetMask4", none, 3, 0, 255, TErrorType::MaxVal, ""},
      {&tcpip, "IP1", none, 3, 0, 255, TErrorType::MaxVal, ""},
      {&tcpip, "IP2", none, 3, 0, 255, TErrorType::MaxVal, ""},
      {&tcpip, "IP3", none, 3, 0, 255, TErrorType::MaxVal, ""},
      {&tcpip, "IP4", none, 3, 0, 255, TErrorType::MaxVal, ""},
      {&tcpip, "TCP_IP_Port", none, 0, 1025, 65535, TErrorType::MaxVal, ""},
      {&tcpip, "TCP_IP_Port", none, 0, 1025, 65535, TErrorType::MinVal, ""},
      {&tcpip, "Refresh_Rate", none, 0, 3, 30, TErrorType::MinVal,
       "Refresh rate must be between 3 and 30"},
      {&comPort, "Refresh_Rate", none, 0, 3, 30, TErrorType::MaxVal,
       "Refresh rate must be between 3 and 30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->MinLength(c.name), c.minLength) << c.name;
    EXPECT_EQ(c.object->MaxLength(c.name, 0), c.maxLength) << c.name;
    EXPECT_EQ(c.object->MinValue(c.name), c.minValue) << c.name;
    EXPECT_EQ(c.object->MaxValue(c.name), c.maxValue) << c.name;
    // Range checking is on exactly for rows with a non-zero maximum. Panel_Name and the passwords
    // are limited by length alone, while TCP_IP_Port accepts 1025 to 65535 and so refuses 1024.
    EXPECT_EQ(c.object->CheckMinMax(c.name), c.maxValue != 0) << c.name;
    EXPECT_EQ(c.object->ErrorStr(c.name, c.kind), c.message) << c.name;
  }
  EXPECT_EQ(panel.BaseType("DST"), TBaseType::btDaylightSaving);
  EXPECT_EQ(panel.BaseType("Annunciator_Password"), TBaseType::btCID);
  EXPECT_EQ(panel.BaseType("SubNetMask1"), TBaseType::btSubnetMask);
}

TEST(VexoPanel, VisibleRows) {
  EXPECT_EQ(TPropVexoPanel().PropCount(), 31);
  // IP2 to IP4 have limits of their own in the table above but no row here; only IP1 is listed for
  // the address.
  EXPECT_EQ(TPropTCPIP().PropNames(), QStringList({"IP1", "TCP_IP_Port", "Refresh_Rate"}));
  TPropVexoComPort comPort;
  EXPECT_EQ(comPort.PropCount(), 6);
  // The line settings are shown but locked, while the port number stays editable.
  for (const char* fixed : {"Baud", "DataBits", "Parity", "StopBits"})
    EXPECT_TRUE(comPort.IsDisable(fixed)) << fixed;
  EXPECT_FALSE(comPort.IsDisable("Com_Port_Number"));
}

TEST(VexoConnections, SerialLineSettingsAndLoops) {
  TPropVexoComPort comPort;
  EXPECT_EQ(comPort.Baud(), 115200);
  EXPECT_EQ(comPort.DataBits(), 8);
  EXPECT_EQ(comPort.DisplayValue("Parity", comPort.GetPropValue("Parity")), "None");
  EXPECT_EQ(comPort.StopBits(), 1);
  // The initial rate is 0, outside the 3 to 30 that the limits above give for this property, so
  // the range is not applied to the starting value.
  EXPECT_EQ(comPort.Refresh_Rate(), 0);

  TPropVexoLoop loop;
  RecordingOwner owner;
  loop.ConnectOwner(&owner);
  loop.LoopNum = 2;
  // Stored with a small "to", while the enumerator is spelled gr126To150, so reading has to ignore
  // case.
  owner.stored["Fast_Group_Range"] = "gr126to150";
  EXPECT_EQ(loop.Fast_Group_Range(), TLoopFastGroupRange::gr126To150);
  EXPECT_EQ(loop.DisplayValue("Fast_Group_Range", "gr1To25"), "1 To 25");  // as the Devices page
  EXPECT_TRUE(loop.HelpFileName("Mapping").endsWith("Vexo\\LoopMapping.HTM"));
}

}  // namespace
