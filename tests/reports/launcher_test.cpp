/*
 * Tests how a report is opened: which maker the launcher's registry gives, and what the waiting
 * window, the busy cursor and the main window do while it is made and previewed. A test puts its
 * own maker into the registry, calls ShowVexoReport or ShowConvReport, and gets control back after
 * the preview closes. In between, a PreviewWatcher inspects the preview from its event loop and
 * then rejects it, so the watcher must exist before the call, or the preview would wait for a
 * user. Makers and watchers leave what they saw in variables that are checked afterwards.
 */
#include "reports/launch/reportlauncher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QWidget>

#include "common/errortext.h"
#include "common/temphome.h"
#include "reports/launch/reportcaller.h"
#include "reports/previewwatcher.h"
#include "reports/testreport.h"
#include "ui/widgets/waitingform.h"

namespace {

class Launcher : public ::testing::Test {
 protected:
  Launcher() { WriteRecordsTransform(home_); }

  // A maker of the test report over `data`, that notes whether the waiting window was open
  // while the report was made.
  template <typename Request>
  std::function<std::unique_ptr<ReportForm>(const Request&)> maker(const QString& data) {
    return [this, data](const Request& request) {
      // Noted before SetDataFile can throw, so the flag also tells about a build that fails.
      waitingWhileMade_ = FormWaiting() != nullptr;
      auto report = std::make_unique<TestReport>();
      report->OnStartReport = request.onStartReport;
      report->SetDataFile(data);  // throws for a missing file
      return report;
    };
  }

