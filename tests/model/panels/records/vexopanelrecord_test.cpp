/*
 * Checks the 120-byte main record of a Vexo panel, byte by byte when `panel` is saved and property
 * by property when `other` loads. A fully filled document is compared with a golden record, and
 * the later tests take single fields to their limits by patching a zeroed or saved record at fixed
 * offsets. Layout and accepted values depend on the document's database version, which has to be
 * set before a save or load. Two globals, CurrentChannel and SeftiSensors, also take part in the
 * record. Saving changes the document too, and a failed save or load must leave document, stream
 * and copies alone.
 */
#include <QDir>

#include "model/panels/records/vexorecordfixture.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"

namespace {

class PanelRecord : public VexoRecords {
 protected:
  // A document that sets every field of the record to something other than its default.
  void fillFixture() {
    // These two are globals, not properties of the document, yet they reach the record as the
    // edition at byte 42 and the sensor byte at 99.
    CurrentChannel = TChannel::Vexo_Mavro;
    SeftiSensors = true;
    TPropVexoPanel& p = *panel.PropPanel();
    panel.PropBanner()->setLine_1("MAIN LOBBY");
    panel.PropBanner()->setLine_2("Bldg 7");
    p.setZone_Resound(TNoYes::No);
    p.setReset_Inhibit(TVexoResetInhibit::ri1_Minute);
    p.setDaylight_Saving_Time(TNoYes::Yes);
    p.setLanguage(TLanguage::ES_CO);
    p.setMarketplace(TCountry::International);
    p.setStandAlone(TNoYes::Yes);
    p.setAC_Fail_Delay(TVexoACFailDelay::sa3_hours);
    p.setAuto_Signal_Silence(TVexoAutoSignalSilence::si10);
    p.setIn_Suite_Auto_Signal_Silence_Timer(TVexoInSuiteAutoSignalSilenceTimer::isss7);
    p.setDay_Start("07:30");
    p.setNight_Start("22:15");
    p.setEvent_Notification(TEventNotification::enDevice);
    // The classes alternate so that each output's bit can be told from its neighbour's: A at 1 and
    // 3 sets 0x80 and 0x20 of byte 60, and the annunciator adds 0x08, giving a8.
    panel.GetPropVexoNACZone(1)->setNAC_Class(TClassType::A);
    panel.GetPropVexoNACZone(2)->setNAC_Class(TClassType::B);
    panel.GetPropVexoNACZone(3)->setNAC_Class(TClassType::A);
    panel.GetPropVexoNACZone(4)->setNAC_Class(TClassType::B);
    p.setAnnunciator_Class(TClassType::A);
    // Three loops make loop 3 fill byte 103 while byte 104, for loop 4, stays 0.
    p.setNumber_of_Loops(TNumLoop::nl3);
    setLoop(panel, 1, TClassType::A, TNoYes::Yes, TLoopFastGroupRange::grNone);
    setLoop(panel, 2, TClassType::B, TNoYes::No, TLoopFastGroupRange::gr101To125);
    setLoop(panel, 3, TClassType::A, TNoYes::Yes, TLoopFastGroupRange::gr1To25);
    p.setLevel_1_Password("1234");
    p.setLevel_2_Password("0042");
    p.setAnnunciator_Password("0123");
    p.setIP1(192), p.setIP2(168), p.setIP3(1), p.setIP4(20);
    p.setSubNetMask1(255), p.setSubNetMask2(255), p.setSubNetMask3(255), p.setSubNetMask4(0);
    p.setGateway1(192), p.setGateway2(168), p.setGateway3(1), p.setGateway4(1);
    p.setPanel_Lock_Remote_Read(TNoYes::Yes);
    p.setDST_ADjustment(60);
    // Start and end share one byte, start in the high nibble: March and November give 3b, second
    // and first week give 10, Saturday and Monday give 61.
    p.setDST_Start_Month(TMonth::March);
    p.setDST_End_Month(TMonth::November);
    p.setDST_Start_Week(TDSTWeek::Second);
    p.setDST_End_Week(TDSTWeek::First);
    p.setDST_Start_Weekday(TWeekDay::Saturday);
    p.setDST_End_Weekday(TWeekDay::Monday);
    p.setDST_Start_Hour(2);
    p.setDST_End_Hour(3);
    p.setAux_Reset(TNoYes::Yes);
    p.setUser_Key_1_Enabled(TNoYes::No);
    p.setUser_Key_2_Enabled(TNoYes::Yes);
    p.setVoltage(TVexoVoltage::vo230);
    panel.PropTCPIP()->setTCP_IP_Port(3001);
  }

