// The session manager's frame over a port that answers nothing: how it reacts to each link
// error, the connection check and the busy wait, the choice of link, the guards of a connect
// and the internal points of a panel that reports no categories.
#include <gtest/gtest.h>

#include <QFile>

#include "wire/linkfakes.h"
#include "comm/session/sessionfakes.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "common/recordingprompt.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// A prompt that also records the hint of the first button.
class HintPrompt : public PromptRecorder {
 public:
  Button messageWithHint(Kind kind, const QString& title, const QString& text, int buttons,
                         Button defaultButton, const QString& hint) override {
    hints << hint;
    return message(kind, title, text, buttons, defaultButton);
  }
  QStringList hints;
};

class FixedBusyWait : public BusyWait {
 public:
  bool WaitWhileBusy(TVexoBaseCommunication*) override {
    ++shown;
    return freed;
  }
  bool freed = true;
  int shown = 0;
};

class SessionFrame : public ::testing::Test {
 protected:
  SessionFrame() : panels(TPanelType::Pelm500), window(manager, panels) {
    for (const TConnectionType type :
         {TConnectionType::ctModem, TConnectionType::ctComPort, TConnectionType::ctTcpIp}) {
      manager.SetLinkFactory(type, [this, type] {
        TVexoSessionManager::LinkParts parts;
        auto port = std::make_unique<FakePort>();
        ports[type] = port.get();
        parts.link = std::make_unique<TVexoSerialCommunication>(port.get());
        parts.port = std::move(port);
        ++made[type];
        return parts;
      });
    }
    manager.SetServices({&window, &statusWindow, &busy, &diagnostics, &diagnostics, nullptr});
    panels.expected()->PropPanel()->setConnection_Type(TConnectionType::ctComPort);
  }

  // Connects over the fake port: the session request goes out and nothing answers.
  void startConnect() {
    window.ConnectToPanel([this](QObject*) { ++connectedEvents; });
  }
  FakePort* port() const { return ports.at(panels.expected()->PropPanel()->Connection_Type()); }
  // The command bytes written to the port, one per frame.
  QList<quint8> written() const {
    QList<quint8> out;
    for (const QByteArray& frame : port()->writes)
      if (frame.size() > 4) out << static_cast<quint8>(frame[4]);
    return out;
  }

  HintPrompt prompts;
  SessionPanels panels;
  TVexoSessionManager manager;
  SessionWindow window;
  RecordingStatusWindow statusWindow;
  RecordingDiagnostics diagnostics;
  FixedBusyWait busy;
  std::map<TConnectionType, FakePort*> ports;
  std::map<TConnectionType, int> made;
  int connectedEvents = 0;
};

TEST_F(SessionFrame, EachLinkErrorHasItsLineAndItsFollowUp) {
  struct Case {
    TComErrorType error;
    QStringList lines;
    bool disconnect;   // message 1036 posted
    bool failed;       // the main window resets a failed connect
  };
  using E = TComErrorType;
  const Case cases[] = {
      {E::etTimeOut, {}, false, false},
      {E::etGeneralError, {"Communication Error (popup)"}, true, false},
      {E::etDisconnectError, {"Error Disconnecting (popup)"}, true, false},
      {E::etConnectError, {"Error Connecting", "Disconnected..."}, false, true},
      {E::etWrongPanelBrand, {"Communication Error Wrong Panel Brand (popup)"}, true, false},
      {E::etWrongPanelType, {"Communication Error Wrong Panel Type (popup)"}, true, false},
      {E::etWrongPassword, {"Wrong Password (popup)"}, true, false},
      // The step under way (here the connect's) learns of it in a message box.
      {E::etRetryFailed, {"Retry Failed and Communications Were Aborted (popup)"}, false, true},
      {E::etWrongPanelFWVersion, {"Incompatible Panel FW Version "}, true, false},
      {E::etNone, {}, true, false},
  };
  startConnect();
  ASSERT_EQ(written(), QList<quint8>{0x86});
  for (const Case& c : cases) {
    SCOPED_TRACE(enumToStr(c.error).toStdString());
    manager.SetSMConnectionStatus(TConnectionStatusType::ctConnected);
    manager.SetSessionError(false);
    manager.PanelStatusTimer().start(60000);
    window.lines.clear();
    window.calls.clear();
    window.messages.clear();

    manager.OnSessionComError(c.error);
    EXPECT_EQ(window.lines, c.lines);
    // A time-out is followed by the request sent again: no error unless the link gives up.
    EXPECT_EQ(manager.SessionError(), c.error != E::etTimeOut);
    EXPECT_EQ(window.calls.contains("ConnectToPanelFailed"), c.failed);
    if (c.error == E::etRetryFailed) {
      EXPECT_FALSE(manager.PanelStatusTimer().isActive());
      EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
      EXPECT_FALSE(CurrentVexoLink()->Connected());
    }
    drainEvents();
    EXPECT_EQ(window.count(WM_SESSION_DISCONNECT), c.disconnect ? 1 : 0);
  }
}

