#pragma once

#include <unordered_map>
#include <utility>

#include "diagnostics/mapping/mapobj.h"
#include "model/properties/deviceenums.h"
#include "model/properties/propenums.h"

class TPropDevice;

// What drawing a device's picture read of it: its type, and a detector's base, each only where
// the read took the owner's text without a failure. Reading either again, with nothing written
// meanwhile, stores the same value and changes nothing else: a pass over the map that drew the
// device may take them as read.
struct TMapPictureReads {
  bool typeRead = false;
  TDeviceTypes type{};
  bool baseRead = false;
  TDroskBaseType base{};
};
using TMapPictureReadsOf = std::unordered_map<const TPropDevice*, TMapPictureReads>;

// What a read of one of the device's values gave, and whether it went without a failure the
// device counted (only a clean read may be taken as read by a later one).
template <class T>
struct TNotedRead {
  T value;
  bool clean;
};
template <class Device, class Read>
auto ReadNotingFailure(Device& device, Read read) -> TNotedRead<decltype(read())> {
  const int failures = device.RelayFailures();
  auto value = read();
  return {std::move(value), device.RelayFailures() == failures};
}

// The picture of a device on the loop map, by what it does: a detector, a heat detector, a
// sounder (a detector on a sounder base, a module driving horns or strobes), a relay module,
// or any other module. With `reads`, notes there what it read of the device.
TMapPicture MapPictureOf(TPropDevice& device, TMapPictureReads* reads = nullptr);
