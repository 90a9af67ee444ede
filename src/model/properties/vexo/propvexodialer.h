#pragma once

#include "model/properties/conv/propdialer.h"

// The telephone dialer of an addressable panel (component name "TELCO_DIALER"). The two DTMF
// rows show only while Advance_Configuration is Yes. Addr_AC_Fail_Delay is the dialer's own
// AC-fail delay as the panel file keeps it, apart from the panel's AC_Fail_Delay; it is no row
// of the inspector and no part of the dialer record.
class TPropVexoDialer : public TPropBase {
 public:
  explicit TPropVexoDialer(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoDialer, TPropBase,
      (TVexoDialerMode, Dialer_Mode),
      (QString, Transmission_Test_Time),
      (int, Transmission_Test_Frequency),
      (TRingType, Ring_Type),
      (int, Rings_To_Answer),
      (TDialType, Line_1_Dialing),
      (TDialType, Line_2_Dialing),
      (TAddrACFailDelay, Addr_AC_Fail_Delay),
      (TNoYes, Ground_Fault, plain, "GROUND_FAULT"),
      (TNoYes, Blind_Call_Dial, plain, "BLIND_CALL_DIAL"),
      (int, Line_1_Cut_Duration),
      (int, Line_2_Cut_Duration),
      (int, Calling_Party_Disconnect),
      (int, Dial_Tone_TimeOut),
      (TNoYes, Advance_Configuration, custom_set),
      (TDTMLLevel, DTML_Level),
      (TDTMTLevel, DTMT_Level),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoDialer)
};

// One of the two telephone reporting accounts of an addressable panel.
class TPropVexoAccount : public TPropAccount {
 public:
  explicit TPropVexoAccount(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoAccount, TPropAccount,
      (TAccountNotification, Account_Reporting))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoAccount)
};

// One of the eight IP receivers, relayed with its IPDialerIndex and the object.
class TPropVexoIPDialer : public TPropBase {
 public:
  explicit TPropVexoIPDialer(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoIPDialer, TPropBase,
      (TReceiverType, Receiver_Type),
      (int, Receiver_Number),
      (int, Line_Number),
      (int, Hello_Time),
      (int, Time_Out),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoIPDialer)

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  int IPDialerIndex = 0;
  TGetIPDialerProperty OnGetIPDialer;
  TSetIPDialerProperty OnSetIPDialer;
};

// One of the eight IP reporting accounts, relayed with its IPAccountIndex and the object.
class TPropVexoIPAccount : public TPropBase {
 public:
  explicit TPropVexoIPAccount(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoIPAccount, TPropBase,
      (int, Account_Index),
      (QString, Account_ID),
      (int, IP1),
      (int, IP2),
      (int, IP3),
      (int, IP4),
      (int, TCP_IP_Port),
      (TNoYes, Account_Restoration),
      (TAccountNotification, Account_Reporting))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoIPAccount)

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  int IPAccountIndex = 0;
  TGetIPAccountProperty OnGetIPAccount;
  TSetIPAccountProperty OnSetIPAccount;
};

// How the program reaches an addressable panel over a modem (component name "Modem"). The
// call-back number is editable only while call-back is on.
class TPropVexoCUDialer : public TPropBase {
 public:
  explicit TPropVexoCUDialer(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoCUDialer, TPropBase,
      (QString, Phone_Number),
      (TNoYes, CallBack_Enable, custom_set),
      (QString, CallBack_Number),
      (int, Refresh_Rate))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoCUDialer)
};