TEST_F(SessionFrame, CheckConnectionRunsAtOnceWhenConnectedElseOffersToConnect) {
  int runs = 0;
  const auto operation = [&] { ++runs; };

  manager.SetSMConnectionStatus(TConnectionStatusType::ctConnected);
  manager.CheckConnection(operation);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(prompts.shown.isEmpty());

  // Yes: the main window connects, and the operation runs once the session is connected.
  manager.SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
  prompts.answer = Prompt::Yes;
  manager.CheckConnection(operation);
  EXPECT_EQ(prompts.shown, QStringList{"Not connected to the panel, would you like to connect?"});
  EXPECT_EQ(prompts.hints,
            QStringList{"Set the \"RS232 CU Enable\" option on the panel before communicating"});
  EXPECT_EQ(window.calls.first(), "ConnectToPanel");
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(manager.OnConnectedToPanelReady);
  manager.OnConnectedToPanelReady(nullptr);
  EXPECT_EQ(runs, 2);

  // No: the controls come back; the close callback runs when there is one.
  for (const bool withCallback : {false, true}) {
    SCOPED_TRACE(withCallback);
    if (CurrentVexoLink()) CurrentVexoLink()->Disconnect();
    manager.SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
    panels.expected()->PropPanel()->setConnection_Type(TConnectionType::ctTcpIp);
    prompts.answer = Prompt::No;
    prompts.hints.clear();
    window.calls.clear();
    statusWindow.calls.clear();
    int closed = 0;
    manager.OnCloseCommunication = withCallback ? std::function<void()>([&] { ++closed; })
                                                : std::function<void()>();
    manager.CheckConnection(operation);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(prompts.hints, QStringList{QString()});  // the hint is for a COM port only
    EXPECT_EQ(window.calls, QStringList{"EnableDisableItems(1)"});
    EXPECT_EQ(closed, withCallback ? 1 : 0);
    EXPECT_EQ(statusWindow.calls, withCallback ? (QStringList{"hide", "hide"}) : QStringList{"hide"});
  }
}

TEST_F(SessionFrame, TheBusyWaitLetsAnOperationGoOnOrEndsIt) {
  EXPECT_TRUE(manager.WaitForCurrentProcessToFinish());  // no link yet: nothing to wait for
  startConnect();
  EXPECT_TRUE(manager.WaitForCurrentProcessToFinish());
  EXPECT_EQ(busy.shown, 0);

  CurrentVexoLink()->OnDataReady = [](const QByteArray&) {};
  window.lines.clear();
  EXPECT_TRUE(manager.WaitForCurrentProcessToFinish());
  EXPECT_EQ(window.lines, QStringList{"Waiting for current process to complete"});
  busy.freed = false;
  window.lines.clear();
  EXPECT_FALSE(manager.WaitForCurrentProcessToFinish());
  EXPECT_EQ(window.lines, (QStringList{"Waiting for current process to complete",
                                       "User aborted Mapping Upload from Busy Form"}));
  EXPECT_EQ(busy.shown, 2);
}

TEST_F(SessionFrame, EachConnectionTypeKeepsItsOneLink) {
  TVexoPanel* p = panels.expected();
  const auto select = [&](TConnectionType type) {
    p->PropPanel()->setConnection_Type(type);
    window.ConnectToPanel({});
    TVexoBaseCommunication* link = CurrentVexoLink();
    link->Disconnect();
    manager.SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
    return link;
  };
  TVexoBaseCommunication* serial = select(TConnectionType::ctComPort);
  TVexoBaseCommunication* tcp = select(TConnectionType::ctTcpIp);
  EXPECT_NE(serial, tcp);
  EXPECT_EQ(select(TConnectionType::ctComPort), serial);
  EXPECT_EQ(made[TConnectionType::ctComPort], 1);
  EXPECT_EQ(made[TConnectionType::ctTcpIp], 1);
  EXPECT_EQ(manager.LinkOf(TConnectionType::ctTcpIp), tcp);
}

