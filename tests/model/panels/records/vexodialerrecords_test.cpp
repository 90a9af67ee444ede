/*
 * Checks the binary dialer, off-premises and IP account records of a Vexo panel against literal
 * bytes. One document, `panel`, is filled and saved to a record, and a second, `other`, loads
 * either that record or a hand-made one, so the writer and the reader are tested separately as
 * well as together. The save tests look for a copy under Downloaded and the load tests for one
 * under Uploaded. Hand-made records start as zeroes and have bytes replaced at fixed offsets, so
 * those offsets must follow the layout that the golden records spell out.
 */
#include "foundation/bits/byteorder.h"
#include "model/panels/records/vexorecordfixture.h"
#include "model/panels/records/vexorecordvalues.h"
#include "model/properties/conv/propdialer.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"

namespace {

using namespace vexorecord;

// Gives the tests access to the dialer and its accounts on either document, plus one filled dialer
// whose two accounts differ in each field, so a swap of accounts or fields shows up in the golden
// bytes.
class DialerRecords : public VexoRecords {
 protected:
  TPropVexoDialer& dialer(TVexoPanel& p) { return *p.PropDialer(); }
  TPropVexoAccount& account(TVexoPanel& p, int n) {
    return *dynamic_cast<TPropVexoAccount*>(p.GetPropAccount(n));
  }

  void fillDialer() {
    TPropVexoDialer& d = dialer(panel);
    d.setDialer_Mode(TVexoDialerMode::sdDual_Line);
    TPropVexoAccount& a1 = account(panel, 1);
    a1.setAccount_ID("1A2B");
    a1.setPrimary_Phone("9,12#");
    a1.setSecondary_Phone("5551234");
    a1.setEvent_Format(TEventFormat::rf42);
    a1.setSend_Restoral(TNoYes::Yes);
    a1.setRetry_Time(7);
    a1.setRetry_Count(8);
    a1.setAccount_Reporting(TAccountNotification::Zone);
    TPropVexoAccount& a2 = account(panel, 2);
    // "12G" does not parse as hexadecimal. The dialer record sends FFFF for it, where the IP
    // account record refuses such an ID with an exception.
    a2.setAccount_ID("12G");
    a2.setPrimary_Phone("");
    a2.setSecondary_Phone("*0");
    a2.setEvent_Format(TEventFormat::rfCID);
    a2.setSend_Restoral(TNoYes::No);
    a2.setRetry_Time(5);
    a2.setRetry_Count(10);
    a2.setAccount_Reporting(TAccountNotification::Event);
    d.setLine_1_Dialing(TDialType::Tone);
    d.setLine_1_Cut_Duration(120);
    d.setLine_2_Dialing(TDialType::Pulse);
    d.setLine_2_Cut_Duration(60);
    d.setDial_Tone_TimeOut(10);
    d.setCalling_Party_Disconnect(3);
    // The time goes out with its decimal digits as nibbles, so 03:11 becomes the bytes 03 11.
    d.setTransmission_Test_Time("03:11");
    d.setTransmission_Test_Frequency(48);
    d.setRings_To_Answer(5);
    d.setRing_Type(TRingType::Normal);
    panel.PropCUDialer()->setCallBack_Enable(TNoYes::Yes);
    panel.PropCUDialer()->setCallBack_Number("123");
    d.setDTML_Level(TDTMLLevel::ml8);
    d.setDTMT_Level(TDTMTLevel::mt5);
  }

