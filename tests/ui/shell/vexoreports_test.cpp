// The releasing and project validation reports of an addressable panel, asked of the panel
// object as its menu commands do, with the real main window's report launchers.
#include <QApplication>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include "common/errortext.h"
#include "common/temphome.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "reports/frame/reportpreview.h"
#include "reports/previewwatcher.h"
#include "ui/widgets/panelobjectsnotice.h"
#include "shellfixture.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/waitingform.h"

namespace {

// The text pdftotext reads from a PDF file.
QString RunText(const QString& pdf) {
  // The lone "-" makes pdftotext write to standard output, and -layout keeps text of one printed
  // row on one line, so phrases such as "41 - 46" can be searched for. A tool that does not start,
  // takes over 30 seconds or exits with an error fails the expectation, and whatever was read is
  // still returned.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000) && process.exitCode() == 0);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The order in which the waiting window and the report previews showed.
class ShownWindows : public QObject {
 public:
  // A filter on the application sees the events of windows created later, which the test has no
  // pointer to beforehand.
  ShownWindows() { qApp->installEventFilter(this); }
  ~ShownWindows() override { qApp->removeEventFilter(this); }
  QStringList order;

 protected:
  // Each Show event of a matching window adds an entry, so a window shown twice appears twice in
  // the order. Returning false lets every event go on to its receiver.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (dynamic_cast<TFormWaiting*>(watched)) order << "waiting";
      if (dynamic_cast<ReportPreview*>(watched)) order << "preview";
    }
    return false;
  }
};

// Members are built in declaration order and destroyed in reverse: the home folder and the prompt
// recorder must exist before the form, whose initializer logs on.
class PanelReports : public ::testing::Test {
 protected:
  // The script has to be in place before the form is constructed, because the logon is answered
  // during construction. The function is static as it runs while the fixture itself is still being
  // built.
  static std::unique_ptr<TFormZorvik> logOn() {
    seedUsers({{"admin", "pass"}});
    ModalScript script({logOnAs("admin", "pass")});
    return std::make_unique<TFormZorvik>(TChannel::Vexo_Mavro);
  }

  // A four-loop panel in a project folder of its own, with a releasing module at 41 to 46
  // when asked.
  std::unique_ptr<OpenedPanel> panelFile(bool releasing) {
    auto opened = std::make_unique<OpenedPanel>(folder, TPanelType::Olvar4);
    TVexoPanel& panel = *opened->panel;
    panel.PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    EXPECT_NE(panel.AddDevice(1, 5, TDeviceModel::Drosk_MM1, true, 1), nullptr);
    if (releasing) {
      // Position n goes to address 40 + n, so the six positions fill 41 to 46, and they are
      // matched up only after all six exist.
      for (int position = 1; position <= 6; ++position)
        EXPECT_NE(panel.AddDevice(1, 40 + position, TDeviceModel::Drosk_REL, true, position),
                  nullptr);
      panel.MatchDualAddressDevices();
    }
    // The reports are given the path of the panel's file, so the devices added above have to be
    // written there first.
    panel.SavePanel();
    return opened;
  }

  // Saves each preview shown as a PDF and prints its path.
  PreviewWatcher::Inspect saveAs(const QString& name) {
    // The name is captured by value because the returned function runs after this call has ended.
    // It also keeps a pointer to the fixture, so it must not outlive the test.
    return [this, name](ReportPreview* preview) {
      preview->previewWidget()->updatePreview();
      // Both states are noted while the preview is still open; once the report call returns, the
      // main window is enabled again and they could no longer be observed.
      waitingAtPreview = FormWaiting() != nullptr;
      mainEnabledAtPreview = form->isEnabled();
      const QString pdf = home.file(name);
      preview->saveAs(pdf);
      saved << pdf;
      std::printf("report PDF: %s\n", qPrintable(pdf));
    };
  }

  TempHome home;
  PromptRecorder messages;
  std::unique_ptr<TFormZorvik> form = logOn();
  // The open project's folder, once the main window has made its own project.
  ProjectFolder folder;
  // The catalogue the panel's devices are made from (the main window keeps its own to itself).
  ProcessCatalogue catalogue;
  QStringList saved;
  // Both flags start as true, the opposite of what the validation test expects, so an inspector
  // that never ran cannot pass for a good result.
  bool waitingAtPreview = true;
  bool mainEnabledAtPreview = true;
};

