/*
 * Finds which zone an input device, or an element of a two-element detector, belongs to and moves
 * it to another. The element table links the text of a list entry to `Zone` or `SecZone`, and the
 * mask functions turn the numbers held there into zone numbers and back. TZoneAddition::Add takes
 * the chosen entries in turn through its stops and questions, lets the handlers show the change
 * and then writes the new mask. Membership itself is kept in the devices' properties, not here.
 */
#include "model/panels/vexo/zonemembership.h"

#include <array>
#include <limits>

#include "foundation/bits/bitarrayhelper.h"
#include "foundation/common/globals.h"
#include "foundation/enumtype.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Detectors with two elements, each in a zone of its own: the first element's zone is in
// `Zone`, the second's in `SecZone`. The CO-only detectors have just the second element.
struct ElementRow {
  TDeviceModel model;
  const char* first;
  const char* second;
  bool heatSmokeTypeOnly;  // two elements only with one of the heat/smoke device types
  bool coOnly;
};

// The suffixes are put after the model name to make an entry's text, so their exact spelling
// counts, including the space that ends "-SMK/HEAT ".
constexpr std::array kElementRows{
    ElementRow{TDeviceModel::Drosk_PHS, "-HEAT", "-SMOKE", true, false},
    ElementRow{TDeviceModel::Tarn_PHD, "-HEAT", "-SMOKE", true, false},
    ElementRow{TDeviceModel::Drosk2_HCOS, "-HEAT", "-CO", false, false},
    ElementRow{TDeviceModel::Tarn_HCD, "-HEAT", "-CO", false, false},
    ElementRow{TDeviceModel::Drosk2_PHCOS, "-SMK/HEAT ", "-CO", false, false},
    ElementRow{TDeviceModel::Tarn_PHCD, "-SMK/HEAT ", "-CO", false, false},
    ElementRow{TDeviceModel::Drosk2_PCOS, "-SMOKE", "-CO", false, false},
    ElementRow{TDeviceModel::Tarn_PCD, "-SMOKE", "-CO", false, false},
    ElementRow{TDeviceModel::Drosk2_COS, "-HEAT", "-CO", false, true},
    ElementRow{TDeviceModel::Tarn_COD, "-HEAT", "-CO", false, true},
};

constexpr std::array kRefusedTypes{TDeviceTypes::dtRemote_Reset, TDeviceTypes::dtRemote_Drill,
                                   TDeviceTypes::dtRemote_Signal_Silence,
                                   TDeviceTypes::dtRemote_ACFail};

// Bounds the search in LowestZoneOf and the shift in ZoneBit; TZoneAddition also cuts its zone
// count to it.
constexpr int kMaxZones = 32;

// The row of a device that is offered as elements; nullptr for a single-element device.
const ElementRow* elementRowOf(const TPropDevice& device) {
  // The device's getters are not const members, hence the cast here and in the functions below.
  TPropDevice& d = const_cast<TPropDevice&>(device);
  for (const ElementRow& row : kElementRows) {
    if (row.model != d.Model()) continue;
    // With any other device type these models count as single-element devices, so the search ends
    // here.
    if (row.heatSmokeTypeOnly && !IsHeatSmokeType(d.Device_Type())) return nullptr;
    return &row;
  }
  return nullptr;
}

QString modelName(const TPropDevice& device) {
  return ModelDisplayName(enumToStr(const_cast<TPropDevice&>(device).Model()));
}

qint64 zoneMaskOf(TPropDevice& device, bool secondary) {
  return ReadZoneMask(secondary ? device.SecZone() : device.Zone());
}

// Both zone properties are written through their text so that the device's owner stores them.
void setZoneMask(TPropDevice& device, bool secondary, qint64 mask) {
  device.SetPropValue(secondary ? QStringLiteral("SecZone") : QStringLiteral("Zone"),
                      QString::number(mask));
}

// The text with its %d filled in order.
QString fillNumbers(QString text, std::initializer_list<int> values) {
  // Each value replaces the first %d still left: "Zone %d from Correlation %d" with 12 and 3
  // becomes "Zone 12 from Correlation 3". Values beyond the last %d are dropped.
  for (const int value : values) {
    const qsizetype at = text.indexOf(QLatin1String("%d"));
    if (at < 0) break;
    text.replace(at, 2, QString::number(value));
  }
  return text;
}

}  // namespace

bool IsHeatSmokeType(TDeviceTypes type) {
  return type == TDeviceTypes::dtHeat_Smoke_Alarm ||
         type == TDeviceTypes::dtHeat_Supv_Smoke_Latching ||
         type == TDeviceTypes::dtHeat_Supv_Smoke_Non_Latching;
}

