#pragma once

// What a link reads of the expected panel it serves: the panel's password and connection
// type, its serial, modem and TCP/IP line settings and its model, as plain values. The panel
// layer provides them; the link knows no property object.

#include <QString>
#include <QtGlobal>
#include <optional>

#include "foundation/types.h"

class VexoLinkPanel {
 public:
  virtual ~VexoLinkPanel() = default;
  // The panel's password as the user typed it; empty for none.
  virtual QString Password() = 0;
  // How the panel is reached; none when there is no panel behind the link.
  virtual std::optional<TConnectionType> ConnectionType() = 0;
  // The COM port the serial link opens, counted from 1 (COM1); none without settings.
  virtual std::optional<int> ComPortNumber() = 0;
  // The panel's TCP/IP address as dotted text and its port; none without settings.
  virtual std::optional<QString> TcpAddress() = 0;
  virtual std::optional<quint16> TcpPort() = 0;
  // The number the modem dials; a panel reached by no modem has none.
  virtual QString PhoneNumber() { return {}; }
  // The panel's model as a TPanelType ordinal; bits above the seventh carry no model.
  virtual int Panel_Type() = 0;
};
