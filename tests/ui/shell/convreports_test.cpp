// The conventional panels' reports through the real main window, which installs the report
// launchers: each panel previews its report, saved from the preview as PDF.
#include <QPrintPreviewWidget>
#include <QProcess>
#include <iostream>
#include <utility>

#include "common/errortext.h"
#include "common/temphome.h"
#include "foundation/common/globals.h"
#include "model/panels/conventional/convfixture.h"
#include "reports/previewwatcher.h"
#include "shellfixture.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/waitingform.h"

namespace {

QString pdfText(const QString& file) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000) && process.exitCode() == 0) << file.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

class MainWindowConvReports : public ::testing::Test {
 protected:
  MainWindowConvReports() {
    seedUsers({{"admin", "pass"}});
    ModalScript script({logOnAs("admin", "pass")});
    form_ = std::make_unique<TFormZorvik>(TChannel::Harnel);
  }
  ~MainWindowConvReports() override { CurrentProjectName = previousProject_; }

  TempHome home_;
  PromptRecorder messages_;
  std::unique_ptr<TFormZorvik> form_;
  ProjectFolder folder_;
  QString previousProject_ = std::exchange(CurrentProjectName, QStringLiteral("Site A"));
};

TEST_F(MainWindowConvReports, EachPanelPreviewsItsConfigurationReport) {
  ASSERT_TRUE(form_->LoggedOn());
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    const QString model = enumToStr(type);
    SCOPED_TRACE(model.toStdString());
    const auto panel = OpenConvModel(folder_, type, model);
    const QString pdf = home_.file(model + "Report.pdf");
    bool waitingAtPreview = true;
    PreviewWatcher watcher([&](ReportPreview* preview) {
      preview->previewWidget()->updatePreview();
      waitingAtPreview = FormWaiting() != nullptr;
      preview->saveAs(pdf);
    });
    panel->ShowPanelReport(folder_.path(model + ".XML"));
    EXPECT_EQ(watcher.shown(), 1);
    EXPECT_FALSE(waitingAtPreview);
    std::cout << "preview saved as " << pdf.toStdString() << std::endl;
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Panel Configuration Report Project : Site A")) << text.toStdString();
    EXPECT_TRUE(text.contains("Model " + model));
    EXPECT_TRUE(text.contains("Peripherals"));
    EXPECT_EQ(FormWaiting(), nullptr);
  }
}

TEST_F(MainWindowConvReports, APanelFileThatIsNotWellFormedFailsToTheCaller) {
  ASSERT_TRUE(form_->LoggedOn());
  const QString broken = folder_.write("Broken.XML", "<Panel Model=\"Brell1004\"><Contact");
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    const auto panel = OpenConvModel(folder_, type);
    PreviewWatcher watcher;
    const QString error = errorText([&] { panel->ShowPanelReport(broken); });
    EXPECT_TRUE(error.contains("Broken.XML")) << error.toStdString();
    EXPECT_EQ(watcher.shown(), 0);
    EXPECT_EQ(FormWaiting(), nullptr);
  }
}

}  // namespace
