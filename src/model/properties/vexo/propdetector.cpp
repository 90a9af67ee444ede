#include "model/properties/vexo/propdetector.h"

#include "model/properties/propmeta.h"

// clang-format off
QUENBY_PROPERTY_META(TPropDetector, meta) {
  meta.Rows({
      {.name = "Operation", .caption = "Operation"},
      {.name = "AltOperation", .caption = "Alt Operation"},
      {.name = "Sensitivity", .caption = "Sensitivity"},
      {.name = "Alt_Sensitivity", .caption = "Alt Sensitivity"},
      {.name = "Pre_Alarm", .caption = "Pre Alarm"},
      {.name = "Alt_Pre_Alarm", .caption = "Alt PreAlarm"},
      {.name = "Verification", .caption = "Verification"},
      {.name = "Alt_Verification", .caption = "Alt Verification"},
      {.name = "Base", .caption = "Base"},
      {.name = "Follow_Option", .caption = "   Follow"},
      {.name = "Follow_CO", .caption = "   Follow CO"},
      {.name = "Latched", .caption = "   Latched"},
  });
}
// clang-format on

TPropDetector::TPropDetector(QObject* owner) : TPropDevice(owner) {
  fFollow_Option = TDroskBaseFollowOption::foFollow_Head;
}

TDroskBaseType TPropDetector::Base() {
  readDetached(OnBeforeBaseTypeChange, QStringLiteral("Base"));
  return fBase;
}

void TPropDetector::setBase(TDroskBaseType value) {
  using enum TDroskBaseType;
  if (!allowChange(OnBeforeBaseTypeChange, value)) return;
  fBase = value;
  AfterPropertyWrite(QStringLiteral("Base"));
  // Only a relay or sounder base follows anything, only a relay latches, and only a sounder
  // follows the riser.
  Show(QStringLiteral("Follow_Option"), value == Relay || value == Sounder);
  Show(QStringLiteral("Latched"), value == Relay);
  HideEnum(QStringLiteral("Follow_Option"), QStringLiteral("foFollow_Riser"));
  if (value == Sounder) ShowEnum(QStringLiteral("Follow_Option"), QStringLiteral("foFollow_Riser"));
  if (value != Relay) setLatched(TNoYes::No);
  if (value != Relay && value != Sounder) {
    setCorrelation_OUT(QStringLiteral("0"));
    setFollow_Option(TDroskBaseFollowOption::foFollow_None);
  }
}

TDroskBaseFollowOption TPropDetector::Follow_Option() {
  readDetached(OnBeforeFollowOptionChange, QStringLiteral("Follow_Option"));
  return fFollow_Option;
}

void TPropDetector::setFollow_Option(TDroskBaseFollowOption value) {
  using enum TDroskBaseFollowOption;
  if (!allowChange(OnBeforeFollowOptionChange, value)) return;
  fFollow_Option = value;
  AfterPropertyWrite(QStringLiteral("Follow_Option"));
  if (value == foFollow_Head || value == foFollow_Riser) setCorrelation_OUT(QStringLiteral("0"));
  const bool followsCO = FollowCOCmpatibility();
  Show(QStringLiteral("Follow_CO"), followsCO);
  if (!followsCO) setFollow_CO(TNoYes::No);
}

bool TPropDetector::GetIsOutput() {
  return fIsOutput || fBase == TDroskBaseType::Relay || fBase == TDroskBaseType::Sounder;
}

bool TPropDetector::FollowCOCmpatibility() {
  using enum TDroskBaseFollowOption;
  return IsCOCapableModel(Model()) &&
         (fFollow_Option == foFollow_Alarm || fFollow_Option == foFollow_Alarm_Verify ||
          fFollow_Option == foFollow_Alarm_PreAlarm);
}

bool IsCOCapableModel(TDeviceModel model) {
  using enum TDeviceModel;
  switch (model) {
    case Drosk2_COS:
    case Drosk2_PHCOS:
    case Drosk2_PCOS:
    case Drosk2_HCOS:
    case Tarn_HCD:
    case Tarn_PCD:
    case Tarn_PHCD:
    case Tarn_COD:
      return true;
    default:
      return false;
  }
}
