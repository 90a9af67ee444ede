#pragma once

// What a link reads of the expected panel it serves: the panel settings (password,
// connection type), the serial, modem and TCP/IP line settings and the panel model. The panel
// object provides it.

class TPropVexoPanel;
class TPropVexoComPort;
class TPropTCPIP;
class TPropVexoCUDialer;

class VexoLinkPanel {
 public:
  virtual ~VexoLinkPanel() = default;
  virtual TPropVexoPanel* PropPanel() = 0;
  virtual TPropVexoComPort* PropComPort() = 0;
  virtual TPropTCPIP* PropTCPIP() = 0;
  // The modem settings; a panel reached by no modem has none.
  virtual TPropVexoCUDialer* PropCUDialer() { return nullptr; }
  // The panel's model as a TPanelType ordinal; bits above the seventh carry no model.
  virtual int Panel_Type() = 0;
};
