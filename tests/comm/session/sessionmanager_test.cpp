// The session manager against the panel simulator over loopback TCP: connecting with its
// checks, the status poll, disconnecting, and the internal-point ranges read in a chain.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include "wire/linkfakes.h"
#include "comm/session/sessionfakes.h"
#include "common/recordingprompt.h"
#include "documents/internalpoints/internalpoints.h"
#include "foundation/files/vexofiles.h"
#include "sim/vexosimulator.h"

namespace {

// A Pelm500 project panel and a simulated Pelm500 panel (brand 2, model 'f') of database
// version 18, in the edition that sells it.
class SessionOverTcp : public ::testing::Test {
 protected:
  SessionOverTcp() : panels(TPanelType::Pelm500), window(manager, panels) {}

  void SetUp() override {
    const quint16 port = simulator.listenTcp();
    ASSERT_NE(port, 0);
    panels.useTcp(port);
    panels.expected()->PropTCPIP()->setRefresh_Rate(7);
    panels.expected()->PropPanel()->setPassword("1234");
    simulator.panel.password = QByteArray::fromHex("21430000");
    manager.SetServices({&window, &statusWindow, nullptr, &diagnostics, &diagnostics, nullptr});
  }
  void TearDown() override {
    if (TVexoBaseCommunication* link = CurrentVexoLink()) link->Disconnect();
  }

  void connect() {
    window.ConnectToPanel([this](QObject*) { ++connectedEvents; });
  }
  bool settled() {
    return waitUntil([&] {
      return manager.SMConnectionStatus() != TConnectionStatusType::ctTryingToConnect &&
             (!CurrentVexoLink() || !CurrentVexoLink()->OnDataReady);
    });
  }
  QList<quint8> commands() const {
    QList<quint8> out;
    for (const SimRequest& r : simulator.requests()) out << r.command;
    return out;
  }

  ChannelScope channel{TChannel::Vexo_Mavro};
  PromptRecorder prompts;
  VexoSimulator simulator;
  SessionPanels panels;
  TVexoSessionManager manager;
  SessionWindow window;
  RecordingStatusWindow statusWindow;
  RecordingDiagnostics diagnostics;
  int connectedEvents = 0;
};

TEST_F(SessionOverTcp, ConnectChecksThePanelAndStartsThePoll) {
  connect();
  ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; })) << window.lines.join('|').toStdString();

  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctConnected);
  EXPECT_EQ(commands(), (QList<quint8>{0x86, 0x81}));
  for (const char* line : {"Trying to connect. Please Wait...",
                           "Trying To Initialize a Session to Panel1 Please Wait...",
                           "Session Initialized", "Connected to Panel1"})
    EXPECT_TRUE(window.lines.contains(line)) << line;
  // The versions found go to the panels that need them.
  EXPECT_EQ(manager.PanelDBVersion(), 18);
  EXPECT_EQ(manager.PanelFWVersion(), "04.02.17");
  for (TVexoPanel* panel : {panels.actual(), panels.expected(), panels.mapping()})
    EXPECT_EQ(panel->PropPanel()->Database_Version(), "18");
  EXPECT_EQ(panels.expected()->PropPanel()->Firmware_Version(), "04.02.17");
  // The status reply went to the diagnostics whole.
  ASSERT_EQ(diagnostics.count(DiagnosticKind::PanelStatus), 1);
  EXPECT_EQ(diagnostics.streams[0].size(), 65);
  // Polling at the panel's refresh rate; the connection method is fixed while connected.
  EXPECT_TRUE(manager.PanelStatusTimer().isActive());
  EXPECT_EQ(manager.PanelStatusTimer().interval(), 7000);
  EXPECT_TRUE(window.calls.contains("EnableConnectionMethod(0)"));
  EXPECT_TRUE(window.messages.end() ==
              std::find(window.messages.begin(), window.messages.end(), WM_SESSION_DISCONNECT));

  // A poll tick reads the status again and hands it on.
  manager.PanelStatusTimer().setInterval(10);
  ASSERT_TRUE(waitUntil([&] { return diagnostics.count(DiagnosticKind::PanelStatus) >= 2; }));
  EXPECT_EQ(commands().mid(0, 3), (QList<quint8>{0x86, 0x81, 0x81}));
}

TEST_F(SessionOverTcp, APollTickWhileAChainRunsSendsNothing) {
  connect();
  ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; }));
  const auto sent = simulator.requests().size();
  int replies = 0;
  CurrentVexoLink()->OnDataReady = [&](const QByteArray&) { ++replies; };  // a chain in flight
  manager.PanelStatusTimer().setInterval(1);
  const auto until = QDateTime::currentMSecsSinceEpoch() + 100;
  waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > until; });
  EXPECT_EQ(simulator.requests().size(), sent);
  EXPECT_EQ(replies, 0);

  // Once the chain ends, the next tick polls.
  CurrentVexoLink()->OnDataReady = nullptr;
  ASSERT_TRUE(waitUntil([&] { return simulator.requests().size() > sent; }));
  EXPECT_EQ(simulator.requests().back().command, 0x81);
}

