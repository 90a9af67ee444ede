/*
 * Declares the value sets that enumeration properties choose from, one scoped type for each set,
 * through the QUENBY_ENUM macro. A property object keeps such a value in its field and exchanges
 * it with its owner by value name, so the spelling here, prefix included, is the text that is
 * relayed: a delay of six hours travels as "ac6_hours" or "fd6_hours" depending on the type. The
 * position in the list is a second, separate identity, counted from 0. Look-alike lists for
 * different equipment order their values differently, so a value passes from one type to another
 * by an explicit mapping and not by its ordinal or its text.
 */
#pragma once

// The enumerations of the property objects. Their value names are the texts stored in the
// project, panel and user documents, and their ordinals are what the binary panel records
// hold: neither names nor order may change. TNoYes, TLanguage, TChannel, TPanelType and
// TConnectionType come from the foundation.

#include "foundation/types.h"

// `None` is a value name of TAccountType and also a macro of the X11 headers. The stored text
// must stay "None", so the macro is suspended around the declarations; code that names
// TAccountType::None where that macro is visible suspends it the same way.
#pragma push_macro("None")
#undef None

// In this list and those below, the first name is the value a property field holds until a
// constructor or the owner assigns another, because fields are value-initialised: a TCountry
// property starts as US, and a TPrinterType one as ptSupervised, not ptNone, which has ordinal 2.
// A number inside a name is not its ordinal: in TVexoAutoSignalSilence si5 is 1 and si30 is 26, in
// TppWaterFlowDelay wd15 is 3, and in TVexoVoltage vo120 comes before vo110. Inserting a name
// anywhere but at the end shifts the ordinal of each name after it. Similar names may also sit
// apart: WaterFlow_No_Retard is 4 in TZoneType, while ppWaterFlow_No_Retard is 3 in TKorrZoneType.
QUENBY_ENUM(TCountry, US, Canada, International)

QUENBY_ENUM(TResetInhibit, ssOff, ss1Minute)

QUENBY_ENUM(TAutoSignalSilence, asOff, as20Minutes)

QUENBY_ENUM(TDialerModel, BrellDACT, KorrDACT)

QUENBY_ENUM(TComPort, COM1, COM2, COM3, COM4, COM5, COM6, COM7, COM8)

QUENBY_ENUM(TParity, prNone, prOdd, prEven)

QUENBY_ENUM(TAccountType, None, Account_1, Account_2, Both)

QUENBY_ENUM(TVexoAccountType, atNone, atAccount_1, atAccount_2, atAccount_1_2)

QUENBY_ENUM(TZoneType, Alarm_unverified, Alarm_verified, Monitor_nonLatching, Supervisory_Latching,
            WaterFlow_No_Retard, WaterFlow_Retard, WaterFlow_Retard_Supervisory,
            WaterFlow_Supervisory)

QUENBY_ENUM(TKorrZoneType, ppAlarm_unverified, ppAlarm_verified, ppWaterFlow_Retard,
            ppWaterFlow_No_Retard, ppWaterFlow_Retard_with_Supervisory,
            ppWaterFlow_with_Supervisory, ppSupervisory, ppMonitor, ppRemote_Silence_Drill,
            ppRemote_AC_Fail, ppCross_Zone_Alarm)

QUENBY_ENUM(TClassType, B, A)

QUENBY_ENUM(TKorrClassType, ppB, ppA, ppParallel)

QUENBY_ENUM(TEventFormat, rfCID, rf42)

QUENBY_ENUM(TOutputType, Continuous, Sorvane_with_Horn_Silence, Temporal)

QUENBY_ENUM(TKorrOutputType, ppContinuous, ppTemporal, ppSorvane, ppSorvane_AV_Silence, ppCoder,
            ppCity_Tie)

QUENBY_ENUM(TVexoNACType, ntContinuous_Non_Silenceable, ntContinuous_Silenceable,
            ntSorvane_Non_Silenceable, ntSorvane_Audible_Visible_Silence, ntSorvane_Audible_Silence,
            ntTemporal_Non_Silenceable, ntTemporal_Silenceable, ntCoder_Basic, ntCoder_Continuous,
            ntCoder_120_SPM, ntCoder_Temporal, ntCity_Tie, ntContinuous_Non_Silenceable_Latched)

QUENBY_ENUM(TDialerMode, Single_Line_Dialer, Dual_Line_Dialer, Modem_Only, LCD_Only)

QUENBY_ENUM(TVexoDialerMode, sdSingle_Line, sdDual_Line, sdModem, sdNone)

QUENBY_ENUM(TACFailDelay, ac6_hours, ac15_hours)