  // Takes the document as a parameter because the loop test prepares loops on `other` as well as
  // on `panel`.
  static void setLoop(TVexoPanel& target, int n, TClassType cls, TNoYes mapping,
                      TLoopFastGroupRange range) {
    target.GetPropLoop(n)->setLoop_Class(cls);
    target.GetPropLoop(n)->setMapping(mapping);
    target.GetPropLoop(n)->setFast_Group_Range(range);
  }

  QByteArray save() {
    QByteArray record;
    panel.SaveToStream(record);
    return record;
  }
  // The record written once more with some bytes changed, read into `other`.
  void load(const QByteArray& record) { other.LoadFromStream(record); }
  // Changes a by-value copy from pairs of offset and value, so one saved record can serve several
  // loads. The offsets have to lie inside the record, and the cast lets values above 127 be
  // written as plain ints.
  static QByteArray with(QByteArray record, std::initializer_list<std::pair<int, int>> bytes) {
    for (auto [offset, value] : bytes) record[offset] = static_cast<char>(value);
    return record;
  }
};

// The properties the record carries, for the round trip.
const QStringList kPanelProperties = {
    "Zone_Resound", "Reset_Inhibit", "Daylight_Saving_Time", "Language", "Marketplace",
    "StandAlone", "AC_Fail_Delay", "Auto_Signal_Silence", "In_Suite_Auto_Signal_Silence_Timer",
    "Day_Start", "Night_Start", "Event_Notification", "Annunciator_Class", "Number_of_Loops",
    "Level_1_Password", "Level_2_Password", "Annunciator_Password", "IP1", "IP2", "IP3", "IP4",
    "SubNetMask1", "SubNetMask2", "SubNetMask3", "SubNetMask4", "Gateway1", "Gateway2",
    "Gateway3", "Gateway4", "Panel_Lock_Remote_Read", "DST_ADjustment", "DST_Start_Month",
    "DST_End_Month", "DST_Start_Week", "DST_End_Week", "DST_Start_Weekday", "DST_End_Weekday",
    "DST_Start_Hour", "DST_End_Hour", "Aux_Reset", "User_Key_1_Enabled", "User_Key_2_Enabled",
    "Voltage"};

TEST_F(PanelRecord, AFixtureDocumentGivesItsGoldenBytesAndReadsBackWhole) {
  fillFixture();
  const QByteArray record = save();
  // The loop bytes are 61 and 62 for loops 1 and 2, and 103 and 104 for loops 3 and 4. In each,
  // 0x80 is class A, 0x40 says the loop is there, 0x20 is mapping and 0x08 the second of the
  // loop's fast group ranges, so e0 is a class A loop with mapping and 48 a class B loop with its
  // fast group.
  const QByteArray golden =
      QByteArray("MAIN LOBBY          Bldg 7              ") +
      hex("00"          // end of the banner
          "e2"          // no zone resound, reset inhibit, daylight saving, stand-alone
          "00000002"    // edition of the Mavro channel
          "03" "0a"     // AC fail delay 3 hours, auto signal silence 10 minutes
          "0730" "2215" // day and night start
          "00000000"    // not the US market
          "00000002"    // event notification by device
          "a8"          // NAC 1 and 3 class A, annunciator class A
          "e0" "48"     // loop 1 A with mapping; loop 2 present with its fast group
          "1234" "0042" "0123"
          "00000000000000"
          "c0a80114" "ffffff00" "c0a80101"
          "01" "3c" "3b" "10" "61" "02" "03"  // lock, DST adjustment, months, weeks, days, hours
          "a0" "04" "04" "02" "01" "07"       // aux reset + key 2, 230 V, ES_CO, International,
                                              // Sefti sensors, in-suite timer 7
          "0bb9"                              // TCP/IP port 3001
          "e0" "00"                           // loop 3 A with mapping, no loop 4
          "000000000000000000000000000000");
  ASSERT_EQ(golden.size(), 120);
  EXPECT_EQ(record.toHex(), golden.toHex());
  EXPECT_EQ(copy("Downloaded/Panel.bin"), record);

  load(record);
  // Compares the properties of the panel object itself. Banner, NAC outputs, loops and the TCP/IP
  // port live in objects of their own and are checked one by one below.
  EXPECT_EQ(values(*other.PropPanel(), kPanelProperties), values(*panel.PropPanel(), kPanelProperties));
  EXPECT_EQ(other.PropBanner()->Line_1(), "MAIN LOBBY");
  EXPECT_EQ(other.PropBanner()->Line_2(), "Bldg 7");
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(other.GetPropVexoNACZone(n)->NAC_Class(), panel.GetPropVexoNACZone(n)->NAC_Class()) << n;
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(other.GetPropLoop(n)->Loop_Class(), panel.GetPropLoop(n)->Loop_Class()) << n;
    EXPECT_EQ(other.GetPropLoop(n)->Mapping(), panel.GetPropLoop(n)->Mapping()) << n;
  }
  EXPECT_EQ(other.GetPropLoop(2)->Fast_Group_Range(), TLoopFastGroupRange::gr101To125);
  EXPECT_EQ(other.GetPropLoop(3)->Fast_Group_Range(), TLoopFastGroupRange::gr1To25);
  EXPECT_EQ(other.PropTCPIP()->TCP_IP_Port(), 3001);
  EXPECT_EQ(copy("Uploaded/Panel.bin"), record);
}