TEST_F(SessionOverTcp, DisconnectTerminatesTheSessionAndStopsThePoll) {
  connect();
  ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; }));
  int disconnectedEvents = 0;
  window.DisconnectFromPanel([&](QObject*) { ++disconnectedEvents; });
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  EXPECT_FALSE(manager.PanelStatusTimer().isActive());
  ASSERT_TRUE(waitUntil([&] { return disconnectedEvents == 1; }));
  EXPECT_EQ(simulator.requests().back().command, 0x85);
  EXPECT_FALSE(simulator.panel.sessionOpen());
  // Over TCP/IP the line comes with the terminate reply, after the request.
  const auto trying = window.lines.indexOf("Trying to disconnect. Please Wait...");
  EXPECT_GT(window.lines.indexOf("Disconnected..."), trying);
  EXPECT_TRUE(window.calls.contains("EnableConnectionMethod(1)"));
  EXPECT_TRUE(window.calls.contains("EnableCommunicationGUI(1)"));

  // A second disconnect does nothing.
  const auto sent = simulator.requests().size();
  window.DisconnectFromPanel([&](QObject*) { ++disconnectedEvents; });
  drainEvents();
  EXPECT_EQ(simulator.requests().size(), sent);
  EXPECT_EQ(disconnectedEvents, 1);
}

// A panel that serves one connection at a time: the reply to the terminate request is lost.
// The line is closed at the request's time-out all the same, so another client that called
// meanwhile is answered without waiting for our next connect. The session was marked
// disconnected at once; the disconnect's completion, waiting for a reply, does not fire.
TEST_F(SessionOverTcp, ALostTerminateReplyStillClosesTheLine) {
  simulator.oneConnectionAtATime = true;
  connect();
  ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; }));
  TVexoBaseCommunication* link = CurrentVexoLink();
  link->SetReplyTimeOut(300);
  simulator.inject({VexoSimulator::FaultKind::Drop});
  int disconnectedEvents = 0;
  window.DisconnectFromPanel([&](QObject*) { ++disconnectedEvents; });
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  ASSERT_TRUE(waitUntil([&] { return simulator.requests().back().command == 0x85; }));

  // Another client calls while our line is still open: it waits.
  QTcpSocket other;
  other.connectToHost(QHostAddress::LocalHost, panels.expected()->PropTCPIP()->TCP_IP_Port());
  ASSERT_TRUE(waitUntil([&] { return other.state() == QAbstractSocket::ConnectedState; }));
  other.write(QByteArray::fromHex("00040181"));
  ASSERT_TRUE(waitUntil([&] { return other.bytesAvailable() >= 68; }));
  // By then our line was closed, at the terminate's time-out, with nothing sent again.
  EXPECT_FALSE(link->Port()->isOpen());
  EXPECT_FALSE(link->Connected());
  const QByteArray reply = other.readAll();
  EXPECT_EQ(reply.left(4).toHex(), QByteArray("00440166"));  // a status reply, model 'f'
  QList<quint8> sent = commands();
  EXPECT_EQ(sent.count(0x85), 1);
  EXPECT_EQ(sent.last(), 0x81);
  EXPECT_EQ(disconnectedEvents, 0);
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
}

// A connect asked for while the line of the session before awaits the panel's answer to its
// terminate request waits for that line to close: it is a connect under way meanwhile, opens
// its line once the answer is in and fires its own completion. Panels let go meanwhile take
// the waiting connect with them.
TEST_F(SessionOverTcp, AConnectWhileTheTerminateAwaitsItsAnswerWaitsForTheLineToClose) {
  for (const bool panelsLetGo : {false, true}) {
    SCOPED_TRACE(panelsLetGo ? "panels let go while it waits" : "the answer comes");
    connectedEvents = 0;
    connect();
    ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; }));
    TVexoBaseCommunication* link = CurrentVexoLink();
    simulator.panel.clearRequests();
    simulator.injectOnCommand(VexoCmd::TerminateCommunications, 1,
                              {VexoSimulator::FaultKind::Hold});
    int disconnectedEvents = 0;
    window.DisconnectFromPanel([&](QObject*) { ++disconnectedEvents; });
    connect();
    EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctTryingToConnect);
    ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }));
    drainEvents();
    // Nothing of the new session is sent while the old line awaits its answer.
    EXPECT_EQ(commands(), QList<quint8>{VexoCmd::TerminateCommunications});
    EXPECT_TRUE(link->Connected());
    if (panelsLetGo) {
      // The old line goes with them, and no connect follows it.
      manager.ReleasePanels();
      EXPECT_FALSE(link->Connected());
      simulator.releaseHeld();
      drainEvents();
      EXPECT_EQ(commands(), QList<quint8>{VexoCmd::TerminateCommunications});
      EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
      EXPECT_EQ(connectedEvents, 1);
      continue;
    }
    simulator.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return connectedEvents == 2; })) << window.lines.join('|').toStdString();
    EXPECT_EQ(disconnectedEvents, 1);
    EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctConnected);
    EXPECT_EQ(commands(), (QList<quint8>{VexoCmd::TerminateCommunications,
                                          VexoCmd::InitiateSession, VexoCmd::StatusRequest}));
    EXPECT_TRUE(simulator.panel.sessionOpen());
    window.DisconnectFromPanel([](QObject*) {});
    ASSERT_TRUE(waitUntil([&] { return !link->Connected(); }));
  }
}

