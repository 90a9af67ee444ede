#pragma once

// What the open loop map offers the windows it opens over one device (the comparison window
// and, through it, the select-expected dialog): the panels and loop it shows, how it finds
// counterparts, its module groups, and its handler of edits of expected devices.

#include "diagnostics/mapping/actualexpected.h"

class TMapDeviceUpdate;

class TLoopMapLink {
 public:
  virtual ~TLoopMapLink() = default;
  // The panels, the loop shown, the match mode and the group lists as they are now.
  virtual TMapLoopScope MapScope() const = 0;
  // The handler the map attaches to expected devices; nullptr without project panel.
  virtual TMapDeviceUpdate* DeviceUpdate() const = 0;
  // Selects the cell selected last again: its devices are paired and shown anew.
  virtual void Reselect() = 0;
};