  // Declared first, so it is ready when the constructor body writes the records transform into it.
  // Likewise mainWindow_ precedes launcher_, which is given its address and is destroyed before
  // it.
  TempHome home_;
  QWidget mainWindow_;
  ReportLauncher launcher_{&mainWindow_};
  bool waitingWhileMade_ = false;
};

TEST_F(Launcher, AKindNothingRegisteredRaisesNamingIt) {
  ReportRegistry empty;  // every kind has its report in the program's registry
  const ReportRegistry program = launcher_.registry();
  launcher_.registry() = empty;
  EXPECT_EQ(errorText([&] { launcher_.ShowVexoReport({.kind = VexoReportKind::Dialer}); }),
            "No report is registered for Dialer");
  launcher_.registry() = program;
  EXPECT_EQ(errorText([&] { empty.conv(ConvReportKind::KorrPanelDiff); }),
            "No report is registered for KorrPanelDiff");
  EXPECT_EQ(errorText([&] { empty.convHistory(); }),
            "No report is registered for ConvHistory");
  THistoryFilterChoice choice;
  launcher_.registry().walkTestFilter = nullptr;
  EXPECT_EQ(errorText([&] { launcher_.WalkTestFilterDialog(choice); }),
            "No report filter dialog is registered for WalkTest");
  EXPECT_EQ(FormWaiting(), nullptr);
}

TEST_F(Launcher, ValidationShowsTheWaitingWindowUntilTheReportStartsOverADisabledMainWindow) {
  launcher_.registry().registerVexo(VexoReportKind::ProjectValidation,
                                    maker<VexoReportRequest>(WriteRecords(
                                        home_, "Panel1.VAL", NumberedRecords(3))));
  int callerStarts = 0;
  // Each flag starts at the opposite of what is expected below, so a preview that was never
  // inspected fails the test.
  bool waitingAtPreview = true, mainEnabledAtPreview = true;
  Qt::WindowFlags flags;
  bool maximised = false, fittedToWidth = false;
  PreviewWatcher watcher([&](ReportPreview* preview) {
    maximised = preview->isMaximized();
    fittedToWidth = preview->previewWidget()->zoomMode() == QPrintPreviewWidget::FitToWidth;
    // Makes the preview widget ask for its pages now, so the waiting window is looked for after
    // the report has been asked to draw, not merely after the preview has appeared.
    preview->previewWidget()->updatePreview();
    waitingAtPreview = FormWaiting() != nullptr;
    mainEnabledAtPreview = mainWindow_.isEnabled();
    flags = preview->windowFlags();
  });
  EXPECT_TRUE(launcher_.ShowVexoReport(
      {.kind = VexoReportKind::ProjectValidation, .onStartReport = [&] { ++callerStarts; }}));
  EXPECT_EQ(watcher.shown(), 1);
  EXPECT_TRUE(waitingWhileMade_);
  EXPECT_FALSE(waitingAtPreview);
  EXPECT_GE(callerStarts, 1);
  EXPECT_FALSE(mainEnabledAtPreview);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(maximised);
  EXPECT_TRUE(fittedToWidth);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(mainWindow_.isEnabled());
  EXPECT_EQ(FormWaiting(), nullptr);
}

TEST_F(Launcher, AFailingInputReachesTheCallerOpensNoPreviewAndClearsTheWaitingWindow) {
  for (const VexoReportKind kind : {VexoReportKind::ProjectValidation, VexoReportKind::PanelDiff}) {
    // No test writes Missing.VAL, so the maker throws from SetDataFile, after it has noted the
    // waiting window and before there is a report to preview.
    launcher_.registry().registerVexo(kind, maker<VexoReportRequest>(home_.file("Missing.VAL")));
    PreviewWatcher watcher;
    EXPECT_NE(errorText([&] { launcher_.ShowVexoReport({.kind = kind}); }), "(no error)");
    EXPECT_TRUE(waitingWhileMade_);
    EXPECT_EQ(watcher.shown(), 0);
    EXPECT_EQ(FormWaiting(), nullptr);
    EXPECT_TRUE(mainWindow_.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(Launcher, OtherReportsLeaveTheWaitingWindowToTheirCaller) {
  const QString data = WriteRecords(home_, "Panel1.XML", NumberedRecords(2));
  launcher_.registry().registerVexo(VexoReportKind::Dialer, maker<VexoReportRequest>(data));
  // A maker may return null: ShowVexoReport then returns false and opens no preview, which is why
  // the count below stays at the one from Dialer.
  launcher_.registry().registerVexo(VexoReportKind::REL,
                                    [](const VexoReportRequest&) { return nullptr; });
  PreviewWatcher watcher;
  EXPECT_TRUE(launcher_.ShowVexoReport({.kind = VexoReportKind::Dialer}));
  EXPECT_FALSE(waitingWhileMade_);
  EXPECT_FALSE(launcher_.ShowVexoReport({.kind = VexoReportKind::REL}));  // nothing to show
  EXPECT_EQ(watcher.shown(), 1);
}

TEST_F(Launcher, ADifferenceReportSavesItsPreparedPagesThenBuildsTheReportAgainUnderTheBusyCursor) {
  const QString data = WriteRecords(home_, "Panel1.XML", NumberedRecords(2));
  const QString prepared = home_.file("Panel1.QRP");
  // Each build: whether the busy cursor was on and whether it had the caller's start event.
  std::vector<std::pair<bool, bool>> builds;
  // The shared maker is wrapped, not replaced: the lambda below records the build and passes the
  // request on. It holds builds and make by reference, so it must not be called after this test
  // ends.
  const auto make = maker<ConvReportRequest>(data);
  for (const ConvReportKind kind : {ConvReportKind::BrellPanelDiff, ConvReportKind::KorrPanelDiff})
    launcher_.registry().registerConv(kind, [&](const ConvReportRequest& request) {
      const QCursor* cursor = QApplication::overrideCursor();
      builds.emplace_back(cursor && cursor->shape() == Qt::WaitCursor,
                          bool(request.onStartReport));
      return make(request);
    });
  int starts = 0;
  bool savedAtPreview = false, busyAtPreview = true;
  PreviewWatcher watcher([&](ReportPreview*) {
    savedAtPreview = QFile::exists(prepared);
    busyAtPreview = QApplication::overrideCursor() != nullptr;
  });
  ConvReportRequest request;
  request.kind = ConvReportKind::KorrPanelDiff;
  request.preparedFileName = prepared;
  request.onStartReport = [&] { ++starts; };
  launcher_.ShowConvReport(request);
  EXPECT_TRUE(savedAtPreview);
  EXPECT_FALSE(busyAtPreview);
  // Two builds under the wait cursor: the first carries the caller's start event, the second does
  // not. The starts counted below therefore come from the first build.
  EXPECT_EQ(builds, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));
  EXPECT_GE(starts, 1);
  QFile file(prepared);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The saved pages are a PDF although the name given ends in .QRP.
  EXPECT_TRUE(file.readAll().startsWith("%PDF"));

  // A saved copy that cannot be read: the error reaches the caller, the cursor comes back.
  launcher_.registry().registerConv(ConvReportKind::BrellPanelDiff,
                                    maker<ConvReportRequest>(home_.file("Panel1.ORG")));
  // The rest of the request is kept, prepared file name and start event included; only the kind
  // changes, to the one whose maker now throws.
  request.kind = ConvReportKind::BrellPanelDiff;
  EXPECT_NE(errorText([&] { launcher_.ShowConvReport(request); }), "(no error)");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Still the one preview of the first call, as this watcher has been counting over both.
  EXPECT_EQ(watcher.shown(), 1);
}

TEST_F(Launcher, TheCallerSequenceClearsTheWaitingWindowWhenMakingThrows) {
  PreviewWatcher watcher;
  bool waitingWhileMade = false;
  EXPECT_EQ(errorText([&] {
              // RunReport is called without a launcher or registry. The return type is spelled out
              // because a body that only throws would be deduced to return void.
              RunReport([&](std::function<void()>) -> std::unique_ptr<ReportForm> {
                waitingWhileMade = FormWaiting() != nullptr;
                throw QuenbyError("bad input");
              });
            }),
            "bad input");
  EXPECT_TRUE(waitingWhileMade);
  EXPECT_EQ(FormWaiting(), nullptr);
  EXPECT_EQ(watcher.shown(), 0);
}

}  // namespace
