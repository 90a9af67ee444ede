/*
 * Compares a panel configuration with what one database version can hold and gathers texts for
 * what does not fit. The version is read once, at construction, and gates the checks: each has a
 * highest version it applies to, so an older panel meets more of them. Device rules sit in a table
 * matched row by row against the devices on the loops. The correlation check first works out where
 * the user keys' groups end, then tests correlations, devices, zones, events and NAC zones against
 * that number.
 */
#include "comm/session/configurationvalidation.h"

#include <algorithm>
#include <vector>

#include "comm/session/sessiontext.h"
#include "foundation/bits/bitarrayhelper.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

using M = TDeviceModel;
using T = TDeviceTypes;

// The system event the panel resets with; older firmware cannot make it a group member.
constexpr const char* kResetEventID = "3003";
// Groups 33 to 36 stand for the user keys up to this version.
constexpr int kUserKeyGroupsUpTo = 13;
// RelationBeyond32 also derives groups 34 and 35 from this by adding 1 and 2, so moving it moves
// those tests too.
constexpr int kFirstUserKeyGroup = 33;
constexpr int kLastUserKeyGroup = 36;

const char* const kLatchingText =
    "Your CU panel configuration is using (Latching) %s Types that are not compatible with the "
    "firmware on your physical panel. Either update your panel firmware or remove the latching "
    "%s types and try again.";

// The text is looked up with its placeholders still in it; replace then fills both occurrences of
// %s with the same kind.
QString latchingText(const char* kind) {
  return sessionText(kLatchingText).replace(QStringLiteral("%s"), QLatin1String(kind));
}

// One device check: up to which database version it applies, in which channel (any when
// unset), for which kind of device, and which models or device types fail it.
enum class Kind { AnyDevice, Detector, Module };
// The conditions of a row are joined by "and": a device fails only when it meets every one the row
// sets.
struct DeviceCheck {
  int upToVersion;
  // When true, channel is ignored, and the value such a row gives there has no effect.
  bool anyChannel;
  TChannel channel;
  Kind kind;
  std::vector<M> models;  // empty: any model
  T firstType;                      // device types firstType..lastType fail (unset: any)
  T lastType;
  // Needed as a flag of its own because an empty firstType is still a valid enum value and could
  // not mean "unset".
  bool typeRange;
  bool followCO;  // fails when the detector follows CO
  const char* text;
};

// clang-format off
const DeviceCheck kDeviceChecks[] = {
    {16, true, TChannel::Vexo_Tarn, Kind::AnyDevice, {},
     T::dtSmokeSupvLatch_COAlarm, T::dtSmoke_Verified_COMonitorNonLatch, true, false,
     "Your CU panel configuration is using either PHCOS or PCOS/PCD Device Types that are not "
     "compatible with the firmware on your physical panel. Either update your panel firmware or "
     "remove the incompatible PHCOS or PCOS/PCD Device types and try again."},
    {17, true, TChannel::Vexo_Tarn, Kind::Detector, {}, {}, {}, false, true,
     " Follow CO is not available."},
    {17, true, TChannel::Vexo_Tarn, Kind::AnyDevice, {},
     T::dtWaterFlow_NoDelay, T::dtWaterFlow_NoDelay, true, false,
     "Waterflow NoDelay Devicetype is not supported with current Firmware version. Remove "
     "Waterflow NoDelay Devicetype for successfull WRITE operation"},
    {17, true, TChannel::Vexo_Tarn, Kind::AnyDevice,
     {M::Tarn_RZI_NAC, M::Tarn_RZI_OPT, M::Tarn_RZI_IPT, M::Tarn_RZI_ACT, M::Drosk_RZI_NAC,
      M::Drosk_RZI_OPT, M::Drosk_RZI_IPT, M::Drosk_RZI_ACT}, {}, {}, false, false,
     "RZI Module is not supported with current Firmware version. Remove RZI Module for "
     "successfull WRITE operation"},
    {19, false, TChannel::Vexo_Tarn, Kind::Detector,
     {M::Tarn_HCD, M::Tarn_PCD, M::Tarn_PHCD, M::Tarn_COD}, {}, {}, false, false,
     "Your CU panel configuration is using PHCD or COD or HCOD or PCD Devices that are not "
     "compatible with the firmware on your physical panel. Either update your panel firmware or "
     "remove the incompatible PHCD or COD or HCD or PCD Devices and try again."},
    {19, false, TChannel::Vexo_Tarn, Kind::Module, {M::Tarn_T3T4}, {}, {}, false, false,
     "Your CU panel configuration is using T3T4 Device that is not compatible with the firmware "
     "on your physical panel. Either update your panel firmware or remove the incompatible T3T4 "
     "Device and try again."},
    {19, false, TChannel::Vexo_Yorl, Kind::Detector,
     {M::Drosk2_COS, M::Drosk2_PHCOS, M::Drosk2_HCOS}, {}, {}, false, false,
     "Your CU panel configuration is using PHCD or COD or HCD Devices that are not compatible "
     "with the firmware on your physical panel. Either update your panel firmware or remove the "
     "incompatible PHCD or COD or HCD Devices and try again."},
    {19, false, TChannel::Vexo_Tarn, Kind::Detector, {M::Tarn_PHD},
     T::dtHeat_Smoke_Alarm, T::dtHeat_Supv_Smoke_Non_Latching, true, false,
     "Your CU panel configuration is using PHD Device types that are not compatible with the "
     "firmware on your physical panel. Either update your panel firmware or remove the "
     "incompatible PHD Device types and try again."},
};
// clang-format on

