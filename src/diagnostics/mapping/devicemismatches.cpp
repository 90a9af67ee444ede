/*
 * Compares the devices of one loop on two panels in both directions. The channel selects a
 * matching rule, and the same test then runs over the actual panel's devices against the expected
 * panel, and the other way round. A device that finds no match becomes one row of text, its cells
 * in the order of the captions of its header.
 */
#include "diagnostics/mapping/devicemismatches.h"

#include <QStringLiteral>

#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"

namespace {

enum class Counterpart { ByAddress, BySerialNumber, None };

// Channels outside the cases named here get None, so none of their devices finds a match.
Counterpart counterpartOf(TChannel channel) {
  switch (channel) {
    case TChannel::Vexo_Tarn:
    case TChannel::Vexo_Fennic:
      return Counterpart::ByAddress;
    case TChannel::Vexo_Mavro:
    case TChannel::Vexo_Yorl:
      return Counterpart::BySerialNumber;
    default:
      return Counterpart::None;
  }
}

// Looks only in the same loop of the other panel; a device of equal address or serial number in
// another loop is no counterpart.
bool hasCounterpart(TPropDevice* device, TVexoPanel* other, int loop, Counterpart rule) {
  switch (rule) {
    case Counterpart::ByAddress:
      return other->GetDeviceByAddr(loop, device->Device_Address()) != nullptr;
    case Counterpart::BySerialNumber:
      return other->GetDeviceBySerialNum(loop, device->Serial_Number()) != nullptr;
    case Counterpart::None:
      break;
  }
  return false;
}

QStringList translated(std::initializer_list<const char*> captions) {
  QStringList texts;
  for (const char* caption : captions) texts << TranslateString(QLatin1String(caption));
  return texts;
}

QString address(TPropDevice* device) {
  // Zeros fill up to three digits: 7 gives "007".
  return QStringLiteral("%1").arg(device->Device_Address(), 3, 10, QLatin1Char('0'));
}

QString total(qsizetype rows) { return QStringLiteral(" = %1").arg(rows, 3, 10, QLatin1Char('0')); }

}  // namespace

QString TDeviceMismatches::UnconfiguredTotal() const {
  return TranslateString(QStringLiteral("Total")) + total(Unconfigured.size());
}

QString TDeviceMismatches::UninstalledTotal() const {
  return QStringLiteral("Total") + total(Uninstalled.size());
}

TDeviceMismatches FindDeviceMismatches(TVexoPanel* ActualPanel, TVexoPanel* ExpectedPanel,
                                       int LoopNum, TChannel Channel) {
  // This one flag shapes both the headers and the rows below, which keeps each cell under its
  // caption; a column added to one must be added to the other.
  const bool serials = Channel != TChannel::Vexo_Tarn;
  TDeviceMismatches lists;
  lists.UnconfiguredHeader = serials ? translated({"Address", "Model", "Serial Number"})
                                     : translated({"Address", "Model"});
  lists.UninstalledHeader = serials ? translated({"Address", "Serial Number", "Line 1", "Line 2"})
                                    : translated({"Address", "Line 1", "Line 2"});
  if (!ActualPanel || !ExpectedPanel || LoopNum == 0) return lists;
  const Counterpart rule = counterpartOf(Channel);

  for (const auto& [at, device] : ActualPanel->LoopDevices(LoopNum)) {
    if (!device || hasCounterpart(device, ExpectedPanel, LoopNum, rule)) continue;
    QStringList row{address(device), device->DisplayValue(QStringLiteral("Model"),
                                                          device->GetPropValue(QStringLiteral("Model")))};
    if (serials) row << device->Serial_Number();
    lists.Unconfigured << row;
  }
  for (const auto& [at, device] : ExpectedPanel->LoopDevices(LoopNum)) {
    // The panels change places here: now the actual panel is searched for each expected device.
    if (!device || hasCounterpart(device, ActualPanel, LoopNum, rule)) continue;
    QStringList row{address(device)};
    if (serials) row << device->Serial_Number();
    row << device->Message_Line_1() << device->Message_Line_2();
    lists.Uninstalled << row;
  }
  return lists;
}
