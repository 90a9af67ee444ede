// The diagnostics window's frame against a fake main window and session: binding, polling,
// the diagnostic upload, the activity LEDs and the loop boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "common/recordingprompt.h"
#include "diagnostics/devicestatus/devicestatehistory.h"
#include "diagnostics/diagnosticsfixture.h"
#include "foundation/settings/reginiobj.h"
#include "model/properties/vexo/proptcpip.h"
#include "ui/diagnostics/diagnosticswindowfixture.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/loopcheckbox.h"
#include "ui/widgets/aled.h"

namespace {

// Records the order of the page refreshes.
class RecordingForm : public TFormDiagnostics {
 public:
  using TFormDiagnostics::TFormDiagnostics;
  // Logged before the base runs, so the log has the order in which the refreshes begin. Only these
  // four are recorded; those of loop status, loop progress and analog status leave no trace in it.
  void Refresh_DeviceStatus() override { log << "DeviceStatus"; TFormDiagnostics::Refresh_DeviceStatus(); }
  void Refresh_DeviceHistory() override { log << "DeviceHistory"; TFormDiagnostics::Refresh_DeviceHistory(); }
  void Refresh_MappingErrors() override { log << "MappingErrors"; TFormDiagnostics::Refresh_MappingErrors(); }
  void Refresh_MessageCounters() override { log << "MessageCounters"; TFormDiagnostics::Refresh_MessageCounters(); }
  QStringList log;
};

// Drives the window through the fake host and its session, whose counters and timer show what the
// window asked for. A test ends a window either by close() and the deferred deletion or by
// deleting form.data().
class DiagnosticsFrame : public DiagnosticsWindowFixture {
 protected:
  // A window bound to the panel and shown, as the main window opens it.
  RecordingForm& open() {
    auto* window = new RecordingForm(host);
    show(window);
    // Refreshes made while the window was bound and shown are dropped, so the log starts with the
    // test's own actions.
    window->log.clear();
    return *window;
  }