// A panel whose database or firmware version the program refuses: the refusal is shown, the
// session is never reported connected, no poll starts and the disconnect follows.
TEST_F(SessionOverTcp, RefusedVersionsEndTheConnect) {
  struct Case {
    int database;
    QStringList boxes;
    QString line;  // shown with popup or not, as the refusal reports it
  };
  const QString firmware =
      "This Version of CU is not compatible with 04.02.17 firmware version. Please check the "
      "release notes and CU help for compatible firmware versions.";
  const Case cases[] = {
      {21, {"Incompatible Database versions"}, {}},
      {12, {"Incompatible Database versions"}, {}},
      {13, {firmware}, "Incompatible Panel FW Version "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database);
    simulator.panel.dbVersion = static_cast<quint8>(c.database);
    simulator.panel.clearRequests();
    prompts.shown.clear();
    prompts.titles.clear();
    window.lines.clear();
    window.messages.clear();
    window.calls.clear();
    connectedEvents = 0;

    connect();
    ASSERT_TRUE(waitUntil([&] { return window.count(WM_SESSION_DISCONNECT) == 1; }))
        << window.lines.join('|').toStdString();
    drainEvents();
    EXPECT_EQ(prompts.shown, c.boxes);
    if (c.boxes.first().startsWith("Incompatible")) {
      EXPECT_EQ(prompts.titles.first(), "Database Version:Error");
    }
    if (!c.line.isEmpty()) {
      EXPECT_TRUE(window.lines.contains(c.line)) << window.lines.join('|').toStdString();
    }
    EXPECT_FALSE(window.lines.contains("Connected to Panel1"));
    EXPECT_EQ(connectedEvents, 0);
    EXPECT_FALSE(manager.PanelStatusTimer().isActive());
    EXPECT_EQ(diagnostics.count(DiagnosticKind::PanelStatus), 0);
    EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
    EXPECT_EQ(panels.actual()->PropPanel()->Database_Version(), QString::number(c.database));

    // Nothing is polled afterwards, whatever time passes.
    manager.PanelStatusTimer().setInterval(1);
    const auto sent = commands();
    const auto until = QDateTime::currentMSecsSinceEpoch() + 50;
    waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > until; });
    EXPECT_FALSE(commands().mid(sent.size()).contains(0x81));
    if (TVexoBaseCommunication* link = CurrentVexoLink()) link->Disconnect();
    statusWindow.caption = "Cancel";
  }
}

TEST_F(SessionOverTcp, AWrongPasswordIsReportedAfterOneSend) {
  simulator.panel.password = QByteArray::fromHex("65870000");  // "5678"
  connect();
  ASSERT_TRUE(waitUntil([&] { return window.count(WM_SESSION_DISCONNECT) >= 1; }));
  drainEvents();
  // One session request, never resent; then only the disconnect's terminate request.
  EXPECT_EQ(commands(), (QList<quint8>{0x86, 0x85}));
  EXPECT_TRUE(window.lines.contains("Wrong Password (popup)"));
  EXPECT_TRUE(manager.SessionError());
  EXPECT_EQ(connectedEvents, 0);
}

