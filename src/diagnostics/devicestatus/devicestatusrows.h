#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "documents/loopstatus/devicestatushistory.h"

class TPropDevice;
class TVexoPanel;

// The rows of the diagnostics window's Device Faults and Device History pages, worked out
// without a window from the diagnostic panel, the device status history and the device-state
// lookups (DeviceStateLookups, loaded by LoadDeviceStateLookups).

// A device's state as one list row: the lookup's status type name, its image and the
// condition text.
struct TDeviceStateRow {
  QString type;       // a TStatusType name as the lookup holds it, untranslated
  QString caption;    // the type as shown
  QString condition;  // the translated description
  int image = 5;      // Active 2, Trouble 3, Fault 4, Normal and anything else 5
};

// The row of a state bit (0 to 31), or of no bit set at all (-1): "Normal" / "No Faults" for
// -1, the device-state lookup's Type and Description for a bit it holds, and "Normal" /
// "Trouble description not found" for a bit it lacks or while it is not loaded.
TDeviceStateRow DeviceStateBitRow(int aBit);

// The image of a status type name: Active 2, Trouble 3, Fault 4, any other text 5.
int DeviceStatusImage(const QString& aType);

// Whether a model's display text names a carbon-monoxide detector: "COS", "PCOS", "HCOS",
// "PHCOS", or the names one channel shows them under, "COD", "PCD", "HCD", "PHCD" (all
// through the translation table).
bool IsCoCapableModel(const QString& aModelText);

// A quality as the lists show it: at least three digits ("005", "050", "100").
QString QualityText(int aQuality);

// The bits set in the low 32 bits of a value, lowest first.
std::vector<int> SetBits(quint64 aBits);

// One internal trouble of a device: the bit's name and description from the internal sensor
// (detector) or module trouble lookup, image 4; "Lookup not found" with no description when
// the lookup lacks the bit. Bit 12 of a model other than "IPHS" and "IS" (compared with the
// model's display text) is "RED LED" / "RED LED supervision Fault".
struct TInternalTroubleRow {
  QString name;
  QString description;
  int image = 4;
};
// Every set bit's row, lowest first; the single row "No Internal device troubles found" / "-"
// with image 5 when no bit is set.
std::vector<TInternalTroubleRow> InternalTroubleRows(quint64 aBits, bool aIsSensor,
                                                     const QString& aModelText);
// Whether bit 12 reads as the red LED for a model of that display text.
bool RedLedRuleApplies(const QString& aModelText);

// ---- Device Faults ----

// The 14 column captions, in order.
const QStringList& DeviceFaultColumnCaptions();

struct TDeviceFaultRow {
  TPropDevice* device = nullptr;
  int loop = 0;
  TDeviceStateRow state;
  QStringList columns;  // the 14 texts, column 0 being the shown type
};

struct TDeviceFaultsList {
  std::vector<TDeviceFaultRow> rows;
  int total = 0;     // devices on the selected loops
  int faults = 0;    // rows of type Fault
  int warnings = 0;  // rows of type Trouble
  QString lastUpdate = QStringLiteral("N/A");
  // "12/2/1": total, faults, warnings.
  QString CountersText() const;
};

// One row of a device: the columns of the table with the state in front. A retries value
// that cannot be read shows "N/A"; the CO running days only for a CO-capable model.
TDeviceFaultRow DeviceFaultRow(int aBit, TPropDevice& aDevice, int aLoop);

// The rows of every device on the selected loops (`aLoopSelected[i]` for loop i + 1), one per
// set state bit or one "Normal" row, with the counters; each listed device gets a sample in
// the bound device status history, which is saved at the end. `aProgress` (loop, device
// index, device count) follows the walk when given.
TDeviceFaultsList BuildDeviceFaults(TVexoPanel& aPanel, const std::array<bool, 4>& aLoopSelected,
                                    const std::function<void(int, int, int)>& aProgress = {});

// The tooltip of a row: what the type means, every column's caption and text, then the
// device's internal troubles. Lines end with a carriage return alone.
QString DeviceFaultTooltip(const TDeviceFaultRow& aRow);

// ---- Device History ----

// The device entries listed for the selected loops (`aLoopSelected[i]` for loop i + 1): those
// whose Loop is a number from 1 to 4 of a selected loop, in document order.
std::vector<devicestatushistorydoc::TXMLDeviceStatusType> DeviceHistoryEntries(
    const devicestatushistorydoc::TXMLDeviceStatusHistoryType& aHistory,
    const std::array<bool, 4>& aLoopSelected);

// A listed entry's columns: Device, Model, Loop, S/N, Message 1, Message 2.
QStringList DeviceHistoryEntryColumns(const devicestatushistorydoc::TXMLDeviceStatusType& aEntry);

// One row of the state list of an entry.
struct TDeviceHistoryRow {
  TDeviceStateRow state;
  QString dateTime;       // the sample's moment as local text
  QString troubleBits;    // the sample's TB, kept for the internal trouble list
};

struct TChartPoint {
  double day = 0;  // days since 30 December 1899
  double value = 0;
};

// The details of an entry as the device pane shows them.
struct TDeviceHistoryDetails {
  QString device, model, loop, serial, sensitivity, message1, message2, productionDate;
  QString dirty, quality, lastUpdate, coLife;
  QString comments;
  std::vector<TDeviceHistoryRow> rows;  // newest sample first
  bool coCapable = false;
  std::vector<TChartPoint> dirtyPoints, qualityPoints, coLifePoints;  // oldest first
  bool sampleRead = false;  // the newest sample's values and the comments were reached
  bool complete = false;    // false when a failure stopped the filling
  QString failure;        // what stopped it
};

// Fills the details in the order the pane shows them. A failure (no sample, a value that is
// no number) stops the filling with `complete` false; what was filled stays.
TDeviceHistoryDetails DeviceHistoryDetails(const devicestatushistorydoc::TXMLDeviceStatusType& aEntry);
