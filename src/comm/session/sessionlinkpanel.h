#pragma once

// The expected panel as the links read it.

#include "comm/vexo/vexolinkpanel.h"
#include "model/panels/vexo/vexopanel.h"

class SessionLinkPanel : public VexoLinkPanel {
 public:
  void SetPanel(TVexoPanel* panel) { panel_ = panel; }
  TVexoPanel* Panel() const { return panel_; }

  TPropVexoPanel* PropPanel() override { return panel_ ? panel_->PropPanel() : nullptr; }
  TPropVexoComPort* PropComPort() override { return panel_ ? panel_->PropComPort() : nullptr; }
  TPropTCPIP* PropTCPIP() override { return panel_ ? panel_->PropTCPIP() : nullptr; }
  TPropVexoCUDialer* PropCUDialer() override {
    return panel_ ? panel_->PropCUDialer() : nullptr;
  }
  int Panel_Type() override { return panel_ ? static_cast<int>(panel_->Panel_Type()) : -1; }

 private:
  TVexoPanel* panel_ = nullptr;
};
