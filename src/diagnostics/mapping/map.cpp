#include "diagnostics/mapping/map.h"

#include <algorithm>
#include <functional>

#include "diagnostics/mapping/storedelement.h"
#include "model/properties/vexo/propdevice.h"

TMapObj* TMap::GetMapObj(int index) const {
  if (index < 0 || index >= MapObjCount()) return nullptr;
  return fMapObjs[static_cast<size_t>(index)].second;
}

bool TMap::FindColRow(int Col, int Row, TMapObj*& MapObj) const {
  for (const auto& [key, object] : fMapObjs) {
    if (object->Col == Col && object->Row == Row) {
      MapObj = object;
      return true;
    }
  }
  MapObj = nullptr;
  return false;
}

bool TMap::FindDeviceOnMap(int Addr, int& Col, int& Row) const {
  for (const auto& [key, object] : fMapObjs) {
    if (object->Addr == Addr) {
      Col = object->Col;
      Row = object->Row;
      return true;
    }
  }
  return false;
}

namespace {

bool keyBefore(const std::pair<QString, TMapObj*>& entry, const QString& key) {
  return entry.first < key;
}

}  // namespace

TMapObj* TMap::findMapObj(const QString& key) const {
  const auto it = std::lower_bound(fMapObjs.begin(), fMapObjs.end(), key, keyBefore);
  return it != fMapObjs.end() && it->first == key ? it->second : nullptr;
}

TMapObj* TMap::mapObjAt(const QString& key) {
  // A plain map is made in key order: a key after the last goes to the end without a search.
  auto it = fMapObjs.end();
  if (!fMapObjs.empty() && !(fMapObjs.back().first < key)) {
    it = std::lower_bound(fMapObjs.begin(), fMapObjs.end(), key, keyBefore);
    if (it != fMapObjs.end() && it->first == key) return it->second;
  }
  return fMapObjs.insert(it, {key, fObjects.make()})->second;
}

TNotedRead<int> ReadSettledAddress(TPropDevice& device) {
  // A device storing the address it holds, in its digits, and holding it as the address it
  // replaced: a read would store it and replace it by itself again, changing nothing.
  static const TStoredAttribute stored(QStringLiteral("Device_Address"));
  const int held = device.HeldDevice_Address();
  if (device.OrigAddr == held)
    if (const char* text = stored.textOf(device, true); text && IsTextOfNumber(text, held))
      return {held, true};
  TNotedRead<int> read = ReadNotingFailure(device, [&] { return device.Device_Address(); });
  read.clean = read.clean && device.OrigAddr == read.value;
  return read;
}

int TMap::addressOf(TPropDevice& device) {
  const TNotedRead<int> read = ReadSettledAddress(device);
  if (read.clean) {
    TMapDeviceReads& reads = readsOf(device);
    reads.addressSettled = true;
    reads.address = read.value;
  }
  return read.value;
}

const TMapDeviceReads* TMapReads::find(const TPropDevice* device) {
  if (next_ < devices.size() && devices[next_].first == device) return &devices[next_++].second;
  if (sorted_.empty() && !devices.empty()) {
    sorted_.reserve(devices.size());
    for (size_t i = 0; i < devices.size(); ++i) sorted_.emplace_back(devices[i].first, i);
    // A device's first entry first, as the pass in order would meet it.
    std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) {
      return std::less<>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
  }
  const auto it = std::lower_bound(
      sorted_.begin(), sorted_.end(), device,
      [](const auto& entry, const TPropDevice* key) { return std::less<>()(entry.first, key); });
  if (it == sorted_.end() || it->first != device) return nullptr;
  next_ = it->second + 1;
  return &devices[it->second].second;
}
