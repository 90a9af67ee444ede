/*
 * Sets the starting values, input rules and row dependencies for a Korr panel, its zones, dialer
 * and events, and for the Korr-type dialer attached to a Brell panel. Most classes build on a
 * shared base: the base constructor runs first, and the derived one then replaces only the help
 * folder and the values that differ. Metadata rows do the same for limits, captions and editors.
 * Setters that affect other rows store the value, report the write and then fire an update, in
 * that order.
 */
#include "model/properties/conv/propkorr.h"

#include "model/properties/propmeta.h"

namespace {

constexpr const char* kCIDMessage = "CID must have a length of 3 digits";
constexpr const char* kDigit1Message = "4/2 event digit 1 must have a length of 1 digit";
constexpr const char* kDigit2Message = "4/2 Event digit 2 must have a length of 1 digit";
// The range messages carry two %d, for the lower and the upper limit, so they suit only rows that
// set both.
constexpr const char* kCoderMessage = "Value must be between %d and %d";
constexpr const char* kACFailDelayMessage = "AC Fail Delay value must be between %d and %d";
constexpr const char* kHourMessage = "value must be between %d and %d";

}  // namespace

// ---- Panel ----

TPropKorrPanel::TPropKorrPanel(QObject* owner) : TPropPanel(owner) {
  HelpFolder = QStringLiteral("Brell_PLUS\\");
  // Within the 0 to 15 that the row below allows.
  fAC_Fail_Delay = 3;
  fPanel_Operating_Mode = TPanelOperatingMode::FACP;
  fEnable_Passcode = TNoYes::No;
  fRRM_Mode = TRRMCommonMode::Common_Alarm;
  fWaterFlow_Delay = TppWaterFlowDelay::wd0;
  fDisable_Lockout = TDisableLockOut::loNone;
}

// clang-format off
QUENBY_PROPERTY_META(TPropKorrPanel, meta) {
  // Auto_NAC_Silence is shown under the caption "Auto Signal Silence", while the row really named
  // Auto_Signal_Silence is hidden below, so the inspector does not list two rows that look alike.
  // Passcode must have exactly four characters.
  meta.Rows({
      {.name = "AC_Fail_Delay", .minValue = 0, .maxValue = 15, .rangeMessage = kACFailDelayMessage},
      {.name = "Auto_NAC_Silence", .caption = "Auto Signal Silence", .minValue = 0, .maxValue = 30,
       .rangeMessage = "Auto Signal Silence value must be between %d and %d"},
      {.name = "Passcode", .minLength = 4, .maxLength = 4,
       .lengthMessage = "Access code must be 4 digits long"},
  });
  meta.Hide({"Dialer_Model", "Auto_Signal_Silence"});
  // Hidden rows drop out; Aux_Power_Reset and Old_Passcode are not shown at all.
  meta.Order({"Panel_Name", "Model", "Version", "Dialer_Version", "Revision_Level",
              "Panel_Operating_Mode", "Marketplace", "Daylight_Saving_Time", "Auto_Signal_Silence",
              "Start_Date", "Last_Modified", "Enable_Passcode", "Passcode", "Reset_Inhibit",
              "Dialer_Model", "AC_Fail_Delay", "Auto_NAC_Silence", "RRM_Mode", "WaterFlow_Delay",
              "Disable_Lockout"});
}
// clang-format on

// Both modes change what other rows mean, so the inspector is told once more.
void TPropKorrPanel::setPanel_Operating_Mode(TPanelOperatingMode value) {
  // Stored first, so that whatever answers the two calls below reads the new mode and not the old
  // one.
  fPanel_Operating_Mode = value;
  AfterPropertyWrite(Relay::Panel_Operating_Mode());
  FireUpdate(Relay::Panel_Operating_Mode());
}

void TPropKorrPanel::setRRM_Mode(TRRMCommonMode value) {
  // Same order as for the operating mode: store, report, then refresh the inspector.
  fRRM_Mode = value;
  AfterPropertyWrite(Relay::RRM_Mode());
  FireUpdate(Relay::RRM_Mode());
}

// ---- Zones ----

TPropKorrIDCZone::TPropKorrIDCZone(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_PLUS\\");
  HelpPrefix = QStringLiteral("IDCs_");
  // A placeholder text of 11 characters, within the row's limit of 16; the row also accepts an
  // empty text.
  fDescription = QStringLiteral("Description");
  fZone_Type = TKorrZoneType::ppAlarm_unverified;
  fIDC_Class = TClassType::B;
  fAct_Reporting = TAccountType::Account_1;
  fTrbl_Reporting = TAccountType::Account_1;
}

