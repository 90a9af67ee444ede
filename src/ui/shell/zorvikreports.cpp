// The main window's part in the reports: the launchers through which the panel objects open
// their report forms, the report operations and the Reports menu, the addressable panel's
// reports that offer an upload through the session first, and the read before its difference
// report.
#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTreeWidget>

#include "comm/session/vexosessionmanager.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "diagnostics/reportdata/reportsdevicestatus.h"
#include "diagnostics/reportdata/reportshistory.h"
#include "diagnostics/reportdata/reportssensitivity.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/vexo/readconfiguration.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/vexoreportlauncher.h"
#include "model/properties/project/propproject.h"
#include "reports/launch/reportlauncher.h"
#include "reports/project/reportactivity.h"
#include "reports/project/reportproject.h"
#include "reports/project/reportuser.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/shell/controlrights.h"
#include "ui/shell/messagetable.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/rights.h"
#include "ui/widgets/waitcursor.h"
#include "ui/widgets/waitingform.h"

void TFormZorvik::InstallReportLaunchers() {
  fReportLauncher = std::make_unique<ReportLauncher>(this);
  setPanelReportLauncher(fReportLauncher.get());
  setVexoReportLauncher(fReportLauncher.get());
}

void TFormZorvik::RemoveReportLaunchers() {
  if (panelReportLauncher() == fReportLauncher.get()) setPanelReportLauncher(nullptr);
  if (vexoReportLauncher() == fReportLauncher.get()) setVexoReportLauncher(nullptr);
  fReportLauncher.reset();
}

namespace {

using PanelFile = QString (TVexoFiles::*)(const QString&) const;
using PanelPreview = void (TPanelBase::*)(const QString&);

// The panel reports that preview a data file of the panel. The file is named after the
// selected panel node's caption; the status report names the panel object's own name in its
// activity line and missing-file text, and shows that text once the current event is over.
struct DataFileReport {
  PanelFile file;
  PanelPreview preview;
  const char* activity;
  const char* missing;
  bool byPanelName;
};

// clang-format off
enum DataFileReportRow { kHistory, kStatus, kWalkTest, kSensitivity, kDeviceStatus };
const DataFileReport kDataFileReports[] = {
    {&TVexoFiles::PanelHistoryFileName, &TPanelBase::ShowHistoryReport,
     "History Report: ", "%s history file not found!", false},
    {&TVexoFiles::StatusFileName, &TPanelBase::ShowStatusReport,
     "Status Report: ", "%s status file not found!", true},
    {&TVexoFiles::WalkTestFileName, &TPanelBase::ShowWalkTestReport,
     "Walk Test Report: ", "%s walk test file not found!", false},
    {&TVexoFiles::DeviceSensitivityFileName, &TPanelBase::ShowDeviceSensitivityReport,
     "Device Sensitivity Report: ", "%s Device Sensitivity file not found!", false},
    {&TVexoFiles::DeviceStatusFileName, &TPanelBase::ShowDeviceStatusReport,
     "Device Status Report: ", "%s Device Status file not found!", false},
};
// clang-format on

// The panel reports of the panel file: "+" joins without a blank, so the first two lines have
// two blanks after their colon and the dialer line one blank after "Report".
struct PanelFileReport {
  PanelPreview preview;
  const char* activity;
  bool addressableOnly;  // a conventional panel has no such report and logs none
};
enum PanelFileReportRow { kConfiguration, kREL, kDialer };
const PanelFileReport kPanelFileReports[] = {
    {&TPanelBase::ShowPanelReport, "Configuration Report: ", false},
    {&TPanelBase::ShowRELReport, "REL Report: ", true},
    {&TPanelBase::ShowDialerReport, "Dialer Report", true},
};

// The addressable panel's reports through the session: the menu item, the data object given
// the panel and its data file, the upload, and the message its ready event posts.
struct SessionReport {
  const char* item;
  PanelFile file;
  void (*bind)(TVexoPanel* panel, const QString& file);
  void (*request)(TVexoSessionManager& session, const TExecuteEvent& ready);
  int ready;
};

// clang-format off
const SessionReport kSessionReports[] = {
    {"mnuReportPanelHistory", &TVexoFiles::PanelHistoryFileName,
     [](TVexoPanel* panel, const QString& file) {
       ReportsHistory().SetVexoPanel(panel);
       ReportsHistory().SetFilename(file);
     },
     [](TVexoSessionManager& session, const TExecuteEvent& ready) {
       session.History_Report_Request(ready);
     },
     WM_HISTORY_REPORT_READY},
    {"mnuReportPanelWalkTest", &TVexoFiles::WalkTestFileName,
     [](TVexoPanel* panel, const QString& file) {
       ReportsWalkTest().SetVexoPanel(panel);
       ReportsWalkTest().SetFilename(file);
     },
     [](TVexoSessionManager& session, const TExecuteEvent& ready) {
       session.WalkTest_Report_Request(ready);
     },
     WM_WALKTEST_REPORT_READY},
    {"mnuReportDeviceSensitivity", &TVexoFiles::DeviceSensitivityFileName,
     [](TVexoPanel*, const QString& file) { ReportsSensitivity().SetFilename(file); },
     [](TVexoSessionManager& session, const TExecuteEvent& ready) {
       session.DeviceSensitivity_Report_Request(TVexoDeviceSensitivity::dsAllSensitivity, ready);
     },
     WM_SENSITIVITY_REPORT_READY},
    // The device status is always asked with 3, the code of the conventional "All Devices"
    // command; the user chooses no filter here.
    {"mnuReportPanelDeviceStatus", &TVexoFiles::DeviceStatusFileName,
     [](TVexoPanel*, const QString& file) { ReportsDeviceStatus().SetFilename(file); },
     [](TVexoSessionManager& session, const TExecuteEvent& ready) {
       session.DeviceStatus_Report_Request(static_cast<TVexoDeviceStatus>(3), ready);
     },
     WM_DEVICE_STATUS_REPORT_READY},
};
// clang-format on

// The report operation each ready message runs.
struct ReadyReport {
  int message;
  void (TFormZorvik::*report)();
};
const ReadyReport kReadyReports[] = {
    {WM_HISTORY_REPORT_READY, &TFormZorvik::ShowPanelHistoryReport},
    {WM_WALKTEST_REPORT_READY, &TFormZorvik::ShowPanelWalkTestReport},
    {WM_SENSITIVITY_REPORT_READY, &TFormZorvik::ShowPanelSensitivityReport},
    {WM_DEVICE_STATUS_REPORT_READY, &TFormZorvik::ShowPanelDeviceStatusReport},
};

QString withName(const char* text, const QString& name) {
  QString message = TranslateString(QLatin1String(text));
  message.replace(QLatin1String("%s"), name);
  return message;
}

// Runs a menu command, showing a failure with the command's name first.
void guarded(const char* name, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    CloseWaitingForm();
    prompt().error(TranslateString(QLatin1String(name)) + ExceptionText(error));
  }
}

