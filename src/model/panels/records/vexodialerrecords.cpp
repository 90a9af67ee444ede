// The reporting records: the telephone dialer record with its two accounts, the off-premises
// defaults record and the IP reporting record of each IP account.

#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/quenbyerror.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/records/vexorecordtables.h"
#include "model/panels/records/vexorecordvalues.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexopanel.h"

using namespace vexorecord;

namespace {

using D = DialerField;
using A = AccountField;
using O = OffPremisesField;
using I = IPReportingField;

// Enumeration numbers of 32-bit fields are stored with bit 7 and above cleared.
constexpr uint32_t kEnumMask = 0x7F;
// The database version from which the test frequency is held in hours instead of days.
constexpr int kFrequencyInHoursVersion = 18;
// A frequency in days that has no sound value in hours becomes this many hours.
constexpr int kDefaultedFrequency = 6;

// The modem levels: level n is sent as (n + offset, marker); anything else reads as the
// default level.
constexpr int kDTMLOffset = 2, kDTMTOffset = 3;
// Low byte of the level field, with the level in the high byte. Level number 7 goes out as (7 + 2)
// << 8 | 0x10 = 0x0910 for DTML, and level number 3 as (3 + 3) << 8 | 0xCD = 0x06CD for DTMT.
constexpr uint8_t kDTMLMarker = 0x10, kDTMTMarker = 0xCD;
// The two defaults do three jobs: they replace a bad level on save, stand in for an unreadable one
// on load, and decide whether Advance_Configuration reads No.
constexpr TDTMLLevel kDefaultDTML = TDTMLLevel::ml7;
constexpr TDTMTLevel kDefaultDTMT = TDTMTLevel::mt3;
// Level numbers run from 0 to 10 in both enumerations, so the highest high bytes sent are 12 for
// DTML and 13 for DTMT.
constexpr int kLevels = 11;

// Indexed by account number less one, because GetPropAccount counts from 1.
constexpr D kAccountFields[] = {D::Account1, D::Account2};


// Applied on writing alone; the loads pass the field's full number to SetRecordEnum. An enumerator
// of 128 or more would not survive the trip: 130 is written as 2.
template <typename E>
uint32_t masked(E value) {
  return static_cast<uint32_t>(value) & kEnumMask;
}

// Builds the block that SaveDACTConfigToStream sets into one of the dialer record's account
// fields. That field cuts or zero-fills what it is given, so the size of kAccount has to match the
// width of Account1 and Account2, or the tail of the block is lost without a message.
QByteArray accountRecord(TPropAccount& account) {
  QByteArray bytes = kAccount.blank();
  kAccount.put(bytes, A::AccountID, AccountIdToWord(account.Account_ID()));
  kAccount.putBytes(bytes, A::PrimaryPhone, StrToDialBytes(account.Primary_Phone()));
  kAccount.putBytes(bytes, A::SecondaryPhone, StrToDialBytes(account.Secondary_Phone()));
  kAccount.put(bytes, A::EventFormat, masked(account.Event_Format()));
  kAccount.put(bytes, A::SendRestoral, masked(account.Send_Restoral()));
  // The cast keeps the low byte, so a retry time or count has to lie within 0 to 255 to come back
  // as it was.
  kAccount.put(bytes, A::RetryTime, static_cast<uint8_t>(account.Retry_Time()));
  kAccount.put(bytes, A::RetryCount, static_cast<uint8_t>(account.Retry_Count()));
  // The reporting choice exists on the Vexo kind of account alone. For another kind the field
  // keeps the zero of the blank record, and loadAccount skips it by the same test.
  if (auto* vexo = dynamic_cast<TPropVexoAccount*>(&account))
    kAccount.put(bytes, A::AccountReporting, masked(vexo->Account_Reporting()));
  return bytes;
}

// The reverse of accountRecord. It expects a full account block, which the load gets by cutting
// the whole field out of a record already filled up to its size.
void loadAccount(TPropAccount& account, const QByteArray& bytes) {
  // The number becomes at least four upper-case hex digits with leading zeros, so 0x12A reads as
  // "012A".
  account.setAccount_ID(
      QStringLiteral("%1").arg(kAccount.get(bytes, A::AccountID), 4, 16, QChar(u'0')).toUpper());
  account.setPrimary_Phone(DialBytesToStr(kAccount.bytes(bytes, A::PrimaryPhone)));
  account.setSecondary_Phone(DialBytesToStr(kAccount.bytes(bytes, A::SecondaryPhone)));
  SetRecordEnum<TEventFormat>(kAccount.get(bytes, A::EventFormat),
                              [&](auto v) { account.setEvent_Format(v); });
  SetRecordEnum<TNoYes>(kAccount.get(bytes, A::SendRestoral),
                        [&](auto v) { account.setSend_Restoral(v); });
  account.setRetry_Count(static_cast<int>(kAccount.get(bytes, A::RetryCount)));
  account.setRetry_Time(static_cast<int>(kAccount.get(bytes, A::RetryTime)));
  if (auto* vexo = dynamic_cast<TPropVexoAccount*>(&account))
    SetRecordEnum<TAccountNotification>(kAccount.get(bytes, A::AccountReporting),
                                        [&](auto v) { vexo->setAccount_Reporting(v); });
}

// The test frequency as the panel's version holds it: hours, or before that whole days (any
// part of a day being one day).
uint8_t frequencyByte(int hours, int version) {
  // The hours go into a single byte, so 255 is the most that can be held.
  if (version >= kFrequencyInHoursVersion) return static_cast<uint8_t>(hours);
  // Without this case the division below would turn 1 to 23 hours into 0 days.
  if (hours >= 1 && hours <= 23) return 1;
  // Whole division drops the remainder: 48 and 71 hours both give 2, which frequencyHours reads
  // back as 48. Zero hours stay 0.
  return static_cast<uint8_t>(hours / 24);
}

// Days 11 to 45 have no counterpart in hours that a byte holds; the frequency falls back and
// the program tells the user.
int frequencyHours(uint8_t value, int version) {
  if (version >= kFrequencyInHoursVersion) return value;
  // Ten days are 240 hours and still fit a byte; eleven are 264 and do not.
  if (value >= 11 && value <= 45) {
    // A global flag that this function raises and never lowers, so reading a good value afterwards
    // does not clear it.
    TestFrequencyDefaulted = true;
    return kDefaultedFrequency;
  }
  // Days 0 to 10 come back exactly as frequencyByte wrote them: 3 gives 72 hours, which divides to
  // 3 again.
  return value * 24;
}

// "%d.%d.%d.%d" taken apart at its dots: three parts before a dot each, the rest the fourth.
// A part is stored when it reads as a number below 256 (an empty or unreadable part reads 0).
void loadReceiverAddress(TPropVexoIPAccount& account, const QString& address) {
  // A working copy, because each part found is cut off its front together with the dot.
  QString rest = address;
  int parts[4];
  for (int i = 0; i < 4; ++i) {
    QString part;
    if (i < 3) {
      // Without a dot the part stays empty and the rest is left for the fourth. "10.5" therefore
      // reads as 10, 0, 0, 5.
      const qsizetype dot = rest.indexOf(u'.');
      if (dot >= 0) {
        part = rest.left(dot);
        rest.remove(0, dot + 1);
      }
    } else {
      // Further dots stay in this last part: "1.2.3.4.5" leaves "4.5", which is no whole number
      // and so counts as 0.
      part = rest;
    }
    // An unreadable part becomes 0 and is stored, while a readable one out of range, such as 300
    // or -1, goes on as it is and is refused by the checks below.
    bool ok = false;
    const int value = part.toInt(&ok);
    parts[i] = ok ? value : 0;
  }
  if (parts[0] >= 0 && parts[0] < 256) account.setIP1(parts[0]);
  if (parts[1] >= 0 && parts[1] < 256) account.setIP2(parts[1]);
  if (parts[2] >= 0 && parts[2] < 256) account.setIP3(parts[2]);
  if (parts[3] >= 0 && parts[3] < 256) account.setIP4(parts[3]);
}

// Sent and received copies share this name and are told apart by their folder; the index keeps the
// IP accounts from overwriting each other's copy.
QString ipCopyName(int index) { return QStringLiteral("OH%1.bin").arg(index); }

}  // namespace

