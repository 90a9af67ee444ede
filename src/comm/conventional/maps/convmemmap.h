#pragma once

// The memory of a conventional panel and of its dialer, as bytes: the write and read memory
// requests, the address map of both dialer layouts, the packing rules the blocks share, and
// the panel, account, settings and event blocks as plain values. Nothing here touches a panel
// document: the values come from and go to the property objects elsewhere.
//
// Decoders change only what a block really carries: a value outside its enumeration, or a
// code the panel never writes, leaves the value as it was.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "model/properties/propenums.h"

namespace ConvMap {

inline constexpr quint8 kPanelMemory = 0;
inline constexpr quint8 kDialerMemory = 1;

// What follows the command byte of a Write Memory request: destination, start address (low
// byte first) and the data.
QByteArray WritePayload(quint8 destination, quint16 address, const QByteArray& data);
// What follows the command byte of a Read Memory request: destination, byte count, address.
QByteArray ReadPayload(quint8 destination, quint16 address, quint8 count);

// Reads bytes in order; past the end every byte reads as 0.
class ByteReader {
 public:
  explicit ByteReader(const QByteArray& bytes, qsizetype start = 0) : bytes_(bytes), pos_(start) {}
  quint8 next();
  QByteArray take(int count);
  qsizetype position() const { return pos_; }

