#pragma once

// What loop mapping does to the devices of a panel: finding a device's counterpart in another
// panel, the Coder1 row of inputs, detaching the windows' device events, and, before a
// configuration is written, taking over the mapping results and giving every detector and
// module a unique short address.

#include <QHash>
#include <QPointer>
#include <QString>
#include <vector>

#include "diagnostics/mapping/matchmode.h"

class TPropDevice;
class TVexoPanel;

// The device of the panel's loop that matches Device: the same serial number, or the same
// device address; nullptr when there is none or no panel.
TPropDevice* FindMatchingDevice(int LoopNum, TPropDevice* Device, TVexoPanel* Panel,
                                TMatchMode MatchMode);

// The devices of one loop of a panel as FindMatchingDevice finds them, each device read once
// when the matcher is made, so that matching every device of a loop costs one read per device
// rather than one per pair. Made for one pass over the loop: it answers as the panel stood when
// it was made.
class TLoopMatcher {
 public:
  TLoopMatcher(int LoopNum, TVexoPanel* Panel, TMatchMode MatchMode);
  TPropDevice* Find(TPropDevice* Device) const;
  // The same with the device's address and serial number read already: the one the match mode
  // pairs by is taken as the device's.
  TPropDevice* Find(TPropDevice* Device, int Address, const QString& SerialNumber) const;

 private:
  int fLoopNum;
  TVexoPanel* fPanel;
  TMatchMode fMatchMode;
  QHash<QString, TPropDevice*> fBySerial;
};

// The devices of the panel's loop under their short addresses, the first in address order
// holding each, as TVexoPanel::GetDeviceByShortAddr finds them; empty for no panel.
QHash<int, TPropDevice*> DevicesByShortAddress(TVexoPanel* Panel, int LoopNum);

// Showing makes the Coder1 row visible on an input device only; hiding hides it on any device.
// Nothing for no device or no panel.
void ShowDeviceCoder1(TPropDevice* Device, bool Show);
void ShowPanelCoder1(TVexoPanel* Panel, bool Show);

class TSharedRowChange;

// The Coder1 rows the loop map hides while it is open, each shown again when it closes: a
// device whose row was hidden already is left as it was, and so is a device gone meanwhile.
// So the map leaves every device as it found it without asking each what kind it is.
class TCoder1Rows {
 public:
  void Hide(TPropDevice* Device);
  void Hide(TVexoPanel* Panel);
  // Hides the row of one of many devices, their changes shared (see TSharedRowChange).
  void Hide(TPropDevice* Device, TSharedRowChange& hide);
  // Shows again every row hidden here, and forgets them.
  void ShowAgain();

 private:
  std::vector<QPointer<TPropDevice>> fHidden;
};

// Hides the device's Coder1 row, kept in Rows to be shown again when Rows is given.
void HideCoder1(TPropDevice* Device, TCoder1Rows* Rows);

// Clears the update and visible-update handlers of every device of the panel, so that no
// device reaches a window that is gone. Nothing for no panel.
void DetachDeviceEvents(TVexoPanel* Panel);

// Copies each mapped device's mapping results into its counterpart in the project panel,
// matched as the running channel matches (ChannelMatchMode).
void CopyMappingResults(TVexoPanel* MappedPanel, TVexoPanel* ProjectPanel);

// Gives every detector (1 to 127) and module (129 to 255) of every loop a short address that
// no other device of its kind on the loop has. A device keeps the number it has unless an
// earlier device of the loop already holds it; a device without a number, with a number
// outside its table or marked for reallocation gets the smallest free one, and a marked
// device's old number is free for later devices once it has its new one. A full table leaves
// a device without a number at 0 and a marked device at its old number, the mark cleared.
// A panel of more loops than the tables cover raises QuenbyError before anything changes.
void AllocateShortAddresses(TVexoPanel* ProjectPanel);
