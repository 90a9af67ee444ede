#pragma once

// The serial lines of the conventional panels and the modems (SerialLinkPort) and the list of
// the machine's serial ports (AvailableSerialPorts) come from a module of their own beside the
// program (src/app/serial), loaded on the first open or list: a start loads no serial-port
// library. The module only opens devices and moves bytes; what the line does with them stays
// here.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "wire/port/serialports.h"

namespace serialdevices {

// What a device tells, on the thread that made it, each as its event happens.
struct SerialEvents {
  std::function<void()> readyRead;
  // An error; `lineGone` when a read or write failed or the device went away.
  std::function<void(bool lineGone)> failed;
};

// One serial device.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Opens `device` for reading and writing; false with errorString() when it cannot be.
  virtual bool open(const QString& device) = 0;
  // 8 data bits, no parity, one stop bit, no flow control at `baudRate`; failures are left
  // alone (a pseudo-terminal has no line settings).
  virtual void setLine(qint32 baudRate) = 0;
  // Raises the modem-control lines RTS and DTR.
  virtual void raiseControlLines() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual QString errorString() const = 0;
  virtual void clearError() = 0;
  virtual QByteArray readAll() = 0;
  virtual void write(const QByteArray& bytes) = 0;
};

// The module's entry, "quenby_serial_devices", returns this table.
constexpr int kSerialDevicesVersion = 1;
struct SerialDevices {
  int version;
  SerialDevice* (*makeDevice)(SerialEvents events);
  // The ports the system lists, in its order.
  QList<SerialPortEntry> (*systemPorts)();
};
inline constexpr char kSerialDevicesModule[] = "libquenby_serial.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kSerialDevicesEntry[] = "quenby_serial_devices";

// The module's table, loaded on the first call; nullptr with the reason in `failure` when the
// module cannot be had.
const SerialDevices* Library(QString& failure);

}  // namespace serialdevices
