/*
 * Sets the starting values and the input rules for a conventional panel's dialer, its line timing
 * and its reporting accounts. Each constructor fills the fields and names the help topics, while
 * the metadata rows give the limits, editors and messages for the same properties. The two halves
 * must agree, since a starting value outside its row's range would break that row's own rule.
 * Classes built on these run their constructors afterwards and replace what differs.
 */
#include "model/properties/conv/propdialer.h"

#include "model/properties/propmeta.h"

void EnableWhenYes(TPropBase& object, const QString& propName, TNoYes value) {
  // Any value other than Yes makes the row read-only; the text in it is left alone.
  if (value == TNoYes::Yes) {
    object.Enable(propName);
  } else {
    object.Disable(propName);
  }
}

TPropDialerConfig::TPropDialerConfig(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("Dialer_");
  // All four values lie within the rows below; the last two start at 20, the lowest value their
  // range of 20 to 30 takes.
  fLine_1_Cut_Duration = 3;
  fLine_2_Cut_Duration = 3;
  fCalling_Party_Disconnect = 20;
  fDial_Tone_TimeOut = 20;
}

// clang-format off
QUENBY_PROPERTY_META(TPropDialerConfig, meta) {
  meta.Rows({
      {.name = "Line_1_Cut_Duration", .minValue = 0, .maxValue = 200,
       .rangeMessage = "Line 1 Cut Duration value must be between %d and %d"},
      {.name = "Line_2_Cut_Duration", .minValue = 0, .maxValue = 200,
       .rangeMessage = "Line 2 Cut Duration value must be between %d and %d"},
      {.name = "Calling_Party_Disconnect", .minValue = 20, .maxValue = 30,
       .rangeMessage = "Calling Party Disconnect value must be between %d and %d"},
      {.name = "Dial_Tone_TimeOut", .minValue = 20, .maxValue = 30,
       .rangeMessage = "Dial tone timeout value must be between %d and %d"},
  });
}
// clang-format on

TPropDialer::TPropDialer(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("Dialer_");
  // The fields are assigned directly, not through the setters, so no write is reported while the
  // object is being built.
  fDialer_Mode = TDialerMode::Dual_Line_Dialer;
  fCallBack_Enable = TNoYes::No;
  fTransmission_Test_Frequency = TTransmissionTestFrequency::tfDaily;
  fTransmission_Test_Time = QStringLiteral("12:00");
  fRing_Type = TRingType::Any;
  fRings_To_Answer = 5;
  fAC_Fail_Delay = TACFailDelay::ac6_hours;
  fAddr_AC_Fail_Delay = TAddrACFailDelay::fd3_hours;
  fLine_1_Dialing = TDialType::Tone;
  fLine_2_Dialing = TDialType::Tone;
}

// clang-format off
QUENBY_PROPERTY_META(TPropDialer, meta) {
  meta.Rows({
      // An empty number is a value: no number to dial (the panel's memory holds none).
      {.name = "Phone_Number", .editor = TBaseType::btModemPhone, .maxLength = 32,
       .emptyIsValue = true},
      {.name = "CallBack_Number", .editor = TBaseType::btModemPhone, .maxLength = 32,
       .emptyIsValue = true},
      {.name = "Transmission_Test_Time", .editor = TBaseType::btTime},
      {.name = "Rings_To_Answer", .minValue = 0, .maxValue = 15,
       .rangeMessage = "Rings to answer must be between %d and %d"},
      {.name = "Swinger_Shutdown", .minValue = 0, .maxValue = 255,
       .rangeMessage = "Swinger Shutdown must be between %d and %d"},
      {.name = "Addr_Transmission_Test_Frequency", .minValue = 0, .maxValue = 45,
       .rangeMessage = "Test Frequency must be between %d and %d"},
  });
}
// clang-format on

void TPropDialer::setCallBack_Enable(TNoYes value) {
  // The field is stored before the write is reported, so anything that reads it from there on
  // finds the new value. The row of the number follows last.
  fCallBack_Enable = value;
  AfterPropertyWrite(Relay::CallBack_Enable());
  EnableWhenYes(*this, Relay::CallBack_Number(), value);
}

TPropAccount::TPropAccount(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("Account_");
  fEvent_Format = TEventFormat::rfCID;
  // Four characters, as the Account_ID row demands.
  fAccount_ID = QStringLiteral("FFFF");
  // Both retry values start at the lowest number their rows take, 5 of 5 to 10.
  fRetry_Count = 5;
  fRetry_Time = 5;
  fSend_Restoral = TNoYes::Yes;
}

// clang-format off
QUENBY_PROPERTY_META(TPropAccount, meta) {
  // Equal minimum and maximum lengths make the account code exactly four characters: "012A" fits,
  // "12A" does not. The phone numbers may be empty.
  meta.Rows({
      {.name = "Account_ID", .caption = "Account ID", .editor = TBaseType::btHex, .minLength = 4,
       .maxLength = 4, .lengthMessage = "Account Code Length must be equal to 4"},
      {.name = "Primary_Phone", .caption = "Primary Phone", .editor = TBaseType::btModemPhone,
       .maxLength = 32, .emptyIsValue = true},
      {.name = "Secondary_Phone", .caption = "Secondary Phone",
       .editor = TBaseType::btModemPhone, .maxLength = 32, .emptyIsValue = true},
      {.name = "Retry_Count", .minValue = 5, .maxValue = 10,
       .rangeMessage = "Retry Count value must be between %d and %d"},
      {.name = "Retry_Time", .minValue = 5, .maxValue = 10,
       .rangeMessage = "Retry Time value must be between %d and %d"},
      {.name = "Send_Restoral", .caption = "Send Restoral"},
  });
}
// clang-format on

TPropKorrAccount::TPropKorrAccount(QObject* owner) : TPropAccount(owner) {
  // Runs after the TPropAccount constructor and replaces its folder; the prefix "Account_" stays.
  HelpFolder = QStringLiteral("Brell_PLUS\\");
}

QUENBY_PROPERTY_META(TPropKorrAccount, meta) {
  // Repeats the limit of 32 characters that TPropAccount sets, so a change there has to be made
  // here as well.
  meta.Rows(
      {{.name = "Primary_Phone", .maxLength = 32}, {.name = "Secondary_Phone", .maxLength = 32}});
}
