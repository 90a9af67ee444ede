#pragma once

#include "wire/vexo/vexobasecommunication.h"

// The link over a direct serial cable: 115,200 baud, 8 data bits, no parity, one stop bit, on
// the device that the expected panel's COM port number maps to.
class TVexoSerialCommunication : public TVexoBaseCommunication {
  Q_OBJECT

 public:
  static constexpr qint32 kBaudRate = 115200;

  using TVexoBaseCommunication::TVexoBaseCommunication;

  void Connect() override;
  void Initialize() override;
  TConnectionType GetConnectionType() const override { return TConnectionType::ctComPort; }
};
