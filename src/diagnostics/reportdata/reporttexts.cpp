/*
 * Turns raw bytes and bit numbers of report data records into display texts. The name lookups
 * share one helper that reads a fixed table from its end, so the position of an entry is its
 * meaning; the byte conversion stands apart and uses no table. Nothing here keeps state.
 */
#include "diagnostics/reportdata/reporttexts.h"

#include <array>

namespace {

// Indexed from the highest bit down: entry k names bit 15 - k (history states), 31 - k
// (troubles, device states). Entry 0 of the state tables ("Active") is never produced.
constexpr std::array<const char*, 16> kHistoryStateNames = {
    "Active", "Trouble", "Disable", "Test", "Alarm", "Alarm Verify", "Heat", "Pre Alarm",
    "Supervisory", "Monitor", "Maintenance Alert", "N/A", "N/A", "N/A", "N/A", "N/A"};

// A name inserted or left out shifts the bits of its neighbours. Bit 31 reads entry 0, "Duplicate
// Address"; bit 0 reads entry 31, "Internal Software Fault".
constexpr std::array<const char*, 32> kTroubleNames = {
    "Duplicate Address", "Unprogrammed Device", "Device Type Mismatch", "Dirty Detector",
    "Open", "Short", "Communication Fault", "Ground Fault", "Internal Fault", "Invalid Address",
    "Riser Fault", "Dirty Alert", "RAM Stack Fault", "Overcurrent", "ClassA Fault",
    "General Fault", "Configuration Fault", "Database Supervision Fault",
    "Code Supervision Fault", "Line Fault", "Device Address Zero", "Base Type Mismatch",
    "Map Fault", "Compatibility Fault", "Mapping In Progress", "Line Quality",
    "Line Initialization", "Unconfigured Alarm", "Unconfigured Trouble", "Map Mismatch",
    "Device Limit Exceeded", "Internal Software Fault"};

constexpr std::array<const char*, 32> kDeviceStateNames = {
    "Active", "Trouble", "Disable", "Test", "Alarm", "Alarm Verify", "Heat", "Positive Alarm",
    "Pre Alarm", "Supervisory", "Monitor", "Force Disable", "Maintenance Alert", "Energized",
    "Acknowledge", "State Latched until Reset", "Common Control", "Output Active", "LatchedOut",
    "Device ACFail", "Active3", "Is Active3 ", "SecElem Disable", "Primary Zone Disabled",
    "Secondary Zone Disabled", "Primary Test", "Secondary Test", "Gas Accel Mode", "N/A", "N/A",
    "N/A", "N/A"};

template <size_t N>
QString fromTop(const std::array<const char*, N>& table, int bit) {
  // The table size sets the highest bit: with 16 entries bit 14 gives index 1, "Trouble". Bit 16
  // gives -1 and a negative bit an index past the end; both return an empty string instead of
  // reading outside the table.
  const int index = int(N) - 1 - bit;
  return index >= 0 && index < int(N) ? QString::fromLatin1(table[index]) : QString();
}

}  // namespace

QString CharArrayToString(const QByteArray& bytes) {
  QString text(bytes.size(), u' ');
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Plain char may be signed; without the cast a byte such as 0xE9 would be negative, fail the
    // test below and turn into a blank.
    const auto code = static_cast<quint8>(bytes[i]);
    if (code >= 0x20) text[i] = QChar(code);
  }
  return text;
}

QString HistoryStateName(int bit) { return fromTop(kHistoryStateNames, bit); }
QString TroubleName(int bit) { return fromTop(kTroubleNames, bit); }
QString DeviceStateName(int bit) { return fromTop(kDeviceStateNames, bit); }

QString ErrorRetrievingRecordText() { return QStringLiteral("Error Retrieving Record"); }
