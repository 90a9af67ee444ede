#include "sim/vexosimpanel.h"

namespace {

QByteArray zeros(int n) { return QByteArray(n, '\0'); }
// A reply about one loop: its number first, as the panel answers, then zeros.
QByteArray ofLoop(quint8 loop, int n) {
  QByteArray reply = zeros(n);
  reply[0] = static_cast<char>(loop);
  return reply;
}

constexpr quint8 kDeviceDest = 2;
constexpr quint8 kOHDest = 4;
constexpr quint8 kUserKeyDest = 5;
// Where a device record names its device type; a record of type FFFFFFFF removes the device.
constexpr int kDeviceTypeOffset = 33;

quint16 word(const QByteArray& bytes, int at) {
  if (at + 1 >= bytes.size()) return 0;
  return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

quint8 byteAt(const QByteArray& bytes, int at) {
  return at < bytes.size() ? static_cast<quint8>(bytes[at]) : 0;
}

}  // namespace

namespace {

struct SimModel {
  const char* name;
  quint8 code;
  quint8 brand;
};

// The models a panel answers the status request with: a model code by loop capacity and the
// brand it is sold under.
constexpr SimModel kModels[] = {
    {"Olvar1", 'd', 1},  {"Olvar2", 'f', 1},   {"Olvar4", 'g', 1},   {"Pelm64", 'd', 2},
    {"Pelm500", 'f', 2}, {"Pelm1000", 'g', 2}, {"Tarn64", 'd', 3},   {"Tarn254", 'e', 3},
    {"Tarn1000", 'g', 3}, {"Quarn64", 'd', 3}, {"Quarn250", 'e', 3},
};

// Where the panel record keeps its loops: byte 61 for loop 1, then 62, 103 and 104; bit 6 of
// the last three says the loop is there.
constexpr int kLoopBytes[] = {61, 62, 103, 104};
constexpr char kLoopPresent = 0x40;
constexpr int kPanelRecordSize = 120;

}  // namespace

bool VexoSimPanel::setModel(const QString& name) {
  for (const SimModel& model : kModels) {
    if (name.compare(QLatin1String(model.name), Qt::CaseInsensitive) != 0) continue;
    modelCode = model.code;
    brand = model.brand;
    return true;
  }
  return false;
}

QStringList VexoSimPanel::modelNames() {
  QStringList names;
  for (const SimModel& model : kModels) names << QLatin1String(model.name);
  return names;
}

void VexoSimPanel::setPassword(const QString& digits) {
  // Two digits a byte, the first in the low half, padded with zeros to eight digits.
  const QString padded = digits.left(8).leftJustified(8, u'0');
  password = QByteArray(4, '\0');
  for (int i = 0; i < 4; ++i) {
    const int low = padded[2 * i].digitValue();
    const int high = padded[2 * i + 1].digitValue();
    password[i] = static_cast<char>(((high < 0 ? 0 : high) << 4) | (low < 0 ? 0 : low));
  }
}

void VexoSimPanel::setLoops(int count) {
  QByteArray panelRecord = record(0, 0, 0).leftJustified(kPanelRecordSize, '\0');
  panelRecord[kLoopBytes[0]] = static_cast<char>(panelRecord[kLoopBytes[0]] | kLoopPresent);
  for (int loop = 2; loop <= 4; ++loop) {
    char& b = panelRecord[kLoopBytes[loop - 1]];
    b = static_cast<char>(loop <= count ? (b | kLoopPresent) : (b & ~kLoopPresent));
  }
  setRecord(0, 0, 0, panelRecord);
  // The status reply says so too, as a panel's does: from database version 18 on, B16 bits
  // 6, 5 and 4 for loops 2, 3 and 4; before, B8 bit 3 for loop 2.
  char& b16 = statusBytes[15];
  for (int loop = 2; loop <= 4; ++loop) {
    const char bit = static_cast<char>(0x80 >> (loop - 1));
    b16 = static_cast<char>(loop <= count ? (b16 | bit) : (b16 & ~bit));
  }
  if (dbVersion <= 17) {
    char& b8 = statusBytes[7];
    b8 = static_cast<char>(count >= 2 ? (b8 | 0x08) : (b8 & ~0x08));
  }
}

bool VexoSimPanel::loopConfigured(quint8 loop) const {
  if (loop == 1) return true;
  if (loop < 1 || loop > 4) return false;
  return record(0, 0, 0).leftJustified(kPanelRecordSize, '\0')[kLoopBytes[loop - 1]] & kLoopPresent;
}

QByteArray VexoSimPanel::ofConfiguredLoop(quint8 loop, int n) const {
  return loopConfigured(loop) ? ofLoop(loop, n) : zeros(n);
}

QByteArray VexoSimPanel::reply(quint8 tag, const QByteArray& content) {
  const int length = 3 + content.size();
  QByteArray out;
  out.append(static_cast<char>(length >> 8));
  out.append(static_cast<char>(length & 0xFF));
  out.append(static_cast<char>(tag));
  out.append(content);
  return out;
}

QByteArray VexoSimPanel::refusal(quint8 tag, quint8 reason) {
  QByteArray content;
  content.append(static_cast<char>(0xFF));
  content.append(static_cast<char>(reason));
  return reply(tag, content);
}

int VexoSimPanel::deviceRecordSize() const {
  if (dbVersion <= 13) return 199;
  if (dbVersion <= 15) return 237;
  return 247;
}

QByteArray VexoSimPanel::record(quint8 dest, quint8 loop, quint16 device) const {
  const auto found = memory_.find({dest, loop, device});
  if (found != memory_.end()) return found.value();
  switch (dest) {
    case 0: return zeros(120);
    case 1: return zeros(135);
    case 3: return zeros(108);
    case 4:
    case 5: return zeros(92);
    default: return zeros(deviceRecordSize());
  }
}

void VexoSimPanel::storeRecord(const QByteArray& p) {
  const quint8 dest = byteAt(p, 0);
  const quint8 loop = byteAt(p, 1);
  const quint16 device = word(p, 2);
  const QByteArray data = p.mid(4);
  if (dest == kUserKeyDest) {
    setRecord(dest, static_cast<quint8>(runIndex_), 0, data);
    return;
  }
  if (dest == kDeviceDest && loop > 0 && data.mid(kDeviceTypeOffset, 4) == QByteArray(4, '\xFF')) {
    memory_.remove({dest, loop, device});
    return;
  }
  setRecord(dest, loop, device, data);
}

void VexoSimPanel::setRecord(quint8 dest, quint8 loop, quint16 device, const QByteArray& data) {
  memory_[{dest, loop, device}] = data;
}

QList<quint16> VexoSimPanel::configuredDevices(quint8 loop) const {
  QList<quint16> ids;
  for (auto it = memory_.begin(); it != memory_.end(); ++it) {
    const auto& [dest, recordLoop, device] = it.key();
    if (dest == kDeviceDest && recordLoop == loop && loop > 0) ids << device;
  }
  return ids;
}

QByteArray VexoSimPanel::validDeviceList(quint8 loop) const {
  // One unused byte before each bitmap; bit 7 of bitmap byte k is ID 8k.
  const int width = dbVersion > 17 ? 41 : 32;
  QByteArray list = zeros(2 + 2 * width);
  auto mark = [&](int bitmapStart, quint16 id) {
    if (id < 8 * width) list[bitmapStart + id / 8] = static_cast<char>(list[bitmapStart + id / 8] | (0x80 >> (id % 8)));
  };
  for (const quint16 id : configuredDevices(loop)) mark(1, id);
  for (auto it = foundDevices.begin(); it != foundDevices.end(); ++it)
    if (it.key().first == loop) mark(2 + width, it.key().second);
  return list;
}

void VexoSimPanel::countRun(const SimRequest& request) {
  const quint8 dest = byteAt(request.payload, 0);
  const bool unnumbered = (request.command == 0x83 || request.command == 0x84) &&
                          (dest == kOHDest || dest == kUserKeyDest);
  const int key = unnumbered ? request.command * 256 + dest : -1;
  runIndex_ = unnumbered && key == runKey_ ? runIndex_ + 1 : 1;
  runKey_ = key;
}

QByteArray VexoSimPanel::answer(const QByteArray& request) {
  if (request.size() < 4 || word(request, 0) != request.size()) return {};
  SimRequest logged{byteAt(request, 2), byteAt(request, 3), request.mid(4)};
  requests_.push_back(logged);
  countRun(logged);
  if (refusals.contains(logged.command)) return refusal(logged.tag, refusals.value(logged.command));
  bool refuse = false;
  quint8 reason = 0;
  const QByteArray body = content(logged, &refuse, &reason);
  return refuse ? refusal(logged.tag, reason) : reply(logged.tag, body);
}

QByteArray VexoSimPanel::content(const SimRequest& request, bool* refuse, quint8* reason) {
  const QByteArray& p = request.payload;
  switch (request.command) {
    case 0x86:  // Initiate Session
    case 0x9D:  // Start CLI
      if (p.left(4) != password) {
        *refuse = true;
        *reason = 3;
        return {};
      }
      if (callBack) return QByteArray::fromHex("0002");
      sessionOpen_ = true;
      return QByteArray::fromHex("0001");
    case 0x81: {  // Status Request
      QByteArray status = zeros(65);
      status[0] = static_cast<char>(modelCode);
      for (int i = 0; i < 3; ++i) status[1 + i] = static_cast<char>(firmware[i]);
      status[7] = static_cast<char>(dbVersion);
      status[29] = static_cast<char>(brand);
      status.replace(32, 21, statusBytes.left(21).leftJustified(21, '\0'));
      const int led = dbVersion >= 18 ? 60 : 47;
      status[led] = static_cast<char>(ledWord >> 8);
      status[led + 1] = static_cast<char>(ledWord & 0xFF);
      return status;
    }
    case 0x83:  // Configuration Download
      if (refuseWrites) {
        *refuse = true;
        *reason = 4;
        return {};
      }
      storeRecord(p);
      return zeros(1);
    case 0x84: {  // Configuration Upload
      const quint8 dest = byteAt(p, 0);
      // The n-th request of a run gets the n-th IP account or user key.
      if (dest == kOHDest || dest == kUserKeyDest)
        return record(dest, static_cast<quint8>(runIndex_), 0);
      return record(dest, byteAt(p, 1), word(p, 2));
    }
    case 0x85:  // Terminate Communications
      sessionOpen_ = false;
      return zeros(1);
    case 0x9F: {  // Internal Point Range
      const quint8 category = byteAt(p, 0);
      const auto range = pointRanges.value(category, {0xFFFF, 0xFFFF});
      QByteArray out(1, static_cast<char>(category));
      for (const quint16 v : {range.first, range.second}) {
        out.append(static_cast<char>(v >> 8));
        out.append(static_cast<char>(v & 0xFF));
      }
      return out;
    }
    case 0x9C: return validDeviceList(byteAt(p, 0));  // Valid Device List
    case 0x97:                                        // Device Actual Configuration
      return foundDevices.value({byteAt(p, 0), word(p, 1)}, zeros(126));
    // A loop the panel has but its configuration leaves out is answered with an empty record
    // that names no loop.
    case 0x98: return ofConfiguredLoop(byteAt(p, 0), 28);  // Loop Progress
    case 0x9A: return ofConfiguredLoop(byteAt(p, 0), 30);  // Mapping Errors
    case 0x9B: return ofConfiguredLoop(byteAt(p, 0), 55);  // Message Counters
    case 0x93: return zeros(10);                        // Analog System Status
    case 0x82: return historyPages.value(word(p, 0));   // Event History
    case 0x90: return walkTestPages.value(word(p, 0));  // Walk Test
    case 0x91:                                          // Device Status
      return deviceStatusPages.value({byteAt(p, 1), word(p, 2)});
    case 0x92:                                          // Device Sensitivity
      return sensitivityPages.value({byteAt(p, 1), word(p, 2)});
    case 0xA0: return QByteArray(1, static_cast<char>(dbVersion));
    default: return {};  // loop device status: none stored
  }
}