bool fails(const DeviceCheck& check, TPropDevice& device) {
  const bool detector = device.IsDetector();
  if (check.kind == Kind::Detector && !detector) return false;
  if (check.kind == Kind::Module && detector) return false;
  // A row with models passes over any device whose model is not listed; an empty list lets all
  // models through to the next conditions.
  if (!check.models.empty() &&
      std::find(check.models.begin(), check.models.end(), device.Model()) == check.models.end())
    return false;
  // Both ends are included and compared as ordinals, so the range depends on the order of the
  // TDeviceTypes enumerators. A row for a single type names it as both first and last.
  if (check.typeRange) {
    const int type = static_cast<int>(device.Device_Type());
    if (type < static_cast<int>(check.firstType) || type > static_cast<int>(check.lastType))
      return false;
  }
  // This condition decides the result by itself. A device that is not a TPropDetector gives a null
  // cast and so does not fail.
  if (check.followCO) {
    auto* sensor = dynamic_cast<TPropDetector*>(&device);
    return sensor && sensor->Follow_CO() == TNoYes::Yes;
  }
  return true;
}

// Whether group g (from 1) is set in a bit text over the correlation input groups.
bool hasGroup(const QString& bits, int group) {
  const TBitArrayHelper set(bits, kCorrelationInputBits);
  // Groups count from 1 and bits from 0, so group 36 is bit 35. The bounds are tested first, so
  // GetBit is not reached for a group outside the set.
  return group >= 1 && group <= set.SizeInBits() && set.GetBit(group - 1);
}

bool hasAnyGroup(const QString& bits) {
  const TBitArrayHelper set(bits, kCorrelationInputBits);
  for (int i = 0; i < set.SizeInBits(); ++i)
    if (set.GetBit(i)) return true;
  return false;
}

// The devices of every loop in use, in address order.
template <typename Visit>
bool anyDevice(TVexoPanel& panel, Visit visit) {
  // Loops count from 1. The walk ends at the first device for which visit returns true, so visit
  // cannot rely on seeing them all.
  for (int loop = 1; loop <= panel.GetNumOfLoop(); ++loop)
    for (const auto& [address, device] : panel.LoopDevices(loop))
      if (visit(*device)) return true;
  return false;
}

}  // namespace

// A version text that is not a number becomes 0, which lies below every limit, so all the version
// gates then let their checks run.
TConfigurationValidation::TConfigurationValidation(TVexoPanel& aPanel)
    : fPanel(aPanel),
      fDatabaseVersion(aPanel.PropPanel() ? aPanel.PropPanel()->Database_Version().trimmed().toInt()
                                          : 0) {}

QStringList TConfigurationValidation::Run() {
  QStringList findings;
  const int db = fDatabaseVersion;
  // The limits are inclusive and independent: version 13 goes through every block below, while
  // version 16 skips this one and the reset event but still gets the device, standalone and user
  // key checks.
  if (db <= 13) {
    if (HasCorrelationBeyond32())
      findings << sessionText(
          "Panel firmware does not support more than 32 correlation groups.Use only the first "
          "32 correlation groups and try again.");
    if (UsesLatchingDevices()) findings << latchingText("Device");
    for (int zone = 1; zone <= fPanel.NumNACZones(); ++zone) {
      if (fPanel.GetPropVexoNACZone(zone)->NAC_Type() !=
          TVexoNACType::ntContinuous_Non_Silenceable_Latched)
        continue;
      // Two entries go in for each offending zone and the loop goes on, so three such zones add
      // six entries.
      findings << sessionText("Error: NAC type error") << latchingText("NAC");
    }
  }
  if (db <= 14 && ResetEventInCorrelation())
    findings << sessionText(
        "Panel firmware does not allow RESET System Event to be a member of a "
        "Correlation.Remove it from its Correlation membership then try again.");
  // No version test here, because each row of the device table carries its own limit.
  findings << CheckDeviceFirmwareSupport();
  if (db <= 17 && fPanel.PropPanel()->StandAlone() == TNoYes::Yes)
    findings << sessionText("Standalone Mode operation is not available.");
  if (db <= 18) {
    for (int key = 0; key < fPanel.NumUserKey(); ++key) {
      if (fPanel.GetUserKey(key)->User_Key_Function() != TUserKeyFunction::ufAlarmOn) continue;
      findings << sessionText("Alarm ON functionality is not supported for current FW version.");
      // One key is enough: the text names no key, so further ones would only repeat it.
      break;
    }
  }
  return findings;
}

