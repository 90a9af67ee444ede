#pragma once

// Fakes shared by the link tests: a port that records what is written and delivers what a
// test hands it, the expected panel's settings, a main window that records its messages and
// runs the packet handler, a prompt that answers from a script, and a recorder of every
// event a link raises.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

#include "comm/conventional/communication.h"
#include "comm/port/linkport.h"
#include "comm/vexo/vexobasecommunication.h"
#include "comm/vexo/vexolinkpanel.h"
#include "comm/vexo/vexomainwindow.h"
#include "foundation/common/prompt.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"

class FakePort : public ILinkPort {
 public:
  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override {
    ++opens;
    if (!failText.isEmpty()) {
      emit openFailed(failText);
      return;
    }
    open_ = true;
    emit opened();
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  void write(const QByteArray& bytes) override { writes.push_back(bytes); }
  void deliver(const QByteArray& batch) { emit received(batch); }

  QString failText;
  std::vector<QByteArray> writes;
  int opens = 0;

 private:
  LinkPortSettings settings_;
  bool open_ = false;
};

class FakeLinkPanel : public VexoLinkPanel {
 public:
  TPropVexoPanel* PropPanel() override { return &panel; }
  TPropVexoComPort* PropComPort() override { return &comPort; }
  TPropTCPIP* PropTCPIP() override { return &tcpip; }
  TPropVexoCUDialer* PropCUDialer() override { return &modem; }
  int Panel_Type() override { return panelType; }

  TPropVexoPanel panel;
  TPropVexoComPort comPort;
  TPropTCPIP tcpip;
  TPropVexoCUDialer modem;
  int panelType = static_cast<int>(TPanelType::Pelm500);
};

class FakeMainWindow : public QObject, public VexoMainWindow {
 public:
  FakeMainWindow() { setVexoMainWindow(this); }
  ~FakeMainWindow() override { setVexoMainWindow(nullptr); }

  QObject* MessageReceiver() override { return this; }
  void PanelMigration(bool aMsg) override { calls << QStringLiteral("PanelMigration(%1)").arg(aMsg); }
  void Connect_Disconnect() override { calls << QStringLiteral("Connect_Disconnect"); }

  bool event(QEvent* e) override {
    for (const int message : {WM_SESSION_AUTOANSWER, WM_SESSION_PACKET, WM_SESSION_HANGUP,
                              WM_CONV_AUTOANSWER, WM_CONV_HANGUP}) {
      if (e->type() != WindowMessageEvent::typeOf(message)) continue;
      messages.push_back(message);
      if (message == WM_SESSION_PACKET && link) link->ProcessPacket();
      return true;
    }
    return QObject::event(e);
  }

  TVexoBaseCommunication* link = nullptr;
  std::vector<int> messages;
  QStringList calls;
};

class ScriptedPrompt : public Prompt {
 public:
  ScriptedPrompt() { setPrompt(this); }
  ~ScriptedPrompt() override { setPrompt(nullptr); }

  Button message(Kind kind, const QString&, const QString& text, int buttons,
                 Button) override {
    shown << text;
    if (buttons & Yes) return answer;
    return Ok;
  }
  void beep() override {}

  Button answer = No;
  QStringList shown;
};

// Every event of a link as one line, in the order raised: "info:<text>", "error:<n>:<text>",
// "com:<name>", "data:<hex>", "connected", "disconnected", "session".
struct LinkRecorder {
  explicit LinkRecorder(TVexoBaseCommunication& link) {
    link.OnInfo = [this](QObject*, const QString& text) { events << "info:" + text; };
    link.OnError = [this](QObject*, int n, const QString& text, bool) {
      events << QStringLiteral("error:%1:%2").arg(n).arg(text);
    };
    link.OnComError = [this](TComErrorType e) { events << "com:" + enumToStr(e); };
    link.OnDataReady = [this](const QByteArray& content) {
      events << "data:" + QString::fromLatin1(content.toHex(' '));
      ++dataReady;
    };
    link.OnConnected = [this](QObject*) { events << "connected"; };
    link.OnDisconnected = [this](QObject*) { events << "disconnected"; };
    link.OnSessionInitialized = [this](QObject*) { events << "session"; };
  }
  // The lines that start with the prefix.
  QStringList only(const QString& prefix) const {
    QStringList out;
    for (const QString& e : events)
      if (e.startsWith(prefix)) out << e;
    return out;
  }
  QStringList events;
  int dataReady = 0;
};

// Runs the event loop until the condition holds; false when it never does (a generous bound
// that only stops a broken test from hanging, never a measure of speed).
inline bool waitUntil(const std::function<bool()>& condition, int boundMs = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > boundMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);
  }
  return true;
}

// Delivers the posted messages, including those posted while the first ones ran.
inline void drainEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }
