#pragma once

#include <QList>
#include <QString>

// One serial port present on this machine.
struct SerialPortEntry {
  QString device;        // "/dev/ttyUSB0"
  QString description;   // the adapter's product text, empty for a built-in port
  QString serialNumber;  // the adapter's serial number, empty when it has none

  bool operator==(const SerialPortEntry&) const = default;
};

// The serial ports present now, sorted by device path: the built-in ports (ttyS), USB serial
// adapters (ttyUSB) and modems (ttyACM) the system lists, with the extra ports below.
QList<SerialPortEntry> AvailableSerialPorts();

// Ports listed besides the system's (tests: pseudo-terminals standing in for adapters);
// an entry whose device the system lists too replaces the system's.
void SetExtraSerialPorts(const QList<SerialPortEntry>& ports);

// The text a failed open of `device` is reported with: what is wrong and how to mend it where
// the reason is the device's permissions or its absence, else `systemText`.
QString SerialOpenFailureText(const QString& device, const QString& systemText);
