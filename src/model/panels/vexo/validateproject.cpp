/*
 * Checks that a panel's alarm inputs and signaling outputs reach each other and records what it
 * finds in the project's validation file. setVexoPanel has to come first, because it prepares and
 * empties the document; without it Validate returns at once. Validate lets prepare collect alarm
 * devices, outputs and valid zones, runs the checks for the panel's notification mode on them, and
 * compares with the installed panel if one is set. The collected lists only grow, so a validator
 * object serves one run. The free functions at the end turn the number of findings into a report
 * and a decision about writing.
 */
#include "model/panels/vexo/validateproject.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <utility>

#include "documents/builtin/builtinfiles.h"
#include "foundation/bits/bitarrayhelper.h"
#include "foundation/bits/hextext.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// The row of the built-in files that writes an empty validation document.
constexpr int kValidationFileRow = 64;

// The messages of the findings by ErrorType.
constexpr const char* kMessages[] = {
    "does not activate any signaling output. (See correlations)",
    "is not assigned to an alarm zone. (See zones)",
    "does not activate a signaling output or is not assigned to an alarm zone.",
    "has devices, but does not activate any signaling output. (See correlations)",
    "is not activated by any alarm device. (See correlations)",
    "is not activated by any alarm zone. (See correlations)",
    "is not activated by any alarm device or alarm zone. (See correlations)",
    "is configured but not installed.",
    "is installed but not configured.",
    "Correlation group(s) has devices with Sounder/Relay bases,which cannot be disabled by this "
    "user key.",
};

// The values are indexes into kMessages and are stored as ErrorType, so both lists must keep the
// same order; a new finding goes at the end of both.
enum Finding {
  NoOutput = 0,
  NoZone = 1,
  NoOutputNorZone = 2,
  ZoneWithoutOutput = 3,
  NotByDevice = 4,
  NotByZone = 5,
  NotByDeviceNorZone = 6,
  NotInstalled = 7,
  NotConfigured = 8,
  KeyCannotDisable = 9,
};

// Device types by class, as ranges of the type list.
struct TypeRange {
  // Both ends belong to the range, and so does a type numbered between them: 12 to 14 includes 13
  // although no row names it.
  TDeviceTypes first;
  TDeviceTypes last;
};

constexpr TypeRange kAlarmTypes[] = {
    {TDeviceTypes::dtSmoke, TDeviceTypes::dtDuct_Alarm},
    {TDeviceTypes::dtPull_Station, TDeviceTypes::dtWater_Flow_Retard},
    {TDeviceTypes::dtAlarm, TDeviceTypes::dtWater_Flow_Class_A},
    {TDeviceTypes::dtHeat_Smoke_Alarm, TDeviceTypes::dtHeat_Supv_Smoke_Non_Latching},
    {TDeviceTypes::dtSmokeHeat_CO_Alarm, TDeviceTypes::dtHeat_ROR_CO_Monitor_Non_Latching},
    {TDeviceTypes::dtSmoke_Verified_COAlarm, TDeviceTypes::dtSmoke_Verified_COMonitorNonLatch},
};
// Types 81 and 83 have rows of their own because 82 between them is not in this class.
constexpr TypeRange kSignalingOutputTypes[] = {
    {TDeviceTypes::dtContinuous_Non_Silenceable_Class_A, TDeviceTypes::dtCity_Tie},
    {TDeviceTypes::dtContinuous_Non_Silenceable_Latched,
     TDeviceTypes::dtContinuous_Non_Silenceable_Latched},
    {TDeviceTypes::dtContinuous_Non_Silenceable_Latched_Class_A,
     TDeviceTypes::dtContinuous_Non_Silenceable_Latched_Class_A},
};

constexpr int ordinal(TDeviceTypes type) { return static_cast<int>(type); }
// The classes are fixed by the types' numbers; a change of the type list must not move them.
static_assert(ordinal(TDeviceTypes::dtSmoke) == 4 && ordinal(TDeviceTypes::dtDuct_Alarm) == 9);
static_assert(ordinal(TDeviceTypes::dtPull_Station) == 12 &&
              ordinal(TDeviceTypes::dtWater_Flow_Retard) == 14);