TEST_F(PanelRecord, WritingAnswersAtThePanelsAddressWithTheLevel2Password) {
  fillFixture();
  // 300 is 0x12c. Only the low byte 2c is sent, and the carry must not turn the third octet from
  // 01 into 02.
  panel.PropPanel()->setGateway4(300);  // edited outside the program: stays in its own byte
  EXPECT_EQ(save().mid(84, 4), hex("c0a8012c"));
  // These values were not set by the test: saving puts the level 2 password and the panel's own
  // address into the properties used for the connection. Calling save() therefore changes `panel`.
  EXPECT_EQ(panel.PropPanel()->Password(), "0042");
  EXPECT_EQ(panel.PropTCPIP()->IP1(), 192);
  EXPECT_EQ(panel.PropTCPIP()->IP4(), 20);
}

TEST_F(PanelRecord, LoopBytesFollowTheLoopCount) {
  // One loop: loop 2's own class and mapping bits are still sent, loops 3 and 4 are not.
  panel.PropPanel()->setNumber_of_Loops(TNumLoop::nl1);
  setLoop(panel, 1, TClassType::B, TNoYes::Yes, TLoopFastGroupRange::grNone);
  setLoop(panel, 2, TClassType::A, TNoYes::Yes, TLoopFastGroupRange::gr101To125);
  setLoop(panel, 3, TClassType::A, TNoYes::Yes, TLoopFastGroupRange::gr126To150);
  const QByteArray one = save();
  // Positions double in the hexadecimal text, so this is bytes 61 and 62. Loop 1 gives 60, present
  // with mapping. Loop 2 gives a0, class A with mapping but without the 0x40 of a loop that is
  // there, and its fast group is left out.
  EXPECT_EQ(one.toHex().mid(2 * 61, 4), "60a0");
  EXPECT_EQ(one[103], 0);
  EXPECT_EQ(one[104], 0);

  // Only loop 4 says it is there: four loops, loops 2 and 3 keep their settings.
  setLoop(other, 2, TClassType::A, TNoYes::Yes, TLoopFastGroupRange::gr101To125);
  setLoop(other, 3, TClassType::A, TNoYes::No, TLoopFastGroupRange::gr126To150);
  // The highest loop marked as present sets the count. Byte 62 is zero here, so loop 2 staying
  // class A shows that the bytes of an absent loop are not applied.
  load(with(QByteArray(120, '\0'), {{61, 0x40}, {104, 0x48}}));
  EXPECT_EQ(other.PropPanel()->Number_of_Loops(), TNumLoop::nl4);
  EXPECT_EQ(other.GetPropLoop(2)->Loop_Class(), TClassType::A);
  EXPECT_EQ(other.GetPropLoop(3)->Fast_Group_Range(), TLoopFastGroupRange::gr126To150);
  // The bit 0x08 stands for a different range on each loop: 101 to 125 on loop 2, but 151 to 175
  // on loop 4.
  EXPECT_EQ(other.GetPropLoop(4)->Fast_Group_Range(), TLoopFastGroupRange::gr151To175);
  EXPECT_EQ(other.GetPropLoop(4)->Loop_Class(), TClassType::B);

  // No loop beyond the first.
  load(with(QByteArray(120, '\0'), {{61, 0x40}}));
  EXPECT_EQ(other.PropPanel()->Number_of_Loops(), TNumLoop::nl1);
}