// clang-format off
QUENBY_PROPERTY_META(TPropKorrIDCZone, meta) {
  // Of the four coder values only Coder1 has a visible row, captioned "Coder" and with an editor
  // of its own. The hidden three carry the same limits of 0 to 15, so a change to one belongs in
  // all four.
  meta.Rows({
      {.name = "Description", .maxLength = 16, .emptyIsValue = true},
      {.name = "IDC_Class", .caption = "Class"},
      {.name = "Coder1", .caption = "Coder", .editor = TBaseType::btCoder, .maxLength = 2,
       .minValue = 0, .maxValue = 15, .rangeMessage = kCoderMessage},
      {.name = "Coder2", .maxLength = 2, .minValue = 0, .maxValue = 15,
       .rangeMessage = kCoderMessage, .hidden = true},
      {.name = "Coder3", .maxLength = 2, .minValue = 0, .maxValue = 15,
       .rangeMessage = kCoderMessage, .hidden = true},
      {.name = "Coder4", .maxLength = 2, .minValue = 0, .maxValue = 15,
       .rangeMessage = kCoderMessage, .hidden = true},
      {.name = "Matrix_RRM_Relay", .maxLength = 1, .minValue = 0, .maxValue = 5,
       .rangeMessage = "Matrix RRM Relay value must be between %d and %d"},
  });
}
// clang-format on

TPropKorrNACZone::TPropKorrNACZone(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_PLUS\\");
  HelpPrefix = QStringLiteral("NACs_");
  // With this output and class, reading Output_Type leaves Silenceable open to editing; it merely
  // starts as No.
  fOutput_Type = TKorrOutputType::ppContinuous;
  fNAC_Class = TKorrClassType::ppB;
  fTrbl_Reporting = TAccountType::None;
  fSilenceable = TNoYes::No;
}

QUENBY_PROPERTY_META(TPropKorrNACZone, meta) {
  meta.Rows({{.name = "Description", .maxLength = 16, .emptyIsValue = true}});
}

TKorrOutputType TPropKorrNACZone::Output_Type() {
  // Reading this property also enforces the Silenceable rule, so the getter can change the object.
  // The call comes first because the tests below use the field, which must be up to date by then.
  BeforePropertyRead(Relay::Output_Type());
  if (fOutput_Type == TKorrOutputType::ppCoder || fOutput_Type == TKorrOutputType::ppCity_Tie) {
    // A coder or city tie output forces the value to No as well as locking the row, so an earlier
    // Yes does not survive.
    setSilenceable(TNoYes::No);
    // With other outputs the class decides: ppB, for instance, unlocks the row and keeps its
    // value, while for ppA and ppParallel neither branch runs and the row stays as it was.
    Disable(Relay::Silenceable());
  } else if (fNAC_Class != TKorrClassType::ppA && fNAC_Class != TKorrClassType::ppParallel) {
    Enable(Relay::Silenceable());
  }
  return fOutput_Type;
}

// The output and the class decide what Silenceable may be, so the inspector is told once more.
void TPropKorrNACZone::setOutput_Type(TKorrOutputType value) {
  // Silenceable is not touched here; the rule is applied the next time Output_Type is read.
  fOutput_Type = value;
  AfterPropertyWrite(Relay::Output_Type());
  FireUpdate(Relay::Output_Type());
}

void TPropKorrNACZone::setNAC_Class(TKorrClassType value) {
  // The class takes part in the rule inside the Output_Type getter, so its effect on Silenceable
  // also waits for the next read of that property.
  fNAC_Class = value;
  AfterPropertyWrite(Relay::NAC_Class());
  FireUpdate(Relay::NAC_Class());
}

// ---- Dialer ----

TPropKorrDialer::TPropKorrDialer(QObject* owner) : TPropDialer(owner) {
  HelpFolder = QStringLiteral("Brell_PLUS\\");
  // These come on top of the TPropDialer defaults, which stay in force for everything not set
  // here.
  fAccount_1_Restore = TNoYes::Yes;
  fAccount_2_Restore = TNoYes::Yes;
  fGround_Fault = TNoYes::Yes;
  fBlind_Call_Dial = TNoYes::Yes;
  fTest_Message_Frequency = 1;
  fDST_ADjustment = 60;
  // Together these describe daylight saving time from the first Sunday of April to the last Sunday
  // of October, changing at hour 2 both times.
  fDST_Start_Month = TMonth::April;
  fDST_End_Month = TMonth::October;
  fDST_Start_Week = TDSTWeek::First;
  fDST_End_Week = TDSTWeek::Last;
  fDST_Start_Weekday = TWeekDay::Sunday;
  fDST_End_Weekday = TWeekDay::Sunday;
  fDST_Start_Hour = 2;
  fDST_End_Hour = 2;
}