  QByteArray saveDialer() {
    QByteArray record;
    panel.SaveDACTConfigToStream(record);
    return record;
  }
  // The record is taken by value, so the caller's array stays as it was. As many bytes are removed
  // as are put in, which keeps the length and all later offsets unchanged while the patch lies
  // inside the record.
  static QByteArray with(QByteArray record, int offset, const QByteArray& bytes) {
    record.replace(offset, bytes.size(), bytes);
    return record;
  }
};

const QStringList kDialerProperties = {
    "Dialer_Mode", "Line_1_Dialing", "Line_1_Cut_Duration", "Line_2_Dialing",
    "Line_2_Cut_Duration", "Dial_Tone_TimeOut", "Calling_Party_Disconnect",
    "Transmission_Test_Time", "Transmission_Test_Frequency", "Rings_To_Answer", "Ring_Type",
    "DTML_Level", "DTMT_Level"};
const QStringList kAccountProperties = {"Account_ID", "Primary_Phone", "Secondary_Phone",
                                        "Event_Format", "Send_Restoral", "Retry_Time",
                                        "Retry_Count", "Account_Reporting"};

TEST_F(DialerRecords, AFixtureDialerGivesItsGoldenBytesAndReadsBackWhole) {
  fillDialer();
  const QByteArray record = saveDialer();
  // The layout puts the mode at 0, two blocks of 36 bytes for the accounts at 4 and 40, the line
  // settings from 76, the test frequency at 90, the call-back from 96 and the modem levels at 107.
  // Other tests here patch bytes 90 and 107 directly, so a change of layout must be carried over
  // to them.
  const QByteArray golden = hex(
      "00000001"                                          // dual line
      "1a2b" "e921fdffffffffffffff" "551532f4ffffffffffff"  // account 1: ID, phones
      "00000001" "00000001" "07" "08" "00000001"          // 4/2 format, restoral, retries, zone
      "ffff" "ffffffffffffffffffff" "0cffffffffffffffffff"  // account 2: ID not hexadecimal
      "00000000" "00000000" "05" "0a" "00000002"
      "00000001" "78" "00000000" "3c" "0a" "03"           // lines, dial tone, calling party
      "0311" "02" "05" "00000001"                         // test at 03:11 every 2 days, rings
      "01" "21f3ffffffffffffffff"                         // call-back
      "0a10" "08cd"                                       // levels 8 and 5
      "000000000000000000000000000000000000000000000000");
  ASSERT_EQ(golden.size(), 135);
  // Comparing hexadecimal text makes a failure print readable bytes instead of raw binary.
  EXPECT_EQ(record.toHex(), golden.toHex());
  EXPECT_EQ(copy("Downloaded/DACT.bin"), record);

  other.LoadDACTConfigFromStream(record);
  EXPECT_EQ(values(dialer(other), kDialerProperties), values(dialer(panel), kDialerProperties));
  EXPECT_EQ(values(account(other, 1), kAccountProperties), values(account(panel, 1), kAccountProperties));
  account(panel, 2).setAccount_ID("FFFF");  // what the panel got for "12G"
  EXPECT_EQ(values(account(other, 2), kAccountProperties), values(account(panel, 2), kAccountProperties));
  EXPECT_EQ(other.PropCUDialer()->CallBack_Enable(), TNoYes::Yes);
  EXPECT_EQ(other.PropCUDialer()->CallBack_Number(), "123");
  // This flag is not set by fillDialer. It comes from the levels read, 8 and 5, which are not the
  // defaults 7 and 3.
  EXPECT_EQ(dialer(other).Advance_Configuration(), TNoYes::Yes);
  // The pool takes what follows byte 135, and this record ends exactly there.
  EXPECT_EQ(dialer(other).Byte_Pool(), "");
  EXPECT_EQ(copy("Uploaded/DACT.bin"), record);
}

// Each byte holds two characters, the first in its low nibble: "9,12#" gives e9, 21, fd, with e
// for the comma, d for # and f as filler. The field is ten bytes, so it holds 20 characters and
// the 24-digit number loses its last four. An unknown character still uses up a nibble, which is
// why "555-12 3" has an f between digits, and reading skips it.
TEST(DialDigits, PairsGoLowNibbleFirstAndUnknownCharactersAreFiller) {
  struct Case {
    const char* text;
    const char* bytes;
    const char* readBack;
  } cases[] = {
      {"9,12#", "e921fdffffffffffffff", "9,12#"},
      {"555-12 3", "55f5213fffffffffffff", "555123"},
      {"", "ffffffffffffffffffff", ""},
      {"123456789012345678901234", "21436587092143658709", "12345678901234567890"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToDialBytes(c.text).toHex(), QByteArray(c.bytes)) << c.text;
    EXPECT_EQ(DialBytesToStr(StrToDialBytes(c.text)), c.readBack) << c.text;
  }
  // A and B nibbles, which no writer makes, read as nothing.
  EXPECT_EQ(DialBytesToStr(hex("ab1a")), "1");
}

// The document holds hours, while the record holds whole days below version 18 and hours from 18
// on. Writing drops a part day, so 71 hours gives 2, but 12 hours is raised to 1 so that a test
// which is switched on does not become 0.
TEST_F(DialerRecords, TheTestFrequencyIsInDaysBeforeVersion18) {
  struct Write {
    const char* version;
    int hours, byte;
  } writes[] = {{"17", 12, 1}, {"17", 0, 0}, {"17", 24, 1}, {"17", 71, 2}, {"17", 240, 10},
                {"18", 12, 12}, {"", 12, 1}};  // no version reads as 0: days
  for (const Write& w : writes) {
    atVersion(w.version);
    dialer(panel).setTransmission_Test_Frequency(w.hours);
    EXPECT_EQ(static_cast<uint8_t>(saveDialer()[90]), w.byte) << w.version << " " << w.hours;
  }

  struct Read {
    const char* version;
    int byte, hours;
    // Day counts 11, 20 and 45 are not multiplied by 24. They read as 6 hours and raise
    // TestFrequencyDefaulted, while their neighbours 10 and 46 give 240 and 1104 hours.
    bool defaulted;
  } reads[] = {{"17", 2, 48, false},  {"17", 20, 6, true}, {"17", 11, 6, true},
               {"17", 45, 6, true},   {"17", 10, 240, false}, {"17", 46, 1104, false},
               {"18", 20, 20, false}};
  for (const Read& r : reads) {
    atVersion(r.version);
    // The flag is shared by all loads, so it is cleared for each row; otherwise a true left by one
    // row could answer for the next.
    TestFrequencyDefaulted = false;
    other.LoadDACTConfigFromStream(with(QByteArray(135, '\0'), 90, QByteArray(1, char(r.byte))));
    EXPECT_EQ(dialer(other).Transmission_Test_Frequency(), r.hours) << r.byte;
    EXPECT_EQ(TestFrequencyDefaulted, r.defaulted) << r.byte;
  }
}

// A level is two bytes, and both count. The first is the level plus 2 for DTML and plus 3 for
// DTMT, so 0a10 is ml8 and 08cd would be mt5. A wrong second byte, as in 0a11, or a first byte
// past the top level, as in 0d10, gives the default ml7 or mt3.
TEST_F(DialerRecords, ModemLevelsReadTheirDefaultsFromAnythingUnknown) {
  struct Case {
    const char* dtml;
    const char* dtmt;
    TDTMLLevel ml;
    TDTMTLevel mt;
    TNoYes advanced;
  } cases[] = {
      {"0a10", "03cd", TDTMLLevel::ml8, TDTMTLevel::mt0, TNoYes::Yes},
      {"0a11", "06cd", TDTMLLevel::ml7, TDTMTLevel::mt3, TNoYes::No},
      {"0210", "0dcd", TDTMLLevel::ml0, TDTMTLevel::mt10, TNoYes::Yes},
      {"0d10", "0ecd", TDTMLLevel::ml7, TDTMTLevel::mt3, TNoYes::No},
      {"0000", "0000", TDTMLLevel::ml7, TDTMTLevel::mt3, TNoYes::No},  // a short record
  };
  for (const Case& c : cases) {
    QByteArray record = with(QByteArray(135, '\0'), 107, hex(c.dtml) + hex(c.dtmt));
    // Cutting at 100 removes bytes 107 to 110, so the levels have to come out as defaults without
    // any bytes to read.
    if (QByteArray(c.dtml) == "0000") record.truncate(100);
    other.LoadDACTConfigFromStream(record);
    EXPECT_EQ(dialer(other).DTML_Level(), c.ml) << c.dtml;
    EXPECT_EQ(dialer(other).DTMT_Level(), c.mt) << c.dtmt;
    EXPECT_EQ(dialer(other).Advance_Configuration(), c.advanced) << c.dtml;
  }
}

TEST_F(DialerRecords, BytesAfterTheDialerRecordBecomeItsBytePool) {
  other.LoadDACTConfigFromStream(QByteArray(135, '\0') + hex("0aff"));
  EXPECT_EQ(dialer(other).Byte_Pool(), "0AFF");
  // The copy holds the fixed 135 bytes only; the two extra bytes live on in the pool.
  EXPECT_EQ(copy("Uploaded/DACT.bin").size(), 135);
  // The pool is hexadecimal text, so "0x" cannot be turned into bytes. The save has to fail before
  // it touches the caller's stream.
  dialer(panel).setByte_Pool("0x");
  QByteArray stream("untouched");
  EXPECT_THROW(panel.SaveDACTConfigToStream(stream), QuenbyError);
  EXPECT_EQ(stream, "untouched");
}

TEST_F(DialerRecords, TheOffPremisesRecordCarriesTheSwingerCount) {
  panel.PropOffPremiseDefaults()->setSwinger_Shut_Down(3);
  QByteArray record;
  panel.SaveOPConfigToStream(record);
  // The record is 108 bytes long with the count in the first.
  EXPECT_EQ(record, hex("03") + QByteArray(107, '\0'));
  EXPECT_EQ(copy("Downloaded/OP.bin"), record);

  // The old pool is set so that the load is seen to clear it: a record with nothing after its
  // fixed part leaves the pool empty.
  other.PropOffPremiseDefaults()->setByte_Pool("00");
  other.LoadOPConfigFromStream(hex("09"));
  EXPECT_EQ(other.PropOffPremiseDefaults()->Swinger_Shut_Down(), 9);
  EXPECT_EQ(other.PropOffPremiseDefaults()->Byte_Pool(), "");
  // A one-byte record is filled up with zeroes to 108 before it is copied. The copy is named
  // Op.bin here but OP.bin after a save, which matters on file systems that tell case apart.
  EXPECT_EQ(copy("Uploaded/Op.bin"), hex("09") + QByteArray(107, '\0'));
}

// One IP record is spread over two property objects with the same number, the IP dialer and the IP
// account. The tests use number 3, which also appears in the copy's name, OH3.bin.
class IPRecord : public DialerRecords {
 protected:
  void fillAccount3() {
    TPropVexoIPDialer& d = *panel.GetPropVexoIPDialers(3);
    d.setReceiver_Type(TReceiverType::Active);
    d.setHello_Time(25);
    d.setTime_Out(40);
    d.setReceiver_Number(1234);
    d.setLine_Number(7);
    TPropVexoIPAccount& a = *panel.GetPropVexoIPAccounts(3);
    a.setAccount_ID("00AB12");
    a.setIP1(10), a.setIP2(20), a.setIP3(30), a.setIP4(40);
    a.setTCP_IP_Port(5000);
    a.setAccount_Restoration(TNoYes::Yes);
    a.setAccount_Reporting(TAccountNotification::Zone);
  }
  // An IP record of address text `address` and the given numbers, read into account 3.
  void read(const QByteArray& address, uint32_t port = 0, uint32_t hello = 300,
            uint32_t timeOut = 0) {
    // The receiver number 10000 and the default hello time of 300 are beyond what the reader
    // accepts, so a read that does not name them leaves the document's values standing.
    QByteArray record(92, '\0');
    byteorder::putBE32(record, 4, hello);
    byteorder::putBE32(record, 8, timeOut);
    byteorder::putBE32(record, 12, 10000);
    record.replace(24, address.size(), address);
    byteorder::putBE32(record, 64, port);
    other.LoadOHConfigFromStream(record, 3);
  }
  TPropVexoIPAccount& otherAccount() { return *other.GetPropVexoIPAccounts(3); }
  QList<int> octets() {
    return {otherAccount().IP1(), otherAccount().IP2(), otherAccount().IP3(), otherAccount().IP4()};
  }
};

TEST_F(IPRecord, AFixtureAccountGivesItsGoldenBytesAndReadsBackWhole) {
  fillAccount3();
  QByteArray record;
  panel.SaveOHConfigToStream(record, 3);
  // Five 32-bit numbers and the account ID fill the first 24 bytes, most significant byte first.
  // The address text has 40 bytes at 24, here 11 characters and 29 zeroes, and the port follows at
  // 64.
  const QByteArray golden = hex("00000000" "00000019" "00000028" "000004d2" "00000007" "0000ab12") +
                            QByteArray("10.20.30.40") + QByteArray(29, '\0') +
                            hex("00001388" "00000001" "00000001") + QByteArray(16, '\0');
  ASSERT_EQ(golden.size(), 92);
  EXPECT_EQ(record.toHex(), golden.toHex());
  EXPECT_EQ(copy("Downloaded/OH3.bin"), record);

  other.LoadOHConfigFromStream(record, 3);
  const QStringList dialerNames = {"Receiver_Type", "Hello_Time", "Time_Out", "Receiver_Number",
                                   "Line_Number"};
  EXPECT_EQ(values(*other.GetPropVexoIPDialers(3), dialerNames),
            values(*panel.GetPropVexoIPDialers(3), dialerNames));
  const QStringList accountNames = {"IP1", "IP2", "IP3", "IP4", "TCP_IP_Port",
                                    "Account_Restoration", "Account_Reporting"};
  EXPECT_EQ(values(otherAccount(), accountNames), values(*panel.GetPropVexoIPAccounts(3), accountNames));
  // The ID travels as a number, so the leading zeroes of "00AB12" are lost. That is why Account_ID
  // is checked apart from the names compared above.
  EXPECT_EQ(otherAccount().Account_ID(), "AB12");
  EXPECT_EQ(copy("Uploaded/OH3.bin"), record);
}

TEST_F(IPRecord, OutOfRangeNumbersKeepTheDocumentsValues) {
  fillAccount3();
  QByteArray record;
  panel.SaveOHConfigToStream(record, 3);
  // Loading a valid record first gives `other` known values, so that a refused number can be told
  // from one that was read.
  other.LoadOHConfigFromStream(record, 3);

  read("10.0.0.300", 1024, 256, 30);
  // 300 does not fit an octet, so the fourth keeps its 40. Port 1024, hello time 256 and time-out
  // 30 are refused in the same way.
  EXPECT_EQ(octets(), QList<int>({10, 0, 0, 40}));
  EXPECT_EQ(otherAccount().TCP_IP_Port(), 5000);
  EXPECT_EQ(other.GetPropVexoIPDialers(3)->Hello_Time(), 25);
  EXPECT_EQ(other.GetPropVexoIPDialers(3)->Time_Out(), 40);
  EXPECT_EQ(other.GetPropVexoIPDialers(3)->Receiver_Number(), 1234);

  read("10", 1025);
  // The first three parts are what stands before each dot and the fourth is the rest. With no dot,
  // "10" is all rest and lands in the fourth octet, and the empty parts become 0.
  EXPECT_EQ(octets(), QList<int>({0, 0, 0, 10}));
  EXPECT_EQ(otherAccount().TCP_IP_Port(), 1025);
  read("1.2.3.4", 65536);
  read("");
  EXPECT_EQ(octets(), QList<int>({0, 0, 0, 0}));
  // Both 65536 and 0 are refused, so the port is still the 1025 read before. 1025 is accepted
  // where 1024 was not.
  EXPECT_EQ(otherAccount().TCP_IP_Port(), 1025);
  read("1.x.3.4.5");  // the fourth part is "4.5", no number
  EXPECT_EQ(octets(), QList<int>({1, 0, 3, 0}));
  // The whole field without its closing zero, and a short record.
  other.LoadOHConfigFromStream(QByteArray(24, '\0') + QByteArray(40, '7'), 3);
  EXPECT_EQ(octets(), QList<int>({0, 0, 0, 0}));
}

TEST_F(IPRecord, AnAccountIDThatIsNotHexadecimalStopsTheBuilder) {
  fillAccount3();
  panel.GetPropVexoIPAccounts(3)->setAccount_ID("12G");
  QByteArray stream("untouched");
  EXPECT_THROW(panel.SaveOHConfigToStream(stream, 3), QuenbyError);
  EXPECT_EQ(stream, "untouched");
  // The failed build must not leave a copy of a record that was never produced.
  EXPECT_FALSE(QFile::exists(home.file("Downloaded/OH3.bin")));
}

}  // namespace