TEST_F(PanelRecord, VersionsUpTo13HaveNoSilenceTimersAndNoFastGroups) {
  fillFixture();
  atVersion("13");
  const QByteArray record = save();
  EXPECT_EQ(record[47], 0);
  EXPECT_EQ(record[100], 0);
  EXPECT_EQ(static_cast<uint8_t>(record[62]), 0x40);  // loop 2 present, its fast group not sent
  // Puts values that later versions accept into the two timer bytes. At version 13 they have to be
  // ignored on reading too, not just left out on writing.
  load(with(record, {{47, 10}, {100, 7}}));
  EXPECT_EQ(other.PropPanel()->Auto_Signal_Silence(), TVexoAutoSignalSilence::siOff);
  EXPECT_EQ(other.PropPanel()->In_Suite_Auto_Signal_Silence_Timer(),
            TVexoInSuiteAutoSignalSilenceTimer::isssOff);

  // From 14 on: si5 is 5 minutes, off is 0; out-of-range minutes leave silence off.
  atVersion("14");
  struct Case {
    TVexoAutoSignalSilence value;
    int byte;
  };
  for (const Case& c : {Case{TVexoAutoSignalSilence::si5, 5}, Case{TVexoAutoSignalSilence::siOff, 0},
                        Case{TVexoAutoSignalSilence::si30, 30}}) {
    panel.PropPanel()->setAuto_Signal_Silence(c.value);
    const QByteArray written = save();
    EXPECT_EQ(written[47], c.byte);
    // A value that none of the cases expects, so a load that leaves the property alone cannot
    // pass, above all for off.
    other.PropPanel()->setAuto_Signal_Silence(TVexoAutoSignalSilence::si20);
    load(written);
    EXPECT_EQ(other.PropPanel()->Auto_Signal_Silence(), c.value) << c.byte;
  }
  for (int bad : {3, 31, 255}) {
    // The cases above end with 30 minutes, so the first bad value also shows that silence is
    // switched off and not kept.
    load(with(QByteArray(120, '\0'), {{47, bad}}));
    EXPECT_EQ(other.PropPanel()->Auto_Signal_Silence(), TVexoAutoSignalSilence::siOff) << bad;
  }
}

