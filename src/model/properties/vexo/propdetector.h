#pragma once

#include "documents/vexo/devices.h"
#include "model/properties/vexo/propdevice.h"

// A detector head with its base: sensitivity, pre-alarm and verification settings, and what
// the base does (a relay or sounder base follows the head, an alarm or the riser).
class TPropDetector : public TPropDevice {
 public:
  explicit TPropDetector(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropDetector, TPropDevice,
      (TDroskSensitivity, Sensitivity),
      (TDroskSensitivity, Alt_Sensitivity),
      (TDroskPreAlarm, Pre_Alarm),
      (TDroskPreAlarm, Alt_Pre_Alarm),
      (TNoYes, Verification),
      (TNoYes, Alt_Verification),
      (TDroskBaseType, Base, custom),
      (TDroskBaseFollowOption, Follow_Option, custom),
      (TNoYes, Follow_CO),
      (TNoYes, Latched))
  // clang-format on
  QUENBY_DECLARES_META(TPropDetector)

  // A relay or sounder base makes the detector an output, whatever the owner holds.
  bool GetIsOutput() override;
  bool IsDetector() const override { return true; }
  // The base may follow CO: the detector's own model senses CO and the base follows an alarm.
  bool FollowCOCmpatibility();

  void AcceptActual(TPropDevice* Expected) override;
  // The output group a relay or sounder base follows in the record: 0 for a head follower,
  // 30 for the riser or a relay, else the sounder's fast group (29 without one).
  int OutputGroup();

  TBeforeChange<TDroskBaseFollowOption> OnBeforeFollowOptionChange;
  TBeforeChange<TDroskBaseType> OnBeforeBaseTypeChange;
  // The base as the detector holds it, nothing read from the owner.
  TDroskBaseType HeldBase() const { return fBase; }
  // Whether a read of the base giving `value` would leave the detector as it is: it holds that
  // base, and its rows stand as a read of it lays them.
  bool HoldsBaseAsRead(TDroskBaseType value) const;

  // The detector element of the panel document, for the owner's bridges.
  vexodoc::TXMLDetectorType XMLDetector;

 private:
  int fastGroup();
};

// Models whose head senses carbon monoxide.
bool IsCOCapableModel(TDeviceModel model);
