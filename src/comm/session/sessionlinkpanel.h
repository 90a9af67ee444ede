#pragma once

// The expected panel as the links read it: the values of its property objects.

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "wire/vexo/vexolinkpanel.h"

// Answers a link's questions about the panel by looking up the property object anew at each call,
// so a changed property or another panel shows at the next question. Without a panel or its
// property object, the text getters give an empty string, the optional ones no value and the panel
// type -1. The panel is held but not owned: it must outlive its use here or be replaced through
// SetPanel.
class SessionLinkPanel : public VexoLinkPanel {
 public:
  void SetPanel(TVexoPanel* panel) { panel_ = panel; }
  TVexoPanel* Panel() const { return panel_; }

  QString Password() override {
    TPropVexoPanel* panel = panel_ ? panel_->PropPanel() : nullptr;
    return panel ? panel->Password() : QString();
  }
  std::optional<TConnectionType> ConnectionType() override {
    TPropVexoPanel* panel = panel_ ? panel_->PropPanel() : nullptr;
    if (!panel) return std::nullopt;
    return panel->Connection_Type();
  }
  std::optional<int> ComPortNumber() override {
    TPropVexoComPort* port = panel_ ? panel_->PropComPort() : nullptr;
    if (!port) return std::nullopt;
    // The stored value is one below the number handed out: 0 gives 1, 3 gives 4.
    return static_cast<int>(port->Com_Port_Number()) + 1;
  }
  std::optional<QString> TcpAddress() override {
    TPropTCPIP* tcp = panel_ ? panel_->PropTCPIP() : nullptr;
    if (!tcp) return std::nullopt;
    return QStringLiteral("%1.%2.%3.%4").arg(tcp->IP1()).arg(tcp->IP2()).arg(tcp->IP3()).arg(tcp->IP4());
  }
  std::optional<quint16> TcpPort() override {
    TPropTCPIP* tcp = panel_ ? panel_->PropTCPIP() : nullptr;
    if (!tcp) return std::nullopt;
    return static_cast<quint16>(tcp->TCP_IP_Port());
  }
  QString PhoneNumber() override {
    TPropVexoCUDialer* dialer = panel_ ? panel_->PropCUDialer() : nullptr;
    return dialer ? dialer->Phone_Number() : QString();
  }
  int Panel_Type() override { return panel_ ? static_cast<int>(panel_->Panel_Type()) : -1; }

 private:
  TVexoPanel* panel_ = nullptr;
};
