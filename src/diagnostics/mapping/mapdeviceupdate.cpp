/*
 * Rewrites the dependent settings of an expected device when one of its properties is edited, and
 * those of a loop's linked devices once the map is filled. Attach puts a callback on the device
 * that leads to OnDeviceUpdate, which refreshes notification 1, then branches on the name of the
 * edited property; a new device type brings in catalogue settings according to DependentAddress.
 * Parents and children are looked up in the project panel by loop and address. The catalogue steps
 * do nothing while DefaultDevices is null, but notification fields are still written.
 */
#include "diagnostics/mapping/mapdeviceupdate.h"

#include <QStringLiteral>
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "diagnostics/mapping/mappingfunctions.h"
#include "diagnostics/mapping/storedelement.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "model/panels/vexo/deviceeditreactions.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// Counted from 1, so a device needs at least eight notifications before this one is touched.
constexpr int kEventNotification = 8;

void showIdentity(TPropDevice& device) {
  const bool serials = CurrentChannel != TChannel::Vexo_Tarn && CurrentChannel != TChannel::Vexo_Fennic;
  if (serials)
    device.Show({QStringLiteral("Model"), QStringLiteral("Device_Type"),
                 QStringLiteral("Serial_Number"), QStringLiteral("Message_Line_1"),
                 QStringLiteral("Message_Line_2")});
  else
    device.Show({QStringLiteral("Model"), QStringLiteral("Device_Type"),
                 QStringLiteral("Message_Line_1"), QStringLiteral("Message_Line_2")});
}

// Case is ignored, so "device_type" takes the same path as "Device_Type".
bool is(const QString& name, const char* what) {
  return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

}  // namespace

TMapDeviceUpdate::~TMapDeviceUpdate() {
  // The handlers capture this object, so one left on a device would call into a destroyed object.
  // A QPointer turns null when its device is deleted, hence the test before each use.
  for (const QPointer<TPropDevice>& device : fAttached)
    if (device) device->OnUpdate = nullptr;
}

void TMapDeviceUpdate::Attach(TPropDevice* Device) {
  if (!Device) return;
  // OnDeviceUpdate attaches its device again after every run, so a device already listed is not
  // added twice; the handler itself is set each time because it was cleared.
  if (std::find(fAttached.begin(), fAttached.end(), Device) == fAttached.end())
    fAttached.emplace_back(Device);
  Device->OnUpdate = [this](TPropBase* sender, const QString& name) {
    return OnDeviceUpdate(sender, name);
  };
}

// An address of 0 or below means no link and gives null, as does a missing project panel. The loop
// is taken from Device, so a link stays within one loop.
TPropDevice* TMapDeviceUpdate::projectDevice(TPropDevice& Device, int Address) const {
  return fProjectPanel && Address > 0 ? fProjectPanel->GetDeviceByAddr(Device.LoopNum, Address)
                                      : nullptr;
}

// The defaults are picked by the type the device has now, so a caller that changes the type does
// so first.
void TMapDeviceUpdate::ApplyNotificationFields(TPropDevice& Device) {
  if (Device.Event_Notification_Count() < 1) return;
  TEventNotificationRec rec;
  DefaultNotificationForDeviceType(static_cast<int>(Device.Device_Type()), rec);
  TPropNotification& active = *Device.GetEventNotification(1);
  active.SetPropValue(QStringLiteral("Printer"), QString::fromLatin1(rec.Printer));
  active.SetPropValue(QStringLiteral("LCD"), QString::fromLatin1(rec.LCD));
  active.SetPropValue(QStringLiteral("Telco_Account"),
                      QStringLiteral("at") + QString::fromLatin1(rec.Account));
  active.setCID(QString::fromLatin1(rec.CID));
  bool ok = false;
  // The account text is a decimal bit mask: "5" sets bits 0 and 2. Text that is not a number
  // counts as 0, no bits set.
  const int bits = QString::fromLatin1(rec.IPAccount).toInt(&ok);
  active.setIP_Account(IPAccountBitsToStr(static_cast<uint8_t>(ok ? bits : 0)));
}

// The type goes in before the linked settings, so these are written to a device that already has
// its final type. Without a match key, or without a catalogue type for the linked model, the type
// stays and the settings are still applied.
void TMapDeviceUpdate::LinkModule(TPropDevice& Module, TPropDevice& Linked) {
  if (!DefaultDevices) return;
  int matchKey = 0;
  if (DefaultDevices->GetMatchKey(Module, matchKey) && Linked.DevTypeListID() != matchKey) {
    int type = 0;
    if (DefaultDevices->GetDefaultDeviceTypeID(Linked.ModelID(), 2, type))
      Linked.setDevice_Type(static_cast<TDeviceTypes>(type));
  }
  DefaultDevices->SetLinkModuleProperties(Module, Linked);
}

