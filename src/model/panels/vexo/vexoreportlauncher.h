#pragma once

// What an addressable panel asks of the reports library: the filter dialogs and the report
// forms. The panel decides which report, with which file, filter expression and label; the
// reports library shows the dialogs, evaluates the filter and previews. Until one is
// installed (and in tests that install none) the report entry points show nothing.

#include <QDate>
#include <QString>
#include <array>
#include <functional>

class TVexoPanel;

// The answer of the history or walk-test filter dialog: filter type 0 (all events), 1 (alarm
// events) or 2 (trouble events), and a first day when its "From Date" box is checked.
struct THistoryFilterChoice {
  int FilterType = 0;
  bool FromDate = false;
  QDate Date;
};

// The answer of the device status filter dialog: its eight condition boxes in order
// (monitor, alarm, supervisory, trouble, disabled, other conditions, latched outputs,
// disabled groups).
struct TDeviceStatusFilterChoice {
  std::array<bool, 8> Boxes{};
};

// The answer of the sensitivity filter dialog: 0 (all devices), 1 (20 % dirty or more) or 2
// (80 % dirty or more).
struct TSensitivityFilterChoice {
  int SensitivityFilter = 0;
};

enum class VexoReportKind {
  History,            // the event history (.HST)
  WalkTest,           // the walk test (.WAT)
  DeviceStatus,       // the device status (.ADS)
  Sensitivity,        // the device sensitivity (.SEN)
  ProjectValidation,  // the findings of the last validation (.VAL), previewed modally and
                      // on top, the main window disabled meanwhile
  Panel,              // the configuration of a panel file
  REL,                // the releasing modules of a panel file
  Dialer,             // the dialer settings of a panel file
  PanelDiff,          // the panel against the panel read from the hardware; the busy cursor
                      // shows while the report is prepared
};

// What a report form is given before its preview.
struct VexoReportRequest {
  VexoReportKind kind = VexoReportKind::Panel;
  TVexoPanel* panel = nullptr;
  // The difference report only: the panel object read from the hardware.
  TVexoPanel* comparedPanel = nullptr;
  QString projectName{};
  // The data or panel file the report reads; the panel's name for the difference report.
  QString fileName{};
  QString panelVersion{};
  // History only: the event state kept ("Alarm" or "Trouble"); empty keeps every state.
  QString stateFilter{};
  // History and walk test: the first day shown; null shows every day.
  QDate fromDate{};
  // Whether the data set is filtered, by stateFilter, fromDate, filter or several.
  bool filtered = false;
  // The data set's filter expression; empty for none.
  QString filter{};
  // The text that tells the reader which records the report shows.
  QString filterLabel{};
  std::function<void()> onStartReport{};
};

class VexoReportLauncher {
 public:
  virtual ~VexoReportLauncher() = default;
  // Each dialog shows its own state: the walk-test, device status and sensitivity dialogs
  // live as long as the launcher and open with the user's last choices, the history dialog
  // opens afresh each time. Closed with OK, it writes the choice made into `choice` and
  // answers true; otherwise `choice` is left as it was.
  virtual bool HistoryFilterDialog(THistoryFilterChoice& choice) = 0;
  virtual bool WalkTestFilterDialog(THistoryFilterChoice& choice) = 0;
  virtual bool DeviceStatusFilterDialog(TDeviceStatusFilterChoice& choice) = 0;
  virtual bool SensitivityFilterDialog(TSensitivityFilterChoice& choice) = 0;
  // Previews the report and returns when the preview is closed. False when the report had
  // nothing to show and was not previewed (a REL report of a panel without releasing
  // modules).
  virtual bool ShowVexoReport(const VexoReportRequest& request) = 0;
};

// The installed implementation; nullptr until the reports library installs one. Not owned.
VexoReportLauncher* vexoReportLauncher();
void setVexoReportLauncher(VexoReportLauncher* launcher);
