#pragma once

#include <memory>

#include "wire/port/linkport.h"
#include "wire/port/serialdevices.h"

// A serial line: the settings' device path at its baud rate, 8 data bits, no parity, one stop
// bit, no flow control. A pseudo-terminal works as well: its missing modem-control lines are
// not an error. A device that cannot be opened says why in words a user can act on; a device
// that goes away while open (an adapter unplugged, the far end of a pseudo-terminal closed)
// closes the port and is reported as lost at once.
// The device comes from the serial module (serialdevices.h), loaded by the first open: without
// it the open fails with the reason.
class SerialLinkPort : public ILinkPort {
  Q_OBJECT

 public:
  explicit SerialLinkPort(QObject* parent = nullptr);
  ~SerialLinkPort() override;

  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override;
  void close() override;
  bool isOpen() const override { return port_ && port_->isOpen(); }
  void write(const QByteArray& bytes) override;
  void discardInput() override;

 private:
  // The device, made on the first open; false (the open failed) when the module is missing.
  bool makeDevice();
  void portError(bool lineGone);

  LinkPortSettings settings_;
  std::unique_ptr<serialdevices::SerialDevice> port_;
  bool losing_ = false;
  int opening_ = 0;  // counts the opens, so a loss reported late finds its own line
};
