/*
 * Carries out the accept and select commands for one installed device, changing the project panel
 * and the reconciled marks. Accepting finds or adds a counterpart, places it, copies the installed
 * data into it and then treats a module's second address the same way. Selecting reconciles the
 * device, or its whole group, without copying data into the main counterpart. Both paths share the
 * scope's panels, loop and match mode, and report changed cells through an optional callback.
 */
#include "diagnostics/mapping/actualexpected.h"

#include <QStringLiteral>

#include "diagnostics/mapping/mapdeviceupdate.h"
#include "diagnostics/mapping/mapgroups.h"
#include "diagnostics/mapping/mappingfunctions.h"
#include "foundation/common/displaymsg.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdevice.h"

void TMapLoopScope::forEachGroupMember(
    TPropDevice* Device, const std::function<void(int Offset, TPropDevice* Member)>& Visit) const {
  ForEachGroupMember(MappedPanel, LoopNum, Device, RelModules, RZIModules, Visit);
}

TActualExpectedCommands ActualExpectedCommands(TPropDevice* Actual, const QStringList& RelModules,
                                               const QStringList& RZIModules) {
  if (!Actual) return {};
  // Both commands start allowed and the module rules only withdraw them, so a detector keeps both.
  TActualExpectedCommands commands{true, true};
  if (!Actual->IsModule()) return commands;
  const bool mainAddress = Actual->Parent_Address() == 0;
  const TDeviceModel model = Actual->Model();
  commands.AcceptActual = mainAddress && model != TDeviceModel::Drosk_REL;
  commands.SelectExpected = mainAddress;
  // The group test can only narrow the result. A relay with parent address 0 that starts a group
  // ends with accept refused and select allowed; one with another parent address stays refused
  // even if it starts a group.
  if (model == TDeviceModel::Drosk_REL)
    commands.SelectExpected &= MapGroupStart(RelModules, Actual->Serial_Number()) >= 0;
  if (IsMultiPointModel(model))
    commands.SelectExpected &= MapGroupStart(RZIModules, Actual->Serial_Number()) >= 0;
  return commands;
}

TPropDevice* AddProjectDevice(TVexoPanel* ProjectPanel, int LoopNum, int Address,
                              TDeviceModel Model) {
  if (TPropDevice* occupant = ProjectPanel->GetDeviceByAddr(LoopNum, Address)) {
    int count = occupant->NumberAddresses();
    // The output pair is not part of NumberAddresses. A multi-point occupant that starts at 10 and
    // reports 4 addresses gives a count of 6, so 10 to 15 are deleted.
    if (IsMultiPointModel(occupant->Model())) count += 2;
    const int start = occupant->Start_Address();
    for (int a = start; a < start + count; ++a) ProjectPanel->DeleteDevice(LoopNum, a, true);
    // An occupant whose start address does not cover the address itself still goes.
    ProjectPanel->DeleteDevice(LoopNum, Address, true);
  }
  TPropDevice* added = ProjectPanel->AddDevice(LoopNum, Address, Model, true, 1);
  if (!added)
    throw QuenbyError(QStringLiteral("Device %1 of loop %2 could not be added: %3")
                          .arg(Address)
                          .arg(LoopNum)
                          .arg(ProjectPanel->GetLastError()));
  return added;
}

void TActualExpected::updateCellColor(int ShortAddress) {
  if (OnUpdateCellColor) OnUpdateCellColor(ShortAddress);
}

