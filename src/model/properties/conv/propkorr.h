#pragma once

#include "model/properties/conv/propdialer.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propzones.h"

// The settings of a Korr panel: the Brell settings with an operating mode, a water-flow delay,
// remote relay modules and lock-outs, shown in an order of their own.
class TPropKorrPanel : public TPropPanel {
 public:
  explicit TPropKorrPanel(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropKorrPanel, TPropPanel,
      (int, AC_Fail_Delay),
      (TPanelOperatingMode, Panel_Operating_Mode, custom_set),
      (TNoYes, Enable_Passcode),
      (int, Auto_NAC_Silence),
      (TRRMCommonMode, RRM_Mode, custom_set),
      (TppWaterFlowDelay, WaterFlow_Delay),
      (TDisableLockOut, Disable_Lockout))
  // clang-format on
  QUENBY_DECLARES_META(TPropKorrPanel)
};

// One IDC zone of a Korr panel, relayed by ZoneNum.
class TPropKorrIDCZone : public TPropBase {
 public:
  explicit TPropKorrIDCZone(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropKorrIDCZone, TPropBase,
      QUENBY_CONV_IDC_ZONE_ROWS(TKorrZoneType),
      // The coder editor of the Coder1 row edits all four digits.
      (int, Coder1),
      (int, Coder2),
      (int, Coder3),
      (int, Coder4),
      (int, Matrix_RRM_Relay),
      (TNoYes, Service_Detector_Enable),
      (TNoYes, Non_Latching))
  // clang-format on
  QUENBY_DECLARES_META(TPropKorrIDCZone)
  QUENBY_CONV_IDC_ZONE_RELAY
};

// One NAC zone of a Korr panel, relayed by ZoneNum. A coder or city-tie output cannot be
// silenced: reading the output type sets Silenceable to No and makes it read-only.
class TPropKorrNACZone : public TPropBase {
 public:
  explicit TPropKorrNACZone(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropKorrNACZone, TPropBase,
                    QUENBY_CONV_NAC_ZONE_ROWS((TKorrOutputType, Output_Type, custom),
                                              (TKorrClassType, NAC_Class, custom_set)))
  QUENBY_DECLARES_META(TPropKorrNACZone)
  QUENBY_CONV_NAC_ZONE_RELAY
};

// The dialer of a Korr panel: restore flags, test message frequency and daylight-saving rules,
// relayed under upper-case names. Daylight_Saving_Time is a text kept in the object only; its
// row opens the dialog that edits the hidden DST properties.
class TPropKorrDialer : public TPropDialer {
 public:
  explicit TPropKorrDialer(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropKorrDialer, TPropDialer,
      (TNoYes, Account_1_Restore, plain, "ACCOUNT_1_RESTORE"),
      (TNoYes, Account_2_Restore, plain, "ACCOUNT_2_RESTORE"),
      (TNoYes, Ground_Fault, plain, "GROUND_FAULT"),
      (TNoYes, Blind_Call_Dial, plain, "BLIND_CALL_DIAL"),
      (int, Test_Message_Frequency, plain, "TEST_MESSAGE_FREQUENCY"),
      (int, DST_ADjustment, plain, "DST_ADJUSTMENT"),
      (TMonth, DST_Start_Month, plain, "DST_START_MONTH"),
      (TMonth, DST_End_Month, plain, "DST_END_MONTH"),
      (TDSTWeek, DST_Start_Week, plain, "DST_START_WEEK"),
      (TDSTWeek, DST_End_Week, plain, "DST_END_WEEK"),
      (TWeekDay, DST_Start_Weekday, plain, "DST_START_WEEKDAY"),
      (TWeekDay, DST_End_Weekday, plain, "DST_END_WEEKDAY"),
      (int, DST_Start_Hour, plain, "DST_START_HOUR"),
      (int, DST_End_Hour, plain, "DST_END_HOUR"),
      (QString, Daylight_Saving_Time, custom))
  // clang-format on
  QUENBY_DECLARES_META(TPropKorrDialer)
};

// The line timing of a Korr panel's dialer.
class TPropKorrDialerConfig : public TPropDialerConfig {
 public:
  explicit TPropKorrDialerConfig(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropKorrDialerConfig, TPropDialerConfig)
  QUENBY_DECLARES_META(TPropKorrDialerConfig)
};

// The reporting codes of one IDC event of a Korr panel (activation and restore), relayed by
// EventID.
class TPropKorrIDCEvent : public TPropBase {
 public:
  explicit TPropKorrIDCEvent(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropKorrIDCEvent, TPropBase,
      (QString, Event),
      (QString, CID),
      (QString, Act_42_Digit_1),
      (QString, Act_42_Digit_2),
      (QString, Res_42_Digit_1),
      (QString, Res_42_Digit_2))
  // clang-format on
  QUENBY_DECLARES_META(TPropKorrIDCEvent)
  QUENBY_CONV_IDC_EVENT_RELAY

  QString HelpFileName(const QString& propName) const override;
};

QUENBY_CONV_SYSTEM_EVENT_CLASS(TPropKorrSystemEvent, TPropKorrIDCEvent)
QUENBY_CONV_NAC_EVENT_CLASS(TPropKorrNACEvent, TPropKorrIDCEvent)

// The objects of a Korr-type dialer attached to a Brell panel.
class TPropConvKorrDialer : public TPropKorrDialer {
 public:
  explicit TPropConvKorrDialer(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropConvKorrDialer, TPropKorrDialer,
      (int, Conv_Korr_AC_Fail_Delay))
  // clang-format on
  QUENBY_DECLARES_META(TPropConvKorrDialer)
};

class TPropConvKorrDialerConfig : public TPropDialerConfig {
 public:
  explicit TPropConvKorrDialerConfig(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropConvKorrDialerConfig, TPropDialerConfig)
  QUENBY_DECLARES_META(TPropConvKorrDialerConfig)
};

class TPropConvKorrDialerAccount : public TPropAccount {
 public:
  explicit TPropConvKorrDialerAccount(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropConvKorrDialerAccount, TPropAccount)
  QUENBY_DECLARES_META(TPropConvKorrDialerAccount)
};
