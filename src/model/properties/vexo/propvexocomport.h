#pragma once

#include "model/properties/propbase.h"

// How the program reaches an addressable panel over a serial port (component name
// "ComPort"). Only the port and the refresh rate are editable; the line settings are fixed.
class TPropVexoComPort : public TPropBase {
 public:
  explicit TPropVexoComPort(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoComPort, TPropBase,
      (TComPort, Com_Port_Number),
      (int, Baud),
      (int, DataBits),
      (TParity, Parity),
      (int, StopBits),
      (int, Refresh_Rate))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoComPort)
};