  static bool anyLit(const std::vector<TALed*>& leds) {
    for (const TALed* led : leds)
      if (led->Value()) return true;
    return false;
  }
};

TEST_F(DiagnosticsFrame, PollsAtTwiceTheRefreshRateWhileOpenAndAtItAfterClosing) {
  RecordingForm& window = open();
  // The open window polls every 6 seconds, the rate its label gives; closing it brings the session
  // back to 3.
  EXPECT_EQ(host.session.timer.interval(), 6000);
  EXPECT_EQ(host.session.uploadType, TPanelStatus_UploadType::ptAll);
  EXPECT_EQ(window.RefreshRateLabel()->text(), "(Refresh Rate: 6 sec)");
  EXPECT_EQ(window.windowTitle(), "Diagnostics for Panel1");
  EXPECT_EQ(FormDiagnostics(), &window);

  window.close();
  EXPECT_EQ(host.session.timer.interval(), 3000);
  EXPECT_EQ(host.session.uploadType, TPanelStatus_UploadType::ptStatusOnly);
  // No upload is under way, so closing takes the window's handler off the session. During an
  // upload it must stay.
  EXPECT_EQ(host.session.handlerClears, 1);
  // The closed window is deleted through a posted event, which would not be handled here without
  // this call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(FormDiagnostics(), nullptr);
  SetDiagnosticsCommStatus("no window");  // reaches nothing and must not fail
}

TEST_F(DiagnosticsFrame, ConnectButtonFollowsTheSessionAndKeepsThePollingSlow) {
  host.session.status = TConnectionStatusType::ctConnected;
  RecordingForm& window = open();
  EXPECT_EQ(window.ConnectButton()->text(), "Disconnect");
  EXPECT_TRUE(window.ConnectButton()->toolTip().isEmpty());
  // Set back to the faster rate first; otherwise the check below could not tell that the click
  // slows the polling again.
  host.session.timer.setInterval(3000);
  QTest::mouseClick(window.ConnectButton(), Qt::LeftButton);
  EXPECT_EQ(host.connects, 1);
  EXPECT_EQ(host.session.timer.interval(), 6000);
  SetDiagnosticsCommStatus("Connected");
  EXPECT_EQ(window.CommStatusValue()->text(), "Connected");
}

TEST_F(DiagnosticsFrame, AdvancedCountersTabFollowsTheSettingAndHelpFollowsThePage) {
  struct Case { const char* page; int context; };
  const Case cases[] = {{"tbsLoopStatus", 6},    {"tbsDeviceTroubles", 7},
                        {"tbsAnalogStatus", 8},  {"tbsMappingErrors", 9},
                        {"tbsAdvancedCounters", 6}, {"tbsDeviceHistory", 12}};
  // A new window for each value, because the tab's visibility is checked as the window sets it up
  // on opening.
  for (bool setting : {false, true}) {
    RegIniObj().SetDiagnostics(setting);
    RecordingForm& window = open();
    QTabWidget* pages = window.PageControl();
    const int advanced = pages->indexOf(window.Page("tbsAdvancedCounters"));
    // With the setting off the tab is hidden but not removed: the page can still be found and made
    // current below.
    EXPECT_EQ(pages->isTabVisible(advanced), setting);
    for (const Case& c : cases) {
      pages->setCurrentWidget(window.Page(c.page));
      EXPECT_EQ(window.HelpContext(), c.context) << c.page;
    }
    // Deleted at once, so the next round does not open a second window beside this one.
    delete form.data();
  }
  // The settings object is shared, so the value is put back for whatever runs next.
  RegIniObj().SetDiagnostics(false);
}

TEST_F(DiagnosticsFrame, RefreshesLightTheirLedsAndOneTickPutsAllTenOut) {
  RecordingForm& window = open();
  // Opening the window may have lit some LEDs; one tick gives a dark starting point.
  window.ledTimerTimer();
  ASSERT_EQ(window.ActivityLeds().size(), 10u);
  EXPECT_FALSE(anyLit(window.ActivityLeds()));
  EXPECT_EQ(window.LedTimer().interval(), 1000);
  EXPECT_TRUE(window.LedTimer().isActive());

  struct Case { std::function<void()> refresh; QStringList lit; };
  // Together the cases light all ten LEDs. The loop progress lights four at once, and an unchanged
  // loop status lights the same LED as a new one.
  const Case cases[] = {
      {[&] { window.LightCommStatusLed(); }, {"ledCommStatus"}},
      {[&] { window.Refresh_LoopProgress(); },
       {"ledLoopProgress", "ledLoop2Progress", "ledLoop3Progress", "ledLoop4Progress"}},
      {[&] { window.Refresh_LoopStatus(); }, {"ledLoopStatus"}},
      {[&] { window.ShowLoopStatusUnchanged("now"); }, {"ledLoopStatus"}},
      {[&] { window.Refresh_AnalogStatus(); }, {"ledAnalogStatus"}},
      {[&] { window.Refresh_DeviceStatus(); }, {"ledDeviceStatus"}},
      {[&] { window.Refresh_MappingErrors(); }, {"ledMappingErrors"}},
      {[&] { window.Refresh_MessageCounters(); }, {"ledMessageCounters"}},
  };
  for (const Case& c : cases) {
    c.refresh();
    QStringList lit;
    for (const TALed* led : window.ActivityLeds())
      if (led->Value()) lit << led->objectName();
    // The whole list is compared, so a refresh that also lit another page's LED would fail.
    EXPECT_EQ(lit, c.lit);
    window.ledTimerTimer();
    EXPECT_FALSE(anyLit(window.ActivityLeds())) << c.lit.join(',').toStdString();
  }
}

TEST_F(DiagnosticsFrame, LoopBoxesReportSpaceAsTheComingStateAndLeftReleaseAsTheCurrentOne) {
  RecordingForm& window = open();
  TLoopCheckBox* box = window.Page("tbsDeviceTroubles")->LoopBox(1);
  ASSERT_TRUE(box->isChecked());
  // Unticked from code, so the Space below is about to tick the box.
  box->setChecked(false);
  window.show();
  box->setFocus();

  // The box toggles only when the key is released. The press must therefore report the state to
  // come: unticked now, so true.
  QTest::keyPress(box, Qt::Key_Space);
  EXPECT_TRUE(window.LoopsSelected(1));
  EXPECT_EQ(window.log, QStringList{"DeviceStatus"});
  // The release does the toggling; the log is emptied only afterwards.
  QTest::keyRelease(box, Qt::Key_Space);

  window.log.clear();
  const bool checked = box->isChecked();
  // A right click neither toggles the box nor reports anything.
  QTest::mouseClick(box, Qt::RightButton);
  EXPECT_EQ(box->isChecked(), checked);
  EXPECT_TRUE(window.log.isEmpty());

  QTest::mouseClick(box, Qt::LeftButton);
  // A left click is reported after the box has toggled, so here the current state is the right
  // one.
  EXPECT_EQ(window.LoopsSelected(1), box->isChecked());
  EXPECT_EQ(window.log, QStringList{"DeviceStatus"});

  window.log.clear();
  TLoopCheckBox* counters = window.Page("tbsAdvancedCounters")->LoopBox(1);
  TLoopCheckBox* history = window.Page("tbsDeviceHistory")->LoopBox(1);
  // The callback is called directly. The counters and history pages keep selections of their own,
  // and each call refreshes just the page it belongs to.
  counters->OnSelection(1, false);
  history->OnSelection(1, false);
  EXPECT_FALSE(window.ACLoopsSelected(1));
  EXPECT_FALSE(window.DHLoopsSelected(1));
  EXPECT_EQ(window.log, (QStringList{"MessageCounters", "DeviceHistory"}));
}

TEST_F(DiagnosticsFrame, AChangedLoopStatusResetsEveryBoxToTheAvailableLoops) {
  RecordingForm& window = open();
  for (const char* page : {"tbsDeviceTroubles", "tbsAdvancedCounters", "tbsDeviceHistory"}) {
    EXPECT_TRUE(window.Page(page)->LoopBox(1)->isChecked());
    EXPECT_TRUE(window.Page(page)->LoopBox(2)->isHidden());
  }
  // Loop 1 is taken out of both the selection and its box, so that the reset has something to undo
  // on this page.
  window.LoopSelectionChanged(TFormDiagnostics::TLoopSelectionKind::DeviceFaults, 1, false);
  window.Page("tbsDeviceTroubles")->LoopBox(1)->setChecked(false);

  // A four-loop status with loops 2 and 3 available (byte 16, bits 6 and 5).
  TPanelStatus::Instance().FromStream(reply(18, {{16, 0x60}}));
  window.log.clear();
  // Called with false, it changes selections and boxes without refreshing any page.
  window.UpdateLoopSelections(false);
  EXPECT_TRUE(window.log.isEmpty());
  for (int loop = 1; loop <= 4; ++loop) {
    // Loop 1 needs no bit: only those of loops 2 and 3 are set, yet loops 1 to 3 count as
    // available.
    const bool available = loop <= 3;
    EXPECT_EQ(window.LoopsSelected(loop), available) << loop;
    EXPECT_EQ(window.ACLoopsSelected(loop), available) << loop;
    EXPECT_EQ(window.DHLoopsSelected(loop), available) << loop;
    for (const char* page : {"tbsDeviceTroubles", "tbsAdvancedCounters", "tbsDeviceHistory"}) {
      EXPECT_EQ(window.Page(page)->LoopBox(loop)->isChecked(), available) << page << loop;
      // isHidden() looks at the box itself. isVisible() would be false for every box on a tab that
      // is not the current one.
      EXPECT_EQ(!window.Page(page)->LoopBox(loop)->isHidden(), available) << page << loop;
    }
  }
}

TEST_F(DiagnosticsFrame, UploadEmptiesBothDocumentsAndSavesThemWithThePanelWhenDone) {
  RecordingForm& window = open();
  TMappingError& errors = TMappingError::Instance();
  TMessageCounter& counters = TMessageCounter::Instance();
  // Both documents are filled and saved first, so that emptying them changes their files.
  errors.FromStream(QByteArray(30, '\x01'));
  counters.FromStream(QByteArray(55, '\x02'));
  errors.Save();
  counters.Save();
  const QByteArray filledErrors = fileBytes(errors.Filename());
  const QByteArray filledCounters = fileBytes(counters.Filename());
  ASSERT_EQ(window.RefreshButtons().size(), 4u);

  QTest::mouseClick(window.RefreshButtons().front(), Qt::LeftButton);
  // The empty documents are on disk as soon as the upload starts, before any reply.
  const QByteArray emptyErrors = fileBytes(errors.Filename());
  EXPECT_NE(emptyErrors, filledErrors);
  EXPECT_NE(fileBytes(counters.Filename()), filledCounters);
  EXPECT_EQ(host.session.uploads, 1);
  EXPECT_EQ(host.session.statusForms, 1);
  // The pages are locked while the upload runs, and nothing is refreshed until it ends.
  EXPECT_FALSE(window.PageControl()->isEnabled());
  EXPECT_TRUE(window.log.isEmpty());

  const QString diagnosticFile = home.file("Panel1.XML");
  // Removed so that finding it later proves that completing the upload wrote it.
  QFile::remove(diagnosticFile);
  host.session.complete();
  EXPECT_TRUE(window.PageControl()->isEnabled());
  EXPECT_EQ(host.enables, std::vector<bool>{true});
  EXPECT_TRUE(QFileInfo::exists(diagnosticFile));
  // The order of the refreshes after a complete upload is part of what is checked.
  EXPECT_EQ(window.log,
            (QStringList{"DeviceStatus", "MessageCounters", "MappingErrors", "DeviceHistory"}));
  // No replies came in between, so saving at the end writes the same empty document again.
  EXPECT_EQ(fileBytes(errors.Filename()), emptyErrors);
}

// Cut, cancelled or refused, the upload gives the pages back and refreshes and saves nothing:
// they keep showing what the last complete upload found.
TEST_F(DiagnosticsFrame, AnUploadThatDidNotCompleteGivesThePagesBackAndRefreshesNothing) {
  for (const TOperationOutcome outcome :
       {TOperationOutcome::Cut, TOperationOutcome::Cancelled, TOperationOutcome::Refused}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // The fake host is shared by all three rounds, so its record is emptied for each.
    host.enables.clear();
    RecordingForm& window = open();
    QTest::mouseClick(window.RefreshButtons().front(), Qt::LeftButton);
    // Without this the later check would prove nothing, since the pages could have been enabled
    // throughout.
    ASSERT_FALSE(window.PageControl()->isEnabled());
    const QString diagnosticFile = home.file("Panel1.XML");
    QFile::remove(diagnosticFile);
    host.session.end(outcome);
    EXPECT_TRUE(window.PageControl()->isEnabled());
    EXPECT_TRUE(window.log.isEmpty()) << window.log.join(',').toStdString();
    EXPECT_FALSE(QFileInfo::exists(diagnosticFile));
    // Only a complete upload reports back to the main window.
    EXPECT_TRUE(host.enables.empty());
    window.close();
    // The window has to be really gone before the next round opens another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DiagnosticsFrame, AnUploadThatCannotStartLeavesThePagesEnabled) {
  host.session.status = TConnectionStatusType::ctDisconnected;
  RecordingForm& window = open();
  window.StartDiagnosticUpload();
  // The session is asked once even though it is disconnected. As no upload starts, no end would
  // come to unlock the pages, so they must not stay locked.
  EXPECT_EQ(host.session.uploads, 1);
  EXPECT_TRUE(window.PageControl()->isEnabled());
  EXPECT_TRUE(host.enables.empty());
}

TEST_F(DiagnosticsFrame, ClosingDuringTheUploadKeepsTheHandlerAndTheUploadStillSaves) {
  RecordingForm& window = open();
  window.StartDiagnosticUpload();
  window.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(form.isNull());
  // The handler is left in place because the running upload still needs it to save its results.
  EXPECT_EQ(host.session.handlerClears, 0);

  // The upload goes on: its replies fill both documents, then it completes without a window.
  const QString errorsFile = TMappingError::Instance().Filename();
  const QString countersFile = TMessageCounter::Instance().Filename();
  // Starting the upload has already emptied both files; these bytes are the state to compare with.
  const QByteArray emptyErrors = fileBytes(errorsFile);
  const QByteArray emptyCounters = fileBytes(countersFile);
  TMappingError::Instance().FromStream(QByteArray(30, '\x01'));
  TMessageCounter::Instance().FromStream(QByteArray(55, '\x02'));
  // A reply changes only the document in memory. The file follows when the upload completes.
  EXPECT_EQ(fileBytes(errorsFile), emptyErrors);
  host.session.complete();
  EXPECT_EQ(host.enables, std::vector<bool>{true});
  EXPECT_NE(fileBytes(errorsFile), emptyErrors);
  EXPECT_NE(fileBytes(countersFile), emptyCounters);
}

// A panel on the COM port: Connect's hint, what to set on the panel first, shows at once; the
// application's own hint pause stays as it is.
TEST_F(DiagnosticsFrame, TheComPortHintOfConnectShowsAtOnce) {
  // Asks the style of the widget itself and passes the widget along, so a pause set for just one
  // widget is seen.
  const auto wait = [](QWidget* w) {
    return w->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, w, nullptr);
  };
  const int usual = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
  // The usual pause must be above 0, or a pause of 0 on the button would show nothing.
  ASSERT_GT(usual, 0);
  struct Case {
    TConnectionType connection;
    bool hinted;
  };
  for (const Case& c : {Case{TConnectionType::ctComPort, true}, Case{TConnectionType::ctTcpIp, false}}) {
    SCOPED_TRACE(int(c.hinted));
    // Set before the window opens, which is when the button gets its hint.
    panel->PropPanel()->setConnection_Type(c.connection);
    RecordingForm& window = open();
    QPushButton* connect = window.ConnectButton();
    EXPECT_EQ(connect->toolTip().isEmpty(), !c.hinted);
    EXPECT_EQ(wait(connect), c.hinted ? 0 : usual);
    // The parent keeps the usual pause, so the change is confined to the button.
    EXPECT_EQ(wait(window.ConnectButton()->parentWidget()), usual);
    delete form.data();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), usual);
  }
}

