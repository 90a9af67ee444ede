#include "diagnostics/mapping/acceptall.h"

#include <QStringLiteral>
#include <vector>

#include "diagnostics/mapping/mappingfunctions.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// Clears the project's device at Address together with every address it occupies. A
// multi-point module also owns the output pair after its input block.
void clearOccupant(TVexoPanel* project, int loop, int address) {
  TPropDevice* occupant = project->GetDeviceByAddr(loop, address);
  if (!occupant) return;
  int count = occupant->NumberAddresses();
  if (IsMultiPointModel(occupant->Model())) count += 2;
  const int start = occupant->Start_Address();
  for (int a = start; a < start + count; ++a) project->DeleteDevice(loop, a, true);
}

}  // namespace

bool AcceptAllDevices(int LoopNum, TVexoPanel* ActualPanel, TVexoPanel* ProjectPanel,
                      TMatchMode MatchMode, const std::function<void()>& Step) {
  if (!ActualPanel || !ProjectPanel) return false;
  bool added = false;
  std::vector<TPropDevice*> installed;
  for (const auto& [address, device] : ActualPanel->LoopDevices(LoopNum))
    if (device) installed.push_back(device);
  for (TPropDevice* actual : installed) {
    if (actual->Model() == TDeviceModel::Drosk_REL) continue;
    const int address = actual->Device_Address();
    TPropDevice* expected = FindMatchingDevice(LoopNum, actual, ProjectPanel, MatchMode);
    if (!expected) {
      clearOccupant(ProjectPanel, LoopNum, address);
      expected = ProjectPanel->AddDevice(LoopNum, address, actual->Model(), true, 1);
      if (!expected)
        throw QuenbyError(QStringLiteral("Device %1 of loop %2 could not be added: %3")
                              .arg(address)
                              .arg(LoopNum)
                              .arg(ProjectPanel->GetLastError()));
      added = true;
    }
    if (expected->Device_Address() != address && !ProjectPanel->GetDeviceByAddr(LoopNum, address))
      ProjectPanel->MoveDevice(expected, address);
    actual->AcceptActual(expected);
    if (DefaultDevices) DefaultDevices->SetProperties(*expected, false);
    actual->setReconciled(true);
    ShowDeviceCoder1(actual, false);
    ShowDeviceCoder1(expected, false);
    if (Step) Step();
  }
  return added;
}
