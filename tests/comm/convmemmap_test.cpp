// The conventional memory blocks as bytes: packing rules, panel blocks, dialer blocks and event
// entries, and what reading them back keeps.
#include <gtest/gtest.h>

#include <QLocale>
#include <functional>

#include "comm/conventional/maps/convmemmap.h"

using namespace ConvMap;

namespace {

// Gives upper-case hex pairs parted by single blanks, the same form as the expected strings, so a
// mismatch prints both sides byte for byte.
QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')).toUpper(); }

// Fills a panel with values that change from one zone to the next, so a byte landing in the wrong
// slot shows up. nacs may be at most 4, the size of the outputs table, and auxPowerReset keeps its
// default.
BrellPanelValues brellPanel(int zones, int nacs) {
  BrellPanelValues v;
  v.idcZones = zones;
  v.nacZones = nacs;
  v.autoSignalSilence = TAutoSignalSilence::as20Minutes;
  v.resetInhibit = TResetInhibit::ss1Minute;
  for (int n = 0; n < zones; ++n) {
    v.zones[n].type = static_cast<TZoneType>(n % 8);
    // The third flag is set on every zone, which lets the layout test tell a panel that writes NAC
    // zone 3 from one that leaves its bit clear. Zone 1 (n = 0) gets {true, true, true, false}.
    v.zones[n].nac = {n % 2 == 0, n % 3 == 0, true, n % 2 == 1};
    v.zones[n].idcClass = n % 2 ? TClassType::A : TClassType::B;
  }
  const TOutputType outputs[] = {TOutputType::Temporal, TOutputType::Sorvane_with_Horn_Silence,
                                 TOutputType::Continuous, TOutputType::Temporal};
  // NAC zone 1 becomes temporal, class A and silenceable, which is the 0x32 the layout test
  // expects at offset 31.
  for (int m = 0; m < nacs; ++m) v.nacs[m] = {outputs[m], TClassType::A, m % 2 == 0};
  return v;
}

KorrPanelValues korrPanel(int zones, int nacs) {
  KorrPanelValues v;
  v.idcZones = zones;
  v.nacZones = nacs;
  // The panel-wide settings from here to lockout fill the first three bytes of the block, which
  // the layout test expects as 7B 7E 9E. Changing one of them means working those bytes out again;
  // the delay of 11, for instance, is the low nibble B of the first byte.
  v.acFailDelay = 11;
  v.operatingMode = TPanelOperatingMode::Sprinkler_Supervisory;
  v.enablePasscode = true;
  v.autoNACSilence = 30;
  v.resetInhibit = TResetInhibit::ss1Minute;
  v.rrmMode = TRRMCommonMode::Common_Alarm;
  // Stored in steps of 5 s: 150 s becomes 30, or 1E, in the low five bits. The lockout below adds
  // code 4 in the top three bits, 80, and together they make 9E.
  v.waterFlowDelay = TppWaterFlowDelay::wd150;
  v.lockout = TDisableLockOut::loRemote_Disconnect;
  for (int n = 0; n < zones; ++n) {
    KorrZone& z = v.zones[n];
    z.type = static_cast<TKorrZoneType>(n % 11);
    z.matrixRelay = n % 6;
    z.nac = {true, n % 2 == 0, n % 3 == 0, true};
    z.idcClass = TClassType::A;
    z.nonLatching = n % 2 == 1;
    z.serviceDetector = true;
    // For the ten zones used here each number stays within 0 to 15: zone 1 gets 0, 15, 7, 9 and
    // zone 10 gets 9, 6, 7, 9. With n above 15 the second number would turn negative.
    z.coders = {n, 15 - n, 7, 9};
  }
  for (int m = 0; m < nacs; ++m)
    v.nacs[m] = {static_cast<TKorrOutputType>(m + 2), static_cast<TKorrClassType>(m % 3), m == 1};
  return v;
}

// Every field of two Korr panels, zone by zone up to the count.
void expectSameKorr(const KorrPanelValues& a, const KorrPanelValues& b) {
  EXPECT_EQ(a.acFailDelay, b.acFailDelay);
  EXPECT_EQ(a.operatingMode, b.operatingMode);
  EXPECT_EQ(a.enablePasscode, b.enablePasscode);
  EXPECT_EQ(a.autoNACSilence, b.autoNACSilence);
  EXPECT_EQ(a.resetInhibit, b.resetInhibit);
  EXPECT_EQ(a.rrmMode, b.rrmMode);
  EXPECT_EQ(a.waterFlowDelay, b.waterFlowDelay);
  EXPECT_EQ(a.lockout, b.lockout);
  // The counts are taken from a alone, so that side must have them set. The round-trip test passes
  // the freshly read panel as a and fills in its counts before decoding.
  for (int n = 0; n < a.idcZones; ++n) {
    // Zones are numbered from 1 in the trace, while the array starts at 0.
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(a.zones[n].type, b.zones[n].type);
    EXPECT_EQ(a.zones[n].matrixRelay, b.zones[n].matrixRelay);
    EXPECT_EQ(a.zones[n].idcClass, b.zones[n].idcClass);
    EXPECT_EQ(a.zones[n].nonLatching, b.zones[n].nonLatching);
    EXPECT_EQ(a.zones[n].serviceDetector, b.zones[n].serviceDetector);
    EXPECT_EQ(a.zones[n].coders, b.zones[n].coders);
  }
  for (int m = 0; m < a.nacZones; ++m) {
    EXPECT_EQ(a.nacs[m].output, b.nacs[m].output);
    EXPECT_EQ(a.nacs[m].nacClass, b.nacs[m].nacClass);
    EXPECT_EQ(a.nacs[m].silenceable, b.nacs[m].silenceable);
  }
}

}  // namespace

