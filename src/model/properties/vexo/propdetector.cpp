/*
 * Keeps a detector's settings in step with its base and works out which output group that base
 * follows. A change of base lays out the dependent rows and, on a write, passes resets on to
 * setFollow_Option, which in turn decides whether Follow_CO can stand. OutputGroup combines the
 * follow option, the base and the bits of Correlation_OUT into one group number. AcceptActual
 * copies settings from this detector into the expected one, and its order matters because the
 * setters it calls reset one another.
 */
#include "model/properties/vexo/propdetector.h"

#include "foundation/bits/hextext.h"
#include "foundation/common/displaymsg.h"
#include "model/properties/propmeta.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/vexopanelowner.h"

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

namespace {

// The rows a base lays out: only a relay or sounder base follows anything, only a relay
// latches, and only a sounder follows the riser.
struct BaseRows {
  bool follows, latches, followsRiser;
};
BaseRows rowsOf(TDroskBaseType base) {
  using enum TDroskBaseType;
  return {base == Relay || base == Sounder, base == Relay, base == Sounder};
}

}  // namespace

// The field is set directly, so no before-change handler is asked and nothing is relayed during
// construction.
TPropDetector::TPropDetector(QObject* owner) : TPropDevice(owner) {
  fFollow_Option = TDroskBaseFollowOption::foFollow_Head;
}

TDroskBaseType TPropDetector::Base() {
  readDetached(OnBeforeBaseTypeChange, QStringLiteral("Base"));
  return fBase;
}

void TPropDetector::setBase(TDroskBaseType value) {
  // A refused change leaves the held base, the rows and the dependent settings untouched.
  if (!allowChange(OnBeforeBaseTypeChange, value)) return;
  fBase = value;
  AfterPropertyWrite(QStringLiteral("Base"));
  const BaseRows rows = rowsOf(value);
  Show(QStringLiteral("Follow_Option"), rows.follows);
  Show(QStringLiteral("Latched"), rows.latches);
  if (rows.followsRiser)
    ShowEnum(QStringLiteral("Follow_Option"), QStringLiteral("foFollow_Riser"));
  else
    HideEnum(QStringLiteral("Follow_Option"), QStringLiteral("foFollow_Riser"));
  if (readingBack()) {
    // A read changes no setting: the owner holds what follows from the base (a write of the
    // base brought it there), and clearing the settings here would ask their before-change
    // handlers on every read. The rows stay as a write of the base lays them: without a relay
    // or sounder base nothing is followed, so nothing can follow CO.
    if (!rows.follows) Hidden(QStringLiteral("Follow_CO"));
    return;
  }
  // Past this point the call is a real write. Going to a base that neither latches nor follows
  // clears Latched, then the correlation, then the follow option.
  if (!rows.latches) setLatched(TNoYes::No);
  if (!rows.follows) {
    // Cleared here because setFollow_Option zeroes the correlation for the head and riser options
    // but not for foFollow_None.
    setCorrelation_OUT(QStringLiteral("0"));
    setFollow_Option(TDroskBaseFollowOption::foFollow_None);
  }
}

bool TPropDetector::HoldsBaseAsRead(TDroskBaseType value) const {
  if (fBase != value) return false;
  // The rows as setBase lays them on a read, Follow_CO hidden where nothing follows.
  const BaseRows rows = rowsOf(value);
  // Hidden is the opposite of shown, so "!=" means the row stands as wanted. For a relay base,
  // Latched must be visible (false != true) and the riser choice hidden (true != false).
  return IsHidden(QStringLiteral("Follow_Option")) != rows.follows &&
         IsHidden(QStringLiteral("Latched")) != rows.latches &&
         IsEnumHidden(QStringLiteral("Follow_Option"), QStringLiteral("foFollow_Riser")) !=
             rows.followsRiser &&
         (rows.follows || IsHidden(QStringLiteral("Follow_CO")));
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
  // The check reads fFollow_Option, so the new value has to be stored before this call.
  const bool followsCO = FollowCOCmpatibility();
  Show(QStringLiteral("Follow_CO"), followsCO);
  if (!followsCO) setFollow_CO(TNoYes::No);
}