// ---- Dialer record ----

void TVexoPanel::SaveDACTConfigToStream(QByteArray& aStream) {
  TPropVexoDialer& dialer = *fPropVexoDialer;
  // Decides just the unit of the test frequency here: hours from version 18 on, days below it.
  const int version = WholeNumberOrZero(fPropPanel->Database_Version());
  // The pool is checked but does not become part of the output, which is the fixed-size record
  // alone.
  CheckBytePool(dialer.Byte_Pool());
  QByteArray record = kDialerRecord.blank();

  kDialerRecord.put(record, D::DialerMode, masked(dialer.Dialer_Mode()));
  // Both accounts must exist, since the result of GetPropAccount is dereferenced without a test.
  for (int n = 1; n <= 2; ++n)
    kDialerRecord.putBytes(record, kAccountFields[n - 1], accountRecord(*GetPropAccount(n)));
  kDialerRecord.put(record, D::Line1Dialing, masked(dialer.Line_1_Dialing()));
  kDialerRecord.put(record, D::Line1CutDuration, static_cast<uint8_t>(dialer.Line_1_Cut_Duration()));
  kDialerRecord.put(record, D::Line2Dialing, masked(dialer.Line_2_Dialing()));
  kDialerRecord.put(record, D::Line2CutDuration, static_cast<uint8_t>(dialer.Line_2_Cut_Duration()));
  kDialerRecord.put(record, D::DialToneTimeOut, static_cast<uint8_t>(dialer.Dial_Tone_TimeOut()));
  kDialerRecord.put(record, D::CallingPartyDisconnect,
                    static_cast<uint8_t>(dialer.Calling_Party_Disconnect()));
  // Written as one number in the row's byte order, yet the load takes the field apart as bytes 0
  // and 1. The row's order, TimeStrToBCD and BCDBytesToTimeStr therefore have to change together.
  kDialerRecord.put(record, D::TestTime, TimeStrToBCD(dialer.Transmission_Test_Time()));
  kDialerRecord.put(record, D::TestFrequency,
                    frequencyByte(dialer.Transmission_Test_Frequency(), version));
  kDialerRecord.put(record, D::RingsToAnswer, static_cast<uint8_t>(dialer.Rings_To_Answer()));
  kDialerRecord.put(record, D::RingType, masked(dialer.Ring_Type()));
  // The comparison gives 1 or 0 instead of the enumerator's own number. The load reads the field
  // as a TNoYes number, so Yes has to stay number 1.
  kDialerRecord.put(record, D::CallBackEnabled, fPropCUDialer->CallBack_Enable() == TNoYes::Yes);
  kDialerRecord.putBytes(record, D::CallBackNumber, StrToDialBytes(fPropCUDialer->CallBack_Number()));

  // A level the document holds that is none of the eleven is put back to the default.
  int dtml = static_cast<int>(dialer.DTML_Level());
  // The correction goes into the dialer as well as the record, so saving can change the document,
  // and the model then agrees with what was sent.
  if (dtml < 0 || dtml >= kLevels) {
    dialer.setDTML_Level(kDefaultDTML);
    dtml = static_cast<int>(kDefaultDTML);
  }
  int dtmt = static_cast<int>(dialer.DTMT_Level());
  if (dtmt < 0 || dtmt >= kLevels) {
    dialer.setDTMT_Level(kDefaultDTMT);
    dtmt = static_cast<int>(kDefaultDTMT);
  }
  kDialerRecord.put(record, D::DTMLLevel, static_cast<uint32_t>((dtml + kDTMLOffset) << 8 | kDTMLMarker));
  kDialerRecord.put(record, D::DTMTLevel, static_cast<uint32_t>((dtmt + kDTMTOffset) << 8 | kDTMTMarker));

  // Replaces whatever the caller's stream held; nothing is appended.
  aStream = record;
  KeepRecordCopy(QStringLiteral("Downloaded"), QStringLiteral("DACT.bin"), record);
}

