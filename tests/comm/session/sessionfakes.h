#pragma once

// The surroundings of a session manager in the tests: four addressable panels opened from a
// new panel document, a main window that handles the session's window messages as the shell
// does and records what it was asked, a Communication Status window, a diagnostics dispatcher
// and a display callback that record every line.

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "comm/session/vexosessionmanager.h"
#include "wire/vexo/vexobasecommunication.h"
#include "wire/vexo/vexomainwindow.h"
#include "foundation/bits/byteorder.h"
#include "foundation/common/panelvalues.h"
#include "common/channelscope.h"
#include "common/fixedfolder.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexopanel.h"

// The expected panel (.XML) and the actual, mapping and diagnostic copies of one model, in a
// project folder of their own.
class SessionPanels {
 public:
  explicit SessionPanels(TPanelType type) : source_(dir_.path() + u'/') {
    VexoFiles().SetPropProject(&source_);
    const QByteArray text = NewPanelDocumentText(type, QStringLiteral("Panel1")).toLatin1();
    for (const char* extension : {"XML", "ACT", "AMP", "DIA"}) {
      const QString file = dir_.filePath(QStringLiteral("Panel1.") + QLatin1String(extension));
      QFile out(file);
      if (out.open(QIODevice::WriteOnly)) out.write(text);
      out.close();
      auto panel = CreateVexoPanel(type);
      panel->OpenPanel(file);
      panel->Initialize();
      // As the main window names it; the model is set as the document gives it.
      panel->SetPanelName(QStringLiteral("Panel1"));
      panel->PropPanel()->setModel(type);
      panels_.push_back(std::move(panel));
    }
  }
  ~SessionPanels() { VexoFiles().SetPropProject(nullptr); }

  TVexoPanel* expected() const { return panels_[0].get(); }
  TVexoPanel* actual() const { return panels_[1].get(); }
  TVexoPanel* mapping() const { return panels_[2].get(); }
  TVexoPanel* diagnostic() const { return panels_[3].get(); }
  QString folder() const { return dir_.path(); }

  void useTcp(quint16 port) const {
    expected()->PropPanel()->setConnection_Type(TConnectionType::ctTcpIp);
    TPropTCPIP* tcp = expected()->PropTCPIP();
    tcp->setIP1(127);
    tcp->setIP2(0);
    tcp->setIP3(0);
    tcp->setIP4(1);
    tcp->setTCP_IP_Port(port);
  }

 private:
  QTemporaryDir dir_;
  FixedFolder source_;
  std::vector<std::unique_ptr<TVexoPanel>> panels_;
};

// The main window as the session sees it: it handles the session's window messages as the
// shell does (the packet message runs the current link's reply handler, 1035 and 1036
// disconnect, 1041 hangs up) and records every call as one line.
class SessionWindow : public QObject, public VexoMainWindow, public SessionMainWindow {
 public:
  SessionWindow(TVexoSessionManager& manager, const SessionPanels& panels)
      : manager_(manager), panels_(panels) {
    setVexoMainWindow(this);
  }
  ~SessionWindow() override { setVexoMainWindow(nullptr); }

  // ---- VexoMainWindow ----
  QObject* MessageReceiver() override { return this; }
  void PanelMigration(bool) override { calls << "PanelMigration"; }
  void Connect_Disconnect() override { calls << "Connect_Disconnect"; }

  // ---- SessionMainWindow ----
  void ConnectToPanel(const TExecuteEvent& aEvent) override {
    calls << "ConnectToPanel";
    if (manager_.SMConnectionStatus() != TConnectionStatusType::ctDisconnected) return;
    manager_.ConnectToPanel(panels_.mapping(), panels_.actual(), panels_.diagnostic(),
                            panels_.expected(), display(), aEvent);
  }
  void DisconnectFromPanel(const TExecuteEvent& aEvent) override {
    calls << "DisconnectFromPanel";
    manager_.DisconnectFromPanel(aEvent);
  }
  void ConnectToPanelFailed() override {
    calls << "ConnectToPanelFailed";
    manager_.PanelStatusTimer().stop();
    if (manager_.SMConnectionStatus() == TConnectionStatusType::ctTryingToConnect)
      manager_.SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
  }
  void EnableDisableItems(bool Enable) override {
    calls << QStringLiteral("EnableDisableItems(%1)").arg(Enable);
  }
  void EnableCommunicationGUI(bool aAllow) override {
    calls << QStringLiteral("EnableCommunicationGUI(%1)").arg(aAllow);
  }
  void EnableConnectionMethod(bool aEnable) override {
    calls << QStringLiteral("EnableConnectionMethod(%1)").arg(aEnable);
  }
  void UpdatingGUIsOnTryingToConnect() override { calls << "UpdatingGUIsOnTryingToConnect"; }
  TConnectionType CurrentPanelConnectionType() override {
    return panels_.expected()->PropPanel()->Connection_Type();
  }
  void OperationEnded(const TOperationRecord& record) override { ended.push_back(record); }
  // The operations told ended, in order.
  std::vector<TOperationRecord> ended;
  void btnConnectClick() override {
    calls << "btnConnectClick";
    if (manager_.SMConnectionStatus() == TConnectionStatusType::ctConnected)
      DisconnectFromPanel([this](QObject*) { calls << "disconnected"; });
  }

