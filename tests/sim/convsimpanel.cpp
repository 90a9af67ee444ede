/*
 * Answers the requests of the panel protocol as plain data streams, leaving flags, escapes and
 * checksums to the caller. A request is checked against its length byte, logged, and then carried
 * out by a switch on its command, which reads or changes the two memories, the passcode, the
 * history and the session flag. The data it yields gets a length byte in front; no data means the
 * panel stays silent. The session flag is only recorded: commands are served whether or not a
 * session was opened.
 */
#include "sim/convsimpanel.h"

namespace {
// Requests carry 16-bit addresses, so 64 KB per memory gives each of them a byte.
constexpr int kMemorySize = 0x10000;

// Takes hex digits in either case; other characters count as 0.
int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (const int v : values) out.append(static_cast<char>(v));
  return out;
}
}  // namespace

ConvSimPanel::ConvSimPanel() {
  for (QByteArray& m : memory_) m = QByteArray(kMemorySize, '\0');
  setPasscode("");
}

// "1234" is padded to "12340000" and packed as 21 43 00 00, the second digit of each pair going to
// the high nibble. Text longer than 8 characters is not cut and would give a longer passcode.
void ConvSimPanel::setPasscode(const char* text) {
  QByteArray padded(text);
  while (padded.size() < 8) padded.append('0');
  passcode.clear();
  for (int i = 0; i + 1 < padded.size(); i += 2)
    passcode.append(static_cast<char>(digit(padded[i]) + 16 * digit(padded[i + 1])));
}

namespace {
struct SimModel {
  const char* name;
  quint8 code;
};
// The model codes as the panels report them: a Brell 302/502/1004 says 3/5/10, every model of
// the other family says 4/6/11 by its size.
constexpr SimModel kModels[] = {
    {"Brell302", 3},  {"Brell502", 5},  {"Brell1004", 10}, {"Tarn3", 4},
    {"Tarn5", 6},     {"Tarn10", 11},   {"Korr302", 4},    {"Korr502", 6},
    {"Korr1004", 11}, {"Sundle302", 4}, {"Sundle502", 6},  {"Sundle1004", 11},
};
}  // namespace

const QStringList& ConvSimPanel::modelNames() {
  static const QStringList names = [] {
    QStringList out;
    for (const SimModel& m : kModels) out << QLatin1String(m.name);
    return out;
  }();
  return names;
}

// Only the model code changes; firmware, dialer version and the rest of the status block keep
// their values. An unknown name leaves the code as it was.
bool ConvSimPanel::setModel(const QString& name) {
  for (const SimModel& m : kModels)
    if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) {
      modelCode = m.code;
      return true;
    }
  return false;
}

// Replaces the stored records. The differing remainders make neighbours easy to tell apart: i = 13
// gives month 2, day 14, 13:31, no activation, code 14 and id 4.
void ConvSimPanel::fillHistory(int count) {
  history.clear();
  for (int i = 0; i < count; ++i)
    history.push_back(historyRecord(1 + i % 12, 1 + i % 28, 24, i % 24, (7 * i) % 60, i % 2 == 0,
                                    1 + i % 30, 1 + i % 10, 1, 1));
}

// The sixth byte shares the activation flag (bit 7) with the code, so the code must stay below
// 0x80: an activation with code 5 is 0x85. The last byte holds success in the high nibble and
// delivery in the low one.
QByteArray ConvSimPanel::historyRecord(int month, int day, int yearSince2001, int hour,
                                       int minute, bool activation, int code, int id,
                                       int success, int delivery) {
  return bytes({month, day, yearSince2001, hour, minute, (activation ? 0x80 : 0) | code, id,
                success * 16 + delivery});
}

// The length counts itself, the data and the two checksum bytes the frame adds later, so one data
// byte gives 4. Data beyond 252 bytes would overflow the length byte.
QByteArray ConvSimPanel::reply(const QByteArray& data) {
  return QByteArray(1, static_cast<char>(data.size() + 3)) + data;
}

QByteArray ConvSimPanel::memory(int destination, int address, int count) const {
  return memory_[destination & 1].mid(address, count);
}

void ConvSimPanel::setMemory(int destination, int address, const QByteArray& bytes) {
  memory_[destination & 1].replace(address, bytes.size(), bytes);
}

