/*
 * Checks that the three report calls of a conventional panel each hand the launcher one request
 * with the right kind, project, file and zone counts, and that the shell sees the wait window
 * calls in the right order. Each table row opens a panel in its own folder, puts a recorder in
 * place as the launcher, makes one call and compares what was recorded. The shell and the launcher
 * have to be in place before the report is asked for.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/common/globals.h"
#include "model/panels/conventional/convfixture.h"

namespace {

// Acts as the report launcher from its construction to its destruction, which puts null back, so a
// case leaves no pointer to a dead recorder behind.
class RecordingConvReports : public PanelReportLauncher {
 public:
  RecordingConvReports() { setPanelReportLauncher(this); }
  ~RecordingConvReports() override { setPanelReportLauncher(nullptr); }
  void ShowConvHistoryReport(const ConvHistoryReportRequest&) override {}
  void ShowConvReport(const ConvReportRequest& request) override {
    requests.push_back(request);
    // The report counts as started at once, so the closing of the wait window is already recorded
    // when the report call returns.
    request.onStartReport();
  }
  std::vector<ConvReportRequest> requests;
};

enum class Report { Panel, Status, Diff };

// Each report gets its form's request for the open project; the wait window shows until the
// report starts where the family has one for that report.
TEST(ConventionalReports, EachReportGetsItsRequestAndItsWaitWindow) {
  const struct {
    TPanelType type;
    Report report;
    ConvReportKind kind;
    bool waitWindow;
  } cases[] = {
      {TPanelType::Brell302, Report::Panel, ConvReportKind::BrellPanel, true},
      {TPanelType::Brell302, Report::Status, ConvReportKind::PanelStatus, false},
      {TPanelType::Brell302, Report::Diff, ConvReportKind::BrellPanelDiff, true},
      {TPanelType::Korr1004, Report::Panel, ConvReportKind::KorrPanel, true},
      {TPanelType::Korr1004, Report::Status, ConvReportKind::PanelStatus, true},
      {TPanelType::Korr1004, Report::Diff, ConvReportKind::KorrPanelDiff, false},
  };
  const QString previousProject = std::exchange(CurrentProjectName, QStringLiteral("Site"));
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString() + " " + std::to_string(int(c.report)));
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, c.type);
    RecordingShell shell;
    RecordingConvReports reports;
    // A diff report is asked for by bare panel name, the other two by full path; the request must
    // carry the same text in fileName.
    const QString file =
        c.report == Report::Diff
            ? QStringLiteral("Panel1")
            : folder.path(c.report == Report::Status ? "Panel1.STA" : "Panel1.XML");
    switch (c.report) {
      case Report::Panel:
        panel->ShowPanelReport(file);
        break;
      case Report::Status:
        panel->ShowStatusReport(file);
        break;
      case Report::Diff:
        panel->ShowPanelDiffReport(file);
        break;
    }
    ASSERT_EQ(reports.requests.size(), 1u);
    const ConvReportRequest& request = reports.requests[0];
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.projectName, "Site");
    EXPECT_EQ(request.fileName, file);
    if (c.report == Report::Status) {
      EXPECT_EQ(request.numNAC, panel->NumNACZones());
      EXPECT_EQ(request.numIDC, panel->NumIDCZones());
    }
    // For the name Panel1 the diff request also points to Panel1.QRP in the project folder; the
    // other reports leave this field empty.
    EXPECT_EQ(request.preparedFileName,
              c.report == Report::Diff ? folder.path("Panel1.QRP") : QString());
    // The close is expected even where no wait window was shown.
    EXPECT_EQ(shell.calls, c.waitWindow ? QStringList({"show wait", "close wait", "forget wait"})
                                        : QStringList({"close wait"}));
  }
  CurrentProjectName = previousProject;
}

}  // namespace
