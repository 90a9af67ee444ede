// What the inspector shows of the conventional and addressable dialer objects: initial values,
// rows, messages, limits and value texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/vexo/propvexodialer.h"

namespace {

using Make = std::function<std::unique_ptr<TPropBase>()>;

// Returns a factory and not an object, so a table row only names a class and each loop pass gets a
// fresh instance in its initial state. The std::function type converts the std::unique_ptr<T> to a
// pointer to the base, which lets rows of unrelated classes share one table.
template <class T>
Make make() {
  return [] { return std::make_unique<T>(); };
}

// Reads each value by property name from an object with no owner or events attached, so what comes
// back is the object's own initial value. Enumerations come back under their identifiers, such as
// "ac6_hours", and not under the text shown to the user; the display texts have their own test
// further down.
TEST(ConvPropObjects, NewObjectsReadTheirInitialValues) {
  struct Case {
    // Serves only as a label in the failure output, where the property name alone would be
    // ambiguous: AC_Fail_Delay, for instance, is listed for two classes.
    const char* object;
    Make create;
    const char* prop;
    const char* value;
  };
  // The same property can differ in kind from class to class, so a row holds for its own class
  // only. AC_Fail_Delay starts as the enumeration value "ac6_hours" in the dialer but as the
  // number "3" in the Korr panel. Names must be spelled exactly as the properties are, including
  // the odd capital in DST_ADjustment.
  const Case cases[] = {
      {"panel", make<TPropPanel>(), "Model", "Brell302"},
      {"panel", make<TPropPanel>(), "Version", "1"},
      {"panel", make<TPropPanel>(), "Revision_Level", "1"},
      {"panel", make<TPropPanel>(), "Marketplace", "US"},
      {"panel", make<TPropPanel>(), "Daylight_Saving_Time", "Yes"},
      {"panel", make<TPropPanel>(), "Dialer_Model", "BrellDACT"},
      {"contact", make<TPropPanelContact>(), "Country", "US"},
      {"dialer", make<TPropDialer>(), "Dialer_Mode", "Dual_Line_Dialer"},
      {"dialer", make<TPropDialer>(), "Transmission_Test_Frequency", "tfDaily"},
      {"dialer", make<TPropDialer>(), "Transmission_Test_Time", "12:00"},
      {"dialer", make<TPropDialer>(), "Rings_To_Answer", "5"},
      {"dialer", make<TPropDialer>(), "AC_Fail_Delay", "ac6_hours"},
      {"dialer", make<TPropDialer>(), "Addr_AC_Fail_Delay", "fd3_hours"},
      {"dialer", make<TPropDialer>(), "Line_2_Dialing", "Tone"},
      {"dialer config", make<TPropDialerConfig>(), "Line_2_Cut_Duration", "3"},
      {"account", make<TPropAccount>(), "Account_ID", "FFFF"},
      {"account", make<TPropAccount>(), "Event_Format", "rfCID"},
      {"account", make<TPropAccount>(), "Send_Restoral", "Yes"},
      {"IDC zone", make<TPropIDCZone>(), "Description", "Description"},
      {"IDC zone", make<TPropIDCZone>(), "Zone_Type", "Alarm_unverified"},
      {"NAC zone", make<TPropNACZone>(), "Output_Type", "Sorvane_with_Horn_Silence"},
      {"NAC zone", make<TPropNACZone>(), "Silenceable", "Yes"},
      {"system event", make<TPropSystemEvent>(), "CID", "31"},
      {"system event", make<TPropSystemEvent>(), "_42_Event_Digit_2", "9"},
      {"system event", make<TPropSystemEvent>(), "Account", "Account_1"},
      {"NAC event", make<TPropNACEvent>(), "CID", "110"},
      {"NAC event", make<TPropNACEvent>(), "_42_Event_Digit_2", "2"},
      {"restore event", make<TPropRestoreEvent>(), "IDC_42_Restore_First_Digit", "E"},
      {"Korr panel", make<TPropKorrPanel>(), "AC_Fail_Delay", "3"},
      {"Korr panel", make<TPropKorrPanel>(), "Disable_Lockout", "loNone"},
      {"Korr NAC zone", make<TPropKorrNACZone>(), "Trbl_Reporting", "None"},
      {"Korr dialer", make<TPropKorrDialer>(), "Account_2_Restore", "Yes"},
      {"Korr dialer", make<TPropKorrDialer>(), "Blind_Call_Dial", "Yes"},
      {"Korr dialer", make<TPropKorrDialer>(), "Test_Message_Frequency", "1"},
      {"Korr dialer", make<TPropKorrDialer>(), "DST_ADjustment", "60"},
      {"Korr dialer", make<TPropKorrDialer>(), "DST_Start_Month", "April"},
      {"Korr dialer", make<TPropKorrDialer>(), "DST_End_Month", "October"},
      {"Korr dialer", make<TPropKorrDialer>(), "DST_End_Week", "Last"},
      {"Korr dialer", make<TPropKorrDialer>(), "DST_End_Weekday", "Sunday"},
      {"Korr dialer", make<TPropKorrDialer>(), "DST_End_Hour", "2"},
      {"Korr dialer config", make<TPropKorrDialerConfig>(), "Calling_Party_Disconnect", "1"},
      {"Korr IDC event", make<TPropKorrIDCEvent>(), "Res_42_Digit_2", "1"},
      {"remote module", make<TPropRemoteModule>(), "RRM4_B", "Unknown"},
      {"Vexo dialer", make<TPropVexoDialer>(), "Dialer_Mode", "sdSingle_Line"},
      {"Vexo dialer", make<TPropVexoDialer>(), "Line_1_Cut_Duration", "3"},
      {"Vexo dialer", make<TPropVexoDialer>(), "Dial_Tone_TimeOut", "20"},
      {"Vexo account", make<TPropVexoAccount>(), "Account_Reporting", "Device"},
      {"Vexo account", make<TPropVexoAccount>(), "Account_ID", "FFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.create()->GetPropValue(c.prop), c.value) << c.object << " " << c.prop;
  }
}

TEST(ConvPropObjects, BrellPanelShowsThirteenRowsAndKorrPanelSeventeenInItsOrder) {
  TPropPanel brell;
  // Compares the complete list, so the test fails when a property is added, dropped, hidden or
  // merely moved. A change to the visible rows of the panel has to be repeated here in the same
  // order.
  EXPECT_EQ(brell.PropNames(),
            QStringList({"Model", "Panel_Name", "Version", "Dialer_Version", "Revision_Level",
                         "Marketplace", "Auto_Signal_Silence", "Aux_Power_Reset", "Start_Date",
                         "Last_Modified", "Reset_Inhibit", "Passcode", "Dialer_Model"}));
  // Collects the locked rows by walking the visible ones, so the result follows the row order. A
  // row locked by mistake is caught as well as one left open: six of the thirteen rows must be
  // read-only and the other seven editable.
  QStringList readOnly;
  for (const QString& name : brell.PropNames()) {
    if (brell.IsDisable(name)) readOnly << name;
  }
  EXPECT_EQ(readOnly, QStringList({"Model", "Version", "Dialer_Version", "Revision_Level",
                                   "Start_Date", "Last_Modified"}));

  TPropKorrPanel korr;
  // The order is not that of the other panel: Panel_Name comes before Model here.
  // Auto_Signal_Silence, Aux_Power_Reset and Dialer_Model have no row, while mode, delay and
  // lockout rows are added.
  EXPECT_EQ(korr.PropNames(),
            QStringList({"Panel_Name", "Model", "Version", "Dialer_Version", "Revision_Level",
                         "Panel_Operating_Mode", "Marketplace", "Start_Date", "Last_Modified",
                         "Enable_Passcode", "Passcode", "Reset_Inhibit", "AC_Fail_Delay",
                         "Auto_NAC_Silence", "RRM_Mode", "WaterFlow_Delay", "Disable_Lockout"}));
  // The row label is set apart from the property name. Code that looks up the property must use
  // Auto_NAC_Silence, although the user reads "Auto Signal Silence".
  EXPECT_EQ(korr.DisplayDesc("Auto_NAC_Silence"), "Auto Signal Silence");
}

// Checks the state a class gives its rows on construction, before a setter has run. Hidden and
// read-only are separate flags, so each row of the table states both; a hidden property is not
// thereby read-only.
TEST(ConvPropObjects, RowsHiddenOrReadOnlyByTheClass) {
  struct Case {
    const char* object;
    Make create;
    const char* prop;
    bool hidden;
    bool readOnly;
  };
  // Several rows form pairs that pin down where a flag belongs. NAC_Class is locked in
  // TPropNAC3Zone but open in TPropNACZone, and Send_Restoral is hidden in
  // TPropConvKorrDialerAccount but visible in TPropKorrAccount. Moving such a flag to a class
  // shared by both would break one row of the pair.
  const Case cases[] = {
      {"NAC3 zone", make<TPropNAC3Zone>(), "NAC_Class", false, true},
      {"NAC zone", make<TPropNACZone>(), "NAC_Class", false, false},
      {"IDC event", make<TPropIDCEvent>(), "Event", false, true},
      {"Korr IDC zone", make<TPropKorrIDCZone>(), "Coder2", true, false},
      {"Korr dialer", make<TPropKorrDialer>(), "DST_Start_Hour", true, false},
      {"Korr dialer", make<TPropKorrDialer>(), "Transmission_Test_Frequency", true, false},
      {"Korr dialer account", make<TPropConvKorrDialerAccount>(), "Send_Restoral", true, false},
      {"Korr account", make<TPropKorrAccount>(), "Send_Restoral", false, false},
      {"remote module", make<TPropRemoteModule>(), "RSI_A", false, true},
      {"Vexo dialer", make<TPropVexoDialer>(), "Blind_Call_Dial", true, false},
      {"Vexo dialer", make<TPropVexoDialer>(), "DTML_Level", true, false},
      {"Vexo account", make<TPropVexoAccount>(), "Event_Format", false, true},
      {"Vexo IP account", make<TPropVexoIPAccount>(), "Account_Index", true, false},
      {"Vexo IP account", make<TPropVexoIPAccount>(), "IP4", true, false},
  };
  for (const Case& c : cases) {
    const auto object = c.create();
    EXPECT_EQ(object->IsHidden(c.prop), c.hidden) << c.object << " " << c.prop;
    EXPECT_EQ(object->IsDisable(c.prop), c.readOnly) << c.object << " " << c.prop;
  }
}

TEST(ConvPropObjects, MessagesComePreFilledWithTheirLimits) {
  struct Case {
    Make create;
    const char* prop;
    // Selects both the message that is fetched and the limit that is compared, so one row ties a
    // text to the number it quotes.
    TErrorType kind;
    int limit;  // the minimum for MinVal, the maximum for MaxVal, the length for Len
    const char* message;
  };
  using enum TErrorType;
  // Limits are set per class, even for a property of the same name. Line_2_Cut_Duration runs from
  // 0 to 200 in the dialer configuration but from 10 to 120 in the Vexo dialer, and Retry_Time
  // ends at 10 in one account class and at 45 in the other. Range messages quote both ends
  // whichever end was violated, as the two Vexo Retry_Time rows show. When a limit changes, its
  // message has to change with it.
  const Case cases[] = {
      {make<TPropDialerConfig>(), "Line_2_Cut_Duration", MaxVal, 200,
       "Line 2 Cut Duration value must be between 0 and 200"},
      {make<TPropDialerConfig>(), "Line_1_Cut_Duration", MinVal, 0,
       "Line 1 Cut Duration value must be between 0 and 200"},
      {make<TPropDialerConfig>(), "Calling_Party_Disconnect", MinVal, 20,
       "Calling Party Disconnect value must be between 20 and 30"},
      {make<TPropDialer>(), "Rings_To_Answer", MaxVal, 15,
       "Rings to answer must be between 0 and 15"},
      {make<TPropDialer>(), "Addr_Transmission_Test_Frequency", MaxVal, 45,
       "Test Frequency must be between 0 and 45"},
      {make<TPropAccount>(), "Account_ID", Len, 4, "Account Code Length must be equal to 4"},
      {make<TPropAccount>(), "Retry_Time", MaxVal, 10, "Retry Time value must be between 5 and 10"},
      {make<TPropPanel>(), "Passcode", Len, 7, "Access code must be 7 digits long"},
      {make<TPropPanel>(), "Panel_Name", Len, 32, "Panel name must be less than 33 characters"},
      {make<TPropIDCEvent>(), "CID", Len, 3, "CID must have a length of 3 digits"},
      {make<TPropIDCEvent>(), "_42_Event_Digit_2", Len, 1,
       "4/2 Event digit 2 must have a length of 1 digit"},
      {make<TPropKorrPanel>(), "AC_Fail_Delay", MaxVal, 15,
       "AC Fail Delay value must be between 0 and 15"},
      {make<TPropKorrPanel>(), "Auto_NAC_Silence", MaxVal, 30,
       "Auto Signal Silence value must be between 0 and 30"},
      {make<TPropKorrPanel>(), "Passcode", Len, 4, "Access code must be 4 digits long"},
      {make<TPropKorrDialer>(), "Test_Message_Frequency", MaxVal, 240,
       "Test message frequency value must be between 0 and 240"},
      {make<TPropKorrDialer>(), "DST_ADjustment", MaxVal, 255,
       "Adjustment value must be from 0 to 255"},
      {make<TPropKorrDialer>(), "DST_Start_Hour", MaxVal, 23, "value must be between 0 and 23"},
      {make<TPropKorrDialerConfig>(), "Calling_Party_Disconnect", MaxVal, 45,
       "Calling Party Disconnect value must be between 0 and 45"},
      {make<TPropKorrDialerConfig>(), "Dial_Tone_TimeOut", MinVal, 10,
       "Dial tone timeout value must be between 10 and 30"},
      {make<TPropKorrIDCZone>(), "Coder3", MaxVal, 15, "Value must be between 0 and 15"},
      {make<TPropKorrIDCZone>(), "Matrix_RRM_Relay", MaxVal, 5,
       "Matrix RRM Relay value must be between 0 and 5"},
      {make<TPropConvKorrDialer>(), "Conv_Korr_AC_Fail_Delay", MaxVal, 15,
       "AC Fail Delay value must be between 0 and 15"},
      {make<TPropVexoDialer>(), "Line_2_Cut_Duration", MinVal, 10,
       "Line 2 Cut Duration value must be between 10 and 120"},
      {make<TPropVexoDialer>(), "Dial_Tone_TimeOut", MaxVal, 30,
       "Dial tone timeout value must be between 0 and 30"},
      {make<TPropVexoAccount>(), "Retry_Time", MaxVal, 45,
       "Retry Time value must be between 1 and 45"},
      {make<TPropVexoAccount>(), "Retry_Time", MinVal, 1,
       "Retry Time value must be between 1 and 45"},
      {make<TPropVexoIPDialer>(), "Hello_Time", MinVal, 10,
       "Hello time must be between 10 and 255"},
      {make<TPropVexoIPDialer>(), "Time_Out", MinVal, 31,
       "Time out value must be between 31 and 255"},
      {make<TPropVexoIPAccount>(), "TCP_IP_Port", MinVal, 1025,
       "Port value must be between 1025 and 65535"},
      {make<TPropVexoCUDialer>(), "Refresh_Rate", MaxVal, 30,
       "Refresh rate must be between 3 and 30"},
  };
  for (const Case& c : cases) {
    const auto object = c.create();
    // The checks in the switch below print no text of their own, so the trace is what names the
    // property when one of them fails.
    SCOPED_TRACE(c.prop);
    EXPECT_EQ(object->ErrorStr(c.prop, c.kind), c.message);
    // Only the limit named by the row is compared. The other end of a range appears in the message
    // text but is not read from the object, unless a second row covers it, as for Retry_Time of
    // the Vexo account with 1 and 45.
    switch (c.kind) {
      case MinVal:
        EXPECT_EQ(object->MinValue(c.prop), c.limit);
        break;
      case MaxVal:
        EXPECT_EQ(object->MaxValue(c.prop), c.limit);
        break;
      default:
        // Reached by the Len rows. The second argument is -1, a number no row expects, so it
        // cannot be mistaken for a matching length. Panel_Name shows the counting: the maximum is
        // 32 and the message says "less than 33".
        EXPECT_EQ(object->MaxLength(c.prop, -1), c.limit);
        break;
    }
  }
}

TEST(ConvPropObjects, LengthsOfPhonesAndCodes) {
  struct Case {
    Make create;
    const char* prop;
    int maxLength;
    // Tells codes of fixed length from free text. Account_ID must have exactly 4 characters, so
    // its minimum equals its maximum, while a phone number may be shorter than its limit.
    bool exact;  // the minimum is the maximum
  };
  // The phone fields depend on the class: 32 characters in the accounts TPropAccount and
  // TPropKorrAccount, but 20 in the Vexo account. A number that fits one kind of account may
  // therefore be too long for another.
  const Case cases[] = {
      {make<TPropAccount>(), "Primary_Phone", 32, false},
      {make<TPropKorrAccount>(), "Secondary_Phone", 32, false},
      {make<TPropVexoAccount>(), "Primary_Phone", 20, false},
      {make<TPropVexoAccount>(), "Secondary_Phone", 20, false},
      {make<TPropVexoAccount>(), "Account_ID", 4, true},
      {make<TPropVexoIPAccount>(), "Account_ID", 4, true},
      {make<TPropVexoCUDialer>(), "CallBack_Number", 20, false},
      {make<TPropKorrDialer>(), "Phone_Number", 32, false},
      {make<TPropIDCZone>(), "Description", 16, false},
      {make<TPropBanner>(), "Line_2", 16, false},
      {make<TPropPanelContact>(), "Postal_Code", 10, false},
  };
  for (const Case& c : cases) {
    const auto object = c.create();
    EXPECT_EQ(object->MaxLength(c.prop, -1), c.maxLength) << c.prop;
    // Compares two booleans. For a row marked exact the minimum must equal the maximum; for the
    // others it must merely differ from it, so their actual minimum is not pinned down by this
    // test.
    EXPECT_EQ(object->MinLength(c.prop) == c.maxLength, c.exact) << c.prop;
  }
}

// DisplayValue is given the stored text and translates it without the object having to hold that
// value. The objects here are new, and the value of a row usually differs from their initial one.
TEST(ConvPropObjects, ValueTexts) {
  struct Case {
    Make create;
    const char* prop;
    const char* value;
    const char* text;
  };
  // The texts follow no single rule that could replace the table. Prefixes such as wd, pp or ml
  // disappear and underscores often turn into spaces, but "rf42" becomes "4/2", "Both" becomes
  // "Account 1 & 2", and "Modem_Only" becomes "Modem/LCD". The unit is part of the text too: "wd0"
  // reads "0 Second" and "wd5" reads "5 Seconds". Values without a special text, such as
  // "International", come back unchanged.
  const Case cases[] = {
      {make<TPropPanel>(), "Dialer_Model", "KorrDACT", "Ostrel-DACT"},
      {make<TPropPanel>(), "Reset_Inhibit", "ss1Minute", "1 Minute"},
      {make<TPropPanel>(), "Auto_Signal_Silence", "as20Minutes", "20 Minutes"},
      {make<TPropPanel>(), "Marketplace", "International", "International"},
      {make<TPropDialer>(), "Addr_AC_Fail_Delay", "fd1_hour", "1 hour"},
      {make<TPropDialer>(), "Addr_AC_Fail_Delay", "fd12_hours", "12 hours"},
      {make<TPropDialer>(), "AC_Fail_Delay", "ac15_hours", "15 hours"},
      {make<TPropDialer>(), "Dialer_Mode", "Modem_Only", "Modem/LCD"},
      {make<TPropDialer>(), "Dialer_Mode", "Single_Line_Dialer", "Single Line Dialer"},
      {make<TPropAccount>(), "Event_Format", "rf42", "4/2"},
      {make<TPropIDCZone>(), "Act_Reporting", "Both", "Account 1 & 2"},
      {make<TPropNACZone>(), "Output_Type", "Temporal", "Temporal (3-3-3)"},
      {make<TPropKorrPanel>(), "WaterFlow_Delay", "wd0", "0 Second"},
      {make<TPropKorrPanel>(), "WaterFlow_Delay", "wd5", "5 Seconds"},
      {make<TPropKorrPanel>(), "WaterFlow_Delay", "wd150", "150 Seconds"},
      {make<TPropKorrPanel>(), "Disable_Lockout", "loIDC_NAC", "IDC/NAC"},
      {make<TPropKorrIDCZone>(), "Zone_Type", "ppWaterFlow_Retard_with_Supervisory",
       "WaterFlow Retard w/ Supervisory"},
      {make<TPropKorrNACZone>(), "NAC_Class", "ppParallel", "Parallel"},
      {make<TPropKorrNACZone>(), "Output_Type", "ppSorvane_AV_Silence", "Sorvane AV Silence"},
      {make<TPropKorrDialer>(), "DST_Start_Week", "Fourth", "Fourth"},
      {make<TPropKorrDialer>(), "DST_End_Month", "December", "December"},
      {make<TPropVexoDialer>(), "Dialer_Mode", "sdNone", "None"},
      {make<TPropVexoDialer>(), "Dialer_Mode", "sdDual_Line", "Dual Line"},
      {make<TPropVexoDialer>(), "DTML_Level", "ml10", "10"},
      {make<TPropVexoDialer>(), "DTMT_Level", "mt0", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.create()->DisplayValue(c.prop, c.value), c.text) << c.prop << " " << c.value;
  }
}

TEST(ConvPropObjects, HelpTopicsOfEvents) {
  TPropIDCEvent alarm;
  // The event name has to be set before the topic is asked for, because it becomes part of the
  // file name of the Event row: "Alarm" leads to Event_IDC_Alarm_Event.HTM. Other rows, such as
  // CID, leave it out.
  alarm.setEvent("Alarm");
  TPropSystemEvent drill;
  drill.setEvent("Drill");
  TPropKorrSystemEvent korrDrill;
  korrDrill.setEvent("Alarm_ON_Or_Drill");
  TPropRestoreEvent restore;
  struct Case {
    // Holds a reference, unlike the factories of the other tables, because these objects carry an
    // event name set beforehand. The objects are declared ahead of the table and so outlive it.
    const TPropBase& object;
    const char* prop;
    const char* ending;
  };
  // The folder depends on the object: the two Korr rows lie under Brell_PLUS and the others under
  // Brell_CONV. Underscores need care. The IDC topic joins "Event_IDC" and "_42_Event_Digit_1"
  // with a single underscore, whereas the restore topic for "_X" keeps two. The restore event has
  // no event name here, so its Event row gives plain Event_Restore_Event.HTM.
  const Case cases[] = {
      {alarm, "_42_Event_Digit_1", "Brell_CONV\\Event_IDC_42_Event_Digit_1.HTM"},
      {alarm, "Event", "Brell_CONV\\Event_IDC_Alarm_Event.HTM"},
      {alarm, "CID", "Brell_CONV\\Event_IDC_CID.HTM"},
      {drill, "Event", "Brell_CONV\\Event_System_Drill_Event.HTM"},
      {korrDrill, "Event", "Brell_PLUS\\Event_System_Alarm_ON_Or_Drill_Event.HTM"},
      {korrDrill, "Act_42_Digit_2", "Brell_PLUS\\Event_System_Act_42_Digit_2.HTM"},
      {restore, "Event", "Brell_CONV\\Event_Restore_Event.HTM"},
      {restore, "_X", "Brell_CONV\\Event_Restore__X.HTM"},
  };
  for (const Case& c : cases) {
    const QString topic = c.object.HelpFileName(c.prop);
    // Only the scheme at the start and the folder with the file name at the end are checked;
    // whatever stands between them is left open.
    EXPECT_TRUE(topic.startsWith("its:")) << topic.toStdString();
    EXPECT_TRUE(topic.endsWith(c.ending)) << topic.toStdString();
  }
  // Editors that differ between the Korr event kinds.
  EXPECT_EQ(TPropKorrSystemEvent().BaseType("Act_42_Digit_2"), TBaseType::btHex);
  // The property name is the same as in the line above, yet this class asks for the zone editor
  // and not the hexadecimal one, so the editor cannot be chosen from the name alone.
  EXPECT_EQ(TPropKorrIDCEvent().BaseType("Act_42_Digit_2"), TBaseType::btZone);
}

}  // namespace