static_assert(ordinal(TDeviceTypes::dtAlarm) == 22 &&
              ordinal(TDeviceTypes::dtWater_Flow_Class_A) == 31);
static_assert(ordinal(TDeviceTypes::dtHeat_Smoke_Alarm) == 102 &&
              ordinal(TDeviceTypes::dtHeat_Supv_Smoke_Non_Latching) == 104);
static_assert(ordinal(TDeviceTypes::dtSmokeHeat_CO_Alarm) == 110 &&
              ordinal(TDeviceTypes::dtHeat_ROR_CO_Monitor_Non_Latching) == 129);
static_assert(ordinal(TDeviceTypes::dtSmoke_Verified_COAlarm) == 142 &&
              ordinal(TDeviceTypes::dtSmoke_Verified_COMonitorNonLatch) == 146);
static_assert(ordinal(TDeviceTypes::dtContinuous_Non_Silenceable_Class_A) == 46 &&
              ordinal(TDeviceTypes::dtCity_Tie) == 59);
static_assert(ordinal(TDeviceTypes::dtContinuous_Non_Silenceable_Latched) == 81 &&
              ordinal(TDeviceTypes::dtContinuous_Non_Silenceable_Latched_Class_A) == 83);

template <size_t N>
bool inRanges(TDeviceTypes type, const TypeRange (&ranges)[N]) {
  return std::any_of(std::begin(ranges), std::end(ranges), [type](const TypeRange& r) {
    return ordinal(type) >= ordinal(r.first) && ordinal(type) <= ordinal(r.last);
  });
}

// A detector whose relay or sounder base follows its own head or the riser: its output is
// not driven by correlations, so no check concerns it.
bool isExempt(TPropDevice* device) {
  // A device that is no detector is never exempt, and neither is a detector with another base or
  // another follow option.
  auto* detector = dynamic_cast<TPropDetector*>(device);
  if (!detector) return false;
  const TDroskBaseType base = detector->Base();
  if (base != TDroskBaseType::Relay && base != TDroskBaseType::Sounder) return false;
  const TDroskBaseFollowOption follow = detector->Follow_Option();
  return follow == TDroskBaseFollowOption::foFollow_Head ||
         follow == TDroskBaseFollowOption::foFollow_Riser;
}

// A correlation text that names no group ("0" after normalising, or nothing at all).
bool noGroups(const QString& text) {
  // Accepts both an empty text and "0", so it does not matter which of them an all-zero text is
  // stripped to.
  const QString stripped = StripLeadingZeros(text.trimmed());
  return stripped.isEmpty() || stripped == u'0';
}

// Intersects the two sets: "6" and "4" leave "4", a common group, while "2" and "4" leave nothing.
// Only the input groups are compared, so the additional output bit cannot link two objects.
bool haveCommonGroup(const QString& a, const QString& b) {
  return !noGroups(LogicizeHexBits(a, b, TLogicOperation::logAND, kCorrelationInputBits));
}

bool isAlarmZoneType(TVexoZoneType type) {
  return type == TVexoZoneType::szAlarm || type == TVexoZoneType::szWaterFlow;
}

// Rewrites a correlation text without its leading zeros through the property's setter.
template <typename Getter, typename Setter>
void normalise(TPropRelation* item, Getter get, Setter set) {
  // The setter runs only when the text changes. This edits the panel being checked, but only the
  // spelling of its sets, not their groups.
  const QString text = (item->*get)();
  const QString stripped = StripLeadingZeros(text);
  if (stripped != text) (item->*set)(stripped);
}

}  // namespace

// ---- Texts ----

QString TValidateProject::Description(int ErrorType, const QString& ObjectText) {
  if (ErrorType < 0 || ErrorType >= static_cast<int>(std::size(kMessages)))
    return TranslateString(QStringLiteral("No definition"));
  // The message has no leading space; ObjectText has to end with one, as the three text functions
  // below provide.
  return ObjectText + TranslateString(QString::fromLatin1(kMessages[ErrorType]));
}