bool TPropDetector::GetIsOutput() {
  // Tests the held fields, so asking this reads nothing from the owner.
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
  // A model left out of this list counts as unable to sense CO, and setFollow_Option then hides
  // Follow_CO and sets it to No.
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

int TPropDetector::fastGroup() {
  const QString bin = HexToBin(Correlation_OUT());
  // The first output group at or after `from` (1-based), 0 for none.
  const auto firstGroup = [&bin](int from) {
    // Group 1 is the rightmost binary digit, so text ending in "100" gives group 3. The size test
    // keeps short text from being indexed out of bounds.
    for (int group = from; group <= kCorrelationInputBits && group <= bin.size(); ++group)
      if (bin[bin.size() - group] == u'1') return group;
    return 0;
  };
  int counted = 0;
  if (LoopNum <= 1) {
    counted = firstGroup(1);
  } else {
    auto* panel = dynamic_cast<TVexoPanelOwner*>(parent());
    // Without a panel owner the range is grNone, so no group is counted and the result is 0.
    const TLoopFastGroupRange range =
        panel ? panel->GetPropLoop(2)->Fast_Group_Range() : TLoopFastGroupRange::grNone;
    if (range == TLoopFastGroupRange::gr1To25) {
      counted = firstGroup(1);
    } else if (range == TLoopFastGroupRange::gr101To125) {
      const int group = firstGroup(101);
      // Groups from 101 up are renumbered from 1: group 103 counts as 3, and the method returns 4.
      counted = group ? group - 100 : 0;
    }
  }
  // Counts 1 to 25 become 2 to 26. Just the lowest set group is considered, so one beyond 25 gives
  // 0 and OutputGroup falls back to 29.
  return counted >= 1 && counted <= 25 ? counted + 1 : 0;
}

int TPropDetector::OutputGroup() {
  using enum TDroskBaseFollowOption;
  const TDroskBaseFollowOption follow = Follow_Option();
  if (follow == foFollow_Head) return 0;
  // The riser is tested before the base, so it gives 30 whatever the base is.
  if (follow == foFollow_Riser || Base() == TDroskBaseType::Relay) return 30;
  if (Base() == TDroskBaseType::Sounder) {
    const int fast = fastGroup();
    return fast != 0 ? fast : 29;
  }
  return 0;
}

void TPropDetector::AcceptActual(TPropDevice* Expected) {
  // Runs first: outside the restricted case it also copies the device type, which the supervisory
  // test below reads from the expected device.
  TPropDevice::AcceptActual(Expected);
  auto* e = dynamic_cast<TPropDetector*>(Expected);
  if (!e) return;
  const int version = DatabaseVersion();
  // For this combination the expected detector keeps its own verification, sensitivity and
  // pre-alarm settings, and a flag for the display is raised instead.
  if (IsRestrictedVerifiedSmoke(version, Model(), Device_Type())) {
    DisplayMsg().SetShowVerifiedDeviceInfo(true);
  } else {
    e->setVerification(Verification());
    e->setAlt_Verification(Alt_Verification());
    e->setSensitivity(Sensitivity());
    // DatabaseVersion gives 0 when there is no panel or its text is no number, which counts as
    // below 20 here.
    const bool supervisory = version < 20 && IsSupervisorySmokeType(e->Device_Type());
    e->setPre_Alarm(supervisory ? TDroskPreAlarm::paNone : Pre_Alarm());
    e->setAlt_Pre_Alarm(supervisory ? TDroskPreAlarm::paNone : Alt_Pre_Alarm());
    e->setAlt_Sensitivity(Alt_Sensitivity());
  }
  // An expected sounder base is kept when the actual one reads as a relay; any other difference is
  // taken over.
  if (!(e->Base() == TDroskBaseType::Sounder && Base() == TDroskBaseType::Relay))
    e->setBase(Base());
  // Follows setBase, which may reset the follow option and Latched, and precedes Follow_CO, which
  // setFollow_Option may set to No. Another order could wipe values just copied.
  e->setFollow_Option(Follow_Option());
  e->setLatched(Latched());
  e->setFollow_CO(Follow_CO());
}
