#include "wire/port/seriallinkport.h"

#include "wire/commtext.h"
#include "wire/port/serialports.h"

SerialLinkPort::SerialLinkPort(QObject* parent) : ILinkPort(parent) {
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    const QByteArray batch = port_.readAll();
    if (!batch.isEmpty()) emit received(batch);
  });
  connect(&port_, &QSerialPort::errorOccurred, this, &SerialLinkPort::portError);
}

void SerialLinkPort::open() {
  if (port_.isOpen()) port_.close();
  ++opening_;
  port_.setPortName(settings_.device);
  if (!port_.open(QIODevice::ReadWrite)) {
    const QString reason = SerialOpenFailureText(settings_.device, port_.errorString());
    port_.clearError();
    emit openFailed(reason);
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

void SerialLinkPort::portError(QSerialPort::SerialPortError error) {
  // A read or write that fails on an open port, or a device that disappeared, means the line
  // is gone: waiting for replies on it would only run out the time-outs. (A pseudo-terminal
  // whose far end closed reads as a failed read.)
  if (!port_.isOpen()) return;
  if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
      error != QSerialPort::WriteError)
    return;
  if (losing_) return;
  losing_ = true;
  // Closed from the event loop, not inside the port's own notification.
  QMetaObject::invokeMethod(
      this,
      [this, opening = opening_] {
        losing_ = false;
        // The port was closed, or opened anew, in between: the loss is not this line's.
        if (!port_.isOpen() || opening != opening_) return;
        port_.close();
        port_.clearError();
        emit lost(sysText("the serial port %1 went away (adapter unplugged or line closed)")
                      .arg(settings_.device));
      },
      Qt::QueuedConnection);
}
