#pragma once

// What the panel objects ask of the layers above them: the main window (redisplaying a panel,
// the wait window), the conventional status model and the report forms. Each is an interface
// that the higher layer implements and installs; until one is installed (and in tests that
// install none) the panels go on without it.

#include <QString>
#include <functional>

#include "documents/status/convstatus.h"
#include "foundation/types.h"

// The main window, as the panel objects reach it.
class PanelShell {
 public:
  virtual ~PanelShell() = default;
  // Shows the panel page of this panel type again (after a change that alters what the page
  // shows, such as a NAC zone's type); false when the shell kept another panel shown.
  virtual bool DisplayPanel(TPanelType panelType) = 0;
  // Creates and shows the application's wait window and lets pending events run.
  virtual void ShowWaitingForm() = 0;
  // Closes the wait window when one is open.
  virtual void CloseWaitingForm() = 0;
  // Forgets the wait window (the report has ended, however it ended).
  virtual void ForgetWaitingForm() = 0;
};

// The application's one status model of a conventional panel.
class PanelStatusModel {
 public:
  virtual ~PanelStatusModel() = default;
  // Binds every status view to this status document.
  virtual void SetXMLStatus(const convstatusdoc::IXMLStatus& status) = 0;
};

// What a report form is given before its preview; onStartReport runs when the report starts
// to render.
struct ConvHistoryReportRequest {
  QString projectName;
  QString historyFileName;
  QString panelVersion;
  std::function<void()> onStartReport;
};

// The reports of a conventional panel's configuration and status.
enum class ConvReportKind {
  BrellPanel,      // a Brell panel file's configuration
  KorrPanel,       // a Korr panel file's configuration
  PanelStatus,     // a status file, shown for the panel's NAC and IDC zone counts
  BrellPanelDiff,  // a Brell panel file against its reference copy
  KorrPanelDiff,   // a Korr panel file against its reference copy
};

// What a conventional panel's report form is given before its preview.
struct ConvReportRequest {
  ConvReportKind kind = ConvReportKind::BrellPanel;
  QString projectName;
  // The panel file (configuration reports), the status file (status report) or the panel's
  // name (difference reports).
  QString fileName;
  int numNAC = 0;
  int numIDC = 0;
  // Difference reports: the file the prepared pages are saved in before the preview.
  QString preparedFileName;
  std::function<void()> onStartReport;
};

// The report forms the panel objects open.
class PanelReportLauncher {
 public:
  virtual ~PanelReportLauncher() = default;
  // Previews the conventional event history report; returns when the preview is closed.
  virtual void ShowConvHistoryReport(const ConvHistoryReportRequest& request) = 0;
  // Previews a conventional panel's report; returns when the preview is closed. A difference
  // report first saves its prepared pages in the request's preparedFileName.
  virtual void ShowConvReport(const ConvReportRequest& request) = 0;
};

// The installed implementations; nullptr until the higher layer installs one. Not owned.
PanelShell* panelShell();
void setPanelShell(PanelShell* shell);
PanelStatusModel* panelStatusModel();
void setPanelStatusModel(PanelStatusModel* status);
PanelReportLauncher* panelReportLauncher();
void setPanelReportLauncher(PanelReportLauncher* launcher);