// Bytes worked out by hand from the block layouts.
TEST(ConvMemoryMap, ByteVectors) {
  // bytes is a callable, not a finished array, so each encoder runs inside the loop below, after
  // the locale has been switched.
  struct Case {
    const char* what;
    std::function<QByteArray()> bytes;
    const char* expected;
  } const cases[] = {
      {"Korr lockout loAll with a 25 s water-flow delay",
       [] {
         // Lockout code 7 in the top three bits gives E0, and 25 s in steps of 5 s adds 5.
         return QByteArray(1, static_cast<char>(
                                  EncodeKorrLockoutByte(TDisableLockOut::loAll, TppWaterFlowDelay::wd25)));
       },
       "E5"},
      {"Korr NAC parallel, coder, not silenceable",
       [] {
         // The low three bits hold output type 5 and the parallel class adds 20. Not being
         // silenceable adds nothing.
         return QByteArray(1, static_cast<char>(EncodeKorrNAC(
                                  {TKorrOutputType::ppCoder, TKorrClassType::ppParallel, false})));
       },
       "25"},
      {"Brell NAC temporal, class A, silenceable",
       [] {
         // Temporal is the output bit 02; class A and silenceable together make the 30.
         return QByteArray(1, static_cast<char>(
                                  EncodeBrellNAC({TOutputType::Temporal, TClassType::A, true})));
       },
       "32"},
      {"account 12AB", [] { return EncodeAccount({QStringLiteral("12AB"), {}, {}, 5, {}}).left(3); },
       "21 BA 00"},
      {"account retry count and 4/2 format",
       [] { return EncodeAccount({{}, {}, {}, 9, TEventFormat::rf42}).right(1); }, "19"},
      {"phone number with characters to drop",
       [] { return PackDialDigits(QStringLiteral("9,1-23 *4#")); },
       "E9 21 C3 D4 FF FF FF FF FF FF"},
      {"phone number of 25 digits keeps 20",
       [] { return PackDialDigits(QStringLiteral("1234567890123456789012345")); },
       "21 43 65 87 09 21 43 65 87 09"},
      {"empty phone number", [] { return PackDialDigits({}); }, "FF FF FF FF FF FF FF FF FF FF"},
      {"test time 7:05", [] { return PackTestTime(QStringLiteral("7:05")); }, "07 05"},
      {"test time 23:59", [] { return PackTestTime(QStringLiteral("23:59")); }, "17 3B"},
      {"test time that is no time", [] { return PackTestTime(QStringLiteral("7.05 pm")); }, "02 11"},
      {"test time out of range", [] { return PackTestTime(QStringLiteral("24:00")); }, "02 11"},
      {"DST months March and November",
       [] {
         // Both months share byte 25, the start in the low nibble and the end in the high one:
         // March is 3 and November is 11, or B.
         KorrDACTSettings s;
         s.dstStartMonth = TMonth::March;
         s.dstEndMonth = TMonth::November;
         return EncodeKorrDACTSettings(s).mid(25, 1);
       },
       "B3"},
      {"access code of seven characters",
       [] { return EncodeAccessCode(QStringLiteral("1234567")); }, "21 43 65 07"},
      {"IDC Alarm entry of zone 3, CID 110, digits 1 and Z, both accounts",
       [] {
         // The first CID digit sits above the account, 1 and 3. The other two follow low nibble
         // first, so 1 and 0 give 01. The last byte holds the two digits in the same order, and Z
         // becomes the zone number: 1 and 3 give 31.
         EventCodes e{QStringLiteral("110"), QStringLiteral("1"), QStringLiteral("Z"), {}, {}};
         return PackEventEntry3(e, TAccountType::Both, 3);
       },
       "13 01 31"},
      {"zone 10's Z digit",
       [] {
         // A small z counts as well, and zone 10 still fits one nibble as A. With no account the
         // low nibble of the first byte is 0.
         EventCodes e{QStringLiteral("140"), QStringLiteral("3"), QStringLiteral("z"), {}, {}};
         return PackEventEntry3(e, TAccountType::None, 10);
       },
       "10 04 A3"},
      {"system entry writes Z as 0",
       [] {
         // The zone number passed is 0, so Z turns into 0 above the F. CID 301 with account 2
         // packs to 32 10.
         EventCodes e{QStringLiteral("301"), QStringLiteral("F"), QStringLiteral("Z"), {}, {}};
         return PackEventEntry3(e, TAccountType::Account_2, 0);
       },
       "32 10 0F"},
      {"four-byte NAC Trouble entry of NAC zone 2 with restore digit Z",
       [] {
         EventCodes e{QStringLiteral("321"), QStringLiteral("7"), QStringLiteral("1"),
                      QStringLiteral("8"), QStringLiteral("Z")};
         // The fourth byte holds the restore digits, again low nibble first: 8 below, and Z as NAC
         // zone 2 above, giving 28.
         return PackEventEntry4(e, TAccountType::Account_1, 2);
       },
       "31 12 17 28"},
      {"display line LOBBY",
       [] { return PackDisplayText(QStringLiteral("LOBBY")); },
       "4C 4F 42 42 59 20 20 20 20 20 20 20 20 20 20 20 00"},
      {"write payload: dialer memory, address low byte first",
       [] { return WritePayload(kDialerMemory, 0x0122, QByteArray::fromHex("AA")); },
       "01 22 01 AA"},
      {"read payload: panel memory, 47 bytes at 0",
       [] { return ReadPayload(kPanelMemory, 0, 47); }, "00 2F 00 00"},
      {"restore codes", [] { return QByteArray(1, static_cast<char>(PackRestoreCodes(
                                                     QStringLiteral("e"), QStringLiteral("3")))); },
       "E3"},
  };
  // The test time is read the same way whatever the user's locale writes times like.
  const QLocale before;
  // Finnish writes a dot between hours and minutes, so a parser that followed the default locale
  // would stumble over 7:05. Text that is not accepted as a time gives 02 11, which is 2:17.
  QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hex(c.bytes()), QString::fromLatin1(c.expected));
  }
  // The default locale belongs to the whole process and would leak into later tests. The loop
  // checks with EXPECT, not ASSERT, so a mismatch does not skip this line.
  QLocale::setDefault(before);
}

