#pragma once

// The layouts of the fixed records an addressable panel exchanges besides its device records:
// the panel record, the telephone dialer record with its two reporting accounts, the
// off-premises defaults record, the IP reporting record of one IP account and the user-key
// record. Numbers are most significant byte first; the BCD times and passwords are kept as
// the conversion routines give them (already in record order). Every byte a table names
// "Reserved" is zero as written and ignored as read.

#include "model/panels/records/recordlayout.h"

namespace vexorecord {

using byteorder::Order;

// ---- Panel record (destination 0) ----
enum class PanelField {
  Banner, BannerEnd, Options, Edition, ACFailDelay, AutoSignalSilence, DayStart, NightStart,
  USMarket, EventNotification, ClassBits, Loop1, Loop2, Level1Password, Level2Password,
  AnnunciatorPassword, Reserved, IPAddress, SubnetMask, Gateway, RemoteReadLock, DSTAdjustment,
  DSTMonths, DSTWeeks, DSTWeekdays, DSTStartHour, DSTEndHour, KeyBits, Voltage, LanguageCode,
  MarketCode, Sefti, InSuiteTimer, TCPIPPort, Loop3, Loop4, BytePool
};
inline constexpr int kPanelRecordSize = 120;
// clang-format off
inline constexpr byteorder::RecordField<PanelField> kPanelRows[] = {
    {PanelField::Banner, 0, 40},
    {PanelField::BannerEnd, 40, 1},
    {PanelField::Options, 41, 1},
    {PanelField::Edition, 42, 4},
    {PanelField::ACFailDelay, 46, 1},
    {PanelField::AutoSignalSilence, 47, 1, 14},
    {PanelField::DayStart, 48, 2, 0, Order::AsStored},
    {PanelField::NightStart, 50, 2, 0, Order::AsStored},
    {PanelField::USMarket, 52, 4},
    {PanelField::EventNotification, 56, 4},
    {PanelField::ClassBits, 60, 1},
    {PanelField::Loop1, 61, 1},
    {PanelField::Loop2, 62, 1},
    {PanelField::Level1Password, 63, 2, 0, Order::AsStored},
    {PanelField::Level2Password, 65, 2, 0, Order::AsStored},
    {PanelField::AnnunciatorPassword, 67, 2, 0, Order::AsStored},
    {PanelField::Reserved, 69, 7},
    // One octet per byte, the first octet first, as the packed address holds them.
    {PanelField::IPAddress, 76, 4, 0, Order::AsStored},
    {PanelField::SubnetMask, 80, 4, 0, Order::AsStored},
    {PanelField::Gateway, 84, 4, 0, Order::AsStored},
    {PanelField::RemoteReadLock, 88, 1},
    {PanelField::DSTAdjustment, 89, 1},
    {PanelField::DSTMonths, 90, 1},
    {PanelField::DSTWeeks, 91, 1},
    {PanelField::DSTWeekdays, 92, 1},
    {PanelField::DSTStartHour, 93, 1},
    {PanelField::DSTEndHour, 94, 1},
    {PanelField::KeyBits, 95, 1},
    {PanelField::Voltage, 96, 1},
    {PanelField::LanguageCode, 97, 1},
    {PanelField::MarketCode, 98, 1},
    {PanelField::Sefti, 99, 1},
    {PanelField::InSuiteTimer, 100, 1, 14},
    {PanelField::TCPIPPort, 101, 2},
    {PanelField::Loop3, 103, 1},
    {PanelField::Loop4, 104, 1},
    {PanelField::BytePool, 105, 15},
};
// clang-format on
static_assert(tilesRecord(kPanelRows, kPanelRecordSize));
inline constexpr RecordLayout<PanelField> kPanelRecord{kPanelRows, kPanelRecordSize};

// ---- Reporting account, inside the dialer record ----
enum class AccountField {
  AccountID, PrimaryPhone, SecondaryPhone, EventFormat, SendRestoral, RetryTime, RetryCount,
  AccountReporting
};
inline constexpr int kAccountSize = 36;
// clang-format off
inline constexpr byteorder::RecordField<AccountField> kAccountRows[] = {
    {AccountField::AccountID, 0, 2},
    {AccountField::PrimaryPhone, 2, 10},
    {AccountField::SecondaryPhone, 12, 10},
    {AccountField::EventFormat, 22, 4},
    {AccountField::SendRestoral, 26, 4},
    {AccountField::RetryTime, 30, 1},
    {AccountField::RetryCount, 31, 1},
    {AccountField::AccountReporting, 32, 4},
};
// clang-format on
static_assert(tilesRecord(kAccountRows, kAccountSize));
inline constexpr RecordLayout<AccountField> kAccount{kAccountRows, kAccountSize};

// ---- Dialer record (destination 1) ----
enum class DialerField {
  DialerMode, Account1, Account2, Line1Dialing, Line1CutDuration, Line2Dialing,
  Line2CutDuration, DialToneTimeOut, CallingPartyDisconnect, TestTime, TestFrequency,
  RingsToAnswer, RingType, CallBackEnabled, CallBackNumber, DTMLLevel, DTMTLevel, Reserved
};
inline constexpr int kDialerRecordSize = 135;
// clang-format off
inline constexpr byteorder::RecordField<DialerField> kDialerRows[] = {
    {DialerField::DialerMode, 0, 4},
    {DialerField::Account1, 4, kAccountSize},
    {DialerField::Account2, 40, kAccountSize},
    {DialerField::Line1Dialing, 76, 4},
    {DialerField::Line1CutDuration, 80, 1},
    {DialerField::Line2Dialing, 81, 4},
    {DialerField::Line2CutDuration, 85, 1},
    {DialerField::DialToneTimeOut, 86, 1},
    {DialerField::CallingPartyDisconnect, 87, 1},
    {DialerField::TestTime, 88, 2, 0, Order::AsStored},
    {DialerField::TestFrequency, 90, 1},
    {DialerField::RingsToAnswer, 91, 1},
    {DialerField::RingType, 92, 4},
    {DialerField::CallBackEnabled, 96, 1},
    {DialerField::CallBackNumber, 97, 10},
    {DialerField::DTMLLevel, 107, 2},
    {DialerField::DTMTLevel, 109, 2},
    {DialerField::Reserved, 111, 24},
};
// clang-format on
static_assert(tilesRecord(kDialerRows, kDialerRecordSize));
inline constexpr RecordLayout<DialerField> kDialerRecord{kDialerRows, kDialerRecordSize};

// ---- Off-premises defaults record (destination 3) ----
enum class OffPremisesField { SwingerShutDown, Reserved, BytePool };
inline constexpr int kOffPremisesRecordSize = 108;
// clang-format off
inline constexpr byteorder::RecordField<OffPremisesField> kOffPremisesRows[] = {
    {OffPremisesField::SwingerShutDown, 0, 1},
    {OffPremisesField::Reserved, 1, 91},
    {OffPremisesField::BytePool, 92, 16},
};
// clang-format on
static_assert(tilesRecord(kOffPremisesRows, kOffPremisesRecordSize));
inline constexpr RecordLayout<OffPremisesField> kOffPremisesRecord{kOffPremisesRows,
                                                                   kOffPremisesRecordSize};

// ---- IP reporting record of one IP account (destination 4) ----
enum class IPReportingField {
  ReceiverType, HelloTime, TimeOut, ReceiverNumber, LineNumber, AccountID, ReceiverAddress,
  TCPIPPort, AccountRestoration, AccountReporting, BytePool
};
inline constexpr int kIPReportingRecordSize = 92;
// clang-format off
inline constexpr byteorder::RecordField<IPReportingField> kIPReportingRows[] = {
    {IPReportingField::ReceiverType, 0, 4},
    {IPReportingField::HelloTime, 4, 4},
    {IPReportingField::TimeOut, 8, 4},
    {IPReportingField::ReceiverNumber, 12, 4},
    {IPReportingField::LineNumber, 16, 4},
    {IPReportingField::AccountID, 20, 4},
    {IPReportingField::ReceiverAddress, 24, 40},
    {IPReportingField::TCPIPPort, 64, 4},
    {IPReportingField::AccountRestoration, 68, 4},
    {IPReportingField::AccountReporting, 72, 4},
    {IPReportingField::BytePool, 76, 16},
};
// clang-format on
static_assert(tilesRecord(kIPReportingRows, kIPReportingRecordSize));
inline constexpr RecordLayout<IPReportingField> kIPReportingRecord{kIPReportingRows,
                                                                   kIPReportingRecordSize};

// ---- User-key record (destination 5) ----
enum class UserKeyField { KeyNumber, KeyFunction, CorrelationGroups, CorrelationDevices, Reserved };
inline constexpr int kUserKeyRecordSize = 92;
// clang-format off
inline constexpr byteorder::RecordField<UserKeyField> kUserKeyRows[] = {
    {UserKeyField::KeyNumber, 0, 1},
    {UserKeyField::KeyFunction, 1, 1},
    {UserKeyField::CorrelationGroups, 2, 25},
    {UserKeyField::CorrelationDevices, 27, 25},
    {UserKeyField::Reserved, 52, 40},
};
// clang-format on
static_assert(tilesRecord(kUserKeyRows, kUserKeyRecordSize));
inline constexpr RecordLayout<UserKeyField> kUserKeyRecord{kUserKeyRows, kUserKeyRecordSize};

}  // namespace vexorecord
