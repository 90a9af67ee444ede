/*
 * Edits the correlation groups, function and enabled flag of a panel's user keys. A group has one
 * bit in Correlation_Devices and one in Correlation_Groups, and kOptions translates that pair to
 * an option and back. Changes to single groups go through setBit, where the chosen width decides
 * whether bit 200 is kept. AddUserKeyGroup checks nothing itself, so GroupHoldsRelDevice has to be
 * asked before it. SettleUserKeysOnClose belongs after the other edits, since it derives the flags
 * from what they left.
 */
#include "model/panels/vexo/userkeyrules.h"

#include <array>

#include "foundation/quenbyerror.h"
#include "model/panels/vexo/correlationmembership.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

const QString kDevices = QStringLiteral("Correlation_Devices");
const QString kGroups = QStringLiteral("Correlation_Groups");

// One pair of bits per option. The pair with neither bit has no row: it means the group is not in
// the key.
struct OptionRow {
  TUserKeyOption option;
  const char* name;
  bool devices;
  bool groups;
};
constexpr std::array kOptions{
    OptionRow{TUserKeyOption::Members, "Members", true, false},
    OptionRow{TUserKeyOption::Group, "Group", false, true},
    OptionRow{TUserKeyOption::MembersAndGroup, "Members + Group", true, true},
};

void setBit(TPropUserKey& key, const QString& property, int group, bool state, int bitSize) {
  key.SetPropValue(property, WithGroupBit(key.GetPropValue(property), group, state, bitSize));
}

// Groups count from 1, so clearing group 0 is meant to change no membership; it only brings the
// text into WithGroupBit's own form before the comparison with "0".
bool isEmptySet(const QString& set) {
  return WithGroupBit(set, 0, false, kCorrelationOutputBits) == QLatin1String("0");
}

// An index other than 0 picks the second key's flag, so this works for two keys only.
QString enabledFlag(int keyIndex) {
  return keyIndex == 0 ? QStringLiteral("User_Key_1_Enabled") : QStringLiteral("User_Key_2_Enabled");
}

void setEnabledFlag(TVexoPanel& panel, int keyIndex, bool value) {
  panel.PropPanel()->SetPropValue(enabledFlag(keyIndex),
                                  value ? QStringLiteral("Yes") : QStringLiteral("No"));
}

}  // namespace

QString UserKeyOptionName(TUserKeyOption option) {
  for (const OptionRow& row : kOptions)
    if (row.option == option) return QLatin1String(row.name);
  return {};
}

QString UserKeyOptionText(TPropUserKey& key, int group) {
  const bool devices = HasGroupBit(key.Correlation_Devices(), group, kCorrelationOutputBits);
  const bool groups = HasGroupBit(key.Correlation_Groups(), group, kCorrelationOutputBits);
  for (const OptionRow& row : kOptions)
    if (row.devices == devices && row.groups == groups) return QLatin1String(row.name);
  return {};
}

// Both bits are written, so going from "Members + Group" to "Group" also clears the device bit.
// The width of 200 keeps the all-latched-outputs bit.
void SetUserKeyOption(TPropUserKey& key, int group, TUserKeyOption option) {
  for (const OptionRow& row : kOptions) {
    if (row.option != option) continue;
    setBit(key, kDevices, group, row.devices, kCorrelationOutputBits);
    setBit(key, kGroups, group, row.groups, kCorrelationOutputBits);
  }
}

std::vector<int> UserKeyGroups(TPropUserKey& key) {
  std::vector<int> groups;
  const QString devices = key.Correlation_Devices();
  const QString whole = key.Correlation_Groups();
  for (int group = 1; group <= kCorrelationOutputBits; ++group)
    if (HasGroupBit(devices, group, kCorrelationOutputBits) ||
        HasGroupBit(whole, group, kCorrelationOutputBits))
      groups.push_back(group);
  return groups;
}

// Leaves Correlation_Groups alone: a group already set there then reads as "Members + Group".
void AddUserKeyGroup(TPropUserKey& key, int group) {
  setBit(key, kDevices, group, true, kCorrelationInputBits);
}

