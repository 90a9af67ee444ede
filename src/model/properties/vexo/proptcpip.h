#pragma once

#include "model/properties/propbase.h"

// The message of the refresh-rate limits of both connection objects of an addressable panel.
inline constexpr const char* kRefreshRateMessage = "Refresh rate must be between %d and %d";

// How the program reaches an addressable panel over TCP/IP (component name "TCPIP").
class TPropTCPIP : public TPropBase {
 public:
  explicit TPropTCPIP(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropTCPIP, TPropBase,
      (int, IP1),
      (int, IP2),
      (int, IP3),
      (int, IP4),
      (int, TCP_IP_Port),
      (int, Refresh_Rate))
  // clang-format on
  QUENBY_DECLARES_META(TPropTCPIP)
};
