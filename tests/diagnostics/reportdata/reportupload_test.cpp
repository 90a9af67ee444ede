// The report uploads of the session against the panel simulator over loopback TCP, with the
// dispatcher and the report documents as the main window hands them to the session: every
// record the panel's pages hold reaches the panel's file.
#include "comm/session/configurationfixture.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "diagnostics/reportdata/reportsdevicestatus.h"
#include "diagnostics/reportdata/reportshistory.h"
#include "foundation/bits/byteorder.h"

namespace {

// A history record of event `number` on loop 1 at address `address` (counted from 0).
QByteArray event(quint16 number, quint16 address, quint32 mask) {
  QByteArray r(79, '\0');
  byteorder::putBE16(r, 0, number);
  byteorder::put8(r, 2, 0x80);
  byteorder::put8(r, 9, 1);
  byteorder::putBE16(r, 10, address);
  byteorder::put8(r, 15, 14);
  byteorder::put8(r, 16, 3);
  byteorder::put8(r, 17, 12);
  byteorder::putBE16(r, 18, 2019);
  byteorder::putBE32(r, 22, mask);
  r.replace(26, 5, "Event");
  return r;
}

QByteArray deviceStatus(quint16 address, quint8 loop, quint32 states) {
  QByteArray r(60, ' ');
  byteorder::putBE16(r, 0, address);
  byteorder::put8(r, 2, loop);
  byteorder::putBE32(r, 3, states);
  return r;
}

class ReportUpload : public ConfigurationSession {
 protected:
  void SetUp() override {
    ConfigurationSession::SetUp();
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    atVersion(18);
    DiagnosticsMainWindow().CurrentPanel = [this] { return panels.expected(); };
    TPanelStatus::Create().SetFileName(panels.folder() + QStringLiteral("/Panel1.DLS"));
    RegisterReportDataDecoders(dispatcher);
    manager.SetServices(
        {&window, &statusWindow, nullptr, &dispatcher, &dispatcher, nullptr, &documents});
  }
  void TearDown() override {
    ConfigurationSession::TearDown();
    TPanelStatus::FreeInstance();
    FreeReportDataObjects();
    DiagnosticsMainWindow() = {};
  }
  QString file(const char* name) const { return panels.folder() + u'/' + QLatin1String(name); }

  TDiagnosticDispatcher dispatcher;
  TReportDataDocuments documents;
};

TEST_F(ReportUpload, AHistoryUploadLeavesEveryDecodedRecordInTheHistoryFile) {
  // Two pages: three events from number 0, then one from number 3, which ends the upload.
  simulator.panel.historyPages[0] =
      event(0, 4, 1u << 16) + event(1, 6, (1u << 27) | (1u << 5)) + event(2, 6, 0);
  simulator.panel.historyPages[3] = event(3, 7, 1u << 26);
  // What an earlier upload left is replaced.
  ReportsHistory().SetVexoPanel(panels.expected());
  ReportsHistory().SetFilename(file("Panel1.HST"));
  ReportsHistory().FromStream(event(9, 9, 0));
  ReportsHistory().Save();

  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  int fired = 0;
  manager.History_Report_Request([&](QObject*) { ++fired; });
  ASSERT_TRUE(waitUntil([&] { return fired == 1; }, 20000));
  ASSERT_TRUE(chainEnded());

  const auto saved = historyreportdoc::LoadHistory(file("Panel1.HST"));
  QStringList statuses;
  for (int i = 0; i < saved.Count(); ++i)
    statuses << QString::number(saved.Get_Record(i).Get_Address()) + ' ' +
                    saved.Get_Record(i).Get_Status();
  // The device at address 5 is a detector of model 2: its bit 16 is a bypassed sensor.
  EXPECT_EQ(statuses, QStringList({"5 Active Sensor Bypass", "7 Active Line Initialization",
                                   "7 Active Open", "7 Active", "8 Active Short"}));
  EXPECT_EQ(ReportsHistory().XMLHistory().Count(), 0);
}

TEST_F(ReportUpload, ADeviceStatusUploadKeepsEveryPageUntilTheEmptyOne) {
  // The header says where the next page starts: after device 1 of loop 1, then nothing.
  simulator.panel.deviceStatusPages[{0, 0}] =
      QByteArray("\x00\x01\x01", 3) + deviceStatus(0, 1, 1u << 27) + deviceStatus(1, 1, 0);
  simulator.panel.deviceStatusPages[{1, 2}] =
      QByteArray("\x00\x09\x01", 3) + deviceStatus(8, 1, (1u << 21) | (1u << 30));
  ReportsDeviceStatus().SetFilename(file("Panel1.ADS"));

  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  int fired = 0;
  manager.DeviceStatus_Report_Request(TVexoDeviceStatus(3), [&](QObject*) { ++fired; });
  ASSERT_TRUE(waitUntil([&] { return fired == 1; }, 20000));
  ASSERT_TRUE(chainEnded());

  const auto saved = statusreportdoc::LoadReportStatus(file("Panel1.ADS"));
  QStringList states;
  for (int i = 0; i < saved.Count(); ++i)
    states << QString::number(saved.Get_Record(i).Get_Address()) + ' ' +
                  saved.Get_Record(i).Get_State();
  EXPECT_EQ(states, QStringList({"1 Alarm", "9 Monitor", "9 Trouble"}));
}

}  // namespace
