// The main window's report launchers: installed while it lives, and the waiting window of a
// validation report shown until the report starts.
#include <QPrintPreviewWidget>

#include "common/temphome.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/vexo/vexoreportlauncher.h"
#include "reports/frame/reportform.h"
#include "reports/launch/reportlauncher.h"
#include "reports/previewwatcher.h"
#include "shellfixture.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/waitingform.h"

namespace {

TEST(MainWindowReports, InstallsTheReportLaunchersWhileItLives) {
  TempHome home;
  seedUsers({{"admin", "pass"}});
  PromptRecorder messages;
  auto form = [] {
    ModalScript script({logOnAs("admin", "pass")});
    return std::make_unique<TFormZorvik>(TChannel::Vexo_Mavro);
  }();
  ASSERT_TRUE(form->LoggedOn());
  auto* launcher = dynamic_cast<ReportLauncher*>(vexoReportLauncher());
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(dynamic_cast<ReportLauncher*>(panelReportLauncher()), launcher);

  // A validation report: the waiting window is up while the report is made, gone once it
  // starts; the main window is disabled under the preview and enabled after it.
  bool waitingWhileMade = false, waitingAtPreview = true, enabledAtPreview = true;
  int starts = 0;
  launcher->registry().registerVexo(
      VexoReportKind::ProjectValidation, [&](const VexoReportRequest& request) {
        waitingWhileMade = FormWaiting() != nullptr && FormWaiting()->isVisible();
        auto report = std::make_unique<ReportForm>("Validation", QPageLayout::Portrait);
        report->engine().addBand(BandType::Title, 20).addLabel({0, 0, 200, 20}, "Findings",
                                                               ReportFont(10));
        report->OnStartReport = request.onStartReport;
        return report;
      });
  PreviewWatcher watcher([&](ReportPreview* preview) {
    preview->previewWidget()->updatePreview();
    waitingAtPreview = FormWaiting() != nullptr;
    enabledAtPreview = form->isEnabled();
  });
  EXPECT_TRUE(launcher->ShowVexoReport(
      {.kind = VexoReportKind::ProjectValidation, .onStartReport = [&] { ++starts; }}));
  EXPECT_EQ(watcher.shown(), 1);
  EXPECT_TRUE(waitingWhileMade);
  EXPECT_GE(starts, 1);
  EXPECT_FALSE(waitingAtPreview);
  EXPECT_FALSE(enabledAtPreview);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(FormWaiting(), nullptr);

  form.reset();
  EXPECT_EQ(vexoReportLauncher(), nullptr);
  EXPECT_EQ(panelReportLauncher(), nullptr);
}

}  // namespace