void TVexoPanel::LoadDACTConfigFromStream(const QByteArray& aStream) {
  TPropVexoDialer& dialer = *fPropVexoDialer;
  // A short stream is filled up with zeros, and those zeros are then loaded like real values. In
  // an empty stream the level markers do not match, so both levels fall to their defaults.
  const QByteArray record = kDialerRecord.take(aStream);
  KeepRecordCopy(QStringLiteral("Uploaded"), QStringLiteral("DACT.bin"), record);
  // The version comes from the panel's properties and not from this record, so it has to be set
  // before the load, or the test frequency is read in the wrong unit.
  const int version = WholeNumberOrZero(fPropPanel->Database_Version());

  SetRecordEnum<TVexoDialerMode>(kDialerRecord.get(record, D::DialerMode),
                                 [&](auto v) { dialer.setDialer_Mode(v); });
  for (int n = 1; n <= 2; ++n)
    loadAccount(*GetPropAccount(n), kDialerRecord.bytes(record, kAccountFields[n - 1]));
  SetRecordEnum<TDialType>(kDialerRecord.get(record, D::Line1Dialing),
                           [&](auto v) { dialer.setLine_1_Dialing(v); });
  // The plain numbers of this record go to their setters without a range check here, unlike those
  // of the IP reporting record.
  dialer.setLine_1_Cut_Duration(static_cast<int>(kDialerRecord.get(record, D::Line1CutDuration)));
  SetRecordEnum<TDialType>(kDialerRecord.get(record, D::Line2Dialing),
                           [&](auto v) { dialer.setLine_2_Dialing(v); });
  dialer.setLine_2_Cut_Duration(static_cast<int>(kDialerRecord.get(record, D::Line2CutDuration)));
  dialer.setDial_Tone_TimeOut(static_cast<int>(kDialerRecord.get(record, D::DialToneTimeOut)));
  dialer.setCalling_Party_Disconnect(
      static_cast<int>(kDialerRecord.get(record, D::CallingPartyDisconnect)));
  dialer.setTransmission_Test_Time(BCDBytesToTimeStr(kDialerRecord.byteAt(record, D::TestTime, 0),
                                                     kDialerRecord.byteAt(record, D::TestTime, 1)));
  dialer.setTransmission_Test_Frequency(frequencyHours(
      static_cast<uint8_t>(kDialerRecord.get(record, D::TestFrequency)), version));
  dialer.setRings_To_Answer(static_cast<int>(kDialerRecord.get(record, D::RingsToAnswer)));
  SetRecordEnum<TRingType>(kDialerRecord.get(record, D::RingType),
                           [&](auto v) { dialer.setRing_Type(v); });
  SetRecordEnum<TNoYes>(kDialerRecord.get(record, D::CallBackEnabled),
                        [&](auto v) { fPropCUDialer->setCallBack_Enable(v); });
  fPropCUDialer->setCallBack_Number(DialBytesToStr(kDialerRecord.bytes(record, D::CallBackNumber)));

  // 0x0910 has the marker 0x10 and the high byte 9, which gives level number 7. A high byte of 0
  // or 1 turns negative after the offset and fails the range test, so the cast to the enumeration
  // sees 0 to 10 at most.
  const uint32_t dtmlBytes = kDialerRecord.get(record, D::DTMLLevel);
  const int dtml = static_cast<int>(dtmlBytes >> 8) - kDTMLOffset;
  const TDTMLLevel ml = (dtmlBytes & 0xFF) == kDTMLMarker && dtml >= 0 && dtml < kLevels
                            ? static_cast<TDTMLLevel>(dtml)
                            : kDefaultDTML;
  const uint32_t dtmtBytes = kDialerRecord.get(record, D::DTMTLevel);
  const int dtmt = static_cast<int>(dtmtBytes >> 8) - kDTMTOffset;
  const TDTMTLevel mt = (dtmtBytes & 0xFF) == kDTMTMarker && dtmt >= 0 && dtmt < kLevels
                            ? static_cast<TDTMTLevel>(dtmt)
                            : kDefaultDTMT;
  dialer.setDTML_Level(ml);
  dialer.setDTMT_Level(mt);
  // Derived, not stored in the record: No when both levels are the defaults. A level that could
  // not be read has already become its default and counts as such.
  dialer.setAdvance_Configuration(ml == kDefaultDTML && mt == kDefaultDTMT ? TNoYes::No
                                                                           : TNoYes::Yes);
  // What the panel sends after the record is kept as the dialer's byte pool.
  dialer.setByte_Pool(BytesToHexText(aStream.mid(kDialerRecord.size())));
}

