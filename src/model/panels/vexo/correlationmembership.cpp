/*
 * Reads and rewrites correlation groups held as bit sets, in which the bit number is the group
 * number less one. Two bit helpers do the reading and writing; the rest builds on them: an
 * object's member entries, the reset option kept in the Reset event's two input sets, and the test
 * for groups a user key acts on. The check for releasing modules uses that last test and changes
 * nothing. No state is kept here, as everything lives in the panel's objects.
 */
#include "model/panels/vexo/correlationmembership.h"

#include <algorithm>

#include "foundation/bits/bitarrayhelper.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// The Reset event's place in the panel's event list.
constexpr int kResetEventPosition = 43;

const QString kIN1 = QStringLiteral("Correlation_IN1");
const QString kIN2 = QStringLiteral("Correlation_IN2");

// The spelling must match the member names passed to CheckRelRules, which are compared as plain
// text: loop 2, address 13 is "Device_2_13", without padding.
QString deviceName(int loop, int address) {
  return QStringLiteral("Device_%1_%2").arg(loop).arg(address);
}

// The address of the other circuit of a releasing module's pre-release/release pair (positions
// 3 and 5 from its start address); 0 for every other position.
int releasePartnerAddress(TPropDevice& device) {
  // Positions count from 1. With a start address of 11, the device at 13 is position 3 and gets
  // 15, and the device at 15 is position 5 and gets 13.
  const int start = device.Start_Address();
  const int position = device.Device_Address() - start + 1;
  if (position == 3) return start + 4;
  if (position == 5) return start + 2;
  return 0;
}

// Whether some releasing module of the panel is in zone `zone`.
bool zoneHoldsRelDevice(TVexoPanel& panel, int zone) {
  const qint64 bit = ZoneBit(zone);
  const int loops = panel.NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop)
    for (const auto& [address, device] : panel.LoopDevices(loop))
      if (device->Model() == TDeviceModel::Drosk_REL && (ReadZoneMask(device->Zone()) & bit))
        return true;
  return false;
}

}  // namespace

bool HasGroupBit(const QString& set, int group, int bitSize) {
  if (group < 1 || group > bitSize) return false;
  const TBitArrayHelper bits(set.isEmpty() ? QStringLiteral("0") : set, bitSize);
  return bits.GetBit(group - 1);
}

QString WithGroupBit(const QString& set, int group, bool state, int bitSize) {
  TBitArrayHelper bits(set.isEmpty() ? QStringLiteral("0") : set, bitSize);
  if (group >= 1 && group <= bitSize) {
    bits.SetBit(group - 1, state);
  } else {
    // Rewritten from the bits all the same, so the result never keeps a bit beyond the size.
    bits.SetBit(0, bits.GetBit(0));
  }
  return bits.HexValue();
}

QStringList CorrelationInputEntriesOf(TPropRelation& obj, int group) {
  const bool first = HasGroupBit(obj.Correlation_IN1(), group, kCorrelationInputBits);
  const bool second = HasGroupBit(obj.Correlation_IN2(), group, kCorrelationInputBits);
  // A device's entries are worked out per element from the two flags. Other objects have no
  // elements, so they give one empty text even when both sets hold the group.
  if (auto* device = dynamic_cast<TPropDevice*>(&obj)) return ElementEntriesOf(*device, first, second);
  if (first || second) return {QString()};
  return {};
}

QString CorrelationDuplicateText(TPropRelation& obj) {
  return obj.CorrelationDuplicate(TLogicOperation::logOR, kCorrelationInputBits, true);
}

int MaxActivationCount(int inputs, bool restore) {
  // The cap of 99 is applied before one is taken off: with Restore, 5 inputs allow 4 and 120 allow
  // 98. With 0 or 1 inputs Restore changes nothing and the clamp gives 1.
  if (restore && inputs >= 2) return std::min(inputs, 99) - 1;
  return std::clamp(inputs, 1, 99);
}

TPropVexoEvent* CorrelationResetEvent(TVexoPanel& panel) {
  const auto& events = panel.PropEvents();
  return int(events.size()) >= kResetEventPosition ? panel.GetPropEvent(kResetEventPosition)
                                                   : nullptr;
}

TResetOption ResetOptionOf(TVexoPanel& panel, int group) {
  TPropVexoEvent* reset = CorrelationResetEvent(panel);
  if (reset == nullptr) return TResetOption::None;
  // The first set is asked first, so a group found in both reads as Activate.
  if (HasGroupBit(reset->Correlation_IN1(), group, kCorrelationInputBits))
    return TResetOption::Activate;
  if (HasGroupBit(reset->Correlation_IN2(), group, kCorrelationInputBits))
    return TResetOption::Restore;
  return TResetOption::None;
}

void ApplyResetOption(TVexoPanel& panel, int group, TResetOption option) {
  TPropVexoEvent* reset = CorrelationResetEvent(panel);
  if (reset == nullptr || group < 1 || group > kCorrelationInputBits) return;
  // Both sets are written whatever the option. Changing from Activate to Restore must also clear
  // the bit in the first set, or ResetOptionOf would still report Activate.
  reset->SetPropValue(kIN1, WithGroupBit(reset->Correlation_IN1(), group,
                                         option == TResetOption::Activate, kCorrelationInputBits));
  reset->SetPropValue(kIN2, WithGroupBit(reset->Correlation_IN2(), group,
                                         option == TResetOption::Restore, kCorrelationInputBits));
}

bool IsGroupUsedByUserKey(TVexoPanel& panel, int group) {
  for (int key = 0; key < panel.NumUserKey(); ++key) {
    TPropUserKey* userKey = panel.GetUserKey(key);
    if (userKey == nullptr) continue;
    if (HasGroupBit(userKey->Correlation_Devices(), group, kCorrelationInputBits) ||
        HasGroupBit(userKey->Correlation_Groups(), group, kCorrelationInputBits))
      return true;
  }
  return false;
}

QString CheckRelRules(TVexoPanel& panel, int group, const std::vector<TPropBase*>& selected,
                      const QStringList& memberNames) {
  const bool used = IsGroupUsedByUserKey(panel, group);
  const QString keyRefusal =
      QStringLiteral("Correlation %1 is a member of a User Key. REL devices can not be added.")
          .arg(group);
  // Devices of the selection that have already passed. They are not members yet, so the pair rule
  // must look here too: when circuits 13 and 15 of one module are both selected in that order, 13
  // passes and 15 is refused.
  QStringList checked;
  for (TPropBase* obj : selected) {
    if (auto* device = dynamic_cast<TPropDevice*>(obj)) {
      if (device->Model() == TDeviceModel::Drosk_REL) {
        if (const int partner = releasePartnerAddress(*device); partner != 0) {
          const QString name = deviceName(device->LoopNum, partner);
          if (memberNames.contains(name) || checked.contains(name))
            return QStringLiteral(
                "REL Pre-Release and Release devices can't be in the same correlation");
        }
        if (used) return keyRefusal;
      }
      checked << deviceName(device->LoopNum, device->Device_Address());
    } else if (auto* zone = dynamic_cast<TPropVexoZone*>(obj)) {
      if (used && zoneHoldsRelDevice(panel, zone->ZoneNum)) return keyRefusal;
    }
  }
  return {};
}
