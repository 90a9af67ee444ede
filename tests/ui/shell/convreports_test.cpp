// The conventional panels' reports through the real main window, which installs the report
// launchers: each panel previews its configuration and difference reports, saved from the
// preview as PDF; a difference report keeps its prepared pages beside the panel; the status
// and history reports show the panel's last status and events.
#include <QDir>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QProcess>
#include <iostream>
#include <utility>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/builtin/smalltemplates.h"
#include "foundation/common/globals.h"
#include "model/panels/conventional/convfixture.h"
#include "reports/frame/reportclock.h"
#include "reports/previewwatcher.h"
#include "shellfixture.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/waitingform.h"

namespace {

// Runs pdftotext with its output sent to standard output, then squeezes each run of blanks and
// line breaks to one space. The column gaps of a table vanish that way, and the tests can look for
// a whole row as one string, such as "2 IDC Zone 2 Yes No".
QString pdfText(const QString& file) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  // ASSERT cannot be used in a function that returns a value, so a missing or failing tool is
  // recorded here and the caller goes on with whatever output there was.
  EXPECT_TRUE(process.waitForFinished(30000) && process.exitCode() == 0) << file.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Members are built in the order of declaration, before the constructor's body, so the temporary
// home exists and the project name is already "Site A" when the window is made. On the way out the
// destructor restores the old project name first; then the folder, the window and, last, the home
// go.
class MainWindowConvReports : public ::testing::Test {
 protected:
  MainWindowConvReports() {
    // The user and the scripted answers must be ready before the window, because the logon takes
    // place while TFormZorvik is being constructed.
    seedUsers({{"admin", "pass"}});
    ModalScript script({logOnAs("admin", "pass")});
    form_ = std::make_unique<TFormZorvik>(TChannel::Harnel);
    // The panels' files in a project folder of their own, named after the window's start.
    folder_ = std::make_unique<ProjectFolder>();
  }
  ~MainWindowConvReports() override { CurrentProjectName = previousProject_; }

  TempHome home_;
  PromptRecorder messages_;
  std::unique_ptr<TFormZorvik> form_;
  std::unique_ptr<ProjectFolder> folder_;
  ProjectFolder& folder() { return *folder_; }
  QString previousProject_ = std::exchange(CurrentProjectName, QStringLiteral("Site A"));
};

TEST_F(MainWindowConvReports, EachPanelPreviewsItsConfigurationReport) {
  ASSERT_TRUE(form_->LoggedOn());
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    const QString model = enumToStr(type);
    SCOPED_TRACE(model.toStdString());
    const auto panel = OpenConvModel(folder(), type, model);
    const QString pdf = home_.file(model + "Report.pdf");
    // Starts as true so that the check below also fails if the preview callback never runs.
    bool waitingAtPreview = true;
    // The watcher has to exist before the report is started, since its callback runs while the
    // preview is open. The variables it refers to outlive the call.
    PreviewWatcher watcher([&](ReportPreview* preview) {
      preview->previewWidget()->updatePreview();
      waitingAtPreview = FormWaiting() != nullptr;
      preview->saveAs(pdf);
    });
    panel->ShowPanelReport(folder().path(model + ".XML"));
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
  // The text stops inside a tag, so no XML parser can accept it, whatever the report expects of a
  // panel file.
  const QString broken = folder().write("Broken.XML", "<Panel Model=\"Brell1004\"><Contact");
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    const auto panel = OpenConvModel(folder(), type);
    PreviewWatcher watcher;
    const QString error = errorText([&] { panel->ShowPanelReport(broken); });
    EXPECT_TRUE(error.contains("Broken.XML")) << error.toStdString();
    EXPECT_EQ(watcher.shown(), 0);
    // The waiting window has to be taken down on the failure path as well.
    EXPECT_EQ(FormWaiting(), nullptr);
  }
}

TEST_F(MainWindowConvReports, EachPanelPreviewsItsDifferenceReportAndKeepsItsPages) {
  ASSERT_TRUE(form_->LoggedOn());
  // Both builds of the report print the same moment.
  SetReportClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30)); });
  // The guard puts the default clock back on every way out, including the early return of a failed
  // ASSERT, so the fixed time does not carry over into later tests.
  const auto systemClock = qScopeGuard([] { SetReportClock({}); });
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    const QString model = enumToStr(type);
    SCOPED_TRACE(model.toStdString());
    const auto panel = OpenConvModel(folder(), type, model);
    // The saved copy differs from the panel file in LCDMessage2 alone: a value X is stored there
    // as "Old X", which gives the report one known difference to print.
    folder().write(model + ".ORG",
                  folder().read(model + ".XML").replace("LCDMessage2=\"", "LCDMessage2=\"Old "));
    const QString pdf = home_.file(model + "Diff.pdf");
    bool cursorAtPreview = true;
    PreviewWatcher watcher([&](ReportPreview* preview) {
      preview->previewWidget()->updatePreview();
      cursorAtPreview = QApplication::overrideCursor() != nullptr;
      preview->saveAs(pdf);
    });
    // Only the panel's name is passed; the saved copy (.ORG) and the prepared pages (.QRP) go by
    // that name in the project folder.
    panel->ShowPanelDiffReport(model);
    EXPECT_EQ(watcher.shown(), 1);
    EXPECT_FALSE(cursorAtPreview);
    const QString prepared = folder().path(model + ".QRP");
    std::cout << "prepared pages " << prepared.toStdString() << ", preview saved as "
              << pdf.toStdString() << std::endl;
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Display Line 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Old ")) << text.toStdString();
    // The kept file is read by pdftotext too, so it is a PDF despite its ending. The texts can be
    // equal only because the clock is fixed.
    EXPECT_EQ(pdfText(prepared), text);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(FormWaiting(), nullptr);
  }
}

