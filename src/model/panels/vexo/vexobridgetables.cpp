/*
 * Maps the setting names that property objects relay to the attributes of stored elements, and
 * says how each value is converted on the way. Small constexpr helpers build the entries that need
 * more than a pair of names, one array per group of settings collects them, and the exported
 * tables at the end wrap one array each. A key is unique only within its table: the same key can
 * stand for different attributes in two groups, so a caller has to pick the table that fits its
 * element. Nothing here changes at run time.
 */
#include "model/panels/vexo/vexobridgetables.h"

namespace vexobridge {
namespace {

using enum TBridgeConversion;

// For values relayed with a short code in front that the stored text lacks. With the code "sa", a
// stored 3 is relayed as sa3. The code has to match what the property side uses, and related
// settings may share one.
constexpr TBridgeKey prefixed(const char* key, const char* attribute, const char* prefix) {
  return {key, attribute, Prefix, prefix};
}
// Marks an attribute whose text goes through the Cipher conversion. Writing such an entry as a
// bare pair of names would leave the conversion to the default of TBridgeKey instead.
constexpr TBridgeKey cipher(const char* key, const char* attribute) {
  return {key, attribute, Cipher};
}
// One numbered part of an attribute that several keys share. In these tables n runs from 1 to 4,
// and it is the sole difference between entries such as IP1 and IP2, which both name the attribute
// IP.
constexpr TBridgeKey octet(const char* key, const char* attribute, int n) {
  return {key, attribute, Octet, "", n};
}
// A key without an attribute: reads `text`; a write stores nothing and answers as `write`.
constexpr TBridgeKey fixed(const char* key, const char* text, TBridgeWrite write) {
  // The null attribute means there is no stored text behind the key, so the text given here is the
  // whole answer to a read. Whether a write is accepted or refused has to be chosen for each
  // entry.
  return {key, nullptr, Fixed, "", 0, text, write};
}
// Braces fill TBridgeKey by position, so the conversion, prefix, part number and text must be
// spelled out before the write answer can be given. Unlike a fixed key, this one still reads a
// real attribute.
constexpr TBridgeKey readOnly(const char* key, const char* attribute) {
  return {key, attribute, Plain, "", 0, "", TBridgeWrite::Refuse};
}

// Key and attribute spellings differ irregularly, as in DST_Start_Weekday for DSTStartDay or
// Number_of_Loops for NumberOfLoop, so neither can be derived from the other. Odd forms such as
// DST_ADjustment are part of the lookup: tidying one side alone would break the match with the
// property objects or with stored documents.
constexpr TBridgeKey kPanelKeys[] = {
    {"Panel_Name", "PanelName"},
    {"Model", "Model"},
    {"Version", "Version"},
    {"Start_Date", "StartDate"},
    {"Last_Modified", "LastModified"},
    {"MarketPlace", "MarketPlace"},
    {"Language", "Language"},
    prefixed("AC_Fail_Delay", "ACFailDelay", "sa"),
    {"Zone_Resound", "ZoneResound"},
    prefixed("Reset_inhibit", "ResetInhibit", "ri"),
    prefixed("Auto_Signal_Silence", "AutoSignalSilence", "si"),
    {"Day_Start", "DayStart"},
    {"Night_Start", "NightStart"},
    {"Date", "Date"},
    cipher("Password", "Password"),
    cipher("Old_Password", "OldPassword"),
    prefixed("Event_Notification", "EventNotification", "en"),
    prefixed("Number_of_Loops", "NumberOfLoop", "nl"),
    prefixed("Connection_Type", "Connection", "ct"),
    cipher("Level_1_Password", "Level1Password"),
    cipher("Level_2_Password", "Level2Password"),
    {"Positive_Alarm", "PositiveAlarm"},
    {"Annunciator_Class", "AnnunciatorClass"},
    {"Daylight_Saving_Time", "DaylightSavings"},
    {"DST_ADjustment", "DSTAdjustment"},
    {"DST_Start_Month", "DSTStartMonth"},
    {"DST_End_Month", "DSTEndMonth"},
    {"DST_Start_Week", "DSTStartWeek"},
    {"DST_End_Week", "DSTEndWeek"},
    {"DST_Start_Weekday", "DSTStartDay"},
    {"DST_End_Weekday", "DSTEndDay"},
    {"DST_Start_Hour", "DSTStartHour"},
    {"DST_End_Hour", "DSTEndHour"},
    octet("IP1", "IP", 1),
    octet("IP2", "IP", 2),
    octet("IP3", "IP", 3),
    octet("IP4", "IP", 4),
    octet("Gateway1", "Gateway", 1),
    octet("Gateway2", "Gateway", 2),
    octet("Gateway3", "Gateway", 3),
    octet("Gateway4", "Gateway", 4),
    octet("SubNetMask1", "SubNetMask", 1),
    octet("SubNetMask2", "SubNetMask", 2),
    octet("SubNetMask3", "SubNetMask", 3),
    octet("SubNetMask4", "SubNetMask", 4),
    {"Firmware_Version", "PanelFirmwareVersion"},
    {"Database_Version", "DatabaseVersion"},
    cipher("Annunciator_Password", "AnnunciatorPassword"),
    {"User_Key_1_Type", "UserKey1Type"},
    {"User_Key_2_Type", "UserKey2Type"},
    {"Aux_Reset", "AuxReset"},
    {"User_Key_1_Enabled", "UserKey1Enabled"},
    {"User_Key_2_Enabled", "UserKey2Enabled"},
    {"PANEL_LOCK_REMOTE_READ", "PanelLockRemoteRead"},
    prefixed("Voltage", "Voltage", "vo"),
    {"Byte_Pool", "BytePool"},
    {"CUDBVersion", "CUDBVersion"},
    prefixed("In_Suite_Auto_Signal_Silence_Timer", "InSuiteAutoSignalSilenceTimer", "isss"),
    {"StandAlone", "StandAlone"},
};

// Attribute names are case-sensitive in XML, so FAX must keep its capitals although the key is
// Fax.
constexpr TBridgeKey kContactKeys[] = {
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
// The third Comment is the conversion enumerator brought in by the using enum declaration, not a
// name. This is the one entry that uses it.
constexpr TBridgeKey kCommentKeys[] = {{"Comment", "Comment", Comment}};

// Some attributes here keep their underscores, such as AC_Fail_Delay and DTML_Level, while most
// drop them.
constexpr TBridgeKey kDialerKeys[] = {
    prefixed("Dialer_Mode", "Mode", "sd"),
    {"Phone_Number", "PhoneNumber"},
    {"CallBack_Enable", "CallBackRequired"},
    {"CallBack_Number", "CallBackPhone"},
    prefixed("Addr_AC_Fail_Delay", "AC_Fail_Delay", "fd"),
    {"Line_1_Dialing", "PulseDialing1"},
    {"Line_2_Dialing", "PulseDialing2"},
    {"Swinger_Shutdown", "SwingerShutdown"},
    {"Transmission_Test_Time", "TransmissionTestTime"},
    {"Transmission_Test_Frequency", "TransmissionTestFrequency"},
    {"Ring_Type", "RingTypeToAnswer"},
    {"Rings_To_Answer", "AnswerOnRingNumber"},
    {"GROUND_FAULT", "GroundFault"},
    {"BLIND_CALL_DIAL", "BlindCallDial"},
    {"Line_1_Cut_Duration", "LineCut1Duration"},
    {"Line_2_Cut_Duration", "LineCut2Duration"},
    {"Calling_Party_Disconnect", "CallingPartyDisconnect"},
    {"Dial_Tone_TimeOut", "DialToneTimeOut"},
    {"Refresh_Rate", "RefreshRate"},
    prefixed("DTML_Level", "DTML_Level", "ml"),
    prefixed("DTMT_Level", "DTMT_Level", "mt"),
    {"Byte_Pool", "BytePool"},
    {"Advance_Configuration", "AdvanceConfiguration"},
};
// Shares four keys with the dialer but not always the attribute: CallBack_Enable is CallBackEnable
// here and CallBackRequired there, and CallBack_Number is CallBackNumber here and CallBackPhone
// there. The two tables therefore cannot stand in for each other.
constexpr TBridgeKey kModemKeys[] = {
    {"Phone_Number", "PhoneNumber"},
    {"CallBack_Enable", "CallBackEnable"},
    {"CallBack_Number", "CallBackNumber"},
    {"Refresh_Rate", "RefreshRate"},
};

// Send_Restoral and Account_Restoration are one setting.
constexpr TBridgeKey kAccountKeys[] = {
    {"Account_ID", "AccountCode"},
    prefixed("Event_Format", "Format", "rf"),
    {"Send_Restoral", "AccountRestoration"},
    {"Primary_Phone", "PrimaryPhone"},
    {"Secondary_Phone", "SecondaryPhone"},
    {"Retry_Count", "RetryCount"},
    {"Retry_Time", "RetryTime"},
    {"Account_Restoration", "AccountRestoration"},
    {"Account_Reporting", "AccountReporting"},
};

constexpr TBridgeKey kIPDialerKeys[] = {
    {"Receiver_Type", "ReceiverType"}, {"Receiver_Number", "ReceiverNumber"},
    {"Line_Number", "LineNumber"},     {"Hello_Time", "HelloTime"},
    {"Time_Out", "TimeOut"},           {"Byte_Pool", "BytePool"},
};
// Account_ID means the attribute Number here, but AccountCode in the dialer's accounts.
constexpr TBridgeKey kIPAccountKeys[] = {
    {"Account_ID", "Number"},
    octet("IP1", "IP", 1),
    octet("IP2", "IP", 2),
    octet("IP3", "IP", 3),
    octet("IP4", "IP", 4),
    {"TCP_IP_Port", "TCPIPPort"},
    {"Account_Restoration", "AccountRestoration"},
    {"Account_Reporting", "AccountReporting"},
};

constexpr TBridgeKey kTCPIPKeys[] = {
    octet("IP1", "IP", 1), octet("IP2", "IP", 2),        octet("IP3", "IP", 3),
    octet("IP4", "IP", 4), {"TCP_IP_Port", "TCPIPPort"}, {"Refresh_Rate", "RefreshRate"},
};

constexpr TBridgeKey kComPortKeys[] = {
    {"Com_Port_Number", "ComPortNumber"}, {"Baud", "Baud"},         {"DataBits", "DataBits"},
    prefixed("Parity", "Parity", "pr"),   {"StopBits", "StopBits"}, {"Refresh_Rate", "RefreshRate"},
};

constexpr TBridgeKey kPrinterKeys[] = {
    prefixed("Printer_Type", "PrinterType", "pt"),
    {"Byte_Pool", "BytePool"},
};

// The message lines are stored as LabelLine1 and LabelLine2, unlike the zone and device tables,
// which use MessageLine1 and MessageLine2.
constexpr TBridgeKey kAnnunciatorKeys[] = {
    {"Annunciator_Type", "AnnunciatorType"},
    prefixed("Expanders", "Expanders", "ne"),
    {"Message_Line_1", "LabelLine1"},
    {"Message_Line_2", "LabelLine2"},
    {"Byte_Pool", "BytePool"},
};

constexpr TBridgeKey kLoopKeys[] = {
    {"Mapping", "Mapping"},
    {"Loop_Class", "LoopClass"},
    prefixed("Fast_Group_Range", "FastGroupRange", "gr"),
};

// Description stands for NACName here. In the event table the same key stands for Description, and
// the event's own name comes from the key Event.
constexpr TBridgeKey kNACZoneKeys[] = {
    {"Description", "NACName"},
    prefixed("NAC_Type", "NACType", "nt"),
    {"NAC_Class", "NACClass"},
    {"Message_Line_1", "MessageLine1"},
    {"Message_Line_2", "MessageLine2"},
    {"Correlation_IN1", "CorrelationIN1"},
    {"Trouble_Correlation", "TroubleCorrelation"},
    {"Pre_Alarm_Correlation", "PreAlarmCorrelation"},
    {"Zone", "Zone"},
    {"User_Key", "UserKey"},
    {"User_Key_Type", "UserKeyType"},
    {"User_Key_Function", "UserKeyFunction"},
    {"Byte_Pool", "BytePool"},
    {"Correlation_IN2", "CorrelationIN2"},
    {"Correlation_OUT", "CorrelationOUT"},
};

constexpr TBridgeKey kEventKeys[] = {
    {"Event", "Name"},
    {"ID", "ID"},
    {"Correlation_IN1", "CorrelationIN1"},
    {"Trouble_Correlation", "TroubleCorrelation"},
    {"Pre_Alarm_Correlation", "PreAlarmCorrelation"},
    {"Zone", "Zone"},
    {"Description", "Description"},
    {"Byte_Pool", "BytePool"},
    {"User_Key", "UserKey"},
    {"User_Key_Function", "UserKeyFunction"},
    {"Correlation_IN2", "CorrelationIN2"},
    {"Correlation_OUT", "CorrelationOUT"},
};

// A write to such a key succeeds for the caller although the value is discarded.
constexpr TBridgeWrite kDropped = TBridgeWrite::Accept;
// Just Swinger_Shut_Down and Byte_Pool reach the element. Writing 5 to Correlation_IN1 is
// accepted, yet the next read still gives 0, so an accepted write is no proof that a value was
// kept. Swinger_Shut_Down is also spelled differently from the dialer's Swinger_Shutdown, in both
// key and attribute.
constexpr TBridgeKey kOffPremisesDefaultKeys[] = {
    {"Swinger_Shut_Down", "SwingerShutDown"},
    fixed("Correlation_IN1", "0", kDropped),
    fixed("Trouble_Correlation", "0", kDropped),
    fixed("Pre_Alarm_Correlation", "0", kDropped),
    fixed("User_Key", "0", kDropped),
    fixed("User_Key_Type", "NACs", kDropped),
    fixed("User_Key_Function", "0", kDropped),
    fixed("Message_Line_1", "", kDropped),
    fixed("Message_Line_2", "", kDropped),
    {"Byte_Pool", "BytePool"},
    fixed("Correlation_IN2", "0", kDropped),
    fixed("Correlation_OUT", "0", kDropped),
};

// The key Zone reads as 0 and refuses writes, whereas the fixed keys of the off-premises defaults
// accept and discard them. A caller that copies a full set of relation settings to a zone must
// expect that refusal.
constexpr TBridgeKey kZoneKeys[] = {
    fixed("Zone", "0", TBridgeWrite::Refuse),
    {"Correlation_IN1", "CorrelationIN1"},
    {"Trouble_Correlation", "TroubleCorrelation"},
    {"Pre_Alarm_Correlation", "PreAlarmCorrelation"},
    {"User_Key", "UserKey"},
    {"User_Key_Type", "UserKeyType"},
    {"User_Key_Function", "UserKeyFunction"},
    prefixed("Zone_Type", "ZoneType", "sz"),
    {"Message_Line_1", "MessageLine1"},
    {"Message_Line_2", "MessageLine2"},
    {"Coder1", "Coder1"},
    {"Coder2", "Coder2"},
    {"Coder3", "Coder3"},
    {"Coder4", "Coder4"},
    {"Correlation_IN2", "CorrelationIN2"},
    {"Correlation_OUT", "CorrelationOUT"},
};
// Kept to one entry so that the name can be bound to a different element from the rest of the
// zone's settings. Merging it into the table above would tie both to the same element.
constexpr TBridgeKey kZoneNameKeys[] = {{"ZoneName", "ZoneName"}};

constexpr TBridgeKey kCorrelationKeys[] = {
    {"Activation_Count", "ActivationCount"},
    {"Delay", "Delay"},
    {"InSuite_Signal_Silence", "InSuiteSignalSilence"},
};
// The attribute is Description, not a name as the key suggests.
constexpr TBridgeKey kCorrelationNameKeys[] = {{"Correlation_Name", "Description"}};

// Id is read from the element but cannot be changed through the bridge; the other keys take the
// default write answer of TBridgeKey.
constexpr TBridgeKey kUserKeyKeys[] = {
    readOnly("Id", "Id"),
    prefixed("User_Key_Function", "UserKeyFunction", "uf"),
    {"Correlation_Groups", "CorrelationGroups"},
    {"Correlation_Devices", "CorrelationDevices"},
};

// clang-format off
constexpr TBridgeKey kNotificationKeys[] = {
    {"Event", "Name"},
    {"LCD", "LCD"},
    {"Printer", "Printer"},
    prefixed("Telco_Account", "Account", "at"),
    {"IP_Account", "IPAccount", IPAccounts},
    {"CID", "CID"},
};
// clang-format on

// The names both device element kinds (detectors and modules) store.
// clang-format off
constexpr TBridgeKey kDeviceKeys[] = {
    {"DevTypeListID", "DevTypeListID"},       {"DependentAddress", "DependentAddress"},
    {"NumberAddresses", "NumberAddresses"},   {"PanelModelID", "PanelModelID"},
    {"ModelID", "ModelID"},                   {"IsInput", "IsInput"},
    {"Is_output", "IsOutput"},                {"Family_Type", "FamilyType"},
    {"Hardware_Type", "HardwareType"},        {"Personality", "Personality"},
    {"Input_Type", "InputType"},              {"Trouble_Type", "TroubleType"},
    {"Input_2_Type", "Input2Type"},           {"Mod_Timers", "ModTimers"},
    {"Mapped", "Mapped"},                     {"Verified", "Verified"},
    {"Node_Type", "NodeType"},                {"Balanced", "Balanced"},
    {"EOL_Anchor", "EOLAnchor"},              {"Next_Address", "NextAddr"},
    {"Level", "level"},                       {"M_Link_Id", "MLinkId"},
    {"Card_Address", "CardAddr"},             {"Production_Date", "ProductionDate"},
    {"Maintenance_Date", "MaintenanceDate"},  {"Dirty", "Dirty"},
    {"Communicating", "Communicating"},       {"Programmed", "Programmed"},
    {"Internal_Trouble_Bits", "InternalTroubleBits"}, {"State_Bits", "StateBits"},
    {"Short_Address", "ShortAddress"},        {"Parent_Address", "ParentAddress"},
    {"Child_Address", "ChildAddress"},        {"Device_Address", "Address"},
    {"Serial_Number", "SerialNumber"},        {"Message_Line_1", "MessageLine1"},
    {"Message_Line_2", "MessageLine2"},       {"Model", "Model"},
    prefixed("Device_Type", "DeviceType", "dt"),
    {"Verification", "Verification"},         {"Alt_Verification", "AltVerification"},
    prefixed("Operation", "Operation", "dt"), {"AltOperation", "AltOperation"},
    {"Correlation_IN1", "CorrelationIN1"},    {"Trouble_Correlation", "TroubleCorrelation"},
    {"Pre_Alarm_Correlation", "PreAlarmCorrelation"}, {"Zone", "Zone"},
    {"User_Key", "UserKey"},                  {"User_Key_Type", "UserKeyType"},
    {"User_Key_Function", "UserKeyFunction"}, {"Mapping_Message_Counter", "MappingMessageCounter"},
    {"Response_Current", "ResponseCurrent"},  {"Daily_Retries", "DailyRetries"},
    {"Hourly_Retries", "HourlyRetries"},      {"Coder1", "Coder1"},
    {"Coder2", "Coder2"},                     {"Coder3", "Coder3"},
    {"Coder4", "Coder4"},                     {"Byte_Pool", "BytePool"},
    {"Correlation_IN2", "CorrelationIN2"},    {"Correlation_OUT", "CorrelationOUT"},
    {"Start_Address", "StartAddress"},        {"Input_3_Type", "Input3Type"},
    {"Alt_Input_Type", "AltInputType"},       {"Alt_Personality", "AltPersonality"},
    {"CoLifeTime", "CoLifeTime"},             {"Alt_Input_3_Type", "AltInput3Type"},
    {"SecZone", "SecZone"},
};
// The sensor settings only detectors store.
constexpr TBridgeKey kDetectorOnlyKeys[] = {
    prefixed("Sensitivity", "Sensitivity", "sg"),
    prefixed("Alt_Sensitivity", "AltSensitivity", "sg"),
    prefixed("Pre_Alarm", "PreAlarm", "pa"),
    prefixed("Alt_Pre_Alarm", "AltPreAlarm", "pa"),
    {"Base", "BaseType"},
    prefixed("Follow_Option", "FollowOption", "fo"),
    {"Latched", "Latched"},
    {"Follow_CO", "Follow_CO"},
};
// clang-format on

}  // namespace

// The header's extern declarations give these const objects external linkage; without them each
// would be private to this source file. Their order does not matter, because each is built from
// its own constexpr array, which is ready before any run-time initialization starts.
const TBridgeTable kPanel(kPanelKeys);
const TBridgeTable kContact(kContactKeys);
const TBridgeTable kComment(kCommentKeys);
const TBridgeTable kDialer(kDialerKeys);
const TBridgeTable kModem(kModemKeys);
// An attribute does not lead back to a single key: AccountRestoration has two keys here, and IP
// has four in the tables with address parts.
const TBridgeTable kAccount(kAccountKeys);
const TBridgeTable kIPDialer(kIPDialerKeys);
const TBridgeTable kIPAccount(kIPAccountKeys);
const TBridgeTable kTCPIP(kTCPIPKeys);
const TBridgeTable kComPort(kComPortKeys);
const TBridgeTable kPrinter(kPrinterKeys);
const TBridgeTable kAnnunciator(kAnnunciatorKeys);
const TBridgeTable kLoop(kLoopKeys);
const TBridgeTable kNACZone(kNACZoneKeys);
const TBridgeTable kEvent(kEventKeys);
const TBridgeTable kOffPremisesDefault(kOffPremisesDefaultKeys);
const TBridgeTable kZone(kZoneKeys);
const TBridgeTable kZoneName(kZoneNameKeys);
const TBridgeTable kCorrelation(kCorrelationKeys);
const TBridgeTable kCorrelationName(kCorrelationNameKeys);
const TBridgeTable kUserKey(kUserKeyKeys);
// IP_Account is the one key with the IPAccounts conversion, while Telco_Account uses an ordinary
// prefix over the attribute Account.
const TBridgeTable kNotification(kNotificationKeys);
// Device_Address stands for Address, the attribute by which the loop code finds a detector or
// module element to delete. Next_Address stands for NextAddr; moving a device from 12 to 40 also
// rewrites that setting on each device of the loop that named 12. Device_Type and Operation share
// the prefix dt, so the prefix alone does not identify the setting.
const TBridgeTable kDevice(kDeviceKeys);
// Supplements the common device table and repeats none of its keys, so a detector needs both. A
// module's element lacks these attributes. Each alternate setting shares the prefix of its main
// one: sg for both sensitivities, pa for both pre-alarms.
const TBridgeTable kDetectorOnly(kDetectorOnlyKeys);

}  // namespace vexobridge
