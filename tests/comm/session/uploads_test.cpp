// The status, diagnostics, mapping and report uploads against the panel simulator: which
// requests each sends, how the report pages lead to the next request, and what a refused
// mapping leaves behind.
#include "comm/session/configurationfixture.h"

namespace {

// The diagnostics as the uploads see them: every dispatched reply recorded, the status bytes
// read from the newest status reply and, by this fake's own rule, mapping in progress while
// bit 0 of B1 is set.
class StatusDiagnostics : public RecordingDiagnostics {
 public:
  bool MappingInProgress() override { return StatusByte(1) & 0x01; }
};

class RecordingReports : public ReportDocuments {
 public:
  void ClearReport(DiagnosticKind Kind) override { calls << QStringLiteral("clear%1").arg(int(Kind)); }
  void SaveReport(DiagnosticKind Kind) override { calls << QStringLiteral("save%1").arg(int(Kind)); }
  QStringList calls;
};

class Uploads : public ConfigurationSession {
 protected:
  void SetUp() override {
    ConfigurationSession::SetUp();
    panels.diagnostic()->PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    SessionServices services{&window, &statusWindow, nullptr, &statusDiagnostics,
                             &statusDiagnostics, nullptr};
    services.reports = &reports;
    manager.SetServices(services);
  }
  // The payloads of the requests of one command, as hexadecimal text.
  QStringList payloads(quint8 command) const {
    QStringList out;
    for (const SimRequest& r : simulator.requests())
      if (r.command == command) out << QString::fromLatin1(r.payload.toHex());
    return out;
  }
  bool run(const std::function<void(const TExecuteEvent&)>& start) {
    fired = 0;
    start([this](QObject*) { ++fired; });
    return waitUntil([&] { return fired == 1; }) && chainEnded();
  }