// Each zone takes two bytes from offset 1 on, the type first and the NAC flags in the low bits of
// the second. Each panel size is encoded, checked at fixed offsets, then decoded into a fresh
// panel and compared.
TEST(ConvMemoryMap, BrellPanelBlockLayoutAndRoundTrip) {
  for (const auto& [zones, nacs] : {std::pair{3, 2}, std::pair{5, 2}, std::pair{10, 4}}) {
    SCOPED_TRACE(zones);
    const BrellPanelValues written = brellPanel(zones, nacs);
    const QByteArray block = EncodeBrellPanelBlock(written);
    // ASSERT stops here on a wrong size, because the lines below index straight into the block.
    ASSERT_EQ(block.size(), kBrellPanelBlockLength);
    EXPECT_EQ(static_cast<quint8>(block[0]), 0x05);
    // Slots above the counts are zero, so the NAC bytes always sit at offsets 31-34.
    EXPECT_EQ(block.mid(1 + 2 * zones, 30 - 2 * zones), QByteArray(30 - 2 * zones, '\0'));
    EXPECT_EQ(block.mid(31 + nacs, 4 - nacs), QByteArray(4 - nacs, '\0'));
    EXPECT_EQ(static_cast<quint8>(block[31]), 0x32);  // temporal, class A, silenceable
    // NAC zones 3 and 4 of a zone exist only on a ten-zone panel.
    EXPECT_EQ((static_cast<quint8>(block[2]) & 0x04) != 0, zones == 10);

    BrellPanelValues read;
    // The decoder goes by the counts of the panel it is given, so they have to be set before the
    // call.
    read.idcZones = zones;
    read.nacZones = nacs;
    DecodeBrellPanelBlock(block, read);
    EXPECT_EQ(read.autoSignalSilence, written.autoSignalSilence);
    EXPECT_EQ(read.resetInhibit, written.resetInhibit);
    EXPECT_EQ(read.auxPowerReset, written.auxPowerReset);
    for (int n = 0; n < zones; ++n) {
      EXPECT_EQ(read.zones[n].type, written.zones[n].type);
      EXPECT_EQ(read.zones[n].idcClass, written.zones[n].idcClass);
      // The first two flags come back on every panel size. The whole array is compared just for
      // ten zones, because a smaller panel writes flag 3 as zero although brellPanel sets it.
      EXPECT_EQ(read.zones[n].nac[0], written.zones[n].nac[0]);
      EXPECT_EQ(read.zones[n].nac[1], written.zones[n].nac[1]);
      if (zones == 10) {
        EXPECT_EQ(read.zones[n].nac, written.zones[n].nac);
      }
    }
    for (int m = 0; m < nacs; ++m) {
      EXPECT_EQ(read.nacs[m].output, written.nacs[m].output);
      EXPECT_EQ(read.nacs[m].nacClass, written.nacs[m].nacClass);
      EXPECT_EQ(read.nacs[m].silenceable, written.nacs[m].silenceable);
    }
  }
}

