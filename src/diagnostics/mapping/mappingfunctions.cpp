#include "diagnostics/mapping/mappingfunctions.h"

#include <QStringLiteral>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "diagnostics/mapping/allocationtable.h"
#include "diagnostics/mapping/mappinginfo.h"
#include "diagnostics/mapping/shortaddress.h"
#include "diagnostics/mapping/storedelement.h"
#include "foundation/common/globals.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/sharedrowchange.h"
#include "model/properties/vexo/propdevice.h"

namespace {

constexpr int kMaxShortAddress = 127;
constexpr int kLoopTables = 6;

template <class Visit>
void forEachDevice(TVexoPanel* panel, Visit visit) {
  const int loops = panel->GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop)
    for (const auto& [address, device] : panel->LoopDevices(loop))
      if (device) visit(loop, device);
}

// The detector and module tables of each loop.
struct LoopTables {
  TAllocationTable detectors;
  TModuleSAAllocationTable modules;
  LoopTables() {
    detectors.setMaxCount(kMaxShortAddress);
    modules.setMaxCount(kMaxShortAddress);
  }
};

TAllocationTable* tableOf(LoopTables& tables, TPropDevice* device) {
  if (device->IsDetector()) return &tables.detectors;
  if (device->IsModule()) return &tables.modules;
  return nullptr;
}

// First pass: every number in use is taken by the first device that holds it; a later holder,
// and a number that is no number of the table, is cleared to receive a new one.
void reserve(TAllocationTable& table, TPropDevice* device) {
  const int shortAddress = device->Short_Address();
  if (shortAddress == 0) return;
  const int number = ShortAddressNumber(shortAddress);
  if (!table.InRange(number) || table.IsAllocated(number)) {
    device->setShort_Address(0);
    return;
  }
  table.Allocate(number);
}

// Second pass: devices without a number, and marked ones, get the smallest free one.
void handOut(TAllocationTable& table, TPropDevice* device) {
  const int shortAddress = device->Short_Address();
  const bool marked = IsMarkedShortAddress(shortAddress);
  if (shortAddress != 0 && !marked) return;
  const int next = table.NextItem();
  if (next == -1) {
    // A full table: a marked device keeps its old number, which it still holds, rather than
    // hand a number still on the wire to a later device.
    if (marked) device->setShort_Address(ShortAddressNumber(shortAddress));
    return;
  }
  device->setShort_Address(next);
  table.Allocate(next);
  if (marked) table.Deallocate(ShortAddressNumber(shortAddress));
}

}  // namespace

TPropDevice* FindMatchingDevice(int LoopNum, TPropDevice* Device, TVexoPanel* Panel,
                                TMatchMode MatchMode) {
  if (!Panel || !Device) return nullptr;
  return MatchMode == TMatchMode::mmBySerial
             ? Panel->GetDeviceBySerialNum(LoopNum, Device->Serial_Number())
             : Panel->GetDeviceByAddr(LoopNum, Device->Device_Address());
}

TLoopMatcher::TLoopMatcher(int LoopNum, TVexoPanel* Panel, TMatchMode MatchMode)
    : fLoopNum(LoopNum), fPanel(Panel), fMatchMode(MatchMode) {
  // By address the loop's own list is the index already.
  if (!Panel || MatchMode != TMatchMode::mmBySerial) return;
  const std::vector<TPropDevice*>& devices = Panel->LoopDeviceArray(LoopNum);
  XmlSweepAhead ahead = StoredElementsAhead(devices);
  // Read in the loop's order (the sweep's), then kept from the last back: a serial number held
  // by several devices ends with the first in address order, as the panel finds it, and each
  // number is looked up once rather than asked for and then inserted.
  std::vector<std::pair<QString, TPropDevice*>> read;
  read.reserve(devices.size());
  size_t index = 0;
  for (TPropDevice* device : devices) {
    ahead.before(index++);
    read.emplace_back(ReadSerialNumber(*device), device);
  }
  fBySerial.reserve(static_cast<qsizetype>(read.size()));
  for (auto it = read.rbegin(); it != read.rend(); ++it)
    fBySerial.insert(std::move(it->first), it->second);
}

TPropDevice* TLoopMatcher::Find(TPropDevice* Device) const {
  if (!fPanel || !Device) return nullptr;
  if (fMatchMode != TMatchMode::mmBySerial)
    return FindMatchingDevice(fLoopNum, Device, fPanel, fMatchMode);
  return fBySerial.value(Device->Serial_Number());
}

TPropDevice* TLoopMatcher::Find(TPropDevice* Device, int Address,
                                const QString& SerialNumber) const {
  if (!fPanel || !Device) return nullptr;
  if (fMatchMode != TMatchMode::mmBySerial) return fPanel->GetDeviceByAddr(fLoopNum, Address);
  return fBySerial.value(SerialNumber);
}

QHash<int, TPropDevice*> DevicesByShortAddress(TVexoPanel* Panel, int LoopNum) {
  QHash<int, TPropDevice*> devices;
  if (!Panel) return devices;
  for (TPropDevice* device : Panel->LoopDeviceArray(LoopNum)) {
    const int shortAddress = device->Short_Address();
    if (!devices.contains(shortAddress)) devices.insert(shortAddress, device);
  }
  return devices;
}