// ---- Off-premises defaults record ----

void TVexoPanel::SaveOPConfigToStream(QByteArray& aStream) {
  TPropVexoOffPremiseDefaults& defaults = *fPropOffPremiseDefaults;
  CheckBytePool(defaults.Byte_Pool());
  QByteArray record = kOffPremisesRecord.blank();
  // The one field filled in; the other bytes of the record, if it has more, stay zero.
  kOffPremisesRecord.put(record, O::SwingerShutDown, static_cast<uint8_t>(defaults.Swinger_Shut_Down()));
  aStream = record;
  KeepRecordCopy(QStringLiteral("Downloaded"), QStringLiteral("OP.bin"), record);
}

// Bytes after the record are dropped and the pool is emptied, whereas the dialer load keeps its
// tail as the pool.
void TVexoPanel::LoadOPConfigFromStream(const QByteArray& aStream) {
  TPropVexoOffPremiseDefaults& defaults = *fPropOffPremiseDefaults;
  const QByteArray record = kOffPremisesRecord.take(aStream);
  KeepRecordCopy(QStringLiteral("Uploaded"), QStringLiteral("Op.bin"), record);
  defaults.setSwinger_Shut_Down(static_cast<int>(kOffPremisesRecord.get(record, O::SwingerShutDown)));
  defaults.setByte_Pool(QString());
}

