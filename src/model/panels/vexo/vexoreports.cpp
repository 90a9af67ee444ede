// The report entry points of an addressable panel: the precondition, the filter dialog, the
// filter expression and label, the wait window, and the request handed to the reports.

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>

#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/common/textroutines.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/vexoreportlauncher.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// Stays null until setVexoReportLauncher is called. PreviewVexoReport tests it for every report,
// and the entry points that open a filter dialog test it before that as well.
VexoReportLauncher* gLauncher = nullptr;

// The label and state of the history filter types (walk tests share the labels).
struct HistoryFilterRow {
  // English source text; applyHistoryChoice translates it when the label is built.
  const char* label;
  const char* state;             // the history report's state filter
  const char* walkTestFilter;    // the walk-test data set's expression
};
// Indexed by THistoryFilterChoice::FilterType, so the order of the rows is part of the contract
// with the dialogs. Row 0 also serves as the fallback of rowAt and as the unfiltered case in
// applyHistoryChoice.
constexpr HistoryFilterRow kHistoryFilters[] = {
    {"All Events", "", ""},
    {"All Alarm Events", "Alarm", "State = 'Alarm*'"},
    {"All Trouble Events", "Trouble", "(State = 'Trouble')"},
};

// The condition boxes of the device status filter, in the dialog's order: the state each
// keeps and its label. The "other conditions" box keeps every state the others name (but
// the empty one) out instead.
struct DeviceStatusRow {
  // Null marks the "other conditions" row, which DeviceStatusFilter handles apart from the rows
  // that name one state.
  const char* state;
  const char* label;
};
constexpr DeviceStatusRow kDeviceStatusConditions[] = {
    {"Monitor", "Monitor"},
    {"Alarm*", "Alarm"},
    {"Supervisory", "Supervisory"},
    {"Trouble", "Trouble"},
    {"Disable", "Disable"},
    {nullptr, "Other Conditions"},
    {"LatchedOut", "Latched"},
    {"Disabled Groups", "Disabled Group"},
};
// Guards the number of rows only. Their order against the boxes has to be kept by hand.
static_assert(std::size(kDeviceStatusConditions) ==
              std::tuple_size_v<decltype(TDeviceStatusFilterChoice::Boxes)>);

// The states the "other conditions" box leaves out, besides the empty one.
constexpr const char* kNamedStates[] = {"Monitor", "Alarm*", "Supervisory", "Trouble", "Disable",
                                        "LatchedOut"};

// Builds one chain of exclusions joined by "and", beginning "State <> '' and State <> 'Monitor'
// and State <> 'Alarm*'" and going on through kNamedStates.
QString otherConditionsExpression() {
  QString expression = QStringLiteral("State <> ''");
  for (const char* state : kNamedStates)
    expression += QStringLiteral(" and State <> '%1'").arg(QLatin1String(state));
  return expression;
}

struct SensitivityRow {
  // Empty for the row that shows every device; ShowDeviceSensitivityReport derives the request's
  // filtered flag from this.
  const char* filter;
  const char* label;
};
// Indexed by TSensitivityFilterChoice::SensitivityFilter, so rows may not be reordered without the
// dialog.
constexpr SensitivityRow kSensitivityFilters[] = {
    {"", "All Devices"},
    {"Dirty >= 20", "Devices >= 20% Dirty"},
    {"Dirty >= 80", "Devices >= 80% Dirty"},
};

// N is deduced from the table, so the bound follows when rows are added.
template <typename Row, size_t N>
const Row& rowAt(const Row (&rows)[N], int index) {
  // An index outside the table gives row 0: with three rows, both -1 and 3 lead to the "all" row
  // rather than past the array.
  return rows[index >= 0 && static_cast<size_t>(index) < N ? index : 0];
}

// Applies the history or walk-test dialog's answer to the request.
void applyHistoryChoice(const THistoryFilterChoice& choice, bool walkTest,
                        VexoReportRequest& request) {
  const HistoryFilterRow& row = rowAt(kHistoryFilters, choice.FilterType);
  request.filterLabel = TranslateString(QLatin1String(row.label));
  // Comparing addresses works because rowAt returns a reference into the table, not a copy. An
  // out-of-range type also lands on row 0 and so adds no state filter.
  if (&row != &kHistoryFilters[0]) {
    request.filtered = true;
    // The two reports take the state in different fields: a walk test gets a complete expression,
    // the history a bare state name. Type 2 gives "(State = 'Trouble')" for the first and
    // "Trouble" for the second.
    if (walkTest)
      request.filter = QLatin1String(row.walkTestFilter);
    else
      request.stateFilter = QLatin1String(row.state);
  }
  // The first day is independent of the type. Type 0 with a date is still a filtered report,
  // labelled "All Events from" and the day.
  if (choice.FromDate) {
    request.filtered = true;
    request.fromDate = choice.Date;
    // The date is paired with a null time, which QDateTime takes as midnight of that day.
    request.filterLabel += QStringLiteral(" from ") +
                           FormatDateTime(QStringLiteral("ddddd"), QDateTime(choice.Date, {}));
  }
}