TEST_F(SessionFrame, ConnectGuards) {
  // Without all four panels nothing connects.
  manager.ConnectToPanel(panels.mapping(), nullptr, panels.diagnostic(), panels.expected(), {},
                         {});
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  EXPECT_EQ(CurrentVexoLink(), nullptr);

  // A session under way keeps its panels and its link.
  startConnect();
  ASSERT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctTryingToConnect);
  const int opens = port()->opens;
  SessionPanels other(TPanelType::Pelm500);
  other.expected()->PropPanel()->setConnection_Type(TConnectionType::ctTcpIp);
  manager.ConnectToPanel(other.mapping(), other.actual(), other.diagnostic(), other.expected(),
                         {}, {});
  EXPECT_EQ(prompts.shown, QStringList{"Cannot delete panel while connected"});
  EXPECT_EQ(manager.ExpectedPanel(), panels.expected());
  EXPECT_EQ(port()->opens, opens);
  EXPECT_EQ(made[TConnectionType::ctTcpIp], 0);
}

TEST_F(SessionFrame, AModemDisconnectSaysSoBeforeTheTerminateRequest) {
  for (const TConnectionType type : {TConnectionType::ctModem, TConnectionType::ctComPort}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    if (CurrentVexoLink()) CurrentVexoLink()->Disconnect();
    manager.SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
    panels.expected()->PropPanel()->setConnection_Type(type);
    startConnect();
    manager.SetSMConnectionStatus(TConnectionStatusType::ctConnected);
    window.lines.clear();
    manager.DisconnectFromPanel({});
    EXPECT_EQ(written().last(), 0x85);
    EXPECT_EQ(window.lines.contains("Disconnected..."), type == TConnectionType::ctModem);
    EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  }
}

TEST_F(SessionFrame, APanelWithoutCategoriesLeavesTheInternalPointsAlone) {
  const QString file = VexoFiles().InternalPointsFile();
  const QByteArray before = "<InternalPoints><InternalPoint><CU_ID>1001</CU_ID>"
                            "<PANEL_ID>1</PANEL_ID></InternalPoint></InternalPoints>";
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(before);
  }
  startConnect();
  panels.actual()->PropPanel()->setModel(TPanelType::Tarn1000);
  panels.actual()->PropPanel()->setDatabase_Version("17");
  const auto sent = port()->writes.size();

  EXPECT_FALSE(manager.StartInternalPointRanges());
  EXPECT_EQ(manager.NumberOfCategories(), 0);
  EXPECT_EQ(manager.LoopIndex(), 1);  // straight on to loop 1
  EXPECT_EQ(port()->writes.size(), sent);
  // A stray range reply stores nothing and the end of the ranges writes nothing.
  manager.StoreInternalPointRange(QByteArray::fromHex("0000000009"));
  EXPECT_TRUE(manager.InternalPointRanges().empty());
  EXPECT_FALSE(manager.NextInternalPointRange());
  EXPECT_FALSE(manager.Loop0PointPending());
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), before);
}

TEST_F(SessionFrame, DeviceListsFollowTheActualPanelsVersion) {
  startConnect();
  // The same found device in each layout: ID 7 at byte 43 of the wide one, ID 1 at byte 34
  // of the narrow one; read in the other layout either gives other IDs.
  QByteArray wide(84, '\0');
  wide[1] = static_cast<char>(0x80);
  wide[43] = static_cast<char>(0x01);
  QByteArray narrow(66, '\0');
  narrow[1] = static_cast<char>(0x80);
  narrow[34] = static_cast<char>(0x40);
  struct Case {
    const char* version;
    QByteArray reply;
    QStringList actual;
  };
  const Case cases[] = {{"18", wide, {"7"}}, {"17", narrow, {"1"}}};
  for (const Case& c : cases) {
    panels.actual()->PropPanel()->setDatabase_Version(c.version);
    manager.SetLoopIndex(2);
    window.lines.clear();
    manager.ReadValidDeviceList(c.reply);
    EXPECT_EQ(manager.ConfiguredDeviceList(), QStringList{"0"}) << c.version;
    EXPECT_EQ(manager.ActualDeviceList(), c.actual) << c.version;
    EXPECT_EQ(window.lines, QStringList{"Loop 2 Valid Device List Received"});
  }
}