// ---- IP reporting record ----

void TVexoPanel::SaveOHConfigToStream(QByteArray& aStream, int Index) {
  // Index picks the dialer and the account that together fill one record. Both results are
  // dereferenced untested, so it must name an existing pair.
  TPropVexoIPDialer& dialer = *GetPropVexoIPDialers(Index);
  TPropVexoIPAccount& account = *GetPropVexoIPAccounts(Index);
  // Converted before the record is begun, so that a failure thrown here would leave aStream and
  // the kept copy untouched.
  const uint32_t accountID = IPAccountIdToValue(account.Account_ID());
  CheckBytePool(dialer.Byte_Pool());
  QByteArray record = kIPReportingRecord.blank();

  kIPReportingRecord.put(record, I::ReceiverType, masked(dialer.Receiver_Type()));
  kIPReportingRecord.put(record, I::HelloTime, static_cast<uint32_t>(dialer.Hello_Time()));
  kIPReportingRecord.put(record, I::TimeOut, static_cast<uint32_t>(dialer.Time_Out()));
  kIPReportingRecord.put(record, I::ReceiverNumber, static_cast<uint32_t>(dialer.Receiver_Number()));
  kIPReportingRecord.put(record, I::LineNumber, static_cast<uint32_t>(dialer.Line_Number()));
  kIPReportingRecord.put(record, I::AccountID, accountID);
  // The address text ends with a zero byte inside its field.
  const QByteArray address = QStringLiteral("%1.%2.%3.%4")
                                 .arg(account.IP1())
                                 .arg(account.IP2())
                                 .arg(account.IP3())
                                 .arg(account.IP4())
                                 .toLatin1()
                                 .left(kIPReportingRecord.width(I::ReceiverAddress) - 1);
  kIPReportingRecord.putBytes(record, I::ReceiverAddress, address);
  kIPReportingRecord.put(record, I::TCPIPPort, static_cast<uint32_t>(account.TCP_IP_Port()));
  kIPReportingRecord.put(record, I::AccountRestoration, masked(account.Account_Restoration()));
  kIPReportingRecord.put(record, I::AccountReporting, masked(account.Account_Reporting()));

  aStream = record;
  KeepRecordCopy(QStringLiteral("Downloaded"), ipCopyName(Index), record);
}