// What a Brell block read keeps: type bytes with no single code, NAC bytes with no output bit,
// and everything above the panel's counts.
TEST(ConvMemoryMap, BrellPanelBlockReadKeepsWhatTheBytesDoNotName) {
  BrellPanelValues v = brellPanel(3, 2);
  // These values go in before the decode, so finding them afterwards shows that the read left them
  // alone.
  v.zones[0].type = TZoneType::WaterFlow_Retard;
  v.zones[1].type = TZoneType::Monitor_nonLatching;
  v.zones[5].type = TZoneType::WaterFlow_Supervisory;  // above the count
  v.nacs[0].output = TOutputType::Temporal;
  QByteArray block(kBrellPanelBlockLength, '\0');
  // The type byte of zone n is at 1 + 2 * (n - 1), so zone 2 is at 3 and zone 6 at 11. Each type
  // has a bit of its own: no bit or two bits name no type, while 0x40 alone does.
  block[1] = 0x00;   // zone 1: no code
  block[3] = 0x03;   // zone 2: two codes
  block[5] = 0x40;   // zone 3: Supervisory_Latching
  block[11] = 0x01;  // zone 6, above the count
  block[31] = 0x30;  // NAC 1: no output bit, class A, silenceable
  block[32] = 0x07;  // NAC 2: all three output bits
  // The cut removes offsets 33 and 34, the bytes of NAC zones 3 and 4, which this panel lacks. The
  // bytes of NAC 1 and 2 at 31 and 32 stay in.
  DecodeBrellPanelBlock(block.left(33), v);  // a short reply reads as zeros
  EXPECT_EQ(v.zones[0].type, TZoneType::WaterFlow_Retard);
  EXPECT_EQ(v.zones[1].type, TZoneType::Monitor_nonLatching);
  EXPECT_EQ(v.zones[2].type, TZoneType::Supervisory_Latching);
  EXPECT_EQ(v.zones[5].type, TZoneType::WaterFlow_Supervisory);
  EXPECT_EQ(v.nacs[0].output, TOutputType::Temporal);
  // An unusable output does not spoil the rest of the byte: class and silenceable are still read
  // from the 0x30.
  EXPECT_EQ(v.nacs[0].nacClass, TClassType::A);
  EXPECT_TRUE(v.nacs[0].silenceable);
  // Three output bits at once name no output, so NAC 2 keeps the value brellPanel gave it.
  EXPECT_EQ(v.nacs[1].output, TOutputType::Sorvane_with_Horn_Silence);
}

