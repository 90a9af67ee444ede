#pragma once

#include <QString>
#include <functional>

#include "comm/session/sessionservices.h"

class TVexoPanel;

// What the loop map window needs of the addressable session: the two panels of a mapping
// upload, the upload itself, the status log its success line goes to, and the main window's
// close-communication handler, which the map window holds while it is open.
class MappingSession {
 public:
  virtual ~MappingSession() = default;
  virtual void SetExpectedPanel(TVexoPanel* Panel) = 0;
  virtual void SetMappingPanel(TVexoPanel* Panel) = 0;
  virtual void Mapping_Upload(const TExecuteEvent& ExecuteEvent) = 0;
  virtual void AddCommStatusMessage(const QString& text) = 0;
  virtual std::function<void()> OnCloseCommunication() = 0;
  virtual void SetOnCloseCommunication(std::function<void()> handler) = 0;
};
