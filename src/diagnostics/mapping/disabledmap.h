#pragma once

// The loop as a plain grid in device-address order, for a loop whose mapping is off or
// incomplete. Objects are keyed by their device address written with at least three digits.

#include <algorithm>

#include "diagnostics/mapping/map.h"

class TDisabledMap : public TMap {
 public:
  // How many devices one row holds; at least 1.
  int ColsPerRow() const { return fColsPerRow; }
  void setColsPerRow(int value) { fColsPerRow = std::max(value, 1); }

  void CreateMapObjects() override;

 private:
  int fColsPerRow = 1;
};