// Three bytes of panel settings come first, then four bytes per zone from offset 3, then the NAC
// bytes at 43 to 46. Zone 2 therefore starts at 7, and zone 10 ends at 42.
TEST(ConvMemoryMap, KorrPanelBlockLayoutAndRoundTrip) {
  for (const auto& [zones, nacs] : {std::pair{3, 2}, std::pair{5, 2}, std::pair{10, 4}}) {
    SCOPED_TRACE(zones);
    const KorrPanelValues written = korrPanel(zones, nacs);
    const QByteArray block = EncodeKorrPanelBlock(written);
    ASSERT_EQ(block.size(), kKorrPanelBlockLength);
    EXPECT_EQ(hex(block.left(3)), QStringLiteral("7B 7E 9E"));
    // With three zones this is 28 zero bytes from offset 15 to 42. With ten zones both sides are
    // empty.
    EXPECT_EQ(block.mid(3 + 4 * zones, 40 - 4 * zones), QByteArray(40 - 4 * zones, '\0'));
    EXPECT_EQ(block.mid(43 + nacs, 4 - nacs), QByteArray(4 - nacs, '\0'));
    // Bits 2 and 3 of a zone's second byte are its flags for NAC zones 3 and 4. korrPanel sets
    // both for zone 1, so zeros here mean that the encoder dropped them.
    EXPECT_EQ((static_cast<quint8>(block[4]) & 0x0C) != 0, zones == 10);

    KorrPanelValues read;
    read.idcZones = zones;
    read.nacZones = nacs;
    DecodeKorrPanelBlock(block, read);
    expectSameKorr(read, written);
  }
}

// Starts from a properly encoded block and spoils single fields. The untouched fields must read
// back equal, and the spoilt ones must keep what v already holds, so the whole panel still matches
// the copy taken before.
TEST(ConvMemoryMap, KorrPanelBlockReadKeepsValuesOutsideTheirEnumerations) {
  KorrPanelValues v = korrPanel(3, 2);
  const KorrPanelValues before = v;
  QByteArray block = EncodeKorrPanelBlock(v);
  // The mask clears bits 4 and 5 and leaves the AC fail delay in the low nibble as it was.
  block[0] = static_cast<char>(static_cast<quint8>(block[0]) & 0xCF);  // operating mode 0
  block[3] = static_cast<char>(static_cast<quint8>(block[3]) & 0xF0);  // zone type 0
  block[7] = static_cast<char>((static_cast<quint8>(block[7]) & 0xF0) | 0x0C);  // zone type 12
  // The byte is replaced whole. Its silenceable bit is clear, which agrees with korrPanel, where
  // NAC 2 alone is silenceable.
  block[43] = static_cast<char>(0x30 | 0x07);  // both class bits, output type 7
  DecodeKorrPanelBlock(block, v);
  expectSameKorr(v, before);

  // Lockout codes the panel never writes read as no lockout.
  for (const int code : {1, 2, 5, 6}) {
    // The code goes into the top three bits, so 5 gives A0. Unlike the fields above, lockout does
    // not keep its value: v starts with loRemote_Disconnect, and the first pass must replace it.
    block[2] = static_cast<char>(code << 5);
    DecodeKorrPanelBlock(block, v);
    EXPECT_EQ(v.lockout, TDisableLockOut::loNone) << code;
  }
}

TEST(ConvMemoryMap, ModuleBytes) {
  // Joins the names of the modules in one state in list order, so the expected strings fix the
  // order of the list too.
  const auto names = [](const std::vector<std::pair<const char*, TRemoteModule>>& list,
                        TRemoteModule value) {
    QStringList out;
    for (const auto& [name, v] : list)
      if (v == value) out << QString::fromLatin1(name);
    return out.join(QLatin1Char(' '));
  };
  // With the last argument false, RRM3_A and RRM3_B appear under neither state, although 0xFF sets
  // every bit of the second byte.
  const auto brell = DecodeModuleBytes(0x91, 0xFF, false);
  EXPECT_EQ(names(brell, TRemoteModule::Present),
            QStringLiteral("RSI_A RRM1_A RRM2_A RRM4_A RRM1_B RRM2_B RRM4_B"));
  EXPECT_EQ(names(brell, TRemoteModule::Not_Present),
            QStringLiteral("RSI_B RZI1_A RZI2_A RZI1_B RZI2_B"));
  // 0x44 sets bit 2 in each nibble, which marks RRM3 as present on both A and B.
  const auto korr = DecodeModuleBytes(0x00, 0x44, true);
  EXPECT_EQ(names(korr, TRemoteModule::Present), QStringLiteral("RRM3_A RRM3_B"));
  EXPECT_EQ(korr.size(), 14u);
}

