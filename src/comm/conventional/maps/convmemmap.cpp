#include "comm/conventional/maps/convmemmap.h"

#include <QRegularExpression>

#include "wire/commtext.h"

namespace ConvMap {

namespace {

// Stores ordinal `ordinal` into `out` when it names a value of the enumeration.
template <typename E>
void setOrdinal(int ordinal, E& out) {
  if (ordinal >= 0 && ordinal < enumType<E>().count()) out = static_cast<E>(ordinal);
}

template <typename E>
int ord(E value) {
  return static_cast<int>(value);
}

quint8 bit(bool set, int n) { return set ? static_cast<quint8>(1u << n) : 0; }

constexpr std::array<quint8, 8> kZoneTypeCodes = {0x01, 0x02, 0x80, 0x40, 0x08, 0x04, 0x10, 0x20};

int dialDigitValue(QChar c) {
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
  if (c == QLatin1Char('*')) return 0xC;
  if (c == QLatin1Char('#')) return 0xD;
  if (c == QLatin1Char(',')) return 0xE;
  return -1;
}

QChar dialDigitChar(int nibble) {
  static const char kChars[] = "0123456789AB*#,";
  return QLatin1Char(kChars[nibble]);
}

}  // namespace

QByteArray WritePayload(quint8 destination, quint16 address, const QByteArray& data) {
  QByteArray out;
  out.append(static_cast<char>(destination));
  out.append(static_cast<char>(address & 0xFF));
  out.append(static_cast<char>(address >> 8));
  out.append(data);
  return out;
}

QByteArray ReadPayload(quint8 destination, quint16 address, quint8 count) {
  QByteArray out;
  out.append(static_cast<char>(destination));
  out.append(static_cast<char>(count));
  out.append(static_cast<char>(address & 0xFF));
  out.append(static_cast<char>(address >> 8));
  return out;
}

quint8 ByteReader::next() {
  const quint8 value = pos_ < bytes_.size() ? static_cast<quint8>(bytes_[pos_]) : 0;
  ++pos_;
  return value;
}

QByteArray ByteReader::take(int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out.append(static_cast<char>(next()));
  return out;
}

// ---- Packing rules ----

int HexDigitValue(const QString& text, int index) {
  if (index >= text.size()) return 0;
  const int value = QString(text[index]).toInt(nullptr, 16);
  return value;  // 0 when the character is no hexadecimal digit
}

QString HexChar(int nibble) { return QString::number(nibble & 0xF, 16).toUpper(); }

QByteArray PackHexPairs(const QString& text) { return PackDigitPairs(text); }

QString UnpackHexPairs(const QByteArray& bytes) {
  QString out;
  for (const char b : bytes) {
    const auto v = static_cast<quint8>(b);
    out += HexChar(v & 0xF) + HexChar(v >> 4);
  }
  return out;
}

QByteArray PackDialDigits(const QString& number) {
  std::vector<int> digits;
  for (const QChar c : number) {
    const int v = dialDigitValue(c);
    if (v >= 0 && digits.size() < 2 * kDialBytes) digits.push_back(v);
  }
  digits.resize(2 * kDialBytes, 0xF);
  QByteArray out;
  for (int i = 0; i < kDialBytes; ++i)
    out.append(static_cast<char>(digits[2 * i] | (digits[2 * i + 1] << 4)));
  return out;
}

QString UnpackDialDigits(const QByteArray& bytes) {
  QString out;
  ByteReader in(bytes);
  bool ended = false;
  for (int i = 0; i < kDialBytes; ++i) {
    const quint8 b = in.next();
    if (ended) continue;  // every byte is consumed
    if ((b & 0xF) == 0xF) {
      ended = true;
      continue;
    }
    out += dialDigitChar(b & 0xF);
    if ((b >> 4) != 0xF) out += dialDigitChar(b >> 4);
  }
  return out;
}

std::optional<std::pair<int, int>> ParseTestTime(const QString& text) {
  static const QRegularExpression kTime(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
  const QRegularExpressionMatch m = kTime.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const int hour = m.captured(1).toInt();
  const int minute = m.captured(2).toInt();
  if (hour > 23 || minute > 59) return std::nullopt;
  return std::make_pair(hour, minute);
}

QByteArray PackTestTime(const QString& text) {
  const auto time = ParseTestTime(text).value_or(std::make_pair(2, 17));
  QByteArray out;
  out.append(static_cast<char>(time.first));
  out.append(static_cast<char>(time.second));
  return out;
}

std::optional<QString> UnpackTestTime(quint8 hour, quint8 minute) {
  if (hour > 23 || minute > 59) return std::nullopt;
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10,
                                                                          QLatin1Char('0'));
}

QByteArray PackDisplayText(const QString& text) {
  QByteArray out;
  for (int i = 0; i < kDisplayBytes - 1; ++i) {
    const QChar c = i < text.size() ? text[i] : QLatin1Char(' ');
    out.append(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
  }
  out.append('\0');
  return out;
}

QString UnpackDisplayText(const QByteArray& bytes) {
  QString out;
  for (const char b : bytes)
    if (b != '\0') out += QChar(static_cast<quint8>(b));
  // The blanks a write fills the text up with are not part of it.
  while (out.endsWith(u' ')) out.chop(1);
  return out;
}

// ---- Panel blocks ----

quint8 BrellZoneTypeCode(int ordinal) {
  return ordinal >= 0 && ordinal < static_cast<int>(kZoneTypeCodes.size()) ? kZoneTypeCodes[ordinal]
                                                                           : 0;
}

quint8 EncodeBrellNAC(const BrellNAC& nac) {
  return bit(nac.output == TOutputType::Continuous, 0) | bit(nac.output == TOutputType::Temporal, 1) |
         bit(nac.output == TOutputType::Sorvane_with_Horn_Silence, 2) |
         bit(nac.nacClass == TClassType::A, 4) | bit(nac.silenceable, 5);
}

void DecodeBrellNAC(quint8 byte, BrellNAC& nac) {
  // Tested from bit 0 up, so the highest set bit of the three wins.
  if (byte & 0x01) nac.output = TOutputType::Continuous;
  if (byte & 0x02) nac.output = TOutputType::Temporal;
  if (byte & 0x04) nac.output = TOutputType::Sorvane_with_Horn_Silence;
  nac.nacClass = (byte & 0x10) ? TClassType::A : TClassType::B;
  nac.silenceable = (byte & 0x20) != 0;
}

QByteArray EncodeBrellPanelBlock(const BrellPanelValues& v) {
  QByteArray out;
  out.append(static_cast<char>(bit(v.autoSignalSilence == TAutoSignalSilence::as20Minutes, 0) |
                               bit(v.auxPowerReset, 1) |
                               bit(v.resetInhibit == TResetInhibit::ss1Minute, 2)));
  const bool tenZones = v.idcZones == 10;
  for (int n = 0; n < kBrellZoneSlots; ++n) {
    if (n >= v.idcZones) {
      out.append(2, '\0');
      continue;
    }
    const BrellZone& z = v.zones[n];
    out.append(static_cast<char>(BrellZoneTypeCode(ord(z.type))));
    out.append(static_cast<char>(bit(z.nac[0], 0) | bit(z.nac[1], 1) | bit(tenZones && z.nac[2], 2) |
                                 bit(tenZones && z.nac[3], 3) |
                                 bit(z.idcClass == TClassType::A, 4)));
  }
  for (int m = 0; m < kNACSlots; ++m)
    out.append(static_cast<char>(m < v.nacZones ? EncodeBrellNAC(v.nacs[m]) : 0));
  return out;
}

void DecodeBrellPanelBlock(const QByteArray& block, BrellPanelValues& v) {
  ByteReader in(block);
  const quint8 flags = in.next();
  v.autoSignalSilence = (flags & 0x01) ? TAutoSignalSilence::as20Minutes : TAutoSignalSilence::asOff;
  v.auxPowerReset = (flags & 0x02) != 0;
  v.resetInhibit = (flags & 0x04) ? TResetInhibit::ss1Minute : TResetInhibit::ssOff;
  const bool tenZones = v.idcZones == 10;
  for (int n = 0; n < kBrellZoneSlots; ++n) {
    const quint8 type = in.next();
    const quint8 zoneFlags = in.next();
    if (n >= v.idcZones) continue;
    BrellZone& z = v.zones[n];
    for (int t = 0; t < static_cast<int>(kZoneTypeCodes.size()); ++t)
      if (kZoneTypeCodes[t] == type) z.type = static_cast<TZoneType>(t);
    z.nac[0] = (zoneFlags & 0x01) != 0;
    z.nac[1] = (zoneFlags & 0x02) != 0;
    if (tenZones) {
      z.nac[2] = (zoneFlags & 0x04) != 0;
      z.nac[3] = (zoneFlags & 0x08) != 0;
    }
    z.idcClass = (zoneFlags & 0x10) ? TClassType::A : TClassType::B;
  }
  for (int m = 0; m < kNACSlots; ++m) {
    const quint8 b = in.next();
    if (m < v.nacZones) DecodeBrellNAC(b, v.nacs[m]);
  }
}

namespace {

// Lockout codes by TDisableLockOut ordinal.
constexpr std::array<int, 4> kLockoutCodes = {0, 3, 4, 7};

}  // namespace

quint8 EncodeKorrLockoutByte(TDisableLockOut lockout, TppWaterFlowDelay delay) {
  return static_cast<quint8>((ord(delay) & 0x1F) | (kLockoutCodes[ord(lockout) & 3] << 5));
}

quint8 EncodeKorrNAC(const KorrNAC& nac) {
  return static_cast<quint8>(((ord(nac.output) + 1) & 0x0F) |
                             bit(nac.nacClass == TKorrClassType::ppA, 4) |
                             bit(nac.nacClass == TKorrClassType::ppParallel, 5) |
                             bit(nac.silenceable, 7));
}

void DecodeKorrNAC(quint8 byte, KorrNAC& nac) {
  nac.silenceable = (byte & 0x80) != 0;
  setOrdinal((byte >> 4) & 0x03, nac.nacClass);
  setOrdinal((byte & 0x0F) - 1, nac.output);
}

QByteArray EncodeKorrPanelBlock(const KorrPanelValues& v) {
  QByteArray out;
  out.append(static_cast<char>((v.acFailDelay & 0x0F) | (((ord(v.operatingMode) + 1) & 3) << 4) |
                               bit(v.enablePasscode, 6)));
  out.append(static_cast<char>((v.autoNACSilence & 0x1F) |
                               bit(v.resetInhibit == TResetInhibit::ss1Minute, 5) |
                               bit(v.rrmMode == TRRMCommonMode::Common_Alarm, 6)));
  out.append(static_cast<char>(EncodeKorrLockoutByte(v.lockout, v.waterFlowDelay)));
  const bool tenZones = v.idcZones == 10;
  for (int n = 0; n < kKorrZoneSlots; ++n) {
    if (n >= v.idcZones) {
      out.append(4, '\0');
      continue;
    }
    const KorrZone& z = v.zones[n];
    out.append(static_cast<char>(((ord(z.type) + 1) & 0x0F) | ((z.matrixRelay & 0x0F) << 4)));
    out.append(static_cast<char>(bit(z.nac[0], 0) | bit(z.nac[1], 1) | bit(tenZones && z.nac[2], 2) |
                                 bit(tenZones && z.nac[3], 3) |
                                 bit(z.idcClass == TClassType::A, 4) | bit(z.nonLatching, 5) |
                                 bit(z.serviceDetector, 6)));
    out.append(static_cast<char>(((z.coders[0] & 0x0F) << 4) | (z.coders[1] & 0x0F)));
    out.append(static_cast<char>(((z.coders[2] & 0x0F) << 4) | (z.coders[3] & 0x0F)));
  }
  for (int m = 0; m < kNACSlots; ++m)
    out.append(static_cast<char>(m < v.nacZones ? EncodeKorrNAC(v.nacs[m]) : 0));
  return out;
}

void DecodeKorrPanelBlock(const QByteArray& block, KorrPanelValues& v) {
  ByteReader in(block);
  const quint8 b0 = in.next();
  v.enablePasscode = (b0 & 0x40) != 0;
  setOrdinal(((b0 >> 4) & 3) - 1, v.operatingMode);
  v.acFailDelay = b0 & 0x0F;
  const quint8 b1 = in.next();
  v.rrmMode = (b1 & 0x40) ? TRRMCommonMode::Common_Alarm : TRRMCommonMode::Matrix;
  v.resetInhibit = (b1 & 0x20) ? TResetInhibit::ss1Minute : TResetInhibit::ssOff;
  v.autoNACSilence = b1 & 0x1F;
  const quint8 b2 = in.next();
  const int lockCode = b2 >> 5;
  v.lockout = TDisableLockOut::loNone;
  for (int i = 0; i < static_cast<int>(kLockoutCodes.size()); ++i)
    if (kLockoutCodes[i] == lockCode) v.lockout = static_cast<TDisableLockOut>(i);
  setOrdinal(b2 & 0x1F, v.waterFlowDelay);
  for (int n = 0; n < kKorrZoneSlots; ++n) {
    const QByteArray bytes = in.take(4);
    if (n >= v.idcZones) continue;
    KorrZone& z = v.zones[n];
    const auto at = [&](int i) { return static_cast<quint8>(bytes[i]); };
    z.matrixRelay = at(0) >> 4;
    setOrdinal((at(0) & 0x0F) - 1, z.type);
    z.serviceDetector = (at(1) & 0x40) != 0;
    z.nonLatching = (at(1) & 0x20) != 0;
    z.idcClass = (at(1) & 0x10) ? TClassType::A : TClassType::B;
    // A panel of fewer zones has no NAC 3 and 4: the write leaves their bits out, and the
    // read leaves the zone's own flags for them as they are.
    for (int k = 0; k < (v.idcZones == 10 ? 4 : 2); ++k) z.nac[k] = (at(1) & (1 << k)) != 0;
    z.coders = {at(2) >> 4, at(2) & 0x0F, at(3) >> 4, at(3) & 0x0F};
  }
  for (int m = 0; m < kNACSlots; ++m) {
    const quint8 b = in.next();
    if (m < v.nacZones) DecodeKorrNAC(b, v.nacs[m]);
  }
}

std::vector<std::pair<const char*, TRemoteModule>> DecodeModuleBytes(quint8 first, quint8 second,
                                                                     bool korr) {
  struct Bit {
    int byte;
    int bit;
    const char* name;
    bool korrOnly;
  };
  static constexpr Bit kBits[] = {
      {0, 0, "RSI_A", false},  {0, 1, "RSI_B", false},  {0, 2, "RZI1_A", false},
      {0, 3, "RZI2_A", false}, {0, 5, "RZI1_B", false}, {0, 6, "RZI2_B", false},
      {1, 0, "RRM1_A", false}, {1, 1, "RRM2_A", false}, {1, 2, "RRM3_A", true},
      {1, 3, "RRM4_A", false}, {1, 4, "RRM1_B", false}, {1, 5, "RRM2_B", false},
      {1, 6, "RRM3_B", true},  {1, 7, "RRM4_B", false},
  };
  std::vector<std::pair<const char*, TRemoteModule>> out;
  for (const Bit& b : kBits) {
    if (b.korrOnly && !korr) continue;
    const quint8 byte = b.byte == 0 ? first : second;
    out.emplace_back(b.name, (byte >> b.bit) & 1 ? TRemoteModule::Present : TRemoteModule::Not_Present);
  }
  return out;
}

// ---- Dialer address map ----

namespace {

// One block in both layouts: address = base + step * n; lengths 0 where the block is not
// written or not read; a base of -1 where the layout has no such block.
struct MapRow {
  DialerBlock block;
  int brellBase, brellStep, brellWrite, brellRead;
  int korrBase, korrStep, korrWrite, korrRead;
};

constexpr MapRow kAddressMap[] = {
    {DialerBlock::AccessCode, 0x0070, 0, 4, 0, 0x0095, 0, 4, 0},
    {DialerBlock::Account, 92, 24, 24, 24, 129, 24, 24, 24},
    {DialerBlock::Settings, 0x00A4, 0, 20, 20, 0x00C9, 0, 30, 30},
    {DialerBlock::SystemWrite1, 0x00C4, 0, 33, 0, 0x00E9, 0, 44, 0},
    // The BrellDACT second write carries the system restore digit after entry 21 (0x0103).
    {DialerBlock::SystemWrite2, 0x00E5, 0, 31, 0, 0x0115, 0, 44, 0},
    {DialerBlock::SystemRead1, 0x00C4, 0, 0, 30, 0x00E9, 0, 0, 40},
    {DialerBlock::SystemRead2, 0x00E2, 0, 0, 30, 0x0111, 0, 0, 40},
    {DialerBlock::SystemRead3, 0x0100, 0, 0, 4, 0x0139, 0, 0, 8},
    {DialerBlock::IDCEvents, 245, 15, 15, 15, 297, 24, 24, 24},
    {DialerBlock::NACEvents, 482, 3, 3, 3, 553, 8, 8, 8},
    {DialerBlock::RestoreCodes, 0x01F1, 0, 1, 1, -1, 0, 0, 0},
    {DialerBlock::DisplayLine, 589, 17, 17, 17, 610, 17, 17, 17},
    {DialerBlock::IDCText, -1, 0, 0, 0, 644, 17, 17, 17},
};

}  // namespace

std::optional<BlockPlace> DialerBlockPlace(Layout layout, DialerBlock block, int n,
                                           bool korrPanel) {
  for (const MapRow& row : kAddressMap) {
    if (row.block != block) continue;
    const bool brell = layout == Layout::BrellDACT;
    const int base = brell ? row.brellBase : row.korrBase;
    if (base < 0) return std::nullopt;
    BlockPlace place;
    place.address = static_cast<quint16>(base + (brell ? row.brellStep : row.korrStep) * n);
    place.writeLength = brell ? row.brellWrite : row.korrWrite;
    place.readLength = brell ? row.brellRead : row.korrRead;
    // A Brell panel's own list has no 22nd system event: its second write stops at slot 21.
    if (block == DialerBlock::SystemWrite2 && !brell && !korrPanel) place.writeLength = 40;
    return place;
  }
  return std::nullopt;
}

// ---- Dialer blocks ----

QByteArray EncodeAccessCode(const QString& passcode) {
  return PackHexPairs(passcode.leftJustified(8, QLatin1Char('0'), true));
}

QByteArray EncodeAccount(const AccountValues& v) {
  QByteArray out = PackHexPairs(v.accountID.leftJustified(6, QLatin1Char('0'), true));
  out.append(PackDialDigits(v.primaryPhone));
  out.append(PackDialDigits(v.secondaryPhone));
  out.append(static_cast<char>((v.retryCount & 0x0F) | bit(v.eventFormat == TEventFormat::rf42, 4)));
  return out;
}

void DecodeAccount(const QByteArray& block, AccountValues& v) {
  ByteReader in(block);
  v.accountID = UnpackHexPairs(in.take(3)).left(4);
  v.primaryPhone = UnpackDialDigits(in.take(kDialBytes));
  v.secondaryPhone = UnpackDialDigits(in.take(kDialBytes));
  const quint8 last = in.next();
  v.eventFormat = (last & 0x10) ? TEventFormat::rf42 : TEventFormat::rfCID;
  v.retryCount = last & 0x0F;
}

namespace {

quint8 dialByte(TDialType line1, TDialType line2, bool callBack) {
  return bit(line1 == TDialType::Tone, 0) | bit(line2 == TDialType::Tone, 2) | bit(callBack, 3);
}

// Stores the test time of two bytes; false when they are no time of day.
bool readTestTime(ByteReader& in, QString& time) {
  const quint8 hour = in.next();
  const quint8 minute = in.next();
  const auto text = UnpackTestTime(hour, minute);
  if (!text) return false;
  time = *text;
  return true;
}

// The first four bytes, the same in both layouts: the two retry times, rings and ring type,
// the calling-party disconnect time.
template <typename Settings>
QByteArray settingsHead(const Settings& v) {
  QByteArray out;
  out.append(static_cast<char>(v.retryTime[0]));
  out.append(static_cast<char>(v.retryTime[1]));
  out.append(static_cast<char>(((v.ringsToAnswer & 0x0F) << 4) | (ord(v.ringType) & 0x0F)));
  out.append(static_cast<char>(v.callingPartyDisconnect));
  return out;
}

}  // namespace

QByteArray EncodeBrellDACTSettings(const BrellDACTSettings& v) {
  QByteArray out = settingsHead(v);
  out.append(static_cast<char>(dialByte(v.line1Dialing, v.line2Dialing, v.callBackEnable) |
                               bit(v.testFrequency == TTransmissionTestFrequency::tfDaily, 4) |
                               bit(v.testFrequency == TTransmissionTestFrequency::tfMonthly, 5)));
  out.append(PackTestTime(v.testTime));
  int mode = 0;
  if (v.dialerMode == TDialerMode::Dual_Line_Dialer) mode = 1;
  if (v.dialerMode == TDialerMode::Modem_Only) mode = 2;
  out.append(static_cast<char>(mode | bit(v.sendRestoral[0], 4) | bit(v.sendRestoral[1], 5) |
                               bit(v.acFailDelay == TACFailDelay::ac15_hours, 6)));
  out.append(PackDialDigits(v.callBackNumber));
  out.append(static_cast<char>(bit(v.daylightSaving, 0) | bit(v.marketplace == TCountry::Canada, 1)));
  out.append(static_cast<char>(v.swingerShutdown));
  return out;
}

bool DecodeBrellDACTSettings(const QByteArray& block, BrellDACTSettings& v) {
  ByteReader in(block);
  v.retryTime[0] = in.next();
  v.retryTime[1] = in.next();
  const quint8 ring = in.next();
  setOrdinal(ring & 0x0F, v.ringType);
  v.ringsToAnswer = ring >> 4;
  v.callingPartyDisconnect = in.next();
  const quint8 lines = in.next();
  v.line1Dialing = (lines & 0x01) ? TDialType::Tone : TDialType::Pulse;
  v.line2Dialing = (lines & 0x04) ? TDialType::Tone : TDialType::Pulse;
  v.callBackEnable = (lines & 0x08) != 0;
  const bool timeRead = readTestTime(in, v.testTime);
  v.testFrequency = TTransmissionTestFrequency::tfNone;
  if (lines & 0x10) v.testFrequency = TTransmissionTestFrequency::tfDaily;
  if (lines & 0x20) v.testFrequency = TTransmissionTestFrequency::tfMonthly;
  const quint8 mode = in.next();
  switch (mode & 0x0F) {
    case 0: v.dialerMode = TDialerMode::Single_Line_Dialer; break;
    case 1: v.dialerMode = TDialerMode::Dual_Line_Dialer; break;
    case 2: v.dialerMode = TDialerMode::Modem_Only; break;
    default: break;
  }
  v.sendRestoral[0] = (mode & 0x10) != 0;
  v.sendRestoral[1] = (mode & 0x20) != 0;
  v.acFailDelay = (mode & 0x40) ? TACFailDelay::ac15_hours : TACFailDelay::ac6_hours;
  v.callBackNumber = UnpackDialDigits(in.take(kDialBytes));
  const quint8 market = in.next();
  v.daylightSaving = (market & 0x01) != 0;
  if (market & 0x02)
    v.marketplace = TCountry::Canada;
  else if (!(market & 0x04))
    v.marketplace = TCountry::US;
  v.swingerShutdown = in.next();
  return timeRead;
}

QByteArray EncodeKorrDACTSettings(const KorrDACTSettings& v) {
  QByteArray out = settingsHead(v);
  out.append(static_cast<char>(v.line1CutDuration));
  out.append(static_cast<char>(v.line2CutDuration));
  out.append(static_cast<char>(v.dialToneTimeOut));
  out.append(static_cast<char>(dialByte(v.line1Dialing, v.line2Dialing, v.callBackEnable) |
                               bit(v.account1Restore, 4) | bit(v.account2Restore, 5) |
                               bit(v.groundFault, 6) | bit(v.blindCallDial, 7)));
  out.append(PackTestTime(v.testTime));
  out.append(static_cast<char>(v.testMessageFrequency));
  out.append(static_cast<char>((ord(v.dialerMode) & 0x0F) | ((v.acFailDelay & 0x0F) << 4)));
  out.append(PackDialDigits(v.callBackNumber));
  out.append(static_cast<char>(bit(v.daylightSaving, 0) | bit(v.marketplace == TCountry::Canada, 1)));
  out.append(static_cast<char>(v.swingerShutdown));
  out.append(static_cast<char>(v.dstAdjustment));
  out.append(static_cast<char>(((ord(v.dstEndMonth) + 1) << 4) | (ord(v.dstStartMonth) + 1)));
  out.append(static_cast<char>((ord(v.dstEndWeek) << 4) | ord(v.dstStartWeek)));
  out.append(static_cast<char>((ord(v.dstEndWeekday) << 4) | ord(v.dstStartWeekday)));
  out.append(static_cast<char>(v.dstStartHour));
  out.append(static_cast<char>(v.dstEndHour));
  return out;
}

bool DecodeKorrDACTSettings(const QByteArray& block, KorrDACTSettings& v) {
  ByteReader in(block);
  v.retryTime[0] = in.next();
  v.retryTime[1] = in.next();
  const quint8 ring = in.next();
  v.ringsToAnswer = ring >> 4;
  v.ringType = (ring & 0x0F) == 1 ? TRingType::Normal : TRingType::Any;
  v.callingPartyDisconnect = in.next();
  v.line1CutDuration = in.next();
  v.line2CutDuration = in.next();
  v.dialToneTimeOut = in.next();
  const quint8 lines = in.next();
  v.line1Dialing = (lines & 0x01) ? TDialType::Tone : TDialType::Pulse;
  v.line2Dialing = (lines & 0x04) ? TDialType::Tone : TDialType::Pulse;
  v.callBackEnable = (lines & 0x08) != 0;
  v.account1Restore = (lines & 0x10) != 0;
  v.account2Restore = (lines & 0x20) != 0;
  v.groundFault = (lines & 0x40) != 0;
  v.blindCallDial = (lines & 0x80) != 0;
  const bool timeRead = readTestTime(in, v.testTime);
  v.testMessageFrequency = in.next();
  const quint8 mode = in.next();
  setOrdinal(mode & 0x0F, v.dialerMode);
  v.acFailDelay = mode >> 4;
  v.callBackNumber = UnpackDialDigits(in.take(kDialBytes));
  setOrdinal((in.next() >> 1) & 0x03, v.marketplace);
  v.swingerShutdown = in.next();
  v.dstAdjustment = in.next();
  const quint8 months = in.next();
  setOrdinal((months & 0x0F) - 1, v.dstStartMonth);
  setOrdinal((months >> 4) - 1, v.dstEndMonth);
  const quint8 weeks = in.next();
  setOrdinal(weeks & 0x0F, v.dstStartWeek);
  setOrdinal(weeks >> 4, v.dstEndWeek);
  const quint8 days = in.next();
  setOrdinal(days & 0x0F, v.dstStartWeekday);
  setOrdinal(days >> 4, v.dstEndWeekday);
  v.dstStartHour = in.next();
  v.dstEndHour = in.next();
  return timeRead;
}

// ---- Event entries ----

int ZoneDigitValue(const QString& digit, int zone) {
  if (digit.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) return zone & 0x0F;
  return HexDigitValue(digit);
}

QByteArray PackEventEntry3(const EventCodes& e, TAccountType account, int zone) {
  QByteArray out;
  out.append(static_cast<char>((HexDigitValue(e.cid, 0) << 4) | (ord(account) & 0x0F)));
  out.append(static_cast<char>((HexDigitValue(e.cid, 2) << 4) | HexDigitValue(e.cid, 1)));
  out.append(static_cast<char>((ZoneDigitValue(e.digit2, zone) << 4) | HexDigitValue(e.digit1)));
  return out;
}

QByteArray PackEventEntry4(const EventCodes& e, TAccountType account, int zone) {
  QByteArray out = PackEventEntry3(e, account, zone);
  out.append(
      static_cast<char>((ZoneDigitValue(e.resDigit2, zone) << 4) | HexDigitValue(e.resDigit1)));
  return out;
}

EventEntry ReadEventEntry(ByteReader& in, bool fourBytes) {
  EventEntry e;
  const quint8 b0 = in.next();
  const quint8 b1 = in.next();
  const quint8 b2 = in.next();
  e.cid = {b0 >> 4, b1 & 0x0F, b1 >> 4};
  e.account = b0 & 0x0F;
  e.act1 = b2 & 0x0F;
  e.act2 = b2 >> 4;
  if (fourBytes) {
    const quint8 b3 = in.next();
    e.res1 = b3 & 0x0F;
    e.res2 = b3 >> 4;
  }
  return e;
}

const std::array<int, 21> kBrellSystemOrder = {13, 7,  2,  4,  5,  1,  6,  12, 21, 3, 20,
                                               11, 17, 18, 19, 14, 15, 16, 9,  10, 8};
const std::array<int, 22> kKorrSystemOrder = {13, 7,  2,  4,  5,  1,  6,  12, 22, 3,  21,
                                              11, 17, 19, 20, 14, 15, 16, 9,  10, 8,  18};
const std::array<BrellInKorrSlot, 21> kBrellInKorrSystemSlots = {{
    {13, false}, {7, false},  {2, true},   {4, true},   {5, true},   {1, true},   {6, true},
    {12, true},  {21, true},  {3, true},   {20, false}, {11, false}, {17, false}, {18, false},
    {19, false}, {14, true},  {15, true},  {16, false}, {9, true},   {10, false}, {8, true},
}};
const std::array<int, 5> kBrellIDCOrder = {1, 5, 4, 3, 2};
const std::array<int, 6> kKorrIDCOrder = {1, 6, 5, 4, 3, 2};
const std::array<int, 1> kBrellNACOrder = {1};
const std::array<int, 2> kKorrNACOrder = {2, 1};

quint8 PackRestoreCodes(const QString& nacDigit, const QString& idcDigit) {
  return static_cast<quint8>((HexDigitValue(nacDigit) << 4) | HexDigitValue(idcDigit));
}

}  // namespace ConvMap