// The project, user and activity reports: a form made for one preview, its start closing the
// waiting window.
template <class Form>
void previewAdminReport(const QString& fileName) {
  Form report;
  report.OnStartReport = [] { CloseWaitingForm(); };
  report.SetFileName(fileName);
  report.Preview();
}

}  // namespace

// ---- Report operations ----

QString TFormZorvik::ReportPanelCaption() const {
  QTreeWidgetItem* node = FindPanelNode(fcTVProject->currentItem());
  return node ? node->text(0) : (fPanel ? fPanel->GetPanelName() : QString());
}

void TFormZorvik::AddReportActivity(const QString& Text) {
  fPropProject->AddActivity(CurrentUserName(), Text);
}

#define QUENBY_DATA_FILE_REPORT(Operation, Row)                                              \
  void TFormZorvik::Operation() {                                                            \
    if (!fPanel) return;                                                                     \
    const DataFileReport& row = kDataFileReports[Row];                                       \
    const QString caption = ReportPanelCaption();                                            \
    const QString shown = row.byPanelName ? fPanel->GetPanelName() : caption;                \
    const QString file = (VexoFiles().*row.file)(caption);                                   \
    if (!QFileInfo::exists(file)) {                                                          \
      if (row.byPanelName)                                                                   \
        PostErrorMessage(withName(row.missing, shown));                                      \
      else                                                                                   \
        prompt().information(withName(row.missing, shown));                                  \
      return;                                                                                \
    }                                                                                        \
    (fPanel.get()->*row.preview)(file);                                                      \
    AddReportActivity(TranslateString(QLatin1String(row.activity)) + CurrentProjectName +    \
                      QLatin1Char('\\') + shown);                                            \
  }
