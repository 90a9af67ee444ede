#pragma once

#include "comm/session/vexosessionmanager.h"
#include "ui/diagnostics/map/mappingsession.h"

// The loop map window's view of the real addressable session manager; the success line goes
// to the Communication Status window's log.
class TVexoMappingSession : public MappingSession {
 public:
  explicit TVexoMappingSession(TVexoSessionManager& aManager) : fManager(aManager) {}

  void SetExpectedPanel(TVexoPanel* Panel) override { fManager.SetExpectedPanel(Panel); }
  void SetMappingPanel(TVexoPanel* Panel) override { fManager.SetMappingPanel(Panel); }
  void Mapping_Upload(const TExecuteEvent& ExecuteEvent) override {
    fManager.Mapping_Upload(ExecuteEvent);
  }
  void AddCommStatusMessage(const QString& text) override;
  std::function<void()> OnCloseCommunication() override { return fManager.OnCloseCommunication; }
  void SetOnCloseCommunication(std::function<void()> handler) override {
    fManager.OnCloseCommunication = std::move(handler);
  }

 private:
  TVexoSessionManager& fManager;
};