TEST_F(PanelReports, ReleasingReportPreviewsOnlyAPanelWithReleasingModules) {
  ASSERT_TRUE(form->LoggedOn());
  {
    // The block ends the first panel and its watcher before the second panel is made in the same
    // folder, so each watcher counts the previews of one report.
    auto opened = panelFile(false);
    PreviewWatcher watcher(saveAs("none.pdf"));
    opened->panel->ShowRELReport(opened->file);
    EXPECT_EQ(watcher.shown(), 0);
    EXPECT_TRUE(messages.shown.contains("No Rel Devices"));
  }
  auto opened = panelFile(true);
  PreviewWatcher watcher(saveAs("rel.pdf"));
  opened->panel->ShowRELReport(opened->file);
  ASSERT_EQ(watcher.shown(), 1) << messages.shown.join("|").toStdString();
  ASSERT_EQ(saved.size(), 1);
  const QString text = RunText(saved[0]);
  EXPECT_TRUE(text.contains("Releasing Report"));
  // The six addresses of the module, 40 + 1 to 40 + 6, are printed as one range.
  EXPECT_TRUE(text.contains("41 - 46"));
}

TEST_F(PanelReports, ValidationReportComesAfterTheWaitingWindowOverADisabledMainWindow) {
  ASSERT_TRUE(form->LoggedOn());
  auto opened = panelFile(false);
  // The report call takes no path, so the record must already lie in the project folder under the
  // panel's name.
  folder.write("Panel1.VAL",
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ProjectValidation>"
               "<Record ErrorType=\"1\" Description=\"Loop 2 has no device\"/>"
               "</ProjectValidation>\n");
  // Created after the panel is set up, so the list holds only windows shown by the report.
  ShownWindows windows;
  PreviewWatcher watcher(saveAs("validation.pdf"));
  opened->panel->ShowProjectValidationReport();
  ASSERT_EQ(watcher.shown(), 1) << messages.shown.join("|").toStdString();
  EXPECT_EQ(windows.order, QStringList({"waiting", "preview"}));
  EXPECT_FALSE(waitingAtPreview);
  EXPECT_FALSE(mainEnabledAtPreview);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(FormWaiting(), nullptr);
  ASSERT_EQ(saved.size(), 1);
  const QString text = RunText(saved[0]);
  EXPECT_TRUE(text.contains("Project Validation Report"));
  EXPECT_TRUE(text.contains("Loop 2 has no device"));
}

TEST_F(PanelReports, ConfigurationReportPreviewsOrNamesTheWorkFileItCannotWrite) {
  ASSERT_TRUE(form->LoggedOn());
  auto opened = panelFile(true);
  opened->panel->GetDeviceByAddr(1, 5)->setCorrelation_IN1("10");  // group 5
  opened->panel->SavePanel();
  {
    PreviewWatcher watcher(saveAs("configuration.pdf"));
    opened->panel->ShowPanelReport(opened->file);
    ASSERT_EQ(watcher.shown(), 1) << messages.shown.join("|").toStdString();
    ASSERT_EQ(saved.size(), 1);
    const QString text = RunText(saved[0]);
    EXPECT_TRUE(text.contains("Vexo Panel Configuration Report"));
    EXPECT_TRUE(text.contains("Correlation 5"));
  }
  // A folder stands where the correlations work file goes.
  QFile::remove(folder.path("Panel1.COR"));
  // The subfolder keeps Panel1.COR from being empty, so neither deleting a file nor removing an
  // empty folder of that name can clear the way for the work file.
  ASSERT_TRUE(QDir().mkpath(folder.path("Panel1.COR/kept")));
  PreviewWatcher watcher(saveAs("none.pdf"));
  // The failure reaches the caller as an error naming the file; the checks below make sure that no
  // preview opened and no waiting window stayed behind.
  const QString error = errorText([&] { opened->panel->ShowPanelReport(opened->file); });
  EXPECT_TRUE(error.contains("Panel1.COR")) << error.toStdString();
  EXPECT_EQ(watcher.shown(), 0);
  EXPECT_EQ(FormWaiting(), nullptr);
}

