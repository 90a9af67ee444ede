// The serial devices and the list of the machine's serial ports, a module of its own that the
// program loads on the first open of a serial line or list of ports (wire/port/serialdevices.h):
// a start loads no serial-port library.
#include <QSerialPort>
#include <QSerialPortInfo>
#include <utility>

#include "wire/port/serialdevices.h"

namespace {

using serialdevices::SerialDevice;
using serialdevices::SerialDevices;
using serialdevices::SerialEvents;

class QtSerialDevice final : public SerialDevice {
 public:
  explicit QtSerialDevice(SerialEvents events) : events_(std::move(events)) {
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { events_.readyRead(); });
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) {
                       events_.failed(error == QSerialPort::ResourceError ||
                                      error == QSerialPort::ReadError ||
                                      error == QSerialPort::WriteError);
                     });
  }

  bool open(const QString& device) override {
    port_.setPortName(device);
    return port_.open(QIODevice::ReadWrite);
  }
  void setLine(qint32 baudRate) override {
    port_.setBaudRate(baudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
  }
  void raiseControlLines() override {
    port_.setRequestToSend(true);
    port_.setDataTerminalReady(true);
  }
  void close() override { port_.close(); }
  bool isOpen() const override { return port_.isOpen(); }
  QString errorString() const override { return port_.errorString(); }
  void clearError() override { port_.clearError(); }
  QByteArray readAll() override { return port_.readAll(); }
  void write(const QByteArray& bytes) override { port_.write(bytes); }

 private:
  SerialEvents events_;  // outlives the port, which may still tell while it ends
  QSerialPort port_;
};

SerialDevice* makeDevice(SerialEvents events) { return new QtSerialDevice(std::move(events)); }

QList<SerialPortEntry> systemPorts() {
  QList<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.append({info.systemLocation(), info.description().trimmed(), info.serialNumber().trimmed()});
  return ports;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const SerialDevices* quenby_serial_devices() {
  static const SerialDevices table{serialdevices::kSerialDevicesVersion, makeDevice, systemPorts};
  return &table;
}