  StatusDiagnostics statusDiagnostics;
  RecordingReports reports;
  int fired = 0;
};

TEST_F(Uploads, TheStatusUploadReadsTheLoopsTheStatusReports) {
  struct Case {
    int database;
    int byte;  // B8 up to version 17, B16 from 18 on
    quint8 bits;
    int loops;
  };
  const Case cases[] = {{17, 8, 0x08, 2}, {17, 8, 0x00, 1}, {17, 16, 0x10, 1},
                        {18, 16, 0x50, 4}, {18, 16, 0x20, 3}, {18, 16, 0x40, 2},
                        {18, 8, 0x08, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("db %1 B%2 %3").arg(c.database).arg(c.byte).arg(c.bits).toStdString());
    simulator.panel.statusBytes.fill('\0');
    simulator.panel.statusBytes[c.byte - 1] = static_cast<char>(c.bits);
    ASSERT_TRUE(connectAt(c.database));
    manager.PanelStatusTimer().stop();

    manager.SetPanelStatus_UploadType(TPanelStatus_UploadType::ptAll);
    ASSERT_TRUE(run([&](const TExecuteEvent& e) { manager.PanelStatus_Upload(e); }));
    QStringList expected{"status"};
    for (int loop = 1; loop <= c.loops; ++loop) expected << "98";
    expected << "93";
    EXPECT_EQ(requestLog(), expected);
    EXPECT_EQ(payloads(0x98).size(), c.loops);
    if (c.loops > 1) {
      EXPECT_EQ(payloads(0x98).last(), QString("0%1").arg(c.loops));
    }

    // Status only: one request, and the completion after its reply.
    simulator.panel.clearRequests();
    manager.SetPanelStatus_UploadType(TPanelStatus_UploadType::ptStatusOnly);
    ASSERT_TRUE(run([&](const TExecuteEvent& e) { manager.PanelStatus_Upload(e); }));
    EXPECT_EQ(requestLog(), QStringList{"status"});
    window.DisconnectFromPanel([](QObject*) {});
    ASSERT_TRUE(chainEnded());
    drainEvents();
  }
}

// Two loops: the panel record, two mapping-error requests, sixteen counter requests per loop,
// then every device the panel configured or found, loop by loop.
TEST_F(Uploads, TheDiagnosticsUploadReadsErrorsCountersAndEveryDevice) {
  ProcessCatalogue catalogue;
  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  const size_t before = statusDiagnostics.kinds.size();
  ASSERT_TRUE(run([&](const TExecuteEvent& e) { manager.PanelDiagnostic_Upload(e); }));

  QStringList expected{"R0/0/0", "9a", "9a"};
  for (int i = 0; i < 32; ++i) expected << "9b";
  // Device 4 is found, device 11 only configured: both are asked for.
  expected << "list1" << "found1/4" << "found1/11" << "list2";
  EXPECT_EQ(requestLog(), expected);
  EXPECT_EQ(payloads(0x9A), (QStringList{"01", "02"}));
  const QStringList counters = payloads(0x9B);
  EXPECT_EQ(counters.first(), "0100");
  EXPECT_EQ(counters[15], "013c");
  EXPECT_EQ(counters[16], "0200");
  EXPECT_EQ(counters.last(), "023c");
  EXPECT_EQ(statusDiagnostics.count(DiagnosticKind::MappingErrors), 2);
  EXPECT_EQ(statusDiagnostics.count(DiagnosticKind::MessageCounters), 32);
  EXPECT_EQ(statusDiagnostics.kinds.size() - before, 34u);
  // The found device went into the diagnostic panel, which took the panel's version.
  EXPECT_NE(panels.diagnostic()->GetDeviceByAddr(1, 5), nullptr);
  EXPECT_EQ(panels.diagnostic()->PropPanel()->Database_Version(), "18");
  for (const char* line : {"Reading Message Counters for  Loop 1 Device 1-4",
                           "Reading Message Counters for  Loop 2 Device 61-64",
                           "Reading Actual Devices Done"})
    EXPECT_TRUE(window.lines.contains(line)) << line;
  EXPECT_EQ(statusWindow.log.last(), "Diagnostics Upload Complete");
  // The session was open before: it stays open.
  EXPECT_EQ(window.count(WM_SESSION_DISCONNECT), 0);
}

TEST_F(Uploads, TheMappingUploadFillsTheMappingPanel) {
  ProcessCatalogue catalogue;
  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  panels.mapping()->AddDevice(2, 9, TDeviceModel::Drosk_PHS, true, 1);  // from before
  ASSERT_TRUE(run([&](const TExecuteEvent& e) { manager.Mapping_Upload(e); }));

  EXPECT_EQ(requestLog(), (QStringList{"status", "R0/0/0", "list1", "found1/4", "found1/11",
                                       "list2"}));
  TPropDevice* found = panels.mapping()->GetDeviceByAddr(1, 5);
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(found->Reconciled());
  EXPECT_EQ(panels.mapping()->GetDeviceByAddr(2, 9), nullptr);
  EXPECT_EQ(statusWindow.log.last(), "Mapping Upload Complete");
  EXPECT_FALSE(window.lines.contains("Disconnected..."));
  EXPECT_FALSE(manager.SessionError());
}

// The status that decides is the one the mapping upload asks for, not the poll's older one;
// a refusal sends nothing more, fires nothing, keeps the mapping panel and frees the link so
// that the next poll goes out.
TEST_F(Uploads, AMappingUnderWayRefusesTheUploadAndFreesTheLink) {
  struct Case {
    TChannel channel;
    const char* line;
  };
  const Case cases[] = {
      {TChannel::Vexo_Mavro, "Mapping in progress... Please try again later.\rUse \"Diagnostics -> "
                             "Loop Status\" to monitor mapping progress (popup)"},
      {TChannel::Vexo_Tarn, "New Device Discovery in progress... Please try again later.\rUse "
                            "\"Diagnostics -> Loop Status\" to monitor New Starts progress (popup)"},
  };
  for (const Case& c : cases) {
    simulator.panel.statusBytes.fill('\0');
    ASSERT_TRUE(connectAt(18));
    // The edition only words the refusal (the simulated panel is of the Mavro edition).
    ChannelScope scope(c.channel);
    manager.PanelStatusTimer().stop();
    ASSERT_FALSE(statusDiagnostics.MappingInProgress());
    simulator.panel.statusBytes[0] = 0x01;
    TPropDevice* kept = panels.mapping()->AddDevice(2, 9, TDeviceModel::Drosk_PHS, true, 1);

    window.ended.clear();
    int fired = 0;
    manager.Mapping_Upload([&](QObject*) { ++fired; });
    ASSERT_TRUE(waitUntil([&] { return window.lines.contains(c.line); }))
        << window.lines.join('|').toStdString();
    drainEvents();
    EXPECT_EQ(requestLog(), QStringList{"status"});
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(manager.SessionError());
    EXPECT_FALSE(manager.ChainInFlight());
    // The upload's record ends, refused, and the window hears it once.
    ASSERT_EQ(window.ended.size(), 1u);
    EXPECT_EQ(window.ended.front().operation, TSessionOperation::Mapping_Upload);
    EXPECT_EQ(window.ended.front().outcome, TOperationOutcome::Refused);
    EXPECT_FALSE(manager.Record().Running());
    EXPECT_EQ(panels.mapping()->GetDeviceByAddr(2, 9), kept);

    manager.PanelStatusTimer().setInterval(5);
    manager.PanelStatusTimer().start();
    ASSERT_TRUE(waitUntil([&] { return requestLog().size() >= 2; }));
    EXPECT_EQ(requestLog()[1], "status");
    manager.PanelStatusTimer().stop();
    window.DisconnectFromPanel([](QObject*) {});
    ASSERT_TRUE(chainEnded());
    drainEvents();
    window.lines.clear();
  }
}

QByteArray page(qsizetype size, quint16 number, quint8 third) {
  QByteArray bytes(size, '\x11');
  bytes[0] = static_cast<char>(number >> 8);
  bytes[1] = static_cast<char>(number & 0xFF);
  bytes[2] = static_cast<char>(third);
  return bytes;
}

// A full page of three events leads to the page three events on from its first; a shorter one
// is the last. The walk test pages the same way through its own log.
TEST_F(Uploads, HistoryPagesFollowTheirFirstEventNumber) {
  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  struct Case {
    bool walkTest;
    quint8 command;
    DiagnosticKind kind;
    const char* complete;
  };
  const Case cases[] = {
      {false, 0x82, DiagnosticKind::HistoryPage, "History Report Upload Complete"},
      {true, 0x90, DiagnosticKind::WalkTestPage, "Walk Test Report Upload Complete"},
  };
  for (const Case& c : cases) {
    simulator.panel.clearRequests();
    reports.calls.clear();
    auto& pages = c.walkTest ? simulator.panel.walkTestPages : simulator.panel.historyPages;
    pages[0] = page(237, 0, 0);
    pages[3] = page(158, 3, 0);
    ASSERT_TRUE(run([&](const TExecuteEvent& e) {
      if (c.walkTest)
        manager.WalkTest_Report_Request(e);
      else
        manager.History_Report_Request(e);
    }));
    EXPECT_EQ(payloads(c.command), (QStringList{"000003", "000303"}));
    EXPECT_EQ(statusDiagnostics.count(c.kind), 2);
    const int kind = static_cast<int>(c.kind);
    EXPECT_EQ(reports.calls, (QStringList{QString("clear%1").arg(kind), QString("save%1").arg(kind)}));
    EXPECT_EQ(statusWindow.log.last(), c.complete);

    // An empty first page: one request, an empty document saved, the event fired.
    pages.clear();
    simulator.panel.clearRequests();
    ASSERT_TRUE(run([&](const TExecuteEvent& e) {
      if (c.walkTest)
        manager.WalkTest_Report_Request(e);
      else
        manager.History_Report_Request(e);
    }));
    EXPECT_EQ(payloads(c.command), QStringList{"000003"});
    EXPECT_EQ(statusDiagnostics.count(c.kind), 2);
  }
}

// Device status goes where the panel's page says, until an empty page; sensitivity moves to
// the next loop after index 250 or a short page, and ends past the panel's last loop.
TEST_F(Uploads, DevicePagesFollowTheLoopAndIndexTheyReport) {
  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  simulator.panel.deviceStatusPages[{0, 0}] = page(20, 0x0007, 2);
  simulator.panel.deviceStatusPages[{2, 8}] = page(3, 0x0009, 2);
  ASSERT_TRUE(run([&](const TExecuteEvent& e) {
    manager.DeviceStatus_Report_Request(TVexoDeviceStatus::dsSupervisory, e);
  }));
  EXPECT_EQ(payloads(0x91), (QStringList{"0300000004", "0302000804", "0302000a04"}));
  EXPECT_EQ(statusDiagnostics.count(DiagnosticKind::DeviceStatusPage), 2);
  EXPECT_EQ(reports.calls, (QStringList{"clear10", "save10"}));
  EXPECT_EQ(statusWindow.log.last(), "Device Status Report Upload Complete");

  struct Case {
    std::vector<std::pair<std::pair<quint8, quint16>, QByteArray>> pages;
    QStringList requests;
  };
  const Case cases[] = {
      // A full page ending at index 250 goes on with loop 2 from 0; a short page there ends.
      {{{{1, 0}, page(235, 250, 1)}, {{2, 0}, page(100, 7, 2)}}, {"0001000004", "0002000004"}},
      // A full page lower down goes on in its loop; a short one on loop 1 moves to loop 2.
      {{{{1, 0}, page(235, 3, 1)}, {{1, 4}, page(100, 9, 1)}},
       {"0001000004", "0001000404", "0002000004"}},
  };
  for (const Case& c : cases) {
    simulator.panel.clearRequests();
    simulator.panel.sensitivityPages.clear();
    for (const auto& [at, bytes] : c.pages) simulator.panel.sensitivityPages[at] = bytes;
    ASSERT_TRUE(run([&](const TExecuteEvent& e) {
      manager.DeviceSensitivity_Report_Request(TVexoDeviceSensitivity::dsAllSensitivity, e);
    }));
    EXPECT_EQ(payloads(0x92), c.requests);
  }
  EXPECT_EQ(statusWindow.log.last(), "Device Sensitivity Report Upload Complete");
}

TEST_F(Uploads, TheAnalogStatusReportSendsOneRequestAndFiresItsOwnEvent) {
  ASSERT_TRUE(connectAt(18));
  manager.PanelStatusTimer().stop();
  int history = 0;
  manager.OnHistory_Report_RequestReady = [&](QObject*) { ++history; };
  ASSERT_TRUE(run([&](const TExecuteEvent& e) { manager.AnalogSystemStatus_Report_Request(e); }));
  EXPECT_EQ(requestLog(), QStringList{"93"});
  EXPECT_EQ(history, 0);
  EXPECT_TRUE(reports.calls.isEmpty());
}

}  // namespace
