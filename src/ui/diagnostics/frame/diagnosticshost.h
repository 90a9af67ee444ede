#pragma once

#include <QString>

#include "comm/session/sessionservices.h"
#include "comm/session/vexosessionmanager.h"
#include "model/properties/propenums.h"
#include "wire/linkevents.h"

class QTimer;
class QTreeWidget;
class TPanelBase;
class TVexoPanel;

// What the diagnostics window needs of the addressable session: its state, the status poll
// it slows down and widens while the window is open, the diagnostic upload, and the link's
// reply handler, which a closing window clears only when no chain of replies is under way.
class DiagnosticsSession {
 public:
  virtual ~DiagnosticsSession() = default;
  virtual TConnectionStatusType ConnectionStatus() = 0;
  virtual QTimer& PanelStatusTimer() = 0;
  virtual TPanelStatus_UploadType PanelStatus_UploadType() = 0;
  virtual void SetPanelStatus_UploadType(TPanelStatus_UploadType value) = 0;
  // Starts the diagnostic upload; `ended` hears of its end once, complete or not (cut,
  // cancelled, refused, or never started because the user would not connect).
  virtual void PanelDiagnostic_Upload(const TOperationEnded& ended) = 0;
  // Shows the Communication Status window, which logs the session.
  virtual void ShowStatusForm() = 0;
  // The panel the diagnostic upload reads into; nullptr when none is set.
  virtual TVexoPanel* DiagnosticPanel() = 0;
  virtual bool ChainInFlight() = 0;
  // Takes the reply handler off the current link (nothing without a link).
  virtual void ClearDataReadyHandler() = 0;
};

// The main window as the diagnostics window sees it.
class DiagnosticsHost {
 public:
  virtual ~DiagnosticsHost() = default;
  // The panel selected in the project tree (any family); nullptr when none.
  virtual TPanelBase* Panel() const = 0;
  // The diagnostic copy of the selected addressable panel; nullptr when none.
  virtual TVexoPanel* DiagnosticPanel() const = 0;
  virtual DiagnosticsSession& DiagnosticsSessionManager() = 0;
  virtual void Connect_Disconnect() = 0;
  virtual void EnableCommunicationGUI(bool aEnable) = 0;
  // Puts the column captions of a list through the translation dictionary.
  virtual void TranslateListview(QTreeWidget& aList) = 0;
  // The type of the user logged on (Visitor while nobody is).
  virtual TAuthority CurrentAuthority() const = 0;
};
