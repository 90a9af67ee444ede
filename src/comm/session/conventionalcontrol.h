#pragma once

// The conventional link as the session manager hangs it up before it uses the serial port.

#include "comm/conventional/communication.h"
#include "comm/session/sessionservices.h"

class TCommunicationControl : public ConventionalLinkControl {
 public:
  explicit TCommunicationControl(TCommunication* link) : link_(link) {}
  bool Connected() override { return link_ && link_->Connected(); }
  void HangUp() override {
    if (link_) link_->HangUp();
  }
  void ClosePort() override {
    if (link_) link_->ClosePort();
  }

 private:
  TCommunication* link_;
};