TPropDevice* TActualExpected::AcceptActual(TPropDevice* Actual, TPropDevice* Expected) {
  TVexoPanel* project = Scope.ProjectPanel;
  if (!Actual || !project) return nullptr;
  const int loop = Scope.LoopNum;
  // A counterpart passed in wins; the search by match mode runs only without one.
  if (!Expected) Expected = FindMatchingDevice(loop, Actual, project, Scope.MatchMode);
  // Checked before anything is changed, so a mismatch of detector and module leaves both panels as
  // they were.
  if (Expected && Expected->IsDetector() != Actual->IsDetector()) return nullptr;
  if (!Expected) {
    Expected = AddProjectDevice(project, loop, Actual->Device_Address(), Actual->Model());
    Actual->setReconciled(true);
  }

  const int address = Actual->Device_Address();
  // When another device holds the address, the counterpart stays where it is and still receives
  // the installed data below.
  if (Expected->Device_Address() != address && !project->FindDevice(loop, address))
    project->MoveDevice(Expected, address);
  Actual->AcceptActual(Expected);
  if (DefaultDevices) DefaultDevices->SetProperties(*Expected, false);
  DisplayMsg().DisplayVerifiedDeviceInformation();
  HideCoder1(Actual, Scope.Coder1Rows);
  HideCoder1(Expected, Scope.Coder1Rows);
  Actual->setReconciled(true);
  updateCellColor(0);
  // Runs after the main device is placed and filled, so the search for the second address sees the
  // project as that step left it.
  CleanUpSecondAddress(TAEOperation::aeoAccept, Actual);
  if (DeviceUpdate) {
    // Every accepted device is attached to the edit handler, but only one with several addresses
    // also triggers an update.
    DeviceUpdate->Attach(Expected);
    // The further addresses of the device take their settings from it.
    if (Expected->NumberAddresses() > 1)
      DeviceUpdate->OnDeviceUpdate(Expected, QStringLiteral("Device_Type"));
  }
  return Expected;
}

void TActualExpected::CleanUpSecondAddress(TAEOperation Operation, TPropDevice* Actual) {
  TVexoPanel* project = Scope.ProjectPanel;
  // Detectors and modules with child address 0 stop here. A child address that the mapped panel
  // has no device for ends the work just below, before anything is marked.
  if (!Actual || !project || !Scope.MappedPanel || !Actual->IsModule() ||
      Actual->Child_Address() == 0)
    return;
  const int loop = Scope.LoopNum;
  TPropDevice* further = Scope.MappedPanel->GetDeviceByAddr(loop, Actual->Child_Address());
  if (!further) return;
  further->setReconciled(true);
  const int address = further->Device_Address();
  TPropDevice* counterpart = FindMatchingDevice(loop, further, project, Scope.MatchMode);
  // A missing counterpart is added for both operations, but only accepting goes on to move it and
  // copy the installed data.
  if (!counterpart) counterpart = AddProjectDevice(project, loop, address, further->Model());
  if (Operation == TAEOperation::aeoAccept) {
    if (counterpart->Device_Address() != address && !project->FindDevice(loop, address))
      project->MoveDevice(counterpart, address);
    further->AcceptActual(counterpart);
  }
  HideCoder1(further, Scope.Coder1Rows);
  HideCoder1(counterpart, Scope.Coder1Rows);
  updateCellColor(further->Short_Address());
}

// Looks the counterpart up directly by a single key, with no fallback to the other: the address in
// mmByAddress, the serial number in any other mode.
TPropDevice* TActualExpected::SelectedExpected(TPropDevice* Actual) {
  if (!Actual || !Scope.ProjectPanel) return nullptr;
  return Scope.MatchMode == TMatchMode::mmByAddress
             ? Scope.ProjectPanel->GetDeviceByAddr(Scope.LoopNum, Actual->Device_Address())
             : Scope.ProjectPanel->GetDeviceBySerialNum(Scope.LoopNum, Actual->Serial_Number());
}

// The second address is marked and recoloured inside CleanUpSecondAddress, which does not call
// back here, so the work ends after one further address.
void TActualExpected::reconcile(TPropDevice* Device) {
  Device->setReconciled(true);
  updateCellColor(Device->Short_Address());
  CleanUpSecondAddress(TAEOperation::aeoSelectExpected, Device);
}

void TActualExpected::ReconcileSelection(TPropDevice* Actual) {
  if (!Actual) return;
  const TDeviceModel model = Actual->Model();
  const bool multiPoint = IsMultiPointModel(model);
  if (model == TDeviceModel::Drosk_REL || multiPoint)
    Scope.forEachGroupMember(Actual, [this](int, TPropDevice* member) { reconcile(member); });
  // A relay is reconciled here whether or not the group visit reached it, whereas a multi-point
  // module relies on the visit alone. The visit depends on the scope's group lists, so those must
  // be filled before this call.
  if (!multiPoint) reconcile(Actual);
}
