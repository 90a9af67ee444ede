/*
 * Describes how the rows of the TCP/IP connection are edited and where its help pages are found.
 * The address is kept as four numbers, but only IP1 has a visible row, captioned IP and edited as
 * an address; the other three are hidden.
 */
#include "model/properties/vexo/proptcpip.h"

#include "model/properties/propmeta.h"

// clang-format off
QUENBY_PROPERTY_META(TPropTCPIP, meta) {
  meta.Rows({
      {.name = "IP1", .caption = "IP", .editor = TBaseType::btIP, .maxLength = 3, .maxValue = 255},
      {.name = "IP2", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "IP3", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "IP4", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "TCP_IP_Port", .minValue = 1025, .maxValue = 65535},
      {.name = "Refresh_Rate", .caption = "Refresh Rate", .minValue = 3, .maxValue = 30,
       .rangeMessage = kRefreshRateMessage},
  });
}
// clang-format on

TPropTCPIP::TPropTCPIP(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("TCPIP_");
}