// A panel that answers Initiate Session with a reply of the right tag that opens no session:
// the connect ends with an error once the reply time-out has passed, the request is not sent
// again, and the next connect to a panel that answers well goes through.
TEST_F(SessionOverTcp, AConnectAnsweredWithNoUsableReplyEndsAndTheNextOneWorks) {
  connect();
  ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; }));
  window.DisconnectFromPanel([](QObject*) {});
  ASSERT_TRUE(waitUntil([&] { return !CurrentVexoLink()->Connected(); }));
  CurrentVexoLink()->SetReplyTimeOut(300);

  using Kind = VexoSimulator::FaultKind;
  const VexoSimulator::Fault faults[] = {
      {Kind::Content, 0, QByteArray::fromHex("0000")},  // 00 05 tag 00 00
      {Kind::Echo},
      {Kind::Content, 0, {}},  // 00 03 tag
      {Kind::Content, 0, QByteArray::fromHex("5aa5c33c9669")},
      {Kind::Content, 0, QByteArray::fromHex("ff0900")},
  };
  for (const VexoSimulator::Fault& fault : faults) {
    SCOPED_TRACE(fault.content.toHex().constData());
    simulator.clearFaults();
    simulator.inject(fault);
    const auto sent = simulator.requests().size();
    window.lines.clear();
    window.calls.clear();
    connect();
    ASSERT_TRUE(waitUntil([&] {
      return manager.SMConnectionStatus() == TConnectionStatusType::ctDisconnected &&
             window.calls.contains("ConnectToPanelFailed");
    }));
    EXPECT_TRUE(window.lines.contains("Retry Failed and Communications Were Aborted"))
        << window.lines.join('|').toStdString();
    EXPECT_EQ(commands().mid(static_cast<int>(sent)), QList<quint8>{0x86}) << "sent once";
    EXPECT_FALSE(CurrentVexoLink()->Connected());
    EXPECT_FALSE(manager.PanelStatusTimer().isActive());
    EXPECT_EQ(connectedEvents, 1);
  }

  simulator.clearFaults();
  connect();
  ASSERT_TRUE(waitUntil([&] { return connectedEvents == 2; })) << window.lines.join('|').toStdString();
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctConnected);
}

TEST_F(SessionOverTcp, InternalPointRangesRebuildTheInternalPointsFile) {
  simulator.panel.pointRanges[0] = {10, 19};
  simulator.panel.pointRanges[5] = {0x0000, 0x00FF};  // reported one short
  connect();
  ASSERT_TRUE(waitUntil([&] { return connectedEvents == 1; }));
  manager.PanelStatusTimer().stop();
  simulator.panel.clearRequests();

  bool done = false;
  CurrentVexoLink()->OnDataReady = [&](const QByteArray& reply) {
    manager.StoreInternalPointRange(reply);
    if (!manager.NextInternalPointRange()) {
      CurrentVexoLink()->OnDataReady = nullptr;
      done = true;
    }
  };
  ASSERT_TRUE(manager.StartInternalPointRanges());
  ASSERT_TRUE(waitUntil([&] { return done; }));

  // A Pelm500 of version 18 has 11 categories, each asked for once.
  ASSERT_EQ(manager.NumberOfCategories(), 11);
  ASSERT_EQ(simulator.requests().size(), 11u);
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(simulator.requests()[c].command, 0x9F);
    EXPECT_EQ(simulator.requests()[c].payload, QByteArray(1, static_cast<char>(c)));
  }
  EXPECT_TRUE(window.lines.contains("Internal Point Range 10 received"));
  EXPECT_TRUE(window.lines.contains("Retrieving Internal Point Range 10"));

  const auto points = internalpointsdoc::LoadInternalPoints(VexoFiles().InternalPointsFile());
  ASSERT_EQ(points.Count(), 10 + 257);
  EXPECT_EQ(points.Get_InternalPoint(0).Get_CU_ID(), 1001);
  EXPECT_EQ(points.Get_InternalPoint(0).Get_PANEL_ID(), 11);
  EXPECT_EQ(points.Get_InternalPoint(9).Get_CU_ID(), 1010);
  EXPECT_EQ(points.Get_InternalPoint(9).Get_PANEL_ID(), 20);
  EXPECT_EQ(points.Get_InternalPoint(10).Get_CU_ID(), 6001);
  EXPECT_EQ(points.Get_InternalPoint(10).Get_PANEL_ID(), 1);
  EXPECT_EQ(points.Get_InternalPoint(266).Get_CU_ID(), 6257);
  EXPECT_EQ(points.Get_InternalPoint(266).Get_PANEL_ID(), 257);

  // The loop-0 walk visits every point of both categories, then moves on to loop 1.
  QStringList visited;
  ASSERT_TRUE(manager.Loop0PointPending());
  do {
    visited << QStringLiteral("%1:%2:%3")
                   .arg(manager.CategoryID())
                   .arg(manager.Address())
                   .arg(manager.DeviceIndex());
  } while (manager.NextLoop0Point());
  EXPECT_EQ(manager.LoopIndex(), 1);
  ASSERT_EQ(visited.size(), 267);
  EXPECT_EQ(visited.first(), "0:10:0");
  EXPECT_EQ(visited[9], "0:19:9");
  EXPECT_EQ(visited[10], "5:0:0");
  EXPECT_EQ(visited.last(), "5:256:256");
}

}  // namespace