// Address 5 on loop 2 gives "Device at address 5 on loop 2 ". The fixed parts are translated
// separately, so the word order is the same in every language.
QString TValidateProject::DeviceText(int Address, int Loop) {
  return TranslateString(QStringLiteral("Device at address")) +
         QStringLiteral(" %1 ").arg(Address) + TranslateString(QStringLiteral("on loop")) +
         QStringLiteral(" %1 ").arg(Loop);
}

QString TValidateProject::ZoneText(int ZoneNum) {
  return TranslateString(QStringLiteral("Alarm Zone")) + QStringLiteral(" %1 ").arg(ZoneNum);
}

QString TValidateProject::NACText(int NACNum) {
  return TranslateString(QStringLiteral("NAC")) + QStringLiteral(" %1 ").arg(NACNum);
}

// ---- The document ----

void TValidateProject::setVexoPanel(TVexoPanel* value) {
  fVexoPanel = value;
  // With null the document stays as it was, but Validate then does nothing.
  if (!value) return;
  const QString panelName = value->GetPanelName();
  fFileName = VexoFiles().VexoProjectValidationFileName(panelName);
  // A missing file is written from its built-in row first, so that there is something to load
  // below.
  if (!QFileInfo::exists(fFileName)) {
    TBuiltinFileArgs args;
    args.panelName = panelName;
    WriteBuiltinFile(BuiltinFile(kValidationFileRow), args, 0);
  }
  // Loaded once per validator; a later call with another panel empties this same document and
  // saves it under that panel's file name.
  if (fDocument.isNull()) fDocument = validationdoc::LoadProjectValidation(fFileName);
  fDocument.Clear();
  // Saving the empty document at once removes the findings of an earlier run from the file before
  // the new run starts.
  fDocument.OwnerDocument().saveToFile(fFileName);
}

int TValidateProject::ErrorCount() const { return fDocument.isNull() ? 0 : fDocument.Count(); }

void TValidateProject::addFinding(int ErrorType, const void* object, const QString& ObjectText) {
  // An object is reported once, by whichever check reaches it first, so the order of the checks
  // decides which message it gets. A null object skips this test and is recorded each time.
  if (object && !fReported.insert(object).second) return;
  const validationdoc::TXMLRecordType record = fDocument.Add();
  record.Set_ErrorType(ErrorType);
  record.Set_Description(Description(ErrorType, ObjectText));
}

// ---- The run ----

void TValidateProject::Validate() {
  if (!fVexoPanel || fDocument.isNull()) return;
  // Covers exceptions from the whole run, such as the one deviceZone throws for a zone the panel
  // does not have.
  try {
    prepare();
    // In zone mode only zones count, in zone-device mode either a zone or a correlation is enough,
    // and in device mode only correlations count. User keys are checked in device mode alone.
    switch (fVexoPanel->PropPanel()->Event_Notification()) {
      case TEventNotification::enZone:
        checkZoneMode(false);
        break;
      case TEventNotification::enZoneDevice:
        checkZoneMode(true);
        break;
      case TEventNotification::enDevice:
        checkDeviceMode();
        break;
    }
    // Runs after the checks of the mode, whichever it was, and adds to the same document.
    if (fVexoActualPanel) compareInstalled();
  } catch (...) {
    // The findings so far would read as the whole result of a run that did not finish.
    fDocument.Clear();
    QFile::remove(fFileName);
    throw;
  }
  fDocument.OwnerDocument().saveToFile(fFileName);
}

