#include "wire/port/seriallinkport.h"

#include "wire/commtext.h"
#include "wire/port/serialports.h"

SerialLinkPort::SerialLinkPort(QObject* parent) : ILinkPort(parent) {}

// The device ends (and closes) with nothing told to this port.
SerialLinkPort::~SerialLinkPort() { port_.reset(); }

bool SerialLinkPort::makeDevice() {
  if (port_) return true;
  QString failure;
  const serialdevices::SerialDevices* devices = serialdevices::Library(failure);
  if (!devices) {
    emit openFailed(sysText("The serial port cannot be used: %1").arg(failure));
    return false;
  }
  serialdevices::SerialEvents events;
  events.readyRead = [this] {
    if (!port_) return;
    const QByteArray batch = port_->readAll();
    if (!batch.isEmpty()) emit received(batch);
  };
  events.failed = [this](bool lineGone) { portError(lineGone); };
  port_.reset(devices->makeDevice(std::move(events)));
  return true;
}

void SerialLinkPort::open() {
  if (!makeDevice()) return;
  if (port_->isOpen()) port_->close();
  ++opening_;
  if (!port_->open(settings_.device)) {
    const QString reason = SerialOpenFailureText(settings_.device, port_->errorString());
    port_->clearError();
    emit openFailed(reason);
    return;
  }
  // A pseudo-terminal has no line settings or modem-control lines; failures here are left
  // alone so the line still works.
  port_->setLine(settings_.baudRate > 0 ? settings_.baudRate : 115200);
  port_->clearError();
  emit opened();
}

void SerialLinkPort::close() {
  if (!isOpen()) return;
  port_->raiseControlLines();
  port_->close();
  port_->clearError();
}

void SerialLinkPort::write(const QByteArray& bytes) {
  if (!isOpen()) return;
  port_->write(bytes);
  emit written(bytes);
}

void SerialLinkPort::discardInput() {
  if (isOpen()) port_->readAll();
}

void SerialLinkPort::portError(bool lineGone) {
  // A read or write that fails on an open port, or a device that disappeared, means the line
  // is gone: waiting for replies on it would only run out the time-outs. (A pseudo-terminal
  // whose far end closed reads as a failed read.)
  if (!lineGone || !isOpen()) return;
  if (losing_) return;
  losing_ = true;
  // Closed from the event loop, not inside the port's own notification.
  QMetaObject::invokeMethod(
      this,
      [this, opening = opening_] {
        losing_ = false;
        // The port was closed, or opened anew, in between: the loss is not this line's.
        if (!isOpen() || opening != opening_) return;
        port_->close();
        port_->clearError();
        emit lost(sysText("the serial port %1 went away (adapter unplugged or line closed)")
                      .arg(settings_.device));
      },
      Qt::QueuedConnection);
}