void TVexoPanel::LoadOHConfigFromStream(const QByteArray& aStream, int Index) {
  TPropVexoIPDialer& dialer = *GetPropVexoIPDialers(Index);
  TPropVexoIPAccount& account = *GetPropVexoIPAccounts(Index);
  const QByteArray record = kIPReportingRecord.take(aStream);
  KeepRecordCopy(QStringLiteral("Uploaded"), ipCopyName(Index), record);

  // A number outside what the setting allows leaves the setting as it was.
  SetRecordEnum<TReceiverType>(kIPReportingRecord.get(record, I::ReceiverType),
                               [&](auto v) { dialer.setReceiver_Type(v); });
  const uint32_t hello = kIPReportingRecord.get(record, I::HelloTime);
  // The value is unsigned, so the one comparison covers 0 to 255.
  if (hello < 256) dialer.setHello_Time(static_cast<int>(hello));
  const uint32_t timeOut = kIPReportingRecord.get(record, I::TimeOut);
  // Both ends are allowed: 31 is taken, 30 leaves the setting alone. A zero from a short stream is
  // therefore ignored too.
  if (timeOut >= 31 && timeOut <= 255) dialer.setTime_Out(static_cast<int>(timeOut));
  const uint32_t receiver = kIPReportingRecord.get(record, I::ReceiverNumber);
  if (receiver <= 9999) dialer.setReceiver_Number(static_cast<int>(receiver));
  const uint32_t line = kIPReportingRecord.get(record, I::LineNumber);
  if (line <= 9999) dialer.setLine_Number(static_cast<int>(line));

  // Four digits are the least, not the most: 7 reads as "0007", 0x12345 as "12345".
  account.setAccount_ID(QStringLiteral("%1")
                            .arg(kIPReportingRecord.get(record, I::AccountID), 4, 16, QChar(u'0'))
                            .toUpper());
  QByteArray address = kIPReportingRecord.bytes(record, I::ReceiverAddress);
  // The text ends at the first zero byte, or fills the whole field when there is none. Left in
  // place, the zero bytes would end up in the fourth part and keep it from reading as a number.
  const qsizetype end = address.indexOf('\0');
  if (end >= 0) address.truncate(end);
  loadReceiverAddress(account, QString::fromLatin1(address));

  const uint32_t port = kIPReportingRecord.get(record, I::TCPIPPort);
  // Ports up to 1024, including the zero of a short stream, leave the earlier port in place.
  if (port >= 1025 && port <= 65535) account.setTCP_IP_Port(static_cast<int>(port));
  SetRecordEnum<TNoYes>(kIPReportingRecord.get(record, I::AccountRestoration),
                        [&](auto v) { account.setAccount_Restoration(v); });
  SetRecordEnum<TAccountNotification>(kIPReportingRecord.get(record, I::AccountReporting),
                                      [&](auto v) { account.setAccount_Reporting(v); });
  dialer.setByte_Pool(QString());
}