// Outputs from the loops and the NACs have to be complete before the zones are looked at, because
// a zone is valid only if it shares a group with one of them.
void TValidateProject::prepare() {
  TVexoPanel& panel = *fVexoPanel;
  const int loops = panel.GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : panel.LoopDevices(loop)) {
      // Comes before the exemption test, so the sets of exempt devices are normalised as well.
      normalise(device, &TPropRelation::Correlation_IN1, &TPropRelation::setCorrelation_IN1);
      normalise(device, &TPropRelation::Correlation_OUT, &TPropRelation::setCorrelation_OUT);
      if (isExempt(device)) continue;
      const TDeviceTypes type = device->Device_Type();
      // The two classes do not overlap, so a device enters at most one of the lists, and many
      // enter neither.
      if (inRanges(type, kAlarmTypes)) fAlarmDevices.push_back(device);
      if (inRanges(type, kSignalingOutputTypes))
        fOutputs.push_back({device, DeviceText(device->Device_Address(), loop)});
    }
  }
  const int nacs = panel.GetNumNACZones();
  for (int n = 1; n <= nacs; ++n) {
    TPropVexoNACZone* nac = panel.GetPropVexoNACZone(n);
    normalise(nac, &TPropRelation::Correlation_OUT, &TPropRelation::setCorrelation_OUT);
    // A class A NAC 1 (2) takes NAC 3 (4) as its return path: that one is no output.
    if ((n == 3 || n == 4) && panel.GetPropVexoNACZone(n - 2)->NAC_Class() == TClassType::A)
      continue;
    fOutputs.push_back({nac, NACText(n)});
  }
  const int zones = panel.GetNumZones();
  for (int z = 1; z <= zones; ++z) {
    TPropVexoZone* zone = panel.GetPropZone(z);
    // Zones of other types never become valid, which is why the checks look at the type again
    // before they report such a zone.
    if (!isAlarmZoneType(zone->Zone_Type())) continue;
    const QString inputs = zone->Correlation_IN1();
    if (std::any_of(fOutputs.begin(), fOutputs.end(), [&](const Output& o) {
          return haveCommonGroup(o.item->Correlation_OUT(), inputs);
        }))
      fValidZones.push_back(z);
  }
}

int TValidateProject::deviceZone(TPropDevice* device) const {
  const quint64 zones = static_cast<quint64>(device->Zone());
  // Zero must be caught here: countr_zero of 0 is 64, which would read as zone 65.
  if (zones == 0) return 0;
  // Takes the lowest zone of the mask: 12 (bits 2 and 3) has two trailing zeros and gives zone 3.
  // Further zones of the device are not considered.
  const int zone = std::countr_zero(zones) + 1;
  if (zone > fVexoPanel->GetNumZones()) {
    throw QuenbyError(QStringLiteral("Device at address %1 on loop %2 is in zone %3, but the "
                                     "panel has %4 zones.")
                          .arg(device->Device_Address())
                          .arg(device->LoopNum)
                          .arg(zone)
                          .arg(fVexoPanel->GetNumZones()));
  }
  return zone;
}

bool TValidateProject::isValidZone(int zone) const {
  return std::find(fValidZones.begin(), fValidZones.end(), zone) != fValidZones.end();
}

bool TValidateProject::activatesOutput(TPropDevice* device) const {
  // Only that both sides exist is asked, not that they share a group.
  return !noGroups(device->Correlation_IN1()) &&
         std::any_of(fOutputs.begin(), fOutputs.end(),
                     [](const Output& o) { return !noGroups(o.item->Correlation_OUT()); });
}

// The counterpart of activatesOutput: it too asks only that both sides name a group, here the
// output and some alarm device.
bool TValidateProject::activatedByDevice(const Output& output) const {
  return !noGroups(output.item->Correlation_OUT()) &&
         std::any_of(fAlarmDevices.begin(), fAlarmDevices.end(),
                     [](TPropDevice* d) { return !noGroups(d->Correlation_IN1()); });
}

bool TValidateProject::activatedByZone(const Output& output) const {
  // Uses the output's sets merged with OR, unlike activatedByDevice, which reads Correlation_OUT
  // alone.
  if (noGroups(output.item->Correlation(TLogicOperation::logOR, kCorrelationInputBits, false)))
    return false;
  // One valid zone is enough; the group that made it valid may have been shared with a different
  // output.
  return std::any_of(fValidZones.begin(), fValidZones.end(), [this](int z) {
    return !noGroups(fVexoPanel->GetPropZone(z)->Correlation_IN1());
  });
}