// Two digits share a byte, the first in the low nibble, so E9 is 9 and then a comma. C, D and E
// read as *, # and comma, and F is fill. Ten bytes hold 20 digits, which is why longer numbers are
// cut there.
TEST(ConvMemoryMap, DialDigitsAndHexPairsReadBack) {
  struct Case {
    const char* bytes;
    const char* text;
  } const dial[] = {
      {"E9 21 C3 D4 FF FF FF FF FF FF", "9,123*4#"},
      {"FF FF FF FF FF FF FF FF FF FF", ""},
      {"21 43 65 87 09 21 43 65 87 09", "12345678901234567890"},
      {"F1 32 F5 FF FF FF FF FF FF FF", "1235"},   // a high-nibble fill does not end it
      {"BA F3 4F 55 FF FF FF FF FF FF", "AB3"},     // a low-nibble fill does
  };
  // In the fourth case F1 gives 1, 32 gives 2 and 3, F5 gives 5, and the low F of the next byte
  // ends the number. In the last one the low F of 4F ends it before the 4 is reached.
  for (const Case& c : dial)
    EXPECT_EQ(UnpackDialDigits(QByteArray::fromHex(c.bytes)), QString::fromLatin1(c.text)) << c.bytes;

  AccountValues account;
  // An account block is 24 bytes: three for the ID, ten for each phone number, and one with the
  // event format above the retry count.
  DecodeAccount(EncodeAccount({QStringLiteral("12ab"), QStringLiteral("555-1212"),
                               QStringLiteral("*70,911"), 7, TEventFormat::rf42}),
                account);
  // Letters of the ID come back in upper case. The dash of the primary number has no nibble code
  // and is dropped on writing.
  EXPECT_EQ(account.accountID, QStringLiteral("12AB"));
  EXPECT_EQ(account.primaryPhone, QStringLiteral("5551212"));
  EXPECT_EQ(account.secondaryPhone, QStringLiteral("*70,911"));
  EXPECT_EQ(account.retryCount, 7);
  EXPECT_EQ(account.eventFormat, TEventFormat::rf42);

  // The blanks the write fills a text up with do not come back; a leading blank does.
  EXPECT_EQ(UnpackDisplayText(PackDisplayText(QStringLiteral(" LOBBY"))), QStringLiteral(" LOBBY"));
  // A line holds 16 characters. The cut falls after the blank that follows the euro sign; that
  // blank is then stripped as fill, and the euro sign, which Latin-1 lacks, has become a question
  // mark.
  EXPECT_EQ(UnpackDisplayText(PackDisplayText(QStringLiteral("\u00DCber the 17th \u20AC character"))),
            QStringLiteral("\u00DCber the 17th ?"));
}

TEST(ConvMemoryMap, BrellDACTSettingsRoundTripAndWhatReadsBackDifferently) {
  BrellDACTSettings s;
  s.retryTime = {6, 9};
  s.ringsToAnswer = 12;
  s.ringType = TRingType::Normal;
  s.callingPartyDisconnect = 40;
  s.line1Dialing = TDialType::Tone;
  s.callBackEnable = true;
  s.testFrequency = TTransmissionTestFrequency::tfMonthly;
  s.testTime = QStringLiteral("7:05");
  s.dialerMode = TDialerMode::Modem_Only;
  s.sendRestoral = {false, true};
  s.acFailDelay = TACFailDelay::ac15_hours;
  s.callBackNumber = QStringLiteral("18005551234");
  s.daylightSaving = true;
  s.marketplace = TCountry::Canada;
  s.swingerShutdown = 3;
  const QByteArray block = EncodeBrellDACTSettings(s);
  ASSERT_EQ(block.size(), kBrellSettingsLength);
  BrellDACTSettings r;
  ASSERT_TRUE(DecodeBrellDACTSettings(block, r));
  // Encoding what was read and comparing the blocks covers the stored fields in one check, without
  // naming each of them.
  EXPECT_EQ(EncodeBrellDACTSettings(r), block);
  // The time is stored as an hour byte and a minute byte, so the text is built anew with two
  // digits for each.
  EXPECT_EQ(r.testTime, QStringLiteral("07:05"));

  // LCD_Only has no code of its own and International is written as US.
  s.dialerMode = TDialerMode::LCD_Only;
  s.marketplace = TCountry::International;
  // r still holds Modem_Only and Canada from the first read, so the two values checked next can
  // come only from this block.
  ASSERT_TRUE(DecodeBrellDACTSettings(EncodeBrellDACTSettings(s), r));
  EXPECT_EQ(r.dialerMode, TDialerMode::Single_Line_Dialer);
  EXPECT_EQ(r.marketplace, TCountry::US);

  // Codes no value has keep the values; a stored time that is no time of day is reported.
  QByteArray odd = block;
  // The high nibble C still carries the 12 rings; just the ring type below it is spoilt.
  odd[2] = static_cast<char>(0xC5);  // ring type 5
  odd[5] = 25;                       // hour 25
  odd[7] = static_cast<char>(0x07);  // dialer mode code 7
  odd[18] = static_cast<char>(0x04);  // market bit 2 alone
  r.ringType = TRingType::Normal;
  // Differs from the 07:05 in the block, so a kept time can be told from one read out of it.
  // International below works the same way, since no encoded block reads back as that.
  r.testTime = QStringLiteral("12:00");
  r.dialerMode = TDialerMode::Dual_Line_Dialer;
  r.marketplace = TCountry::International;
  EXPECT_FALSE(DecodeBrellDACTSettings(odd, r));
  EXPECT_EQ(r.ringType, TRingType::Normal);
  EXPECT_EQ(r.testTime, QStringLiteral("12:00"));
  EXPECT_EQ(r.dialerMode, TDialerMode::Dual_Line_Dialer);
  EXPECT_EQ(r.marketplace, TCountry::International);
  EXPECT_EQ(r.swingerShutdown, 3);  // the rest is still read
}

