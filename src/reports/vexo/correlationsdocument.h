#pragma once

// The correlations work document (.COR) of an addressable panel: the panel document keeps
// correlation membership on the members (every device, zone, NAC zone and system event holds
// its sets); the configuration report prints it per group, so it inverts the sets into one
// Correlation per group with an "Input" and an "Output" member list, writes that document
// afresh beside the panel file and reads it back through its transformation.

#include <QString>
#include <memory>

class Dataset;
class TVexoPanel;

// Builds the panel's .COR from the panel document's rows (`panelRows`, the panel dataset of
// the panel transformation on its row) and returns it read back, without the member lists
// that hold nothing and the groups left with no member list; the file keeps every group.
// `panel` is the panel object of the document: it names the file, counts each group's inputs
// and gives the device types. Members are filed under the group whose Number names them; a
// bit naming a group the document has no row for adds nothing. A file that cannot be written
// or read back raises a QuenbyError naming it.
std::unique_ptr<Dataset> BuildCorrelationsDocument(const Dataset& panelRows, TVexoPanel& panel);