  // The display callback handed to the session: "line" or "line (popup)"; each line also
  // goes to the status log when one is given, as the shell's callback does.
  TDisplayEvent display() {
    return [this](const QString& text, bool popup) {
      lines << (popup ? text + " (popup)" : text);
      if (statusLog) statusLog(text);
    };
  }
  std::function<void(const QString&)> statusLog;

  bool event(QEvent* e) override {
    for (const int message : {WM_SESSION_AUTOANSWER, WM_SESSION_READ_DISCONNECT,
                              WM_SESSION_DISCONNECT, WM_SESSION_PACKET, WM_SESSION_HANGUP}) {
      if (e->type() != WindowMessageEvent::typeOf(message)) continue;
      messages.push_back(message);
      switch (message) {
        case WM_SESSION_PACKET:
          if (TVexoBaseCommunication* link = CurrentVexoLink()) link->ProcessPacket();
          break;
        case WM_SESSION_READ_DISCONNECT:
          DisconnectFromPanel([this](QObject* sender) {
            calls << "disconnected";
            manager_.OnCUDisconnectFromPanelReady(sender);
          });
          break;
        case WM_SESSION_DISCONNECT:
          DisconnectFromPanel([this](QObject*) { calls << "disconnected"; });
          break;
        case WM_SESSION_HANGUP: manager_.HangUp(); break;
        case WM_SESSION_AUTOANSWER: manager_.AutoAnswer(); break;
      }
      return true;
    }
    return QObject::event(e);
  }

  int count(int message) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
  }

  QStringList calls;
  QStringList lines;
  std::vector<int> messages;

 private:
  TVexoSessionManager& manager_;
  const SessionPanels& panels_;
};

class RecordingStatusWindow : public CommStatusWindow {
 public:
  void ShowStatusForm(bool ShowIt) override {
    visible = ShowIt;
    calls << (ShowIt ? "show" : "hide");
  }
  void AssignCallbacks(TVexoBaseCommunication*, bool) override { calls << "assign"; }
  QString MultiButtonCaption() override { return caption; }
  void SetMultiButtonCaption(const QString& aCaption) override { caption = aCaption; }
  void CloseStatusForm() override {
    visible = false;
    calls << "close";
  }
  void StepProgress() override { ++steps; }
  void MarkComplete() override { calls << "complete"; }
  void ProcessComplete(const QString& Info) override {
    calls << "complete:" + Info;
    log << Info;
  }
  void SetWindowDisplay(const QString& WCaption, bool Value) override {
    windowCaption = WCaption;
    errorCounterShown = Value;
  }
  void SetErrorCount(int ErrCount) override { errorCount = ErrCount; }
  QStringList LogLines() override { return log; }
  void AddLogMessages(const QStringList& LogStr) override { log = LogStr; }
  void SetBlockMsg(bool Value) override { blockMsg = Value; }
  // What the main window's display callback adds to the log: a line not already there,
  // unless lines are blocked.
  void AddCommStatusMessage(const QString& line) {
    if (!blockMsg && !log.contains(line)) log << line;
  }

  QString caption = QStringLiteral("Cancel");
  QString windowCaption;
  bool errorCounterShown = false;
  int errorCount = 0;
  bool blockMsg = false;
  bool visible = false;
  int steps = 0;
  QStringList calls;
  QStringList log;
};

class RecordingDiagnostics : public DiagnosticDispatch, public PanelStatusSource {
 public:
  void DispatchDiagnosticStream(DiagnosticKind Kind, const QByteArray& Stream) override {
    kinds.push_back(Kind);
    streams.push_back(Stream);
    if (Kind == DiagnosticKind::PanelStatus) lastStatus = Stream;
  }
  bool MappingInProgress() override { return false; }
  // B1 is status reply byte 32.
  quint8 StatusByte(int n) override {
    const int at = 31 + n;
    return at < lastStatus.size() ? static_cast<quint8>(lastStatus[at]) : 0;
  }
  int count(DiagnosticKind kind) const {
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }

  std::vector<DiagnosticKind> kinds;
  std::vector<QByteArray> streams;
  QByteArray lastStatus;
};

// An actual device reply: three bytes, then the installed-device record; what follows the
// reply's 126 bytes is the device's byte pool.
inline QByteArray actualDeviceReply(int loop, int address, TDeviceModel model, int dirty) {
  QByteArray reply(kActualDeviceReplySize, '\0');
  const int r = kActualDeviceRecordStart;
  byteorder::putBE16(reply, r + 2, static_cast<uint16_t>(loop));
  byteorder::putBE16(reply, r + 4, static_cast<uint16_t>(address));
  byteorder::putLE32(reply, r + 6, SerialNumberToKey("1812345679"));
  byteorder::putBE16(reply, r + 11, static_cast<uint16_t>(model));
  byteorder::putBE16(reply, r + 23, static_cast<uint16_t>(dirty));
  byteorder::putBE16(reply, r + 42, 1);  // first address of its model
  byteorder::putBytes(reply, r + 46, 41, QByteArray("Stair"));
  byteorder::putBE32(reply, r + 92, static_cast<uint32_t>(TDeviceTypes::dtHeat_Supv_Smoke_Latching));
  return reply + QByteArray::fromHex("ABCD");
}