// The rows are declared under the names they are relayed with (names match ignoring case).
// The months, weeks and weekdays show the texts of their types.
// clang-format off
QUENBY_PROPERTY_META(TPropKorrDialer, meta) {
  // TEST_MESSAGE_FREQUENCY takes over the caption "Transmission Test Frequency", and the inherited
  // row of that name is hidden, so the setting appears once. DST_ADJUSTMENT sets only an upper
  // limit, which is why its message has a single %d. The other DST rows are hidden too, but the
  // hours keep their limits of 0 to 23.
  meta.Rows({
      {.name = "BLIND_CALL_DIAL", .caption = "Force Dial"},
      {.name = "TEST_MESSAGE_FREQUENCY", .caption = "Transmission Test Frequency", .maxLength = 3,
       .minValue = 0, .maxValue = 240,
       .rangeMessage = "Test message frequency value must be between %d and %d"},
      {.name = "DST_ADJUSTMENT", .maxValue = 255,
       .rangeMessage = "Adjustment value must be from 0 to %d", .hidden = true},
      {.name = "DST_START_MONTH", .hidden = true},
      {.name = "DST_END_MONTH", .hidden = true},
      {.name = "DST_START_WEEK", .hidden = true},
      {.name = "DST_END_WEEK", .hidden = true},
      {.name = "DST_START_WEEKDAY", .hidden = true},
      {.name = "DST_END_WEEKDAY", .hidden = true},
      {.name = "DST_START_HOUR", .minValue = 0, .maxValue = 23, .rangeMessage = kHourMessage,
       .hidden = true},
      {.name = "DST_END_HOUR", .minValue = 0, .maxValue = 23, .rangeMessage = kHourMessage,
       .hidden = true},
      {.name = "Daylight_Saving_Time", .editor = TBaseType::btDaylightSaving},
      {.name = "Transmission_Test_Frequency", .hidden = true},
      {.name = "Phone_Number", .maxLength = 32},
      {.name = "CallBack_Number", .maxLength = 32},
  });
}
// clang-format on

// Kept in the object only: its row opens the dialog that edits the DST rows.
QString TPropKorrDialer::Daylight_Saving_Time() { return fDaylight_Saving_Time; }
void TPropKorrDialer::setDaylight_Saving_Time(QString value) { fDaylight_Saving_Time = value; }

TPropKorrDialerConfig::TPropKorrDialerConfig(QObject* owner) : TPropDialerConfig(owner) {
  HelpFolder = QStringLiteral("Brell_PLUS\\");
  // Replaces the 20 set by TPropDialerConfig. The value 1 would be outside the base range of 20 to
  // 30 and needs the wider 0 to 45 of KorrDialerTimingRows; the dial tone timeout keeps its 20.
  fCalling_Party_Disconnect = 1;
}

namespace {

// The line timing of a Korr-kind dialer, on a Korr panel or attached to a Brell panel: the
// same dialer, so the same limits.
template <class Meta>
void KorrDialerTimingRows(Meta& meta) {
  // clang-format off
  meta.Rows({
      {.name = "Calling_Party_Disconnect", .minValue = 0, .maxValue = 45,
       .rangeMessage = "Calling Party Disconnect value must be between %d and %d"},
      {.name = "Dial_Tone_TimeOut", .minValue = 10, .maxValue = 30,
       .rangeMessage = "Dial tone timeout value must be between %d and %d"},
  });
  // clang-format on
}

}  // namespace

// Only the two rows with other limits are declared anew; the line cut durations are left to
// TPropDialerConfig.
QUENBY_PROPERTY_META(TPropKorrDialerConfig, meta) { KorrDialerTimingRows(meta); }

// ---- Events ----

TPropKorrIDCEvent::TPropKorrIDCEvent(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_PLUS\\");
  HelpPrefix = QStringLiteral("Event_IDC_");
  // Three characters for the CID and one for each digit, the exact lengths the rows below ask for.
  fCID = QStringLiteral("110");
  fAct_42_Digit_1 = QStringLiteral("1");
  fAct_42_Digit_2 = QStringLiteral("1");
  fRes_42_Digit_1 = QStringLiteral("1");
  fRes_42_Digit_2 = QStringLiteral("1");
}

