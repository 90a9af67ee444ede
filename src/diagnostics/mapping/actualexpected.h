#pragma once

// What the comparison of one installed device with its counterpart can change in the project:
// taking the installed device over ("Accept Actual"), the further address of a two-address
// module taken along, and the devices reconciled after the user chose the counterpart.
// No window: the comparison window and the loop map call these and redraw.

#include <QStringList>
#include <functional>

#include "diagnostics/mapping/matchmode.h"
#include "foundation/enumtype.h"
#include "model/properties/deviceenums.h"

class TCoder1Rows;
class TMapDeviceUpdate;
class TPropDevice;
class TVexoPanel;

// What the comparison is for: the project panel, the mapped panel, the loop shown, how a
// counterpart is found and the map's module groups (see mapgroups.h).
struct TMapLoopScope {
  TVexoPanel* ProjectPanel = nullptr;
  TVexoPanel* MappedPanel = nullptr;
  int LoopNum = 1;
  TMatchMode MatchMode = TMatchMode::mmBySerial;
  QStringList RelModules;
  QStringList RZIModules;
  // Where the Coder1 rows hidden on accepted devices are kept to be shown again; not owned,
  // may be nullptr.
  TCoder1Rows* Coder1Rows = nullptr;

  // The members of the group that Device starts (see ForEachGroupMember).
  void forEachGroupMember(TPropDevice* Device,
                          const std::function<void(int Offset, TPropDevice* Member)>& Visit) const;
};

// Why a further address is taken along.
QUENBY_ENUM(TAEOperation, aeoAccept, aeoSelectExpected)

// Which of the two commands an installed device allows. Without a device neither. A module
// only from its main address; "Accept Actual" never for a relay module (its group of six is
// taken over by choosing its counterpart); "Select Expected" for a relay or multi-point module
// only from the first device of its group.
struct TActualExpectedCommands {
  bool AcceptActual = false;
  bool SelectExpected = false;
};
TActualExpectedCommands ActualExpectedCommands(TPropDevice* Actual, const QStringList& RelModules,
                                               const QStringList& RZIModules);

// A new project device of that model at the address. Whatever the project has there goes
// first with every address it occupies (a multi-point module also its output pair), so that no
// further address of it is left naming the new device. Raises QuenbyError when the panel
// refuses the device.
TPropDevice* AddProjectDevice(TVexoPanel* ProjectPanel, int LoopNum, int Address,
                              TDeviceModel Model);

class TActualExpected {
 public:
  TMapLoopScope Scope;
  // The map recolours the cell of the device with that short address (0: its current cell)
  // and shows its expected counts again.
  std::function<void(int ShortAddress)> OnUpdateCellColor;
  // The map's handler of edits of expected devices; not owned, may be nullptr.
  TMapDeviceUpdate* DeviceUpdate = nullptr;

  // Takes the installed device into the project: without a counterpart (Expected nullptr and
  // none found) a new project device at its address; a counterpart at another, free address
  // moves there; then the counterpart takes what was installed, its catalogue lists, the
  // further address of a two-address module along, and the map's edit handler (run once for
  // the device type when it has several addresses). The installed device is reconciled.
  // Returns the counterpart; nullptr when there is nothing to accept (no device, no project
  // panel, or a counterpart of the other kind: a detector is never a module's counterpart).
  TPropDevice* AcceptActual(TPropDevice* Actual, TPropDevice* Expected);

  // The further address of a two-address module (its Child_Address) in the mapped panel is
  // reconciled and paired with its counterpart (found as the scope finds counterparts, or
  // added); for aeoAccept the counterpart is moved to its address when that is free and takes
  // what was installed. Nothing for a device without further address.
  void CleanUpSecondAddress(TAEOperation Operation, TPropDevice* Actual);

  // After the user chose the counterpart (which now carries the installed identity): the
  // counterpart found again, and the installed device reconciled — with the devices of its
  // relay or multi-point group, as far as the group list and the mapped panel name them.
  TPropDevice* SelectedExpected(TPropDevice* Actual);
  void ReconcileSelection(TPropDevice* Actual);

 private:
  void updateCellColor(int ShortAddress);
  void reconcile(TPropDevice* Device);
};