QUENBY_DATA_FILE_REPORT(ShowPanelHistoryReport, kHistory)
QUENBY_DATA_FILE_REPORT(ShowPanelStatusReport, kStatus)
QUENBY_DATA_FILE_REPORT(ShowPanelWalkTestReport, kWalkTest)
QUENBY_DATA_FILE_REPORT(ShowPanelSensitivityReport, kSensitivity)
QUENBY_DATA_FILE_REPORT(ShowPanelDeviceStatusReport, kDeviceStatus)
#undef QUENBY_DATA_FILE_REPORT

#define QUENBY_PANEL_FILE_REPORT(Operation, Row)                                             \
  void TFormZorvik::Operation() {                                                            \
    const PanelFileReport& row = kPanelFileReports[Row];                                     \
    if (!fPanel || (row.addressableOnly && !vexoPanel())) return;                            \
    const QString name = fPanel->GetPanelName();                                             \
    (fPanel.get()->*row.preview)(VexoFiles().PanelFileName(name));                           \
    AddReportActivity(TranslateString(QLatin1String(row.activity)) + QLatin1Char(' ') +      \
                      CurrentProjectName + QLatin1Char('\\') + name);                        \
  }
QUENBY_PANEL_FILE_REPORT(ShowPanelConfigurationReport, kConfiguration)
QUENBY_PANEL_FILE_REPORT(ShowPanelRELReport, kREL)
QUENBY_PANEL_FILE_REPORT(ShowPanelDialerReport, kDialer)
#undef QUENBY_PANEL_FILE_REPORT

void TFormZorvik::ShowPanelDifferenceReport() {
  if (!fPanel) return;
  const QString name = fPanel->GetPanelName();
  TVexoPanel* vexo = vexoPanel();
  const QString compared =
      vexo ? VexoFiles().ActualPanelFileName(name) : VexoFiles().OrigPanelFileName(name);
  if (!QFileInfo::exists(VexoFiles().PanelFileName(name)) || !QFileInfo::exists(compared)) {
    prompt().information(TranslateString(QStringLiteral(" File not found")));
    return;
  }
  if (vexo)
    vexo->ShowPanelDiffReport(name, fActualPanel.get());
  else
    fPanel->ShowPanelDiffReport(name);
  AddReportActivity(TranslateString(QStringLiteral("Difference Report ")) + CurrentProjectName +
                    QLatin1Char('\\') + name);
}

void TFormZorvik::ShowProjectReport() {
  SaveOpenProject(SaveFailureWord::Posted);
  ::ShowWaitingForm();
  QCoreApplication::processEvents();
  // A report that cannot be made is shown and leaves no line in the activity log.
  try {
    previewAdminReport<TFormReportProject>(
        VexoFiles().ProjFileName(fPropProject->Project_Name(), fPropProject->Version()));
  } catch (const std::exception& error) {
    ::CloseWaitingForm();
    prompt().error(ExceptionText(error));
    return;
  }
  AddReportActivity(TranslateString(QStringLiteral("Project Report: ")) +
                    fPropProject->Project_Name());
}

void TFormZorvik::ShowUserReport() {
  {
    WaitCursor wait;
    ::ShowWaitingForm();
    QCoreApplication::processEvents();
  }
  previewAdminReport<TFormReportUser>(VexoFiles().UserFileName());
  AddReportActivity(TranslateString(QStringLiteral("User Report")));
}

void TFormZorvik::ShowActivityReport() {
  {
    WaitCursor wait;
    ::ShowWaitingForm();
    QCoreApplication::processEvents();
  }
  previewAdminReport<TFormReportActivity>(VexoFiles().ActivityFileName());
  AddReportActivity(TranslateString(QStringLiteral("Activity Report")));
}

// ---- The Reports menu ----

void TFormZorvik::RunSavedPanelReport(void (TFormZorvik::*report)()) {
  HideToolWindows();
  const auto restore = qScopeGuard([this] { RestoreToolWindows(); });
  {
    WaitCursor wait;
    SaveOpenProject(SaveFailureWord::Posted);
    SavePanels(false);
  }
  (this->*report)();
}

void TFormZorvik::RunSystemReport(void (TFormZorvik::*report)()) {
  HideToolWindows();
  const auto restore = qScopeGuard([this] { RestoreToolWindows(); });
  (this->*report)();
}