// A found device joins the panel at the reply's address on the current loop, with the
// installed record's values and the bytes beyond the reply as its byte pool; one found while
// mapping is not reconciled yet, one found by the diagnostics keeps what the panel reported.
TEST_F(SessionFrame, AnActualDeviceReplyAddsTheFoundDevice) {
  ProcessCatalogue catalogue;
  startConnect();
  manager.SetLoopIndex(2);
  struct Case {
    TDeviceListProcessType walk;
    bool reconciled;
  };
  for (const Case c : {Case{TDeviceListProcessType::dtMapping, false},
                       Case{TDeviceListProcessType::dtDiagnostics, true}}) {
    window.lines.clear();
    manager.SetDevice_List_Process_Type(c.walk);
    TPropDevice* device = manager.LoadActualDeviceRecord(
        actualDeviceReply(2, 42, TDeviceModel::Drosk_PHS, 1), panels.mapping());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(panels.mapping()->GetDeviceByAddr(2, 42), device);
    EXPECT_EQ(device->Model(), TDeviceModel::Drosk_PHS);
    EXPECT_EQ(device->Serial_Number(), "1812345679");
    EXPECT_EQ(device->Message_Line_1(), "Stair");
    EXPECT_EQ(device->Device_Type(), TDeviceTypes::dtHeat_Supv_Smoke_Latching);
    EXPECT_EQ(device->Byte_Pool(), "ABCD");
    EXPECT_EQ(device->Reconciled(), c.reconciled);
    EXPECT_EQ(window.lines, QStringList{"Device Address 42 received"});
  }
  EXPECT_EQ(panels.mapping()->GetNumDevices(2), 1);  // the second replaced the first

  // A short reply reads as zeros beyond its end; a model the catalogue does not offer adds
  // nothing, and neither does a reply read without a panel; each is still logged and counted.
  const int steps = statusWindow.steps;
  window.lines.clear();
  QByteArray shortReply(9, '\0');
  shortReply[8] = 0x2B;
  EXPECT_EQ(manager.LoadActualDeviceRecord(shortReply, panels.mapping()), nullptr);
  EXPECT_EQ(manager.LoadActualDeviceRecord(actualDeviceReply(2, 44, TDeviceModel::Drosk_PHS, 0),
                                           nullptr),
            nullptr);
  EXPECT_EQ(window.lines, (QStringList{"Device Address 43 received", "Device Address 44 received"}));
  EXPECT_EQ(panels.mapping()->GetNumDevices(2), 1);
  EXPECT_EQ(statusWindow.steps, steps + 2);
}

}  // namespace

namespace {

// How an operation ends: at once on a session that was open before it, else by closing the
// session it opened, in the way of its kind.
TEST_F(SessionFrame, AnOperationClosesOnlyASessionItOpenedItself) {
  using O = TSessionOperation;
  struct Case {
    O operation;
    QString closing;  // "end" (end step at once), "disconnect", or the message posted
  };
  const Case cases[] = {
      {O::Configuration_Download, "disconnect"}, {O::Configuration_Upload, "1035"},
      {O::PanelDiagnostic_Upload, "1036"},       {O::Mapping_Upload, "disconnect"},
      {O::History_Report, "disconnect"},         {O::DeviceSensitivity_Report, "disconnect"},
      {O::PanelStatus_Upload, "end"},            {O::AnalogSystemStatus_Report, "end"},
  };
  startConnect();
  for (const Case& c : cases) {
    for (const bool openBefore : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(static_cast<int>(c.operation)).arg(openBefore).toStdString());
      // The operation starts on a connected session, or connects first.
      manager.SetSMConnectionStatus(openBefore ? TConnectionStatusType::ctConnected
                                               : TConnectionStatusType::ctDisconnected);
      manager.SetSessionError(true);
      prompts.answer = Prompt::No;
      int started = 0;
      manager.BeginOperation(c.operation, [&] { ++started; });
      EXPECT_EQ(started, openBefore ? 1 : 0);
      EXPECT_EQ(manager.SessionError(), !OperationFrame(c.operation).clearsSessionError);

      manager.SetSMConnectionStatus(TConnectionStatusType::ctConnected);
      window.calls.clear();
      window.messages.clear();
      int ended = 0;
      manager.FinishOperation(c.operation, [&] { ++ended; });
      QString closing = ended ? "end" : window.calls.value(0) == "DisconnectFromPanel" ? "disconnect" : "";
      drainEvents();
      if (closing.isEmpty() && !window.messages.empty())
        closing = QString::number(window.messages.front());
      EXPECT_EQ(closing, openBefore ? QString("end") : c.closing);
    }
  }
}

}  // namespace

namespace {

class RecordingConventionalLink : public ConventionalLinkControl {
 public:
  bool Connected() override { return connected; }
  void HangUp() override { calls << "HangUp"; }
  void ClosePort() override { calls << "ClosePort"; }
  bool connected = false;
  QStringList calls;
};

TEST_F(SessionFrame, AConnectedConventionalLinkGivesUpTheSerialPortFirst) {
  for (const bool connected : {false, true}) {
    RecordingConventionalLink conventional;
    conventional.connected = connected;
    manager.SetServices({&window, &statusWindow, &busy, &diagnostics, &diagnostics, &conventional});
    if (CurrentVexoLink()) CurrentVexoLink()->Disconnect();
    manager.SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
    startConnect();
    EXPECT_EQ(conventional.calls, connected ? (QStringList{"HangUp", "ClosePort"}) : QStringList{});
    manager.SetServices({&window, &statusWindow, &busy, &diagnostics, &diagnostics, nullptr});
  }
}

}  // namespace
