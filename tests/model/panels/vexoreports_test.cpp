/*
 * Checks what a panel asks of the report launcher: the request's kind, file, project name and
 * filter, and the wait window calls around it. The fixture opens a panel in a temporary project
 * and puts recorders in place of prompts, shell and launcher, so a test calls a Show method and
 * then reads what was recorded. Filter choices are preset on the launcher fake, which hands them
 * back as the dialog's answer. The recorders keep adding to their lists, so the tests that loop
 * over cases clear the requests before each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "foundation/common/globals.h"
#include "foundation/common/textroutines.h"
#include "model/panels/vexopanelfixture.h"
#include "model/panels/vexoreportfakes.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// The open project's folder with the project's own name.
class NamedProject : public ProjectFolderSource {
 public:
  // Registers itself with the process-wide VexoFiles object, so the destructor has to take the
  // pointer out again before this object is gone.
  explicit NamedProject(QString folder) : folder_(std::move(folder)) {
    VexoFiles().SetPropProject(this);
  }
  ~NamedProject() override { VexoFiles().SetPropProject(nullptr); }
  QString Folder() const override { return folder_; }
  // Differs from the "Site" in CurrentProjectName on purpose: a request's project name then shows
  // which of the two sources a report used.
  QString ProjectName() const override { return QStringLiteral("Hospital"); }

 private:
  QString folder_;
};

class VexoReports : public ::testing::Test {
 protected:
  // The exchange sets the global name and keeps the old one in a single step, before the other
  // members are built; the destructor puts it back so that later tests do not see "Site".
  VexoReports() : previousProject_(std::exchange(CurrentProjectName, QStringLiteral("Site"))) {
    panel.PropPanel()->setFirmware_Version(QStringLiteral("4.21"));
  }
  ~VexoReports() override { CurrentProjectName = previousProject_; }

  QString writeData(const char* name) { return folder.write(name, "<Data/>"); }

  QString previousProject_;
  // Declaration order matters from here: opened writes its panel file into folder, panel refers
  // into opened, and project takes its path from opened.file.
  ProjectFolder folder;
  OpenedPanel opened{folder, TPanelType::Tarn64};
  TVexoPanel& panel = *opened.panel;
  NamedProject project{QFileInfo(opened.file).path() + u'/'};
  PromptRecorder prompt;
  RecordingShell shell;
  RecordingVexoReports reports;
};

const QStringList kWaitWindow = {"show wait", "close wait", "forget wait"};

// Every entry point hands its report the right file, project name and panel, with the wait
// window around it where the report has one.
TEST_F(VexoReports, EachReportGetsItsRequest) {
  const QString hst = writeData("Panel1.HST");
  const QString wat = writeData("Panel1.WAT");
  const QString ads = writeData("Panel1.ADS");
  const QString sen = writeData("Panel1.SEN");
  // The validation report takes no file argument and looks for this file itself; without it the
  // panel only shows a prompt.
  writeData("Panel1.VAL");
  // At least one box must be ticked, or the device status report stops at a prompt instead of
  // making a request.
  reports.deviceStatus.Boxes[0] = true;
  const struct {
    const char* name;
    std::function<void()> show;
    VexoReportKind kind;
    QString file;
    QString projectName;
    QString panelVersion;
    bool waitWindow;
  } cases[] = {
      {"history", [&] { panel.ShowHistoryReport(hst); }, VexoReportKind::History, hst, "Site",
       "4.21", true},
      {"walk test", [&] { panel.ShowWalkTestReport(wat); }, VexoReportKind::WalkTest, wat, "Site",
       "4.21", true},
      {"device status", [&] { panel.ShowDeviceStatusReport(ads); }, VexoReportKind::DeviceStatus,
       ads, "Site", "4.21", true},
      {"sensitivity", [&] { panel.ShowDeviceSensitivityReport(sen); },
       VexoReportKind::Sensitivity, sen, "Site", "4.21", true},
      {"validation", [&] { panel.ShowProjectValidationReport(); },
       VexoReportKind::ProjectValidation, "", "", "", false},
      {"panel", [&] { panel.ShowPanelReport("Panel1.XML"); }, VexoReportKind::Panel,
       "Panel1.XML", "Hospital", "", true},
      {"REL", [&] { panel.ShowRELReport("Panel1.XML"); }, VexoReportKind::REL, "Panel1.XML",
       "Hospital", "", true},
      {"dialer", [&] { panel.ShowDialerReport("Panel1.XML"); }, VexoReportKind::Dialer,
       "Panel1.XML", "Hospital", "", true},
      {"difference", [&] { panel.ShowPanelDiffReport("Panel1"); }, VexoReportKind::PanelDiff,
       "Panel1", "Site", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports.requests.clear();
    shell.calls.clear();
    c.show();
    ASSERT_EQ(reports.requests.size(), 1u);
    const VexoReportRequest& request = reports.requests[0];
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.panel, &panel);
    EXPECT_EQ(request.fileName, c.file);
    EXPECT_EQ(request.projectName, c.projectName);
    EXPECT_EQ(request.panelVersion, c.panelVersion);
    // The fake starts each report at once, which closes the wait window even for the two reports
    // that never showed one; those leave a lone "close wait".
    EXPECT_EQ(shell.calls, c.waitWindow ? kWaitWindow : QStringList({"close wait"}));
  }
  EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(VexoReports, HistoryAndWalkTestFilters) {
  const QDate day(2024, 3, 9);
  // Built with a formatting call instead of a literal, so the expected label follows whatever form
  // the date format yields.
  const QString fromDay = " from " + FormatDateTime("ddddd", QDateTime(day, {}));
  // The two reports carry the same choice differently: history puts the state name in stateFilter
  // and leaves filter empty, walk test does the reverse. A date alone, with type 0, already counts
  // as filtered, yet it appears only in the label.
  const struct {
    bool walkTest;
    int type;
    bool fromDate;
    bool filtered;
    QString state;
    QString filter;
    QString label;
  } cases[] = {
      {false, 0, false, false, "", "", "All Events"},
      {false, 1, false, true, "Alarm", "", "All Alarm Events"},
      {false, 2, true, true, "Trouble", "", "All Trouble Events" + fromDay},
      {false, 0, true, true, "", "", "All Events" + fromDay},
      {true, 0, false, false, "", "", "All Events"},
      {true, 1, false, true, "", "State = 'Alarm*'", "All Alarm Events"},
      {true, 2, true, true, "", "(State = 'Trouble')", "All Trouble Events" + fromDay},
  };
  const QString file = writeData("Panel1.HST");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.walkTest) + " " + std::to_string(c.type) + " " +
                 std::to_string(c.fromDate));
    reports.requests.clear();
    reports.history = {.FilterType = c.type, .FromDate = c.fromDate, .Date = day};
    c.walkTest ? panel.ShowWalkTestReport(file) : panel.ShowHistoryReport(file);
    ASSERT_EQ(reports.requests.size(), 1u);
    const VexoReportRequest& request = reports.requests[0];
    EXPECT_EQ(request.filtered, c.filtered);
    EXPECT_EQ(request.stateFilter, c.state);
    EXPECT_EQ(request.filter, c.filter);
    EXPECT_EQ(request.filterLabel, c.label);
  }
}

TEST_F(VexoReports, DeviceStatusConditionsJoinInTheDialogsOrder) {
  // Box 6 stands for whatever the named states leave over, so its condition excludes each of them
  // and the empty state.
  const QString others =
      "State <> '' and State <> 'Monitor' and State <> 'Alarm*' and State <> 'Supervisory' and "
      "State <> 'Trouble' and State <> 'Disable' and State <> 'LatchedOut'";
  // The text is compared exactly, spacing included. Conditions are normally chained with "or", but
  // box 1 together with box 6 puts brackets around both sides, while boxes 7 and 8 are simply
  // appended after box 6.
  const struct {
    std::vector<int> boxes;  // from 1
    QString filter;
    QString label;
  } cases[] = {
      {{1, 2}, "State = 'Monitor'or State = 'Alarm*'", "Monitor, Alarm"},
      {{3, 4, 5}, "State = 'Supervisory'or State = 'Trouble'or State = 'Disable'",
       "Supervisory, Trouble, Disable"},
      {{6}, others, "Other Conditions"},
      {{1, 6}, "(State = 'Monitor') or (" + others + ")", "Monitor, Other Conditions"},
      {{6, 7, 8}, others + "or State = 'LatchedOut'or State = 'Disabled Groups'",
       "Other Conditions, Latched, Disabled Group"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label.toStdString());
    TDeviceStatusFilterChoice choice;
    // Boxes are numbered from 1 in the table and from 0 in the array, so box 6 sets Boxes[5].
    for (int box : c.boxes) choice.Boxes[box - 1] = true;
    QString filter;
    QString label;
    EXPECT_TRUE(TVexoPanel::DeviceStatusFilter(choice, filter, label));
    EXPECT_EQ(filter, c.filter);
    EXPECT_EQ(label, c.label);
  }

  // Through the entry point: the report gets the filtered data set.
  reports.deviceStatus.Boxes[0] = reports.deviceStatus.Boxes[1] = true;
  panel.ShowDeviceStatusReport(writeData("Panel1.ADS"));
  ASSERT_EQ(reports.requests.size(), 1u);
  EXPECT_TRUE(reports.requests[0].filtered);
  EXPECT_EQ(reports.requests[0].filter, "State = 'Monitor'or State = 'Alarm*'");
  EXPECT_EQ(reports.requests[0].filterLabel, "Monitor, Alarm");
}

TEST_F(VexoReports, SensitivityFilters) {
  // Type 0 means no filter: the request must then be unfiltered with an empty condition, while
  // types 1 and 2 set a lower limit of 20 or 80.
  const struct {
    int type;
    QString filter;
    QString label;
  } cases[] = {
      {0, "", "All Devices"},
      {1, "Dirty >= 20", "Devices >= 20% Dirty"},
      {2, "Dirty >= 80", "Devices >= 80% Dirty"},
  };
  const QString file = writeData("Panel1.SEN");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    reports.requests.clear();
    reports.sensitivity.SensitivityFilter = c.type;
    panel.ShowDeviceSensitivityReport(file);
    ASSERT_EQ(reports.requests.size(), 1u);
    EXPECT_EQ(reports.requests[0].filtered, c.type != 0);
    EXPECT_EQ(reports.requests[0].filter, c.filter);
    EXPECT_EQ(reports.requests[0].filterLabel, c.label);
  }
}

// A missing data file, a cancelled dialog or a filter without conditions shows no report and
// no wait window.
TEST_F(VexoReports, NothingToShowOpensNoReport) {
  // Neither file has been written, so both calls must give up before a dialog is opened.
  panel.ShowHistoryReport(folder.path("Panel1.HST"));
  panel.ShowDeviceStatusReport(folder.path("Panel1.ADS"));
  EXPECT_TRUE(reports.dialogs.isEmpty());

  // The files exist now and the dialogs do open, but a cancelled one must end the call without a
  // request or a prompt.
  reports.ok = false;
  panel.ShowWalkTestReport(writeData("Panel1.WAT"));
  panel.ShowDeviceSensitivityReport(writeData("Panel1.SEN"));
  EXPECT_EQ(reports.dialogs, QStringList({"walk test", "sensitivity"}));

  // The dialog is accepted here with no box ticked, which is told to the user, unlike a cancel.
  reports.ok = true;
  panel.ShowDeviceStatusReport(writeData("Panel1.ADS"));
  EXPECT_EQ(prompt.shown, QStringList({"None of the option is selected"}));

  panel.ShowProjectValidationReport();
  // Prompts accumulate, so only the last one belongs to this call; Panel1.VAL was never written in
  // this test.
  EXPECT_EQ(prompt.shown.last(), "Panel1 Project Validation file not found!");

  EXPECT_TRUE(reports.requests.empty());
  EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(VexoReports, ARELReportWithoutReleasingModulesSaysSoAndClosesTheWaitWindow) {
  // The fake still starts the report before it returns false. That gives the first "close wait";
  // the second follows from the false result, and the window is forgotten last.
  reports.shows = false;
  panel.ShowRELReport(folder.path("Panel1.XML"));
  EXPECT_EQ(prompt.shown, QStringList({"No Rel Devices"}));
  EXPECT_EQ(shell.calls, QStringList({"show wait", "close wait", "close wait", "forget wait"}));
}

TEST_F(VexoReports, AFailingReportStillForgetsTheWaitWindow) {
  // The fake throws before it starts the report, so no "close wait" is recorded; "forget wait"
  // must still come while the exception passes through to the caller.
  reports.fail = true;
  EXPECT_THROW(panel.ShowPanelReport(folder.path("Panel1.XML")), std::runtime_error);
  EXPECT_EQ(shell.calls, QStringList({"show wait", "forget wait"}));
}

}  // namespace
