#pragma once

// A session manager, a project's Pelm500 panel of two loops with one device, and a simulated
// panel of the same model reached over loopback TCP or a pseudo-terminal pair, for the
// configuration write and read. Records are built by the tagged codec unless a test sets
// another one.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

#include "wire/linkfakes.h"
#include "comm/session/sessionfakes.h"
#include "comm/session/taggedrecordcodec.h"
#include "common/recordingprompt.h"
#include "common/temphome.h"
#include "foundation/files/tracewriter.h"
#include "foundation/settings/inifile.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexocomport.h"
#include "sim/vexosimulator.h"

enum class SimLine { Tcp, Serial };

// The panel status as a test sets it.
class SettableStatus : public PanelStatusSource {
 public:
  bool MappingInProgress() override { return mapping; }
  quint8 StatusByte(int) override { return 0; }
  bool mapping = false;
};

class ConfigurationSession : public ::testing::Test {
 protected:
  ConfigurationSession() : ConfigurationSession(TPanelType::Pelm500, TChannel::Vexo_Mavro) {}
  // A panel of another model, in an edition that sells it; the simulated panel answers as
  // that model.
  ConfigurationSession(TPanelType model, TChannel edition)
      : channel(edition), panels(model), window(manager, panels) {}

  virtual SimLine line() const { return SimLine::Tcp; }

  void SetUp() override {
    if (line() == SimLine::Tcp) {
      const quint16 port = simulator.listenTcp();
      ASSERT_NE(port, 0);
      panels.useTcp(port);
    } else {
      const QString path = simulator.openPty();
      ASSERT_FALSE(path.isEmpty());
      TIniFile ini(home.file("Zorvik.INI"));
      ini.WriteString("Ports", "COM3", path);
      ini.UpdateFile();
      panels.expected()->PropPanel()->setConnection_Type(TConnectionType::ctComPort);
      panels.expected()->PropComPort()->setCom_Port_Number(TComPort::COM3);
    }
    panels.expected()->PropPanel()->setPassword("1234");
    simulator.panel.password = QByteArray::fromHex("21430000");
    for (TVexoPanel* panel : {panels.expected(), panels.actual(), panels.mapping()})
      panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    // One device in the project, on its loop's card as the loop form places it; the panel
    // has another configured that the project lacks.
    TPropDevice* device = panels.expected()->AddDevice(1, 5, TDeviceModel::Drosk_PHS, true, 1);
    ASSERT_NE(device, nullptr);
    device->setCard_Address(1);
    simulator.panel.setRecord(2, 1, 11, QByteArray(247, '\1'));
    simulator.panel.foundDevices[{1, 4}] = actualDeviceReply(1, 5, TDeviceModel::Drosk_PHS, 1);
    simulator.panel.pointRanges[0] = {0, 1};
    simulator.panel.pointRanges[3] = {5, 5};
    manager.SetServices({&window, &statusWindow, nullptr, &diagnostics, &status, nullptr});
    manager.SetRecordCodec(&codec);
    window.statusLog = [this](const QString& text) { statusWindow.AddCommStatusMessage(text); };
  }
  void TearDown() override {
    if (TVexoBaseCommunication* link = CurrentVexoLink()) link->Disconnect();
  }

  // A reply time-out short enough for a test that drops chosen replies by their place, and
  // long enough that a loaded machine never lets one lapse before its reply is read: a resend
  // it caused would be counted as a request and move every later place by one.
  static constexpr int kDroppedReplyTimeOutMs = 400;

  // Connects to a panel of the database version; replies are waited for replyTimeOutMs.
  bool connectAt(int database, int replyTimeOutMs = 2000) {
    simulator.panel.dbVersion = static_cast<quint8>(database);
    int connected = 0;
    window.ConnectToPanel([&](QObject*) { ++connected; });
    if (!waitUntil([&] { return connected == 1; })) return false;
    CurrentVexoLink()->SetReplyTimeOut(replyTimeOutMs);
    simulator.panel.clearRequests();
    return true;
  }
  // Sets the version the session and the panel go by, as a connect at that version would.
  void atVersion(int database) {
    simulator.panel.dbVersion = static_cast<quint8>(database);
    for (TVexoPanel* panel : {panels.expected(), panels.actual(), panels.mapping()})
      panel->PropPanel()->setDatabase_Version(QString::number(database));
  }

  // A write or a read to its end, and the record copies it kept written and synced.
  bool write() {
    int written = 0;
    manager.Configuration_Download([&](QObject*) { ++written; });
    const bool ended = waitUntil([&] { return written == 1; }, 20000);
    FinishTraceWrites();
    return ended;
  }
  bool read() {
    int read = 0;
    manager.Configuration_Upload([&](QObject*) { ++read; });
    const bool ended = waitUntil([&] { return read == 1; }, 20000);
    FinishTraceWrites();
    return ended;
  }
  // Waits until no chain runs any more.
  bool chainEnded(int boundMs = 20000) {
    return waitUntil([&] { return !manager.ChainInFlight(); }, boundMs);
  }

  // The requests since the connect, one text each: "W<dest>/<loop>/<id>" a configuration
  // write (" del" for a removal), "R<dest>/<loop>/<id>" a read, "range<c>", "list<loop>",
  // "found<loop>/<id>", "status", "bye".
  QStringList requestLog() const {
    QStringList out;
    for (const SimRequest& r : simulator.requests()) {
      const QByteArray& p = r.payload;
      auto at = [&](int i) { return i < p.size() ? static_cast<quint8>(p[i]) : 0; };
      const int id = (at(2) << 8) | at(3);
      switch (r.command) {
        case 0x83:
          out << QStringLiteral("W%1/%2/%3%4")
                     .arg(at(0))
                     .arg(at(1))
                     .arg(id)
                     .arg(p.mid(4 + 33, 4) == QByteArray(4, '\xFF') ? " del" : "");
          break;
        case 0x84: out << QStringLiteral("R%1/%2/%3").arg(at(0)).arg(at(1)).arg(id); break;
        case 0x9F: out << QStringLiteral("range%1").arg(at(0)); break;
        case 0x9C: out << QStringLiteral("list%1").arg(at(0)); break;
        case 0x97: out << QStringLiteral("found%1/%2").arg(at(0)).arg((at(1) << 8) | at(2)); break;
        case 0x81: out << "status"; break;
        case 0x85: out << "bye"; break;
        default: out << QString::number(r.command, 16);
      }
    }
    return out;
  }
  int count(const QString& request) const {
    return static_cast<int>(requestLog().count(request));
  }

  // Every file of the project folder with the hash of its content.
  static std::map<QString, QByteArray> filesOf(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly))
        files[f.fileName()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    return files;
  }

  TempHome home;
  ProcessCatalogue catalogue;
  ChannelScope channel;
  PromptRecorder prompts;
  VexoSimulator simulator;
  SessionPanels panels;
  TVexoSessionManager manager;
  SessionWindow window;
  RecordingStatusWindow statusWindow;
  RecordingDiagnostics diagnostics;
  SettableStatus status;
  TaggedRecordCodec codec;
};
