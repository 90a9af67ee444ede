#pragma once

#include <gtest/gtest.h>

#include "model/properties/vexo/cataloguetables.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"

// The Drosk-series catalogue of the data folder (which the caller has made private), made of
// device objects, as the process-wide catalogue while it lives.
class ProcessCatalogue {
 public:
  ProcessCatalogue() {
    EXPECT_TRUE(WriteCatalogueTables());
    catalogue.SetChannel(TChannel::Vexo_Mavro);
    catalogue.Initialize();
    DefaultDevices = &catalogue;
  }
  ~ProcessCatalogue() { DefaultDevices = nullptr; }
  ProcessCatalogue(const ProcessCatalogue&) = delete;
  ProcessCatalogue& operator=(const ProcessCatalogue&) = delete;

  TPropDeviceFactory factory;
  TDefaultDevices catalogue{nullptr, factory};
};
