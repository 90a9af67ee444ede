/*
 * Decides which project devices an installed device may stand for, and carries the installed
 * device's serial number and short address over to the chosen one. ExpectedCandidates filters a
 * loop through IsExpectedCandidate; TransferSelectedIdentity then applies the choice, going
 * through TransferIdentity for the device, its group members and their linked further addresses.
 */
#include "diagnostics/mapping/selectexpected.h"

#include "diagnostics/mapping/shortaddress.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// The identity of the further address of an installed module into the further address of its
// project counterpart.
void transferLinkedIdentity(const TMapLoopScope& scope, TPropDevice* from, TPropDevice* to) {
  // A Child_Address of 0 means there is no further address to carry over. Both ends must resolve
  // to a device in their own panel, or nothing is written.
  if (!scope.MappedPanel || !scope.ProjectPanel || from->Child_Address() == 0) return;
  TPropDevice* linkedFrom = scope.MappedPanel->GetDeviceByAddr(scope.LoopNum, from->Child_Address());
  TPropDevice* linkedTo = to->Child_Address() > 0
                              ? scope.ProjectPanel->GetDeviceByAddr(scope.LoopNum, to->Child_Address())
                              : nullptr;
  if (linkedFrom && linkedTo) TransferIdentity(linkedFrom, linkedTo, scope.MatchMode);
}

}  // namespace

bool IsExpectedCandidate(TPropDevice* Actual, TPropDevice* Project) {
  if (!Actual || !Project) return false;
  const TDeviceModel model = Project->Model();
  const bool atStart = Project->Device_Address() == Project->Start_Address();
  // Multi-point input models match one another even when they differ, but just at the project
  // device's start address, so a group is offered once. Every other pair needs equal models.
  if (IsMultiPointInputModel(Actual->Model()) && IsMultiPointInputModel(model)) return atStart;
  if (model != Actual->Model()) return false;
  if (Project->IsDetector()) return true;
  if (!Project->IsModule()) return false;
  // A module under a parent is refused, except a Drosk_REL at its start address.
  return Project->Parent_Address() == 0 || (model == TDeviceModel::Drosk_REL && atStart);
}

QList<TPropDevice*> ExpectedCandidates(TVexoPanel* ProjectPanel, int LoopNum, TPropDevice* Actual) {
  QList<TPropDevice*> candidates;
  if (!ProjectPanel || !Actual) return candidates;
  for (const auto& [address, device] : ProjectPanel->LoopDevices(LoopNum))
    if (IsExpectedCandidate(Actual, device)) candidates.append(device);
  return candidates;
}

void TransferIdentity(TPropDevice* From, TPropDevice* To, TMatchMode MatchMode) {
  if (!From || !To) return;
  To->setSerial_Number(From->Serial_Number());
  int shortAddress = From->Short_Address();
  // Matched by serial number, a device moving to another address has its short address marked for
  // reallocation: from address 10 to 12, short address 5 becomes 5 with the mark bit set. At the
  // same address it stays 5.
  if (MatchMode == TMatchMode::mmBySerial && From->Device_Address() != To->Device_Address())
    shortAddress = static_cast<int>(static_cast<uint32_t>(shortAddress) | kShortAddressMark);
  To->setShort_Address(shortAddress);
}

void TransferSelectedIdentity(const TMapLoopScope& Scope, TPropDevice* Actual,
                              TPropDevice* Chosen) {
  if (!Actual || !Chosen) return;
  // Without the project panel nothing is matched by address.
  if (Scope.MatchMode == TMatchMode::mmByAddress && !Scope.ProjectPanel) return;
  const bool multiPoint = IsMultiPointModel(Actual->Model());
  if (Scope.ProjectPanel)
    Scope.forEachGroupMember(Actual, [&](int offset, TPropDevice* member) {
      // Members pair by offset: with Chosen at 40, the member at offset 2 goes to address 42. An
      // address without a project device skips that member alone.
      TPropDevice* project =
          Scope.ProjectPanel->GetDeviceByAddr(Scope.LoopNum, Chosen->Device_Address() + offset);
      if (!project) return;
      TransferIdentity(member, project, Scope.MatchMode);
      transferLinkedIdentity(Scope, member, project);
    });
  // For a multi-point model the group pass above is the whole transfer.
  if (multiPoint) return;
  TransferIdentity(Actual, Chosen, Scope.MatchMode);
  if (Actual->IsModule() && Chosen->IsModule()) transferLinkedIdentity(Scope, Actual, Chosen);
}
