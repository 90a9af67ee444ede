#pragma once

// The mapping results of the devices of a mapped panel, per loop, ready to be copied into the
// project's devices.

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "diagnostics/mapping/matchmode.h"
#include "foundation/types.h"

class TPropDevice;
class TVexoPanel;

// One mapping result of one mapped device.
class TMappingInfo {
 public:
  int LoopNum = 0;
  TNoYes Mapped = TNoYes::No;
  TNoYes Verified = TNoYes::No;
  int Node_Type = 0;
  TNoYes Balanced = TNoYes::No;
  TNoYes Eol_Anchor = TNoYes::No;
  // Device address of the next device toward the panel; 0 for the panel itself.
  int Next_Address = 0;
  int Level = 0;
  int M_Link_Id = 0;
  int Short_Address = 0;
  int Device_Address = 0;
  QString Serial_Number;
};

class TMappingInfoList {
 public:
  static constexpr int kLoops = 6;
  // The loops whose results can be looked up.
  static constexpr int kLookupLoops = 4;

  // One list per loop (index loop - 1), in the panel's device order.
  std::array<std::vector<std::unique_ptr<TMappingInfo>>, kLoops> DeviceList;

  // Fills the lists from the mapped panel's devices (nothing for no panel). The panel reports
  // the next device by its short address; the lists hold its device address instead.
  void InitializeLists(TVexoPanel* MappedPanel);
  // Copies the mapping results of the device's counterpart into the expected device; a short
  // address marked for reallocation stays as it is. Nothing without a counterpart.
  void CopyMappingInfo(TPropDevice* ExpectedDevice, TMatchMode MatchMode) const;

 private:
  const std::vector<std::unique_ptr<TMappingInfo>>* lookupList(int loop) const;
  const TMappingInfo* findByDeviceAddress(int loop, int deviceAddress) const;
  const TMappingInfo* findBySerialNumber(int loop, const QString& serialNumber) const;
  // The device address of the first device of the list with that short address; 0 (the
  // panel) when there is none, and for the short address 0 of the panel itself.
  static int shortToDeviceAddress(const std::vector<std::unique_ptr<TMappingInfo>>& list,
                                  int shortAddress);
};