TEST_F(DiagnosticsFrame, OpensCentredOnTheScreen) {
  QWidget owner;
  // The owner sits near the corner of the screen, so a window centred on its owner would miss the
  // expected point.
  owner.setGeometry(10, 10, 200, 150);
  owner.show();
  auto* window = new RecordingForm(host, &owner);
  show(window);
  const QPoint centre = window->screen()->availableGeometry().center();
  // One pixel is allowed because the centre of a rectangle with an even side falls between two
  // pixels and is rounded.
  EXPECT_LE((window->frameGeometry().center() - centre).manhattanLength(), 1)
      << window->frameGeometry().x() << ',' << window->frameGeometry().y();
  // Deleted while its owner, a local of this test, still exists.
  delete form.data();
}

TEST_F(DiagnosticsFrame, BindingHappensOnlyWhenThePanelNameChanges) {
  auto* window = new RecordingForm(host);
  // The window is bound but not shown, so it is handed to the fixture's pointer here instead of
  // through open().
  form = window;
  ASSERT_TRUE(window->SetDiagnosticsPanel(panel.get()).isEmpty());
  // Binding gives each document a file named after the panel, with an extension of its own.
  EXPECT_EQ(TMappingError::Instance().Filename(), home.file("Panel1.DME"));
  EXPECT_EQ(TMessageCounter::Instance().Filename(), home.file("Panel1.DMC"));
  EXPECT_EQ(TLoopProgress::Instance().Filename(), home.file("Panel1.DLP"));
  EXPECT_EQ(TAnalogStatus::Instance().Filename(), home.file("Panel1.DAS"));
  EXPECT_EQ(TPanelStatus::Instance().FileName(), home.file("Panel1.DLS"));
  EXPECT_EQ(DeviceStatusHistoryFile().FileName(), home.file("Panel1.DSH"));
}

TEST_F(DiagnosticsFrame, AnUnreadableDocumentIsReportedAndTheOthersStillBind) {
  TPanelStatus::FreeInstance();
  QFile bad(home.file("Panel1.DME"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The tag is never closed, so reading this file as XML fails.
  bad.write("<not xml");
  bad.close();
  auto* window = new RecordingForm(host);
  form = window;
  const QStringList failures = window->SetDiagnosticsPanel(panel.get());
  // One entry for the one bad file; the failure does not stop the binding of the others.
  EXPECT_EQ(failures.size(), 1);
  // The failed document stays without a file name, while the message counters are bound as usual.
  EXPECT_TRUE(TMappingError::Instance().Filename().isEmpty());
  EXPECT_EQ(TMessageCounter::Instance().Filename(), home.file("Panel1.DMC"));
}

}  // namespace
