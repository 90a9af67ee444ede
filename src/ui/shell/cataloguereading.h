#pragma once

#include <future>
#include <memory>

class TDefaultDevices;
class TPropDeviceFactory;

// The device catalogue of a channel whose tables are being read on a thread of their own
// (TFormZorvik::StartDeviceCatalogue), with the factory its devices are made by; empty when the
// catalogue is made where the window needs it. Ending it waits for the reading and drops the
// catalogue, then the factory.
struct TCatalogueReading {
  TCatalogueReading();
  TCatalogueReading(TCatalogueReading&&) noexcept;
  TCatalogueReading& operator=(TCatalogueReading&&) noexcept;
  ~TCatalogueReading();

  std::unique_ptr<TPropDeviceFactory> factory;
  // Declared after the factory: it ends first.
  std::future<std::unique_ptr<TDefaultDevices>> catalogue;
};
