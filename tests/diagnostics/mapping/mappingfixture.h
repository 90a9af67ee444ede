#pragma once

#include "common/channelscope.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdevice.h"

// A four-loop panel of the Drosk catalogue with helpers that place devices on it.
class MappingPanel : public VexoDevicePanel {
 protected:
  TPropDevice* detector(int loop, int address, int shortAddress) {
    return place(panel, loop, address, TDeviceModel::Drosk_PS, shortAddress);
  }
  TPropDevice* module(int loop, int address, int shortAddress) {
    return place(panel, loop, address, TDeviceModel::Drosk_MM1, shortAddress);
  }

  static TPropDevice* place(TVexoPanel& on, int loop, int address, TDeviceModel model,
                            int shortAddress) {
    TPropDevice* device = on.AddDevice(loop, address, model, true, 1);
    EXPECT_NE(device, nullptr) << "loop " << loop << " address " << address;
    if (device) device->setShort_Address(shortAddress);
    return device;
  }

 public:
  // A device as the panel reported it when it mapped the loop.
  struct Reported {
    int address;
    int shortAddress;
    int nextShortAddress;
    int level;
    bool balancedAnchor = false;
  };

 protected:
  static TPropDevice* report(TVexoPanel& on, int loop, const Reported& r) {
    TPropDevice* device = place(on, loop, r.address, TDeviceModel::Drosk_PS, r.shortAddress);
    if (!device) return nullptr;
    device->setNext_Address(r.nextShortAddress);
    device->setLevel(r.level);
    if (r.balancedAnchor) {
      device->setEol_Anchor(TNoYes::Yes);
      device->setBalanced(TNoYes::Yes);
    }
    return device;
  }
};
