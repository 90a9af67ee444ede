/*
 * Shows the line settings of a serial connection as disabled rows and presets them to 115200 baud,
 * 8 data bits and 1 stop bit.
 */
#include "model/properties/vexo/propvexocomport.h"

#include "model/properties/propmeta.h"
#include "model/properties/vexo/proptcpip.h"

// clang-format off
QUENBY_PROPERTY_META(TPropVexoComPort, meta) {
  meta.Rows({
      {.name = "Com_Port_Number", .caption = "Com Port Number"},
      {.name = "Baud", .caption = "Baud", .disabled = true},
      {.name = "DataBits", .caption = "Data Bits", .disabled = true},
      {.name = "Parity", .caption = "Parity", .disabled = true},
      {.name = "StopBits", .caption = "Stop Bits", .disabled = true},
      {.name = "Refresh_Rate", .caption = "Refresh Rate", .minValue = 3, .maxValue = 30,
       .rangeMessage = kRefreshRateMessage},
  });
}
// clang-format on

TPropVexoComPort::TPropVexoComPort(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("COM_Port_");
  // The rows are disabled, so the constructor has to supply these values. Parity is not set here
  // and keeps its field's initial value.
  fBaud = 115200;
  fDataBits = 8;
  fStopBits = 1;
}
