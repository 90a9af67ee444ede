/*
 * Takes a snapshot of the mapping results of a mapped panel, loop by loop, and writes them into
 * the matching devices of another panel. InitializeLists must run first: it copies plain values
 * out of each device and then turns next-device links from short into device addresses.
 * CopyMappingInfo later finds a record by serial number or device address and applies it, without
 * touching the mapped panel again.
 */
#include "diagnostics/mapping/mappinginfo.h"

#include <algorithm>

#include "diagnostics/mapping/shortaddress.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"

void TMappingInfoList::InitializeLists(TVexoPanel* MappedPanel) {
  if (!MappedPanel) return;
  const int loops = std::min(MappedPanel->GetNumOfLoop(), kLoops);
  for (int loop = 1; loop <= loops; ++loop) {
    auto& list = DeviceList[static_cast<size_t>(loop - 1)];
    list.clear();
    for (const auto& [address, device] : MappedPanel->LoopDevices(loop)) {
      auto info = std::make_unique<TMappingInfo>();
      info->LoopNum = device->LoopNum;
      info->Mapped = device->Mapped();
      info->Verified = device->Verified();
      info->Node_Type = device->Node_Type();
      info->Balanced = device->Balanced();
      info->Eol_Anchor = device->Eol_Anchor();
      info->Next_Address = device->Next_Address();
      info->Level = device->Level();
      info->M_Link_Id = device->M_Link_Id();
      info->Short_Address = device->Short_Address();
      info->Device_Address = device->Device_Address();
      info->Serial_Number = device->Serial_Number();
      list.push_back(std::move(info));
    }
    // Runs once the list is complete, since a link may point to a device later in the order. With
    // short address 5 held by the device at address 10, a link of 5 becomes 10. Rewriting in place
    // is sound because the lookup reads Short_Address and Device_Address, never Next_Address.
    for (auto& info : list) info->Next_Address = shortToDeviceAddress(list, info->Next_Address);
  }
}

int TMappingInfoList::shortToDeviceAddress(
    const std::vector<std::unique_ptr<TMappingInfo>>& list, int shortAddress) {
  if (shortAddress == 0) return 0;
  for (const auto& info : list)
    if (info->Short_Address == shortAddress) return info->Device_Address;
  return 0;
}

// Null for a loop outside 1 to kLookupLoops, which both finders treat as no match: records of loop
// 5 are filled in but not found.
const std::vector<std::unique_ptr<TMappingInfo>>* TMappingInfoList::lookupList(int loop) const {
  if (loop < 1 || loop > kLookupLoops) return nullptr;
  return &DeviceList[static_cast<size_t>(loop - 1)];
}

const TMappingInfo* TMappingInfoList::findByDeviceAddress(int loop, int deviceAddress) const {
  if (const auto* list = lookupList(loop))
    for (const auto& info : *list)
      if (info->Device_Address == deviceAddress) return info.get();
  return nullptr;
}

// With duplicate serial numbers the first record in the panel's device order wins.
const TMappingInfo* TMappingInfoList::findBySerialNumber(int loop,
                                                         const QString& serialNumber) const {
  if (const auto* list = lookupList(loop))
    for (const auto& info : *list)
      if (info->Serial_Number == serialNumber) return info.get();
  return nullptr;
}

// ExpectedDevice must not be null. Its own LoopNum picks the list, so a counterpart on another
// loop is not found.
void TMappingInfoList::CopyMappingInfo(TPropDevice* ExpectedDevice, TMatchMode MatchMode) const {
  const int loop = ExpectedDevice->LoopNum;
  const TMappingInfo* info =
      MatchMode == TMatchMode::mmBySerial
          ? findBySerialNumber(loop, ExpectedDevice->Serial_Number())
          : findByDeviceAddress(loop, ExpectedDevice->Device_Address());
  if (!info) return;
  ExpectedDevice->setMapped(info->Mapped);
  ExpectedDevice->setVerified(info->Verified);
  ExpectedDevice->setNode_Type(info->Node_Type);
  ExpectedDevice->setBalanced(info->Balanced);
  ExpectedDevice->setEol_Anchor(info->Eol_Anchor);
  ExpectedDevice->setNext_Address(info->Next_Address);
  ExpectedDevice->setLevel(info->Level);
  ExpectedDevice->setM_Link_Id(info->M_Link_Id);
  // A marked number must survive until AllocateShortAddresses, which replaces it and then frees
  // the old one; overwriting it here would lose the mark.
  if (!IsMarkedShortAddress(ExpectedDevice->Short_Address()))
    ExpectedDevice->setShort_Address(info->Short_Address);
}