// Goes over all devices that are not exempt, not just the alarm types, so an alarm zone holding
// only other devices is found too. A zone that is no device's lowest zone is not visited.
void TValidateProject::checkDeviceZones() {
  TVexoPanel& panel = *fVexoPanel;
  const int loops = panel.GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : panel.LoopDevices(loop)) {
      if (isExempt(device)) continue;
      const int z = deviceZone(device);
      if (z == 0 || isValidZone(z)) continue;
      TPropVexoZone* zone = panel.GetPropZone(z);
      // Several devices in one zone still give a single finding, since the zone is the object
      // reported.
      if (isAlarmZoneType(zone->Zone_Type())) addFinding(ZoneWithoutOutput, zone, ZoneText(z));
    }
  }
}

void TValidateProject::checkZoneMode(bool alsoDevices) {
  for (TPropDevice* device : fAlarmDevices) {
    const int z = deviceZone(device);
    const QString text = DeviceText(device->Device_Address(), device->LoopNum);
    if (alsoDevices) {
      // Reported only when both ways fail; a valid zone makes up for a missing correlation and the
      // reverse.
      if (!activatesOutput(device) && !(z != 0 && isValidZone(z)))
        addFinding(NoOutputNorZone, device, text);
    } else if (z == 0) {
      addFinding(NoZone, device, text);
    } else if (!isValidZone(z)) {
      // The fault lies with the zone, so the zone is reported instead of the device. The zone's
      // type is not asked here: an alarm device in a zone of another type leads to this finding as
      // well.
      addFinding(ZoneWithoutOutput, fVexoPanel->GetPropZone(z), ZoneText(z));
    }
  }
  // Runs in both zone modes. Zones already reported by the loop above are held back by addFinding.
  checkDeviceZones();
  for (const Output& output : fOutputs) {
    if (alsoDevices) {
      if (!activatedByDevice(output) && !activatedByZone(output))
        addFinding(NotByDeviceNorZone, output.item, output.text);
    } else if (!activatedByZone(output)) {
      addFinding(NotByZone, output.item, output.text);
    }
  }
}

// Zones play no part here, so deviceZone is not called and its exception cannot occur in this
// mode.
void TValidateProject::checkDeviceMode() {
  for (TPropDevice* device : fAlarmDevices) {
    if (!activatesOutput(device))
      addFinding(NoOutput, device, DeviceText(device->Device_Address(), device->LoopNum));
  }
  for (const Output& output : fOutputs)
    if (!activatedByDevice(output)) addFinding(NotByDevice, output.item, output.text);
  checkUserKeys();
}

void TValidateProject::checkUserKeys() {
  TVexoPanel& panel = *fVexoPanel;
  // One bit more than the number of groups, so that the additional output group is read too: 199
  // groups give 200 bits.
  const int groupBits = panel.GetNumCorrelation() + 1;
  for (int k = 0; k < panel.GetNumUserKey(); ++k) {
    TPropUserKey* key = panel.GetUserKey(k);
    if (key->User_Key_Function() != TUserKeyFunction::ufDisable) continue;
    // Merges the key's sets, so a group counts whether it is disabled through its members or as a
    // whole.
    const TBitArrayHelper groups(key->Correlation(TLogicOperation::logOR, groupBits), groupBits);
    for (int bit = 0; bit < groupBits; ++bit) {
      if (!groups.GetBit(bit)) continue;
      // GetCorrelation counts from 0 like the bits: bit 6 fetches the seventh group, whose own
      // Correlation_Num is then used for the search.
      TPropVexoCorrelation* correlation = panel.GetCorrelation(bit);
      if (HasRelDeviceInCorrelation(correlation->Correlation_Num, key, &panel)) {
        // One such finding says what the user needs to know.
        addFinding(KeyCannotDisable, correlation, QString());
        return;
      }
    }
  }
}

