#include "diagnostics/mapping/map.h"

#include <iterator>

#include "diagnostics/mapping/storedelement.h"
#include "model/properties/vexo/propdevice.h"

TMapObj* TMap::GetMapObj(int index) const {
  if (index < 0 || index >= MapObjCount()) return nullptr;
  return std::next(fMapObjs.begin(), index)->second.get();
}

bool TMap::FindColRow(int Col, int Row, TMapObj*& MapObj) const {
  for (const auto& [key, object] : fMapObjs) {
    if (object->Col == Col && object->Row == Row) {
      MapObj = object.get();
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

TMapObj* TMap::findMapObj(const QString& key) const {
  const auto it = fMapObjs.find(key);
  return it == fMapObjs.end() ? nullptr : it->second.get();
}

TMapObj* TMap::mapObjAt(const QString& key) {
  // A plain map is made in key order: a key after the last goes to the end without a search.
  if (fMapObjs.empty() || std::prev(fMapObjs.end())->first < key)
    return fMapObjs.emplace_hint(fMapObjs.end(), key, std::make_unique<TMapObj>())->second.get();
  std::unique_ptr<TMapObj>& slot = fMapObjs[key];
  if (!slot) slot = std::make_unique<TMapObj>();
  return slot.get();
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
    TMapDeviceReads& reads = fReads.devices[&device];
    reads.addressSettled = true;
    reads.address = read.value;
  }
  return read.value;
}
