#pragma once

#include <QSerialPort>

#include "wire/port/linkport.h"

// A serial line: the settings' device path at its baud rate, 8 data bits, no parity, one stop
// bit, no flow control. A pseudo-terminal works as well: its missing modem-control lines are
// not an error.
class SerialLinkPort : public ILinkPort {
  Q_OBJECT

 public:
  explicit SerialLinkPort(QObject* parent = nullptr);

  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  void write(const QByteArray& bytes) override;

 private:
  LinkPortSettings settings_;
  QSerialPort port_;
};