// clang-format off
QUENBY_PROPERTY_META(TPropKorrIDCEvent, meta) {
  // The event itself is read-only, it only names the row's subject. The first digits use the hex
  // editor and the second ones the btZone editor, which TPropKorrSystemEvent changes.
  meta.Rows({
      {.name = "Event", .disabled = true},
      {.name = "CID", .minLength = 3, .maxLength = 3, .lengthMessage = kCIDMessage},
      {.name = "Act_42_Digit_1", .caption = "Act 4/2 Digit 1", .editor = TBaseType::btHex,
       .minLength = 1, .maxLength = 1, .lengthMessage = kDigit1Message},
      {.name = "Act_42_Digit_2", .caption = "Act 4/2 Digit 2", .editor = TBaseType::btZone,
       .minLength = 1, .maxLength = 1, .lengthMessage = kDigit2Message},
      {.name = "Res_42_Digit_1", .caption = "Res 4/2 Digit 1", .editor = TBaseType::btHex,
       .minLength = 1, .maxLength = 1, .lengthMessage = kDigit1Message},
      {.name = "Res_42_Digit_2", .caption = "Res 4/2 Digit 2", .editor = TBaseType::btZone,
       .minLength = 1, .maxLength = 1, .lengthMessage = kDigit2Message},
  });
}
// clang-format on

QString TPropKorrIDCEvent::HelpFileName(const QString& propName) const {
  // The helper takes an object that is not const, so this const method has to cast.
  return ConvEventHelpFileName(const_cast<TPropKorrIDCEvent&>(*this), propName, false);
}

TPropKorrSystemEvent::TPropKorrSystemEvent(QObject* owner) : TPropKorrIDCEvent(owner) {
  // Replaces the "Event_IDC_" just set by the base constructor; the help folder, the CID and the
  // digits are kept from there.
  HelpPrefix = QStringLiteral("Event_System_");
  fAccount = TAccountType::Account_1;
}

QUENBY_PROPERTY_META(TPropKorrSystemEvent, meta) {
  // For system events the second digits get the hex editor in place of btZone, like the first
  // digits.
  meta.Rows({{.name = "Act_42_Digit_2", .editor = TBaseType::btHex},
             {.name = "Res_42_Digit_2", .editor = TBaseType::btHex}});
}

TPropKorrNACEvent::TPropKorrNACEvent(QObject* owner) : TPropKorrIDCEvent(owner) {
  // Only the help topics differ from an IDC event, so the metadata below adds no rows.
  HelpPrefix = QStringLiteral("Event_NAC_");
}

QUENBY_PROPERTY_META(TPropKorrNACEvent, meta) {}

// ---- Attached Korr-type dialer of a Brell panel ----

TPropConvKorrDialer::TPropConvKorrDialer(QObject* owner) : TPropKorrDialer(owner) {}

QUENBY_PROPERTY_META(TPropConvKorrDialer, meta) {
  // The inherited dialer already has an AC_Fail_Delay, chosen from a fixed list, so this number
  // needs its own name. The caption and the limits of 0 to 15 match the row of the Korr panel.
  meta.Rows({{.name = "Conv_Korr_AC_Fail_Delay",
              .caption = "AC Fail Delay",
              .minValue = 0,
              .maxValue = 15,
              .rangeMessage = kACFailDelayMessage}});
}

TPropConvKorrDialerConfig::TPropConvKorrDialerConfig(QObject* owner) : TPropDialerConfig(owner) {
  HelpFolder = QStringLiteral("Brell_PLUS\\");
  // This class builds on TPropDialerConfig directly, so it sets the 1 again itself. The timeout of
  // 10 is the lowest that KorrDialerTimingRows takes and lies below the base minimum of 20.
  fCalling_Party_Disconnect = 1;
  fDial_Tone_TimeOut = 10;
}

QUENBY_PROPERTY_META(TPropConvKorrDialerConfig, meta) { KorrDialerTimingRows(meta); }

TPropConvKorrDialerAccount::TPropConvKorrDialerAccount(QObject* owner) : TPropAccount(owner) {
  // Replaces the folder set by TPropAccount; the prefix "Account_" and the other defaults stay.
  HelpFolder = QStringLiteral("Brell_PLUS\\");
}

// Only the row is hidden: the property remains and still starts as Yes from TPropAccount.
QUENBY_PROPERTY_META(TPropConvKorrDialerAccount, meta) { meta.Hide({"Send_Restoral"}); }