void TMapDeviceUpdate::ApplyLinkedModuleDefaults(int LoopNum,
                                                 const QList<int>& ActualAddresses) const {
  if (!DefaultDevices || !fProjectPanel || ActualAddresses.isEmpty()) return;
  // The map's addresses mostly come in ascending order: each is then found a step or two on from
  // the one before, rather than looked up from the top of the loop's devices. Only while nothing
  // is written: a write may add or remove devices of the loop.
  const TVexoPanel::TLoopDevices& devices = fProjectPanel->LoopDevices(LoopNum);
  constexpr int kFewSteps = 4;
  bool walking = false;
  int lastAddress = 0;
  auto next = devices.end();
  for (const int address : ActualAddresses) {
    // Matched by address, as FindMatchingDevice matches, without reading the address again.
    auto at = next;
    // With devices at 1, 2, 3, 5 and 9, going from 3 to 9 takes two steps. A position already at
    // the end stays there, as no device lies at a higher address.
    if (walking && address >= lastAddress)
      for (int steps = 0; at != devices.end() && at->first < address && steps < kFewSteps; ++steps)
        ++at;
    // A fresh lookup serves the first address, one lower than the last, one that follows a write,
    // and a wide gap: from 1 to 9 with every address in use, the walk stops at 5 and lower_bound
    // finds 9.
    if (!walking || address < lastAddress || (at != devices.end() && at->first < address))
      at = devices.lower_bound(address);
    walking = true;
    lastAddress = address;
    next = at;
    // Both searches stop at the first address not below the one wanted, so an unused address
    // yields a higher neighbour, which the equality test rejects.
    TPropDevice* module = at != devices.end() && at->first == address ? at->second : nullptr;
    if (!module || !module->IsModule()) continue;
    // Read once: a second read of the same stored text gives the same and changes nothing.
    const int childAddress = ReadChildAddress(*module);
    if (childAddress <= 0) continue;
    TPropDevice* linked = fProjectPanel->GetDeviceByAddr(LoopNum, childAddress);
    int matchKey = 0;
    if (!linked || !DefaultDevices->GetMatchKey(*module, matchKey)) continue;
    // The kept position is given up before the writes below, so the next address is looked up
    // anew.
    walking = false;
    // Read before the catalogue type goes in, which holds only while SetLinkModuleProperties runs;
    // the chosen type is then put back.
    const TDeviceTypes chosen = linked->Device_Type();
    int type = 0;
    if (DefaultDevices->GetDefaultDeviceTypeID(linked->ModelID(), 2, type))
      linked->setDevice_Type(static_cast<TDeviceTypes>(type));
    DefaultDevices->SetLinkModuleProperties(*module, *linked);
    linked->setDevice_Type(chosen);
  }
}

void TMapDeviceUpdate::deviceTypeChanged(TPropDevice& Device) {
  if (!DefaultDevices) return;
  switch (Device.DependentAddress()) {
    case 0: {
      // The base is read before the catalogue settings go in and written back after them, so a
      // detector keeps the one it had.
      const QString base = Device.IsDetector() ? Device.GetPropValue(QStringLiteral("Base")) : QString();
      // A relay's position counts from its start address: start 10 and address 12 give 3. Other
      // models take 1 without a parent address and 2 with one.
      const int position = Device.Model() == TDeviceModel::Drosk_REL
                               ? std::abs(Device.Device_Address() - Device.Start_Address()) + 1
                           : Device.Parent_Address() == 0 ? 1
                                                          : 2;
      DefaultDevices->SetDeviceProperties(Device, position);
      if (Device.IsDetector()) Device.SetPropValue(QStringLiteral("Base"), base);
      showIdentity(Device);
      break;
    }
    // Settings come down from the parent; with no project device at that address, only the shown
    // properties are set.
    case 1:
      if (TPropDevice* parent = projectDevice(Device, Device.Parent_Address()))
        DefaultDevices->SetLinkModuleProperties(*parent, Device);
      showIdentity(Device);
      break;
    case 2:
      // The module's own settings come first, because LinkModule derives the linked device's
      // settings from the module.
      DefaultDevices->SetProperties(Device, true);
      if (OnRefreshInspector) OnRefreshInspector();
      if (TPropDevice* linked = projectDevice(Device, Device.Child_Address()))
        LinkModule(Device, *linked);
      break;
    default:
      break;
  }
}

bool TMapDeviceUpdate::OnDeviceUpdate(TPropBase* Sender, const QString& PropName) {
  auto* device = dynamic_cast<TPropDevice*>(Sender);
  if (!device) return true;
  // The destructor puts the handler back however the function is left, by an exception too; done
  // keeps it from attaching a second time after an early now().
  struct Reattach {
    TMapDeviceUpdate* self;
    TPropDevice* device;
    bool done = false;
    void now() {
      if (!done) self->Attach(device);
      done = true;
    }
    ~Reattach() { now(); }
  } reattach{this, device};
  device->OnUpdate = nullptr;
  auto fail = [this](const std::exception& e) {
    if (OnError) OnError(QString::fromStdString(e.what()));
  };

  try {
    // Runs whichever property was edited. Each try block stands alone, so a failure here is
    // reported and the type step still follows.
    ApplyNotificationFields(*device);
  } catch (const std::exception& e) {
    fail(e);
  }
  if (is(PropName, "Device_Type")) {
    try {
      deviceTypeChanged(*device);
    } catch (const std::exception& e) {
      fail(e);
    }
    // The handler is on again before notification 8 is written and OnReselect runs, so an update
    // the device reports from here on reaches it.
    reattach.now();
    try {
      if (device->Event_Notification_Count() >= kEventNotification) {
        TEventNotificationRec rec;
        ApplyDefaultNotification(static_cast<int>(device->Device_Type()),
                                 *device->GetEventNotification(kEventNotification), rec);
      }
    } catch (const std::exception& e) {
      fail(e);
    }
    if (OnReselect) OnReselect();
  }
  if (is(PropName, "AltOperation")) TDeviceEditReactions::ApplyAltOperation(*device);
  if (OnRefreshCell) OnRefreshCell(device->Short_Address());

  // LinkModule goes first because it may change the linked device's type, from which
  // ApplyNotificationFields then picks the defaults.
  if (device->IsModule() && device->Child_Address() > 0 && is(PropName, "Device_Type"))
    if (TPropDevice* linked = projectDevice(*device, device->Child_Address())) {
      LinkModule(*device, *linked);
      ApplyNotificationFields(*linked);
    }
  return true;
}