 private:
  const QByteArray& bytes_;
  qsizetype pos_;
};

// ---- Packing rules ----

// Hexadecimal text in pairs from the left, the first character of a pair in the low nibble;
// a character that is no hexadecimal digit counts 0, a last unpaired character is dropped.
QByteArray PackHexPairs(const QString& text);
// Two upper-case hexadecimal characters a byte, low nibble first.
QString UnpackHexPairs(const QByteArray& bytes);

inline constexpr int kDialBytes = 10;
// The dial characters of a number (digits, '*', '#', ','), filled with 0xF to 20 digits and
// cut there, two a byte with the first digit in the low nibble.
QByteArray PackDialDigits(const QString& number);
// The number of the first ten bytes (a 0xF digit ends it).
QString UnpackDialDigits(const QByteArray& bytes);

// A time of day written "H:MM" or "HH:MM" (the same in every locale); nothing when the text
// is no such time.
std::optional<std::pair<int, int>> ParseTestTime(const QString& text);
// The hour and minute bytes of a test time; a text that is no time is written as 02:17.
QByteArray PackTestTime(const QString& text);
// The stored form "HH:MM" of an hour and minute; nothing when they are no time of day.
std::optional<QString> UnpackTestTime(quint8 hour, quint8 minute);

inline constexpr int kDisplayBytes = 17;
// A display text: 16 character codes (filled with spaces, cut at 16) and a 0 byte. A
// character with no 8-bit code is written as '?'.
QByteArray PackDisplayText(const QString& text);
// Every non-zero byte as its character, without the blanks that fill the text up.
QString UnpackDisplayText(const QByteArray& bytes);

// ---- Panel blocks ----

inline constexpr int kBrellPanelBlockLength = 35;
inline constexpr int kKorrPanelBlockLength = 47;
inline constexpr int kBrellZoneSlots = 15;
inline constexpr int kKorrZoneSlots = 10;
inline constexpr int kNACSlots = 4;

struct BrellZone {
  TZoneType type = TZoneType::Alarm_unverified;
  std::array<bool, 4> nac{};  // NAC_Zone_1 .. NAC_Zone_4
  TClassType idcClass = TClassType::B;
};

struct BrellNAC {
  TOutputType output = TOutputType::Continuous;
  TClassType nacClass = TClassType::B;
  bool silenceable = false;
};

struct BrellPanelValues {
  int idcZones = 0;  // the model's counts: slots above them carry no data
  int nacZones = 0;
  TAutoSignalSilence autoSignalSilence = TAutoSignalSilence::asOff;
  bool auxPowerReset = false;
  TResetInhibit resetInhibit = TResetInhibit::ssOff;
  std::array<BrellZone, kBrellZoneSlots> zones{};
  std::array<BrellNAC, kNACSlots> nacs{};
};

// The one-bit code of a zone type (0 for an ordinal that has none).
quint8 BrellZoneTypeCode(int ordinal);
QByteArray EncodeBrellPanelBlock(const BrellPanelValues& v);
// Reads 35 bytes (a short block reads as zeros) into the zones up to the counts.
void DecodeBrellPanelBlock(const QByteArray& block, BrellPanelValues& v);
// The NAC byte alone (offsets 31-34 of the block).
quint8 EncodeBrellNAC(const BrellNAC& nac);
void DecodeBrellNAC(quint8 byte, BrellNAC& nac);

struct KorrZone {
  TKorrZoneType type = TKorrZoneType::ppAlarm_unverified;
  int matrixRelay = 0;
  std::array<bool, 4> nac{};
  TClassType idcClass = TClassType::B;
  bool nonLatching = false;
  bool serviceDetector = false;
  std::array<int, 4> coders{};
};

struct KorrNAC {
  TKorrOutputType output = TKorrOutputType::ppContinuous;
  TKorrClassType nacClass = TKorrClassType::ppB;
  bool silenceable = false;
};

struct KorrPanelValues {
  int idcZones = 0;
  int nacZones = 0;
  int acFailDelay = 0;
  TPanelOperatingMode operatingMode = TPanelOperatingMode::FACP;
  bool enablePasscode = false;
  int autoNACSilence = 0;
  TResetInhibit resetInhibit = TResetInhibit::ssOff;
  TRRMCommonMode rrmMode = TRRMCommonMode::Matrix;
  TppWaterFlowDelay waterFlowDelay = TppWaterFlowDelay::wd0;
  TDisableLockOut lockout = TDisableLockOut::loNone;
  std::array<KorrZone, kKorrZoneSlots> zones{};
  std::array<KorrNAC, kNACSlots> nacs{};
};

QByteArray EncodeKorrPanelBlock(const KorrPanelValues& v);
void DecodeKorrPanelBlock(const QByteArray& block, KorrPanelValues& v);
quint8 EncodeKorrNAC(const KorrNAC& nac);
void DecodeKorrNAC(quint8 byte, KorrNAC& nac);
// Byte 2 of the Korr block: lockout code in bits 5-7, water-flow delay in bits 0-4.
quint8 EncodeKorrLockoutByte(TDisableLockOut lockout, TppWaterFlowDelay delay);

// The remote modules the two bytes after a panel block report: the property name of
// `Remote_Module` and Present or Not_Present. The Brell panel reports no RRM3.
std::vector<std::pair<const char*, TRemoteModule>> DecodeModuleBytes(quint8 first, quint8 second,
                                                                     bool korr);

// ---- Dialer address map ----

enum class Layout { BrellDACT, KorrDACT };

enum class DialerBlock {
  AccessCode,
  Account,       // n = account 1, 2
  Settings,
  SystemWrite1,
  SystemWrite2,
  SystemRead1,
  SystemRead2,
  SystemRead3,
  IDCEvents,     // n = zone
  NACEvents,     // n = NAC zone
  RestoreCodes,
  DisplayLine,   // n = line 1, 2
  IDCText,       // n = zone
};

struct BlockPlace {
  quint16 address = 0;
  int writeLength = 0;  // 0: never written
  int readLength = 0;   // 0: never read
};

// Where block `n` lies in a layout; nothing when the layout has no such block. The second
// system write of the Korr layout is 44 bytes from a Korr panel and 40 from a Brell panel
// (which leaves the last slot as the dialer holds it).
std::optional<BlockPlace> DialerBlockPlace(Layout layout, DialerBlock block, int n = 1,
                                           bool korrPanel = false);

// ---- Dialer blocks ----

inline constexpr int kAccountBlockLength = 24;

struct AccountValues {
  QString accountID;
  QString primaryPhone;
  QString secondaryPhone;
  int retryCount = 5;
  TEventFormat eventFormat = TEventFormat::rfCID;
};

// The passcode filled with '0' to 8 characters as hexadecimal pairs.
QByteArray EncodeAccessCode(const QString& passcode);
QByteArray EncodeAccount(const AccountValues& v);
void DecodeAccount(const QByteArray& block, AccountValues& v);

struct BrellDACTSettings {
  std::array<int, 2> retryTime{5, 5};
  int ringsToAnswer = 0;
  TRingType ringType = TRingType::Any;
  int callingPartyDisconnect = 0;
  TDialType line1Dialing = TDialType::Pulse;
  TDialType line2Dialing = TDialType::Pulse;
  bool callBackEnable = false;
  TTransmissionTestFrequency testFrequency = TTransmissionTestFrequency::tfNone;
  QString testTime;
  TDialerMode dialerMode = TDialerMode::Single_Line_Dialer;
  std::array<bool, 2> sendRestoral{};
  TACFailDelay acFailDelay = TACFailDelay::ac6_hours;
  QString callBackNumber;
  bool daylightSaving = false;
  TCountry marketplace = TCountry::US;
  int swingerShutdown = 0;
};

inline constexpr int kBrellSettingsLength = 20;
inline constexpr int kKorrSettingsLength = 30;

QByteArray EncodeBrellDACTSettings(const BrellDACTSettings& v);
// False when the stored test time is no time of day (the time is then left as it was).
bool DecodeBrellDACTSettings(const QByteArray& block, BrellDACTSettings& v);

struct KorrDACTSettings {
  std::array<int, 2> retryTime{5, 5};
  int ringsToAnswer = 0;
  TRingType ringType = TRingType::Any;
  int callingPartyDisconnect = 0;
  int line1CutDuration = 0;
  int line2CutDuration = 0;
  int dialToneTimeOut = 0;
  TDialType line1Dialing = TDialType::Pulse;
  TDialType line2Dialing = TDialType::Pulse;
  bool callBackEnable = false;
  bool account1Restore = false;
  bool account2Restore = false;
  bool groundFault = false;
  bool blindCallDial = false;
  QString testTime;
  int testMessageFrequency = 0;
  TDialerMode dialerMode = TDialerMode::Single_Line_Dialer;
  int acFailDelay = 0;  // 0-15
  QString callBackNumber;
  bool daylightSaving = false;  // written, never read back
  TCountry marketplace = TCountry::US;
  int swingerShutdown = 0;
  int dstAdjustment = 0;
  TMonth dstStartMonth = TMonth::March;
  TMonth dstEndMonth = TMonth::November;
  TDSTWeek dstStartWeek = TDSTWeek::Second;
  TDSTWeek dstEndWeek = TDSTWeek::First;
  TWeekDay dstStartWeekday = TWeekDay::Sunday;
  TWeekDay dstEndWeekday = TWeekDay::Sunday;
  int dstStartHour = 2;
  int dstEndHour = 2;
};

QByteArray EncodeKorrDACTSettings(const KorrDACTSettings& v);
bool DecodeKorrDACTSettings(const QByteArray& block, KorrDACTSettings& v);

// ---- Event entries ----

// The codes of one event as its property object holds them.
struct EventCodes {
  QString cid;
  QString digit1;  // _42_Event_Digit_1 / Act_42_Digit_1
  QString digit2;  // _42_Event_Digit_2 / Act_42_Digit_2
  QString resDigit1;  // Res_42_Digit_1 (four-byte entries)
  QString resDigit2;  // Res_42_Digit_2
};

// The value of a one-character code: its hexadecimal value, 0 for anything else.
int HexDigitValue(const QString& text, int index = 0);
// A second 4/2 digit 'Z' stands for the zone of the table (one hexadecimal digit); system
// entries have no zone (zone 0).
int ZoneDigitValue(const QString& digit, int zone);

// A three-byte entry (BrellDACT): CID digit 1 and account, CID 3 and 2, 4/2 digits 2 and 1.
QByteArray PackEventEntry3(const EventCodes& e, TAccountType account, int zone);
// A four-byte entry (KorrDACT): as above, then the restore digits 2 and 1.
QByteArray PackEventEntry4(const EventCodes& e, TAccountType account, int zone);

// One entry as read: the nibbles it carries.
struct EventEntry {
  std::array<int, 3> cid{};
  int account = 0;
  int act1 = 0, act2 = 0;  // low and high nibble of byte 2
  int res1 = 0, res2 = 0;  // low and high nibble of byte 3 (four-byte entries)
};
EventEntry ReadEventEntry(ByteReader& in, bool fourBytes);
// A nibble as one upper-case hexadecimal character.
QString HexChar(int nibble);

// Brell list indices of the BrellDACT system table, in memory order (21 entries).
extern const std::array<int, 21> kBrellSystemOrder;
// Korr list indices of the KorrDACT system table slots (22), and the Brell list index a
// Brell panel writes into slots 1-21 with whether the slot carries the restore digit.
extern const std::array<int, 22> kKorrSystemOrder;
struct BrellInKorrSlot {
  int brellIndex;
  bool restoreDigit;
};
extern const std::array<BrellInKorrSlot, 21> kBrellInKorrSystemSlots;
// IDC table orders (list indices) and NAC table orders.
extern const std::array<int, 5> kBrellIDCOrder;
extern const std::array<int, 6> kKorrIDCOrder;
extern const std::array<int, 1> kBrellNACOrder;
extern const std::array<int, 2> kKorrNACOrder;

// The BrellDACT restore codes byte: NAC digit in the high nibble, IDC digit in the low one.
quint8 PackRestoreCodes(const QString& nacDigit, const QString& idcDigit);

}  // namespace ConvMap
