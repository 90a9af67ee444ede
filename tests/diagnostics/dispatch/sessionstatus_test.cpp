// The dispatcher as the session manager's diagnostics and panel status, against the panel
// simulator over loopback TCP: the loop status the session hands over is what it steers by.
#include "comm/session/configurationfixture.h"
#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/loopstatus/panelstatus.h"

namespace {

class SessionStatus : public ConfigurationSession {
 protected:
  void SetUp() override {
    ConfigurationSession::SetUp();
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    atVersion(18);
    DiagnosticsMainWindow().CurrentPanel = [this] { return panels.expected(); };
    TPanelStatus::Create().SetFileName(dls());
    manager.SetServices({&window, &statusWindow, nullptr, &dispatcher, &dispatcher, nullptr});
  }
  void TearDown() override {
    ConfigurationSession::TearDown();
    TPanelStatus::FreeInstance();
    TLoopProgress::FreeInstance();
    TAnalogStatus::FreeInstance();
    DiagnosticsMainWindow() = {};
  }
  QString dls() const { return panels.folder() + QStringLiteral("/Panel1.DLS"); }

  TDiagnosticDispatcher dispatcher;
};

TEST_F(SessionStatus, AMappingUnderWayRefusesTheMappingUploadUntilItEnds) {
  simulator.panel.statusBytes[3] = 0x01;  // B4 bit 0: loop 1 is mapping
  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  EXPECT_TRUE(TPanelStatus::Instance().MappingInProgress());

  int fired = 0;
  manager.Mapping_Upload([&](QObject*) { ++fired; });
  const QString refusal =
      "Mapping in progress... Please try again later.\rUse \"Diagnostics -> Loop Status\" to "
      "monitor mapping progress (popup)";
  ASSERT_TRUE(waitUntil([&] { return window.lines.contains(refusal); }))
      << window.lines.join('|').toStdString();
  drainEvents();
  EXPECT_EQ(requestLog(), QStringList{"status"});
  EXPECT_EQ(fired, 0);
  // The refused upload's record ends, refused, its reason said in a box already.
  ASSERT_EQ(window.ended.size(), 1u);
  EXPECT_EQ(window.ended[0].operation, TSessionOperation::Mapping_Upload);
  EXPECT_EQ(window.ended[0].outcome, TOperationOutcome::Refused);
  EXPECT_TRUE(window.ended[0].told);

  simulator.panel.statusBytes[3] = 0x00;
  simulator.panel.clearRequests();
  manager.Mapping_Upload([&](QObject*) { ++fired; });
  ASSERT_TRUE(waitUntil([&] { return fired == 1; }, 20000));
  ASSERT_TRUE(chainEnded());
  EXPECT_EQ(requestLog().mid(0, 2), (QStringList{"status", "R0/0/0"}));
  EXPECT_FALSE(TPanelStatus::Instance().MappingInProgress());
  EXPECT_EQ(statusWindow.log.last(), "Mapping Upload Complete");
  ASSERT_EQ(window.ended.size(), 2u);
  EXPECT_TRUE(window.ended[1].Complete());

  // The baseline, the status of the connect (the refusal repeated it) and the cleared one.
  const loopstatusdoc::TXMLLoopStatusType history = loopstatusdoc::LoadLoopStatus(dls());
  ASSERT_EQ(history.Count(), 3);
  EXPECT_EQ(history.Get_LoopStatusItem(0).Get_B4(), 0);
  EXPECT_EQ(history.Get_LoopStatusItem(1).Get_B4(), 1);
}

// The loops the status poll asks progress of are those the newest stored status names.
TEST_F(SessionStatus, TheStatusPollAsksProgressOfTheLoopsTheStoredStatusNames) {
  simulator.panel.setLoops(3);  // B16: loops 2 and 3 available; the record configures both
  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  // The diagnostics window, open while the poll asks for everything, binds what it shows.
  TLoopProgress::Instance().SetFilename(panels.folder() + QStringLiteral("/Panel1.DLP"));
  TAnalogStatus::Instance().SetFilename(panels.folder() + QStringLiteral("/Panel1.DAS"));
  manager.SetPanelStatus_UploadType(TPanelStatus_UploadType::ptAll);
  int fired = 0;
  manager.PanelStatus_Upload([&](QObject*) { ++fired; });
  ASSERT_TRUE(waitUntil([&] { return fired == 1; }));
  ASSERT_TRUE(chainEnded());
  EXPECT_EQ(requestLog(), (QStringList{"status", "98", "98", "98", "93"}));
  EXPECT_EQ(dispatcher.StatusByte(16), 0x60);
  // Each progress reply went to its loop's item, the analog reply to a new sample.
  const auto progress = TLoopProgress::Instance().XMLLoopProgress();
  for (int loop : {1, 2, 3})
    EXPECT_NE(progress.Get_LoopProgressItem(loop - 1).Get_DateTime(), "") << loop;
  EXPECT_EQ(progress.Get_LoopProgressItem(3).Get_DateTime(), "");
  EXPECT_EQ(TAnalogStatus::Instance().XMLAnalogStatus().Count(), 1);
}

}  // namespace