bool TConfigurationValidation::UsesLatchingDevices() {
  return anyDevice(fPanel, [](TPropDevice& device) {
    return device.IsLatchedOutput() || device.Device_Type() == T::dtUnlatchOutputs;
  });
}

bool TConfigurationValidation::ResetEventInCorrelation() {
  // Found by its ID, not by its place in the list, which differs between documents.
  for (TPropVexoEvent* event : fPanel.PropEvents()) {
    if (event->ID().trimmed() != QLatin1String(kResetEventID)) continue;
    // The first event with this ID settles the answer; membership in any group counts, not just
    // those beyond 32.
    return hasAnyGroup(event->Correlation(TLogicOperation::logOR, kCorrelationInputBits, true));
  }
  return false;
}

QStringList TConfigurationValidation::CheckDeviceFirmwareSupport() {
  QStringList texts;
  for (const DeviceCheck& check : kDeviceChecks) {
    // A row's own version still fails: a row with 17 applies at 17 and is skipped from 18 on.
    if (fDatabaseVersion > check.upToVersion) continue;
    if (!check.anyChannel && CurrentChannel != check.channel) continue;
    if (anyDevice(fPanel, [&](TPropDevice& device) { return fails(check, device); }))
      texts << sessionText(check.text);
  }
  return texts;
}

// Gives the number after the highest group from 33 to 36 that any user key uses. With one key in
// 33 and another in 35 the result is 36, so the unused 34 below it does not count as free; with no
// key in these groups it is 33.
int TConfigurationValidation::FirstFreeUserKeyGroup() {
  int first = kFirstUserKeyGroup;
  for (int key = 0; key < fPanel.NumUserKey(); ++key) {
    const QString groups =
        fPanel.GetUserKey(key)->Correlation(TLogicOperation::logOR, kCorrelationInputBits);
    // Group 36 is the highest a key can use here, so the other keys cannot raise the result above
    // 37.
    if (hasGroup(groups, kLastUserKeyGroup)) return kLastUserKeyGroup + 1;
    for (int group = kFirstUserKeyGroup; group < kLastUserKeyGroup; ++group)
      if (hasGroup(groups, group)) first = std::max(first, group + 1);
  }
  return first;
}

// Tests one device, zone or event in two steps: groups tied to user keys that its kind may not
// use, then anything from aFirstFree up.
bool TConfigurationValidation::RelationBeyond32(TPropRelation& aRelation, bool aIsOutput,
                                                int aFirstFree) {
  const QString out = aRelation.Correlation_OUT();
  // Outputs fail on groups 33 and 35 even when a user key uses them. With aFirstFree at 35, an
  // output in group 34 passes both this test and the loop below.
  if (aIsOutput && (hasGroup(out, kFirstUserKeyGroup) || hasGroup(out, kFirstUserKeyGroup + 2)))
    return true;
  // Inputs fail on the other pair: group 34 through IsCorrelationMember and group 36 through the
  // second input text.
  if (!aIsOutput && (aRelation.IsCorrelationMember(kFirstUserKeyGroup + 1, 1) ||
                     hasGroup(aRelation.Correlation_IN2(), kLastUserKeyGroup)))
    return true;
  // This reads the output text for inputs as well; aFirstFree itself is already out of bounds.
  for (int group = aFirstFree; group <= kCorrelationInputBits; ++group)
    if (hasGroup(out, group)) return true;
  return false;
}

bool TConfigurationValidation::HasCorrelationBeyond32() {
  // Repeats the gate in Run because this method is public and can be called without it.
  if (fDatabaseVersion > kUserKeyGroupsUpTo) return false;
  const int firstFree = FirstFreeUserKeyGroup();
  // Group numbers start at 1 and GetCorrelation at 0, so group 33 is read at index 32. A group
  // without inputs counts as unused.
  for (int group = firstFree; group <= fPanel.NumCorrelation(); ++group)
    if (fPanel.GetCorrelation(group - 1)->InputCount() != 0) return true;
  if (anyDevice(fPanel, [&](TPropDevice& device) {
        // A detector is treated as an input without asking GetIsOutput; for other devices that
        // call decides which pair of user key groups is refused.
        const bool output = !device.IsDetector() && device.GetIsOutput();
        return RelationBeyond32(device, output, firstFree);
      }))
    return true;
  for (int zone = 1; zone <= fPanel.NumZones(); ++zone)
    if (RelationBeyond32(*fPanel.GetPropZone(zone), false, firstFree)) return true;
  for (TPropVexoEvent* event : fPanel.PropEvents())
    if (RelationBeyond32(*event, false, firstFree)) return true;
  // NAC zones are tested as outputs, unlike the zones and events above.
  for (int zone = 1; zone <= fPanel.NumNACZones(); ++zone)
    if (RelationBeyond32(*fPanel.GetPropVexoNACZone(zone), true, firstFree)) return true;
  return false;
}
