// The panel record: the panel-wide settings as one record of 120 bytes.

#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/records/vexorecordtables.h"
#include "model/panels/records/vexorecordvalues.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"

using namespace vexorecord;

namespace {

using P = PanelField;
// Save and load both address the record through this one layout, so a field has the same position
// and width in either direction.
constexpr const RecordLayout<P>& kLayout = kPanelRecord;

// Fields that exist from this database version on.
constexpr int kTimerVersion = 14;
// Both directions keep their copy under this file name; the "Downloaded" or "Uploaded" argument is
// what tells the two copies apart.
constexpr char kPanelCopy[] = "Panel.bin";
// Used on load when the annunciator password in the record holds a digit from A to F.
constexpr char kDefaultAnnunciatorPassword[] = "6048";

namespace option {
// NoZoneResound has the opposite sense to its property: the bit is set when zone resound is No.
// The bits are ORed together, so daylight saving, Canada and stand-alone with nothing else set
// give 0x20 | 0x08 | 0x02 = 0x2A.
constexpr uint8_t NoZoneResound = 0x80, ResetInhibit = 0x40, DaylightSaving = 0x20, French = 0x10,
                  Canada = 0x08, StandAlone = 0x02;
}
namespace loopbit {
// The four loop bytes share these bits, but loop 1 is a special case: save does not use FastGroup
// for it, and load does not look at its Present bit.
constexpr uint8_t ClassA = 0x80, Present = 0x40, Mapping = 0x20, FastGroup = 0x08;
}
namespace keybit {
constexpr uint8_t AuxReset = 0x80, UserKey1 = 0x40, UserKey2 = 0x20;
}
constexpr uint8_t kAnnunciatorClassA = 0x08;

// The loop bytes of loops 1 to 4, and the fast-group range that is each loop's own.
constexpr P kLoopFields[] = {P::Loop1, P::Loop2, P::Loop3, P::Loop4};
// Indexed by loop number minus one. Loop 1 has no range of its own; its grNone entry just keeps
// the index in step and is not compared, because the fast-group test in the save starts at loop 2.
constexpr TLoopFastGroupRange kOwnRange[] = {TLoopFastGroupRange::grNone,
                                             TLoopFastGroupRange::gr101To125,
                                             TLoopFastGroupRange::gr126To150,
                                             TLoopFastGroupRange::gr151To175};
// Also indexed by loop number minus one. It gives the enum value for a loop number without relying
// on how the enum is numbered.
constexpr TNumLoop kLoopCounts[] = {TNumLoop::nl1, TNumLoop::nl2, TNumLoop::nl3, TNumLoop::nl4};

// The language and marketplace codes of bytes 97 and 98.
struct LanguageCode {
  TLanguage language;
  uint8_t code;
};
// Searched in both directions, so a language added here is known to save and load at once. Each
// code must appear once, as the first match wins. No row uses code 2.
constexpr LanguageCode kLanguageCodes[] = {{TLanguage::EN_US, 0},
                                           {TLanguage::FR_CA, 1},
                                           {TLanguage::PT_BR, 3},
                                           {TLanguage::ES_CO, 4}};

// A language without a row goes out as 0, the code of EN_US, and so comes back as EN_US.
uint8_t languageCode(TLanguage language) {
  for (const LanguageCode& row : kLanguageCodes)
    if (row.language == language) return row.code;
  return 0;
}

// The inverse of languageCode. A code without a row, such as 2, gives EN_US.
TLanguage languageOfCode(uint8_t code) {
  for (const LanguageCode& row : kLanguageCodes)
    if (row.code == code) return row.language;
  return TLanguage::EN_US;
}

// The edition the program runs as.
uint32_t editionCode() {
  // The result depends on the global CurrentChannel and not on the panel, so the same project
  // gives a different Edition field under another edition. The load does not read that field back.
  switch (CurrentChannel) {
    case TChannel::Vexo_Tarn:
      return 3;
    case TChannel::Vexo_Mavro:
      return 2;
    case TChannel::Vexo_Yorl:
      return 1;
    default:
      return 0;
  }
}

uint8_t bitIf(bool condition, uint8_t bit) { return condition ? bit : 0; }
bool yes(TNoYes value) { return value == TNoYes::Yes; }
// Takes a masked value directly, since a nonzero number converts to true: options & 0x20 is either
// 0, giving No, or 0x20, giving Yes.
TNoYes noYes(bool value) { return value ? TNoYes::Yes : TNoYes::No; }
TClassType classOf(bool a) { return a ? TClassType::A : TClassType::B; }

// Four octets one byte each, the first octet first: the packed value's bytes in the order it
// holds them. An octet beyond 255 keeps to its own byte.
uint32_t packedOctets(int o1, int o2, int o3, int o4) {
  // The masks stop an oversized octet from spilling into its neighbours: 300 & 0xFF is 44, and the
  // other three octets are unchanged.
  return static_cast<uint32_t>(TVexoPanel::PackIPOctets(o1 & 0xFF, o2 & 0xFF, o3 & 0xFF, o4 & 0xFF));
}

}  // namespace

