#pragma once

// The panel-wide settings of an addressable panel: model, names, versions, timers,
// daylight-saving rules, network address, language, passwords and user keys.

#include "model/properties/propbase.h"

class TPropVexoPanel : public TPropBase {
 public:
  // Whether the 3- and 4-loop choices of Number_of_Loops are offered is decided here, once,
  // from the process-wide four-loop flag of the selected panel model.
  explicit TPropVexoPanel(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoPanel, TPropBase,
      (TPanelType, Model),
      (QString, Panel_Name),
      (QString, Firmware_Version),
      (QString, Database_Version),
      (QString, Version),
      (QString, CUDBVersion),
      (QString, Start_Date),
      (QString, Last_Modified),
      (TVexoACFailDelay, AC_Fail_Delay),
      (TClassType, Annunciator_Class),
      (TVexoAutoSignalSilence, Auto_Signal_Silence),
      (TVexoInSuiteAutoSignalSilenceTimer, In_Suite_Auto_Signal_Silence_Timer, custom),
      (TNoYes, Aux_Reset),
      (TNoYes, Daylight_Saving_Time, custom),
      (TNoYes, DST, readonly),
      (int, DST_ADjustment),
      (TMonth, DST_Start_Month),
      (TMonth, DST_End_Month),
      (TDSTWeek, DST_Start_Week),
      (TDSTWeek, DST_End_Week),
      (TWeekDay, DST_Start_Weekday),
      (TWeekDay, DST_End_Weekday),
      (int, DST_Start_Hour),
      (int, DST_End_Hour),
      (QString, Day_Start),
      (QString, Night_Start),
      (TEventNotification, Event_Notification),
      (int, Gateway1),
      (int, Gateway2),
      (int, Gateway3),
      (int, Gateway4),
      (int, IP1),
      (int, IP2),
      (int, IP3),
      (int, IP4),
      (int, SubNetMask1),
      (int, SubNetMask2),
      (int, SubNetMask3),
      (int, SubNetMask4),
      (TLanguage, Language),
      (TCountry, Marketplace, plain, "MarketPlace"),
      (TNumLoop, Number_of_Loops),
      (TNoYes, Positive_Alarm),
      (QString, Password),
      (QString, Old_Password),
      (QString, Level_1_Password),
      (QString, Level_2_Password),
      (QString, Annunciator_Password),
      (TVexoResetInhibit, Reset_Inhibit, plain, "Reset_inhibit"),
      (TConnectionType, Connection_Type),
      (TNoYes, Zone_Resound),
      (TUserKeyType, User_Key_1_Type),
      (TUserKeyType, User_Key_2_Type),
      (TNoYes, User_Key_1_Enabled),
      (TNoYes, User_Key_2_Enabled),
      (QString, Byte_Pool),
      (TNoYes, Panel_Lock_Remote_Read, plain, "PANEL_LOCK_REMOTE_READ"),
      (TVexoVoltage, Voltage),
      (TNoYes, StandAlone))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoPanel)

 private:
  void ShowDaylightSavingRow();

  // Set while a read stores the owner's answer through the setter of the in-suite timer.
  bool fReadingInSuiteTimer = false;
};
