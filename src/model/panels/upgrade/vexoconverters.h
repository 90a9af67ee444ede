#pragma once

// The converter steps of the panel documents, one per data version. Each rewrites its bound
// document and ends by saving it at its new version. Versions 4 and 5 share the step to the
// extended structure (6); there is no step of version 5 of its own.

#include "model/panels/upgrade/datacompatibility.h"

// Correlation groups as input and output sets, 199 groups, an "Outputs Are Latched" system
// event, follow options of relay-base detectors, and the two user keys as correlation bits
// and function codes.
class TVexo1ToVexo2 : public TPanelDataCompatibilityItem {
 public:
  int ToVersion() const override { return 2; }
  void Execute() override;
};

// Start addresses of the devices, no 4/2 event digits, eight IP reporting settings and the
// IP accounts of notifications as membership bytes.
class TVexo2ToVexo3 : public TPanelDataCompatibilityItem {
 public:
  int ToVersion() const override { return 3; }
  void Execute() override;
};

// The third input and the alternate settings of every device, and its Active3 notification.
class TVexo3ToVexo4 : public TPanelDataCompatibilityItem {
 public:
  int ToVersion() const override { return 4; }
  void Execute() override;
};

// The extended structure: loops 3 and 4 with their system events, the firmware-download
// events, the loop-status history padded to 21 bytes, and the dialer's test frequency in
// hours instead of days.
class TVexoToVexoExtended : public TPanelDataCompatibilityItem {
 public:
  int ToVersion() const override { return 6; }
  void Execute() override;

  // The test frequency in hours for one stored in days: up to 10 days (and anything not
  // above 0) times 24; above 45 days unchanged; in between 6 hours, and `defaulted` is set.
  static int DaysToHours(int days, bool& defaulted);
};

// The "Alarm ON" system event, and user key 1 as "AlarmOn" for the Canadian market.
class TVexo6ToVexo7 : public TPanelDataCompatibilityItem {
 public:
  int ToVersion() const override { return 7; }
  void Execute() override;
};

// The panel's own file only: photo-heat detectors set to verified smoke become smoke-heat
// detectors, supervisory smoke detectors lose their pre-alarm, and the two-loop models that
// cannot hold RZI modules lose them.
class TVexo7ToVexo8 : public TPanelDataCompatibilityItem {
 public:
  int ToVersion() const override { return 8; }
  void Execute() override;
};