void ShowDeviceCoder1(TPropDevice* Device, bool Show) {
  if (!Device) return;
  if (!Show)
    Device->Show(QStringLiteral("Coder1"), false);
  else if (Device->IsInput())
    Device->Show(QStringLiteral("Coder1"), true);
}

void ShowPanelCoder1(TVexoPanel* Panel, bool Show) {
  if (!Panel) return;
  forEachDevice(Panel, [&](int, TPropDevice* device) { ShowDeviceCoder1(device, Show); });
}

namespace {

const QString& coder1Row() {
  static const QString name = QStringLiteral("Coder1");
  return name;
}

}  // namespace

void TCoder1Rows::Hide(TPropDevice* Device) {
  TSharedRowChange hide(coder1Row(), false);
  Hide(Device, hide);
}

void TCoder1Rows::Hide(TPropDevice* Device, TSharedRowChange& hide) {
  // The row was hidden here exactly when hiding changed it (asked once, as the map hides the
  // row of every device of two panels).
  if (Device && Device->Show(hide)) fHidden.emplace_back(Device);
}

namespace {

// How far ahead of its turn a device is asked for, and its QObject state (its address read
// from the device, brought in kFar - kNear turns before).
constexpr size_t kFar = 8, kNear = 4;

// Visits the items in turn, the device of each (`deviceOf`, null for none) brought into the
// cache a few turns ahead of its own: the devices of two large panels are found cold, and the
// work on each is less than the wait for it.
template <class Item, class DeviceOf, class Visit>
void visitAhead(const std::vector<Item>& items, DeviceOf deviceOf, Visit visit) {
  const size_t count = items.size();
  for (size_t i = 0; i < std::min(count, kFar); ++i)
    if (const TPropDevice* device = deviceOf(items[i])) device->prefetchRowChange();
  for (size_t i = 0; i < count; ++i) {
    if (i + kNear < count)
      if (const TPropDevice* near = deviceOf(items[i + kNear])) near->prefetchGuard();
    if (i + kFar < count)
      if (const TPropDevice* far = deviceOf(items[i + kFar])) far->prefetchRowChange();
    visit(items[i]);
  }
}

}  // namespace

void TCoder1Rows::Hide(TVexoPanel* Panel) {
  if (!Panel) return;
  // The devices of a kind mostly share their rows: they share them hidden as well.
  TSharedRowChange hide(coder1Row(), false);
  const int loops = Panel->GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    const std::vector<TPropDevice*>& devices = Panel->LoopDeviceArray(loop);
    visitAhead(
        devices, [](TPropDevice* device) { return device; },
        [&](TPropDevice* device) {
          if (device) Hide(device, hide);
        });
  }
}

void TCoder1Rows::ShowAgain() {
  TSharedRowChange show(coder1Row(), true);
  const std::vector<QPointer<TPropDevice>> hidden = std::exchange(fHidden, {});
  // A device gone since (a panel read again) is passed over, as its turn comes.
  visitAhead(
      hidden, [](const QPointer<TPropDevice>& device) { return device.data(); },
      [&](const QPointer<TPropDevice>& device) {
        if (device) device->Show(show);
      });
}

void HideCoder1(TPropDevice* Device, TCoder1Rows* Rows) {
  if (Rows)
    Rows->Hide(Device);
  else
    ShowDeviceCoder1(Device, false);
}

void DetachDeviceEvents(TVexoPanel* Panel) {
  if (!Panel) return;
  forEachDevice(Panel, [](int, TPropDevice* device) {
    device->OnVisibleUpdate = nullptr;
    device->OnUpdate = nullptr;
  });
}

void CopyMappingResults(TVexoPanel* MappedPanel, TVexoPanel* ProjectPanel) {
  TMappingInfoList list;
  list.InitializeLists(MappedPanel);
  if (!ProjectPanel) return;
  const TMatchMode mode = ChannelMatchMode(CurrentChannel);
  forEachDevice(ProjectPanel,
                [&](int, TPropDevice* device) { list.CopyMappingInfo(device, mode); });
}

void AllocateShortAddresses(TVexoPanel* ProjectPanel) {
  if (!ProjectPanel) return;
  const int loops = ProjectPanel->GetNumOfLoop();
  if (loops > kLoopTables)
    throw QuenbyError(
        QStringLiteral("Short addresses cannot be allocated on %1 loops: at most %2.")
            .arg(loops)
            .arg(kLoopTables));
  std::array<LoopTables, kLoopTables> tables;
  forEachDevice(ProjectPanel, [&](int loop, TPropDevice* device) {
    if (TAllocationTable* table = tableOf(tables[static_cast<size_t>(loop - 1)], device))
      reserve(*table, device);
  });
  forEachDevice(ProjectPanel, [&](int loop, TPropDevice* device) {
    if (TAllocationTable* table = tableOf(tables[static_cast<size_t>(loop - 1)], device))
      handOut(*table, device);
  });
}
