/*
 * Sets up the dialers and reporting accounts of a panel: their starting values, row limits and
 * help pages. Two of the classes have a setter that also updates the rows depending on the value
 * written. The two IP classes exchange values with their owner through callbacks, which get the
 * object's index, the object itself and the property name.
 */
#include "model/properties/vexo/propvexodialer.h"

#include "model/properties/propmeta.h"
#include "model/properties/vexo/proptcpip.h"

namespace {
const QString kVexoHelpFolder = QStringLiteral("Vexo\\");
}

TPropVexoDialer::TPropVexoDialer(QObject* owner) : TPropBase(owner) {
  HelpFolder = kVexoHelpFolder;
  HelpPrefix = QStringLiteral("Dialer_");
  // The fields are written directly, not through setters: setAdvance_Configuration, for one, would
  // call AfterPropertyWrite and Show while the object is still being built.
  fDialer_Mode = TVexoDialerMode::sdSingle_Line;
  fRing_Type = TRingType::Any;
  fLine_1_Dialing = TDialType::Pulse;
  fLine_2_Dialing = TDialType::Pulse;
  // What a new panel file holds.
  fAddr_AC_Fail_Delay = TAddrACFailDelay::fd6_hours;
  fGround_Fault = TNoYes::No;
  fBlind_Call_Dial = TNoYes::No;
  // Below the editor's minimum: only what shows while the owner supplies nothing.
  fLine_1_Cut_Duration = 3;
  fLine_2_Cut_Duration = 3;
  fCalling_Party_Disconnect = 20;
  fDial_Tone_TimeOut = 20;
  // Has to agree with the metadata, where both DTMF rows start hidden. With Yes here they would
  // stay hidden until the setter ran.
  fAdvance_Configuration = TNoYes::No;
}

// clang-format off
QUENBY_PROPERTY_META(TPropVexoDialer, meta) {
  // Each rangeMessage has two places for numbers, the lower limit and then the upper one, so
  // changing a limit needs no change to its text. The hidden DTMF rows still have captions because
  // setAdvance_Configuration can show them later.
  meta.Rows({
      {.name = "Dialer_Mode", .caption = "Dialer Type"},
      {.name = "Transmission_Test_Time", .editor = TBaseType::btTime},
      {.name = "Transmission_Test_Frequency", .maxLength = 3, .minValue = 0, .maxValue = 240,
       .rangeMessage = "Transmission test frequency value must be between %d and %d"},
      {.name = "Rings_To_Answer", .minValue = 0, .maxValue = 15,
       .rangeMessage = "Rings to answer must be between %d and %d"},
      {.name = "Addr_AC_Fail_Delay", .hidden = true},
      {.name = "Ground_Fault", .hidden = true},
      {.name = "Blind_Call_Dial", .hidden = true},
      {.name = "Line_1_Cut_Duration", .caption = "Line 1 Cut Duration / Supv", .minValue = 10,
       .maxValue = 120, .rangeMessage = "Line 1 Cut Duration value must be between %d and %d"},
      {.name = "Line_2_Cut_Duration", .caption = "Line 2 Cut Duration / Supv", .minValue = 10,
       .maxValue = 120, .rangeMessage = "Line 2 Cut Duration value must be between %d and %d"},
      {.name = "Calling_Party_Disconnect", .caption = "Call Disconnect Seconds", .minValue = 0,
       .maxValue = 45, .rangeMessage = "Calling Party Disconnect value must be between %d and %d"},
      {.name = "Dial_Tone_TimeOut", .caption = "Dial Tone Wait", .minValue = 0, .maxValue = 30,
       .rangeMessage = "Dial tone timeout value must be between %d and %d"},
      {.name = "Advance_Configuration", .caption = "Advance Configuration"},
      {.name = "DTML_Level", .caption = "DTMF High Tone Level", .hidden = true},
      {.name = "DTMT_Level", .caption = "DTMF Twist Ratio", .hidden = true},
      {.name = "Byte_Pool", .hidden = true},
  });
}
// clang-format on

void TPropVexoDialer::setAdvance_Configuration(TNoYes value) {
  // Stored before the hook is called, so that anything reading the property from there finds the
  // new value.
  fAdvance_Configuration = value;
  AfterPropertyWrite(Relay::Advance_Configuration());
  // Both rows are updated on every write, whichever value comes in: Yes shows them and a later No
  // hides them again. The setter leaves the two stored levels as they are.
  const bool shown = value == TNoYes::Yes;
  Show(Relay::DTML_Level(), shown);
  Show(Relay::DTMT_Level(), shown);
}

TPropVexoAccount::TPropVexoAccount(QObject* owner) : TPropAccount(owner) {
  HelpFolder = kVexoHelpFolder;
  HelpPrefix = QStringLiteral("Account_");
  fAccount_Reporting = TAccountNotification::Device;
}

// clang-format off
QUENBY_PROPERTY_META(TPropVexoAccount, meta) {
  // Of these rows only Account_Reporting is declared by this class. The others name inherited
  // properties, whose limits and captions are set here for this kind of account.
  meta.Rows({
      {.name = "Event_Format", .disabled = true},
      {.name = "Account_Reporting", .caption = "Account Reporting"},
      {.name = "Send_Restoral", .caption = "Account Restorations"},
      {.name = "Retry_Time", .minValue = 1, .maxValue = 45,
       .rangeMessage = "Retry Time value must be between %d and %d"},
      {.name = "Primary_Phone", .maxLength = 20},
      {.name = "Secondary_Phone", .maxLength = 20},
  });
  // clang-format on
}
// clang-format on

