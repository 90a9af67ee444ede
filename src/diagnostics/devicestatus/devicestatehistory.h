#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "diagnostics/common/diagnosticfile.h"
#include "documents/loopstatus/devicestatushistory.h"
#include "documents/transforms/dataset.h"

class TPropDevice;

// The device status history of the panel shown in the diagnostics window (".DSH"), and the
// lookups that name the bits its samples keep: the device-state bits (by the selected panel's
// database version: the four-loop table from version 18) and the internal trouble bits of
// detectors and of modules. All keyed on BitPosition; nullptr until loaded.
struct TDeviceStateLookups {
  std::unique_ptr<Dataset> cdsDeviceStateBits_Lookup;
  std::unique_ptr<Dataset> cdsInternalSensorTroubleBits_Lookup;
  std::unique_ptr<Dataset> cdsInternalModuleTroubleBits_Lookup;
};
TDeviceStateLookups& DeviceStateLookups();

// The bound history (see DiagnosticFile: a file that cannot be read leaves nothing bound, and
// recording or saving then raises).
DiagnosticFile<devicestatushistorydoc::TXMLDeviceStatusHistoryType>& DeviceStatusHistoryFile();

// Loads the device-state lookup of the selected panel's database version (at every call, so it
// follows the selection) and the two internal trouble lookups (once), then writes an empty
// history to a missing file. A lookup that cannot be read raises; one already loaded stays.
void LoadDeviceStateLookups(const QString& aHistoryFileName);

// The first entry whose Serial is exactly the text (letter case counts); null when none.
devicestatushistorydoc::TXMLDeviceStatusType FindDeviceStatusEntry(
    const devicestatushistorydoc::TXMLDeviceStatusHistoryType& aHistory, const QString& aSerial);

// The quality of a response current: current x 100 / 38, rounded half away from zero.
int ResponseQuality(int aResponseCurrent);

// Records samples of devices in the bound history, as one refresh of the Device Faults page
// does: each device's entry (the first whose Serial is the device's serial number, made with
// "Add comments here" when there is none) takes the device's present identity and texts, and a
// sample with the time, dirtiness, state and trouble bits, quality and CO days is appended.
// The entries are found through an index of serial numbers made once per recorder, so a
// refresh of every device stays linear in the history's size. Saving is the caller's, once
// all devices are recorded. Making a recorder raises while no history is bound.
class TDeviceSnapshotRecorder {
 public:
  TDeviceSnapshotRecorder();
  void Record(TPropDevice& aDevice, int aLoop);

 private:
  devicestatushistorydoc::TXMLDeviceStatusHistoryType fHistory;
  QHash<QString, devicestatushistorydoc::TXMLDeviceStatusType> fEntries;
};

// One device's sample (a recorder of its own).
void RecordDeviceSnapshot(TPropDevice& aDevice, int aLoop);

// Forgets the lookups and the history (the program ends; tests start over).
void FreeDeviceStateHistory();
