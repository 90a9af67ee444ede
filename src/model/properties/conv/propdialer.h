#pragma once

#include "model/properties/vexo/numberedrelay.h"

// Makes the row `propName` editable when `value` is Yes and read-only otherwise (a number that
// only counts while its switch is on).
void EnableWhenYes(TPropBase& object, const QString& propName, TNoYes value);

// The line timing of a conventional panel's dialer (its advanced configuration).
class TPropDialerConfig : public TPropBase {
 public:
  explicit TPropDialerConfig(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropDialerConfig, TPropBase,
      (int, Line_1_Cut_Duration),
      (int, Line_2_Cut_Duration),
      (int, Calling_Party_Disconnect),
      (int, Dial_Tone_TimeOut))
  // clang-format on
  QUENBY_DECLARES_META(TPropDialerConfig)
};

// The dialing mode, numbers, test transmission, ringing and AC-failure reporting of a
// conventional panel's dialer. The call-back number is editable only while call-back is on.
class TPropDialer : public TPropBase {
 public:
  explicit TPropDialer(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropDialer, TPropBase,
      (TDialerMode, Dialer_Mode),
      (QString, Phone_Number),
      (TNoYes, CallBack_Enable, custom_set),
      (QString, CallBack_Number),
      (TTransmissionTestFrequency, Transmission_Test_Frequency),
      (QString, Transmission_Test_Time),
      (TRingType, Ring_Type),
      (int, Rings_To_Answer),
      (TACFailDelay, AC_Fail_Delay),
      (TAddrACFailDelay, Addr_AC_Fail_Delay),
      (TDialType, Line_1_Dialing),
      (TDialType, Line_2_Dialing),
      (int, Swinger_Shutdown),
      (int, Addr_Transmission_Test_Frequency))
  // clang-format on
  QUENBY_DECLARES_META(TPropDialer)
};

// One reporting account of a conventional panel (numbered 1 and 2), relayed by AccountNum.
// The addressable panel's telephone account builds on it.
class TPropAccount : public TPropBase {
 public:
  explicit TPropAccount(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropAccount, TPropBase,
      (TEventFormat, Event_Format),
      (QString, Account_ID),
      (QString, Primary_Phone),
      (QString, Secondary_Phone),
      (int, Retry_Count),
      (int, Retry_Time),
      (TNoYes, Send_Restoral))
  // clang-format on
  QUENBY_DECLARES_META(TPropAccount)
  QUENBY_NUMBERED_RELAY(AccountNum, OnGetAccount, TGetAccountProperty, OnSetAccount,
                        TSetAccountProperty)
};

// The account of a Korr panel: only its help topics differ.
class TPropKorrAccount : public TPropAccount {
 public:
  explicit TPropKorrAccount(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropKorrAccount, TPropAccount)
  QUENBY_DECLARES_META(TPropKorrAccount)
};