// Each of the four list reports of a panel: its entry point opens its dialog (shown, captured
// and answered with OK) and then the preview, saved as PDF.
TEST_F(PanelReports, TheFourListReportsOpenTheirDialogAndThePreview) {
  ASSERT_TRUE(form->LoggedOn());
  auto opened = panelFile(false);
  TVexoPanel& panel = *opened->panel;
  const char* record =
      "<Record Loop=\"1\" Address=\"5\" Message=\"Hall smoke\" State=\"Alarm\" Status=\"Active\" "
      "Date=\"12/3/19\" Time=\"14:05:07\" Dirty=\"85\" Sensitivity=\"Normal\" COLifeTime=\"N/A\"/>";
  // Writes the shared record under the given root and hands on the result of the write. For
  // "Status" the file holds <Status><Record .../></Status>. Both placeholders are filled in one
  // call, so the record's text is not searched for placeholders.
  const auto data = [&](const char* name, const char* root) {
    return folder.write(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                             "<%1>%2</%1>\n")
                                  .arg(QLatin1String(root), QLatin1String(record))
                                  .toLatin1());
  };
  const struct {
    const char* dialog;
    const char* title;
    // Held as a function so that the data file is written and the report opened only when its turn
    // comes in the loop.
    std::function<void()> show;
  } reports[] = {
      {"FormHistoryFilter", "Panel History Report",
       [&] { panel.ShowHistoryReport(data("Panel1.HST", "History")); }},
      {"FormWalkTestFilter", "Walk Test Report",
       [&] { panel.ShowWalkTestReport(data("Panel1.WAT", "History")); }},
      {"FormDeviceStatusFilter", "Panel Device Status Report",
       [&] { panel.ShowDeviceStatusReport(data("Panel1.ADS", "Status")); }},
      {"FormSensitivityFilter", "Panel Device Maintenance/Sensitivity Report",
       [&] { panel.ShowDeviceSensitivityReport(data("Panel1.SEN", "Sensitivity")); }},
  };
  for (const auto& report : reports) {
    // Emptied for each report, so that saved[0] below is the PDF of this one.
    saved.clear();
    const QString name = QLatin1String(report.dialog);
    // The steps answer the modal windows in the order they open: first the filter dialog, then the
    // preview. Rejecting the preview lets the report call return.
    ModalScript script({[&](QDialog* dialog) {
                          const QString png = home.file(name + ".png");
                          EXPECT_TRUE(dialog->grab().save(png));
                          std::printf("dialog screenshot: %s\n", qPrintable(png));
                          click(dialog, "OkButton");
                        },
                        [&](QDialog* preview) {
                          auto* shown = dynamic_cast<ReportPreview*>(preview);
                          ASSERT_TRUE(shown);
                          saveAs(name + ".pdf")(shown);
                          preview->reject();
                        }});
    report.show();
    EXPECT_TRUE(script.finished()) << report.dialog;
    // value(0) gives an empty string when nothing was shown, so the comparison fails instead of
    // reading past the end of the list.
    EXPECT_EQ(script.shown().value(0), name);
    ASSERT_EQ(saved.size(), 1) << report.dialog;
    const QString text = RunText(saved[0]);
    EXPECT_TRUE(text.contains(QLatin1String(report.title))) << report.dialog;
    EXPECT_TRUE(text.contains("Hall smoke")) << report.dialog;
  }
}

