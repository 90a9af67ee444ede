/*
 * Works out which devices share a module from their order in two lists of serial numbers.
 * BuildMapGroupLists collects the serial numbers and numbers them by place; ForEachGroupMember
 * then finds a group's start, reads the entries after it by offset and resolves each to a device
 * on the loop. The caller owns the lists and has to build them before asking for members, since
 * positions are fixed at that moment.
 */
#include "diagnostics/mapping/mapgroups.h"

#include <QStringLiteral>
#include <algorithm>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

constexpr int kFirstGroupedVersion = 15;
constexpr int kRelayGroup = 6;
constexpr int kMultiPointGroup = 18;

// A missing property panel or a version that is not a number counts as 1, below the first grouped
// version.
int databaseVersion(TVexoPanel* panel) {
  if (!panel->PropPanel()) return 1;
  bool ok = false;
  const int version = panel->PropPanel()->Database_Version().trimmed().toInt(&ok);
  return ok ? version : 1;
}

// With groups of six, the seventh entry has j = 6 and gets position 6 % 6 + 1 = 1, so "S7" becomes
// "S7-1=S7" and opens the next group.
void number(QStringList& list, int groupSize) {
  for (int j = 0; j < list.size(); ++j)
    list[j] = QStringLiteral("%1-%2=%1").arg(list[j]).arg(j % groupSize + 1);
}

}  // namespace

void BuildMapGroupLists(TVexoPanel* MappedPanel, QStringList& RelModules,
                        QStringList& RZIModules) {
  if (!MappedPanel || databaseVersion(MappedPanel) < kFirstGroupedVersion) return;
  RelModules.clear();
  RZIModules.clear();
  const int loops = MappedPanel->GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop)
    for (const auto& [address, device] : MappedPanel->LoopDevices(loop)) {
      if (!device) continue;
      if (device->Model() == TDeviceModel::Drosk_REL) RelModules.append(device->Serial_Number());
      if (IsMultiPointModel(device->Model())) RZIModules.append(device->Serial_Number());
    }
  // Sorting has to precede numbering, since a position is the entry's place in the final list.
  std::sort(RelModules.begin(), RelModules.end());
  number(RelModules, kRelayGroup);
  number(RZIModules, kMultiPointGroup);
}

int MapGroupStart(const QStringList& Groups, const QString& SerialNumber) {
  const QString name = SerialNumber + QStringLiteral("-1");
  for (int i = 0; i < Groups.size(); ++i)
    if (Groups[i].section(QLatin1Char('='), 0, 0) == name) return i;
  return -1;
}

// Offset is checked against the whole list, not the end of the group, so the caller keeps it below
// the group size.
QString MapGroupMember(const QStringList& Groups, int Start, int Offset) {
  const int index = Start + Offset;
  if (Start < 0 || Offset < 0 || index >= Groups.size()) return {};
  return Groups[index].section(QLatin1Char('='), 1);
}

void ForEachGroupMember(TVexoPanel* MappedPanel, int LoopNum, TPropDevice* Device,
                        const QStringList& RelModules, const QStringList& RZIModules,
                        const std::function<void(int Offset, TPropDevice* Member)>& Visit) {
  if (!MappedPanel || !Device) return;
  const bool relay = Device->Model() == TDeviceModel::Drosk_REL;
  if (!relay && !IsMultiPointModel(Device->Model())) return;
  const QStringList& groups = relay ? RelModules : RZIModules;
  const int start = MapGroupStart(groups, Device->Serial_Number());
  if (start < 0) return;
  const int step = relay ? 2 : 1;
  // A multi-point module of 16 addresses visits offsets 0 to 17, a full group of eighteen; a relay
  // module of 6 visits 0, 2 and 4.
  const int count = relay ? Device->NumberAddresses() : Device->NumberAddresses() + 2;
  for (int k = 0; k < count; k += step) {
    const QString serial = MapGroupMember(groups, start, k);
    if (serial.isEmpty()) continue;
    if (TPropDevice* member = MappedPanel->GetDeviceBySerialNum(LoopNum, serial)) Visit(k, member);
  }
}