void TFormZorvik::SetUpReportCommands() {
  struct Command {
    const char* item;
    const char* failure;
    std::function<void()> run;
  };
  const Command commands[] = {
      {"mnuPanelConfiguration", "mnuPanelConfigurationClick ",
       [this] { RunSavedPanelReport(&TFormZorvik::ShowPanelConfigurationReport); }},
      {"mnuReportREL", "mnuReportRELClick ",
       [this] { RunSavedPanelReport(&TFormZorvik::ShowPanelRELReport); }},
      {"mnuDialerReport", "mnuDialerReportClick ",
       [this] { RunSavedPanelReport(&TFormZorvik::ShowPanelDialerReport); }},
      {"mnuReportDifference", "mnuReportDifferenceClick ",
       [this] {
         if (vexoPanel())
           VexoDifferenceRead();
         else
           ShowPanelDifferenceReport();
       }},
      {"mnuReportPanelStatus", "mnuReportPanelStatusClick ",
       [this] { ShowPanelStatusReport(); }},
      {"mnuReportSystemProject", "mnuReportSystemProjectClick ",
       [this] { RunSystemReport(&TFormZorvik::ShowProjectReport); }},
      {"mnuReportSystemUser", "mnuReportSystemUserClick ",
       [this] { RunSystemReport(&TFormZorvik::ShowUserReport); }},
      {"mnuReportSystemActivity", "mnuReportSystemActivityClick ",
       [this] { RunSystemReport(&TFormZorvik::ShowActivityReport); }},
  };
  for (const Command& command : commands)
    Handle(QLatin1String(command.item),
           [name = command.failure, run = command.run] { guarded(name, run); });
  for (int row = 0; row < int(std::size(kSessionReports)); ++row)
    Handle(QLatin1String(kSessionReports[row].item),
           [this, row] { guarded("RunSessionReport ", [this, row] { RunSessionReport(row); }); });

  for (const ReadyReport& ready : kReadyReports)
    fMessageTable->Install(ready.message, [this](const WindowMessageEvent& message) {
      SessionReportReady(message.message());
    });
}

// ---- Reports through the session ----

void TFormZorvik::RunSessionReport(int row) {
  const SessionReport& report = kSessionReports[row];
  // A conventional panel's history has no upload to offer: its report shows at once.
  if (report.ready == WM_HISTORY_REPORT_READY && fPanel && !vexoPanel()) {
    ShowPanelHistoryReport();
    return;
  }
  TVexoPanel* panel = vexoPanel();
  if (!panel || !SessionManager()) return;
  report.bind(panel, (VexoFiles().*report.file)(ReportPanelCaption()));
  fReportHome = HomeFor(panel->GetPanelName());
  // A user who may not communicate is offered no upload: the report shows the data last
  // uploaded.
  if (HasRight(CurrentAuthority(), TRight::Communicate) &&
      prompt().message(Prompt::Kind::Information, {},
                       TranslateString(QStringLiteral(
                           "Would you like to upload new data from panel?")),
                       Prompt::Yes | Prompt::No, Prompt::Yes) == Prompt::Yes) {
    StartOwnOperation(OwnOperation::Report, row);
    // The upload's end is handled from its record.
    report.request(*SessionManager(), [](QObject*) {});
  } else {
    fMessageTable->Post(report.ready);
  }
}

bool TFormZorvik::ReportUploadUnderWay() const {
  return fOwnOperation == OwnOperation::Report && SessionManager() &&
         SessionManager()->SMConnectionStatus() != TConnectionStatusType::ctDisconnected;
}

QStringList TFormZorvik::SessionReportItems() {
  QStringList items;
  for (const SessionReport& report : kSessionReports) items << QLatin1String(report.item);
  return items;
}

void TFormZorvik::SessionReportEnded(int row, const TOperationRecord& record) {
  // An upload that did not complete has said why; the report shows only what it read whole.
  if (row < 0 || row >= int(std::size(kSessionReports)) || !record.Complete()) return;
  SessionReportReady(kSessionReports[row].ready);
}

