#pragma once

// Choosing by hand which project device an installed device is: the project devices that could
// be it, and what choosing one writes into the project (the installed serial number and short
// address, over the whole relay or multi-point group and the further address of a
// two-address module).

#include <QList>

#include "diagnostics/mapping/actualexpected.h"

class TPropDevice;
class TVexoPanel;

// Whether the project device could be the installed one: a device of the same model (a
// module only at its main address, a relay module also at the start of its group); for a
// multi-point input module, any multi-point input module at the start of its block.
bool IsExpectedCandidate(TPropDevice* Actual, TPropDevice* Project);

// The candidates of the project panel's loop, in panel order.
QList<TPropDevice*> ExpectedCandidates(TVexoPanel* ProjectPanel, int LoopNum, TPropDevice* Actual);

// The installed identity (serial number and short address) into a project device. Matched by
// serial number, a device chosen at another address is marked to receive a new short address
// before the next write.
void TransferIdentity(TPropDevice* From, TPropDevice* To, TMatchMode MatchMode);

// Everything choosing Chosen for Actual writes: over the group of a relay module (every other
// address) or a multi-point module (its inputs and output pair), the project device at the
// same offset from Chosen takes the identity of the group's member; any other device (a relay
// module's own address included) takes Actual's, two modules also their further addresses'.
// Members the group list or the panels do not have are left out.
void TransferSelectedIdentity(const TMapLoopScope& Scope, TPropDevice* Actual,
                              TPropDevice* Chosen);
