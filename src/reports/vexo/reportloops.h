#pragma once

// The loops an addressable panel's reports print, and the order of their devices.

class Dataset;

// Arranges the Loop rows of the panel rows (the panel document through its transformation):
// - only the loops from 1 to the panel's NumberOfLoop show: a document may still hold the
//   devices of a loop the panel no longer has (edited elsewhere, or kept from a panel of more
//   loops), and a report of a one-loop panel names no second or third loop. A NumberOfLoop
//   that is no number of 1 to 4 leaves every loop shown;
// - each loop's Detector and Module rows stand in the order of the numbers their Address
//   reads as ("007" is 7). The document keeps its devices in the order they were added, so a
//   device added later or moved to another address would print out of place; rows of one
//   address keep their order, and a list with an address that is no number keeps its own.
void ArrangeLoopRows(Dataset& panelRows);