QString openProjectName() {
  // The source is null when there is no project; the reports then get an empty project name.
  const ProjectFolderSource* project = VexoFiles().PropProject();
  return project ? project->ProjectName() : QString();
}

}  // namespace

VexoReportLauncher* vexoReportLauncher() { return gLauncher; }
void setVexoReportLauncher(VexoReportLauncher* launcher) { gLauncher = launcher; }

// Device status: each checked box adds its condition; the first sets the expression and the
// label, the others follow with "or" (the filter syntax takes the quote and "or" unspaced).
bool TVexoPanel::DeviceStatusFilter(const TDeviceStatusFilterChoice& choice, QString& Filter,
                                    QString& Label) {
  // Both outputs are reset first, so with no box checked the caller gets an empty expression, the
  // "All Conditions" label and false.
  Filter.clear();
  Label = TranslateString(QStringLiteral("All Conditions"));
  bool any = false;
  for (size_t box = 0; box < std::size(kDeviceStatusConditions); ++box) {
    if (!choice.Boxes[box]) continue;
    const DeviceStatusRow& row = kDeviceStatusConditions[box];
    const QString label = TranslateString(QLatin1String(row.label));
    if (!row.state) {
      // The brackets keep the "and" chain apart from the conditions gathered so far. Both texts go
      // into one arg() call, so a percent sign inside the first is not taken for a place marker
      // when the second is put in.
      Filter = any ? QStringLiteral("(%1) or (%2)").arg(Filter, otherConditionsExpression())
                   : otherConditionsExpression();
    } else {
      // Boxes 0 and 1 together give "State = 'Monitor'or State = 'Alarm*'" with the label
      // "Monitor, Alarm".
      const QString condition = QStringLiteral("State = '%1'").arg(QLatin1String(row.state));
      Filter = any ? Filter + QStringLiteral("or ") + condition : condition;
    }
    Label = any ? Label + QStringLiteral(", ") + label : label;
    // Set only after the filter and the label are updated, since both use it to tell the first
    // condition from a later one.
    any = true;
  }
  return any;
}

QString TVexoPanel::ReportPanelVersion() {
  // The version is left empty while the panel has no property object.
  return fPropPanel ? fPropPanel->Firmware_Version() : QString();
}

// The last step of every entry point. The request is taken by value because the panel and the
// start callback are filled in here, so callers set neither.
void TVexoPanel::PreviewVexoReport(VexoReportRequest request, bool waitWindow,
                                   const std::function<void()>& notShown) {
  // A null shell stands both for "no wait window wanted" and for "no shell installed", so the
  // guard below needs a single test.
  PanelShell* shell = waitWindow ? panelShell() : nullptr;
  if (shell) shell->ShowWaitingForm();
  // However the report ends, the wait window is forgotten last.
  const auto forget = qScopeGuard([shell] {
    if (shell) shell->ForgetWaitingForm();
  });
  // Looked up after the guard is set, so that the early return also forgets the wait window.
  VexoReportLauncher* reports = vexoReportLauncher();
  if (!reports) return;
  request.panel = this;
  // The callback captures this panel, which therefore has to live until ShowVexoReport returns.
  request.onStartReport = [this] { CloseWaitingForm(); };
  // An empty notShown tests false, so callers without a handler ignore the result. The handler
  // runs before the scope guard, and may still close the wait window.
  if (!reports->ShowVexoReport(request) && notShown) notShown();
}

void TVexoPanel::ShowHistoryReport(const QString& FileName) {
  ShowEventReport(FileName, false);
}

void TVexoPanel::ShowWalkTestReport(const QString& FileName) { ShowEventReport(FileName, true); }

void TVexoPanel::ShowEventReport(const QString& FileName, bool walkTest) {
  VexoReportLauncher* reports = vexoReportLauncher();
  // Without a launcher or the data file the call ends silently, before a dialog opens.
  if (!reports || !QFileInfo::exists(FileName)) return;
  THistoryFilterChoice choice;
  // A dialog not closed with OK ends the call before a wait window is shown.
  if (!(walkTest ? reports->WalkTestFilterDialog(choice) : reports->HistoryFilterDialog(choice)))
    return;
  // The filter fields keep their defaults here, meaning every record, until applyHistoryChoice
  // narrows them.
  VexoReportRequest request{.kind = walkTest ? VexoReportKind::WalkTest : VexoReportKind::History,
                            .projectName = CurrentProjectName,
                            .fileName = FileName,
                            .panelVersion = ReportPanelVersion()};
  applyHistoryChoice(choice, walkTest, request);
  PreviewVexoReport(request, true);
}