void RemoveUserKeyGroup(TPropUserKey& key, int group) {
  setBit(key, kDevices, group, false, kCorrelationInputBits);
  setBit(key, kGroups, group, false, kCorrelationInputBits);
}

bool GroupHoldsRelDevice(TVexoPanel& panel, int group) {
  const int loops = panel.NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : panel.LoopDevices(loop)) {
      if (device->Model() != TDeviceModel::Drosk_REL) continue;
      if (HasGroupBit(device->Correlation_IN1(), group, kCorrelationInputBits) ||
          HasGroupBit(device->Correlation_OUT(), group, kCorrelationOutputBits))
        return true;
      const qint64 zones = ReadZoneMask(device->Zone());
      // Zone bits above the panel's zone count are ignored, so GetPropZone is not asked for a zone
      // beyond it. A module in zone 3 makes the answer true for group 7 when zone 3 has group 7
      // among its inputs.
      for (int zone = 1; zone <= panel.NumZones(); ++zone) {
        if (!(zones & ZoneBit(zone))) continue;
        if (HasGroupBit(panel.GetPropZone(zone)->Correlation_IN1(), group, kCorrelationInputBits))
          return true;
      }
    }
  }
  return false;
}

QString UserKeyRelRefusalText(int group) {
  // The two sentences run together, as the panel's installers know the text.
  return QStringLiteral(
             "REL device(s) can not be controlled by a User Key.Remove any REL device from "
             "Correlation %1 then try again.")
      .arg(group);
}

QString RelaySounderQuestionText() {
  return QStringLiteral(
      "One or more of the correlation groups selected have devices with Sounder/Relay bases.\r\n"
      "Sounder/Relay bases cannot be disabled. \r\n"
      "\r\n"
      "Leaving the Option as \"Members\" will not disable the Sounder/Relay bases.\r\n"
      "You can still select \u201CGroup\u201D to disable the Correlation Group.");
}

void SetUnlatchAll(TVexoPanel& panel, int keyIndex) {
  // The index is zero-based, so this asks for group 200. Only the exception matters, and asking
  // first leaves the key unchanged on failure.
  try {
    panel.GetCorrelation(kCorrelationOutputBits - 1);
  } catch (const QuenbyError&) {
    throw QuenbyError(QStringLiteral("Unlatch function failed"));
  }
  TPropUserKey* key = panel.GetUserKey(keyIndex);
  key->SetPropValue(kGroups, QStringLiteral("0"));
  // Built from "0" rather than from the stored set, which is how the key's earlier groups
  // disappear.
  key->SetPropValue(kDevices, WithGroupBit(QStringLiteral("0"), kCorrelationOutputBits, true,
                                           kCorrelationOutputBits));
}

void SetUserKeyEnabled(TVexoPanel& panel, int keyIndex, bool value) {
  setEnabledFlag(panel, keyIndex, value);
  // Switching on sets the flag alone; function and groups are left for the caller to fill.
  if (value) return;
  TPropUserKey* key = panel.GetUserKey(keyIndex);
  // UserKeyGroups returns a list of its own, so removing groups does not disturb the loop.
  for (const int group : UserKeyGroups(*key)) RemoveUserKeyGroup(*key, group);
  key->SetPropValue(QStringLiteral("User_Key_Function"), QStringLiteral("ufNone"));
}

void SettleUserKeysOnClose(TVexoPanel& panel) {
  for (int index = 0; index < panel.NumUserKey(); ++index) {
    TPropUserKey* key = panel.GetUserKey(index);
    const TUserKeyFunction function = key->User_Key_Function();
    bool enabled = true;
    // A key without a function is off even if it still has groups, and those groups are not
    // removed here.
    if (function == TUserKeyFunction::ufNone) {
      // Unlatch and Alarm ON are exempt from the test for groups and stay on with empty sets.
      enabled = false;
    } else if (function != TUserKeyFunction::ufUnlatch &&
               function != TUserKeyFunction::ufAlarmOn &&
               isEmptySet(key->Correlation_Groups()) && isEmptySet(key->Correlation_Devices())) {
      key->SetPropValue(QStringLiteral("User_Key_Function"), QStringLiteral("ufNone"));
      enabled = false;
    }
    setEnabledFlag(panel, index, enabled);
  }
}