// A password is four nibbles in two bytes, so 01 23 is "0123" and not 123. The level passwords
// keep any nibble as a hexadecimal digit, while the annunciator's has to be decimal and falls back
// to "6048".
TEST_F(PanelRecord, PasswordsKeepTheirLeadingZeros) {
  struct Case {
    int high, low;
    const char* level, *annunciator;
  } cases[] = {
      {0x01, 0x23, "0123", "0123"},
      {0x00, 0x07, "0007", "0007"},
      {0x0a, 0x23, "0A23", "6048"},  // no decimal password: the annunciator's default
      {0xff, 0xff, "FFFF", "6048"},
  };
  for (const Case& c : cases) {
    // The same pair goes into all three passwords, level 1 at 63, level 2 at 65 and annunciator at
    // 67, so one row shows where their reading differs.
    load(with(QByteArray(120, '\0'),
              {{63, c.high}, {64, c.low}, {65, c.high}, {66, c.low}, {67, c.high}, {68, c.low}}));
    EXPECT_EQ(other.PropPanel()->Level_1_Password(), c.level);
    EXPECT_EQ(other.PropPanel()->Level_2_Password(), c.level);
    EXPECT_EQ(other.PropPanel()->Annunciator_Password(), c.annunciator);
  }
  // What was read is written back as it came.
  load(with(QByteArray(120, '\0'), {{67, 0x01}, {68, 0x23}}));
  other.PropPanel()->setDatabase_Version("16");
  QByteArray again;
  other.SaveToStream(again);
  EXPECT_EQ(again.mid(67, 2), hex("0123"));
}

TEST_F(PanelRecord, LanguageAndMarketplaceTakeTheBitsFirstThenTheCodes) {
  // French is written twice, as bit 0x10 of byte 41 and as code 1 in byte 97. Moving on to ES_CO
  // has to clear the bit, because the reader would otherwise still see French.
  panel.PropPanel()->setLanguage(TLanguage::FR_CA);
  QByteArray record = save();
  EXPECT_EQ(record[41] & 0x10, 0x10);
  EXPECT_EQ(record[97], 1);
  panel.PropPanel()->setLanguage(TLanguage::ES_CO);
  record = save();
  EXPECT_EQ(record[41] & 0x10, 0);
  EXPECT_EQ(record[97], 4);

  struct Case {
    int options, language, market;
    TLanguage readLanguage;
    TCountry readMarket;
  } cases[] = {
      {0x10, 4, 0, TLanguage::FR_CA, TCountry::US},  // the French bit wins over the code
      {0x00, 3, 1, TLanguage::PT_BR, TCountry::Canada},
      {0x00, 9, 7, TLanguage::EN_US, TCountry::US},  // unknown codes
      {0x08, 0, 2, TLanguage::EN_US, TCountry::Canada},
  };
  for (const Case& c : cases) {
    load(with(QByteArray(120, '\0'), {{41, c.options}, {97, c.language}, {98, c.market}}));
    EXPECT_EQ(other.PropPanel()->Language(), c.readLanguage) << c.language;
    EXPECT_EQ(other.PropPanel()->Marketplace(), c.readMarket) << c.market;
  }
}

TEST_F(PanelRecord, TimesBannerAndTheSensorSwitch) {
  panel.PropBanner()->setLine_1("abc");
  panel.PropBanner()->setLine_2("");
  panel.PropPanel()->setDay_Start("07:30");
  panel.PropPanel()->setNight_Start("9x:5");  // a character that is no digit, and one missing: 0
  const QByteArray record = save();
  EXPECT_EQ(record.left(41), QByteArray("abc") + QByteArray(37, ' ') + '\0');
  // The times are packed digit by digit: "07:30" gives 07 30, and "9x:5" gives 90 50 with zeroes
  // for the x and the missing last digit.
  EXPECT_EQ(record.mid(48, 4), hex("07309050"));

  // Switched off after the save, so that only byte 99 of the patched record can turn it on again.
  SeftiSensors = false;
  load(with(record, {{48, 0x1a}, {99, 1}}));
  EXPECT_EQ(other.PropBanner()->Line_1(), "abc");
  EXPECT_EQ(other.PropBanner()->Line_2(), "");
  // Reading does not check the digits: 0x1a comes back as the text "1A", not as a corrected hour.
  EXPECT_EQ(other.PropPanel()->Day_Start(), "1A:30");
  EXPECT_EQ(other.PropPanel()->Night_Start(), "90:50");
  EXPECT_TRUE(SeftiSensors);
  load(record);
  // The saved record has 0 in byte 99, so a load also switches the global off; it does not only
  // raise it.
  EXPECT_FALSE(SeftiSensors);
}

