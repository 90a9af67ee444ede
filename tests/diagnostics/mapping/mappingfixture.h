#pragma once

#include "common/channelscope.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"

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

// The project panel and a panel of the same model that its loops were mapped into.
class MappedLoopPanel : public MappingPanel {
 protected:
  MappedLoopPanel() { mapped.PropPanel()->setNumber_of_Loops(TNumLoop::nl4); }

  // A device the panel found on loop 1, communicating, its short address its device address.
  TPropDevice* found(int address, TDeviceModel model, const QString& serial) {
    TPropDevice* d = place(mapped, 1, address, model, address);
    if (d) {
      d->setSerial_Number(serial);
      d->setCommunicating(TNoYes::Yes);
    }
    return d;
  }

  OpenedPanel mappedFile{folder, TPanelType::Olvar4, QStringLiteral("Panel1.AMP")};
  TVexoPanel& mapped = *mappedFile.panel;
};