void TValidateProject::compareInstalled() {
  const bool byAddress =
      CurrentChannel == TChannel::Vexo_Tarn || CurrentChannel == TChannel::Vexo_Fennic;
  const bool bySerial =
      CurrentChannel == TChannel::Vexo_Mavro || CurrentChannel == TChannel::Vexo_Yorl;
  // Searches only the loop with the same number, so a device moved to another loop is missing on
  // one and extra on the other. Matching by serial number still finds a device whose address has
  // changed.
  const auto find = [&](TVexoPanel& in, int loop, TPropDevice* device) -> TPropDevice* {
    if (byAddress) return in.GetDeviceByAddr(loop, device->Device_Address());
    if (bySerial) return in.GetDeviceBySerialNum(loop, device->Serial_Number());
    return nullptr;
  };
  const auto walk = [&](TVexoPanel& from, TVexoPanel& in, int finding, bool ownObject) {
    const int loops = from.GetNumOfLoop();
    for (int loop = 1; loop <= loops; ++loop) {
      for (const auto& [address, device] : from.LoopDevices(loop)) {
        if (isExempt(device) || find(in, loop, device)) continue;
        // A configured device missing from the hardware is reported as a place (loop and
        // address), whatever was reported about the device itself.
        addFinding(finding, ownObject ? device : nullptr,
                   DeviceText(device->Device_Address(), loop));
      }
    }
  };
  // The first walk looks for the project's devices in the installed panel, the second for the
  // installed devices in the project. Swapping the panels without the finding would reverse the
  // messages.
  walk(*fVexoPanel, *fVexoActualPanel, NotInstalled, false);
  walk(*fVexoActualPanel, *fVexoPanel, NotConfigured, true);
}

// ---- Entry points ----

bool HasRelDeviceInCorrelation(int CorrelationNum, TPropUserKey* UserKey, TVexoPanel* Panel) {
  // Keys with another function get false whatever the group holds. The search below is for relay
  // and sounder bases, not for the releasing modules that GroupHoldsRelDevice looks for.
  if (!Panel || !UserKey || UserKey->User_Key_Function() != TUserKeyFunction::ufDisable)
    return false;
  const int loops = Panel->GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : Panel->LoopDevices(loop)) {
      if (device->IsRelaySounder() && device->IsCorrelationMember(CorrelationNum, 2)) return true;
    }
  }
  return false;
}

bool ValidateProjectAndReport(TVexoPanel* Panel, TVexoPanel* ActualPanel) {
  // Without a panel the answer is false, the same as for a project with findings, but no report is
  // shown.
  if (!Panel) return false;
  // Declared outside the block because the count has to outlive the validator, which is gone
  // before the report opens; Validate has saved the file by then.
  int errors = 0;
  {
    TValidateProject validation;
    validation.setVexoPanel(Panel);
    validation.setVexoActualPanel(ActualPanel);
    validation.Validate();
    errors = validation.ErrorCount();
  }
  if (errors == 0) return true;
  Panel->ShowProjectValidationReport();
  return false;
}

bool ValidateBeforeWrite(TVexoPanel* Panel, TVexoPanel* ActualPanel) {
  if (!Panel) return false;
  // If there were findings, the report has already been shown when the question or the refusal
  // below appears.
  if (ValidateProjectAndReport(Panel, ActualPanel)) return true;
  // Outside Canada the findings are warnings and the user decides; for Canada they are errors and
  // the answer is false without a question.
  if (Panel->PropPanel()->Marketplace() != TCountry::Canada) {
    return prompt().confirm(
        TranslateString(QStringLiteral("Input/Output Correlation Warnings found in project.")) +
        QStringLiteral("\n\n") +
        TranslateString(QStringLiteral("Would you like to continue writing to panel?")));
  }
  prompt().error(
      TranslateString(QStringLiteral("Input/Output Correlation Errors found in project!")) +
      QStringLiteral("\n\n") +
      TranslateString(
          QStringLiteral("Writing to the Panel is not allowed until these errors are addressed.")));
  return false;
}