TEST_F(MainWindowConvReports, AMissingSavedCopyOrAnUnwritablePreparedFileFailsToTheCaller) {
  ASSERT_TRUE(form_->LoggedOn());
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    const QString model = enumToStr(type);
    SCOPED_TRACE(model.toStdString());
    const auto panel = OpenConvModel(folder(), type, model);
    PreviewWatcher watcher;
    // No .ORG file has been written yet, so this first call fails on the missing copy.
    const QString missing = errorText([&] { panel->ShowPanelDiffReport(model); });
    EXPECT_TRUE(missing.contains(model + ".ORG")) << missing.toStdString();

    // With a copy in place the same call gets past the first failure and reaches the writing of
    // the prepared pages.
    folder().write(model + ".ORG", folder().read(model + ".XML"));
    // A folder cannot be opened for writing as a file, whatever rights the user running the tests
    // has, which a read-only file would not ensure.
    ASSERT_TRUE(QDir().mkpath(folder().path(model + ".QRP")));  // a folder in the file's place
    const QString unwritable = errorText([&] { panel->ShowPanelDiffReport(model); });
    EXPECT_TRUE(unwritable.contains(model + ".QRP")) << unwritable.toStdString();

    EXPECT_EQ(watcher.shown(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(FormWaiting(), nullptr);
  }
}

TEST_F(MainWindowConvReports, EachPanelPreviewsItsStatusAndHistoryReports) {
  ASSERT_TRUE(form_->LoggedOn());
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    const QString model = enumToStr(type);
    SCOPED_TRACE(model.toStdString());
    const auto panel = OpenConvModel(folder(), type, model);
    // Only zone 2 is disabled, so its row stands out. If the searched text were absent, replace
    // would change nothing and the row check below would fail.
    folder().write(model + ".STA", NewPanelStatusDocument().replace(
                                       "IDCName=\"IDC Zone 2\" Disabled=\"No\"",
                                       "IDCName=\"IDC Zone 2\" Disabled=\"Yes\"").toLatin1());
    // The report prints these fields in its own order, date, time, code, state, ID, delivery,
    // success, and turns underscores into blanks: Pre_Alarm becomes Pre Alarm and Account_1
    // becomes Account 1.
    folder().write(model + ".HST",
                   "<EventHistories><EventHistory Date=\"12/01/26\" Time=\"10:01\" "
                   "State=\"Pre_Alarm\" Code=\"Zone\" ID=\"2\" Success=\"Yes\" "
                   "Delivery=\"Account_1\"/></EventHistories>");
    for (const QString kind : {"Status", "History"}) {
      SCOPED_TRACE(kind.toStdString());
      const QString pdf = home_.file(model + kind + ".pdf");
      bool waitingAtPreview = true;
      PreviewWatcher watcher([&](ReportPreview* preview) {
        preview->previewWidget()->updatePreview();
        waitingAtPreview = FormWaiting() != nullptr;
        preview->saveAs(pdf);
      });
      if (kind == "Status")
        panel->ShowStatusReport(folder().path(model + ".STA"));
      else
        panel->ShowHistoryReport(folder().path(model + ".HST"));
      EXPECT_EQ(watcher.shown(), 1);
      EXPECT_FALSE(waitingAtPreview);
      EXPECT_EQ(FormWaiting(), nullptr);
      std::cout << "preview saved as " << pdf.toStdString() << std::endl;
      const QString text = pdfText(pdf);
      EXPECT_TRUE(text.contains("(Project : Site A)")) << text.toStdString();
      if (kind == "Status") {
        // The panel's name, not its status file's.
        EXPECT_TRUE(text.contains("Panel Name: " + model)) << text.toStdString();
        EXPECT_FALSE(text.contains(model + ".STA")) << text.toStdString();
        EXPECT_TRUE(text.contains("2 IDC Zone 2 Yes No")) << text.toStdString();
        // As many zones as the panel has.
        EXPECT_EQ(text.count("IDC Zone "), panel->GetNumIDCZones());
        EXPECT_EQ(text.count("NAC Zone "), panel->GetNumNACZones());
      } else {
        EXPECT_TRUE(text.contains("Panel Name: " + model)) << text.toStdString();
        EXPECT_FALSE(text.contains(model + ".HST")) << text.toStdString();
        EXPECT_TRUE(text.contains("12/01/26 10:01 Zone Pre Alarm 2 Account 1 Yes"))
            << text.toStdString();
      }
    }
  }
}

TEST_F(MainWindowConvReports, AStatusFileThatIsNotWellFormedFailsToTheCaller) {
  ASSERT_TRUE(form_->LoggedOn());
  const QString broken = folder().write("Broken.STA", "<Status><StatusPanel");
  for (const TPanelType type : {TPanelType::Brell1004, TPanelType::Korr1004}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    const auto panel = OpenConvModel(folder(), type);
    PreviewWatcher watcher;
    // The status report reads its own file, so it needs the same check as the panel file: an error
    // that names the file, and no preview.
    const QString error = errorText([&] { panel->ShowStatusReport(broken); });
    EXPECT_TRUE(error.contains("Broken.STA")) << error.toStdString();
    EXPECT_EQ(watcher.shown(), 0);
    EXPECT_EQ(FormWaiting(), nullptr);
  }
}

}  // namespace