bool IsCOElementModel(TDeviceModel model) {
  // Relies on the table: the rows not bound to a heat/smoke type are the ones with a "-CO"
  // element. A new row that breaks this pattern needs another test here.
  for (const ElementRow& row : kElementRows)
    if (row.model == model) return !row.heatSmokeTypeOnly;
  return false;
}

qint64 ReadZoneMask(qint64 stored) {
  // Keeping the low 32 bits undoes the sign extension: -2147483648 becomes 2147483648, which is
  // bit 31 alone, zone 32. Numbers that are not negative pass unchanged.
  if (stored < 0 && stored >= std::numeric_limits<qint32>::min())
    return stored & qint64(0xFFFFFFFF);
  return stored;
}

int LowestZoneOf(qint64 mask) {
  mask = ReadZoneMask(mask);
  // Counts upwards so that the lowest zone wins: mask 12 has bits 2 and 3 set and gives zone 3.
  // Bits above zone 32 are ignored.
  for (int zone = 1; zone <= kMaxZones; ++zone)
    if (mask & ZoneBit(zone)) return zone;
  return 0;
}

qint64 ZoneBit(int zone) {
  // The shift is done in 64 bits, so zone 32 gives 2147483648 and not a negative number.
  return zone >= 1 && zone <= kMaxZones ? qint64(1) << (zone - 1) : 0;
}

TZoneElement ZoneElementOf(const TPropDevice& device, const QString& description) {
  const ElementRow* row = elementRowOf(device);
  if (row == nullptr) return {};
  const QString name = modelName(device);
  // A CO-only detector uses `SecZone` whatever the description says. For the others the
  // description must contain the model name with the second suffix; any other text falls back to
  // the first element.
  const bool secondary =
      row->coOnly || description.contains(name + QLatin1String(row->second), Qt::CaseInsensitive);
  return {secondary, name + QLatin1String(secondary ? row->second : row->first)};
}

QStringList ElementEntriesOf(const TPropDevice& device, bool inFirst, bool inSecond) {
  QStringList entries;
  const ElementRow* row = elementRowOf(device);
  if (row == nullptr) {
    // A single-element device has no second element, so `inSecond` has no effect for it.
    if (inFirst) entries << QString();
    return entries;
  }
  const QString name = modelName(device);
  if (inFirst) entries << name + QLatin1String(row->first);
  if (inSecond) entries << name + QLatin1String(row->second);
  return entries;
}

QStringList ZoneMemberEntriesOf(const TPropDevice& device, int zone) {
  TPropDevice& d = const_cast<TPropDevice&>(device);
  const qint64 bit = ZoneBit(zone);
  // A zone outside 1 to 32 has no bit and so no members.
  if (bit == 0) return {};
  return ElementEntriesOf(device, (zoneMaskOf(d, false) & bit) != 0,
                          (zoneMaskOf(d, true) & bit) != 0);
}

int UserKeyCorrelationOfZone(TVexoPanel& panel, int zone) {
  TPropVexoZone* propZone = panel.GetPropZone(zone);
  if (propZone == nullptr) return 0;
  const int groups = panel.GetNumCorrelation();
  // Bit N-1 of the combined sets stands for group N; one extra bit keeps the sizes apart from
  // any stray digit above the last group.
  const TBitArrayHelper inputs(propZone->Correlation_IN1(), groups + 1);
  // Collects, as hex text, the groups that any user key acts on, whether through its groups or its
  // devices.
  QString used = QStringLiteral("0");
  for (int key = 0; key < panel.NumUserKey(); ++key) {
    TPropUserKey* userKey = panel.GetUserKey(key);
    if (userKey == nullptr) continue;
    used = LogicizeHexBits(used, userKey->Correlation_Groups(), TLogicOperation::logOR, groups + 1);
    used = LogicizeHexBits(used, userKey->Correlation_Devices(), TLogicOperation::logOR, groups + 1);
  }
  const TBitArrayHelper keys(used, groups + 1);
  // Goes up from group 1, so the lowest match is returned: with the zone an input of groups 2 and
  // 5 and the keys acting on 5 and 6, the result is 5.
  for (int group = 1; group <= groups; ++group)
    if (inputs.GetBit(group - 1) && keys.GetBit(group - 1)) return group;
  return 0;
}

bool IsZoneRefusedType(const TPropDevice& device) {
  const TDeviceTypes type = const_cast<TPropDevice&>(device).Device_Type();
  for (const TDeviceTypes refused : kRefusedTypes)
    if (type == refused) return true;
  return false;
}

QStringList AvailableElementsOf(const TPropDevice& device) {
  TPropDevice& d = const_cast<TPropDevice&>(device);
  const QString name = modelName(device);
  // The device type is tested before the table, so it decides the two texts whatever the model is.
  if (IsHeatSmokeType(d.Device_Type())) return {name + QStringLiteral("-HEAT"), name + QStringLiteral("-SMOKE")};
  const ElementRow* row = elementRowOf(device);
  // A CO-only detector has a row but is still offered as one entry, the device itself.
  if (row == nullptr || row->coOnly) return {};
  return {name + QLatin1String(row->first), name + QLatin1String(row->second)};
}

