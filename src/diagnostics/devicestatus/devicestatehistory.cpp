/*
 * Holds the process-wide device status history and the tables that name its bits, and appends
 * samples of devices to it. LoadDeviceStateLookups fills the tables and sees that the history file
 * exists, but does not bind it: SetFileName on DeviceStatusHistoryFile must do that before a
 * recorder is made. A recorder finds or adds a device's entry by serial number, refreshes it and
 * appends a sample in memory, which the caller then saves.
 */
#include "diagnostics/devicestatus/devicestatehistory.h"

#include <cmath>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/lookups/lookups.h"
#include "documents/transforms/xmltransform.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

using devicestatushistorydoc::TXMLDeviceStatusHistoryType;
using devicestatushistorydoc::TXMLDeviceStatusType;

namespace {

const QString kBitPosition = QStringLiteral("BitPosition");

std::unique_ptr<Dataset> keyedLookup(const QString& name) {
  auto lookup = std::make_unique<Dataset>(OpenLookupTable(name));
  // findKey searches by the key field, so callers can look a row up by bit number.
  lookup->setKeyField(kBitPosition);
  return lookup;
}

QString trueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

TDeviceStateLookups& DeviceStateLookups() {
  static TDeviceStateLookups lookups;
  return lookups;
}

DiagnosticFile<TXMLDeviceStatusHistoryType>& DeviceStatusHistoryFile() {
  static DiagnosticFile<TXMLDeviceStatusHistoryType> file(
      devicestatushistorydoc::LoadDeviceStatusHistory, NewDeviceStatusHistoryDocument,
      "device status history");
  return file;
}

void LoadDeviceStateLookups(const QString& aHistoryFileName) {
  TDeviceStateLookups& lookups = DeviceStateLookups();
  // The old table is freed only once the new one has loaded, so a failed load keeps it. A Dataset
  // pointer taken from it earlier must not be used after this call.
  lookups.cdsDeviceStateBits_Lookup =
      keyedLookup(DeviceStateBitsLookupName(QString::number(CurrentDatabaseVersion())));
  if (!lookups.cdsInternalSensorTroubleBits_Lookup)
    lookups.cdsInternalSensorTroubleBits_Lookup = keyedLookup("InternalSensorTroubleBits_Lookup");
  if (!lookups.cdsInternalModuleTroubleBits_Lookup)
    lookups.cdsInternalModuleTroubleBits_Lookup = keyedLookup("InternalModuleTroubleBits_Lookup");
  WriteFileIfMissing(aHistoryFileName, NewDeviceStatusHistoryDocument());
}

TXMLDeviceStatusType FindDeviceStatusEntry(const TXMLDeviceStatusHistoryType& aHistory,
                                           const QString& aSerial) {
  for (int i = 0, count = aHistory.Count(); i < count; ++i) {
    TXMLDeviceStatusType entry = aHistory.Get_DeviceStatus(i);
    if (entry.Get_Serial() == aSerial) return entry;
  }
  return {};
}

int ResponseQuality(int aResponseCurrent) {
  // The floating-point factor avoids integer division: 30 gives 78.9 and becomes 79. The result is
  // not capped, so 40 gives 105.
  return static_cast<int>(std::lround(aResponseCurrent * 100.0 / 38.0));
}

TDeviceSnapshotRecorder::TDeviceSnapshotRecorder() : fHistory(DeviceStatusHistoryFile().Bound()) {
  for (int i = 0, count = fHistory.Count(); i < count; ++i) {
    const TXMLDeviceStatusType entry = fHistory.Get_DeviceStatus(i);
    const QString serial = entry.Get_Serial();
    // QHash::insert would replace the earlier entry, hence the test. This agrees with
    // FindDeviceStatusEntry, which also returns the first match.
    if (!fEntries.contains(serial)) fEntries.insert(serial, entry);  // the first one found wins
  }
}

void TDeviceSnapshotRecorder::Record(TPropDevice& aDevice, int aLoop) {
  const QString serial = aDevice.Serial_Number();
  auto* detector = dynamic_cast<TPropDetector*>(&aDevice);
  // A serial number not in the index yields a null binding, which marks the device as new.
  TXMLDeviceStatusType entry = fEntries.value(serial);
  const bool isNew = entry.isNull();
  if (isNew) {
    entry = fHistory.Add();
    // Indexed at once, so a second device with the same serial number, empty text included, adds
    // its sample to this entry instead of making another.
    fEntries.insert(serial, entry);
  }

  const QString model = aDevice.DisplayValue("Model", aDevice.GetPropValue("Model"));
  const QString sensitivity =
      detector ? aDevice.DisplayValue("Sensitivity", aDevice.GetPropValue("Sensitivity"))
               : QStringLiteral("_");
  // Shared by new and known entries, so a device that was moved or renamed shows its present loop,
  // address and messages beside its old samples.
  const auto setIdentity = [&] {
    entry.Set_M1(aDevice.Message_Line_1());
    entry.Set_M2(aDevice.Message_Line_2());
    entry.Set_PD(FloatStrToDateTimeStr(FloatToStrUS(aDevice.Production_Date()), QString()));
    entry.Set_Loop(QString::number(aLoop));
    entry.Set_Device(QString::number(aDevice.Device_Address()));
    entry.Set_IsSensor(trueFalse(aDevice.IsDetector()));
    entry.Set_IsModule(trueFalse(aDevice.IsModule()));
  };
  if (isNew) {
    // A new entry receives its attributes in the order the file keeps them.
    entry.Set_Model(model);
    entry.Set_Serial(serial);
    entry.Set_S(sensitivity);
    setIdentity();
    // Written only for a new entry, so a comment put in its place survives later recordings.
    entry.Set_Comments(QStringLiteral("Add comments here"));
  } else {
    // A device that is no detector leaves the stored sensitivity alone.
    if (detector) entry.Set_S(sensitivity);
    entry.Set_Model(model);
    setIdentity();
  }

  // Samples are appended, so the last one is the newest; DeviceHistoryDetails relies on this
  // order.
  const auto sample = entry.Add();
  sample.Set_DT(DiagnosticNowText());
  sample.Set_D(QString::number(aDevice.Dirty()));
  sample.Set_SB(QString::number(aDevice.State_Bits()));
  sample.Set_TB(QString::number(aDevice.Internal_Trouble_Bits()));
  // The derived percentage is stored, not the current it came from.
  sample.Set_Q(QString::number(ResponseQuality(aDevice.Response_Current())));
  sample.Set_L(QString::number(aDevice.CoLifeTime()));
}

void RecordDeviceSnapshot(TPropDevice& aDevice, int aLoop) {
  // Indexes the whole history for one device; for several devices, share one recorder.
  TDeviceSnapshotRecorder().Record(aDevice, aLoop);
}

void FreeDeviceStateHistory() {
  TDeviceStateLookups& lookups = DeviceStateLookups();
  lookups.cdsDeviceStateBits_Lookup.reset();
  lookups.cdsInternalSensorTroubleBits_Lookup.reset();
  lookups.cdsInternalModuleTroubleBits_Lookup.reset();
  // From here on making a recorder raises until a file name is set again.
  DeviceStatusHistoryFile().Unbind();
}
