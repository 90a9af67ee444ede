#include "wire/port/seriallinkport.h"

SerialLinkPort::SerialLinkPort(QObject* parent) : ILinkPort(parent) {
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    const QByteArray batch = port_.readAll();
    if (!batch.isEmpty()) emit received(batch);
  });
}

void SerialLinkPort::open() {
  if (port_.isOpen()) port_.close();
  port_.setPortName(settings_.device);
  if (!port_.open(QIODevice::ReadWrite)) {
    emit openFailed(port_.errorString());
    return;
  }
  // A pseudo-terminal has no line settings or modem-control lines; failures here are left
  // alone so the line still works.
  port_.setBaudRate(settings_.baudRate > 0 ? settings_.baudRate : QSerialPort::Baud115200);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  port_.clearError();
  emit opened();
}

void SerialLinkPort::close() {
  if (!port_.isOpen()) return;
  port_.setRequestToSend(true);
  port_.setDataTerminalReady(true);
  port_.close();
  port_.clearError();
}

void SerialLinkPort::write(const QByteArray& bytes) {
  if (!port_.isOpen()) return;
  port_.write(bytes);
  emit written(bytes);
}