QUENBY_ENUM(TAddrACFailDelay, fdOff, fd1_hour, fd2_hours, fd3_hours, fd4_hours, fd5_hours,
            fd6_hours, fd7_hours, fd8_hours, fd9_hours, fd10_hours, fd11_hours, fd12_hours,
            fd13_hours, fd14_hours, fd15_hours)

QUENBY_ENUM(TDialType, Pulse, Tone)

QUENBY_ENUM(TRingType, Any, Normal)

QUENBY_ENUM(TTransmissionTestFrequency, tfNone, tfDaily, tfMonthly)

QUENBY_ENUM(TDTMLLevel, ml0, ml1, ml2, ml3, ml4, ml5, ml6, ml7, ml8, ml9, ml10)

QUENBY_ENUM(TDTMTLevel, mt0, mt1, mt2, mt3, mt4, mt5, mt6, mt7, mt8, mt9, mt10)

QUENBY_ENUM(TAuthority, Administrator, Owner, Editor, auOperator, Visitor)

QUENBY_ENUM(TRemoteModule, Unknown, Not_Present, Present)

QUENBY_ENUM(TPrinterType, ptSupervised, ptUnsupervised, ptNone)

QUENBY_ENUM(TLCRAType, Off, LCD_C, LCD, LED, Graphic_Driver)

QUENBY_ENUM(TNumExpanders, ne0, ne1, ne2)

QUENBY_ENUM(TPanelOperatingMode, FACP, FACom, Sprinkler_Supervisory)

QUENBY_ENUM(TRRMCommonMode, Common_Alarm, Matrix)

QUENBY_ENUM(TDisableLockOut, loNone, loIDC_NAC, loRemote_Disconnect, loAll)

QUENBY_ENUM(TppWaterFlowDelay, wd0, wd5, wd10, wd15, wd20, wd25, wd30, wd35, wd40, wd45, wd50, wd55,
            wd60, wd65, wd70, wd75, wd80, wd85, wd90, wd95, wd100, wd105, wd110, wd115, wd120,
            wd125, wd130, wd135, wd140, wd145, wd150)

QUENBY_ENUM(TMonth, January, February, March, April, May, June, July, August, September, October,
            November, December)

QUENBY_ENUM(TWeekDay, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

QUENBY_ENUM(TDSTWeek, First, Second, Third, Fourth, Last)

QUENBY_ENUM(TVexoACFailDelay, saOff, sa1_hour, sa2_hours, sa3_hours, sa4_hours, sa5_hours,
            sa6_hours, sa7_hours, sa8_hours, sa9_hours, sa10_hours, sa11_hours, sa12_hours,
            sa13_hours, sa14_hours, sa15_hours)

QUENBY_ENUM(TVexoAutoSignalSilence, siOff, si5, si6, si7, si8, si9, si10, si11, si12, si13, si14,
            si15, si16, si17, si18, si19, si20, si21, si22, si23, si24, si25, si26, si27, si28,
            si29, si30)

QUENBY_ENUM(TVexoInSuiteAutoSignalSilenceTimer, isssOff, isss1, isss2, isss3, isss4, isss5, isss6,
            isss7, isss8, isss9, isss10)

QUENBY_ENUM(TVexoVoltage, vo120, vo110, vo115, vo220, vo230, vo240)

QUENBY_ENUM(TVexoResetInhibit, riOff, ri1_Minute)

QUENBY_ENUM(TEventNotification, enZone, enZoneDevice, enDevice)

QUENBY_ENUM(TAccountNotification, Device, Zone, Event)

QUENBY_ENUM(TDroskSensitivity, sgMost, sgMore, sgNormal, sgLess, sgLeast)

QUENBY_ENUM(TDroskBaseType, Standard, Relay, Isolator, Sounder)

QUENBY_ENUM(TDroskBaseFollowOption, foFollow_Head, foFollow_Alarm, foFollow_Alarm_Verify,
            foFollow_Alarm_PreAlarm, foFollow_Riser, foFollow_None)

QUENBY_ENUM(TDroskPreAlarm, paNone, pa50, pa55, pa60, pa65, pa70, pa75, pa80, pa85, pa90)

QUENBY_ENUM(TNumLoop, nl1, nl2, nl3, nl4)

QUENBY_ENUM(TLoopFastGroupRange, grNone, gr1To25, gr101To125, gr126To150, gr151To175)

QUENBY_ENUM(TReceiverType, Active, Inactive)

QUENBY_ENUM(TUserKeyType, NACs, Devices, Zones)

QUENBY_ENUM(TUserKeyFunction, ufNone, ufActivate, ufDisable, ufUnlatch, ufRestore, ufAlarmOn)

QUENBY_ENUM(TVexoZoneType, szAlarm, szMonitor, szSupervisory, szWaterFlow)

QUENBY_ENUM(TNotificationProp, noEventType, noPrinter, noTelcoAccount, noIPAccount, noCID)

#pragma pop_macro("None")