// This dialer has a code for LCD_Only, which the Brell dialer lacks, and it also stores when
// daylight saving starts and ends.
TEST(ConvMemoryMap, KorrDACTSettingsRoundTripAndWhatReadsBackDifferently) {
  KorrDACTSettings s;
  s.retryTime = {10, 5};
  s.ringsToAnswer = 3;
  s.ringType = TRingType::Normal;
  s.callingPartyDisconnect = 8;
  s.line1CutDuration = 20;
  s.line2CutDuration = 30;
  s.dialToneTimeOut = 7;
  s.line2Dialing = TDialType::Tone;
  s.account2Restore = true;
  s.groundFault = true;
  s.blindCallDial = true;
  s.testTime = QStringLiteral("23:45");
  s.testMessageFrequency = 240;
  s.dialerMode = TDialerMode::LCD_Only;
  s.acFailDelay = 13;
  s.callBackNumber = QStringLiteral("#12,3");
  s.marketplace = TCountry::International;
  s.swingerShutdown = 15;
  s.dstAdjustment = 255;
  s.dstStartMonth = TMonth::April;
  s.dstEndMonth = TMonth::October;
  s.dstStartWeek = TDSTWeek::Last;
  s.dstEndWeek = TDSTWeek::Third;
  s.dstStartWeekday = TWeekDay::Saturday;
  s.dstEndWeekday = TWeekDay::Monday;
  s.dstStartHour = 23;
  s.dstEndHour = 1;
  const QByteArray block = EncodeKorrDACTSettings(s);
  ASSERT_EQ(block.size(), kKorrSettingsLength);
  KorrDACTSettings r;
  ASSERT_TRUE(DecodeKorrDACTSettings(block, r));
  // The blocks agree although marketplace now reads US, because International is written with the
  // same bits as US.
  EXPECT_EQ(EncodeKorrDACTSettings(r), block);
  EXPECT_EQ(r.dialerMode, TDialerMode::LCD_Only);
  EXPECT_EQ(r.marketplace, TCountry::US);  // International has no bit of its own

  // The daylight-saving bit is written and not read back.
  s.daylightSaving = true;
  // Set to false by hand, so a read that did take the bit would turn it to true and fail the
  // check.
  r.daylightSaving = false;
  DecodeKorrDACTSettings(EncodeKorrDACTSettings(s), r);
  EXPECT_FALSE(r.daylightSaving);

  // Month nibbles 0 and 13, week 5 and weekday 7 keep the values.
  QByteArray odd = block;
  // D0 puts 0 in the start month and 13 in the end month. The next two bytes spoil both weeks and
  // both weekdays. r still holds the values read from the good block, and those must stay.
  odd[25] = static_cast<char>(0xD0);
  odd[26] = static_cast<char>(0x55);
  odd[27] = static_cast<char>(0x77);
  odd[11] = static_cast<char>(0x04);  // dialer mode 4
  DecodeKorrDACTSettings(odd, r);
  EXPECT_EQ(r.dstStartMonth, TMonth::April);
  EXPECT_EQ(r.dstEndMonth, TMonth::October);
  EXPECT_EQ(r.dstStartWeek, TDSTWeek::Last);
  EXPECT_EQ(r.dstEndWeekday, TWeekDay::Monday);
  EXPECT_EQ(r.dialerMode, TDialerMode::LCD_Only);
}