// The length includes the two checksum bytes already removed, hence size + 2: a status request is
// 04 81. A request with a wrong length is not logged, but one that is refused or left unanswered
// is.
QByteArray ConvSimPanel::answer(const QByteArray& request) {
  if (request.size() < 2 || static_cast<quint8>(request[0]) != request.size() + 2) return {};
  ConvSimRequest r{static_cast<quint8>(request[1]), request.mid(2)};
  requests_.push_back(r);
  const QByteArray data = content(r);
  return data.isEmpty() ? QByteArray() : reply(data);
}

QByteArray ConvSimPanel::statusBlock() const {
  QByteArray out(1, static_cast<char>(modelCode));
  for (const quint8 b : firmware) out.append(static_cast<char>(b));
  out.append(static_cast<char>(revision));
  for (const quint8 b : dialerVersion) out.append(static_cast<char>(b));
  out.append(static_cast<char>(programmingFlags));
  for (const quint8 b : idc) out.append(static_cast<char>(b));
  for (const quint8 b : nac) out.append(static_cast<char>(b));
  for (const quint8 b : system) out.append(static_cast<char>(b));
  return out;
}

QByteArray ConvSimPanel::content(const ConvSimRequest& r) {
  const QByteArray& p = r.payload;
  // Payload bytes that were not sent read as 0, so a short request cannot index past the end.
  auto at = [&p](int i) { return i < p.size() ? static_cast<quint8>(p[i]) : 0; };
  const QByteArray moduleBytes = bytes({modules[0], modules[1]});
  switch (r.command) {
    case 0x86:
      if (p != passcode) return bytes({0xFF, 0x03});
      sessionOpen_ = true;
      return bytes({0x00, callBack ? 0x02 : 0x01});
    case 0x81:
      return statusBlock();
    case 0x83: {
      // A write names the destination, then the address low byte first: 01 95 00 means address
      // 0x0095 of the dialer.
      const int destination = at(0) & 1;
      const int address = at(1) | (at(2) << 8);
      if (destination == 1 && refuseDialer.command == 0x83 && refuseDialer.address == address)
        return refuseDialer.answer == 0xFF ? bytes({0xFF, 0x02}) : bytes({refuseDialer.answer});
      const QByteArray data = p.mid(3);
      memory_[destination].replace(address, data.size(), data);
      // A new access code written to the dialer is the passcode of the next session.
      const int accessCode = dialerVersion[0] < 2 ? 0x0070 : 0x0095;
      // Only a write of exactly four bytes starting at that address counts; a larger block that
      // covers it leaves the passcode alone.
      if (destination == 1 && address == accessCode && data.size() == 4) passcode = data;
      if (destination != 0) return bytes({0x00});
      QByteArray echo = data;
      // The memory already holds the right data; only the echo the program compares is altered.
      if (damageEcho && !echo.isEmpty()) echo[0] = static_cast<char>(echo[0] ^ 1);
      return echo + moduleBytes;
    }
    case 0x84: {
      if (refuseMemoryRead) return bytes({0xFF, 0x02});
      // A read puts the count before the address, unlike a write: 00 10 40 01 asks for 16 bytes
      // from 0x0140.
      const int destination = at(0) & 1;
      if (destination == 1 && refuseDialer.command == 0x84 &&
          refuseDialer.address == (at(2) | (at(3) << 8)))
        return bytes({0xFF, 0x02});
      const QByteArray data = memory(destination, at(2) | (at(3) << 8), at(1));
      return destination == 0 ? data + moduleBytes : data;
    }
    case 0x82: {
      if (refuseHistory) return bytes({0xFF, 0x02});
      const int offset = at(1);
      QByteArray out;
      int served = 0;
      for (int i = offset; i < static_cast<int>(history.size()) && served < historyPageSize; ++i, ++served)
        out.append(history[static_cast<size_t>(i)]);
      // The first byte is the offset to ask for next. With 5 records and pages of 3, offset 0
      // returns 3 and three records, offset 3 returns 5 and two, and offset 5 returns 5 and none.
      return QByteArray(1, static_cast<char>(offset + served)) + out;
    }
    case 0x85:
      if (terminateAnswer < 0) return {};
      if (terminateAnswer == 0xFF) return bytes({0xFF, 0x02});
      sessionOpen_ = false;
      return bytes({0x00});
    case 0x90:
      return bytes({0x00});
    default:
      return bytes({0xFF, 0x02});
  }
}