bool IsUnassignedModule(const TPropDevice& device) {
  TPropDevice& d = const_cast<TPropDevice&>(device);
  const TDeviceModel model = d.Model();
  return (model == TDeviceModel::Drosk_UM || model == TDeviceModel::Drosk_MAB ||
          model == TDeviceModel::Drosk_REL) &&
         d.Device_Type() == TDeviceTypes::dtNone;
}

void ApplyZoneType(TPropVexoZone& zone, TVexoZoneType type) {
  zone.SetPropValue(QStringLiteral("Zone_Type"), enumToStr(type));
  // The type is already written at this point; a zone without notifications just has nothing to
  // reset. Notifications are numbered from 1.
  if (zone.Event_Notification_Count() < 1) return;
  TEventNotificationRec rec;
  DefaultNotificationForZoneType(type, rec);
  WriteDefaultNotification(rec, *zone.GetEventNotification(1));
}

TZoneAddition::TZoneAddition(TVexoPanel& panel, int zone, int zoneCount)
    : panel_(panel), zone_(zone), zoneCount_(std::min(zoneCount, kMaxZones)) {}

QString TZoneAddition::QuestionText(const TPropDevice& device, int fromZone) {
  return QStringLiteral("Devices can only be part of one zone.\r") + modelName(device) +
         QStringLiteral(" at address ") +
         QString::number(const_cast<TPropDevice&>(device).Device_Address()) +
         QStringLiteral(" is already part of zone ") + QString::number(fromZone) +
         QStringLiteral(".\r\rWould you like to change the zone for this Device?");
}

int TZoneAddition::Add(const std::vector<TZoneCandidate>& items) {
  // Ensures that the zone's own bit lies within the panel's zones when the mask is cut further
  // down.
  if (zone_ < 1 || zone_ > zoneCount_) return 0;
  const bool several = items.size() > 1;
  bool yesToAll = false;
  int joined = 0;
  for (const TZoneCandidate& item : items) {
    TPropDevice* device = item.device;
    if (device == nullptr) continue;
    if (device->Model() == TDeviceModel::Drosk_REL) {
      // This ends the whole run, not just this entry: entries before it keep their new zone, later
      // ones are not looked at.
      if (const int group = UserKeyCorrelationOfZone(panel_, zone_); group > 0) {
        if (OnMessage)
          OnMessage(fillNumbers(QStringLiteral("REL device(s) can not be controlled by a User "
                                               "Key. Remove Zone %d from Correlation %d then "
                                               "try again."),
                                {zone_, group}));
        break;
      }
    }
    if (IsZoneRefusedType(*device)) {
      if (OnMessage) OnMessage(QStringLiteral("This device type cannot be part of a zone"));
      // Skips OnDone, so the window is not told that the entry was dealt with.
      continue;
    }
    const TZoneElement element = ZoneElementOf(*device, item.description);
    const int fromZone = LowestZoneOf(zoneMaskOf(*device, element.secondary));
    // No question is needed for an element without a zone, for one whose lowest zone is already
    // this one, or after Yes to All.
    if (fromZone != 0 && fromZone != zone_ && !yesToAll) {
      const Prompt::Button answer =
          OnAsk ? OnAsk(QuestionText(*device, fromZone), several) : Prompt::No;
      // Ends the run, while a plain No below passes over this entry only.
      if (answer == Prompt::NoToAll) break;
      if (answer == Prompt::YesToAll) {
        yesToAll = true;
      } else if (answer != Prompt::Yes) {
        continue;
      }
    }
    // The handler's answer decides whether the mask is touched at all; false leaves the property
    // as it was.
    const bool added =
        OnAddMember ? OnAddMember(device, element.memberText) : fromZone != zone_;
    if (added) {
      qint64 mask = zoneMaskOf(*device, element.secondary);
      if (fromZone != 0 && fromZone != zone_) {
        if (OnMovedFrom) OnMovedFrom(device, fromZone);
        // Clearing the whole mask takes the element out of every earlier zone, not just
        // `fromZone`. OnMovedFrom is called before the new mask is written.
        mask = 0;
      }
      // Keeps only bits of zones the panel has: with 10 zones this is 1023. An element moved from
      // zone 3 to zone 5 starts from mask 0 and ends with 16.
      const qint64 relationBits = (qint64(1) << zoneCount_) - 1;
      setZoneMask(*device, element.secondary, (mask & relationBits) | ZoneBit(zone_));
      ++joined;
    }
    // Also reached when the element was there already, so OnDone can be called more often than
    // `joined` is raised.
    if (OnDone) OnDone(item);
  }
  return joined;
}