TEST(ConvMemoryMap, DialerAddressMap) {
  struct Case {
    Layout layout;
    DialerBlock block;
    // Counts from 1. The Brell access code takes four bytes from 0x0070, account 1 follows at
    // 0x0074, and 24 bytes further on account 2 starts at 0x008C.
    int n;
    // Separate from the layout, because a Korr dialer layout also occurs with a panel that is not
    // Korr. SystemWrite2 is then 40 bytes long instead of 44, at the same address.
    bool korrPanel;
    // A length of 0 marks a direction the block has no transfer for: the access code is written
    // but not read, and SystemRead3 is read but not written.
    int address, write, read;
  } const cases[] = {
      {Layout::BrellDACT, DialerBlock::AccessCode, 1, false, 0x0070, 4, 0},
      {Layout::KorrDACT, DialerBlock::AccessCode, 1, true, 0x0095, 4, 0},
      {Layout::BrellDACT, DialerBlock::Account, 2, false, 0x008C, 24, 24},
      {Layout::KorrDACT, DialerBlock::Account, 1, true, 0x0099, 24, 24},
      {Layout::BrellDACT, DialerBlock::IDCEvents, 3, false, 0x0122, 15, 15},
      {Layout::KorrDACT, DialerBlock::IDCEvents, 1, true, 0x0141, 24, 24},
      {Layout::BrellDACT, DialerBlock::NACEvents, 1, false, 0x01E5, 3, 3},
      {Layout::KorrDACT, DialerBlock::NACEvents, 1, true, 0x0231, 8, 8},
      {Layout::BrellDACT, DialerBlock::SystemRead3, 1, false, 0x0100, 0, 4},
      {Layout::KorrDACT, DialerBlock::SystemWrite2, 1, true, 0x0115, 44, 0},
      {Layout::KorrDACT, DialerBlock::SystemWrite2, 1, false, 0x0115, 40, 0},
      {Layout::BrellDACT, DialerBlock::DisplayLine, 2, false, 0x026F, 17, 17},
      {Layout::KorrDACT, DialerBlock::DisplayLine, 1, true, 0x0273, 17, 17},
      {Layout::KorrDACT, DialerBlock::IDCText, 1, true, 0x0295, 17, 17},
  };
  for (const Case& c : cases) {
    // The address is traced in decimal, so 0x0115 shows as 277. Both SystemWrite2 cases share it;
    // their expected lengths of 44 and 40 tell them apart.
    SCOPED_TRACE(c.address);
    const auto place = DialerBlockPlace(c.layout, c.block, c.n, c.korrPanel);
    // The result is empty when the layout has no such block, so it must be checked before it is
    // dereferenced.
    ASSERT_TRUE(place);
    EXPECT_EQ(place->address, c.address);
    EXPECT_EQ(place->writeLength, c.write);
    EXPECT_EQ(place->readLength, c.read);
  }
  EXPECT_FALSE(DialerBlockPlace(Layout::KorrDACT, DialerBlock::RestoreCodes));
  EXPECT_FALSE(DialerBlockPlace(Layout::BrellDACT, DialerBlock::IDCText, 1));
}

TEST(ConvMemoryMap, EventEntryReadsItsNibbles) {
  const QByteArray bytes = QByteArray::fromHex("13 01 31 27 95 4A C8");
  // One reader serves both entries: the first call uses up three bytes, and the four-byte entry
  // starts right behind them at 27. Swapping the calls would shift the nibbles.
  ByteReader in(bytes);
  const EventEntry three = ReadEventEntry(in, false);
  // The extra parentheses keep the comma in std::array<int, 3> from splitting the macro's
  // arguments.
  EXPECT_EQ(three.cid, (std::array<int, 3>{1, 1, 0}));
  EXPECT_EQ(three.account, 3);
  EXPECT_EQ(three.act1, 1);
  EXPECT_EQ(three.act2, 3);
  const EventEntry four = ReadEventEntry(in, true);
  EXPECT_EQ(four.cid, (std::array<int, 3>{2, 5, 9}));
  EXPECT_EQ(four.account, 7);
  // The low nibble comes first, so 4A reads as A and then 4, and C8 below as 8 and then C.
  EXPECT_EQ(HexChar(four.act1) + HexChar(four.act2), QStringLiteral("A4"));
  EXPECT_EQ(HexChar(four.res1) + HexChar(four.res2), QStringLiteral("8C"));
}