void TFormZorvik::SessionReportReady(int message) {
  // The report is of the panel whose data was uploaded, in its project: once either has gone,
  // nothing is shown for whatever panel shows now.
  TVexoPanel* panel = vexoPanel();
  if (!StillHome(fReportHome, panel ? panel->GetPanelName() : QString())) {
    prompt().information(TranslateString(QStringLiteral(
                             "The report of panel \"%1\" is not shown: its project or panel was "
                             "closed, replaced or renamed before the upload ended."))
                             .arg(fReportHome.panel));
    return;
  }
  for (const ReadyReport& ready : kReadyReports) {
    if (ready.message != message) continue;
    HideToolWindows();
    {
      const auto restore = qScopeGuard([this] { RestoreToolWindows(); });
      guarded("SessionReportReady ", [this, &ready] { (this->*ready.report)(); });
    }
    GetCommStatusForm()->hide();
  }
}

// ---- The read before the addressable difference report ----

void TFormZorvik::VexoDifferenceRead() {
  TVexoPanel* panel = vexoPanel();
  TVexoPanel* actual = actualVexoPanel();
  if (!panel || !actual || !SessionManager()) return;
  // A user who may not communicate is offered no read: the report compares the read last kept.
  if (HasRight(CurrentAuthority(), TRight::Communicate) &&
      prompt().confirm(TranslateString(QStringLiteral("Do you want to read data from panel?")))) {
    StartOwnOperation(OwnOperation::DifferenceRead);
    // The read empties the read panel and starts its user-key relations afresh itself; its
    // end is handled from its record.
    SessionManager()->Configuration_Upload([](QObject*) {});
    return;
  }
  QTreeWidgetItem* node = FindPanelNode(fcTVProject->currentItem());
  if (!node) return;
  int region = 0, site = 0, panelNum = 0;
  GetNodeItemNumbers(node, region, site, panelNum);
  // A panel never read has nothing to compare with. A user whose read does not mark the panel
  // read (or who may not read) is told why nothing shows.
  if (fPropProject->GetPanelInfo(region, site, panelNum, QStringLiteral("Status")) !=
      QLatin1String("Read")) {
    if (!ValuesEditable(ControlContext()))
      prompt().information(
          TranslateString(
              HasRight(CurrentAuthority(), TRight::Communicate)
                  ? QStringLiteral("Panel \"%1\" has not been read into the project: there is "
                                   "nothing to compare it with. Answer Yes to read it from the "
                                   "panel, and the report compares that read.")
                  : QStringLiteral("Panel \"%1\" has not been read into the project: there is "
                                   "nothing to compare it with, and your user type may not read "
                                   "it from the panel."))
              .arg(panel->GetPanelName()));
    return;
  }
  HideToolWindows();
  {
    const auto restore = qScopeGuard([this] { RestoreToolWindows(); });
    // The project's side is saved as it stands, by a user who may change it.
    if (ValuesEditable(ControlContext()) && !panel->SavePanel())
      prompt().error(panel->GetLastError());
    ShowPanelDifferenceReport();
  }
  GetCommStatusForm()->hide();
}

void TFormZorvik::DifferenceReadEnded(const TOperationRecord& record) {
  TCommStatusForm* statusForm = GetCommStatusForm();
  statusForm->ProcessComplete(record.Complete()
                                  ? TransferCompleteText(QStringLiteral("Read from panel complete"))
                                  : QString());
  // A read broken off holds part of the panel: nothing is compared with it, and the log
  // that says why stays in view.
  if (!record.Complete()) {
    EnableCommunicationGUI(true);
    RestoreActualPanelAfterFailedRead();
    return;
  }
  // The read is the read panel's: the project's panel is saved as it stands only by a user who
  // may change it.
  if (TVexoPanel* panel = vexoPanel(); panel && ValuesEditable(ControlContext()))
    panel->SavePanel();
  statusForm->hide();
  TVexoPanel* panel = vexoPanel();
  TVexoPanel* actual = actualVexoPanel();
  if (!panel || !actual) return;
  // As after a configuration read: a user who may not change the project leaves its panel
  // entry as it was.
  if (ValuesEditable(ControlContext())) MarkPanelRead(FindPanelNode(fcTVProject->currentItem()));
  actual->MatchDualAddressDevices();
  CopyProjectSettingsIntoRead(*panel, *actual);
  if (!actual->SavePanelAs(VexoFiles().ActualPanelFileName(actual->GetPanelName())))
    prompt().error(actual->GetLastError());
  HideToolWindows();
  {
    const auto restore = qScopeGuard([this] { RestoreToolWindows(); });
    guarded("mnuReportDifferenceClick ", [this] { ShowPanelDifferenceReport(); });
  }
  statusForm->hide();
}
