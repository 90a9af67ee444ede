/*
 * Takes a loop's installed devices into the project in one pass, pairing each with a project
 * device that is found or newly added. Each device goes through matching, placing, copying and
 * marking in that order, without attaching an edit handler or following second addresses.
 */
#include "diagnostics/mapping/acceptall.h"

#include <QStringLiteral>
#include <vector>

#include "diagnostics/mapping/actualexpected.h"
#include "diagnostics/mapping/mappingfunctions.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"

bool AcceptAllDevices(int LoopNum, TVexoPanel* ActualPanel, TVexoPanel* ProjectPanel,
                      TMatchMode MatchMode, const std::function<void()>& Step,
                      TCoder1Rows* Coder1Rows) {
  if (!ActualPanel || !ProjectPanel) return false;
  bool added = false;
  // The devices are gathered first, so the work below runs over a fixed list.
  std::vector<TPropDevice*> installed;
  for (const auto& [address, device] : ActualPanel->LoopDevices(LoopNum))
    if (device) installed.push_back(device);
  for (TPropDevice* actual : installed) {
    if (actual->Model() == TDeviceModel::Drosk_REL) continue;
    const int address = actual->Device_Address();
    TPropDevice* expected = FindMatchingDevice(LoopNum, actual, ProjectPanel, MatchMode);
    if (!expected) {
      expected = AddProjectDevice(ProjectPanel, LoopNum, address, actual->Model());
      added = true;
    }
    // A counterpart whose target address is occupied keeps its own address but still takes the
    // installed data. A device just added is already in place.
    if (expected->Device_Address() != address && !ProjectPanel->GetDeviceByAddr(LoopNum, address))
      ProjectPanel->MoveDevice(expected, address);
    actual->AcceptActual(expected);
    if (DefaultDevices) DefaultDevices->SetProperties(*expected, false);
    actual->setReconciled(true);
    HideCoder1(actual, Coder1Rows);
    HideCoder1(expected, Coder1Rows);
    if (Step) Step();
  }
  return added;
}