// Builds the record in a local buffer from the panel, banner, NAC zone, loop and TCP/IP
// properties. The caller's aStream is assigned near the end, so an exception before that leaves it
// as it was. Saving also changes the project: the address and password the program uses are set to
// those of the panel.
void TVexoPanel::SaveToStream(QByteArray& aStream) {
  TPropVexoPanel& panel = *fPropPanel;
  // The version decides further down whether the timers and fast-group bits are written. Below 14
  // the timer fields keep what blank() put there and the fast-group bits stay clear.
  const int version = RequireWholeNumber(panel.Database_Version());
  CheckBytePool(panel.Byte_Pool());
  QByteArray record = kLayout.blank();

  // Both banner lines travel as one Latin-1 text, one byte per character, which the load turns
  // back with fromLatin1.
  kLayout.putBytes(record, P::Banner,
                   MessageLinesLabel(fPropBanner->Line_1(), fPropBanner->Line_2()).toLatin1());

  // French and Canada each name a single choice. Any other language or marketplace leaves its bit
  // clear and is told by LanguageCode and MarketCode further down.
  kLayout.put(record, P::Options,
              bitIf(panel.Zone_Resound() == TNoYes::No, option::NoZoneResound) |
                  bitIf(panel.Reset_Inhibit() == TVexoResetInhibit::ri1_Minute, option::ResetInhibit) |
                  bitIf(yes(panel.Daylight_Saving_Time()), option::DaylightSaving) |
                  bitIf(panel.Language() == TLanguage::FR_CA, option::French) |
                  bitIf(panel.Marketplace() == TCountry::Canada, option::Canada) |
                  bitIf(yes(panel.StandAlone()), option::StandAlone));
  kLayout.put(record, P::Edition, editionCode());
  kLayout.put(record, P::ACFailDelay, static_cast<uint32_t>(panel.AC_Fail_Delay()));
  if (version >= kTimerVersion) {
    // Zero stays 0, while other values go out 4 higher: enum value 1 is sent as 5, and the load
    // takes the 4 off again. Without the separate case, off would go out as 4.
    const int silence = static_cast<int>(panel.Auto_Signal_Silence());
    kLayout.put(record, P::AutoSignalSilence, silence == 0 ? 0 : static_cast<uint32_t>(silence + 4));
    kLayout.put(record, P::InSuiteTimer,
                static_cast<uint32_t>(panel.In_Suite_Auto_Signal_Silence_Timer()));
  }
  kLayout.put(record, P::DayStart, TimeStrToBCD(panel.Day_Start()));
  kLayout.put(record, P::NightStart, TimeStrToBCD(panel.Night_Start()));
  kLayout.put(record, P::USMarket, panel.Marketplace() == TCountry::US ? 1 : 0);
  // The mask keeps bit 7 clear whatever the property holds.
  kLayout.put(record, P::EventNotification, static_cast<uint32_t>(panel.Event_Notification()) & 0x7F);

  uint8_t classBits = 0;
  // Zones fill the byte from the top bit down: zone 1 is 0x80, zone 2 is 0x40. Zones 1 and 3 in
  // class A give 0x80 | 0x20 = 0xA0. The limit of 8 keeps the shift count from going negative.
  for (int n = 1; n <= GetNumNACZones() && n <= 8; ++n)
    if (GetPropVexoNACZone(n)->NAC_Class() == TClassType::A) classBits |= 1u << (8 - n);
  classBits |= bitIf(panel.Annunciator_Class() == TClassType::A, kAnnunciatorClassA);
  kLayout.put(record, P::ClassBits, classBits);

  // Loop 1 is always there; loops 2 to 4 say whether they are, and the fast-group range that
  // is theirs. Loop 2's class and mapping bits are sent whatever the loop count.
  const int loops = GetNumOfLoop();
  for (int n = 1; n <= 4; ++n) {
    const bool present = n <= loops;
    // Loops 3 and 4 beyond the loop count are passed over, so their bytes stay as blank() made
    // them.
    if (n > 2 && !present) continue;
    // Loop 2 is reached even when the panel has one loop, so GetPropLoop(2) must return an object
    // then too.
    TPropVexoLoop& loop = *GetPropLoop(n);
    uint8_t bits = bitIf(loop.Loop_Class() == TClassType::A, loopbit::ClassA) |
                   bitIf(yes(loop.Mapping()), loopbit::Mapping);
    if (n == 1) bits |= loopbit::Present;
    if (n > 1 && present) {
      bits |= loopbit::Present;
      // One bit can tell no more than "own range or not". Loop 2 with gr101To125 sets it; another
      // range leaves it clear, and a load then gives gr1To25.
      if (version >= kTimerVersion && loop.Fast_Group_Range() == kOwnRange[n - 1])
        bits |= loopbit::FastGroup;
    }
    kLayout.put(record, kLoopFields[n - 1], bits);
  }

  kLayout.put(record, P::Level1Password, BCDStrToWord(panel.Level_1_Password()));
  kLayout.put(record, P::Level2Password, BCDStrToWord(panel.Level_2_Password()));
  kLayout.put(record, P::AnnunciatorPassword, BCDStrToWord(panel.Annunciator_Password()));

  kLayout.put(record, P::IPAddress, packedOctets(panel.IP1(), panel.IP2(), panel.IP3(), panel.IP4()));
  kLayout.put(record, P::SubnetMask, packedOctets(panel.SubNetMask1(), panel.SubNetMask2(),
                                                  panel.SubNetMask3(), panel.SubNetMask4()));
  kLayout.put(record, P::Gateway,
              packedOctets(panel.Gateway1(), panel.Gateway2(), panel.Gateway3(), panel.Gateway4()));

  kLayout.put(record, P::RemoteReadLock, yes(panel.Panel_Lock_Remote_Read()) ? 1 : 0);
  kLayout.put(record, P::DSTAdjustment, static_cast<uint8_t>(panel.DST_ADjustment()));
  // The start month takes the high four bits and the end month the low four, each one above its
  // enum value: values 2 and 9 become 3 and 10, which makes 0x3A.
  kLayout.put(record, P::DSTMonths,
              ((static_cast<uint32_t>(panel.DST_Start_Month()) + 1) << 4 |
               (static_cast<uint32_t>(panel.DST_End_Month()) + 1)) & 0xFF);
  // Weeks, and weekdays below, use the same split without the added one: start value 2 and end
  // value 1 give 0x21.
  kLayout.put(record, P::DSTWeeks,
              (static_cast<uint32_t>(panel.DST_Start_Week()) << 4 |
               static_cast<uint32_t>(panel.DST_End_Week())) & 0xFF);
  kLayout.put(record, P::DSTWeekdays,
              (static_cast<uint32_t>(panel.DST_Start_Weekday()) << 4 |
               static_cast<uint32_t>(panel.DST_End_Weekday())) & 0xFF);
  kLayout.put(record, P::DSTStartHour, static_cast<uint8_t>(panel.DST_Start_Hour()));
  kLayout.put(record, P::DSTEndHour, static_cast<uint8_t>(panel.DST_End_Hour()));
  kLayout.put(record, P::KeyBits,
              bitIf(yes(panel.Aux_Reset()), keybit::AuxReset) |
                  bitIf(yes(panel.User_Key_1_Enabled()), keybit::UserKey1) |
                  bitIf(yes(panel.User_Key_2_Enabled()), keybit::UserKey2));
  kLayout.put(record, P::Voltage, static_cast<uint8_t>(panel.Voltage()));
  kLayout.put(record, P::LanguageCode, languageCode(panel.Language()));
  kLayout.put(record, P::MarketCode, static_cast<uint8_t>(panel.Marketplace()));
  // SeftiSensors belongs to the program and not to the panel's properties, so it counts here just
  // for an international marketplace. A load sets it again from the record.
  kLayout.put(record, P::Sefti,
              panel.Marketplace() == TCountry::International && SeftiSensors ? 1 : 0);
  kLayout.put(record, P::TCPIPPort, static_cast<uint16_t>(fPropTCPIP->TCP_IP_Port()));

  // The panel answers the program with its level 2 password and at its own address; a panel
  // with no address of its own (0.0.0.0: no TCP/IP) leaves the address the program calls as it
  // is, there being nothing to call at that one. Whoever writes, the project keeps them: they
  // are the write's record, no change of the user's.
  const TUserHold::ProgramRecord written(TProgramRecord::WriteToPanel, DocumentFileName());
  // One nonzero octet is enough for all four to be copied, so an address with zeros in it is still
  // taken whole.
  if (panel.IP1() || panel.IP2() || panel.IP3() || panel.IP4()) {
    fPropTCPIP->setIP1(panel.IP1());
    fPropTCPIP->setIP2(panel.IP2());
    fPropTCPIP->setIP3(panel.IP3());
    fPropTCPIP->setIP4(panel.IP4());
  }
  // The object named written lives to the end of the method, so this change falls under it like
  // the address above. It has to stay declared before these setters.
  panel.setPassword(panel.Level_2_Password());

  aStream = record;
  KeepRecordCopy(QStringLiteral("Downloaded"), QLatin1String(kPanelCopy), record);
}