TEST_F(PanelRecord, AShortRecordReadsAsZeroesAndBadNumbersKeepTheDocument) {
  // The three values differ from what zero bytes could suggest, so keeping them is told apart from
  // reading them.
  other.PropPanel()->setVoltage(TVexoVoltage::vo220);
  other.PropPanel()->setDST_Start_Month(TMonth::April);
  other.PropPanel()->setAC_Fail_Delay(TVexoACFailDelay::sa2_hours);
  // The 97 bytes end right after the voltage. Delay 16 and voltage 6 are refused, and 0x0c holds
  // no start month but 12, December, as the end month. The port at 101 lies past the end and reads
  // as 0.
  load(with(QByteArray(97, '\0'), {{46, 16}, {90, 0x0c}, {96, 6}}));
  EXPECT_EQ(other.PropPanel()->Voltage(), TVexoVoltage::vo220);
  EXPECT_EQ(other.PropPanel()->DST_Start_Month(), TMonth::April);  // nibble 0 is no month
  EXPECT_EQ(other.PropPanel()->DST_End_Month(), TMonth::December);
  EXPECT_EQ(other.PropPanel()->AC_Fail_Delay(), TVexoACFailDelay::sa2_hours);
  EXPECT_EQ(other.PropTCPIP()->TCP_IP_Port(), 0);
  // The copy is the record filled up to its full length, not the 97 bytes that came in.
  EXPECT_EQ(copy("Uploaded/Panel.bin").size(), 120);
}

TEST_F(PanelRecord, AVersionThatIsNoNumberOrABadBytePoolChangesNothing) {
  fillFixture();
  // "1x" is no number, so the save stops before it writes the stream. The password is still not
  // the level 2 one, which shows that the changes a save makes to the document have not happened
  // either.
  panel.PropPanel()->setDatabase_Version("1x");
  QByteArray stream("untouched");
  EXPECT_THROW(panel.SaveToStream(stream), QuenbyError);
  EXPECT_EQ(stream, "untouched");
  EXPECT_NE(panel.PropPanel()->Password(), "0042");

  panel.PropPanel()->setDatabase_Version("16");
  // The G makes the pool unreadable as hexadecimal. The version is valid again by now, so it is
  // the pool that raises the error.
  panel.PropPanel()->setByte_Pool("00G1");
  EXPECT_THROW(panel.SaveToStream(stream), QuenbyError);
  EXPECT_EQ(stream, "untouched");
  EXPECT_FALSE(QFile::exists(home.file("Downloaded/Panel.bin")));

  // An empty version is an error for this record, whereas the dialer record takes it as 0. The
  // check comes before any field is read, so the banner is not overwritten with the letters of the
  // record.
  other.PropPanel()->setDatabase_Version("");
  other.PropBanner()->setLine_1("kept");
  EXPECT_THROW(load(QByteArray(120, 'A')), QuenbyError);
  EXPECT_EQ(other.PropBanner()->Line_1(), "kept");
}

TEST_F(PanelRecord, ACopyThatCannotBeWrittenIsLoggedAndTheRecordStillRead) {
  // With a file of that name in the way, the folder cannot be made and the copy fails. Keeping
  // copies is secondary: the load has to finish without an exception and only leave a line in the
  // log.
  QFile blocker(home.file("Uploaded"));  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  testing::internal::CaptureStderr();
  load(with(QByteArray(120, '\0'), {{0, 'Z'}}));
  const std::string log = testing::internal::GetCapturedStderr();
  // The zeroes after the Z end the line, so none of them show up in the text.
  EXPECT_EQ(other.PropBanner()->Line_1(), "Z");
  EXPECT_NE(log.find("Panel.bin"), std::string::npos) << log;
}

}  // namespace
