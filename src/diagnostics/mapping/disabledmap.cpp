#include "diagnostics/mapping/disabledmap.h"

#include "diagnostics/mapping/mappicture.h"
#include "diagnostics/mapping/storedelement.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// The device address in three digits at least, zeros in front: the key orders the map by
// address. The keys of the addresses a loop has are texts of a fixed table, made by no
// allocation; any other is formatted as arg(value, 3, 10, '0') does.
struct AddressKeys {
  char16_t digits[1000][3];
};
constexpr AddressKeys makeAddressKeys() {
  AddressKeys keys{};
  for (int value = 0; value < 1000; ++value) {
    keys.digits[value][0] = char16_t(u'0' + value / 100);
    keys.digits[value][1] = char16_t(u'0' + value / 10 % 10);
    keys.digits[value][2] = char16_t(u'0' + value % 10);
  }
  return keys;
}
constexpr AddressKeys kAddressKeys = makeAddressKeys();

QString addressKey(int value) {
  if (value < 0 || value > 999) return QStringLiteral("%1").arg(value, 3, 10, QChar(u'0'));
  return QString::fromRawData(reinterpret_cast<const QChar*>(kAddressKeys.digits[value]), 3);
}

}  // namespace

void TDisabledMap::CreateMapObjects() {
  clearMapObjs();
  MaxRow = 0;
  MaxCol = 0;
  if (!ActualPanel) return;
  const std::vector<TPropDevice*>& devices = ActualPanel->LoopDeviceArray(LoopNumber);
  XmlSweepAhead ahead = StoredElementsAhead(devices);
  readsFor(devices.size());
  size_t index = 0;
  for (TPropDevice* device : devices) {
    ahead.before(index++);
    TMapObj* object = mapObjAt(addressKey(addressOf(*device)));
    object->Addr = ReadShortAddress(*device);
    noteShortAddress(object->Addr, device);
    object->IsDetector = device->IsDetector();
    object->IsModule = device->IsModule();
    object->Picture = pictureOf(*device);
  }
  readsDone();
  const int count = MapObjCount();
  MaxCol = 2 * fColsPerRow;
  MaxRow = 2 * ((count + fColsPerRow - 1) / fColsPerRow);
  int i = 0;
  for (const auto& [key, object] : MapObjs()) {
    object->Row = 2 * (i / fColsPerRow) + 1;
    object->Col = 2 * (i % fColsPerRow) + 1;
    ++i;
  }
}