TEST_F(PanelReports, DifferenceReportComesAfterTheWaitingWindowAndAFailureReachesTheCaller) {
  ASSERT_TRUE(form->LoggedOn());
  auto expected = panelFile(false);
  expected->panel->PropPanel()->setDatabase_Version("15");
  expected->panel->SavePanel();
  OpenedPanel actual(folder, TPanelType::Olvar4, QStringLiteral("Panel1.ACT"));
  // This panel is not made by panelFile, so it gets the same loop count and database version by
  // hand. Both panels have a device at address 5; only this one has 6, so 6 must be printed and 5
  // must not.
  actual.panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
  actual.panel->PropPanel()->setDatabase_Version("15");
  ASSERT_NE(actual.panel->AddDevice(1, 5, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  ASSERT_NE(actual.panel->AddDevice(1, 6, TDeviceModel::Drosk_PS, true, 1), nullptr);
  actual.panel->SavePanel();
  {
    ShownWindows windows;
    PreviewWatcher watcher(saveAs("difference.pdf"));
    expected->panel->ShowPanelDiffReport("Panel1", actual.panel.get());
    ASSERT_EQ(watcher.shown(), 1) << messages.shown.join("|").toStdString();
    EXPECT_EQ(windows.order, QStringList({"waiting", "preview"}));
    EXPECT_FALSE(waitingAtPreview);
    ASSERT_EQ(saved.size(), 1);
    const QString text = RunText(saved[0]);
    EXPECT_TRUE(text.contains("Panel Difference Report"));
    // The layout option may pad columns with several spaces, hence the pattern.
    EXPECT_TRUE(text.contains(QRegularExpression("Address +6")));
    EXPECT_FALSE(text.contains(QRegularExpression("Address +5")));
  }
  EXPECT_EQ(FormWaiting(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Replaces the panel's document with text that is not XML, so the comparison fails after the
  // waiting window has opened: the order holds "waiting" alone, and window and cursor must still
  // be restored.
  folder.write("Panel1.XML", "no panel document");
  ShownWindows windows;
  PreviewWatcher watcher;
  // "(no error)" is the text errorText gives when the call throws nothing.
  EXPECT_NE(errorText([&] { expected->panel->ShowPanelDiffReport("Panel1", actual.panel.get()); }), "(no error)");
  EXPECT_EQ(watcher.shown(), 0);
  EXPECT_EQ(windows.order, QStringList({"waiting"}));
  EXPECT_EQ(FormWaiting(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The difference preview prepares its pages from both panels at every repaint. The panel read
// from the hardware freed under it is no longer read (it prints as having no loops); a notice
// that either panel's objects go closes the preview first.
TEST_F(PanelReports, TheDifferencePreviewLetsGoOfThePanelsItCompares) {
  ASSERT_TRUE(form->LoggedOn());
  auto expected = panelFile(false);
  expected->panel->PropPanel()->setDatabase_Version("15");
  expected->panel->SavePanel();
  for (const bool noticed : {false, true}) {
    SCOPED_TRACE(noticed ? "told first" : "freed without a word");
    auto actual = std::make_unique<OpenedPanel>(folder, TPanelType::Olvar4,
                                                QStringLiteral("Panel1.ACT"));
    actual->panel->PropPanel()->setDatabase_Version("15");
    ASSERT_NE(actual->panel->AddDevice(1, 6, TDeviceModel::Drosk_PS, true, 1), nullptr);
    actual->panel->SavePanel();
    bool stillShown = true;
    // Runs while the preview is open. Visibility is read after the notice but before the panel is
    // freed, so it shows the effect of the notice alone.
    PreviewWatcher watcher([&](ReportPreview* preview) {
      if (noticed) PanelObjectsNotice::Send(actual->panel.get());
      stillShown = preview->isVisible();
      actual.reset();
      // Used again as the user would: its pages are prepared once more.
      if (stillShown) {
        // Without the notice the preview survives the panel, so preparing and painting its pages
        // again would touch freed memory if it still held the old pointer.
        preview->previewWidget()->updatePreview();
        preview->grab();
      }
    });
    // Taken before the call because actual is reset during it. Afterwards this pointer dangles and
    // is not used again.
    TVexoPanel* read = actual->panel.get();
    expected->panel->ShowPanelDiffReport("Panel1", read);
    ASSERT_EQ(watcher.shown(), 1) << messages.shown.join("|").toStdString();
    EXPECT_EQ(stillShown, !noticed);
    // Empty only if the inspector ran through to the reset.
    EXPECT_FALSE(actual);
  }
}

TEST_F(PanelReports, DialerReportPreviewsTheAccountsAndLeavesThePanelFileAsItWas) {
  ASSERT_TRUE(form->LoggedOn());
  auto opened = panelFile(false);
  QFile file(opened->file);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  // Closed so that the later open starts reading from the beginning and the whole contents are
  // compared byte for byte.
  file.close();
  PreviewWatcher watcher(saveAs("dialer.pdf"));
  opened->panel->ShowDialerReport(opened->file);
  ASSERT_EQ(watcher.shown(), 1) << messages.shown.join("|").toStdString();
  EXPECT_EQ(FormWaiting(), nullptr);
  ASSERT_EQ(saved.size(), 1);
  const QString text = RunText(saved[0]);
  EXPECT_TRUE(text.contains("Vexo Dialer Report"));
  // A new panel uses no telco account.
  EXPECT_TRUE(text.contains("All Telco Accounts are disabled."));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

}  // namespace