void TVexoPanel::ShowDeviceStatusReport(const QString& FileName) {
  VexoReportLauncher* reports = vexoReportLauncher();
  if (!reports || !QFileInfo::exists(FileName)) return;
  TDeviceStatusFilterChoice choice;
  if (!reports->DeviceStatusFilterDialog(choice)) return;
  VexoReportRequest request{.kind = VexoReportKind::DeviceStatus,
                            .projectName = CurrentProjectName,
                            .fileName = FileName,
                            .panelVersion = ReportPanelVersion()};
  // The expression and label are written straight into the request. An answer with no box checked
  // is reported to the user and nothing is previewed.
  if (!DeviceStatusFilter(choice, request.filter, request.filterLabel)) {
    prompt().information(TranslateString(QStringLiteral("None of the option is selected")));
    return;
  }
  request.filtered = true;
  PreviewVexoReport(request, true);
}

void TVexoPanel::ShowDeviceSensitivityReport(const QString& FileName) {
  VexoReportLauncher* reports = vexoReportLauncher();
  if (!reports || !QFileInfo::exists(FileName)) return;
  TSensitivityFilterChoice choice;
  if (!reports->SensitivityFilterDialog(choice)) return;
  const SensitivityRow& row = rowAt(kSensitivityFilters, choice.SensitivityFilter);
  const QString filter = QLatin1String(row.filter);
  // Choice 0 has an empty expression and so filtered is false; choice 1 gives "Dirty >= 20" and
  // filtered is true.
  PreviewVexoReport({.kind = VexoReportKind::Sensitivity,
                     .projectName = CurrentProjectName,
                     .fileName = FileName,
                     .panelVersion = ReportPanelVersion(),
                     .filtered = !filter.isEmpty(),
                     .filter = filter,
                     .filterLabel = TranslateString(QLatin1String(row.label))},
                    true);
}

void TVexoPanel::ShowProjectValidationReport() {
  const QString panelName = GetPanelName();
  if (!QFileInfo::exists(VexoFiles().VexoProjectValidationFileName(panelName))) {
    QString message = TranslateString(QStringLiteral("%s Project Validation file not found!"));
    // The translated text carries a printf-style "%s", which QString::arg would not fill in, hence
    // the plain replacement.
    message.replace(QLatin1String("%s"), panelName);
    prompt().error(message);
    return;
  }
  // The request names no file; PreviewVexoReport adds only the panel and the start callback to the
  // kind.
  PreviewVexoReport({.kind = VexoReportKind::ProjectValidation}, false);
}

void TVexoPanel::ShowPanelReport(const QString& FileName) {
  // No dialog and no check of the file here: the launcher test in PreviewVexoReport is the only
  // condition.
  PreviewVexoReport(
      {.kind = VexoReportKind::Panel, .projectName = openProjectName(), .fileName = FileName},
      true);
}

void TVexoPanel::ShowRELReport(const QString& FileName) {
  // The handler passed last runs when the launcher answers false, that is, for a panel without
  // releasing modules.
  PreviewVexoReport(
      {.kind = VexoReportKind::REL, .projectName = openProjectName(), .fileName = FileName}, true,
      [this] {
        prompt().error(TranslateString(QStringLiteral("No Rel Devices")));
        // Closed here because a report that was not previewed may not have called onStartReport.
        CloseWaitingForm();
      });
}

void TVexoPanel::ShowDialerReport(const QString& FileName) {
  PreviewVexoReport(
      {.kind = VexoReportKind::Dialer, .projectName = openProjectName(), .fileName = FileName},
      true);
}

void TVexoPanel::ShowPanelDiffReport(const QString& aPanelName) {
  ShowPanelDiffReport(aPanelName, nullptr);
}

void TVexoPanel::ShowPanelDiffReport(const QString& aPanelName, TVexoPanel* read) {
  // The compared panel is passed as a plain pointer, so it has to stay alive until the preview
  // returns. The overload without it leaves it null.
  PreviewVexoReport({.kind = VexoReportKind::PanelDiff,
                     .comparedPanel = read,
                     .projectName = CurrentProjectName,
                     .fileName = aPanelName},
                    false);
}