TPropVexoIPDialer::TPropVexoIPDialer(QObject* owner) : TPropBase(owner) {
  HelpFolder = kVexoHelpFolder;
  HelpPrefix = QStringLiteral("IPDialer");
}

// clang-format off
QUENBY_PROPERTY_META(TPropVexoIPDialer, meta) {
  // Receiver_Number and Line_Number are limited by length alone, at most four characters.
  // Hello_Time and Time_Out have a range as well, so 300 fits the three characters but exceeds the
  // maximum of 255.
  meta.Rows({
      {.name = "Receiver_Type", .caption = "Receiver Type"},
      {.name = "Receiver_Number", .caption = "Receiver Number", .maxLength = 4},
      {.name = "Line_Number", .caption = "Line Number", .maxLength = 4},
      {.name = "Hello_Time", .caption = "Hello Time", .maxLength = 3, .minValue = 10,
       .maxValue = 255, .rangeMessage = "Hello time must be between %d and %d"},
      {.name = "Time_Out", .caption = "Time Out", .maxLength = 3, .minValue = 31, .maxValue = 255,
       .rangeMessage = "Time out value must be between %d and %d"},
      {.name = "Byte_Pool", .hidden = true},
  });
  // clang-format on
}
// clang-format on

bool TPropVexoIPDialer::FireGetProperty(const QString& propName, QString& value) {
  // False tells the caller that no owner supplied a value, and value is left untouched. Once a
  // callback is assigned the result is true even when the text it returns is empty.
  if (!OnGetIPDialer) return false;
  value = OnGetIPDialer(IPDialerIndex, this, propName);
  return true;
}

void TPropVexoIPDialer::FireSetProperty(const QString& propName) {
  // The text comes from relayText, which a class can override when what it hands to the owner
  // differs from what it shows. Without a callback the write is not passed on.
  if (OnSetIPDialer) OnSetIPDialer(IPDialerIndex, this, propName, relayText(propName));
}

TPropVexoIPAccount::TPropVexoIPAccount(QObject* owner) : TPropBase(owner) {
  HelpFolder = kVexoHelpFolder;
  HelpPrefix = QStringLiteral("IPAccount");
  fAccount_Restoration = TNoYes::No;
  fAccount_Reporting = TAccountNotification::Device;
}

// clang-format off
QUENBY_PROPERTY_META(TPropVexoIPAccount, meta) {
  // Account_ID has the same minimum and maximum length, so it takes exactly four hexadecimal
  // digits: 12AB fits, 12A is too short. The address is edited through the IP1 row alone, with the
  // other three parts hidden.
  meta.Rows({
      {.name = "Account_Index", .maxValue = 8, .hidden = true},
      {.name = "Account_ID", .editor = TBaseType::btHex, .minLength = 4, .maxLength = 4},
      {.name = "IP1", .caption = "IP", .editor = TBaseType::btIP, .maxLength = 3, .maxValue = 255},
      {.name = "IP2", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "IP3", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "IP4", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "TCP_IP_Port", .maxLength = 5, .minValue = 1025, .maxValue = 65535,
       .rangeMessage = "Port value must be between %d and %d"},
      {.name = "Account_Restoration", .caption = "Account Restoration"},
  });
  // clang-format on
}
// clang-format on

bool TPropVexoIPAccount::FireGetProperty(const QString& propName, QString& value) {
  if (!OnGetIPAccount) return false;
  // IPAccountIndex tells the owner which account is meant. The property Account_Index is a
  // separate value and plays no part in this call.
  value = OnGetIPAccount(IPAccountIndex, this, propName);
  return true;
}

void TPropVexoIPAccount::FireSetProperty(const QString& propName) {
  // Passes the same index as the read does, so the owner must set IPAccountIndex before values are
  // exchanged, or the call goes out with 0.
  if (OnSetIPAccount) OnSetIPAccount(IPAccountIndex, this, propName, relayText(propName));
}

TPropVexoCUDialer::TPropVexoCUDialer(QObject* owner) : TPropBase(owner) {
  HelpFolder = kVexoHelpFolder;
  HelpPrefix = QStringLiteral("CU_Dialer_");
  fCallBack_Enable = TNoYes::No;
}

// clang-format off
QUENBY_PROPERTY_META(TPropVexoCUDialer, meta) {
  meta.Rows({
      {.name = "Phone_Number", .editor = TBaseType::btModemPhone, .maxLength = 20},
      {.name = "CallBack_Number", .editor = TBaseType::btModemPhone, .maxLength = 20},
      {.name = "Refresh_Rate", .caption = "Refresh Rate", .minValue = 3, .maxValue = 30,
       .rangeMessage = kRefreshRateMessage},
  });
  // clang-format on
}
// clang-format on

void TPropVexoCUDialer::setCallBack_Enable(TNoYes value) {
  // The new value is in place before the hook and the row update run. The stored call-back number
  // is not cleared here, so switching call-back off and on again does not lose it.
  fCallBack_Enable = value;
  AfterPropertyWrite(Relay::CallBack_Enable());
  EnableWhenYes(*this, Relay::CallBack_Number(), value);
}
