#pragma once

// The key tables of the conventional panels' bridges: which attribute each property key of a
// Brell or Korr property object stands for, and how its text is converted on the way. Both
// families share most groups; where they differ each has its own table. A key a table does not
// hold reads "" and writes nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "model/panels/base/panelbridge.h"

namespace convbridge {

using enum TBridgeConversion;

// The entries of several tables as one, in order.
template <std::size_t... N>
constexpr std::array<TBridgeKey, (N + ...)> joinKeys(const TBridgeKey (&... parts)[N]) {
  std::array<TBridgeKey, (N + ...)> keys{};
  std::size_t at = 0;
  ((std::copy(std::begin(parts), std::end(parts), keys.begin() + at), at += N), ...);
  return keys;
}

// ---- PANEL (the root element) ----

inline constexpr TBridgeKey kPanelCommonKeys[] = {
    {"Panel_Name", "PanelName"},
    {"Model", "Model"},
    {"Version", "Version"},
    {"Dialer_Version", "Dialer_Version"},
    {"Revision_Level", "Revision_Level"},
    {"Marketplace", "MarketCode"},
    {"Daylight_Saving_Time", "DST"},
    {"Auto_Signal_Silence", "autoSignalSilenceTimer", Prefix, "as"},
    {"Aux_Power_Reset", "auxPowerReset"},
    {"Start_Date", "StartDate"},
    {"Reset_Inhibit", "ResetInhibit", Prefix, "ss"},
    {"Last_Modified", "LastModified"},
    {"Passcode", "AccessCode", Cipher},
    {"Old_Passcode", "OldAccessCode", Cipher},
};
// A Brell panel also says which dialer it reports through.
inline constexpr TBridgeKey kBrellPanelOwnKeys[] = {
    {"Dialer_Model", "Dialer_Model"},
};
inline constexpr TBridgeKey kKorrPanelOwnKeys[] = {
    {"AC_Fail_Delay", "ACFailDelay"},
    {"Panel_Operating_Mode", "PanelOperatingMode"},
    {"Enable_Passcode", "EnablePasscode"},
    {"Auto_NAC_Silence", "AutoNACSilence"},
    {"RRM_Mode", "RRMCommonMode"},
    {"WaterFlow_Delay", "WaterFlowDelay", Prefix, "wd"},
    {"Disable_Lockout", "DisableLockOut", Prefix, "lo"},
};
inline constexpr auto kBrellPanelKeys = joinKeys(kPanelCommonKeys, kBrellPanelOwnKeys);
inline constexpr auto kKorrPanelKeys = joinKeys(kPanelCommonKeys, kKorrPanelOwnKeys);

// ---- Contact: the address in Contact, the comment in its own element ----

inline constexpr TBridgeKey kContactKeys[] = {
    {"Contact_Name", "Name"},
    {"Address_Line_1", "Address1"},
    {"Address_Line_2", "Address2"},
    {"City", "City"},
    {"State", "State"},
    {"Country", "Country"},
    {"Postal_Code", "PostalCode"},
    {"Phone", "Phone"},
    {"Fax", "FAX"},
    {"E_Mail_Address", "Email"},
};
inline constexpr TBridgeKey kCommentKeys[] = {
    {"Comment", "Comment", Comment},
};

// ---- Dialer line timing ----

inline constexpr TBridgeKey kLineTimingKeys[] = {
    {"Line_1_Cut_Duration", "LineCut1Duration"},
    {"Line_2_Cut_Duration", "LineCut2Duration"},
    {"Calling_Party_Disconnect", "CallingPartyDisconnect"},
    {"Dial_Tone_TimeOut", "DialToneTimeOut"},
};

// ---- Dialers ----

// What the built-in dialer and a dialer of the Korr kind store alike.
inline constexpr TBridgeKey kDialerCommonKeys[] = {
    {"Dialer_Mode", "Mode"},
    {"Phone_Number", "PhoneNumber"},
    {"CallBack_Enable", "CallBackRequired"},
    {"CallBack_Number", "CallBackPhone"},
    {"Line_1_Dialing", "PulseDialing1"},
    {"Line_2_Dialing", "PulseDialing2"},
    {"Swinger_Shutdown", "SwingerShutdown"},
    {"Transmission_Test_Time", "SelfCheckTimeOfDay"},
    {"Transmission_Test_Frequency", "SelfCheckDelay", Prefix, "tf"},
    {"Ring_Type", "RingTypeToAnswer"},
    {"Rings_To_Answer", "AnswerOnRingNumber"},
};
inline constexpr TBridgeKey kBrellDialerOwnKeys[] = {
    {"AC_Fail_Delay", "AC_Fail_Delay", Prefix, "ac"},
};
// A dialer of the Korr kind. SelfCheckDelay serves two keys: the test frequency's name (without
// "tf") or its plain number; whichever was written last is what both read.
inline constexpr TBridgeKey kKorrDialerOwnKeys[] = {
    {"Addr_AC_Fail_Delay", "AC_Fail_Delay", Prefix, "fd"},
    {"Addr_Transmission_Test_Frequency", "SelfCheckDelay"},
    {"ACCOUNT_1_RESTORE", "Account1Restore"},
    {"ACCOUNT_2_RESTORE", "Account2Restore"},
    {"GROUND_FAULT", "GroundFault"},
    {"BLIND_CALL_DIAL", "BlindCallDial"},
    {"TEST_MESSAGE_FREQUENCY", "TestMessageFrequency"},
    {"DST_ADJUSTMENT", "DSTAdjustment"},
    {"DST_START_MONTH", "DSTStartMonth"},
    {"DST_END_MONTH", "DSTEndMonth"},
    {"DST_START_WEEK", "DSTStartWeek"},
    {"DST_END_WEEK", "DSTEndWeek"},
    {"DST_START_WEEKDAY", "DSTStartDay"},
    {"DST_END_WEEKDAY", "DSTEndDay"},
    {"DST_START_HOUR", "DSTStartHour"},
    {"DST_END_HOUR", "DSTEndHour"},
};
// Attached to a Brell panel, the Korr-kind dialer's AC_Fail_Delay also serves a plain number
// of hours, as the test frequency does.
inline constexpr TBridgeKey kAttachedKorrDialerOwnKeys[] = {
    {"Conv_Korr_AC_Fail_Delay", "AC_Fail_Delay"},
};
inline constexpr auto kBrellDialerKeys = joinKeys(kDialerCommonKeys, kBrellDialerOwnKeys);
inline constexpr auto kKorrDialerKeys = joinKeys(kDialerCommonKeys, kKorrDialerOwnKeys);
inline constexpr auto kAttachedKorrDialerKeys =
    joinKeys(kDialerCommonKeys, kKorrDialerOwnKeys, kAttachedKorrDialerOwnKeys);

// ---- Accounts (the Number attribute is never written) ----

inline constexpr TBridgeKey kAccountKeys[] = {
    {"Account_ID", "AccountCode"},         {"Event_Format", "Format", Prefix, "rf"},
    {"Send_Restoral", "EventRestore"},     {"Primary_Phone", "PrimaryPhone"},
    {"Secondary_Phone", "SecondaryPhone"}, {"Retry_Count", "RetryCount"},
    {"Retry_Time", "RetryTime"},
};

// ---- Zones ----

inline constexpr TBridgeKey kBrellNACZoneKeys[] = {
    {"NAC_Class", "NACClass"},
    {"Description", "NACName"},
    {"Output_Type", "NACType"},
    {"Silenceable", "Silenceable"},
    {"Trbl_Reporting", "CMS_Trouble_Reporting"},
};
inline constexpr TBridgeKey kKorrNACZoneKeys[] = {
    {"NAC_Class", "NACClass", Prefix, "pp"},     {"Description", "NACName"},
    {"Output_Type", "NACType", Prefix, "pp"},    {"Silenceable", "Silenceable"},
    {"Trbl_Reporting", "CMS_Trouble_Reporting"},
};

inline constexpr TBridgeKey kBrellIDCZoneKeys[] = {
    {"IDC_Class", "IDCClass"},
    {"Description", "IDCName"},
    {"Act_Reporting", "Act_Reporting"},
    {"Trbl_Reporting", "Trbl_Reporting"},
    {"Zone_Type", "ReportType"},
    {"NAC_Zone_1", "NAC1"},
    {"NAC_Zone_2", "NAC2"},
    {"NAC_Zone_3", "NAC3"},
    {"NAC_Zone_4", "NAC4"},
};
inline constexpr TBridgeKey kKorrIDCZoneKeys[] = {
    {"IDC_Class", "IDCClass"},
    {"Description", "IDCName"},
    {"Act_Reporting", "Act_Reporting"},
    {"Trbl_Reporting", "Trbl_Reporting"},
    {"Zone_Type", "ReportType", Prefix, "pp"},
    {"NAC_Zone_1", "NAC1"},
    {"NAC_Zone_2", "NAC2"},
    {"NAC_Zone_3", "NAC3"},
    {"NAC_Zone_4", "NAC4"},
    {"Matrix_RRM_Relay", "MatrixRRMRelay"},
    {"Service_Detector_Enable", "ServiceDetectorEnable"},
    {"Non_Latching", "NonLatching"},
    {"Coder1", "Coder1"},
    {"Coder2", "Coder2"},
    {"Coder3", "Coder3"},
    {"Coder4", "Coder4"},
};

// ---- Events ----

// An event of the Brell panel's built-in dialer: one 4/2 code pair.
inline constexpr TBridgeKey kEventKeys[] = {
    {"Event", "Name"},
    {"_42_Event_Digit_1", "Event_Digit_1"},
    {"_42_Event_Digit_2", "Event_Digit_2"},
    {"CID", "CID"},
};
// An event with separate activation and restore codes (the Korr kind).
inline constexpr TBridgeKey kActRestoreEventKeys[] = {
    {"Event", "Name"},
    {"CID", "CID"},
    {"Act_42_Digit_1", "Act_42_Digit_1"},
    {"Act_42_Digit_2", "Act_42_Digit_2"},
    {"Res_42_Digit_1", "Res_42_Digit_1"},
    {"Res_42_Digit_2", "Res_42_Digit_2"},
};
// A system event also names the account it is reported to.
inline constexpr TBridgeKey kSystemEventOwnKeys[] = {
    {"Account", "Dialer"},
};
inline constexpr auto kSystemEventKeys = joinKeys(kEventKeys, kSystemEventOwnKeys);
inline constexpr auto kActRestoreSystemEventKeys =
    joinKeys(kActRestoreEventKeys, kSystemEventOwnKeys);

// The restore codes of the Brell panel's built-in dialer. Its "Event" is not stored: a read
// answers the element's own name, a write is refused.
inline constexpr TBridgeKey kRestoreKeys[] = {
    {"IDC_42_Restore_First_Digit", "IDC_Restore_Code"},
    {"NAC_42_Restore_First_Digit", "NAC_Restore_Code"},
    {"System_42_Restore_First_Digit", "System_Restore_Code"},
};

// ---- Remote modules: each key is the attribute of the same name ----

inline constexpr TBridgeKey kRemoteModuleKeys[] = {
    {"RSI_A", "RSI_A"},   {"RZI1_A", "RZI1_A"}, {"RZI2_A", "RZI2_A"}, {"RRM1_A", "RRM1_A"},
    {"RRM2_A", "RRM2_A"}, {"RRM3_A", "RRM3_A"}, {"RRM4_A", "RRM4_A"}, {"RSI_B", "RSI_B"},
    {"RZI1_B", "RZI1_B"}, {"RZI2_B", "RZI2_B"}, {"RRM1_B", "RRM1_B"}, {"RRM2_B", "RRM2_B"},
    {"RRM3_B", "RRM3_B"}, {"RRM4_B", "RRM4_B"},
};

// ---- Groups both families bridge alike, on their own document's root ----

// The contact: the address in Contact, the comment in Comment.
template <class Root>
bool WriteContact(const Root& root, const QString& key, const QString& value) {
  static constinit const TBridgeTable contact(kContactKeys), comment(kCommentKeys);
  return contact.Write(root.Get_Contact(), key, value) ||
         comment.Write(root.Get_Comment(), key, value);
}
template <class Root>
QString ReadContact(const Root& root, const QString& key) {
  static constinit const TBridgeTable contact(kContactKeys), comment(kCommentKeys);
  QString text;
  if (!contact.Read(root.Get_Contact(), key, text)) comment.Read(root.Get_Comment(), key, text);
  return text;
}

// The banner's two lines are root attributes; the key is not looked at, the line number
// decides (any other number: nothing written, "" read).
template <class Root>
bool WriteBannerLine(const Root& root, int line, const QString& value) {
  if (line == 1)
    root.Set_LCDMessage1(value);
  else if (line == 2)
    root.Set_LCDMessage2(value);
  else
    return false;
  root.Refresh();
  return true;
}
template <class Root>
QString ReadBannerLine(const Root& root, int line) {
  if (line == 1) return root.Get_LCDMessage1();
  if (line == 2) return root.Get_LCDMessage2();
  return {};
}

}  // namespace convbridge