// Mirrors the save field by field and sets each property as it is decoded. Order matters for
// language and marketplace: the option bits give a first value, and the code fields refine it near
// the end. Edition and USMarket are not read.
void TVexoPanel::LoadFromStream(const QByteArray& aStream) {
  TPropVexoPanel& panel = *fPropPanel;
  const QByteArray record = kLayout.take(aStream);
  // The copy is kept before the first property changes, so it exists even if decoding stops
  // further down.
  KeepRecordCopy(QStringLiteral("Uploaded"), QLatin1String(kPanelCopy), record);
  const int version = RequireWholeNumber(panel.Database_Version());

  // The banner text ends at its first zero byte, also when that lies in line 1.
  QByteArray banner = kLayout.bytes(record, P::Banner);
  // The cut comes before the split into lines; otherwise bytes behind the zero would end up in the
  // banner text.
  const qsizetype end = banner.indexOf('\0');
  if (end >= 0) banner.truncate(end);
  const QString bannerText = QString::fromLatin1(banner);
  fPropBanner->setLine_1(LabelMessageLine(bannerText, 0));
  fPropBanner->setLine_2(LabelMessageLine(bannerText, 1));

  const uint32_t options = kLayout.get(record, P::Options);
  panel.setZone_Resound(noYes(!(options & option::NoZoneResound)));
  panel.setReset_Inhibit(options & option::ResetInhibit ? TVexoResetInhibit::ri1_Minute
                                                        : TVexoResetInhibit::riOff);
  panel.setDaylight_Saving_Time(noYes(options & option::DaylightSaving));
  // This value is provisional. A clear bit also fits Portuguese and Spanish, so EN_US here means
  // "not decided yet" to the check near the end, and the marketplace below works the same way with
  // US.
  panel.setLanguage(options & option::French ? TLanguage::FR_CA : TLanguage::EN_US);
  panel.setMarketplace(options & option::Canada ? TCountry::Canada : TCountry::US);
  panel.setStandAlone(noYes(options & option::StandAlone));

  SetRecordEnum<TVexoACFailDelay>(kLayout.get(record, P::ACFailDelay),
                                  [&](auto v) { panel.setAC_Fail_Delay(v); });
  // Both timers are switched off first, so a record below version 14, or a silence value of 0,
  // ends as off instead of keeping the panel's earlier setting.
  panel.setAuto_Signal_Silence(TVexoAutoSignalSilence::siOff);
  panel.setIn_Suite_Auto_Signal_Silence_Timer(TVexoInSuiteAutoSignalSilenceTimer::isssOff);
  if (version >= kTimerVersion) {
    // A stored 5 becomes enum value 1. The widening to a signed type comes before the subtraction,
    // so a 3 gives -1 and does not wrap to a huge unsigned number.
    if (const uint32_t minutes = kLayout.get(record, P::AutoSignalSilence))
      SetRecordEnum<TVexoAutoSignalSilence>(static_cast<int64_t>(minutes) - 4,
                                            [&](auto v) { panel.setAuto_Signal_Silence(v); });
    SetRecordEnum<TVexoInSuiteAutoSignalSilenceTimer>(
        kLayout.get(record, P::InSuiteTimer),
        [&](auto v) { panel.setIn_Suite_Auto_Signal_Silence_Timer(v); });
  }

  // The time is taken as two single bytes in record order, not as one number.
  panel.setDay_Start(BCDBytesToTimeStr(kLayout.byteAt(record, P::DayStart, 0),
                                       kLayout.byteAt(record, P::DayStart, 1)));
  panel.setNight_Start(BCDBytesToTimeStr(kLayout.byteAt(record, P::NightStart, 0),
                                         kLayout.byteAt(record, P::NightStart, 1)));
  SetRecordEnum<TEventNotification>(kLayout.get(record, P::EventNotification),
                                    [&](auto v) { panel.setEvent_Notification(v); });

  const uint32_t classBits = kLayout.get(record, P::ClassBits);
  // Uses the same limit and bit positions as the save: zone 3 tests 1u << 5, which is 0x20.
  for (int n = 1; n <= GetNumNACZones() && n <= 8; ++n)
    GetPropVexoNACZone(n)->setNAC_Class(classOf(classBits & (1u << (8 - n))));
  panel.setAnnunciator_Class(classOf(classBits & kAnnunciatorClassA));

  // The highest loop that says it is there decides the loop count; a loop that does not say
  // so keeps its settings.
  const uint32_t loop1 = kLayout.get(record, P::Loop1);
  GetPropLoop(1)->setLoop_Class(classOf(loop1 & loopbit::ClassA));
  GetPropLoop(1)->setMapping(noYes(loop1 & loopbit::Mapping));
  TNumLoop loopCount = TNumLoop::nl1;
  for (int n = 2; n <= 4; ++n) {
    const uint32_t bits = kLayout.get(record, kLoopFields[n - 1]);
    if (!(bits & loopbit::Present)) continue;
    // The loop runs upwards, so the last loop present sets the count. With loops 2 and 4 present
    // and 3 absent the count is nl4, and loop 3 keeps its settings.
    loopCount = kLoopCounts[n - 1];
    TPropVexoLoop& loop = *GetPropLoop(n);
    loop.setLoop_Class(classOf(bits & loopbit::ClassA));
    loop.setMapping(noYes(bits & loopbit::Mapping));
    loop.setFast_Group_Range(bits & loopbit::FastGroup ? kOwnRange[n - 1]
                                                       : TLoopFastGroupRange::gr1To25);
  }
  panel.setNumber_of_Loops(loopCount);

  // Gives four upper-case hexadecimal digits with leading zeros, so 0x0042 after Swap16 reads
  // "0042". Each four bits show as one digit, which is how a BCD password becomes text again.
  const auto password = [&](P field) {
    return QStringLiteral("%1").arg(Swap16(static_cast<uint16_t>(kLayout.get(record, field))), 4, 16,
                                    QChar(u'0')).toUpper();
  };
  panel.setLevel_1_Password(password(P::Level1Password));
  panel.setLevel_2_Password(password(P::Level2Password));
  // The annunciator takes decimal digits only; its leading zeros are part of the password.
  const QString annunciator = password(P::AnnunciatorPassword);
  bool decimal = true;
  // A single letter from A to F makes the whole password invalid, and the default replaces all
  // four digits.
  for (QChar c : annunciator) decimal = decimal && c.isDigit();
  panel.setAnnunciator_Password(decimal ? annunciator : QLatin1String(kDefaultAnnunciatorPassword));

  int o1 = 0, o2 = 0, o3 = 0, o4 = 0;
  // The same four variables serve all three addresses, so the setters of one address must run
  // before the next unpacking.
  UnpackIPOctets(static_cast<int>(kLayout.get(record, P::IPAddress)), o1, o2, o3, o4);
  panel.setIP1(o1), panel.setIP2(o2), panel.setIP3(o3), panel.setIP4(o4);
  UnpackIPOctets(static_cast<int>(kLayout.get(record, P::SubnetMask)), o1, o2, o3, o4);
  panel.setSubNetMask1(o1), panel.setSubNetMask2(o2), panel.setSubNetMask3(o3), panel.setSubNetMask4(o4);
  UnpackIPOctets(static_cast<int>(kLayout.get(record, P::Gateway)), o1, o2, o3, o4);
  panel.setGateway1(o1), panel.setGateway2(o2), panel.setGateway3(o3), panel.setGateway4(o4);

  // Just the value 1 counts as locked; a different number gives No.
  panel.setPanel_Lock_Remote_Read(noYes(kLayout.get(record, P::RemoteReadLock) == 1));
  panel.setDST_ADjustment(static_cast<int>(kLayout.get(record, P::DSTAdjustment)));
  const uint32_t months = kLayout.get(record, P::DSTMonths);
  // Takes off the one that the save added: 0x3A gives 3 - 1 = 2 and 10 - 1 = 9. The signed type
  // makes a zero month -1, not a large positive number.
  SetRecordEnum<TMonth>(static_cast<int64_t>(months >> 4) - 1, [&](auto v) { panel.setDST_Start_Month(v); });
  SetRecordEnum<TMonth>(static_cast<int64_t>(months & 0x0F) - 1, [&](auto v) { panel.setDST_End_Month(v); });
  const uint32_t weeks = kLayout.get(record, P::DSTWeeks);
  SetRecordEnum<TDSTWeek>(weeks >> 4, [&](auto v) { panel.setDST_Start_Week(v); });
  SetRecordEnum<TDSTWeek>(weeks & 0x0F, [&](auto v) { panel.setDST_End_Week(v); });
  const uint32_t weekdays = kLayout.get(record, P::DSTWeekdays);
  SetRecordEnum<TWeekDay>(weekdays >> 4, [&](auto v) { panel.setDST_Start_Weekday(v); });
  SetRecordEnum<TWeekDay>(weekdays & 0x0F, [&](auto v) { panel.setDST_End_Weekday(v); });
  panel.setDST_Start_Hour(static_cast<int>(kLayout.get(record, P::DSTStartHour)));
  panel.setDST_End_Hour(static_cast<int>(kLayout.get(record, P::DSTEndHour)));
  const uint32_t keys = kLayout.get(record, P::KeyBits);
  panel.setAux_Reset(noYes(keys & keybit::AuxReset));
  panel.setUser_Key_1_Enabled(noYes(keys & keybit::UserKey1));
  panel.setUser_Key_2_Enabled(noYes(keys & keybit::UserKey2));
  SetRecordEnum<TVexoVoltage>(kLayout.get(record, P::Voltage), [&](auto v) { panel.setVoltage(v); });

  // The option bits name French and Canada only; the code bytes name every language and
  // marketplace, and decide where the bits said nothing.
  if (panel.Language() == TLanguage::EN_US)
    panel.setLanguage(languageOfCode(static_cast<uint8_t>(kLayout.get(record, P::LanguageCode))));
  if (panel.Marketplace() == TCountry::US) {
    const uint32_t market = kLayout.get(record, P::MarketCode);
    // The save writes the enum value itself, so the numbering of TCountry is part of the record
    // format. The cast is limited to 0 to 2, and a higher code leaves the marketplace at US.
    panel.setMarketplace(market <= 2 ? static_cast<TCountry>(market) : TCountry::US);
  }
  // Which sensor catalogue the program offers follows the panel last read.
  SeftiSensors = kLayout.get(record, P::Sefti) == 1;
  fPropTCPIP->setTCP_IP_Port(static_cast<int>(kLayout.get(record, P::TCPIPPort)));
  panel.setByte_Pool(QString());
}
